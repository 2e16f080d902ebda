// Linear dimensions as the user places them: by two points, by one picked
// line, polyline segment or circle, or between two parallel straight
// features; horizontal, vertical, parallel or decided by the position; with
// the measured or a typed value, a free text point, the preselection, one
// undo step each, and the sizes kept on the paper through a part layout.

#include "commands/annotation/LinearDimension2dCommand.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

using Dim = LinearDimension2dCommand;

const char* const kAutomatic = "Talwick.Shape.LinearDimension";
const char* const kHorizontal = "Talwick.Shape.HorizontalLinearDimension";
const char* const kVertical = "Talwick.Shape.VerticalLinearDimension";
const char* const kParallel = "Talwick.Shape.ParallelDimension";

class LinearDimensionCommand : public DimensionCommandTest {
protected:
    // The road of the first parameter, switched as the command bar does.
    void Road(int alternative) {
        if (Active().GetParameter(0)->GetCurrentItemIndex() == alternative) {
            return;
        }
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, 0, alternative), 1);
        ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), 0), 1);
    }
    std::vector<const LinearDimension2dFeature*> Dimensions(RecordId drawing) const {
        return All<LinearDimension2dFeature>(drawing);
    }
    const LinearDimension2dFeature* Last() const {
        const auto all = Dimensions(paper);
        return all.empty() ? nullptr : all.back();
    }
    RecordId AddFeature(Feature2dBase& feature) {
        feature.SetLayerID(layer);
        return document.AddFeature(&feature, paper, 1);
    }

    static void ExpectPoint(const TqGePnt2d& point, double x, double y) {
        EXPECT_NEAR(point.X(), x, 1e-9);
        EXPECT_NEAR(point.Y(), y, 1e-9);
    }
};

// The automatic kind: a position beside the points' box measures across the
// side it faces; inside the box horizontally, unless the points are one
// above the other.
TEST_F(LinearDimensionCommand, TheAutomaticKindFollowsThePosition) {
    struct Case {
        const char* first;
        const char* second;
        const char* position;
        double angle;  // 0 horizontal, 90 vertical
        const char* value;
    };
    const Case cases[] = {
        {"0, 0", "10, 5", "5, 20", 0, "10"},   {"0, 0", "10, 5", "20, 2", 90, "5"},
        {"0, 0", "10, 5", "20, 20", 0, "10"},  {"0, 0", "0, 10", "20, 20", 90, "10"},
        {"0, 0", "10, 5", "5, 2", 0, "10"},    {"0, 0", "0, 10", "0, 4", 90, "10"},
        {"10, 5", "0, 0", "5, 20", 180, "10"}, {"0, 10", "0, 0", "20, 2", 270, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const std::size_t before = Dimensions(paper).size();
        Start(kAutomatic);
        ASSERT_EQ(Type(c.first), 1);
        ASSERT_EQ(Type(c.second), 1);
        ASSERT_EQ(Type(c.position), 1);
        ASSERT_EQ(Dimensions(paper).size(), before + 1);
        const LinearDimension2dFeature* dimension = Last();
        EXPECT_EQ(dimension->GetFeatureType(), kFeatureLinearDimension);
        EXPECT_DOUBLE_EQ(dimension->GetDimensionAngle(), c.angle);
        EXPECT_EQ(dimension->GetValueText(), QString::fromLatin1(c.value));
        EXPECT_EQ(dimension->GetLayerID(), layer);
    }
    // One undo step a dimension.
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    EXPECT_EQ(Dimensions(paper).size(), std::size(cases) - 1);
}

// Points that measure nothing along the kind asked are refused at once and
// kept out; a position level with both points gives no dimension line and
// is refused alone, the points kept for another position.
TEST_F(LinearDimensionCommand, PointsThatMeasureNothingAreRefused) {
    Start(kHorizontal);
    ASSERT_EQ(Type("5, 0"), 1);
    EXPECT_EQ(Type("5, 10"), 0) << "one above the other";
    EXPECT_TRUE(manager.GetActiveCommand()->IsParameterEmpty(1));
    Start(kVertical);
    ASSERT_EQ(Type("0, 5"), 1);
    EXPECT_EQ(Type("10, 5"), 0) << "side by side";
    Start(kAutomatic);
    ASSERT_EQ(Type("3, 3"), 1);
    EXPECT_EQ(Type("3, 3"), 0) << "coincident";

    Start(kAutomatic);
    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("10, 0"), 1);
    EXPECT_EQ(Type("20, 0"), 0) << "no dimension line there";
    EXPECT_TRUE(Dimensions(paper).empty());
    CommandBase* command = manager.GetActiveCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->IsParameterEmpty(0));
    EXPECT_FALSE(command->IsParameterEmpty(1));
    ASSERT_EQ(Type("5, 6"), 1);
    EXPECT_EQ(Dimensions(paper).size(), 1u);
}

