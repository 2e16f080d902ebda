#pragma once

#include "core/vivoru/settings/InputConstValue.h"

#include <QRgb>
#include <QString>

// The user's options for the whole run: display colours and modes, snapping,
// selection, nudging, saving, auto-recovery, IME, user constants, point input
// and the update check. Kept in the per-user section "Options". Colours are
// in COLORREF layout (0x00BBGGRR), as the registry holds them.
//
// Setters answer whether they took the value; a refused value leaves the
// option as it was. Load corrects out-of-range stored values silently.
class SystemEnvironment {
public:
    // Settings written before 3.10 lack the snap kinds added then.
    static constexpr int kSnapKindsAddedVersion = 0x3000A;
    static constexpr quint32 kSnapKindsAdded = 0x1C00;
    // Also what an empty or missing stored list falls back to.
    static constexpr char kDefaultInputConstText[] = "c=10.0,i=25.4,k=1000.0,m=1000.0";

    SystemEnvironment();
    SystemEnvironment(const SystemEnvironment&) = default;
    SystemEnvironment& operator=(const SystemEnvironment&) = default;
    virtual ~SystemEnvironment();

    // Reads the values present in "Options" (read-only); false, nothing
    // changed, when the section does not open. settingsVersion is
    // (major << 16) | minor of the program that saved them.
    bool Load(int settingsVersion);
    // Creates or opens "Options" and writes every value; false when the key
    // does not open or a write fails.
    bool Save() const;

    // "c=10.0,i=25.4": empties constants, then appends every part whose name
    // is one letter a to z and whose value is a plain number; other parts are
    // skipped, and an empty part ends the list. True when no part was
    // skipped.
    static bool ParseInputConstValue(const QString& text, InputConstValue& constants);
    // Every entry as letter=value (8 decimals), joined with ","; empty for an
    // empty list.
    static QString FormatInputConstValue(const InputConstValue& constants);

    // What views draw with: 2 when GraphicsMode and LineSmoothMode are both 0.
    int GetEffectiveGraphicsMode() const;
    // The auto-save timer's interval; 0 means no timer.
    int GetAutoRecoverPeriodMs() const;

    QRgb GetCursorColor() const { return m_cursorColor; }
    bool SetCursorColor(QRgb color);
    QRgb GetPaperColor() const { return m_paperColor; }
    bool SetPaperColor(QRgb color);
    QRgb GetPaperBackColor1() const { return m_paperBackColor1; }
    bool SetPaperBackColor1(QRgb color);
    QRgb GetPaperBackColor2() const { return m_paperBackColor2; }
    bool SetPaperBackColor2(QRgb color);
    QRgb GetPartBackColor() const { return m_partBackColor; }
    bool SetPartBackColor(QRgb color);
    QRgb GetComponentEditerBackColor() const { return m_componentEditerBackColor; }
    bool SetComponentEditerBackColor(QRgb color);
    QRgb GetSelectionColor() const { return m_selectionColor; }
    bool SetSelectionColor(QRgb color);
    QRgb GetTableViewThumbnailBackColor() const { return m_tableViewThumbnailBackColor; }
    bool SetTableViewThumbnailBackColor(QRgb color);

    int GetGraphicsMode() const { return m_graphicsMode; }
    // Takes 0 or 1 and answers the previous mode; answers the current mode
    // unchanged for anything else.
    int SetGraphicsMode(int mode);
    int GetLineSmoothMode() const { return m_lineSmoothMode; }
    // Takes any value; answers the previous one.
    int SetLineSmoothMode(int mode);
    bool GetLayoutRegionVisible() const { return m_layoutRegionVisible; }
    bool SetLayoutRegionVisible(bool visible);
    int GetGreekTextSize() const { return m_greekTextSize; }
    bool SetGreekTextSize(int pixels);  // 0 to 30
    int GetVisualStyle() const { return m_visualStyle; }
    bool SetVisualStyle(int style);  // 0 to 4

    bool GetSnapEnabled() const { return m_snapEnabled; }
    bool SetSnapEnabled(bool enabled);
    quint32 GetSnapType() const { return m_snapType; }
    bool SetSnapType(quint32 kinds);
    qint16 GetSnapDivisionCount() const { return m_snapDivisionCount; }
    bool SetSnapDivisionCount(int count);  // 2 to 100
    bool GetSnapBoxVisible() const { return m_snapBoxVisible; }
    bool SetSnapBoxVisible(bool visible);
    qint16 GetSnapBoxSize() const { return m_snapBoxSize; }
    bool SetSnapBoxSize(int pixels);  // 0 to 20
    bool GetSnapMarkerVisible() const { return m_snapMarkerVisible; }
    bool SetSnapMarkerVisible(bool visible);
    qint16 GetSnapMarkerSize() const { return m_snapMarkerSize; }
    bool SetSnapMarkerSize(int pixels);  // 0 to 20
    QRgb GetSnapMarkerColor() const { return m_snapMarkerColor; }
    bool SetSnapMarkerColor(QRgb color);
    bool GetSnapToolTipVisible() const { return m_snapToolTipVisible; }
    bool SetSnapToolTipVisible(bool visible);
    bool GetSnapAngularEnabled() const { return m_snapAngularEnabled; }
    bool SetSnapAngularEnabled(bool enabled);
    double GetSnapAngle() const { return m_snapAngle; }
    bool SetSnapAngle(double degrees);  // any finite angle
    quint8 GetSnapAngularMode() const { return m_snapAngularMode; }
    bool SetSnapAngularMode(quint8 mode);
    quint8 GetGridSnapMode() const { return m_gridSnapMode; }
    bool SetGridSnapMode(quint8 mode);
    bool GetSnapDisplayStateMode() const { return m_snapDisplayStateMode; }
    bool SetSnapDisplayStateMode(bool shown);

