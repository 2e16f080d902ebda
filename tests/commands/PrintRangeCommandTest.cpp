// The print range command as the page setup starts it: two corners in any
// order store the range of the active drawing in one undo step, the range
// shows only while the command runs, and the page setup is asked for again.

#include "core/tqge/TqGeBndBox2d.h"
#include "tests/commands/ManagerFixture.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

// Runs the print range command by its id and follows two clicked corners into the print range of
// the paper drawing. A recording frame stands in as the manager's notify target and collects the
// command ids posted when the range is stored. The tests check that range, the posted ids, the
// visibility flag of the view and the undo history together, for completed, refused, cancelled and
// impossible runs.
constexpr unsigned kIdPrintRange = 39562;
constexpr unsigned kIdPageSetup = 57605;

class PostingFrame : public Frame {
public:
    // Records the id without running anything, so no page setup opens during a test.
    int PostCommand(unsigned id) override {
        posted.push_back(id);
        return 1;
    }
    std::vector<unsigned> posted;
};

class PrintRangeCommand : public ManagerTest {
protected:
    PrintRangeCommand() {
        manager.SetNotifyTarget(&postingFrame);
        document.ClearUndoRedoHistory();
    }
    // The recording frame goes before the manager ends.
    ~PrintRangeCommand() override { manager.SetNotifyTarget(&frame); }
    const TqGeBndBox2d& Range() const {
        return document.GetDrawingFeatureByID(paper)->GetPrintRange();
    }
    PostingFrame postingFrame;
};

TEST_F(PrintRangeCommand, CornersInEitherOrderStoreTheSameRangeAndReopenThePageSetup) {
    struct Case {
        double x1, y1, x2, y2;
    };
    for (const Case c : {Case{10, 20, 60, 70}, Case{60, 20, 10, 70}, Case{60, 70, 10, 20}}) {
        SCOPED_TRACE(c.x1);
        // Emptied for each round, so the comparison below proves exactly one request per range.
        postingFrame.posted.clear();
        ASSERT_TRUE(manager.StartCommandById(kIdPrintRange));
        EXPECT_EQ(view.IsPrintRangeVisible(), 1) << "shown while the command runs";
        Click(c.x1, c.y1);
        EXPECT_TRUE(postingFrame.posted.empty());
        Click(c.x2, c.y2);

        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "one range, then it ends";
        EXPECT_EQ(view.IsPrintRangeVisible(), 0);
        // The stored box is sorted: corners (60, 20) and (10, 70) give the minimum (10, 20) and
        // the maximum (60, 70). The 0.5 allows for clicks landing inside a pixel.
        const TqGePnt2d low = Range().GetMinPoint();
        const TqGePnt2d high = Range().GetMaxPoint();
        EXPECT_NEAR(low.X(), 10, 0.5);
        EXPECT_NEAR(low.Y(), 20, 0.5);
        EXPECT_NEAR(high.X(), 60, 0.5);
        EXPECT_NEAR(high.Y(), 70, 0.5);
        EXPECT_EQ(postingFrame.posted, std::vector<unsigned>{kIdPageSetup});
    }
    // Each range was one undo step.
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.CanUndo());
    // Undoing all three leads back to the state without a range.
    EXPECT_TRUE(Range().IsVoid());
}

TEST_F(PrintRangeCommand, TwoEqualCornersAreRefusedAndTheSecondIsAskedAgain) {
    ASSERT_TRUE(manager.StartCommandById(kIdPrintRange));
    Click(30, 30);
    Click(30, 30);
    ASSERT_NE(manager.GetActiveCommand(), nullptr);
    EXPECT_TRUE(Range().IsVoid());
    EXPECT_TRUE(postingFrame.posted.empty());
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(manager.GetActiveCommand()->GetCurrentItem(0)->IsEmpty()) << "the first stays";

    // A differing second corner is enough to finish, since the first was kept.
    Click(40, 50);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_FALSE(Range().IsVoid());
}

TEST_F(PrintRangeCommand, CancellingHidesTheRangeAndStoresNothing) {
    ASSERT_TRUE(manager.StartCommandById(kIdPrintRange));
    Click(30, 30);
    manager.CancelAllCommands();
    EXPECT_EQ(view.IsPrintRangeVisible(), 0);
    EXPECT_TRUE(Range().IsVoid());
    EXPECT_TRUE(postingFrame.posted.empty());
}

TEST_F(PrintRangeCommand, WithoutAViewItDoesNotStart) {
    // The command needs a view to show the range in, so the start itself fails.
    manager.SetView(nullptr);
    EXPECT_FALSE(manager.StartCommandById(kIdPrintRange));
}

}  // namespace
}  // namespace managertest
