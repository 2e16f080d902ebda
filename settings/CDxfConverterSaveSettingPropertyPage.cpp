/*
 * Builds the page for writing DXF/DWG files and carries its values between an ACadConvSetting and
 * the controls, with the page's members in between. SetConverterSetting fills the members,
 * OnInitDialog shows them, DoDataExchange reads them back and GetConverterSetting stores them. The
 * version and the choice of drawings are stored as plain positions, whereas the image type is
 * translated through kImageTypes. A click on one of the connected buttons runs UpdateControls,
 * which frees or locks the text factor fields.
 */
#include "settings/CDxfConverterSaveSettingPropertyPage.h"

#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/converters/dxf/ACadConvSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <cfloat>

using namespace converterpage;

namespace {

// Control ids, looked up as object names in decimal text, so each has to be unique within the
// page.
enum : int {
    kIdTextFactor = 2322,
    kIdTextFactorSpin = 2323,
    kIdUseMsGothic = 2324,
    kIdVersion = 2325,
    kIdAllDrawings = 2326,
    kIdActiveDrawing = 2327,
    kIdBlackToWhite = 2329,
    kIdResolveDimension = 2332,
    kIdImageType = 2334,
    kIdTextFactorAuto = 2341,
    kIdTextFactorManual = 2342,
    kIdAdjustTextHeight = 2345,
};

// Two of these start runs to which a list index is added. From kIdsFirstVersion there is room for
// two names, 12845 and 12846, before kIdsBlackToWhite; the four image types use 12850 to 12853.
enum : unsigned {
    kIdsResolveDimension = 12806,
    kIdsDrawingsGroup = 12841,
    kIdsAllDrawings = 12842,
    kIdsActiveDrawing = 12843,
    kIdsVersion = 12844,
    kIdsFirstVersion = 12845,
    kIdsBlackToWhite = 12847,
    kIdsUseMsGothic = 12848,
    kIdsImageType = 12849,
    kIdsFirstImageType = 12850,
};

// The image file kinds in list order.
constexpr std::array<int, 4> kImageTypes = {20, 23, 21, 22};
// What an index outside the list stores.
constexpr int kFallbackImageType = 22;

}  // namespace

CDxfConverterSaveSettingPropertyPage::CDxfConverterSaveSettingPropertyPage(QWidget* parent)
    : platform::PropertyPage(parent) {
    auto* drawingsBox = new QGroupBox(LoadResString(kIdsDrawingsGroup), this);
    auto* drawings = new QVBoxLayout(drawingsBox);
    auto* all = MakeRadio(drawingsBox, kIdAllDrawings, kIdsAllDrawings);
    auto* active = MakeRadio(drawingsBox, kIdActiveDrawing, kIdsActiveDrawing);
    drawings->addWidget(all);
    drawings->addWidget(active);

    QComboBox* version = MakeList(this, kIdVersion, {});
    // The index is stored unchanged as DwgSaveVer, so the names must follow the order of the
    // version numbers.
    for (int i = 0; i < ACadConvSetting::kDxfVersionCount; ++i) {
        version->addItem(LoadResString(kIdsFirstVersion + static_cast<unsigned>(i)));
    }
    QComboBox* imageType = MakeList(this, kIdImageType, {});
    // Name i belongs to kImageTypes[i]; reordering one without the other would store the wrong
    // type.
    for (unsigned i = 0; i < kImageTypes.size(); ++i) {
        imageType->addItem(LoadResString(kIdsFirstImageType + i));
    }
    auto* lists = new QGridLayout;
    lists->addWidget(MakeLabel(this, kIdsVersion, version), 0, 0);
    lists->addWidget(version, 0, 1, Qt::AlignLeft);
    lists->addWidget(MakeLabel(this, kIdsImageType, imageType), 1, 0);
    lists->addWidget(imageType, 1, 1, Qt::AlignLeft);
    lists->setColumnStretch(1, 1);

    const TextHeightGroup text = MakeTextHeightGroup(
        this, {kIdAdjustTextHeight, kIdTextFactorAuto, kIdTextFactorManual, kIdTextFactor,
               kIdTextFactorSpin});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(drawingsBox);
    layout->addLayout(lists);
    layout->addWidget(MakeCheckBox(this, kIdBlackToWhite, kIdsBlackToWhite));
    layout->addWidget(MakeCheckBox(this, kIdResolveDimension, kIdsResolveDimension));
    layout->addWidget(MakeCheckBox(this, kIdUseMsGothic, kIdsUseMsGothic));
    layout->addWidget(text.box);
    layout->addStretch();

    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             text.adjust, all, active, text.factorAuto, text.factorManual}) {
        connect(button, &QAbstractButton::clicked, this, [this] { UpdateControls(); });
    }
}

