#pragma once

// The system's printers as the print dialogs and the print loop see them,
// and the paper codes the program stores mapped onto Qt's page sizes.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QPageSize;
class QPrinter;

namespace printersupport {

// The printer a document prints on and its paper: a paper code and the
// orientation, 1 portrait or 2 landscape.
struct PrinterChoice {
    static constexpr std::int16_t kPortrait = 1;
    static constexpr std::int16_t kLandscape = 2;
    QString printerName;
    std::int16_t paper = 9;
    std::int16_t orientation = kPortrait;
};

// The page size of a paper code; invalid for a code without one.
QPageSize PaperPageSize(std::int16_t code);
// The code of a page size; 0 when it has none.
std::int16_t PaperCodeOf(const QPageSize& size);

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
// landscape) on a QPrinter.
void ConfigurePrinter(QPrinter& printer, const QString& printerName, std::int16_t paper,
                      std::int16_t orientation);
// The paper code and orientation the printer has now; the paper stays when
// it has no code.
void ReadPrinterPaper(const QPrinter& printer, std::int16_t& paper, std::int16_t& orientation);

}  // namespace printersupport
