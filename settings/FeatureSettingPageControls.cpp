#include "settings/FeatureSettingPageControls.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CQK2FontComboBox.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace featurepage {

void ApplyThreeStateRule(QCheckBox* box) {
    if (!box->isTristate()) {
        return;
    }
    // Qt steps unchecked -> differs -> checked; the first click instead
    // checks an unchecked box and clears one that differs, and from then on
    // the box has two states.
    const Qt::CheckState after = box->checkState();
    box->setTristate(false);
    box->setCheckState(after == Qt::PartiallyChecked ? Qt::Checked : Qt::Unchecked);
}

QCheckBox* MakeStateCheck(QWidget* parent, int id, unsigned textId, bool threeState) {
    auto* box = new QCheckBox(LoadResString(textId), parent);
    box->setObjectName(QString::number(id));
    if (threeState) {
        box->setTristate(true);
        QObject::connect(box, &QCheckBox::clicked, box, [box] { ApplyThreeStateRule(box); });
    }
    return box;
}

QComboBox* MakeSplitList(QWidget* parent, int id, unsigned textId) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::number(id));
    list->addItems(LoadResString(textId).split(QLatin1Char('|')));
    return list;
}

int KeepPrecisionInList(int precision, const QComboBox* list) {
    return precision < list->count() ? precision : list->count() - 1;
}

void ExchangeFontName(platform::DataExchange& dx, CQK2FontComboBox* combo, QString& name,
                      bool selectedFeatureMode) {
    if (dx.HasFailed() || combo == nullptr) {
        return;
    }
    if (dx.IsSaving()) {
        combo->GetSelectedFontName(name);
        if (selectedFeatureMode && name.isEmpty()) {
            name = kQK2UnsetComboString;
        }
        return;
    }
    if (selectedFeatureMode && name == kQK2UnsetComboString) {
        combo->setCurrentIndex(-1);
        return;
    }
    if (name.startsWith(QLatin1Char('@'))) {
        name.remove(0, 1);
    }
    if (combo->SelectFontName(name) < 0) {
        // Not installed: with no choice the combo answers the remembered
        // name, so the setting keeps its font.
        combo->setCurrentIndex(-1);
    }
}

FontGroup MakeFontGroup(QWidget* parent, bool threeState, int columns) {
    // A length that is a paper length: text sizes.
    constexpr int kTextLengthKind = 1;
    struct FontEdit {
        int id;
        int spinId;
        int kind;
        unsigned labelId;
        const char* unit;
    };
    static constexpr FontEdit kEdits[] = {
        {2060, 2059, kTextLengthKind, 51724, nullptr},
        {2158, 2159, CQK2DoubleEdit::kKindNumber, 51725, "%"},
        {2049, 2051, CQK2DoubleEdit::kKindAngle, 51726, nullptr},
        {2052, 2053, kTextLengthKind, 51727, nullptr},
    };
    FontGroup group;
    group.box = new QGroupBox(LoadResString(51722), parent);
    group.grid = new QGridLayout(group.box);
    group.font = new CQK2FontComboBox(group.box);
    group.font->setObjectName(QString::number(2058));
    group.font->FillFontList();
    group.grid->addWidget(converterpage::MakeLabel(group.box, 51723, group.font), 0, 0);
    group.grid->addWidget(group.font, 0, 1, 1, columns - 1);
    const int perRow = columns >= 4 ? 2 : 1;
    int index = 0;
    for (const FontEdit& entry : kEdits) {
        CSpinButtonCtrl* spin = nullptr;
        CQK2DoubleEdit* edit =
            converterpage::MakeNumericEdit(group.box, entry.id, entry.kind, entry.spinId, &spin);
        edit->m_allowNegative = entry.kind == CQK2DoubleEdit::kKindAngle;
        const int row = 1 + index / perRow;
        const int column = (index % perRow) * 2;
        group.grid->addWidget(converterpage::MakeLabel(group.box, entry.labelId, edit), row,
                              column);
        group.grid->addLayout(converterpage::EditRow(edit, spin, entry.unit), row, column + 1);
        group.edits << edit;
        ++index;
    }
    const int boldRow = 1 + (index + perRow - 1) / perRow;
    group.bold = MakeStateCheck(group.box, 2164, 51728, threeState);
    group.grid->addWidget(group.bold, boldRow, 0, 1, 2);
    group.nextRow = boldRow + 1;
    return group;
}

double PercentOfRatio(double ratio) {
    return ratio == kUnsetSettingDouble ? ratio : ratio * 100.0;
}

double RatioOfPercent(double percent, double loadedRatio) {
    if (percent == kUnsetSettingDouble) {
        return percent;
    }
    return percent == PercentOfRatio(loadedRatio) ? loadedRatio : percent / 100.0;
}

FontFields ReadFontFields(const TextSetting& font) {
    FontFields fields;
    fields.name = font.GetFontName();
    fields.height = font.GetTextHeight();
    fields.loadedWidthRatio = font.GetWidthFactor();
    fields.widthPercent = PercentOfRatio(fields.loadedWidthRatio);
    fields.bold = font.GetBold();
    fields.slant = font.GetSlantAngle();
    fields.spacing = font.GetCharSpacing();
    return fields;
}

void WriteFontFields(const FontFields& fields, TextSetting& font) {
    const auto isSize = [](double v) { return v == kUnsetSettingDouble || (v > 0.0 && v < 1e15); };
    font.SetFontName(fields.name);
    if (isSize(fields.height)) {
        font.SetTextHeight(fields.height);
    }
    if (const double ratio = RatioOfPercent(fields.widthPercent, fields.loadedWidthRatio);
        isSize(ratio)) {
        font.SetWidthFactor(ratio);
    }
    font.SetBold(fields.bold);
    if (fields.slant == kUnsetSettingDouble || (fields.slant >= -85.0 && fields.slant <= 85.0)) {
        font.SetSlantAngle(fields.slant);
    }
    if (fields.spacing == kUnsetSettingDouble || (fields.spacing >= 0.0 && fields.spacing < 1e15)) {
        font.SetCharSpacing(fields.spacing);
    }
}

bool IsFontColorNumber(int colorNo) {
    return (colorNo >= 0 && colorNo <= 256) || colorNo == -1 || colorNo == 0x7FFF;
}

void ExchangeLineType(platform::DataExchange& dx, CSelectLineTypeComboBox* picker,
                      std::int16_t& lineTypeNo, const LineTypeFeatureTable* table,
                      std::int16_t layerLineTypeNo) {
    if (dx.HasFailed()) {
        return;
    }
    if (dx.IsSaving()) {
        lineTypeNo = static_cast<std::int16_t>(picker->GetSelectedLineTypeNumber());
        return;
    }
    picker->SetLineTypeTable(table, true);
    picker->SetEntryZeroLineTypeNumber(layerLineTypeNo);
    picker->SetSelectedLineTypeNumber(lineTypeNo);
}

void ExchangeLineWidth(platform::DataExchange& dx, CSelectLineWidthComboBox* picker,
                       std::int16_t& lineWidthNo, const LineWidthFeatureTable* table,
                       std::int16_t layerLineWidthNo) {
    if (dx.HasFailed()) {
        return;
    }
    if (dx.IsSaving()) {
        lineWidthNo = static_cast<std::int16_t>(picker->GetSelectedLineWidthNumber());
        return;
    }
    picker->SetLineWidthTable(table, true);
    picker->SetEntryZeroLineWidthNumber(layerLineWidthNo);
    picker->SetSelectedLineWidthNumber(lineWidthNo);
}

}  // namespace featurepage
