#include "panels/CDrawComponentBar.h"

#include "platform/LoadResString.h"

namespace {

constexpr unsigned kIdsCaption = 11546;

}  // namespace

CDrawComponentBar::CDrawComponentBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("DrawComponentBar"));
    setWindowTitle(LoadResString(kIdsCaption));
    setWidget(new QWidget(this));
}

CDrawComponentBar::~CDrawComponentBar() = default;

void CDrawComponentBar::OnDocumentNotify(NotifyInfoBase* /*info*/) {}