// The controls are not touched here; they take the values over when OnInitDialog runs
// UpdateData(false).
void CDxfConverterSaveSettingPropertyPage::SetConverterSetting(const ACadConvSetting& setting) {
    m_drawingSaveType = setting.QKDrawingSaveType;
    m_versionIndex = setting.DwgSaveVer;
    m_blackToWhite = setting.QKBlackIsChagedWhite;
    m_resolveDimension = setting.ResolveDimensionWrite;
    m_useMsGothic = setting.UseMsGothicForHorizonText;
    m_adjustTextHeight = setting.AdjustmentTextHightWrite;
    // Any flag other than 1 selects the percent and is written back as 0.
    m_textFactorChoice = setting.AdjustmentTextHightFacterAutoWrite == 1 ? 0 : 1;
    m_textFactorPercent = setting.TextHiFacterWrite * 100.0;
    // Type 23 is found at index 1. A type missing from the table leaves the first entry selected,
    // so it is written back as 20.
    m_imageTypeIndex = 0;
    for (unsigned i = 0; i < kImageTypes.size(); ++i) {
        if (kImageTypes[i] == setting.ImageFileType) {
            m_imageTypeIndex = static_cast<int>(i);
        }
    }
}

// Stores what the last UpdateData(true) read. Fields not assigned here, such as those for reading
// files, keep the caller's values.
void CDxfConverterSaveSettingPropertyPage::GetConverterSetting(ACadConvSetting& setting) const {
    setting.QKDrawingSaveType = m_drawingSaveType;
    setting.DwgSaveVer = m_versionIndex;
    setting.QKBlackIsChagedWhite = m_blackToWhite;
    setting.ResolveDimensionWrite = m_resolveDimension;
    setting.UseMsGothicForHorizonText = m_useMsGothic;
    setting.AdjustmentTextHightWrite = m_adjustTextHeight;
    setting.AdjustmentTextHightFacterAutoWrite = m_textFactorChoice == 0 ? 1 : 0;
    // Dividing brings a factor back exactly: 0.7 is shown as 70, and 70 / 100.0 is 0.7 again,
    // while 70 * 0.01 would come out slightly larger.
    setting.TextHiFacterWrite = m_textFactorPercent / 100.0;
    // The range is tested before the table is indexed, because a list with nothing selected has
    // index -1.
    setting.ImageFileType = m_imageTypeIndex >= 0 && m_imageTypeIndex < static_cast<int>(kImageTypes.size())
                                ? kImageTypes[static_cast<unsigned>(m_imageTypeIndex)]
                                : kFallbackImageType;
}

// The range equals the limits checked in DoDataExchange. The values have to be shown before
// UpdateControls, which reads the check marks.
void CDxfConverterSaveSettingPropertyPage::OnInitDialog() {
    findChild<CSpinButtonCtrl*>(QString::number(kIdTextFactorSpin))->SetRange(50, 200);
    UpdateData(false);
    UpdateControls();
}

void CDxfConverterSaveSettingPropertyPage::DoDataExchange(platform::DataExchange& dx) {
    using namespace platform;
    // The order of the ids sets the stored value: 0 for all drawings, 1 for the active one.
    DDX_Radio(dx, {kIdAllDrawings, kIdActiveDrawing}, m_drawingSaveType);
    DDX_CBIndex(dx, kIdVersion, m_versionIndex);
    DDX_Check(dx, kIdBlackToWhite, m_blackToWhite);
    DDX_Check(dx, kIdResolveDimension, m_resolveDimension);
    DDX_Check(dx, kIdUseMsGothic, m_useMsGothic);
    DDX_Check(dx, kIdAdjustTextHeight, m_adjustTextHeight);
    DDX_Radio(dx, {kIdTextFactorAuto, kIdTextFactorManual}, m_textFactorChoice);
    DDX_QK2Double(dx, kIdTextFactor, m_textFactorPercent, -DBL_MAX, DBL_MAX, true, true, false);
    // The exchange above sets no real limits, so the percent is held to 50 to 200 here, after it
    // has been read.
    DDV_MinMaxDouble(dx, m_textFactorPercent, 50.0, 200.0);
    DDX_CBIndex(dx, kIdImageType, m_imageTypeIndex);
}

// Works from the controls, since the members lag behind a click until the next read. The percent
// can be edited when the box is ticked and the manual factor chosen; clearing the box locks both
// radios and the percent.
void CDxfConverterSaveSettingPropertyPage::UpdateControls() {
    const auto checked = [this](int id) {
        const auto* button = findChild<QAbstractButton*>(QString::number(id));
        return button != nullptr && button->isChecked();
    };
    const bool adjust = checked(kIdAdjustTextHeight);
    // The controls are used without a null check, so these ids must belong to widgets made in the
    // constructor.
    for (const int id : {kIdTextFactorAuto, kIdTextFactorManual}) {
        findChild<QWidget*>(QString::number(id))->setEnabled(adjust);
    }
    for (const int id : {kIdTextFactor, kIdTextFactorSpin}) {
        findChild<QWidget*>(QString::number(id))->setEnabled(adjust &&
                                                             checked(kIdTextFactorManual));
    }
}
