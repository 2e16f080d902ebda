/*
 * Edits the colours, line types and line widths of a dimension, its text and its projection lines
 * through eleven members that stand between a DimensionSetting and the controls. LoadSetting fills
 * the members and, once the page is created, UpdateControlStates pushes them into the controls.
 * DoDataExchange pairs each control with its member, and ReadSetting copies the members back into
 * a setting. Clicks and picks go to handlers inherited from the base class. Exchanging and
 * refreshing need the pickers that CreateControls makes.
 */
#include "settings/CDimensionColorLineSettingPage.h"

#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"
#include "settings/DimensionPreview.h"
#include "settings/FeatureSettingPageControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

CDimensionColorLineSettingPage::CDimensionColorLineSettingPage()
    : CDimensionSettingPageBase(kTemplateId, 0) {
    // m_pageKind is inherited, so it cannot stand in the initializer list and is set once the base
    // part has been built.
    m_pageKind = kKind;
}

// The pickers need no delete here: each has a group box as its parent, and Qt destroys children
// together with their parent.
CDimensionColorLineSettingPage::~CDimensionColorLineSettingPage() = default;

// Overwrites all eleven members, so choices not yet copied out with ReadSetting are lost. Keep it
// in step with ReadSetting: a value added to one has to be added to the other.
void CDimensionColorLineSettingPage::LoadSetting(const DimensionSetting& setting) {
    m_colorNo = setting.GetColorNo();
    m_lineTypeNo = setting.GetLineTypeNo();
    m_lineWidthNo = setting.GetLineWidthNo();
    m_projectionColorDiffers = setting.GetProjectionColorDifferentDim();
    m_projectionColorNo = setting.GetProjectionColorNo();
    m_projectionLineTypeDiffers = setting.GetProjectionLTypeDifferentDim();
    m_projectionLineTypeNo = setting.GetProjectionLTypeNo();
    m_projectionLineWidthDiffers = setting.GetProjectionWidthDifferentDim();
    m_projectionLineWidthNo = setting.GetProjectionWidthNo();
    m_textColorDiffers = setting.GetDimTextColorDifferentDim();
    // The text colour is kept inside the text font of the setting, while the other colours have
    // accessors of their own.
    m_textColorNo = setting.GetDimTextFont().GetColorNo();
    // UpdateControlStates dereferences pickers, so before the page is created only the members are
    // filled.
    if (IsPageCreated()) {
        UpdateControlStates();
    }
}

// Copies the members and does not look at the controls, so a choice counts only after an exchange
// has brought it into its member. The result is 1 in every case.
int CDimensionColorLineSettingPage::ReadSetting(DimensionSetting& setting) const {
    setting.SetColorNo(m_colorNo);
    setting.SetLineTypeNo(m_lineTypeNo);
    setting.SetLineWidthNo(m_lineWidthNo);
    setting.SetProjectionColorDifferentDim(m_projectionColorDiffers);
    setting.SetProjectionColorNo(m_projectionColorNo);
    setting.SetProjectionLTypeDifferentDim(m_projectionLineTypeDiffers);
    setting.SetProjectionLTypeNo(m_projectionLineTypeNo);
    setting.SetProjectionWidthDifferentDim(m_projectionLineWidthDiffers);
    setting.SetProjectionWidthNo(m_projectionLineWidthNo);
    setting.SetDimTextColorDifferentDim(m_textColorDiffers);
    // Works on a copy of the font already in the target setting, so that its other properties
    // survive and only the colour is replaced.
    TextSetting font = setting.GetDimTextFont();
    // A number that is not a font colour is dropped. The font then goes back with the colour it
    // had, while the differs flag above has been stored all the same.
    if (featurepage::IsFontColorNumber(m_textColorNo)) {
        font.SetColorNo(m_textColorNo);
    }
    setting.SetDimTextFont(font);
    return 1;
}

