// Selection while no command runs, driven as the view drives the manager:
// clicks, marquees of every shape finished by their second click, Enter or a
// double click, Shift and Ctrl+Shift, the right button, Esc, Backspace and
// the arrow keys, the selection's handles, the double click on a text and the
// selection filter sheet.

#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/selection/FeatureTrackerBase.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/selection/SelectionLayerFilter.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/OverlayList.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/core/vivoru/TestFeatures.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace managertest {
namespace {

// These are the flag bits a mouse message carries with a click. They are separate from the Qt
// keyboard state that HeldKeys sets, and the polygon tests depend on the difference.
constexpr unsigned kShift = CommandManager::kShift;
constexpr unsigned kControl = CommandManager::kControl;

// A frame that records the commands posted to it and answers the filter
// sheet with a prepared filter.
class SelectionFrame : public Frame {
public:
    // The id is only recorded and no command starts, so a test can check what was asked for while
    // the manager stays idle.
    int PostCommand(unsigned id) override {
        posted.push_back(id);
        return 1;
    }
    // Title and document are recorded before the answer is looked at, so they can be checked after
    // a cancel too. The caller's filter is written only on OK; on cancel it keeps the values it
    // came with.
    int RunSelectionFilterSheet(const QString& title, Draw2dDocument* document,
                                SelectionFilter& filter) override {
        sheetTitle = title;
        sheetDocument = document;
        if (sheetAnswer == platform::kIdOk) {
            filter = sheetFilter;
        }
        return sheetAnswer;
    }
    // Ids pile up in posting order until a test clears them.
    std::vector<unsigned> posted;
    QString sheetTitle;
    Draw2dDocument* sheetDocument = nullptr;
    int sheetAnswer = platform::kIdOk;
    SelectionFilter sheetFilter;
};

// The core has no text yet: a stand-in of the kind, hit anywhere in its box.
class TextStandIn : public testfeatures::PointsFeature {
public:
    explicit TextStandIn(const TqArrayOfGePnt2d& corners) : PointsFeature(kFeatureText, corners) {}
    // Without this override a copy would not be a TextStandIn and would lose the box hit test
    // below. The argument plays no part in the copy.
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t) const override {
        return std::make_unique<TextStandIn>(*this);
    }
    // The result is a distance: 0 anywhere in the box or within the tolerance around it, and -1
    // for a miss. The inside of the box counts as much as its edge.
    double HitTest(const TqGePnt2d& point, double tolerance) const override {
        TqGeBndBox2d box;
        GetBox(box);
        box.Enlarge(tolerance);
        return box.IsOut(point) ? -1.0 : 0.0;
    }
};

