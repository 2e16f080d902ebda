/*
 * Checks the command that edits a document's feature settings and their styles through a dialog.
 * The fixture makes a scripted frame the manager's notify target, so starting the command hands
 * the edit data to a test lambda instead of a window. What the lambda leaves in that data is then
 * looked for in the document and its undo history. The last test needs no dialog and checks the
 * choice of start page directly.
 */
#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureSettingEdit.h"
#include "commands/modify/FeatureSettingCommand.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/GeneralFeatureSettingStyles.h"
#include "core/vivoru/settings/TextSetting.h"
#include "platform/MessageBox.h"
#include "tests/commands/ManagerFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace managertest {
namespace {

constexpr unsigned kIdBasicShapeSetting = 34631;

// The main frame of ManagerTest whose feature-setting dialog edits what it
// is given as the test scripts it and answers OK or Cancel.
class FeatureSettingFrame : public Frame {
public:
    // The start page is recorded before the answer is looked at, so a cancelled run reports it
    // too; the change runs only for OK.
    int RunFeatureSettingDialog(Draw2dDocument*, FeatureSettingEdit& edit) override {
        startKind = edit.startPageKind;
        if (answer == platform::kIdOk && change) {
            change(edit);
        }
        return answer;
    }
    int GetLastSettingPageKind() const override { return lastPageKind; }

    std::function<void(FeatureSettingEdit&)> change;
    int answer = platform::kIdOk;
    int startKind = -1;
    int lastPageKind = 0;
};

class FeatureSettingCommandTest : public ManagerTest {
protected:
    FeatureSettingCommandTest() {
        manager.SetNotifyTarget(&settingFrame);
        document.SetCurrentColorNo(3);
        // Setting the colour may itself be undoable, so the history is emptied to let CanUndo
        // speak for the command alone.
        document.ClearUndoRedoHistory();
    }
    // The member frame is destroyed before the base fixture, so the manager must be pointed back
    // at the base's frame first.
    ~FeatureSettingCommandTest() override { manager.SetNotifyTarget(&frame); }

    FeatureSettingFrame settingFrame;
};

TEST_F(FeatureSettingCommandTest, OkStoresTheSettingsAndStylesAsOneUndoStepCancelNothing) {
    settingFrame.change = [](FeatureSettingEdit& edit) {
        static_cast<GeneralFeatureSetting&>(*edit.settings[0]).SetColorNo(6);
        GeneralFeatureSetting wide;
        wide.SetLineWidthNo(5);
        edit.styles[0]->SetSettingStyle(QStringLiteral("Wide"), &wide);
        // A kind the dialog could not edit comes back null and stays.
        edit.settings[2].reset();
    };
    // Cancel has to come first: after OK the colour would already be 6 and an undo step would
    // exist.
    for (const int answer : {platform::kIdCancel, platform::kIdOk}) {
        SCOPED_TRACE(answer);
        settingFrame.answer = answer;
        manager.StartCommandById(kIdBasicShapeSetting);
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
        const bool stored = answer == platform::kIdOk;
        EXPECT_EQ(document.GetCurrentColorNo(), stored ? 6 : 3);
        EXPECT_EQ(document.GetGeneralFeatureSettingStyles()->GetSettingStyleCount(),
                  stored ? 1 : 0);
        EXPECT_EQ(document.CanUndo(), stored);
        EXPECT_NE(document.GetTextSetting(), nullptr);
    }
    EXPECT_EQ(settingFrame.startKind, 12);
    // A single undo must take the colour from 6 back to 3 and the style count from 1 to 0.
    document.Undo(1);
    EXPECT_EQ(document.GetCurrentColorNo(), 3);
    EXPECT_EQ(document.GetGeneralFeatureSettingStyles()->GetSettingStyleCount(), 0)
        << "one undo step for both";
}

TEST_F(FeatureSettingCommandTest, ACurrentStyleBecomesTheCurrentSetting) {
    settingFrame.change = [](FeatureSettingEdit& edit) {
        GeneralFeatureSetting wide;
        wide.SetLineWidthNo(5);
        edit.styles[0]->SetSettingStyle(QStringLiteral("Wide"), &wide);
        // The current setting itself is left alone here, so width 5 can reach the document only
        // through the style made current.
        edit.styles[0]->SetCurrentSettingStyleName(QStringLiteral("Wide"));
    };
    manager.StartCommandById(kIdBasicShapeSetting);
    EXPECT_EQ(document.GetCurrentLineWidthNo(), 5);
    EXPECT_EQ(document.GetGeneralFeatureSettingStyles()->GetCurrentSettingStyleName(),
              QStringLiteral("Wide"));
}

TEST_F(FeatureSettingCommandTest, TheIdentifierChoosesTheStartPage) {
    struct Case {
        const char* identifier;
        int lastPageKind;
        int startKind;
    };
    // The last page matters for the dimension identifier: 6 stays 6, while 2 gives 5. Hatch gives
    // 11 despite a last page of 6, and an unknown identifier gives 0 despite 4.
    const Case cases[] = {
        {"Talwick.Settings.BasicShapeSetting", 0, 12},
        {"Talwick.Settings.PointMarkerSetting", 0, 1},
        {"Talwick.Settings.TextSetting", 0, 2},
        {"Talwick.Settings.LeadSetting", 0, 3},
        {"Talwick.Settings.BalloonSetting", 0, 4},
        {"Talwick.Settings.HatchSetting", 6, 11},
        {"Talwick.Settings.DimensionSetting", 6, 6},
        {"Talwick.Settings.DimensionSetting", 2, 5},
        {"Talwick.Other", 4, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.identifier);
        EXPECT_EQ(FeatureSettingCommand::StartPageKind(QString::fromLatin1(entry.identifier),
                                                       entry.lastPageKind),
                  entry.startKind);
    }
}

}  // namespace
}  // namespace managertest
