// The command manager's context menus: the idle menu, the running
// command's menu and the selection's menu, each built as data from a menu
// resource of the language library and handed to the main frame to show.

#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/ParameterItemBase.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "platform/LoadResString.h"
#include "platform/MenuDescription.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

using platform::MenuDescription;
using platform::MenuItem;
using QK2Command::CommandBase;
using QK2Command::CommandParameter;
using QK2Command::ListParameterItem;
using QK2Command::ParameterItemBase;

namespace {

// Menu resources.
constexpr unsigned kLengthModifierMenu = 216;
constexpr unsigned kAngleModifierMenu = 217;
constexpr unsigned kPointModifierMenu = 218;
constexpr unsigned kIdleMenu = 219;
constexpr unsigned kCommandMenu = 220;
constexpr unsigned kSelectionMenu = 221;

// Entries the builders look for or add.
constexpr unsigned kIdRecentPlaceholder = 39203;
constexpr unsigned kIdSelectionFilter = 34133;
constexpr unsigned kIdNextInput = 37102;
constexpr unsigned kIdParallelLine = 33416;
constexpr unsigned kIdOleVerb = 57872;
constexpr unsigned kIdLinearDimension = 33552;
constexpr unsigned kIdMeasureLength = 34733;
constexpr unsigned kIdMeasureAngle = 34734;

// Texts the builders add.
constexpr unsigned kIdsPointModifiers = 10681;
constexpr unsigned kIdsLengthModifiers = 10682;
constexpr unsigned kIdsAngleModifiers = 10683;
constexpr unsigned kIdsSelectionFilter = 10684;
constexpr unsigned kIdsNextInput = 10685;
constexpr unsigned kIdsStyles = 10686;
constexpr unsigned kIdsMoreStyles = 10687;
constexpr unsigned kIdsNewStyle = 10688;
constexpr unsigned kIdsRepeat = 10689;

// The recent commands: the repeat entry and the submenu together show at
// most this many.
constexpr int kRecentCommandCount = 10;
// The command menu's own entries start here; the selection menu puts its
// first edit entry here too. The popup moves so that this entry is under
// the cursor.
constexpr int kFirstCommandEntry = 3;
// A style submenu lists at most this many names before "more".
constexpr int kStylesShown = 9;

// Used in both directions: ShapeIdentifier puts it in front of a table name to ask about a
// command, and ShapeName strips it from the active command's identifier. The command tables below
// therefore hold bare names such as "Line".
const QLatin1StringView kShapePrefix("Talwick.Shape.");

// One row ties a group of drawing commands to the entry that opens their setting.
// BuildCommandContextMenu takes the first row that lists the command and stops there, so a name
// placed in two rows would get the setting of the earlier one.
struct SettingEntry {
    const char* const* names;
    // Kept beside the pointer because the arrays differ in length and a plain pointer no longer
    // carries it.
    std::size_t nameCount;
    unsigned commandId;
    unsigned textId;
    // The key into kStyleIds. InsertSettingStyleMenu adds nothing for a kind that has no row
    // there.
    int kind;
};

// These names are compared whole and case-sensitively with the identifier after its prefix is
// removed.
constexpr const char* kPointMarkerCommands[] = {"PointMarker", "RelativePointMarker",
                                                "IntersectionPointMarker", "DivisionPointMarker"};
constexpr const char* kTextCommands[] = {"Text", "TextParagraph"};
constexpr const char* kLeadCommands[] = {"Lead", "CChamferLead"};
constexpr const char* kBalloonCommands[] = {"Balloon"};
constexpr const char* kHatchCommands[] = {"Hatch", "HollowHatch"};
constexpr const char* kDimensionCommands[] = {
    "LinearDimension",
    "HorizontalLinearDimension",
    "VerticalLinearDimension",
    "ParallelDimension",
    "RadiusDimension",
    "DiameterDimension",
    "AngularDimension",
    "ArcDimension",
    "ContinueLinearDimension",
    "ContinueHorizontalLinearDimension",
    "ContinueVerticalLinearDimension",
    "ContinueParallelDimension",
    "ContinueAngularDimension",
    "ContinueArcDimension",
    "BaselineLinearDimension",
    "BaselineHorizontalLinearDimension",
    "BaselineVerticalLinearDimension",
    "BaselineParallelDimension",
    "BaselineAngularDimension",
    "BaselineArcDimension",
    "ProgressiveLinearDimension",
    "ProgressiveHorizontalLinearDimension",
    "ProgressiveVerticalLinearDimension",
    "ProgressiveParallelDimension",
    "ProgressiveAngularDimension",
    "ProgressiveArcDimension",
    "Tolerance",
};
constexpr const char* kGeneralCommands[] = {
    "Line",
    "HorizontalLine",
    "VerticalLine",
    "HorizontalVerticalLine",
    "PerpendicularLine",
    "TangentLine",
    "Tangent2Line",
    "AngledLine",
    "ParallelLine",
    "MultiLine",
    "PolylineIndividual",
    "Polyline",
    "Rectangle",
    "Polygon",
    "InfiniteLine",
    "SemiInfiniteLine",
    "BSplineCurve",
    "BSplineCurveOfInterpolatePoints",
    "Circle",
    "CircleOf2Point",
    "CircleOf3Point",
    "CircleOfTangent",
    "CircleOf2Tangent",
    "CircleOf3Tangent",
    "Arc",
    "ArcOf2Point",
    "ArcOf3Point",
    "ArcOfTangent",
    "ArcOf2Tangent",
    "ArcOf3Tangent",
    "Ellipse",
    "EllipseArc",
};

// A command listed in none of these rows gets no setting entry and no style menu, and its
// parameter entries then start right at kFirstCommandEntry.
const SettingEntry kSettingEntries[] = {
    {kPointMarkerCommands, std::size(kPointMarkerCommands), 34632, 10674, kSettingKindPointMarker},
    {kTextCommands, std::size(kTextCommands), 34633, 10675, kSettingKindText},
    {kLeadCommands, std::size(kLeadCommands), 34634, 10676, kSettingKindLead},
    {kBalloonCommands, std::size(kBalloonCommands), 34635, 10677, kSettingKindBalloon},
    {kHatchCommands, std::size(kHatchCommands), 34637, 10678, kSettingKindHatch},
    {kDimensionCommands, std::size(kDimensionCommands), 34636, 10679, kSettingKindDimension},
    {kGeneralCommands, std::size(kGeneralCommands), 34631, 10680, kSettingKindGeneral},
};

// The commands whose menu offers the command bar's next input: those that
// take an open-ended run of points or features.
constexpr const char* kNextInputCommands[] = {
    "Polyline",
    "BSplineCurve",
    "BSplineCurveOfInterpolatePoints",
    "Lead",
    "CChamferLead",
    "Balloon",
    "ContinueLinearDimension",
    "ContinueHorizontalLinearDimension",
    "ContinueVerticalLinearDimension",
    "ContinueParallelDimension",
    "ContinueAngularDimension",
    "ContinueArcDimension",
    "BaselineLinearDimension",
    "BaselineHorizontalLinearDimension",
    "BaselineVerticalLinearDimension",
    "BaselineParallelDimension",
    "BaselineAngularDimension",
    "BaselineArcDimension",
    "ProgressiveLinearDimension",
    "ProgressiveHorizontalLinearDimension",
    "ProgressiveVerticalLinearDimension",
    "ProgressiveParallelDimension",
    "ProgressiveAngularDimension",
    "ProgressiveArcDimension",
};

// The style ids of each setting kind: the first of nine, "more", "new".
struct StyleIds {
    int kind;
    // The id of the first listed style. The others follow it without gaps, so a name's index is
    // its id minus this one: for the general kind, index 0 is 34783 and index 8 is 34791, still
    // below the "more" id 34793.
    unsigned first;
    unsigned more;
    // Offered in place of the submenu when the document has no style names of this kind.
    unsigned create;
};
constexpr StyleIds kStyleIds[] = {
    {kSettingKindGeneral, 34783, 34793, 34884}, {kSettingKindPointMarker, 34794, 34804, 34885},
    {kSettingKindText, 34805, 34815, 34886},    {kSettingKindLead, 34816, 34826, 34887},
    {kSettingKindBalloon, 34827, 34837, 34888}, {kSettingKindDimension, 34838, 34848, 34889},
    {kSettingKindHatch, 34849, 34859, 34890},
};

// The selection menu's edit entries, each kept only when its command can
// act on the selection.
struct EditEntry {
    // The name without its group. RemoveDisabled puts the prefix in front, so one table can hold
    // commands of one group only.
    const char* name;
    unsigned id;
};
// These are looked up with the prefix "Talwick.Edit.". A command of another group, such as
// ParallelLine, cannot be listed here and is tested on its own in BuildSelectionContextMenu.
constexpr EditEntry kEditEntries[] = {
    {"ClipboardCut", 57635},
    {"ClipboardCopy", 57634},
    {"Move", 33723},
    {"Copy", 33724},
    {"Delete", 57632},
    {"Trim", 33753},
    {"Adjust", 33776},
    {"Offset", 33774},
    {"Fillet", 33763},
    {"Chamfer", 33764},
    {"ChangeShapeSetting", 33823},
    {"SaveShapeSetting", 33843},
    {"CopyShapeSetting", 33844},
    {"Resolve", 33793},
    {"ResolvePolyline", 33794},
    {"Group", 33602},
    {"UnGroup", 33603},
    {"ChangeText", 33783},
    {"ChangeImageSetting", 33831},
    {"ChangeOleObjectSetting", 33832},
};

// The dimension submenu of the selection menu: its entries by group, and
// where the separators between the groups stand in the resource.
constexpr EditEntry kLinearDimensionEntries[] = {
    {"LinearDimension", 33552},
    {"HorizontalLinearDimension", 33553},
    {"VerticalLinearDimension", 33554},
    {"ParallelDimension", 33555},
};
constexpr EditEntry kRadialDimensionEntries[] = {
    {"RadiusDimension", 33556},
    {"DiameterDimension", 33557},
};
constexpr EditEntry kAngularDimensionEntries[] = {
    {"AngularDimension", 33558},
    {"ArcDimension", 33559},
};
// Positions in the untouched resource: the linear kinds at 0 to 3, this separator at 4, the radial
// kinds at 5 and 6, the next separator at 7, the angular kinds at 8 and 9. They hold only while
// nothing before them has been removed, which dictates the order of work in PruneDimensionMenu.
constexpr int kSeparatorAfterLinear = 4;
constexpr int kSeparatorAfterRadial = 7;

QString ShapeIdentifier(const char* name) {
    return kShapePrefix + QLatin1StringView(name);
}

// The active command's identifier without "Talwick.Shape."; empty for
// another group.
QString ShapeName(const QString& identifier) {
    // "Talwick.Shape.Line" gives "Line". "Talwick.Edit.Move" gives an empty string, which IsListed
    // rejects, so commands of other groups match no table.
    return identifier.startsWith(kShapePrefix) ? identifier.mid(kShapePrefix.size()) : QString();
}

bool IsListed(const QString& name, const char* const* names, std::size_t count) {
    return !name.isEmpty() && std::any_of(names, names + count, [&name](const char* listed) {
        return name == QLatin1StringView(listed);
    });
}

// The first submenu of a menu resource, as the builders use each resource;
// empty when the language library has no such menu.
MenuDescription LoadPopup(unsigned resource) {
    // The submenu is returned as a copy because the loaded menu it is found in ends with this
    // function.
    const MenuDescription menu = platform::LoadMenuResource(resource);
    const MenuDescription* popup = menu.GetSubMenu(0);
    return popup != nullptr ? *popup : MenuDescription();
}

// The item keeps the id of its text as well as the loaded text. Entries whose text comes from a
// command, a parameter or a style name are built without one.
MenuItem TextCommand(unsigned id, unsigned textId) {
    MenuItem item = MenuItem::Command(id, LoadResString(textId));
    item.textId = textId;
    return item;
}

// The item the current item of a parameter is named after: the current
// alternative, else the first.
const ParameterItemBase* NamingItem(const CommandParameter& parameter) {
    if (const ParameterItemBase* current = parameter.GetCurrentItem()) {
        return current;
    }
    // Null when the parameter has no alternatives at all. The command menu then leaves the
    // parameter out.
    return parameter.GetItemCount() > 0 ? parameter.GetItem(0) : nullptr;
}

const ListParameterItem* SoleListItem(const CommandParameter& parameter) {
    // The count is tested first, so a parameter without items never reaches GetItem(0). A list
    // that is one of several alternatives also gives null here, and its parameter is treated as a
    // choice between alternatives.
    if (parameter.GetItemCount() != 1 || parameter.GetItem(0)->GetType() != QK2Command::kItemList) {
        return nullptr;
    }
    return dynamic_cast<const ListParameterItem*>(parameter.GetItem(0));
}

// Removes the entries of commands not enabled now; the count removed.
template <std::size_t N>
int RemoveDisabled(MenuDescription& menu, const EditEntry (&entries)[N], const QString& prefix,
                   const CommandManager& manager) {
    // Counts the disabled commands in the table, whether or not the menu held an entry for them.
    // PruneDimensionMenu compares the result with the table's size to learn that a whole group is
    // gone.
    int removed = 0;
    for (const EditEntry& entry : entries) {
        if (!manager.IsCommandEnabled(prefix + QLatin1StringView(entry.name))) {
            menu.RemoveCommand(entry.id);
            ++removed;
        }
    }
    return removed;
}

// A separator the resource has at position; a position holding anything
// else is left alone, so that a resource laid out otherwise loses nothing.
void RemoveSeparatorAt(MenuDescription& menu, int position) {
    // The upper bound is tested before the item is read, since earlier removals may have left the
    // menu shorter than the position. There is no lower bound test, so callers must not pass a
    // negative position.
    if (position < menu.GetItemCount() && menu.GetItem(position).IsSeparator()) {
        menu.RemoveItemAt(position);
    }
}

// Works from the back of the menu to the front, so that each fixed separator position is still
// right when it is used. If the linear kinds went first, the separators would no longer stand at 4
// and 7.
void PruneDimensionMenu(MenuDescription& menu, const CommandManager& manager) {
    const QString prefix = kShapePrefix;
    const int angular = RemoveDisabled(menu, kAngularDimensionEntries, prefix, manager);
    if (angular == static_cast<int>(std::size(kAngularDimensionEntries))) {
        RemoveSeparatorAt(menu, kSeparatorAfterRadial);
    }
    // With both radial kinds gone, the separators of 4 and 7 are neighbours, and removing the one
    // at 4 leaves a single line between linear and angular kinds. If the angular kinds went too,
    // the other separator is already removed and this takes the last one.
    const int radial = RemoveDisabled(menu, kRadialDimensionEntries, prefix, manager);
    if (radial == static_cast<int>(std::size(kRadialDimensionEntries))) {
        RemoveSeparatorAt(menu, kSeparatorAfterLinear);
    }
    const int linear = RemoveDisabled(menu, kLinearDimensionEntries, prefix, manager);
    const int others =
        static_cast<int>(std::size(kRadialDimensionEntries) + std::size(kAngularDimensionEntries));
    // Applies when no linear kind is left but some other kind is. When all eight are disabled, the
    // two steps above have already removed both separators, and the submenu is left empty for
    // BuildSelectionContextMenu to drop.
    if (linear == static_cast<int>(std::size(kLinearDimensionEntries)) &&
        angular + radial != others) {
        // The separator that followed the linear kinds now leads.
        RemoveSeparatorAt(menu, 0);
    }
}

// Needs no care for separators or order, since entries are removed by id. If both go and nothing
// else is in the submenu, the last loop of BuildSelectionContextMenu removes it.
void PruneMeasureMenu(MenuDescription& menu, const CommandManager& manager) {
    if (!manager.IsCommandEnabled(QStringLiteral("Talwick.Tools.MeasureLength"))) {
        menu.RemoveCommand(kIdMeasureLength);
    }
    if (!manager.IsCommandEnabled(QStringLiteral("Talwick.Tools.MeasureAngle"))) {
        menu.RemoveCommand(kIdMeasureAngle);
    }
}

}  // namespace

