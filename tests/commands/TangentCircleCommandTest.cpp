// Circles and arcs tangent to one, two or three picked curves, driven
// through the manager as the user picks and types: the candidates, the
// selection point that chooses among them, the mode rows of the circle
// tangent to one curve, and what is refused.

#include "commands/shape/CircleOfTangent2dCommand.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/view/OverlayList.h"
#include "platform/LoadResString.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace managertest {
namespace {

const QString kCircleOfTangent = QStringLiteral("Talwick.Shape.CircleOfTangent");
const QString kCircleOf2Tangent = QStringLiteral("Talwick.Shape.CircleOf2Tangent");
const QString kCircleOf3Tangent = QStringLiteral("Talwick.Shape.CircleOf3Tangent");
const QString kArcOfTangent = QStringLiteral("Talwick.Shape.ArcOfTangent");
const QString kArcOf2Tangent = QStringLiteral("Talwick.Shape.ArcOf2Tangent");
const QString kArcOf3Tangent = QStringLiteral("Talwick.Shape.ArcOf3Tangent");

class TangentCircleCommand : public PaperCommandTest {
protected:
    void Choose(int index, int alternative) {
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, index, alternative), 1);
        ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), index), 1);
    }
    std::vector<const Circle2dFeature*> Circles() const { return All<Circle2dFeature>(); }
    std::vector<const Arc2dFeature*> Arcs() const { return All<Arc2dFeature>(); }
    int PreviewCount() const { return view.GetOverlay(1).GetCount(); }
    void ShiftMove(double x, double y) {
        const QPointF client = view.ConvertPointWorldToClient(TqGePnt2d(x, y));
        manager.OnMouseMove(CommandManager::kShift,
                            QPoint(static_cast<int>(std::floor(client.x())),
                                   static_cast<int>(std::floor(client.y()))));
    }
    bool SaidNoSolution() const {
        return !frame.information.empty() && frame.information.back() == LoadResString(50900);
    }
    static void ExpectCircle(const Circle2dFeature* circle, double x, double y, double radius,
                             double tolerance = 1e-7) {
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->GetCenterPoint().Distance(TqGePnt2d(x, y)), 0.0, tolerance)
            << circle->GetCenterPoint().X() << ", " << circle->GetCenterPoint().Y();
        EXPECT_NEAR(circle->GetRadius(), radius, tolerance);
    }
};

// Two lines crossing at (50, 50) and a radius of 10 give one circle in each
// angle: nothing is added before the selection point is given, the preview
// meanwhile shows the candidate nearest to the cursor, and the candidate
// nearest to the selection point is added as one undo step with the current
// attributes; the command asks for the next first curve.
TEST_F(TangentCircleCommand, TwoCrossingLinesAndARadiusTakeTheCircleNearestTheSelection) {
    AddLine(10, 50, 90, 50);
    AddLine(50, 10, 50, 90);
    ASSERT_EQ(document.SetCurrentColorNo(4), 1);
    document.ClearUndoRedoHistory();
    ASSERT_TRUE(manager.StartCommand(kCircleOf2Tangent));
    Click(20, 50);
    Click(50, 80);
    Choose(2, 1);
    ASSERT_EQ(Type("10"), 1);
    EXPECT_TRUE(Circles().empty()) << "four candidates wait for the selection point";
    EXPECT_EQ(Active().GetCurrentParameter(), 3);
    Move(35, 65);
    EXPECT_EQ(PreviewCount(), 1);
    ExpectBounds(PreviewBounds(), 30, 50, 50, 70);
    Click(35, 35);
    ASSERT_EQ(Circles().size(), 1u);
    ExpectCircle(Circles()[0], 40, 40, 10);
    EXPECT_EQ(Circles()[0]->GetColorNo(), 4);
    EXPECT_EQ(Circles()[0]->GetLayerID(), layer);
    EXPECT_EQ(Active().GetCurrentParameter(), 0) << "repeats";

    // Through a point instead: tangent to both lines through (60, 55).
    Click(20, 50);
    Click(50, 80);
    Choose(2, 0);
    ASSERT_EQ(Type("60, 55"), 1);
    Click(70, 60);
    ASSERT_EQ(Circles().size(), 2u);
    const Circle2dFeature* through = Circles()[1];
    const TqGePnt2d centre = through->GetCenterPoint();
    EXPECT_NEAR(centre.X() - 50, through->GetRadius(), 1e-7);
    EXPECT_NEAR(centre.Y() - 50, through->GetRadius(), 1e-7);
    EXPECT_NEAR(centre.Distance(TqGePnt2d(60, 55)), through->GetRadius(), 1e-7);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Circles().size(), 1u) << "one undo step per circle";
}

