// The circles and arcs through points as the user draws them: points clicked
// or typed, a radius typed, and, where two points and a radius admit more
// than one shape, a selection point that picks the one nearest to it. Each
// shape is one undo step with the current attributes, and the commands
// repeat.

#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

#include <vector>

namespace managertest {
namespace {

using testsupport::kTol;
// A click lands on the pixel grid of the view: a quarter of a unit.
constexpr double kClickTol = 0.3;

class ThroughPoints : public ManagerTest {
public:
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    ThroughPoints() {
        document.SetCurrentColorNo(5);
        document.SetCurrentLineTypeNo(2);
        document.SetCurrentLineWidthNo(3);
        document.ClearUndoRedoHistory();
    }
    void Start(const char* name) {
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Shape.") + QLatin1String(name)));
        ASSERT_NE(manager.GetActiveCommand(), nullptr);
    }
    // Typed into the current row, as the command bar hands it over.
    int Type(const char* text) {
        CommandBase* command = manager.GetActiveCommand();
        return command != nullptr ? manager.SetParameterText(command->GetCurrentParameter(),
                                                             QString::fromUtf8(text), true)
                                  : 0;
    }
    int Current() const {
        CommandBase* command = manager.GetActiveCommand();
        return command != nullptr ? command->GetCurrentParameter() : -2;
    }
    template <class T>
    std::vector<const T*> Shapes() const {
        return FeaturesIn<T>(document, paper);
    }
    int FeatureCount() const {
        int count = 0;
        for (RecordId id = document.GetNextFeatureRecordID(paper, -1, 0); id != kNoRecord;
             id = document.GetNextFeatureRecordID(paper, id, 0)) {
            ++count;
        }
        return count;
    }
    void ExpectCurrentAttributes(const Feature2dBase& feature) const {
        EXPECT_EQ(feature.GetColorNo(), 5);
        EXPECT_EQ(feature.GetLineTypeNo(), 2);
        EXPECT_EQ(feature.GetLineWidthNo(), 3);
        EXPECT_EQ(feature.GetLayerID(), layer);
    }
    // The client-space centre of the preview, null when nothing is drawn.
    bool PreviewCentre(QPointF& centre) {
        const OverlayList& overlay = view.GetOverlay(1);
        if (overlay.GetCount() == 0) {
            return false;
        }
        centre = QRectF(overlay.GetBounds()).center();
        return true;
    }
    double ClientY(double worldY) const {
        return view.ConvertPointWorldToClient(TqGePnt2d(50, worldY)).y();
    }
};

// Both three-point commands, the points clicked and then typed: the shape
// follows the cursor once two points are given, lands through the points
// with the current attributes in one undo step each, and the command repeats.
TEST_F(ThroughPoints, ThreePointShapesByClicksAndTypedPoints) {
    for (const bool arc : {false, true}) {
        SCOPED_TRACE(arc ? "arc" : "circle");
        Start(arc ? "ArcOf3Point" : "CircleOf3Point");
        Click(20, 50);
        Move(50, 80);
        EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "two points make no circle yet";
        Click(50, 80);
        EXPECT_EQ(Current(), 2);
        Move(80, 50);
        QPointF centre;
        ASSERT_TRUE(PreviewCentre(centre)) << "the shape follows the cursor";
        Click(80, 50);
        EXPECT_EQ(Current(), 0) << "repeats";

        Type("60, 20");
        Type("70, 30");
        EXPECT_EQ(Type("60, 40"), 1);
        EXPECT_EQ(Current(), 0);
        ASSERT_EQ(FeatureCount(), 2);
        if (arc) {
            const std::vector<const Arc2dFeature*> arcs = Shapes<Arc2dFeature>();
            ASSERT_EQ(arcs.size(), 2u);
            EXPECT_NEAR(arcs[0]->GetCenterPoint().Distance({50, 50}), 0.0, kClickTol);
            EXPECT_NEAR(arcs[0]->GetRadius(), 30.0, kClickTol);
            EXPECT_NEAR(arcs[0]->GetStartPoint().Distance({20, 50}), 0.0, kClickTol);
            EXPECT_NEAR(arcs[0]->GetEndPoint().Distance({80, 50}), 0.0, kClickTol);
            EXPECT_EQ(arcs[0]->GetDirection(), kArcClockwise) << "over the top, as clicked";
            EXPECT_NEAR(arcs[1]->GetCenterPoint().Distance({60, 30}), 0.0, kTol);
            EXPECT_NEAR(arcs[1]->GetRadius(), 10.0, kTol);
            EXPECT_EQ(arcs[1]->GetDirection(), kArcCounterClockwise);
            ExpectCurrentAttributes(*arcs[1]);
        } else {
            const std::vector<const Circle2dFeature*> circles = Shapes<Circle2dFeature>();
            ASSERT_EQ(circles.size(), 2u);
            EXPECT_NEAR(circles[0]->GetCenterPoint().Distance({50, 50}), 0.0, kClickTol);
            EXPECT_NEAR(circles[0]->GetRadius(), 30.0, kClickTol);
            EXPECT_NEAR(circles[1]->GetCenterPoint().Distance({60, 30}), 0.0, kTol);
            EXPECT_NEAR(circles[1]->GetRadius(), 10.0, kTol);
            ExpectCurrentAttributes(*circles[0]);
            ExpectCurrentAttributes(*circles[1]);
        }

        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(FeatureCount(), 1) << "one step per shape";
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(FeatureCount(), 0);
        EXPECT_FALSE(document.CanUndo());
        manager.CancelAllCommands();
        document.ClearUndoRedoHistory();
    }
}

// Three points on one line: refused and the third point asked for again; a
// point off the line then makes the shape.
TEST_F(ThroughPoints, CollinearPointsAreRefused) {
    for (const char* name : {"CircleOf3Point", "ArcOf3Point"}) {
        SCOPED_TRACE(name);
        Start(name);
        Type("10, 10");
        Type("20, 20");
        EXPECT_NE(Type("30, 30"), 1);
        EXPECT_EQ(FeatureCount(), 0);
        EXPECT_FALSE(document.CanUndo());
        EXPECT_EQ(Current(), 2);
        EXPECT_TRUE(manager.GetActiveCommand()->IsParameterEmpty(2));
        EXPECT_EQ(Type("30, 10"), 1);
        EXPECT_EQ(FeatureCount(), 1);
        ASSERT_TRUE(document.Undo());
        manager.CancelAllCommands();
        document.ClearUndoRedoHistory();
    }
}

// (44, 50) and (56, 50) with radius 10: circles about (50, 58) and (50, 42).
// The selection point is asked for, the preview shows the circle nearest to
// the cursor, and the circle nearest to the selection point is drawn.
TEST_F(ThroughPoints, TwoPointCircleChoosesBySelectionPoint) {
    Start("CircleOf2Point");
    Click(44, 50);
    Click(56, 50);
    Move(50, 70);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "no preview before the radius";
    EXPECT_EQ(Type("10"), 1);
    EXPECT_EQ(FeatureCount(), 0);
    EXPECT_EQ(Current(), 3) << "two circles fit: the selection point is asked for";

    QPointF upper;
    QPointF lower;
    Move(50, 67);
    ASSERT_TRUE(PreviewCentre(upper));
    EXPECT_NEAR(upper.y(), ClientY(58), 2.0);
    Move(50, 33);
    ASSERT_TRUE(PreviewCentre(lower));
    EXPECT_NEAR(lower.y(), ClientY(42), 2.0);

    Click(50, 67);
    std::vector<const Circle2dFeature*> circles = Shapes<Circle2dFeature>();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->GetCenterPoint().Distance({50, 58}), 0.0, kClickTol);
    EXPECT_NEAR(circles[0]->GetRadius(), 10.0, kTol);
    ExpectCurrentAttributes(*circles[0]);
    EXPECT_EQ(Current(), 0) << "repeats";

