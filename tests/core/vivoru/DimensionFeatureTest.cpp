/*
 * Tests dimension features and tolerance frames from their definition to the finished picture. A
 * dimension is built either by its setters or by the FeatureCreator functions; its definition
 * gives a measured value, DimensionText turns that into text parts, and the result is a
 * DimensionLayout of lines, arrows, arcs and texts. Most checks read that layout, while others
 * follow it into boxes, hit tests, transforms, archives, resolved parts and rendered images. Many
 * expected coordinates rest on the default DimensionSetting, such as arrows of 2.5 and text 3.5
 * high, so changing a default shifts numbers throughout. The small builders and line finders in
 * the unnamed namespaces are shared by the tests that follow them.
 */
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/FeatureFactory.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/ParallelDimension2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/Tolerance2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tools/DimensionText.h"
#include "tests/core/vivoru/FeatureArchive.h"
#include "tests/core/vivoru/ReferenceImage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

namespace {

// One row of the conversion table: the first eight fields are passed to ConvertDimValueToText in
// this order, and the last is the text it must return.
struct ValueCase {
    double value;
    double scale;
    // Format 0 writes decimals and format 4 a fraction, so 12.5 becomes "12 1/2". Format 5 is
    // refused with an empty text.
    int format;
    // Eight decimals are accepted, nine give an empty text rather than a clamped number.
    int precision;
    // With 0 trailing zeros are cut, with 1 they are kept: 12.5 at precision 2 gives "12.5" or
    // "12.50".
    int zero;
    // Thousands separator: 0 for none, 1 for a comma, 2 for a space. A value below one thousand
    // gets none, as the "999" row shows.
    int separate;
    // Step the value is rounded to before it is written, 0 for no step. 12.3 with step 0.5 is 24.6
    // steps, rounded to 25, so "12.5"; with step 5 it is 2.46 steps, rounded to 2, so "10".
    double round;
    // With 0 the minus sign is dropped, so -3.2 reads "3.2".
    int keepSign;
    const char* expected;
};

// The rows pin the edge cases as well as the plain ones. 12.5 at precision 0 must give "13", so a
// half goes up and not to the even neighbour. -0.004 at precision 2 rounds to nothing and must
// read "0", not "-0", even with the sign kept. A NaN as value or as scale gives an empty text.
TEST(DimensionTextTest, FormatsValuesByTheSetting) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ValueCase cases[] = {
        {12.5, 1, 0, 2, 0, 0, 0, 0, "12.5"},
        {12.5, 1, 0, 2, 1, 0, 0, 0, "12.50"},
        {12.5, 1, 0, 0, 0, 0, 0, 0, "13"},
        {1.0 / 3.0, 1, 0, 8, 1, 0, 0, 0, "0.33333333"},
        {1234567.891, 1, 0, 2, 0, 1, 0, 0, "1,234,567.89"},
        {1234567.891, 1, 0, 2, 0, 2, 0, 0, "1 234 567.89"},
        {999.0, 1, 0, 0, 0, 1, 0, 0, "999"},
        {12.3, 1, 0, 2, 0, 0, 0.5, 0, "12.5"},
        {12.3, 1, 0, 2, 0, 0, 5.0, 0, "10"},
        {12.5, 2, 0, 2, 0, 0, 0, 0, "25"},
        {-3.2, 1, 0, 2, 0, 0, 0, 1, "-3.2"},
        {-3.2, 1, 0, 2, 0, 0, 0, 0, "3.2"},
        {-0.004, 1, 0, 2, 0, 0, 0, 1, "0"},
        {12.5, 1, 4, 1, 0, 0, 0, 0, "12 1/2"},
        {nan, 1, 0, 2, 0, 0, 0, 0, ""},
        {1.0, nan, 0, 2, 0, 0, 0, 0, ""},
        {1.0, 1, 5, 2, 0, 0, 0, 0, ""},
        {1.0, 1, 0, 9, 0, 0, 0, 0, ""},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(DimensionText::ConvertDimValueToText(c.value, c.scale, c.format,
                                                       static_cast<std::int16_t>(c.precision),
                                                       c.zero, c.separate, c.round, c.keepSign),
                  QString::fromUtf8(c.expected))
            << c.value << " format " << c.format << " precision " << c.precision;
    }
}

// Builds a linear dimension from its two points, the projection length, the projection angle q and
// the dimension angle s, both in degrees. The check is an EXPECT because the fatal ASSERT macros
// only compile in functions returning void; after a refusal the caller still gets an object, with
// its geometry not set.
std::unique_ptr<LinearDimension2dFeature> MakeLinear(TqGePnt2d p1, TqGePnt2d p2, double length,
                                                     double q, double s) {
    auto dim = std::make_unique<LinearDimension2dFeature>();
    EXPECT_EQ(dim->SetGeometry(p1, p2, length, q, s), 1);
    return dim;
}

// The directions of the quarter turns are the bits the sums give at run
// time for any other angle, signed zeros included: annotations along them
// lay out the same either way.
TEST(FeatureMathTest, QuarterTurnDirectionsAreTheSumsBitForBit) {
    // The negative zero is in the list because its sine is a negative zero too. 30 stands for the
    // angles that are not quarter turns.
    for (const double degrees : {0.0, -0.0, 90.0, 180.0, 270.0, 30.0}) {
        // The volatile read keeps the compiler from working out the sine and cosine at compile
        // time, where the last bit could differ from the run-time library.
        volatile double at = degrees;
        const double radians = at * TqGe::kDegToRad;
        const TqGeVec2d dir = FeatureMath::DirOf(degrees);
        // Compared exactly, not within a tolerance: the cosine of 90 degrees computed this way is
        // a tiny non-zero number, and the direction has to carry that same number.
        EXPECT_EQ(dir.X(), std::cos(radians)) << degrees;
        EXPECT_EQ(dir.Y(), std::sin(radians)) << degrees;
        // Equality treats 0.0 and -0.0 as the same, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(dir.Y()), std::signbit(std::sin(radians))) << degrees;
    }
}

// The first foot is p1 moved by the projection length along q. The second foot is where the line
// through p2 along q crosses the line through the first foot along s. The value is the distance
// between the feet. In the oblique row, 5 at 45 degrees puts the first foot at (3.54, 3.54); from
// (10, 0) the same direction reaches that height at (13.54, 3.54), which leaves 10 between them.
TEST(LinearDimensionTest, FeetAndValueFollowTheDefinition) {
    struct Case {
        TqGePnt2d p1, p2;
        double length, q, s;
        // The expected first foot h and second foot g.
        TqGePnt2d h, g;
        double value;
    } cases[] = {
        // Horizontal at y 20 and vertical at x 20 over (0,0)-(10,5).
        {{0, 0}, {10, 5}, 20, 90, 0, {0, 20}, {10, 20}, 10},
        {{0, 0}, {10, 5}, 20, 0, 90, {20, 0}, {20, 5}, 5},
        // Leftwards: the dimension angle turns with it.
        {{10, 0}, {0, 5}, 20, 90, 180, {10, 20}, {0, 20}, 10},
        // Below the points: the projection angle points down.
        {{0, 0}, {10, 5}, 3, 270, 0, {0, -3}, {10, -3}, 10},
        // Along the points (parallel), 3-4-5.
        {{0, 0}, {3, 4}, 2, 143.13010235415598, 53.13010235415598,
         {-1.6, 1.2}, {1.4, 5.2}, 5},
        // Oblique projection: feet still on the dimension line.
        {{0, 0}, {10, 0}, 5, 45, 0, {3.5355339059327378, 3.5355339059327378},
         {13.535533905932738, 3.5355339059327378}, 10},
        // No projection length: the first foot is the point itself.
        {{0, 0}, {10, 5}, 0, 90, 0, {0, 0}, {10, 0}, 10},
    };
    for (const Case& c : cases) {
        auto dim = MakeLinear(c.p1, c.p2, c.length, c.q, c.s);
        EXPECT_TRUE(dim->GetFirstFoot().IsEqual(c.h, 1e-9)) << c.value;
        EXPECT_TRUE(dim->GetSecondFoot().IsEqual(c.g, 1e-9)) << c.value;
        EXPECT_NEAR(dim->GetMeasuredValue(), c.value, 1e-9);
        // The layout keeps its own copy of the feet, which has to agree with the accessors since
        // the drawing is built on it.
        EXPECT_TRUE(dim->GetLayout().foot1.IsEqual(c.h, 1e-9));
        EXPECT_TRUE(dim->GetLayout().foot2.IsEqual(c.g, 1e-9));
    }
}

// Setters answer 0 and keep the old definition when a value cannot define a dimension. A
// definition that is well formed but happens to measure nothing is accepted, and shows as an
// invalid dimension with an empty layout instead.
TEST(LinearDimensionTest, SettersRefuseDegenerateDefinitions) {
    auto dim = MakeLinear({0, 0}, {10, 5}, 20, 90, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Points 1e-8 apart already count as coincident.
    EXPECT_EQ(dim->SetPoint({1, 1}, {1, 1 + 1e-8}), 0);
    EXPECT_EQ(dim->SetPoint({nan, 0}, {1, 1}), 0);
    // The projection angle is 90, so a dimension angle of 90 or 270 is parallel to it and the
    // projection lines would never cross the dimension line.
    EXPECT_EQ(dim->SetDimensionAngle(90), 0);
    EXPECT_EQ(dim->SetDimensionAngle(270), 0);
    // The same rule from the other side: the dimension angle is 0, and 180 is parallel to it.
    EXPECT_EQ(dim->SetProjectionAngle(180), 0);
    EXPECT_EQ(dim->SetProjectionLength(-1), 0);
    // Finite, yet beyond the accepted range of lengths.
    EXPECT_EQ(dim->SetProjectionLength(1e15), 0);
    // Points on one projection line measure nothing.
    EXPECT_EQ(dim->SetPoint({0, 0}, {0, 5}), 1);
    // Both points project along 90 degrees onto the same foot (0, 20), so the value is zero.
    EXPECT_FALSE(dim->IsValidDimension());
    EXPECT_TRUE(dim->GetLayout().lines.empty());
    // Valid points bring the dimension back, with the other values still as they were.
    EXPECT_EQ(dim->SetPoint({0, 0}, {10, 5}), 1);
    EXPECT_TRUE(dim->IsValidDimension());
    // Still the length from the start, so the refused -1 and 1e15 left no trace.
    EXPECT_DOUBLE_EQ(dim->GetProjectionLength(), 20);
    // Text position modes 0, 1 and 2 are used in these tests; 3 is refused.
    EXPECT_EQ(dim->SetValueTextPosFreeMode(3), 0);
    EXPECT_EQ(dim->SetValueTextPoint({nan, 0}), 0);
}

// The typed text and the measured one are kept side by side, and the manual mode picks which of
// them GetValueText returns. Switching to manual while nothing has been typed copies the measured
// text first, so the shown value does not vanish at the switch.
TEST(LinearDimensionTest, ManualModeShowsTheTypedTextAndStartsFromTheMeasure) {
    auto dim = MakeLinear({0, 0}, {12.345, 0}, 10, 90, 0);
    // 12.345 at the default two decimals.
    EXPECT_EQ(dim->GetValueText(), QStringLiteral("12.35"));
    EXPECT_EQ(dim->SetValueTextManualMode(1), 1);
    EXPECT_EQ(dim->GetValueText(), QStringLiteral("12.35"));
    EXPECT_EQ(dim->GetTypedValueText(), QStringLiteral("12.35"));
    dim->SetValueText(QStringLiteral("123.456"));
    EXPECT_EQ(dim->GetValueText(), QStringLiteral("123.456"));
    // Back to the measure; the typed text stays for the next switch.
    dim->SetValueTextManualMode(0);
    EXPECT_EQ(dim->GetValueText(), QStringLiteral("12.35"));
    // A mode other than 0 or 1 is taken as manual and reads back as 1.
    dim->SetValueTextManualMode(5);
    EXPECT_EQ(dim->GetValueTextManualMode(), 1);
    EXPECT_EQ(dim->GetValueText(), QStringLiteral("123.456"));
    // An empty text set while already in manual mode stays empty. The measured text is not filled
    // in again, which allows a dimension without a value.
    dim->SetValueText(QString());
    EXPECT_EQ(dim->GetValueText(), QString());
}

}  // namespace

