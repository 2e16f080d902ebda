#include "settings/CDimensionToleranceSettingPage.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/CFeatureSettingTreeDialog.h"
#include "settings/ConverterPageControls.h"
#include "settings/DimensionPreview.h"
#include "settings/FeatureSettingPageControls.h"
#include "settings/PrecisionComboBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

constexpr double kToleranceLimit = 1e15;
constexpr int kToleranceLengthKind = 1;

// Which controls a tolerance type uses.
struct ToleranceTypeUse {
    bool valueVisible;
    bool first;
    bool second;
    bool horizon;
    bool format;
};

ToleranceTypeUse ToleranceTypeUseOf(int type) {
    switch (type) {
        case -1:
            return {false, true, true, true, true};
        case 1:
            return {false, true, false, false, true};
        case 2:
            return {false, true, true, true, true};
        case 3:
            return {true, true, true, true, true};
        case 0:
        case 4:
        case 5:
        case 6:
            return {false, false, false, false, false};
        default:
            return {false, false, false, true, true};
    }
}

}  // namespace

CDimensionToleranceSettingPage::CDimensionToleranceSettingPage()
    : CDimensionSettingPageBase(kTemplateId, 0) {
    m_pageKind = kKind;
}

CDimensionToleranceSettingPage::~CDimensionToleranceSettingPage() = default;

void CDimensionToleranceSettingPage::LoadSetting(const DimensionSetting& setting) {
    m_type = setting.GetToleranceType();
    m_tolerance1 = setting.GetTolerance1();
    m_tolerance2 = setting.GetTolerance2();
    m_angle1 = setting.GetToleranceAngle1();
    m_angle2 = setting.GetToleranceAngle2();
    m_valueVisible = setting.GetVisibleDimValue();
    m_precision = setting.GetTolerancePrecision();
    m_anglePrecision = setting.GetToleranceAnglePrecision();
    m_zeroVisible = setting.GetToleranceZeroVisible();
    m_loadedSizeRatio = setting.GetToleranceTextSizeRatio();
    m_sizeRatioPercent = featurepage::PercentOfRatio(m_loadedSizeRatio);
    m_verticalArrange = setting.GetToleranceVerticalTrueUpType();
    m_horizonArrange = setting.GetToleranceHorizonTrueUpType();
    m_parenthesis = setting.GetToleranceAddParenthesis();
    if (IsPageCreated()) {
        UpdateControlStates();
    }
}

int CDimensionToleranceSettingPage::ReadSetting(DimensionSetting& setting) const {
    setting.SetToleranceType(m_type);
    setting.SetTolerance1(m_tolerance1);
    setting.SetTolerance2(m_tolerance2);
    setting.SetToleranceAngle1(m_angle1);
    setting.SetToleranceAngle2(m_angle2);
    setting.SetVisibleDimValue(m_valueVisible);
    setting.SetTolerancePrecision(m_precision);
    setting.SetToleranceAnglePrecision(m_anglePrecision);
    setting.SetToleranceZeroVisible(m_zeroVisible);
    setting.SetToleranceTextSizeRatio(
        featurepage::RatioOfPercent(m_sizeRatioPercent, m_loadedSizeRatio));
    setting.SetToleranceVerticalTrueUpType(m_verticalArrange);
    setting.SetToleranceHorizonTrueUpType(m_horizonArrange);
    setting.SetToleranceAddParenthesis(m_parenthesis);
    return 1;
}

bool CDimensionToleranceSettingPage::CreateControls() {
    using converterpage::EditRow;
    using converterpage::MakeLabel;
    using converterpage::MakeNumericEdit;
    const bool threeState = m_selectedFeatureMode;
    QList<QWidget*> focusable;
    auto* grid = new QGridLayout(this);
    int row = 0;
    const auto addList = [&](unsigned labelId, QComboBox* combo) {
        connect(combo, &QComboBox::activated, this, &CDimensionToleranceSettingPage::OnStateChoice);
        grid->addWidget(MakeLabel(this, labelId, combo), row, 0);
        grid->addWidget(combo, row++, 1);
        focusable << combo;
    };
    const auto addEdit = [&](unsigned labelId, int id, int kind, int spinId) {
        CSpinButtonCtrl* spin = nullptr;
        CQK2DoubleEdit* edit = MakeNumericEdit(this, id, kind, spinId, &spin);
        grid->addWidget(MakeLabel(this, labelId, edit), row, 0);
        grid->addLayout(EditRow(edit, spin, kind == CQK2DoubleEdit::kKindNumber ? "%" : nullptr),
                        row++, 1);
        WatchTyping(edit);
        focusable << edit;
        return edit;
    };
    const auto addCheck = [&](int id, unsigned textId) {
        QCheckBox* box = featurepage::MakeStateCheck(this, id, textId, threeState);
        connect(box, &QCheckBox::clicked, this, &CDimensionToleranceSettingPage::OnChoiceMade);
        grid->addWidget(box, row++, 0, 1, 2);
        focusable << box;
    };
    addList(51747, featurepage::MakeSplitList(this, kIdType, 51748));
    addCheck(kIdValueVisible, 51749);
    m_tolerance1Edit = addEdit(51750, kIdTolerance1, kToleranceLengthKind, kIdTolerance1Spin);
    m_tolerance2Edit = addEdit(51751, kIdTolerance2, kToleranceLengthKind, kIdTolerance2Spin);
    m_angle1Edit = addEdit(51752, kIdAngle1, CQK2DoubleEdit::kKindAngle, kIdAngle1Spin);
    m_angle2Edit = addEdit(51753, kIdAngle2, CQK2DoubleEdit::kKindAngle, kIdAngle2Spin);
    for (CQK2DoubleEdit* edit : {m_tolerance1Edit, m_tolerance2Edit, m_angle1Edit, m_angle2Edit}) {
        edit->m_allowNegative = true;
    }
    m_precisionCombo = new QComboBox(this);
    m_precisionCombo->setObjectName(QString::number(kIdPrecision));
    addList(51939, m_precisionCombo);
    m_anglePrecisionCombo = new QComboBox(this);
    m_anglePrecisionCombo->setObjectName(QString::number(kIdAnglePrecision));
    addList(51754, m_anglePrecisionCombo);
    addCheck(kIdZeroVisible, 51734);
    addEdit(51755, kIdSizeRatio, CQK2DoubleEdit::kKindNumber, kIdSizeRatioSpin);
    addList(51756, featurepage::MakeSplitList(this, kIdVerticalArrange, 51757));
    addList(51758, featurepage::MakeSplitList(this, kIdHorizonArrange, 51759));
    addCheck(kIdParenthesis, 51760);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    for (QWidget* control : focusable) {
        WatchFocus(control);
    }
    return true;
}