// ---- numbering of the command menu's choices

std::vector<CommandManager::MenuChoice> CommandManager::GetAlternativeMenuChoices(
    const CommandBase* command) {
    // The index of a choice in this vector is its offset from kAlternativeMenuIdFirst.
    // BuildCommandContextMenu numbers its entries in a loop of its own, so both must walk the
    // parameters in the same order, skip the same ones and stop at the same limit; otherwise an id
    // would stand for another choice.
    std::vector<MenuChoice> choices;
    if (command == nullptr) {
        return choices;
    }
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        const CommandParameter* parameter = command->GetParameter(i);
        // A parameter with a single item offers no choice and takes no numbers. With item counts
        // 1, 3 and 2, the choices are {1,0}, {1,1}, {1,2}, {2,0}, {2,1}, so offset 3 is the first
        // alternative of the third parameter.
        if (parameter == nullptr || parameter->GetItemCount() < 2) {
            continue;
        }
        for (int k = 0; k < parameter->GetItemCount(); ++k) {
            // The ids after the range belong to the list options.
            if (static_cast<int>(choices.size()) == kAlternativeMenuIdCount) {
                return choices;
            }
            choices.push_back({i, k});
        }
    }
    return choices;
}

std::vector<CommandManager::MenuChoice> CommandManager::GetListOptionMenuChoices(
    const CommandBase* command) {
    // Numbered like the alternatives, but as offsets from kListOptionMenuIdFirst and with the
    // option's index as second value. The option loop of BuildCommandContextMenu must keep to the
    // same order and limit.
    std::vector<MenuChoice> choices;
    if (command == nullptr) {
        return choices;
    }
    // Only a parameter whose one alternative is a list shows its options; a
    // list among several alternatives is chosen as an alternative first.
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        const CommandParameter* parameter = command->GetParameter(i);
        const ListParameterItem* list = parameter != nullptr ? SoleListItem(*parameter) : nullptr;
        if (list == nullptr) {
            continue;
        }
        for (int k = 0; k < list->GetOptionCount(); ++k) {
            // The limit counts the options of all lists together. The list that reaches it is cut
            // short and later lists get no choices.
            if (static_cast<int>(choices.size()) == kListOptionMenuIdCount) {
                return choices;
            }
            choices.push_back({i, k});
        }
    }
    return choices;
}

