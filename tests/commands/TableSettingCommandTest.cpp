/*
 * Tests the commands that edit the colour, line width and line type tables through a dialog. A
 * substitute frame receives the dialog calls, changes the table handed to it and returns a
 * scripted answer; the document is then read to see whether the change was stored. The edits are
 * made on Cancel as well, so an unchanged document shows that the command dropped them. Each test
 * runs Cancel before OK, because the Cancel checks expect an untouched table and nothing to undo.
 */
#include "commands/framework/CommandManager.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "platform/MessageBox.h"
#include "tests/commands/ManagerFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace managertest {
namespace {

constexpr unsigned kIdColorTable = 34640;
constexpr unsigned kIdLineTypeTable = 34641;
constexpr unsigned kIdLineWidthTable = 34642;

// The main frame of ManagerTest whose table dialogs edit the table they are
// given as the test scripts it and answer OK or Cancel.
class TableFrame : public Frame {
public:
    int RunColorSettingDialog(ColorFeatureTable& table) override {
        ++dialogs;
        // Calling an empty std::function throws, so without a scripted edit the dialog just counts
        // itself and answers.
        if (editColors) {
            editColors(table);
        }
        return answer;
    }
    int RunLineWidthSettingDialog(LineWidthFeatureTable& table) override {
        ++dialogs;
        table.SetLineWidth(10, 0.5);
        return answer;
    }
    int RunLineTypeSettingDialog(LineTypeFeatureTable& table, const Draw2dDocument*, int& pitchMode,
                                 double& standardLineWidth) override {
        ++dialogs;
        LineTypeFeature dash;
        dash.SetLineType(16, QStringLiteral("Dash"), {2.0, 1.0});
        table.SetLineType(dash);
        // The mode and the width go back through reference parameters. A mode other than 0 and 1
        // lets the test tell a stored 1 from a plain copy.
        pitchMode = 5;
        standardLineWidth = 0.7;
        return answer;
    }
    std::function<void(ColorFeatureTable&)> editColors;
    int answer = platform::kIdOk;
    int dialogs = 0;
};

class TableSettingCommand : public ManagerTest {
protected:
    TableSettingCommand() {
        manager.SetNotifyTarget(&tableFrame);
        document.ClearUndoRedoHistory();
    }
    // tableFrame is destroyed before the base class is torn down, so the manager must be pointed
    // back at the base's frame first or it would keep a dangling pointer.
    ~TableSettingCommand() override { manager.SetNotifyTarget(&frame); }

    TableFrame tableFrame;
};

TEST_F(TableSettingCommand, ColorTableIsStoredAsOneUndoStepOnlyAfterOk) {
    const ColorRef before = document.GetColorFeatureTable()->GetColorRef(40);
    tableFrame.editColors = [](ColorFeatureTable& table) {
        table.SetColor(40, 0x123456);
        table.SetColor(41, 0x654321);
    };
    for (const int answer : {platform::kIdCancel, platform::kIdOk}) {
        SCOPED_TRACE(answer);
        tableFrame.answer = answer;
        manager.StartCommandById(kIdColorTable);
        // The command has already ended when the start call returns, whichever answer the dialog
        // gave.
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
        const bool stored = answer == platform::kIdOk;
        EXPECT_EQ(document.GetColorFeatureTable()->GetColorRef(40), stored ? 0x123456u : before);
        EXPECT_EQ(document.CanUndo(), stored);
    }
    EXPECT_EQ(tableFrame.dialogs, 2);
    // Both colours were changed in one dialog run, so a single undo must take back 40 and 41
    // together.
    document.Undo(1);
    EXPECT_EQ(document.GetColorFeatureTable()->GetColorRef(40), before);
    // The former value of 41 was not saved, so the check is only that the edited one is gone.
    EXPECT_NE(document.GetColorFeatureTable()->GetColorRef(41), 0x654321u);
}

TEST_F(TableSettingCommand, LineWidthTableIsStoredOnlyAfterOk) {
    const double before = document.GetLineWidthFeatureTable()->GetLineWidth(10);
    for (const int answer : {platform::kIdCancel, platform::kIdOk}) {
        SCOPED_TRACE(answer);
        tableFrame.answer = answer;
        manager.StartCommandById(kIdLineWidthTable);
        const bool stored = answer == platform::kIdOk;
        // The dialog sets width 10 to 0.5 on both passes; after Cancel the document must still
        // give the value read at the start.
        EXPECT_DOUBLE_EQ(document.GetLineWidthFeatureTable()->GetLineWidth(10),
                         stored ? 0.5 : before);
        EXPECT_EQ(document.CanUndo(), stored);
    }
}

TEST_F(TableSettingCommand, LineTypeTableAndPitchLinkAreStoredTogether) {
    tableFrame.answer = platform::kIdCancel;
    manager.StartCommandById(kIdLineTypeTable);
    EXPECT_FALSE(document.GetLineTypeFeatureTable()->IsExistLineTypeNo(16));
    // Also covers the pitch mode and standard width, which the dialog changed before answering
    // Cancel.
    EXPECT_FALSE(document.CanUndo());

    tableFrame.answer = platform::kIdOk;
    manager.StartCommandById(kIdLineTypeTable);
    EXPECT_TRUE(document.GetLineTypeFeatureTable()->IsExistLineTypeNo(16));
    EXPECT_EQ(document.GetLinkLineWidthOfFeature(), 1) << "any nonzero mode is stored as 1";
    EXPECT_DOUBLE_EQ(document.GetStandardLineWidth(), 0.7);
    document.Undo(1);
    EXPECT_FALSE(document.GetLineTypeFeatureTable()->IsExistLineTypeNo(16));
    EXPECT_EQ(document.GetLinkLineWidthOfFeature(), 0) << "one undo step for both";
}

}  // namespace
}  // namespace managertest
