// Angular dimensions as the user places them: between two picked lines (the
// angle holding the position among the four at their crossing), over a
// picked arc, or at a typed vertex; the typed value text and where it
// starts, the switching of the ways, the selection taken at start, a part
// shown through a layout of another scale, and the preview.

#include "commands/annotation/AngularDimension2dCommand.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace managertest {
namespace {

const QString kAngular = QStringLiteral("Talwick.Shape.AngularDimension");
using AngularCmd = AngularDimension2dCommand;

// Alternatives of parameter 0.
constexpr int kByLines = 0;
constexpr int kByArc = 1;
constexpr int kByPoints = 2;

class AngularDimensionCommand : public DimensionCommandTest {
protected:
    CommandBase& Command() const { return Active(); }
    void Choose(int alternative) {
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, 0, alternative), 1);
        ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), 0), 1);
    }
    int TypeText(const char* text) {
        return DimensionCommandTest::TypeText(AngularCmd::kTypedText, text);
    }
    QString TypedText() const { return TextOf(AngularCmd::kTypedText); }
    // The item ids of the rows, in order.
    std::vector<int> Rows() const {
        std::vector<int> ids;
        for (int i = 0; i < Command().GetParameterCount(); ++i) {
            ids.push_back(Command().GetCurrentItemId(i));
        }
        return ids;
    }
    std::vector<const AngularDimension2dFeature*> Dimensions(RecordId drawing) const {
        return All<AngularDimension2dFeature>(drawing);
    }
    std::vector<const AngularDimension2dFeature*> Dimensions() const { return Dimensions(paper); }
    RecordId AddArc(double cx, double cy, double radius, double start, double end, int direction) {
        Arc2dFeature arc;
        arc.SetCenterPoint(TqGePnt2d(cx, cy));
        arc.SetRadius(radius);
        arc.SetAngle(start, end);
        arc.SetDirection(direction);
        arc.SetLayerID(layer);
        const RecordId id = document.AddFeature(&arc, paper, 1);
        document.ClearUndoRedoHistory();
        return id;
    }
    static void ExpectDimension(const AngularDimension2dFeature* dimension, const TqGePnt2d& vertex,
                                const TqGePnt2d& first, const TqGePnt2d& second, double radius,
                                const char* text) {
        ASSERT_NE(dimension, nullptr);
        EXPECT_NEAR(dimension->GetCenterPoint().Distance(vertex), 0.0, 1e-9);
        EXPECT_NEAR(dimension->GetStartPoint().Distance(first), 0.0, 1e-9);
        EXPECT_NEAR(dimension->GetEndPoint().Distance(second), 0.0, 1e-9);
        EXPECT_NEAR(dimension->GetRadius(), radius, 1e-9);
        EXPECT_EQ(dimension->GetValueText(), QString::fromUtf8(text));
    }
};

// Two lines crossing at (50, 50), one level, one at 45 degrees, picked by
// clicks away from the crossing: each position measures the angle of the
// four that holds it, counter-clockwise, between the ends of the lines on
// its rays. Each dimension is one undo step on the current layer; the
// command repeats.
TEST_F(AngularDimensionCommand, TwoPickedLinesMeasureTheAngleHoldingThePosition) {
    AddLine(20, 50, 80, 50);
    AddLine(30, 30, 70, 70);
    document.ClearUndoRedoHistory();
    struct Case {
        const char* position;
        TqGePnt2d first;
        TqGePnt2d second;
        double radius;
        const char* text;
    };
    const Case cases[] = {
        {"50, 60", {70, 70}, {20, 50}, 10, "135°"},
        {"60, 55", {80, 50}, {70, 70}, std::sqrt(125.0), "45°"},
        {"40, 30", {30, 30}, {80, 50}, std::sqrt(500.0), "135°"},
        {"40, 45", {20, 50}, {30, 30}, std::sqrt(125.0), "45°"},
    };
    ASSERT_TRUE(manager.StartCommand(kAngular));
    ASSERT_NE(dynamic_cast<AngularCmd*>(manager.GetActiveCommand()), nullptr);
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_EQ(Command().GetCurrentParameter(), 0) << "asks for the first line";
        Click(75, 50);
        Click(65, 65);
        ASSERT_FALSE(Command().IsParameterEmpty(1)) << "both lines picked";
        ASSERT_EQ(Type(AngularCmd::kPosition, c.position), 1);
        const auto dimensions = Dimensions();
        ASSERT_EQ(dimensions.size(), ++count);
        ExpectDimension(dimensions.back(), {50, 50}, c.first, c.second, c.radius, c.text);
        EXPECT_EQ(dimensions.back()->GetLayerID(), layer);
        ASSERT_EQ(manager.GetActiveCommand(), manager.GetOrCreateCommand(kAngular)) << "repeats";
    }
    for (size_t left = count; left > 0; --left) {
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(Dimensions().size(), left - 1) << "one step per dimension";
    }
}

