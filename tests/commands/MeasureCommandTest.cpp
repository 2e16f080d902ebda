// The measure commands as the user drives them through the manager, each
// result caught where the frame would show it in the measure result
// dialog: lengths between points, along points and of features; angles in
// their four modes; areas of polygons, circles and of the region around a
// point (arcs, islands, open boundaries, the division count); coordinates
// from the user origin, and the user origin command itself. Nothing here
// changes the document but the user origin.

#include "commands/framework/CommandParameter.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/MeasureResult.h"
#include "commands/modify/MeasureAngle2dCommand.h"
#include "commands/modify/MeasureArea2dCommand.h"
#include "commands/modify/MeasureLength2dCommand.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/RegionCommandFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace managertest {
namespace {

constexpr unsigned kIdMeasureCoordinates = 34732;
constexpr unsigned kIdMeasureLength = 34733;
constexpr unsigned kIdMeasureAngle = 34734;
constexpr unsigned kIdMeasureArea = 34735;
constexpr unsigned kIdUserOrigin = 34345;
constexpr unsigned kIdsPolygonCrosses = 11065;
constexpr unsigned kIdsNoRegion = 11066;

using Length = MeasureLength2dCommand;
using Angle = MeasureAngle2dCommand;
using Area = MeasureArea2dCommand;

// The main frame of ManagerTest, recording what would show in the measure
// result dialog; its progress display can cancel every report, as after Esc.
class MeasureFrame : public Frame {
public:
    int RunMeasureResultDialog(const MeasureResult& result) override {
        results.push_back(result);
        return platform::kIdOk;
    }
    NotifyProgressFunction GetNotifyProgressFunction(void*& userData) override {
        if (!cancelSearch) {
            userData = nullptr;
            return nullptr;
        }
        userData = this;
        return [](NotifyProgressInfo*, void*) -> std::int32_t { return 0; };
    }
    std::vector<MeasureResult> results;
    bool cancelSearch = false;
};

class MeasureCommand : public RegionCommandTest {
protected:
    MeasureCommand() {
        manager.SetNotifyTarget(&measureFrame);
        view.SetWorldSpace(TqGePnt2d(-20, -20), TqGePnt2d(140, 140));
        document.SetLengthUnitFormatType(0);
        document.SetDistancePrecision(3);
        document.ClearUndoRedoHistory();
    }
    ~MeasureCommand() override { manager.SetNotifyTarget(&frame); }

    void Start(unsigned id) {
        ASSERT_TRUE(manager.StartCommandById(id));
        measureFrame.results.clear();
    }
    int Point(int parameter, double x, double y) {
        return manager.SetPointValue(parameter, TqGePnt2d(x, y), false, false);
    }
    int Pick(int parameter, RecordId feature, double x, double y, RecordId layout = kNoRecord) {
        return manager.SetFeatureValue(parameter,
                                       FeatureLayout(feature, layout == kNoRecord ? self : layout),
                                       TqGePnt2d(x, y), true);
    }
    // The one result shown since the last look.
    MeasureResult Shown() {
        EXPECT_EQ(measureFrame.results.size(), 1u);
        const MeasureResult result =
            measureFrame.results.empty() ? MeasureResult() : measureFrame.results.back();
        measureFrame.results.clear();
        return result;
    }
    bool NothingShown() const { return measureFrame.results.empty(); }
    // A feature selected by one click at the point, as the idle selection
    // makes it.
    void SelectSingly(RecordId feature, double x, double y, bool replace = true) {
        document.GetSelectionManager()->SelectFeatures({FeatureLayout(feature, self)},
                                                       SelectionManager::kShapePoint,
                                                       TqArrayOfGePnt2d{{x, y}}, replace, 1);
    }

    RecordId AddPolyline(std::initializer_list<TqGePnt2d> points) {
        Polyline2dFeature polyline;
        polyline.SetPointArray(TqArrayOfGePnt2d(points));
        polyline.SetLayerID(layer);
        return document.AddFeature(&polyline, paper, 1);
    }

