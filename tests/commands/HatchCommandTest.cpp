// Hatches as the user makes them: by a point inside a region (the face a
// circle cuts from a rectangle, an open boundary, a search the user
// cancels), by picked closed features, by an entered polygon (crossing and
// doubling-back polygons refused), and hollow hatches with islands by points
// and by chains; each hatch one undo step.

#include "commands/annotation/Hatch2dCommand.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/RegionCommandFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace managertest {
namespace {

// Both identifiers start a command that the tests drive through the same HatchCmd parameter ids.
// The hollow one goes on to ask for islands after the boundary, so its hatch appears one step
// later.
const QString kHatch = QStringLiteral("Talwick.Shape.Hatch");
const QString kHollowHatch = QStringLiteral("Talwick.Shape.HollowHatch");
using HatchCmd = Hatch2dCommand;

// Alternatives of the boundary and the island parameters.
constexpr int kHatchByPoint = 0;
constexpr int kByFeatures = 1;
constexpr int kByPolygon = 2;
// The numbering starts again at 0 because an alternative counts within its own parameter: 1 means
// picked features for the boundary but chains for the islands.
constexpr int kIslandsByPoints = 0;
constexpr int kIslandsByChains = 1;

// Box texts are compared with these loaded strings, which tells a crossing polygon from a missing
// boundary; counting boxes alone would not.
constexpr unsigned kIdsPolygonCrosses = 11023;
constexpr unsigned kIdsNoBoundary = 11025;

// A frame whose progress display answers every report with a cancel, as
// after Esc.
class CancellingFrame : public Frame {
public:
    // The lambda captures nothing, so it converts to a plain function pointer; the frame itself
    // has to travel through userData. Returning 0 is the cancel answer.
    NotifyProgressFunction GetNotifyProgressFunction(void*& userData) override {
        userData = this;
        return [](NotifyProgressInfo*, void* data) -> std::int32_t {
            ++static_cast<CancellingFrame*>(data)->reports;
            return 0;
        };
    }
    // Lets a test prove that the search really asked the frame, so that a refused point is not put
    // down to some other cause.
    int reports = 0;
};

// Tests act through the manager, as user input would, and then read the result from the document.
// The manager, document, view, frame, paper and layer used below come from the base fixture.
class HatchCommand : public RegionCommandTest {
protected:
    // Clears the history after the command has started, so that a later undo step can only come
    // from what the test does next. A failed ASSERT leaves just this helper, not the test that
    // called it.
    void Start(const QString& identifier) {
        ASSERT_TRUE(manager.StartCommand(identifier));
        document.ClearUndoRedoHistory();
    }
    // Hands back the manager's own answer: the tests expect 1 for an accepted point and 0 when the
    // search was cancelled.
    int PickPoint(double x, double y) {
        return manager.SetPointValue(HatchCmd::kBoundaryParameter, TqGePnt2d(x, y), false, false);
    }
    // Picks on features, each at its point, into the current chain row,
    // then ends the chain.
    int PickChain(std::initializer_list<TqGePnt2d> picks) {
        // EXPECT is used because the fatal ASSERT forms need a function returning void. A failed
        // pick is therefore recorded and the remaining picks still run.
        for (const TqGePnt2d& pick : picks) {
            EXPECT_EQ(
                manager.PickFeatureSequenceParameter(HatchCmd::kBoundaryParameter, pick, false), 1);
        }
        return manager.FinishMultiPick();
    }
    std::vector<const Hatch2dFeature*> Hatches() const { return All<Hatch2dFeature>(); }
    // Makes one closed feature by repeating the first corner as the fifth point. With x = 10, y =
    // 10 and side = 20 it runs from (10, 10) to (30, 30). One pick on it is a complete boundary,
    // unlike AddRectangle, whose sides are separate lines.
    RecordId AddSquarePolyline(double x, double y, double side) {
        Polyline2dFeature square;
        square.SetPointArray({TqGePnt2d(x, y), TqGePnt2d(x + side, y),
                              TqGePnt2d(x + side, y + side), TqGePnt2d(x, y + side),
                              TqGePnt2d(x, y)});
        square.SetLayerID(layer);
        return document.AddFeature(&square, paper, 1);
    }
    // The one hatch added, in one undo step that takes it away again.
    const Hatch2dFeature* OnlyHatchInOneStep() {
        // Checks the count here and leaves the undo itself to ExpectOneUndoStep. Null comes back
        // unless there is exactly one hatch, so callers assert on the pointer before using it.
        const std::vector<const Hatch2dFeature*> hatches = Hatches();
        EXPECT_EQ(hatches.size(), 1u);
        return hatches.size() == 1 ? hatches[0] : nullptr;
    }
    // Works only if the history was cleared before the hatch was made, otherwise setup steps would
    // still be undoable at the end. Call it after the last look at the hatch, since the undo takes
    // that hatch out of the document.
    void ExpectOneUndoStep() {
        ASSERT_TRUE(document.Undo());
        EXPECT_TRUE(Hatches().empty());
        EXPECT_FALSE(document.CanUndo()) << "one step";
    }
    // The tolerance is 1e-3, so test points should lie clearly on one side of an edge, as those
    // below do.
    static bool Inside(const Hatch2dFeature& hatch, double x, double y) {
        return hatch.IsInsideArea(TqGePnt2d(x, y), 1e-3);
    }
};

TEST_F(HatchCommand, APointHatchesExactlyTheFaceAroundIt) {
    // The circle cuts into the rectangle's right side.
    AddRectangle(10, 10, 50, 40);
    // The centre lies on the side x = 50, so half of the disc is inside the rectangle and half
    // outside.
    AddCircle(50, 25, 8);
    document.ClearUndoRedoHistory();
    platform::MessageBoxRecorder boxes;
    Start(kHatch);
    EXPECT_EQ(PickPoint(20, 25), 1);

    const Hatch2dFeature* hatch = OnlyHatchInOneStep();
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    const Region2dFeature* outer = hatch->GetOuterRegion();
    ASSERT_NE(outer, nullptr);
    // Bottom, the right side's two pieces, the arc, top and left.
    EXPECT_EQ(outer->GetFeatureCount(), 6);
    // The circle meets x = 50 at y = 17 and y = 33, which leaves side pieces from 10 to 17 and
    // from 33 to 40. With the three other sides that makes five lines, so one of the six features
    // must be the arc.
    int arcs = 0;
    for (int i = 0; i < outer->GetFeatureCount(); ++i) {
        arcs += dynamic_cast<const Arc2dFeature*>(outer->GetFeature(i)) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(outer->IsValidConnection(), 1);
    // The first two points are in the face; (45, 12) is about 14 from the circle's centre, well
    // beyond its radius of 8. (46, 25) is 4 from the centre and so in the cut-out half, and (55,
    // 25) is in the half outside the rectangle.
    EXPECT_TRUE(Inside(*hatch, 20, 25));
    EXPECT_TRUE(Inside(*hatch, 45, 12));
    EXPECT_FALSE(Inside(*hatch, 46, 25)) << "the circle's part of the rectangle";
    EXPECT_FALSE(Inside(*hatch, 55, 25));
    EXPECT_EQ(hatch->GetLayerID(), layer);
    EXPECT_TRUE(hatch->GetPoint().IsEqual(TqGePnt2d(20, 25), 1e-9));
    EXPECT_EQ(manager.GetActiveCommand()->GetIdentifier(), kHatch) << "asks for the next one";
    ExpectOneUndoStep();
}

TEST_F(HatchCommand, ScaleAndAngleAreAskedAndAppliedForUserPatternsOnly) {
    AddRectangle(10, 10, 50, 40);
    document.ClearUndoRedoHistory();
    platform::MessageBoxRecorder boxes;
    Start(kHatch);
    // With the default setting the hatch has no user pattern, so neither value has anything to act
    // on, and the hatch made below carries no user format.
    EXPECT_FALSE(Active().FindItemById(HatchCmd::kPatternScale)->IsEditable());
    EXPECT_FALSE(Active().FindItemById(HatchCmd::kPatternAngle)->IsEditable());
    EXPECT_EQ(PickPoint(20, 25), 1);
    ASSERT_EQ(Hatches().size(), 1u);
    EXPECT_EQ(Hatches()[0]->GetUserDefinedHatchFormat(), nullptr);
    // The first command ends before the setting changes; the one started afterwards is the one
    // expected to offer scale and angle.
    manager.CancelAllCommands();

    LineHatchPattern pattern;
    pattern.SetPatternName(QStringLiteral("Lines"));
    LineHatchPatternLineItem line;
    line.SetSpace(3.0);
    pattern.AddLineItem(line);
    // Edits a copy and hands it back through SetFeatureSetting. The pattern has to be added to the
    // document first, because the setting refers to it by the id that AddHatchPattern returns.
    HatchSetting setting = *document.GetHatchSetting();
    setting.SetHatchType(Hatch2dFeature::kHatchTypeUser);
    setting.SetPatternID(static_cast<int>(document.AddHatchPattern(pattern)));
    ASSERT_EQ(document.SetFeatureSetting(setting), 1);
    document.ClearUndoRedoHistory();
    Start(kHatch);
    EXPECT_TRUE(Active().FindItemById(HatchCmd::kPatternScale)->IsEditable());
    // The refused -2 must leave the earlier scale untouched, which the check for 10.0 on the
    // finished hatch confirms.
    EXPECT_EQ(Type(HatchCmd::kPatternScale, "-2"), 0) << "no pattern takes it";
    EXPECT_EQ(Type(HatchCmd::kPatternAngle, "30"), 1);
    EXPECT_EQ(PickPoint(20, 25), 1);
    const std::vector<const Hatch2dFeature*> hatches = Hatches();
    // The first hatch is still in the document, so the same pick gives a second one, and index 1
    // is the one made with the user pattern.
    ASSERT_EQ(hatches.size(), 2u);
    const UserDefinedHatchFormat* format = hatches[1]->GetUserDefinedHatchFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_DOUBLE_EQ(format->GetPatternScale(), 10.0) << "the default scale";
    EXPECT_DOUBLE_EQ(format->GetPatternAngle(), 30.0);
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(HatchCommand, AnOpenBoundaryOrEmptyPaperIsReportedAndAddsNothing) {
    // Bottom, right and top of a rectangle, with the side x = 10 left out. The first pick below
    // lies between these lines, the second on empty paper, and both must give the same report.
    AddLine(10, 10, 50, 10);
    AddLine(50, 10, 50, 40);
    AddLine(50, 40, 10, 40);
    document.ClearUndoRedoHistory();
    platform::MessageBoxRecorder boxes;
    Start(kHatch);
    for (const TqGePnt2d& pick : {TqGePnt2d(30, 25), TqGePnt2d(80, 80)}) {
        PickPoint(pick.X(), pick.Y());
    }
    EXPECT_EQ(boxes.Texts(),
              QStringList({LoadResString(kIdsNoBoundary), LoadResString(kIdsNoBoundary)}));
    EXPECT_EQ(boxes.boxes.at(0).style, platform::mb::kOk);
    EXPECT_TRUE(Hatches().empty());
    EXPECT_FALSE(document.CanUndo());
    // The second pick in the loop depends on this too: a failed search has to leave the command
    // ready for another point without a restart.
    EXPECT_TRUE(Active().IsParameterEmpty(HatchCmd::kBoundaryParameter)) << "starts over";
}

TEST_F(HatchCommand, ACancelledSearchRefusesThePointAndAddsNothing) {
    AddRectangle(10, 10, 50, 40);
    document.ClearUndoRedoHistory();
    CancellingFrame cancelling;
    manager.SetNotifyTarget(&cancelling);
    platform::MessageBoxRecorder boxes;
    Start(kHatch);
    // The same rectangle and point give a hatch when the frame does not cancel, so the 0 comes
    // from the cancel and not from the geometry.
    EXPECT_EQ(PickPoint(20, 25), 0);
    EXPECT_GT(cancelling.reports, 0) << "the search reported to the frame";
    EXPECT_TRUE(Active().IsParameterEmpty(HatchCmd::kBoundaryParameter)) << "the point is refused";
    // The step's own answer.
    static_cast<PointParameterItem*>(Active().FindItemById(HatchCmd::kPickPoint))
        ->SetValue(TqGePnt2d(20, 25));
    // The value was put straight into the item, past SetPointValue, so the step runs its own
    // search and must turn down the cancelled result by itself.
    EXPECT_EQ(Active().ExecuteStep(HatchCmd::kBoundaryParameter), kExecuteRejected);
    EXPECT_TRUE(Hatches().empty());
    // A cancel is the user's own choice, so it stays silent, unlike a search that finds no
    // boundary.
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_FALSE(document.CanUndo());
    // The cancelling frame is a local that dies with this test, so the manager must not keep
    // pointing at it. The checks above are non-fatal, which lets a failed one still reach this
    // line.
    manager.SetNotifyTarget(&frame);
}

TEST_F(HatchCommand, ARegionTheLayoutCannotMapIsReportedNotUsed) {
    // The paper's rectangle seen from a part drawn at a scale so small that
    // its local coordinates overflow.
    AddRectangle(-10, -10, 10, 10);
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PartDrawingLayout placed;
    placed.SetPaperID(paper);
    placed.SetDrawingID(part);
    // Dividing by 1e308 puts the pick of 1e307 at 0.1 on the paper, inside the rectangle. A corner
    // at 10 would be 1e309 in the part, beyond the largest double of about 1.8e308, so the region
    // is found but cannot be expressed there.
    placed.SetScale(1, 1e308, 0, 1, 1);
    const RecordId layout = document.AddPartLayout(placed);
    ASSERT_NE(layout, kNoRecord);
    // The document and the view are both switched to the layout, so that the pick is taken in the
    // part's coordinates.
    ASSERT_EQ(document.ActivateDrawingFeature(paper, layout), 1);
    view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(layout));
    document.ClearUndoRedoHistory();
    platform::MessageBoxRecorder boxes;
    Start(kHatch);
    PickPoint(1e307, 1e307);
    EXPECT_EQ(boxes.Texts(), QStringList{LoadResString(kIdsNoBoundary)});
    // Looks in the part, since that is the drawing being worked in when the point is picked.
    EXPECT_TRUE(All<Hatch2dFeature>(part).empty());
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(HatchCommand, SelectedClosedFeaturesAreHatched) {
    AddSquarePolyline(10, 10, 20);
    AddRectangle(40, 10, 60, 30);
    document.ClearUndoRedoHistory();
    platform::MessageBoxRecorder boxes;
    Start(kHatch);
    Choose(HatchCmd::kBoundaryParameter, kByFeatures);
    // The pick lies on the square's bottom edge, not in its middle, because this alternative picks
    // features and not areas.
    EXPECT_EQ(PickChain({TqGePnt2d(20, 10)}), 1);
    const Hatch2dFeature* square = OnlyHatchInOneStep();
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(Inside(*square, 20, 20));
    EXPECT_FALSE(Inside(*square, 50, 20));
    // Takes the first hatch away again, so that OnlyHatchInOneStep can count from zero for the
    // second boundary.
    ExpectOneUndoStep();

    // Four lines picked in turn round the second rectangle.
    Choose(HatchCmd::kBoundaryParameter, kByFeatures);
    // These are the midpoints of the bottom, right, top and left sides, so each pick meets a
    // different line and neighbouring picks share a corner.
    EXPECT_EQ(
        PickChain({TqGePnt2d(50, 10), TqGePnt2d(60, 20), TqGePnt2d(50, 30), TqGePnt2d(40, 20)}), 1);
    const Hatch2dFeature* lines = OnlyHatchInOneStep();
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(Inside(*lines, 50, 20));
    EXPECT_EQ(lines->GetOuterRegion()->GetFeatureCount(), 4);
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(HatchCommand, AnEnteredPolygonIsHatchedUnlessItCrossesOrDoublesBack) {
    platform::MessageBoxRecorder boxes;
    Start(kHatch);
    Choose(HatchCmd::kBoundaryParameter, kByPolygon);
    // Two points finished make no polygon: the command keeps waiting.
    EnterPoints(HatchCmd::kBoundaryParameter, {TqGePnt2d(10, 10), TqGePnt2d(30, 10)});
    EXPECT_TRUE(Hatches().empty());
    EXPECT_TRUE(boxes.boxes.isEmpty());
    // Drops the two points already entered; otherwise they would become the first corners of the
    // next polygon.
    ASSERT_EQ(manager.ResetParameterValue(HatchCmd::kBoundaryParameter), 1);
    Choose(HatchCmd::kBoundaryParameter, kByPolygon);

    // The corners entered so far are snap points while the polygon grows.
    EnterPoints(HatchCmd::kBoundaryParameter, {TqGePnt2d(10, 10)});
    manager.AddPointArrayPoint(HatchCmd::kBoundaryParameter, TqGePnt2d(40, 10), false, false,
                               false);
    // Counts the point from EnterPoints and the one added after it, which also shows that both
    // went into the same polygon.
    EXPECT_EQ(Active().GetTemporaryPoints().Length(), 2);
    manager.AddPointArrayPoint(HatchCmd::kBoundaryParameter, TqGePnt2d(40, 30), false, false,
                               false);
    // The true marks the last corner and ends the input. The edge from (10, 30) back to (10, 10)
    // is not entered; the polygon closes itself.
    manager.AddPointArrayPoint(HatchCmd::kBoundaryParameter, TqGePnt2d(10, 30), true, false, false);
    const Hatch2dFeature* hatch = OnlyHatchInOneStep();
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(Inside(*hatch, 25, 20));
    EXPECT_FALSE(Inside(*hatch, 45, 20));
    EXPECT_TRUE(boxes.boxes.isEmpty());
    ExpectOneUndoStep();

    // A figure eight, a spike running back along its edge, and triangles
    // whose second edge runs back along the first, short of its start and
    // past it: refused as crossing, not as a boundary that encloses nothing.
    const std::vector<std::vector<TqGePnt2d>> refused = {
        {TqGePnt2d(10, 10), TqGePnt2d(30, 30), TqGePnt2d(30, 10), TqGePnt2d(10, 30)},
        {TqGePnt2d(10, 10), TqGePnt2d(40, 10), TqGePnt2d(25, 10), TqGePnt2d(25, 30)},
        {TqGePnt2d(10, 10), TqGePnt2d(40, 10), TqGePnt2d(25, 10)},
        {TqGePnt2d(10, 10), TqGePnt2d(40, 10), TqGePnt2d(5, 10)},
    };
    // In the first polygon the edges cross at (20, 20); in the others the edge leaving (40, 10)
    // runs back to x = 25 or x = 5. Each refusal must leave the command ready, as the next polygon
    // is entered without a restart.
    for (const std::vector<TqGePnt2d>& polygon : refused) {
        Choose(HatchCmd::kBoundaryParameter, kByPolygon);
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            manager.AddPointArrayPoint(HatchCmd::kBoundaryParameter, polygon[i],
                                       i + 1 == polygon.size(), false, false);
        }
    }
    ASSERT_EQ(boxes.boxes.size(), 4);
    for (const platform::MessageBoxRequest& box : boxes.boxes) {
        EXPECT_EQ(box.text, LoadResString(kIdsPolygonCrosses));
        EXPECT_EQ(box.Icon(), platform::mb::kIconWarning);
    }
    EXPECT_TRUE(Hatches().empty());
}

TEST_F(HatchCommand, PolygonTestTellsSimplePolygonsFromCrossingOnes) {
    using P = TqGePnt2d;
    // A first and last edge that meet only at the start are fine; a
    // straight run through a vertex is no doubling back.
    EXPECT_TRUE(HatchCmd::IsSimplePolygon({P(0, 0), P(10, 0), P(10, 10), P(0, 10)}));
    // The point (5, 0) lies on the straight run from (0, 0) to (10, 0) and the next edge keeps the
    // same direction, so the two edges share just that point.
    EXPECT_TRUE(HatchCmd::IsSimplePolygon({P(0, 0), P(5, 0), P(10, 0), P(5, 8)}));
    EXPECT_FALSE(HatchCmd::IsSimplePolygon({P(0, 0), P(10, 10), P(10, 0), P(0, 10)}));
    // Touching an earlier edge away from the shared vertex.
    EXPECT_FALSE(HatchCmd::IsSimplePolygon({P(0, 0), P(10, 0), P(10, 10), P(5, 0), P(0, 10)}));
    // Doubling back: at a vertex, between the closing and the first edge,
    // and along a far edge.
    EXPECT_FALSE(HatchCmd::IsSimplePolygon({P(0, 0), P(10, 0), P(5, 0)}));
    // The second edge covers the whole first edge and runs on to x = -5, from where the closing
    // edge comes back to the start.
    EXPECT_FALSE(HatchCmd::IsSimplePolygon({P(0, 0), P(10, 0), P(-5, 0)}));
    EXPECT_FALSE(HatchCmd::IsSimplePolygon({P(0, 0), P(10, 0), P(5, 0), P(5, 8)}));
    // Here the closing edge is at fault: from (4, 0) to (0, 0) it lies on the first edge.
    EXPECT_FALSE(HatchCmd::IsSimplePolygon({P(0, 0), P(10, 0), P(10, 10), P(4, 0)}));
    // The corner (3, 0) comes down onto the first edge, which is not a neighbour of either edge
    // meeting there.
    EXPECT_FALSE(
        HatchCmd::IsSimplePolygon({P(0, 0), P(10, 0), P(10, 10), P(3, 10), P(3, 0), P(0, 5)}));
}

TEST_F(HatchCommand, HollowHatchLeavesIslandsByPointsEmpty) {
    AddRectangle(0, 0, 60, 60);
    AddRectangle(20, 20, 40, 40);
    AddCircle(50, 50, 4);
    document.ClearUndoRedoHistory();
    platform::MessageBoxRecorder boxes;
    Start(kHollowHatch);
    // The point is inside the outer square but outside both the inner rectangle and the circle, so
    // the search returns the outer face.
    EXPECT_EQ(PickPoint(10, 10), 1);
    EXPECT_TRUE(Hatches().empty()) << "waits for the islands";
    // A point outside every region is skipped.
    EnterPoints(HatchCmd::kIslandParameter,
                {TqGePnt2d(30, 30), TqGePnt2d(80, 80), TqGePnt2d(50, 50)});
    const Hatch2dFeature* hatch = OnlyHatchInOneStep();
    ASSERT_NE(hatch, nullptr);
    // Three points were entered, but (80, 80) lies outside every region, which leaves the
    // rectangle and the circle as islands.
    EXPECT_EQ(hatch->GetInnerRegionCount(), 2);
    EXPECT_TRUE(Inside(*hatch, 10, 10));
    EXPECT_FALSE(Inside(*hatch, 30, 30)) << "the island stays empty";
    EXPECT_FALSE(Inside(*hatch, 50, 50));
    EXPECT_TRUE(boxes.boxes.isEmpty());
    ExpectOneUndoStep();

    // No island point in a region: no hatch at all.
    EXPECT_EQ(PickPoint(10, 10), 1);
    // When no island is left after skipping, the outer boundary already found is given up as well,
    // instead of becoming a hatch without islands.
    EnterPoints(HatchCmd::kIslandParameter, {TqGePnt2d(80, 80)});
    EXPECT_EQ(boxes.Texts(), QStringList{LoadResString(kIdsNoBoundary)});
    EXPECT_TRUE(Hatches().empty());
}

TEST_F(HatchCommand, HollowHatchTakesIslandsByChains) {
    AddRectangle(0, 0, 60, 60);
    AddSquarePolyline(10, 10, 10);
    AddRectangle(30, 30, 50, 50);
    document.ClearUndoRedoHistory();
    platform::MessageBoxRecorder boxes;
    Start(kHollowHatch);
    EXPECT_EQ(PickPoint(5, 30), 1);
    Choose(HatchCmd::kIslandParameter, kIslandsByChains);
    // The first chain is one pick on the closed polyline; the second takes the midpoints of the
    // rectangle's four sides in order round it.
    const std::vector<std::vector<TqGePnt2d>> chains = {
        {TqGePnt2d(15, 10)},
        {TqGePnt2d(40, 30), TqGePnt2d(50, 40), TqGePnt2d(40, 50), TqGePnt2d(30, 40)}};
    for (const std::vector<TqGePnt2d>& chain : chains) {
        for (const TqGePnt2d& at : chain) {
            EXPECT_EQ(manager.PickFeatureAtPoint(at, 0), 1);
        }
        // Ends one chain and keeps the command asking for more islands, so no hatch may exist
        // after the loop.
        manager.FinishMultiPick();
    }
    EXPECT_TRUE(Hatches().empty());
    // A further finish with nothing picked since the last one ends the island input, and only then
    // is the hatch made.
    manager.FinishMultiPick();
    const Hatch2dFeature* hatch = OnlyHatchInOneStep();
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->GetInnerRegionCount(), 2);
    EXPECT_TRUE(Inside(*hatch, 5, 30));
    EXPECT_FALSE(Inside(*hatch, 15, 15));
    EXPECT_FALSE(Inside(*hatch, 40, 40));
    EXPECT_TRUE(boxes.boxes.isEmpty());
    ExpectOneUndoStep();
}

}  // namespace
}  // namespace managertest
