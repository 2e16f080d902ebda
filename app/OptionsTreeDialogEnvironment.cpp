// The options dialog's exchange with SystemEnvironment. The options belong
// to the application layer, so their copying into and out of the pages
// lives here rather than with the dialog.

#include "app/SystemEnvironment.h"
#include "settings/CCursorOptionsPage.h"
#include "settings/CFileSaveOptionsPage.h"
#include "settings/CGeneralOptionsPage.h"
#include "settings/CInputOptionsPage.h"
#include "settings/COptionsTreeDialog.h"
#include "settings/CSelectionOptionsPage.h"
#include "settings/CSnapAppearanceOptionsPage.h"
#include "settings/CSnapOptionsPage.h"
#include "settings/CUpdateOptionsPage.h"

// Fills the pages' fields from the options; GetSystemEnvironment is the way back. The pages must
// exist, as their pointers are used unchecked. Yes/no options become 0 or 1 in the pages, while
// colours, sizes and most modes are copied as they are. A new option needs a line in both methods:
// without one here the page does not show the stored value, and without one there the user's
// change is lost. The result is always 1.
int COptionsTreeDialog::SetSystemEnvironment(const SystemEnvironment& options) {
    CGeneralOptionsPage& general = *m_general;
    general.m_paperColor = options.GetPaperColor();
    general.m_paperBackColor1 = options.GetPaperBackColor1();
    general.m_paperBackColor2 = options.GetPaperBackColor2();
    general.m_partBackColor = options.GetPartBackColor();
    general.m_componentEditerBackColor = options.GetComponentEditerBackColor();
    general.m_selectionColor = options.GetSelectionColor();
    general.m_tableViewThumbnailBackColor = options.GetTableViewThumbnailBackColor();
    general.m_visualStyle = options.GetVisualStyle();
    general.m_graphicsMode = options.GetGraphicsMode();
    general.m_lineSmoothMode = options.GetLineSmoothMode();
    general.m_layoutRegionVisible = options.GetLayoutRegionVisible() ? 1 : 0;
    general.m_greekTextSize = options.GetGreekTextSize();

    CCursorOptionsPage& cursor = *m_cursor;
    cursor.m_cursorColor = options.GetCursorColor();
    cursor.m_snapBoxVisible = options.GetSnapBoxVisible() ? 1 : 0;
    cursor.m_snapBoxSize = options.GetSnapBoxSize();
    // A second copy of the paper colour, for the cursor page's own use. It is not read back:
    // GetSystemEnvironment takes the colour from the general page, so a change to this copy would
    // not be stored.
    cursor.m_paperColor = options.GetPaperColor();

    CSnapOptionsPage& snap = *m_snap;
    snap.m_snapEnabled = options.GetSnapEnabled() ? 1 : 0;
    // The whole bit set is loaded here, but it is masked with kShownKinds on the way back.
    snap.m_snapType = options.GetSnapType();
    snap.m_snapDivisionCount = options.GetSnapDivisionCount();
    // A yes/no option despite its name, so it is converted like the flags, unlike the angular and
    // grid modes below.
    snap.m_snapDisplayStateMode = options.GetSnapDisplayStateMode() ? 1 : 0;
    snap.m_snapAngularEnabled = options.GetSnapAngularEnabled() ? 1 : 0;
    snap.m_snapAngle = options.GetSnapAngle();
    snap.m_snapAngularMode = options.GetSnapAngularMode();
    snap.m_gridSnapMode = options.GetGridSnapMode();

    CSnapAppearanceOptionsPage& appearance = *m_snapAppearance;
    appearance.m_snapMarkerVisible = options.GetSnapMarkerVisible() ? 1 : 0;
    appearance.m_snapMarkerColor = options.GetSnapMarkerColor();
    appearance.m_snapMarkerSize = options.GetSnapMarkerSize();
    appearance.m_snapToolTipVisible = options.GetSnapToolTipVisible() ? 1 : 0;
    // Has to follow the filling of the cursor page above, because the preview values are taken
    // from that page at this moment. Done earlier, the appearance page would get whatever the
    // cursor page held before.
    appearance.m_cursor = cursor.GetPreviewValues();

    CSelectionOptionsPage& selection = *m_selection;
    selection.m_selectionSideMode = options.GetSelectionSideMode();
    selection.m_selectionShapeMode = options.GetSelectionShapeMode();
    selection.m_selectionPartMode = options.GetSelectionPartMode();
    selection.m_selectionDisplayStateMode = options.GetSelectionDisplayStateMode() ? 1 : 0;
    selection.m_nudgeEnabled = options.GetNudgeEnabled() ? 1 : 0;
    selection.m_nudgeMode = options.GetNudgeMode();
    selection.m_nudgeSteps = options.GetNudgeSteps();

    CFileSaveOptionsPage& fileSave = *m_fileSave;
    fileSave.m_previewSaveEnabled = options.GetPreviewSaveEnabled() ? 1 : 0;
    fileSave.m_backupSaveEnabled = options.GetBackupSaveEnabled() ? 1 : 0;
    fileSave.m_autoRecoverEnabled = options.GetAutoRecoverEnabled() ? 1 : 0;
    // Copied even when auto-recovery is off, so the interval survives switching it off and on
    // again.
    fileSave.m_autoRecoverTime = options.GetAutoRecoverTime();

    CInputOptionsPage& input = *m_input;
    input.m_inputConstValue = options.GetInputConstValue();
    input.m_pointParameterInputMode = options.GetPointParameterInputMode();
    input.m_commandParameterSaveEnabled = options.GetCommandParameterSaveEnabled() ? 1 : 0;
    input.m_imeStateSaveEnabled = options.GetImeStateSaveEnabled() ? 1 : 0;

    m_update->m_applicationUpdatePeriod = options.GetApplicationUpdatePeriod();
    return 1;
}

