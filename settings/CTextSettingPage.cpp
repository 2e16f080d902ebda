#include "settings/CTextSettingPage.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CQK2FontComboBox.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/settings/SettingValues.h"
#include "core/vivoru/settings/TextSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"
#include "settings/FeatureSettingPageControls.h"
#include "settings/SettingSampleBuilders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

constexpr double kTextSizeMax = 1e15;
// A length that is no paper length: heights and spacings of the setting.
constexpr int kTextLengthKind = 1;
constexpr unsigned kIdsTextAlignmentNames = 10948;
constexpr double kTextPreviewHeight = 10.0;

}  // namespace

CTextSettingPage::CTextSettingPage() : CFeatureSettingPropertyPage(kTemplateId, 0) {
    m_pageKind = kKind;
}

CTextSettingPage::~CTextSettingPage() = default;

void CTextSettingPage::LoadSetting(const TextSetting& setting) {
    m_fontName = setting.GetFontName();
    m_colorNo = setting.GetColorNo();
    m_height = setting.GetTextHeight();
    m_loadedWidthFactor = setting.GetWidthFactor();
    m_widthPercent = featurepage::PercentOfRatio(m_loadedWidthFactor);
    m_charSpacing = setting.GetCharSpacing();
    m_lineSpacing = setting.GetLineSpacing();
    m_slantAngle = setting.GetSlantAngle();
    m_alignment = setting.GetAlignment();
    m_layout = setting.GetLayout();
    m_boldFlag = setting.GetBold();
    m_italicFlag = setting.GetItalic();
    m_underLineFlag = setting.GetUnderLine();
    m_strikeOutFlag = setting.GetStrikeOut();
    if (IsPageCreated()) {
        Refresh();
    }
}

int CTextSettingPage::ReadSetting(TextSetting& setting) const {
    setting.SetFontName(m_fontName);
    if (IsSettingColorNumber(m_colorNo)) {
        setting.SetColorNo(m_colorNo);
    }
    // The setters refuse values out of range and keep what the setting had.
    setting.SetTextHeight(m_height);
    setting.SetWidthFactor(featurepage::RatioOfPercent(m_widthPercent, m_loadedWidthFactor));
    setting.SetCharSpacing(m_charSpacing);
    setting.SetLineSpacing(m_lineSpacing);
    setting.SetSlantAngle(m_slantAngle);
    setting.SetAlignment(m_alignment);
    setting.SetLayout(m_layout);
    setting.SetBold(m_boldFlag);
    setting.SetItalic(m_italicFlag);
    setting.SetUnderLine(m_underLineFlag);
    setting.SetStrikeOut(m_strikeOutFlag);
    return 1;
}

bool CTextSettingPage::CreateControls() {
    auto* form = new QFormLayout(this);
    m_fontList = new CQK2FontComboBox(this);
    m_fontList->setObjectName(QString::number(kIdFont));
    m_colorPicker = new CSelectColorComboBox(true, true, false, true, this);
    m_colorPicker->setObjectName(QString::number(kIdColor));
    m_heightEdit = converterpage::MakeNumericEdit(this, kIdHeight, kTextLengthKind, kIdHeightSpin,
                                                  &m_heightSpin);
    m_widthEdit = converterpage::MakeNumericEdit(this, kIdWidth, CQK2DoubleEdit::kKindNumber,
                                                 kIdWidthSpin, &m_widthSpin);
    m_charSpacingEdit = converterpage::MakeNumericEdit(this, kIdCharSpacing, kTextLengthKind,
                                                       kIdCharSpacingSpin, &m_charSpacingSpin);
    m_lineSpacingEdit = converterpage::MakeNumericEdit(this, kIdLineSpacing, kTextLengthKind,
                                                       kIdLineSpacingSpin, &m_lineSpacingSpin);
    m_slantEdit = converterpage::MakeNumericEdit(this, kIdSlant, CQK2DoubleEdit::kKindAngle,
                                                 kIdSlantSpin, &m_slantSpin);
    m_slantEdit->m_allowNegative = true;
    m_alignmentList = new QComboBox(this);
    m_alignmentList->setObjectName(QString::number(kIdAlignment));
    m_alignmentList->addItems(LoadResString(kIdsTextAlignmentNames).split(QLatin1Char('|')));
    m_horizontal = new QRadioButton(LoadResString(51615), this);
    m_horizontal->setObjectName(QString::number(kIdHorizontal));
    m_vertical = new QRadioButton(LoadResString(51616), this);
    m_vertical->setObjectName(QString::number(kIdVertical));
    auto* direction = new QHBoxLayout;
    direction->addWidget(m_horizontal);
    direction->addWidget(m_vertical);
    direction->addStretch(1);
    m_bold = MakeCheckBox(kIdBold, LoadResString(51618));
    m_italic = MakeCheckBox(kIdItalic, LoadResString(51619));
    m_underLine = MakeCheckBox(kIdUnderLine, LoadResString(51620));
    m_strikeOut = MakeCheckBox(kIdStrikeOut, LoadResString(51621));
    auto* flags = new QGridLayout;
    flags->addWidget(m_bold, 0, 0);
    flags->addWidget(m_italic, 0, 1);
    flags->addWidget(m_underLine, 1, 0);
    flags->addWidget(m_strikeOut, 1, 1);

    form->addRow(LoadResString(51608), m_fontList);
    form->addRow(LoadResString(51602), m_colorPicker);
    form->addRow(LoadResString(51609), converterpage::EditRow(m_heightEdit, m_heightSpin));
    form->addRow(LoadResString(51610), converterpage::EditRow(m_widthEdit, m_widthSpin, "%"));
    form->addRow(LoadResString(51611),
                 converterpage::EditRow(m_charSpacingEdit, m_charSpacingSpin));
    form->addRow(LoadResString(51612),
                 converterpage::EditRow(m_lineSpacingEdit, m_lineSpacingSpin));
    form->addRow(LoadResString(51613), converterpage::EditRow(m_slantEdit, m_slantSpin));
    form->addRow(LoadResString(51614), m_alignmentList);
    form->addRow(LoadResString(51617), direction);
    form->addRow(QString(), flags);

    connect(m_fontList, &QComboBox::activated, this, &CTextSettingPage::OnChoiceMade);
    connect(m_alignmentList, &QComboBox::activated, this, &CTextSettingPage::OnChoiceMade);
    connect(m_colorPicker, &CSelectColorComboBox::selEndOk, this, &CTextSettingPage::OnChoiceMade);
    for (QRadioButton* radio : {m_horizontal, m_vertical}) {
        connect(radio, &QRadioButton::clicked, this, &CTextSettingPage::OnChoiceMade);
        WatchFocus(radio);
    }
    for (QCheckBox* box : {m_bold, m_italic, m_underLine, m_strikeOut}) {
        connect(box, &QCheckBox::clicked, this, [this, box] { OnFlagClicked(box); });
    }
    for (QWidget* control :
         {static_cast<QWidget*>(m_fontList), static_cast<QWidget*>(m_colorPicker),
          static_cast<QWidget*>(m_alignmentList)}) {
        WatchFocus(control);
    }
    for (CQK2DoubleEdit* edit :
         {m_heightEdit, m_widthEdit, m_charSpacingEdit, m_lineSpacingEdit, m_slantEdit}) {
        WatchFocus(edit);
        WatchTyping(edit);
    }
    return true;
}

