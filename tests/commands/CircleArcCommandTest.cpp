// Circles and arcs around a centre given first, as the user draws them: the
// size typed or given by a point, arc ends as points, angles or picked
// features (also through a part layout), every shape one undo step with the
// current attributes, and the preview that follows the cursor.

#include "commands/shape/Arc2dCommand.h"
#include "commands/shape/Circle2dCommand.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace managertest {
namespace {

const QString kCircle = QStringLiteral("Talwick.Shape.Circle");
const QString kArc = QStringLiteral("Talwick.Shape.Arc");

class CircleArcCommand : public PaperCommandTest {
protected:
    // Parameter index switched to its alternative, as the command bar does.
    void Choose(int index, int alternative) {
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, index, alternative), 1);
        ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), index), 1);
    }
    std::vector<const Circle2dFeature*> Circles() const { return All<Circle2dFeature>(paper); }
    std::vector<const Arc2dFeature*> Arcs() const { return All<Arc2dFeature>(paper); }
};

// Every way of giving the size, around the typed centre (20, 20): a clicked
// or typed point for either alternative gives its distance, a typed radius
// is the radius, a typed diameter twice it. Each circle is one undo step,
// takes the current attributes, and the command asks for the next centre.
TEST_F(CircleArcCommand, ACircleTakesItsSizeFromAPointARadiusOrADiameter) {
    ASSERT_EQ(document.SetCurrentColorNo(5), 1);
    ASSERT_EQ(document.SetCurrentLineTypeNo(2), 1);
    ASSERT_EQ(document.SetCurrentLineWidthNo(3), 1);
    document.ClearUndoRedoHistory();
    struct Case {
        int alternative;   // 0 radius, 1 diameter
        const char* size;  // typed; null: clicked at (50, 60)
        double radius;
    };
    const Case cases[] = {
        {0, nullptr, 50.0}, {0, "15", 15.0},    {0, "23, 24", 5.0},
        {1, "10", 5.0},     {1, "23, 24", 5.0}, {1, nullptr, 50.0},
    };
    ASSERT_TRUE(manager.StartCommand(kCircle));
    ASSERT_NE(dynamic_cast<Circle2dCommand*>(manager.GetActiveCommand()), nullptr);
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alternative << " " << (c.size ? c.size : "click"));
        ASSERT_EQ(manager.GetActiveCommand()->GetCurrentParameter(), 0) << "asks for a centre";
        ASSERT_EQ(Type("20, 20"), 1);
        if (c.alternative != 0) {
            Choose(1, c.alternative);
        }
        if (c.size != nullptr) {
            ASSERT_EQ(Type(c.size), 1);
        } else {
            Click(50, 60);
        }
        const std::vector<const Circle2dFeature*> circles = Circles();
        ASSERT_EQ(circles.size(), ++count);
        const Circle2dFeature* circle = circles.back();
        EXPECT_NEAR(circle->GetCenterPoint().Distance(TqGePnt2d(20, 20)), 0.0, 1e-9);
        EXPECT_NEAR(circle->GetRadius(), c.radius, c.size != nullptr ? 1e-9 : 0.5);
        EXPECT_EQ(circle->GetColorNo(), 5);
        EXPECT_EQ(circle->GetLineTypeNo(), 2);
        EXPECT_EQ(circle->GetLineWidthNo(), 3);
        EXPECT_EQ(circle->GetLayerID(), layer);
        ASSERT_EQ(manager.GetActiveCommand(), manager.GetOrCreateCommand(kCircle)) << "repeats";
        if (c.alternative != 0) {
            Choose(1, 0);
            ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), 0), 1);
        }
    }
    for (size_t left = count; left > 0; --left) {
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(Circles().size(), left - 1) << "one step per circle";
    }
    EXPECT_FALSE(document.CanUndo());
}

