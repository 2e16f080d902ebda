/*
 * Edits one hatch setting, with the page's members as the working copy between the HatchSetting
 * and the controls. SetHatchSetting fills the members, UpdateControls shows them, the control
 * handlers and DoDataExchange write them back, and GetHatchSetting and BuildPreview read only the
 * members. Handlers that depend on typed or radio values call ReadControls first and stop when it
 * refuses. m_loading is raised while code moves the slider or selects in the lists, so that their
 * signals are not taken for the user's choices. The chosen type decides which controls are
 * visible.
 */
#include "settings/CHatchSettingPage.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CHatchPatternListCtrl.h"
#include "settings/CUserDefinedHatchPatternListCtrl.h"
#include "settings/ConverterPageControls.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

enum HatchPageStringId : unsigned {
    kIdsHatchNoUserPattern = 10221,
    kIdsHatchTypeGroup = 51800,
    kIdsHatchTypeSolid = 51801,
    kIdsHatchTypeStandard = 51802,
    kIdsHatchTypeUser = 51803,
    kIdsHatchSolidColor = 51804,
    kIdsHatchPatternColor = 51805,
    kIdsHatchInvert = 51806,
    kIdsHatchTransparency = 51807,
    kIdsHatchPattern = 51808,
    kIdsHatchShowRegion = 51809,
    kIdsHatchRegionColor = 51810,
    kIdsHatchRegionLineType = 51811,
    kIdsHatchRegionLineWidth = 51812,
    kIdsHatchPatternTable = 51813,
};

constexpr ColorRef kHatchListWhite = 0xFFFFFF;
constexpr ColorRef kHatchListBlack = 0;
constexpr std::int16_t kPreviewGreyColorNo = 8;
constexpr std::int16_t kPreviewLightColorNo = 15;

// The whole text is a base-10 integer of 0..100.
bool ParsePercent(const QString& text, unsigned& value) {
    // Spaces around the number are allowed. " 50 " gives 50, while an empty text, "12.5" and "101"
    // are refused and leave value untouched.
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok, 10);
    if (!ok || parsed < 0 || parsed > 100) {
        return false;
    }
    value = static_cast<unsigned>(parsed);
    return true;
}

std::unique_ptr<PointMarker2dFeature> PreviewMarker(double x, double y, int type, double size,
                                                    std::int16_t colorNo) {
    auto marker = std::make_unique<PointMarker2dFeature>(TqGePnt2d(x, y));
    marker->SetMarkerType(type);
    marker->SetSize(size);
    marker->SetColorNo(colorNo);
    return marker;
}

}  // namespace

CHatchSettingPage::CHatchSettingPage() : CFeatureSettingPropertyPage(kTemplateId, 0) {
    m_pageKind = kKind;
}

CHatchSettingPage::~CHatchSettingPage() = default;

// May be called before the page is created. A null document leaves the tables set earlier in
// place, and BuildPreview then draws nothing.
void CHatchSettingPage::SetDocument(const Draw2dDocument* document, RecordId layerId) {
    m_document = document;
    m_layerId = layerId;
    if (document != nullptr) {
        SetFeatureTables(document->GetLayerTable(), layerId, document->GetColorFeatureTable(),
                         document->GetLineTypeFeatureTable(), document->GetLineWidthFeatureTable());
    }
}

void CHatchSettingPage::SetHatchSetting(const HatchSetting& setting) {
    const int type = setting.GetHatchType();
    // The types are 0 solid, 1 standard and 2 user pattern; anything else is kept as -1, for which
    // no radio button or pattern list applies.
    m_hatchType = type >= 0 && type <= 2 ? type : -1;
    m_solidColorNo = setting.GetSolidColorNo();
    // Any mode other than 1 counts as off.
    m_invertSolid = setting.GetSolidColorInvertMode() == 1 ? 1 : 0;
    m_patternType = setting.GetPatternType();
    m_patternColorNo = setting.GetPatternColorNo();
    const float transparency = setting.GetTransparency();
    // The page works in whole percent. Rounding matters because a float such as 0.29 times 100
    // falls just short of 29 and a plain cast would give 28. The unset value has its own percent
    // marker and must not go through the arithmetic.
    m_transparency = transparency == kUnsetSettingFloat
                         ? kUnsetPercent
                         : static_cast<unsigned>(std::lround(transparency * 100.0));
    m_patternId = setting.GetPatternID();
    m_showRegion = setting.GetRegionDisplayMode() == 1 ? 1 : 0;
    m_regionColorNo = setting.GetRegionColorNo();
    m_regionLineTypeNo = setting.GetRegionLineTypeNo();
    m_regionLineWidthNo = setting.GetRegionLineWidthNo();
    // Before the page exists only the members are filled; OnInitDialog shows them later.
    if (IsPageCreated()) {
        UpdateControls();
        BuildPreview();
    }
}

