#pragma once

#include "core/vivoru/settings/PlotSetting.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class PlotDevice;

class QComboBox;
class QPushButton;
class QSpinBox;

// The print dialog: the printer, its paper and the copies, with buttons that
// end it with a request for the page setup or the preview instead of
// printing. The device takes the choice only when the dialog goes on.
class CQK2PrintDialog : public QDialog {
    Q_OBJECT

public:
    enum ControlId : int {
        kIdProperties = 1025,
        kIdPrinter = 1139,
        kIdCopies = 1154,
        kIdPreview = 2284,
        kIdPageSetup = 2285,
    };

    explicit CQK2PrintDialog(QWidget* parent = nullptr);

    void SetPlotDevice(PlotDevice* device) { m_device = device; }
    PlotDevice* GetPlotDevice() const { return m_device; }
    void SetPlotSetting(const PlotSetting& setting) { m_setting = setting; }
    const PlotSetting& GetPlotSetting() const { return m_setting; }
    void SetShowPageSetup(bool show) { m_showPageSetup = show; }
    void SetShowPreview(bool show) { m_showPreview = show; }
    // The extra result: 1 print, 2 cancelled, 100 preview, 102 page setup,
    // 103 cancelled after another printer was chosen.
    int GetExtraResult() const { return m_extraResult; }
    int GetCopies() const;

    // Shows the dialog modally on the device's printer and paper; the
    // extra result.
    int RunModal();

    // The device takes the chosen printer, paper and orientation, and the
    // setting copy the paper and orientation.
    void ReadPrinter();

public Q_SLOTS:
    void accept() override;
    void reject() override;

private:
    void OnPrinterChanged();
    void OnProperties();
    void EndWith(int result);

    PlotDevice* m_device = nullptr;
    PlotSetting m_setting;
    bool m_showPageSetup = true;
    bool m_showPreview = true;
    bool m_printerChanged = false;
    int m_extraResult = 1;
    // The choice while the dialog runs.
    std::int16_t m_paper = PlotSetting::kDefaultPaperType;
    std::int16_t m_orientation = 1;

    QComboBox* m_printer = nullptr;
    QSpinBox* m_copies = nullptr;
    QPushButton* m_pageSetupButton = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QString m_cancelText;
};