// The circle tangent to one curve switches its mode on the second row: the
// two-point mode adds the second point before the selection point, the
// point-and-radius mode a radius in its place, the centre mode neither.
// Each mode draws its circle tangent to the line y = 20; a line is touched
// beyond its ends too.
TEST_F(TangentCircleCommand, ACircleTangentToOneCurveByCentreTwoPointsOrPointAndRadius) {
    AddLine(10, 20, 30, 20);
    using Self = CircleOfTangent2dCommand;
    ASSERT_TRUE(manager.StartCommand(kCircleOfTangent));
    EXPECT_EQ(Active().GetParameterCount(), 3);
    Click(20, 20);
    ASSERT_EQ(Type("60, 50"), 1);
    ASSERT_EQ(Circles().size(), 1u);
    ExpectCircle(Circles()[0], 60, 50, 30);

    Choose(1, 1);
    ASSERT_EQ(Active().GetParameterCount(), 4);
    EXPECT_EQ(IndexOf(Self::kSecondPoint), 2);
    EXPECT_EQ(IndexOf(Self::kSelectionPoint), 3);
    Choose(1, 2);
    ASSERT_EQ(Active().GetParameterCount(), 4);
    EXPECT_EQ(IndexOf(Self::kSecondPoint), -1);
    EXPECT_EQ(IndexOf(Self::kRadius), 2);
    Choose(1, 1);
    ASSERT_EQ(manager.SetCurrentParameter(&Active(), 0), 1);
    Click(20, 20);
    ASSERT_EQ(Type("40, 40"), 1);
    ASSERT_EQ(Type("60, 40"), 1);
    ASSERT_EQ(Circles().size(), 2u) << "one circle: both points lie on one side";
    ExpectCircle(Circles()[1], 50, 32.5, 12.5);

    Choose(1, 2);
    ASSERT_EQ(manager.SetCurrentParameter(&Active(), 0), 1);
    Click(20, 20);
    ASSERT_EQ(Type("50, 40"), 1);
    ASSERT_EQ(Type("10"), 1);
    ASSERT_EQ(Circles().size(), 3u);
    ExpectCircle(Circles()[2], 50, 30, 10);

    Choose(1, 0);
    EXPECT_EQ(Active().GetParameterCount(), 3);
    EXPECT_EQ(IndexOf(Self::kSelectionPoint), 2);
}

// Where no circle fits, nothing is added, the status bar says why and the
// command waits for new input: a centre on a circle's own centre, parallel
// lines closer than the diameter, a zero radius, a point too far for the
// radius.
TEST_F(TangentCircleCommand, NoTangentCircleIsRefusedWithAReason) {
    Circle2dFeature ring(TqGePnt2d(50, 50), 20);
    ring.SetLayerID(layer);
    AddToPaper(ring);
    AddLine(10, 10, 90, 10);
    AddLine(10, 16, 90, 16);
    document.ClearUndoRedoHistory();
    const size_t before = Circles().size();

    ASSERT_TRUE(manager.StartCommand(kCircleOfTangent));
    Click(70, 50);
    frame.information.clear();
    Type("50, 50");
    EXPECT_TRUE(SaidNoSolution()) << "concentric";

    struct Case {
        const char* what;
        const char* radius;
    };
    for (const Case& c : {Case{"apart less than the diameter", "4"}, Case{"zero radius", "0"}}) {
        SCOPED_TRACE(c.what);
        Start("Talwick.Shape.CircleOf2Tangent");
        Click(20, 10);
        Click(20, 16);
        Choose(2, 1);
        frame.information.clear();
        Type(c.radius);
        EXPECT_EQ(Circles().size(), before);
        if (c.radius[0] != '0') {
            EXPECT_TRUE(SaidNoSolution());
        }
    }
    Start("Talwick.Shape.CircleOf2Tangent");
    Click(20, 10);
    Click(20, 16);
    Choose(2, 1);
    Type("3");
    ASSERT_EQ(Circles().size(), before) << "a whole row of circles fits between the lines";
    EXPECT_TRUE(SaidNoSolution());

    Start("Talwick.Shape.ArcOfTangent");
    Click(20, 10);
    ASSERT_EQ(Type("50, 90"), 1);
    Choose(2, 1);
    frame.information.clear();
    Type("5");
    EXPECT_TRUE(SaidNoSolution()) << "the point lies beyond the diameter";
    EXPECT_EQ(Arcs().size(), 0u);
    EXPECT_FALSE(document.CanUndo());
}

