/*
 * Keeps a toolbar whose buttons are served by one owner, which the router's chain provider looks
 * up afresh, so SetOwner can come at any time. Buttons are cached by command id. An event filter
 * on the bar and on each button widget moves the focus into the target before a press is handled.
 */
#include "panels/CPanelToolBar.h"

#include "platform/CommandRouter.h"
#include "platform/CommandTarget.h"
#include "platform/LoadResString.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QIcon>

#include <vector>

CPanelToolBar::CPanelToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));
    m_router = new platform::CommandRouter(this);
    m_router->SetChainProvider([this] {
        return m_owner != nullptr ? std::vector<platform::CommandTarget*>{m_owner}
                                  : std::vector<platform::CommandTarget*>{};
    });
    // The bar filters its own events too, so a press beside the buttons also moves the focus.
    installEventFilter(this);
}

CPanelToolBar::~CPanelToolBar() = default;

void CPanelToolBar::SetOwner(platform::CommandTarget* owner) {
    m_owner = owner;
    UpdateButtons();
}

void CPanelToolBar::UpdateButtons() {
    m_router->RefreshActions();
}

QAction* CPanelToolBar::GetButton(platform::CommandId id) const {
    const auto found = m_actions.find(id);
    return found != m_actions.end() ? found->second : nullptr;
}

QAction* CPanelToolBar::MakeButton(platform::CommandId id) {
    // The map entry is taken by reference and filled on first use; a later call for the same id
    // returns the same action.
    QAction*& action = m_actions[id];
    if (action == nullptr) {
        action = m_router->CreateAction(id, QString(), this);
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(id)));
        action->setToolTip(LoadCommandToolTip(id));
    }
    return action;
}

void CPanelToolBar::AddButtons(std::initializer_list<platform::CommandId> ids) {
    for (const platform::CommandId id : ids) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        QAction* action = MakeButton(id);
        // The resource text may hold several lines; the part before the first line break becomes
        // the status tip.
        action->setStatusTip(LoadResString(id).section(QLatin1Char('\n'), 0, 0));
        addAction(action);
    }
}

void CPanelToolBar::actionEvent(QActionEvent* event) {
    // The base class has to run first, since it creates the button widget that widgetForAction
    // looks up.
    QToolBar::actionEvent(event);
    // Clicks on the buttons pass through the filter too.
    if (event->type() == QEvent::ActionAdded) {
        if (QWidget* button = widgetForAction(event->action())) {
            button->installEventFilter(this);
        }
    }
}

bool CPanelToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        FocusTargetWindow();
    }
    return QToolBar::eventFilter(watched, event);
}

void CPanelToolBar::FocusTargetWindow() {
    QWidget* target = m_focusTarget != nullptr ? m_focusTarget : parentWidget();
    if (target == nullptr) {
        return;
    }
    const QWidget* focus = QApplication::focusWidget();
    // Focus already inside the target stays where it is, so a press does not pull it out of a
    // child widget.
    if (focus == nullptr || (focus != target && !target->isAncestorOf(focus))) {
        target->setFocus(Qt::MouseFocusReason);
    }
}
