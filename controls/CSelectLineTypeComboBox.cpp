#include "controls/CSelectLineTypeComboBox.h"

#include "controls/QK2ItemPainters.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSampleWidth = 60;
constexpr int kSampleHeight = 16;

QIcon SampleIcon(const LineTypeFeature* lineType, const QColor& color) {
    QPixmap pixmap(kSampleWidth, kSampleHeight);
    pixmap.fill(Qt::transparent);
    if (lineType != nullptr) {
        QPainter painter(&pixmap);
        DrawLineTypeSample(painter, pixmap.rect().adjusted(2, 0, -2, 0), color, lineType);
    }
    return QIcon(pixmap);
}

}  // namespace

CSelectLineTypeComboBox::CSelectLineTypeComboBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(kSampleWidth, kSampleHeight));
    connect(this, &QComboBox::activated, this, &CSelectLineTypeComboBox::OnActivated);
}

CSelectLineTypeComboBox::~CSelectLineTypeComboBox() = default;

int CSelectLineTypeComboBox::SetLineTypeTable(const LineTypeFeatureTable* table, bool listZero) {
    m_table = table;
    m_listZero = listZero;
    Fill();
    return 1;
}

void CSelectLineTypeComboBox::Fill() {
    const QSignalBlocker blocker(this);
    clear();
    if (m_table == nullptr) {
        return;
    }
    const QColor color = palette().color(QPalette::Text);
    if (m_listZero) {
        const LineTypeFeature* layer = m_entryZeroNumber != kNoSelection
                                           ? m_table->GetLineTypeByNo(m_entryZeroNumber)
                                           : nullptr;
        addItem(SampleIcon(layer, color), LineTypeItemText(0, layer), 0);
    }
    for (int i = 0; i < m_table->GetLineTypeSize(); ++i) {
        const LineTypeFeature& lineType = m_table->GetAt(i);
        const int number = lineType.GetLineTypeNo();
        if (number == 0) {
            continue;
        }
        addItem(SampleIcon(&lineType, color),
                QStringLiteral("%1: %2").arg(number).arg(lineType.GetLineTypeName()), number);
    }
    setCurrentIndex(findData(m_selected));
}

int CSelectLineTypeComboBox::GetSelectedLineTypeNumber() const {
    return m_table != nullptr ? m_selected : kNoSelection;
}

bool CSelectLineTypeComboBox::SetSelectedLineTypeNumber(int number) {
    if (m_table == nullptr || (number == 0 && !m_listZero)) {
        return false;
    }
    if (number == kNoSelection) {
        m_selected = kNoSelection;
        const QSignalBlocker blocker(this);
        setCurrentIndex(-1);
        return true;
    }
    const int looked =
        number == 0 && m_entryZeroNumber != kNoSelection ? m_entryZeroNumber : number;
    if (m_table->GetLineTypeByNo(looked) == nullptr) {
        return false;
    }
    m_selected = number;
    const QSignalBlocker blocker(this);
    setCurrentIndex(findData(number));
    return true;
}

bool CSelectLineTypeComboBox::SetEntryZeroLineTypeNumber(int number) {
    if (m_table == nullptr) {
        return false;
    }
    m_entryZeroNumber = m_table->GetLineTypeByNo(number) != nullptr ? number : kNoSelection;
    if (m_listZero) {
        Fill();
    }
    return true;
}

void CSelectLineTypeComboBox::OnActivated(int index) {
    const QVariant data = itemData(index);
    m_selected = data.isValid() ? data.toInt() : kNoSelection;
}