    // Typed, this time for the lower circle.
    Type("44, 50");
    Type("56, 50");
    Type("10");
    EXPECT_EQ(Type("50, 33"), 1);
    circles = Shapes<Circle2dFeature>();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[1]->GetCenterPoint().Distance({50, 42}), 0.0, kTol);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(FeatureCount(), 1) << "one step per circle";
}

// A diameter apart there is only one circle, drawn as soon as the radius is
// given; farther apart there is none: the radius is refused and asked for
// again, and nothing is drawn or previewed.
TEST_F(ThroughPoints, TwoPointCircleOfOneOrNoSolution) {
    Start("CircleOf2Point");
    Type("40, 50");
    Type("60, 50");
    EXPECT_EQ(Type("10"), 1);
    std::vector<const Circle2dFeature*> circles = Shapes<Circle2dFeature>();
    ASSERT_EQ(circles.size(), 1u) << "no selection point needed";
    EXPECT_NEAR(circles[0]->GetCenterPoint().Distance({50, 50}), 0.0, kTol);
    EXPECT_EQ(Current(), 0);

    Type("40, 50");
    Type("50, 50");
    EXPECT_NE(Type("4"), 1);
    EXPECT_EQ(FeatureCount(), 1);
    EXPECT_EQ(Current(), 2);
    EXPECT_TRUE(manager.GetActiveCommand()->IsParameterEmpty(2));
    Move(45, 55);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0);
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.CanUndo()) << "the refused radius recorded nothing";

    // A radius that fits then goes on as usual.
    EXPECT_EQ(Type("5"), 1);
    EXPECT_EQ(FeatureCount(), 1);
}