    MeasureFrame measureFrame;
};

// ---- length

TEST_F(MeasureCommand, LengthBetweenTwoPointsInTheDocumentsFormat) {
    document.SetLengthUnitFormatType(2);
    document.SetDistancePrecision(4);
    document.ClearUndoRedoHistory();
    Start(kIdMeasureLength);
    ASSERT_EQ(Active().GetParameterCount(), 2) << "start and end point";
    EXPECT_EQ(Point(0, 10, 10), 1);
    EXPECT_TRUE(NothingShown());
    EXPECT_EQ(Point(1, 13, 14), 1);
    const MeasureResult shown = Shown();
    EXPECT_EQ(shown.mode, MeasureResult::kLength);
    EXPECT_DOUBLE_EQ(shown.length, 5.0);
    EXPECT_DOUBLE_EQ(shown.dx, 3.0);
    EXPECT_DOUBLE_EQ(shown.dy, 4.0);
    EXPECT_EQ(shown.lengthUnitFormat, 2);
    EXPECT_EQ(shown.precision, 4);
    EXPECT_EQ(manager.GetActiveCommand(), &Active()) << "waits for the next measurement";
    EXPECT_TRUE(Active().IsParameterEmpty(0));

    // Coincident points measure 0; they only have no preview line.
    EXPECT_EQ(Point(0, 20, 20), 1);
    EXPECT_EQ(Point(1, 20, 20), 1);
    EXPECT_DOUBLE_EQ(Shown().length, 0.0);
    EXPECT_FALSE(document.CanUndo()) << "measuring changes nothing";
}

TEST_F(MeasureCommand, LengthAlongPointsOnceTheSequenceIsFinished) {
    Start(kIdMeasureLength);
    Choose(0, 1);
    ASSERT_EQ(Active().GetParameterCount(), 1) << "the end point row goes";
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(0, 0), false, false, false), 1);
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(3, 4), false, false, false), 1);
    EXPECT_TRUE(NothingShown());
    EXPECT_EQ(Active().GetTemporaryPoints().Length(), 2) << "the points so far snap";
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(3, 10), true, false, false), 1);
    const MeasureResult shown = Shown();
    EXPECT_DOUBLE_EQ(shown.length, 11.0);
    EXPECT_DOUBLE_EQ(shown.dx, 3.0);
    EXPECT_DOUBLE_EQ(shown.dy, 10.0);

    // One point finished with Enter is no path: nothing shows, it waits.
    EXPECT_EQ(EnterPoints(0, {TqGePnt2d(5, 5)}), 1);
    EXPECT_TRUE(NothingShown());
    EXPECT_EQ(manager.GetActiveCommand(), &Active());

    // Back to two points: the end point row comes back.
    Choose(0, 0);
    ASSERT_EQ(Active().GetParameterCount(), 2);
    EXPECT_NE(Active().FindItemById(Length::kEndPoint), nullptr);
}

TEST_F(MeasureCommand, LengthOfAFeatureAsTheActiveLayoutShowsIt) {
    const RecordId polyline = AddPolyline({{0, 0}, {4, 0}, {4, 3}});
    const RecordId circle = AddCircle(50, 50, 5);
    Start(kIdMeasureLength);
    Choose(0, 2);
    EXPECT_EQ(Pick(0, polyline, 2, 0), 1);
    MeasureResult shown = Shown();
    EXPECT_DOUBLE_EQ(shown.length, 7.0) << "the whole polyline";
    EXPECT_DOUBLE_EQ(shown.dx, 4.0);
    EXPECT_DOUBLE_EQ(shown.dy, 3.0);
    EXPECT_EQ(Pick(0, circle, 55, 50), 1);
    shown = Shown();
    EXPECT_NEAR(shown.length, 10 * TqGe::kPi, 1e-9);
    EXPECT_DOUBLE_EQ(shown.dx, 0.0) << "a closed curve ends where it starts";

    // A paper line measured while a half-scale part layout is active: in
    // that layout's units it is twice as long.
    const RecordId line = AddLine(10, 10, 20, 10);
    manager.CancelAllCommands();
    ShowPartAtHalfScale();
    Start(kIdMeasureLength);
    EXPECT_EQ(Pick(0, line, 15, 10, self), 1);
    EXPECT_NEAR(Shown().length, 20.0, 1e-9);
}

