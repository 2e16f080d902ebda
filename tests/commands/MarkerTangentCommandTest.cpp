// Point markers (at a point, relative to a base point, at crossings and at
// division points) and lines tangent to one or two curves, driven through
// the manager as the user gives the input.

#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace managertest {
namespace {

const QString kMarker = QStringLiteral("Talwick.Shape.PointMarker");
const QString kRelative = QStringLiteral("Talwick.Shape.RelativePointMarker");
const QString kIntersection = QStringLiteral("Talwick.Shape.IntersectionPointMarker");
const QString kDivision = QStringLiteral("Talwick.Shape.DivisionPointMarker");
const QString kTangent = QStringLiteral("Talwick.Shape.TangentLine");
const QString kTangent2 = QStringLiteral("Talwick.Shape.Tangent2Line");

class MarkerTangentCommand : public PaperCommandTest {
protected:
    void Choose(int index, int alternative) {
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, index, alternative), 1);
        ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), index), 1);
    }
    RecordId AddCircle(double x, double y, double radius, RecordId drawing = kNoRecord) {
        Circle2dFeature circle(TqGePnt2d(x, y), radius);
        circle.SetLayerID(layer);
        document.BeginUndoOperation();
        const RecordId id = document.AddFeature(&circle, drawing == kNoRecord ? paper : drawing, 1);
        document.EndUndoOperation();
        document.ClearUndoRedoHistory();
        return id;
    }
    std::vector<TqGePnt2d> MarkerPoints(RecordId drawing = kNoRecord) const {
        std::vector<TqGePnt2d> points;
        for (const PointMarker2dFeature* marker : All<PointMarker2dFeature>(drawing)) {
            points.push_back(marker->GetPoint());
        }
        return points;
    }
    // Clicked points land on the centre of the pixel (a quarter unit).
    static void ExpectPoints(const std::vector<TqGePnt2d>& actual,
                             const std::vector<TqGePnt2d>& expected, double tolerance = 1e-7) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_LT(actual[i].Distance(expected[i]), tolerance)
                << "#" << i << ": " << actual[i].X() << ", " << actual[i].Y();
        }
    }
    static void ExpectLine(const Line2dFeature* line, const TqGePnt2d& start, const TqGePnt2d& end,
                           double tolerance = 1e-7) {
        ASSERT_NE(line, nullptr);
        TqGePnt2d a;
        TqGePnt2d b;
        line->GetPoint(a, b);
        EXPECT_LT(a.Distance(start), tolerance) << a.X() << ", " << a.Y();
        EXPECT_LT(b.Distance(end), tolerance) << b.X() << ", " << b.Y();
    }
    double SettingSize() const { return document.GetPointMarkerSetting()->GetSize(); }
};

// A marker at each clicked or typed point, with the setting's size and the
// current layer, one undo step each; the marker follows the cursor.
TEST_F(MarkerTangentCommand, APointMarkerAtEachPoint) {
    ASSERT_TRUE(manager.StartCommand(kMarker));
    Move(40, 40);
    EXPECT_GT(view.GetOverlay(1).GetCount(), 0) << "the marker follows the cursor";
    EXPECT_TRUE(MarkerPoints().empty());
    ASSERT_EQ(Type("20, 30"), 1);
    Click(50, 60);
    ExpectPoints(MarkerPoints(), {{20, 30}, {50, 60}}, 0.25);
    for (const PointMarker2dFeature* marker : All<PointMarker2dFeature>()) {
        EXPECT_DOUBLE_EQ(marker->GetSize(), SettingSize());
        EXPECT_EQ(marker->GetLayerID(), layer);
    }
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(MarkerPoints().size(), 1u) << "one step per marker";
}

// Through a part shown at 1:2 the marker is twice as large in the part's
// units, so it keeps its size on the paper; so are the division markers.
TEST_F(MarkerTangentCommand, MarkersThroughAHalfScaleLayoutAreTwiceAsLarge) {
    const RecordId part = ShowPartAtHalfScale();
    ASSERT_TRUE(manager.StartCommand(kMarker));
    ASSERT_EQ(Type("10, 10"), 1);
    const auto markers = All<PointMarker2dFeature>(part);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_DOUBLE_EQ(markers[0]->GetSize(), 2 * SettingSize());
    ExpectPoints(MarkerPoints(part), {{10, 10}});

    manager.CancelAllCommands();
    ASSERT_TRUE(manager.StartCommand(kDivision));
    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type(2, "2"), 1);
    ASSERT_EQ(Type(1, "20, 0"), 1);
    const auto divided = All<PointMarker2dFeature>(part);
    ASSERT_EQ(divided.size(), 2u);
    EXPECT_DOUBLE_EQ(divided[1]->GetSize(), 2 * SettingSize());
    EXPECT_LT(divided[1]->GetPoint().Distance(TqGePnt2d(10, 0)), 1e-7);
}