// ---- pieces

void CommandManager::FillRecentCommandItems(MenuDescription& menu, int position) const {
    // The position is that of the repeat entry, and the submenu of recent commands is expected
    // right after it. The running command is left out when it heads the history, since repeating
    // it from its own menu would offer what is already active. With no command active, -1 stands
    // for its id.
    const CommandBase* active = GetActiveCommand();
    const int activeId = active != nullptr ? GetCommandId(active->GetIdentifier()) : -1;
    const int count = m_commandHistory.GetCount();
    if (count == 0) {
        return;
    }
    int first = m_commandHistory.GetAt(0);
    // The number of history entries already dealt with: the one shown as the repeat entry, plus
    // the running command if it was passed over. The submenu starts from this index.
    int skip = 1;
    if (first == activeId) {
        // The running command is the whole history, so there is nothing to repeat and the
        // resource's entries, placeholder included, stay as they are.
        if (count < 2) {
            return;
        }
        first = m_commandHistory.GetAt(1);
        skip = 2;
    }
    // Replaces the resource's item in place. The item count does not change, so the submenu is
    // still found at the next position.
    if (position >= 0 && position < menu.GetItemCount()) {
        const QString text =
            LoadResString(kIdsRepeat).arg(GetCommandDisplayName(static_cast<unsigned>(first)));
        menu.GetItem(position) = MenuItem::Command(static_cast<unsigned>(first), text);
    }
    MenuDescription* recent = menu.GetSubMenu(position + 1);
    if (recent == nullptr || count <= skip) {
        return;
    }
    // Done after the return above, so the placeholder stays in the submenu when there is no
    // further command to list.
    recent->RemoveCommand(kIdRecentPlaceholder);
    // The limit applies to history indexes, not to submenu lines. With 15 commands in the history,
    // the repeat entry takes index 0 and the submenu 1 to 9, ten in all. If the running command is
    // at index 0, the repeat entry takes 1 and the submenu 2 to 9.
    const int last = std::min(count, kRecentCommandCount);
    // The numbers shown start at 1 whatever the history index, and cannot pass 9, so the mnemonic
    // marked by the ampersand is a single digit.
    for (int k = skip, number = 1; k < last; ++k, ++number) {
        const unsigned id = static_cast<unsigned>(m_commandHistory.GetAt(k));
        recent->AppendItem(
            MenuItem::Command(id, QStringLiteral("&%1 ").arg(number) + GetCommandDisplayName(id)));
    }
}

