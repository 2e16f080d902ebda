// The drawing view's context menus, read as data: which entries each holds
// for what runs and what is selected, and the ids they carry.

#include "ManagerFixture.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandInfo.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/GeneralFeatureSettingStyles.h"
#include "platform/LoadResString.h"
#include "platform/MenuDescription.h"
#include "tests/core/vivoru/TestFeatures.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace managertest;
using platform::MenuDescription;
using platform::MenuItem;

namespace {

// The menu in brief: ids, "-" for a separator, "{...}" for a submenu, "*"
// after a checked entry.
std::string Outline(const MenuDescription& menu) {
    // A submenu calls this function again for its own entries, so nesting shows as nested braces.
    // Entries are joined by one space, with none at the front, and an empty menu gives an empty
    // string. Expected strings in the tests must match this spacing exactly.
    std::string out;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        const MenuItem& item = menu.GetItem(i);
        if (!out.empty()) {
            out += ' ';
        }
        if (item.IsSeparator()) {
            out += '-';
        } else if (item.IsSubmenu()) {
            out += '{' + Outline(item.submenu) + '}';
        } else {
            out += std::to_string(item.id);
        }
        // The star is added after the closing brace too, so a checked submenu with a checked entry
        // reads "{39362 39363* 39364}*": the inner star belongs to the option, the outer one to
        // the submenu itself.
        if (item.checked) {
            out += '*';
        }
    }
    return out;
}

// Separators add their text as well and submenus are not entered, so position i in the result is
// item i of the menu. The tests rely on this when they cut out ranges with mid().
QStringList Texts(const MenuDescription& menu) {
    QStringList texts;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        texts.append(menu.GetItem(i).text);
    }
    return texts;
}

// The main frame as the manager sees it, keeping the menus it is asked to
// show.
class MenuFrame : public Frame {
public:
    unsigned ShowPopupMenu(const MenuDescription& menu, Draw2dViewHost* window,
                           const QPoint& screen, int alignItem) override {
        // The description is stored as a copy, so a test can still examine it after the manager's
        // call has returned. Returning 0 leaves the test in charge: no entry is run from here.
        shown.push_back(menu);
        windows.push_back(window);
        points.push_back(screen);
        alignItems.push_back(alignItem);
        return 0;
    }
    // These four lists grow together, one element per request. RightClick clears this one alone,
    // so the other three keep earlier requests and have to be read with back(), not by an index
    // into the shown menus.
    std::vector<MenuDescription> shown;
    std::vector<Draw2dViewHost*> windows;
    std::vector<QPoint> points;
    std::vector<int> alignItems;
};

// A command whose parameters the test lays out.
class MenuCommand : public CommandBase {
public:
    // The constructor just keeps the function; it is called from CreateParameters, so a command
    // has no parameters before that runs. The function receives the command itself and adds to it
    // through AddItems or AddParameter.
    MenuCommand(const QString& identifier, std::function<void(MenuCommand&)> build)
        : m_build(std::move(build)) {
        SetIdentifier(identifier);
    }
    // One parameter of the items (copies), the current one chosen.
    void AddItems(std::initializer_list<const ParameterItemBase*> items, int current = 0) {
        auto parameter = std::make_unique<CommandParameter>();
        for (const ParameterItemBase* item : items) {
            parameter->AddItem(item);
        }
        // The current item is set after all items are in, because the index refers to the items
        // added above: with End Point and Length, a current of 1 means Length.
        parameter->SetCurrentItem(current);
        AddParameter(parameter);
    }

protected:
    void CreateParameters() override { m_build(*this); }
    // Asking for more input at every step keeps the command running after its start. Start depends
    // on that when it takes the active command, and so do the menus built for a running command.
    int Execute(int) override { return kExecuteMoreInput; }

private:
    std::function<void(MenuCommand&)> m_build;
};

