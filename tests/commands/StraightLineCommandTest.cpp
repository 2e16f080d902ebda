// Horizontal and vertical lines, angled lines and endless construction
// lines as the user draws them: ends given by a point, a typed length or a
// picked feature, the rows that come and go with the chosen end, the
// preview, and input that makes no line.

#include "commands/shape/AngledLine2dCommand.h"
#include "commands/shape/HorizontalVerticalLine2dCommand.h"
#include "commands/shape/InfiniteLine2dCommand.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/view/OverlayList.h"
#include "platform/RegistryManager.h"
#include "tests/commands/PaperCommandFixture.h"
#include "tests/support/ProfileFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace managertest {
namespace {

const QString kVertical = QStringLiteral("Talwick.Shape.VerticalLine");
const QString kHorizontal = QStringLiteral("Talwick.Shape.HorizontalLine");
const QString kEither = QStringLiteral("Talwick.Shape.HorizontalVerticalLine");
const QString kAngled = QStringLiteral("Talwick.Shape.AngledLine");
const QString kInfinite = QStringLiteral("Talwick.Shape.InfiniteLine");
const QString kSemiInfinite = QStringLiteral("Talwick.Shape.SemiInfiniteLine");

using AxisItem = HorizontalVerticalLine2dCommand::ItemId;
using AngledItem = AngledLine2dCommand::ItemId;

// Alternatives of the end row, in the order the commands offer them.
enum EndAlternative : int { kByPoint = 0, kByLength = 1, kByFeature = 2 };

class StraightLineCommand : public PaperCommandTest {
protected:
    // The end row switched to an alternative, as the command bar does; the
    // alternative chosen in an earlier run is still there.
    void Choose(int index, int alternative) {
        if (Active().GetParameter(index)->GetCurrentItemIndex() != alternative) {
            ASSERT_EQ(manager.ChangeParameterItem(nullptr, index, alternative), 1);
        }
    }
    // The circle of radius 40 about (50, 50) that the feature cases run up to.
    RecordId AddCircle() {
        Circle2dFeature circle(TqGePnt2d(50, 50), 40);
        circle.SetLayerID(layer);
        document.BeginUndoOperation();
        const RecordId id = document.AddFeature(&circle, paper, 1);
        document.EndUndoOperation();
        document.ClearUndoRedoHistory();
        return id;
    }
    static TqGePnt2d OnCircle(double degrees) {
        const double radians = degrees * std::numbers::pi / 180.0;
        return TqGePnt2d(50 + 40 * std::cos(radians), 50 + 40 * std::sin(radians));
    }
    static void ExpectLine(const Line2dFeature* line, const TqGePnt2d& start,
                           const TqGePnt2d& end) {
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->GetStartPoint().Distance(start), 0.0, 1e-9)
            << line->GetStartPoint().X() << ", " << line->GetStartPoint().Y();
        EXPECT_NEAR(line->GetEndPoint().Distance(end), 0.0, 1e-9)
            << line->GetEndPoint().X() << ", " << line->GetEndPoint().Y();
    }
    std::uint16_t BaseOfStart() const {
        return Active().FindItemById(AxisItem::kStartPoint)->GetBasePointItemId();
    }
    int PreviewCount() const { return view.GetOverlay(1).GetCount(); }
};

// The circle's crossings with y = 20 and x = 20 seen from the start (20, 20):
// 50 ± 26.46.
const double kReach = std::sqrt(40.0 * 40.0 - 30.0 * 30.0);

