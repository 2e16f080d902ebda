// Groups, component registration and placement, and the attribute command,
// driven through the manager as the user drives them: picks made before the
// command, clicks and typed values, the messages shown, one undo step each.

#include "commands/modify/Attribute2dCommand.h"
#include "commands/shape/DrawComponent2dCommand.h"
#include "commands/shape/DrawComponentRegisterCommand.h"
#include "commands/shape/DrawGroup2dCommand.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/DrawGroup2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/PaperCommandFixture.h"
#include "tests/core/vivoru/DocumentRoundTrip.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace managertest {
namespace {

const char* const kGroup = "Talwick.Edit.Group";
const char* const kUngroup = "Talwick.Edit.UnGroup";
const char* const kRegister = "Talwick.Shape.RegisterDrawComponent";
const char* const kPlace = "Talwick.Shape.AddDrawComponent";
const char* const kAttributes = "Talwick.Settings.Attributes";

// The frame with the component panel and the attribute dialog the commands
// reach through it: the dialog's answer is scripted by the test.
class ComponentFrame : public Frame {
public:
    bool IsComponentBarVisible() const override { return barShown; }
    int ShowComponentBar(bool show) override {
        barShown = show;
        ++barToggles;
        return 1;
    }
    int SelectComponentInBar(Draw2dDocument*, RecordId defineId) override {
        selectedComponent = defineId;
        return 1;
    }
    int RunAttributeDialog(int mode, Draw2dDocument*,
                           std::map<std::int32_t, FeatureAttribute>& sets, int&) override {
        dialogModes.push_back(mode);
        shownSets = sets;
        return editSets ? editSets(sets) : 0;
    }
    bool barShown = false;
    int barToggles = 0;
    RecordId selectedComponent = kNoRecord;
    std::vector<int> dialogModes;
    std::map<std::int32_t, FeatureAttribute> shownSets;
    // Edits the sets and answers 1 (OK) or 0 (Cancel).
    std::function<int(std::map<std::int32_t, FeatureAttribute>&)> editSets;
};

class GroupComponentCommand : public PaperCommandTest {
protected:
    GroupComponentCommand() {
        manager.SetNotifyTarget(&components);
        other = document.AddLayer(QStringLiteral("Other"));
        document.SetCurrentLayerID(layer);
    }
    ~GroupComponentCommand() override { manager.SetNotifyTarget(&frame); }

    void SelectAll(const std::vector<RecordId>& ids) {
        manager.CancelAllCommands();
        std::vector<FeatureLayout> picks;
        for (const RecordId id : ids) {
            picks.emplace_back(id, self);
        }
        ASSERT_EQ(manager.ApplyPickToSelection(&document, picks, 0, TqArrayOfGePnt2d(), 0), 1);
    }
    RecordId AddLineOn(RecordId onLayer, double y) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(10, y), TqGePnt2d(30, y));
        line.SetLayerID(onLayer);
        return AddToPaper(line);
    }
    RecordId Register(const char* name, std::vector<RecordId> ids, const char* base,
                      int replace = 0) {
        SelectAll(ids);
        Start(kRegister);
        EXPECT_EQ(ChooseOption(3, replace), 1);
        EXPECT_EQ(Type(1, base), 1);
        TypeText(2, name);
        const DrawComponent2dFeatureDefineTable& table = *document.GetComponentDefineTable();
        for (int i = 0; i < table.GetComponentDefineCount(); ++i) {
            if (table.GetComponentDefineByIndex(i)->GetComponentName() == QString::fromUtf8(name)) {
                return table.GetComponentDefineByIndex(i)->GetComponentId();
            }
        }
        return kNoRecord;
    }

    ComponentFrame components;
    RecordId other = kNoRecord;
};