// An arc tangent to two curves needs two different ones: the same line twice
// shows no preview and the second pick is not taken. Two crossing lines give
// arcs both ways round each circle; the selection point chooses.
TEST_F(TangentCircleCommand, AnArcBetweenTwoCurvesNeedsTwoDifferentOnes) {
    AddLine(10, 50, 90, 50);
    AddLine(50, 10, 50, 90);
    document.ClearUndoRedoHistory();
    ASSERT_TRUE(manager.StartCommand(kArcOf2Tangent));
    Click(20, 50);
    Move(30, 50);
    EXPECT_EQ(PreviewCount(), 0);
    Click(30, 50);
    EXPECT_EQ(Active().GetCurrentParameter(), 1) << "the second curve is asked for again";
    EXPECT_TRUE(Active().IsParameterEmpty(1));
    EXPECT_TRUE(Arcs().empty());

    Start("Talwick.Shape.ArcOf2Tangent");
    Click(20, 50);
    Click(50, 80);
    Choose(2, 1);
    ASSERT_EQ(Type("10"), 1);
    Move(66, 66);
    EXPECT_EQ(PreviewCount(), 1);
    Click(67, 67);
    ASSERT_EQ(Arcs().size(), 1u);
    const Arc2dFeature* arc = Arcs()[0];
    EXPECT_NEAR(arc->GetCenterPoint().Distance(TqGePnt2d(60, 60)), 0.0, 1e-7);
    EXPECT_NEAR(arc->GetRadius(), 10, 1e-7);
    EXPECT_NEAR(arc->GetStartPoint().Distance(TqGePnt2d(60, 50)), 0.0, 1e-7);
    EXPECT_NEAR(arc->GetEndPoint().Distance(TqGePnt2d(50, 60)), 0.0, 1e-7);
}

// Three sides of a triangle admit the incircle and three excircles: the
// preview shows the one the cursor is nearest to, with Shift all four; the
// selection point takes the incircle. The arc tangent to one curve runs from
// its first point past the touch to the second.
TEST_F(TangentCircleCommand, ThreeCurvesAndArcsOnOne) {
    AddLine(20, 20, 80, 20);
    AddLine(20, 20, 20, 80);
    AddLine(80, 20, 20, 80);
    document.ClearUndoRedoHistory();
    ASSERT_TRUE(manager.StartCommand(kCircleOf3Tangent));
    Click(50, 20);
    Click(20, 50);
    Click(50, 50);
    EXPECT_TRUE(Circles().empty());
    Move(35, 35);
    EXPECT_EQ(PreviewCount(), 1);
    ShiftMove(35, 35);
    EXPECT_EQ(PreviewCount(), 4);
    Click(35, 35);
    ASSERT_EQ(Circles().size(), 1u);
    const double r = 60 - 60 / std::sqrt(2.0);  // (a + b - c) / 2
    ExpectCircle(Circles()[0], 20 + r, 20 + r, r);

    // Without the circle, whose outline lies near the picks.
    ASSERT_TRUE(document.Undo());
    Start("Talwick.Shape.ArcOf3Tangent");
    Click(50, 20);
    Click(20, 50);
    Click(50, 50);
    Click(35, 35);
    ASSERT_EQ(Arcs().size(), 1u);
    EXPECT_NEAR(Arcs()[0]->GetRadius(), r, 1e-7);
    EXPECT_NEAR(Arcs()[0]->GetStartPoint().Distance(TqGePnt2d(20 + r, 20)), 0.0, 1e-7);
    EXPECT_NEAR(Arcs()[0]->GetEndPoint().Distance(TqGePnt2d(50, 50)), 0.0, 1e-7);

    Start("Talwick.Shape.ArcOfTangent");
    Click(50, 20);
    ASSERT_EQ(Type("40, 30"), 1);
    ASSERT_EQ(Type("60, 30"), 1);
    const std::vector<const Arc2dFeature*> arcs = Arcs();
    ASSERT_EQ(arcs.size(), 2u) << "one circle: both points lie on one side";
    EXPECT_NEAR(arcs[1]->GetCenterPoint().Distance(TqGePnt2d(50, 30)), 0.0, 1e-7);
    EXPECT_NEAR(arcs[1]->GetStartPoint().Distance(TqGePnt2d(40, 30)), 0.0, 1e-7);
    EXPECT_NEAR(arcs[1]->GetEndPoint().Distance(TqGePnt2d(60, 30)), 0.0, 1e-7);
}

}  // namespace
}  // namespace managertest
