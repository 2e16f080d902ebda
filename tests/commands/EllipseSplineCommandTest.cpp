// Ellipses, elliptic arcs and B-spline curves as the user draws them from
// the Shape menu: typed and clicked values, the previews that follow the
// cursor, one undo step per shape, and the input that is refused.

#include "commands/shape/BSplineCurve2dCommand.h"
#include "commands/shape/EllipseArc2dCommand.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/view/OverlayList.h"
#include "platform/LoadResString.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace managertest {
namespace {

class EllipseSplineCommand : public PaperCommandTest {
protected:
    void Choose(int index, int alternative) {
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, index, alternative), 1);
        ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), index), 1);
    }
    std::vector<const Ellipse2dFeature*> Ellipses() const { return All<Ellipse2dFeature>(); }
    std::vector<const EllipseArc2dFeature*> EllipseArcs() const {
        return All<EllipseArc2dFeature>();
    }
    std::vector<const BSplineCurve2dFeature*> Splines() const {
        return All<BSplineCurve2dFeature>();
    }
    bool Said(unsigned id) const {
        return !frame.information.empty() && frame.information.back() == LoadResString(id);
    }
    int PreviewCount() const { return view.GetOverlay(1).GetCount(); }
    static void ExpectEllipse(const EllipseBase2dFeature* ellipse, double x, double y, double major,
                              double minor, double angle) {
        ASSERT_NE(ellipse, nullptr);
        EXPECT_NEAR(ellipse->GetCenterPoint().Distance(TqGePnt2d(x, y)), 0.0, 1e-7);
        EXPECT_NEAR(ellipse->GetMajorRadius(), major, 1e-7);
        EXPECT_NEAR(ellipse->GetMinorRadius(), minor, 1e-7);
        EXPECT_NEAR(ellipse->GetAngle(), angle, 1e-7);
    }
    static double DistanceToSpline(const BSplineCurve2dFeature& spline, const TqGePnt2d& point) {
        TqGeBSplineCurve2d curve;
        TqProjectPointOnCurve2d projection;
        if (!spline.GetCurve(curve)) {
            return std::numeric_limits<double>::infinity();
        }
        // The ends are no feet of a point on them.
        const double toEnds =
            std::min(curve.StartPoint().Distance(point), curve.EndPoint().Distance(point));
        if (!projection.Init(point, curve) || projection.NbPoints() == 0) {
            return toEnds;
        }
        return std::min(toEnds, projection.LowerDistance());
    }
};

// Radii typed or given by points in any direction, the rotation typed or
// toward a point: the first radius lies along the rotation. Each ellipse is
// one undo step with the current attributes, equal radii make one too, and
// the command asks for the next centre.
TEST_F(EllipseSplineCommand, AnEllipseFromItsCentreRadiiAndRotation) {
    ASSERT_EQ(document.SetCurrentColorNo(3), 1);
    document.ClearUndoRedoHistory();
    Start("Talwick.Shape.Ellipse");
    ASSERT_EQ(Type("50, 50"), 1);
    Move(70, 50);
    EXPECT_EQ(PreviewCount(), 1) << "a circle through the cursor";
    ExpectBounds(PreviewBounds(), 30, 30, 70, 70);
    ASSERT_EQ(Type("50, 30"), 1);  // 20 from the centre, straight down
    Move(50, 60);
    ExpectBounds(PreviewBounds(), 30, 40, 70, 60);  // the outline passes through the cursor
    Choose(2, 1);
    ASSERT_EQ(Type("10"), 1);
    ASSERT_EQ(Type("60, 60"), 1);
    ASSERT_EQ(Ellipses().size(), 1u);
    ExpectEllipse(Ellipses()[0], 50, 50, 20, 10, 45);
    EXPECT_EQ(Ellipses()[0]->GetColorNo(), 3);
    EXPECT_EQ(Ellipses()[0]->GetLayerID(), layer);
    EXPECT_EQ(Active().GetCurrentParameter(), 0);

    Choose(1, 1);
    ASSERT_EQ(manager.SetCurrentParameter(&Active(), 0), 1);
    ASSERT_EQ(Type("20, 20"), 1);
    ASSERT_EQ(Type("5"), 1);
    ASSERT_EQ(Type("15"), 1);
    Choose(3, 1);
    ASSERT_EQ(Type("30"), 1);
    ASSERT_EQ(Ellipses().size(), 2u);
    ExpectEllipse(Ellipses()[1], 20, 20, 15, 5, 120);

    ASSERT_EQ(Type("20, 20"), 1);
    ASSERT_EQ(Type("8"), 1);
    ASSERT_EQ(Type("8"), 1);
    ASSERT_EQ(Type("0"), 1);
    ASSERT_EQ(Ellipses().size(), 3u) << "equal radii";
    ExpectEllipse(Ellipses()[2], 20, 20, 8, 8, 0);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Ellipses().size(), 2u);
}

