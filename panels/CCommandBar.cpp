#include "panels/CCommandBar.h"

#include "platform/LoadResString.h"

namespace {

constexpr unsigned kIdsCaption = 10293;

}  // namespace

CCommandBar::CCommandBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("CommandBar"));
    setWindowTitle(LoadResString(kIdsCaption));
    setWidget(new QWidget(this));
}

CCommandBar::~CCommandBar() = default;

void CCommandBar::OnDocumentNotify(NotifyInfoBase* /*info*/) {}
