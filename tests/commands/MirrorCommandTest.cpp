// Mirror move and mirror copy as the user reaches them: features picked or
// preselected, then the two points of the mirror line clicked or typed.

#include "commands/modify/MoveMirror2dCommand.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace managertest {
namespace {

// Checks the mirror commands on a paper holding one line, one quarter arc, one text and one linear
// dimension, which the constructor adds before each test. One test preselects all four, types both
// mirror points and compares the images with points that Reflected computes independently of the
// command. The other picks the line inside the running command and looks at the preview and at a
// refused point. Both rely on the fixture's coordinates, which the tests repeat as literals, so
// the two must change together.
class MirrorCommand : public ManagerTest {
public:
    // English is needed because a test compares the refusal message with its English wording.
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    MirrorCommand() {
        line = AddLine(10, 10, 20, 15);
        Arc2dFeature quarter;
        quarter.SetCenterPoint(TqGePnt2d(30, 30));
        quarter.SetRadius(5);
        quarter.SetAngle(0, 90);
        quarter.SetLayerID(layer);
        arc = AddToPaper(quarter);
        text = AddToPaper(
            *FeatureCreator::CreateTextFeature(QStringLiteral("AB"), {40, 10}, 0, nullptr));
        dimension = AddToPaper(*FeatureCreator::CreateLinearDimensionFeature(
            {10, 40}, {30, 40}, 5, 90, 0, 0, QString(), 0, {}, 0, nullptr, 1, 0));
        // Adding the features must not count as an undo step, or the check that nothing is left
        // after one Undo would fail.
        document.ClearUndoRedoHistory();
    }
    // A failed assertion in here leaves only this helper; the calling test runs on.
    void Select(const std::vector<RecordId>& ids) {
        std::vector<FeatureLayout> features;
        for (const RecordId id : ids) {
            features.emplace_back(id, kNoRecord);
        }
        ASSERT_EQ(manager.ApplyPickToSelection(&document, features, 0, TqArrayOfGePnt2d(), 0), 1);
    }
    template <typename Kind>
    std::vector<const Kind*> Of() const {
        return FeaturesIn<Kind>(document, paper);
    }