// Inserts at most one item: the "new style" command when there are no names, otherwise a submenu
// of names. Without a document, or for a kind missing from kStyleIds, the menu is left unchanged.
void CommandManager::InsertSettingStyleMenu(MenuDescription& menu, int position, int kind) const {
    const auto ids = std::find_if(std::begin(kStyleIds), std::end(kStyleIds),
                                  [kind](const StyleIds& entry) { return entry.kind == kind; });
    if (m_document == nullptr || ids == std::end(kStyleIds)) {
        return;
    }
    const FeatureSettingStylesBase* styles = m_document->GetFeatureSettingStyles(kind);
    QStringList names;
    if (styles != nullptr) {
        styles->GetSettingStyleNameArray(names, 1);
    }
    // Also covers a null styles pointer, because the list then stays empty. Past this return the
    // pointer is known to be valid, and the next line relies on that.
    if (names.isEmpty()) {
        menu.InsertItem(position, TextCommand(ids->create, kIdsNewStyle));
        return;
    }
    const QString& current = styles->GetCurrentSettingStyleName();
    MenuDescription submenu;
    for (int k = 0; k < std::min(static_cast<int>(names.size()), kStylesShown); ++k) {
        // The id carries the index in the name list, so the order of the names must not be changed
        // here. With 12 names, indexes 0 to 8 get entries and the other three are reached through
        // "more".
        MenuItem item = MenuItem::Command(ids->first + static_cast<unsigned>(k), names[k]);
        // Compared by name. If the current style comes after the ninth name, no entry in the
        // submenu is checked.
        item.checked = names[k] == current;
        item.radio = true;
        submenu.AppendItem(std::move(item));
    }
    // Exactly nine names fit, so the separator and "more" appear from the tenth on.
    if (names.size() > kStylesShown) {
        submenu.AppendItem(MenuItem::Separator());
        submenu.AppendItem(TextCommand(ids->more, kIdsMoreStyles));
    }
    MenuItem item = MenuItem::Submenu(LoadResString(kIdsStyles), std::move(submenu));
    item.textId = kIdsStyles;
    menu.InsertItem(position, std::move(item));
}

