/*
 * Edits the type, colour, size and angle of a point marker, holding the values in members that
 * stand between a PointMarkerSetting and the controls. LoadSetting fills the members and
 * ReadSetting hands them back, while DoDataExchange carries them to or from the controls.
 * BuildPreview draws from the members, so a control's new value has to be exchanged before it can
 * show. The control pointers stay null until CreateControls has run.
 */
#include "settings/CPointMarkerSettingPage.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"
#include "settings/SettingSampleBuilders.h"

#include <QComboBox>
#include <QFormLayout>

#include <memory>

namespace {

// The type names are consecutive string resources: type i is named by string 12281 + i, so type 5
// takes 12286.
constexpr unsigned kPointMarkerTypeNameFirst = 12281;
constexpr double kPointMarkerSizeMax = 2.5e15;
// A length that is no paper length: a marker size.
constexpr int kPointMarkerSizeKind = 2;

}  // namespace

CPointMarkerSettingPage::CPointMarkerSettingPage() : CFeatureSettingPropertyPage(kTemplateId, 0) {
    m_pageKind = kKind;
}

CPointMarkerSettingPage::~CPointMarkerSettingPage() = default;

void CPointMarkerSettingPage::LoadSetting(const PointMarkerSetting& setting) {
    m_type = setting.GetType();
    m_colorNo = setting.GetColorNo();
    m_size = setting.GetSize();
    m_rotateAngle = setting.GetRotateAngle();
    // Before the page is created there is no colour picker for Refresh to repaint. The values then
    // wait in the members until OnInitDialog shows them.
    if (IsPageCreated()) {
        Refresh();
    }
}

// Copies the members, not the controls: text in an edit counts once DoDataExchange has stored it.
// A type of -1 or a colour of kNoLayerNumber is passed on as it is.
int CPointMarkerSettingPage::ReadSetting(PointMarkerSetting& setting) const {
    setting.SetType(m_type);
    setting.SetColorNo(m_colorNo);
    setting.SetSize(m_size);
    setting.SetRotateAngle(m_rotateAngle);
    return 1;
}

bool CPointMarkerSettingPage::CreateControls() {
    auto* form = new QFormLayout(this);
    m_typeList = new QComboBox(this);
    m_typeList->setObjectName(QString::number(kIdType));
    // Items go in by type number, because DoDataExchange uses the list index itself as m_type.
    for (unsigned i = 0; i < PointMarker2dFeature::kMarkerTypeCount; ++i) {
        m_typeList->addItem(LoadResString(kPointMarkerTypeNameFirst + i));
    }
    m_colorPicker = new CSelectColorComboBox(true, true, false, true, this);
    m_colorPicker->setObjectName(QString::number(kIdColor));
    m_sizeEdit = converterpage::MakeNumericEdit(this, kIdSize, kPointMarkerSizeKind, kIdSizeSpin,
                                                &m_sizeSpin);
    m_angleEdit = converterpage::MakeNumericEdit(this, kIdAngle, CQK2DoubleEdit::kKindAngle,
                                                 kIdAngleSpin, &m_angleSpin);
    form->addRow(LoadResString(51605), m_typeList);
    form->addRow(LoadResString(51602), m_colorPicker);
    form->addRow(LoadResString(51606), converterpage::EditRow(m_sizeEdit, m_sizeSpin));
    form->addRow(LoadResString(51607), converterpage::EditRow(m_angleEdit, m_angleSpin));
    // QComboBox sends activated for a user's choice but not for an index set by code, so filling
    // the list in Refresh does not come back as a choice.
    connect(m_typeList, &QComboBox::activated, this, &CPointMarkerSettingPage::OnChoiceMade);
    connect(m_colorPicker, &CSelectColorComboBox::selEndOk, this,
            &CPointMarkerSettingPage::OnChoiceMade);
    // BuildPreview picks its measure by the focused edit, so a change of focus matters to the
    // picture as much as a change of value.
    for (QWidget* control :
         {static_cast<QWidget*>(m_typeList), static_cast<QWidget*>(m_colorPicker),
          static_cast<QWidget*>(m_sizeEdit), static_cast<QWidget*>(m_angleEdit)}) {
        WatchFocus(control);
    }
    WatchTyping(m_sizeEdit);
    WatchTyping(m_angleEdit);
    return true;
}