namespace {

// Looks for a line of the given role between two points in either direction, since the tests care
// where a line lies and not which end the layout starts from.
bool HasLine(const DimensionLayout& layout, TqGePnt2d a, TqGePnt2d b, int role) {
    for (const auto& line : layout.lines) {
        if (line.role == role && ((line.start.IsEqual(a, 1e-9) && line.end.IsEqual(b, 1e-9)) ||
                                  (line.start.IsEqual(b, 1e-9) && line.end.IsEqual(a, 1e-9)))) {
            return true;
        }
    }
    return false;
}

// Counts lines by role. Used next to HasLine, it catches lines that were drawn in addition to the
// expected ones.
int CountLines(const DimensionLayout& layout, int role) {
    int count = 0;
    for (const auto& line : layout.lines) {
        count += line.role == role ? 1 : 0;
    }
    return count;
}

// (0,0)-(30,0) dimensioned 10 above.
std::unique_ptr<LinearDimension2dFeature> Horizontal30(const DimensionSetting& setting = {}) {
    // The feet are (0, 10) and (30, 10), and the value is 30. The layout tests below take their
    // coordinates from these.
    auto dim = MakeLinear({0, 0}, {30, 0}, 10, 90, 0);
    dim->SetDimensionSetting(setting);
    return dim;
}

// Pins the default layout that the later cases vary. Lines, arrows and text are all derived from
// the feet (0, 10) and (30, 10).
TEST(DimensionLayoutTest, ArrowsInsideWithTheValueAboveTheLine) {
    auto dim = Horizontal30();
    const DimensionLayout& layout = dim->GetLayout();
    EXPECT_TRUE(HasLine(layout, {0, 10}, {30, 10}, DimensionLayout::kDimensionLine));
    // A projection line starts 1 away from the measured point and runs 1 past the dimension line,
    // here from y 1 to y 11.
    EXPECT_TRUE(HasLine(layout, {0, 1}, {0, 11}, DimensionLayout::kProjectionLine));
    EXPECT_TRUE(HasLine(layout, {30, 1}, {30, 11}, DimensionLayout::kProjectionLine));
    ASSERT_EQ(layout.arrows.size(), 2u);
    EXPECT_TRUE(layout.arrows[0].tip.IsEqual({0, 10}, 1e-9));
    // An arrow's angle is the way its tip points. Between the feet both arrows point outwards, 180
    // at the first foot and 0 at the second.
    EXPECT_NEAR(layout.arrows[0].angle, 180, 1e-9);
    EXPECT_NEAR(layout.arrows[1].angle, 0, 1e-9);
    EXPECT_DOUBLE_EQ(layout.arrows[1].size, 2.5);
    ASSERT_EQ(layout.texts.size(), 1u);
    EXPECT_EQ(layout.texts[0].text, QStringLiteral("30"));
    EXPECT_NEAR(layout.textAngle, 0, 1e-12);
    // Centred, the setting's distance above the line.
    EXPECT_TRUE(layout.textAnchor.IsEqual({15, 10.5}, 1e-9));
    // The anchor is the middle of the text's lower edge, while a text's own point is its lower
    // left corner. That is why half the width has to be added to reach x 15.
    EXPECT_NEAR(layout.texts[0].point.Y(), 10.5, 1e-9);
    EXPECT_NEAR(layout.texts[0].point.X() + 0.5 * layout.texts[0].width, 15, 1e-9);
    // In the automatic mode the text point reports where the layout has put the value.
    EXPECT_TRUE(dim->GetValueTextPoint().IsEqual(layout.textAnchor, 1e-12));
}

// Each row changes a fresh setting in one respect, lays out the same 30 long dimension with it and
// checks what moved.
TEST(DimensionLayoutTest, SettingShapesLinesArrowsAndText) {
    struct Case {
        const char* name;
        std::function<void(DimensionSetting&)> set;
        std::function<void(const DimensionLayout&)> check;
    } cases[] = {
        {"arrows outside",
         [](DimensionSetting& s) { s.SetArrowPosition(1); },
         [](const DimensionLayout& l) {
             // With the arrows outside, the line between the feet goes away and a stub of 3 is
             // left beyond each foot. The arrows turn round to point inwards.
             EXPECT_TRUE(HasLine(l, {-3, 10}, {0, 10}, DimensionLayout::kDimensionLine));
             EXPECT_TRUE(HasLine(l, {30, 10}, {33, 10}, DimensionLayout::kDimensionLine));
             EXPECT_EQ(CountLines(l, DimensionLayout::kDimensionLine), 2);
             EXPECT_NEAR(l.arrows[0].angle, 0, 1e-9);
             EXPECT_NEAR(l.arrows[1].angle, 180, 1e-9);
         }},
        {"arrows outside, line kept between",
         [](DimensionSetting& s) {
             s.SetArrowPosition(1);
             s.SetOutsideArrowLineFlag(1);
         },
         [](const DimensionLayout& l) {
             // The flag fills the gap between the stubs, and the result is one line from -3 to 33
             // rather than three pieces.
             EXPECT_TRUE(HasLine(l, {-3, 10}, {33, 10}, DimensionLayout::kDimensionLine));
         }},
        {"fixed projection line length",
         [](DimensionSetting& s) {
             s.SetProjectionLineMode(1);
             s.SetProjectionOffsetOrLineLength1(4);
         },
         [](const DimensionLayout& l) {
             // In the fixed length mode a line is measured back from its outer end at y 11. A
             // length of 4 starts it at y 7; the second side keeps its default length of 1 and
             // starts at y 10.
             EXPECT_TRUE(HasLine(l, {0, 7}, {0, 11}, DimensionLayout::kProjectionLine));
             EXPECT_TRUE(HasLine(l, {30, 10}, {30, 11}, DimensionLayout::kProjectionLine));
         }},
        {"one side hidden",
         [](DimensionSetting& s) {
             s.SetDimLineShow1(0);
             s.SetProjectionShow2(0);
         },
         [](const DimensionLayout& l) {
             // Each half of the dimension line belongs to one side and they meet in the middle at
             // x 15. Hiding the first half takes its arrow with it, while the projection line is
             // switched separately.
             EXPECT_TRUE(HasLine(l, {15, 10}, {30, 10}, DimensionLayout::kDimensionLine));
             EXPECT_EQ(l.arrows.size(), 1u);
             EXPECT_EQ(CountLines(l, DimensionLayout::kProjectionLine), 1);
         }},
        {"value on the line breaks it",
         [](DimensionSetting& s) { s.SetVerticalPos(1); },
         [](const DimensionLayout& l) {
             // The line is cut in two so that it does not run through the text, which is now
             // centred on y 10.
             EXPECT_EQ(CountLines(l, DimensionLayout::kDimensionLine), 2);
             EXPECT_NEAR(l.texts[0].point.Y() + 0.5 * l.texts[0].height, 10, 1e-9);
         }},
        {"value below",
         [](DimensionSetting& s) { s.SetVerticalPos(2); },
         [](const DimensionLayout& l) {
             // Below the line it is the top edge of the text that keeps the 0.5 distance: 10 - 0.5
             // = 9.5.
             EXPECT_NEAR(l.texts[0].point.Y() + l.texts[0].height, 9.5, 1e-9);
         }},
        {"value outside beyond the second end, line under it",
         [](DimensionSetting& s) { s.SetHorizonPos(4); },
         [](const DimensionLayout& l) {
             // The width of the text depends on the font, so the checks are relative: the text
             // starts past x 30, and the dimension line is extended to end at the text's right
             // edge.
             EXPECT_GT(l.texts[0].point.X(), 30);
             double reach = 0;
             for (const auto& line : l.lines) {
                 if (line.role == DimensionLayout::kDimensionLine) {
                     reach = std::max({reach, line.start.X(), line.end.X()});
                 }
             }
             EXPECT_NEAR(reach, l.texts[0].point.X() + l.texts[0].width, 1e-9);
         }},
        {"horizontal value on a slanted line",
         [](DimensionSetting& s) { s.SetPosAngle(2), s.SetDimValuePosAngle(30); },
         [](const DimensionLayout& l) { EXPECT_NEAR(l.texts[0].angle, 30, 1e-12); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DimensionSetting setting;
        c.set(setting);
        auto dim = Horizontal30(setting);
        c.check(dim->GetLayout());
    }
}

// The gap and the overshoot of 1 are taken along the direction from the point to its foot, not
// along the projection angle, so the two sides may run opposite ways.
TEST(DimensionLayoutTest, ProjectionLinesRunFromEachPointTowardsItsFoot) {
    // The end point lies above the dimension line: its line points down.
    auto dim = MakeLinear({0, 0}, {30, 20}, 10, 90, 0);
    EXPECT_TRUE(HasLine(dim->GetLayout(), {0, 1}, {0, 11}, DimensionLayout::kProjectionLine));
    // The point (30, 20) lies above the line at y 10, so its projection line starts at 19 and ends
    // at 9.
    EXPECT_TRUE(HasLine(dim->GetLayout(), {30, 19}, {30, 9}, DimensionLayout::kProjectionLine));
    // No projection length: nothing to draw on that side.
    auto flat = MakeLinear({0, 0}, {30, 0}, 0, 90, 0);
    // The points are their own feet here, which leaves no direction for a projection line.
    EXPECT_EQ(CountLines(flat->GetLayout(), DimensionLayout::kProjectionLine), 0);
}

// Mode 0 places the value automatically, mode 1 puts it at the text point, and mode 2 does so and
// also draws a leader line.
TEST(DimensionLayoutTest, FreeModesPlaceTheValueAtTheTextPoint) {
    auto dim = Horizontal30();
    dim->SetValueTextPoint({40, 20});
    // Mode 0 owns the point: it goes back to the placed anchor.
    EXPECT_TRUE(dim->GetValueTextPoint().IsEqual({15, 10.5}, 1e-9));
    dim->SetValueTextPosFreeMode(1);
    // The point has to be given again after the mode changes, because mode 0 did not keep the
    // first one.
    dim->SetValueTextPoint({40, 20});
    EXPECT_TRUE(dim->GetLayout().textAnchor.IsEqual({40, 20}, 1e-12));
    EXPECT_EQ(CountLines(dim->GetLayout(), DimensionLayout::kLeaderLine), 0);
    dim->SetValueTextPosFreeMode(2);
    // The leader joins the text point to the second foot.
    EXPECT_TRUE(HasLine(dim->GetLayout(), {30, 10}, {40, 20}, DimensionLayout::kLeaderLine));
}

// The box and the hit test work on the drawn pieces of the layout rather than on the measured
// points.
TEST(DimensionLayoutTest, BoxAndHitTestCoverLinesArrowsAndText) {
    auto dim = Horizontal30();
    TqGeBndBox2d box;
    ASSERT_TRUE(dim->GetBox(box));
    const DimensionLayout::Text& text = dim->GetLayout().texts[0];
    EXPECT_NEAR(box.GetMaxPoint().Y(), text.point.Y() + text.height, 1e-9);
    // The measured points lie at y 0, but the lowest thing drawn is the start of the projection
    // lines at y 1.
    EXPECT_NEAR(box.GetMinPoint().Y(), 1, 1e-9);
    // A hit returns the distance to the nearest piece, here 0.2 above the dimension line. A miss
    // returns -1, so 0 is a real hit and must not be read as false.
    EXPECT_NEAR(dim->HitTest({10, 10.2}, 0.5), 0.2, 1e-9);
    // The inside of the text rectangle counts as filled, giving distance 0.
    EXPECT_DOUBLE_EQ(dim->HitTest(text.point + TqGeVec2d(0.5, 0.5), 0.1), 0.0);
    // The point is 0.1 off the dimension line, ten times the tolerance, so the line alone could
    // not be hit. Only a filled arrow head gives 0 here.
    EXPECT_DOUBLE_EQ(dim->HitTest({1.0, 10.1}, 0.01), 0.0);  // inside the arrow head
    EXPECT_DOUBLE_EQ(dim->HitTest({10, 5}, 0.5), -1.0);
    TqArrayOfGePnt2d points;
    dim->GetFeaturePoints(points);
    ASSERT_EQ(points.Length(), 5);
}

// The total width grows when the text gets more characters, by kept zeros or by an added text, and
// it depends on neither of the other two constructor arguments.
TEST(DimensionTextTest, WidthFollowsPrecisionAndAddedTextsOnly) {
    auto dim = Horizontal30();
    const double plain = DimensionText(-1.0, {}, dim.get()).GetTotalTextWidth();
    EXPECT_GT(plain, 0);
    DimensionSetting setting;
    setting.SetZeroVisible(1);
    dim->SetDimensionSetting(setting);
    const double zeros = DimensionText(-1.0, {}, dim.get()).GetTotalTextWidth();
    EXPECT_GT(zeros, plain);
    setting.SetPostAdditionText1(QStringLiteral("H7"));
    dim->SetDimensionSetting(setting);
    EXPECT_GT(DimensionText(-1.0, {}, dim.get()).GetTotalTextWidth(), zeros);
    // Moves the text and the line. The two objects compared below also differ in their first
    // argument and their point, and must still be equally wide.
    dim->SetValueTextPoint({100, 100});
    dim->SetProjectionLength(40);
    EXPECT_DOUBLE_EQ(DimensionText(-1.0, {}, dim.get()).GetTotalTextWidth(),
                     DimensionText(0.0, {5, 5}, dim.get()).GetTotalTextWidth());
}

// A single part fetched as a text feature has to match what the layout draws: same characters,
// same place, and the dimension's colour.
TEST(DimensionTextTest, APartsTextIsTheOneTheDimensionDraws) {
    auto dim = Horizontal30();
    DimensionSetting setting;
    setting.SetPreAdditionText(QStringLiteral("AA"));
    setting.SetPostAdditionText1(QStringLiteral("DD"));
    setting.SetColorNo(5);
    dim->SetDimensionSetting(setting);
    dim->SetColorNo(5);
    for (const auto& [partId, expected] : {std::pair{DimensionText::kPartPreText, "AA"},
                                           std::pair{DimensionText::kPartPostText1, "DD"}}) {
        Text2dFeature text;
        ASSERT_EQ(DimensionText::GetDimPartsTextFeature(dim.get(), partId, text), 1) << partId;
        EXPECT_EQ(text.GetText(), QString::fromLatin1(expected));
        EXPECT_EQ(text.GetColorNo(), 5);
        const auto& layout = dim->GetLayout().texts;
        const auto drawn = std::find_if(layout.begin(), layout.end(),
                                        [&](const auto& t) { return t.partId == partId; });
        // Stops the test here when the part is missing, since the next line dereferences the
        // iterator.
        ASSERT_NE(drawn, layout.end());
        EXPECT_TRUE(text.GetPoint().IsEqual(drawn->point, 1e-9));
    }
    // Receives the refused requests below: asking for a part that the dimension does not show, or
    // for any part of a null dimension, returns 0.
    Text2dFeature untouched;
    EXPECT_EQ(
        DimensionText::GetDimPartsTextFeature(dim.get(), DimensionText::kPartTolerance1, untouched),
        0)
        << "no tolerance shown";
    EXPECT_EQ(DimensionText::GetDimPartsTextFeature(nullptr, DimensionText::kPartValue, untouched),
              0);
}

// BuildBlock arranges the text parts without needing a dimension, from the setting, the kind, the
// value text and the value as a number. The second half goes through the tolerance types, which
// decide what becomes of the value part and the two tolerance parts.
TEST(DimensionTextTest, BlockHoldsMarksAdditionTextsAndTolerances) {
    DimensionSetting setting;
    setting.SetPreAdditionText(QStringLiteral("2-"));
    setting.SetInsideAdditionTextType(1);
    setting.SetInsideAdditionText1(QStringLiteral("a"));
    setting.SetInsideAdditionText2(QStringLiteral("b"));
    setting.SetToleranceType(2);
    setting.SetTolerance1(0.1);
    setting.SetTolerance2(-0.2);
    setting.SetTolerancePrecision(1);
    // The text "20" becomes the value part as it is. The number 20 is given as well because limit
    // values have to be calculated from it.
    const auto block = DimensionText::BuildBlock(setting, kFeatureDiameterDimension,
                                                 QStringLiteral("20"), 20);
    // The expected order of the parts. The diameter sign comes from the kind of the dimension, not
    // from the setting, and stands before the added text.
    const int order[] = {DimensionText::kPartRPhiMark,    DimensionText::kPartPreText,
                         DimensionText::kPartValue,       DimensionText::kPartInsideText1,
                         DimensionText::kPartInsideText2, DimensionText::kPartTolerance1,
                         DimensionText::kPartTolerance2};
    // Fatal on a different count, because the loop indexes the parts by the expected order.
    ASSERT_EQ(block.parts.size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(block.parts[i].partId, order[i]);
    }
    EXPECT_EQ(block.Find(DimensionText::kPartRPhiMark)->text, QString(QChar(0x03C6)));
    // Deviations are written with their sign, so the positive one gets an explicit plus.
    EXPECT_EQ(block.Find(DimensionText::kPartTolerance1)->text, QStringLiteral("+0.1"));
    EXPECT_EQ(block.Find(DimensionText::kPartTolerance2)->text, QStringLiteral("-0.2"));
    // Stacked: the first above the second, both right of the value.
    EXPECT_GT(block.Find(DimensionText::kPartInsideText1)->y,
              block.Find(DimensionText::kPartInsideText2)->y);
    // Both inside texts share the place right of the value; a larger y means higher up.
    EXPECT_GT(block.Find(DimensionText::kPartInsideText1)->x,
              block.Find(DimensionText::kPartValue)->x);

    // A tolerance type with the texts it must give. Type 1 is symmetric and uses the first
    // tolerance alone. Type 3 writes limits: 20 + 0.1 = 20.1 and 20 - 0.2 = 19.8. Type 5 has no
    // tolerance texts and puts the value in brackets.
    struct Case {
        int type;
        int visible;
        const char* first;
        const char* second;
        // Whether the block still has a value part. With limits the value can be switched off,
        // since the limits stand for it.
        bool value;
    } cases[] = {
        {1, 1, "\u00B10.1", "", true},
        {3, 1, "20.1", "19.8", true},
        {3, 0, "20.1", "19.8", false},
        {5, 1, "", "", true},
    };
    for (const Case& c : cases) {
        DimensionSetting tolerance;
        tolerance.SetToleranceType(c.type);
        tolerance.SetVisibleDimValue(c.visible);
        tolerance.SetTolerance1(0.1);
        tolerance.SetTolerance2(-0.2);
        tolerance.SetTolerancePrecision(1);
        const auto b = DimensionText::BuildBlock(tolerance, kFeatureLinearDimension,
                                                 QStringLiteral("20"), 20);
        const auto* t1 = b.Find(DimensionText::kPartTolerance1);
        const auto* t2 = b.Find(DimensionText::kPartTolerance2);
        // Find returns null for a part that is not in the block; this turns it into an empty text
        // so that the table can say "none" with "".
        EXPECT_EQ(t1 ? t1->text : QString(), QString::fromUtf8(c.first)) << c.type;
        EXPECT_EQ(t2 ? t2->text : QString(), QString::fromUtf8(c.second)) << c.type;
        EXPECT_EQ(b.Find(DimensionText::kPartValue) != nullptr, c.value) << c.type;
    }
    DimensionSetting reference;
    reference.SetToleranceType(5);
    EXPECT_EQ(DimensionText::BuildBlock(reference, kFeatureLinearDimension, QStringLiteral("20"), 20)
                  .Find(DimensionText::kPartValue)
                  ->text,
              QStringLiteral("(20)"));
}

}  // namespace

namespace {

// Checks for each of the round kinds what is measured, which marks and lines are drawn, and which
// definitions are refused.
TEST(DimensionKindsTest, RadiusDiameterAngularAndArcMeasure) {
    RadiusDimension2dFeature radius;
    // The point on the circle comes first, the centre second. The value is their distance.
    ASSERT_EQ(radius.SetPoint({10, 0}, {0, 0}), 1);
    EXPECT_DOUBLE_EQ(radius.GetMeasuredValue(), 10);
    ASSERT_EQ(radius.GetLayout().arrows.size(), 1u);
    EXPECT_TRUE(radius.GetLayout().arrows[0].tip.IsEqual({10, 0}, 1e-12));
    EXPECT_NEAR(radius.GetLayout().arrows[0].angle, 0, 1e-9);
    // The "R" is a text part of its own in front of the value, so GetValueText returns the bare
    // number.
    EXPECT_EQ(radius.GetLayout().texts[0].text, QStringLiteral("R"));
    EXPECT_EQ(radius.GetValueText(), QStringLiteral("10"));
    // The centre would fall on the point, leaving a radius of zero.
    EXPECT_EQ(radius.SetEndPoint({10, 0}), 0);

    DiameterDimension2dFeature diameter;
    ASSERT_EQ(diameter.SetPoint({-10, 0}, {10, 0}), 1);
    EXPECT_DOUBLE_EQ(diameter.GetMeasuredValue(), 20);
    EXPECT_EQ(diameter.GetLayout().arrows.size(), 2u);
    EXPECT_EQ(diameter.GetLayout().texts[0].text, QString(QChar(0x03C6)));

    // The angle runs counter-clockwise from the start to the end point, so swapping the two gives
    // the rest of the full turn, 270 instead of 90. Only the directions seen from the vertex
    // count: (3, 3) lies at 45 degrees and (-4, 4) at 135, which makes 90 whatever their
    // distances.
    struct AngularCase {
        TqGePnt2d start, end;
        double value;
        const char* text;
    } angles[] = {
        {{20, 0}, {0, 5}, 90, "90\u00B0"},
        {{0, 5}, {20, 0}, 270, "270\u00B0"},
        {{3, 3}, {-4, 4}, 90, "90\u00B0"},
    };
    for (const AngularCase& c : angles) {
        AngularDimension2dFeature angular;
        ASSERT_EQ(angular.SetGeometry({0, 0}, 10, c.start, c.end), 1);
        EXPECT_NEAR(angular.GetMeasuredValue(), c.value, 1e-9);
        EXPECT_EQ(angular.GetValueText(), QString::fromUtf8(c.text));
        EXPECT_EQ(angular.GetLayout().arcs.size(), 1u);
    }
    AngularDimension2dFeature angular;
    ASSERT_EQ(angular.SetGeometry({0, 0}, 10, {20, 0}, {0, 5}), 1);
    // From each point to the arc: inwards from outside, outwards from inside.
    EXPECT_TRUE(HasLine(angular.GetLayout(), {19, 0}, {9, 0}, DimensionLayout::kProjectionLine));
    // The start point at 20 lies outside the arc of radius 10, so its line runs from 19 in to 9.
    // The end point at 5 lies inside and its line runs from 6 out to 11. Gap and overshoot are 1
    // as for linear dimensions.
    EXPECT_TRUE(HasLine(angular.GetLayout(), {0, 6}, {0, 11}, DimensionLayout::kProjectionLine));
    // The vertex itself has no direction to measure from.
    EXPECT_EQ(angular.SetEndPoint({0, 0}), 0);
    // On the same ray as the start point, so the angle would be zero.
    EXPECT_EQ(angular.SetEndPoint({40, 0}), 0);
    EXPECT_EQ(angular.SetRadius(0), 0);
    // A point on the arc has no projection line.
    ASSERT_EQ(angular.SetGeometry({0, 0}, 10, {10, 0}, {0, 10}), 1);
    EXPECT_EQ(CountLines(angular.GetLayout(), DimensionLayout::kProjectionLine), 0);

    ArcDimension2dFeature arc;
    // Centre, radius, start and end angle in degrees, then the projection length from the measured
    // arc to the dimension arc.
    ASSERT_EQ(arc.SetGeometry({0, 0}, 10, 0, 90, 5), 1);
    // An arc dimension measures length along the arc: a quarter turn at radius 10 is 10 * pi / 2 =
    // 5 * pi.
    EXPECT_NEAR(arc.GetMeasuredValue(), 5 * TqGe::kPi, 1e-9);
    EXPECT_EQ(arc.GetLayout().texts[0].text, QString(QChar(0x2312)));
    // Parallel projection lines (the default): along the bisector.
    const TqGeVec2d u(std::sqrt(0.5), std::sqrt(0.5));
    // The bisector of 0 and 90 degrees is 45, the direction u. From (10, 0) the line starts 1
    // along it and ends at 5 + 1 = 6.
    EXPECT_TRUE(HasLine(arc.GetLayout(), TqGePnt2d(10, 0) + u * 1, TqGePnt2d(10, 0) + u * 6,
                        DimensionLayout::kProjectionLine));
    DimensionSetting radial;
    // Mode 1 makes the projection lines radial. The dimension arc then lies at radius 10 + 5 = 15,
    // and the first line runs along the x axis from 11 to 16.
    radial.SetArcProjectionLineMode(1);
    arc.SetDimensionSetting(radial);
    ASSERT_EQ(arc.GetLayout().arcs.size(), 1u);
    EXPECT_NEAR(arc.GetLayout().arcs[0].radius, 15, 1e-9);
    EXPECT_TRUE(HasLine(arc.GetLayout(), {11, 0}, {16, 0}, DimensionLayout::kProjectionLine));
    // Inside the arc.
    ASSERT_EQ(arc.SetProjectionLength(-4), 1);
    // A negative length puts the dimension arc inside, at 10 - 4 = 6. The value stays that of the
    // measured arc and does not follow the radius that is drawn.
    EXPECT_NEAR(arc.GetLayout().arcs[0].radius, 6, 1e-9);
    EXPECT_NEAR(arc.GetMeasuredValue(), 5 * TqGe::kPi, 1e-9);
    // 360 is the start angle 0 again, so the arc would be empty.
    EXPECT_EQ(arc.SetEndAngle(360), 0);
    EXPECT_EQ(arc.SetProjectionLength(1e15), 0);
}

// The function finds where the projection line of a point meets the circle the dimension arc lies
// on. It may change the distance it is given, so the checks look at both results.
TEST(DimensionKindsTest, ParallelProjectionLineReachesTheDistanceCircle) {
    TqGePnt2d out;
    // Passed by reference and raised when the circle is out of reach, which is why it is a
    // variable and not a literal.
    double distance = 15;
    EXPECT_TRUE(ArcDimension2dFeature::CanProjectionLineParallel({0, 0}, {10, 0}, 10, distance, 0,
                                                                 90, 1, 5, out));
    EXPECT_TRUE(out.IsEqual({15, 0}, 1e-12));
    // Now parallel to the bisector at 45 degrees. The meeting point has to be 15 from the centre
    // and on the line through (10, 0) in direction (1, 1); the cross product is zero exactly when
    // it is on that line.
    EXPECT_TRUE(ArcDimension2dFeature::CanProjectionLineParallel({0, 0}, {10, 0}, 10, distance, 0,
                                                                 90, 0, 5, out));
    EXPECT_NEAR(out.Distance({0, 0}), 15, 1e-9);
    EXPECT_NEAR((out - TqGePnt2d(10, 0)).Crossed(TqGeVec2d(1, 1)), 0, 1e-9);
    // Too close to reach: raised to the line's nearest approach.
    distance = 1;
    EXPECT_TRUE(ArcDimension2dFeature::CanProjectionLineParallel({0, 0}, {10, 0}, 10, distance, 0,
                                                                 90, 0, -9, out));
    // The 45 degree line through (10, 0) passes the centre at 10 * sin(45) = 7.07, the square root
    // of 50. No smaller circle can touch it, so the distance of 1 is raised to that.
    EXPECT_NEAR(distance, std::sqrt(50.0), 1e-9);
    // In the parallel mode an arc of 200 degrees is turned down.
    EXPECT_FALSE(ArcDimension2dFeature::CanProjectionLineParallel({0, 0}, {10, 0}, 10, distance,
                                                                  0, 200, 0, 5, out));
}

TqGeGTrsf2d Scale(double sx, double sy) {
    TqGeGTrsf2d map;
    map.SetScale(TqGePnt2d(0, 0), sx, sy);
    return map;
}

// Runs one dimension of each listed kind through several maps and checks what it measures
// afterwards.
TEST(DimensionTransformTest, EveryKindFollowsTheMap) {
    TqGeGTrsf2d move;
    move.SetTranslation(TqGeVec2d(5, -3));
    TqGeGTrsf2d rotate;
    rotate.SetRotation(TqGePnt2d(0, 0), TqGe::kHalfPi);
    TqGeGTrsf2d mirror;
    mirror.SetMirror(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    struct MapCase {
        const char* name;
        TqGeGTrsf2d map;
        // The measured values expected after the map. Under the uneven map the lengths along x
        // double, and the angle stays 90 because both rays lie on the axes. The arc gives 7.5 *
        // pi, a quarter turn at radius 15, the mean of the stretched radii 20 and 10.
        double linear, radius, angular, arc;
    } maps[] = {
        {"move", move, 30, 10, 90, 5 * TqGe::kPi},
        {"rotate", rotate, 30, 10, 90, 5 * TqGe::kPi},
        {"scale 2", Scale(2, 2), 60, 20, 90, 10 * TqGe::kPi},
        {"mirror", mirror, 30, 10, 90, 5 * TqGe::kPi},
        {"uneven", Scale(2, 1), 60, 20, 90, 7.5 * TqGe::kPi},
    };
    for (const MapCase& c : maps) {
        SCOPED_TRACE(c.name);
        auto linear = Horizontal30();
        ASSERT_TRUE(linear->Transform(c.map));
        EXPECT_NEAR(linear->GetMeasuredValue(), c.linear, 1e-9);
        // The foot has to land where the map takes the old one, so the dimension line moves with
        // the drawing and is not placed anew.
        EXPECT_TRUE(linear->GetFirstFoot().IsEqual(c.map.Transform(TqGePnt2d(0, 10)), 1e-9));
        // The text may not end up upside down, whatever the map does: its angle stays within -90
        // to 90.
        EXPECT_GT(linear->GetLayout().textAngle, -90 - 1e-9);
        EXPECT_LE(linear->GetLayout().textAngle, 90 + 1e-9);

        RadiusDimension2dFeature radius;
        radius.SetPoint({10, 0}, {0, 0});
        ASSERT_TRUE(radius.Transform(c.map));
        EXPECT_NEAR(radius.GetMeasuredValue(), c.radius, 1e-9);

        AngularDimension2dFeature angular;
        angular.SetGeometry({0, 0}, 10, {20, 0}, {0, 5});
        ASSERT_TRUE(angular.Transform(c.map));
        EXPECT_NEAR(angular.GetMeasuredValue(), c.angular, 1e-9);

        ArcDimension2dFeature arc;
        arc.SetGeometry({0, 0}, 10, 0, 90, 5);
        ASSERT_TRUE(arc.Transform(c.map));
        EXPECT_NEAR(arc.GetMeasuredValue(), c.arc, 1e-9);
    }
    // A parallel dimension stays parallel to its points under an uneven map.
    ParallelDimension2dFeature parallel;
    // The points (0, 0) and (3, 4) become (0, 0) and (6, 4). The dimension then measures the new
    // distance, about 7.21, along the new direction of about 33.7 degrees. Mapping the old angles
    // on their own would not ensure that.
    ASSERT_EQ(parallel.SetGeometry({0, 0}, {3, 4}, 2, 143.13010235415598, 53.13010235415598), 1);
    ASSERT_TRUE(parallel.Transform(Scale(2, 1)));
    EXPECT_NEAR(parallel.GetMeasuredValue(), std::hypot(6.0, 4.0), 1e-9);
    EXPECT_NEAR(FeatureMath::AngleGap(parallel.GetDimensionAngle(),
                                      std::atan2(4.0, 6.0) * TqGe::kRadToDeg),
                0, 1e-9);
}

// The second argument of Transform scales arrows and text apart from the geometry. With an
// identity map the points, the projection length and the value have to stay as they were.
TEST(DimensionTransformTest, SizeScaleAloneChangesOnlySizes) {
    auto linear = Horizontal30();
    auto before = linear->Clone();
    ASSERT_TRUE(linear->Transform(TqGeGTrsf2d(), 2.0));
    // The defaults doubled: arrows from 2.5 to 5, text height from 3.5 to 7.
    EXPECT_DOUBLE_EQ(linear->GetDimensionSetting().GetArrowSize1(), 5.0);
    EXPECT_DOUBLE_EQ(linear->GetDimensionSetting().GetDimTextHight(), 7.0);
    EXPECT_NEAR(linear->GetMeasuredValue(), 30, 1e-12);
    const auto& old = static_cast<const LinearDimension2dFeature&>(*before);
    EXPECT_TRUE(linear->GetStartPoint().IsEqual(old.GetStartPoint(), 1e-9));
    EXPECT_TRUE(linear->GetEndPoint().IsEqual(old.GetEndPoint(), 1e-9));
    EXPECT_NEAR(linear->GetProjectionLength(), old.GetProjectionLength(), 1e-9);
    // Only the magnitude of the factor counts, so -0.5 halves the sizes and the dimension is back
    // at its first state.
    ASSERT_TRUE(linear->Transform(TqGeGTrsf2d(), -0.5));
    EXPECT_TRUE(linear->IsEqual(*before, 1e-9));
}

// A mirror reverses the sense of rotation, while angles are still measured counter-clockwise.
// Start and end therefore have to change places; otherwise the 90 degree sector would turn into
// the 270 degrees around it.
TEST(DimensionTransformTest, MirrorKeepsTheMeasuredSector) {
    TqGeGTrsf2d mirror;
    mirror.SetMirror(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    AngularDimension2dFeature angular;
    angular.SetGeometry({0, 0}, 10, {20, 0}, {0, 5});
    ASSERT_TRUE(angular.Transform(mirror));
    // The quarter below the x axis, counter-clockwise from -90° to 0°.
    EXPECT_NEAR(angular.GetStartAngle(), 270, 1e-9);
    EXPECT_NEAR(angular.GetEndAngle(), 0, 1e-9);
    ArcDimension2dFeature arc;
    arc.SetGeometry({0, 0}, 10, 10, 60, 5);
    ASSERT_TRUE(arc.Transform(mirror));
    // 10 to 60 degrees mirrors to -10 and -60. Swapped and brought into a full turn this is 300 to
    // 350, still 50 degrees.
    EXPECT_NEAR(arc.GetStartAngle(), 300, 1e-9);
    EXPECT_NEAR(arc.GetEndAngle(), 350, 1e-9);
}

// One dimension of each kind, each in a different state, so that archives and copies meet more
// than defaults. The order is part of the contract: the copy test takes index 0 as the linear and
// index 3 as the diameter dimension.
std::vector<std::unique_ptr<Dimension2dFeatureBase>> OneOfEachKind() {
    std::vector<std::unique_ptr<Dimension2dFeatureBase>> dims;
    DimensionSetting setting;
    setting.SetToleranceType(1);
    setting.SetTolerance1(0.05);
    auto linear = MakeLinear({0, 0}, {30, 0}, 10, 90, 0);
    linear->SetDimensionSetting(setting);
    // Typed while the mode is automatic: the text is held but not shown, and it must survive
    // copying and saving all the same.
    linear->SetValueText(QStringLiteral("typed"));
    dims.push_back(std::move(linear));
    auto parallel = std::make_unique<ParallelDimension2dFeature>();
    parallel->SetGeometry({0, 0}, {3, 4}, 2, 143.13010235415598, 53.13010235415598);
    // No text was typed, so the switch stores the measured one.
    parallel->SetValueTextManualMode(1);
    dims.push_back(std::move(parallel));
    auto radius = std::make_unique<RadiusDimension2dFeature>();
    radius->SetPoint({10, 0}, {0, 0});
    // The mode goes first, because a text point set in mode 0 is not kept.
    radius->SetValueTextPosFreeMode(2);
    radius->SetValueTextPoint({15, 5});
    dims.push_back(std::move(radius));
    auto diameter = std::make_unique<DiameterDimension2dFeature>();
    diameter->SetPoint({-10, 0}, {10, 0});
    dims.push_back(std::move(diameter));
    auto angular = std::make_unique<AngularDimension2dFeature>();
    angular->SetGeometry({0, 0}, 10, {20, 0}, {0, 5});
    dims.push_back(std::move(angular));
    auto arc = std::make_unique<ArcDimension2dFeature>();
    // A negative projection length, which puts the dimension arc inside the measured one.
    arc->SetGeometry({0, 0}, 10, 0, 90, -3);
    dims.push_back(std::move(arc));
    for (auto& dim : dims) {
        dim->SetLayerID(3);
        dim->SetColorNo(5);
    }
    return dims;
}

// The value text and the number of layout lines are compared after reading, since both follow from
// the stored values and would reveal one that was lost.
TEST(DimensionArchiveTest, EveryKindRoundTripsAndRefusesTruncation) {
    for (const auto& dim : OneOfEachKind()) {
        SCOPED_TRACE(dim->GetFeatureType());
        const std::unique_ptr<Feature2dBase> read = featurearchive::ExpectRoundTrip(*dim);
        ASSERT_NE(read, nullptr);
        const auto& back = static_cast<const Dimension2dFeatureBase&>(*read);
        EXPECT_EQ(back.GetValueText(), dim->GetValueText());
        EXPECT_EQ(back.GetLayout().lines.size(), dim->GetLayout().lines.size());
    }
}

// Compares two dimensions piece by piece in what they derive from their values: texts, lines,
// arrows, anchor and the number of arcs. The order of the pieces has to match too.
void ExpectSameLayout(const Dimension2dFeatureBase& dim, const Dimension2dFeatureBase& fresh) {
    EXPECT_EQ(dim.GetValueText(), fresh.GetValueText());
    EXPECT_DOUBLE_EQ(dim.GetMeasuredValue(), fresh.GetMeasuredValue());
    EXPECT_TRUE(dim.GetValueTextPoint().IsEqual(fresh.GetValueTextPoint(), 1e-12));
    const DimensionLayout& held = dim.GetLayout();
    const DimensionLayout& made = fresh.GetLayout();
    EXPECT_EQ(held.valid, made.valid);
    EXPECT_TRUE(held.textAnchor.IsEqual(made.textAnchor, 1e-12));
    // The counts are fatal checks because the loops index both layouts with the same i. A fatal
    // check leaves this helper only; the calling test goes on.
    ASSERT_EQ(held.lines.size(), made.lines.size());
    for (std::size_t i = 0; i < held.lines.size(); ++i) {
        EXPECT_TRUE(held.lines[i].start.IsEqual(made.lines[i].start, 1e-12));
        EXPECT_TRUE(held.lines[i].end.IsEqual(made.lines[i].end, 1e-12));
    }
    ASSERT_EQ(held.texts.size(), made.texts.size());
    for (std::size_t i = 0; i < held.texts.size(); ++i) {
        EXPECT_EQ(held.texts[i].text, made.texts[i].text);
        EXPECT_TRUE(held.texts[i].point.IsEqual(made.texts[i].point, 1e-12));
    }
    ASSERT_EQ(held.arrows.size(), made.arrows.size());
    for (std::size_t i = 0; i < held.arrows.size(); ++i) {
        EXPECT_TRUE(held.arrows[i].tip.IsEqual(made.arrows[i].tip, 1e-12));
        EXPECT_DOUBLE_EQ(held.arrows[i].angle, made.arrows[i].angle);
    }
    EXPECT_EQ(held.arcs.size(), made.arcs.size());
}

// The layout a dimension holds against the one its values make afresh (a
// read back lays out anew).
void ExpectLaidOutAsItsValues(const Dimension2dFeatureBase& dim) {
    const std::unique_ptr<Feature2dBase> read =
        featurearchive::ReadBack(featurearchive::Written(dim));
    ASSERT_NE(read, nullptr);
    ExpectSameLayout(dim, static_cast<const Dimension2dFeatureBase&>(*read));
}

TEST(DimensionCopyTest, ClonesAndUnchangedValuesKeepTheLayoutTheValuesMake) {
    auto dims = OneOfEachKind();
    // Placed by the automatic rules, which the setting then holds.
    DimensionSetting setting;
    // Automatic placement on a dimension only 2 long has to change the arrows or the value, so the
    // setting that is stored differs from the one passed in.
    setting.SetAutoArrowPosition(1);
    setting.SetAutoHorizonPos(1);
    dims.push_back(FeatureCreator::CreateLinearDimensionFeature(
        {0, 0}, {2, 0}, 5, 90, 0, 0, QString(), 0, TqGePnt2d(), 0, &setting, 1, 0));
    // Guards the shortcut of not laying out again when a setter is given the value already held.
    // The layout in memory must equal the one made from the values alone, both after such calls
    // and after a real change.
    for (auto& dim : dims) {
        ASSERT_NE(dim, nullptr);
        SCOPED_TRACE(dim->GetFeatureType());
        const std::unique_ptr<Feature2dBase> clone = dim->Clone();
        ExpectLaidOutAsItsValues(static_cast<const Dimension2dFeatureBase&>(*clone));
        // Each value set to what it holds, the typed text last (manual mode
        // may have taken the measured one).
        EXPECT_EQ(dim->SetValueTextManualMode(dim->GetValueTextManualMode()), 1);
        EXPECT_EQ(dim->SetValueTextPosFreeMode(dim->GetValueTextPosFreeMode()), 1);
        EXPECT_EQ(dim->SetDimensionSetting(dim->GetDimensionSetting()), 1);
        EXPECT_EQ(dim->SetValueText(dim->GetTypedValueText()), 1);
        ExpectLaidOutAsItsValues(*dim);
        // And a real change after them still lays out anew.
        dim->SetValueTextManualMode(1);
        // A text differing from the held one must get past that shortcut and show at once.
        dim->SetValueText(QStringLiteral("changed"));
        EXPECT_EQ(dim->GetValueText(), QStringLiteral("changed"));
        ExpectLaidOutAsItsValues(*dim);
    }
}

// The creator lays a dimension out once; the result is the one each setter
// laying it out in turn makes, the automatic placement and a text dragged
// beside the dimension (which reads the previous layout's anchor) included.
TEST(DimensionCreatorTest, LaidOutOnceAsTheSettersOneByOneLayItOut) {
    // One set of creator arguments. The start point (0, 0), the projection length 15 and the
    // angles 90 and 0 are the same for each row.
    struct Case {
        const char* name;
        TqGePnt2d end;
        // 1 makes a parallel dimension, 0 a plain linear one.
        int parallel;
        std::uint8_t manual;
        const char* text;
        std::uint8_t freeMode;
        TqGePnt2d textPoint;
        // 1 runs the automatic placement after creation, 0 leaves the positions as the setting has
        // them.
        int creation;
        std::function<void(DimensionSetting&)> adjust;
    } cases[] = {
        // clang-format off
        {"plain", {40, 0}, 0, 0, "", 0, {}, 1, [](DimensionSetting&) {}},
        {"too short: arrows and value outside", {1, 0}, 0, 0, "", 0, {}, 1,
         [](DimensionSetting& s) { s.SetAutoArrowPosition(1); s.SetAutoHorizonPos(1); s.SetPrecision(3); }},
        {"parallel, typed text at a free point", {30, 20}, 1, 1, "A=<>", 2, {5, 30}, 1,
         [](DimensionSetting&) {}},
        {"manual mode without text, no placement", {25, 5}, 0, 1, "", 1, {12, 9}, 0,
         [](DimensionSetting& s) { s.SetArrowPosition(1); }},
        {"beside the text point, arrows brought inside", {40, 0}, 0, 0, "", 0, {5, 12}, 1,
         [](DimensionSetting& s) { s.SetArrowPosition(1); s.SetAutoArrowPosition(1); s.SetAutoHorizonPos(0); s.SetHorizonPos(7); }},
        {"beside the text point, too short", {2, 0}, 0, 0, "", 0, {9, 3}, 1,
         [](DimensionSetting& s) { s.SetAutoArrowPosition(1); s.SetAutoHorizonPos(0); s.SetHorizonPos(7); }},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DimensionSetting setting;
        c.adjust(setting);
        const QString text = QString::fromLatin1(c.text);
        const auto made = FeatureCreator::CreateLinearDimensionFeature(
            {0, 0}, c.end, 15, 90, 0, c.manual, text, c.freeMode, c.textPoint, c.parallel, &setting,
            c.creation, 0);
        ASSERT_NE(made, nullptr);
        std::unique_ptr<LinearDimension2dFeature> stepwise;
        if (c.parallel == 1) {
            stepwise = std::make_unique<ParallelDimension2dFeature>();
        } else {
            stepwise = std::make_unique<LinearDimension2dFeature>();
        }
        ASSERT_EQ(stepwise->SetGeometry({0, 0}, c.end, 15, 90, 0), 1);
        stepwise->SetDimensionSetting(setting);
        // The creator takes colour, line type and line width of the feature from the setting.
        // SetDimensionSetting is not relied on for that, so the steps set them here.
        stepwise->SetColorNo(setting.GetColorNo());
        stepwise->SetLineTypeNo(setting.GetLineTypeNo());
        stepwise->SetLineWidthNo(setting.GetLineWidthNo());
        // The order matters. Manual mode without a typed text stores the measured one, so the text
        // is set afterwards and replaces it, even when it is empty. The free mode comes before the
        // text point, which mode 0 would not keep.
        stepwise->SetValueTextManualMode(c.manual);
        stepwise->SetValueText(text);
        stepwise->SetValueTextPosFreeMode(c.freeMode);
        stepwise->SetValueTextPoint(c.textPoint);
        if (c.creation == 1) {
            stepwise->ApplyAutomaticPlacement();
        }
        // Equal values are not enough: the creator could hold them with an outdated layout, so the
        // derived pieces are compared as well.
        EXPECT_TRUE(made->IsEqual(*stepwise, 1e-12));
        ExpectSameLayout(*made, *stepwise);
    }
    // A radius goes the same way.
    DimensionSetting setting;
    // The radius creator has no flag for the automatic placement, so the steps below apply it
    // without a condition.
    const auto radius = FeatureCreator::CreateRadiusDimensionFeature({10, 0}, {0, 0}, 0, QString(),
                                                                     0, TqGePnt2d(), &setting, 0);
    ASSERT_NE(radius, nullptr);
    RadiusDimension2dFeature stepwise;
    ASSERT_EQ(stepwise.SetPoint({10, 0}, {0, 0}), 1);
    stepwise.SetDimensionSetting(setting);
    stepwise.SetValueTextPoint(TqGePnt2d());
    stepwise.ApplyAutomaticPlacement();
    EXPECT_TRUE(radius->IsEqual(stepwise, 1e-12));
    ExpectSameLayout(*radius, stepwise);
}

// Copy takes over what the flags ask for, as far as the two kinds share it. Linear and parallel
// dimensions share points and lengths; a diameter and a radius both have two points, but with a
// different meaning.
TEST(DimensionCopyTest, GeometryCopiesAcrossTheLinearKindsOnly) {
    auto dims = OneOfEachKind();
    ParallelDimension2dFeature parallel;
    ASSERT_EQ(parallel.Copy(dims[0].get(), kCopyBase | kCopyGeometry), 1);
    EXPECT_TRUE(parallel.GetEndPoint().IsEqual({30, 0}, 1e-12));
    EXPECT_EQ(parallel.GetTypedValueText(), QStringLiteral("typed"));
    EXPECT_EQ(parallel.GetDimensionSetting(), dims[0]->GetDimensionSetting());
    EXPECT_NEAR(parallel.GetMeasuredValue(), 30, 1e-12);
    RadiusDimension2dFeature radius;
    ASSERT_EQ(radius.Copy(dims[3].get(), kCopyGeometry), 1);
    // The diameter's points are not a radius: only the value text fields came.
    EXPECT_TRUE(radius.GetStartPoint().IsEqual({1, 0}, 1e-12));
    // A clone has the same kind and equal values, and the factory makes that same kind from its
    // type number.
    for (const auto& dim : dims) {
        auto copy = dim->Clone();
        EXPECT_EQ(copy->GetFeatureType(), dim->GetFeatureType());
        EXPECT_TRUE(copy->IsEqual(*dim));
        EXPECT_EQ(FeatureFactory::Create(dim->GetFeatureType())->GetFeatureType(),
                  dim->GetFeatureType());
    }
}

}  // namespace

namespace {

// The creators return null where the setters would return 0, and they are stricter: a dimension
// measuring zero, which SetPoint accepts, is not created.
TEST(DimensionCreatorTest, CreatorsRefuseWhatMakesNoDimension) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString none;
    const TqGePnt2d o(0, 0);
    // The creators return pointers to different types, so each lambda reduces its result to
    // whether something was made. Among the refused rows, 90 and 270 are parallel directions, and
    // 30 and 390 degrees are the same angle. CreateAngularDimensionFeature takes the radius after
    // the two points, unlike SetGeometry, which takes it before them.
    struct Case {
        const char* name;
        bool made;
        std::function<bool()> create;
    } cases[] = {
        {"linear", true,
         [&] { return FeatureCreator::CreateLinearDimensionFeature({0, 0}, {10, 5}, 20, 90, 0, 0, none, 0, o, 0, nullptr, 1, 0) != nullptr; }},
        {"linear, coincident points", false,
         [&] { return FeatureCreator::CreateLinearDimensionFeature({0, 0}, {0, 0}, 20, 90, 0, 0, none, 0, o, 0, nullptr, 1, 0) != nullptr; }},
        {"linear, parallel directions", false,
         [&] { return FeatureCreator::CreateLinearDimensionFeature({0, 0}, {10, 5}, 20, 90, 270, 0, none, 0, o, 0, nullptr, 1, 0) != nullptr; }},
        {"linear, zero length", false,
         [&] { return FeatureCreator::CreateLinearDimensionFeature({0, 0}, {0, 5}, 20, 90, 0, 0, none, 0, o, 0, nullptr, 1, 0) != nullptr; }},
        {"linear, negative projection", false,
         [&] { return FeatureCreator::CreateLinearDimensionFeature({0, 0}, {10, 5}, -1, 90, 0, 0, none, 0, o, 0, nullptr, 1, 0) != nullptr; }},
        {"linear, free mode 3", false,
         [&] { return FeatureCreator::CreateLinearDimensionFeature({0, 0}, {10, 5}, 20, 90, 0, 0, none, 3, o, 0, nullptr, 1, 0) != nullptr; }},
        {"linear, text point not finite", false,
         [&] { return FeatureCreator::CreateLinearDimensionFeature({0, 0}, {10, 5}, 20, 90, 0, 0, none, 0, {nan, 0}, 0, nullptr, 1, 0) != nullptr; }},
        {"radius", true,
         [&] { return FeatureCreator::CreateRadiusDimensionFeature({10, 0}, o, 0, none, 0, o, nullptr, 0) != nullptr; }},
        {"radius, at the centre", false,
         [&] { return FeatureCreator::CreateRadiusDimensionFeature(o, o, 0, none, 0, o, nullptr, 0) != nullptr; }},
        {"diameter, coincident", false,
         [&] { return FeatureCreator::CreateDiameterDimensionFeature({1, 1}, {1, 1}, 0, none, 0, o, nullptr, 0) != nullptr; }},
        {"angular", true,
         [&] { return FeatureCreator::CreateAngularDimensionFeature(o, {10, 0}, {0, 10}, 5, 0, none, 0, o, nullptr, 0) != nullptr; }},
        {"angular, point at the vertex", false,
         [&] { return FeatureCreator::CreateAngularDimensionFeature(o, o, {0, 10}, 5, 0, none, 0, o, nullptr, 0) != nullptr; }},
        {"angular, one ray", false,
         [&] { return FeatureCreator::CreateAngularDimensionFeature(o, {10, 0}, {20, 0}, 5, 0, none, 0, o, nullptr, 0) != nullptr; }},
        {"angular, radius 0", false,
         [&] { return FeatureCreator::CreateAngularDimensionFeature(o, {10, 0}, {0, 10}, 0, 0, none, 0, o, nullptr, 0) != nullptr; }},
        {"arc", true,
         [&] { return FeatureCreator::CreateArcDimensionFeature(o, 10, 0, 90, 5, 0, none, 0, o, nullptr, 0) != nullptr; }},
        {"arc, equal angles", false,
         [&] { return FeatureCreator::CreateArcDimensionFeature(o, 10, 30, 390, 5, 0, none, 0, o, nullptr, 0) != nullptr; }},
        {"arc, radius too large", false,
         [&] { return FeatureCreator::CreateArcDimensionFeature(o, 1e15, 0, 90, 5, 0, none, 0, o, nullptr, 0) != nullptr; }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.create(), c.made) << c.name;
    }
}

// Checks what the creator passes on from its arguments and the setting to the new feature.
TEST(DimensionCreatorTest, CreatedDimensionCarriesSettingTextAndPlacement) {
    DimensionSetting setting;
    setting.SetColorNo(4);
    setting.SetLineWidthNo(2);
    setting.SetPreAdditionText(QStringLiteral("4x"));
    auto parallel = FeatureCreator::CreateLinearDimensionFeature(
        {0, 0}, {3, 4}, 2, 143.13010235415598, 53.13010235415598, 0, QStringLiteral("123.456"), 0,
        {0, 0}, 1, &setting, 1, 1);
    ASSERT_NE(parallel, nullptr);
    EXPECT_EQ(parallel->GetFeatureType(), kFeatureParallelDimension);
    EXPECT_EQ(parallel->GetColorNo(), 4);
    EXPECT_EQ(parallel->GetLineWidthNo(), 2);
    // A new dimension belongs to no layer until it is given one.
    EXPECT_EQ(parallel->GetLayerID(), kNoRecord);
    // The manual flag is 0, so the measured distance between (0, 0) and (3, 4) is shown and the
    // typed text is only held.
    EXPECT_EQ(parallel->GetValueText(), QStringLiteral("5"));
    EXPECT_EQ(parallel->GetTypedValueText(), QStringLiteral("123.456"));
    // The dimension line runs at about 53 degrees. The creator's last argument is 1 here, and the
    // text lies level instead of along the line.
    EXPECT_NEAR(parallel->GetLayout().textAngle, 0, 1e-12);
    parallel->SetValueTextManualMode(1);
    EXPECT_EQ(parallel->GetValueText(), QStringLiteral("123.456"));
    // Manual with an empty text: only the addition text shows.
    auto annotation = FeatureCreator::CreateLinearDimensionFeature(
        {0, 0}, {30, 0}, 10, 90, 0, 1, QString(), 0, {0, 0}, 0, &setting, 1, 0);
    // In manual mode an empty text is kept as given, so the value part is missing from the layout
    // and the added "4x" is the one text left.
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(annotation->GetValueText(), QString());
    ASSERT_EQ(annotation->GetLayout().texts.size(), 1u);
    EXPECT_EQ(annotation->GetLayout().texts[0].text, QStringLiteral("4x"));
}

// The placement weighs the room between the feet against two arrows of 2.5 and the width of the
// value. Arrows out is position 1, and value out is horizontal position 4, beyond the second end.
// At length 7 the arrows need 5 and fit; at length 2 they do not.
TEST(DimensionCreatorTest, AutomaticPlacementMovesArrowsAndValueOutOfShortDimensions) {
    struct Case {
        double length;
        // What to do when neither fits: 0 moves the arrows out, 1 moves both out, 2 leaves both
        // inside.
        int notSettled;
        int creationFlag;
        int arrows;
        int horizon;
    } cases[] = {
        {40, 0, 1, 0, 0},  // everything fits
        {12, 0, 1, 1, 0},  // the value fits, the arrows go out
        {7, 0, 1, 0, 4},   // only the arrows fit: the value goes out
        {2, 0, 1, 1, 0},   // nothing fits: arrows out, value in
        {2, 1, 1, 1, 4},   // both out
        {2, 2, 1, 0, 0},   // both kept
        {2, 1, 0, 0, 0},   // the placement only runs on creation
    };
    for (const Case& c : cases) {
        DimensionSetting setting;
        setting.SetNotSettledArrowPosMode(c.notSettled);
        // The text is typed in manual mode so that its width is the same in each row and only the
        // length varies.
        auto dim = FeatureCreator::CreateLinearDimensionFeature(
            {0, 0}, {c.length, 0}, 10, 90, 0, 1, QStringLiteral("1234"), 0, {0, 0}, 0, &setting,
            c.creationFlag, 0);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->GetDimensionSetting().GetArrowPosition(), c.arrows) << c.length;
        EXPECT_EQ(dim->GetDimensionSetting().GetHorizonPos(), c.horizon) << c.length;
    }
}

// An update changes the values that are defined in the given setting, scales the sizes and refuses
// dimensions that measure nothing.
TEST(DimensionCreatorTest, UpdateTakesDefinedValuesAndRefusesInvalidDimensions) {
    auto dim = Horizontal30();
    DimensionSetting change;
    // Marks the setting's values as not given. Without this its defaults would overwrite what the
    // dimension holds; so the second arrow keeps its 2.5 while the first becomes 4.
    change.SetUndefined();
    change.SetArrowSize1(4);
    change.SetColorNo(7);
    ASSERT_TRUE(FeatureCreator::UpdateDimensionFeature(dim.get(), &change, 0, 1.0, 1.0));
    EXPECT_DOUBLE_EQ(dim->GetDimensionSetting().GetArrowSize1(), 4);
    EXPECT_DOUBLE_EQ(dim->GetDimensionSetting().GetArrowSize2(), 2.5);
    EXPECT_EQ(dim->GetColorNo(), 7);
    EXPECT_DOUBLE_EQ(dim->GetLayout().arrows[0].size, 4);
    // No setting, just scaling: the arrow goes from 4 to 8. In the next call the last factor is 1
    // and the size stays, so the sizes follow the last factor.
    ASSERT_TRUE(FeatureCreator::UpdateDimensionFeature(dim.get(), nullptr, 0, 2.0, 2.0));
    EXPECT_DOUBLE_EQ(dim->GetDimensionSetting().GetArrowSize1(), 8);
    ASSERT_TRUE(FeatureCreator::UpdateDimensionFeature(dim.get(), nullptr, 0, 2.0, 1.0));
    EXPECT_DOUBLE_EQ(dim->GetDimensionSetting().GetArrowSize1(), 8);
    // Zero length: refused and left as it was.
    dim->SetPoint({0, 0}, {0, 5});
    // Taken after the points were moved to one projection line, as that is the state the refused
    // update has to leave alone.
    auto before = dim->Clone();
    change.SetArrowSize1(1);
    EXPECT_FALSE(FeatureCreator::UpdateDimensionFeature(dim.get(), &change, 0, 1.0, 1.0));
    EXPECT_TRUE(dim->IsEqual(*before));
    Line2dFeature line;
    // A feature that is not a dimension is refused.
    EXPECT_FALSE(FeatureCreator::UpdateDimensionFeature(&line, nullptr, 0, 1.0, 1.0));
}

TEST(DimensionCreatorTest, RebuildersKeepTheDimensionLineOrTheParallelForm) {
    // Moving the start point under the line flips the projection upwards.
    auto dim = Horizontal30();
    // The dimension line stays at y 10 while the start point goes to (0, 15). The foot is then 5
    // below the point, hence length 5 and angle 270.
    ASSERT_TRUE(FeatureCreator::UpdateLinearDimensionFeatureByStartPoint(dim.get(), {0, 15}));
    EXPECT_NEAR(dim->GetProjectionLength(), 5, 1e-9);
    EXPECT_NEAR(dim->GetProjectionAngle(), 270, 1e-9);
    EXPECT_TRUE(dim->GetFirstFoot().IsEqual({0, 10}, 1e-9));
    // Replaces the end point and the projection angle while the first foot stays at (0, 10).
    ASSERT_TRUE(FeatureCreator::UpdateLinearDimensionFeature(dim.get(), {40, 0}, 90));
    EXPECT_NEAR(dim->GetMeasuredValue(), 40, 1e-9);
    EXPECT_TRUE(dim->GetFirstFoot().IsEqual({0, 10}, 1e-9));
    // Projecting along 0 would be parallel to the dimension line.
    EXPECT_FALSE(FeatureCreator::UpdateLinearDimensionFeature(dim.get(), {40, 0}, 0));
    // The point (0, 3) lies on the start point's projection line, so nothing would be measured.
    // Both refusals leave the 40 in place.
    EXPECT_FALSE(FeatureCreator::UpdateLinearDimensionFeature(dim.get(), {0, 3}, 90));
    EXPECT_NEAR(dim->GetMeasuredValue(), 40, 1e-9);

    ParallelDimension2dFeature parallel;
    parallel.SetGeometry({0, 0}, {10, 0}, 5, 90, 0);
    // The last argument 0 moves the end point. The points are then (0, 0) and (0, 10), and both
    // angles turn with them by 90 degrees, so the dimension stays parallel at the same distance.
    ASSERT_TRUE(
        FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(&parallel, {0, 10}, 0));
    EXPECT_NEAR(parallel.GetDimensionAngle(), 90, 1e-9);
    EXPECT_NEAR(parallel.GetProjectionAngle(), 180, 1e-9);
    EXPECT_NEAR(parallel.GetMeasuredValue(), 10, 1e-9);
    // The end point swings round the start point at the same distance: 10 at 45 degrees gives
    // 7.07, the square root of 50, in both coordinates. The projection angle follows to 45 + 90 =
    // 135.
    ASSERT_TRUE(FeatureCreator::UpdateParallelDimensionFeatureByDimensionAngle(&parallel, 45));
    EXPECT_TRUE(parallel.GetEndPoint().IsEqual({std::sqrt(50.0), std::sqrt(50.0)}, 1e-9));
    EXPECT_NEAR(parallel.GetProjectionAngle(), 135, 1e-9);
    EXPECT_NEAR(parallel.GetProjectionLength(), 5, 1e-12);
    // The end point would fall on the start point.
    EXPECT_FALSE(
        FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(&parallel, {0, 0}, 0));
}

}  // namespace

namespace {

TEST(ToleranceFrameTest, TextSplitsIntoRowsAndCells) {
    Tolerance2dFeature frame;
    frame.SetText(QStringLiteral("\\u\\|0.1\\|A\\*\\>\\|0.2"));
    ASSERT_EQ(frame.GetToleranceRowSize(), 2);
    EXPECT_EQ(frame.GetToleranceCellSize(0), 3);
    EXPECT_EQ(frame.GetToleranceCellSize(1), 2);
    EXPECT_EQ(frame.GetToleranceCellSize(2), 0);
    EXPECT_EQ(frame.GetToleranceCellText(0, 0), QStringLiteral("\\u"));
    EXPECT_EQ(frame.GetToleranceCellText(0, 2), QStringLiteral("A"));
    EXPECT_EQ(frame.GetToleranceCellText(1, 0), QStringLiteral("\\>"));
    EXPECT_EQ(frame.GetToleranceCellText(1, 2), QString());
    EXPECT_EQ(frame.GetToleranceCellText(-1, 0), QString());
    // Escapes stay as written; a doubled backslash does not split.
    frame.SetText(QStringLiteral("\\j\\|\\n0.05\\m\\|A\\\\B"));
    // The doubled backslash in "A\\B" is read as a pair, so it cannot start a separator and the
    // text stays in one cell.
    ASSERT_EQ(frame.GetToleranceCellSize(0), 3);
    EXPECT_EQ(frame.GetToleranceCellText(0, 1), QStringLiteral("\\n0.05\\m"));
    EXPECT_EQ(frame.GetToleranceCellText(0, 2), QStringLiteral("A\\\\B"));
    // For display "\n" and "\m" become the diameter and the circled M sign, a doubled backslash
    // becomes a single one, and an escape that is not known, such as "\q", is left as written.
    EXPECT_EQ(Tolerance2dFeature::ShownCellText(QStringLiteral("\\n0.05\\m")),
              QStringLiteral("\u23000.05\u24C2"));
    EXPECT_EQ(Tolerance2dFeature::ShownCellText(QStringLiteral("A\\\\B\\q")),
              QStringLiteral("A\\B\\q"));
    frame.SetText(QString());
    // An empty text has no rows, and without rows there is nothing a box could enclose.
    EXPECT_EQ(frame.GetToleranceRowSize(), 0);
    TqGeBndBox2d box;
    EXPECT_FALSE(frame.GetBox(box));
}

// Also covers the creator's refusal of an empty text, mirroring with a size factor, and the
// archive.
TEST(ToleranceFrameTest, FrameHangsFromTheLocatePointAndFollowsMaps) {
    auto frame = FeatureCreator::CreateToleranceFeature(
        nullptr, QStringLiteral("\\u\\|0.1\\|A\\*\\>\\|0.2"), {10, 20}, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FeatureCreator::CreateToleranceFeature(nullptr, QString(), {0, 0}, nullptr),
              nullptr);
    TqGeBndBox2d box;
    ASSERT_TRUE(frame->GetBox(box));
    // Cells 7 high (twice the text height), two rows downwards.
    EXPECT_NEAR(box.GetMinPoint().X(), 10, 1e-9);
    // The locate point (10, 20) is the middle of the first row's left edge. That row runs from
    // 16.5 to 23.5, and the second hangs below it down to 9.5.
    EXPECT_NEAR(box.GetMaxPoint().Y(), 23.5, 1e-9);
    EXPECT_NEAR(box.GetMinPoint().Y(), 9.5, 1e-9);
    // The symbol is drawn, not written (fonts seldom hold it); the merged
    // row draws none.
    const auto strokesIn = [&frame](double bottom, double top) {
        int strokes = 0;
        // The first cell is 7 wide and starts at x 10. World y grows upwards, so the smaller y is
        // given as the rectangle's top to keep its height positive.
        const QRectF cell(QPointF(10, bottom), QPointF(17, top));
        for (const auto& line : frame->GetLayout().lines) {
            // Pulled in by 0.1 so that the frame's own borders, which lie on the cell's edge, are
            // not counted as symbol strokes.
            const QRectF inner = cell.adjusted(0.1, 0.1, -0.1, -0.1);
            strokes += inner.contains(QPointF(line.start.X(), line.start.Y())) &&
                               inner.contains(QPointF(line.end.X(), line.end.Y()))
                           ? 1
                           : 0;
        }
        return strokes;
    };
    EXPECT_EQ(strokesIn(16.5, 23.5), 1) << "straightness: one stroke";
    EXPECT_EQ(strokesIn(9.5, 16.5), 0);
    for (const auto& text : frame->GetLayout().texts) {
        EXPECT_NE(text.partId, 0) << "no symbol text";
    }
    EXPECT_DOUBLE_EQ(frame->HitTest({12, 16.5}, 0.1), 0.0);  // inside the frame
    TqGeGTrsf2d mirror;
    // Mirrors at the y axis, which takes x 10 to -10. The text still has to read level and not
    // backwards.
    mirror.SetMirror(TqGePnt2d(0, 0), TqGeDir2d(0, 1));
    ASSERT_TRUE(frame->Transform(mirror, 2.0));
    EXPECT_TRUE(frame->GetToleranceLocatePoint().IsEqual({-10, 20}, 1e-9));
    EXPECT_NEAR(frame->GetLayout().textAngle, 0, 1e-9);
    // 3.5 times the size factor of 2.
    EXPECT_DOUBLE_EQ(frame->GetDimensionSetting().GetDimTextHight(), 7);

    EXPECT_NE(featurearchive::ExpectRoundTrip(*frame), nullptr);
}

}  // namespace

namespace {

// Callback for ResolveFeature: stores a copy of the part in the list passed through the user
// pointer, which has to be a Feature2dList. Cloning makes the list the owner, so it does not
// depend on how long the part itself lives.
int CollectPart(const DrawingFeatureBase* /*drawing*/, const Feature2dBase* part, void* user) {
    static_cast<Feature2dList*>(user)->AddFeature(part->Clone());
    return 1;
}

TEST(DimensionResolveTest, PartsCarryTheLayerAndTheirOwnStyles) {
    DimensionSetting setting;
    // Without this flag the projection colour number would not be used and the lines would take
    // the dimension's colour.
    setting.SetProjectionColorDifferentDim(1);
    setting.SetProjectionColorNo(3);
    setting.SetDimTextColorDifferentDim(1);
    // The font setting is changed on a copy and has to be set back to take effect.
    TextSetting font = setting.GetDimTextFont();
    font.SetColorNo(6);
    setting.SetDimTextFont(font);
    auto dim = Horizontal30(setting);
    dim->SetLayerID(9);
    dim->SetColorNo(2);
    Feature2dList parts;
    ASSERT_EQ(FeatureResolver::ResolveFeature(nullptr, dim.get(), &CollectPart, &parts), 1);
    int lines = 0, projections = 0, arrows = 0, texts = 0;
    for (int i = 0; i < parts.GetFeatureSize(); ++i) {
        const Feature2dBase& part = *parts.GetFeature(i);
        EXPECT_EQ(part.GetLayerID(), 9);
        switch (part.GetFeatureType()) {
            // Both line roles resolve to plain lines, so the colour is what tells projection lines
            // from dimension lines.
            case kFeatureLine:
                (part.GetColorNo() == 3 ? projections : lines) += 1;
                break;
            case kFeatureArrow:
                EXPECT_EQ(part.GetColorNo(), 2);
                ++arrows;
                break;
            case kFeatureText:
                EXPECT_EQ(part.GetColorNo(), 6);
                EXPECT_EQ(static_cast<const Text2dFeature&>(part).GetText(), QStringLiteral("30"));
                ++texts;
                break;
            default:
                ADD_FAILURE() << part.GetFeatureType();
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(projections, 2);
    EXPECT_EQ(arrows, 2);
    EXPECT_EQ(texts, 1);
    // The arrow's shaft runs back into the dimension line.
    const auto* arrow = static_cast<const Arrow2dFeature*>(parts.GetFeature(3));
    // The three lines come first, so index 3 is the first arrow, with its tip on the first foot.
    EXPECT_TRUE(arrow->GetPoint().IsEqual({0, 10}, 1e-12));
    // The resolved arrow points from the tip to the shaft, opposite to the layout's angle of 180
    // at this foot.
    EXPECT_NEAR(arrow->GetDirection().X(), 1, 1e-12);
    Line2dFeature line;
    // A plain line has no parts to resolve, which is answered with 0.
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &line, &CollectPart, &parts), 0);
}

// Sets the index numbers to -1 so that the colour and the width given here apply directly. The
// feature must not be null, so the creator calls passed in have to succeed.
std::unique_ptr<Feature2dBase> Colored(std::unique_ptr<Feature2dBase> feature, ColorRef color) {
    feature->SetColorNo(-1);
    feature->SetColor(color);
    feature->SetLineWidthNo(-1);
    feature->SetLineWidth(0.1);
    return feature;
}

// Draws the features on a white image of 320 by 240 pixels at 4 pixels per unit, which shows the
// world area from (0, 0) to (80, 60).
QImage RenderDimensions(const std::vector<std::unique_ptr<Feature2dBase>>& features) {
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double scale = 4.0;
    // Device y grows downwards, so y is negated and shifted by 240: the world origin is in the
    // lower left corner and (0, 60) in the upper left.
    const QTransform worldToDevice(scale, 0, 0, -scale, 0, 240);
    TqGeBndBox2d view;
    view.Set(0, 0, 80, 60);
    Draw2dDocument document;
    FeatureRenderer::Settings settings;
    // Hard edges keep the comparison with a stored picture from depending on how edges are
    // blended.
    settings.antialias = false;
    settings.lineWidthDisplayMode = 1;
    {
        // The inner block ends the renderer's life before the painter it draws with is ended.
        FeatureRenderer renderer(document, painter, worldToDevice, scale, view, settings);
        for (const auto& feature : features) {
            renderer.Draw(*feature);
        }
    }
    // Ended before the image is converted, so that no painter is active on it any more.
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// The default setting with a fixed font. Qt substitutes another font when this one is not
// installed, and the pictures would then differ in the text.
DimensionSetting DejaVu() {
    DimensionSetting setting;
    TextSetting font = setting.GetDimTextFont();
    font.SetFontName(QStringLiteral("DejaVu Sans"));
    setting.SetDimTextFont(font);
    return setting;
}

// Three linear dimensions in one picture, told apart by colour. The creation flag is 0 throughout,
// so arrows and values stay where the settings put them and the automatic placement does not
// interfere.
TEST(DimensionRenderTest, LinearDimensionsMatchTheirPictures) {
    std::vector<std::unique_ptr<Feature2dBase>> features;
    DimensionSetting inside = DejaVu();
    // Deviations above and below the value.
    inside.SetToleranceType(2);
    inside.SetTolerance1(0.1);
    inside.SetTolerance2(-0.05);
    inside.SetTolerancePrecision(2);
    features.push_back(Colored(FeatureCreator::CreateLinearDimensionFeature(
                                   {10, 10}, {60, 10}, 12, 90, 0, 0, QString(), 0, {0, 0}, 0,
                                   &inside, 0, 0),
                               0x000000));
    // This one measures 6 across, and its arrows and value are put outside by the setting itself.
    DimensionSetting outside = DejaVu();
    outside.SetArrowPosition(1);
    outside.SetHorizonPos(4);
    features.push_back(Colored(FeatureCreator::CreateLinearDimensionFeature(
                                   {10, 35}, {16, 45}, 8, 90, 0, 0, QString(), 0, {0, 0}, 0,
                                   &outside, 0, 0),
                               0xFF0000));
    // Along a slanted edge, the deviations turning with it.
    features.push_back(Colored(FeatureCreator::CreateLinearDimensionFeature(
                                   {40, 32}, {72, 46}, 5, 113.629, 23.629, 0, QString(), 0, {0, 0}, 1,
                                   &inside, 0, 0),
                               0x008000));
    reference::ExpectMatchesReference(RenderDimensions(features), QStringLiteral("dim_linear"));
}

// The round kinds and a tolerance frame, placed so that they fit side by side into the 80 by 60
// area.
TEST(DimensionRenderTest, RoundDimensionsAndToleranceFrameMatchTheirPicture) {
    std::vector<std::unique_ptr<Feature2dBase>> features;
    DimensionSetting setting = DejaVu();
    // A symmetric tolerance on every value.
    setting.SetToleranceType(1);
    setting.SetTolerance1(0.1);
    setting.SetTolerancePrecision(1);
    // Angles have a tolerance and a precision of their own, so the angular dimension shows 0.5
    // where the lengths show 0.1.
    setting.SetToleranceAngle1(0.5);
    setting.SetToleranceAnglePrecision(1);
    features.push_back(Colored(std::make_unique<Circle2dFeature>(TqGePnt2d(18, 18), 12), 0x808080));
    // The point lies at 45 degrees on the grey circle: 8.485 in x and y from (18, 18) is a
    // distance of 12, the circle's radius.
    features.push_back(Colored(FeatureCreator::CreateRadiusDimensionFeature(
                                   {26.485, 26.485}, {18, 18}, 0, QString(), 0, {0, 0}, &setting,
                                   0),
                               0x000000));
    features.push_back(Colored(FeatureCreator::CreateDiameterDimensionFeature(
                                   {6, 18}, {30, 18}, 0, QString(), 0, {0, 0}, &setting, 0),
                               0xFF0000));
    // From the vertex (42, 5) the end point lies 18 right and 18 up, so the angle measured is 45
    // degrees.
    features.push_back(Colored(FeatureCreator::CreateAngularDimensionFeature(
                                   {42, 5}, {75, 5}, {60, 23}, 20, 0, QString(), 0, {0, 0},
                                   &setting, 0),
                               0x008000));
    features.push_back(Colored(FeatureCreator::CreateArcDimensionFeature(
                                   {60, 30}, 10, 20, 160, 5, 0, QString(), 0, {0, 0}, &setting, 0),
                               0x800080));
    features.push_back(Colored(FeatureCreator::CreateToleranceFeature(
                                   nullptr, QStringLiteral("\\f\\|0.1\\|A\\*\\>\\|0.05"), {5, 52},
                                   &setting),
                               0x0000FF));
    reference::ExpectMatchesReference(RenderDimensions(features), QStringLiteral("dim_round"));
}

}  // namespace
