// The move and copy family as the user reaches it: features picked or
// preselected, a base point clicked, a scale or an angle typed, a target
// clicked or typed; every step is one undo step, the features follow the
// cursor meanwhile, and features seen through a part layout move by the same
// paper distance in their own coordinates.

#include "commands/modify/Move2dCommand.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace managertest {
namespace {

class MoveCommand : public ManagerTest {
public:
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    MoveCommand() {
        other = document.AddLayer(QStringLiteral("Other"));
        a = AddLine(10, 10, 20, 10);
        SetLayer(a, other);
        document.ClearUndoRedoHistory();
    }
    void SetLayer(RecordId id, RecordId layerId) {
        std::unique_ptr<Feature2dBase> feature = document.GetFeature(id)->Clone();
        feature->SetLayerID(layerId);
        document.UpdateFeature(id, feature.get());
    }
    void Select(const std::vector<FeatureLayout>& features) {
        ASSERT_EQ(manager.ApplyPickToSelection(&document, features, 0, TqArrayOfGePnt2d(), 0), 1);
    }
    const Line2dFeature* Line(RecordId id) const {
        return dynamic_cast<const Line2dFeature*>(document.GetFeature(id));
    }
    static void ExpectAt(const Line2dFeature* line, TqGePnt2d start, TqGePnt2d end,
                         const char* name) {
        ASSERT_NE(line, nullptr) << name;
        EXPECT_NEAR(line->GetStartPoint().Distance(start), 0.0, 1e-9) << name;
        EXPECT_NEAR(line->GetEndPoint().Distance(end), 0.0, 1e-9) << name;
    }

    RecordId other = kNoRecord;
    RecordId a = kNoRecord;
};

// Every identifier on the preselected line from (10, 10) to (20, 10): base
// (10, 10), scale 2, angle 90, target (30, 40) where the identifier takes
// them.
TEST_F(MoveCommand, EveryIdentifierTransformsInOneUndoStep) {
    struct Case {
        const char* identifier;
        bool copy;
        bool scale;
        bool angle;
        bool target;
        bool toLayer;
        TqGePnt2d end;  // where (20, 10) goes; (10, 10) goes to the target or stays
    };
    const Case cases[] = {
        {"Move", false, false, false, true, false, {40, 40}},
        {"Copy", true, false, false, true, false, {40, 40}},
        {"Rotate", false, false, true, false, false, {10, 20}},
        {"Scale", false, true, false, false, false, {30, 10}},
        {"MoveRotate", false, false, true, true, false, {30, 50}},
        {"MoveScale", false, true, false, true, false, {50, 40}},
        {"MoveScaleRotate", false, true, true, true, false, {30, 60}},
        {"CopyRotate", true, false, true, true, false, {30, 50}},
        {"CopyScale", true, true, false, true, false, {50, 40}},
        {"CopyScaleRotate", true, true, true, true, false, {30, 60}},
        {"MoveToLayer", false, false, false, true, true, {40, 40}},
        {"CopyToLayer", true, false, false, true, true, {40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        Select({FeatureLayout(a, kNoRecord)});
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.") +
                                         QLatin1String(c.identifier)));
        ASSERT_NE(dynamic_cast<Move2dCommand*>(manager.GetActiveCommand()), nullptr);
        Click(10, 10);  // snaps to the end point
        if (c.scale) {
            ASSERT_EQ(Type("2"), 1);
        }
        if (c.angle) {
            ASSERT_EQ(Type("90"), 1);
        }
        if (c.target) {
            ASSERT_EQ(Type("30, 40"), 1);
        }
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "done with the preselection, it ends";

        const TqGePnt2d start = c.target ? TqGePnt2d(30, 40) : TqGePnt2d(10, 10);
        const std::vector<const Line2dFeature*> lines = Lines();
        ASSERT_EQ(lines.size(), c.copy ? 2u : 1u);
        const Line2dFeature* result = c.copy ? lines[1] : Line(a);
        ExpectAt(result, start, c.end, "result");
        EXPECT_EQ(result->GetLayerID(), c.toLayer ? layer : other);
        if (c.copy) {
            ExpectAt(Line(a), {10, 10}, {20, 10}, "original");
        }

        ASSERT_TRUE(document.Undo());
        EXPECT_FALSE(document.CanUndo()) << "one step";
        ASSERT_EQ(Lines().size(), 1u);
        ExpectAt(Line(a), {10, 10}, {20, 10}, "undone");
        EXPECT_EQ(Line(a)->GetLayerID(), other);
        ASSERT_TRUE(document.Redo());
        ASSERT_TRUE(document.Undo());
        document.ClearUndoRedoHistory();
    }
}

// Started on nothing: features are picked, then the base and the target are
// clicked; the features follow the cursor; a copy keeps the picks and the
// base point, so each further target places one more copy.
TEST_F(MoveCommand, PickedFeaturesFollowTheCursorAndCopiesRepeat) {
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Copy")));
    Click(15, 10);  // picks the line
    Click(10, 10);  // base point
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0);
    Move(60, 70);
    const QRect dragged = view.GetOverlay(1).GetBounds();
    ASSERT_FALSE(dragged.isEmpty()) << "the picked line is dragged along";
    const QPointF at = view.ConvertPointWorldToClient(TqGePnt2d(65, 70));
    EXPECT_TRUE(dragged.adjusted(-2, -2, 2, 2).contains(at.toPoint()));
    EXPECT_TRUE(Lines().size() == 1u) << "nothing changes while pointing";