// Each identifier with each kind of end from the start (20, 20): the end
// point (50, 60), the length 25 toward the side point (0, 21), and the
// circle picked at -45 or 135 degrees. Only the identifier's own axis is
// used; the either-way command follows the input's lean and, on a feature,
// the crossing nearest the pick.
TEST_F(StraightLineCommand, EachIdentifierDrawsAlongItsAxisToEveryKindOfEnd) {
    AddCircle();
    ASSERT_EQ(document.SetCurrentColorNo(6), 1);
    struct Case {
        const QString* identifier;
        int end;
        double pickDegrees;  // for the feature
        TqGePnt2d expected;
    };
    const Case cases[] = {
        {&kHorizontal, kByPoint, 0, TqGePnt2d(50, 20)},
        {&kVertical, kByPoint, 0, TqGePnt2d(20, 60)},
        {&kEither, kByPoint, 0, TqGePnt2d(20, 60)},  // leans up: 40 against 30
        {&kHorizontal, kByLength, 0, TqGePnt2d(-5, 20)},
        {&kVertical, kByLength, 0, TqGePnt2d(20, 45)},
        {&kEither, kByLength, 0, TqGePnt2d(-5, 20)},  // leans left: 20 against 1
        {&kHorizontal, kByFeature, -45, TqGePnt2d(50 + kReach, 20)},
        {&kVertical, kByFeature, 135, TqGePnt2d(20, 50 + kReach)},
        {&kEither, kByFeature, -45, TqGePnt2d(50 + kReach, 20)},
        {&kEither, kByFeature, 135, TqGePnt2d(20, 50 + kReach)},
    };
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.identifier->toStdString() << " end " << c.end << " " << c.pickDegrees);
        ASSERT_TRUE(manager.StartCommand(*c.identifier));
        ASSERT_NE(dynamic_cast<HorizontalVerticalLine2dCommand*>(&Active()), nullptr);
        if (c.end != kByPoint) {
            Choose(1, c.end);
        }
        ASSERT_EQ(Type("20, 20"), 1);
        switch (c.end) {
            case kByPoint:
                ASSERT_EQ(Type("50, 60"), 1);
                break;
            case kByLength:
                ASSERT_EQ(Type("25"), 1);
                EXPECT_EQ(Lines().size(), count) << "waits for the side";
                ASSERT_EQ(Type("0, 21"), 1);
                break;
            default: {
                const TqGePnt2d pick = OnCircle(c.pickDegrees);
                Click(pick.X(), pick.Y());
                break;
            }
        }
        ASSERT_EQ(Lines().size(), ++count);
        ExpectLine(Lines().back(), TqGePnt2d(20, 20), c.expected);
        EXPECT_EQ(Lines().back()->GetColorNo(), 6);
        EXPECT_EQ(Active().GetCurrentParameter(), 0) << "asks for the next start";
        EXPECT_EQ(Active().GetCurrentItemId(1), Active().GetParameter(1)->GetItem(c.end)->GetId())
            << "the chosen end stays";
        manager.CancelAllCommands();
    }
    for (size_t left = count; left > 0; --left) {
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(Lines().size(), left - 1) << "one step per line";
    }
}

// The side-point row comes with the length and goes with it; switching
// between the end point and the feature leaves the rows alone. The start
// point is relative to the end point, to the side point while the length is
// chosen, to nothing after the length gave way to the feature, and to the
// end point again once that is chosen, whatever came before.
TEST_F(StraightLineCommand, TheLengthBringsItsSidePointRowAndTheStartFollowsTheBase) {
    ASSERT_TRUE(manager.StartCommand(kHorizontal));
    EXPECT_EQ(Active().GetParameterCount(), 2);
    EXPECT_EQ(BaseOfStart(), AxisItem::kEndPoint);
    struct Step {
        int alternative;
        int rows;
        std::uint16_t base;
    };
    const Step steps[] = {
        {kByLength, 3, AxisItem::kSidePoint}, {kByPoint, 2, AxisItem::kEndPoint},
        {kByFeature, 2, AxisItem::kEndPoint}, {kByPoint, 2, AxisItem::kEndPoint},
        {kByLength, 3, AxisItem::kSidePoint}, {kByFeature, 2, kNoBasePointItem},
        {kByPoint, 2, AxisItem::kEndPoint},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.alternative);
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, 1, step.alternative), 1);
        EXPECT_EQ(Active().GetParameterCount(), step.rows);
        EXPECT_EQ(IndexOf(AxisItem::kSidePoint), step.rows == 3 ? 2 : -1);
        EXPECT_EQ(BaseOfStart(), step.base);
    }
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 1, kByPoint), 0) << "already chosen";
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 0, 0), 0) << "the start has no alternative";
    EXPECT_EQ(Active().GetParameterCount(), 2);

    // A length typed before the start: nothing yet, the row keeps it.
    Choose(1, kByLength);
    ASSERT_EQ(Type(AxisItem::kLength, "10"), 1);
    EXPECT_TRUE(Lines().empty());
    ASSERT_EQ(Type(AxisItem::kStartPoint, "30, 30"), 1);
    EXPECT_TRUE(Lines().empty());
    ASSERT_EQ(Type(AxisItem::kSidePoint, "31, 30"), 1);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectLine(Lines()[0], TqGePnt2d(30, 30), TqGePnt2d(40, 30));
    EXPECT_EQ(Active().GetParameterCount(), 3) << "the length and its side point stay";
    EXPECT_TRUE(Active().IsParameterEmpty(1)) << "the length is cleared";
}