    int GetSelectionSideMode() const { return m_selectionSideMode; }
    bool SetSelectionSideMode(int mode);  // 1 or 2
    int GetSelectionPartMode() const { return m_selectionPartMode; }
    bool SetSelectionPartMode(int mode);  // 1 or 2
    int GetSelectionShapeMode() const { return m_selectionShapeMode; }
    bool SetSelectionShapeMode(int mode);  // 1, 2, 8 or 16
    bool GetSelectionDisplayStateMode() const { return m_selectionDisplayStateMode; }
    bool SetSelectionDisplayStateMode(bool shown);

    bool GetNudgeEnabled() const { return m_nudgeEnabled; }
    bool SetNudgeEnabled(bool enabled);
    int GetNudgeMode() const { return m_nudgeMode; }
    bool SetNudgeMode(int mode);  // 0 to 2
    double GetNudgeSteps() const { return m_nudgeSteps; }
    // In the current mode's range: 1 to 32767 in mode 0, a finite step above
    // 0 in modes 1 and 2. Set the mode first.
    bool SetNudgeSteps(double steps);

    bool GetPreviewSaveEnabled() const { return m_previewSaveEnabled; }
    bool SetPreviewSaveEnabled(bool enabled);
    bool GetAutoRecoverEnabled() const { return m_autoRecoverEnabled; }
    bool SetAutoRecoverEnabled(bool enabled);
    // Minutes; a stored 0 means no auto-save timer.
    int GetAutoRecoverTime() const { return m_autoRecoverTime; }
    bool SetAutoRecoverTime(int minutes);  // 1 to 120
    bool GetBackupSaveEnabled() const { return m_backupSaveEnabled; }
    bool SetBackupSaveEnabled(bool enabled);
    bool GetCommandParameterSaveEnabled() const { return m_commandParameterSaveEnabled; }
    bool SetCommandParameterSaveEnabled(bool enabled);
    bool GetImeStateSaveEnabled() const { return m_imeStateSaveEnabled; }
    bool SetImeStateSaveEnabled(bool enabled);
    bool GetImeState() const { return m_imeState; }
    bool SetImeState(bool open);

    const InputConstValue& GetInputConstValue() const { return m_inputConstValue; }
    bool SetInputConstValue(const InputConstValue& constants);
    int GetPointParameterInputMode() const { return m_pointParameterInputMode; }
    bool SetPointParameterInputMode(int mode);  // 0 or 1
    int GetApplicationUpdatePeriod() const { return m_applicationUpdatePeriod; }
    bool SetApplicationUpdatePeriod(int period);  // 0 to 3
    int GetFileDialogViewMode() const { return m_fileDialogViewMode; }
    bool SetFileDialogViewMode(int mode);

private:
    QRgb m_cursorColor = 0x0080FF;
    QRgb m_paperColor = 0xFFFFFF;
    QRgb m_paperBackColor1 = 0xFFFFFF;
    QRgb m_paperBackColor2 = 0xFFBF00;
    QRgb m_partBackColor = 0x000000;
    QRgb m_componentEditerBackColor = 0xC0C0C0;
    QRgb m_selectionColor = 0xFFC057;
    QRgb m_tableViewThumbnailBackColor = 0xFFFFFF;
    int m_graphicsMode = 0;
    int m_lineSmoothMode = 0;
    bool m_layoutRegionVisible = true;
    int m_greekTextSize = 6;
    int m_visualStyle = 0;
    bool m_snapEnabled = true;
    quint32 m_snapType = 0xFFFF;
    qint16 m_snapDivisionCount = 4;
    bool m_snapBoxVisible = true;
    qint16 m_snapBoxSize = 7;
    bool m_snapMarkerVisible = true;
    qint16 m_snapMarkerSize = 5;
    QRgb m_snapMarkerColor = 0xFF00FF;
    bool m_snapToolTipVisible = true;
    bool m_snapAngularEnabled = true;
    double m_snapAngle = 45.0;
    quint8 m_snapAngularMode = 0;
    quint8 m_gridSnapMode = 1;
    bool m_snapDisplayStateMode = true;
    int m_selectionSideMode = 1;
    int m_selectionPartMode = 1;
    int m_selectionShapeMode = 1;
    bool m_selectionDisplayStateMode = true;
    bool m_nudgeEnabled = true;
    int m_nudgeMode = 0;
    double m_nudgeSteps = 1.0;
    bool m_previewSaveEnabled = true;
    bool m_autoRecoverEnabled = true;
    int m_autoRecoverTime = 10;
    bool m_backupSaveEnabled = false;
    bool m_commandParameterSaveEnabled = true;
    bool m_imeStateSaveEnabled = true;
    bool m_imeState = false;
    InputConstValue m_inputConstValue;
    int m_pointParameterInputMode = 0;
    int m_applicationUpdatePeriod = 3;
    int m_fileDialogViewMode = 0;
};