// Grouping replaces the picks by one group of copies in one undo step, its
// layer by the choice; ungrouping gives them back, on the group's layer
// when it has one. The messages count what was picked.
TEST_F(GroupComponentCommand, GroupingAndUngroupingRoundTrip) {
    for (const int choice : {1, 0}) {
        SCOPED_TRACE(choice);
        // The layer choice is remembered from one start to the next.
        Start(kGroup);
        ASSERT_EQ(ChooseOption(0, choice), 1);
        manager.CancelAllCommands();
        const RecordId a = AddLineOn(layer, 10);
        const RecordId b = AddLineOn(other, 20);
        document.ClearUndoRedoHistory();
        platform::MessageBoxRecorder boxes;
        SelectAll({a, b});
        // Started with a selection the command acts at once and ends.
        ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kGroup)));
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
        const std::vector<const DrawGroup2dFeature*> groups = All<DrawGroup2dFeature>();
        ASSERT_EQ(groups.size(), 1u);
        const DrawGroup2dFeature& made = *groups.front();
        EXPECT_EQ(made.GetFeatureCount(), 2);
        EXPECT_EQ(made.GetLayerID(), choice == 1 ? 0 : layer);
        EXPECT_EQ(document.GetFeature(a), nullptr);
        EXPECT_EQ(All<Line2dFeature>().size(), 0u);
        ASSERT_FALSE(boxes.Texts().isEmpty());
        EXPECT_EQ(boxes.Texts().back(), LoadResString(10995).arg(2));

        SelectAll({made.GetRecordID()});
        ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kUngroup)));
        EXPECT_EQ(boxes.Texts().back(), LoadResString(10996).arg(1));
        std::multiset<RecordId> layers;
        for (const Line2dFeature* line : All<Line2dFeature>()) {
            layers.insert(line->GetLayerID());
        }
        EXPECT_EQ(layers, (std::multiset<RecordId>{layer, choice == 1 ? other : layer}));
        EXPECT_TRUE(All<DrawGroup2dFeature>().empty());
        // One undo step each way.
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(All<DrawGroup2dFeature>().size(), 1u);
        ASSERT_TRUE(document.Undo());
        EXPECT_NE(document.GetFeature(a), nullptr);
        EXPECT_NE(document.GetFeature(b), nullptr);
        for (const Line2dFeature* line : All<Line2dFeature>()) {
            document.DeleteFeature(line->GetRecordID(), 1);
        }
        manager.CancelAllCommands();
    }
}

// The group step refuses a lone group and features of two drawings; a nested
// group comes out of its outer group whole.
TEST_F(GroupComponentCommand, GroupingRefusesWhatCannotBeGrouped) {
    const RecordId a = AddLineOn(layer, 10);
    const RecordId b = AddLineOn(layer, 20);
    ASSERT_TRUE(DrawGroup2dCommand::GroupFeatures(document, {a}, true)) << "one feature groups";
    const RecordId inner = All<DrawGroup2dFeature>().front()->GetRecordID();
    EXPECT_FALSE(DrawGroup2dCommand::GroupFeatures(document, {inner}, true));
    EXPECT_FALSE(DrawGroup2dCommand::GroupFeatures(document, {}, true));
    ASSERT_TRUE(DrawGroup2dCommand::GroupFeatures(document, {inner, b}, true));
    const RecordId outer = All<DrawGroup2dFeature>().front()->GetRecordID();
    ASSERT_TRUE(DrawGroup2dCommand::UngroupFeatures(document, {outer}));
    ASSERT_EQ(All<DrawGroup2dFeature>().size(), 1u);
    EXPECT_EQ(All<DrawGroup2dFeature>().front()->GetFeatureCount(), 1);

    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(5, 0));
    const RecordId elsewhere = document.AddFeature(&line, part, 1);
    const RecordId c = AddLineOn(layer, 30);
    EXPECT_FALSE(DrawGroup2dCommand::GroupFeatures(document, {c, elsewhere}, true));
    EXPECT_NE(document.GetFeature(c), nullptr);
}