bool CDimensionColorLineSettingPage::CreateControls() {
    using converterpage::MakeLabel;
    // In selected feature mode the check boxes are created with a third state, so the int behind a
    // box may hold more than on and off.
    const bool threeState = m_selectedFeatureMode;
    const auto makeColor = [this](QWidget* parent, int id) {
        auto* picker = new CSelectColorComboBox(true, true, false, true, parent);
        // The object name is the id in decimal, so the text colour picker is named 2093.
        picker->setObjectName(QString::number(id));
        connect(picker, &CSelectColorComboBox::selEndOk, this,
                &CDimensionColorLineSettingPage::OnChoiceMade);
        WatchFocus(picker);
        return picker;
    };
    const auto makeLineType = [this](QWidget* parent, int id) {
        auto* picker = new CSelectLineTypeComboBox(parent);
        picker->setObjectName(QString::number(id));
        connect(picker, &CSelectLineTypeComboBox::selChange, this,
                &CDimensionColorLineSettingPage::OnChoiceMade);
        WatchFocus(picker);
        return picker;
    };
    const auto makeLineWidth = [this](QWidget* parent, int id) {
        auto* picker = new CSelectLineWidthComboBox(parent);
        picker->setObjectName(QString::number(id));
        connect(picker, &CSelectLineWidthComboBox::selChange, this,
                &CDimensionColorLineSettingPage::OnChoiceMade);
        WatchFocus(picker);
        return picker;
    };
    // Boxes report to OnStateChoice and pickers to OnChoiceMade, because only a box decides
    // whether another control is enabled.
    const auto makeCheck = [this, threeState](QWidget* parent, int id, unsigned textId) {
        QCheckBox* box = featurepage::MakeStateCheck(parent, id, textId, threeState);
        // Qt emits clicked for a user's action but not for setChecked, so setting a box from code
        // that way does not call the handler.
        connect(box, &QCheckBox::clicked, this, &CDimensionColorLineSettingPage::OnStateChoice);
        WatchFocus(box);
        return box;
    };

    auto* layout = new QGridLayout(this);
    auto* dimensionBox = new QGroupBox(LoadResString(10189), this);
    auto* dimensionGrid = new QGridLayout(dimensionBox);
    m_colorPicker = makeColor(dimensionBox, kIdColor);
    m_lineTypePicker = makeLineType(dimensionBox, kIdLineType);
    m_lineWidthPicker = makeLineWidth(dimensionBox, kIdLineWidth);
    dimensionGrid->addWidget(MakeLabel(dimensionBox, 51602, m_colorPicker), 0, 0);
    dimensionGrid->addWidget(m_colorPicker, 0, 1);
    dimensionGrid->addWidget(MakeLabel(dimensionBox, 51603, m_lineTypePicker), 1, 0);
    dimensionGrid->addWidget(m_lineTypePicker, 1, 1);
    dimensionGrid->addWidget(MakeLabel(dimensionBox, 51604, m_lineWidthPicker), 2, 0);
    dimensionGrid->addWidget(m_lineWidthPicker, 2, 1);
    layout->addWidget(dimensionBox, 0, 0);

    auto* textBox = new QGroupBox(LoadResString(51717), this);
    auto* textGrid = new QGridLayout(textBox);
    // No pointer to the box is kept, as later code reaches it by its id. It is created before its
    // picker, which also puts it first in Qt's default tab order.
    textGrid->addWidget(makeCheck(textBox, kIdTextColorDiffers, 51719), 0, 0);
    m_textColorPicker = makeColor(textBox, kIdTextColor);
    textGrid->addWidget(m_textColorPicker, 0, 1);
    layout->addWidget(textBox, 1, 0);

    auto* projectionBox = new QGroupBox(LoadResString(51718), this);
    auto* projectionGrid = new QGridLayout(projectionBox);
    projectionGrid->addWidget(makeCheck(projectionBox, kIdProjectionColorDiffers, 51719), 0, 0);
    m_projectionColorPicker = makeColor(projectionBox, kIdProjectionColor);
    projectionGrid->addWidget(m_projectionColorPicker, 0, 1);
    projectionGrid->addWidget(makeCheck(projectionBox, kIdProjectionLineTypeDiffers, 51720), 1, 0);
    m_projectionLineTypePicker = makeLineType(projectionBox, kIdProjectionLineType);
    projectionGrid->addWidget(m_projectionLineTypePicker, 1, 1);
    projectionGrid->addWidget(makeCheck(projectionBox, kIdProjectionLineWidthDiffers, 51721), 2, 0);
    m_projectionLineWidthPicker = makeLineWidth(projectionBox, kIdProjectionLineWidth);
    projectionGrid->addWidget(m_projectionLineWidthPicker, 2, 1);
    layout->addWidget(projectionBox, 2, 0);
    // The groups fill rows 0 to 2. The empty row 3 takes the spare height and keeps them together
    // at the top.
    layout->setRowStretch(3, 1);
    return true;
}