// Reads the members, not the controls, so a caller that wants what is typed must have the controls
// read first.
int CHatchSettingPage::GetHatchSetting(HatchSetting& setting) const {
    setting.SetHatchType(m_hatchType >= 0 && m_hatchType <= 2 ? m_hatchType : -1);
    setting.SetSolidColorNo(m_solidColorNo);
    setting.SetPatternColorNo(m_patternColorNo);
    setting.SetSolidColorInvertMode(m_invertSolid);
    // The reverse of SetHatchSetting: the unset marker turns back into the unset float, and 29
    // becomes 0.29.
    setting.SetTransparency(m_transparency == kUnsetPercent
                                ? kUnsetSettingFloat
                                : static_cast<float>(m_transparency) / 100.0f);
    setting.SetPatternType(m_patternType);
    setting.SetPatternID(m_patternId);
    setting.SetRegionDisplayMode(m_showRegion);
    setting.SetRegionColorNo(m_regionColorNo);
    setting.SetRegionLineTypeNo(m_regionLineTypeNo);
    setting.SetRegionLineWidthNo(m_regionLineWidthNo);
    return 1;
}

bool CHatchSettingPage::CreateControls() {
    auto* typeBox = new QGroupBox(LoadResString(kIdsHatchTypeGroup), this);
    auto* typeRow = new QHBoxLayout(typeBox);
    const int typeIds[3] = {kIdTypeSolid, kIdTypeStandard, kIdTypeUser};
    const unsigned typeTexts[3] = {kIdsHatchTypeSolid, kIdsHatchTypeStandard, kIdsHatchTypeUser};
    for (int i = 0; i < 3; ++i) {
        m_typeRadios[i] = converterpage::MakeRadio(typeBox, typeIds[i], typeTexts[i]);
        typeRow->addWidget(m_typeRadios[i]);
        // clicked comes from the user only, not from setChecked, so loading the radio buttons does
        // not run OnTypeChosen. The loop index is passed on as the hatch type.
        connect(m_typeRadios[i], &QRadioButton::clicked, this, [this, i] { OnTypeChosen(i); });
    }
    typeRow->addStretch(1);

    m_solidColor = new CSelectColorComboBox(true, true, false, true, this);
    m_solidColor->setObjectName(QString::number(kIdSolidColor));
    m_patternColor = new CSelectColorComboBox(true, true, false, true, this);
    m_patternColor->setObjectName(QString::number(kIdPatternColor));
    m_invert = converterpage::MakeCheckBox(this, kIdInvert, kIdsHatchInvert);
    m_transparencyEdit = new CQK2DoubleEdit(this);
    m_transparencyEdit->setObjectName(QString::number(kIdTransparency));
    m_transparencyEdit->SetValueKind(CQK2DoubleEdit::kKindWholeNumber);
    m_transparencyEdit->setMaximumWidth(70);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QString::number(kIdTransparencySlider));
    m_slider->setRange(0, 100);
    m_standardList = new CHatchPatternListCtrl(this);
    m_standardList->setObjectName(QString::number(kIdStandardList));
    m_standardList->setMinimumSize(300, 160);
    m_userList = new CUserDefinedHatchPatternListCtrl(this);
    m_userList->setObjectName(QString::number(kIdUserList));
    m_userList->setMinimumSize(300, 160);
    // Patterns are only picked here, so renaming in place is switched off.
    m_userList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_showRegionCheck = converterpage::MakeCheckBox(this, kIdShowRegion, kIdsHatchShowRegion);
    m_regionColor = new CSelectColorComboBox(true, true, false, true, this);
    m_regionColor->setObjectName(QString::number(kIdRegionColor));
    m_regionLineType = new CSelectLineTypeComboBox(this);
    m_regionLineType->setObjectName(QString::number(kIdRegionLineType));
    m_regionLineWidth = new CSelectLineWidthComboBox(this);
    m_regionLineWidth->setObjectName(QString::number(kIdRegionLineWidth));
    m_patternTableButton = new QPushButton(LoadResString(kIdsHatchPatternTable), this);
    m_patternTableButton->setObjectName(QString::number(kIdPatternTable));
    m_patternTableButton->setAutoDefault(false);

    // Labels get object names as well, because ShowTypeControls hides them together with their
    // controls and they can be looked up by ID like the rest.
    auto label = [this](unsigned textId, int id, QWidget* buddy) {
        QLabel* made = converterpage::MakeLabel(this, textId, buddy);
        made->setObjectName(QString::number(id));
        return made;
    };
    m_solidColorLabel = label(kIdsHatchSolidColor, kIdSolidColorLabel, m_solidColor);
    m_patternColorLabel = label(kIdsHatchPatternColor, kIdPatternColorLabel, m_patternColor);
    m_transparencyLabel = label(kIdsHatchTransparency, kIdTransparencyLabel, m_transparencyEdit);
    m_percentLabel = new QLabel(QStringLiteral("%"), this);
    m_percentLabel->setObjectName(QString::number(kIdPercentLabel));
    m_patternLabel = label(kIdsHatchPattern, kIdPatternLabel, m_standardList);

    auto* grid = new QGridLayout;
    grid->addWidget(m_solidColorLabel, 0, 0);
    grid->addWidget(m_solidColor, 0, 1);
    grid->addWidget(m_invert, 0, 2);
    grid->addWidget(m_patternColorLabel, 1, 0);
    grid->addWidget(m_patternColor, 1, 1);
    auto* transparencyRow = new QHBoxLayout;
    transparencyRow->addWidget(m_transparencyEdit);
    transparencyRow->addWidget(m_percentLabel);
    transparencyRow->addWidget(m_slider, 1);
    grid->addWidget(m_transparencyLabel, 2, 0);
    grid->addLayout(transparencyRow, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    auto* regionBox = new QGridLayout;
    regionBox->addWidget(m_showRegionCheck, 0, 0, 1, 2);
    regionBox->addWidget(converterpage::MakeLabel(this, kIdsHatchRegionColor, m_regionColor), 1, 0);
    regionBox->addWidget(m_regionColor, 1, 1);
    regionBox->addWidget(converterpage::MakeLabel(this, kIdsHatchRegionLineType, m_regionLineType),
                         2, 0);
    regionBox->addWidget(m_regionLineType, 2, 1);
    regionBox->addWidget(
        converterpage::MakeLabel(this, kIdsHatchRegionLineWidth, m_regionLineWidth), 3, 0);
    regionBox->addWidget(m_regionLineWidth, 3, 1);
    regionBox->setColumnStretch(2, 1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_patternTableButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeBox);
    layout->addLayout(grid);
    layout->addWidget(m_patternLabel);
    // Both lists sit in the same column with equal stretch. ShowTypeControls shows one of them at
    // most, and the visible one takes the space.
    layout->addWidget(m_standardList, 1);
    layout->addWidget(m_userList, 1);
    layout->addLayout(regionBox);
    layout->addLayout(buttonRow);

    // The solid colour is also the ground behind a standard pattern, so the thumbnails have to
    // follow it.
    connect(m_solidColor, &CSelectColorComboBox::selEndOk, this, [this] {
        m_solidColorNo = static_cast<std::int16_t>(m_solidColor->GetSelectedColorNumber());
        m_standardList->SetBackColor(ResolveListColor(m_solidColorNo, true));
        BuildPreview();
        NotifyChanged(false);
    });
    // The pattern colour draws the lines of the thumbnails, hence the fore colour here.
    connect(m_patternColor, &CSelectColorComboBox::selEndOk, this, [this] {
        m_patternColorNo = static_cast<std::int16_t>(m_patternColor->GetSelectedColorNumber());
        m_standardList->SetForeColor(ResolveListColor(m_patternColorNo, false));
        BuildPreview();
        NotifyChanged(false);
    });
    connect(m_invert, &QCheckBox::clicked, this, [this] {
        m_invertSolid = m_invert->isChecked() ? 1 : 0;
        BuildPreview();
        NotifyChanged(false);
    });
    connect(m_showRegionCheck, &QCheckBox::clicked, this, [this] {
        m_showRegion = m_showRegionCheck->isChecked() ? 1 : 0;
        // The region pickers depend on this check box alone, so they are switched here without
        // reloading the whole page.
        EnableRegionControls();
        BuildPreview();
        NotifyChanged(false);
    });
    connect(m_regionColor, &CSelectColorComboBox::selEndOk, this, [this] {
        m_regionColorNo = static_cast<std::int16_t>(m_regionColor->GetSelectedColorNumber());
        BuildPreview();
        NotifyChanged(false);
    });
    connect(m_regionLineType, &CSelectLineTypeComboBox::selChange, this, [this] {
        m_regionLineTypeNo =
            static_cast<std::int16_t>(m_regionLineType->GetSelectedLineTypeNumber());
        BuildPreview();
        NotifyChanged(false);
    });
    connect(m_regionLineWidth, &CSelectLineWidthComboBox::selChange, this, [this] {
        m_regionLineWidthNo =
            static_cast<std::int16_t>(m_regionLineWidth->GetSelectedLineWidthNumber());
        BuildPreview();
        NotifyChanged(false);
    });
    connect(m_standardList, &QListWidget::itemSelectionChanged, this, [this] {
        // Filling the list or selecting by code must not overwrite m_patternType.
        if (m_loading) {
            return;
        }
        m_patternType = m_standardList->GetSelectedPattern();
        BuildPreview();
        NotifyChanged(true);
    });
    connect(m_userList, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_loading) {
            return;
        }
        m_patternId = static_cast<int>(m_userList->GetSelectedPatternID());
        BuildPreview();
        NotifyChanged(true);
    });
    // textEdited is sent for typing only, so a value written by the slider does not come back here
    // as typed text. editingFinished follows on Enter or when the field loses focus.
    connect(m_transparencyEdit, &QLineEdit::textEdited, this,
            [this] { OnTransparencyTyped(false); });
    connect(m_transparencyEdit, &QLineEdit::editingFinished, this,
            [this] { OnTransparencyTyped(true); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // valueChanged also fires for setValue from code. Without this check a percent being typed
        // would be written back into the field under the user's cursor.
        if (m_loading) {
            return;
        }
        // The edit follows every step of a drag, but the thumbnails and the sample wait for
        // sliderReleased. Keys and the wheel move the slider without holding it down, so those
        // steps are handled at once.
        m_transparencyEdit->SetValue(value);
        if (!m_slider->isSliderDown()) {
            OnSliderMoved();
        }
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { OnSliderMoved(); });
    connect(m_patternTableButton, &QPushButton::clicked, this, [this] { OnPatternTable(); });
    // The controls whose focus matters for the sample. The casts give the braced list a single
    // element type, which the loop needs.
    for (QWidget* control :
         {static_cast<QWidget*>(m_typeRadios[0]), static_cast<QWidget*>(m_typeRadios[1]),
          static_cast<QWidget*>(m_showRegionCheck), static_cast<QWidget*>(m_solidColor),
          static_cast<QWidget*>(m_patternColor), static_cast<QWidget*>(m_regionColor),
          static_cast<QWidget*>(m_regionLineType), static_cast<QWidget*>(m_regionLineWidth),
          static_cast<QWidget*>(m_transparencyEdit), static_cast<QWidget*>(m_slider)}) {
        WatchFocus(control);
    }
    return true;
}