// The keyboard as the next finishing input finds it: the state a key event
// of the window system leaves behind.
class HeldKeys {
public:
    // The native window must exist before the key event is sent to it. The key is Shift in every
    // case; the modifiers argument is what sets the state, so Ctrl is held by sending the Shift
    // key with ControlModifier. With NoModifier no press is sent.
    explicit HeldKeys(Qt::KeyboardModifiers held) {
        m_window.create();
        if (held != Qt::NoModifier) {
            QTest::keyPress(&m_window, Qt::Key_Shift, held);
        }
    }
    // The release carries no modifiers and so resets the application-wide state. It also runs when
    // a failed ASSERT leaves the test early, so held keys do not leak into the next round or test.
    ~HeldKeys() { QTest::keyRelease(&m_window, Qt::Key_Shift, Qt::NoModifier); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    QWindow m_window;
};

// Three lines side by side: a (10,10)-(20,20), b (30,10)-(40,20), c
// (50,10)-(60,20). The view shows 100 by 100 units at 4 pixels a unit.
class IdleSelection : public ManagerTest {
protected:
    // The notify target is switched before anything else, so whatever the manager reports from
    // here on reaches selectionFrame.
    IdleSelection() {
        manager.SetNotifyTarget(&selectionFrame);
        a = AddLine(10, 10, 20, 20);
        b = AddLine(30, 10, 40, 20);
        c = AddLine(50, 10, 60, 20);
        // Adding the lines is dropped from the history, so an Undo in a test reaches only what
        // that test did, and CanUndo can prove that an action made a single step.
        document.ClearUndoRedoHistory();
    }
    // The manager outlives this frame: it ends its commands later.
    ~IdleSelection() override { manager.SetNotifyTarget(&frame); }
    // Client points are whole pixels, a quarter of a unit at this scale. Ends that were dragged
    // are therefore compared with a tolerance of 0.3, and ends that must not have moved with a far
    // smaller one.
    QPoint ClientOf(double x, double y) const {
        QPoint client;
        manager.ConvertPointWorldToClient(TqGePnt2d(x, y), client);
        return client;
    }
    // A press and release at a world point.
    void Press(double x, double y, unsigned flags = 0) {
        // The press carries the button bit and the release does not, only the modifiers. Both fall
        // on the same pixel, so the manager sees a click and no drag.
        const QPoint client = ClientOf(x, y);
        manager.OnLButtonDown(CommandManager::kLeftButton | flags, client);
        manager.OnLButtonUp(flags, client);
    }
    // With the default flags this is a move with no button down; a drag has to pass kLeftButton.
    // It also sets the cursor position that a later double click acts on, since the tests give the
    // double click an empty point.
    void MoveTo(double x, double y, unsigned flags = 0) {
        manager.OnMouseMove(flags, ClientOf(x, y));
    }
    // The options are read, changed in two fields and written back, so the others, such as
    // nudgeEnabled, keep their values.
    void SetModes(int shape, int part = 1) {
        CommandManager::InputOptions options = manager.GetInputOptions();
        options.selectionShapeMode = shape;
        options.selectionPartMode = part;
        manager.SetInputOptions(options);
    }
    // Clearing first makes ids the whole selection, whatever the case before left behind. An empty
    // list skips the pick and leaves nothing selected.
    void Select(const std::vector<RecordId>& ids) {
        std::vector<FeatureLayout> features;
        for (const RecordId id : ids) {
            features.emplace_back(id, kNoRecord);
        }
        document.GetSelectionManager()->UnselectAll(1);
        if (!features.empty()) {
            manager.ApplyPickToSelection(&document, features, 0, TqArrayOfGePnt2d(), 0);
        }
    }
    bool Selected(RecordId id) const {
        return document.GetSelectionManager()->IsFeatureSelected(FeatureRecord(id, -1)) != 0;
    }
    // The order is a, b, c, from left to right as the lines lie. Other features, such as a text
    // added by a test, do not show up here and must be asked for with Selected.
    std::vector<bool> Selection() const { return {Selected(a), Selected(b), Selected(c)}; }
    // The cast result is dereferenced unchecked, so id must name a line still in the document. The
    // tests look the line up again after each change and do not hold on to the reference.
    const Line2dFeature& LineOf(RecordId id) const {
        return *dynamic_cast<const Line2dFeature*>(document.GetFeature(id));
    }

