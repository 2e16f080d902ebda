#pragma once

// The system's printers as the print dialogs and the print loop see them.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class PlotDevice;
class QPageLayout;
class QPrinter;

namespace printersupport {

// The paper codes the dialogs offer, in their order.
const std::vector<std::int16_t>& PaperCodes();
QString PaperName(std::int16_t code);

// The printers the system offers.
QStringList PrinterNames();
// The system's default printer; empty when there is none.
QString DefaultPrinterName();
bool HasDefaultPrinter();

// Printing goes into a PDF file at path instead of a printer (empty: back
// to the printers); the file is then the one and default printer, named
// by the path.
void SetPrintToFile(const QString& path);
QString GetPrintToFile();
// The system's printers are not offered, as on a machine without any.
void SetSystemPrintersHidden(bool hidden);

// The printer, paper (a paper code) and orientation (1 portrait, 2
// landscape) on a QPrinter, with the margins the printer cannot print on.
void ConfigurePrinter(QPrinter& printer, const QString& printerName, std::int16_t paper,
                      std::int16_t orientation);
void ConfigurePrinter(QPrinter& printer, const PlotDevice& device);
// The paper of the device as its printer prints it: the whole sheet with
// the printer's unprintable margins.
QPageLayout PrinterPageLayout(const PlotDevice& device);
// The paper code and orientation the printer has now; the paper stays when
// it has no code.
void ReadPrinterPaper(const QPrinter& printer, std::int16_t& paper, std::int16_t& orientation);

}  // namespace printersupport
