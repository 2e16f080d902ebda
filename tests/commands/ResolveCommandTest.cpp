// The resolve commands as the user reaches them: a pick (or a selection made
// before) explodes leads, dimensions, hatches and components into plain
// features, polylines into lines, each pick one undo step with the count
// shown afterwards.

#include "commands/modify/Resolve2dCommand.h"
#include "commands/modify/ResolvePolyline2dCommand.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Tolerance2dFeature.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/EditCommandFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace managertest {
namespace {

// Runs the two resolve commands on composite features and compares what the document holds
// afterwards: the composite's record gone, simpler features in its place, a message with the
// count, and one undo step that restores it. A composite is either clicked while the command runs,
// which then stays active for another pick, or preselected, in which case starting the command
// does the work. Where the message is checked, a MessageBoxRecorder is created before the
// resolving step so that it catches the text. Placements use simple numbers, so the expected
// coordinates can be worked out by hand.
constexpr const char* kResolve = "Talwick.Edit.Resolve";
constexpr const char* kResolvePolyline = "Talwick.Edit.ResolvePolyline";

// Adds feature counting and a ready-made component to the edit fixture. The counts are read from
// the document on each call, so they can be compared before and after a command or an undo.
class ResolveCommand : public EditCommand {
protected:
    // Compares type numbers instead of classes, so a kind such as the arrow head can be counted
    // without its class being named here.
    int CountKind(int kind, RecordId drawing = kNoRecord) const {
        int count = 0;
        for (const Feature2dBase* feature : All<Feature2dBase>(drawing)) {
            count += feature->GetFeatureType() == kind ? 1 : 0;
        }
        return count;
    }
    int CountAll() const { return static_cast<int>(All<Feature2dBase>().size()); }
    // A definition of one line (0, 0)-(10, 0) on layer lineLayer and one
    // lead, placed at (50, 50) scaled by 2 and turned by 90 degrees.
    RecordId AddBoltComponent(RecordId componentLayer, RecordId lineLayer) {
        DrawComponent2dFeatureDefine bolt;
        // The counter gives each definition in a test its own name, "Bolt 1", then "Bolt 2", since
        // one test may call this several times on the same document.
        bolt.SetComponentName(QStringLiteral("Bolt %1").arg(++m_definitions));
        Line2dFeature shaft;
        shaft.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        shaft.SetLayerID(lineLayer);
        bolt.AddComponentFeature(shaft);
        std::unique_ptr<Lead2dFeature> lead = FeatureCreator::CreateLeadFeature(
            nullptr, QStringLiteral("B"), {{0, 2}, {4, 6}}, 0, {}, nullptr);
        lead->SetLayerID(lineLayer);
        bolt.AddComponentFeature(*lead);
        DrawComponent2dFeature placed;
        // The definition has to be complete and in the document first, because the placed
        // component refers to it only by the id returned here.
        placed.SetDrawComponentDefineID(document.AddDrawComponentDefine(bolt));
        // A point of the definition is doubled, turned by 90 degrees about (0, 0) and then moved
        // by (50, 50). The shaft's end (10, 0) becomes (20, 0), then (0, 20), then (50, 70), so
        // the shaft stands upright from (50, 50) to (50, 70).
        placed.SetOrigin(TqGePnt2d(50, 50));
        placed.SetScale(2, 2);
        placed.SetAngle(90);
        placed.SetLayerID(componentLayer);
        return Add(placed);
    }

private:
    int m_definitions = 0;
};

// Each composite kind picked once: it is gone, plain features stand in its
// place (no arrow heads, no virtual markers), and undo brings it back.
TEST_F(ResolveCommand, EveryCompositeKindExplodesIntoPlainFeaturesInOneStep) {
    // Made once, ahead of the loop; the user hatch case refers to it by id, so it has to remain in
    // the document through the ClearPaper calls.
    LineHatchPattern pattern;
    pattern.SetPatternName(QStringLiteral("Rows"));
    LineHatchPatternLineItem row;
    row.SetSpace(2.0);
    pattern.AddLineItem(row);
    const RecordId patternId = document.AddHatchPattern(pattern);
    // The pick must lie on something the composite draws, so changing the geometry in add means
    // moving pick as well. The lead's (30, 40) is the middle of its line, the hatch's (20, 40) is
    // on the left edge of its square, and the component's (50, 60) is the middle of the placed
    // shaft.
    struct Case {
        const char* name;
        std::function<RecordId()> add;
        TqGePnt2d pick;
    };
    const std::vector<Case> cases = {
        {"lead",
         [&] {
             return Add(*FeatureCreator::CreateLeadFeature(nullptr, QStringLiteral("L"),
                                                           {{30, 30}, {30, 50}}, 0, {}, nullptr));
         },
         {30, 40}},
        {"balloon",
         [&] {
             return Add(*FeatureCreator::CreateBalloonFeature(nullptr, QStringLiteral("7"),
                                                              {{30, 30}, {30, 50}}, nullptr));
         },
         {30, 35}},
        {"tolerance frame",
         [&] {
             return Add(*FeatureCreator::CreateToleranceFeature(nullptr, QStringLiteral("0.1"),
                                                                {40, 40}, nullptr));
         },
         {40, 40}},
        {"dimension",
         [&] {
             return Add(*FeatureCreator::CreateLinearDimensionFeature(
                 {20, 30}, {60, 30}, 5, 90, 0, 0, QString(), 0, {}, 0, nullptr, 1, 0));
         },
         {40, 35}},
        {"user hatch",
         [&] {
             // Created without a pattern; the user type and the id of the "Rows" pattern are set
             // afterwards, and both are in place before the hatch is added.
             std::unique_ptr<Hatch2dFeature> square = FeatureCreator::CreateHatchFeature(
                 {{20, 20}, {60, 20}, {60, 60}, {20, 60}}, nullptr, nullptr, 0, nullptr);
             square->SetHatchType(Hatch2dFeature::kHatchTypeUser);
             square->SetPatternID(static_cast<int>(patternId));
             return Add(*square);
         },
         {20, 40}},
        {"component", [&] { return AddBoltComponent(layer, layer); }, {50, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty paper is what makes the count of 1 after the undo mean that only the composite
        // is there.
        ClearPaper();
        const RecordId composite = c.add();
        ASSERT_NE(composite, kNoRecord);
        // A new recorder for each case, so the single text expected below belongs to this pick
        // alone.
        platform::MessageBoxRecorder boxes;
        Start(kResolve);
        Click(c.pick.X(), c.pick.Y());
        EXPECT_EQ(document.GetFeature(composite), nullptr);
        EXPECT_GT(CountAll(), 0);
        EXPECT_EQ(CountKind(kFeatureArrow), 0) << "arrow heads become their outline";
        // Passes when there are no markers at all; it only demands that those left behind are not
        // virtual.
        for (const PointMarker2dFeature* marker : All<PointMarker2dFeature>()) {
            EXPECT_FALSE(marker->IsVirtual());
        }
        ASSERT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(11127).arg(1));
        EXPECT_NE(manager.GetActiveCommand(), nullptr) << "picked in the command, it repeats";
        // One undo has to remove every piece and restore the composite. That nothing can be undone
        // after it shows the explosion was a single step, and that adding the composite left none.
        ASSERT_TRUE(document.Undo());
        EXPECT_NE(document.GetFeature(composite), nullptr);
        EXPECT_EQ(CountAll(), 1);
        EXPECT_FALSE(document.CanUndo());
    }
}

// A component comes apart one level: its members placed by its origin,
// scale and angle; they take its layer when it has one and keep their own
// otherwise; the lead is laid out again where it now lies.
TEST_F(ResolveCommand, AComponentGivesItsMembersPlacedOnItsLayer) {
    const RecordId other = document.AddLayer(QStringLiteral("Other"));
    // The members are always on layer, so the two rounds tell the cases apart: a component on
    // Other moves them to Other, while one with layer 0, meaning none, leaves them on layer.
    for (const RecordId componentLayer : {other, RecordId(0)}) {
        SCOPED_TRACE(componentLayer);
        ClearPaper();
        const RecordId id = AddBoltComponent(componentLayer, layer);
        // The two rounds also take different ways in: the first goes through a preselection and
        // the command, the second calls ResolveFeatures directly and needs no command or pick.
        if (componentLayer != 0) {
            // The selection has to exist before StartCommand, which resolves it at once and leaves
            // no command waiting for a pick.
            Preselect(50, 60);
            platform::MessageBoxRecorder boxes;
            ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kResolve)));
            EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "a preselection ends it";
        } else {
            ASSERT_TRUE(Resolve2dCommand::ResolveFeatures(document, {FeatureLayout(id, self)}));
        }
        EXPECT_EQ(CountKind(kFeatureComponent), 0);
        const std::vector<const Line2dFeature*> lines = Lines();
        ASSERT_TRUE(HasSegment(lines, 50, 50, 50, 70)) << "turned by 90 and doubled";
        const RecordId expected = componentLayer != 0 ? other : layer;
        for (const Feature2dBase* feature : All<Feature2dBase>()) {
            EXPECT_EQ(feature->GetLayerID(), expected) << feature->GetFeatureType();
        }
        const std::vector<const Lead2dFeature*> leads = All<Lead2dFeature>();
        ASSERT_EQ(leads.size(), 1u);
        TqGeBndBox2d box;
        ASSERT_TRUE(leads[0]->GetBox(box));
        double xmin = 0;
        double ymin = 0;
        double xmax = 0;
        double ymax = 0;
        ASSERT_TRUE(box.Get(xmin, ymin, xmax, ymax));
        // The lead's point (4, 6) is doubled to (8, 12), turned to (-12, 8) and moved to (38, 58),
        // which meets both bounds. Had the turn been left out, its points would be (50, 54) and
        // (58, 62), and nothing would reach below x = 40.
        EXPECT_LT(xmin, 40) << "the lead runs to (38, 58) once turned";
        EXPECT_GT(ymax, 56);
    }
}

