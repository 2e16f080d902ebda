// What a running command tells the user when it refuses an input: a short
// reason in the status bar's information pane, while the refused row keeps
// waiting and nothing is added.

#include "commands/annotation/LinearDimension2dCommand.h"
#include "commands/modify/Chamfer2dCommand.h"
#include "commands/modify/Fillet2dCommand.h"
#include "commands/shape/Circle2dCommand.h"
#include "commands/shape/Line2dCommand.h"
#include "commands/shape/Polygon2dCommand.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "tests/commands/EditCommandFixture.h"
#include "tests/support/OutsideModelNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace managertest {
namespace {

class RefusalMessage : public EditCommand {
protected:
    // Clicks on two lines that meet at (10, 10) for a corner command.
    void PickCorner(const char* identifier) {
        // Both lines are 20 long and meet at a right angle, which fixes what counts as too large
        // in the table below. A fillet there cuts its own radius off each line, so 50 does not
        // fit, and neither does a chamfer of 40. The clicks fall 15 from the shared corner, so
        // each is clearly on one line.
        AddSegment(10, 10, 30, 10);
        AddSegment(10, 10, 10, 30);
        Start(identifier);
        Click(25, 10);
        Click(10, 25);
    }
    // Two horizontal lines at y = 10 and y = 20, which have no corner between them. The clicks
    // only choose them; the cases expect the refusal once a radius or length is typed, because
    // messages from setUp are cleared before that.
    void PickParallelLines(const char* identifier) {
        AddSegment(10, 10, 40, 10);
        AddSegment(10, 20, 40, 20);
        Start(identifier);
        Click(30, 10);
        Click(30, 20);
    }
};

// Each refused input says why; the value is not taken (the row stays as it
// was), the command still runs and the document is as it was.
TEST_F(RefusalMessage, EachRefusedInputSaysWhy) {
    // Each setUp runs inside the loop, after the paper is cleared, not when the table is built.
    // The typed text goes to the row itemId, and the reason is compared as a whole string.
    const struct {
        const char* name;
        std::function<void()> setUp;
        int itemId;
        const char* typed;
        const char* reason;
    } cases[] = {
        {"garbage for a point", [this] { Start("Talwick.Shape.Line"); }, Line2dCommand::kStartPoint,
         "abc", "Not a point: type x, y"},
        {"garbage for a length",
         [this] {
             Start("Talwick.Shape.Line");
             Type(Line2dCommand::kStartPoint, "10, 10");
         },
         Line2dCommand::kLength, "abc", "Not a number"},
        {"garbage for a radius or a point",
         [this] {
             // This row accepts two kinds of input, so the same "abc" gets a reason that names
             // both, unlike the length row above.
             Start("Talwick.Shape.Circle");
             Type(Circle2dCommand::kCentre, "20, 20");
         },
         Circle2dCommand::kRadius, "abc", "Not a point or a number"},
        {"a negative radius",
         [this] {
             Start("Talwick.Shape.Circle");
             Type(Circle2dCommand::kCentre, "20, 20");
         },
         Circle2dCommand::kRadius, "-5", "The radius must be greater than 0"},
        {"a zero-length line",
         [this] {
             // The end point repeats the start point exactly, so the line would have length 0.
             Start("Talwick.Shape.Line");
             Type(Line2dCommand::kStartPoint, "10, 10");
         },
         Line2dCommand::kEndPoint, "10, 10", "The two points are the same"},
        {"a fillet radius too large for its corner", [this] { PickCorner("Talwick.Edit.Fillet"); },
         Fillet2dCommand::kRadius, "50", "The radius is too large for this corner"},
        {"a negative fillet radius", [this] { PickCorner("Talwick.Edit.Fillet"); },
         Fillet2dCommand::kRadius, "-2", "The radius must not be negative"},
        {"parallel lines given to a fillet", [this] { PickParallelLines("Talwick.Edit.Fillet"); },
         Fillet2dCommand::kRadius, "5", "The lines are parallel"},
        {"parallel lines given to a chamfer", [this] { PickParallelLines("Talwick.Edit.Chamfer"); },
         Chamfer2dCommand::kLength, "5", "The lines are parallel"},
        {"a chamfer too long for its corner", [this] { PickCorner("Talwick.Edit.Chamfer"); },
         Chamfer2dCommand::kLength, "40", "The distance is too large for this corner"},
        {"a polygon of two sides", [this] { Start("Talwick.Shape.Polygon"); },
         Polygon2dCommand::kSides, "2", "A polygon has from 3 to 1024 sides"},
        {"a vertical dimension between points level with each other",
         [this] {
             // Only the difference in y counts here: 10 - 10 = 0, although the points lie 20 apart
             // in x.
             Start("Talwick.Shape.VerticalLinearDimension");
             Type(LinearDimension2dCommand::kFirstPoint, "10, 10");
         },
         LinearDimension2dCommand::kSecondPoint, "30, 10",
         "There is no distance to measure between these points in this direction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused input leaves its command running, so the one from the previous case has to be
        // cancelled before the next starts.
        manager.CancelAllCommands();
        ClearPaper();
        c.setUp();
        // Counted after setUp, since the corner and parallel cases add two segments of their own.
        const size_t features = All<Feature2dBase>().size();
        frame.information.clear();
        EXPECT_EQ(Type(c.itemId, c.typed), 0) << "refused";
        // Must stop the test when it fails, because back() on an empty list is undefined.
        ASSERT_FALSE(frame.information.empty());
        EXPECT_EQ(frame.information.back(), QString::fromUtf8(c.reason));
        ASSERT_NE(manager.GetActiveCommand(), nullptr) << "the input waits";
        EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(c.itemId))) << "the value is not taken";
        EXPECT_EQ(All<Feature2dBase>().size(), features);
        // Holds for the corner cases too, so the segments that setUp adds must not leave an undo
        // step either.
        EXPECT_FALSE(document.CanUndo());
    }
}