// Each extension line runs from its own point to the dimension line: down
// from the point above the position, up from the one below; a point level
// with the position gets none, and the dimension is still made.
TEST_F(LinearDimensionCommand, ExtensionLinesRunFromEachPointToTheDimensionLine) {
    Start(kHorizontal);
    ASSERT_EQ(Type("0, 10"), 1);
    ASSERT_EQ(Type("10, -10"), 1);
    ASSERT_EQ(Type("5, 0"), 1);
    const LinearDimension2dFeature* dimension = Last();
    ASSERT_NE(dimension, nullptr);
    EXPECT_DOUBLE_EQ(dimension->GetProjectionAngle(), 270.0);
    EXPECT_DOUBLE_EQ(dimension->GetProjectionLength(), 10.0);
    ExpectPoint(dimension->GetFirstFoot(), 0, 0);
    ExpectPoint(dimension->GetSecondFoot(), 10, 0);

    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("10, 8"), 1);
    ASSERT_EQ(Type("4, 0"), 1);
    EXPECT_DOUBLE_EQ(Last()->GetProjectionLength(), 0.0);
    ExpectPoint(Last()->GetSecondFoot(), 10, 0);
}

// A parallel dimension lies on the side of the points where the position
// is; a position on the first point is judged from the second.
TEST_F(LinearDimensionCommand, AParallelDimensionLiesOnThePositionsSide) {
    Start(kParallel);
    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("10, 10"), 1);
    ASSERT_EQ(Type("0, 10"), 1);
    const LinearDimension2dFeature* dimension = Last();
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->GetFeatureType(), kFeatureParallelDimension);
    EXPECT_NEAR(dimension->GetDimensionAngle(), 45.0, 1e-12);
    EXPECT_NEAR(dimension->GetProjectionAngle(), 135.0, 1e-12);
    EXPECT_NEAR(dimension->GetProjectionLength(), std::sqrt(50.0), 1e-9);
    EXPECT_EQ(dimension->GetValueText(), QStringLiteral("14.14"));

    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("10, 10"), 1);
    ASSERT_EQ(Type("0, 0"), 1);
    EXPECT_NEAR(Last()->GetProjectionAngle(), 315.0, 1e-12);
    EXPECT_NEAR(Last()->GetProjectionLength(), 0.0, 1e-12);
}

// One picked feature: a line's ends, the polyline segment nearest the pick,
// a circle's diameter across the direction the position chooses.
TEST_F(LinearDimensionCommand, APickedFeatureGivesItsEndsSegmentOrDiameter) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(10, 10), TqGePnt2d(40, 10));
    AddFeature(line);
    Polyline2dFeature polyline;
    TqArrayOfGePnt2d vertices;
    for (const auto& [x, y] : {std::pair{10.0, 30.0}, {30.0, 30.0}, {30.0, 45.0}}) {
        vertices.Add(TqGePnt2d(x, y));
    }
    polyline.SetPointArray(vertices);
    AddFeature(polyline);
    Circle2dFeature circle(TqGePnt2d(70, 50), 10);
    AddFeature(circle);

    Start(kAutomatic);
    Road(1);
    Click(25, 10);
    ASSERT_EQ(Type("25, 0"), 1);
    ExpectPoint(Last()->GetStartPoint(), 10, 10);
    ExpectPoint(Last()->GetEndPoint(), 40, 10);

    Click(30, 40);  // the upright segment
    ASSERT_EQ(Type("40, 38"), 1);
    ExpectPoint(Last()->GetStartPoint(), 30, 30);
    ExpectPoint(Last()->GetEndPoint(), 30, 45);
    EXPECT_DOUBLE_EQ(Last()->GetDimensionAngle(), 90.0);

    struct Case {
        const char* command;
        const char* position;
        double x1, y1, x2, y2, angle;
    };
    const Case cases[] = {
        {kAutomatic, "70, 70", 60, 50, 80, 50, 0},     // above: across
        {kAutomatic, "72, 50.3", 70, 40, 70, 60, 90},  // at about 10°: upright
        {kAutomatic, "75, 50", 60, 50, 80, 50, 0},     // inside at 0°
        {kVertical, "70, 70", 70, 40, 70, 60, 90},
        {kParallel, "90, 50", 70, 40, 70, 60, 90},  // square to the position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Start(c.command);
        Road(1);
        Click(80, 50);
        ASSERT_EQ(Type(c.position), 1);
        const LinearDimension2dFeature* dimension = Last();
        ExpectPoint(dimension->GetStartPoint(), c.x1, c.y1);
        ExpectPoint(dimension->GetEndPoint(), c.x2, c.y2);
        EXPECT_NEAR(dimension->GetDimensionAngle(), c.angle, 1e-9);
        EXPECT_EQ(dimension->GetValueText(), QStringLiteral("20"));
    }
    // At 0° from outside the across ends would need a vertical line of no
    // length: that position is refused, the circle kept.
    Start(kAutomatic);
    Road(1);
    Click(80, 50);
    const std::size_t before = Dimensions(paper).size();
    EXPECT_EQ(Type("95, 50"), 0);
    EXPECT_EQ(Dimensions(paper).size(), before);
    EXPECT_FALSE(manager.GetActiveCommand()->IsParameterEmpty(0));
}