void CHatchSettingPage::OnInitDialog() {
    // Filling the lists can change their selection, and the handlers would then overwrite the
    // pattern type and ID that UpdateControls is about to show.
    m_loading = true;
    m_standardList->FillPatterns();
    m_userList->SetThumbnailSize(48, 48);
    // With a document and no layer given, the current layer is used; for instance layer -1 becomes
    // the document's current one, while layer 5 stays 5.
    m_userList->SetDocument(m_document, m_layerId != -1 || m_document == nullptr
                                            ? m_layerId
                                            : m_document->GetCurrentLayerID());
    m_userList->FillPatterns();
    m_loading = false;
    UpdateControls();
    BuildPreview();
}

void CHatchSettingPage::DoDataExchange(platform::DataExchange& dx) {
    // An exchange may come before CreateControls has run, when there is nothing to read or fill.
    if (m_solidColor == nullptr) {
        return;
    }
    // The order of the IDs must match the type numbers used throughout the page: 0 solid, 1
    // standard, 2 user.
    platform::DDX_Radio(dx, {kIdTypeSolid, kIdTypeStandard, kIdTypeUser}, m_hatchType);
    platform::DDX_Check(dx, kIdInvert, m_invertSolid);
    platform::DDX_Check(dx, kIdShowRegion, m_showRegion);
    DDX_QK2UInt(dx, kIdTransparency, m_transparency, 0, 100, m_selectedFeatureMode);
    // A refused percent ends the exchange here, so the colour, line type and line width members
    // keep their earlier values.
    if (dx.HasFailed()) {
        return;
    }
    // The pickers are only read here; in the other direction UpdateControls sets them, because
    // they need their tables first.
    if (dx.IsSaving()) {
        m_solidColorNo = static_cast<std::int16_t>(m_solidColor->GetSelectedColorNumber());
        m_patternColorNo = static_cast<std::int16_t>(m_patternColor->GetSelectedColorNumber());
        m_regionColorNo = static_cast<std::int16_t>(m_regionColor->GetSelectedColorNumber());
        m_regionLineTypeNo =
            static_cast<std::int16_t>(m_regionLineType->GetSelectedLineTypeNumber());
        m_regionLineWidthNo =
            static_cast<std::int16_t>(m_regionLineWidth->GetSelectedLineWidthNumber());
    }
}

