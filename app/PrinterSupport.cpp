/*
 * Answers which printers can be chosen, and puts printer, paper, orientation and margins on a
 * QPrinter. Two settings shared by the whole process steer the name queries: a PDF path and a flag
 * that hides the system's printers; the path wins over the flag. ConfigurePrinter compares the
 * job's printer name with that path again, so the path travels through the program as if it were a
 * printer's name. ReadPrinterPaper goes the other way, from a QPrinter back to codes.
 */
#include "app/PrinterSupport.h"

#include "core/tqplot/PlotDevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace printersupport {

namespace {

bool& SystemPrintersHidden() {
    static bool hidden = false;
    return hidden;
}

QString& PrintToFile() {
    static QString path;
    return path;
}

}  // namespace

const std::vector<std::int16_t>& PaperCodes() {
    // A3, A4, A5, A2, A6, JIS B4, JIS B5, Letter, Legal, Tabloid.
    static const std::vector<std::int16_t> codes = {8, 9, 11, 66, 70, 12, 13, 1, 5, 3};
    return codes;
}

QString PaperName(std::int16_t code) {
    // A code without a page size is shown as its decimal number, so the dialogs still get a text
    // for it.
    const QPageSize size = PlotDevice::PaperSizeToPageSize(code);
    return size.isValid() ? size.name() : QString::number(code);
}

QStringList PrinterNames() {
    if (!PrintToFile().isEmpty()) {
        return {PrintToFile()};
    }
    return SystemPrintersHidden() ? QStringList() : QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName() {
    if (!PrintToFile().isEmpty()) {
        return PrintToFile();
    }
    if (SystemPrintersHidden()) {
        return {};
    }
    QString name = QPrinterInfo::defaultPrinterName();
    // Printers may exist with none marked as default; the first one then stands in, so
    // HasDefaultPrinter is true whenever there is a printer to offer.
    if (name.isEmpty()) {
        const QStringList names = QPrinterInfo::availablePrinterNames();
        name = names.isEmpty() ? QString() : names.first();
    }
    return name;
}

bool HasDefaultPrinter() {
    return !DefaultPrinterName().isEmpty();
}

void SetPrintToFile(const QString& path) {
    PrintToFile() = path;
}

void SetSystemPrintersHidden(bool hidden) {
    SystemPrintersHidden() = hidden;
}

QString GetPrintToFile() {
    return PrintToFile();
}

void ConfigurePrinter(QPrinter& printer, const QString& printerName, std::int16_t paper,
                      std::int16_t orientation) {
    // The check for an empty path matters: with no path set, an empty printer name would equal it
    // and select PDF output without a file. An empty name otherwise leaves the printer that the
    // QPrinter already has.
    if (!PrintToFile().isEmpty() && printerName == PrintToFile()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintToFile());
    } else if (!printerName.isEmpty()) {
        printer.setPrinterName(printerName);
    }
    const QPageSize size = PlotDevice::PaperSizeToPageSize(paper);
    if (size.isValid()) {
        printer.setPageSize(size);
    }
    printer.setPageOrientation(orientation == PlotDevice::kLandscape ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait);
    // The plot centres the sheet in what the printer can reach: the
    // printer's own unprintable border, nothing more.
    printer.setFullPage(false);
    // Read after size and orientation are set, because the minimum margins belong to that layout.
    // They come in the layout's units, which are therefore passed on with them.
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

void ConfigurePrinter(QPrinter& printer, const PlotDevice& device) {
    ConfigurePrinter(printer, device.GetPrinterName(), device.GetPaperSize(),
                     device.GetPaperOrientation());
}

QPageLayout PrinterPageLayout(const PlotDevice& device) {
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, device);
    return printer.pageLayout();
}

void ReadPrinterPaper(const QPrinter& printer, std::int16_t& paper, std::int16_t& orientation) {
    const QPageLayout layout = printer.pageLayout();
    const std::int16_t code = PlotDevice::PageSizeToPaperSize(layout.pageSize());
    // Without a code, paper keeps the caller's value, so the caller must set it beforehand;
    // orientation is written in either case.
    if (code > 0) {
        paper = code;
    }
    orientation = layout.orientation() == QPageLayout::Landscape ? PlotDevice::kLandscape
                                                                 : PlotDevice::kPortrait;
}

}  // namespace printersupport
