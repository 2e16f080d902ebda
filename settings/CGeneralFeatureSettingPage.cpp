/*
 * Lets the user choose a colour, a line type and a line width and shows the choice on sample
 * shapes. The three numbers in the members are the working state: LoadSetting fills them,
 * DoDataExchange exchanges them with the pickers, and ReadSetting and BuildPreview take them from
 * the members, not from the pickers. A choice in a picker goes to the inherited OnChoiceMade.
 */
#include "settings/CGeneralFeatureSettingPage.h"

#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"

#include <QFormLayout>
#include <QLabel>

#include <memory>

CGeneralFeatureSettingPage::CGeneralFeatureSettingPage()
    : CFeatureSettingPropertyPage(kTemplateId, 0) {
    m_pageKind = kKind;
}

CGeneralFeatureSettingPage::~CGeneralFeatureSettingPage() = default;

void CGeneralFeatureSettingPage::LoadSetting(const GeneralFeatureSetting& setting) {
    m_colorNo = setting.GetColorNo();
    m_lineTypeNo = setting.GetLineTypeNo();
    m_lineWidthNo = setting.GetLineWidthNo();
    // Without controls only the members are set; OnInitDialog shows them later through the same
    // Refresh.
    if (IsPageCreated()) {
        Refresh();
    }
}

int CGeneralFeatureSettingPage::ReadSetting(GeneralFeatureSetting& setting) const {
    setting.SetColorNo(m_colorNo);
    setting.SetLineTypeNo(m_lineTypeNo);
    setting.SetLineWidthNo(m_lineWidthNo);
    return 1;
}

bool CGeneralFeatureSettingPage::CreateControls() {
    auto* form = new QFormLayout(this);
    m_colorPicker = new CSelectColorComboBox(true, true, false, true, this);
    m_colorPicker->setObjectName(QString::number(kIdColor));
    m_lineTypePicker = new CSelectLineTypeComboBox(this);
    m_lineTypePicker->setObjectName(QString::number(kIdLineType));
    m_lineWidthPicker = new CSelectLineWidthComboBox(this);
    m_lineWidthPicker->setObjectName(QString::number(kIdLineWidth));
    form->addRow(LoadResString(51602), m_colorPicker);
    form->addRow(LoadResString(51603), m_lineTypePicker);
    form->addRow(LoadResString(51604), m_lineWidthPicker);
    connect(m_colorPicker, &CSelectColorComboBox::selEndOk, this,
            &CGeneralFeatureSettingPage::OnChoiceMade);
    connect(m_lineTypePicker, &CSelectLineTypeComboBox::selChange, this,
            &CGeneralFeatureSettingPage::OnChoiceMade);
    connect(m_lineWidthPicker, &CSelectLineWidthComboBox::selChange, this,
            &CGeneralFeatureSettingPage::OnChoiceMade);
    return true;
}

void CGeneralFeatureSettingPage::OnInitDialog() {
    Refresh();
}

void CGeneralFeatureSettingPage::Refresh() {
    UpdateData(false);
    m_colorPicker->repaint();
    BuildPreview();
}

void CGeneralFeatureSettingPage::DoDataExchange(platform::DataExchange& dx) {
    // The colour picker stands for all three: CreateControls makes them together, so while it is
    // null there is nothing to exchange with.
    if (m_colorPicker == nullptr) {
        return;
    }
    ExchangeColor(dx, m_colorPicker, m_colorNo);
    ExchangeLineType(dx, m_lineTypePicker, m_lineTypeNo);
    ExchangeLineWidth(dx, m_lineWidthPicker, m_lineWidthNo);
}

void CGeneralFeatureSettingPage::BuildPreview() {
    if (!IsPageCreated()) {
        return;
    }
    // Filled through ReadSetting, so the samples get the same numbers a caller would.
    GeneralFeatureSetting setting;
    ReadSetting(setting);
    Feature2dList samples;
    auto line = std::make_unique<Line2dFeature>();
    // The line spans x 10 to 110 and y 5 to 75. The circle around (70, 30) with radius 25 spans 45
    // to 95 and 5 to 55, so it stays within the line's extent and the line cuts across it.
    line->SetPoint(TqGePnt2d(10.0, 5.0), TqGePnt2d(110.0, 75.0));
    auto circle = std::make_unique<Circle2dFeature>(TqGePnt2d(70.0, 30.0), 25.0);
    // The setting has to be applied before the moves below, which give the shapes away to the
    // list.
    FeatureSettingConverter::SetFeatureBaseSettingToFeature(line.get(), setting);
    FeatureSettingConverter::SetFeatureBaseSettingToFeature(circle.get(), setting);
    samples.AddFeature(std::move(line));
    samples.AddFeature(std::move(circle));
    ShowPreview(samples);
}