// Turns a colour number into a thumbnail colour. Number 0 stands for the layer's colour: with a
// layer colour of 3, colour 0 resolves to 3 and colour 5 stays 5. If that still gives no usable
// number, or there is no table, the white or black fallback is returned.
ColorRef CHatchSettingPage::ResolveListColor(std::int16_t colorNo, bool back) const {
    const std::int16_t number = colorNo == 0 ? m_layerColorNo : colorNo;
    if (number == kNoLayerNumber || number == 0 || m_colorTable == nullptr) {
        return back ? kHatchListWhite : kHatchListBlack;
    }
    return m_colorTable->GetColorRef(number);
}

float CHatchSettingPage::ListTransparency() const {
    // An unset percent is drawn opaque; 40 percent gives 0.4.
    return m_transparency == kUnsetPercent ? 0.0f : static_cast<float>(m_transparency) / 100.0f;
}

// Shows the members in the controls. It does nothing without a colour table, so the document or
// the tables have to be set before it can have an effect.
void CHatchSettingPage::UpdateControls() {
    if (!IsPageCreated() || m_colorTable == nullptr) {
        return;
    }
    // Covers the slider, the lists and the exchange below. Without it, setting the slider would
    // write into the percent field and start a read of controls that are only partly filled.
    m_loading = true;
    for (CSelectColorComboBox* picker : {m_solidColor, m_patternColor, m_regionColor}) {
        picker->SetColorTable(m_colorTable);
        // Entry zero shows the layer's colour. The table and this entry come before the selection,
        // so the selected number is looked up in the right table.
        picker->SetEntryZeroColorNumber(m_layerColorNo);
    }
    m_solidColor->SetSelectedColorNumber(m_solidColorNo);
    m_patternColor->SetSelectedColorNumber(m_patternColorNo);
    m_regionColor->SetSelectedColorNumber(m_regionColorNo);
    m_regionLineType->SetLineTypeTable(m_lineTypeTable, true);
    m_regionLineType->SetEntryZeroLineTypeNumber(m_layerLineTypeNo);
    m_regionLineType->SetSelectedLineTypeNumber(m_regionLineTypeNo);
    m_regionLineWidth->SetLineWidthTable(m_lineWidthTable, true);
    m_regionLineWidth->SetEntryZeroLineWidthNumber(m_layerLineWidthNo);
    m_regionLineWidth->SetSelectedLineWidthNumber(m_regionLineWidthNo);
    // The slider has no unset position, so it rests at 0 then, and m_transparency keeps the unset
    // marker.
    m_slider->setValue(m_transparency == kUnsetPercent ? 0 : static_cast<int>(m_transparency));
    m_standardList->SetColors(ResolveListColor(m_solidColorNo, true),
                              ResolveListColor(m_patternColorNo, false), ListTransparency());
    // Only the list of the current type gets its selection; OnTypeChosen sees to the other one
    // when the type changes.
    if (m_hatchType == 1) {
        m_standardList->SelectPattern(m_patternType);
    } else if (m_hatchType == 2) {
        m_userList->SelectPatternID(m_patternId);
    }
    // The radio buttons, check boxes and percent field are filled through DoDataExchange, still
    // under m_loading.
    UpdateData(false);
    m_loading = false;
    ShowTypeControls();
    EnableRegionControls();
}