// ---- the three menus

MenuDescription CommandManager::BuildIdleContextMenu() const {
    MenuDescription menu = LoadPopup(kIdleMenu);
    FillRecentCommandItems(menu, 0);
    return menu;
}

MenuDescription CommandManager::BuildCommandContextMenu() const {
    const CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return {};
    }
    MenuDescription menu = LoadPopup(kCommandMenu);
    // The insertion cursor. Everything below goes in at this position and moves it on, so the
    // entries appear in the order of the code and push the rest of the resource's items down.
    // Positions 0 and 1 are not disturbed, which the call to FillRecentCommandItems at the end
    // depends on.
    int pos = kFirstCommandEntry;
    const QString name = ShapeName(command->GetIdentifier());

    // The setting of what the command draws, with its styles.
    for (const SettingEntry& entry : kSettingEntries) {
        if (IsListed(name, entry.names, entry.nameCount)) {
            // With the cursor at 3 and a style item to insert, the setting goes to 3, its styles
            // to 4 and the separator to 5, and the parameters continue at 6.
            menu.InsertItem(pos, TextCommand(entry.commandId, entry.textId));
            InsertSettingStyleMenu(menu, pos + 1, entry.kind);
            menu.InsertItem(pos + 2, MenuItem::Separator());
            pos += 3;
            break;
        }
    }

    const int parameterCount = command->GetParameterCount();
    if (parameterCount > 0) {
        const int current = command->GetCurrentParameter();
        // This counter and the next run on across all parameters and are not reset for each one,
        // because an id must identify both the parameter and the choice within it. They have to
        // match the indexes given by GetAlternativeMenuChoices and GetListOptionMenuChoices.
        int alternativeId = 0;
        int optionId = 0;
        for (int i = 0; i < parameterCount; ++i) {
            const CommandParameter* parameter = command->GetParameter(i);
            const ParameterItemBase* named = NamingItem(*parameter);
            if (named == nullptr) {
                continue;
            }
            MenuItem entry;
            // The entry takes one of three forms: a submenu of alternatives, a submenu of the
            // options of a sole list, or a plain command that selects the parameter.
            if (parameter->GetItemCount() >= 2) {
                MenuDescription alternatives;
                for (int k = 0; k < parameter->GetItemCount(); ++k, ++alternativeId) {
                    // Leaves the inner loop only. The parameter that reaches the limit keeps the
                    // alternatives added so far, and later ones end up with an empty submenu,
                    // which the test below skips.
                    if (alternativeId >= kAlternativeMenuIdCount) {
                        break;
                    }
                    MenuItem item = MenuItem::Command(
                        kAlternativeMenuIdFirst + static_cast<unsigned>(alternativeId),
                        parameter->GetItem(k)->GetName());
                    item.radio = true;
                    item.checked = k == parameter->GetCurrentItemIndex();
                    alternatives.AppendItem(std::move(item));
                }
                if (alternatives.IsEmpty()) {
                    continue;
                }
                // The title is the name of the current alternative, so the closed menu already
                // shows which one is in force.
                entry = MenuItem::Submenu(named->GetName(), std::move(alternatives));
            } else if (const ListParameterItem* list = SoleListItem(*parameter)) {
                MenuDescription options;
                for (int k = 0; k < list->GetOptionCount(); ++k, ++optionId) {
                    if (optionId >= kListOptionMenuIdCount) {
                        break;
                    }
                    MenuItem item =
                        MenuItem::Command(kListOptionMenuIdFirst + static_cast<unsigned>(optionId),
                                          list->GetOptionText(k));
                    item.radio = true;
                    item.checked = k == list->GetSelectedIndex();
                    options.AppendItem(std::move(item));
                }
                entry = MenuItem::Submenu(list->GetName(), std::move(options));
            } else if (i < kParameterMenuIdCount) {
                // The id is built from the parameter's own index, not from a running count, so
                // skipped parameters or those with submenus leave gaps. The third parameter has
                // offset 2 whatever the first two are.
                entry = MenuItem::Command(kParameterMenuIdFirst + static_cast<unsigned>(i),
                                          named->GetName());
            } else {
                // The frame takes no id for it: an entry would do nothing,
                // and from the twentieth on would pass for an alternative.
                continue;
            }
            // Marks the parameter the command is now asking for, whether its entry is a plain
            // command or a submenu.
            entry.checked = i == current;
            menu.InsertItem(pos++, std::move(entry));
        }
        menu.InsertItem(pos++, MenuItem::Separator());

        // The value modifiers the current items allow, point, length, angle.
        bool point = false;
        // The flags gather what the current items of all parameters allow, not just the one being
        // asked for. Two length parameters still give one length submenu.
        bool length = false;
        bool angle = false;
        for (int i = 0; i < parameterCount; ++i) {
            const ParameterItemBase* item = command->GetCurrentItem(i);
            if (item == nullptr || !item->IsModifiersAllowed()) {
                continue;
            }
            const int type = item->GetType();
            point = point || type == QK2Command::kItemPoint || type == QK2Command::kItemPointArray;
            length = length || type == QK2Command::kItemLength;
            angle = angle || type == QK2Command::kItemAngle;
        }
        // The order of these rows is the order of the submenus in the menu.
        const struct {
            bool asked;
            unsigned resource;
            unsigned textId;
        } modifiers[] = {{point, kPointModifierMenu, kIdsPointModifiers},
                         {length, kLengthModifierMenu, kIdsLengthModifiers},
                         {angle, kAngleModifierMenu, kIdsAngleModifiers}};
        bool inserted = false;
        for (const auto& modifier : modifiers) {
            if (!modifier.asked) {
                continue;
            }
            MenuItem item =
                MenuItem::Submenu(LoadResString(modifier.textId), LoadPopup(modifier.resource));
            item.textId = modifier.textId;
            menu.InsertItem(pos++, std::move(item));
            inserted = true;
        }
        // The separator is added only if a modifier submenu precedes it, so two separators do not
        // meet here.
        if (inserted) {
            menu.InsertItem(pos++, MenuItem::Separator());
        }

        // Looks at the current parameter alone, unlike the modifiers above: the filter is offered
        // while the command is asking for features.
        const int type = command->GetCurrentParameterItemType();
        if (type == QK2Command::kItemFeatureGroup || type == QK2Command::kItemFeatureList) {
            menu.InsertItem(pos++, TextCommand(kIdSelectionFilter, kIdsSelectionFilter));
        }
    }

    if (IsListed(name, kNextInputCommands, std::size(kNextInputCommands))) {
        menu.InsertItem(pos++, TextCommand(kIdNextInput, kIdsNextInput));
    }

    // Works on positions 0 and 1, which the insertions above, all from kFirstCommandEntry on, have
    // not moved.
    FillRecentCommandItems(menu, 0);
    return menu;
}

