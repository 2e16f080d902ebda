// Cut and move, cut and copy as the user reaches them: the two corners of a
// window, a base point and a target typed; the curves the window crosses
// are cut at its border.

#include "commands/modify/MoveCut2dCommand.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

class CutMoveCommand : public ManagerTest {
public:
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    CutMoveCommand() {
        line = AddLine(10, 10, 30, 10);
        circle = AddOnLayer(*FeatureCreator::CreateCircleFeature(TqGePnt2d(30, 5), 2));
        Arc2dFeature half;
        half.SetCenterPoint(TqGePnt2d(20, 15));
        half.SetRadius(3);
        half.SetAngle(0, 180);
        arc = AddOnLayer(half);
        Polyline2dFeature bend;
        TqArrayOfGePnt2d points;
        for (const TqGePnt2d& p : {TqGePnt2d(30, 17), TqGePnt2d(50, 17), TqGePnt2d(50, 30)}) {
            points.Add(p);
        }
        bend.SetPointArray(points);
        polyline = AddOnLayer(bend);
        hatch = AddOnLayer(*FeatureCreator::CreateHatchFeature({{35, 2}, {45, 2}, {45, 8}, {35, 8}},
                                                               nullptr, nullptr, 0, nullptr));
        document.ClearUndoRedoHistory();
    }
    RecordId AddOnLayer(Feature2dBase& feature) {
        feature.SetLayerID(layer);
        return AddToPaper(feature);
    }
    // The features on the paper that pass through the point.
    int CountAt(const TqGePnt2d& point) const {
        int count = 0;
        for (const Feature2dBase* feature : FeaturesIn<Feature2dBase>(document, paper)) {
            count +=
                feature->GetFeatureType() != kFeatureHatch && feature->HitTest(point, 1e-6) >= 0;
        }
        return count;
    }
    int Count() const {
        return static_cast<int>(FeaturesIn<Feature2dBase>(document, paper).size());
    }

    RecordId line = kNoRecord;
    RecordId circle = kNoRecord;
    RecordId arc = kNoRecord;
    RecordId polyline = kNoRecord;
    RecordId hatch = kNoRecord;
};

// The window from (40, 20) to (20, 0), base (0, 0), target (0, 50): a cut
// move leaves the outside pieces of the line, the arc and the polyline in
// place as new records, moves the inside pieces up by 50 and deletes the
// sources; the circle wholly inside keeps its record; the hatch the window
// crosses is not picked. A cut copy adds the moved inside pieces and a
// moved copy of the circle, and changes nothing else. One undo step each.
TEST_F(CutMoveCommand, CutsTheCrossedCurvesAndMovesOrCopiesWhatIsInside) {
    const auto hatchBefore = document.GetFeature(hatch)->Clone();
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        ASSERT_TRUE(manager.StartCommand(copy ? QStringLiteral("Talwick.Edit.CopyCut")
                                              : QStringLiteral("Talwick.Edit.MoveCut")));
        ASSERT_NE(dynamic_cast<MoveCut2dCommand*>(manager.GetActiveCommand()), nullptr);
        ASSERT_EQ(Type("40, 20"), 1);
        Move(20, 0);
        EXPECT_FALSE(view.GetOverlay(1).GetBounds().isEmpty()) << "the window follows";
        ASSERT_EQ(Type("20, 0"), 1);
        ASSERT_EQ(Type("0, 0"), 1);
        Move(0, 50);
        EXPECT_FALSE(view.GetOverlay(1).GetBounds().isEmpty()) << "the inside pieces follow";
        ASSERT_EQ(Type("0, 50"), 1);
        EXPECT_NE(manager.GetActiveCommand(), nullptr) << "it repeats";

        EXPECT_EQ(CountAt({25, 60}), 1) << "the line's inside piece";
        EXPECT_EQ(CountAt({15, 10}), 1) << "the line's outside piece";
        EXPECT_EQ(CountAt({25, 10}), copy ? 1 : 0);
        EXPECT_EQ(CountAt({23, 65}), 1) << "the arc's inside piece";
        EXPECT_EQ(CountAt({17, 15}), 1) << "the arc's outside piece";
        EXPECT_EQ(CountAt({35, 67}), 1) << "the polyline's inside piece";
        EXPECT_EQ(CountAt({50, 25}), 1) << "the polyline's outside piece";
        EXPECT_EQ(CountAt({35, 17}), copy ? 1 : 0);
        EXPECT_EQ(CountAt({32, 55}), 1) << "the circle, moved";
        EXPECT_EQ(document.GetFeature(line) != nullptr, copy);
        EXPECT_EQ(document.GetFeature(arc) != nullptr, copy);
        if (!copy) {
            const auto* moved = dynamic_cast<const Circle2dFeature*>(document.GetFeature(circle));
            ASSERT_NE(moved, nullptr) << "moved whole, it keeps its record";
            EXPECT_NEAR(moved->GetCenterPoint().Distance({30, 55}), 0, 1e-9);
        }
        EXPECT_TRUE(document.GetFeature(hatch)->IsEqual(*hatchBefore)) << "not picked";
        EXPECT_EQ(Count(), copy ? 5 + 4 : 5 + 3);

        ASSERT_TRUE(document.Undo());
        EXPECT_FALSE(document.CanUndo()) << "one step";
        EXPECT_EQ(Count(), 5);
        EXPECT_EQ(CountAt({25, 10}), 1);
        manager.CancelAllCommands();
        document.ClearUndoRedoHistory();
    }
}

// A window that holds no curve leaves the command waiting for another one.
TEST_F(CutMoveCommand, AnEmptyWindowWaits) {
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.MoveCut")));
    ASSERT_EQ(Type("60, 60"), 1);
    ASSERT_EQ(Type("70, 70"), 1);
    ASSERT_EQ(Type("0, 0"), 1);
    Type("5, 5");
    EXPECT_EQ(Count(), 5);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_NE(manager.GetActiveCommand(), nullptr);
}

}  // namespace
}  // namespace managertest