TEST_F(MeasureCommand, ALengthPreselectedSinglyIsMeasuredAtOnceAndEnds) {
    const RecordId line = AddLine(10, 10, 40, 50);
    SelectSingly(line, 20, 23.3);
    ASSERT_TRUE(manager.StartCommandById(kIdMeasureLength));
    const MeasureResult shown = Shown();
    EXPECT_DOUBLE_EQ(shown.length, 50.0);
    EXPECT_DOUBLE_EQ(shown.dx, 30.0);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "ended after the preselection";
    // The command kept the feature mode, without its end point row.
    Length* command = static_cast<Length*>(
        manager.GetOrCreateCommand(CommandManager::GetCommandIdentifier(kIdMeasureLength)));
    EXPECT_EQ(command->GetCurrentItemId(0), Length::kFeature);
    EXPECT_EQ(command->GetParameterCount(), 1);
}

TEST_F(MeasureCommand, ARefusedPreselectionKeepsTheLengthMode) {
    PointMarker2dFeature marker(TqGePnt2d(30, 30));
    marker.SetLayerID(layer);
    const RecordId id = document.AddFeature(&marker, paper, 1);
    SelectSingly(id, 30, 30);
    ASSERT_TRUE(manager.StartCommandById(kIdMeasureLength));
    EXPECT_TRUE(NothingShown());
    EXPECT_EQ(Active().GetCurrentItemId(0), Length::kStartPoint) << "still two points";
    ASSERT_EQ(Active().GetParameterCount(), 2);
    EXPECT_EQ(Point(0, 0, 0), 1);
    EXPECT_EQ(Point(1, 0, 7), 1);
    EXPECT_DOUBLE_EQ(Shown().length, 7.0);
}

TEST_F(MeasureCommand, ModeChangesAskAValidRow) {
    Start(kIdMeasureLength);
    EXPECT_THROW(Active().CanChangeItemTo(5, 0), std::out_of_range);
    EXPECT_FALSE(Active().CanChangeItemTo(0, 0)) << "already current";
    EXPECT_FALSE(Active().CanChangeItemTo(1, 0)) << "the end point has no other";
    manager.CancelAllCommands();
    Start(kIdMeasureArea);
    EXPECT_THROW(Active().CanChangeItemTo(1, 0), std::out_of_range);
    manager.CancelAllCommands();
    Start(kIdMeasureCoordinates);
    EXPECT_THROW(Active().CanChangeItemTo(-1, 0), std::out_of_range);
}

// ---- angle

TEST_F(MeasureCommand, AngleOfTwoPointsAndAtAVertex) {
    document.SetAngleUnitFormatType(1);
    document.SetAnglePrecision(2);
    Start(kIdMeasureAngle);
    EXPECT_EQ(Point(0, 10, 10), 1);
    EXPECT_EQ(Point(1, 0, 0), 1);
    MeasureResult shown = Shown();
    EXPECT_EQ(shown.mode, MeasureResult::kAngle);
    EXPECT_NEAR(shown.angle, 225.0, 1e-9);
    EXPECT_EQ(shown.angleUnitFormat, 1);
    EXPECT_EQ(shown.precision, 2);
    // Coincident points are refused: nothing shows and the point stays out.
    EXPECT_EQ(Point(0, 5, 5), 1);
    EXPECT_EQ(Point(1, 5, 5), 0);
    EXPECT_TRUE(NothingShown());
    EXPECT_TRUE(Active().IsParameterEmpty(1));

    manager.CancelAllCommands();
    Start(kIdMeasureAngle);
    Choose(0, 1);
    ASSERT_EQ(Active().GetParameterCount(), 3) << "vertex and two arm points";
    const int first = IndexOf(Angle::kFirstArmPoint);
    const int second = IndexOf(Angle::kSecondPoint);
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        EXPECT_EQ(Point(0, 0, 0), 1);
        EXPECT_EQ(Point(swapped ? second : first, 10, 0), 1);
        EXPECT_EQ(Point(swapped ? first : second, 0, 10), 1);
        // The other side of the corner when the arms change places.
        EXPECT_NEAR(Shown().angle, swapped ? 270.0 : 90.0, 1e-9);
    }
    EXPECT_EQ(Point(0, 0, 0), 1);
    EXPECT_EQ(Point(first, 0, 0), 1);
    EXPECT_EQ(Point(second, 5, 5), 0) << "an arm point on the vertex";
    EXPECT_TRUE(NothingShown());

    // Back to two points: exactly the point and the end point rows.
    Choose(0, 0);
    ASSERT_EQ(Active().GetParameterCount(), 2);
    EXPECT_EQ(Active().GetCurrentItemId(1), Angle::kSecondPoint);
}