    SelectionFrame selectionFrame;
    RecordId a = kNoRecord;
    RecordId b = kNoRecord;
    RecordId c = kNoRecord;
};

TEST_F(IdleSelection, ClicksAndMarqueesPerShapeAndModifier) {
    enum Finish { kNone, kEnter, kDoubleClick };
    struct Click {
        double x;
        double y;
        unsigned flags;
    };
    // One run: select before, click each point in world units with its flags, finish if asked,
    // then compare the selection and whether a marquee is still open.
    struct Case {
        const char* name;
        int shape;
        int part;
        std::vector<RecordId> before;
        std::vector<Click> clicks;
        Finish finish;
        std::vector<bool> after;
        bool marqueeAfter;
    };
    // The window (5,5)-(45,25) holds a and b whole, while c starts at x = 50. The rectangle
    // (15,5)-(35,25) cuts a at x = 15 and b at x = 35, so part mode 1 takes neither and part mode
    // 2 takes both. With a selected, the Shift window flips each line inside: a goes out, b comes
    // in. The polyline crosses a at (15,15) and b at (35,15), and takes them although its part
    // mode is 1.
    const Case cases[] = {
        {"a click picks the line under it",
         1,
         1,
         {b},
         {{15, 15, 0}},
         kNone,
         {true, false, false},
         false},
        {"Shift adds a line", 1, 1, {b}, {{15, 15, kShift}}, kNone, {true, true, false}, false},
        {"Shift takes a selected line out",
         1,
         1,
         {a, b},
         {{15, 15, kShift}},
         kNone,
         {false, true, false},
         false},
        {"empty space clears and starts a marquee",
         1,
         1,
         {a},
         {{80, 80, 0}},
         kNone,
         {false, false, false},
         true},
        {"Shift in empty space keeps the selection",
         1,
         1,
         {a},
         {{80, 80, kShift}},
         kNone,
         {true, false, false},
         true},
        {"a window takes what lies inside",
         1,
         1,
         {},
         {{5, 5, 0}, {45, 25, 0}},
         kNone,
         {true, true, false},
         false},
        {"a window drawn right to left",
         1,
         1,
         {},
         {{45, 25, 0}, {5, 5, 0}},
         kNone,
         {true, true, false},
         false},
        {"a window takes nothing that crosses it",
         1,
         1,
         {},
         {{15, 5, 0}, {35, 25, 0}},
         kNone,
         {false, false, false},
         false},
        {"a crossing rectangle takes what it touches",
         1,
         2,
         {},
         {{15, 5, 0}, {35, 25, 0}},
         kNone,
         {true, true, false},
         false},
        {"an empty rectangle leaves nothing selected",
         1,
         1,
         {a},
         {{70, 70, 0}, {90, 90, 0}},
         kNone,
         {false, false, false},
         false},
        {"a Shift rectangle toggles",
         1,
         1,
         {a},
         {{5, 5, kShift}, {45, 25, kShift}},
         kNone,
         {false, true, false},
         false},
        {"a line marquee takes what it crosses",
         8,
         1,
         {},
         {{35, 0, 0}, {35, 30, 0}},
         kNone,
         {false, true, false},
         false},
        {"Enter does not end a rectangle",
         1,
         1,
         {},
         {{5, 5, 0}},
         kEnter,
         {false, false, false},
         true},
        {"a polygon grows until Enter",
         2,
         1,
         {},
         {{5, 5, 0}, {45, 5, 0}, {45, 25, 0}, {5, 25, 0}},
         kEnter,
         {true, true, false},
         false},
        {"a polyline ends with a double click",
         16,
         1,
         {},
         {{15, 5, 0}, {15, 25, 0}, {35, 25, 0}, {35, 5, 0}},
         kDoubleClick,
         {true, true, false},
         false},
        {"a polygon that catches nothing",
         2,
         1,
         {},
         {{70, 70, 0}, {90, 70, 0}, {90, 90, 0}},
         kEnter,
         {false, false, false},
         false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A case may end with its marquee open, as the one where Enter leaves a rectangle waiting.
        // Without this the next case's first click would count as another point of it.
        manager.ClearMarquee();
        SetModes(entry.shape, entry.part);
        Select(entry.before);
        for (const Click& click : entry.clicks) {
            Press(click.x, click.y, click.flags);
        }
        if (entry.finish == kEnter) {
            // The result is 1 in the rectangle case too, where the marquee stays open, so it does
            // not tell whether Enter finished anything. The IsMarqueeActive check below does.
            EXPECT_EQ(manager.OnKeyDown(Qt::Key_Return, 1, 0), 1);
        } else if (entry.finish == kDoubleClick) {
            // The point is empty because the polyline already has its four points from the clicks
            // before; the double click only ends it.
            manager.OnLButtonDblClk(CommandManager::kLeftButton, QPoint());
        }
        EXPECT_EQ(Selection(), entry.after);
        EXPECT_EQ(manager.IsMarqueeActive(), entry.marqueeAfter);
    }
}

// The toggle is decided by the keys held at the moment of finishing. The polygon encloses a and b;
// with a selected before, toggling gives b alone, where a plain finish would give both.
TEST_F(IdleSelection, APolygonFinishedWithShiftOrCtrlHeldToggles) {
    SetModes(2);
    for (const Qt::KeyboardModifiers held :
         {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        Select({a});
        // Clicks with Shift keep the selection while the polygon grows.
        for (const auto& [x, y] : {std::pair{5.0, 5.0}, {45.0, 5.0}, {45.0, 25.0}, {5.0, 25.0}}) {
            Press(x, y, kShift);
        }
        // Made after the clicks and alive to the end of the round, so the modifiers are down
        // exactly while FinishMarquee reads them.
        const HeldKeys keys(held);
        // Guards the test itself: if the simulated key did not reach the application, the toggle
        // check below would fail for the wrong reason.
        ASSERT_EQ(QGuiApplication::keyboardModifiers(), held);
        EXPECT_EQ(manager.FinishMarquee(), 1);
        EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
    }
    EXPECT_EQ(manager.FinishMarquee(), 0) << "no marquee";
}

TEST_F(IdleSelection, TheMarqueeIsDrawnToTheCursorUntilEscOrBackspaceEndsIt) {
    SetModes(2);
    Select({a});
    // Shift keeps a selected while the marquee starts. The later checks that Esc and Backspace
    // leave the selection alone need something selected to prove it.
    Press(5, 5, kShift);
    Press(45, 5, kShift);
    manager.OnKeyDown(Qt::Key_Backspace, 1, 0);
    // Two points were clicked, and Backspace takes back only the last, so the polygon goes on from
    // (5,5).
    EXPECT_EQ(manager.GetMarqueePoints().Length(), 1);
    MoveTo(45, 25);
    EXPECT_EQ(manager.DrawMarquee(), 1);
    // From its first point to the cursor: 40 by 20 units, 160 by 80 pixels.
    EXPECT_GE(view.GetOverlay(0).GetBounds().width(), 160);
    EXPECT_GE(view.GetOverlay(0).GetBounds().height(), 80);
    manager.OnKeyDown(Qt::Key_Escape, 1, 0);
    EXPECT_FALSE(manager.IsMarqueeActive());
    MoveTo(45, 25);
    // 40 pixels are 10 units, far below the 160 pixels the marquee spanned, so an outline left
    // behind would fail here.
    EXPECT_LT(view.GetOverlay(0).GetBounds().width(), 40) << "only the cursor's box";
    EXPECT_TRUE(Selected(a)) << "Esc drops the marquee first, not the selection";
    EXPECT_EQ(manager.DrawMarquee(), 0);

    // Backspace on the last point ends the marquee; then it does nothing.
    Press(5, 5, kShift);
    manager.OnKeyDown(Qt::Key_Backspace, 1, 0);
    EXPECT_FALSE(manager.IsMarqueeActive());
    manager.OnKeyDown(Qt::Key_Backspace, 1, 0);
    EXPECT_TRUE(Selected(a));

    // Esc then clears the selection; with nothing left it shows the bar.
    const int shown = selectionFrame.commandBarShown;
    manager.OnKeyDown(Qt::Key_Escape, 1, 0);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(selectionFrame.commandBarShown, shown);
    manager.OnKeyDown(Qt::Key_Escape, 1, 0);
    EXPECT_EQ(selectionFrame.commandBarShown, shown + 1);

    // Select All drops a marquee too; another active drawing drops both.
    Press(80, 80);
    EXPECT_EQ(manager.SelectAllFeatures(nullptr), 1);
    EXPECT_FALSE(manager.IsMarqueeActive());
    // After Select All everything is selected, and Shift starts the marquee without clearing that.
    // So the next call has both a marquee and a full selection to drop.
    Press(80, 80, kShift);
    // The drawing passed is the one already active; the notification alone is enough to clear
    // both.
    manager.OnActiveDrawingNotify(document.GetActiveDrawingFeature());
    EXPECT_FALSE(manager.IsMarqueeActive());
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
}

TEST_F(IdleSelection, CtrlShiftOnAFeatureMakesItsLayerCurrentInOneStep) {
    const RecordId other = document.AddLayer(QStringLiteral("Other"));
    // An edited copy is handed back through UpdateFeature. It puts c on a layer that is not the
    // current one, so that the click has something to change.
    Line2dFeature moved = LineOf(c);
    moved.SetLayerID(other);
    document.UpdateFeature(c, &moved);
    // Adding the layer and moving c leave the history here, so the one Undo below can only take
    // back the change of current layer.
    document.ClearUndoRedoHistory();
    Select({a});

    // The middle of c. The Shift bit is set as well, yet c is not added to the selection: the two
    // keys together mean something else than Shift alone.
    Press(55, 15, kShift | kControl);
    EXPECT_EQ(document.GetCurrentLayerID(), other);
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false})) << "no selection change";
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetCurrentLayerID(), layer);
    EXPECT_FALSE(document.CanUndo()) << "one step";
}