// Starts from the full resource and takes away what does not apply, the reverse of the command
// menu, which adds entries. Submenus are pruned first and those left empty are dropped in a last
// pass.
MenuDescription CommandManager::BuildSelectionContextMenu() const {
    MenuDescription menu = LoadPopup(kSelectionMenu);
    RemoveDisabled(menu, kEditEntries, QStringLiteral("Talwick.Edit."), *this);

    // An object opens only when it is all that is selected.
    const std::vector<int> kinds = QK2Command::SelectionTests::GetSelectedFeatureKinds(m_document);
    // The size is tested first, so front() is not called on an empty selection.
    if (kinds.size() != 1 || kinds.front() != kFeatureOleObject) {
        menu.RemoveCommand(kIdOleVerb);
    }
    if (!IsCommandEnabled(ShapeIdentifier("ParallelLine"))) {
        menu.RemoveCommand(kIdParallelLine);
    }
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        MenuDescription* submenu = menu.GetSubMenu(i);
        if (submenu == nullptr || submenu->IsEmpty()) {
            continue;
        }
        // The submenus are recognised by the id of their first entry, not by position, since the
        // entries removed above have moved them. The test has to come before pruning, which may
        // remove that first entry. Empty submenus are passed over because they have no first item
        // to read.
        if (submenu->GetItemId(0) == kIdLinearDimension) {
            PruneDimensionMenu(*submenu, *this);
        } else if (submenu->GetItemId(0) == kIdMeasureLength) {
            PruneMeasureMenu(*submenu, *this);
        }
    }
    // Comes before the empty submenus are removed, so the repeat entry and the submenu after it
    // are still where the resource has them.
    FillRecentCommandItems(menu, 0);
    // The loop header has no increment because a removal must not advance the index. Without this,
    // two empty submenus in a row would leave the second one in place.
    for (int i = 0; i < menu.GetItemCount();) {
        const MenuDescription* submenu = menu.GetSubMenu(i);
        if (submenu != nullptr && submenu->IsEmpty()) {
            // The next item moves up into this position: look at it again.
            menu.RemoveItemAt(i);
        } else {
            ++i;
        }
    }
    return menu;
}