void CDimensionColorLineSettingPage::DoDataExchange(platform::DataExchange& dx) {
    // One picker stands for all seven: CreateControls makes them in one go, so a null here means
    // there is nothing to exchange with yet.
    if (m_colorPicker == nullptr) {
        return;
    }
    using platform::DDX_Check;
    // Boxes are addressed by id and pickers by pointer, so a new box needs a matching id here and
    // in CreateControls.
    DDX_Check(dx, kIdTextColorDiffers, m_textColorDiffers);
    DDX_Check(dx, kIdProjectionColorDiffers, m_projectionColorDiffers);
    DDX_Check(dx, kIdProjectionLineTypeDiffers, m_projectionLineTypeDiffers);
    DDX_Check(dx, kIdProjectionLineWidthDiffers, m_projectionLineWidthDiffers);
    ExchangeColor(dx, m_colorPicker, m_colorNo);
    featurepage::ExchangeLineType(dx, m_lineTypePicker, m_lineTypeNo, m_lineTypeTable,
                                  m_layerLineTypeNo);
    featurepage::ExchangeLineWidth(dx, m_lineWidthPicker, m_lineWidthNo, m_lineWidthTable,
                                   m_layerLineWidthNo);
    ExchangeColor(dx, m_textColorPicker, m_textColorNo);
    ExchangeColor(dx, m_projectionColorPicker, m_projectionColorNo);
    // The projection pickers share the line type and width tables, and the layer's numbers, with
    // the dimension's own pickers above. Only the member that receives the choice differs.
    featurepage::ExchangeLineType(dx, m_projectionLineTypePicker, m_projectionLineTypeNo,
                                  m_lineTypeTable, m_layerLineTypeNo);
    featurepage::ExchangeLineWidth(dx, m_projectionLineWidthPicker, m_projectionLineWidthNo,
                                   m_lineWidthTable, m_layerLineWidthNo);
}

// Brings the whole page in line with the members: first what is enabled, then the values, then the
// sample. It dereferences the pickers, so the page must have been created.
bool CDimensionColorLineSettingPage::UpdateControlStates() {
    // With m_textColorDiffers at 0 the text colour picker is disabled, and any other value enables
    // it. Disabling does not clear m_textColorNo, which ReadSetting still considers.
    EnableControl(kIdTextColor, m_textColorDiffers != 0);
    EnableControl(kIdProjectionColor, m_projectionColorDiffers != 0);
    EnableControl(kIdProjectionLineType, m_projectionLineTypeDiffers != 0);
    EnableControl(kIdProjectionLineWidth, m_projectionLineWidthDiffers != 0);
    // If the members cannot be brought into the controls, the repaints and the new sample are
    // skipped and the caller gets false.
    if (!UpdateData(false)) {
        return false;
    }
    // Qt's repaint draws at once, whereas update would wait for the event loop.
    m_colorPicker->repaint();
    m_projectionColorPicker->repaint();
    m_textColorPicker->repaint();
    BuildPreview();
    return true;
}

// The preview function gets the page itself, so the sample is drawn from the page's present state.
void CDimensionColorLineSettingPage::BuildPreview() {
    DrawDimensionPreview(*this);
}