TEST_F(MeasureCommand, AngleOfOneFeatureAndBetweenTwo) {
    const RecordId polyline = AddPolyline({{0, 0}, {10, 0}, {10, 10}});
    const RecordId xAxis = AddLine(20, 20, 60, 20);
    const RecordId diagonal = AddLine(20, 20, 60, 60);
    Start(kIdMeasureAngle);
    Choose(0, 2);
    ASSERT_EQ(Active().GetParameterCount(), 1);
    EXPECT_EQ(Pick(0, polyline, 10, 6), 1);
    EXPECT_NEAR(Shown().angle, 90.0, 1e-9) << "the segment nearest the pick";
    EXPECT_EQ(Pick(0, diagonal, 40, 40), 1);
    EXPECT_NEAR(Shown().angle, 45.0, 1e-9);

    Choose(0, 3);
    ASSERT_EQ(Active().GetParameterCount(), 2);
    EXPECT_EQ(Pick(0, xAxis, 50, 20), 1);
    EXPECT_EQ(Pick(1, diagonal, 50, 50), 1);
    EXPECT_NEAR(Shown().angle, 45.0, 1e-9);
    // The same line twice has no angle; one polyline's two segments have.
    EXPECT_EQ(Pick(0, xAxis, 50, 20), 1);
    EXPECT_EQ(Pick(1, xAxis, 30, 20), 0);
    EXPECT_TRUE(NothingShown());
    manager.ClearParameterValue(0, false);
    EXPECT_EQ(Pick(0, polyline, 5, 0), 1);
    EXPECT_EQ(Pick(1, polyline, 10, 5), 1);
    EXPECT_NEAR(Shown().angle, 90.0, 1e-9);
    EXPECT_EQ(Pick(0, polyline, 5, 0), 1);
    EXPECT_EQ(Pick(1, polyline, 6, 0), 0) << "the same segment";
}

TEST_F(MeasureCommand, TwoFeaturesPreselectedMeasureAtOnceAndEnd) {
    const RecordId a = AddLine(0, 0, 40, 0);
    const RecordId b = AddLine(0, 0, 0, 40);
    SelectSingly(a, 30, 0);
    SelectSingly(b, 0, 30, false);
    ASSERT_TRUE(manager.StartCommandById(kIdMeasureAngle));
    EXPECT_NEAR(Shown().angle, 90.0, 1e-9);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);

    // A circle is no feature with an angle: the mode stays.
    const RecordId circle = AddCircle(60, 60, 5);
    SelectSingly(circle, 65, 60);
    Start(kIdMeasureAngle);
    EXPECT_TRUE(NothingShown());
    EXPECT_EQ(Active().GetCurrentItemId(0), Angle::kFirstFeature);
    EXPECT_EQ(Active().GetParameterCount(), 2);
}

// ---- area