// Lines that do not cross are refused as the second line; a position at
// the crossing of two lines is refused and the lines stay picked.
TEST_F(AngularDimensionCommand, ParallelLinesAndAPositionAtTheCrossingAreRefused) {
    AddLine(10, 10, 60, 10);
    AddLine(10, 30, 60, 30);
    AddLine(60, 50, 10, 50);
    AddLine(80, 0, 80, 60);
    ASSERT_TRUE(manager.StartCommand(kAngular));
    Click(40, 10);
    ASSERT_FALSE(Command().IsParameterEmpty(0));
    Click(40, 30);
    EXPECT_TRUE(Command().IsParameterEmpty(1)) << "parallel";
    Click(40, 50);
    EXPECT_TRUE(Command().IsParameterEmpty(1)) << "opposite";
    Click(80, 40);
    ASSERT_FALSE(Command().IsParameterEmpty(1));
    EXPECT_EQ(Type(AngularCmd::kPosition, "80, 10"), 0) << "at the crossing";
    EXPECT_FALSE(Command().IsParameterEmpty(0));
    EXPECT_FALSE(Command().IsParameterEmpty(1));
    EXPECT_TRUE(Dimensions().empty());
    ASSERT_EQ(Type(AngularCmd::kPosition, "70, 20"), 1);
    ASSERT_EQ(Dimensions().size(), 1u);
    ExpectDimension(Dimensions()[0], {80, 10}, {80, 60}, {10, 10}, std::sqrt(200.0), "90°");
}

// Over an arc the centre is the vertex and the arc's ends the rays; a
// clockwise arc runs from its end back to its start.
TEST_F(AngularDimensionCommand, AnArcIsMeasuredInItsDirection) {
    AddArc(50, 50, 20, 0, 90, kArcCounterClockwise);
    AddArc(50, 50, 40, 0, 90, kArcClockwise);
    ASSERT_TRUE(manager.StartCommand(kAngular));
    Choose(kByArc);
    EXPECT_EQ(Rows(), (std::vector<int>{AngularCmd::kArc, AngularCmd::kValueList,
                                        AngularCmd::kTextPositionList, AngularCmd::kPosition}));
    Click(50 + 20 / std::sqrt(2.0), 50 + 20 / std::sqrt(2.0));
    ASSERT_FALSE(Command().IsParameterEmpty(0));
    ASSERT_EQ(Type(AngularCmd::kPosition, "50, 80"), 1);
    Click(50, 10);  // on the clockwise arc, at 270 degrees
    ASSERT_FALSE(Command().IsParameterEmpty(0));
    ASSERT_EQ(Type(AngularCmd::kPosition, "20, 50"), 1);
    const auto dimensions = Dimensions();
    ASSERT_EQ(dimensions.size(), 2u);
    ExpectDimension(dimensions[0], {50, 50}, {70, 50}, {50, 70}, 30, "90°");
    ExpectDimension(dimensions[1], {50, 50}, {50, 90}, {90, 50}, 30, "270°");
}