    ASSERT_EQ(Type("60, 70"), 1);
    ASSERT_EQ(Type("80, 70"), 1);
    ASSERT_NE(manager.GetActiveCommand(), nullptr) << "picked in the command, it repeats";
    const std::vector<const Line2dFeature*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectAt(lines[1], {60, 70}, {70, 70}, "first copy");
    ExpectAt(lines[2], {80, 70}, {90, 70}, "second copy");
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Lines().size(), 2u) << "each target its own step";
}

// Rotate previews the features turned about the base point, never moved;
// Scale shows no preview at all.
TEST_F(MoveCommand, RotateTurnsThePreviewAboutTheBaseAndScaleShowsNone) {
    Select({FeatureLayout(a, kNoRecord)});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Rotate")));
    Click(10, 10);
    Move(80, 80);
    const QRect unturned = view.GetOverlay(1).GetBounds();
    const QPointF base = view.ConvertPointWorldToClient(TqGePnt2d(10, 10));
    const QPointF end = view.ConvertPointWorldToClient(TqGePnt2d(20, 10));
    EXPECT_TRUE(unturned.adjusted(-2, -2, 2, 2).contains(base.toPoint())) << "not moved";
    EXPECT_TRUE(unturned.adjusted(-2, -2, 2, 2).contains(end.toPoint())) << "angle 0 until typed";
    manager.CancelAllCommands();

    Select({FeatureLayout(a, kNoRecord)});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Scale")));
    Click(10, 10);
    Move(80, 80);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0);
}

// What the command refuses: a zero or tiny scale (the row keeps asking), a
// move onto its own base point (nothing would change, nothing is recorded),
// and a pick that no longer holds any feature.
TEST_F(MoveCommand, RefusesAZeroScaleAMoveOntoTheBaseAndNoFeatures) {
    Select({FeatureLayout(a, kNoRecord)});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Scale")));
    Click(10, 10);
    EXPECT_EQ(Type("0"), 0);
    EXPECT_EQ(Type("1e-12"), 0);
    ASSERT_NE(manager.GetActiveCommand(), nullptr);
    ExpectAt(Line(a), {10, 10}, {20, 10}, "unscaled");
    manager.CancelAllCommands();

    Select({FeatureLayout(a, kNoRecord)});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Move")));
    Click(10, 10);
    EXPECT_EQ(Type("10, 10"), 0);
    EXPECT_FALSE(document.CanUndo()) << "no empty undo step";
    ASSERT_NE(manager.GetActiveCommand(), nullptr) << "it waits for another target";
    ASSERT_EQ(Type("15, 10"), 1);
    ExpectAt(Line(a), {15, 10}, {25, 10}, "moved");

    // The picked line is deleted before the step: nothing to transform.
    document.ClearUndoRedoHistory();
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Copy")));
    Click(20, 10);
    Click(15, 10);
    document.BeginUndoOperation();
    document.DeleteFeature(a);
    document.EndUndoOperation();
    Type("50, 50");
    EXPECT_TRUE(Lines().empty()) << "nothing copied";
}