TEST_F(MeasureCommand, AreaOfAPolygonOnceItIsFinished) {
    Start(kIdMeasureArea);
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(0, 0), false, false, false), 1);
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(10, 0), false, false, false), 1);
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(10, 5), false, false, false), 1);
    EXPECT_TRUE(NothingShown()) << "not finished yet";
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(10, 5), false, false, false), 1)
        << "a second click on the last corner ends it";
    MeasureResult shown = Shown();
    EXPECT_EQ(shown.mode, MeasureResult::kArea);
    EXPECT_DOUBLE_EQ(shown.area, 25.0);
    EXPECT_EQ(shown.precision, 3);

    // Closed by a click on the first corner: that corner is not a crossing.
    platform::MessageBoxRecorder boxes;
    EXPECT_EQ(EnterPoints(0, {TqGePnt2d(0, 0), TqGePnt2d(20, 0), TqGePnt2d(20, 20),
                              TqGePnt2d(0, 20), TqGePnt2d(0, 0.0)}),
              1);
    EXPECT_DOUBLE_EQ(Shown().area, 400.0);
    // A bow tie crosses itself: the warning, and no area.
    EXPECT_EQ(
        EnterPoints(0, {TqGePnt2d(0, 0), TqGePnt2d(10, 10), TqGePnt2d(10, 0), TqGePnt2d(0, 10)}),
        1);
    EXPECT_TRUE(NothingShown());
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], LoadResString(kIdsPolygonCrosses));
    EXPECT_TRUE(Active().IsParameterEmpty(0)) << "it starts over";
    // Two corners are no polygon.
    EXPECT_EQ(EnterPoints(0, {TqGePnt2d(0, 0), TqGePnt2d(10, 0)}), 1);
    EXPECT_TRUE(NothingShown());
}

TEST_F(MeasureCommand, AreaOfACircleOrAnEllipseIsExact) {
    const RecordId circle = AddCircle(50, 50, 7);
    Start(kIdMeasureArea);
    Choose(0, 1);
    EXPECT_EQ(Pick(0, circle, 57, 50), 1);
    EXPECT_DOUBLE_EQ(Shown().area, TqGe::kPi * 49.0);
    EXPECT_EQ(manager.GetActiveCommand(), &Active()) << "waits for the next one";
}

TEST_F(MeasureCommand, RegionAroundAPointOfARectangle) {
    AddRectangle(10, 20, 110, 70);
    document.ClearUndoRedoHistory();
    platform::MessageBoxRecorder boxes;
    Start(kIdMeasureArea);
    Choose(0, 2);
    ASSERT_EQ(Active().GetParameterCount(), 2) << "the division count comes";
    const auto* count =
        dynamic_cast<const IntegerParameterItem*>(Active().FindItemById(Area::kDivisionCount));
    ASSERT_NE(count, nullptr);
    EXPECT_FALSE(count->IsEmpty());
    EXPECT_EQ(count->GetValue(), Area::GetLastDivisionCount());
    Click(60, 45);
    EXPECT_NEAR(Shown().area, 5000.0, 1e-9);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    // Only the pick point went: the next click measures again.
    EXPECT_TRUE(Active().IsParameterEmpty(0));
    EXPECT_FALSE(Active().IsParameterEmpty(1));
    Click(30, 30);
    EXPECT_NEAR(Shown().area, 5000.0, 1e-9);

    // Outside: no closed region around the point.
    Click(130, 30);
    EXPECT_TRUE(NothingShown());
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], LoadResString(kIdsNoRegion));
    EXPECT_EQ(Active().GetCurrentItemId(0), Area::kRegionPoint) << "the region road stays";

    // Leaving the region road takes the count away.
    Choose(0, 0);
    EXPECT_EQ(Active().GetParameterCount(), 1);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(MeasureCommand, RegionsWithArcsAndIslands) {
    // A circle cuts a half disc out of the rectangle's right side; another
    // circle lies inside as an island; a third stands alone.
    AddRectangle(10, 10, 50, 40);
    AddCircle(50, 25, 8);
    AddRectangle(60, 60, 120, 120);
    AddCircle(80, 90, 10);
    AddCircle(10, 100, 6);
    Start(kIdMeasureArea);
    Choose(0, 2);
    const double cutOut = 40.0 * 30.0 - TqGe::kPi * 64.0 / 2.0;
    double errors[2] = {0, 0};
    int k = 0;
    for (const char* divisions : {"100", "5000"}) {
        SCOPED_TRACE(divisions);
        EXPECT_EQ(Type(Area::kDivisionCount, divisions), 1);
        Click(20, 25);
        errors[k] = std::fabs(Shown().area - cutOut);
        EXPECT_LT(errors[k++], 0.05);
    }
    EXPECT_LT(errors[1], errors[0]) << "more pieces come closer";
    EXPECT_EQ(Area::GetLastDivisionCount(), 5000) << "remembered for the next row";

    // The island does not take its area off: the region is the outer
    // boundary. Inside the island it is the island's circle, exactly.
    Click(110, 70);
    EXPECT_NEAR(Shown().area, 3600.0, 1e-9);
    Click(80, 95);
    EXPECT_DOUBLE_EQ(Shown().area, TqGe::kPi * 100.0);
    Click(11, 101);
    EXPECT_DOUBLE_EQ(Shown().area, TqGe::kPi * 36.0);
}

