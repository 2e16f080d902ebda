#include "properties/CPropertyBar.h"

#include "platform/LoadResString.h"

namespace {

constexpr unsigned kIdsCaption = 10303;

}  // namespace

CPropertyBar::CPropertyBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("PropertyBar"));
    setWindowTitle(LoadResString(kIdsCaption));
    setWidget(new QWidget(this));
}

CPropertyBar::~CPropertyBar() = default;

void CPropertyBar::OnDocumentNotify(NotifyInfoBase* /*info*/) {}

void CPropertyBar::SetCommandManager(CMainFrame* frame, CommandManager* manager) {
    m_mainFrame = frame;
    m_commandManager = manager;
}

int CPropertyBar::ClearProperties(int kind) {
    if (m_shownKind == kKindNone || kind != m_shownKind) {
        return 0;
    }
    m_shownKind = kKindNone;
    return 1;
}