// A feature that cannot take the change does not stop the others: the step
// does what it can in one undo step and says how many were left.
TEST_F(MoveCommand, FeaturesThatCannotTakeTheChangeAreLeftAndCounted) {
    // Scaled by 1000, the circle's radius leaves the range a circle takes.
    Circle2dFeature huge;
    huge.SetCenterPoint(TqGePnt2d(10, 10));
    huge.SetRadius(1e13);
    document.BeginUndoOperation();
    const RecordId circle = document.AddFeature(&huge, paper, 1);
    document.EndUndoOperation();
    document.ClearUndoRedoHistory();

    Select({FeatureLayout(a, kNoRecord), FeatureLayout(circle, kNoRecord)});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Scale")));
    Click(10, 10);
    ASSERT_EQ(Type("1000"), 1);
    ExpectAt(Line(a), {10, 10}, {10010, 10}, "the line scaled");
    EXPECT_DOUBLE_EQ(dynamic_cast<const Circle2dFeature*>(document.GetFeature(circle))->GetRadius(),
                     1e13);
    ASSERT_EQ(frame.information.size(), 1u);
    EXPECT_TRUE(frame.information[0].startsWith(QLatin1String("1 of the picked features")))
        << frame.information[0].toStdString();
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.CanUndo());
    ExpectAt(Line(a), {10, 10}, {20, 10}, "undone");
}

// A lead, a dimension and a user-pattern hatch, each standing upright so
// that a squashing scale leaves the lead and the dimension no length.
class MoveAnnotations : public MoveCommand {
protected:
    MoveAnnotations() {
        lead = AddToPaper(*FeatureCreator::CreateLeadFeature(nullptr, QStringLiteral("L"),
                                                             {{30, 30}, {30, 40}}, 0, {}, nullptr));
        dimension = AddToPaper(*FeatureCreator::CreateLinearDimensionFeature(
            {50, 30}, {50, 40}, 5, 0, 90, 0, QString(), 0, {}, 0, nullptr, 1, 0));
        LineHatchPattern pattern;
        pattern.SetPatternName(QStringLiteral("Rows"));
        LineHatchPatternLineItem row;
        row.SetSpace(2.0);
        pattern.AddLineItem(row);
        const RecordId patternId = document.AddHatchPattern(pattern);
        std::unique_ptr<Hatch2dFeature> square = FeatureCreator::CreateHatchFeature(
            {{60, 30}, {80, 30}, {80, 50}, {60, 50}}, nullptr, nullptr, 0, nullptr);
        square->SetHatchType(Hatch2dFeature::kHatchTypeUser);
        square->SetPatternID(static_cast<int>(patternId));
        square->GetUserDefinedHatchFormat()->SetPatternAngle(10);
        square->GetUserDefinedHatchFormat()->SetPatternScale(2);
        hatch = AddToPaper(*square);
        for (const RecordId id : {lead, dimension, hatch}) {
            EXPECT_NE(id, kNoRecord);
            SetLayer(id, layer);
        }
        document.ClearUndoRedoHistory();
    }
    std::vector<FeatureLayout> All() const {
        return {FeatureLayout(a, kNoRecord), FeatureLayout(lead, kNoRecord),
                FeatureLayout(dimension, kNoRecord), FeatureLayout(hatch, kNoRecord)};
    }
    // The features of a kind on the paper, in record order.
    template <typename Kind>
    std::vector<const Kind*> Of() const {
        return FeaturesIn<Kind>(document, paper);
    }
    static TqGePnt2d Turned(const TqGePnt2d& point, double degrees) {
        const double r = degrees * std::numbers::pi / 180.0;
        const double x = point.X() - 10;
        const double y = point.Y() - 10;
        return {10 + x * std::cos(r) - y * std::sin(r), 10 + x * std::sin(r) + y * std::cos(r)};
    }

    RecordId lead = kNoRecord;
    RecordId dimension = kNoRecord;
    RecordId hatch = kNoRecord;
};

