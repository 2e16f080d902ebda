#include "panels/CLayerToolBar.h"

#include "platform/CommandRouter.h"
#include "platform/LoadResString.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QIcon>

namespace {

// The buttons in order; 0 a separator.
constexpr unsigned kButtons[] = {34227, 34228, 0, 34229, 0, 34230, 34240, 33306};

}  // namespace

CLayerToolBar::CLayerToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("LayerToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));
    m_router = new platform::CommandRouter(this);
    m_router->SetChainProvider([this] {
        return m_owner != nullptr ? std::vector<platform::CommandTarget*>{m_owner}
                                  : std::vector<platform::CommandTarget*>{};
    });
    for (const unsigned id : kButtons) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        QAction* action =
            m_router->CreateAction(static_cast<platform::CommandId>(id), QString(), this);
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(id)));
        action->setToolTip(LoadCommandToolTip(id));
        action->setStatusTip(LoadResString(id).section(QLatin1Char('\n'), 0, 0));
        addAction(action);
    }
}

CLayerToolBar::~CLayerToolBar() = default;

void CLayerToolBar::SetOwner(platform::CommandTarget* owner, QWidget* focusTarget) {
    m_owner = owner;
    m_focusTarget = focusTarget;
    UpdateButtons();
}

void CLayerToolBar::UpdateButtons() {
    m_router->RefreshActions();
}

QAction* CLayerToolBar::GetButton(unsigned id) const {
    for (QAction* action : actions()) {
        if (platform::CommandRouter::GetActionCommandId(action) == id) {
            return action;
        }
    }
    return nullptr;
}

void CLayerToolBar::actionEvent(QActionEvent* event) {
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded) {
        if (QWidget* button = widgetForAction(event->action())) {
            button->installEventFilter(this);
        }
    }
}

bool CLayerToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && m_focusTarget != nullptr) {
        const QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || (focus != m_focusTarget && !m_focusTarget->isAncestorOf(focus))) {
            m_focusTarget->setFocus(Qt::MouseFocusReason);
        }
    }
    return QToolBar::eventFilter(watched, event);
}