// Offsets (10, -5) from (100, 100) give (110, 95); the distance replaces the
// y offset by a direction row (a point, or an angle) and back again.
TEST_F(MarkerTangentCommand, ARelativeMarkerByOffsetsOrByDistance) {
    ASSERT_TRUE(manager.StartCommand(kRelative));
    ASSERT_EQ(Type("100, 100"), 1);
    ASSERT_EQ(Type("10"), 1);
    ASSERT_EQ(Type("-5"), 1);
    ExpectPoints(MarkerPoints(), {{110, 95}});
    EXPECT_EQ(All<PointMarker2dFeature>()[0]->GetLayerID(), layer);

    Choose(1, 1);
    ASSERT_EQ(IndexOf(2), -1);
    ASSERT_EQ(IndexOf(4), 2);
    ASSERT_EQ(IndexOf(5), 2);
    EXPECT_EQ(Active().FindItemById(0)->GetBasePointItemId(), 4);
    ASSERT_EQ(Type(0, "0, 0"), 1);
    ASSERT_EQ(Type(3, "5"), 1);
    ASSERT_EQ(Type(4, "0, 30"), 1);
    Choose(2, 1);
    EXPECT_EQ(Active().FindItemById(0)->GetBasePointItemId(), kNoBasePointItem);
    ASSERT_EQ(Type(0, "10, 10"), 1);
    ASSERT_EQ(Type(3, "4"), 1);
    ASSERT_EQ(Type(5, "180"), 1);
    ExpectPoints(MarkerPoints(), {{110, 95}, {0, 5}, {6, 10}});

    Choose(1, 0);
    EXPECT_EQ(IndexOf(4), -1);
    EXPECT_EQ(IndexOf(2), 2) << "the y offset is back";
    EXPECT_EQ(Active().FindItemById(0)->GetBasePointItemId(), kNoBasePointItem);
}

// The markers of two crossing circles come in one undo step; a circle picked
// twice has no crossing with itself, nor have two circles apart: nothing is
// added and no step recorded.
TEST_F(MarkerTangentCommand, IntersectionMarkersOfTwoCurvesInOneStep) {
    AddCircle(30, 50, 10);
    AddCircle(42, 50, 10);
    AddCircle(80, 50, 5);
    ASSERT_TRUE(manager.StartCommand(kIntersection));
    Click(20, 50);
    Move(52, 50);
    EXPECT_GT(view.GetOverlay(1).GetCount(), 0) << "the markers under the cursor's curve";
    Click(52, 50);
    ExpectPoints(MarkerPoints(), {{36, 58}, {36, 42}});
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(MarkerPoints().empty()) << "both in one step";
    EXPECT_FALSE(document.CanUndo());
    ASSERT_EQ(Active().GetCurrentParameter(), 0) << "the command goes on";

    Click(20, 50);
    Click(20, 50);
    Click(20, 50);
    Click(85, 50);
    EXPECT_TRUE(MarkerPoints().empty());
    EXPECT_FALSE(document.CanUndo());
    EXPECT_EQ(Active().GetCurrentParameter(), 0);
}

// Divided by a count typed while the end point is asked for, the preview
// follows the cursor; by a pitch the remainder is left before the end. The
// count's default 0 divides nothing.
TEST_F(MarkerTangentCommand, DivisionMarkersByCountOrPitch) {
    ASSERT_TRUE(manager.StartCommand(kDivision));
    ASSERT_EQ(Type("0, 10"), 1);
    ASSERT_EQ(Type("40, 10"), 1);
    EXPECT_TRUE(MarkerPoints().empty()) << "a count of 0";
    EXPECT_FALSE(document.CanUndo());
    ASSERT_EQ(Active().GetCurrentParameter(), 0);

    ASSERT_EQ(Type("0, 10"), 1);
    ASSERT_EQ(Type(2, "4"), 1);
    Move(80, 10);
    EXPECT_GT(view.GetOverlay(1).GetCount(), 0);
    const QRectF bounds = PreviewBounds();
    EXPECT_NEAR(bounds.center().x(), 40, 2) << "markers at 20, 40 and 60";
    ASSERT_EQ(Type(1, "80, 10"), 1);
    ExpectPoints(MarkerPoints(), {{20, 10}, {40, 10}, {60, 10}});
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(MarkerPoints().empty());

    Choose(2, 1);
    ASSERT_EQ(Type(0, "0, 0"), 1);
    ASSERT_EQ(Type(1, "0, 10"), 1);
    ASSERT_EQ(Type(3, "3"), 1);
    ExpectPoints(MarkerPoints(), {{0, 3}, {0, 6}, {0, 9}});
}