// Copied and turned by 30 degrees about (10, 10), the annotations are laid
// out anew in their turned places; the copy of the user-pattern hatch takes
// the turn back off its pattern (angle 10 again, scale 2), while a hatch
// turned in place keeps the pattern turned with it (40).
TEST_F(MoveAnnotations, TurnedCopiesAreLaidOutAndAHatchCopyKeepsItsPattern) {
    Select(All());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.CopyRotate")));
    ASSERT_EQ(Type("10, 10"), 1);
    ASSERT_EQ(Type("30"), 1);
    ASSERT_EQ(Type("10, 10"), 1);
    EXPECT_TRUE(frame.information.empty()) << "nothing was left";

    const std::vector<const Lead2dFeature*> leads = Of<Lead2dFeature>();
    ASSERT_EQ(leads.size(), 2u);
    EXPECT_NEAR(leads[1]->GetPoint(0).Distance(Turned({30, 30}, 30)), 0.0, 1e-9);
    EXPECT_NEAR(leads[1]->GetPoint(1).Distance(Turned({30, 40}, 30)), 0.0, 1e-9);
    const std::vector<const LinearDimension2dFeature*> dimensions = Of<LinearDimension2dFeature>();
    ASSERT_EQ(dimensions.size(), 2u);
    EXPECT_TRUE(dimensions[1]->IsValidDimension());
    EXPECT_NEAR(dimensions[1]->GetStartPoint().Distance(Turned({50, 30}, 30)), 0.0, 1e-9);
    EXPECT_EQ(dimensions[1]->GetValueText(), dimensions[0]->GetValueText()) << "laid out";
    const std::vector<const Hatch2dFeature*> hatches = Of<Hatch2dFeature>();
    ASSERT_EQ(hatches.size(), 2u);
    const UserDefinedHatchFormat* copied = hatches[1]->GetUserDefinedHatchFormat();
    ASSERT_NE(copied, nullptr);
    EXPECT_NEAR(copied->GetPatternAngle(), 10, 1e-9);
    EXPECT_NEAR(copied->GetPatternScale(), 2, 1e-12);
    EXPECT_NEAR(hatches[1]->GetPoint().Distance(Turned(hatches[0]->GetPoint(), 30)), 0.0, 1e-9);
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.CanUndo()) << "one step";
    EXPECT_EQ(Of<Hatch2dFeature>().size(), 1u);
    manager.CancelAllCommands();

    Select({FeatureLayout(hatch, kNoRecord)});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Rotate")));
    ASSERT_EQ(Type("10, 10"), 1);
    ASSERT_EQ(Type("30"), 1);
    const auto* turned = dynamic_cast<const Hatch2dFeature*>(document.GetFeature(hatch));
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(turned->GetUserDefinedHatchFormat()->GetPatternAngle(), 40, 1e-9);
    EXPECT_NEAR(turned->GetUserDefinedHatchFormat()->GetPatternScale(), 2, 1e-12);
}

// Squashed to a thousand-millionth of their height, the lead and the
// dimension have no length left and a hatch already a millionth as high as
// it is wide no area: a move leaves them as they were, a copy adds none of
// them, and the line and the square hatch are still done in the same undo
// step; the status bar counts what was left.
TEST_F(MoveAnnotations, AnnotationsTheChangeBreaksAreLeftAndTheRestIsDone) {
    std::unique_ptr<Hatch2dFeature> strip = FeatureCreator::CreateHatchFeature(
        {{60, 55}, {80, 55}, {80, 55.00002}, {60, 55.00002}}, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->IsValidRegion(), 0);
    const RecordId thin = AddToPaper(*strip);
    SetLayer(thin, layer);
    document.ClearUndoRedoHistory();
    std::vector<FeatureLayout> picked = All();
    picked.emplace_back(thin, kNoRecord);
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        frame.information.clear();
        const auto leadBefore = document.GetFeature(lead)->Clone();
        const auto dimensionBefore = document.GetFeature(dimension)->Clone();
        const auto thinBefore = document.GetFeature(thin)->Clone();
        Select(picked);
        ASSERT_TRUE(manager.StartCommand(copy ? QStringLiteral("Talwick.Edit.CopyScale")
                                              : QStringLiteral("Talwick.Edit.MoveScale")));
        ASSERT_EQ(Type("10, 10"), 1);
        ASSERT_EQ(Type("1, 1e-9"), 1);
        ASSERT_EQ(Type("10, 60"), 1);
        ASSERT_EQ(Of<Lead2dFeature>().size(), 1u) << "no copy of the lead";
        ASSERT_EQ(Of<LinearDimension2dFeature>().size(), 1u);
        EXPECT_TRUE(document.GetFeature(lead)->IsEqual(*leadBefore));
        EXPECT_TRUE(document.GetFeature(dimension)->IsEqual(*dimensionBefore));
        EXPECT_TRUE(document.GetFeature(thin)->IsEqual(*thinBefore));
        const std::vector<const Line2dFeature*> lines = Lines();
        ASSERT_EQ(lines.size(), copy ? 2u : 1u);
        ExpectAt(lines.back(), {10, 60}, {20, 60}, "the line");
        const std::vector<const Hatch2dFeature*> hatches = Of<Hatch2dFeature>();
        ASSERT_EQ(hatches.size(), copy ? 3u : 2u) << "no copy of the strip";
        const Hatch2dFeature* square =
            copy ? hatches.back() : dynamic_cast<const Hatch2dFeature*>(document.GetFeature(hatch));
        ASSERT_NE(square, nullptr);
        EXPECT_NE(square->IsValidRegion(), 0);
        TqGeBndBox2d box;
        ASSERT_TRUE(square->GetOuterRegion()->GetBox(box));
        EXPECT_NEAR(box.GetHeight(), 20e-9, 1e-12) << "the square hatch was squashed";
        ASSERT_EQ(frame.information.size(), 1u);
        EXPECT_TRUE(frame.information[0].startsWith(QLatin1String("3 of the picked features")))
            << frame.information[0].toStdString();
        ASSERT_TRUE(document.Undo());
        EXPECT_FALSE(document.CanUndo()) << "one step";
        manager.CancelAllCommands();
    }
}

