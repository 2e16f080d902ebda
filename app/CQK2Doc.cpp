#include "app/CQK2Doc.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QApplication>

namespace {

// "\"%1\" is not available yet."
constexpr unsigned kIdsNotAvailableYet = 49000;

}  // namespace

CQK2Doc::CQK2Doc() = default;

CQK2Doc::~CQK2Doc() = default;

bool CQK2Doc::OpenTemplateAsUntitled(const QString&) {
    platform::MessageBox::Information(
        QApplication::activeWindow(),
        LoadResString(kIdsNotAvailableYet).arg(QStringLiteral("Open template")));
    return false;
}
