// The delete command as the user reaches it: on a selection it deletes the
// selection in one undo step and ends; on nothing it deletes every pick until
// it is ended; features of locked layers stay.

#include "core/vivoru/selection/SelectionManager.h"
#include "tests/commands/ManagerFixture.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

constexpr unsigned kIdDelete = 57632;

class DeleteCommand : public ManagerTest {
protected:
    DeleteCommand() {
        a = AddLine(10, 10, 20, 20);
        b = AddLine(30, 10, 40, 20);
        c = AddLine(50, 10, 60, 20);
        document.ClearUndoRedoHistory();
    }
    void Select(const std::vector<RecordId>& ids) {
        std::vector<FeatureLayout> features;
        for (const RecordId id : ids) {
            features.emplace_back(id, kNoRecord);
        }
        ASSERT_EQ(manager.ApplyPickToSelection(&document, features, 0, TqArrayOfGePnt2d(), 0), 1);
    }
    bool Exists(RecordId id) const { return document.GetFeature(id) != nullptr; }

    RecordId a = kNoRecord;
    RecordId b = kNoRecord;
    RecordId c = kNoRecord;
};

TEST_F(DeleteCommand, TheSelectionGoesInOneUndoStep) {
    Select({a, c});
    ASSERT_TRUE(manager.StartCommandById(kIdDelete));
    EXPECT_FALSE(Exists(a));
    EXPECT_TRUE(Exists(b));
    EXPECT_FALSE(Exists(c));
    EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "done with the selection, it ends";
    EXPECT_EQ(document.GetSelectionManager()->GetSelectedFeatureCount(), 0);

    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(Exists(a));
    EXPECT_TRUE(Exists(c));
    EXPECT_FALSE(document.CanUndo()) << "one step";
}

TEST_F(DeleteCommand, WithoutASelectionEveryPickIsAStepAndLockedLayersStay) {
    const RecordId locked = document.AddLayer(QStringLiteral("Locked"));
    Line2dFeature line = *dynamic_cast<const Line2dFeature*>(document.GetFeature(b));
    line.SetLayerID(locked);
    document.UpdateFeature(b, &line);
    document.SetLayerState(locked, 1);
    document.ClearUndoRedoHistory();

    // Only a locked feature selected: nothing to take, the command waits.
    Select({b});
    ASSERT_TRUE(manager.StartCommandById(kIdDelete));
    EXPECT_TRUE(Exists(b));
    ASSERT_NE(manager.GetActiveCommand(), nullptr);

    Click(15, 15);
    EXPECT_FALSE(Exists(a));
    Click(55, 15);
    EXPECT_FALSE(Exists(c));
    Click(35, 15);
    EXPECT_TRUE(Exists(b)) << "locked";
    EXPECT_NE(manager.GetActiveCommand(), nullptr) << "picks go on until it is ended";
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(Exists(c));
    EXPECT_FALSE(Exists(a)) << "each pick its own step";
}

}  // namespace
}  // namespace managertest