TEST_F(MeasureCommand, DivisionCountsOutsideTheRangeAreRefused) {
    AddRectangle(10, 10, 50, 40);
    Start(kIdMeasureArea);
    Choose(0, 2);
    for (const char* wrong : {"99", "65536", "-5"}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(Type(Area::kDivisionCount, wrong), 0);
    }
    EXPECT_EQ(Type(Area::kDivisionCount, "100"), 1);
    EXPECT_EQ(Type(Area::kDivisionCount, "65535"), 1);
    Click(20, 20);
    EXPECT_NEAR(Shown().area, 1200.0, 1e-9);
}

TEST_F(MeasureCommand, ACancelledRegionSearchShowsNothing) {
    AddRectangle(10, 10, 50, 40);
    measureFrame.cancelSearch = true;
    platform::MessageBoxRecorder boxes;
    Start(kIdMeasureArea);
    Choose(0, 2);
    Click(20, 20);
    EXPECT_TRUE(NothingShown());
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_TRUE(Active().IsParameterEmpty(0));
}

// The region's curves are divided by their own parameter: a tiny arc and a
// huge one both give the count asked for, and the points run from the
// arc's start to its end.
TEST(MeasureAreaDivision, EveryCurveGetsTheCountItIsAskedFor) {
    for (const double radius : {1e-3, 1.0, 1e6}) {
        SCOPED_TRACE(radius);
        Arc2dFeature arc;
        arc.SetCenterPoint(TqGePnt2d(5, 5));
        arc.SetRadius(radius);
        arc.SetAngle(0, 90);
        for (const int count : {3, 100, 5000}) {
            const TqArrayOfGePnt2d points = Area::DivideFeatureCurve(arc, count);
            ASSERT_EQ(points.Length(), count + 1);
            EXPECT_TRUE(points.First().IsEqual(arc.GetStartPoint(), 1e-9 * (1 + radius)));
            EXPECT_TRUE(points.Last().IsEqual(arc.GetEndPoint(), 1e-9 * (1 + radius)));
            // Equal steps of the angle: the middle point lies at 45 degrees.
            if (count % 2 == 0) {
                const TqGePnt2d middle = points[count / 2];
                EXPECT_NEAR(middle.X() - 5, middle.Y() - 5, 1e-9 * (1 + radius));
            }
        }
    }
    Arc2dFeature arc;
    arc.SetRadius(1);
    arc.SetAngle(0, 180);
    EXPECT_EQ(Area::DivideFeatureCurve(arc, 0).Length(), 2) << "one piece at least";
    EXPECT_EQ(Area::DivideFeatureCurve(arc, 1 << 20).Length(), Area::kMaxDivisionCount + 1);
    EXPECT_TRUE(Area::DivideFeatureCurve(PointMarker2dFeature(TqGePnt2d(1, 1)), 10).IsEmpty());
}