// Three typed points: the angle counter-clockwise from the first point to
// the second. Two equal points or two points on one ray make nothing and
// the command starts over; a position at the vertex is refused alone, the
// points kept for another position.
TEST_F(AngularDimensionCommand, ThreePointsMeasureFromTheFirstToTheSecond) {
    ASSERT_TRUE(manager.StartCommand(kAngular));
    Choose(kByPoints);
    EXPECT_EQ(Rows(), (std::vector<int>{AngularCmd::kVertex, AngularCmd::kFirstPoint,
                                        AngularCmd::kSecondPoint, AngularCmd::kValueList,
                                        AngularCmd::kTextPositionList, AngularCmd::kPosition}));
    struct Case {
        const char* vertex;
        const char* first;
        const char* second;
        const char* position;
        bool made;
    };
    const Case cases[] = {
        {"20, 20", "60, 20", "20, 60", "40, 40", true},
        {"20, 20", "20, 60", "60, 20", "40, 40", true},
        {"20, 20", "60, 20", "20, 60", "20, 20", false},
        {"20, 20", "60, 60", "60, 60", "40, 40", false},
        {"20, 20", "40, 20", "60, 20", "40, 40", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.position);
        ASSERT_EQ(Type(AngularCmd::kVertex, c.vertex), 1);
        ASSERT_EQ(Type(AngularCmd::kFirstPoint, c.first), 1);
        ASSERT_EQ(Type(AngularCmd::kSecondPoint, c.second), 1);
        const bool onVertex = std::string_view(c.position) == c.vertex;
        EXPECT_EQ(Type(AngularCmd::kPosition, c.position), onVertex ? 0 : 1);
        EXPECT_EQ(Command().IsParameterEmpty(0), !onVertex) << "the inputs start over";
        EXPECT_TRUE(Command().IsParameterEmpty(
            Command().FindParameterIndexByItemId(AngularCmd::kPosition)));
    }
    const auto dimensions = Dimensions();
    ASSERT_EQ(dimensions.size(), 2u);
    const double r = std::sqrt(800.0);
    ExpectDimension(dimensions[0], {20, 20}, {60, 20}, {20, 60}, r, "90°");
    ExpectDimension(dimensions[1], {20, 20}, {20, 60}, {60, 20}, r, "270°");
}

// Choosing the typed value text before the position starts it as the
// measured value over an arc and at typed points; between two lines there
// is no vertex yet and it keeps its text. The typed text is what the
// dimension shows; the list keeps its choice for the next dimension.
TEST_F(AngularDimensionCommand, TheTypedTextStartsAsTheMeasuredValue) {
    AddArc(50, 50, 20, 0, 60, kArcCounterClockwise);
    AddLine(10, 10, 40, 10);
    AddLine(10, 10, 10, 40);
    ASSERT_TRUE(manager.StartCommand(kAngular));

    Choose(kByPoints);
    ASSERT_EQ(Type(AngularCmd::kVertex, "20, 20"), 1);
    ASSERT_EQ(Type(AngularCmd::kFirstPoint, "60, 20"), 1);
    ASSERT_EQ(Type(AngularCmd::kSecondPoint, "20, 60"), 1);
    ASSERT_EQ(ChooseOption(AngularCmd::kValueList, 1), 1);
    EXPECT_EQ(IndexOf(AngularCmd::kTypedText), IndexOf(AngularCmd::kValueList) + 1);
    EXPECT_EQ(TypedText(), QStringLiteral("90°"));
    ASSERT_EQ(TypeText("right"), 1);
    ASSERT_EQ(Type(AngularCmd::kPosition, "40, 40"), 1);

    Choose(kByArc);
    ASSERT_EQ(ChooseOption(AngularCmd::kValueList, 0), 1);
    EXPECT_EQ(IndexOf(AngularCmd::kTypedText), -1);
    ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), 0), 1);
    Click(50 + 20 * std::cos(0.5), 50 + 20 * std::sin(0.5));
    ASSERT_FALSE(Command().IsParameterEmpty(0));
    ASSERT_EQ(ChooseOption(AngularCmd::kValueList, 1), 1);
    EXPECT_EQ(TypedText(), QStringLiteral("60°"));
    ASSERT_EQ(Type(AngularCmd::kPosition, "50, 80"), 1);

    Choose(kByLines);
    Click(30, 10);
    Click(10, 30);
    ASSERT_FALSE(Command().IsParameterEmpty(1));
    ASSERT_EQ(ChooseOption(AngularCmd::kValueList, 0), 1);
    ASSERT_EQ(ChooseOption(AngularCmd::kValueList, 1), 1);
    EXPECT_EQ(TypedText(), QString()) << "no vertex before the position";
    ASSERT_EQ(TypeText("corner"), 1);
    ASSERT_EQ(Type(AngularCmd::kPosition, "20, 20"), 1);

    const auto dimensions = Dimensions();
    ASSERT_EQ(dimensions.size(), 3u);
    EXPECT_EQ(dimensions[0]->GetValueText(), QStringLiteral("right"));
    EXPECT_EQ(dimensions[1]->GetValueText(), QStringLiteral("60°"));
    ExpectDimension(dimensions[2], {10, 10}, {40, 10}, {10, 40}, std::sqrt(200.0), "corner");
}

