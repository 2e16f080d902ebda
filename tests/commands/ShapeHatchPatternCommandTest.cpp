// The shape hatch pattern command and the pattern table command as the user
// reaches them: features preselected, the base point and the grid typed,
// the pattern confirmed in its dialog and stored as one undo step, and the
// table's run bracketed in one undo step.

#include "commands/annotation/HatchPattern2dCommand.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

#include <functional>

namespace managertest {
namespace {

constexpr unsigned kIdPatternTable = 34665;
// Not started by these tests; it is the command expected to be posted when the table dialog
// answers 100.
constexpr unsigned kIdHatchSetting = 34637;
constexpr unsigned kIdShapePattern = 33574;

// The main frame whose pattern dialogs answer as the test scripts them.
class PatternFrame : public Frame {
public:
    // Plays the user in the pattern dialog: notes what the command offered, optionally changes the
    // name in the command's own pattern, and answers with shapeAnswer.
    int RunShapeHatchPatternDialog(Draw2dDocument*, ShapeHatchPattern& pattern,
                                   const QStringList& otherNames) override {
        // Copied before the rename, so shown keeps the name the command proposed even when the
        // dialog hands back another.
        shown = pattern;
        names = otherNames;
        if (rename != nullptr) {
            pattern.SetPatternName(QString::fromLatin1(rename));
        }
        return shapeAnswer;
    }
    // The edits run before the answer is returned, so the document has changed even when the
    // answer is Cancel. That is how the undo test gets a cancelled run with changes in it.
    int RunHatchPatternTableDialog(Draw2dDocument* document, RecordId,
                                   unsigned& commandToPost) override {
        if (editTable) {
            editTable(*document);
        }
        commandToPost = tablePost;
        return tableAnswer;
    }
    // Records the id without starting anything, so a test can check the follow-up command and
    // still find no command active.
    int PostCommand(unsigned id) override {
        posted.push_back(id);
        return 1;
    }
    ShapeHatchPattern shown;
    QStringList names;
    // Null leaves the typed name as it is.
    const char* rename = nullptr;
    int shapeAnswer = platform::kIdOk;
    std::function<void(Draw2dDocument&)> editTable;
    // 0 asks for no follow-up command.
    unsigned tablePost = 0;
    int tableAnswer = platform::kIdOk;
    std::vector<unsigned> posted;
};

class ShapePatternCommand : public ManagerTest {
public:
    // gtest looks these two statics up on the fixture class, so the language setup is forwarded
    // here while the class itself derives from ManagerTest.
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    ShapePatternCommand() {
        manager.SetNotifyTarget(&patternFrame);
        line = AddLine(10, 10, 20, 10);
        Circle2dFeature ring(TqGePnt2d(15, 15), 2.0);
        ring.SetLayerID(layer);
        circle = AddToPaper(ring);
        // Drops the steps made by the setup, so a later CanUndo speaks for the command under test
        // alone.
        document.ClearUndoRedoHistory();
    }
    // patternFrame is destroyed before the base class and its manager, so the manager is pointed
    // back at the base's frame while both still exist.
    ~ShapePatternCommand() override { manager.SetNotifyTarget(&frame); }

    // Mode 0 replaces the selection, so picks from an earlier run do not carry over. A failed
    // ASSERT leaves this helper but not the test that called it.
    void Select(const std::vector<FeatureLayout>& features) {
        ASSERT_EQ(manager.ApplyPickToSelection(&document, features, 0, TqArrayOfGePnt2d(), 0), 1);
    }
    // Base (10, 10), spacings 12 and 8 at 0 and 90 degrees, then the name.
    void Run(const char* name) {
        Select({FeatureLayout(line, kNoRecord), FeatureLayout(circle, kNoRecord)});
        ASSERT_TRUE(manager.StartCommandById(kIdShapePattern));
        ASSERT_NE(dynamic_cast<HatchPattern2dCommand*>(manager.GetActiveCommand()), nullptr);
        // Each spacing is followed by its own angle: 12 goes with 0 and 8 with 90. The order has
        // to match the command's prompts, because each entry answers whichever one is current.
        for (const char* typed : {"10, 10", "12", "0", "8", "90"}) {
            ASSERT_EQ(Type(typed), 1) << typed;
        }
        TypeName(name);
    }
    // The name as the command bar's text row hands it over.
    void TypeName(const char* name) {
        const CommandBase* command = manager.GetActiveCommand();
        ASSERT_NE(command, nullptr);
        const auto* current = dynamic_cast<const TextParameterItem*>(
            command->GetCurrentItem(HatchPattern2dCommand::kName));
        ASSERT_NE(current, nullptr);
        // Starts from a copy of the command's current item, so its other fields stay as the
        // command set them and just the text changes.
        TextParameterItem item = *current;
        item.SetText(QString::fromLatin1(name));
        manager.SetTextParameter(HatchPattern2dCommand::kName, item, true);
    }
    const HatchPatternTable& Table() const { return *document.GetHatchPatternTable(); }

