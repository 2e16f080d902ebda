// Parallel lines and arcs to picked bases, at a distance or through a point,
// bounded by points, angles, lengths and features, with their rows following
// the base and the offset, the preselection, the guide and the preview; and
// perpendicular lines in both orders.

#include "commands/shape/ParallelLine2dCommand.h"
#include "commands/shape/PerpendicularLine2dCommand.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "tests/commands/EditCommandFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace managertest {
namespace {

using Par = ParallelLine2dCommand;
using Perp = PerpendicularLine2dCommand;

const char* const kParallel = "Talwick.Shape.ParallelLine";
const char* const kPerpendicular = "Talwick.Shape.PerpendicularLine";

class LineCommand : public EditCommand {
protected:
    // The ids of a row's alternatives, in order.
    std::vector<int> RowIds(int index) const {
        std::vector<int> ids;
        const CommandParameter* parameter = Active().GetParameter(index);
        for (int i = 0; i < parameter->GetItemCount(); ++i) {
            ids.push_back(parameter->GetItem(i)->GetId());
        }
        return ids;
    }
    // The base picked again: its row made current, then clicked.
    void PickBase(double x, double y) {
        ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), 0), 1);
        Click(x, y);
    }
    RecordId AddCircle(double x, double y, double r) {
        Circle2dFeature circle(TqGePnt2d(x, y), r);
        return Add(circle);
    }
    RecordId AddArc(double x, double y, double r, double a1, double a2) {
        Arc2dFeature arc;
        arc.SetCenterPoint(TqGePnt2d(x, y));
        arc.SetRadius(r);
        arc.SetAngle(a1, a2);
        return Add(arc);
    }
    const Line2dFeature* LastLine() const {
        const auto lines = Lines();
        return lines.empty() ? nullptr : lines.back();
    }
    static void ExpectLine(const Line2dFeature* line, double x1, double y1, double x2, double y2) {
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->GetStartPoint().X(), x1, 1e-9);
        EXPECT_NEAR(line->GetStartPoint().Y(), y1, 1e-9);
        EXPECT_NEAR(line->GetEndPoint().X(), x2, 1e-9);
        EXPECT_NEAR(line->GetEndPoint().Y(), y2, 1e-9);
    }
    // An endless guide: level at y, across the whole view and beyond.
    void ExpectLevelGuide(double y) const {
        ASSERT_GT(view.GetOverlay(1).GetCount(), 0);
        const QRectF bounds = PreviewBounds();
        EXPECT_NEAR(bounds.top(), y, 1.0);
        EXPECT_NEAR(bounds.bottom(), y, 1.0);
        EXPECT_LT(bounds.left(), 0);
        EXPECT_GT(bounds.right(), 100);
    }
};

// ---- parallel

// At a distance on the side point's side, from the start's foot to the
// end's; the distance stays for the next parallel, which here ends by a
// length; each parallel is one undo step.
TEST_F(LineCommand, ParallelsAtADistanceKeepTheDistance) {
    AddLine(10, 10, 60, 10);
    Start(kParallel);
    Click(30, 10);
    ASSERT_EQ(Type(Par::kDistance, "5"), 1);
    ASSERT_EQ(Type(Par::kSidePoint, "20, 30"), 1);
    ASSERT_EQ(Type(Par::kStartPoint, "20, 0"), 1);
    ASSERT_EQ(Type(Par::kEndPoint, "50, 0"), 1);
    ASSERT_EQ(Lines().size(), 2u);
    ExpectLine(LastLine(), 20, 15, 50, 15);
    EXPECT_EQ(LastLine()->GetLayerID(), layer);

    // Asked for the base again, the distance kept.
    ASSERT_NE(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(Active().GetCurrentParameter(), 0);
    EXPECT_FALSE(Active().IsParameterEmpty(1));
    EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(Par::kSidePoint)));
    Click(40, 10);
    ASSERT_EQ(Type(Par::kSidePoint, "0, 0"), 1);
    ASSERT_EQ(Type(Par::kStartPoint, "10, 0"), 1);
    Choose(Par::kEndPoint, 1);
    ASSERT_EQ(Type(Par::kLength, "8"), 1);
    ASSERT_EQ(Lines().size(), 3u);
    ExpectLine(LastLine(), 10, 5, 18, 5);

    document.Undo();
    EXPECT_EQ(Lines().size(), 2u);
}

