// Adding papers and part drawings and deleting the active part drawing, as
// the menu starts them: each change is one undo step, a new drawing becomes
// the active one and is shown, and a part drawing goes on the paper the user
// is looking at.

#include "commands/modify/Drawing2dCommand.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace managertest {
namespace {

// The command as the registry makes it, keeping what Execute answered.
class ProbeCommand : public Drawing2dCommand {
public:
    // One class serves all three commands, so the identifier is what tells the probes apart.
    explicit ProbeCommand(const char* identifier) {
        SetIdentifier(QString::fromLatin1(identifier));
    }
    // Stays -1 until Execute runs; Run sets it back before each start.
    int result = -1;

protected:
    // Passes the answer on unchanged, so the manager acts on it as it would without the probe.
    int Execute(int index) override { return result = Drawing2dCommand::Execute(index); }
};

constexpr const char* kAddPaper = "Talwick.Settings.AddPaper";
constexpr const char* kAddDrawing = "Talwick.Settings.AddDrawing";
constexpr const char* kDeleteDrawing = "Talwick.Settings.DeleteActiveDrawing";

// Runs the drawing commands on a document whose one paper shows the part drawing "Shown". Tests
// set the frame's active view type and drawing, call Run, and compare its answer with the
// drawings, the layout order and the undo history. The helpers that prepare more data clear that
// history, so CanUndo afterwards speaks of the command alone.
class DrawingCommand : public ManagerTest {
public:
    // The class derives from ManagerTest only, so the language set-up is called by hand, and the
    // tear-down has to stay paired with it.
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    DrawingCommand() {
        // A layout placed before the paper's own one, so that "the own
        // layout's position" is neither the first nor the last.
        shownPart = document.AddPartDrawingFeature(QStringLiteral("Shown"));
        earlier = document.AddPartLayout(paper, shownPart, QString(), 0);
        document.ClearUndoRedoHistory();
    }
    // Starts the command; what its Execute answered. It never stays running.
    int Run(const char* identifier) {
        // A reference into the map: the first use of an identifier creates a null entry, and the
        // assignment below fills it. Later runs reuse the same probe instead of adding a second
        // one under that identifier.
        ProbeCommand*& probe = probes[identifier];
        if (probe == nullptr) {
            probe = static_cast<ProbeCommand*>(
                manager.AddCachedCommand(std::make_unique<ProbeCommand>(identifier)));
        }
        // Without the reset, a start that never reached Execute would report the answer of the run
        // before.
        probe->result = -1;
        manager.StartCommand(QString::fromLatin1(identifier));
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << identifier;
        return probe->result;
    }
    RecordId AddSecondPaper() {
        document.BeginUndoOperation();
        const RecordId id = document.AddPaperFeature(QString());
        document.EndUndoOperation();
        document.ClearUndoRedoHistory();
        return id;
    }
    DrawingFeatureBase* Drawing(RecordId id) const { return document.ChangeDrawingFeature(id); }
    // The drawings added after the fixture's.
    std::vector<DrawingFeatureBase*> Added(int before) const {
        std::vector<DrawingFeatureBase*> added;
        for (int i = before; i < document.GetDrawingFeatureCount(); ++i) {
            added.push_back(document.GetDrawingFeatureByIndex(i));
        }
        return added;
    }
    // The layouts of a paper that show other drawings, in layout order, with
    // the paper's own as 0.
    std::vector<RecordId> LayoutOrder(RecordId paperId) const {
        std::vector<RecordId> order;
        const DrawingFeatureBase* drawing = Drawing(paperId);
        // Every id in the list except the paper's own must name a layout held by the drawing,
        // because its drawing id is read without a check. The fixture's paper gives {shownPart,
        // 0}.
        for (const RecordId layoutId : drawing->GetPartLayoutOrderList()) {
            order.push_back(layoutId == drawing->GetSelfPartLayoutID()
                                ? 0
                                : drawing->GetPartLayoutByID(layoutId)->GetDrawingID());
        }
        return order;
    }
    // Gives a drawing some content, which is what makes the delete command ask first.
    RecordId AddLineTo(RecordId drawingId) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 1));
        line.SetLayerID(layer);
        document.BeginUndoOperation();
        const RecordId id = document.AddFeature(&line, drawingId, 1);
        document.EndUndoOperation();
        document.ClearUndoRedoHistory();
        return id;
    }

    // The manager owns the probes and these are plain pointers to them. The key is a std::string
    // so that identifiers match by their text and not by the address of the literal.
    std::map<std::string, ProbeCommand*> probes;
    RecordId shownPart = kNoRecord;
    RecordId earlier = kNoRecord;
};