TEST_F(IdleSelection, TheRightButtonSelectsOnlyIntoAnEmptySelection) {
    // Nothing is selected yet, so the right click on a picks it. The next one, on b, finds a
    // selected and changes nothing.
    manager.OnRButtonDown(CommandManager::kRightButton, ClientOf(15, 15));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false}));
    manager.OnRButtonDown(CommandManager::kRightButton, ClientOf(35, 15));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false})) << "the selection stays";
    manager.OnRButtonDown(CommandManager::kRightButton, ClientOf(80, 80));
    EXPECT_FALSE(manager.IsMarqueeActive()) << "no marquee from the right button";

    // A right click while a rectangle waits for its second corner drops it
    // without picking.
    SetModes(1);
    // A plain press in empty space also clears the selection left from above. The right click on b
    // therefore meets an empty selection and may pick b once the rectangle is gone.
    Press(5, 5);
    ASSERT_TRUE(manager.IsMarqueeActive());
    manager.OnRButtonDown(CommandManager::kRightButton, ClientOf(35, 15));
    EXPECT_FALSE(manager.IsMarqueeActive());
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}))
        << "only the feature under the click";
}

TEST_F(IdleSelection, HandlesAreDraggedClickedAndPutBack) {
    // The handles belong to the selected feature, so a must be picked before there is a tracker to
    // ask for.
    Press(15, 15);
    ASSERT_TRUE(Selected(a));
    FeatureTrackerBase* tracker = manager.GetFeatureTracker();
    ASSERT_NE(tracker, nullptr);

    // Press on the end handle, drag, release: the end follows.
    manager.OnLButtonDown(CommandManager::kLeftButton, ClientOf(20, 20));
    EXPECT_EQ(manager.IsFeatureTrackerActive(), 1);
    // The button bit marks this move as a drag. In the click-move-click part further down the
    // moves come without it and the handle follows all the same.
    MoveTo(25, 30, CommandManager::kLeftButton);
    manager.OnLButtonUp(0, ClientOf(25, 30));
    EXPECT_EQ(manager.IsFeatureTrackerActive(), 0);
    EXPECT_TRUE(LineOf(a).GetEndPoint().IsEqual(TqGePnt2d(25, 30), 0.3));
    EXPECT_TRUE(Selected(a));

    // Click on it, move, click again: the second press puts it down.
    Press(25, 30);
    EXPECT_EQ(manager.IsFeatureTrackerActive(), 1) << "released without a move";
    MoveTo(20, 20);
    // Sent in the middle of tracking. The handle must stay grabbed, as the next press is the one
    // that puts it down at (20,20).
    manager.OnLButtonDblClk(CommandManager::kLeftButton, QPoint());
    EXPECT_TRUE(selectionFrame.posted.empty()) << "no double-click action while tracking";
    Press(20, 20);
    EXPECT_EQ(manager.IsFeatureTrackerActive(), 0);
    EXPECT_TRUE(LineOf(a).GetEndPoint().IsEqual(TqGePnt2d(20, 20), 0.3));

    // A plain click on the line itself, off its handles, arms no move: the
    // next click on another line selects that one and moves nothing.
    Press(15, 15);
    EXPECT_EQ(manager.IsFeatureTrackerActive(), 0);
    Press(35, 15);
    EXPECT_TRUE(LineOf(a).GetStartPoint().IsEqual(TqGePnt2d(10, 10), 1e-9));
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
    // Dragged, the line moves as a whole.
    manager.OnLButtonDown(CommandManager::kLeftButton, ClientOf(35, 15));
    MoveTo(35, 25, CommandManager::kLeftButton);
    manager.OnLButtonUp(0, ClientOf(35, 25));
    EXPECT_TRUE(LineOf(b).GetStartPoint().IsEqual(TqGePnt2d(30, 20), 0.3));
    // Selects a again in place of b; otherwise the press on (20,20) below would find no handle to
    // grab.
    Press(15, 15);

    // Esc puts a grabbed handle back; the next Esc clears the selection.
    Press(20, 20);
    MoveTo(40, 40);
    // The first Esc is used up by the grabbed handle and leaves a selected; only with no tracking
    // under way does the key reach the selection.
    manager.OnKeyDown(Qt::Key_Escape, 1, 0);
    EXPECT_EQ(manager.IsFeatureTrackerActive(), 0);
    EXPECT_TRUE(LineOf(a).GetEndPoint().IsEqual(TqGePnt2d(20, 20), 0.3));
    EXPECT_TRUE(Selected(a));
    manager.OnKeyDown(Qt::Key_Escape, 1, 0);
    EXPECT_FALSE(Selected(a));
}

