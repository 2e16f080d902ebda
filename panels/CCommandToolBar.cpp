/*
 * Lays out the command buttons anew when the item type or the modifier permission changes.
 * SetItemType stores the type and passes the permission to RebuildButtons, which empties the
 * toolbar, adds the buttons through AddButton and then calls UpdateButtons.
 */
#include "panels/CCommandToolBar.h"

#include "commands/framework/ParameterItemBase.h"
#include "platform/LoadResString.h"

#include <QAction>
#include <QToolButton>

#include <vector>

namespace {

// The label of the input options button.
constexpr unsigned kIdsInputOptionsLabel = 10030;

}  // namespace

CCommandToolBar::CCommandToolBar(QWidget* parent) : CPanelToolBar(parent) {
    setObjectName(QStringLiteral("CommandToolBar"));
    // Needed here because SetItemType(0, false) on a new toolbar matches the initial members and
    // returns without building.
    RebuildButtons(false);
}

CCommandToolBar::~CCommandToolBar() = default;

bool CCommandToolBar::SetItemType(int type, bool modifiersAllowed) {
    if (type == m_itemType && modifiersAllowed == m_modifiersAllowed) {
        return true;
    }
    m_itemType = type;
    return RebuildButtons(modifiersAllowed);
}

bool CCommandToolBar::RebuildButtons(bool modifiersAllowed) {
    m_modifiersAllowed = modifiersAllowed;
    // clear() only takes the actions off the toolbar. The separators, which addSeparator creates
    // afresh on each rebuild, would pile up as its children, so they are found through this copy
    // of the list and deleted.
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
        // Removing a point needs no modifier permission: without it extra holds 37104 alone, with
        // it 37104, 37158 and 37159.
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
    // Skipped when empty, or two separators would stand side by side.
    if (!extra.empty()) {
        addSeparator();
        for (const platform::CommandId id : extra) {
            AddButton(id);
        }
    }
    addSeparator();
    AddButton(kIdInputOptions);
    // The tool button exists only once AddButton has put the action on the toolbar.
    if (auto* options = qobject_cast<QToolButton*>(widgetForAction(GetButton(kIdInputOptions)))) {
        options->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    UpdateButtons();
    return true;
}

void CCommandToolBar::AddButton(platform::CommandId id) {
    QAction* action = MakeButton(id);
    if (id == kIdInputOptions) {
        action->setText(LoadResString(kIdsInputOptionsLabel));
    }
    addAction(action);
}
