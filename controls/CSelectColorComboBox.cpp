#include "controls/CSelectColorComboBox.h"

#include "controls/QK2ItemPainters.h"
#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/ColorFeatureTable.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSwatchWidth = 24;
constexpr int kSwatchHeight = 16;

QIcon SwatchIcon(const ColorFeature* color, ColorRef custom, bool useCustom) {
    QPixmap pixmap(kSwatchWidth, kSwatchHeight);
    pixmap.fill(Qt::transparent);
    if (color != nullptr || useCustom) {
        const ColorRef ref = color != nullptr ? color->GetColorRef() : custom;
        QPainter painter(&pixmap);
        DrawColorSwatch(painter, pixmap.rect(),
                        QColor(ColorFeature::GetRed(ref), ColorFeature::GetGreen(ref),
                               ColorFeature::GetBlue(ref)),
                        false);
    }
    return QIcon(pixmap);
}

}  // namespace

CSelectColorComboBox::CSelectColorComboBox(bool showNumber, bool showName, bool customColorButton,
                                           bool layerEntry, QWidget* parent)
    : QComboBox(parent),
      m_showNumber(showNumber),
      m_showName(showName),
      m_customColorButton(customColorButton),
      m_layerEntry(layerEntry) {
    setIconSize(QSize(kSwatchWidth, kSwatchHeight));
    setMaxVisibleItems(17);
    connect(this, &QComboBox::activated, this, &CSelectColorComboBox::OnActivated);
}

CSelectColorComboBox::~CSelectColorComboBox() = default;

void CSelectColorComboBox::SetLayerEntry(bool on) {
    if (on != m_layerEntry) {
        m_layerEntry = on;
        Fill();
    }
}

int CSelectColorComboBox::SetColorTable(const ColorFeatureTable* table) {
    m_table = table;
    if (table == nullptr) {
        m_selected = kNoSelection;
        m_entryZeroNumber = kNoSelection;
    }
    Fill();
    return 1;
}

void CSelectColorComboBox::Fill() {
    const QSignalBlocker blocker(this);
    clear();
    if (m_table == nullptr) {
        return;
    }
    auto add = [this](int number, const ColorFeature* color) {
        QString text = ColorItemText(number, color);
        if (m_showNumber && number > 0) {
            text = m_showName && !text.isEmpty() ? QStringLiteral("%1: %2").arg(number).arg(text)
                                                 : QStringLiteral("%1:").arg(number);
        }
        addItem(SwatchIcon(color, 0, false), text, number);
    };
    if (m_layerEntry) {
        add(0, m_entryZeroNumber != kNoSelection ? m_table->GetColor(m_entryZeroNumber) : nullptr);
    }
    for (int number = ColorFeatureTable::kFirstColorNo; number <= ColorFeatureTable::kLastColorNo;
         ++number) {
        if (const ColorFeature* color = m_table->GetColor(number)) {
            add(number, color);
        }
    }
    ShowSelection();
}

void CSelectColorComboBox::ShowSelection() {
    const QSignalBlocker blocker(this);
    const int custom = findData(-1);
    if (m_selected == -1) {
        if (custom < 0) {
            addItem(SwatchIcon(nullptr, m_customColor, true), QString(), -1);
        } else {
            setItemIcon(custom, SwatchIcon(nullptr, m_customColor, true));
        }
    } else if (custom >= 0) {
        removeItem(custom);
    }
    setCurrentIndex(findData(m_selected));
}

int CSelectColorComboBox::GetSelectedColorNumber() const {
    return m_table != nullptr ? m_selected : kNoSelection;
}

bool CSelectColorComboBox::SetSelectedColorNumber(int number) {
    if (m_table == nullptr) {
        return false;
    }
    m_selected = number;
    ShowSelection();
    return true;
}

bool CSelectColorComboBox::SetEntryZeroColorNumber(int number) {
    if (m_table == nullptr) {
        return false;
    }
    m_entryZeroNumber = m_layerEntry && number != kNoSelection ? number : kNoSelection;
    if (m_layerEntry) {
        Fill();
    }
    return true;
}

int CSelectColorComboBox::GetSelectedColorRef(ColorRef& color) const {
    color = ColorFeatureTable::kInvalidColorRef;
    if (m_table == nullptr) {
        return kNoSelection;
    }
    if (m_selected == -1) {
        color = m_customColor;
    } else if (m_selected == 0) {
        if (m_entryZeroNumber != kNoSelection) {
            color = m_table->GetColorRef(m_entryZeroNumber);
        }
    } else if (m_selected >= ColorFeatureTable::kFirstColorNo &&
               m_selected <= ColorFeatureTable::kLastColorNo) {
        color = m_table->GetColorRef(m_selected);
    }
    return m_selected;
}

bool CSelectColorComboBox::SelectColorByRef(ColorRef color) {
    if (m_table == nullptr) {
        return false;
    }
    const int number = m_table->FindColorNumberByRef(color);
    m_customColor = color;
    m_selected = number >= 0 ? number : -1;
    ShowSelection();
    return true;
}

void CSelectColorComboBox::ShowColorPopup() {
    showPopup();
}

void CSelectColorComboBox::OnActivated(int index) {
    const QVariant data = itemData(index);
    if (data.isValid()) {
        m_selected = data.toInt();
    }
}