TEST_F(IdleSelection, ArrowKeysNudgeTheSelectionOrPan) {
    // The middle of the visible world area. It changes on any pan, so the checks need not know how
    // far or which way the view went.
    const auto viewCentre = [&] {
        TqGePnt2d low;
        TqGePnt2d high;
        view.GetWorldSpace(low, high);
        return TqGePnt2d((low.X() + high.X()) / 2, (low.Y() + high.Y()) / 2);
    };
    Select({a});
    const TqGePnt2d centre = viewCentre();
    // One pixel a press, four presses counted as the repeat.
    manager.OnKeyDown(Qt::Key_Right, 4, 0);
    EXPECT_TRUE(LineOf(a).GetStartPoint().IsEqual(TqGePnt2d(11, 10), 1e-6));
    EXPECT_TRUE(viewCentre().IsEqual(centre, 1e-9)) << "the view stays";
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(LineOf(a).GetStartPoint().IsEqual(TqGePnt2d(10, 10), 1e-6)) << "one step";

    // Nudging switched off, or nothing selected: the view pans.
    CommandManager::InputOptions options = manager.GetInputOptions();
    options.nudgeEnabled = false;
    manager.SetInputOptions(options);
    manager.OnKeyDown(Qt::Key_Right, 1, 0);
    EXPECT_TRUE(LineOf(a).GetStartPoint().IsEqual(TqGePnt2d(10, 10), 1e-6));
    EXPECT_FALSE(viewCentre().IsEqual(centre, 1e-9));
    options.nudgeEnabled = true;
    manager.SetInputOptions(options);
    Select({});
    // Measured afresh, because the pan with nudging off has already moved the view away from
    // centre.
    const TqGePnt2d panned = viewCentre();
    manager.OnKeyDown(Qt::Key_Up, 1, 0);
    EXPECT_FALSE(viewCentre().IsEqual(panned, 1e-9));
}