// Works for any item type with a default constructor, SetId and SetNameText. The name becomes the
// entry's text in the menu; the id is narrowed to 16 bits and is separate from the menu's command
// ids.
template <typename Item>
Item Named(int id, const char* name) {
    Item item;
    item.SetId(static_cast<std::uint16_t>(id));
    item.SetNameText(QString::fromLatin1(name));
    return item;
}

ListParameterItem List(int id, const char* name, const QStringList& options, int selected) {
    ListParameterItem list = Named<ListParameterItem>(id, name);
    // The options go in before the selection, so the index has entries to refer to. In the menu
    // the selected option is the checked one: index 1 of A, B, C gives "39362 39363* 39364".
    list.SetOptions(options);
    list.SetSelectedIndex(selected);
    return list;
}

class ContextMenuTest : public ManagerTest {
protected:
    // The tests compare entry texts such as "&Repeat " literally, so the English resources have to
    // be in place for the whole suite. The calls are forwarded because this fixture derives from
    // ManagerTest instead.
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

    ContextMenuTest() { manager.SetNotifyTarget(&menus); }
    // The menus member belongs to this class and is destroyed before the manager of the base
    // class. Clearing the target first keeps the manager from holding a pointer to a frame that no
    // longer exists.
    ~ContextMenuTest() override { manager.SetNotifyTarget(nullptr); }

    // Registers a command under the given name, starts it by that name and hands back the running
    // instance. The cast is valid because the command cached here is a MenuCommand; a test that
    // registers another type must not use this helper.
    MenuCommand& Start(const char* identifier, const std::function<void(MenuCommand&)>& build) {
        const QString name = QString::fromLatin1(identifier);
        manager.AddCachedCommand(std::make_unique<MenuCommand>(name, build));
        EXPECT_TRUE(manager.StartCommand(name));
        return static_cast<MenuCommand&>(*manager.GetActiveCommand());
    }
    // The menu the view's request shows now.
    MenuDescription RightClick() {
        // Dropping earlier menus lets the size check prove that this one request showed exactly
        // one menu. If nothing was shown, the check fails and an empty description is returned, so
        // back() is not called on an empty list.
        menus.shown.clear();
        manager.OnContextMenu(&host, QPoint(500, 400));
        EXPECT_EQ(menus.shown.size(), 1u);
        return menus.shown.empty() ? MenuDescription() : menus.shown.back();
    }
    // A feature picked with a click, as the selection tests of the
    // commands look for.
    void PickByPoint(RecordId id) {
        SelectionManager* selection = document.GetSelectionManager();
        // The point passed is the origin wherever the feature lies; what matters to the menus is
        // that the feature was picked with a point at all. Calls add up, so picking twice gives a
        // selection of two, as the two-line and two-object cases need.
        selection->SelectFeature(FeatureLayout(id, kNoRecord), 1, TqGePnt2d(0, 0));
    }
    RecordId AddFeature(const Feature2dBase& feature) {
        // The addition is enclosed in its own undo operation, which must be closed before the id
        // is returned and used for a selection.
        document.BeginUndoOperation();
        const RecordId id = document.AddFeature(&feature, paper, 1);
        document.EndUndoOperation();
        return id;
    }
    RecordId AddArc() {
        Arc2dFeature arc;
        arc.SetCenterPoint(TqGePnt2d(50, 50));
        arc.SetRadius(10);
        arc.SetAngle(0, 90);
        arc.SetLayerID(layer);
        return AddFeature(arc);
    }
    RecordId AddOleObject() {
        TqArrayOfGePnt2d corners;
        corners.Add(TqGePnt2d(10, 10));
        corners.Add(TqGePnt2d(20, 20));
        // A plain points feature carrying the OLE object type is enough here: the selection menu
        // offers entry 57872 for a single one of these.
        testfeatures::PointsFeature object(kFeatureOleObject, corners);
        object.SetLayerID(layer);
        return AddFeature(object);
    }
    // Replaces the document's whole set of styles instead of adding to it, so a second call with B
    // and A leaves none of the earlier ten. A failed assertion returns from this helper alone,
    // before the document has been given the new set.
    void SetGeneralStyles(const QStringList& names, const QString& current) {
        GeneralFeatureSettingStyles styles;
        const GeneralFeatureSetting setting;
        for (const QString& name : names) {
            ASSERT_EQ(styles.SetSettingStyle(name, &setting), 1) << name.toStdString();
        }
        // An empty name leaves the set without a chosen style, the case in which no entry of the
        // style submenu is checked.
        if (!current.isEmpty()) {
            ASSERT_EQ(styles.SetCurrentSettingStyleName(current), 1);
        }
        document.SetFeatureSettingStyles(styles);
    }
    // The first submenu holding any of the ids; null when none does.
    static const MenuDescription* SubmenuHolding(const MenuDescription& menu,
                                                 std::initializer_list<unsigned> ids) {
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            // Entries that are not submenus give null here and are skipped. The pointer returned
            // refers into the menu passed in, so the caller must keep that menu alive while using
            // it.
            const MenuDescription* sub = menu.GetSubMenu(i);
            for (const unsigned id : ids) {
                if (sub != nullptr && sub->FindCommand(id) != nullptr) {
                    return sub;
                }
            }
        }
        return nullptr;
    }
    // Finds a submenu by its first id. This tells alternatives and list options apart, since the
    // first submenu of alternatives begins at 39252 and the first one of options at 39362,
    // whatever position they have in the menu.
    static const MenuDescription* SubmenuStartingWith(const MenuDescription& menu, unsigned id) {
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            const MenuDescription* sub = menu.GetSubMenu(i);
            if (sub != nullptr && sub->GetItemId(0) == id) {
                return sub;
            }
        }
        return nullptr;
    }

    MenuFrame menus;
};