TEST_F(DrawingCommand, AddPaperIsOneStepAndShowsTheNewPaper) {
    platform::MessageBoxRecorder boxes;
    const int before = document.GetDrawingFeatureCount();
    EXPECT_EQ(Run(kAddPaper), kExecuteEnd);
    const std::vector<DrawingFeatureBase*> added = Added(before);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(added[0]->IsPaperFeature());
    EXPECT_FALSE(added[0]->GetDrawingName().isEmpty()) << "the document names it";
    EXPECT_EQ(document.GetActiveDrawingID(), added[0]->GetDrawingID());
    // Compares pointers and length: the frame was told once, and of the very drawing that was
    // added.
    EXPECT_EQ(frame.newDrawings, added);
    EXPECT_TRUE(boxes.boxes.isEmpty());

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetDrawingFeatureCount(), before);
    EXPECT_EQ(document.GetPaperFeatureCount(), 1);
    EXPECT_FALSE(document.CanUndo()) << "one step";
}

TEST_F(DrawingCommand, WithOnePaperAPartDrawingGoesOnItWhateverTheActiveTab) {
    platform::MessageBoxRecorder boxes;
    // Another document's paper in front must not matter either.
    Draw2dDocument other;
    // With a single paper there is only one place for the drawing, so each of these views must
    // lead to the same result, even one that names a paper of another document.
    const struct {
        int viewType;
        DrawingFeatureBase* drawing;
        const char* name;
    } tabs[] = {
        {-1, nullptr, "no tab"},
        {kViewTypePartDrawing, Drawing(shownPart), "part drawing tab"},
        {kViewTypeDrawingTable, nullptr, "drawing table"},
        {kViewTypePaper, other.GetPaperFeature(0), "another document's paper"},
    };
    const std::vector<RecordId> order = LayoutOrder(paper);
    ASSERT_EQ(order, (std::vector<RecordId>{shownPart, 0}));
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.name);
        frame.activeViewType = tab.viewType;
        frame.activeViewDrawing = tab.drawing;
        // The frame collects across rounds, so the list is emptied for the comparison with this
        // round's drawing.
        frame.newDrawings.clear();
        const int before = document.GetDrawingFeatureCount();

        EXPECT_EQ(Run(kAddDrawing), kExecuteEnd);
        const std::vector<DrawingFeatureBase*> added = Added(before);
        ASSERT_EQ(added.size(), 1u);
        // The id is kept because after the undo the drawing is looked up by it and must be gone.
        const RecordId part = added[0]->GetDrawingID();
        EXPECT_TRUE(added[0]->IsPartFeature());
        // Shown where the paper's own layout was; that one moves down.
        EXPECT_EQ(LayoutOrder(paper), (std::vector<RecordId>{shownPart, part, 0}));
        // The new part drawing becomes active, not the paper it was placed on.
        EXPECT_EQ(document.GetActiveDrawingID(), part);
        EXPECT_EQ(frame.newDrawings, added);

        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(document.GetDrawingFeatureCount(), before);
        EXPECT_EQ(Drawing(part), nullptr);
        EXPECT_EQ(LayoutOrder(paper), order) << "the layout goes in the same step";
        EXPECT_FALSE(document.CanUndo());
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(DrawingCommand, WithSeveralPapersThePaperOfTheActiveTabTakesIt) {
    const RecordId second = AddSecondPaper();
    frame.activeViewType = kViewTypePaper;
    frame.activeViewDrawing = Drawing(second);
    const int before = document.GetDrawingFeatureCount();
    EXPECT_EQ(Run(kAddDrawing), kExecuteEnd);
    const std::vector<DrawingFeatureBase*> added = Added(before);
    ASSERT_EQ(added.size(), 1u);
    // The second paper held only its own layout, so the new one comes before it: {new, 0}. The
    // first paper keeps the order it had.
    EXPECT_EQ(LayoutOrder(second), (std::vector<RecordId>{added[0]->GetDrawingID(), 0}));
    EXPECT_EQ(LayoutOrder(paper), (std::vector<RecordId>{shownPart, 0}));
}

TEST_F(DrawingCommand, WithSeveralPapersAndNoPaperTabTheUserIsToldAndNothingIsAdded) {
    AddSecondPaper();
    // None of these views says which of the two papers is meant, so the command must refuse
    // instead of picking one.
    const struct {
        int viewType;
        DrawingFeatureBase* drawing;
        const char* name;
    } tabs[] = {
        {kViewTypePartDrawing, Drawing(shownPart), "part drawing tab"},
        {kViewTypeDrawingTable, nullptr, "drawing table"},
        {kViewTypeLayerTable, nullptr, "layer table"},
        {-1, nullptr, "no tab"},
    };
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.name);
        // Made anew for each tab, so the single expected message belongs to this round.
        platform::MessageBoxRecorder boxes;
        frame.activeViewType = tab.viewType;
        frame.activeViewDrawing = tab.drawing;
        const int before = document.GetDrawingFeatureCount();
        EXPECT_EQ(Run(kAddDrawing), kExecuteRejected);
        EXPECT_EQ(boxes.Texts(), QStringList{LoadResString(10131)});
        EXPECT_EQ(document.GetDrawingFeatureCount(), before);
        EXPECT_FALSE(document.CanUndo());
        EXPECT_TRUE(frame.newDrawings.empty());
    }
}

