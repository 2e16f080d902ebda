// The fillet and chamfer commands as the user reaches them: two picked
// curves, whole polylines or a corner point, a typed radius or chamfer
// sizes; each corner one undo step with the polylines it broke up, the new
// arc or line taking what both curves share.

#include "commands/modify/Chamfer2dCommand.h"
#include "commands/modify/Fillet2dCommand.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "tests/commands/EditCommandFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace managertest {
namespace {

using Fil = Fillet2dCommand;
using Cha = Chamfer2dCommand;

const char* const kFillet = "Talwick.Edit.Fillet";
const char* const kChamfer = "Talwick.Edit.Chamfer";

class CornerCommand : public EditCommand {
protected:
    RecordId AddChain(const TqArrayOfGePnt2d& points) {
        Polyline2dFeature polyline;
        polyline.SetPointArray(points);
        return Add(polyline);
    }
    static void ExpectArc(const Arc2dFeature* arc, double x, double y, double r) {
        ASSERT_NE(arc, nullptr);
        EXPECT_TRUE(arc->GetCenterPoint().IsEqual(TqGePnt2d(x, y), 1e-7))
            << arc->GetCenterPoint().X() << ", " << arc->GetCenterPoint().Y();
        EXPECT_NEAR(arc->GetRadius(), r, 1e-9);
    }
};

// ---- fillet

// Two lines picked near the parts to keep and a typed radius: the arc joins
// them and they are trimmed to it, in one undo step. The lines share layer
// and line type, which the arc takes; their colours differ, so the arc has
// the current colour. The radius stays for the next pair.
TEST_F(CornerCommand, TwoLinesGetAFilletOfTheTypedRadius) {
    Line2dFeature bottom;
    bottom.SetPoint(TqGePnt2d(10, 10), TqGePnt2d(60, 10));
    bottom.SetColorNo(1);
    bottom.SetLineTypeNo(3);
    Add(bottom);
    Line2dFeature side;
    side.SetPoint(TqGePnt2d(10, 60), TqGePnt2d(10, 10));
    side.SetColorNo(2);
    side.SetLineTypeNo(3);
    Add(side);
    document.SetCurrentColorNo(6);
    document.ClearUndoRedoHistory();

    Start(kFillet);
    Click(40, 10);
    Click(10, 40);
    EXPECT_TRUE(All<Arc2dFeature>().empty()) << "the radius is asked for";
    ASSERT_EQ(Type(Fil::kRadius, "5"), 1);
    const std::vector<const Arc2dFeature*> arcs = All<Arc2dFeature>();
    ASSERT_EQ(arcs.size(), 1u);
    ExpectArc(arcs.front(), 15, 15, 5);
    EXPECT_EQ(arcs.front()->GetColorNo(), 6);
    EXPECT_EQ(arcs.front()->GetLineTypeNo(), 3);
    EXPECT_EQ(arcs.front()->GetLayerID(), layer);
    EXPECT_TRUE(HasSegment(Lines(), 15, 10, 60, 10));
    EXPECT_TRUE(HasSegment(Lines(), 10, 15, 10, 60));
    ASSERT_NE(manager.GetActiveCommand(), nullptr);
    EXPECT_FALSE(Active().IsParameterEmpty(IndexOf(Fil::kRadius)));

    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(All<Arc2dFeature>().empty());
    EXPECT_TRUE(HasSegment(Lines(), 10, 10, 60, 10));
    EXPECT_FALSE(document.CanUndo());
}

// A picked polyline becomes its segment lines within the fillet's undo
// step, the lines keeping its colour and layer; a radius the lines cannot
// take changes nothing.
TEST_F(CornerCommand, APickedPolylineBreaksIntoLinesInTheSameStep) {
    const RecordId other = document.AddLayer(QStringLiteral("Other"));
    Polyline2dFeature hook;
    hook.SetPointArray({TqGePnt2d(10, 60), TqGePnt2d(10, 10), TqGePnt2d(40, 10)});
    hook.SetColorNo(4);
    hook.SetLayerID(other);
    const RecordId polyline = Add(hook);
    AddSegment(50, 5, 50, 60);
    Start(kFillet);
    ASSERT_EQ(Type(Fil::kRadius, "80"), 1);
    Click(30, 10);
    Click(50, 40);
    EXPECT_NE(document.GetFeature(polyline), nullptr) << "refused before anything changed";
    EXPECT_FALSE(document.CanUndo());

    Start(kFillet);
    ASSERT_EQ(Type(Fil::kRadius, "5"), 1);
    Click(30, 10);
    Click(50, 40);
    EXPECT_EQ(document.GetFeature(polyline), nullptr);
    ExpectArc(All<Arc2dFeature>().size() == 1u ? All<Arc2dFeature>().front() : nullptr, 45, 15, 5);
    const std::vector<const Line2dFeature*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(HasSegment(lines, 10, 60, 10, 10));
    EXPECT_TRUE(HasSegment(lines, 10, 10, 45, 10)) << "drawn out to the fillet";
    EXPECT_TRUE(HasSegment(lines, 50, 15, 50, 60));
    for (const Line2dFeature* line : lines) {
        if (line->GetLayerID() == other) {
            EXPECT_EQ(line->GetColorNo(), 4);
        }
    }
    ASSERT_TRUE(document.Undo());
    EXPECT_NE(document.GetFeature(polyline), nullptr);
    EXPECT_TRUE(All<Arc2dFeature>().empty());
    EXPECT_FALSE(document.CanUndo());
}

// The polylines alternative rounds every corner: the three of a closed
// triangle, the one inner corner of an open chain.
TEST_F(CornerCommand, WholePolylinesHaveEveryCornerRounded) {
    AddChain({TqGePnt2d(10, 10), TqGePnt2d(60, 10), TqGePnt2d(35, 50), TqGePnt2d(10, 10)});
    AddChain({TqGePnt2d(70, 10), TqGePnt2d(90, 10), TqGePnt2d(90, 40)});
    Start(kFillet);
    Choose(Fil::kFirstCurve, 1);
    EXPECT_EQ(IndexOf(Fil::kSecondCurve), -1);
    ASSERT_EQ(Type(Fil::kRadius, "2"), 1);
    Click(35, 10);
    EXPECT_EQ(All<Arc2dFeature>().size(), 3u);
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(All<Polyline2dFeature>().size() == 1u);
    Click(80, 10);
    EXPECT_EQ(All<Arc2dFeature>().size(), 4u);
    EXPECT_TRUE(All<Polyline2dFeature>().empty());
    ExpectArc(All<Arc2dFeature>().back(), 88, 12, 2);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(All<Arc2dFeature>().size(), 3u) << "each polyline its own step";
}

// A corner point rounds the two lines ending there or the polyline's corner
// there; the open end of a polyline has none, and nothing changes.
TEST_F(CornerCommand, ACornerPointNamesTheCorner) {
    AddSegment(10, 10, 60, 10);
    AddSegment(10, 60, 10, 10);
    const RecordId chain = AddChain({TqGePnt2d(70, 10), TqGePnt2d(90, 10), TqGePnt2d(90, 40)});
    Start(kFillet);
    Choose(Fil::kFirstCurve, 2);
    ASSERT_EQ(Type(Fil::kRadius, "4"), 1);
    ASSERT_EQ(Type(Fil::kCornerPoint, "10, 10"), 1);
    ASSERT_EQ(All<Arc2dFeature>().size(), 1u);
    ExpectArc(All<Arc2dFeature>().front(), 14, 14, 4);
    ASSERT_EQ(Type(Fil::kCornerPoint, "90, 40"), 1);
    EXPECT_NE(document.GetFeature(chain), nullptr);
    EXPECT_EQ(All<Arc2dFeature>().size(), 1u);
    ASSERT_EQ(Type(Fil::kCornerPoint, "90, 10"), 1);
    ASSERT_EQ(All<Arc2dFeature>().size(), 2u);
    ExpectArc(All<Arc2dFeature>().back(), 86, 14, 4);
    EXPECT_EQ(document.GetFeature(chain), nullptr);
}

// Leaving the first-curve alternative takes the second curve's row away;
// coming back brings it back at index 1, empty.
TEST_F(CornerCommand, TheSecondCurveRowFollowsTheFirstAlternative) {
    AddSegment(10, 10, 60, 10);
    Start(kFillet);
    Click(30, 10);
    EXPECT_FALSE(Active().IsParameterEmpty(0));
    Choose(Fil::kFirstCurve, 2);
    EXPECT_EQ(IndexOf(Fil::kSecondCurve), -1);
    EXPECT_EQ(IndexOf(Fil::kTrimMode), 1);
    Choose(Fil::kCornerPoint, 0);
    ASSERT_EQ(IndexOf(Fil::kSecondCurve), 1);
    EXPECT_TRUE(Active().IsParameterEmpty(1));
    EXPECT_EQ(Active().GetParameterCount(), 4);
}

// Two curves picked before the start fill both curve rows; the fillet runs
// once the radius is typed and the command ends. A curve in the part drawing
// and one on the paper: the arc goes into the active drawing, the part's
// line is trimmed in its own coordinates.
TEST_F(CornerCommand, APreselectedPairAcrossDrawingsFillsTheActiveDrawing) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PlacePart(part, 1, 2);
    const RecordId partLine = AddSegment(20, 20, 120, 20, part);  // (10, 10)-(60, 10) on paper
    AddSegment(10, 60, 10, 10);
    Preselect(40, 10);
    FeatureLayout second;
    SelectionManager& selection = *document.GetSelectionManager();
    ASSERT_NE(selection.PickByPoint(view, TqGePnt2d(10, 40), 1.0, 0, 0, kDefaultFeatureTypeMask,
                                    nullptr, second, 0),
              0);
    TqArrayOfGePnt2d at;
    at.Add(TqGePnt2d(10, 40));
    selection.SelectFeatures({second}, SelectionManager::kShapePoint, at, 0, 1);
    ASSERT_EQ(Fil::IsValidSelection(QString::fromLatin1(kFillet), &document), 1);