// A rotation point on the centre gives no direction and a zero radius no
// ellipse: both are refused with their reason and add nothing.
TEST_F(EllipseSplineCommand, AnEllipseRefusesARotationOnTheCentreAndAZeroRadius) {
    Start("Talwick.Shape.Ellipse");
    ASSERT_EQ(Type("50, 50"), 1);
    ASSERT_EQ(Type("70, 50"), 1);
    ASSERT_EQ(Type("50, 60"), 1);
    frame.information.clear();
    Type("50, 50");
    EXPECT_TRUE(Said(50902));

    Start("Talwick.Shape.Ellipse");
    ASSERT_EQ(Type("50, 50"), 1);
    Choose(1, 1);
    ASSERT_EQ(manager.SetCurrentParameter(&Active(), 1), 1);
    Type("0");
    Type("50, 60");
    frame.information.clear();
    Type("60, 50");
    EXPECT_TRUE(Said(50903));
    EXPECT_TRUE(Ellipses().empty());
    EXPECT_FALSE(document.CanUndo());
}

// The elliptic arc shows its whole ellipse until a start is given, then the
// arc to the cursor; ends by angle, by point and by a picked line; ends
// that coincide (0° to 360°) are refused with their reason.
TEST_F(EllipseSplineCommand, AnEllipticArcBetweenItsEnds) {
    using Self = EllipseArc2dCommand;
    AddLine(30, 20, 30, 80);
    document.ClearUndoRedoHistory();
    Start("Talwick.Shape.EllipseArc");
    ASSERT_EQ(Type("50, 50"), 1);
    ASSERT_EQ(Type("70, 50"), 1);
    ASSERT_EQ(Type("50, 60"), 1);
    ASSERT_EQ(Type("60, 50"), 1);
    Move(80, 90);
    EXPECT_EQ(PreviewCount(), 1);
    ExpectBounds(PreviewBounds(), 30, 40, 70, 60);
    Choose(4, 1);
    ASSERT_EQ(Type(Self::kStartAngle, "90"), 1);
    Move(20, 49);
    EXPECT_EQ(PreviewCount(), 1);
    ExpectBounds(PreviewBounds(), 30, 50, 50, 60);  // the quarter to the left
    Click(20, 50);
    ASSERT_EQ(EllipseArcs().size(), 1u);
    const EllipseArc2dFeature* quarter = EllipseArcs()[0];
    ExpectEllipse(quarter, 50, 50, 20, 10, 0);
    EXPECT_NEAR(quarter->GetStartPoint().Distance(TqGePnt2d(50, 60)), 0.0, 1e-7);
    EXPECT_NEAR(quarter->GetEndPoint().Distance(TqGePnt2d(30, 50)), 0.0, 1e-7);

    // From the x axis to the line x = 30, picked below the centre.
    ASSERT_EQ(Type("50, 50"), 1);
    ASSERT_EQ(Type("70, 50"), 1);
    ASSERT_EQ(Type("50, 60"), 1);
    ASSERT_EQ(Type("60, 50"), 1);
    ASSERT_EQ(Type(Self::kStartAngle, "0"), 1);
    Choose(5, 2);
    Click(30, 30);
    ASSERT_EQ(EllipseArcs().size(), 2u);
    EXPECT_NEAR(EllipseArcs()[1]->GetEndPoint().Distance(TqGePnt2d(30, 50)), 0.0, 1e-6)
        << "the line touches the ellipse's left end";

    Choose(5, 1);
    ASSERT_EQ(manager.SetCurrentParameter(&Active(), 0), 1);
    ASSERT_EQ(Type("50, 50"), 1);
    ASSERT_EQ(Type("70, 50"), 1);
    ASSERT_EQ(Type("50, 60"), 1);
    ASSERT_EQ(Type("60, 50"), 1);
    ASSERT_EQ(Type(Self::kStartAngle, "0"), 1);
    frame.information.clear();
    Type(Self::kEndAngle, "360");
    EXPECT_TRUE(Said(50904)) << "a sweep of 360°";
    EXPECT_EQ(EllipseArcs().size(), 2u);
}