// Registering makes a definition relative to the base point and, by
// default, puts one placement at the base point in the picks' place, all in
// one undo step; the panel shows the new component.
TEST_F(GroupComponentCommand, RegisteringReplacesThePicksByAPlacement) {
    const RecordId a = AddLineOn(layer, 10);
    const RecordId b = AddLineOn(other, 20);
    document.ClearUndoRedoHistory();
    const RecordId bolt = Register("Bolt", {a, b}, "10, 10");
    ASSERT_NE(bolt, kNoRecord);
    const DrawComponent2dFeatureDefine& define =
        *document.GetComponentDefineTable()->GetComponentDefine(bolt);
    ASSERT_EQ(define.GetRecordIdData()->size(), 2u);
    // The members keep their layers and lie relative to the base point.
    for (const RecordId member : *define.GetRecordIdData()) {
        const auto* line = static_cast<const Line2dFeature*>(document.GetFeature(member));
        const bool lower = line->GetLayerID() == layer;
        EXPECT_TRUE(line->GetStartPoint().IsEqual(TqGePnt2d(0, lower ? 0 : 10), 1e-9));
    }
    EXPECT_TRUE(All<Line2dFeature>().empty());
    const std::vector<const DrawComponent2dFeature*> placed = All<DrawComponent2dFeature>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(placed.front()->GetOrigin().IsEqual(TqGePnt2d(10, 10), 1e-9));
    EXPECT_EQ(placed.front()->GetLayerID(), 0);
    EXPECT_TRUE(components.barShown);
    EXPECT_EQ(components.selectedComponent, bolt);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetComponentDefineTable()->GetComponentDefineCount(), 0);
    EXPECT_EQ(All<Line2dFeature>().size(), 2u);

    // Keeping the picks only adds the definition; a taken name is refused
    // with the name in the message.
    ASSERT_NE(Register("Nut", {a}, "0, 0", 1), kNoRecord);
    EXPECT_EQ(All<Line2dFeature>().size(), 2u);
    EXPECT_TRUE(All<DrawComponent2dFeature>().empty());
    platform::MessageBoxRecorder boxes;
    Register("nut", {b}, "0, 0", 1);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], LoadResString(10987).arg(QStringLiteral("nut")));
    EXPECT_EQ(document.GetComponentDefineTable()->GetComponentDefineCount(), 1);

    // Groups cannot become parts of a component: the pick does not take them.
    ASSERT_TRUE(DrawGroup2dCommand::GroupFeatures(document, {b}, true));
    EXPECT_EQ(Register("Grouped", {All<DrawGroup2dFeature>().front()->GetRecordID()}, "0, 0"),
              kNoRecord);
}

// Placing takes the scale, angle and point typed; the layer choice; the
// definition of another document copied once; and asks for the attribute
// values only when the definition says so, keeping only values given.
TEST_F(GroupComponentCommand, PlacingTakesPlacementLayerAndAttributeValues) {
    Draw2dDocument library;
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    DrawComponent2dFeatureDefine pin;
    pin.SetComponentName(QStringLiteral("Pin"));
    pin.AddComponentFeature(line);
    FeatureAttribute names;
    names.AddAttribute(QStringLiteral("P"), QString(), 1);
    names.AddAttribute(QStringLiteral("Q"), QString(), 1);
    pin.SetAttribute(names);
    pin.SetAttributePrompt(1);
    const RecordId source = library.AddDrawComponentDefine(pin);
    ASSERT_NE(source, kNoRecord);
    manager.SetUseActiveDocumentComponents(false);
    manager.SetComponentDocument(&library);

    components.editSets = [](std::map<std::int32_t, FeatureAttribute>& sets) {
        sets[0].SetAttributeValue(QStringLiteral("P"), QStringLiteral("M8"));
        return 1;
    };
    Start(kPlace);
    EXPECT_TRUE(components.barShown) << "the panel opens to choose from";
    ASSERT_EQ(manager.SetDrawComponentParameter(0, static_cast<int>(source)), 1);
    ASSERT_EQ(Type(2, "2, 3"), 1);
    ASSERT_EQ(Type(3, "90"), 1);
    Move(40, 40);
    EXPECT_GT(view.GetOverlay(1).GetCount(), 0) << "a preview follows the cursor";
    ASSERT_EQ(Type(4, "40, 50"), 1);
    std::vector<const DrawComponent2dFeature*> placed = All<DrawComponent2dFeature>();
    ASSERT_EQ(placed.size(), 1u);
    const DrawComponent2dFeature& first = *placed.front();
    EXPECT_DOUBLE_EQ(first.GetScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(first.GetScaleY(), 3.0);
    EXPECT_DOUBLE_EQ(first.GetAngle(), 90.0);
    EXPECT_TRUE(first.GetOrigin().IsEqual(TqGePnt2d(40, 50), 1e-9));
    EXPECT_EQ(first.GetLayerID(), 0);
    ASSERT_NE(first.GetAttribute(), nullptr);
    ASSERT_EQ(first.GetAttribute()->GetAttributeCount(), 1) << "Q was left empty";
    EXPECT_EQ(first.GetAttribute()->GetAttributeValue(0), QStringLiteral("M8"));
    EXPECT_EQ(components.dialogModes, std::vector<int>{2});
    EXPECT_FALSE(components.barShown) << "the panel it opened closes again";
    EXPECT_EQ(document.GetComponentDefineTable()->GetComponentDefineCount(), 1);

    // The current layer by choice 0; the copied definition is reused; a
    // cancelled dialog places nothing.
    ASSERT_EQ(ChooseOption(1, 0), 1);
    ASSERT_EQ(Type(4, "60, 50"), 1);
    placed = All<DrawComponent2dFeature>();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed.back()->GetLayerID(), layer);
    EXPECT_EQ(placed.back()->GetDrawComponentDefineID(), first.GetDrawComponentDefineID());
    EXPECT_EQ(document.GetComponentDefineTable()->GetComponentDefineCount(), 1);
    components.editSets = nullptr;
    Type(4, "80, 50");
    EXPECT_EQ(All<DrawComponent2dFeature>().size(), 2u);
    manager.CancelAllCommands();
}

