#include "settings/CBalloonSettingPage.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CQK2FontComboBox.h"
#include "controls/CSelectArrowComboBox.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/SettingValues.h"
#include "core/vivoru/settings/TextSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"
#include "settings/SettingSampleBuilders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kBalloonSizeMax = 2.5e15;
// A length that is no paper length: the balloon and arrow sizes.
constexpr int kBalloonLengthKind = 2;
constexpr unsigned kIdsBalloonTypeFirst = 12291;
constexpr double kBalloonPreviewSize = 10.0;
constexpr double kBalloonPreviewArrowSize = 2.5;

}  // namespace

CBalloonSettingPage::CBalloonSettingPage() : CFeatureSettingPropertyPage(kTemplateId, 0) {
    m_pageKind = kKind;
}

CBalloonSettingPage::~CBalloonSettingPage() = default;

void CBalloonSettingPage::LoadSetting(const BalloonSetting& setting) {
    m_type = setting.GetType();
    m_size = setting.GetSize();
    m_colorNo = setting.GetColorNo();
    m_lineTypeNo = setting.GetLineTypeNo();
    m_lineWidthNo = setting.GetLineWidthNo();
    const TextSetting& font = setting.GetTextFont();
    m_fontName = font.GetFontName();
    m_textSlant = font.GetSlantAngle();
    m_textColorNo = font.GetColorNo();
    m_boldFlag = font.GetBold();
    m_textColorDiffersFlag = setting.GetTextColorDifferentBalloon();
    m_arrowType = setting.GetLeadArrowType();
    m_arrowSize = setting.GetLeadArrowSize();
    m_leadColorDiffersFlag = setting.GetLeadColorDifferentBalloon();
    m_leadColorNo = setting.GetLeadColorNo();
    m_leadLineTypeDiffersFlag = setting.GetLeadLineTypeDifferentBalloon();
    m_leadLineTypeNo = setting.GetLeadLineTypeNo();
    m_leadLineWidthDiffersFlag = setting.GetLeadLineWidthDifferentBalloon();
    m_leadLineWidthNo = setting.GetLeadLineWidthNo();
    if (IsPageCreated()) {
        UpdateDependentControls();
    }
}

int CBalloonSettingPage::ReadSetting(BalloonSetting& setting) const {
    setting.SetType(m_type);
    setting.SetSize(m_size);
    setting.SetColorNo(m_colorNo);
    setting.SetLineTypeNo(m_lineTypeNo);
    setting.SetLineWidthNo(m_lineWidthNo);
    TextSetting font = setting.GetTextFont();
    font.SetFontName(m_fontName);
    font.SetBold(m_boldFlag);
    font.SetSlantAngle(m_textSlant);
    if (IsSettingColorNumber(m_textColorNo)) {
        font.SetColorNo(m_textColorNo);
    }
    setting.SetTextFont(font);
    setting.SetTextColorDifferentBalloon(m_textColorDiffersFlag);
    setting.SetLeadArrowType(m_arrowType);
    setting.SetLeadArrowSize(m_arrowSize);
    setting.SetLeadColorDifferentBalloon(m_leadColorDiffersFlag);
    setting.SetLeadColorNo(m_leadColorNo);
    setting.SetLeadLineTypeDifferentBalloon(m_leadLineTypeDiffersFlag);
    setting.SetLeadLineTypeNo(m_leadLineTypeNo);
    setting.SetLeadLineWidthDifferentBalloon(m_leadLineWidthDiffersFlag);
    setting.SetLeadLineWidthNo(m_leadLineWidthNo);
    return 1;
}