// Control points: two points make a curve at once (the preview shows the
// points joined until there are four); a closed curve refuses two points,
// says why, keeps the sequence open and the closed choice. Through points:
// the curve passes every point, a closed one returns to its first, also
// through a thousand points; each identifier keeps its own choice.
TEST_F(EllipseSplineCommand, BSplinesOnControlPointsOrThroughPoints) {
    using Self = BSplineCurve2dCommand;
    Start("Talwick.Shape.BSplineCurve");
    Click(10, 10);
    Move(30, 10);
    EXPECT_EQ(PreviewCount(), 1);
    Click(30, 10);
    manager.OnEnterKey();
    ASSERT_EQ(Splines().size(), 1u);
    EXPECT_EQ(Splines()[0]->GetPointSize(), 2);

    ASSERT_EQ(ChooseOption(Self::kClosure, Self::kClosed), 1);
    ASSERT_EQ(Type("10, 50"), 1);
    ASSERT_EQ(Type("30, 50"), 1);
    frame.information.clear();
    manager.OnEnterKey();
    EXPECT_TRUE(Said(50905));
    EXPECT_EQ(Splines().size(), 1u);
    ASSERT_EQ(Type("20, 70"), 1);
    manager.OnEnterKey();
    ASSERT_EQ(Splines().size(), 2u);
    EXPECT_TRUE(Splines()[1]->IsClosed());
    EXPECT_EQ(Splines()[1]->GetPointSize(), 3);
    const auto* closure = dynamic_cast<const ListParameterItem*>(Active().FindItemById(0));
    ASSERT_NE(closure, nullptr);
    EXPECT_EQ(closure->GetSelectedIndex(), Self::kClosed) << "the choice stays";

    Start("Talwick.Shape.BSplineCurveOfInterpolatePoints");
    const auto* other = dynamic_cast<const ListParameterItem*>(Active().FindItemById(0));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetSelectedIndex(), Self::kOpen) << "its own choice";
    Click(10, 80);
    Move(40, 80);
    EXPECT_EQ(PreviewCount(), 1) << "a curve from the first point";
    const TqGePnt2d through[] = {{10, 80}, {40, 90}, {70, 80}};
    for (const TqGePnt2d& point : through) {
        if (&point != &through[0]) {
            ASSERT_EQ(
                Type(QStringLiteral("%1, %2").arg(point.X()).arg(point.Y()).toUtf8().constData()),
                1);
        }
    }
    manager.OnEnterKey();
    ASSERT_EQ(Splines().size(), 3u);
    for (const TqGePnt2d& point : through) {
        EXPECT_LT(DistanceToSpline(*Splines()[2], point), point.X() == 10 ? 0.5 : 1e-7);
    }

    ASSERT_EQ(ChooseOption(Self::kClosure, Self::kClosed), 1);
    for (int i = 0; i < 1000; ++i) {
        const double turn = i * 2 * std::acos(-1.0) / 1000;
        ASSERT_EQ(Type(QStringLiteral("%1, %2")
                           .arg(50 + 40 * std::cos(turn), 0, 'f', 9)
                           .arg(50 + 30 * std::sin(turn), 0, 'f', 9)
                           .toUtf8()
                           .constData()),
                  1);
    }
    manager.OnEnterKey();
    ASSERT_EQ(Splines().size(), 4u);
    EXPECT_TRUE(Splines()[3]->IsClosed());
    EXPECT_LT(DistanceToSpline(*Splines()[3], {90, 50}), 1e-6);
    EXPECT_LT(DistanceToSpline(*Splines()[3], {50, 20}), 1e-6);
    EXPECT_EQ(All<BSplineCurve2dFeature>().size(), 4u);
}

}  // namespace
}  // namespace managertest