// The attribute command edits features' own sets, or components' values
// under their definitions' names, never both kinds at once; the edited sets
// go back in one undo step.
TEST_F(GroupComponentCommand, AttributesEditOneKindAtATime) {
    const RecordId a = AddLineOn(layer, 10);
    const RecordId b = AddLineOn(layer, 20);
    document.ClearUndoRedoHistory();
    components.editSets = [](std::map<std::int32_t, FeatureAttribute>& sets) {
        for (auto& [key, set] : sets) {
            set.AddAttribute(QStringLiteral("C"), QStringLiteral("4"));
        }
        return 1;
    };
    SelectAll({a, b});
    ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kAttributes)));
    ASSERT_EQ(components.dialogModes, std::vector<int>{0});
    for (const RecordId id : {a, b}) {
        ASSERT_NE(document.GetFeature(id)->GetAttribute(), nullptr);
        EXPECT_EQ(document.GetFeature(id)->GetAttribute()->GetAttributeValue(0),
                  QStringLiteral("4"));
    }
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetFeature(a)->GetAttribute(), nullptr);
    EXPECT_EQ(document.GetFeature(b)->GetAttribute(), nullptr);

    // A component shows its definition's names, and keeps only the ids and
    // values given.
    DrawComponent2dFeatureDefine pin;
    pin.SetComponentName(QStringLiteral("Pin"));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    pin.AddComponentFeature(line);
    FeatureAttribute names;
    names.AddAttribute(QStringLiteral("P"), QString(), 1);
    names.AddAttribute(QStringLiteral("Q"), QString(), 1);
    pin.SetAttribute(names);
    const RecordId pinId = document.AddDrawComponentDefine(pin);
    DrawComponent2dFeature placed;
    placed.SetDrawComponentDefineID(pinId);
    placed.SetOrigin(TqGePnt2d(50, 50));
    const RecordId component = AddToPaper(placed);
    components.editSets = [](std::map<std::int32_t, FeatureAttribute>& sets) {
        sets.begin()->second.SetAttributeValue(QStringLiteral("Q"), QStringLiteral("blue"));
        return 1;
    };
    SelectAll({component});
    ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kAttributes)));
    ASSERT_EQ(components.shownSets.size(), 1u);
    const FeatureAttribute& shown = components.shownSets.begin()->second;
    ASSERT_EQ(shown.GetAttributeCount(), 2);
    EXPECT_EQ(shown.GetAttributeName(0), QStringLiteral("P"));
    const FeatureAttribute* stored = document.GetFeature(component)->GetAttribute();
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetAttributeCount(), 1);
    EXPECT_EQ(stored->GetAttributeId(0), names.GetAttributeId(1));
    EXPECT_EQ(stored->GetAttributeValue(0), QStringLiteral("blue"));
    // The values survive a save and a reopen.
    {
        Draw2dDocument reopened;
        documentroundtrip::Reopen(document, reopened);
        const FeatureAttribute* read = reopened.GetFeature(component)->GetAttribute();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetAttributeId(0), names.GetAttributeId(1));
        EXPECT_EQ(read->GetAttributeValue(0), QStringLiteral("blue"));
    }

    platform::MessageBoxRecorder boxes;
    const size_t dialogs = components.dialogModes.size();
    SelectAll({a, component});
    ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kAttributes)));
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], LoadResString(10473));
    EXPECT_EQ(components.dialogModes.size(), dialogs);
}

}  // namespace
}  // namespace managertest
