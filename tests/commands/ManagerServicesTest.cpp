// The command manager's services for commands, views and panels: the
// property bar kept in step with picks, the user origin, the marquee, the
// registered views of the document, progress through the frame and the
// small document and view services.

#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/OverlayList.h"
#include "platform/MessageBox.h"
#include "tests/commands/ManagerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace managertest {
namespace {

// A frame with a property bar that shows record ids, a tab view that records
// what it was asked to show, and a progress display with a cancel flag.
class ServiceFrame : public Frame {
public:
    bool HasPropertyBar() const override { return hasBar; }
    // Erasing an id that is not in the set does nothing, so a removal for a feature the bar never
    // showed passes unnoticed here and still returns 1.
    int RemoveFeatureProperties(const std::vector<RecordId>& ids) override {
        for (const RecordId id : ids) {
            shown.erase(id);
        }
        return 1;
    }
    // Without append the old ids are dropped first, so the set holds exactly the new features;
    // with it the ids are merged and duplicates collapse. The counter goes up even for an empty
    // list, which lets a test tell "not called" from "called with nothing".
    int SetFeatureProperties(const std::vector<FeatureLayout>& features, bool append) override {
        ++sets;
        if (!append) {
            shown.clear();
        }
        for (const FeatureLayout& feature : features) {
            shown.insert(feature.GetRecordID());
        }
        return 1;
    }
    // Keeps the latest list only. A test that expects no call has to empty it beforehand, or it
    // sees the list of the call before.
    int ShowFeatureProperties(const std::vector<FeatureLayout>& features, bool show) override {
        properties = features;
        propertiesShown = show;
        return 1;
    }
    int ActivateDrawingTab(DrawingFeatureBase* drawing) override {
        activated.push_back(drawing);
        return 1;
    }
    // Returns the running count, so the first call answers 1 and a later one would answer more;
    // the test that expects exactly 1 may call it only once.
    int ShowDrawingTable() override { return ++drawingTables; }
    bool IsViewHostAtScreenPoint(const Draw2dViewHost* host, const QPoint& screen) const override {
        return host == viewHost && screen == viewPoint;
    }
    void InvalidateSkyView() override { ++skyViews; }

    // Serves both the start and the end of a progress display. A start puts the position at the
    // low bound, an end puts it at -1, and both clear the cancel flag so that a cancel does not
    // last beyond the run it belongs to.
    int ShowProgress(bool begin, int kind, bool cancelPane, int low, int high, bool,
                     bool) override {
        calls.push_back(begin ? "begin" : "end");
        shownProgress = begin;
        this->kind = kind;
        this->cancelPane = cancelPane;
        position = begin ? low : -1;
        this->high = high;
        cancelled = 0;
        return 1;
    }
    int SetProgressText(const QString& text) override {
        calls.push_back("text");
        progressText = text;
        return 1;
    }
    // Once the flag is set the position is refused with 0 and stays where it was, so a test can
    // read how far the steps got before the cancel.
    int SetProgressPos(int pos) override {
        if (cancelled != 0) {
            return 0;
        }
        position = pos;
        return 1;
    }
    int GetProgressPos() const override { return shownProgress ? position : -1; }
    // The hook runs inside the pump, after the call is noted. A test can thus change the frame's
    // state in the middle of a manager call, as user input would; an unset hook is skipped.
    int PumpProgressMessages() override {
        calls.push_back("pump");
        if (onPump) {
            onPump();
        }
        return 1;
    }
    int IsProgressCancelled() const override { return cancelled; }

    bool hasBar = true;
    std::set<RecordId> shown;
    int sets = 0;
    std::vector<FeatureLayout> properties;
    bool propertiesShown = false;
    std::vector<DrawingFeatureBase*> activated;
    int drawingTables = 0;
    int skyViews = 0;
    const Draw2dViewHost* viewHost = nullptr;
    QPoint viewPoint;

