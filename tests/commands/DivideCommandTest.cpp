// The divide command as the user reaches it: a curve picked, the method
// chosen in the command bar, a count, length, angle or points given; the
// pieces replace the curve in one undo step with its properties.

#include "commands/modify/Divide2dCommand.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/EditCommandFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace managertest {
namespace {

using Divide = Divide2dCommand;
constexpr const char* kDivide = "Talwick.Edit.Divide";
constexpr int kPointsAlternative = 0;
constexpr int kCountAlternative = 1;
constexpr int kLengthAlternative = 2;
constexpr int kAngleAlternative = 3;

class DivideCommand : public EditCommand {
protected:
    // The method of item id, chosen unless the command remembered it.
    void Method(int itemId, int alternative) {
        if (Active().GetCurrentItemId(IndexOf(itemId)) != itemId) {
            Choose(itemId, alternative);
        }
    }
    // The lengths of the paper's lines ordered along x.
    std::vector<double> LineLengthsAlongX() const {
        std::vector<const Line2dFeature*> lines = Lines();
        std::sort(lines.begin(), lines.end(), [](const Line2dFeature* a, const Line2dFeature* b) {
            return std::min(a->GetStartPoint().X(), a->GetEndPoint().X()) <
                   std::min(b->GetStartPoint().X(), b->GetEndPoint().X());
        });
        std::vector<double> lengths;
        for (const Line2dFeature* line : lines) {
            lengths.push_back(line->GetStartPoint().Distance(line->GetEndPoint()));
        }
        return lengths;
    }
    static void ExpectLengths(const std::vector<double>& actual,
                              const std::vector<double>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i], expected[i], 1e-6) << "piece " << i;
        }
    }
    // The start angles of the paper's arcs, sorted.
    std::vector<double> ArcStarts() const {
        std::vector<double> starts;
        for (const Arc2dFeature* arc : All<Arc2dFeature>()) {
            const double degrees = arc->GetDirection() == kArcCounterClockwise
                                       ? arc->GetStartAngle()
                                       : arc->GetEndAngle();
            starts.push_back(std::fmod(degrees + 360.0, 360.0));
        }
        std::sort(starts.begin(), starts.end());
        return starts;
    }
};

// An open line of 10 by a length of 3: the short rest lies at the end away
// from the pick. One undo step brings the line back.
TEST_F(DivideCommand, ALengthRunsFromTheEndNearestThePick) {
    const struct {
        double pickX;
        std::vector<double> lengths;
    } cases[] = {{21, {3, 3, 3, 1}}, {29, {1, 3, 3, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pickX);
        ClearPaper();
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(20, 50), TqGePnt2d(30, 50));
        line.SetColorNo(5);
        FeatureAttribute attribute;
        attribute.AddAttribute(QStringLiteral("Part"), QStringLiteral("A-1"));
        line.SetAttribute(attribute);
        const RecordId id = Add(line);
        Start(kDivide);
        Click(c.pickX, 50);
        Method(Divide::kLength, kLengthAlternative);
        EXPECT_EQ(Active().GetParameterCount(), 2) << "an open curve needs no start";
        Type(Divide::kLength, "3");
        EXPECT_EQ(document.GetFeature(id), nullptr);
        ExpectLengths(LineLengthsAlongX(), c.lengths);
        for (const Line2dFeature* piece : Lines()) {
            EXPECT_EQ(piece->GetColorNo(), 5);
            EXPECT_EQ(piece->GetLayerID(), layer);
            ASSERT_NE(piece->GetAttribute(), nullptr);
            EXPECT_TRUE(*piece->GetAttribute() == attribute);
        }
        ASSERT_TRUE(document.Undo());
        ExpectLengths(LineLengthsAlongX(), {10});
        EXPECT_FALSE(document.CanUndo());
    }
}

// A count of 4 gives four equal pieces; 1 and 1001 are refused with the
// message and a length beyond the curve divides nothing, leaving the line.
TEST_F(DivideCommand, ACountOutOfRangeOrALengthBeyondTheCurveChangesNothing) {
    AddSegment(20, 50, 60, 50);
    Start(kDivide);
    Click(25, 50);
    Method(Divide::kCount, kCountAlternative);
    {
        platform::MessageBoxRecorder boxes;
        for (const char* count : {"1", "1001"}) {
            Type(Divide::kCount, count);
        }
        EXPECT_EQ(boxes.Texts(), QStringList({LoadResString(10694), LoadResString(10694)}));
    }
    ExpectLengths(LineLengthsAlongX(), {40});
    Method(Divide::kLength, kLengthAlternative);
    frame.information.clear();
    Type(Divide::kLength, "50");
    ExpectLengths(LineLengthsAlongX(), {40});
    EXPECT_FALSE(document.CanUndo());
    ASSERT_FALSE(frame.information.empty());
    EXPECT_EQ(frame.information.back(), LoadResString(51100));

    Method(Divide::kCount, kCountAlternative);
    Type(Divide::kCount, "4");
    ExpectLengths(LineLengthsAlongX(), {10, 10, 10, 10});
}

