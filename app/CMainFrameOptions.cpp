// The main frame's options, selection filter and add-in dialogs.

#include "app/CMainFrame.h"

#include "app/CQK2App.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CAddInManagerDialog.h"
#include "settings/CFeatureSelectionPropertySheet.h"
#include "settings/COptionsTreeDialog.h"

namespace {

// Runs three modal dialogs over the main frame and hands each DoModal answer back to the caller.
// The filter sheet and the options dialog are loaded with the current values first, and those
// values are replaced here only after an OK answer.
constexpr unsigned kIdsFilterSheetCaption = 11133;

}  // namespace

int CMainFrame::RunSelectionFilterEditSheet(Draw2dDocument* document, SelectionFilter& filter) {
    CFeatureSelectionPropertySheet sheet(LoadResString(kIdsFilterSheetCaption), this, 0);
    sheet.m_showCheckBox = 1;
    sheet.SetDocument(document);
    sheet.SetSelectionFilter(filter);
    const int answer = sheet.DoModal();
    if (answer == platform::kIdOk) {
        SelectionFilter chosen;
        sheet.GetSelectionFilter(&chosen);
        filter = chosen;
    }
    return answer;
}

// Returns 0 without showing anything when there is no application or no system environment; the
// dereferences below rely on that check.
int CMainFrame::RunOptionsDialog(int startPage) {
    CQK2App* app = CQK2App::GetCurrent();
    if (app == nullptr || app->GetSystemEnvironment() == nullptr) {
        return 0;
    }
    // The dialog receives this table's address, so the table is declared first and destroyed after
    // the dialog.
    ColorFeatureTable colors;
    colors.InitializeColors();
    COptionsTreeDialog dialog(&colors, startPage, this);
    // Both conditions must hold: "jpn" matches too, but a disabled updater still hides the page.
    dialog.SetUpdatePageShown(
        app->GetLanguageCode().compare(QLatin1String("JPN"), Qt::CaseInsensitive) == 0 &&
        !app->IsUpdaterDisabled());
    // Without a command manager the dialog still opens, just with no parameter history set.
    if (CommandManager* manager = app->GetCommandManager()) {
        dialog.SetParameterHistory(&manager->GetParameterHistory());
    }
    dialog.SetSystemEnvironment(*app->GetSystemEnvironment());
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        // Start from the options as they are: those no page shows (the IME
        // state, the file dialog's view) keep their values.
        SystemEnvironment chosen = *app->GetSystemEnvironment();
        dialog.GetSystemEnvironment(chosen);
        app->ApplySystemEnvironment(chosen);
    }
    return answer;
}

int CMainFrame::RunAddInManagerDialog() {
    CAddInManagerDialog dialog(this);
    return dialog.DoModal();
}
