#include "settings/CDimensionAddTextSettingPage.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"
#include "settings/DimensionPreview.h"
#include "settings/FeatureSettingPageControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr int kAddTextMaxChars = 256;

}  // namespace

CDimensionAddTextSettingPage::CDimensionAddTextSettingPage()
    : CDimensionSettingPageBase(kTemplateId, 0) {
    m_pageKind = kKind;
}

CDimensionAddTextSettingPage::~CDimensionAddTextSettingPage() = default;

void CDimensionAddTextSettingPage::LoadSetting(const DimensionSetting& setting) {
    m_texts[0] = setting.GetPreAdditionText();
    m_insideType = setting.GetInsideAdditionTextType();
    m_texts[1] = setting.GetInsideAdditionText1();
    m_texts[2] = setting.GetInsideAdditionText2();
    m_loadedInsideRatio = setting.GetInsideAdditionTextSizeRatio();
    m_insideRatioPercent = featurepage::PercentOfRatio(m_loadedInsideRatio);
    m_insideVertical = setting.GetInsideAdditionTextVerticalArrangeType();
    m_insideHorizon = setting.GetInsideAdditionTextHorizonArrangeType();
    m_postType = setting.GetPostAdditionTextType();
    m_texts[3] = setting.GetPostAdditionText1();
    m_texts[4] = setting.GetPostAdditionText2();
    m_loadedPostRatio = setting.GetPostAdditionTextSizeRatio();
    m_postRatioPercent = featurepage::PercentOfRatio(m_loadedPostRatio);
    m_postVertical = setting.GetPostAdditionTextVerticalArrangeType();
    m_postHorizon = setting.GetPostAdditionTextHorizonArrangeType();
    if (IsPageCreated()) {
        UpdateControlStates();
    }
}

int CDimensionAddTextSettingPage::ReadSetting(DimensionSetting& setting) const {
    setting.SetPreAdditionText(m_texts[0]);
    setting.SetInsideAdditionTextType(m_insideType);
    setting.SetInsideAdditionText1(m_texts[1]);
    setting.SetInsideAdditionText2(m_texts[2]);
    setting.SetInsideAdditionTextSizeRatio(
        featurepage::RatioOfPercent(m_insideRatioPercent, m_loadedInsideRatio));
    setting.SetInsideAdditionTextVerticalArrangeType(m_insideVertical);
    setting.SetInsideAdditionTextHorizonArrangeType(m_insideHorizon);
    setting.SetPostAdditionTextType(m_postType);
    setting.SetPostAdditionText1(m_texts[3]);
    setting.SetPostAdditionText2(m_texts[4]);
    setting.SetPostAdditionTextSizeRatio(
        featurepage::RatioOfPercent(m_postRatioPercent, m_loadedPostRatio));
    setting.SetPostAdditionTextVerticalArrangeType(m_postVertical);
    setting.SetPostAdditionTextHorizonArrangeType(m_postHorizon);
    return 1;
}

