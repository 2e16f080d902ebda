// The draw setting and grid commands driven through the manager, with a
// main frame whose dialogs answer as the test scripts them.

#include "commands/framework/CommandManager.h"
#include "core/vivoru/settings/GridSetting.h"
#include "platform/MessageBox.h"
#include "tests/commands/ManagerFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace managertest {
namespace {

// Drives the draw setting, the grid dialog, the show-grid toggle and the two grid picks by command
// id and checks what reaches the document. SettingFrame replaces the fixture's frame as the
// manager's notify target: it records what each dialog was offered and answers from a script, so a
// test fills the script before it starts the command. A pick begun in the grid dialog leaves that
// dialog, runs as a command fed by typed coordinates and then opens the dialog again. Set-up steps
// are cleared from the undo history, because the tests count the steps that remain.
constexpr unsigned kIdDrawSetting = 34643;
constexpr unsigned kIdGridSetting = 34638;
constexpr unsigned kIdShowGrid = 34639;
constexpr unsigned kIdGridOrigin = 34669;
constexpr unsigned kIdGridRange = 34670;

// The main frame whose draw and grid dialogs show what they were given and
// answer with the next scripted step.
class SettingFrame : public Frame {
public:
    int RunDrawSettingDialog(DrawSettingValues& values) override {
        // Copied before editDraw runs, so shownDraw holds what the command offered and not the
        // scripted edits.
        shownDraw.push_back(values);
        if (editDraw) {
            editDraw(values);
        }
        return drawAnswer;
    }
    int RunGridSettingDialog(GridSetting& setting, const QString& name,
                             const ColorFeatureTable* table) override {
        shownGrids.push_back(setting);
        drawingNames.push_back(name);
        tables.push_back(table);
        // An opening beyond the script is answered with Cancel, so a dialog reopened too often
        // ends the command, and the extra entry in shownGrids gives it away.
        if (gridSteps.empty()) {
            return platform::kIdCancel;
        }
        // The step is copied because erasing the front element destroys the stored function before
        // it is called.
        const auto step = gridSteps.front();
        gridSteps.erase(gridSteps.begin());
        return step(setting);
    }
    // Runs whatever drawAnswer is, so a cancelled dialog comes back with edited values that the
    // command has to drop.
    std::function<void(DrawSettingValues&)> editDraw;
    int drawAnswer = platform::kIdOk;
    std::vector<DrawSettingValues> shownDraw;
    std::vector<std::function<int(GridSetting&)>> gridSteps;
    std::vector<GridSetting> shownGrids;
    std::vector<QString> drawingNames;
    std::vector<const ColorFeatureTable*> tables;
};

class SettingCommand : public ManagerTest {
protected:
    SettingCommand() {
        manager.SetNotifyTarget(&settingFrame);
        document.ClearUndoRedoHistory();
    }
    // settingFrame is destroyed before the inherited part of the fixture, so the manager is
    // pointed back at the fixture's frame first.
    ~SettingCommand() override { manager.SetNotifyTarget(&frame); }

    // Reads the active drawing, whereas SetGrid writes to the paper; the two speak of the same
    // grid only while the paper is active.
    const GridSetting& Grid() const {
        return *document.GetActiveDrawingFeature()->GetGridSetting();
    }
    void SetGrid(const GridSetting& grid) {
        document.SetDrawingGridSetting(paper, grid, 1);
        document.ClearUndoRedoHistory();
    }
    // Counts by undoing everything, so afterwards the document is back where the history was last
    // cleared. Check the changed values before calling it.
    int UndoSteps() {
        int steps = 0;
        while (document.CanUndo()) {
            document.Undo(1);
            ++steps;
        }
        return steps;
    }