// From a start point onto a circle of radius 10 about (60, 50): the touch
// nearest the pick, 60° either side of the line to the centre seen from
// (40, 50); curve first, the tangent at the picked point runs to the foot
// of the end point.
TEST_F(MarkerTangentCommand, ATangentLineFromAPointOrAtAPointOfTheCurve) {
    AddCircle(60, 50, 10);
    const double h = 10 * std::sin(std::acos(0.5));
    ASSERT_TRUE(manager.StartCommand(kTangent));
    EXPECT_EQ(Active().GetParameterCount(), 3);
    Click(50, 50);
    ASSERT_EQ(Type("50, 50"), 1);
    ASSERT_EQ(Type("48, 80"), 1);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectLine(Lines()[0], {50, 50}, {50, 80});

    Choose(0, 1);
    ASSERT_EQ(Active().GetParameterCount(), 2);
    EXPECT_EQ(IndexOf(1), 1);
    ASSERT_EQ(Type(3, "40, 50"), 1);
    Move(60, 40);
    EXPECT_GT(view.GetOverlay(1).GetCount(), 0) << "the tangent to the curve under the cursor";
    Click(55, 50 - h);
    ASSERT_EQ(Lines().size(), 2u);
    ExpectLine(Lines()[1], {40, 50}, {55, 50 - h});
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Lines().size(), 1u);

    // A start point inside the circle touches nothing.
    ASSERT_EQ(Type(3, "62, 50"), 1);
    Click(60, 60);
    EXPECT_EQ(Lines().size(), 1u);

    Choose(0, 0);
    EXPECT_EQ(IndexOf(2), 1);
    EXPECT_EQ(IndexOf(4), 2);
}

// A circle of radius 10 in a part placed at x 2 : y 1 is an ellipse on the
// paper with half axes 20 and 10; the tangent from (0, 0) on the paper
// touches it as drawn, where the line meets the ellipse once.
TEST_F(MarkerTangentCommand, ATangentTouchesACircleAsItIsDrawnOnThePaper) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PartDrawingLayout placed;
    placed.SetPaperID(paper);
    placed.SetDrawingID(part);
    placed.SetScale(2, 1, 1, 1, 1);
    placed.SetOrigin(TqGePnt2d(50, 50));
    ASSERT_NE(document.AddPartLayout(placed), kNoRecord);
    AddCircle(0, 0, 10, part);
    ASSERT_TRUE(manager.StartCommand(kTangent));
    Choose(0, 1);
    ASSERT_EQ(Type(3, "50, 80"), 1);
    Click(60, 50 + 10 * std::sin(std::acos(0.5)));  // on the ellipse's upper right
    const std::vector<const Line2dFeature*> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    TqGePnt2d start;
    TqGePnt2d touch;
    lines[0]->GetPoint(start, touch);
    // On the ellipse ((x - 50) / 20)² + ((y - 50) / 10)² = 1, and the line
    // along its tangent there.
    const double u = (touch.X() - 50) / 20;
    const double v = (touch.Y() - 50) / 10;
    EXPECT_NEAR(u * u + v * v, 1.0, 1e-6);
    EXPECT_NEAR((touch.X() - start.X()) * u / 20 + (touch.Y() - start.Y()) * v / 10, 0.0, 1e-6);
    EXPECT_GT(touch.X(), 50);
}

// Two circles of radius 5 fifty apart: the picks choose the outer tangent
// along their tops or an inner one; the same circle twice is refused.
TEST_F(MarkerTangentCommand, ATangentToTwoCirclesNearestThePicks) {
    AddCircle(20, 50, 5);
    AddCircle(70, 50, 5);
    ASSERT_TRUE(manager.StartCommand(kTangent2));
    Click(20, 55);
    Move(70, 55);
    EXPECT_GT(view.GetOverlay(1).GetCount(), 0);
    Click(70, 55);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectLine(Lines()[0], {20, 55}, {70, 55});

    Click(20, 55);
    Click(70, 45);
    ASSERT_EQ(Lines().size(), 2u);
    TqGePnt2d a;
    TqGePnt2d b;
    Lines()[1]->GetPoint(a, b);
    EXPECT_GT(a.Y(), 50);
    EXPECT_LT(b.Y(), 50);
    EXPECT_NEAR(a.Distance(TqGePnt2d(20, 50)), 5, 1e-7);
    EXPECT_NEAR((TqGePnt2d(45, 50) - a).Dot(a - TqGePnt2d(20, 50)), 0, 1e-6)
        << "the inner tangents cross halfway";

    Click(20, 55);
    Click(20, 45);
    EXPECT_EQ(Lines().size(), 2u) << "the same circle twice";
    EXPECT_EQ(Active().GetCurrentParameter(), 1) << "the second curve is asked for again";
}

}  // namespace
}  // namespace managertest
