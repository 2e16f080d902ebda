#include "controls/CSelectLineWidthComboBox.h"

#include "controls/QK2ItemPainters.h"
#include "core/vivoru/tables/LineWidthFeature.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSampleWidth = 40;
constexpr int kSampleHeight = 16;

QIcon SampleIcon(const LineWidthFeature* lineWidth, const QColor& color) {
    QPixmap pixmap(kSampleWidth, kSampleHeight);
    pixmap.fill(Qt::transparent);
    if (lineWidth != nullptr) {
        QPainter painter(&pixmap);
        DrawLineWidthSample(painter, pixmap.rect().adjusted(2, 0, -2, 0), color, lineWidth);
    }
    return QIcon(pixmap);
}

}  // namespace

CSelectLineWidthComboBox::CSelectLineWidthComboBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(kSampleWidth, kSampleHeight));
    connect(this, &QComboBox::activated, this, &CSelectLineWidthComboBox::OnActivated);
}

CSelectLineWidthComboBox::~CSelectLineWidthComboBox() = default;

int CSelectLineWidthComboBox::SetLineWidthTable(const LineWidthFeatureTable* table, bool listZero) {
    m_table = table;
    m_listZero = listZero;
    Fill();
    return 1;
}

void CSelectLineWidthComboBox::Fill() {
    const QSignalBlocker blocker(this);
    clear();
    if (m_table == nullptr) {
        return;
    }
    const QColor color = palette().color(QPalette::Text);
    for (int number = m_listZero ? 0 : 1; number < m_table->GetLineWidthSize(); ++number) {
        const LineWidthFeature* entry = number == 0
                                            ? (m_entryZeroNumber != kNoSelection
                                                   ? m_table->GetLineWidthFeature(m_entryZeroNumber)
                                                   : nullptr)
                                            : m_table->GetLineWidthFeature(number);
        const QString text =
            number == 0
                ? LineWidthItemText(0, entry)
                : QStringLiteral("%1: %2").arg(number).arg(LineWidthItemText(number, entry));
        addItem(SampleIcon(entry, color), text, number);
    }
    setCurrentIndex(findData(m_selected));
}

int CSelectLineWidthComboBox::GetSelectedLineWidthNumber() const {
    return m_table != nullptr ? m_selected : kNoSelection;
}

bool CSelectLineWidthComboBox::SetSelectedLineWidthNumber(int number) {
    if (m_table == nullptr || (number == 0 && !m_listZero)) {
        return false;
    }
    const QSignalBlocker blocker(this);
    if (number == kNoSelection) {
        m_selected = kNoSelection;
        setCurrentIndex(-1);
        return true;
    }
    const int index = findData(number);
    if (index < 0) {
        return false;
    }
    m_selected = number;
    setCurrentIndex(index);
    return true;
}

bool CSelectLineWidthComboBox::SetEntryZeroLineWidthNumber(int number) {
    if (m_table == nullptr) {
        return false;
    }
    m_entryZeroNumber = m_table->GetLineWidthFeature(number) != nullptr ? number : kNoSelection;
    if (m_listZero) {
        Fill();
    }
    return true;
}

void CSelectLineWidthComboBox::OnActivated(int index) {
    const QVariant data = itemData(index);
    m_selected = data.isValid() ? data.toInt() : kNoSelection;
}