// The through point takes the side point's row away and the start and end
// move up by one; the distance brings it back at index 2. A parallel ends
// on a picked feature where it crosses it nearest to the pick.
TEST_F(LineCommand, TheOffsetChoiceMovesTheRows) {
    AddLine(10, 10, 60, 10);
    AddLine(80, 0, 80, 100);
    Start(kParallel);
    ASSERT_EQ(IndexOf(Par::kSidePoint), 2);
    ASSERT_EQ(IndexOf(Par::kStartPoint), 3);
    Choose(Par::kDistance, 1);
    EXPECT_EQ(IndexOf(Par::kSidePoint), -1);
    EXPECT_EQ(IndexOf(Par::kStartPoint), 2);
    EXPECT_EQ(IndexOf(Par::kEndPoint), 3);
    EXPECT_EQ(Active().GetParameterCount(), 4);

    Click(30, 10);
    ASSERT_EQ(Type(Par::kThroughPoint, "0, 40"), 1);
    ASSERT_EQ(Type(Par::kStartPoint, "10, 0"), 1);
    Choose(Par::kEndPoint, 2);
    Click(80, 42);
    ExpectLine(LastLine(), 10, 40, 80, 40);

    Choose(Par::kThroughPoint, 0);
    EXPECT_EQ(IndexOf(Par::kSidePoint), 2);
    EXPECT_EQ(IndexOf(Par::kStartPoint), 3);
    EXPECT_EQ(Active().GetParameterCount(), 5);
}

// A circle or an arc as the base gives both bounds an angle, and the end
// loses its length; an arc after a circle keeps them, a line brings the
// straight rows back. The parallel to an arc is a concentric arc.
TEST_F(LineCommand, CircularBasesBoundByAnglesAndGiveArcs) {
    AddLine(10, 10, 60, 10);
    AddCircle(30, 60, 10);
    AddArc(70, 50, 10, 0, 180);
    Start(kParallel);
    const std::vector<int> straightStart = {Par::kStartPoint, Par::kStartFeature};
    const std::vector<int> straightEnd = {Par::kEndPoint, Par::kLength, Par::kEndFeature};
    const std::vector<int> circularStart = {Par::kStartPoint, Par::kStartAngle, Par::kStartFeature};
    const std::vector<int> circularEnd = {Par::kEndPoint, Par::kEndAngle, Par::kEndFeature};
    EXPECT_EQ(RowIds(3), straightStart);
    EXPECT_EQ(RowIds(4), straightEnd);
    Click(40, 60);  // the circle
    EXPECT_EQ(RowIds(3), circularStart);
    EXPECT_EQ(RowIds(4), circularEnd);
    PickBase(70, 60);  // the arc, in place of the circle
    EXPECT_EQ(RowIds(3), circularStart);
    PickBase(30, 10);  // a line
    EXPECT_EQ(RowIds(3), straightStart);
    EXPECT_EQ(RowIds(4), straightEnd);

    PickBase(70, 60);
    ASSERT_EQ(Type(Par::kDistance, "5"), 1);
    ASSERT_EQ(Type(Par::kSidePoint, "70, 90"), 1);
    Choose(Par::kStartPoint, 1);
    ASSERT_EQ(Type(Par::kStartAngle, "10"), 1);
    Choose(Par::kEndPoint, 1);
    ASSERT_EQ(Type(Par::kEndAngle, "80"), 1);
    const auto arcs = All<Arc2dFeature>();
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_DOUBLE_EQ(arcs.back()->GetRadius(), 15);
    EXPECT_NEAR(arcs.back()->GetStartAngle(), 10, 1e-9);
    EXPECT_NEAR(arcs.back()->GetEndAngle(), 80, 1e-9);
    EXPECT_NEAR(arcs.back()->GetCenterPoint().X(), 70, 1e-9);
}

