#pragma once

#include "core/vivoru/settings/PlotSetting.h"

#include <QDialog>

#include <functional>

class PlotDevice;

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The page setup: the printer's paper and orientation with the plot options
// (offset, scale, range, colour and print flags). Its extra buttons end it
// with a request for the preview, printing or the print range, which the
// caller carries out.
class CQK2PageSetupDialog : public QDialog {
    Q_OBJECT

public:
    // Result codes, shared with the print dialog.
    enum Result : int {
        kResultOk = 1,
        kResultCancel = 2,
        kResultPreview = 100,
        kResultPrint = 101,
        kResultPageSetup = 102,
        kResultPrinterChangedCancel = 103,
        kResultPrintRange = 104,
    };
    // The control ids the widgets are named after.
    enum ControlId : int {
        kIdPrinter = 1026,
        kIdLineWidth = 1029,
        kIdPointMarker = 1030,
        kIdRangePaper = 1035,
        kIdRangeDrawing = 1038,
        kIdRangePrintRange = 1039,
        kIdSetPrintRange = 1040,
        kIdConvertColor = 1041,
        kIdPortrait = 1056,
        kIdLandscape = 1057,
        kIdPaper = 1137,
        kIdOffsetX = 2276,
        kIdOffsetY = 2277,
        kIdScalePercent = 2278,
        kIdScaleFit = 2282,
        kIdScaleFactor = 2283,
        kIdPreview = 2284,
        kIdApply = 2287,
        kIdPrint = 2288,
    };
    // Stores the setting somewhere and shows it; the answer is the caller's.
    using ApplyCallback = std::function<int(PlotDevice*, PlotSetting*)>;

    explicit CQK2PageSetupDialog(QWidget* parent = nullptr);

    // The device's printer, paper and orientation are shown; the dialog's
    // choices are written into it whenever the values are read.
    void SetPlotDevice(PlotDevice* device) { m_device = device; }
    void SetPlotSetting(const PlotSetting& setting) { m_setting = setting; }
    const PlotSetting& GetPlotSetting() const { return m_setting; }
    void SetShowPrint(bool show) { m_showPrint = show; }
    void SetShowPreview(bool show) { m_showPreview = show; }
    void SetShowPrinter(bool show) { m_showPrinter = show; }
    // Range option 0 (the whole paper) is offered for papers only.
    void SetRangeRadioEnabled(bool enabled) { m_rangeRadioEnabled = enabled; }
    void SetApplyCallback(ApplyCallback callback) { m_apply = std::move(callback); }
    int GetResultCode() const { return m_result; }

    // Shows the dialog modally; the result code.
    int RunModal();

    // Takes the device's values and the dialog's into the setting; false
    // (the user told, nothing changed) when a number does not read.
    bool ReadValues();

public Q_SLOTS:
    void accept() override;
    void reject() override;

private:
    void BuildControls();
    void FillControls();
    void OnChanged();
    void OnApply();
    // The preview, print and print-range buttons.
    void EndWith(int result);
    bool ReadNumber(QLineEdit* edit, double& value);

    PlotDevice* m_device = nullptr;
    PlotSetting m_setting;
    bool m_showPrint = true;
    bool m_showPreview = true;
    bool m_showPrinter = true;
    bool m_rangeRadioEnabled = true;
    int m_result = kResultCancel;
    ApplyCallback m_apply;

    QComboBox* m_printer = nullptr;
    QComboBox* m_paper = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QLineEdit* m_offsetX = nullptr;
    QLineEdit* m_offsetY = nullptr;
    QButtonGroup* m_scaleMode = nullptr;
    QLineEdit* m_scalePercent = nullptr;
    QButtonGroup* m_rangeMode = nullptr;
    QCheckBox* m_lineWidth = nullptr;
    QCheckBox* m_pointMarker = nullptr;
    QCheckBox* m_convertColor = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_previewButton = nullptr;
};