// A size that makes no circle is refused: the row keeps asking, nothing is
// added and no undo step recorded.
TEST_F(CircleArcCommand, ACircleOfNoSizeIsRefused) {
    ASSERT_TRUE(manager.StartCommand(kCircle));
    ASSERT_EQ(Type("20, 20"), 1);
    EXPECT_EQ(Type("0"), 0);
    EXPECT_EQ(Type("-5"), 0);
    EXPECT_EQ(Type("20, 20"), 0) << "a point on the centre";
    Choose(1, 1);
    EXPECT_EQ(Type("0"), 0);
    EXPECT_EQ(Type("-10"), 0);
    EXPECT_TRUE(Circles().empty());
    EXPECT_FALSE(document.CanUndo());
    ASSERT_EQ(manager.GetActiveCommand()->GetCurrentParameter(), 1);
    ASSERT_EQ(Type("8"), 1);
    ASSERT_EQ(Circles().size(), 1u);
    EXPECT_DOUBLE_EQ(Circles()[0]->GetRadius(), 4.0);
}

// The circle follows the cursor once the centre is given; a diameter
// follows it the same way, a point on the circle.
TEST_F(CircleArcCommand, TheCirclePreviewFollowsTheCursor) {
    ASSERT_TRUE(manager.StartCommand(kCircle));
    Move(50, 50);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "no size yet";
    ASSERT_EQ(Type("50, 50"), 1);
    Move(70, 50);
    ASSERT_GT(view.GetOverlay(1).GetCount(), 0);
    ExpectBounds(PreviewBounds(), 30, 30, 70, 70);
    Choose(1, 1);
    Move(50, 60);
    ExpectBounds(PreviewBounds(), 40, 40, 60, 60);
    EXPECT_TRUE(Circles().empty()) << "nothing changes while pointing";
}

// Arcs around (50, 50): the radius typed or given by a point, the ends as
// points or typed angles in any mix; each arc runs counter-clockwise from
// its start, takes the current attributes and is one undo step.
TEST_F(CircleArcCommand, AnArcRunsFromItsStartToItsEndGivenAsPointsOrAngles) {
    ASSERT_EQ(document.SetCurrentColorNo(7), 1);
    struct Case {
        const char* radius;  // typed point on the circle, or a typed length
        bool radiusTyped;
        int startKind;  // 0 point, 1 angle
        const char* start;
        int endKind;
        const char* end;
        double radiusValue;
        double startAngle;
        double endAngle;
    };
    const Case cases[] = {
        {"60, 50", false, 0, "70, 50", 0, "50, 90", 10, 0, 90},
        {"10", true, 1, "90", 0, "20, 50", 10, 90, 180},
        {"50, 70", false, 0, "50, 40", 1, "0", 20, 270, 0},
        {"5", true, 1, "-45", 1, "200", 5, 315, 200},
    };
    ASSERT_TRUE(manager.StartCommand(kArc));
    ASSERT_NE(dynamic_cast<Arc2dCommand*>(manager.GetActiveCommand()), nullptr);
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.start << " " << c.end);
        ASSERT_EQ(manager.GetActiveCommand()->GetCurrentParameter(), 0);
        ASSERT_EQ(Type("50, 50"), 1);
        if (c.radiusTyped) {
            Choose(1, 1);
        }
        ASSERT_EQ(Type(c.radius), 1);
        if (c.startKind != 0) {
            Choose(2, c.startKind);
        }
        ASSERT_EQ(Type(c.start), 1);
        if (c.endKind != 0) {
            Choose(3, c.endKind);
        }
        ASSERT_EQ(Type(c.end), 1);
        const std::vector<const Arc2dFeature*> arcs = Arcs();
        ASSERT_EQ(arcs.size(), ++count);
        const Arc2dFeature* arc = arcs.back();
        EXPECT_NEAR(arc->GetCenterPoint().Distance(TqGePnt2d(50, 50)), 0.0, 1e-9);
        EXPECT_NEAR(arc->GetRadius(), c.radiusValue, 1e-9);
        EXPECT_NEAR(arc->GetStartAngle(), c.startAngle, 1e-9);
        EXPECT_NEAR(arc->GetEndAngle(), c.endAngle, 1e-9);
        EXPECT_EQ(arc->GetDirection(), kArcCounterClockwise);
        EXPECT_EQ(arc->GetColorNo(), 7);
        EXPECT_EQ(arc->GetLayerID(), layer);
        ASSERT_EQ(manager.GetActiveCommand(), manager.GetOrCreateCommand(kArc)) << "repeats";
        // Back to the first alternatives for the next case.
        for (int index = 1; index <= 3; ++index) {
            Choose(index, 0);
        }
        ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), 0), 1);
    }
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Arcs().size(), count - 1) << "one step per arc";
}