// A component nested in a component comes out as a component; resolving
// that again reaches the plain line.
TEST_F(ResolveCommand, ANestedComponentResolvesLevelByLevel) {
    // Built from the inside out, since each placement needs the id of a definition already added.
    // The offsets add up: the line from 0 to 10 is shifted by 5 and then by 20 in x, and by 20 in
    // y, so it ends up from (25, 20) to (35, 20).
    DrawComponent2dFeatureDefine inner;
    inner.SetComponentName(QStringLiteral("Inner"));
    Line2dFeature shaft;
    shaft.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    shaft.SetLayerID(layer);
    inner.AddComponentFeature(shaft);
    DrawComponent2dFeature innerPlaced;
    innerPlaced.SetDrawComponentDefineID(document.AddDrawComponentDefine(inner));
    innerPlaced.SetOrigin(TqGePnt2d(5, 0));
    DrawComponent2dFeatureDefine outer;
    outer.SetComponentName(QStringLiteral("Outer"));
    outer.AddComponentFeature(innerPlaced);
    DrawComponent2dFeature outerPlaced;
    outerPlaced.SetDrawComponentDefineID(document.AddDrawComponentDefine(outer));
    outerPlaced.SetOrigin(TqGePnt2d(20, 20));
    outerPlaced.SetLayerID(layer);
    Add(outerPlaced);

    platform::MessageBoxRecorder boxes;
    Start(kResolve);
    Click(30, 20);
    // Still one component, but now it is the inner one, released by the first click. No line may
    // appear yet.
    ASSERT_EQ(CountKind(kFeatureComponent), 1);
    EXPECT_TRUE(Lines().empty());
    // The same spot works again because the inner component has not moved, and (30, 20) is the
    // middle of its line. The command is still running, so it is not started a second time.
    Click(30, 20);
    EXPECT_EQ(CountKind(kFeatureComponent), 0);
    EXPECT_TRUE(HasSegment(Lines(), 25, 20, 35, 20));
}