// Writes the pages' fields back into the options, in groups that mirror SetSystemEnvironment.
// Integer flags become bool by comparison with 0, so any nonzero value counts as on. Nothing is
// checked for range here: sizes, counts, angles and times reach the setters as the pages hold
// them. Each value is set whether or not the user changed it, and the pages themselves are left
// untouched.
int COptionsTreeDialog::GetSystemEnvironment(SystemEnvironment& options) const {
    const CGeneralOptionsPage& general = *m_general;
    options.SetPaperColor(general.m_paperColor);
    options.SetPaperBackColor1(general.m_paperBackColor1);
    options.SetPaperBackColor2(general.m_paperBackColor2);
    options.SetPartBackColor(general.m_partBackColor);
    options.SetComponentEditerBackColor(general.m_componentEditerBackColor);
    options.SetSelectionColor(general.m_selectionColor);
    options.SetTableViewThumbnailBackColor(general.m_tableViewThumbnailBackColor);
    options.SetGraphicsMode(general.m_graphicsMode);
    options.SetLineSmoothMode(general.m_lineSmoothMode);
    options.SetVisualStyle(general.m_visualStyle);
    options.SetLayoutRegionVisible(general.m_layoutRegionVisible != 0);
    options.SetGreekTextSize(general.m_greekTextSize);

    const CCursorOptionsPage& cursor = *m_cursor;
    options.SetCursorColor(cursor.m_cursorColor);
    options.SetSnapBoxVisible(cursor.m_snapBoxVisible != 0);
    options.SetSnapBoxSize(cursor.m_snapBoxSize);

    const CSnapOptionsPage& snap = *m_snap;
    options.SetSnapDivisionCount(snap.m_snapDivisionCount);
    // Keeps just the kinds the page can show; other bits in the stored type are cleared. Were the
    // mask 7, a type of 13 would be stored as 5.
    options.SetSnapType(snap.m_snapType & CSnapOptionsPage::kShownKinds);
    options.SetSnapEnabled(snap.m_snapEnabled != 0);
    options.SetSnapDisplayStateMode(snap.m_snapDisplayStateMode != 0);
    options.SetSnapAngularEnabled(snap.m_snapAngularEnabled != 0);
    options.SetSnapAngle(snap.m_snapAngle);
    // The angular and grid modes are reduced to 0 or 1 before the narrowing cast, so a loaded mode
    // of 2 would come back as 1. Without the comparison, a value such as 256 would be cut to 0 by
    // quint8 and read as off.
    options.SetSnapAngularMode(static_cast<quint8>(snap.m_snapAngularMode != 0 ? 1 : 0));
    options.SetGridSnapMode(static_cast<quint8>(snap.m_gridSnapMode != 0 ? 1 : 0));

    const CSnapAppearanceOptionsPage& appearance = *m_snapAppearance;
    // The page's m_cursor is not stored: it holds preview values taken from the cursor page, whose
    // own fields are written above.
    options.SetSnapMarkerVisible(appearance.m_snapMarkerVisible != 0);
    options.SetSnapMarkerColor(appearance.m_snapMarkerColor);
    options.SetSnapMarkerSize(appearance.m_snapMarkerSize);
    options.SetSnapToolTipVisible(appearance.m_snapToolTipVisible != 0);

    const CSelectionOptionsPage& selection = *m_selection;
    // The three selection modes go back as plain numbers, with no reduction to 0 or 1, so the
    // values the page holds must be ones the options understand.
    options.SetSelectionSideMode(selection.m_selectionSideMode);
    options.SetSelectionShapeMode(selection.m_selectionShapeMode);
    options.SetSelectionPartMode(selection.m_selectionPartMode);
    options.SetSelectionDisplayStateMode(selection.m_selectionDisplayStateMode != 0);
    options.SetNudgeEnabled(selection.m_nudgeEnabled != 0);
    options.SetNudgeMode(selection.m_nudgeMode);
    options.SetNudgeSteps(selection.m_nudgeSteps);

    const CFileSaveOptionsPage& fileSave = *m_fileSave;
    options.SetPreviewSaveEnabled(fileSave.m_previewSaveEnabled != 0);
    options.SetAutoRecoverEnabled(fileSave.m_autoRecoverEnabled != 0);
    // Stored whatever the enabled flag says, which matches the loading side and keeps the interval
    // for later.
    options.SetAutoRecoverTime(fileSave.m_autoRecoverTime);
    options.SetBackupSaveEnabled(fileSave.m_backupSaveEnabled != 0);

    const CInputOptionsPage& input = *m_input;
    options.SetInputConstValue(input.m_inputConstValue);
    options.SetPointParameterInputMode(input.m_pointParameterInputMode);
    options.SetCommandParameterSaveEnabled(input.m_commandParameterSaveEnabled != 0);
    options.SetImeStateSaveEnabled(input.m_imeStateSaveEnabled != 0);

    // The update page contributes this single value, so it is reached directly through its
    // pointer.
    options.SetApplicationUpdatePeriod(m_update->m_applicationUpdatePeriod);
    return 1;
}