// A part drawing placed on the paper at (50, 50), turned by 90 degrees and
// shown at half size: a move by (10, 0) on the paper moves its line by
// (0, -20) in the part drawing's own coordinates, so it lands 10 to the right
// on the paper; a copy goes into the part drawing. Features picked in the
// paper itself (no layout) move by the paper distance.
TEST_F(MoveCommand, FeaturesSeenThroughAPartLayoutMoveByThePaperDistance) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PartDrawingLayout placed;
    placed.SetPaperID(paper);
    placed.SetDrawingID(part);
    placed.SetOrigin(TqGePnt2d(50, 50));
    placed.SetAngle(90);
    placed.SetScale(1, 2, 0, 1, 1);
    const RecordId layoutId = document.AddPartLayout(placed);
    ASSERT_NE(layoutId, kNoRecord);
    Line2dFeature local;
    local.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    local.SetLayerID(layer);
    const RecordId inPart = document.AddFeature(&local, part, 1);
    document.ClearUndoRedoHistory();
    // On the paper the part's line runs from (50, 50) up to (50, 55).
    TqGePnt2d world;
    view.ConvertPointLocalToWorld(document.ChangeDrawingFeature(part),
                                  view.GetPartLayoutByID(layoutId), TqGePnt2d(10, 0), world);
    ASSERT_NEAR(world.Distance(TqGePnt2d(50, 55)), 0.0, 1e-9);

    for (const char* identifier : {"Move", "Copy"}) {
        SCOPED_TRACE(identifier);
        Select({FeatureLayout(inPart, layoutId), FeatureLayout(a, kNoRecord)});
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.") +
                                         QLatin1String(identifier)));
        ASSERT_EQ(Type("0, 0"), 1);
        ASSERT_EQ(Type("10, 0"), 1);
        const bool copy = identifier[0] == 'C';
        RecordId moved = inPart;
        if (copy) {
            moved = document.GetNextFeatureRecordID(part, inPart, 0);
            ASSERT_NE(moved, kNoRecord) << "the copy goes into the part drawing";
            ExpectAt(Line(inPart), {0, 0}, {10, 0}, "part original");
        }
        ExpectAt(Line(moved), {0, -20}, {10, -20}, "part line");
        const std::vector<const Line2dFeature*> onPaper = Lines();
        ExpectAt(onPaper.back(), {20, 10}, {30, 10}, "paper line");
        ASSERT_TRUE(document.Undo());
        EXPECT_FALSE(document.CanUndo());
        ExpectAt(Line(inPart), {0, 0}, {10, 0}, "undone");
        document.ClearUndoRedoHistory();
    }
}

// Undo and Redo run as commands: each walks one step, and with nothing to
// walk the command changes nothing.
TEST_F(MoveCommand, UndoAndRedoCommandsWalkTheSteps) {
    constexpr unsigned kIdUndo = 57643;
    constexpr unsigned kIdRedo = 57644;
    Select({FeatureLayout(a, kNoRecord)});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Move")));
    Click(10, 10);
    ASSERT_EQ(Type("10, 20"), 1);
    Select({FeatureLayout(a, kNoRecord)});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Rotate")));
    Click(10, 20);
    ASSERT_EQ(Type("90"), 1);
    ExpectAt(Line(a), {10, 20}, {10, 30}, "rotated");

    manager.StartCommandById(kIdUndo);
    ExpectAt(Line(a), {10, 20}, {20, 20}, "one back");
    manager.StartCommandById(kIdUndo);
    ExpectAt(Line(a), {10, 10}, {20, 10}, "two back");
    manager.StartCommandById(kIdUndo);
    ExpectAt(Line(a), {10, 10}, {20, 10}, "nothing more to undo");
    manager.StartCommandById(kIdRedo);
    manager.StartCommandById(kIdRedo);
    ExpectAt(Line(a), {10, 20}, {10, 30}, "both again");
    manager.StartCommandById(kIdRedo);
    ExpectAt(Line(a), {10, 20}, {10, 30}, "nothing more to redo");
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
}

}  // namespace
}  // namespace managertest