    // After a move this id finds no feature until the move is undone.
    RecordId line = kNoRecord;
    RecordId arc = kNoRecord;
    RecordId text = kNoRecord;
    RecordId dimension = kNoRecord;
};

// Projects p onto the line through a and b and goes the same distance beyond the foot. For p (10,
// 10) and the line (0, 50) to (10, 50), t is 100 / 100 = 1, the foot is (10, 50) and the image
// (10, 90). The points a and b must differ, or the division is by zero.
TqGePnt2d Reflected(const TqGePnt2d& p, const TqGePnt2d& a, const TqGePnt2d& b) {
    const double dx = b.X() - a.X();
    const double dy = b.Y() - a.Y();
    const double t = ((p.X() - a.X()) * dx + (p.Y() - a.Y()) * dy) / (dx * dx + dy * dy);
    const TqGePnt2d foot(a.X() + t * dx, a.Y() + t * dy);
    return {2 * foot.X() - p.X(), 2 * foot.Y() - p.Y()};
}

// About a horizontal, a vertical and a slanted line, moved and copied: the
// line's ends and the arc's sweep are the mirror images (the arc covers the
// mirrored quarter, not the rest of its circle), the text still reads the
// right way up, the dimension is laid out again with the same value, and
// every step is one undo step. A move gives the images new records.
TEST_F(MirrorCommand, MirrorsAboutAnyLineKeepingTextsReadableInOneUndoStep) {
    struct Case {
        const char* name;
        TqGePnt2d a;
        TqGePnt2d b;
    };
    // In the slanted case the line's start (10, 10) lies on the mirror and stays, while its end
    // (20, 15) goes to (15, 20).
    const Case cases[] = {
        {"horizontal", {0, 50}, {10, 50}},
        {"vertical", {50, 0}, {50, 10}},
        {"slanted", {0, 0}, {10, 10}},
    };
    // A clone is compared later because a move takes the original record out of the document.
    const auto lineBefore = document.GetFeature(line)->Clone();
    const auto dimensionText =
        dynamic_cast<const LinearDimension2dFeature*>(document.GetFeature(dimension))
            ->GetValueText();
    for (const bool copy : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (copy ? " copy" : " move"));
            Select({line, arc, text, dimension});
            ASSERT_TRUE(manager.StartCommand(copy ? QStringLiteral("Talwick.Edit.CopyMirror")
                                                  : QStringLiteral("Talwick.Edit.MoveMirror")));
            ASSERT_NE(dynamic_cast<MoveMirror2dCommand*>(manager.GetActiveCommand()), nullptr);
            // The UTF-8 buffer is a temporary that lives until the end of the full expression, so
            // it is passed on directly; a pointer kept from it would dangle.
            ASSERT_EQ(Type(QStringLiteral("%1, %2").arg(c.a.X()).arg(c.a.Y()).toUtf8().constData()),
                      1);
            ASSERT_EQ(Type(QStringLiteral("%1, %2").arg(c.b.X()).arg(c.b.Y()).toUtf8().constData()),
                      1);
            EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "done with the preselection";

            const std::vector<const Line2dFeature*> lines = Lines();
            ASSERT_EQ(lines.size(), copy ? 2u : 1u);
            EXPECT_EQ(document.GetFeature(line) != nullptr, copy) << "a move makes new records";
            // After a copy the original is still listed, so the image is taken from the end.
            const Line2dFeature* image = lines.back();
            EXPECT_NEAR(image->GetStartPoint().Distance(Reflected({10, 10}, c.a, c.b)), 0, 1e-9);
            EXPECT_NEAR(image->GetEndPoint().Distance(Reflected({20, 15}, c.a, c.b)), 0, 1e-9);

            const Arc2dFeature* arcImage = Of<Arc2dFeature>().back();
            // The middle of the quarter, about (33.54, 33.54), must be hit after mirroring; the
            // point across the centre, about (26.46, 26.46), must be missed.
            const TqGePnt2d middle(30 + 5 * std::cos(std::numbers::pi / 4),
                                   30 + 5 * std::sin(std::numbers::pi / 4));
            const TqGePnt2d opposite(30 - 5 * std::cos(std::numbers::pi / 4),
                                     30 - 5 * std::sin(std::numbers::pi / 4));
            EXPECT_GE(arcImage->HitTest(Reflected(middle, c.a, c.b), 1e-6), 0.0);
            EXPECT_LT(arcImage->HitTest(Reflected(opposite, c.a, c.b), 1e-6), 0.0)
                << "the mirrored quarter, not its complement";
            const std::vector<TqGePnt2d> ends = {arcImage->GetStartPoint(),
                                                 arcImage->GetEndPoint()};
            // Mirroring reverses the direction of travel, so the image of the start (35, 30) may
            // be either end. About the slanted line it is (30, 35), the old end.
            const TqGePnt2d e0 = Reflected({35, 30}, c.a, c.b);
            EXPECT_TRUE(ends[0].IsEqual(e0, 1e-9) || ends[1].IsEqual(e0, 1e-9));

            const Text2dFeature* textImage = Of<Text2dFeature>().back();
            EXPECT_NEAR(textImage->GetPoint().Distance(Reflected({40, 10}, c.a, c.b)), 0, 1e-9);
            // A cosine of at least zero means the text does not run leftwards; the small margin
            // admits vertical text, whose cosine may round to just below zero.
            EXPECT_GE(std::cos(textImage->GetAngle() * std::numbers::pi / 180), -1e-9)
                << "readable";

            const auto* dimensionImage = Of<LinearDimension2dFeature>().back();
            EXPECT_TRUE(dimensionImage->IsValidDimension());
            EXPECT_EQ(dimensionImage->GetValueText(), dimensionText);
            EXPECT_NEAR(dimensionImage->GetStartPoint().Distance(Reflected({10, 40}, c.a, c.b)), 0,
                        1e-9);

            // Undoing brings the original records back under their old ids, so the next pass can
            // select them again.
            ASSERT_TRUE(document.Undo());
            EXPECT_FALSE(document.CanUndo()) << "one step";
            ASSERT_NE(document.GetFeature(line), nullptr);
            EXPECT_TRUE(document.GetFeature(line)->IsEqual(*lineBefore));
            EXPECT_EQ(Lines().size(), 1u);
            document.ClearUndoRedoHistory();
        }
    }
}

// Started on nothing it picks, then asks for both points; the rubber line
// runs from whichever point is given to the cursor, and not before or after.
// Two coinciding points are refused with a reason; the command repeats.
TEST_F(MirrorCommand, RubberLineFromTheGivenPointAndCoincidingPointsRefused) {
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.CopyMirror")));
    Click(15, 12.5);  // picks the line
    Move(60, 60);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "no point given yet";
    ASSERT_EQ(Type("50, 0"), 1);
    Move(50, 80);
    const QRect rubber = view.GetOverlay(1).GetBounds();
    ASSERT_FALSE(rubber.isEmpty());
    // The two pixels of margin absorb rounding to whole pixels; the line from (50, 0) to (50, 80)
    // is vertical, so its bounds are very narrow.
    EXPECT_TRUE(rubber.adjusted(-2, -2, 2, 2)
                    .contains(view.ConvertPointWorldToClient(TqGePnt2d(50, 80)).toPoint()));
    EXPECT_TRUE(rubber.adjusted(-2, -2, 2, 2)
                    .contains(view.ConvertPointWorldToClient(TqGePnt2d(50, 0)).toPoint()));

    EXPECT_EQ(Type("50, 0"), 0);
    ASSERT_FALSE(frame.information.empty());
    EXPECT_EQ(frame.information.back(), QStringLiteral("The two mirror points coincide"));
    EXPECT_EQ(Lines().size(), 1u);
    // The first point has survived the refusal, so one more point completes the mirror line x =
    // 50.
    ASSERT_EQ(Type("50, 10"), 1);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_NE(manager.GetActiveCommand(), nullptr) << "picked in the command, it repeats";
}

}  // namespace
}  // namespace managertest