TEST_F(DrawingCommand, APaperThatCannotTakeTheLayoutAddsNothing) {
    // The tab claims a paper, but it is not one of this document's: a part
    // drawing added anyway would be shown on no paper.
    AddSecondPaper();
    Draw2dDocument other;
    const struct {
        DrawingFeatureBase* drawing;
        const char* name;
    } papers[] = {
        {other.GetPaperFeature(0), "another document's paper"},
        {nullptr, "no drawing"},
        {Drawing(shownPart), "a part drawing"},
    };
    // The view type passes as a paper here and only the drawing is unfit, hence a different
    // message from the one shown when no paper tab is active.
    for (const auto& tab : papers) {
        SCOPED_TRACE(tab.name);
        platform::MessageBoxRecorder boxes;
        frame.activeViewType = kViewTypePaper;
        frame.activeViewDrawing = tab.drawing;
        const int before = document.GetDrawingFeatureCount();
        EXPECT_EQ(Run(kAddDrawing), kExecuteRejected);
        EXPECT_EQ(boxes.Texts(), QStringList{LoadResString(10136)});
        EXPECT_EQ(document.GetDrawingFeatureCount(), before);
        // Also rules out a part drawing that was added and taken back but left a step in the
        // history.
        EXPECT_FALSE(document.CanUndo());
        EXPECT_TRUE(frame.newDrawings.empty());
    }
}

TEST_F(DrawingCommand, DeletingAPartDrawingWithFeaturesAsksOnceWithNoPreselected) {
    const RecordId line = AddLineTo(shownPart);
    frame.activeViewType = kViewTypePartDrawing;
    frame.activeViewDrawing = Drawing(shownPart);
    {
        // Answers No to each box. The block ends this recorder before the one that answers Yes is
        // set up.
        platform::MessageBoxRecorder boxes(platform::kIdNo);
        EXPECT_EQ(Run(kDeleteDrawing), kExecuteRejected);
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].text, LoadResString(10997).arg(QStringLiteral("Shown")));
        EXPECT_EQ(boxes.boxes[0].Buttons(), platform::mb::kYesNo);
        EXPECT_EQ(boxes.boxes[0].Icon(), platform::mb::kIconWarning);
        // No is preselected, so confirming the box without choosing keeps the drawing.
        EXPECT_EQ(boxes.boxes[0].DefaultAnswer(), platform::kIdNo);
        EXPECT_NE(Drawing(shownPart), nullptr);
        // A refused question leaves no empty undo step behind.
        EXPECT_FALSE(document.CanUndo());
    }
    platform::MessageBoxRecorder boxes(platform::kIdYes);
    EXPECT_EQ(Run(kDeleteDrawing), kExecuteEnd);
    EXPECT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(Drawing(shownPart), nullptr);
    // The layout on the paper goes with the drawing it showed; otherwise the paper would refer to
    // a drawing that no longer exists.
    EXPECT_EQ(document.IsPartLayoutExists(earlier), 0);
    // One step brings back the drawing, its feature and its layout.
    ASSERT_TRUE(document.Undo());
    EXPECT_NE(Drawing(shownPart), nullptr);
    EXPECT_EQ(document.IsDeletedFeature(line), 0);
    EXPECT_EQ(document.IsPartLayoutExists(earlier), 1);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(DrawingCommand, DeleteTakesOnlyAPartDrawingOfTheActiveTab) {
    platform::MessageBoxRecorder boxes(platform::kIdYes);
    // An empty part drawing goes without asking.
    frame.activeViewType = kViewTypePartDrawing;
    frame.activeViewDrawing = Drawing(shownPart);
    EXPECT_EQ(Run(kDeleteDrawing), kExecuteEnd);
    EXPECT_EQ(Drawing(shownPart), nullptr);
    EXPECT_TRUE(boxes.boxes.isEmpty());

    // A paper is never deleted here, not even one of several.
    const RecordId second = AddSecondPaper();
    frame.activeViewType = kViewTypePaper;
    frame.activeViewDrawing = Drawing(second);
    const int before = document.GetDrawingFeatureCount();
    // Two papers exist at this point, so the refusal is not about keeping the last one.
    EXPECT_EQ(Run(kDeleteDrawing), kExecuteRejected);
    EXPECT_EQ(document.GetDrawingFeatureCount(), before);

    // Without a drawing view there is nothing to delete.
    frame.activeViewType = kViewTypeDrawingTable;
    frame.activeViewDrawing = nullptr;
    // Has a result of its own, apart from the rejection a paper gets.
    EXPECT_EQ(Run(kDeleteDrawing), Drawing2dCommand::kExecuteNoDrawingView);
    EXPECT_EQ(document.GetDrawingFeatureCount(), before);
    // Covers all three runs: the recorder would have answered Yes, so an unexpected question shows
    // up here as a recorded box.
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

}  // namespace
}  // namespace managertest