// A group or a component has no one geometry to measure: it is refused
// with a message, not silently.
TEST_F(LinearDimensionCommand, APickedComponentIsRefusedWithAMessage) {
    DrawComponent2dFeatureDefine bolt;
    bolt.SetComponentName(QStringLiteral("Bolt"));
    Line2dFeature shaft;
    shaft.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(20, 0));
    shaft.SetLayerID(layer);
    bolt.AddComponentFeature(shaft);
    DrawComponent2dFeature placed;
    placed.SetDrawComponentDefineID(document.AddDrawComponentDefine(bolt));
    placed.SetOrigin(TqGePnt2d(10, 10));
    ASSERT_NE(AddFeature(placed), kNoRecord);

    Start(kAutomatic);
    Road(1);
    frame.information.clear();
    Click(20, 10);
    EXPECT_TRUE(manager.GetActiveCommand()->IsParameterEmpty(0));
    ASSERT_EQ(frame.information.size(), 1u);
    EXPECT_TRUE(frame.information[0].contains(QStringLiteral("component")));
}

// Between two parallel straight features: the automatic kind comes from
// their direction; features that are not parallel, or that do not fit the
// kind asked, are refused.
TEST_F(LinearDimensionCommand, TwoParallelFeaturesAreMeasuredAcross) {
    AddLine(0, 10, 40, 10);
    AddLine(0, 20, 40, 20);
    AddLine(60, 0, 60, 40);
    AddLine(75, 0, 75, 40);
    AddLine(0, 60, 20, 80);
    AddLine(10, 60, 30, 80);
    AddLine(50, 60, 90, 95);

    struct Case {
        const char* command;
        double ax, ay, bx, by;
        const char* position;
        int type;
        double angle;
        const char* value;
    };
    const Case cases[] = {
        {kAutomatic, 20, 10, 20, 20, "30, 15", kFeatureLinearDimension, 90, "10"},
        {kAutomatic, 60, 20, 75, 20, "67, 30", kFeatureLinearDimension, 0, "15"},
        {kAutomatic, 10, 70, 20, 70, "15, 60", kFeatureParallelDimension, 315, "7.07"},
        {kVertical, 20, 10, 20, 20, "30, 15", kFeatureLinearDimension, 90, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Start(c.command);
        Road(2);
        Click(c.ax, c.ay);
        Click(c.bx, c.by);
        ASSERT_EQ(Type(c.position), 1);
        const LinearDimension2dFeature* dimension = Last();
        EXPECT_EQ(dimension->GetFeatureType(), c.type);
        EXPECT_NEAR(dimension->GetDimensionAngle(), c.angle, 1e-9);
        EXPECT_EQ(dimension->GetValueText(), QString::fromLatin1(c.value));
    }
    const std::size_t made = Dimensions(paper).size();
    Start(kAutomatic);
    Road(2);
    Click(20, 10);
    Click(70, 77.5);  // not parallel
    EXPECT_TRUE(manager.GetActiveCommand()->IsParameterEmpty(1));
    Start(kHorizontal);
    Road(2);
    Click(20, 10);
    EXPECT_TRUE(manager.GetActiveCommand()->IsParameterEmpty(0)) << "a horizontal feature";
    EXPECT_EQ(Dimensions(paper).size(), made);
}

// Beyond the ends of both features the dimension stands where the feature
// that ends farther from the position ends, and the other extension line
// starts past the overlap along its feature; with the position's foot on
// both, neither extension line has a gap.
TEST_F(LinearDimensionCommand, BeyondBothFeaturesTheGapStartsPastTheOverlap) {
    AddLine(0, 0, 10, 0);
    AddLine(0, 3, 5, 3);
    const DimensionSetting& setting = *document.GetDimensionSetting();
    ASSERT_EQ(setting.GetProjectionLineMode(), 0);
    const double gap = setting.GetProjectionOffsetOrLineLength1();
    Start(kParallel);
    Road(2);
    Click(3, 0);
    Click(3, 3);
    ASSERT_EQ(Type("20, 1.5"), 1);
    const LinearDimension2dFeature* dimension = Last();
    ASSERT_NE(dimension, nullptr);
    ExpectPoint(dimension->GetStartPoint(), 5, 0);
    ExpectPoint(dimension->GetEndPoint(), 5, 3);
    EXPECT_NEAR(dimension->GetProjectionLength(), 15.0, 1e-9);
    EXPECT_NEAR(dimension->GetDimensionSetting().GetProjectionOffsetOrLineLength1(),
                std::min(15.0, 5.0 + gap), 1e-9);

    Click(3, 0);
    Click(3, 3);
    ASSERT_EQ(Type("2, 1.5"), 1);
    const DimensionSetting& onBoth = Last()->GetDimensionSetting();
    EXPECT_EQ(onBoth.GetProjectionOffsetOrLineLength1(), 0.0);
    EXPECT_EQ(onBoth.GetProjectionOffsetOrLineLength2(), 0.0);
    EXPECT_EQ(onBoth.GetProjectionExtension1(), 0.0);
    EXPECT_EQ(onBoth.GetProjectionExtension2(), 0.0);
}

// The typed value starts as the measured one; the free text point comes
// and goes with the text position list; both choices stay for the next
// dimension.
TEST_F(LinearDimensionCommand, TheTypedTextStartsAsTheMeasuredValue) {
    CommandBase& command = Start(kAutomatic);
    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("12.5, 0"), 1);
    ASSERT_EQ(ChooseOption(Dim::kValueList, 1), 1);
    const auto* typed =
        dynamic_cast<const TextParameterItem*>(command.FindItemById(Dim::kTypedText));
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(command.FindParameterIndexByItemId(Dim::kTypedText),
              command.FindParameterIndexByItemId(Dim::kValueList) + 1);
    QString text;
    ASSERT_TRUE(typed->GetText(text));
    EXPECT_EQ(text, QStringLiteral("12.5"));
    EXPECT_TRUE(Dimensions(paper).empty()) << "still waiting for the position";

    ASSERT_EQ(ChooseOption(Dim::kPositionList, 2), 1);
    EXPECT_EQ(command.FindParameterIndexByItemId(Dim::kTextPoint), command.GetParameterCount() - 1);
    ASSERT_EQ(TypeText(Dim::kTypedText, "about 12"), 1);
    ASSERT_EQ(Type(Dim::kPosition, "6, 10"), 1);
    EXPECT_TRUE(Dimensions(paper).empty()) << "the free text point is missing";
    ASSERT_EQ(Type(Dim::kTextPoint, "20, 20"), 1);
    const LinearDimension2dFeature* dimension = Last();
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->GetValueText(), QStringLiteral("about 12"));
    EXPECT_EQ(dimension->GetValueTextPosFreeMode(), 2);
    ExpectPoint(dimension->GetValueTextPoint(), 20, 20);

    EXPECT_NE(command.FindParameterIndexByItemId(Dim::kTypedText), -1) << "the choice stays";
    ASSERT_EQ(ChooseOption(Dim::kPositionList, 0), 1);
    EXPECT_EQ(command.FindParameterIndexByItemId(Dim::kTextPoint), -1);
    ASSERT_EQ(ChooseOption(Dim::kValueList, 0), 1);
    EXPECT_EQ(command.FindParameterIndexByItemId(Dim::kTypedText), -1);
}