    SettingFrame settingFrame;
};

TEST_F(SettingCommand, DrawSettingsAreStoredTogetherAfterOkOnly) {
    DocumentValues values = document.GetDocumentValues();
    values.angleUnitFormat = 0;
    values.anglePrecision = 8;
    values.distancePrecision = 8;
    ASSERT_EQ(document.SetDocumentValues(values), 1);
    document.ClearUndoRedoHistory();
    settingFrame.editDraw = [](CommandNotifyTarget::DrawSettingValues& v) {
        v.paperLineWidthDisplayMode = 1;
        v.partLinePitchDisplayMode = 2;
        v.lineCapMode = 2;
        v.lineJoinMode = 1;
        v.lengthUnitFormat = 2;
        v.distPrecision = 4;
        // Set one by one, the new format would be refused against the old
        // precision.
        v.angleUnitFormat = 1;
        v.anglePrecision = 6;
    };
    settingFrame.drawAnswer = platform::kIdCancel;
    manager.StartCommandById(kIdDrawSetting);
    EXPECT_EQ(document.GetDocumentValues(), values);
    EXPECT_FALSE(document.CanUndo());

    settingFrame.drawAnswer = platform::kIdOk;
    manager.StartCommandById(kIdDrawSetting);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    ASSERT_EQ(settingFrame.shownDraw.size(), 2u);
    // The second opening offers 0, 8 and 8 again: the edits made before Cancel were not carried
    // over.
    EXPECT_EQ(settingFrame.shownDraw[1].angleUnitFormat, 0);
    EXPECT_EQ(settingFrame.shownDraw[1].anglePrecision, 8);
    EXPECT_EQ(settingFrame.shownDraw[1].distPrecision, 8);
    const DocumentValues& stored = document.GetDocumentValues();
    EXPECT_EQ(stored.paperLineWidthDisplayMode, 1);
    EXPECT_EQ(stored.partLinePitchDisplayMode, 2);
    EXPECT_EQ(stored.lineCapMode, 2);
    EXPECT_EQ(stored.lineJoinMode, 1);
    EXPECT_EQ(stored.lengthUnitFormat, 2);
    EXPECT_EQ(stored.distancePrecision, 4);
    EXPECT_EQ(stored.angleUnitFormat, 1);
    EXPECT_EQ(stored.anglePrecision, 6);
    EXPECT_EQ(UndoSteps(), 1);
    // Holds because UndoSteps has just undone the single step; all the settings go back together.
    EXPECT_EQ(document.GetDocumentValues(), values);
}

TEST_F(SettingCommand, ShowGridTogglesInOneStepEach) {
    const int before = Grid().IsShowGrid();
    manager.StartCommandById(kIdShowGrid);
    EXPECT_NE(Grid().IsShowGrid(), before);
    manager.StartCommandById(kIdShowGrid);
    EXPECT_EQ(Grid().IsShowGrid(), before);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(SettingCommand, RangePickedAloneIsNormalisedAndTheGridShowsAgain) {
    GridSetting shown;
    shown.ShowGrid(1);
    SetGrid(shown);
    ASSERT_TRUE(manager.StartNestedCommandById(kIdGridRange));
    EXPECT_EQ(Grid().IsShowGrid(), 0) << "hidden while the user picks";
    // The first corner is the larger in both directions, so the minimum (0, 5) must come from the
    // second point and the maximum (10, 20) from the first.
    Type("10,20");
    Type("0,5");
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(Grid().IsShowGrid(), 1);
    EXPECT_EQ(Grid().GetMinGridPnt(), TqGePnt2d(0.0, 5.0));
    EXPECT_EQ(Grid().GetMaxGridPnt(), TqGePnt2d(10.0, 20.0));
    EXPECT_EQ(Grid().GetGridAllWindow(), 0);
    EXPECT_EQ(UndoSteps(), 3) << "hidden, the range, shown again";
}

TEST_F(SettingCommand, OriginPickedFromTheDialogReopensItAndOkStoresEverything) {
    SetGrid(GridSetting());
    // The first opening changes the count and asks for a pick, the second accepts without touching
    // anything. Whatever is stored at the end was therefore carried across the pick.
    settingFrame.gridSteps = {
        [](GridSetting& s) {
            s.SetNGridCount(7);
            return CommandNotifyTarget::kGridDialogPickOrigin;
        },
        [](GridSetting&) { return static_cast<int>(platform::kIdOk); },
    };
    manager.StartCommandById(kIdGridSetting);
    // The dialog has closed and the origin pick is now the active command; the typed point ends it
    // and brings the dialog back within the same call.
    ASSERT_NE(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("Talwick.Settings.GridOrigin"));
    Type("30,40");
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    ASSERT_EQ(settingFrame.shownGrids.size(), 2u);
    EXPECT_EQ(settingFrame.shownGrids[1].GetOrigin(), TqGePnt2d(30.0, 40.0))
        << "the reopened dialog shows the picked origin";
    EXPECT_EQ(settingFrame.shownGrids[1].GetNGridCount(), 7) << "and keeps the edited values";
    EXPECT_EQ(settingFrame.drawingNames[0], document.GetActiveDrawingFeature()->GetDrawingName());
    EXPECT_EQ(settingFrame.tables[0], document.GetColorFeatureTable());
    EXPECT_EQ(Grid().GetOrigin(), TqGePnt2d(30.0, 40.0));
    EXPECT_EQ(Grid().GetNGridCount(), 7);
    EXPECT_EQ(UndoSteps(), 1) << "a hidden grid is neither hidden nor shown";
}

TEST_F(SettingCommand, CancelAfterARangePickKeepsTheGrid) {
    GridSetting before;
    before.ShowGrid(1);
    SetGrid(before);
    settingFrame.gridSteps = {
        [](GridSetting&) { return CommandNotifyTarget::kGridDialogPickRange; },
        [](GridSetting&) { return static_cast<int>(platform::kIdCancel); },
    };
    manager.StartCommandById(kIdGridSetting);
    Type("10,20");
    Type("0,5");
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    ASSERT_EQ(settingFrame.shownGrids.size(), 2u);
    EXPECT_EQ(settingFrame.shownGrids[1].GetMinGridPnt(), TqGePnt2d(0.0, 5.0));
    EXPECT_EQ(settingFrame.shownGrids[1].GetGridAllWindow(), 0);
    // Compares the whole setting, so neither the picked range nor a grid left hidden by the pick
    // would pass.
    EXPECT_EQ(Grid(), before);
}

TEST_F(SettingCommand, PicksRefuseToStartWithoutADocument) {
    manager.SetDocument(nullptr);
    EXPECT_FALSE(manager.StartNestedCommandById(kIdGridOrigin));
    EXPECT_FALSE(manager.StartCommandById(kIdGridSetting));
    // The grid command gave up before opening its dialog, not after.
    EXPECT_TRUE(settingFrame.shownGrids.empty());
    manager.SetDocument(&document);
}

}  // namespace
}  // namespace managertest