    std::vector<std::string> calls;
    bool shownProgress = false;
    int kind = -1;
    bool cancelPane = false;
    int position = -1;
    int high = 0;
    int cancelled = 0;
    QString progressText;
    std::function<void()> onPump;
};

class ManagerServices : public ManagerTest {
protected:
    // The lines are added while the base fixture's frame is still the target, and only then does
    // this frame take over. They lie apart from each other, and their ids are kept for the picks
    // of the tests.
    ManagerServices() {
        a = AddLine(10, 10, 20, 20);
        b = AddLine(30, 10, 40, 20);
        c = AddLine(50, 10, 60, 20);
        manager.SetNotifyTarget(&bar);
    }
    // The manager outlives this frame.
    ~ManagerServices() override { manager.SetNotifyTarget(&frame); }
    // Gives the ids to the manager as one pick without a layout record. The first test shows the
    // modes: 0 replaces the selection, 1 adds to it and 2 toggles each feature. The document is a
    // parameter so that picks can also come from a document other than the fixture's.
    int Apply(Draw2dDocument& in, std::vector<RecordId> ids, int mode) {
        std::vector<FeatureLayout> features;
        for (const RecordId id : ids) {
            features.emplace_back(id, kNoRecord);
        }
        return manager.ApplyPickToSelection(&in, features, 0, TqArrayOfGePnt2d(), mode);
    }
    // Reads the fixture's own document, whatever document a pick was applied to. Being a set, the
    // result does not depend on the order of the picks.
    std::set<RecordId> Selected() const {
        std::set<RecordId> ids;
        for (const auto& [record, layout] :
             document.GetSelectionManager()->GetSelectedFeatureMap()) {
            ids.insert(record.GetRecordID());
        }
        return ids;
    }

    ServiceFrame bar;
    RecordId a = kNoRecord;
    RecordId b = kNoRecord;
    RecordId c = kNoRecord;
};

TEST_F(ManagerServices, PicksKeepThePropertyBarInStepWithTheSelection) {
    // For the toggle, b is selected already and drops out while c joins, so {a, b} picked with {b,
    // c} becomes {a, c}.
    struct Case {
        const char* name;
        int mode;
        std::set<RecordId> expected;
    };
    // Each starts from {a, b} selected and shown, and picks {b, c}.
    const Case cases[] = {
        {"replace", 0, {b, c}},
        {"add", 1, {a, b, c}},
        {"toggle", 2, {a, c}},
    };
    for (const Case& entry : cases) {
        // Replacing gives each case the same start, whatever the case before it left selected; the
        // check of the bar after it makes sure that the start is right there too.
        ASSERT_EQ(Apply(document, {a, b}, 0), 1);
        ASSERT_EQ(bar.shown, (std::set<RecordId>{a, b})) << entry.name;
        EXPECT_EQ(Apply(document, {b, c}, entry.mode), 1) << entry.name;
        EXPECT_EQ(Selected(), entry.expected) << entry.name;
        EXPECT_EQ(bar.shown, entry.expected) << entry.name;
    }

    // Toggling only selected features empties both and shows nothing new.
    ASSERT_EQ(Apply(document, {a, c}, 0), 1);
    // The count is taken after the preparing pick, so an unchanged value shows that the toggle
    // only removed properties and did not even send an empty list.
    const int sets = bar.sets;
    EXPECT_EQ(Apply(document, {c, a}, 2), 1);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(bar.shown.empty());
    EXPECT_EQ(bar.sets, sets);
    // Adding what is selected already changes nothing, and is still applied.
    ASSERT_EQ(Apply(document, {a}, 0), 1);
    EXPECT_EQ(Apply(document, {a}, 1), 1);
    EXPECT_EQ(bar.shown, (std::set<RecordId>{a}));

    // A feature deleted meanwhile gets no properties.
    document.BeginUndoOperation();
    ASSERT_TRUE(document.DeleteFeature(c));
    document.EndUndoOperation();
    // The pick replaces {a} and still names the deleted c. The call succeeds, and only b reaches
    // the bar.
    EXPECT_EQ(Apply(document, {b, c}, 0), 1);
    EXPECT_EQ(bar.shown, (std::set<RecordId>{b}));

    // Another document's picks leave the bar alone: its record ids name
    // other features.
    Draw2dDocument other;
    const RecordId otherPaper = other.GetDrawingFeatureByIndex(0)->GetDrawingID();
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 1));
    other.BeginUndoOperation();
    const RecordId foreign = other.AddFeature(&line, otherPaper, 1);
    other.EndUndoOperation();
    // The foreign feature is first added and then toggled off, so both ways of changing the bar
    // are tried. A foreign id that happened to equal b would take b out of the bar if the
    // documents were not told apart.
    ASSERT_EQ(Apply(other, {foreign}, 1), 1);
    EXPECT_EQ(Apply(other, {foreign}, 2), 1);
    EXPECT_EQ(bar.shown, (std::set<RecordId>{b}));
}