constexpr unsigned kLine = 33412;

// The history's ids, most recent first, as a start of each would leave it.
void FillHistory(CommandManager& manager, const std::vector<unsigned>& mostRecentFirst) {
    // Add puts the newest command in front, so the list is fed in from its end: for {a, b, c} the
    // calls are c, b, a, and a ends up as the most recent.
    for (auto it = mostRecentFirst.rbegin(); it != mostRecentFirst.rend(); ++it) {
        manager.GetCommandHistory().Add(*it);
    }
}

TEST_F(ContextMenuTest, RecentCommandsRepeatTheLastAndListUpToNineBeforeIt) {
    // Twelve registered drawing commands, the line first.
    std::vector<unsigned> twelve;
    // The loop ends at the twelfth match and has no other stop, so the table must hold at least
    // twelve ids from 33412 to 33499. They are kept in table order.
    for (const CommandInfo* entry = GetCommandInfoTable(); twelve.size() < 12; ++entry) {
        if (entry->commandId >= kLine && entry->commandId < 33500) {
            twelve.push_back(entry->commandId);
        }
    }
    // The cases with a running command start the line and expect it to be left out of the menu,
    // which makes sense only if the line is the first, most recent entry of the history.
    ASSERT_EQ(twelve.front(), kLine);
    const std::vector<unsigned> one = {twelve.front()};
    struct Case {
        const char* name;
        std::vector<unsigned> history;
        bool lineRuns;
        unsigned repeat;
        std::vector<unsigned> listed;
    };
    // Ten history entries are considered in both long cases. Idle, twelve[0] is repeated and
    // twelve[1] to twelve[9] are listed, nine in all. With twelve[0] running, twelve[1] is
    // repeated and twelve[2] to twelve[9] remain, eight. With nothing to repeat or list, 39202 and
    // 39203 take the places.
    const std::vector<Case> cases = {
        {"no history", {}, false, 39202, {39203}},
        {"only the running command", one, true, 39202, {39203}},
        {"one command", one, false, kLine, {39203}},
        {"twelve commands", twelve, false, twelve[0], {twelve.begin() + 1, twelve.begin() + 10}},
        {"twelve, the most recent running",
         twelve,
         true,
         twelve[1],
         {twelve.begin() + 2, twelve.begin() + 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own manager, so neither the history nor a running command carries
        // over from the case before.
        CommandManager fresh;
        fresh.SetDocument(&document);
        fresh.SetView(&view);
        // The history is filled before the line starts, so the line is already at its front by
        // then. The expected lists count it once, and as the running command.
        FillHistory(fresh, c.history);
        if (c.lineRuns) {
            fresh.AddCachedCommand(std::make_unique<MenuCommand>(
                QStringLiteral("Talwick.Shape.Line"), [](MenuCommand& command) {
                    const auto start = Named<PointParameterItem>(1, "Start Point");
                    command.AddItems({&start});
                }));
            ASSERT_TRUE(fresh.StartCommand(QStringLiteral("Talwick.Shape.Line")));
        }
        const MenuDescription menu =
            c.lineRuns ? fresh.BuildCommandContextMenu() : fresh.BuildIdleContextMenu();
        ASSERT_GE(menu.GetItemCount(), 2);
        EXPECT_EQ(menu.GetItemId(0), c.repeat);
        ASSERT_NE(menu.GetSubMenu(1), nullptr);
        const MenuDescription& recent = *menu.GetSubMenu(1);
        std::vector<unsigned> listed;
        for (int i = 0; i < recent.GetItemCount(); ++i) {
            listed.push_back(recent.GetItemId(i));
        }
        EXPECT_EQ(listed, c.listed);
        // 39202 marks a menu without a command to repeat, so there is no display name to compare
        // its text with.
        if (c.repeat != 39202) {
            EXPECT_EQ(menu.GetItem(0).text,
                      QStringLiteral("&Repeat ") + fresh.GetCommandDisplayName(c.repeat));
        }
        // A single listed id in these cases is the 39203 entry, which has no number. Real lists
        // are numbered from 1, so the last of nine reads "&9 " followed by the command's name.
        if (listed.size() > 1) {
            EXPECT_EQ(recent.GetItem(0).text,
                      QStringLiteral("&1 ") + fresh.GetCommandDisplayName(listed[0]));
            EXPECT_EQ(recent.GetItem(recent.GetItemCount() - 1).text,
                      QStringLiteral("&%1 ").arg(listed.size()) +
                          fresh.GetCommandDisplayName(listed.back()));
        }
        fresh.Terminate();
    }
}

TEST_F(ContextMenuTest, TheRequestShowsTheMenuThatFitsWhatRunsAndWhatIsSelected) {
    const MenuDescription idle = RightClick();
    // The request is checked against the matching builder instead of a fixed string, so this test
    // is about which menu is chosen; the exact contents are left to the tests below.
    EXPECT_EQ(Outline(idle), Outline(manager.BuildIdleContextMenu()));
    EXPECT_EQ(menus.windows.back(), &host);
    EXPECT_EQ(menus.points.back(), QPoint(500, 400));
    // The idle menu is shown with -1 as its align item, while the selection and command menus pass
    // 3, the index just after the repeat entry, the recent submenu and the separator.
    EXPECT_EQ(menus.alignItems.back(), -1);
    EXPECT_EQ(idle.GetItemId(idle.GetItemCount() - 1), 34029u) << "the resource's own entries";

    PickByPoint(AddLine(10, 10, 90, 10));
    const MenuDescription selection = RightClick();
    EXPECT_EQ(Outline(selection), Outline(manager.BuildSelectionContextMenu()));
    EXPECT_NE(selection.FindCommand(57632), nullptr);
    EXPECT_EQ(menus.alignItems.back(), 3);

    // The picked line is not unselected before this start, so the next request checks that a
    // running command decides the menu ahead of an earlier selection.
    Start("Talwick.Edit.Move", [](MenuCommand& command) {
        const auto point = Named<PointParameterItem>(1, "Base Point");
        command.AddItems({&point});
    });
    const MenuDescription running = RightClick();
    EXPECT_EQ(Outline(running), Outline(manager.BuildCommandContextMenu()));
    // Index 3 is the first parameter's entry, because an edit command puts no setting entries in
    // front of it. It is also the align item expected next.
    EXPECT_EQ(running.GetItemId(3), 39222u);
    EXPECT_EQ(menus.alignItems.back(), 3);

    // The release that ends a view drag that moved asks for no menu.
    manager.CancelAllCommands();
    ASSERT_TRUE(manager.BeginViewDrag(QPoint(100, 100)));
    // A move of one pixel, from 100 to 101, is already enough for the drag to count as moved. The
    // request that follows must both show nothing and end the drag.
    manager.OnMouseMove(CommandManager::kRightButton, QPoint(101, 100));
    menus.shown.clear();
    manager.OnContextMenu(&host, QPoint(500, 400));
    EXPECT_TRUE(menus.shown.empty());
    EXPECT_FALSE(manager.IsViewDragActive());
}

TEST_F(ContextMenuTest, CommandMenuOffersSettingParametersAlternativesOptionsAndModifiers) {
    MenuCommand& command = Start("Talwick.Shape.Line", [](MenuCommand& c) {
        const auto start = Named<PointParameterItem>(1, "Start Point");
        c.AddItems({&start});
        const auto end = Named<PointParameterItem>(2, "End Point");
        const auto length = Named<LengthParameterItem>(3, "Length");
        // Length, at index 1, is the current alternative, so the submenu is captioned "Length" and
        // its second entry is checked.
        c.AddItems({&end, &length}, 1);
        const ListParameterItem mode = List(4, "Mode", {"A", "B", "C"}, 1);
        c.AddItems({&mode});
        auto angle = Named<AngleParameterItem>(5, "Angle");
        // With its modifiers switched off, this angle adds no modifier submenu of its own to the
        // point and length ones.
        angle.SetModifiersAllowed(false);
        c.AddItems({&angle});
        const auto direction = Named<AngleParameterItem>(6, "Direction");
        const auto through = Named<PointParameterItem>(7, "Through");
        // Direction keeps its modifiers, but Through is the current alternative and the expected
        // menu has no angle modifiers: the current items count, not the ones that could be chosen.
        c.AddItems({&direction, &through}, 1);
    });
    ASSERT_EQ(manager.SetCurrentParameter(&command, 2), 1);

    const MenuDescription menu = manager.BuildCommandContextMenu();
    // The resource's repeat, recent and separator; the basic shape setting,
    // its new-style entry (no styles yet); the five parameters, the list's
    // the current one; the point and length modifiers; then the resource's
    // end command and view entries.
    EXPECT_EQ(Outline(menu),
              "39202 {39203} - 34631 34884 - "
              "39222 {39252 39253*} {39362 39363* 39364}* 39225 {39254 39255*} - "
              "{37158 37159} {37152 37153} - 37101 - 34025 34027 34029");
    EXPECT_EQ(Texts(menu).mid(3, 2), QStringList({LoadResString(10680), LoadResString(10688)}));
    EXPECT_EQ(Texts(menu).mid(6, 5),
              QStringList({"Start Point", "Length", "Mode", "Angle", "Through"}));
    EXPECT_EQ(Texts(*menu.GetSubMenu(7)), QStringList({"End Point", "Length"}));
    EXPECT_EQ(Texts(*menu.GetSubMenu(8)), QStringList({"A", "B", "C"}));
    EXPECT_EQ(Texts(menu).mid(12, 2), QStringList({LoadResString(10681), LoadResString(10682)}));
    EXPECT_EQ(Texts(*menu.GetSubMenu(12)),
              QStringList({LoadResString(10855), LoadResString(10856)}));
    EXPECT_TRUE(menu.GetSubMenu(7)->GetItem(1).radio);
}

TEST_F(ContextMenuTest, CommandMenuAddsTheFilterAndNextInputWhereTheyApply) {
    Start("Talwick.Shape.Polyline", [](MenuCommand& c) {
        const auto points = Named<PointArrayParameterItem>(1, "Points");
        c.AddItems({&points});
        const auto group = Named<FeatureGroupParameterItem>(2, "Features");
        c.AddItems({&group});
    });
    // The command is given as null here, and the call still makes the second parameter of the
    // running command current, which the star after 39223 confirms.
    ASSERT_EQ(manager.SetCurrentParameter(nullptr, 1), 1);
    // With the feature group current, 34133 and 37102 join 37101; the menu for a single point
    // below has 37101 alone. The group also adds no modifier submenu, so only the point one
    // appears.
    EXPECT_EQ(Outline(manager.BuildCommandContextMenu()),
              "39202 {39203} - 34631 34884 - 39222 39223* - {37158 37159} - 34133 37102 37101 - "
              "34025 34027 34029");

    // An edit command has no setting of its own: its parameters start at 3.
    Start("Talwick.Edit.Move", [](MenuCommand& c) {
        const auto base = Named<PointParameterItem>(1, "Base Point");
        c.AddItems({&base});
    });
    EXPECT_EQ(Outline(manager.BuildCommandContextMenu()),
              "39202 {39203} - 39222* - {37158 37159} - 37101 - 34025 34027 34029");
}

TEST_F(ContextMenuTest, OnlyTheFirstTenParametersGetAnEntryOfTheirOwn) {
    Start("Talwick.Edit.Move", [](MenuCommand& c) {
        for (int i = 0; i < 12; ++i) {
            auto point = Named<PointParameterItem>(i + 1, "P");
            // Points would otherwise bring a modifier submenu into the outline; switching it off
            // leaves just the parameter entries to compare.
            point.SetModifiersAllowed(false);
            c.AddItems({&point});
        }
        // A later list is chosen through option ids, which the frame takes.
        const ListParameterItem list = List(20, "Mode", {"A", "B"}, 0);
        c.AddItems({&list});
    });
    const MenuDescription menu = manager.BuildCommandContextMenu();
    EXPECT_NE(menu.FindCommand(39231), nullptr);
    // The ten entries use 39222 to 39231. The ids checked here, 39232 to 39251, fill the gap up to
    // the first alternative at 39252, so parameters eleven and twelve must not show up anywhere in
    // it.
    for (unsigned id = 39232; id < 39252; ++id) {
        EXPECT_EQ(menu.FindCommand(id), nullptr) << id;
    }
    EXPECT_NE(menu.FindCommand(39362), nullptr);
    EXPECT_EQ(Outline(menu),
              "39202 {39203} - 39222* 39223 39224 39225 39226 39227 39228 39229 39230 39231 "
              "{39362* 39363} - 37101 - 34025 34027 34029");
}

TEST_F(ContextMenuTest, AlternativesAndOptionsStayInsideTheirIdRanges) {
    // 105 alternatives would run into the option ids from 39362 on, and 105
    // options past the range the frame takes.
    MenuCommand& command = Start("Talwick.Edit.Move", [](MenuCommand& c) {
        // The items are collected completely before their addresses are taken below, because a
        // growing vector moves its elements and would leave earlier pointers dangling.
        std::vector<PointParameterItem> points;
        for (int k = 0; k < 105; ++k) {
            points.push_back(Named<PointParameterItem>(k + 1, "P"));
        }
        auto parameter = std::make_unique<CommandParameter>();
        for (const PointParameterItem& point : points) {
            parameter->AddItem(&point);
        }
        parameter->SetCurrentItem(0);
        c.AddParameter(parameter);
        QStringList many;
        for (int k = 0; k < 105; ++k) {
            many.append(QString::number(k));
        }
        const ListParameterItem list = List(200, "Mode", many, 0);
        c.AddItems({&list});
    });
    const MenuDescription menu = manager.BuildCommandContextMenu();
    const MenuDescription* alternatives = SubmenuStartingWith(menu, 39252);
    const MenuDescription* options = SubmenuStartingWith(menu, 39362);
    ASSERT_NE(alternatives, nullptr);
    ASSERT_NE(options, nullptr);
    // Of the 105 entries, 101 remain and four are dropped: alternatives run from 39252 to 39352,
    // which stays below the options at 39362, and options run from 39362 to 39462.
    EXPECT_EQ(alternatives->GetItemCount(), 101);
    EXPECT_EQ(alternatives->GetItemId(100), 39352u);
    EXPECT_EQ(options->GetItemCount(), 101);
    EXPECT_EQ(options->GetItemId(100), 39462u);
    // The choice lists must be cut at the same length as the submenus, so that each id shown has a
    // choice and no choice lies beyond the last id.
    EXPECT_EQ(CommandManager::GetAlternativeMenuChoices(&command).size(), 101u);
    EXPECT_EQ(CommandManager::GetListOptionMenuChoices(&command).size(), 101u);
}

TEST_F(ContextMenuTest, MenuAndFrameNumberListOptionsAlike) {
    // A list that is one of several alternatives is chosen as an
    // alternative, so its options take no ids; the next list's do.
    MenuCommand& command = Start("Talwick.Edit.Move", [](MenuCommand& c) {
        // This list shares its parameter with a point, so the submenu offers Side and Point as
        // 39252 and 39253, and Left and Right do not appear as options.
        const ListParameterItem side = List(1, "Side", {"Left", "Right"}, 0);
        const auto point = Named<PointParameterItem>(2, "Point");
        c.AddItems({&side, &point});
        const ListParameterItem mode = List(3, "Mode", {"P", "Q", "R"}, 2);
        c.AddItems({&mode});
    });
    const MenuDescription menu = manager.BuildCommandContextMenu();
    const MenuDescription* options = SubmenuStartingWith(menu, 39362);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(Texts(*options), QStringList({"P", "Q", "R"}));

    const std::vector<CommandManager::MenuChoice> choices =
        CommandManager::GetListOptionMenuChoices(&command);
    ASSERT_EQ(choices.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(options->GetItemId(k), 39362u + static_cast<unsigned>(k));
        // A choice pairs the parameter's index with the position inside it. Id 39362 + k belongs
        // to choices[k], so 39364 means {1, 2}: the option R of the second parameter. The two
        // numberings have to skip the same lists or an id would select the wrong option.
        EXPECT_EQ(choices[static_cast<std::size_t>(k)], (CommandManager::MenuChoice{1, k}));
    }
    const std::vector<CommandManager::MenuChoice> alternatives =
        CommandManager::GetAlternativeMenuChoices(&command);
    EXPECT_EQ(alternatives, (std::vector<CommandManager::MenuChoice>{{0, 0}, {0, 1}}));
    EXPECT_NE(SubmenuStartingWith(menu, 39252), nullptr);
}

TEST_F(ContextMenuTest, StyleSubmenuListsNineNamesInOrderAndMarksTheCurrent) {
    // Each call builds a new menu of two entries and inserts at index 1, so the outline shows both
    // what was inserted and that it landed between its neighbours.
    const auto outline = [this](int kind) {
        MenuDescription menu;
        menu.AppendItem(MenuItem::Command(1, QStringLiteral("before")));
        menu.AppendItem(MenuItem::Command(2, QStringLiteral("after")));
        manager.InsertSettingStyleMenu(menu, 1, kind);
        return menu;
    };
    EXPECT_EQ(Outline(outline(kSettingKindGeneral)), "1 34884 2");
    EXPECT_EQ(outline(kSettingKindGeneral).GetItem(1).text, LoadResString(10688));
    EXPECT_EQ(Outline(outline(kSettingKindHatch)), "1 34890 2");
    EXPECT_EQ(Outline(outline(kSettingKindImage)), "1 2") << "a kind without styles";

    // The names are given out of order on purpose: the submenu sorts them, and S03 in third place
    // gets 34783 + 2 = 34785 and the check mark. S10 is the tenth and is not listed; a separator
    // and the entry 34793 follow the nine instead.
    SetGeneralStyles({"S07", "S02", "S10", "S05", "S01", "S03", "S09", "S04", "S06", "S08"}, "S03");
    const MenuDescription ten = outline(kSettingKindGeneral);
    EXPECT_EQ(Outline(ten), "1 {34783 34784 34785* 34786 34787 34788 34789 34790 34791 - 34793} 2");
    EXPECT_EQ(ten.GetItem(1).text, LoadResString(10686));
    EXPECT_EQ(Texts(*ten.GetSubMenu(1)),
              QStringList({"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "",
                           LoadResString(10687)}));

    // Two names fit, so neither the separator nor 34793 is added, and without a current style
    // nothing is checked.
    SetGeneralStyles({"B", "A"}, "");
    EXPECT_EQ(Outline(outline(kSettingKindGeneral)), "1 {34783 34784} 2");

    // This manager has been given no document, so there are no styles to read and the insertion
    // must leave the menu untouched, without even the new-style entry.
    CommandManager unbound;
    MenuDescription menu;
    unbound.InsertSettingStyleMenu(menu, 0, kSettingKindGeneral);
    EXPECT_TRUE(menu.IsEmpty());
}

TEST_F(ContextMenuTest, SelectionMenuKeepsOnlyWhatAppliesToTheSelection) {
    struct Case {
        const char* name;
        std::function<void()> select;
        // Outlines of the two submenus; null when the submenu is gone.
        const char* dimensions;
        const char* measures;
        bool oleVerb;
    };
    // The entries depend on the number and type of the features and on how they were selected. A
    // second line leaves 33558 and 34734 alone, and the same single line without a pick point
    // loses both submenus. A separator remains only where entries stand on both sides of it, as
    // for the arc.
    const std::vector<Case> cases = {
        {"one line clicked", [this] { PickByPoint(AddLine(10, 10, 90, 10)); },
         "33552 33553 33554 33555", "34733 34734", false},
        {"one arc clicked", [this] { PickByPoint(AddArc()); }, "33556 33557 - 33558 33559",
         "34733 34734", false},
        {"two lines clicked",
         [this] {
             PickByPoint(AddLine(10, 10, 90, 10));
             PickByPoint(AddLine(10, 10, 10, 90));
         },
         "33558", "34734", false},
        {"a line caught by a marquee",
         [this] {
             document.GetSelectionManager()->SelectFeatures(
                 {FeatureLayout(AddLine(10, 10, 90, 10), kNoRecord)}, 0, 0);
         },
         nullptr, nullptr, false},
        {"one object", [this] { PickByPoint(AddOleObject()); }, nullptr, nullptr, true},
        {"two objects",
         [this] {
             PickByPoint(AddOleObject());
             PickByPoint(AddOleObject());
         },
         nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Picks add to the selection, so it is emptied before each case. Features from earlier
        // cases stay in the document but no longer count for the menu.
        document.GetSelectionManager()->UnselectAll(1);
        c.select();
        const MenuDescription menu = manager.BuildSelectionContextMenu();
        EXPECT_NE(menu.FindCommand(57632), nullptr) << "delete";
        EXPECT_NE(menu.FindCommand(33723), nullptr) << "move";
        EXPECT_EQ(menu.FindCommand(33783), nullptr) << "no text to edit";
        EXPECT_EQ(menu.FindCommand(57872) != nullptr, c.oleVerb);
        // Null means the whole submenu must be gone, not merely empty. The assertion leaves just
        // this lambda when it fails, so the remaining checks of the case still run.
        const auto expectOutline = [](const MenuDescription* sub, const char* expected) {
            if (expected == nullptr) {
                EXPECT_EQ(sub, nullptr);
            } else {
                ASSERT_NE(sub, nullptr) << expected;
                EXPECT_EQ(Outline(*sub), expected);
            }
        };
        expectOutline(
            SubmenuHolding(menu, {33552, 33553, 33554, 33555, 33556, 33557, 33558, 33559}),
            c.dimensions);
        expectOutline(SubmenuHolding(menu, {34733, 34734}), c.measures);
        // No submenu is left empty, also where two emptied ones followed
        // each other.
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            // Plain entries and separators give null and pass; a submenu must still have at least
            // one entry after the filtering.
            const MenuDescription* sub = menu.GetSubMenu(i);
            EXPECT_TRUE(sub == nullptr || !sub->IsEmpty()) << i;
        }
    }
}

}  // namespace