bool CBalloonSettingPage::CreateControls() {
    auto* page = new QVBoxLayout(this);
    const auto makeColor = [this](int id) {
        auto* picker = new CSelectColorComboBox(true, true, false, true, this);
        picker->setObjectName(QString::number(id));
        connect(picker, &CSelectColorComboBox::selEndOk, this, &CBalloonSettingPage::OnChoiceMade);
        WatchFocus(picker);
        return picker;
    };
    const auto makeLineType = [this](int id) {
        auto* picker = new CSelectLineTypeComboBox(this);
        picker->setObjectName(QString::number(id));
        connect(picker, &CSelectLineTypeComboBox::selChange, this,
                &CBalloonSettingPage::OnChoiceMade);
        WatchFocus(picker);
        return picker;
    };
    const auto makeLineWidth = [this](int id) {
        auto* picker = new CSelectLineWidthComboBox(this);
        picker->setObjectName(QString::number(id));
        connect(picker, &CSelectLineWidthComboBox::selChange, this,
                &CBalloonSettingPage::OnChoiceMade);
        WatchFocus(picker);
        return picker;
    };
    const auto makeDiffers = [this](int id) {
        QCheckBox* box = MakeCheckBox(id, LoadResString(51624));
        connect(box, &QCheckBox::clicked, this, [this, box] { OnDiffersClicked(box); });
        return box;
    };

    auto* balloonBox = new QGroupBox(LoadResString(10188), this);
    auto* balloonForm = new QFormLayout(balloonBox);
    m_typeList = new QComboBox(balloonBox);
    m_typeList->setObjectName(QString::number(kIdType));
    m_sizeEdit =
        converterpage::MakeNumericEdit(this, kIdSize, kBalloonLengthKind, kIdSizeSpin, &m_sizeSpin);
    m_colorPicker = makeColor(kIdColor);
    m_lineTypePicker = makeLineType(kIdLineType);
    m_lineWidthPicker = makeLineWidth(kIdLineWidth);
    balloonForm->addRow(LoadResString(51605), m_typeList);
    balloonForm->addRow(LoadResString(51606), converterpage::EditRow(m_sizeEdit, m_sizeSpin));
    balloonForm->addRow(LoadResString(51602), m_colorPicker);
    balloonForm->addRow(LoadResString(51603), m_lineTypePicker);
    balloonForm->addRow(LoadResString(51604), m_lineWidthPicker);

    auto* textBox = new QGroupBox(LoadResString(10186), this);
    auto* textForm = new QFormLayout(textBox);
    m_fontList = new CQK2FontComboBox(this);
    m_fontList->setObjectName(QString::number(kIdFont));
    m_slantEdit = converterpage::MakeNumericEdit(this, kIdSlant, CQK2DoubleEdit::kKindAngle,
                                                 kIdSlantSpin, &m_slantSpin);
    m_slantEdit->m_allowNegative = true;
    m_textColorDiffers = makeDiffers(kIdTextColorDiffers);
    m_textColorPicker = makeColor(kIdTextColor);
    m_bold = MakeCheckBox(kIdBold, LoadResString(51618));
    connect(m_bold, &QCheckBox::clicked, this, &CBalloonSettingPage::OnBoldClicked);
    textForm->addRow(LoadResString(51608), m_fontList);
    textForm->addRow(LoadResString(51613), converterpage::EditRow(m_slantEdit, m_slantSpin));
    textForm->addRow(m_textColorDiffers, m_textColorPicker);
    textForm->addRow(QString(), m_bold);

    auto* leadBox = new QGroupBox(LoadResString(10187), this);
    auto* leadForm = new QFormLayout(leadBox);
    m_arrowList = new CSelectArrowComboBox(this);
    m_arrowList->setObjectName(QString::number(kIdArrowType));
    for (int kind = 0; kind < BalloonSetting::kArrowTypeCount; ++kind) {
        m_arrowList->addItem(QString::number(kind));
    }
    m_arrowSizeEdit = converterpage::MakeNumericEdit(this, kIdArrowSize, kBalloonLengthKind,
                                                     kIdArrowSizeSpin, &m_arrowSizeSpin);
    m_leadColorDiffers = makeDiffers(kIdLeadColorDiffers);
    m_leadColorPicker = makeColor(kIdLeadColor);
    m_leadLineTypeDiffers = makeDiffers(kIdLeadLineTypeDiffers);
    m_leadLineTypeDiffers->setText(LoadResString(51625));
    m_leadLineTypePicker = makeLineType(kIdLeadLineType);
    m_leadLineWidthDiffers = makeDiffers(kIdLeadLineWidthDiffers);
    m_leadLineWidthDiffers->setText(LoadResString(51626));
    m_leadLineWidthPicker = makeLineWidth(kIdLeadLineWidth);
    leadForm->addRow(LoadResString(51622), m_arrowList);
    leadForm->addRow(LoadResString(51623),
                     converterpage::EditRow(m_arrowSizeEdit, m_arrowSizeSpin));
    leadForm->addRow(m_leadColorDiffers, m_leadColorPicker);
    leadForm->addRow(m_leadLineTypeDiffers, m_leadLineTypePicker);
    leadForm->addRow(m_leadLineWidthDiffers, m_leadLineWidthPicker);

    page->addWidget(balloonBox);
    page->addWidget(textBox);
    page->addWidget(leadBox);
    page->addStretch(1);

    for (QComboBox* list :
         {m_typeList, static_cast<QComboBox*>(m_fontList), static_cast<QComboBox*>(m_arrowList)}) {
        connect(list, &QComboBox::activated, this, &CBalloonSettingPage::OnChoiceMade);
        WatchFocus(list);
    }
    for (CQK2DoubleEdit* edit : {m_sizeEdit, m_slantEdit, m_arrowSizeEdit}) {
        WatchFocus(edit);
        WatchTyping(edit);
    }
    return true;
}

void CBalloonSettingPage::OnInitDialog() {
    m_fontList->FillFontList();
    UpdateDependentControls();
    for (unsigned i = 0; i < BalloonSetting::kBalloonTypeCount; ++i) {
        m_typeList->addItem(LoadResString(kIdsBalloonTypeFirst + i));
    }
    m_typeList->setCurrentIndex(m_type);
}

void CBalloonSettingPage::UpdateDependentControls() {
    m_textColorPicker->setEnabled(m_textColorDiffersFlag == 1);
    m_leadColorPicker->setEnabled(m_leadColorDiffersFlag == 1);
    m_leadLineTypePicker->setEnabled(m_leadLineTypeDiffersFlag == 1);
    m_leadLineWidthPicker->setEnabled(m_leadLineWidthDiffersFlag == 1);
    m_arrowSizeEdit->setEnabled(m_arrowType != 0);
    m_arrowSizeSpin->setEnabled(m_arrowType != 0);
    UpdateData(false);
    m_colorPicker->repaint();
    m_textColorPicker->repaint();
    m_leadColorPicker->repaint();
    BuildPreview();
}