// A typed radius below 1e-7 makes no arc; exactly 1e-7 does. Ends that
// coincide make none either.
TEST_F(CircleArcCommand, AnArcNeedsARadiusOfAtLeastTheToleranceAndTwoEnds) {
    ASSERT_TRUE(manager.StartCommand(kArc));
    ASSERT_EQ(Type("50, 50"), 1);
    Choose(1, 1);
    ASSERT_EQ(Type("0.00000005"), 1) << "more input is needed first";
    Choose(2, 1);
    ASSERT_EQ(Type("0"), 1);
    Choose(3, 1);
    EXPECT_EQ(Type("90"), 0);
    EXPECT_TRUE(Arcs().empty());
    EXPECT_FALSE(document.CanUndo());

    ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), 1), 1);
    ASSERT_EQ(Type("0.0000001"), 1);
    ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), 3), 1);
    EXPECT_EQ(Type("0"), 0) << "the end on the start";
    ASSERT_EQ(Type("90"), 1);
    ASSERT_EQ(Arcs().size(), 1u);
    EXPECT_DOUBLE_EQ(Arcs()[0]->GetRadius(), 1e-7);
}

// Picked features end the arc where they cross its circle, at the crossing
// nearest to the pick: here a vertical line crossing the circle of radius
// 30 around (50, 50) at (30, 50 ± 22.36) starts it, a horizontal one at
// (50 ± 22.36, 30) ends it.
TEST_F(CircleArcCommand, APickedFeatureEndsTheArcAtTheCrossingNearestThePick) {
    AddLine(30, 0, 30, 100);
    AddLine(0, 30, 100, 30);
    document.ClearUndoRedoHistory();
    const double along = std::sqrt(30.0 * 30.0 - 20.0 * 20.0);
    const double upperLeft = std::atan2(along, -20.0) * 180 / std::numbers::pi;
    ASSERT_TRUE(manager.StartCommand(kArc));
    ASSERT_EQ(Type("50, 50"), 1);
    Choose(1, 1);
    ASSERT_EQ(Type("30"), 1);
    Choose(2, 2);
    Click(30, 85);  // nearer to (30, 72.36) than to (30, 27.64)
    ASSERT_FALSE(manager.GetActiveCommand()->IsParameterEmpty(2)) << "the line is picked";
    Choose(3, 2);
    Click(95, 30);
    ASSERT_EQ(Arcs().size(), 1u);
    const Arc2dFeature* arc = Arcs()[0];
    EXPECT_NEAR(arc->GetStartAngle(), upperLeft, 1e-9);
    EXPECT_NEAR(arc->GetStartPoint().Distance(TqGePnt2d(30, 50 + along)), 0.0, 1e-9);
    EXPECT_NEAR(arc->GetEndPoint().Distance(TqGePnt2d(50 + along, 30)), 0.0, 1e-9);

    // A picked feature deleted before the arc is made: no arc.
    manager.CancelAllCommands();
    const RecordId doomed = AddLine(0, 70, 100, 70);
    ASSERT_TRUE(manager.StartCommand(kArc));
    ASSERT_EQ(Type("50, 50"), 1);
    Choose(1, 1);
    ASSERT_EQ(Type("30"), 1);
    Choose(2, 2);
    Click(90, 70);
    ASSERT_FALSE(manager.GetActiveCommand()->IsParameterEmpty(2));
    ASSERT_TRUE(document.DeleteFeature(doomed));
    Choose(3, 1);
    EXPECT_EQ(Type("0"), 0);
    EXPECT_EQ(Arcs().size(), 1u);
}