// A picked feature that is gone by the time the line is made, or that cannot
// be brought into the view's layout, makes no line; so does a feature the
// axis line does not cross.
TEST_F(StraightLineCommand, APickedFeatureThatCannotEndTheLineIsRefused) {
    const RecordId circle = AddCircle();
    ASSERT_TRUE(manager.StartCommand(kVertical));
    Choose(1, kByFeature);
    ASSERT_EQ(manager.SetCurrentParameter(&Active(), 1), 1);
    const TqGePnt2d pick = OnCircle(90);
    Click(pick.X(), pick.Y());
    ASSERT_FALSE(Active().IsParameterEmpty(1)) << "picked before the start";
    ASSERT_TRUE(document.DeleteFeature(circle));
    document.ClearUndoRedoHistory();
    EXPECT_EQ(Type(AxisItem::kStartPoint, "50, 20"), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(document.CanUndo());

    manager.CancelAllCommands();
    const RecordId line = AddLine(0, 80, 100, 80);
    ASSERT_TRUE(manager.StartCommand(kVertical));
    Choose(1, kByFeature);
    ASSERT_EQ(Type(AxisItem::kStartPoint, "50, 20"), 1);
    FeatureParameterItem unplaced;
    unplaced.SetFeature(FeatureLayout(line, 9999), TqGePnt2d(50, 80));
    EXPECT_EQ(manager.SetFeatureParameter(1, unplaced, true), 0) << "in no layout of the view";
    EXPECT_EQ(Lines().size(), 1u) << "only the line to pick";

    // Parallel to the horizontal command's axis: no crossing.
    manager.CancelAllCommands();
    ASSERT_TRUE(manager.StartCommand(kHorizontal));
    Choose(1, kByFeature);
    ASSERT_EQ(Type(AxisItem::kStartPoint, "50, 20"), 1);
    Click(30, 80);
    EXPECT_EQ(Lines().size(), 1u);
}

// The preview runs from the start to the cursor's foot on the axis, to the
// length on the cursor's side, and to the crossing with the feature under
// the cursor before it is picked.
TEST_F(StraightLineCommand, TheAxisLinePreviewFollowsTheCursor) {
    AddCircle();
    ASSERT_TRUE(manager.StartCommand(kHorizontal));
    ASSERT_EQ(Type("20, 20"), 1);
    Move(60, 35);
    ASSERT_GT(PreviewCount(), 0);
    QRectF bounds = PreviewBounds();
    EXPECT_NEAR(bounds.left(), 20, 1.0);
    EXPECT_NEAR(bounds.right(), 60, 1.0);
    EXPECT_NEAR(bounds.center().y(), 20, 1.0);

    Choose(1, kByLength);
    ASSERT_EQ(Type("15"), 1);
    Move(5, 22);
    bounds = PreviewBounds();
    EXPECT_NEAR(bounds.left(), 5, 1.0);
    EXPECT_NEAR(bounds.right(), 20, 1.0);

    Choose(1, kByFeature);
    const TqGePnt2d over = OnCircle(-45);
    Move(over.X(), over.Y());
    ASSERT_GT(PreviewCount(), 0);
    bounds = PreviewBounds();
    EXPECT_NEAR(bounds.right(), 50 + kReach, 1.0);
    Move(5, 95);
    EXPECT_EQ(PreviewCount(), 0) << "no feature under the cursor";
    EXPECT_TRUE(Lines().empty());
}

// The angle is asked for first and stays: after the first line the next
// click already starts another line at that angle. The end is a point (the
// line stops across from it), a length (the line is drawn at once) or a
// picked feature (the crossing nearest the pick).
TEST_F(StraightLineCommand, AngledLinesKeepTheirAngleAcrossEveryKindOfEnd) {
    AddCircle();
    ASSERT_TRUE(manager.StartCommand(kAngled));
    ASSERT_NE(dynamic_cast<AngledLine2dCommand*>(&Active()), nullptr);
    EXPECT_EQ(Active().GetCurrentParameter(), 0) << "the angle first";
    ASSERT_EQ(Type("45"), 1);
    ASSERT_EQ(Type("10, 10"), 1);
    ASSERT_EQ(Type("30, 10"), 1);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectLine(Lines()[0], TqGePnt2d(10, 10), TqGePnt2d(20, 20));
    EXPECT_EQ(Active().GetCurrentParameter(), 1) << "the angle stays, the start is next";

    Choose(2, kByLength);
    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("10"), 1);
    ASSERT_EQ(Lines().size(), 2u);
    const double step = 10 / std::sqrt(2.0);
    ExpectLine(Lines()[1], TqGePnt2d(0, 0), TqGePnt2d(step, step));

    // From the centre at 45 degrees the line meets the circle at 45 and 225
    // degrees; the pick near 225 chooses that one.
    Choose(2, kByFeature);
    ASSERT_EQ(Type("50, 50"), 1);
    const TqGePnt2d pick = OnCircle(230);
    Click(pick.X(), pick.Y());
    ASSERT_EQ(Lines().size(), 3u);
    ExpectLine(Lines()[2], TqGePnt2d(50, 50), OnCircle(225));
    EXPECT_EQ(Active().GetCurrentParameter(), 1);

    // Nothing crossed: refused.
    ASSERT_EQ(Type("95, 5"), 1);
    Click(90, 50);
    EXPECT_EQ(Lines().size(), 3u);
}