void CPointMarkerSettingPage::OnInitDialog() {
    Refresh();
}

void CPointMarkerSettingPage::Refresh() {
    UpdateData(false);
    m_colorPicker->repaint();
    BuildPreview();
}

void CPointMarkerSettingPage::DoDataExchange(platform::DataExchange& dx) {
    // No list means CreateControls has not run, so there is nothing to exchange with.
    if (m_typeList == nullptr) {
        return;
    }
    platform::DDX_CBIndex(dx, kIdType, m_type);
    DDX_QK2Double(dx, kIdAngle, m_rotateAngle, 0.0, 360.0, true, false, m_selectedFeatureMode);
    DDX_QK2Double(dx, kIdSize, m_size, 0.0, kPointMarkerSizeMax, false, false,
                  m_selectedFeatureMode);
    ExchangeColor(dx, m_colorPicker, m_colorNo);
}

// Puts two small reference markers, the sample and, for a focused size or angle edit, a dimension
// into one list. The list is shown even when no dimension applies.
void CPointMarkerSettingPage::BuildPreview() {
    if (!IsPageCreated()) {
        return;
    }
    PointMarkerSetting setting;
    ReadSetting(setting);
    // Qt's focusWidget gives the child of this page that last took the focus, so the measure can
    // stay while another window is active.
    const QWidget* focused = focusWidget();
    const bool annotated = focused == m_sizeEdit || focused == m_angleEdit;
    auto sample = std::make_unique<PointMarker2dFeature>(TqGePnt2d(0.0, 0.0));
    // A negative type means none is chosen; the sample then keeps the type it was constructed
    // with. The colour below follows the same rule.
    if (setting.GetType() >= 0) {
        sample->SetMarkerType(setting.GetType());
    }
    if (setting.GetColorNo() != kNoLayerNumber) {
        sample->SetColorNo(setting.GetColorNo());
    }
    // The sample has a fixed size because the dimension coordinates below are fixed too. A stored
    // size of 500 gives the same marker as one of 5.
    sample->SetSize(10.0);
    // The dimensions are laid out for an unturned marker, so the real angle shows only while
    // neither edit has the focus.
    sample->SetAngle(annotated ? 0.0 : setting.GetRotateAngle());
    const double z = sample->GetSize();
    Feature2dList samples;
    for (const double corner : {-z, z}) {
        auto reference = std::make_unique<PointMarker2dFeature>(TqGePnt2d(corner, corner));
        reference->SetMarkerType(2);
        reference->SetSize(0.1);
        reference->SetColorNo(8);
        samples.AddFeature(std::move(reference));
    }
    // Read before the move, which leaves sample null. Asking the feature rather than the setting
    // also covers the case where no type was set.
    const int type = sample->GetMarkerType();
    samples.AddFeature(std::move(sample));
    // A dot has no size or angle worth a measure.
    if (type != 2 && focused == m_sizeEdit) {
        TqGePnt2d centre(9.0, 0.0);
        double angle = 270.0;
        double extension1 = 3.0;
        if (type == 5 || type == 9) {
            extension1 = 7.0;
            centre = TqGePnt2d(10.0, 1.6666666666666667);
        } else if (type == 6) {
            // Type 6 has its measure turned by 45 degrees as a whole: the centre (9, 0) goes to
            // about (6.36, 6.36) and the angle from 270 to 315.
            centre = centre.Rotated(TqGePnt2d(0.0, 0.0), 45.0 * TqGe::kDegToRad);
            angle = 315.0;
        }
        BuildLinearDimensionSample(samples, centre, 10.0, angle, 0.0, extension1, 3.0, QString(),
                                   0);
    } else if (type != 2 && focused == m_angleEdit) {
        // The arguments are fixed sample values; m_rotateAngle plays no part in this picture.
        BuildAngularDimensionSample(samples, TqGePnt2d(0.0, 0.0), TqGePnt2d(10.0, 0.0), 45.0, 0, 6,
                                    8.0, true);
    }
    ShowPreview(samples);
}