void CTextSettingPage::OnInitDialog() {
    m_fontList->FillFontList();
    Refresh();
}

void CTextSettingPage::Refresh() {
    UpdateData(false);
    m_colorPicker->repaint();
    BuildPreview();
}

void CTextSettingPage::OnFlagClicked(QCheckBox* box) {
    ApplyThreeStateRule(box);
    OnChoiceMade();
}

void CTextSettingPage::DoDataExchange(platform::DataExchange& dx) {
    if (m_fontList == nullptr) {
        return;
    }
    platform::DDX_CBIndex(dx, kIdAlignment, m_alignment);
    platform::DDX_Radio(dx, {kIdHorizontal, kIdVertical}, m_layout);
    platform::DDX_Check(dx, kIdItalic, m_italicFlag);
    platform::DDX_Check(dx, kIdStrikeOut, m_strikeOutFlag);
    platform::DDX_Check(dx, kIdUnderLine, m_underLineFlag);
    platform::DDX_Check(dx, kIdBold, m_boldFlag);
    DDX_QK2Double(dx, kIdHeight, m_height, 0.0, kTextSizeMax, false, false, m_selectedFeatureMode);
    DDX_QK2Double(dx, kIdWidth, m_widthPercent, 1.0, 10000.0, true, true, m_selectedFeatureMode);
    DDX_QK2Double(dx, kIdCharSpacing, m_charSpacing, 0.0, kTextSizeMax, true, false,
                  m_selectedFeatureMode);
    DDX_QK2Double(dx, kIdSlant, m_slantAngle, -85.0, 85.0, true, true, m_selectedFeatureMode);
    DDX_QK2Double(dx, kIdLineSpacing, m_lineSpacing, 0.0, kTextSizeMax, true, false,
                  m_selectedFeatureMode);
    if (dx.HasFailed()) {
        return;
    }
    ExchangeColor(dx, m_colorPicker, m_colorNo);
    ExchangeFontName(dx, m_fontList, m_fontName);
}

void CTextSettingPage::BuildPreview() {
    if (!IsPageCreated()) {
        return;
    }
    const QWidget* focused = focusWidget();
    int item = kTextSampleNone;
    if (focused == m_heightEdit) {
        item = kTextSampleHeight;
    } else if (focused == m_widthEdit) {
        item = kTextSampleWidthFactor;
    } else if (focused == m_slantEdit) {
        item = kTextSampleSlant;
    } else if (focused == m_alignmentList) {
        item = kTextSampleBasePoint;
    } else if (focused == m_charSpacingEdit) {
        item = kTextSampleCharSpacing;
    } else if (focused == m_lineSpacingEdit) {
        item = kTextSampleLineSpacing;
    }
    TextSetting read;
    ReadSetting(read);
    TextSetting sample;
    sample.SetOnlyDefValue(&read);
    // The sample is written at one height whatever the setting's; the
    // character spacing keeps its proportion to the height.
    const double height = sample.GetTextHeight();
    sample.SetTextHeight(kTextPreviewHeight);
    const double spacing = sample.GetCharSpacing();
    if (!SettingValues::IsUnset(spacing) && height > 0.0) {
        const double scaled = spacing * kTextPreviewHeight / height;
        if (scaled >= 0.0 && scaled < kTextSizeMax) {
            sample.SetCharSpacing(scaled);
        }
    }
    if (item == kTextSampleNone) {
        sample.SetAlignment(0);
    }
    Feature2dList samples;
    BuildTextSample(samples, sample, TqGePnt2d(0.0, 0.0), 0.0, item, QString(), true);
    ShowPreview(samples);
}