bool CDimensionAddTextSettingPage::CreateControls() {
    using converterpage::EditRow;
    using converterpage::MakeLabel;
    QList<QWidget*> focusable;
    auto* layout = new QGridLayout(this);
    const auto textCombo = [&](QWidget* parent, int index, unsigned presetsId) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QString::number(kTextIds[index]));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(LoadResString(presetsId).split(QLatin1Char('|')));
        combo->lineEdit()->setMaxLength(kAddTextMaxChars);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, index] { OnTextEdited(index); });
        connect(combo, &QComboBox::activated, this,
                [this, index](int item) { OnTextPicked(index, item); });
        m_textCombos[index] = combo;
        focusable << combo << combo->lineEdit();
        return combo;
    };
    const auto list = [&](QWidget* parent, int id) {
        QComboBox* combo = featurepage::MakeSplitList(
            parent, id, id == kIdInsideVertical || id == kIdPostVertical ? 51757 : 51759);
        connect(combo, &QComboBox::activated, this, &CDimensionAddTextSettingPage::OnStateChoice);
        focusable << combo;
        return combo;
    };
    const auto ratio = [&](QWidget* parent, int id, int spinId) {
        CSpinButtonCtrl* spin = nullptr;
        CQK2DoubleEdit* edit =
            converterpage::MakeNumericEdit(parent, id, CQK2DoubleEdit::kKindNumber, spinId, &spin);
        WatchTyping(edit);
        focusable << edit;
        return EditRow(edit, spin, "%");
    };
    const auto radio = [&](QWidget* parent, int id, unsigned textId) {
        QRadioButton* button = converterpage::MakeRadio(parent, id, textId);
        connect(button, &QRadioButton::clicked, this, &CDimensionAddTextSettingPage::OnStateChoice);
        focusable << button;
        return button;
    };

    auto* preBox = new QGroupBox(LoadResString(51761), this);
    auto* preGrid = new QGridLayout(preBox);
    preGrid->addWidget(textCombo(preBox, 0, 51764), 0, 0);
    layout->addWidget(preBox, 0, 0, 1, 2);

    const auto group = [&](unsigned titleId, int oneId, int twoId, int first, int ratioId,
                           int ratioSpinId, int verticalId, int horizonId, unsigned presetsId) {
        auto* box = new QGroupBox(LoadResString(titleId), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(radio(box, oneId, 51765), 0, 0);
        grid->addWidget(radio(box, twoId, 51766), 0, 1);
        grid->addWidget(MakeLabel(box, 51767), 1, 0);
        grid->addWidget(textCombo(box, first, presetsId), 1, 1);
        grid->addWidget(MakeLabel(box, 51768), 2, 0);
        grid->addWidget(textCombo(box, first + 1, presetsId), 2, 1);
        grid->addWidget(MakeLabel(box, 51755), 3, 0);
        grid->addLayout(ratio(box, ratioId, ratioSpinId), 3, 1);
        grid->addWidget(MakeLabel(box, 51756), 4, 0);
        grid->addWidget(list(box, verticalId), 4, 1);
        grid->addWidget(MakeLabel(box, 51758), 5, 0);
        grid->addWidget(list(box, horizonId), 5, 1);
        return box;
    };
    layout->addWidget(group(51762, kIdInsideOne, kIdInsideTwo, 1, kIdInsideRatio,
                            kIdInsideRatioSpin, kIdInsideVertical, kIdInsideHorizon, 51769),
                      1, 0);
    layout->addWidget(group(51763, kIdPostOne, kIdPostTwo, 3, kIdPostRatio, kIdPostRatioSpin,
                            kIdPostVertical, kIdPostHorizon, 51769),
                      1, 1);
    layout->setRowStretch(2, 1);
    for (QWidget* control : focusable) {
        WatchFocus(control);
    }
    return true;
}

void CDimensionAddTextSettingPage::OnTextEdited(int index) {
    m_textModified[index] = true;
    if (!m_readingControls && ReadControls()) {
        BuildPreview();
        NotifyChanged(false);
    }
}

void CDimensionAddTextSettingPage::OnTextPicked(int index, int item) {
    QComboBox* combo = m_textCombos[index];
    if (item < 0 || m_readingControls) {
        return;
    }
    combo->setEditText(combo->itemText(item));
    m_textModified[index] = true;
    if (ReadControls()) {
        BuildPreview();
        NotifyChanged(false);
    }
}

void CDimensionAddTextSettingPage::DoDataExchange(platform::DataExchange& dx) {
    if (m_textCombos[0] == nullptr) {
        return;
    }
    const bool unset = m_selectedFeatureMode;
    for (std::size_t i = 0; i < kTextIds.size(); ++i) {
        if (dx.IsSaving()) {
            DDX_QK2ComboString(dx, kTextIds[i], m_texts[i], kAddTextMaxChars, unset,
                               m_textModified[i]);
        } else {
            // Loading shows an unset text as empty; the member keeps its marker.
            QString shown = m_texts[i];
            DDX_QK2ComboString(dx, kTextIds[i], shown, kAddTextMaxChars, unset, m_textModified[i]);
        }
    }
    platform::DDX_Radio(dx, {kIdInsideOne, kIdInsideTwo}, m_insideType);
    platform::DDX_Radio(dx, {kIdPostOne, kIdPostTwo}, m_postType);
    platform::DDX_CBIndex(dx, kIdInsideVertical, m_insideVertical);
    platform::DDX_CBIndex(dx, kIdInsideHorizon, m_insideHorizon);
    platform::DDX_CBIndex(dx, kIdPostVertical, m_postVertical);
    platform::DDX_CBIndex(dx, kIdPostHorizon, m_postHorizon);
    DDX_QK2Double(dx, kIdInsideRatio, m_insideRatioPercent, 25.0, 100.0, true, true, unset);
    DDX_QK2Double(dx, kIdPostRatio, m_postRatioPercent, 25.0, 100.0, true, true, unset);
}

bool CDimensionAddTextSettingPage::UpdateControlStates() {
    EnableControl(kIdInsideText2, m_insideType == 1);
    EnableControl(kIdInsideHorizon, m_insideType == 1);
    EnableControl(kIdPostText2, m_postType == 1);
    EnableControl(kIdPostHorizon, m_postType == 1);
    return CDimensionSettingPageBase::UpdateControlStates();
}

void CDimensionAddTextSettingPage::BuildPreview() {
    DrawDimensionTextPreview(*this);
}