// A circle by count 4 from a start angle of 45 degrees: four quarter arcs
// meeting at 45, 135, 225 and 315. By a length that does not divide the
// perimeter the pieces run round from the start, the last one shorter,
// ending at the start.
TEST_F(DivideCommand, AClosedCurveIsDividedFromItsStartAngle) {
    Circle2dFeature circle(TqGePnt2d(50, 50), 20);
    Add(circle);
    Start(kDivide);
    Click(70, 50);
    Method(Divide::kCount, kCountAlternative);
    ASSERT_EQ(Active().GetParameterCount(), 3) << "a closed curve asks where to start";
    Type(Divide::kCount, "4");
    EXPECT_EQ(All<Circle2dFeature>().size(), 1u) << "waits for the start";
    Type(Divide::kStartAngle, "45");
    const std::vector<double> starts = ArcStarts();
    ASSERT_EQ(starts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(starts[i], 45 + 90 * i, 1e-6);
    }

    ClearPaper();
    Add(circle);
    Start(kDivide);
    Click(70, 50);
    Method(Divide::kLength, kLengthAlternative);
    Type(Divide::kLength, "40");
    Type(Divide::kStartAngle, "90");
    const std::vector<const Arc2dFeature*> arcs = All<Arc2dFeature>();
    ASSERT_EQ(arcs.size(), 4u) << "three of 40 and the rest of 2 pi 20 - 120";
    std::vector<double> lengths;
    for (const Arc2dFeature* arc : arcs) {
        double sweep = arc->GetEndAngle() - arc->GetStartAngle();
        sweep = std::fmod(sweep + 720.0, 360.0);
        lengths.push_back(sweep * M_PI / 180.0 * 20);
    }
    std::sort(lengths.begin(), lengths.end());
    EXPECT_NEAR(lengths[0], 2 * M_PI * 20 - 120, 1e-6);
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(lengths[i], 40, 1e-6);
    }
    bool shortEndsAtStart = false;
    for (const Arc2dFeature* arc : arcs) {
        if (arc->GetStartPoint().IsEqual(TqGePnt2d(50, 70), 1e-6) ||
            arc->GetEndPoint().IsEqual(TqGePnt2d(50, 70), 1e-6)) {
            shortEndsAtStart = true;
        }
    }
    EXPECT_TRUE(shortEndsAtStart);
}

// Points: one splits a line, an arc needs two, a point given twice makes no
// extra piece; the angle method is offered only for circular curves.
TEST_F(DivideCommand, PointsSplitALineOnceAndAnArcNeedsTwo) {
    AddSegment(10, 20, 50, 20);
    Start(kDivide);
    Click(12, 20);
    EXPECT_EQ(Active().GetParameter(1)->FindItem(Divide::kAngle), nullptr);
    Method(Divide::kPoints, kPointsAlternative);
    Click(30, 20);
    Click(30, 20);
    manager.OnEnterKey();
    ExpectLengths(LineLengthsAlongX(), {20, 20});

    ClearPaper();
    Arc2dFeature arc;
    arc.SetCenterPoint(TqGePnt2d(50, 50));
    arc.SetRadius(20);
    arc.SetAngle(0, 180);
    Add(arc);
    Start(kDivide);
    Click(70, 50.5);
    EXPECT_NE(Active().GetParameter(1)->FindItem(Divide::kAngle), nullptr);
    Method(Divide::kPoints, kPointsAlternative);
    Click(50, 70);
    manager.OnEnterKey();
    EXPECT_EQ(All<Arc2dFeature>().size(), 1u) << "one point does not divide an arc";
    Start(kDivide);
    Click(70, 50.5);
    Method(Divide::kAngle, kAngleAlternative);
    Type(Divide::kAngle, "60");
    Type(Divide::kStartAngle, "0");
    EXPECT_EQ(All<Arc2dFeature>().size(), 3u);
}

}  // namespace
}  // namespace managertest
