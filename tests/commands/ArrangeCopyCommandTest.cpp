// The rectangular and the rotational array copies as the user reaches them:
// features preselected or picked, counts, spacings and angles typed; each
// run is one undo step under a progress that Esc cancels.

#include "commands/framework/ListParameterItem.h"
#include "commands/modify/RectangleArrangeCopy2dCommand.h"
#include "commands/modify/RotateArrangeCopy2dCommand.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace managertest {
namespace {

// A frame that shows the progress and asks to cancel at a given pump.
class ProgressFrame : public Frame {
public:
    // Opening a progress drops an earlier cancel and logs its upper limit, so a second progress
    // begun after a cancelled one runs uncancelled and adds its own entry to ranges. Closing
    // leaves the flag and the log alone.
    int ShowProgress(bool begin, int, bool, int, int high, bool, bool) override {
        if (begin) {
            cancelled = false;
            ranges.push_back(high);
        }
        return 1;
    }
    int SetProgressText(const QString& text) override {
        texts.push_back(text);
        return 1;
    }
    int SetProgressPos(int position) override {
        pos = position;
        return 1;
    }
    int GetProgressPos() const override { return pos; }
    // Pumps are counted over the frame's whole life and compared for equality, so the cancel is
    // raised once: with cancelAtPump at 5 the fifth pump sets it and the sixth and later ones do
    // not.
    int PumpProgressMessages() override {
        if (++pumps == cancelAtPump) {
            cancelled = true;
        }
        return 1;
    }
    int IsProgressCancelled() const override { return cancelled ? 1 : 0; }

    // The first pump compares 1 with this, so -1 is never met and the frame does not cancel unless
    // a test sets a pump.
    int cancelAtPump = -1;
    int pumps = 0;
    std::vector<int> ranges;
    int pos = 0;
    bool cancelled = false;
    std::vector<QString> texts;
};

class ArrangeCopy : public ManagerTest {
public:
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    // The line is 2 long and lies along x from (10, 10); Offsets and the expected end points
    // depend on these numbers. Clearing the history keeps the line itself from counting as an undo
    // step, so CanUndo tells whether a command added one.
    ArrangeCopy() {
        line = AddLine(10, 10, 12, 10);
        document.ClearUndoRedoHistory();
    }
    // The line is selected before the command starts, so the command takes it as its features and
    // ends after one run. A failed ASSERT here leaves this helper but not the calling test, which
    // is why callers check the active command or the results of Set.
    void Start(const char* identifier) {
        std::vector<FeatureLayout> features{FeatureLayout(line, kNoRecord)};
        ASSERT_EQ(manager.ApplyPickToSelection(&document, features, 0, TqArrayOfGePnt2d(), 0), 1);
        ASSERT_TRUE(
            manager.StartCommand(QStringLiteral("Talwick.Edit.") + QLatin1String(identifier)));
    }
    // Typed into the row of an item, as the command bar hands it over.
    int Set(int itemId, const QString& text) {
        // Returns -1 when no command is active or the item has no row at present, which keeps a
        // missing row apart from a refused value, 0, and an accepted one, 1.
        CommandBase* command = manager.GetActiveCommand();
        if (command == nullptr) {
            return -1;
        }
        // The index is looked up afresh for each value, because rows come and go with the counts
        // and methods chosen before.
        const int index = command->FindParameterIndexByItemId(itemId);
        return index < 0 ? -1 : manager.SetParameterText(index, text, true);
    }
    // Picks an option of a list row, with -1 for no command, no such row or a row that is not a
    // list.
    int Choose(int itemId, int option) {
        CommandBase* command = manager.GetActiveCommand();
        const int index = command != nullptr ? command->FindParameterIndexByItemId(itemId) : -1;
        auto* list =
            index >= 0 ? dynamic_cast<ListParameterItem*>(command->GetCurrentItem(index)) : nullptr;
        if (list == nullptr) {
            return -1;
        }
        // The option is set on a separate item and handed over through SetListParameter, so the
        // command learns of the choice from the manager and not from a change to its own item
        // behind its back.
        ListParameterItem chosen;
        chosen.Copy(*list);
        chosen.SetSelectedIndex(option);
        return manager.SetListParameter(index, chosen, true);
    }
    bool HasRow(int itemId) const {
        CommandBase* command = manager.GetActiveCommand();
        return command != nullptr && command->FindParameterIndexByItemId(itemId) >= 0;
    }
    // Where the copies' start points lie, relative to the line's, in record
    // order, the line itself left out.
    std::vector<TqGePnt2d> Offsets() const {
        // The line was added first and so leads the records. It is left out by its pointer and not
        // by its place, so a copy lying exactly on it would still show up, as offset (0, 0).
        std::vector<TqGePnt2d> offsets;
        for (const Line2dFeature* copy : Lines()) {
            if (copy != Lines().front()) {
                offsets.emplace_back(copy->GetStartPoint().X() - 10,
                                     copy->GetStartPoint().Y() - 10);
            }
        }
        return offsets;
    }