    PatternFrame patternFrame;
    RecordId line = kNoRecord;
    RecordId circle = kNoRecord;
};

TEST_F(ShapePatternCommand, PickedFeaturesBecomeATileAboutTheBasePoint) {
    Run("Tiles");
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(patternFrame.shown.GetPatternName(), QStringLiteral("Tiles"));
    ASSERT_EQ(Table().GetHatchPatternCount(), 1);
    const auto* stored = dynamic_cast<const ShapeHatchPattern*>(Table().GetHatchPatternByIndex(0));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetPatternName(), QStringLiteral("Tiles"));
    EXPECT_DOUBLE_EQ(stored->GetSpace1(), 12.0);
    EXPECT_DOUBLE_EQ(stored->GetSpace2(), 8.0);
    EXPECT_DOUBLE_EQ(stored->GetAngle1(), 0.0);
    EXPECT_DOUBLE_EQ(stored->GetAngle2(), 90.0);
    ASSERT_EQ(stored->GetFeatureCount(), 2);
    const Line2dFeature* tileLine = nullptr;
    const Circle2dFeature* tileCircle = nullptr;
    // The pattern's feature order is not assumed; each feature is told apart by its class.
    for (int i = 0; i < stored->GetFeatureCount(); ++i) {
        if (const auto* found = dynamic_cast<const Line2dFeature*>(&stored->GetFeature(i))) {
            tileLine = found;
        } else {
            tileCircle = dynamic_cast<const Circle2dFeature*>(&stored->GetFeature(i));
        }
    }
    ASSERT_NE(tileLine, nullptr);
    ASSERT_NE(tileCircle, nullptr);
    // Tile coordinates are relative to the base point (10, 10): the line from (10, 10) to (20, 10)
    // becomes (0, 0) to (10, 0), and the circle's centre (15, 15) becomes (5, 5).
    EXPECT_NEAR(tileLine->GetStartPoint().Distance(TqGePnt2d(0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(tileLine->GetEndPoint().Distance(TqGePnt2d(10, 0)), 0.0, 1e-9);
    EXPECT_NEAR(tileCircle->GetCenterPoint().Distance(TqGePnt2d(5, 5)), 0.0, 1e-9);
    // Once the pattern is stored, the command asks for the pattern table to be opened.
    EXPECT_EQ(patternFrame.posted, std::vector<unsigned>{kIdPatternTable});

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Table().GetHatchPatternCount(), 0);
    EXPECT_FALSE(document.CanUndo()) << "one step";
}

TEST_F(ShapePatternCommand, AConfirmedTakenNameReplacesThatPatternAndCancelStoresNothing) {
    LineHatchPattern old;
    old.SetPatternName(QStringLiteral("Tiles"));
    old.AddLineItem(LineHatchPatternLineItem());
    const RecordId id = document.AddHatchPattern(old);
    // Adding the old pattern must not count as an undo step, or the CanUndo check after Cancel
    // would fail.
    document.ClearUndoRedoHistory();

    patternFrame.shapeAnswer = platform::kIdCancel;
    // The dialog answers Cancel: the table keeps its one pattern, no undo step appears and no
    // follow-up is posted. The dialog was still told which names are taken.
    Run("New");
    EXPECT_EQ(Table().GetHatchPatternCount(), 1);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_TRUE(patternFrame.posted.empty());
    EXPECT_EQ(patternFrame.names, QStringList{QStringLiteral("Tiles")});
    // Ends whatever the cancelled dialog may have left running, so the next Run starts from a new
    // command.
    manager.CancelAllCommands();

    patternFrame.shapeAnswer = platform::kIdOk;
    // The typed name New is free; the clash arises in the dialog. TILES matches Tiles without
    // regard to case, so the old entry is replaced under its id and takes the new spelling.
    patternFrame.rename = "TILES";
    Run("New");
    ASSERT_EQ(Table().GetHatchPatternCount(), 1);
    const HatchPatternBase* replaced = Table().GetHatchPattern(id);
    ASSERT_NE(replaced, nullptr) << "the same id";
    EXPECT_TRUE(replaced->IsShapeHatchPattern());
    EXPECT_EQ(replaced->GetPatternName(), QStringLiteral("TILES"));
    ASSERT_TRUE(document.Undo());
    ASSERT_NE(Table().GetHatchPattern(id), nullptr);
    EXPECT_FALSE(Table().GetHatchPattern(id)->IsShapeHatchPattern()) << "the line pattern back";
}

// One line lies on the paper and the other in a part drawing placed on it, picked through its
// layout. The mix ends in a single message and nothing stored.
TEST_F(ShapePatternCommand, FeaturesOfTwoDrawingsAreRefused) {
    platform::MessageBoxRecorder boxes;
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PartDrawingLayout placed;
    placed.SetPaperID(paper);
    placed.SetDrawingID(part);
    placed.SetOrigin(TqGePnt2d(50, 50));
    const RecordId layout = document.AddPartLayout(placed);
    ASSERT_NE(layout, kNoRecord);
    Line2dFeature local;
    local.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    local.SetLayerID(layer);
    const RecordId inPart = document.AddFeature(&local, part, 1);
    document.ClearUndoRedoHistory();

    Select({FeatureLayout(line, kNoRecord), FeatureLayout(inPart, layout)});
    ASSERT_TRUE(manager.StartCommandById(kIdShapePattern));
    // Unlike in Run, the results of Type are not checked; the test looks at the message and the
    // table at the end.
    for (const char* typed : {"10, 10", "12", "0", "8", "90"}) {
        Type(typed);
    }
    TypeName("Mixed");
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, LoadResString(11033));
    EXPECT_EQ(Table().GetHatchPatternCount(), 0);
}

TEST_F(ShapePatternCommand, AFeatureDeletedAfterPickingIsLeftOut) {
    Select({FeatureLayout(line, kNoRecord), FeatureLayout(circle, kNoRecord)});
    ASSERT_TRUE(manager.StartCommandById(kIdShapePattern));
    for (const char* typed : {"10, 10", "12", "0", "8", "90"}) {
        ASSERT_EQ(Type(typed), 1) << typed;
    }
    // The line disappears after it was picked but before the name arrives. Two features were
    // selected and one is stored, so a pick that no longer resolves is skipped and the pattern is
    // still made.
    document.BeginUndoOperation();
    ASSERT_TRUE(document.DeleteFeature(line));
    document.EndUndoOperation();
    TypeName("Rings");
    ASSERT_EQ(Table().GetHatchPatternCount(), 1);
    const auto* stored = dynamic_cast<const ShapeHatchPattern*>(Table().GetHatchPatternByIndex(0));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetFeatureCount(), 1);
    EXPECT_NE(dynamic_cast<const Circle2dFeature*>(&stored->GetFeature(0)), nullptr);
}

TEST_F(ShapePatternCommand, ThePatternTableRunIsOneUndoStepWhateverItsAnswer) {
    // The name uses the current count, so successive runs make Made 0, Made 1 and Made 2. The
    // second add repeats the name just used, so each run grows the table by one.
    patternFrame.editTable = [](Draw2dDocument& edited) {
        LineHatchPattern made;
        made.SetPatternName(
            QStringLiteral("Made %1").arg(edited.GetHatchPatternTable()->GetHatchPatternCount()));
        made.AddLineItem(LineHatchPatternLineItem());
        edited.AddHatchPattern(made);
        edited.AddHatchPattern(made);  // refused: the name is taken
    };
    // Cancel posts nothing, 100 posts the hatch setting command although the dialog named none,
    // and OK posts the command the dialog named.
    const struct {
        int answer;
        unsigned post;
        std::vector<unsigned> posted;
    } cases[] = {
        {platform::kIdCancel, 0, {}},
        {100, 0, {kIdHatchSetting}},
        {platform::kIdOk, kIdShapePattern, {kIdShapePattern}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        patternFrame.posted.clear();
        patternFrame.tableAnswer = c.answer;
        patternFrame.tablePost = c.post;
        // Removes the step the previous round redid, so CanUndo after one Undo shows that this run
        // made a single step.
        document.ClearUndoRedoHistory();
        const int before = Table().GetHatchPatternCount();
        ASSERT_TRUE(manager.StartCommandById(kIdPatternTable));
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
        EXPECT_EQ(Table().GetHatchPatternCount(), before + 1) << "kept on Cancel too";
        EXPECT_EQ(patternFrame.posted, c.posted);
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(Table().GetHatchPatternCount(), before);
        EXPECT_FALSE(document.CanUndo());
        // Puts the pattern back, so the next round starts with one more entry and its made name is
        // new.
        ASSERT_TRUE(document.Redo());
    }
}

}  // namespace
}  // namespace managertest