// ---- showing them

void CommandManager::ShowIdleContextMenu(Draw2dViewHost* window, const QPoint& screen) {
    // The menu is built as plain data and handed over; without a notify target it is discarded.
    // The -1 names no entry to bring under the cursor.
    const MenuDescription menu = BuildIdleContextMenu();
    if (m_notifyTarget != nullptr) {
        m_notifyTarget->ShowPopupMenu(menu, window, screen, -1);
    }
}

void CommandManager::ShowCommandContextMenu(Draw2dViewHost* window, const QPoint& screen) {
    // Returns before building, so that the empty description BuildCommandContextMenu gives for no
    // active command is not sent on as a popup.
    if (GetActiveCommand() == nullptr) {
        return;
    }
    const MenuDescription menu = BuildCommandContextMenu();
    if (m_notifyTarget != nullptr) {
        // The index is passed only if that entry exists: a menu of four items gives 3, one of
        // three or fewer gives -1.
        m_notifyTarget->ShowPopupMenu(
            menu, window, screen,
            menu.GetItemCount() > kFirstCommandEntry ? kFirstCommandEntry : -1);
    }
}

void CommandManager::ShowSelectionContextMenu(Draw2dViewHost* window, const QPoint& screen) {
    const MenuDescription menu = BuildSelectionContextMenu();
    if (m_notifyTarget != nullptr) {
        // The count is taken after pruning. A selection that allows few commands can leave three
        // items or fewer, and then no entry is named.
        m_notifyTarget->ShowPopupMenu(
            menu, window, screen,
            menu.GetItemCount() > kFirstCommandEntry ? kFirstCommandEntry : -1);
    }
}
