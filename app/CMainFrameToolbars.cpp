// The main frame's toolbars: their buttons, the tool-group drop-downs that
// remember the command used last, the drop-down menu buttons, tear-off
// drop-downs, tool tips, the user toolbars' pictures and what the frame does
// to every popup before it shows.

#include "app/CMainFrame.h"

#include "commands/framework/CommandInfo.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"

#include "app/CQK2App.h"
#include "app/CQK2View.h"
#include "app/SystemEnvironment.h"
#include "controls/CAngularSnapToolbarComboBoxButton.h"
#include "controls/CColorToolbarComboBoxButton.h"
#include "controls/CLineTypeToolbarComboBoxButton.h"
#include "controls/CLineWidthToolbarComboBoxButton.h"
#include "controls/CQK2CommandPopupMenu.h"
#include "controls/CQK2ToolBar.h"
#include "controls/CQK2ToolbarCustomizeDialog.h"
#include "controls/CQK2ToolbarMenuButton.h"
#include "panels/CCommandToolbarMenuButton.h"
#include "platform/CommandRouter.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"
#include "platform/MenuBuilder.h"
#include "platform/MenuDescription.h"
#include "platform/MessageBox.h"
#include "platform/ToolBarCustomizeMode.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>
#include <QWidgetAction>

#include <algorithm>

namespace {

// Toolbar captions.
constexpr unsigned kIdsMainToolBar = 10300;
constexpr unsigned kIdsShapeToolBar = 10301;
constexpr unsigned kIdsEditToolBar = 10143;
constexpr unsigned kIdsViewToolBar = 10144;
constexpr unsigned kIdsSettingToolBar = 10302;
// "More Drawings...", after the drawings the list has ids for.
constexpr unsigned kIdsMoreDrawings = 10314;

// A toolbar carries its numeric id in this dynamic property. GetToolBars, the toolbar list, saving
// and restoring all find a bar through it, so a bar made without it cannot be matched to its
// stored line.
const char* const kControlIdProperty = "controlId";

// The buttons of each toolbar, 0 a separator.
constexpr platform::CommandId kMainButtons[] = {
    57600, 57601, 57603, 0,     57607, 57609, 0,     57635, 57634, 57637, 0, 57643,
    57644, 0,     34126, 34131, 0,     34639, 34649, 0,     34662, 34663, 0, 57666};
// Ids that have a row in kToolGroupDefaults become drop-down group buttons in AddToolBarButton.
// Here that is the case for all but 33542, which becomes a plain button.
constexpr platform::CommandId kShapeButtons[] = {33936, 33924, 33937, 33925, 33926, 0,     33927,
                                                 33928, 0,     33929, 0,     33930, 33938, 33939,
                                                 33940, 0,     33941, 33542, 0,     33931};
constexpr platform::CommandId kEditButtons[] = {33932, 33933, 33726, 33725, 0,    57632, 33934,
                                                0,     33776, 33774, 33773, 0,    33763, 33764,
                                                0,     33935, 0,     33793, 33602};
constexpr platform::CommandId kViewButtons[] = {34030, 34031, 34028, 34029, 34027, 34025, 34032};
constexpr platform::CommandId kSettingButtons[] = {34646, 34647, 34648};

// The tool groups and the command each shows at the start of a run.
constexpr std::pair<unsigned, unsigned> kToolGroupDefaults[] = {
    {33936, 33402}, {33924, 33412}, {33937, 33432}, {33925, 33433}, {33926, 33502}, {33927, 33442},
    {33928, 33462}, {33929, 33513}, {33930, 33552}, {33938, 33560}, {33939, 33566}, {33940, 33580},
    {33941, 33532}, {33931, 33572}, {33932, 33723}, {33933, 33724}, {33934, 33753}, {33935, 33823},
};

// The commands of each group, as ranges of command ids.
struct GroupRange {
    // Both ends belong to the range, and one group may own several ranges: 33924 takes 33412 to
    // 33420, 33435 and 33522 to 33523.
    unsigned first;
    unsigned last;
    unsigned group;
};
// Keep the ranges apart from each other. GetToolGroupOf stops at the first match while
// GetToolGroupMembers tests them all, so a command in two ranges would be listed in both groups
// but reported as belonging to the first.
constexpr GroupRange kGroupRanges[] = {
    {33402, 33405, 33936}, {33412, 33420, 33924}, {33435, 33435, 33924}, {33522, 33523, 33924},
    {33431, 33432, 33937}, {33433, 33434, 33925}, {33442, 33447, 33927}, {33482, 33482, 33927},
    {33462, 33467, 33928}, {33492, 33492, 33928}, {33502, 33503, 33926}, {33512, 33513, 33929},
    {33552, 33559, 33930}, {33560, 33565, 33938}, {33566, 33571, 33939}, {33580, 33585, 33940},
    {33532, 33533, 33941}, {33572, 33573, 33931}, {33723, 33723, 33932}, {33727, 33731, 33932},
    {33739, 33739, 33932}, {33724, 33724, 33933}, {33732, 33738, 33933}, {33740, 33740, 33933},
    {33753, 33755, 33934}, {33823, 33830, 33935},
};

// The tear-off id of each group's drop-down.
constexpr std::pair<unsigned, unsigned> kToolGroupTearOffs[] = {
    {33936, 59479}, {33924, 59480}, {33937, 59492}, {33925, 59481}, {33926, 59482}, {33927, 59483},
    {33928, 59484}, {33929, 59485}, {33930, 59486}, {33938, 59493}, {33939, 59494}, {33940, 59495},
    {33941, 59496}, {33931, 59487}, {33932, 59488}, {33933, 59489}, {33934, 59490}, {33935, 59491},
};

// The drop-down menu buttons: the menu resource whose first popup is the
// drop-down, the button's text and the tear-off id (0: none).
struct MenuButtonInfo {
    platform::CommandId command;
    unsigned menu;
    unsigned textId;
    unsigned tearOffId;
};
// Its own constant because GetToolbarButtonToolTipText treats this button differently from the
// other menu buttons.
constexpr platform::CommandId kIdSelect = 34126;
constexpr MenuButtonInfo kMenuButtons[] = {
    {kIdSelect, 233, 10310, 59498}, {34131, 232, 10311, 0}, {34639, 234, 10312, 59497},
    {34649, 235, 10272, 59478},     {57600, 237, 10309, 0},
};

// Commands no toolbar has at first that the user may put on one: the grid
// and snapping settings with each snap kind, and the command bar's inputs.
constexpr platform::CommandId kCustomizeOnlyCommands[] = {
    34669, 34651, 34650, 34652, 34653, 34654, 34655, 34656, 34657, 34658, 34659,
    34666, 34667, 34668, 37158, 37159, 37152, 37153, 37154, 37155, 37156, 37157};

// The texts the selection button's tool tip ends with, by selection shape.
constexpr std::pair<int, unsigned> kSelectionShapeTexts[] = {
    {1, 10305}, {2, 10306}, {8, 10307}, {16, 10308}};

// The toolbar list: its menu resource, and the customisation entry.
constexpr unsigned kToolBarListMenu = 227;
// The entry is appended to the toolbar list in FillToolBarList, enabled in OnUpdateToolbarCommand
// and carried out in OnToolbarCommand.
constexpr platform::CommandId kIdViewCustomize = 34664;
constexpr platform::CommandId kIdHelpContents = 57666;
constexpr unsigned kIdsCustomizeEntry = 10271;
// Entries no menu shows: the order page; the update check where it does not run.
constexpr platform::CommandId kIdOrderPage = 34949;
constexpr platform::CommandId kIdUpdateCheck = 34951;

// Set on a menu once its aboutToShow signal is connected. Without the mark a second WatchPopupMenu
// call on the same menu would connect it again, and OnShowPopupMenu would run twice per opening.
const char* const kPopupWatchedProperty = "kestradPopupWatched";

const char* const kUserToolbarImagesFile = "UserToolbarImages.png";
// The user toolbar image a plain button shows in place of its command's
// picture (an index; none or -1: the command's own).
const char* const kButtonUserImageProperty = "userImage";
// Between a button's command id and its picture in the stored buttons.
constexpr QChar kButtonImageSeparator = u'#';
// A stored field has the form id=width#image, with the last two parts optional. Reading splits at
// the image separator first, so the width must stand before the image.
constexpr QChar kButtonWidthSeparator = u'=';
// Sizes just the strip drawn when the user has no image file yet. A file that exists may hold
// another number of pictures, since the loader cuts it by its real width.
constexpr int kUserToolbarImageCount = 11;
// The classic face colour of toolbar pictures, which the buttons show as
// their own background.
constexpr QRgb kUserToolbarImageFace = qRgb(192, 192, 192);

// The result points into the constant table, so it stays valid and is not to be freed. Null means
// that the id is no drop-down menu button, which callers use to try another kind of button.
const MenuButtonInfo* FindMenuButton(platform::CommandId id) {
    const auto* found =
        std::find_if(std::begin(kMenuButtons), std::end(kMenuButtons),
                     [id](const MenuButtonInfo& info) { return info.command == id; });
    return found != std::end(kMenuButtons) ? found : nullptr;
}

// The second line of a command string as it stands.
QString SecondLineOf(const QString& text) {
    // For "a\nb\nc" the split gives three parts and the result is "b"; a text without a line break
    // gives an empty string.
    const QStringList lines = text.split(QLatin1Char('\n'));
    return lines.size() > 1 ? lines.at(1) : QString();
}

// Looks at the menu's own entries and not into submenus. OnShowPopupMenu depends on that to tell
// the menu that is the toolbar list from a menu that merely contains it.
QAction* FindCommandAction(const QMenu* menu, platform::CommandId id) {
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && platform::CommandRouter::GetActionCommandId(action) == id) {
            return action;
        }
    }
    return nullptr;
}