// A polyline of n points gives n - 1 lines with its colour, line type, width
// and layer; a segment of no length is skipped. Only polylines are taken.
TEST_F(ResolveCommand, APolylineGivesOneLinePerSegment) {
    const RecordId other = document.AddLayer(QStringLiteral("Other"));
    Polyline2dFeature polyline;
    // Five points make four segments, but (40, 10) occurs twice in a row, so one has no length and
    // three lines remain.
    polyline.SetPointArray({{10, 10}, {40, 10}, {40, 10}, {40, 40}, {10, 40}});
    polyline.SetLayerID(other);
    // Colour, line type and width get three different numbers, so a mix-up between them would show
    // in the checks on the lines.
    polyline.SetColorNo(5);
    polyline.SetLineTypeNo(3);
    polyline.SetLineWidthNo(4);
    const RecordId id = Add(polyline);
    const RecordId circle = [&] {
        Circle2dFeature c(TqGePnt2d(70, 70), 5);
        return Add(c);
    }();

    // Has to be asked before Preselect: with nothing selected the answer is 0, and with the
    // polyline selected it is 1.
    EXPECT_EQ(ResolvePolyline2dCommand::IsValidSelection(QString(), &document), 0);
    Preselect(25, 10);
    EXPECT_EQ(ResolvePolyline2dCommand::IsValidSelection(QString(), &document), 1);
    platform::MessageBoxRecorder boxes;
    ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kResolvePolyline)));
    EXPECT_EQ(document.GetFeature(id), nullptr);
    const std::vector<const Line2dFeature*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(HasSegment(lines, 10, 10, 40, 10));
    EXPECT_TRUE(HasSegment(lines, 40, 10, 40, 40));
    EXPECT_TRUE(HasSegment(lines, 40, 40, 10, 40));
    for (const Line2dFeature* line : lines) {
        EXPECT_EQ(line->GetLayerID(), other);
        EXPECT_EQ(line->GetColorNo(), 5);
        EXPECT_EQ(line->GetLineTypeNo(), 3);
        EXPECT_EQ(line->GetLineWidthNo(), 4);
    }
    ASSERT_EQ(boxes.Texts().size(), 1);
    // The count is of polylines resolved, 1, not of the three lines they gave.
    EXPECT_EQ(boxes.Texts()[0], LoadResString(11129).arg(1));

    Start(kResolvePolyline);
    // (75, 70) lies on the circle of radius 5 around (70, 70), so the pick does hit a feature,
    // just not one this command takes.
    Click(75, 70);
    EXPECT_NE(document.GetFeature(circle), nullptr) << "a circle is no polyline";
    // This undo brings the polyline back, which shows that the click on the circle did not add an
    // undo step of its own.
    ASSERT_TRUE(document.Undo());
    EXPECT_NE(document.GetFeature(id), nullptr);
    // Lines() is called afresh because the earlier vector points at features that the undo has
    // taken away.
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace managertest