// A free text place adds its point as the last row; the dimension waits
// for it, and the automatic place removes it again.
TEST_F(AngularDimensionCommand, AFreeTextPlaceAsksForTheTextPoint) {
    ASSERT_TRUE(manager.StartCommand(kAngular));
    Choose(kByPoints);
    ASSERT_EQ(ChooseOption(AngularCmd::kTextPositionList, 2), 1);
    EXPECT_EQ(Rows().back(), AngularCmd::kTextPoint);
    ASSERT_EQ(Type(AngularCmd::kVertex, "20, 20"), 1);
    ASSERT_EQ(Type(AngularCmd::kFirstPoint, "60, 20"), 1);
    ASSERT_EQ(Type(AngularCmd::kSecondPoint, "20, 60"), 1);
    ASSERT_EQ(Type(AngularCmd::kPosition, "40, 40"), 1);
    EXPECT_TRUE(Dimensions().empty());
    ASSERT_EQ(Type(AngularCmd::kTextPoint, "70, 70"), 1);
    EXPECT_EQ(Dimensions().size(), 1u);
    ASSERT_EQ(ChooseOption(AngularCmd::kTextPositionList, 0), 1);
    EXPECT_EQ(IndexOf(AngularCmd::kTextPoint), -1);
}

// Switching the way of parameter 0 rebuilds the rows after it; choosing
// the way already shown changes nothing.
TEST_F(AngularDimensionCommand, SwitchingTheWayRebuildsTheRowsAfterIt) {
    const std::vector<int> tail{AngularCmd::kValueList, AngularCmd::kTextPositionList,
                                AngularCmd::kPosition};
    const auto with = [&](std::vector<int> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    ASSERT_TRUE(manager.StartCommand(kAngular));
    EXPECT_EQ(Rows(), with({AngularCmd::kFirstLine, AngularCmd::kSecondLine}));
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 0, kByLines), 0);
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 1, 0), 0);
    struct Step {
        int alternative;
        std::vector<int> rows;
    };
    const Step steps[] = {
        {kByArc, with({AngularCmd::kArc})},
        {kByPoints, with({AngularCmd::kVertex, AngularCmd::kFirstPoint, AngularCmd::kSecondPoint})},
        {kByLines, with({AngularCmd::kFirstLine, AngularCmd::kSecondLine})},
        {kByPoints, with({AngularCmd::kVertex, AngularCmd::kFirstPoint, AngularCmd::kSecondPoint})},
        {kByArc, with({AngularCmd::kArc})},
        {kByLines, with({AngularCmd::kFirstLine, AngularCmd::kSecondLine})},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.alternative);
        Choose(step.alternative);
        EXPECT_EQ(Rows(), step.rows);
    }
}

// Two lines each selected by a single click, while the command last showed
// typed points: the lines become its input, and after one dimension the
// command ends. One selected arc becomes the arc.
TEST_F(AngularDimensionCommand, SelectedLinesOrAnArcBecomeTheInput) {
    const RecordId a = AddLine(10, 10, 60, 10);
    const RecordId b = AddLine(10, 10, 10, 60);
    const RecordId arc = AddArc(50, 50, 20, 0, 90, kArcCounterClockwise);
    ASSERT_TRUE(manager.StartCommand(kAngular));
    Choose(kByPoints);
    manager.CancelAllCommands();

    SelectionManager& selection = *document.GetSelectionManager();
    selection.SelectFeature(FeatureLayout(a, self), 1, TqGePnt2d(40, 10));
    selection.SelectFeature(FeatureLayout(b, self), 1, TqGePnt2d(10, 40));
    ASSERT_EQ(AngularCmd::IsValidSelection(kAngular, &document), 1);
    ASSERT_TRUE(manager.StartCommand(kAngular));
    EXPECT_EQ(Rows(), (std::vector<int>{AngularCmd::kFirstLine, AngularCmd::kSecondLine,
                                        AngularCmd::kValueList, AngularCmd::kTextPositionList,
                                        AngularCmd::kPosition}));
    ASSERT_FALSE(Command().IsParameterEmpty(0));
    ASSERT_FALSE(Command().IsParameterEmpty(1));
    ASSERT_EQ(Type(AngularCmd::kPosition, "30, 30"), 1);
    ASSERT_EQ(Dimensions().size(), 1u);
    ExpectDimension(Dimensions()[0], {10, 10}, {60, 10}, {10, 60}, std::sqrt(800.0), "90°");
    EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "ends after the selection's dimension";

    selection.UnselectAll(1);
    selection.SelectFeature(FeatureLayout(arc, self), 1, TqGePnt2d(50, 70));
    ASSERT_TRUE(manager.StartCommand(kAngular));
    EXPECT_EQ(Rows(), (std::vector<int>{AngularCmd::kArc, AngularCmd::kValueList,
                                        AngularCmd::kTextPositionList, AngularCmd::kPosition}));
    ASSERT_EQ(Type(AngularCmd::kPosition, "50, 80"), 1);
    ASSERT_EQ(Dimensions().size(), 2u);
    ExpectDimension(Dimensions()[1], {50, 50}, {70, 50}, {50, 70}, 30, "90°");
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);

    ASSERT_TRUE(manager.StartCommand(kAngular)) << "nothing selected: the arc way stays";
    EXPECT_EQ(Command().GetCurrentItemId(0), AngularCmd::kArc);
    EXPECT_TRUE(Command().IsParameterEmpty(0));
}