TEST_F(ManagerServices, UnselectingDropsOnlyWhatWasSelected) {
    ASSERT_EQ(Apply(document, {a, b}, 0), 1);
    // Only b of the two is selected, and one is enough for the result 1. The same call again finds
    // neither and returns 0.
    EXPECT_EQ(manager.UnselectFeatures(&document, {b, c}), 1);
    EXPECT_EQ(Selected(), (std::set<RecordId>{a}));
    EXPECT_EQ(bar.shown, (std::set<RecordId>{a}));
    EXPECT_EQ(manager.UnselectFeatures(&document, {b, c}), 0) << "none of them is selected";
    EXPECT_EQ(manager.UnselectFeatures(&document, {}), 0);

    // While a command runs the selection is the command's.
    Add("Test.Points", 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Test.Points")));
    // Selected through the selection manager itself, so that a is certain to be selected at this
    // point, whatever starting the command did to the selection. The refusal below then comes from
    // the running command and not from an empty selection.
    document.GetSelectionManager()->SelectFeature(FeatureLayout(a, kNoRecord));
    EXPECT_EQ(manager.UnselectFeatures(&document, {a}), 0);
    EXPECT_EQ(Selected(), (std::set<RecordId>{a}));
}

TEST_F(ManagerServices, PropertiesAreShownForTheFeaturesThatExist) {
    document.BeginUndoOperation();
    ASSERT_TRUE(document.DeleteFeature(b));
    document.EndUndoOperation();
    // The deleted b is left out of what the frame gets, and the call still returns 1.
    EXPECT_EQ(manager.ShowFeatureProperties({{a, kNoRecord}, {b, kNoRecord}}, true), 1);
    ASSERT_EQ(bar.properties.size(), 1U);
    EXPECT_EQ(bar.properties[0].GetRecordID(), a);
    EXPECT_TRUE(bar.propertiesShown);

    // Emptied because the frame keeps the last list; the a from the call above would otherwise
    // make the next check fail.
    bar.properties.clear();
    EXPECT_EQ(manager.ShowFeatureProperties({{b, kNoRecord}}, true), 1);
    EXPECT_TRUE(bar.properties.empty()) << "nothing to show";
    // An empty request returns 0, unlike the request above whose only feature was deleted, which
    // returns 1. A frame without a property bar gives 0 even for a feature that exists.
    EXPECT_EQ(manager.ShowFeatureProperties({}, true), 0);
    bar.hasBar = false;
    EXPECT_EQ(manager.ShowFeatureProperties({{a, kNoRecord}}, true), 0);
}

TEST_F(ManagerServices, TheUserOriginConversionsUndoEachOther) {
    // With the origin at (100, -50) the point (12.5, -3) becomes (-87.5, 47), and converting back
    // adds the origin again.
    ASSERT_EQ(document.SetDrawingUserOrigin(paper, TqGePnt2d(100, -50)), 1);
    for (const TqGePnt2d& point : {TqGePnt2d(0, 0), TqGePnt2d(12.5, -3), TqGePnt2d(1e6, 1e-6)}) {
        TqGePnt2d moved = point;
        EXPECT_EQ(manager.ConvertPointToUserOrigin(moved), 1);
        EXPECT_TRUE(moved.IsEqual(TqGePnt2d(point.X() - 100, point.Y() + 50), 1e-9));
        EXPECT_EQ(manager.ConvertPointFromUserOrigin(moved), 1);
        EXPECT_TRUE(moved.IsEqual(point, 1e-9));
    }
    // The cursor's point as the status bar shows it.
    Move(30, 40);
    // The expected value is built from the local point the manager reports and not from 30, 40, so
    // it does not matter where exactly the cursor's pixel lies in the drawing.
    const TqGePnt2d local = manager.GetCursorLocalPoint();
    EXPECT_TRUE(manager.GetCursorPointFromUserOrigin().IsEqual(
        TqGePnt2d(local.X() - 100, local.Y() + 50), 1e-9));

    // Without a view nothing is converted.
    manager.SetView(nullptr);
    TqGePnt2d point(5, 5);
    // The result is 1 even though nothing was converted, so a caller cannot tell from it whether
    // an origin was applied. The zero tolerance below demands an untouched point.
    EXPECT_EQ(manager.ConvertPointToUserOrigin(point), 1);
    EXPECT_TRUE(point.IsEqual(TqGePnt2d(5, 5), 0));
}

TEST_F(ManagerServices, RemovingTheLastMarqueePointEndsTheMarquee) {
    manager.AddMarqueePoint(TqGePnt2d(1, 1));
    manager.AddMarqueePoint(TqGePnt2d(2, 2));
    // The later point goes first: (2, 2) is removed and (1, 1) stays, which keeps the marquee
    // active.
    EXPECT_EQ(manager.RemoveLastMarqueePoint(), 1);
    EXPECT_TRUE(manager.IsMarqueeActive());
    ASSERT_EQ(manager.GetMarqueePoints().Length(), 1);
    EXPECT_TRUE(manager.GetMarqueePoints().First().IsEqual(TqGePnt2d(1, 1), 0));
    EXPECT_EQ(manager.RemoveLastMarqueePoint(), 1);
    EXPECT_FALSE(manager.IsMarqueeActive());
    EXPECT_TRUE(manager.GetMarqueePoints().IsEmpty());
    EXPECT_EQ(manager.RemoveLastMarqueePoint(), 1) << "no marquee: nothing to do";
}

TEST_F(ManagerServices, ARegisteredViewComesBackAndIsOneUndoStep) {
    // Cleared so that the flag tells only what the saves below do, not what preparing the document
    // did.
    document.SetModified(false);
    // A copy, not a reference, because the slot is overwritten below and the old value is compared
    // after the undo.
    const ViewControlSetting before = document.GetViewControlSetting(2);
    // Both slots lie outside the valid range, one past its upper end and one below zero. Reading
    // such a slot from the document gives a setting that is not enabled.
    for (const int slot : {8, -1}) {
        EXPECT_EQ(manager.SaveViewControlSetting(slot), 0) << slot;
    }
    EXPECT_FALSE(document.IsModified()) << "a refused save changes nothing";
    EXPECT_EQ(document.GetViewControlSetting(8).IsEnableSetting(), 0);

    // The two corners (10, 20) and (50, 60) have their middle at (30, 40), which is the centre the
    // saved view must hold.
    view.SetWorldSpace(TqGePnt2d(10, 20), TqGePnt2d(50, 60));
    ASSERT_EQ(manager.SaveViewControlSetting(2), 1);
    const ViewControlSetting& saved = document.GetViewControlSetting(2);
    EXPECT_TRUE(saved.GetCenterPoint().IsEqual(TqGePnt2d(30, 40), 1e-9));
    EXPECT_DOUBLE_EQ(saved.GetScale(), view.GetScale());
    EXPECT_EQ(saved.GetDrawingID(), paper);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(manager.IsViewControlSettingCurrent(2), 1);

    // Changes the scale, so that the restore has something to bring back.
    view.ZoomOut(0.5);
    EXPECT_EQ(manager.IsViewControlSettingCurrent(2), 0);
    EXPECT_EQ(manager.RestoreViewControlSetting(2), 1);
    EXPECT_EQ(manager.IsViewControlSettingCurrent(2), 1);
    EXPECT_EQ(document.GetViewControlSettingCurrentIndex(), 2);
    // A single activation: saving the view asked for no tab, only restoring it did.
    ASSERT_EQ(bar.activated.size(), 1U);
    EXPECT_EQ(bar.activated[0], document.ChangeDrawingFeature(paper)) << "its tab in front";
    EXPECT_EQ(bar.skyViews, 1) << "the overview follows";

    // Moved a little: no longer the registered view.
    view.MoveView(1, 0);
    EXPECT_EQ(manager.IsViewControlSettingCurrent(2), 0);
    EXPECT_EQ(manager.IsViewControlSettingCurrent(8), 0);

    // One undo is enough to bring back the slot as it was before the save, although the view was
    // zoomed, restored and moved since. None of these left an undo step of its own.
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(document.GetViewControlSetting(2) == before);
    EXPECT_EQ(manager.IsViewControlSettingCurrent(2), 0) << "an unset slot shows nothing";
    EXPECT_EQ(manager.RestoreViewControlSetting(2), 0);

    manager.SetView(nullptr);
    EXPECT_EQ(manager.SaveViewControlSetting(0), 0) << "no view to register";
}

TEST_F(ManagerServices, RestoringRemembersTheSlotEvenWhenTheViewRefuses) {
    // A slot of a part drawing, while the view shows the paper (the frame
    // here switches no tabs).
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    ASSERT_NE(part, kNoRecord);
    document.SetViewControlSetting(5, ViewControlSetting(5, TqGePnt2d(1, 2), 1.0, part, kNoRecord));
    const TqGePnt2d centreBefore = view.GetTransform().GetCenter();
    // The restore fails only at the view: by then the slot is remembered as the current one and
    // the frame has been asked for the part's tab. The overview is not refreshed, since nothing
    // moved.
    EXPECT_EQ(manager.RestoreViewControlSetting(5), 0);
    EXPECT_EQ(document.GetViewControlSettingCurrentIndex(), 5);
    ASSERT_EQ(bar.activated.size(), 1U);
    EXPECT_EQ(bar.activated[0], document.ChangeDrawingFeature(part));
    EXPECT_TRUE(view.GetTransform().GetCenter().IsEqual(centreBefore, 0)) << "unmoved";
    EXPECT_EQ(bar.skyViews, 0);

    // An unset slot is no restore at all.
    EXPECT_EQ(manager.RestoreViewControlSetting(6), 0);
    EXPECT_EQ(document.GetViewControlSettingCurrentIndex(), 5);
    EXPECT_EQ(manager.RestoreViewControlSetting(-1), 0);
    EXPECT_EQ(manager.RestoreViewControlSetting(99), 0);
}

TEST_F(ManagerServices, ProgressNeedsAFrame) {
    // Neither no target at all nor the base fixture's plain frame offers a progress display, and
    // each call must answer 0. The casts give both entries one type, which the braced list needs.
    for (CommandNotifyTarget* target :
         {static_cast<CommandNotifyTarget*>(nullptr), static_cast<CommandNotifyTarget*>(&frame)}) {
        manager.SetNotifyTarget(target);
        EXPECT_EQ(manager.BeginProgress(QStringLiteral("Working"), 0, 10, true, 0), 0);
        EXPECT_EQ(manager.StepProgress(true, QStringLiteral("More")), 0);
        EXPECT_EQ(manager.PumpProgressMessages(), 0);
        EXPECT_EQ(manager.IsProgressCancelled(), 0);
        EXPECT_EQ(manager.EndProgress(), 0);
    }
}

TEST_F(ManagerServices, ProgressStepsUntilTheUserCancels) {
    ASSERT_EQ(manager.BeginProgress(QStringLiteral("Working"), 0, 10, true, 0), 1);
    // The display is opened before its text is set.
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin", "text"}));
    EXPECT_EQ(bar.progressText, QStringLiteral("Working"));
    EXPECT_TRUE(bar.cancelPane);
    EXPECT_EQ(bar.kind, 0);
    EXPECT_EQ(bar.high, 10);

    // Steps without pumping move the position from the low bound 0 to 1 and then to 2; a step that
    // brings a text replaces the one shown.
    EXPECT_EQ(manager.StepProgress(false), 1);
    EXPECT_EQ(manager.StepProgress(false, QStringLiteral("Half")), 1);
    EXPECT_EQ(bar.position, 2);
    EXPECT_EQ(bar.progressText, QStringLiteral("Half"));
    EXPECT_EQ(std::count(bar.calls.begin(), bar.calls.end(), "pump"), 0);

    // Esc arrives while the pump runs.
    bar.onPump = [this] { bar.cancelled = 1; };
    // This step pumps, the hook sets the cancel flag during the pump, and the same step already
    // reports 0. The position therefore stays at 2.
    EXPECT_EQ(manager.StepProgress(true), 0);
    EXPECT_EQ(manager.IsProgressCancelled(), 1);
    EXPECT_EQ(manager.StepProgress(false), 0) << "stays cancelled";
    EXPECT_EQ(bar.position, 2);
    EXPECT_EQ(manager.EndProgress(), 1);
    EXPECT_FALSE(bar.shownProgress);
    EXPECT_EQ(manager.IsProgressCancelled(), 0);
}

TEST_F(ManagerServices, TheCurrentLayerFollowsAFeatureInOneStep) {
    const RecordId other = document.AddLayer(QStringLiteral("Other"));
    // A copy of line a that is never put back, so changing its layer leaves the document's feature
    // alone.
    Line2dFeature line = *dynamic_cast<const Line2dFeature*>(document.GetFeature(a));
    line.SetLayerID(other);
    // Emptied so that the undo below can only take back the change of the current layer, and
    // nothing undoable is left after it if that change was a single step.
    document.ClearUndoRedoHistory();
    EXPECT_EQ(manager.SetCurrentLayerFromFeature(&line), 1);
    EXPECT_EQ(document.GetCurrentLayerID(), other);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetCurrentLayerID(), layer);
    EXPECT_FALSE(document.CanUndo()) << "one step";

    // A feature without a layer names none, and leaves no step open.
    for (const RecordId none : {RecordId{0}, kNoRecord}) {
        // Both values stand for no layer: record id 0 and kNoRecord. The check on the open
        // operation matters because one left open would take in later changes.
        line.SetLayerID(none);
        EXPECT_EQ(manager.SetCurrentLayerFromFeature(&line), 0) << none;
        EXPECT_FALSE(document.IsInUndoOperation()) << none;
        EXPECT_EQ(document.GetCurrentLayerID(), layer);
    }
    EXPECT_EQ(manager.SetCurrentLayerFromFeature(nullptr), 0);
}

