#pragma once

#include "core/tqplot/TqPlotExport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <cstdint>

// The printer a document prints on and the paper it prints, as plain data:
// the program builds its QPrinter from it and hands a print or page setup
// dialog's choice back. Papers are the numeric paper codes the documents
// store (Windows paper-size codes: 9 A4, 8 A3, 1 Letter, ...), orientation
// 1 portrait or 2 landscape (PlotSetting keeps 0 and 1; the program
// converts). A new device has no printer, A4 portrait and one copy.
class TQPLOT_API PlotDevice {
public:
    static constexpr std::int16_t kPortrait = 1;
    static constexpr std::int16_t kLandscape = 2;

    // Whether a printer was chosen.
    bool HasPrinter() const { return !m_printerName.isEmpty(); }
    const QString& GetPrinterName() const { return m_printerName; }
    void SetPrinterName(const QString& name) { m_printerName = name; }
    // The system's default printer (the program asks the print service)
    // becomes the device's; the paper stays. 0 without one (empty name),
    // the device unchanged.
    int CreateDefaultDevice(const QString& defaultPrinterName);

    std::int16_t GetPaperSize() const { return m_paperSize; }
    // 0 for a code that names no paper this library knows; kept as it was.
    int SetPaperSize(std::int16_t paperCode);
    std::int16_t GetPaperOrientation() const { return m_orientation; }
    // 1 or 2; 0 for other values.
    int SetPaperOrientation(std::int16_t orientation);
    int GetCopies() const { return m_copies; }
    // At least 1; 0 for fewer.
    int SetCopies(int copies);

    // The paper as a page layout, the whole sheet in millimetres without
    // margins (what a printer cannot reach is the printer's own).
    QPageLayout GetPageLayout() const;
    // A dialog's page: its size (a size with no paper code keeps the old
    // paper and answers 0) and orientation.
    int SetPageLayout(const QPageLayout& layout);

    // Paper codes and page sizes both ways: an invalid size for an unknown
    // code, 0 for a size no code names.
    static QPageSize PaperSizeToPageSize(std::int16_t paperCode);
    static std::int16_t PageSizeToPaperSize(const QPageSize& size);

    bool operator==(const PlotDevice& other) const = default;

private:
    QString m_printerName;
    std::int16_t m_paperSize = 9;
    std::int16_t m_orientation = kPortrait;
    int m_copies = 1;
};