// The roads rebuild the second parameter: a second point, none, or a
// second feature.
TEST_F(LinearDimensionCommand, SwitchingRoadsRebuildsTheSecondParameter) {
    CommandBase& command = Start(kAutomatic);
    const auto second = [&command] {
        return command.GetParameterCount() > 1 ? static_cast<int>(command.GetCurrentItemId(1)) : -1;
    };
    EXPECT_EQ(second(), Dim::kSecondPoint);
    Road(1);
    EXPECT_EQ(second(), Dim::kValueList);
    Road(2);
    EXPECT_EQ(second(), Dim::kSecondFeature);
    Road(0);
    EXPECT_EQ(second(), Dim::kSecondPoint);
    Road(2);
    Road(1);
    EXPECT_EQ(second(), Dim::kValueList);
    EXPECT_EQ(command.GetParameterCount(), 4);
}

// A single-picked circle selected beforehand becomes the measured feature,
// even when two features were asked for last, and the command ends after
// its dimension; started without a selection, it repeats.
TEST_F(LinearDimensionCommand, APreselectedCircleIsMeasuredAndTheCommandEnds) {
    Circle2dFeature circle(TqGePnt2d(50, 50), 10);
    AddFeature(circle);
    Start(kAutomatic);
    Road(2);
    manager.CancelAllCommands();

    Preselect(60, 50);
    CommandBase& command = Start(kAutomatic);
    EXPECT_EQ(command.GetCurrentItemId(0), Dim::kFeature);
    EXPECT_FALSE(command.IsParameterEmpty(0));
    EXPECT_EQ(command.FindParameterIndexByItemId(Dim::kSecondFeature), -1);
    ASSERT_EQ(Type("50, 70"), 1);
    ASSERT_EQ(Dimensions(paper).size(), 1u);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);

    Start(kAutomatic);
    Click(60, 50);
    ASSERT_EQ(Type("50, 70"), 1);
    EXPECT_EQ(Dimensions(paper).size(), 2u);
    EXPECT_NE(manager.GetActiveCommand(), nullptr);
}

