// Multi-lines as the user draws them: counts and spacings per side, the
// spacing rows that follow the counts and the mode, a path by points or a
// picked curve, the preview of the outermost lines, and what is refused.

#include "commands/shape/MultiLine2dCommand.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace managertest {
namespace {

using Self = MultiLine2dCommand;

class MultiLineCommand : public PaperCommandTest {
protected:
    // The item ids of every row, in order.
    std::vector<int> Rows() const {
        std::vector<int> ids;
        for (int i = 0; i < Active().GetParameterCount(); ++i) {
            ids.push_back(Active().GetCurrentItemId(i));
        }
        return ids;
    }
    std::vector<const Polyline2dFeature*> Polylines() const { return All<Polyline2dFeature>(); }
    // The y of every straight polyline from x 0 to 80, sorted.
    std::vector<double> Heights() const {
        std::vector<double> heights;
        for (const Polyline2dFeature* polyline : Polylines()) {
            heights.push_back(polyline->GetPointArray()[0].Y());
        }
        std::sort(heights.begin(), heights.end());
        return heights;
    }
    void Path(std::initializer_list<const char*> points) {
        for (const char* point : points) {
            ASSERT_EQ(Type(Self::kPathPoints, point), 1) << point;
        }
        manager.OnEnterKey();
    }
};

// Three lines on the left and two on the right at 5 along a path typed
// from (0, 50) to (80, 50), the path shown between them: the preview holds
// the outermost lines only, the result every line, as one undo step; the
// counts and the spacing stay for the next path.
TEST_F(MultiLineCommand, LinesOnBothSidesOfAPathByPoints) {
    Start("Talwick.Shape.MultiLine");
    EXPECT_EQ(Rows(), (std::vector<int>{Self::kPathLine, Self::kFirstCount, Self::kSecondCount,
                                        Self::kSpacingMode, Self::kSpacing, Self::kPathPoints}));
    ASSERT_EQ(Type(Self::kFirstCount, "3"), 1);
    ASSERT_EQ(Type(Self::kSecondCount, "2"), 1);
    ASSERT_EQ(Type(Self::kSpacing, "5"), 1);
    ASSERT_EQ(Type(Self::kPathPoints, "0, 50"), 1);
    Move(80, 50);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 3) << "the path and one line per side";
    ExpectBounds(PreviewBounds(), 0, 40, 80, 65);
    ASSERT_EQ(Type(Self::kPathPoints, "80, 50"), 1);
    manager.OnEnterKey();
    EXPECT_EQ(Heights(), (std::vector<double>{40, 45, 50, 55, 60, 65}));
    EXPECT_EQ(Polylines()[0]->GetLayerID(), layer);

    ChooseOption(Self::kPathLine, Self::kPathHidden);
    Path({"0, 10", "80, 10"});
    EXPECT_EQ(Polylines().size(), 11u) << "five more, without the path";
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Polylines().size(), 6u) << "one undo step";
}

// A side of no lines needs no spacing mode: counts 0 and 3 leave one
// spacing; a count back to 1 brings the mode back before it. Separate
// spacings take a row per side.
TEST_F(MultiLineCommand, TheSpacingRowsFollowTheCountsAndTheMode) {
    Start("Talwick.Shape.MultiLine");
    ChooseOption(Self::kPathLine, Self::kPathHidden);
    ASSERT_EQ(Type(Self::kFirstCount, "0"), 1);
    ASSERT_EQ(Type(Self::kSecondCount, "3"), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{Self::kPathLine, Self::kFirstCount, Self::kSecondCount,
                                        Self::kSpacing, Self::kPathPoints}));
    ASSERT_EQ(Type(Self::kSpacing, "2"), 1);
    Path({"0, 50", "80, 50"});
    EXPECT_EQ(Heights(), (std::vector<double>{44, 46, 48})) << "all on the right";

    ASSERT_EQ(Type(Self::kFirstCount, "1"), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{Self::kPathLine, Self::kFirstCount, Self::kSecondCount,
                                        Self::kSpacingMode, Self::kSpacing, Self::kPathPoints}));
    ASSERT_EQ(ChooseOption(Self::kSpacingMode, Self::kSpacingPerSide), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{Self::kPathLine, Self::kFirstCount, Self::kSecondCount,
                                        Self::kSpacingMode, Self::kFirstSpacing,
                                        Self::kSecondSpacing, Self::kPathPoints}));
    ASSERT_EQ(Type(Self::kFirstSpacing, "10"), 1);
    ASSERT_EQ(Type(Self::kSecondSpacing, "1e-7"), 1) << "the smallest spacing";
    Path({"0, 20", "80, 20"});
    ASSERT_EQ(Polylines().size(), 7u);
    EXPECT_DOUBLE_EQ(Heights().back(), 48);
    EXPECT_NEAR(Heights()[0], 20 - 3e-7, 1e-9);
    EXPECT_DOUBLE_EQ(Heights()[3], 30);

    ASSERT_EQ(ChooseOption(Self::kSpacingMode, Self::kSameSpacing), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{Self::kPathLine, Self::kFirstCount, Self::kSecondCount,
                                        Self::kSpacingMode, Self::kSpacing, Self::kPathPoints}));
}

// Counts of 0 on both sides, a count above 256 and a path point that goes
// straight back along the last segment are refused; a turn is taken. A
// picked line is a path too, and is not drawn a second time.
TEST_F(MultiLineCommand, RefusedInputAndAPickedPath) {
    AddLine(10, 80, 90, 80);
    document.ClearUndoRedoHistory();
    Start("Talwick.Shape.MultiLine");
    ASSERT_EQ(Type(Self::kFirstCount, "0"), 1);
    EXPECT_EQ(Type(Self::kSecondCount, "0"), 0);
    EXPECT_EQ(Type(Self::kFirstCount, "257"), 0);
    ASSERT_EQ(Type(Self::kFirstCount, "1"), 1);
    ASSERT_EQ(Type(Self::kSpacing, "5"), 1);

    ASSERT_EQ(Type(Self::kPathPoints, "10, 10"), 1);
    ASSERT_EQ(Type(Self::kPathPoints, "40, 10"), 1);
    EXPECT_EQ(Type(Self::kPathPoints, "20, 10"), 0) << "straight back";
    ASSERT_EQ(Type(Self::kPathPoints, "40, 40"), 1) << "a right turn";
    manager.OnEnterKey();
    ASSERT_EQ(Polylines().size(), 3u);
    const TqArrayOfGePnt2d& left = Polylines()[1]->GetPointArray();
    ASSERT_EQ(left.Length(), 3);
    EXPECT_NEAR(left[1].Distance(TqGePnt2d(35, 15)), 0.0, 1e-9) << "mitred inside the turn";

    ASSERT_EQ(manager.ChangeParameterItem(nullptr, IndexOf(Self::kPathPoints), 1), 1);
    ASSERT_EQ(manager.SetCurrentParameter(&Active(), IndexOf(Self::kPathFeature)), 1);
    Click(50, 80);
    EXPECT_EQ(Lines().size(), 3u) << "the picked line and one line each side";
    std::vector<double> heights;
    for (const Line2dFeature* line : Lines()) {
        TqGePnt2d a;
        TqGePnt2d b;
        line->GetPoint(a, b);
        heights.push_back(a.Y());
    }
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights, (std::vector<double>{75, 80, 85}));
}

}  // namespace
}  // namespace managertest