// The rubber bands while points are entered: the measured line, the arms
// of the vertex, and the polygon closed back to its first corner.
TEST_F(MeasureCommand, PreviewsFollowTheCursor) {
    const auto expectBounds = [this](double x1, double y1, double x2, double y2) {
        ASSERT_GT(view.GetOverlay(1).GetCount(), 0);
        const QRectF bounds = PreviewBounds();
        EXPECT_NEAR(bounds.left(), x1, 1.0);
        EXPECT_NEAR(bounds.top(), y1, 1.0);
        EXPECT_NEAR(bounds.right(), x2, 1.0);
        EXPECT_NEAR(bounds.bottom(), y2, 1.0);
    };
    Start(kIdMeasureLength);
    EXPECT_EQ(Point(0, 10, 10), 1);
    Move(60, 40);
    expectBounds(10, 10, 60, 40);
    manager.CancelAllCommands();

    Start(kIdMeasureAngle);
    Choose(0, 1);
    EXPECT_EQ(Point(0, 50, 50), 1);
    EXPECT_EQ(Point(IndexOf(Angle::kFirstArmPoint), 90, 50), 1);
    Move(50, 80);
    expectBounds(50, 50, 90, 80);
    manager.CancelAllCommands();

    Start(kIdMeasureArea);
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(20, 20), false, false, false), 1);
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(70, 20), false, false, false), 1);
    Move(40, 90);
    expectBounds(20, 20, 70, 90);
    EXPECT_TRUE(NothingShown());
}

// ---- coordinates and the user origin

TEST_F(MeasureCommand, CoordinatesFromTheUserOrigin) {
    document.SetLengthUnitFormatType(4);
    Start(kIdMeasureCoordinates);
    EXPECT_EQ(Point(0, 15, 25), 1);
    MeasureResult shown = Shown();
    EXPECT_EQ(shown.mode, MeasureResult::kCoordinates);
    EXPECT_TRUE(shown.point1.IsEqual(TqGePnt2d(15, 25), 1e-12));
    EXPECT_TRUE(shown.point2.IsEqual(shown.point1, 1e-12)) << "no user origin";
    EXPECT_EQ(shown.lengthUnitFormat, 4);

    document.SetDrawingUserOrigin(paper, TqGePnt2d(10, 20));
    EXPECT_EQ(Point(0, 15, 25), 1);
    shown = Shown();
    EXPECT_TRUE(shown.point1.IsEqual(TqGePnt2d(15, 25), 1e-12));
    EXPECT_TRUE(shown.point2.IsEqual(TqGePnt2d(5, 5), 1e-12));
    EXPECT_EQ(manager.GetActiveCommand(), &Active()) << "measures the next point";
}

TEST_F(MeasureCommand, TheUserOriginCommandMovesTheCoordinatesInOneUndoStep) {
    Start(kIdUserOrigin);
    EXPECT_EQ(Point(0, 30, 40), 1);
    const DrawingFeatureBase* drawing = document.GetDrawingFeatureByID(paper);
    EXPECT_TRUE(drawing->GetUserOrigin().IsEqual(TqGePnt2d(30, 40), 1e-12));
    EXPECT_EQ(manager.GetActiveCommand(), &Active()) << "asks for the next origin";
    EXPECT_TRUE(Active().IsParameterEmpty(0));
    TqGePnt2d cursor(35, 45);
    manager.ConvertPointToUserOrigin(cursor);
    EXPECT_TRUE(cursor.IsEqual(TqGePnt2d(5, 5), 1e-12));

    EXPECT_EQ(Point(0, 50, 50), 1);
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(drawing->GetUserOrigin().IsEqual(TqGePnt2d(30, 40), 1e-12)) << "one step each";
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.GetDrawingFeatureByID(paper)->IsUserOrigin());
    EXPECT_FALSE(document.CanUndo());
    ASSERT_TRUE(document.Redo());

    // The origin belongs to the drawing: a part drawing keeps its own.
    manager.CancelAllCommands();
    const RecordId part = ShowPartAtHalfScale();
    ASSERT_EQ(document.GetActiveDrawingID(), part);
    Start(kIdMeasureCoordinates);
    EXPECT_EQ(Point(0, 35, 45), 1);
    MeasureResult shown = Shown();
    EXPECT_TRUE(shown.point2.IsEqual(shown.point1, 1e-12));
    manager.CancelAllCommands();
    Start(kIdUserOrigin);
    EXPECT_EQ(Point(0, 1, 2), 1);
    EXPECT_TRUE(
        document.GetDrawingFeatureByID(part)->GetUserOrigin().IsEqual(TqGePnt2d(1, 2), 1e-12));
    EXPECT_TRUE(
        document.GetDrawingFeatureByID(paper)->GetUserOrigin().IsEqual(TqGePnt2d(30, 40), 1e-12));
}

}  // namespace
}  // namespace managertest