// A number no drawing can hold is refused wherever it is typed: as a
// coordinate, a length, a radius, or where a relative point lands.
TEST_F(RefusalMessage, NumbersOutsideTheModelAreRefusedWhereverTheyAreTyped) {
    const QString notANumber = QStringLiteral("Not a number");
    const QString notAPoint = QStringLiteral("Not a point: type x, y");
    const QString notAPointOrNumber = QStringLiteral("Not a point or a number");
    const QString tooLarge =
        QStringLiteral("The number is too large: a drawing holds numbers up to 1e16 in size");
    const QString tooSmall =
        QStringLiteral("The number is too close to 0 to be held: type 0 or a larger number");
    const auto startLine = [this] { Start("Talwick.Shape.Line"); };
    const auto lineFrom = [this] {
        Start("Talwick.Shape.Line");
        Type(Line2dCommand::kStartPoint, "10, 10");
    };
    const auto circleAt = [this] {
        Start("Talwick.Shape.Circle");
        Type(Circle2dCommand::kCentre, "20, 20");
    };
    // Only the reason for a non-finite number differs from row to row; the too-large and too-small
    // texts are shared by all four kinds.
    const struct {
        const char* kind;
        std::function<void()> setUp;
        int itemId;
        const char* pattern;  // %1 stands for the number
        QString nonFinite;    // the reason for NaN and infinities
    } kinds[] = {
        {"point", startLine, Line2dCommand::kStartPoint, "%1, 5", notAPoint},
        {"relative point", lineFrom, Line2dCommand::kEndPoint, "@%1, 5", notAPoint},
        {"length", lineFrom, Line2dCommand::kLength, "%1", notANumber},
        {"radius", circleAt, Circle2dCommand::kRadius, "%1", notAPointOrNumber},
    };
    for (const auto& kind : kinds) {
        for (const auto& bad : testsupport::kOutsideModelNumbers) {
            // Subnormal numbers are not 0 but lie below the smallest normal double, about
            // 2.2e-308. They get the too-small reason.
            const bool subnormal = std::fpclassify(bad.value) == FP_SUBNORMAL;
            // With the start point at x = 10, adding a subnormal step gives exactly 10, so the
            // point lands at an ordinary coordinate and there is no refusal to expect.
            if (subnormal && kind.pattern[0] == '@') {
                continue;  // a vanishing step lands on the start point itself
            }
            SCOPED_TRACE(std::string(kind.kind) + " " + bad.name);
            manager.CancelAllCommands();
            ClearPaper();
            kind.setUp();
            const size_t features = All<Feature2dBase>().size();
            frame.information.clear();
            // Seventeen significant digits are enough for a double to survive the trip through
            // text, so the row receives the very value from the table.
            const QString typed =
                QString::fromLatin1(kind.pattern).arg(QString::number(bad.value, 'g', 17));
            EXPECT_EQ(manager.SetParameterText(IndexOf(kind.itemId), typed, true), 0);
            ASSERT_FALSE(frame.information.empty());
            // The finite check has to come first: NaN and the infinities are not subnormal and
            // would otherwise be expected to give the too-large text.
            const QString expected = !std::isfinite(bad.value) ? kind.nonFinite
                                     : subnormal               ? tooSmall
                                                               : tooLarge;
            EXPECT_EQ(frame.information.back(), expected) << typed.toStdString();
            ASSERT_NE(manager.GetActiveCommand(), nullptr);
            EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(kind.itemId)));
            EXPECT_EQ(All<Feature2dBase>().size(), features);
            EXPECT_FALSE(document.CanUndo());
        }
    }
    // A relative point is checked where it lands, not as typed.
    manager.CancelAllCommands();
    ClearPaper();
    lineFrom();
    frame.information.clear();
    // 1e16 is itself within the limit, but from the start point at x = 10 the step lands at 1e16 +
    // 10, which a double can still tell apart from 1e16.
    EXPECT_EQ(manager.SetParameterText(IndexOf(Line2dCommand::kEndPoint),
                                       QStringLiteral("@1e16, 0"), true),
              0);
    ASSERT_FALSE(frame.information.empty());
    EXPECT_EQ(frame.information.back(), tooLarge);

    // A number beyond the range of numbers is too large too, not no number;
    // a text whose value is no number at all still says so.
    for (const auto& kind : kinds) {
        // These are given as text because a double cannot carry them: 1e400 is past the largest
        // double, about 1.8e308, and would already be infinite. In the last one both products
        // overflow, and infinity minus infinity is NaN, so the row's non-finite reason is
        // expected.
        for (const auto& [number, tooLargeExpected] :
             {std::pair{"1e400", true}, {"-1e400", true}, {"1e308*10-1e308*10", false}}) {
            SCOPED_TRACE(std::string(kind.kind) + " " + number);
            manager.CancelAllCommands();
            ClearPaper();
            kind.setUp();
            frame.information.clear();
            const QString typed = QString::fromLatin1(kind.pattern).arg(QLatin1String(number));
            EXPECT_EQ(manager.SetParameterText(IndexOf(kind.itemId), typed, true), 0);
            ASSERT_FALSE(frame.information.empty());
            EXPECT_EQ(frame.information.back(), tooLargeExpected ? tooLarge : kind.nonFinite);
            EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(kind.itemId)));
        }
    }
}

// A value that is taken says nothing, and a later good value still works
// after a refusal.
TEST_F(RefusalMessage, AGoodValueAfterARefusalIsTakenSilently) {
    Start("Talwick.Shape.Circle");
    ASSERT_EQ(Type(Circle2dCommand::kCentre, "20, 20"), 1);
    EXPECT_EQ(Type(Circle2dCommand::kRadius, "-5"), 0);
    // Drops the message about -5, so that an empty list afterwards proves the accepted radius
    // wrote nothing.
    frame.information.clear();
    ASSERT_EQ(Type(Circle2dCommand::kRadius, "5"), 1);
    EXPECT_TRUE(frame.information.empty());
    // Centre and radius complete the circle; no further input is needed for it to be added.
    EXPECT_EQ(All<Circle2dFeature>().size(), 1u);
}

}  // namespace
}  // namespace managertest