// Solid and standard hatches share the solid colour and the transparency, the invert box belongs
// to solid only, and a user pattern shows just its list. With type -1 all of these controls are
// hidden.
void CHatchSettingPage::ShowTypeControls() {
    const int t = m_hatchType;
    const bool solidOrStandard = t == 0 || t == 1;
    for (QWidget* control :
         {static_cast<QWidget*>(m_solidColorLabel), static_cast<QWidget*>(m_solidColor),
          static_cast<QWidget*>(m_transparencyLabel), static_cast<QWidget*>(m_transparencyEdit),
          static_cast<QWidget*>(m_percentLabel), static_cast<QWidget*>(m_slider)}) {
        control->setVisible(solidOrStandard);
    }
    m_invert->setVisible(t == 0);
    m_patternColorLabel->setVisible(t == 1);
    m_patternColor->setVisible(t == 1);
    m_patternLabel->setVisible(t == 1 || t == 2);
    m_standardList->setVisible(t == 1);
    m_userList->setVisible(t == 2);
}

void CHatchSettingPage::EnableRegionControls() {
    const bool on = m_showRegion != 0;
    m_regionColor->setEnabled(on);
    m_regionLineType->setEnabled(on);
    m_regionLineWidth->setEnabled(on);
}

void CHatchSettingPage::OnTypeChosen(int type) {
    // This read brings m_hatchType up to date, so it has to come before ShowTypeControls, which
    // goes by the member and not by the argument. If a field is refused, the page keeps the
    // controls of the earlier type.
    if (!ReadControls()) {
        return;
    }
    ShowTypeControls();
    // A standard type with nothing selected starts with the first pattern. The member is set by
    // hand because m_loading silences the handler that would otherwise do it.
    if (type == 1 && m_standardList->GetSelectedPattern() < 0) {
        m_patternType = 0;
        m_loading = true;
        m_standardList->SelectPattern(0);
        m_loading = false;
    } else if (type == 2 && m_userList->GetSelectedIndex() < 0 && m_userList->count() > 0) {
        // The same for user patterns, by ID instead of row. With an empty list the ID stays as it
        // is, and OnKillActive turns the page down later.
        m_patternId = static_cast<int>(m_userList->GetItemPatternID(0));
        m_loading = true;
        m_userList->SelectPatternID(m_patternId);
        m_loading = false;
    }
    BuildPreview();
    NotifyChanged(false);
}