// A part drawn at scale 1/2 on the paper: in the part's coordinates the
// dimension's sizes are doubled, so that they keep their size on paper.
TEST_F(AngularDimensionCommand, APartAtHalfScaleGetsDoubleSizes) {
    const RecordId part = ShowPartAtHalfScale();
    const DimensionSetting set = *document.GetDimensionSetting();
    ASSERT_GT(set.GetArrowSize1(), 0.0);

    ASSERT_TRUE(manager.StartCommand(kAngular));
    Choose(kByPoints);
    ASSERT_EQ(Type(AngularCmd::kVertex, "20, 20"), 1);
    ASSERT_EQ(Type(AngularCmd::kFirstPoint, "60, 20"), 1);
    ASSERT_EQ(Type(AngularCmd::kSecondPoint, "20, 60"), 1);
    ASSERT_EQ(Type(AngularCmd::kPosition, "40, 40"), 1);
    const auto dimensions = Dimensions(part);
    ASSERT_EQ(dimensions.size(), 1u);
    const DimensionSetting& used = dimensions[0]->GetDimensionSetting();
    EXPECT_DOUBLE_EQ(used.GetArrowSize1(), 2 * set.GetArrowSize1());
    EXPECT_DOUBLE_EQ(used.GetDimTextHight(), 2 * set.GetDimTextHight());
    EXPECT_DOUBLE_EQ(document.GetDimensionSetting()->GetArrowSize1(), set.GetArrowSize1())
        << "the document's setting stays";
}

// Once two lines are picked the dimension follows the cursor as the
// position, and with a typed vertex and first point the cursor is the
// second point; nothing is added while pointing.
TEST_F(AngularDimensionCommand, ThePreviewFollowsTheCursor) {
    AddLine(10, 10, 40, 10);
    AddLine(10, 10, 10, 40);
    ASSERT_TRUE(manager.StartCommand(kAngular));
    Click(30, 10);
    Click(10, 30);
    Move(30, 30);
    ASSERT_GT(view.GetOverlay(1).GetCount(), 0);
    const QRectF near = PreviewBounds();
    EXPECT_GT(near.bottom(), 10 + std::sqrt(800.0) - 1) << "the arc at the cursor's distance";
    Move(60, 60);
    const QRectF far = PreviewBounds();
    EXPECT_GT(far.bottom(), 10 + std::sqrt(5000.0) - 1);
    EXPECT_GT(far.right(), near.right() + 10);

    manager.CancelAllCommands();
    ASSERT_TRUE(manager.StartCommand(kAngular));
    Choose(kByPoints);
    // On the pixel centres the cursor takes.
    ASSERT_EQ(Type(AngularCmd::kVertex, "50.125, 49.875"), 1);
    ASSERT_EQ(Type(AngularCmd::kFirstPoint, "80.125, 49.875"), 1);
    Move(65, 50);
    ASSERT_NEAR(manager.GetCursorLocalPoint().Distance(TqGePnt2d(65.125, 49.875)), 0.0, 1e-9);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "the second point on the first ray";
    Move(50, 80);
    ASSERT_GT(view.GetOverlay(1).GetCount(), 0);
    EXPECT_TRUE(Dimensions().empty());
}

}  // namespace
}  // namespace managertest
