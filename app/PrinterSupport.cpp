#include "app/PrinterSupport.h"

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

struct PaperEntry {
    std::int16_t code;
    QPageSize::PageSizeId id;
};

// The Windows paper codes the program stores, in the order the dialogs offer them.
constexpr PaperEntry kPapers[] = {
    {8, QPageSize::A3},    {9, QPageSize::A4},      {11, QPageSize::A5},    {66, QPageSize::A2},
    {70, QPageSize::A6},   {12, QPageSize::JisB4},  {13, QPageSize::JisB5}, {1, QPageSize::Letter},
    {5, QPageSize::Legal}, {3, QPageSize::Tabloid},
};

}  // namespace

QPageSize PaperPageSize(std::int16_t code) {
    for (const PaperEntry& entry : kPapers) {
        if (entry.code == code) {
            return QPageSize(entry.id);
        }
    }
    return QPageSize();
}

std::int16_t PaperCodeOf(const QPageSize& size) {
    for (const PaperEntry& entry : kPapers) {
        if (entry.id == size.id()) {
            return entry.code;
        }
    }
    return 0;
}

const std::vector<std::int16_t>& PaperCodes() {
    static const std::vector<std::int16_t> codes = [] {
        std::vector<std::int16_t> list;
        for (const PaperEntry& entry : kPapers) {
            list.push_back(entry.code);
        }
        return list;
    }();
    return codes;
}

QString PaperName(std::int16_t code) {
    const QPageSize size = PaperPageSize(code);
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
    if (!PrintToFile().isEmpty() && printerName == PrintToFile()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintToFile());
    } else if (!printerName.isEmpty()) {
        printer.setPrinterName(printerName);
    }
    const QPageSize size = PaperPageSize(paper);
    if (size.isValid()) {
        printer.setPageSize(size);
    }
    printer.setPageOrientation(orientation == PrinterChoice::kLandscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
    // The plot places the sheet on the whole paper itself.
    printer.setFullPage(true);
}

void ReadPrinterPaper(const QPrinter& printer, std::int16_t& paper, std::int16_t& orientation) {
    const QPageLayout layout = printer.pageLayout();
    const std::int16_t code = PaperCodeOf(layout.pageSize());
    if (code > 0) {
        paper = code;
    }
    orientation = layout.orientation() == QPageLayout::Landscape ? PrinterChoice::kLandscape
                                                                 : PrinterChoice::kPortrait;
}

}  // namespace printersupport