TEST_F(IdleSelection, ADoubleClickOnATextSelectsItAndStartsTheTextEdit) {
    TextStandIn text(TqArrayOfGePnt2d{{70, 70}, {90, 80}});
    text.SetLayerID(layer);
    const RecordId textId = document.AddFeature(&text, paper, 1);
    // Two lines are selected first to show that the double click replaces the selection and does
    // not add to it.
    Select({a, b});

    // The double click below passes an empty point, so this move is what places it on the text.
    MoveTo(80, 75);
    manager.OnLButtonDblClk(CommandManager::kLeftButton, QPoint());
    EXPECT_EQ(selectionFrame.posted, std::vector<unsigned>{33783});
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Selected(textId));

    // Another kind, or empty space: nothing happens.
    selectionFrame.posted.clear();
    // The first point is the middle of b, a line; the second has no feature near it. Neither may
    // post a command or take the selection from the text.
    for (const auto& [x, y] : {std::pair{35.0, 15.0}, {5.0, 90.0}}) {
        MoveTo(x, y);
        manager.OnLButtonDblClk(CommandManager::kLeftButton, QPoint());
    }
    EXPECT_TRUE(selectionFrame.posted.empty());
    EXPECT_TRUE(Selected(textId));
}

TEST_F(IdleSelection, TheFilterSheetNarrowsTheSelection) {
    const RecordId other = document.AddLayer(QStringLiteral("Other"));
    Line2dFeature moved = LineOf(c);
    moved.SetLayerID(other);
    document.UpdateFeature(c, &moved);
    SelectionLayerFilter layers;
    // The filter lists only the new layer, so c passes and a, still on the fixture's layer, does
    // not.
    layers.AddLayerFilter(other);
    selectionFrame.sheetFilter.SetLayerFilter(layers);
    Select({a, c});

    // On cancel the frame leaves the filter it was given unwritten, and both lines must stay
    // selected.
    selectionFrame.sheetAnswer = platform::kIdCancel;
    manager.ShowSelectionFilterDialog();
    EXPECT_EQ(selectionFrame.sheetTitle, LoadResString(10684));
    EXPECT_EQ(selectionFrame.sheetDocument, &document);
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, true})) << "cancelled";

    selectionFrame.sheetAnswer = platform::kIdOk;
    // The cancel left a and c selected, so the same selection is put to the filter again, and this
    // time a drops out.
    manager.ShowSelectionFilterDialog();
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(document.GetSelectionFilterMode(), 0) << "the document's own filter is untouched";
    EXPECT_EQ(manager.ApplySelectionFilter(&selectionFrame.sheetFilter), 0)
        << "a filter that switched off rejects nothing";
}

