/*
 * Keeps a device's print settings and translates between stored paper codes and Qt page sizes
 * through one table, searched in both directions. The setters for paper, orientation and copies
 * check before they store, answering 1 on success and 0 with the old value kept. The stored paper
 * code therefore always has a table row, which GetPageLayout relies on to build a valid page.
 */
#include "core/tqplot/PlotDevice.h"

#include <QMarginsF>
#include <QSizeF>

#include <array>

namespace {

// One row of the mapping. Both searches take the first row that matches, so a new row needs a code
// and an id that are not in use yet.
struct PaperCode {
    std::int16_t code;
    QPageSize::PageSizeId id;
};

// The codes the system's page setup offers and Qt has a size for.
constexpr std::array kPapers{
    PaperCode{1, QPageSize::Letter},      PaperCode{3, QPageSize::Tabloid},
    PaperCode{4, QPageSize::Ledger},      PaperCode{5, QPageSize::Legal},
    PaperCode{6, QPageSize::Statement},   PaperCode{7, QPageSize::Executive},
    PaperCode{8, QPageSize::A3},          PaperCode{9, QPageSize::A4},
    PaperCode{11, QPageSize::A5},         PaperCode{12, QPageSize::JisB4},
    PaperCode{13, QPageSize::JisB5},      PaperCode{14, QPageSize::FanFoldGermanLegal},
    PaperCode{20, QPageSize::Envelope10}, PaperCode{27, QPageSize::EnvelopeDL},
    PaperCode{28, QPageSize::EnvelopeC5}, PaperCode{29, QPageSize::EnvelopeC3},
    PaperCode{30, QPageSize::EnvelopeC4}, PaperCode{31, QPageSize::EnvelopeC6},
    PaperCode{33, QPageSize::EnvelopeB4}, PaperCode{34, QPageSize::EnvelopeB5},
    PaperCode{35, QPageSize::EnvelopeB6}, PaperCode{37, QPageSize::EnvelopeMonarch},
    PaperCode{42, QPageSize::B4},         PaperCode{43, QPageSize::Postcard},
    PaperCode{66, QPageSize::A2},         PaperCode{70, QPageSize::A6},
    PaperCode{88, QPageSize::JisB6},
};

}  // namespace

int PlotDevice::CreateDefaultDevice(const QString& defaultPrinterName) {
    if (defaultPrinterName.isEmpty()) {
        return 0;
    }
    m_printerName = defaultPrinterName;
    return 1;
}

int PlotDevice::SetPaperSize(std::int16_t paperCode) {
    // The table lookup doubles as the check: 9 is accepted, while 2 has no row and is refused.
    if (!PaperSizeToPageSize(paperCode).isValid()) {
        return 0;
    }
    m_paperSize = paperCode;
    return 1;
}

int PlotDevice::SetPaperOrientation(std::int16_t orientation) {
    if (orientation != kPortrait && orientation != kLandscape) {
        return 0;
    }
    m_orientation = orientation;
    return 1;
}

int PlotDevice::SetCopies(int copies) {
    if (copies < 1) {
        return 0;
    }
    m_copies = copies;
    return 1;
}

QPageLayout PlotDevice::GetPageLayout() const {
    return QPageLayout(PaperSizeToPageSize(m_paperSize),
                       m_orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

int PlotDevice::SetPageLayout(const QPageLayout& layout) {
    // Taken before the paper is judged, so a landscape page of unknown size still turns the device
    // to landscape, keeps the old paper and answers 0.
    m_orientation = layout.orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
    const std::int16_t code = PageSizeToPaperSize(layout.pageSize());
    if (code == 0) {
        return 0;
    }
    m_paperSize = code;
    return 1;
}

QPageSize PlotDevice::PaperSizeToPageSize(std::int16_t paperCode) {
    for (const PaperCode& paper : kPapers) {
        if (paper.code == paperCode) {
            return QPageSize(paper.id);
        }
    }
    // A default QPageSize is invalid, which is how SetPaperSize recognises an unknown code.
    return QPageSize();
}

// Searches by Qt's page id. For a custom size Qt compares the dimensions with a small tolerance
// and in either orientation, so a custom 297 by 210 mm page answers 9, the code of A4.
std::int16_t PlotDevice::PageSizeToPaperSize(const QPageSize& size) {
    if (!size.isValid()) {
        return 0;
    }
    // A custom size equal to a known paper counts as that paper.
    const QPageSize::PageSizeId id =
        size.id() != QPageSize::Custom
            ? size.id()
            : QPageSize::id(size.size(QPageSize::Millimeter), QPageSize::Millimeter,
                            QPageSize::FuzzyOrientationMatch);
    for (const PaperCode& paper : kPapers) {
        if (paper.id == id) {
            return paper.code;
        }
    }
    // Reached by standard sizes without a row, such as A0, and by custom sizes that match no
    // standard one.
    return 0;
}
