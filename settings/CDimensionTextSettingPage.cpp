#include "settings/CDimensionTextSettingPage.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CQK2FontComboBox.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"
#include "settings/DimensionPreview.h"
#include "settings/PrecisionComboBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr int kDimensionTextLengthKind = 1;
constexpr double kDimensionTextLengthMax = 1e15;

}  // namespace

CDimensionTextSettingPage::CDimensionTextSettingPage() : CDimensionSettingPageBase(kTemplateId, 0) {
    m_pageKind = kKind;
}

CDimensionTextSettingPage::~CDimensionTextSettingPage() = default;

void CDimensionTextSettingPage::LoadSetting(const DimensionSetting& setting) {
    m_font = featurepage::ReadFontFields(setting.GetDimTextFont());
    m_lengthUnitFormat = setting.GetLengthUnitFormat();
    m_valueScale = setting.GetLengthDimValueScale();
    m_precision = setting.GetPrecision();
    m_round = setting.GetRound();
    m_angleUnitFormat = setting.GetAngleUnitFormatType();
    m_anglePrecision = setting.GetAnglePrecision();
    m_zeroVisible = setting.GetZeroVisible();
    m_separateText = setting.GetSeparateTextType();
    m_addRPhi = setting.GetAddRPhi();
    m_verticalPos = setting.GetVerticalPos();
    m_distance = setting.GetDistance();
    m_horizonPos = setting.GetHorizonPos();
    m_posAngle = setting.GetPosAngle();
    m_valueAngle = setting.GetDimValuePosAngle();
    m_toFullWidth = setting.GetToFullWidth();
    m_arcTextMode = setting.GetArcDimTextMode();
    if (IsPageCreated()) {
        UpdateControlStates();
    }
}

int CDimensionTextSettingPage::ReadSetting(DimensionSetting& setting) const {
    TextSetting font = setting.GetDimTextFont();
    featurepage::WriteFontFields(m_font, font);
    setting.SetDimTextFont(font);
    setting.SetLengthUnitFormat(m_lengthUnitFormat);
    setting.SetLengthDimValueScale(m_valueScale);
    setting.SetPrecision(m_precision);
    setting.SetRound(m_round);
    setting.SetAngleUnitFormatType(m_angleUnitFormat);
    setting.SetAnglePrecision(m_anglePrecision);
    setting.SetZeroVisible(m_zeroVisible);
    setting.SetSeparateTextType(m_separateText);
    setting.SetAddRPhi(m_addRPhi);
    setting.SetVerticalPos(m_verticalPos);
    setting.SetDistance(m_distance);
    setting.SetHorizonPos(m_horizonPos);
    setting.SetPosAngle(m_posAngle);
    setting.SetDimValuePosAngle(m_valueAngle);
    setting.SetToFullWidth(m_toFullWidth);
    setting.SetArcDimTextMode(m_arcTextMode);
    return 1;
}