void CBalloonSettingPage::OnDiffersClicked(QCheckBox* box) {
    ApplyThreeStateRule(box);
    if (!m_readingControls && ReadControls()) {
        UpdateDependentControls();
        NotifyChanged(false);
    }
}

void CBalloonSettingPage::OnBoldClicked() {
    ApplyThreeStateRule(m_bold);
    OnChoiceMade();
}

void CBalloonSettingPage::DoDataExchange(platform::DataExchange& dx) {
    if (m_fontList == nullptr) {
        return;
    }
    platform::DDX_CBIndex(dx, kIdArrowType, m_arrowType);
    platform::DDX_CBIndex(dx, kIdType, m_type);
    platform::DDX_Check(dx, kIdLeadColorDiffers, m_leadColorDiffersFlag);
    platform::DDX_Check(dx, kIdLeadLineTypeDiffers, m_leadLineTypeDiffersFlag);
    platform::DDX_Check(dx, kIdLeadLineWidthDiffers, m_leadLineWidthDiffersFlag);
    platform::DDX_Check(dx, kIdTextColorDiffers, m_textColorDiffersFlag);
    platform::DDX_Check(dx, kIdBold, m_boldFlag);
    DDX_QK2Double(dx, kIdArrowSize, m_arrowSize, 0.0, kBalloonSizeMax, false, false,
                  m_selectedFeatureMode);
    DDX_QK2Double(dx, kIdSize, m_size, 0.0, kBalloonSizeMax, false, false, m_selectedFeatureMode);
    DDX_QK2Double(dx, kIdSlant, m_textSlant, -85.0, 85.0, true, true, m_selectedFeatureMode);
    ExchangeColor(dx, m_colorPicker, m_colorNo);
    ExchangeColor(dx, m_textColorPicker, m_textColorNo);
    ExchangeColor(dx, m_leadColorPicker, m_leadColorNo);
    ExchangeLineType(dx, m_lineTypePicker, m_lineTypeNo);
    ExchangeLineType(dx, m_leadLineTypePicker, m_leadLineTypeNo);
    ExchangeLineWidth(dx, m_lineWidthPicker, m_lineWidthNo);
    ExchangeLineWidth(dx, m_leadLineWidthPicker, m_leadLineWidthNo);
    ExchangeFontName(dx, m_fontList, m_fontName);
}

void CBalloonSettingPage::BuildPreview() {
    if (!IsPageCreated()) {
        return;
    }
    const QWidget* focused = focusWidget();
    BalloonSetting read;
    ReadSetting(read);
    BalloonSetting sample;
    sample.SetOnlyDefValue(&read);
    TextSetting font = sample.GetTextFont();
    font.SetSlantAngle(0.0);
    sample.SetTextFont(font);
    // The balloon is drawn at one size whatever the page holds; only the
    // measures and the text sample follow the focus.
    sample.SetSize(kBalloonPreviewSize);
    sample.SetLeadArrowSize(kBalloonPreviewArrowSize);
    const int arrowType = sample.GetLeadArrowType();
    double reach = 0.0;
    double across = 0.0;
    Arrow2dFeature::GetArrowHorizonVerticalSize(arrowType, kBalloonPreviewArrowSize, reach, across);
    Feature2dList samples;
    if (focused == m_slantEdit) {
        BuildTextSample(samples, font, TqGePnt2d(0.0, 0.0), 0.0, kTextSampleSlant, QString(), true);
    } else if (focused == m_arrowSizeEdit) {
        BuildArrowSample(samples, arrowType, sample.GetColorNo());
    } else {
        TqArrayOfGePnt2d points;
        if (focused == m_sizeEdit) {
            sample.SetLeadArrowType(0);
            points = {TqGePnt2d(-10.0, -7.0), TqGePnt2d(0.0, 0.0)};
        } else {
            const double g = kBalloonPreviewArrowSize * 0.02 + 2.0;
            const double r = IsSmallSampleArrow(arrowType) ? 2.5 : 7.0;
            const double diagonal = std::sqrt(0.5) * reach * r;
            const TqGePnt2d p2(diagonal + 2.0, diagonal + 2.0);
            points = {TqGePnt2d(g, g), p2,
                      TqGePnt2d(p2.X() + kBalloonPreviewSize, p2.Y() + kBalloonPreviewSize / 2.0)};
        }
        auto balloon =
            FeatureCreator::CreateBalloonFeature(nullptr, QStringLiteral("A1"), points, &sample);
        if (balloon != nullptr) {
            samples.AddFeature(std::move(balloon));
        }
        if (focused == m_sizeEdit) {
            BuildLinearDimensionSample(samples, TqGePnt2d(8.0, 0.0), kBalloonPreviewSize, 270.0,
                                       0.0, 2.3, 2.3, QString(), 0);
        }
    }
    ShowPreview(samples);
}