void CDimensionToleranceSettingPage::DoDataExchange(platform::DataExchange& dx) {
    if (m_precisionCombo == nullptr) {
        return;
    }
    using platform::DDX_Check;
    using platform::DDX_CBIndex;
    const bool unset = m_selectedFeatureMode;
    DDX_CBIndex(dx, kIdType, m_type);
    DDX_Check(dx, kIdValueVisible, m_valueVisible);
    DDX_CBIndex(dx, kIdPrecision, m_precision);
    DDX_CBIndex(dx, kIdAnglePrecision, m_anglePrecision);
    DDX_Check(dx, kIdZeroVisible, m_zeroVisible);
    DDX_CBIndex(dx, kIdVerticalArrange, m_verticalArrange);
    DDX_CBIndex(dx, kIdHorizonArrange, m_horizonArrange);
    DDX_Check(dx, kIdParenthesis, m_parenthesis);
    for (const auto& [id, value] :
         {std::pair{kIdTolerance1, &m_tolerance1}, std::pair{kIdTolerance2, &m_tolerance2},
          std::pair{kIdAngle1, &m_angle1}, std::pair{kIdAngle2, &m_angle2}}) {
        DDX_QK2Double(dx, id, *value, -kToleranceLimit, kToleranceLimit, false, false, unset);
    }
    DDX_QK2Double(dx, kIdSizeRatio, m_sizeRatioPercent, 25.0, 100.0, true, true, unset);
}

bool CDimensionToleranceSettingPage::UpdateControlStates() {
    int lengthFormat = -1;
    int angleFormat = -1;
    if (const auto* dialog = qobject_cast<const CFeatureSettingTreeDialog*>(window())) {
        lengthFormat = dialog->GetDimensionLengthUnitFormat();
        angleFormat = dialog->GetDimensionAngleUnitFormat();
    }
    FillLengthPrecisionComboBox(lengthFormat, m_precisionCombo);
    FillAnglePrecisionComboBox(angleFormat, m_anglePrecisionCombo, QString());
    m_precision = featurepage::KeepPrecisionInList(m_precision, m_precisionCombo);
    m_anglePrecision = featurepage::KeepPrecisionInList(m_anglePrecision, m_anglePrecisionCombo);
    for (CQK2DoubleEdit* edit : {m_tolerance1Edit, m_tolerance2Edit}) {
        if (lengthFormat >= 0 && lengthFormat <= 4) {
            edit->m_lengthFormat = lengthFormat;
        }
        if (m_precision >= 0 && m_precision <= 8) {
            edit->m_lengthPrecision = m_precision;
        }
        edit->SetValueKind(kToleranceLengthKind);
    }
    for (CQK2DoubleEdit* edit : {m_angle1Edit, m_angle2Edit}) {
        if (angleFormat >= 0 && angleFormat <= 3) {
            edit->m_angleFormat = angleFormat;
        }
        // Degrees, minutes and seconds show at most six digits.
        if (m_anglePrecision >= 0 && m_anglePrecision <= 8 &&
            (angleFormat != 1 || m_anglePrecision <= 6)) {
            edit->m_anglePrecision = m_anglePrecision;
        }
        edit->SetValueKind(CQK2DoubleEdit::kKindAngle);
    }
    const ToleranceTypeUse use = ToleranceTypeUseOf(m_type);
    EnableControl(kIdValueVisible, use.valueVisible);
    for (const int id : {kIdTolerance1, kIdTolerance1Spin, kIdAngle1, kIdAngle1Spin}) {
        EnableControl(id, use.first);
    }
    for (const int id : {kIdTolerance2, kIdTolerance2Spin, kIdAngle2, kIdAngle2Spin}) {
        EnableControl(id, use.second);
    }
    EnableControl(kIdHorizonArrange, use.horizon);
    for (const int id : {kIdPrecision, kIdAnglePrecision, kIdZeroVisible, kIdParenthesis,
                         kIdSizeRatio, kIdSizeRatioSpin, kIdVerticalArrange}) {
        EnableControl(id, use.format);
    }
    return CDimensionSettingPageBase::UpdateControlStates();
}

void CDimensionToleranceSettingPage::BuildPreview() {
    DrawDimensionTextPreview(*this);
}