// A feature of a part placed at scale 2 is converted into the paper's layout
// before the angled line runs up to it: the part's line from (0, 0) to
// (0, 50) placed at (60, 0) runs on the paper along x = 60.
TEST_F(StraightLineCommand, APartFeatureIsConvertedBeforeTheAngledLineRunsUpToIt) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PlacePart(part, 2, 1, TqGePnt2d(60, 0));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(0, 50));
    line.SetLayerID(layer);
    ASSERT_NE(document.AddFeature(&line, part, 1), kNoRecord);
    view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(self));
    document.ClearUndoRedoHistory();

    ASSERT_TRUE(manager.StartCommand(kAngled));
    ASSERT_EQ(Type("0"), 1);
    Choose(2, kByFeature);
    ASSERT_EQ(Type("10, 40"), 1);
    Click(60, 70);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectLine(Lines()[0], TqGePnt2d(10, 40), TqGePnt2d(60, 40));
}

// The angled preview: nothing before the angle, then the line from the
// cursor-led start, and with the feature end the run up to the feature
// under the cursor.
TEST_F(StraightLineCommand, TheAngledPreviewShowsTheLineOnceTheAngleIsKnown) {
    AddCircle();
    ASSERT_TRUE(manager.StartCommand(kAngled));
    Move(40, 40);
    EXPECT_EQ(PreviewCount(), 0) << "no angle yet";
    ASSERT_EQ(Type("90"), 1);
    ASSERT_EQ(Type("20, 20"), 1);
    Move(40, 60);
    ASSERT_GT(PreviewCount(), 0);
    QRectF bounds = PreviewBounds();
    EXPECT_NEAR(bounds.center().x(), 20, 1.0);
    EXPECT_NEAR(bounds.bottom(), 60, 1.0);
    Choose(2, kByFeature);
    const TqGePnt2d over = OnCircle(135);
    Move(over.X(), over.Y());
    ASSERT_GT(PreviewCount(), 0);
    bounds = PreviewBounds();
    EXPECT_NEAR(bounds.bottom(), 50 + kReach, 1.0);
    EXPECT_TRUE(Lines().empty());
}