// Removes every entry of id from the menu and its submenus.
void RemoveCommandEntries(QMenu* menu, platform::CommandId id) {
    // QWidget::actions returns a list by value, so entries can be removed from the menu while the
    // loop runs over the copy.
    for (QAction* action : menu->actions()) {
        // An entry that opens a submenu is searched but is never compared with the id itself, so a
        // submenu stays even when it ends up empty.
        if (action->menu() != nullptr) {
            RemoveCommandEntries(action->menu(), id);
        } else if (!action->isSeparator() &&
                   platform::CommandRouter::GetActionCommandId(action) == id) {
            menu->removeAction(action);
            // Taking an action off a menu does not destroy it. One that the menu owns is deleted
            // here, while one with another parent may still be in use elsewhere and is left alive.
            if (action->parent() == menu) {
                delete action;
            }
        }
    }
}

// The table of default commands decides what counts as a group. A new group therefore needs a row
// there as well as its ranges and its tear-off id.
bool IsToolGroup(unsigned id) {
    return std::any_of(std::begin(kToolGroupDefaults), std::end(kToolGroupDefaults),
                       [id](const auto& entry) { return entry.first == id; });
}

const QK2Command::CommandInfo* FindCommandInfo(unsigned id) {
    // The table has no stored length: an entry with command id 0 marks its end. Looking up id 0
    // therefore gives null.
    for (const QK2Command::CommandInfo* entry = QK2Command::GetCommandInfoTable();
         entry->commandId != 0; ++entry) {
        if (entry->commandId == id) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace

// Until this has filled the map, GetToolGroupCommand answers -1 for the groups.
// SetToolGroupCommand later overwrites single entries as the user picks other commands.
void CMainFrame::InitToolGroupCommands() {
    for (const auto& [group, command] : kToolGroupDefaults) {
        m_toolGroupCommands[group] = command;
    }
}

QString CMainFrame::ToolTipOfCommandString(const QString& text) {
    return CommandToolTipOfText(text);
}

// Tries three sources in turn: the command's string resource, the text of its menu entry, and the
// name in the command table. A command unknown to all three gives an empty tip.
QString CMainFrame::GetCommandToolTip(platform::CommandId id) const {
    // A tool group is named by the command it shows.
    if (const int shown = GetToolGroupCommand(id); shown > 0) {
        id = static_cast<platform::CommandId>(shown);
    }
    QString tip = ToolTipOfCommandString(LoadResString(id));
    if (!tip.isEmpty()) {
        return tip;
    }
    if (const QAction* entry = GetCommandAction(id); entry != nullptr) {
        tip = entry->text();
        // Menu texts can carry the shortcut after a tab and mark the access key with an ampersand.
        // "&Copy\tCtrl+C" is cut at the tab to "&Copy", and the removal at the end of the method
        // leaves "Copy".
        const qsizetype tab = tip.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            tip.truncate(tab);
        }
    }
    if (tip.isEmpty()) {
        if (const QK2Command::CommandInfo* info = FindCommandInfo(id)) {
            tip = LoadResString(info->nameStringId);
        }
    }
    tip.remove(QLatin1Char('&'));
    return tip;
}

// Gives 0 for a command outside all groups. For example 33434 lies in 33433 to 33434 and gives
// 33925, while the neighbouring 33435 has a range of its own and gives 33924.
unsigned CMainFrame::GetToolGroupOf(unsigned command) {
    const auto* found = std::find_if(std::begin(kGroupRanges), std::end(kGroupRanges),
                                     [command](const GroupRange& range) {
                                         return command >= range.first && command <= range.last;
                                     });
    return found != std::end(kGroupRanges) ? found->group : 0;
}

// Walks the command table and not the ranges. Numbers inside a range that have no command are
// thereby left out, and the members come in the order of the table, which is also the order of the
// drop-down's entries.
std::vector<unsigned> CMainFrame::GetToolGroupMembers(unsigned group) {
    std::vector<unsigned> members;
    for (const QK2Command::CommandInfo* entry = QK2Command::GetCommandInfoTable();
         entry->commandId != 0; ++entry) {
        const bool inGroup = std::any_of(
            std::begin(kGroupRanges), std::end(kGroupRanges), [&](const GroupRange& range) {
                return range.group == group && entry->commandId >= range.first &&
                       entry->commandId <= range.last;
            });
        if (inGroup) {
            members.push_back(entry->commandId);
        }
    }
    return members;
}

// The parent matters: AddToolBarButton passes the toolbar, and SetToolBarButtons later deletes the
// menus it finds directly under the bar when it rebuilds the buttons.
QMenu* CMainFrame::CreateToolGroupMenu(unsigned group, QWidget* parent) {
    auto* menu = new CQK2CommandPopupMenu(parent);
    menu->setObjectName(QStringLiteral("ToolGroupMenu%1").arg(group));
    for (const unsigned id : GetToolGroupMembers(group)) {
        const QK2Command::CommandInfo* info = FindCommandInfo(id);
        QAction* action = m_router->CreateAction(
            id, info != nullptr ? LoadResString(info->nameStringId) : QString(), menu);
        action->setIcon(GetCommandIcon(id));
        action->setToolTip(GetCommandToolTip(id));
        menu->addAction(action);
    }
    m_router->WatchMenu(menu);
    return menu;
}

// Sorts the id into one of five kinds, tried in order: separator, tool group, setting picker,
// drop-down menu button, plain button. The two creating helpers return null for ids that are not
// theirs, which passes the id on to the next kind. The button always goes to the end of the bar,
// which SetToolBarButtons needs to find it again.
void CMainFrame::AddToolBarButton(QToolBar* bar, platform::CommandId id) {
    if (id == 0) {
        bar->addSeparator();
        return;
    }
    if (IsToolGroup(id)) {
        const CQK2App* app = CQK2App::GetCurrent();
        auto* button =
            new CCommandToolbarMenuButton(id, app != nullptr ? app->GetCommandManager() : nullptr,
                                          CreateToolGroupMenu(id, bar), bar);
        // Asked whenever the button changes parent, also while the frame is
        // torn down: the cast finds no frame then.
        button->SetGroupCommandProvider([button](unsigned group) {
            for (const QObject* up = button->parent(); up != nullptr; up = up->parent()) {
                if (const auto* frame = qobject_cast<const CMainFrame*>(up)) {
                    return frame->GetToolGroupCommand(group);
                }
            }
            // The same answer GetToolGroupCommand gives for a group it does not know, so the
            // button has one "no command" case to handle.
            return -1;
        });
        const unsigned tearOffId = GetToolGroupTearOffId(id);
        button->SetTearOff(tearOffId, GetTearOffCaption(tearOffId));
        // The toolbar wraps the widget in an action and owns both from here on. That action, not
        // the button, is what the router sees and what later stands in the bar's list of actions.
        QAction* holder = bar->addWidget(button);
        // The group id is routed like any button's command, so the group
        // is enabled with the command it shows and starts it when clicked.
        m_router->AddAction(holder, id);
        button->SetCommandAction(holder);
        // Connects the drop-down to OnShowPopupMenu. The menu buttons further down need no such
        // call here, because CreateToolbarMenuButton makes it itself.
        WatchPopupMenu(button->menu());
        return;
    }
    // A picker is itself an action, so it is registered and added directly, without the holder
    // that a widget needs.
    if (CQK2ToolbarComboBoxButton* combo = CreateSettingComboButton(id, bar)) {
        m_router->AddAction(combo, id);
        bar->addAction(combo);
        return;
    }
    if (CQK2ToolbarMenuButton* button = CreateToolbarMenuButton(id, bar)) {
        QAction* holder = bar->addWidget(button);
        m_router->AddAction(holder, id);
        button->SetCommandAction(holder);
        return;
    }
    // A button shows the text of the menu entry of its command.
    const QAction* entry = GetCommandAction(id);
    QString text = entry != nullptr ? entry->text() : QString();
    // Without a menu entry, or with one that has no text, the tool tip stands in, so the button
    // still has a caption.
    if (text.isEmpty()) {
        text = GetCommandToolTip(id);
    }
    QAction* button = m_router->CreateAction(id, text, bar);
    button->setIcon(GetCommandIcon(id));
    button->setToolTip(GetCommandToolTip(id));
    bar->addAction(button);
}

void CMainFrame::SetMenuIcons() {
    // The search goes through all descendants of the frame, so entries of submenus are reached
    // too.
    for (QAction* action : findChildren<QAction*>()) {
        const platform::CommandId id = platform::CommandRouter::GetActionCommandId(action);
        // Actions without a command give id 0 and are skipped. An icon that is already there is
        // kept.
        if (id != 0 && action->icon().isNull()) {
            action->setIcon(GetCommandIcon(id));
        }
    }
}

void CMainFrame::CreateToolBars() {
    // Runs before the bars are made, since the buttons created below set their own icons.
    SetMenuIcons();
    // The generic parameter takes the button tables as arrays of different lengths. The object
    // name set here is what Qt's QMainWindow::saveState and restoreState use to recognise a
    // toolbar, so changing one loses its stored position.
    const auto make = [this](int controlId, const char* name, unsigned captionId,
                             const auto& buttons) {
        auto* bar = new CQK2ToolBar(LoadResString(captionId), this);
        bar->setObjectName(QLatin1String(name));
        bar->setProperty(kControlIdProperty, controlId);
        for (const platform::CommandId id : buttons) {
            AddToolBarButton(bar, id);
        }
        return bar;
    };
    m_mainToolBar = make(kMainToolBarId, "MainToolBar", kIdsMainToolBar, kMainButtons);
    m_shapeToolBar = make(kShapeToolBarId, "ShapeToolBar", kIdsShapeToolBar, kShapeButtons);
    m_editToolBar = make(kEditToolBarId, "EditToolBar", kIdsEditToolBar, kEditButtons);
    m_viewToolBar = make(kViewToolBarId, "ViewToolBar", kIdsViewToolBar, kViewButtons);
    m_settingToolBar =
        make(kSettingToolBarId, "SettingToolBar", kIdsSettingToolBar, kSettingButtons);
}

CQK2ToolbarMenuButton* CMainFrame::CreateToolbarMenuButton(platform::CommandId id,
                                                           QWidget* parent) {
    // Null tells AddToolBarButton that the id is not in kMenuButtons and is to be tried as a plain
    // button.
    const MenuButtonInfo* info = FindMenuButton(id);
    if (info == nullptr) {
        return nullptr;
    }
    const platform::MenuDescription resource = platform::LoadMenuResource(info->menu);
    const platform::MenuDescription* popup = resource.GetSubMenu(0);
    // If the resource has no popup, an empty description is used: the button is still made, with
    // nothing in its drop-down.
    auto* button = new CQK2ToolbarMenuButton(
        id, popup != nullptr ? *popup : platform::MenuDescription(), m_router, GetCommandIcon(id),
        LoadResString(info->textId), parent);
    // Gives pictures to the entries on the first level of the drop-down; the loop does not enter
    // submenus.
    for (QAction* entry : button->menu()->actions()) {
        if (const platform::CommandId command = platform::CommandRouter::GetActionCommandId(entry);
            command != 0) {
            entry->setIcon(GetCommandIcon(command));
        }
    }
    // A tear-off id of 0 in the table leaves the drop-down fixed to its button, as for 34131 and
    // 57600.
    if (info->tearOffId != 0) {
        button->SetTearOff(info->tearOffId, GetTearOffCaption(info->tearOffId));
    }
    button->setToolTip(GetToolbarButtonToolTipText(id));
    // The selection button's tip names the selection shape in use, which
    // changes with the options.
    button->SetToolTipProvider([this, id] { return GetToolbarButtonToolTipText(id); });
    WatchPopupMenu(button->menu());
    return button;
}

// Null means the id is no picker, and AddToolBarButton goes on to the next kind. The caller has to
// register the result with the router and put it on a bar.
CQK2ToolbarComboBoxButton* CMainFrame::CreateSettingComboButton(platform::CommandId id,
                                                                QObject* parent) {
    CQK2ToolbarComboBoxButton* made = nullptr;
    switch (id) {
        case CColorToolbarComboBoxButton::kCommandId:
            made = new CColorToolbarComboBoxButton(parent);
            break;
        case CLineTypeToolbarComboBoxButton::kCommandId:
            made = new CLineTypeToolbarComboBoxButton(parent);
            break;
        case CLineWidthToolbarComboBoxButton::kCommandId:
            made = new CLineWidthToolbarComboBoxButton(parent);
            break;
        case CAngularSnapToolbarComboBoxButton::kCommandId: {
            auto* button = new CAngularSnapToolbarComboBoxButton(parent);
            // The source looks up the application and its options at the time it is asked, so it
            // holds no pointer that could go stale. Without options it reports an angle of 0.0.
            button->SetSnapAngleSource([] {
                const CQK2App* app = CQK2App::GetCurrent();
                const SystemEnvironment* options =
                    app != nullptr ? app->GetSystemEnvironment() : nullptr;
                return options != nullptr ? options->GetSnapAngle() : 0.0;
            });
            connect(button, &CAngularSnapToolbarComboBoxButton::snapAngleChosen, this,
                    &CMainFrame::OnSnapAngleChosen);
            made = button;
            break;
        }
        default:
            return nullptr;
    }
    CommandManager* manager = GetCommandManager();
    // Gives a picker made while a document is open its document at once. Without a document it is
    // handed null, and UpdateSettingComboButtons supplies the right one later.
    made->SetDocument(manager != nullptr ? manager->GetDocument() : nullptr);
    made->setText(GetCommandToolTip(id));
    made->setToolTip(GetCommandToolTip(id));
    return made;
}

// Hands the angle to the application, which holds it, and then moves the keyboard focus away from
// the picker. Other angular snap buttons get the stored value through UpdateAngularSnapButtons.
void CMainFrame::OnSnapAngleChosen(double degrees) {
    if (CQK2App* app = CQK2App::GetCurrent()) {
        app->SetSnapAngle(degrees);
    }
    // Typing goes on in the drawing.
    if (CQK2View* view = FindActiveDrawingView()) {
        view->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

// Passes a document's notification on to the pickers, each of which first says through IsRelevant
// whether the change concerns it.
void CMainFrame::NotifySettingComboButtons(const NotifyInfoBase& info) {
    for (CQK2ToolbarComboBoxButton* button : FindSettingButtons<CQK2ToolbarComboBoxButton>()) {
        if (button->IsRelevant(info)) {
            button->OnDocumentNotify(info);
        }
    }
}

// Copies the stored snap angle into all angular snap buttons found, since the user may have put
// the same picker on more than one toolbar. Without options the buttons keep what they show.
void CMainFrame::UpdateAngularSnapButtons() {
    const CQK2App* app = CQK2App::GetCurrent();
    const SystemEnvironment* options = app != nullptr ? app->GetSystemEnvironment() : nullptr;
    if (options == nullptr) {
        return;
    }
    for (auto* button : FindSettingButtons<CAngularSnapToolbarComboBoxButton>()) {
        button->SelectAngle(options->GetSnapAngle());
    }
}

// Brings the pickers up to date from their two sources: the snap angle comes from the
// application's options, the rest from the current document. With no document the pickers are
// given null.
void CMainFrame::UpdateSettingComboButtons() {
    UpdateAngularSnapButtons();
    CommandManager* manager = GetCommandManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    for (CQK2ToolbarComboBoxButton* button : FindSettingButtons<CQK2ToolbarComboBoxButton>()) {
        button->SetDocument(document);
    }
}

QString CMainFrame::GetToolbarButtonToolTipText(platform::CommandId id) const {
    if (id == kIdSelect) {
        const CQK2App* app = CQK2App::GetCurrent();
        const SystemEnvironment* options = app != nullptr ? app->GetSystemEnvironment() : nullptr;
        const int mode = options != nullptr ? options->GetSelectionShapeMode() : 0;
        // The mode is compared as a whole value, not bit by bit. With mode 8 the tip is the second
        // line of the button's own string followed by string 10307. A mode not in the table, such
        // as the 0 used without options, falls through to the general tip.
        for (const auto& [shape, textId] : kSelectionShapeTexts) {
            if (shape == mode) {
                return SecondLineOf(LoadResString(id)) + LoadResString(textId);
            }
        }
    }
    return GetCommandToolTip(id);
}

QString CMainFrame::GetTearOffCaption(unsigned tearOffId) {
    struct CaptionRange {
        unsigned first;
        unsigned last;
        unsigned firstString;
    };
    // A row maps a run of tear-off ids to a run of string ids of the same length. The ids are not
    // in the order of the strings, which is why the runs are split.
    constexpr CaptionRange kCaptions[] = {
        {59478, 59478, 10272}, {59497, 59497, 10273}, {59498, 59498, 10274},
        {59479, 59486, 10275}, {59493, 59496, 10283}, {59487, 59491, 10287},
    };
    for (const CaptionRange& range : kCaptions) {
        if (tearOffId >= range.first && tearOffId <= range.last) {
            // The distance from the start of the run is added to its first string: 59481 is 2 past
            // 59479 and gives 10277, and 59494 is 1 past 59493 and gives 10284.
            return LoadResString(range.firstString + (tearOffId - range.first));
        }
    }
    return QString();
}

// Answers 0 for an id that is no group, the value that also stands for "no tear-off" in
// kMenuButtons.
unsigned CMainFrame::GetToolGroupTearOffId(unsigned group) {
    for (const auto& [id, tearOffId] : kToolGroupTearOffs) {
        if (id == group) {
            return tearOffId;
        }
    }
    return 0;
}

QIcon CMainFrame::GetCommandIcon(platform::CommandId id) {
    const QString path = QStringLiteral(":/icons/%1.svg").arg(id);
    // Qt does not report an icon made from a missing file as null. The check makes sure a command
    // without a picture gives a null icon, which SetMenuIcons relies on when it looks for actions
    // that still need one. Command 57600 is looked up as ":/icons/57600.svg".
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

void CMainFrame::SetToolGroupCommand(unsigned group, unsigned command) {
    // The map is written before the buttons are told, because the provider set in AddToolBarButton
    // and the group's tool tip both read it. The other order would let them see the former
    // command.
    m_toolGroupCommands[group] = command;
    for (CCommandToolbarMenuButton* button : FindToolGroupButtons(group)) {
        button->SetCommand(static_cast<int>(command));
    }
}

// Returns a signed value so that -1 can stand for "no such group"; callers test for that before
// they use the result as a command id.
int CMainFrame::GetToolGroupCommand(unsigned group) const {
    const auto found = m_toolGroupCommands.find(group);
    return found != m_toolGroupCommands.end() ? static_cast<int>(found->second) : -1;
}

QList<CCommandToolbarMenuButton*> CMainFrame::FindToolGroupButtons(unsigned group) const {
    QList<CCommandToolbarMenuButton*> found;
    // Searches all levels below the frame, because a group's button may sit on several toolbars at
    // once, including those the user made.
    for (CCommandToolbarMenuButton* button : findChildren<CCommandToolbarMenuButton*>()) {
        if (button->GetGroupId() == group) {
            found.append(button);
        }
    }
    return found;
}

void CMainFrame::WatchPopupMenu(QMenu* menu) {
    if (menu == nullptr) {
        return;
    }
    // Collects the submenus that exist at this moment. One that is added later is not watched
    // until this is called again, which is harmless for the menus already marked.
    QList<QMenu*> menus = menu->findChildren<QMenu*>();
    menus.prepend(menu);
    for (QMenu* watched : menus) {
        if (watched->property(kPopupWatchedProperty).toBool()) {
            continue;
        }
        watched->setProperty(kPopupWatchedProperty, true);
        // The frame is the context object, so the connection ends with the frame as well as with
        // the menu. The close is queued because aboutToShow comes before the popup is on screen,
        // where closing it directly would have no effect.
        connect(watched, &QMenu::aboutToShow, this, [this, watched] {
            if (!OnShowPopupMenu(watched)) {
                // A popup cannot refuse to open: it closes at once, empty.
                QMetaObject::invokeMethod(watched, &QMenu::close, Qt::QueuedConnection);
            }
        });
    }
}

// Prepares a popup just before it opens: the toolbar list and the drawing list are made anew, and
// entries that must not appear are taken out. It returns false in one case, the toolbar list while
// toolbars are being customised, and the caller then closes the popup.
bool CMainFrame::OnShowPopupMenu(QMenu* menu) {
    if (menu == nullptr) {
        return true;
    }
    const bool customizing = platform::ToolBarCustomizeMode::IsOn();
    for (QAction* action : menu->actions()) {
        // While customising, the entry that leads to the toolbar list is greyed out in its parent
        // menu. It is enabled again the next time that menu opens outside customising.
        if (action->menu() != nullptr &&
            FindCommandAction(action->menu(), kIdToolBarList) != nullptr) {
            action->setEnabled(!customizing);
        }
    }
    if (FindCommandAction(menu, kIdToolBarList) != nullptr) {
        // The placeholder is put back before the customising test. Even a popup that is refused
        // thus keeps the entry by which it is recognised as the toolbar list next time.
        menu->clear();
        AddToolBarListPlaceholder(menu);
        if (customizing) {
            return false;
        }
        FillToolBarList(menu);
    }
    // Called for any popup: it returns without a change unless the menu holds the first
    // drawing-list id.
    FillDrawingList(menu);
    RemoveCommandEntries(menu, kIdOrderPage);
    if (!IsUpdateCheckOffered()) {
        RemoveCommandEntries(menu, kIdUpdateCheck);
    }
    return true;
}

bool CMainFrame::IsUpdateCheckOffered() {
    // The check itself runs only for the Japanese interface: any other
    // language would show an entry that does nothing.
    const CQK2App* app = CQK2App::GetCurrent();
    return app != nullptr &&
           app->GetLanguageCode().compare(QLatin1String("JPN"), Qt::CaseInsensitive) == 0 &&
           !app->IsUpdaterDisabled();
}

void CMainFrame::AddToolBarListPlaceholder(QMenu* menu) {
    // Hidden, it stays in the rebuilt list, so that the list is made anew
    // each time it opens.
    QAction* placeholder = m_router->CreateAction(kIdToolBarList, QString(), menu);
    placeholder->setVisible(false);
    menu->addAction(placeholder);
}

// Takes the list's layout from the resource and puts one entry per toolbar where the resource has
// its placeholder. With the placeholder at position 2 and five toolbars, the item is removed and
// the entries go to positions 2 to 6, ahead of what followed. A separator and the customisation
// entry close the list.
void CMainFrame::FillToolBarList(QMenu* menu) {
    const platform::MenuDescription resource = platform::LoadMenuResource(kToolBarListMenu);
    platform::MenuDescription list;
    if (const platform::MenuDescription* popup = resource.GetSubMenu(0)) {
        list = *popup;
    }
    int at = list.FindCommandPosition(kIdToolBarList);
    if (at >= 0) {
        list.RemoveItemAt(at);
    } else {
        // A resource without the placeholder, or without a popup at all, gets the toolbars at its
        // top.
        at = 0;
    }
    // Each toolbar answers to its control id, as a show/hide command.
    for (const QToolBar* bar : GetToolBars()) {
        platform::MenuItem item = platform::MenuItem::Command(
            bar->property(kControlIdProperty).toUInt(), bar->windowTitle());
        // Asks whether the bar would show if the frame did. A plain isVisible would report all
        // bars as hidden whenever the frame itself is not on screen.
        item.checked = bar->isVisibleTo(this);
        list.InsertItem(at++, item);
    }
    list.AppendItem(platform::MenuItem::Separator());
    list.AppendItem(
        platform::MenuItem::Command(kIdViewCustomize, LoadResString(kIdsCustomizeEntry)));
    // Remembers what the menu held before the new items are appended, so that the two loops below
    // can tell the old entries from the new ones.
    QList<QAction*> before = menu->actions();
    platform::AddMenuItems(*menu, list, m_router);
    // The placeholder goes last; the new entries show their state at once.
    for (QAction* placeholder : before) {
        // Removing an action and adding it again moves it to the end; removal alone does not
        // delete it.
        menu->removeAction(placeholder);
        menu->addAction(placeholder);
    }
    for (QAction* action : menu->actions()) {
        if (!before.contains(action) && !action->isSeparator()) {
            m_router->RefreshAction(*action);
        }
    }
}

// Recognises the drawing list by an entry with the first id of the range. The first drawing
// receives that same id, so a filled list is recognised again at its next opening and rebuilt from
// the current drawings.
void CMainFrame::FillDrawingList(QMenu* menu) {
    const QList<QAction*> actions = menu->actions();
    const auto placeholder = std::find_if(actions.begin(), actions.end(), [](const QAction* a) {
        return platform::CommandRouter::GetActionCommandId(a) == kIdDrawingListFirst;
    });
    if (placeholder == actions.end()) {
        return;
    }
    // The placeholder's iterator points into the list copied above, not into the menu, and is not
    // used again after this.
    menu->clear();
    const CommandManager* manager = GetCommandManager();
    const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    // Only as many drawings as there are ids: an id past the range would
    // reach another command.
    constexpr int kCapacity = static_cast<int>(kIdDrawingListLast - kIdDrawingListFirst + 1);
    const int count = document->GetDrawingFeatureCount();
    for (int index = 0; index < count && index < kCapacity; ++index) {
        const DrawingFeatureBase* drawing = document->GetDrawingFeatureByIndex(index);
        QAction* action = m_router->CreateAction(
            static_cast<platform::CommandId>(kIdDrawingListFirst + static_cast<unsigned>(index)),
            drawing != nullptr ? drawing->GetDrawingName() : QString(), menu);
        menu->addAction(action);
    }
    if (count > kCapacity) {
        menu->addSeparator();
        QAction* more = menu->addAction(LoadResString(kIdsMoreDrawings));
        more->setObjectName(QStringLiteral("MoreDrawings"));
        // This entry has no command id and bypasses the router: it opens the drawing bar directly,
        // where the drawings that did not fit can be reached.
        connect(more, &QAction::triggered, this, [this] { ShowDrawingBar(true); });
    }
}

QString CMainFrame::GetUserToolbarImagesPath() {
    // The file name is joined on without a separator, so the folder must already end with one. An
    // empty result means that there is no place for the file, and the loader then gives up.
    const QString folder = CQK2App::GetUserDataFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1String(kUserToolbarImagesFile);
}

// Works in three steps that all go through the file on disk: write a default strip if there is
// none, rewrite the file as 24-bit colour, then read it back and cut it into square pictures. A
// failure along the way ends in an empty or unchanged set of pictures, not in an error.
void CMainFrame::LoadUserToolbarImages() {
    // Emptied first, so a failed load leaves no pictures from an earlier one. SetButtonUserImage
    // then refuses image numbers of 0 and above.
    m_userToolbarImages.clear();
    const QString path = GetUserToolbarImagesPath();
    if (path.isEmpty()) {
        return;
    }
    // Nothing here is reported: without the file the user toolbars' buttons
    // simply have no pictures of their own.
    if (!QFileInfo::exists(path)) {
        QSvgRenderer renderer(QStringLiteral(":/icons/UserToolbarImages.svg"));
        QImage strip(kUserToolbarImageSize * kUserToolbarImageCount, kUserToolbarImageSize,
                     QImage::Format_RGB888);
        strip.fill(kUserToolbarImageFace);
        // If the built-in drawing cannot be read, no file is written, and the load further down
        // fails and leaves the list empty.
        if (renderer.isValid()) {
            QPainter painter(&strip);
            renderer.render(&painter);
            painter.end();
            QDir().mkpath(QFileInfo(path).absolutePath());
            strip.save(path, "PNG");
        }
    }
    // The pictures are kept as 24-bit colour at their own resolution,
    // whatever the file held before.
    QImage loaded;
    if (loaded.load(path)) {
        QImage colour(loaded.size(), QImage::Format_RGB888);
        // The new image is filled before the old one is drawn over it, so transparent parts of the
        // file come out in the face colour.
        colour.fill(kUserToolbarImageFace);
        colour.setDotsPerMeterX(loaded.dotsPerMeterX());
        colour.setDotsPerMeterY(loaded.dotsPerMeterY());
        QPainter painter(&colour);
        // A painter cannot start on an image without a size. In that case the file is left as it
        // is.
        if (painter.isActive()) {
            painter.drawImage(0, 0, loaded);
            // Drawing is finished before the image is saved, so the painter no longer works on the
            // data being written.
            painter.end();
            colour.save(path, "PNG");
        }
    }
    QImage strip;
    // A strip lower than one picture cannot be cut and gives no pictures at all; a higher one is
    // used from its top.
    if (!strip.load(path) || strip.height() < kUserToolbarImageSize) {
        return;
    }
    // Takes whole squares from the left and drops a remainder. If the size were 16, a strip 40
    // wide would give pictures at 0 and 16, because 32 + 16 exceeds 40.
    for (int x = 0; x + kUserToolbarImageSize <= strip.width(); x += kUserToolbarImageSize) {
        m_userToolbarImages.append(strip.copy(x, 0, kUserToolbarImageSize, kUserToolbarImageSize));
    }
}

// True for a command of the standard toolbars or of a tool group that the application does not
// answer for, and then only while a child frame is active. The button tables and group ranges set
// the scope, so an id in neither is reported as false.
bool CMainFrame::IsUnbuiltToolbarCommand(platform::CommandId id) const {
    if (GetActiveChildFrame() == nullptr) {
        return false;
    }
    const auto onBar = [id](const auto& buttons) {
        return std::find(std::begin(buttons), std::end(buttons), id) != std::end(buttons);
    };
    const bool inGroup = GetToolGroupOf(id) != 0;
    if (!onBar(kMainButtons) && !onBar(kShapeButtons) && !onBar(kEditButtons) &&
        !onBar(kViewButtons) && !onBar(kSettingButtons) && !inGroup) {
        return false;
    }
    // The application's commands come after the frame's.
    CQK2App* app = CQK2App::GetCurrent();
    platform::CommandUI ui(id);
    // The update call is used as a question: its return value tells whether the application
    // handles the command, and the state it puts into the local object is discarded.
    return app == nullptr || !app->OnUpdateCommand(ui);
}

namespace {

constexpr unsigned kIdsUserToolBar = 10326;

}  // namespace

// Gives the built-in bars in a fixed order, then the user's bars by rising id. The toolbar list,
// saving, and the search for a free id in CreateUserToolBar all build on this order.
QList<QToolBar*> CMainFrame::GetToolBars() const {
    QList<QToolBar*> bars = {m_mainToolBar, m_shapeToolBar, m_editToolBar, m_viewToolBar,
                             m_settingToolBar};
    // Built-in bars that have not been made yet are null members and are dropped, so callers need
    // not test the pointers.
    bars.removeAll(nullptr);
    std::vector<std::pair<int, QToolBar*>> user;
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        const int id = bar->property(kControlIdProperty).toInt();
        if (id >= kFirstUserToolBarId && id <= kLastUserToolBarId) {
            user.emplace_back(id, bar);
        }
    }
    // Pairs compare by their first part, so this sorts by control id and not by the order in which
    // the bars were created.
    std::sort(user.begin(), user.end());
    for (const auto& entry : user) {
        bars.append(entry.second);
    }
    return bars;
}

// The result has one number per action, with 0 for a separator, the same form as the button
// tables. Position i here is position i in the bar's actions, which SaveToolBarButtons depends on.
std::vector<unsigned> CMainFrame::GetToolBarButtonIds(const QToolBar* bar) const {
    std::vector<unsigned> ids;
    if (bar == nullptr) {
        return ids;
    }
    for (const QAction* action : bar->actions()) {
        ids.push_back(action->isSeparator() ? 0u
                                            : platform::CommandRouter::GetActionCommandId(action));
    }
    return ids;
}

// Answers -1 for a null bar, for a position outside the bar and for a button that shows its
// command's own picture, so callers need only test for 0 or above.
int CMainFrame::GetButtonUserImage(const QToolBar* bar, int index) const {
    const QList<QAction*> actions = bar != nullptr ? bar->actions() : QList<QAction*>();
    if (index < 0 || index >= actions.size()) {
        return -1;
    }
    const QVariant image = actions.at(index)->property(kButtonUserImageProperty);
    return image.isValid() ? image.toInt() : -1;
}

bool CMainFrame::CanTakeUserImage(const QToolBar* bar, int index) const {
    const QList<QAction*> actions = bar != nullptr ? bar->actions() : QList<QAction*>();
    if (index < 0 || index >= actions.size()) {
        return false;
    }
    // Drop-downs and pickers draw themselves.
    const QAction* action = actions.at(index);
    // Widgets placed on a bar are held by widget actions, so the cast sorts out the drop-down
    // buttons. Separators and actions without a command are refused as well.
    return !action->isSeparator() && qobject_cast<const QWidgetAction*>(action) == nullptr &&
           platform::CommandRouter::GetActionCommandId(action) != 0;
}

// Accepts -1 to restore the command's own picture, or the number of a loaded image: with 11
// images, 0 to 10. Other numbers, and buttons that cannot take a picture, are refused without a
// change.
bool CMainFrame::SetButtonUserImage(QToolBar* bar, int index, int image) {
    if (!CanTakeUserImage(bar, index) || image < -1 || image >= m_userToolbarImages.size()) {
        return false;
    }
    QAction* action = bar->actions().at(index);
    // The mark follows the choice, on for a user image and off for -1. It is changed first so that
    // it already holds when the icon is set and the action refreshed.
    platform::CommandRouter::SetKeepsIcon(*action, image >= 0);
    if (image < 0) {
        // An invalid variant removes the dynamic property, so GetButtonUserImage reports -1 again.
        action->setProperty(kButtonUserImageProperty, QVariant());
        action->setIcon(GetCommandIcon(platform::CommandRouter::GetActionCommandId(action)));
        m_router->RefreshAction(*action);
        return true;
    }
    action->setProperty(kButtonUserImageProperty, image);
    action->setIcon(QIcon(QPixmap::fromImage(m_userToolbarImages.at(image))));
    return true;
}

// Rebuilds the whole bar from a list of ids, 0 being a separator. Pictures and menus are collected
// first, then the old buttons are destroyed, and the new ones are added in order. Ids the user may
// not place are left out silently, so the bar can end up shorter than the list.
void CMainFrame::SetToolBarButtons(QToolBar* bar, const std::vector<unsigned>& ids) {
    if (bar == nullptr) {
        return;
    }
    // This copy is needed twice after the bar has been cleared or is about to be: to match
    // pictures to ids, and to delete the actions the bar no longer lists.
    const QList<QAction*> old = bar->actions();
    // The pictures the user gave buttons stay with the buttons that remain,
    // in their order.
    std::vector<std::pair<unsigned, int>> pictures;
    // A picture is stored on the action itself, so it has to be read out before the action is
    // deleted.
    for (int i = 0; i < old.size(); ++i) {
        if (const int image = GetButtonUserImage(bar, i); image >= 0) {
            pictures.emplace_back(platform::CommandRouter::GetActionCommandId(old.at(i)), image);
        }
    }
    // Must be gathered before the new buttons are added, as their menus are children of the same
    // bar and would otherwise be deleted too.
    const QList<QMenu*> groupMenus = bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    bar->clear();
    for (QAction* action : old) {
        // The actions of plain buttons belong to the bar; widget actions
        // take their buttons with them.
        if (action->parent() == bar) {
            delete action;
        }
    }
    qDeleteAll(groupMenus);
    const std::vector<unsigned> allowed = GetCustomizableCommands();
    for (const unsigned id : ids) {
        // Separators pass without a look at the list, since GetCustomizableCommands leaves out the
        // 0 entries.
        if (id == 0 || std::find(allowed.begin(), allowed.end(), id) != allowed.end()) {
            AddToolBarButton(bar, static_cast<platform::CommandId>(id));
            const auto picture =
                std::find_if(pictures.begin(), pictures.end(),
                             [id](const auto& entry) { return entry.first == id; });
            if (id != 0 && picture != pictures.end()) {
                // The button just added is the last action of the bar, hence its index is the
                // count less one.
                SetButtonUserImage(bar, static_cast<int>(bar->actions().size()) - 1,
                                   picture->second);
                // A used picture is struck out so that it serves one button. If the same command
                // stood on the bar twice with images 3 and 5, the first new button gets 3 and the
                // second 5.
                pictures.erase(picture);
            }
        }
    }
    // The new buttons take their enabled and checked state now and do not wait for the next
    // update.
    m_router->RefreshActions();
}

// Lists the commands a toolbar accepts, without separators and without repeats: the standard
// buttons first, then the members of the tool groups, then those that start on no bar.
// SetToolBarButtons filters by this list, so a command missing here cannot be put on a bar or
// restored to one.
std::vector<unsigned> CMainFrame::GetCustomizableCommands() {
    std::vector<unsigned> ids;
    const auto add = [&ids](const auto& buttons) {
        for (const unsigned id : buttons) {
            if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) {
                ids.push_back(id);
            }
        }
    };
    add(kMainButtons);
    add(kShapeButtons);
    add(kEditButtons);
    add(kViewButtons);
    add(kSettingButtons);
    for (const auto& [group, command] : kToolGroupDefaults) {
        add(GetToolGroupMembers(group));
    }
    add(kCustomizeOnlyCommands);
    return ids;
}

std::vector<unsigned> CMainFrame::GetOfferedCommands() const {
    return GetCustomizableCommands();
}

QString CMainFrame::GetOfferedCommandTip(unsigned id) const {
    return GetCommandToolTip(static_cast<platform::CommandId>(id));
}

QIcon CMainFrame::GetOfferedCommandIcon(unsigned id) const {
    return GetCommandIcon(static_cast<platform::CommandId>(id));
}

std::vector<unsigned> CMainFrame::GetKeyCommands() const {
    // The toolbars' commands, then those only the menus or the keys start.
    std::vector<unsigned> ids = GetCustomizableCommands();
    const auto add = [&ids](const QList<AcceleratorEntry>& table) {
        for (const AcceleratorEntry& entry : table) {
            if (std::find(ids.begin(), ids.end(), entry.commandId) == ids.end()) {
                ids.push_back(entry.commandId);
            }
        }
    };
    // The default table comes in as well as the current one, so a command whose keys the user has
    // taken away is still listed and can be given a key again.
    add(GetDefaultAcceleratorTable());
    add(m_accelerators);
    return ids;
}

// A command may have several keys; they come in table order, and an empty list means that it has
// none.
QList<QKeySequence> CMainFrame::GetCommandKeys(unsigned id) const {
    QList<QKeySequence> keys;
    for (const AcceleratorEntry& entry : m_accelerators) {
        if (entry.commandId == id) {
            keys.append(entry.key);
        }
    }
    return keys;
}

// Builds a new table and installs it in one go. With K1 for 10, K2 for 20 and K3 for 10, giving
// command 10 the single key K4 leaves K4 for 10 and then K2 for 20. An empty list removes the
// command's keys.
void CMainFrame::SetCommandKeys(unsigned id, const QList<QKeySequence>& keys) {
    // The command keeps its place in the table; new commands go to the end.
    QList<AcceleratorEntry> table;
    bool placed = false;
    for (const AcceleratorEntry& entry : m_accelerators) {
        if (entry.commandId != id) {
            // The new keys go in at the command's first entry; its later entries match neither
            // branch and are thereby dropped.
            table.append(entry);
        } else if (!placed) {
            placed = true;
            for (const QKeySequence& key : keys) {
                table.append({key, id});
            }
        }
    }
    if (!placed) {
        for (const QKeySequence& key : keys) {
            table.append({key, id});
        }
    }
    SetAcceleratorTable(table);
}

// The first matching entry decides, and 0 means that the key is free.
unsigned CMainFrame::GetCommandOfKey(const QKeySequence& key) const {
    for (const AcceleratorEntry& entry : m_accelerators) {
        if (entry.key == key) {
            return entry.commandId;
        }
    }
    return 0;
}

void CMainFrame::ResetKeys() {
    SetAcceleratorTable(GetDefaultAcceleratorTable());
}

void CMainFrame::ShowCustomizeHelp(unsigned /*helpId*/) {
    // The help file opens at its contents: it has no topics by number.
    m_router->RouteCommand(kIdHelpContents);
}

void CMainFrame::OnCustomizeSheetClosed() {
    // The pickers of the toolbars show the document in front again.
    UpdateSettingComboButtons();
}

// Finds the lowest free id in one pass, which works because GetToolBars lists the user's bars by
// rising id. With the first, second and fourth id taken, the candidate moves up twice, does not
// match the fourth and stays at the third.
QToolBar* CMainFrame::CreateUserToolBar() {
    int id = kFirstUserToolBarId;
    for (const QToolBar* bar : GetToolBars()) {
        if (bar->property(kControlIdProperty).toInt() == id) {
            ++id;
        }
    }
    // All ids are in use, so no bar can be made; callers must be ready for null.
    if (id > kLastUserToolBarId) {
        return nullptr;
    }
    auto* bar =
        new CQK2ToolBar(LoadResString(kIdsUserToolBar).arg(id - kFirstUserToolBarId + 1), this);
    bar->setObjectName(QStringLiteral("UserToolBar%1").arg(id));
    bar->setProperty(kControlIdProperty, id);
    // Without this the new bar would be a child of the frame but have no place in its layout.
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void CMainFrame::ResetToolBar(QToolBar* bar) {
    const auto reset = [this, bar](const auto& buttons) {
        SetToolBarButtons(bar, std::vector<unsigned>(std::begin(buttons), std::end(buttons)));
    };
    if (bar == m_mainToolBar) {
        reset(kMainButtons);
    } else if (bar == m_shapeToolBar) {
        reset(kShapeButtons);
    } else if (bar == m_editToolBar) {
        reset(kEditButtons);
    } else if (bar == m_viewToolBar) {
        reset(kViewButtons);
    } else if (bar == m_settingToolBar) {
        reset(kSettingButtons);
    } else {
        // A user toolbar has no standard set to return to, so resetting it empties it.
        SetToolBarButtons(bar, {});
    }
}

QString CMainFrame::SaveToolBarButtons() const {
    // "<control id>:<id>,<id>,...", one toolbar a line; a combo button has
    // "=<width>" after its id, a button showing a user toolbar image
    // "#<image>".
    QStringList lines;
    for (const QToolBar* bar : GetToolBars()) {
        QStringList ids;
        const std::vector<unsigned> buttons = GetToolBarButtonIds(bar);
        const QList<QAction*> actions = bar->actions();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // A separator is written as plain "0", and button 57601 showing image 3 as "57601#3".
            QString field = QString::number(buttons[i]);
            if (const auto* combo = qobject_cast<const CQK2ToolbarComboBoxButton*>(
                    actions.value(static_cast<qsizetype>(i)))) {
                field += kButtonWidthSeparator + QString::number(combo->GetWidth());
            }
            if (const int image = GetButtonUserImage(bar, static_cast<int>(i)); image >= 0) {
                field += kButtonImageSeparator + QString::number(image);
            }
            ids.append(field);
        }
        lines.append(bar->property(kControlIdProperty).toString() + QLatin1Char(':') +
                     ids.join(QLatin1Char(',')));
    }
    return lines.join(QLatin1Char('\n'));
}

// Reads the form that SaveToolBarButtons writes. Lines without a colon or a numeric id are passed
// over, as are fields that are no usable id. A toolbar that has no line keeps its present buttons.
void CMainFrame::RestoreToolBarButtons(const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        bool ok = false;
        const int controlId = line.left(colon).toInt(&ok);
        // With no colon, left(-1) returns the whole line, which could well be a number; the test
        // on the position is therefore needed beside the one on the conversion.
        if (colon < 0 || !ok) {
            continue;
        }
        std::vector<unsigned> ids;
        // The buttons' pictures and combo widths by their place among the ids.
        std::vector<std::pair<std::size_t, int>> pictures;
        std::vector<std::pair<std::size_t, int>> widths;
        for (const QString& field :
             line.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // For "34669=120#3" the first split gives "34669=120" and "3", the second "34669" and
            // "120": id 34669, width 120, image 3. An optional part that is no number is ignored
            // and the id still counts.
            const QStringList parts = field.split(kButtonImageSeparator);
            const QStringList idAndWidth = parts.first().split(kButtonWidthSeparator);
            const unsigned id = idAndWidth.first().toUInt(&ok);
            // Numbers above 65535 are refused before they are narrowed to a command id. The
            // skipped field takes up no place among the ids.
            if (!ok || id > 0xFFFF) {
                continue;
            }
            bool imageOk = false;
            const int image = parts.size() == 2 ? parts.at(1).toInt(&imageOk) : -1;
            if (imageOk && image >= 0) {
                // The id is appended further down, so the present size of the list is the place it
                // is about to take.
                pictures.emplace_back(ids.size(), image);
            }
            bool widthOk = false;
            const int width = idAndWidth.size() == 2 ? idAndWidth.at(1).toInt(&widthOk) : 0;
            if (widthOk) {
                widths.emplace_back(ids.size(), width);
            }
            ids.push_back(id);
        }
        QToolBar* bar = nullptr;
        for (QToolBar* candidate : GetToolBars()) {
            if (candidate->property(kControlIdProperty).toInt() == controlId) {
                bar = candidate;
            }
        }
        // User toolbars come back one by one, in the order of their ids.
        while (bar == nullptr && controlId >= kFirstUserToolBarId &&
               controlId <= kLastUserToolBarId) {
            // CreateUserToolBar hands out the lowest free id, which may be below the one wanted,
            // so the loop goes on until that id comes up or no id is left.
            QToolBar* made = CreateUserToolBar();
            if (made == nullptr) {
                break;
            }
            if (made->property(kControlIdProperty).toInt() == controlId) {
                bar = made;
            }
        }
        if (bar != nullptr) {
            // Runs before the stored pictures and widths are applied, because it destroys the old
            // actions and with them whatever was set on them.
            SetToolBarButtons(bar, ids);
            // Buttons the toolbar did not take leave the places behind them
            // unknown: the pictures go only where the buttons all came back.
            if (bar->actions().size() == static_cast<qsizetype>(ids.size())) {
                for (const auto& [index, image] : pictures) {
                    SetButtonUserImage(bar, static_cast<int>(index), image);
                }
                // A width out of the combo's range keeps the program's.
                const QList<QAction*> actions = bar->actions();
                for (const auto& [index, width] : widths) {
                    // The cast gives null when the button at that place is no picker, and the
                    // stored width is then ignored.
                    if (auto* combo = qobject_cast<CQK2ToolbarComboBoxButton*>(
                            actions.at(static_cast<qsizetype>(index)))) {
                        combo->SetWidth(width);
                    }
                }
            }
        }
    }
}

// Returns false for other commands to say that they were not handled here.
bool CMainFrame::OnToolbarCommand(platform::CommandId id) {
    if (id != kIdViewCustomize) {
        return false;
    }
    if (CommandManager* manager = GetCommandManager()) {
        // A drawing command in progress is ended before the dialog opens, so it does not run on
        // while the toolbars are being changed.
        manager->CancelAllCommands();
    }
    auto* dialog = new CQK2ToolbarCustomizeDialog(this, this);
    // The dialog is not modal: show returns at once and nobody here keeps the pointer, so the
    // dialog has to delete itself when it is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return true;
}

// True means the state has been decided here, also when the command ends up disabled; false leaves
// the decision to others. The angular snap picker is not among the cases because its value comes
// from the options and not from a document.
bool CMainFrame::OnUpdateToolbarCommand(platform::CommandUI& ui) {
    switch (ui.GetId()) {
        case kIdViewCustomize:
            ui.Enable(true);
            return true;
        case CColorToolbarComboBoxButton::kCommandId:
        case CLineTypeToolbarComboBoxButton::kCommandId:
        case CLineWidthToolbarComboBoxButton::kCommandId: {
            // The pickers show a document's current values: none without one.
            const CommandManager* manager = GetCommandManager();
            ui.Enable(manager != nullptr && manager->GetDocument() != nullptr);
            return true;
        }
        default:
            return false;
    }
}