void CHatchSettingPage::OnTransparencyTyped(bool finished) {
    unsigned value = 0;
    // A half-typed or out-of-range text is passed over without a message, and m_transparency keeps
    // the last valid percent. Typing "150" thus leaves it at 15, the value after the second digit.
    if (!ParsePercent(m_transparencyEdit->text(), value)) {
        return;
    }
    m_transparency = value;
    // The slider follows the typing, and the flag keeps it from writing back into the field.
    m_loading = true;
    m_slider->setValue(static_cast<int>(value));
    m_loading = false;
    // The thumbnails and the sample are redrawn once the entry is finished; while typing, only the
    // change is reported.
    if (finished) {
        m_standardList->SetTransparency(ListTransparency());
        BuildPreview();
    } else {
        NotifyChanged(true);
    }
}

void CHatchSettingPage::OnSliderMoved() {
    // The percent is taken from the edit field, which the slider's valueChanged handler has
    // already filled, so that handler must write the field before calling this.
    if (m_loading || !ReadControls()) {
        return;
    }
    m_standardList->SetTransparency(ListTransparency());
    BuildPreview();
    NotifyChanged(true);
}

// Leaves for the pattern table by ending the dialog that holds the page. The controls are read
// first, so that GetHatchSetting afterwards returns what was on the screen.
void CHatchSettingPage::OnPatternTable() {
    if (!ReadControls()) {
        return;
    }
    // The page may be nested in other widgets, so the parents are climbed until the nearest
    // QDialog; without one nothing happens.
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(up)) {
            dialog->done(kResultPatternTable);
            return;
        }
    }
}