// A feature picked through a part layout is converted into the layout the
// view works in, with its pick point, before it ends the arc: the part's
// line from (0, 0) to (0, 50), placed at (10, 0) at scale 2, runs on the
// paper from (10, 0) to (10, 100) and crosses the circle of radius 50 around
// (40, 50) at (10, 10) and (10, 90).
TEST_F(CircleArcCommand, AFeatureOfAPartLayoutIsConvertedBeforeItEndsTheArc) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PlacePart(part, 2, 1, TqGePnt2d(10, 0));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(0, 50));
    line.SetLayerID(layer);
    const RecordId partLine = document.AddFeature(&line, part, 1);
    ASSERT_NE(partLine, kNoRecord);
    view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(self));
    document.ClearUndoRedoHistory();

    ASSERT_TRUE(manager.StartCommand(kArc));
    ASSERT_EQ(Type("40, 50"), 1);
    Choose(1, 1);
    ASSERT_EQ(Type("50"), 1);
    Choose(2, 1);
    ASSERT_EQ(Type("0"), 1);
    Choose(3, 2);
    Click(10, 20);  // nearer to (10, 10)
    const std::vector<const Arc2dFeature*> arcs = Arcs();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->GetEndPoint().Distance(TqGePnt2d(10, 10)), 0.0, 1e-9);
    EXPECT_EQ(arcs[0]->GetStartAngle(), 0.0);
}

// In a view of a part drawing itself there is no layout to convert into: the
// picked feature ends the arc as it is, and the arc goes into the part.
TEST_F(CircleArcCommand, InAViewOfAPartDrawingThePickedFeatureIsTakenAsItIs) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(30, 0), TqGePnt2d(30, 100));
    line.SetLayerID(layer);
    ASSERT_NE(document.AddFeature(&line, part, 1), kNoRecord);
    view.SetDrawingFeature(document.ChangeDrawingFeature(part));
    view.SetActiveLayout(nullptr);
    ASSERT_EQ(document.ActivateDrawingFeature(part, kNoRecord), 1);

    ASSERT_TRUE(manager.StartCommand(kArc));
    ASSERT_EQ(Type("50, 50"), 1);
    Choose(1, 1);
    ASSERT_EQ(Type("20"), 1);
    Choose(2, 1);
    ASSERT_EQ(Type("0"), 1);
    Choose(3, 2);
    Click(30, 55);
    const std::vector<const Arc2dFeature*> arcs = All<Arc2dFeature>(part);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->GetEndAngle(), 180.0, 1e-9);
}

// While the start and the end are empty the preview is the whole circle,
// growing with the cursor; once the start is given the arc follows the
// cursor; an end on the centre shows nothing (the cursor snaps onto it at
// the end of a line drawn from there).
TEST_F(CircleArcCommand, TheArcPreviewShowsTheCircleThenTheArcToTheCursor) {
    AddLine(50, 50, 90, 90);
    ASSERT_TRUE(manager.StartCommand(kArc));
    ASSERT_EQ(Type("50, 50"), 1);
    Move(60, 50);
    ExpectBounds(PreviewBounds(), 40, 40, 60, 60);
    ASSERT_EQ(Type("70, 50"), 1);
    Move(50, 90);
    ExpectBounds(PreviewBounds(), 30, 30, 70, 70);
    ASSERT_EQ(Type("70, 50"), 1);  // the start, at 0 degrees
    Move(30, 50);                  // the upper half to 180 degrees
    ExpectBounds(PreviewBounds(), 30, 50, 70, 70);
    Move(50, 30);  // three quarters, to 270 degrees
    ExpectBounds(PreviewBounds(), 30, 30, 70, 70);
    Move(50.5, 50.5);
    ASSERT_NEAR(manager.GetCursorLocalPoint().Distance(TqGePnt2d(50, 50)), 0.0, 1e-9);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "the end on the centre";
    EXPECT_TRUE(Arcs().empty()) << "nothing changes while pointing";
}

}  // namespace
}  // namespace managertest