// The endless line passes through both points, the half line starts at the
// first and runs through the second; points closer than 1e-7 make neither.
TEST_F(StraightLineCommand, ConstructionLinesRunThroughTheirTwoPoints) {
    for (const QString* identifier : {&kInfinite, &kSemiInfinite}) {
        SCOPED_TRACE(identifier->toStdString());
        ASSERT_TRUE(manager.StartCommand(*identifier));
        ASSERT_NE(dynamic_cast<InfiniteLine2dCommand*>(&Active()), nullptr);
        ASSERT_EQ(Type("20, 30"), 1);
        ASSERT_EQ(Type("50, 70"), 1);
        const bool semi = identifier == &kSemiInfinite;
        const PointDirectionLine2dFeature* made = nullptr;
        if (semi) {
            const auto rays = All<SemiInfiniteLine2dFeature>();
            ASSERT_EQ(rays.size(), 1u);
            made = rays[0];
        } else {
            const auto lines = All<InfiniteLine2dFeature>();
            ASSERT_EQ(lines.size(), 1u);
            made = lines[0];
        }
        EXPECT_NEAR(made->GetPoint().Distance(TqGePnt2d(20, 30)), 0.0, 1e-12);
        EXPECT_NEAR(made->GetDirection().X(), 0.6, 1e-12);
        EXPECT_NEAR(made->GetDirection().Y(), 0.8, 1e-12);
        EXPECT_EQ(made->GetLayerID(), layer);
        EXPECT_EQ(Active().GetCurrentParameter(), 0) << "repeats";

        ASSERT_EQ(Type("10, 10"), 1);
        EXPECT_EQ(Type("10.00000001, 10"), 0) << "coincident";
        EXPECT_EQ(All<InfiniteLine2dFeature>().size() + All<SemiInfiniteLine2dFeature>().size(),
                  semi ? 2u : 1u);
        manager.CancelAllCommands();
    }
}

// Nothing is previewed while both points are the cursor; once the first
// point is given the line follows the cursor.
TEST_F(StraightLineCommand, TheConstructionLinePreviewWaitsForTheFirstPoint) {
    ASSERT_TRUE(manager.StartCommand(kSemiInfinite));
    Move(30, 30);
    EXPECT_EQ(PreviewCount(), 0);
    ASSERT_EQ(Type("50, 50"), 1);
    Move(80, 50);
    ASSERT_GT(PreviewCount(), 0);
    const QRectF bounds = PreviewBounds();
    EXPECT_NEAR(bounds.left(), 50, 1.0) << "the ray starts at the point";
    EXPECT_NEAR(bounds.center().y(), 50, 1.0);
    EXPECT_GT(bounds.right(), 99.0) << "and runs out of the view";
}

// A run that starts with the length remembered from an earlier run has the
// side-point row, and its start point is relative to the side point.
class StraightLineHistory : public ProfileFixture {
protected:
    CommandManager manager;
};

TEST_F(StraightLineHistory, ARememberedLengthEndBringsItsSidePointRow) {
    RegistryManager registry(platform::RegistryScope::User);
    registry.WriteInt(QStringLiteral("Version"), QStringLiteral("Major"), 4);
    registry.WriteInt(QStringLiteral("Version"), QStringLiteral("Minor"), 0);
    registry.WriteInt(QStringLiteral("CommandParameter\\Talwick.Shape.VerticalLine\\Index"),
                      QStringLiteral("1"), kByLength);
    manager.SetCommandParameterSaveEnabled(true);
    HorizontalVerticalLine2dCommand command;
    command.SetManager(&manager);
    command.SetIdentifier(kVertical);
    command.Initialize();
    ASSERT_EQ(command.GetParameterCount(), 3);
    EXPECT_EQ(command.GetCurrentItemId(1), AxisItem::kLength);
    EXPECT_EQ(command.GetCurrentItemId(2), AxisItem::kSidePoint);
    EXPECT_EQ(command.FindItemById(AxisItem::kStartPoint)->GetBasePointItemId(),
              AxisItem::kSidePoint);
}

}  // namespace
}  // namespace managertest