bool CHatchSettingPage::OnKillActive() {
    // A call that arrives while the controls are being read agrees at once instead of starting a
    // second read inside the first.
    if (m_readingControls) {
        return true;
    }
    if (!ReadControls()) {
        return false;
    }
    // The user type cannot be kept while the document has no user patterns. Only an empty table is
    // tested, not whether m_patternId is in it.
    if (m_hatchType == 2 && m_document != nullptr &&
        m_document->GetHatchPatternTable()->GetHatchPatternCount() == 0) {
        platform::MessageBox::Show(this, LoadResString(kIdsHatchNoUserPattern), QString(),
                                   platform::mb::kOk | platform::mb::kIconWarning);
        return false;
    }
    return true;
}

bool CHatchSettingPage::eventFilter(QObject* watched, QEvent* event) {
    // Focus alone only redraws the sample, so that the transparency backdrop
    // follows it; reading the controls waits for a choice or for leaving.
    if (event->type() == QEvent::FocusIn && IsPageCreated()) {
        // The base page's eventFilter is bypassed for focus events of a created page; all other
        // events still go to it.
        BuildPreview();
        return QWidget::eventFilter(watched, event);
    }
    return CFeatureSettingPropertyPage::eventFilter(watched, event);
}

// Builds a sample from the members: a rectangle with a round hole, hatched with the edited
// setting, between two corner markers. It needs no control to be read, so it can run on a mere
// change of focus. On each early return the previous sample is left alone.
void CHatchSettingPage::BuildPreview() {
    if (!IsPageCreated() || m_document == nullptr) {
        return;
    }
    const QWidget* focused = focusWidget();
    // The edit and the slider count as one, so the backdrop stays while focus moves between them.
    const bool transparencyFocused = focused == m_transparencyEdit || focused == m_slider;
    HatchSetting edited;
    GetHatchSetting(edited);
    HatchSetting setting;
    // The edited values are merged into a local setting, and the adjustments below touch only
    // that, not the members.
    setting |= edited;
    if (setting.GetHatchType() == 0 && setting.GetSolidColorNo() == kPreviewGreyColorNo &&
        setting.GetRegionDisplayMode() == 0) {
        // A grey fill on the grey markers needs its outline to be seen.
        setting.SetRegionDisplayMode(1);
        setting.SetRegionColorNo(kPreviewLightColorNo);
    }
    // The size for solid and standard hatches; a user pattern replaces it with one that fits its
    // own spacing.
    double width = 95.0;
    double height = 70.0;
    if (setting.GetHatchType() == 2) {
        const HatchPatternTable* table = m_document->GetHatchPatternTable();
        const HatchPatternBase* pattern = table->GetHatchPattern(setting.GetPatternID());
        // An ID that is not in the table, such as one that was never chosen, has nothing to draw.
        if (pattern == nullptr) {
            return;
        }
        const double degree = std::numbers::pi / 180.0;
        double x = 0.0;
        double y = 0.0;
        if (pattern->IsShapeHatchPattern()) {
            const auto& shape = static_cast<const ShapeHatchPattern&>(*pattern);
            // Splits each spacing into its horizontal and vertical share and keeps the larger of
            // the two directions. A spacing of 10 at 0 degrees adds 10 to x and practically
            // nothing to y.
            x = std::max(std::abs(std::cos(shape.GetAngle1() * degree) * shape.GetSpace1()),
                         std::abs(std::cos(shape.GetAngle2() * degree) * shape.GetSpace2()));
            y = std::max(std::abs(std::sin(shape.GetAngle1() * degree) * shape.GetSpace1()),
                         std::abs(std::sin(shape.GetAngle2() * degree) * shape.GetSpace2()));
        } else {
            const auto& lines = static_cast<const LineHatchPattern&>(*pattern);
            for (int i = 0; i < lines.GetLineItemCount(); ++i) {
                const double angle = lines.GetLineAngle(i) * degree;
                // The same split for every line of the pattern; the widest spacing counts, and a
                // pattern without lines leaves both at 0.
                x = std::max(x, std::abs(std::cos(angle) * lines.GetLineSpace(i)));
                y = std::max(y, std::abs(std::sin(angle) * lines.GetLineSpace(i)));
            }
        }
        // Scales the sample so that the pattern repeats a few times in it. A single spacing of 10
        // at 90 degrees gives y = 10, a width of 45 and a height of 32.85.
        width = 4.5 * std::max(x, y);
        height = 0.73 * width;
    }
    const double margin = 0.1 * width;
    Feature2dList samples;
    // These two markers stretch the sample beyond the rectangle by a tenth of its width. For 95 by
    // 70 they lie at (-9.5, -9.5) and (104.5, 79.5).
    samples.AddFeature(PreviewMarker(-margin, -margin, 2, 0.1, kPreviewGreyColorNo));
    samples.AddFeature(PreviewMarker(width + margin, height + margin, 2, 0.1, kPreviewGreyColorNo));
    // User patterns are left out because their transparency controls are hidden.
    if (setting.GetHatchType() != 2 && transparencyFocused) {
        // Twelve cells span the width with its margins. For 95 by 70 a cell is 114 / 12 = 9.5, and
        // the height gives 89 / 9.5, cut down to 9 rows. The test for a positive cell avoids a
        // division by zero.
        const double cell = (width + 2.0 * margin) / 12.0;
        const int rows = cell > 0.0 ? static_cast<int>((height + 2.0 * margin) / cell) : 0;
        for (int i = 0; i <= 12; ++i) {
            for (int j = 0; j <= rows; ++j) {
                // Markers go only where column and row differ in parity, which gives a
                // checkerboard: (0, 1) and (1, 0) are filled, (0, 0) and (1, 1) stay empty.
                if (i % 2 != j % 2) {
                    samples.AddFeature(PreviewMarker(-margin + i * cell, -margin + j * cell, 8,
                                                     cell > 0.0 ? cell : 0.1,
                                                     kPreviewLightColorNo));
                }
            }
        }
    }
    Hatch2dFeature hatch;
    Region2dFeature outer;
    auto outline = std::make_unique<Polyline2dFeature>();
    // The first point is repeated at the end to close the outline.
    const TqArrayOfGePnt2d points = {TqGePnt2d(0.0, 0.0), TqGePnt2d(0.0, height),
                                     TqGePnt2d(width, height), TqGePnt2d(width, 0.0),
                                     TqGePnt2d(0.0, 0.0)};
    outline->SetPointArray(points);
    // The region takes over the outline, so outline must not be used after this.
    outer.AddFeature(std::move(outline));
    hatch.SetOuterRegion(outer);
    // The hole sits at two thirds of the width and half the height, starting with a radius of 1.
    // For a width of 95 the radius becomes 15.83, so the hole reaches from x = 47.5 to 79.17 and
    // stays inside the rectangle.
    auto hole = std::make_unique<Circle2dFeature>(TqGePnt2d(2.0 * width / 3.0, height / 2.0), 1.0);
    const double radius = width / 6.0;
    // A width of 0, from a pattern with no spacing, keeps the starting radius instead of setting a
    // zero one.
    if (radius > 0.0 && radius < 1e15) {
        hole->SetRadius(radius);
    }
    Region2dFeature inner;
    inner.AddFeature(std::move(hole));
    hatch.AddInnerRegions(inner);
    // Only a setting that could be put on the hatch is shown. The list gets a copy because hatch
    // is local to this method, and it is added last, after the markers and the backdrop.
    if (FeatureSettingConverter::SetHatchSettingToFeature(&hatch, setting) != 0) {
        samples.AddFeature(hatch.CopyObject());
        ShowPreview(samples);
    }
}