    RecordId line = kNoRecord;
};

using Rect = RectangleArrangeCopy2dCommand;

// Counts 1, 2 and large, negative spacings and a turned grid: the copies go
// where the cells are and keep the line's orientation; cell (0, 0) is the
// line itself. One undo step takes them all back.
TEST_F(ArrangeCopy, RectangularCopiesFillTheCellsInOneUndoStep) {
    // A null spacing goes with a count of 1 in that direction. The offsets are listed in the order
    // the copies are stored, the column running fastest within a row.
    struct Case {
        const char* name;
        int columns;
        int rows;
        const char* angle;
        const char* columnSpacing;  // null: the row is not asked
        const char* rowSpacing;
        std::vector<TqGePnt2d> offsets;
    };
    // The angle turns the grid's axes: at 90 degrees the column direction points up, so three
    // columns 10 apart give (0, 10) and (0, 20). In the two by two case column 1 of row 0 comes
    // first, at (-10, 0), then row 1 with (0, 10) and (-10, 10).
    const Case cases[] = {
        {"turned row", 3, 1, "90", "10", nullptr, {{0, 10}, {0, 20}}},
        {"one column, downwards", 1, 3, "0", nullptr, "-5", {{0, -5}, {0, -10}}},
        {"two by two, leftwards", 2, 2, "0", "-10", "10", {{-10, 0}, {0, 10}, {-10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start("CopyRectangleArrange");
        ASSERT_NE(dynamic_cast<Rect*>(manager.GetActiveCommand()), nullptr);
        // Angle and counts go in before the spacings, since the counts decide which spacing rows
        // exist. The last spacing asked for completes the input and runs the copying.
        ASSERT_EQ(Set(Rect::kAngle, QString::fromLatin1(c.angle)), 1);
        ASSERT_EQ(Set(Rect::kColumns, QString::number(c.columns)), 1);
        ASSERT_EQ(Set(Rect::kRows, QString::number(c.rows)), 1);
        EXPECT_EQ(HasRow(Rect::kColumnSpacing), c.columnSpacing != nullptr);
        EXPECT_EQ(HasRow(Rect::kRowSpacing), c.rowSpacing != nullptr);
        if (c.columnSpacing != nullptr) {
            ASSERT_EQ(Set(Rect::kColumnSpacing, QString::fromLatin1(c.columnSpacing)), 1);
        }
        if (c.rowSpacing != nullptr) {
            ASSERT_EQ(Set(Rect::kRowSpacing, QString::fromLatin1(c.rowSpacing)), 1);
        }
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "done with the preselection";
        const std::vector<TqGePnt2d> offsets = Offsets();
        // The sizes must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(offsets.size(), c.offsets.size());
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_NEAR(offsets[i].Distance(c.offsets[i]), 0.0, 1e-9) << i;
        }
        // A copy turned with the 90 degree grid would have an x extent of 0 instead of 2.
        for (const Line2dFeature* copy : Lines()) {
            EXPECT_NEAR(copy->GetEndPoint().X() - copy->GetStartPoint().X(), 2.0, 1e-9)
                << "not turned";
        }
        ASSERT_TRUE(document.Undo());
        EXPECT_FALSE(document.CanUndo()) << "one step";
        EXPECT_EQ(Lines().size(), 1u);
        // Undo leaves a step to redo; clearing it gives the next case an empty history, on which
        // its own one-step check relies.
        document.ClearUndoRedoHistory();
    }

    // A large grid, picked in the command, which then repeats with both
    // spacings asked again.
    manager.ClearSelection(&document);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.CopyRectangleArrange")));
    // The middle of the line, which runs from x = 10 to x = 12.
    Click(11, 10);
    ASSERT_EQ(Set(Rect::kColumns, QStringLiteral("50")), 1);
    ASSERT_EQ(Set(Rect::kRows, QStringLiteral("40")), 1);
    ASSERT_EQ(Set(Rect::kColumnSpacing, QStringLiteral("3")), 1);
    ASSERT_EQ(Set(Rect::kRowSpacing, QStringLiteral("1")), 1);
    // 50 columns by 40 rows make 2000 cells, the line itself filling cell (0, 0), so 1999 of them
    // are copies.
    ASSERT_EQ(Lines().size(), 2000u);
    // The last copy sits in column 49 and row 39, at 49 * 3 = 147 across and 39 * 1 = 39 up.
    EXPECT_NEAR(Offsets().back().Distance(TqGePnt2d(49 * 3, 39)), 0.0, 1e-9);
    ASSERT_NE(manager.GetActiveCommand(), nullptr) << "picked in the command, it repeats";
    EXPECT_TRUE(HasRow(Rect::kColumnSpacing));
    EXPECT_TRUE(HasRow(Rect::kRowSpacing));
}

// Counts out of range and a spacing too small to place anything are
// refused with a reason and change nothing.
TEST_F(ArrangeCopy, RectangularRefusesCountsAndSpacingsOutOfRange) {
    Start("CopyRectangleArrange");
    EXPECT_EQ(Set(Rect::kColumns, QStringLiteral("0")), 0);
    EXPECT_EQ(Set(Rect::kColumns, QStringLiteral("32768")), 0);
    // Calling back() on an empty vector is undefined, so the test stops here if no reason was
    // given.
    ASSERT_FALSE(frame.information.empty());
    EXPECT_EQ(frame.information.back(),
              QStringLiteral("Columns and rows each run from 1 to 32767, and not both 1"));
    // One column is fine by itself; it is the single row typed next that would leave one cell, so
    // the refusal falls on the rows.
    ASSERT_EQ(Set(Rect::kColumns, QStringLiteral("1")), 1);
    EXPECT_EQ(Set(Rect::kRows, QStringLiteral("1")), 0) << "a single cell copies nothing";
    ASSERT_EQ(Set(Rect::kRows, QStringLiteral("3")), 1);
    // Not exactly 0, yet small enough to be refused as 0. With one column this is the sole spacing
    // asked for, so accepting it would have run the copying, which the checks below rule out.
    EXPECT_EQ(Set(Rect::kRowSpacing, QStringLiteral("0.00000005")), 0);
    EXPECT_EQ(frame.information.back(), QStringLiteral("A spacing must not be 0"));
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(document.CanUndo());
}

// Esc during the copying: every copy of the run goes, Redo offers nothing,
// the step before stays, and the status bar says what happened. The
// progress counts the cells.
TEST_F(ArrangeCopy, CancellingTakesBackTheWholeRun) {
    AddLine(0, 0, 0, 5);  // the step before, which must stay
    ProgressFrame progress;
    // The fifth pump comes well before the 100 cells are done, so there are copies to take back.
    progress.cancelAtPump = 5;
    manager.SetNotifyTarget(&progress);
    Start("CopyRectangleArrange");
    ASSERT_EQ(Set(Rect::kColumns, QStringLiteral("10")), 1);
    ASSERT_EQ(Set(Rect::kRows, QStringLiteral("10")), 1);
    ASSERT_EQ(Set(Rect::kColumnSpacing, QStringLiteral("5")), 1);
    ASSERT_EQ(Set(Rect::kRowSpacing, QStringLiteral("5")), 1);
    // The progress frame is a local of this test while the manager belongs to the fixture and
    // outlives it, so the manager must be pointed back at the fixture's frame. Messages of the run
    // are therefore read from progress and not from frame.
    manager.SetNotifyTarget(&frame);
    // 10 by 10 cells give 100, the line's own cell included; the 1 belongs to the single step
    // undone.
    EXPECT_EQ(progress.ranges, (std::vector<int>{100, 1})) << "the copying, then its undoing";
    ASSERT_GE(progress.texts.size(), 2u);
    EXPECT_EQ(progress.texts[1], QStringLiteral("Copying 2 of 100"));
    EXPECT_EQ(Lines().size(), 2u) << "no copy remains";
    // The cancelled run must not be left on the redo side, or Redo would bring the unfinished
    // copies back.
    EXPECT_FALSE(document.CanRedo());
    ASSERT_TRUE(document.CanUndo());
    ASSERT_FALSE(progress.information.empty());
    EXPECT_EQ(progress.information.back(),
              QStringLiteral("The copy was cancelled; the drawing is as it was."));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Lines().size(), 1u) << "the step before was still there";
}

using Rot = RotateArrangeCopy2dCommand;

// Counter-clockwise for positive degrees: 90 takes (10, 10) to (-10, 10). With the origin as
// centre it serves for directions too, taking (2, 0) to (0, 2).
TqGePnt2d TurnedAboutOrigin(const TqGePnt2d& p, double degrees) {
    const double r = degrees * std::numbers::pi / 180.0;
    return {p.X() * std::cos(r) - p.Y() * std::sin(r), p.X() * std::sin(r) + p.Y() * std::cos(r)};
}

// Every method, with full and partial turns, about the origin: the copies
// land at the expected angles, a full turn puts no copy on the features,
// turned copies turn with their place and kept ones only move, so that
// their base point runs on the circle.
TEST_F(ArrangeCopy, RotationalCopiesLandAtTheirAnglesWithoutADuplicate) {
    // The two values a method works with are given as text and the third is null, meaning that its
    // row must not be there. The angles are those of the copies alone, in the order stored.
    struct Case {
        const char* name;
        int orientation;
        int method;
        const char* count;
        const char* total;
        const char* step;
        std::vector<double> angles;
    };
    // The count includes the features themselves. A full turn is shared among all four, 360 / 4 =
    // 90, while a part turn has a place at both ends, 180 / 3 = 60. By steps, 300 holds three
    // whole steps of 90 and the rest is left empty; 360 holds four, but the fourth would land on
    // the features and is dropped.
    const Case cases[] = {
        {"count and full turn",
         Rot::kTurnCopies,
         Rot::kCountAndTotal,
         "4",
         "360",
         nullptr,
         {90, 180, 270}},
        {"count and half turn",
         Rot::kTurnCopies,
         Rot::kCountAndTotal,
         "4",
         "180",
         nullptr,
         {60, 120, 180}},
        {"count and step",
         Rot::kTurnCopies,
         Rot::kCountAndStep,
         "4",
         nullptr,
         "90",
         {90, 180, 270}},
        {"clockwise steps", Rot::kTurnCopies, Rot::kCountAndStep, "3", nullptr, "-45", {-45, -90}},
        {"full turn by steps",
         Rot::kTurnCopies,
         Rot::kTotalAndStep,
         nullptr,
         "360",
         "90",
         {90, 180, 270}},
        {"part turn by steps",
         Rot::kTurnCopies,
         Rot::kTotalAndStep,
         nullptr,
         "300",
         "90",
         {90, 180, 270}},
        {"kept upright",
         Rot::kKeepOrientation,
         Rot::kCountAndTotal,
         "3",
         "360",
         nullptr,
         {120, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start("CopyRotateArrange");
        ASSERT_NE(dynamic_cast<Rot*>(manager.GetActiveCommand()), nullptr);
        ASSERT_EQ(Set(Rot::kCentre, QStringLiteral("0, 0")), 1);
        // Orientation and method are chosen first because they decide which of the rows below
        // exist.
        ASSERT_EQ(Choose(Rot::kOrientation, c.orientation), 1);
        EXPECT_EQ(HasRow(Rot::kBasePoint), c.orientation == Rot::kKeepOrientation);
        ASSERT_EQ(Choose(Rot::kMethod, c.method), 1);
        EXPECT_EQ(HasRow(Rot::kCount), c.count != nullptr);
        EXPECT_EQ(HasRow(Rot::kTotalAngle), c.total != nullptr);
        EXPECT_EQ(HasRow(Rot::kStepAngle), c.step != nullptr);
        if (c.orientation == Rot::kKeepOrientation) {
            // The base point is the line's own start, so a kept copy starts at the same turned
            // point as a turned one, and one expected start serves both.
            ASSERT_EQ(Set(Rot::kBasePoint, QStringLiteral("10, 10")), 1);
        }
        // The count goes last where there is one; without it the step angle completes the input.
        // Whichever comes last runs the copying and ends the command, so no row could be filled
        // after it.
        if (c.total != nullptr) {
            ASSERT_EQ(Set(Rot::kTotalAngle, QString::fromLatin1(c.total)), 1);
        }
        if (c.step != nullptr) {
            ASSERT_EQ(Set(Rot::kStepAngle, QString::fromLatin1(c.step)), 1);
        }
        if (c.count != nullptr) {
            ASSERT_EQ(Set(Rot::kCount, QString::fromLatin1(c.count)), 1);
        }
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "done with the preselection";
        const std::vector<const Line2dFeature*> lines = Lines();
        ASSERT_EQ(lines.size(), c.angles.size() + 1);
        for (std::size_t i = 0; i < c.angles.size(); ++i) {
            SCOPED_TRACE(c.angles[i]);
            // Index 0 is the line itself, so the copy for angle i is one further on.
            const Line2dFeature* copy = lines[i + 1];
            const TqGePnt2d start = TurnedAboutOrigin({10, 10}, c.angles[i]);
            // A kept copy still runs 2 along x; a turned one has its direction turned by the same
            // angle as its start.
            const TqGePnt2d along = c.orientation == Rot::kKeepOrientation
                                        ? TqGePnt2d(2, 0)
                                        : TurnedAboutOrigin({2, 0}, c.angles[i]);
            EXPECT_NEAR(copy->GetStartPoint().Distance(start), 0.0, 1e-9);
            EXPECT_NEAR(copy->GetEndPoint().Distance(
                            TqGePnt2d(start.X() + along.X(), start.Y() + along.Y())),
                        0.0, 1e-9);
        }
        ASSERT_TRUE(document.Undo());
        EXPECT_FALSE(document.CanUndo()) << "one step";
        document.ClearUndoRedoHistory();
    }
}

// Counts and angles out of range are refused as typed; steps that would go
// past a full turn end the step without copies, saying why.
TEST_F(ArrangeCopy, RotationalRefusesWhatDoesNotFitInATurn) {
    Start("CopyRotateArrange");
    ASSERT_EQ(Set(Rot::kCentre, QStringLiteral("0, 0")), 1);
    // The count takes in the features themselves, so 1 would mean no copy at all.
    EXPECT_EQ(Set(Rot::kCount, QStringLiteral("1")), 0);
    EXPECT_EQ(frame.information.back(), QStringLiteral("The count must be at least 2"));
    ASSERT_EQ(Set(Rot::kCount, QStringLiteral("4")), 1);
    EXPECT_EQ(Set(Rot::kTotalAngle, QStringLiteral("0")), 0);
    // 360 is the largest total allowed, and 0 falls just outside the other end of the range.
    EXPECT_EQ(Set(Rot::kTotalAngle, QStringLiteral("400")), 0);
    EXPECT_EQ(frame.information.back(),
              QStringLiteral("An angle must be more than 0 and at most 360 degrees"));
    EXPECT_EQ(Lines().size(), 1u);
    // The refusals leave the command waiting for its total angle, so it is cancelled before a
    // fresh one is started.
    manager.CancelAllCommands();

    Start("CopyRotateArrange");
    ASSERT_EQ(Set(Rot::kCentre, QStringLiteral("0, 0")), 1);
    ASSERT_EQ(Choose(Rot::kMethod, Rot::kCountAndStep), 1);
    ASSERT_EQ(Set(Rot::kStepAngle, QStringLiteral("90")), 1);
    // Step and count are each accepted as typed; they fail together, since the fifth place lies at
    // 4 * 90 = 360, back on the features. The same step with a count of 4 ends at 270 and fits.
    ASSERT_EQ(Set(Rot::kCount, QStringLiteral("5")), 1);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_EQ(frame.information.back(),
              QStringLiteral("These copies would go round more than a full turn"));
    manager.CancelAllCommands();

    Start("CopyRotateArrange");
    ASSERT_EQ(Set(Rot::kCentre, QStringLiteral("0, 0")), 1);
    ASSERT_EQ(Choose(Rot::kMethod, Rot::kTotalAndStep), 1);
    ASSERT_EQ(Set(Rot::kTotalAngle, QStringLiteral("90")), 1);
    // A negative step is refused when a total angle is given, though count and step accept one, as
    // the clockwise case above shows.
    EXPECT_EQ(Set(Rot::kStepAngle, QStringLiteral("-30")), 0);
    EXPECT_EQ(Lines().size(), 1u);
}

}  // namespace
}  // namespace managertest