TEST_F(ManagerServices, DocumentViewAndFrameServices) {
    EXPECT_EQ(manager.GetSelectionManager(), document.GetSelectionManager());
    EXPECT_EQ(manager.GetFeatureTracker(), nullptr) << "nothing selected";
    ASSERT_EQ(Apply(document, {a}, 0), 1);
    EXPECT_NE(manager.GetFeatureTracker(), nullptr);
    EXPECT_EQ(manager.IsFeatureTrackerActive(), 0);
    EXPECT_EQ(manager.IsInPlaceItemActive(), 0);
    EXPECT_EQ(manager.IsCommandRunning(), 0);
    Add("Test.Points", 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Test.Points")));
    EXPECT_EQ(manager.IsCommandRunning(), 1);
    manager.CancelAllCommands();

    // World to client and back lands on the same pixel.
    QPoint client;
    // The world point is rounded to a pixel on the way, so the way back is compared within the
    // world length of one pixel.
    ASSERT_EQ(manager.ConvertPointWorldToClient(TqGePnt2d(25, 75), client), 1);
    EXPECT_TRUE(view.ConvertPointClientToWorld(client).IsEqual(TqGePnt2d(25, 75),
                                                               view.ConvertLengthClientToWorld(1)));
    manager.SetCursorPoint(client, 0);
    EXPECT_TRUE(manager.GetCursorWorldPoint().IsEqual(TqGePnt2d(25, 75),
                                                      view.ConvertLengthClientToWorld(1)));

    // The window under a screen point is the frame's to tell.
    bar.viewHost = &host;
    bar.viewPoint = QPoint(300, 200);
    // The manager asks the frame about its own view's host and returns the view only if the frame
    // agrees; at any other point there is no window to return.
    EXPECT_EQ(manager.GetWindowFromPoint(QPoint(300, 200)), &view);
    EXPECT_EQ(manager.GetWindowFromPoint(QPoint(0, 0)), nullptr);
    EXPECT_EQ(manager.ShowDrawingTable(), 1);

    // A zoom window set from the view's commands owns the pointer.
    EXPECT_EQ(manager.IsViewOperationActive(), 0);
    EXPECT_EQ(manager.DrawViewCommandOverlay(), 0);
    manager.SetViewCommandMode(2);
    EXPECT_EQ(manager.IsViewOperationActive(), 1);
    // The overlay is drawn between beginning and ending a draw on the view. The drawing call
    // returns 1 because the mode is active, even though it adds nothing yet.
    ASSERT_TRUE(view.BeginDraw(nullptr));
    EXPECT_EQ(manager.DrawViewCommandOverlay(), 1);
    view.EndDraw();
    EXPECT_TRUE(view.GetOverlay(0).IsEmpty()) << "no corner yet, no rectangle";
    manager.SetViewCommandMode(0);
    EXPECT_EQ(manager.IsViewOperationActive(), 0);

    // A null text is no message.
    platform::MessageBoxRecorder boxes(platform::kIdNo);
    EXPECT_EQ(CommandManager::ShowMessageBox(QString(), platform::mb::kOk), 0);
    EXPECT_EQ(CommandManager::ShowMessageBox(QStringLiteral("Sure?"),
                                             platform::mb::kYesNo | platform::mb::kIconQuestion),
              platform::kIdNo);
    // Only the second call got as far as a box. The recorder's Buttons leaves out the icon, so it
    // compares equal to the plain yes/no choice.
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Sure?"));
    EXPECT_EQ(boxes.boxes[0].Buttons(), platform::mb::kYesNo);

    // Without a view or frame there is nothing to answer with.
    manager.SetNotifyTarget(nullptr);
    EXPECT_EQ(manager.ShowDrawingTable(), 0);
    // The frame would still match this point, as above; with no target the manager has nobody to
    // ask.
    EXPECT_EQ(manager.GetWindowFromPoint(QPoint(300, 200)), nullptr);
    manager.SetView(nullptr);
    EXPECT_EQ(manager.ConvertPointWorldToClient(TqGePnt2d(25, 75), client), 0);
    manager.SetDocument(nullptr);
    EXPECT_EQ(manager.GetSelectionManager(), nullptr);
    EXPECT_EQ(manager.GetFeatureTracker(), nullptr);
}

}  // namespace
}  // namespace managertest