bool CDimensionTextSettingPage::CreateControls() {
    using converterpage::EditRow;
    using converterpage::MakeLabel;
    using converterpage::MakeNumericEdit;
    const bool threeState = m_selectedFeatureMode;
    QList<QWidget*> focusable;
    const auto edit = [&](QWidget* parent, int id, int kind, int spinId, CSpinButtonCtrl** spin) {
        CQK2DoubleEdit* control = spinId != 0 ? MakeNumericEdit(parent, id, kind, spinId, spin)
                                              : new CQK2DoubleEdit(parent);
        if (spinId == 0) {
            control->setObjectName(QString::number(id));
            control->SetValueKind(kind);
            control->setAlignment(Qt::AlignRight);
        }
        WatchTyping(control);
        focusable << control;
        return control;
    };
    const auto list = [&](QComboBox* combo) {
        connect(combo, &QComboBox::activated, this, &CDimensionTextSettingPage::OnStateChoice);
        focusable << combo;
        return combo;
    };
    const auto check = [&](QWidget* parent, int id, unsigned textId) {
        QCheckBox* box = featurepage::MakeStateCheck(parent, id, textId, threeState);
        connect(box, &QCheckBox::clicked, this, &CDimensionTextSettingPage::OnChoiceMade);
        focusable << box;
        return box;
    };

    auto* layout = new QGridLayout(this);
    featurepage::FontGroup fonts = featurepage::MakeFontGroup(this, threeState, 4);
    m_fontCombo = fonts.font;
    list(m_fontCombo);
    connect(fonts.bold, &QCheckBox::clicked, this, &CDimensionTextSettingPage::OnChoiceMade);
    focusable << fonts.bold;
    for (CQK2DoubleEdit* fontEdit : fonts.edits) {
        WatchTyping(fontEdit);
        focusable << fontEdit;
    }
    CSpinButtonCtrl* spin = nullptr;
    layout->addWidget(fonts.box, 0, 0, 1, 2);

    auto* numberBox = new QGroupBox(LoadResString(51729), this);
    auto* numberGrid = new QGridLayout(numberBox);
    QComboBox* lengthFormat = list(converterpage::MakeList(numberBox, kIdLengthUnitFormat,
                                                           {51942, 51943, 51944, 51945, 51946}));
    m_precisionCombo = new QComboBox(numberBox);
    m_precisionCombo->setObjectName(QString::number(kIdPrecision));
    list(m_precisionCombo);
    numberGrid->addWidget(MakeLabel(numberBox, 51938, lengthFormat), 0, 0);
    numberGrid->addWidget(lengthFormat, 0, 1);
    numberGrid->addWidget(MakeLabel(numberBox, 51939, m_precisionCombo), 1, 0);
    numberGrid->addWidget(m_precisionCombo, 1, 1);
    m_roundEdit = edit(numberBox, kIdRound, kDimensionTextLengthKind, 0, nullptr);
    numberGrid->addWidget(MakeLabel(numberBox, 51730, m_roundEdit), 2, 0);
    numberGrid->addWidget(m_roundEdit, 2, 1);
    m_valueScaleEdit = edit(numberBox, kIdValueScale, kDimensionTextLengthKind, 0, nullptr);
    m_valueScaleEdit->m_lengthFormat = 0;
    numberGrid->addWidget(MakeLabel(numberBox, 51731, m_valueScaleEdit), 3, 0);
    numberGrid->addWidget(m_valueScaleEdit, 3, 1);
    QComboBox* separate = list(featurepage::MakeSplitList(numberBox, kIdSeparateText, 51733));
    numberGrid->addWidget(MakeLabel(numberBox, 51732, separate), 4, 0);
    numberGrid->addWidget(separate, 4, 1);
    numberGrid->addWidget(check(numberBox, kIdZeroVisible, 51734), 5, 0, 1, 2);
    numberGrid->addWidget(check(numberBox, kIdToFullWidth, 51735), 6, 0, 1, 2);
    numberGrid->addWidget(check(numberBox, kIdAddRPhi, 51736), 7, 0, 1, 2);
    QComboBox* angleFormat =
        list(converterpage::MakeList(numberBox, kIdAngleUnitFormat, {51947, 51948, 51949, 51950}));
    m_anglePrecisionCombo = new QComboBox(numberBox);
    m_anglePrecisionCombo->setObjectName(QString::number(kIdAnglePrecision));
    list(m_anglePrecisionCombo);
    numberGrid->addWidget(MakeLabel(numberBox, 51940, angleFormat), 8, 0);
    numberGrid->addWidget(angleFormat, 8, 1);
    numberGrid->addWidget(MakeLabel(numberBox, 51941, m_anglePrecisionCombo), 9, 0);
    numberGrid->addWidget(m_anglePrecisionCombo, 9, 1);
    layout->addWidget(numberBox, 1, 0);

    auto* placeBox = new QGroupBox(LoadResString(51737), this);
    auto* placeGrid = new QGridLayout(placeBox);
    QComboBox* horizon = list(featurepage::MakeSplitList(placeBox, kIdHorizonPos, 51739));
    placeGrid->addWidget(MakeLabel(placeBox, 51738, horizon), 0, 0);
    placeGrid->addWidget(horizon, 0, 1);
    QComboBox* vertical = list(featurepage::MakeSplitList(placeBox, kIdVerticalPos, 51741));
    placeGrid->addWidget(MakeLabel(placeBox, 51740, vertical), 1, 0);
    placeGrid->addWidget(vertical, 1, 1);
    CQK2DoubleEdit* distance =
        edit(placeBox, kIdDistance, kDimensionTextLengthKind, kIdDistanceSpin, &spin);
    distance->m_allowNegative = true;
    placeGrid->addWidget(MakeLabel(placeBox, 51742, distance), 2, 0);
    placeGrid->addLayout(EditRow(distance, spin), 2, 1);
    QComboBox* posAngle = list(featurepage::MakeSplitList(placeBox, kIdPosAngle, 51744));
    placeGrid->addWidget(MakeLabel(placeBox, 51743, posAngle), 3, 0);
    placeGrid->addWidget(posAngle, 3, 1);
    CQK2DoubleEdit* valueAngle =
        edit(placeBox, kIdValueAngle, CQK2DoubleEdit::kKindAngle, kIdValueAngleSpin, &spin);
    placeGrid->addWidget(MakeLabel(placeBox, 51607, valueAngle), 4, 0);
    placeGrid->addLayout(EditRow(valueAngle, spin), 4, 1);
    QComboBox* arcText = list(featurepage::MakeSplitList(placeBox, kIdArcTextMode, 51746));
    placeGrid->addWidget(MakeLabel(placeBox, 51745, arcText), 5, 0);
    placeGrid->addWidget(arcText, 5, 1);
    placeGrid->setRowStretch(6, 1);
    layout->addWidget(placeBox, 1, 1);

    for (QWidget* control : focusable) {
        WatchFocus(control);
    }
    return true;
}

