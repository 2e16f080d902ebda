#include "panels/CCommandToolBar.h"

#include "commands/framework/ParameterItemBase.h"
#include "platform/CommandRouter.h"
#include "platform/CommandTarget.h"
#include "platform/LoadResString.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QIcon>
#include <QToolButton>

#include <vector>

namespace {

// The label of the input options button.
constexpr unsigned kIdsInputOptionsLabel = 10030;

}  // namespace

CCommandToolBar::CCommandToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("CommandToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    m_router = new platform::CommandRouter(this);
    m_router->SetChainProvider([this] {
        return m_owner != nullptr ? std::vector<platform::CommandTarget*>{m_owner}
                                  : std::vector<platform::CommandTarget*>{};
    });
    installEventFilter(this);
    RebuildButtons(false);
}

CCommandToolBar::~CCommandToolBar() = default;

void CCommandToolBar::SetOwner(platform::CommandTarget* owner) {
    m_owner = owner;
    UpdateButtons();
}

bool CCommandToolBar::SetItemType(int type, bool modifiersAllowed) {
    if (type == m_itemType) {
        return true;
    }
    m_itemType = type;
    return RebuildButtons(modifiersAllowed);
}

bool CCommandToolBar::RebuildButtons(bool modifiersAllowed) {
    const QList<QAction*> old = actions();
    clear();
    for (QAction* action : old) {
        if (action->isSeparator()) {
            action->deleteLater();
        }
    }
    AddButton(kIdEndCommand);
    addSeparator();
    AddButton(kIdNextInput);
    AddButton(kIdClearValue);

    std::vector<platform::CommandId> extra;
    switch (m_itemType) {
        case QK2Command::kItemLength:
            if (modifiersAllowed) {
                extra = {kIdLengthOf2Point, kIdFeatureLength};
            }
            break;
        case QK2Command::kItemAngle:
            if (modifiersAllowed) {
                extra = {kIdAngleOf2Point, kIdAngleOf3Point, kIdFeatureAngle,
                         kIdFeatureRelativeAngle};
            }
            break;
        case QK2Command::kItemPoint:
            if (modifiersAllowed) {
                extra = {kIdRelativePoint, kIdMiddlePoint};
            }
            break;
        case QK2Command::kItemPointArray:
            extra = {kIdRemoveLastPoint};
            if (modifiersAllowed) {
                extra.insert(extra.end(), {kIdRelativePoint, kIdMiddlePoint});
            }
            break;
        case QK2Command::kItemFeatureGroup:
            extra = {kIdSelectionFilter};
            break;
        default:
            break;
    }
    if (!extra.empty()) {
        addSeparator();
        for (const platform::CommandId id : extra) {
            AddButton(id);
        }
    }
    addSeparator();
    AddButton(kIdInputOptions);
    if (auto* options = qobject_cast<QToolButton*>(widgetForAction(m_actions[kIdInputOptions]))) {
        options->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    UpdateButtons();
    return true;
}

void CCommandToolBar::UpdateButtons() {
    m_router->RefreshActions();
}

void CCommandToolBar::AddButton(platform::CommandId id) {
    QAction*& action = m_actions[id];
    if (action == nullptr) {
        action = m_router->CreateAction(id, QString(), this);
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(id)));
        action->setToolTip(LoadCommandToolTip(id));
        if (id == kIdInputOptions) {
            action->setText(LoadResString(kIdsInputOptionsLabel));
        }
    }
    addAction(action);
}

void CCommandToolBar::actionEvent(QActionEvent* event) {
    QToolBar::actionEvent(event);
    // Clicks on the buttons pass through the filter too.
    if (event->type() == QEvent::ActionAdded) {
        if (QWidget* button = widgetForAction(event->action())) {
            button->installEventFilter(this);
        }
    }
}

bool CCommandToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        FocusOwnerWindow();
    }
    return QToolBar::eventFilter(watched, event);
}

void CCommandToolBar::FocusOwnerWindow() {
    QWidget* parent = parentWidget();
    if (parent == nullptr) {
        return;
    }
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || (focus != parent && !parent->isAncestorOf(focus))) {
        parent->setFocus(Qt::MouseFocusReason);
    }
}
