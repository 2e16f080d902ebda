#include "app/CQK2Doc.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QApplication>

namespace {

constexpr unsigned kIdsNotAvailable = 49003;

bool RefuseNotAvailable() {
    platform::MessageBox::Information(QApplication::activeWindow(),
                                      LoadResString(kIdsNotAvailable));
    return false;
}

}  // namespace

CQK2Doc::CQK2Doc() = default;

CQK2Doc::~CQK2Doc() = default;

bool CQK2Doc::OpenTemplateAsUntitled(const QString&) {
    return RefuseNotAvailable();
}

bool CQK2Doc::OnOpenDocument(const QString&) {
    return RefuseNotAvailable();
}