void CDimensionTextSettingPage::DoDataExchange(platform::DataExchange& dx) {
    if (m_fontCombo == nullptr) {
        return;
    }
    using platform::DDX_Check;
    using platform::DDX_CBIndex;
    const bool unset = m_selectedFeatureMode;
    DDX_CBIndex(dx, kIdHorizonPos, m_horizonPos);
    DDX_CBIndex(dx, kIdPrecision, m_precision);
    DDX_CBIndex(dx, kIdSeparateText, m_separateText);
    DDX_CBIndex(dx, kIdPosAngle, m_posAngle);
    DDX_CBIndex(dx, kIdVerticalPos, m_verticalPos);
    DDX_Check(dx, kIdToFullWidth, m_toFullWidth);
    DDX_Check(dx, kIdZeroVisible, m_zeroVisible);
    DDX_Check(dx, kIdBold, m_font.bold);
    DDX_Check(dx, kIdAddRPhi, m_addRPhi);
    DDX_CBIndex(dx, kIdAnglePrecision, m_anglePrecision);
    DDX_CBIndex(dx, kIdLengthUnitFormat, m_lengthUnitFormat);
    DDX_CBIndex(dx, kIdAngleUnitFormat, m_angleUnitFormat);
    DDX_CBIndex(dx, kIdArcTextMode, m_arcTextMode);
    DDX_QK2Double(dx, kIdTextHeight, m_font.height, 0.0, kDimensionTextLengthMax, false, false,
                  unset);
    DDX_QK2Double(dx, kIdWidthRatio, m_font.widthPercent, 1.0, 10000.0, true, true, unset);
    DDX_QK2Double(dx, kIdCharSpacing, m_font.spacing, 0.0, kDimensionTextLengthMax, true, false,
                  unset);
    DDX_QK2Double(dx, kIdSlant, m_font.slant, -85.0, 85.0, true, true, unset);
    DDX_QK2Double(dx, kIdRound, m_round, 0.0, kDimensionTextLengthMax, true, false, unset);
    DDX_QK2Double(dx, kIdValueScale, m_valueScale, 1e-100, 1e100, false, false, unset);
    DDX_QK2Double(dx, kIdValueAngle, m_valueAngle, 0.0, 360.0, true, false, unset);
    DDX_QK2Double(dx, kIdDistance, m_distance, -kDimensionTextLengthMax, kDimensionTextLengthMax,
                  false, false, unset);
    featurepage::ExchangeFontName(dx, m_fontCombo, m_font.name, m_selectedFeatureMode);
}

bool CDimensionTextSettingPage::UpdateControlStates() {
    FillLengthPrecisionComboBox(m_lengthUnitFormat, m_precisionCombo);
    FillAnglePrecisionComboBox(m_angleUnitFormat, m_anglePrecisionCombo, QString());
    m_precision = featurepage::KeepPrecisionInList(m_precision, m_precisionCombo);
    m_anglePrecision = featurepage::KeepPrecisionInList(m_anglePrecision, m_anglePrecisionCombo);
    // The rounding shows in the chosen format, the scale with one digit more
    // than the chosen precision.
    if (m_lengthUnitFormat >= 0 && m_lengthUnitFormat <= 4) {
        m_roundEdit->m_lengthFormat = m_lengthUnitFormat;
    }
    if (m_precision >= 0 && m_precision <= 8) {
        m_roundEdit->m_lengthPrecision = m_precision;
    }
    m_roundEdit->SetValueKind(kDimensionTextLengthKind);
    m_valueScaleEdit->m_lengthPrecision = std::min(m_precision + 1, 8);
    m_valueScaleEdit->SetValueKind(kDimensionTextLengthKind);
    EnableControl(kIdPrecision, m_lengthUnitFormat >= 0);
    EnableControl(kIdAnglePrecision, m_angleUnitFormat >= 0);
    EnableControl(kIdValueAngle, m_posAngle == 2);
    EnableControl(kIdValueAngleSpin, m_posAngle == 2);
    return CDimensionSettingPageBase::UpdateControlStates();
}

void CDimensionTextSettingPage::BuildPreview() {
    DrawDimensionPreview(*this);
}