// A single preselected line is the base: the offset is asked next and the
// command ends after one parallel. A preselected circle brings the circular
// rows at once. Two features, or a window selection, are not taken.
TEST_F(LineCommand, ASinglePreselectedBaseIsTaken) {
    AddLine(10, 10, 60, 10);
    AddCircle(30, 60, 10);
    Preselect(30, 10);
    Start(kParallel);
    EXPECT_FALSE(Active().IsParameterEmpty(0));
    EXPECT_EQ(Active().GetCurrentParameter(), 1);
    ASSERT_EQ(Type(Par::kDistance, "2"), 1);
    ASSERT_EQ(Type(Par::kSidePoint, "0, 0"), 1);
    ASSERT_EQ(Type(Par::kStartPoint, "10, 0"), 1);
    ASSERT_EQ(Type(Par::kEndPoint, "20, 0"), 1);
    ExpectLine(LastLine(), 10, 8, 20, 8);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "ends after a preselected base";

    Preselect(40, 60);
    Start(kParallel);
    EXPECT_FALSE(Active().IsParameterEmpty(0));
    EXPECT_EQ(RowIds(4), (std::vector<int>{Par::kEndPoint, Par::kEndAngle, Par::kEndFeature}));
    ASSERT_EQ(Type(Par::kDistance, "2"), 1);
    ASSERT_EQ(Type(Par::kSidePoint, "30, 60"), 1);
    Choose(Par::kStartPoint, 1);
    ASSERT_EQ(Type(Par::kStartAngle, "0"), 1);
    Choose(Par::kEndPoint, 1);
    ASSERT_EQ(Type(Par::kEndAngle, "90"), 1);
    ASSERT_EQ(All<Arc2dFeature>().size(), 1u);
    EXPECT_DOUBLE_EQ(All<Arc2dFeature>().front()->GetRadius(), 8);

    // Both features selected: nothing taken.
    manager.CancelAllCommands();
    Preselect(30, 10);
    FeatureLayout circle;
    SelectionManager& selection = *document.GetSelectionManager();
    ASSERT_NE(selection.PickByPoint(view, TqGePnt2d(40, 60), 1.0, 0, 0, kDefaultFeatureTypeMask,
                                    nullptr, circle, 0),
              0);
    TqArrayOfGePnt2d at;
    at.Add(TqGePnt2d(40, 60));
    selection.SelectFeatures({circle}, SelectionManager::kShapePoint, at, 0, 1);
    ASSERT_EQ(selection.GetSelectionGroupCount(), 2);
    Start(kParallel);
    EXPECT_TRUE(Active().IsParameterEmpty(0));
}

// Input that makes no parallel is refused with the document unchanged:
// ends that meet, and a base deleted before the parallel is made.
TEST_F(LineCommand, AParallelThatCannotBeMadeIsRefused) {
    const RecordId base = AddLine(10, 10, 60, 10);
    document.ClearUndoRedoHistory();
    Start(kParallel);
    Click(30, 10);
    ASSERT_EQ(Type(Par::kDistance, "5"), 1);
    ASSERT_EQ(Type(Par::kSidePoint, "20, 30"), 1);
    ASSERT_EQ(Type(Par::kStartPoint, "20, 0"), 1);
    EXPECT_EQ(Type(Par::kEndPoint, "20, 40"), 0) << "the same foot";
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(document.CanUndo());

    ASSERT_TRUE(document.DeleteFeature(base));
    document.ClearUndoRedoHistory();
    EXPECT_EQ(Type(Par::kEndPoint, "50, 0"), 0) << "the base is gone";
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(document.CanUndo());
}