TEST_F(IdleSelection, TheDocumentsFilterGovernsClicksAndMarquees) {
    const RecordId other = document.AddLayer(QStringLiteral("Other"));
    Line2dFeature moved = LineOf(b);
    moved.SetLayerID(other);
    document.UpdateFeature(b, &moved);
    SelectionFilter filter;
    SelectionLayerFilter layers;
    // The reverse of the sheet test: the listed layer is the fixture's own, which holds a and c,
    // while b has been moved off it.
    layers.AddLayerFilter(layer);
    filter.SetLayerFilter(layers);
    // Mode 1 switches the filter on and must refuse b; mode 0 leaves the same layer list in place
    // but without effect, so b is taken like the others.
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        filter.SetSelectionFilterMode(mode);
        document.SetSelectionFilter(filter);
        Select({});
        Press(35, 15);
        EXPECT_EQ(Selected(b), mode == 0);
        // Refused, the click started a marquee.
        manager.ClearMarquee();
        // The window (5,5)-(65,25) holds all three lines, so only the filter can keep b out.
        // SetModes is not called here; the two clicks rely on the manager starting out with a
        // rectangle.
        Press(5, 5);
        Press(65, 25);
        EXPECT_EQ(Selection(), (std::vector<bool>{true, mode == 0, true}));
    }
}

}  // namespace
}  // namespace managertest