    Start(kFillet);
    EXPECT_FALSE(Active().IsParameterEmpty(0));
    EXPECT_FALSE(Active().IsParameterEmpty(1));
    ASSERT_EQ(Type(Fil::kRadius, "5"), 1);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    const std::vector<const Arc2dFeature*> arcs = All<Arc2dFeature>(paper);
    ASSERT_EQ(arcs.size(), 1u);
    ExpectArc(arcs.front(), 15, 15, 5);
    const auto* trimmed = dynamic_cast<const Line2dFeature*>(document.GetFeature(partLine));
    ASSERT_NE(trimmed, nullptr);
    EXPECT_TRUE(HasSegment({trimmed}, 30, 20, 120, 20));
}

// ---- chamfer

// A polyline's corner named by its point gets a chamfer of equal distances;
// the polyline becomes its lines in the same undo step.
TEST_F(CornerCommand, APolylineCornerGetsAChamfer) {
    const RecordId chain = AddChain({TqGePnt2d(10, 10), TqGePnt2d(60, 10), TqGePnt2d(60, 60)});
    Start(kChamfer);
    Choose(Cha::kFirstLine, 2);
    ASSERT_EQ(ChooseOption(Cha::kChamferType, Cha::kByEqualDistances), 1);
    ASSERT_EQ(Type(Cha::kLength, "5"), 1);
    ASSERT_EQ(Type(Cha::kCornerPoint, "60, 10"), 1);
    EXPECT_EQ(document.GetFeature(chain), nullptr);
    const std::vector<const Line2dFeature*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(HasSegment(lines, 10, 10, 55, 10));
    EXPECT_TRUE(HasSegment(lines, 60, 15, 60, 60));
    EXPECT_TRUE(HasSegment(lines, 55, 10, 60, 15)) << "the chamfer";
    ASSERT_TRUE(document.Undo());
    EXPECT_NE(document.GetFeature(chain), nullptr);
    EXPECT_TRUE(Lines().empty());

    // At the open end there is no corner: done, nothing changed.
    ASSERT_EQ(Type(Cha::kCornerPoint, "60, 60"), 1);
    EXPECT_NE(document.GetFeature(chain), nullptr);
    EXPECT_TRUE(document.CanRedo()) << "no step recorded";
}