// Before the start and end, the preview is the whole carrier at the offset:
// an endless line across the view, or a full circle; a through point on a
// circle's centre shows nothing. With the start given, the bounded parallel
// runs to the cursor.
TEST_F(LineCommand, ThePreviewShowsTheGuideThenTheParallel) {
    AddLine(10, 10, 60, 10);
    AddCircle(50, 60, 10);
    Start(kParallel);
    ASSERT_EQ(Type(Par::kDistance, "5"), 1);
    // Hovering the base before it is picked already shows its guide, the
    // cursor being the side point too.
    ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), 0), 1);
    Move(30, 10.5);
    ExpectLevelGuide(15);
    Click(30, 10);
    Move(30, 40);
    ExpectLevelGuide(15);
    Move(30, 2);
    ExpectLevelGuide(5);
    ASSERT_EQ(Type(Par::kSidePoint, "20, 30"), 1);
    ASSERT_EQ(Type(Par::kStartPoint, "20, 0"), 1);
    Move(50, 40);
    ASSERT_GT(view.GetOverlay(1).GetCount(), 0);
    ExpectBounds(PreviewBounds(), 20, 15, 50, 15);

    Start(kParallel);
    Choose(Par::kDistance, 1);
    Click(60, 60);
    Move(70, 60);
    ASSERT_GT(view.GetOverlay(1).GetCount(), 0);
    ExpectBounds(PreviewBounds(), 30, 40, 70, 80);
    Move(50, 60);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "through the centre";
}

// ---- perpendicular

// Curve first: the line stands on the foot of the point and runs to the
// foot of the end; start point first: it drops from the start onto the
// curve. The rows follow the order.
TEST_F(LineCommand, PerpendicularsInBothOrders) {
    AddLine(0, 10, 100, 10);
    AddCircle(50, 60, 10);
    Start(kPerpendicular);
    EXPECT_EQ(Active().GetParameterCount(), 3);
    Click(30, 10);
    ASSERT_EQ(Type(Perp::kFootPoint, "40, 12"), 1);
    ASSERT_EQ(Type(Perp::kEndPoint, "70, 30"), 1);
    ExpectLine(LastLine(), 40, 10, 40, 30);
    EXPECT_EQ(Lines().size(), 2u);

    Choose(Perp::kCurveFirst, 1);
    ASSERT_EQ(Active().GetParameterCount(), 2);
    EXPECT_EQ(IndexOf(Perp::kStartPoint), 0);
    EXPECT_EQ(IndexOf(Perp::kCurveSecond), 1);
    ASSERT_EQ(Type(Perp::kStartPoint, "20, 50"), 1);
    Move(60, 10);  // hovering the curve previews the drop
    ASSERT_GT(view.GetOverlay(1).GetCount(), 0);
    ExpectBounds(PreviewBounds(), 20, 10, 20, 50);
    Click(60, 10);
    ExpectLine(LastLine(), 20, 50, 20, 10);
    ASSERT_EQ(Type(Perp::kStartPoint, "80, 60"), 1);
    Click(60, 60);  // the circle, on the side nearer the start
    ExpectLine(LastLine(), 80, 60, 60, 60);

    Choose(Perp::kStartPoint, 0);
    ASSERT_EQ(Active().GetParameterCount(), 3);
    EXPECT_EQ(IndexOf(Perp::kCurveFirst), 0);
    EXPECT_EQ(IndexOf(Perp::kFootPoint), 1);
    EXPECT_EQ(IndexOf(Perp::kEndPoint), 2);
}

// An end on the curve's tangent gives no line, and a curve deleted after
// it was picked leaves nothing to stand on: refused, nothing added.
TEST_F(LineCommand, APerpendicularThatCannotBeMadeIsRefused) {
    const RecordId curve = AddLine(0, 10, 100, 10);
    document.ClearUndoRedoHistory();
    Start(kPerpendicular);
    Click(30, 10);
    ASSERT_EQ(Type(Perp::kFootPoint, "40, 10"), 1);
    EXPECT_EQ(Type(Perp::kEndPoint, "70, 10"), 0);
    ASSERT_TRUE(document.DeleteFeature(curve));
    document.ClearUndoRedoHistory();
    EXPECT_EQ(Type(Perp::kEndPoint, "70, 30"), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(document.CanUndo());
}

}  // namespace
}  // namespace managertest