// The arcs from (44, 50) to (56, 50) with radius 10: about (50, 58) the short
// way under the chord and the long way over the top, about (50, 42) the
// short way over the chord and the long way under the bottom. The selection
// point picks the arc that passes by it, and every arc runs from the first
// point to the second.
TEST_F(ThroughPoints, TwoPointArcChoosesBySelectionPoint) {
    struct Case {
        const char* selection;
        TqGePnt2d centre;
        int direction;
    };
    const Case cases[] = {
        {"50, 47", {50, 58}, kArcCounterClockwise},
        {"50, 69", {50, 58}, kArcClockwise},
        {"50, 31", {50, 42}, kArcCounterClockwise},
        {"50, 53", {50, 42}, kArcClockwise},
    };
    Start("ArcOf2Point");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        Type("44, 50");
        Type("56, 50");
        Type("10");
        EXPECT_EQ(Current(), 3);
        EXPECT_EQ(Type(c.selection), 1);
        const std::vector<const Arc2dFeature*> arcs = Shapes<Arc2dFeature>();
        ASSERT_FALSE(arcs.empty());
        const Arc2dFeature& arc = *arcs.back();
        EXPECT_NEAR(arc.GetCenterPoint().Distance(c.centre), 0.0, kTol);
        EXPECT_NEAR(arc.GetRadius(), 10.0, kTol);
        EXPECT_NEAR(arc.GetStartPoint().Distance({44, 50}), 0.0, 1e-7);
        EXPECT_NEAR(arc.GetEndPoint().Distance({56, 50}), 0.0, 1e-7);
        EXPECT_EQ(arc.GetDirection(), c.direction);
        ExpectCurrentAttributes(arc);
    }
    EXPECT_EQ(Shapes<Arc2dFeature>().size(), 4u);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(FeatureCount(), 3) << "one step per arc";

    // The preview follows the cursor among the arcs once the radius is given.
    Click(44, 50);
    Click(56, 50);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0);
    Type("10");
    QPointF top;
    QPointF bottom;
    Move(50, 69);
    ASSERT_TRUE(PreviewCentre(top));
    Move(50, 31);
    ASSERT_TRUE(PreviewCentre(bottom));
    EXPECT_LT(top.y(), ClientY(58)) << "the long arc over the top";
    EXPECT_GT(bottom.y(), ClientY(42)) << "the long arc under the bottom";

    // Too far apart for the radius: refused, nothing added.
    manager.CancelAllCommands();
    Start("ArcOf2Point");
    Type("40, 50");
    Type("60, 50");
    EXPECT_NE(Type("9"), 1);
    EXPECT_EQ(FeatureCount(), 3);
    EXPECT_EQ(Current(), 2);
}

}  // namespace
}  // namespace managertest