// Two distances bring a second-distance row after the length, renaming it;
// the length type takes it away again. Equal distances chamfer as two
// distances of one value do.
TEST_F(CornerCommand, TheChamferTypeChoosesTheSizeRows) {
    Start(kChamfer);
    const int lengthRow = IndexOf(Cha::kLength);
    ASSERT_EQ(ChooseOption(Cha::kChamferType, Cha::kByDistances), 1);
    EXPECT_EQ(IndexOf(Cha::kSecondDistance), lengthRow + 1);
    EXPECT_EQ(Active().FindItemById(Cha::kLength)->GetName(), QStringLiteral("First Distance"));
    ASSERT_EQ(ChooseOption(Cha::kChamferType, Cha::kByDistanceAndAngle), 1);
    EXPECT_EQ(IndexOf(Cha::kSecondDistance), -1);
    EXPECT_EQ(IndexOf(Cha::kAngle), lengthRow + 1);
    ASSERT_EQ(ChooseOption(Cha::kChamferType, Cha::kByLength), 1);
    EXPECT_EQ(IndexOf(Cha::kAngle), -1);
    EXPECT_EQ(Active().GetParameterCount(), lengthRow + 1);
    EXPECT_EQ(Active().FindItemById(Cha::kLength)->GetName(), QStringLiteral("Length"));

    struct Sizes {
        int type;
        const char* first;
        const char* second;
    };
    for (const Sizes& sizes :
         {Sizes{Cha::kByEqualDistances, "4", nullptr}, Sizes{Cha::kByDistances, "4", "4"}}) {
        AddSegment(10, 10, 60, 10);
        AddSegment(10, 60, 10, 10);
        Start(kChamfer);
        ASSERT_EQ(ChooseOption(Cha::kChamferType, sizes.type), 1);
        ASSERT_EQ(Type(Cha::kLength, sizes.first), 1);
        if (sizes.second != nullptr) {
            ASSERT_EQ(Type(Cha::kSecondDistance, sizes.second), 1);
        }
        Click(40, 10);
        Click(10, 40);
        EXPECT_TRUE(HasSegment(Lines(), 14, 10, 10, 14)) << sizes.type;
        ASSERT_TRUE(document.Undo());
        document.ClearUndoRedoHistory();
        for (const Line2dFeature* line : Lines()) {
            document.DeleteFeature(line->GetRecordID());
        }
    }
}

// A chamfer of a length keeps both lines, even one the chamfer takes whole;
// after the polylines alternative and back, the second line row still takes
// only lines and polylines.
TEST_F(CornerCommand, AChamferOfALengthKeepsBothLines) {
    const RecordId stub = AddSegment(10, 10, 14, 10);
    AddSegment(10, 60, 10, 10);
    Start(kChamfer);
    Choose(Cha::kFirstLine, 1);
    Choose(Cha::kPolylines, 0);
    const auto* second =
        dynamic_cast<const FeatureParameterItem*>(Active().FindItemById(Cha::kSecondLine));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetFeatureTypeMask(), 0x6u);

    ASSERT_EQ(Type(Cha::kLength, "5.656854249492381"), 1);  // 4 along each line
    Click(12, 10);
    Click(10, 40);
    EXPECT_TRUE(HasSegment(Lines(), 14, 10, 10, 14)) << "the chamfer";
    ASSERT_NE(document.GetFeature(stub), nullptr);
    EXPECT_TRUE(HasSegment(Lines(), 10, 10, 14, 10)) << "kept as it was";
    EXPECT_TRUE(HasSegment(Lines(), 10, 14, 10, 60));
}

}  // namespace
}  // namespace managertest