// In a part drawing shown on a paper at 1/2 the dimension measures the part
// and keeps its texts and arrows at their set size on the paper; with
// different x and y scales the sizes stay as set.
TEST_F(LinearDimensionCommand, APartLayoutOfHalfScaleDoublesTheSizes) {
    const RecordId part = ShowPartAtHalfScale();
    const DimensionSetting& setting = *document.GetDimensionSetting();

    Start(kHorizontal);
    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("100, 0"), 1);
    ASSERT_EQ(Type("50, 20"), 1);
    const std::vector<const LinearDimension2dFeature*> inPart = Dimensions(part);
    ASSERT_EQ(inPart.size(), 1u);
    EXPECT_EQ(inPart[0]->GetValueText(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(inPart[0]->GetDimensionSetting().GetDimTextHight(),
                     2 * setting.GetDimTextHight());
    EXPECT_DOUBLE_EQ(inPart[0]->GetDimensionSetting().GetArrowSize1(), 2 * setting.GetArrowSize1());

    manager.CancelAllCommands();
    view.GetActiveLayout()->SetScale(1, 2, 1, 1, 4);
    Start(kHorizontal);
    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("100, 0"), 1);
    ASSERT_EQ(Type("50, 20"), 1);
    ASSERT_EQ(Dimensions(part).size(), 2u);
    EXPECT_DOUBLE_EQ(Dimensions(part)[1]->GetDimensionSetting().GetDimTextHight(),
                     setting.GetDimTextHight());
}

// The preview follows the cursor while the position is given.
TEST_F(LinearDimensionCommand, ThePreviewFollowsTheCursor) {
    Start(kAutomatic);
    Move(30, 30);
    EXPECT_TRUE(view.GetOverlay(1).GetBounds().isEmpty()) << "no points yet";
    ASSERT_EQ(Type("10, 10"), 1);
    ASSERT_EQ(Type("60, 10"), 1);
    Move(35, 50);
    const QRect above = view.GetOverlay(1).GetBounds();
    EXPECT_FALSE(above.isEmpty());
    Move(35, 80);
    const QRect higher = view.GetOverlay(1).GetBounds();
    EXPECT_LT(higher.top(), above.top());
    EXPECT_TRUE(Dimensions(paper).empty());
}

}  // namespace
}  // namespace managertest
