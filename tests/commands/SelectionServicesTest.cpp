// The command manager's selection services: applying picks, Select All and
// Invert Selection, through the document's filter and into a waiting feature
// group.

#include "commands/framework/FeatureGroupParameterItem.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/selection/SelectionLayerFilter.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "tests/commands/ManagerFixture.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

// A command that waits for a feature group and records what it was given.
class GroupCommand : public CommandBase {
public:
    explicit GroupCommand(std::uint32_t shapeMask) : m_shapeMask(shapeMask) {
        SetIdentifier(QStringLiteral("Test.Group"));
    }
    int picked = -1;

protected:
    void CreateParameters() override {
        FeatureGroupParameterItem group;
        group.SetId(1);
        group.SetShapeModeMask(m_shapeMask);
        auto parameter = std::make_unique<CommandParameter>();
        parameter->SetCurrentItem(parameter->AddItem(&group));
        AddParameter(parameter);
    }
    bool OnBegin() override { return true; }
    int Execute(int) override {
        const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(GetCurrentItem(0));
        picked = group != nullptr ? group->GetFeatureCount() : -1;
        return kExecuteMoreInput;
    }

private:
    std::uint32_t m_shapeMask;
};

class SelectionServices : public ManagerTest {
protected:
    SelectionServices() {
        a = AddLine(10, 10, 20, 20);
        b = AddLine(30, 10, 40, 20);
        c = AddLine(50, 10, 60, 20);
    }
    bool Selected(RecordId id) const {
        return document.GetSelectionManager()->IsFeatureSelected(FeatureRecord(id, -1)) != 0;
    }
    std::vector<bool> Selection() const { return {Selected(a), Selected(b), Selected(c)}; }
    int Apply(std::vector<RecordId> ids, int mode) {
        std::vector<FeatureLayout> features;
        for (const RecordId id : ids) {
            features.emplace_back(id, kNoRecord);
        }
        return manager.ApplyPickToSelection(&document, features, 0, TqArrayOfGePnt2d(), mode);
    }

    RecordId a = kNoRecord;
    RecordId b = kNoRecord;
    RecordId c = kNoRecord;
};

TEST_F(SelectionServices, PicksReplaceAddOrToggleTheSelection) {
    struct Case {
        const char* name;
        int mode;
        std::vector<bool> expected;
    };
    // Each starts from {a, b} selected and picks {b, c}.
    const Case cases[] = {
        {"replace", 0, {false, true, true}},
        {"add", 1, {true, true, true}},
        {"toggle", 2, {true, false, true}},
    };
    for (const Case& entry : cases) {
        ASSERT_EQ(Apply({a, b}, 0), 1);
        EXPECT_EQ(Apply({b, c}, entry.mode), 1) << entry.name;
        EXPECT_EQ(Selection(), entry.expected) << entry.name;
    }
    // Toggling only selected features unselects them and selects nothing.
    ASSERT_EQ(Apply({a}, 0), 1);
    EXPECT_EQ(Apply({a}, 2), 1);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Apply({}, 0), 0) << "an empty pick does nothing";

    // While a command runs, picks belong to it, not to the selection.
    Add("Test.Points", 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Test.Points")));
    EXPECT_EQ(Apply({a}, 0), 0);
    EXPECT_FALSE(Selected(a));
}

TEST_F(SelectionServices, SelectAllAndInvertFollowTheDocumentsFilter) {
    // The filter takes only the features of one layer while it is on.
    const RecordId other = document.AddLayer(QStringLiteral("Other"));
    document.BeginUndoOperation();
    Line2dFeature line = *dynamic_cast<const Line2dFeature*>(document.GetFeature(c));
    line.SetLayerID(other);
    document.UpdateFeature(c, &line);
    document.EndUndoOperation();
    SelectionFilter filter;
    SelectionLayerFilter layers;
    layers.AddLayerFilter(layer);
    filter.SetLayerFilter(layers);
    filter.SetSelectionFilterMode(1);
    ASSERT_EQ(document.SetSelectionFilter(filter), 1);
    EXPECT_EQ(filter.IsFeatureSelectable(document, *document.GetFeature(a)), 1);
    EXPECT_EQ(filter.IsFeatureSelectable(document, *document.GetFeature(c)), 0);

    EXPECT_TRUE(manager.CanSelectAllFeatures());
    EXPECT_EQ(manager.SelectAllFeatures(nullptr), 1);
    EXPECT_EQ(Selection(), (std::vector<bool>{true, true, false}));
    // Everything the filter takes is selected: inverting leaves nothing.
    EXPECT_EQ(manager.InvertSelection(), 1);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));

    // Switched off, the filter takes everything.
    filter.SetSelectionFilterMode(0);
    document.SetSelectionFilter(filter);
    ASSERT_EQ(Apply({a}, 0), 1);
    EXPECT_EQ(manager.InvertSelection(), 1);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, true}));
}

TEST_F(SelectionServices, SelectAllFillsTheFeatureGroupACommandWaitsFor) {
    auto& any = static_cast<GroupCommand&>(
        *manager.AddCachedCommand(std::make_unique<GroupCommand>(0xFFFF)));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Test.Group")));
    EXPECT_TRUE(manager.CanSelectAllFeatures());
    EXPECT_EQ(manager.SelectAllFeatures(nullptr), 1);
    EXPECT_EQ(any.picked, 3) << "the step ran with every feature";
    EXPECT_EQ(document.GetSelectionManager()->GetSelectedFeatureCount(), 3) << "shown picked";
    manager.CancelAllCommands();

    // A group that takes rectangles only is no place for "everything".
    manager.DeleteCachedCommands();
    auto& rectangles =
        static_cast<GroupCommand&>(*manager.AddCachedCommand(std::make_unique<GroupCommand>(0x1)));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Test.Group")));
    EXPECT_FALSE(manager.CanSelectAllFeatures());
    EXPECT_EQ(manager.SelectAllFeatures(nullptr), 0);
    EXPECT_EQ(manager.InvertSelection(), 0);
    EXPECT_EQ(rectangles.picked, -1);
}

}  // namespace
}  // namespace managertest
