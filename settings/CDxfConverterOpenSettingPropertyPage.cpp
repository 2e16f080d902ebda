/*
 * Builds the page for reading DXF/DWG files and moves its values between an ACadConvSetting, the
 * page's members and the controls. SetConverterSetting fills the members, OnInitDialog shows them,
 * UpdateData(true) reads and checks the controls through DoDataExchange, and GetConverterSetting
 * writes the members out as the last read left them. Controls are found by object name, the
 * decimal text of their id. UpdateControls takes the enabled states from the controls, not the
 * members, so it has to run after values are shown. Picking a standard paper fills in its size,
 * while typing a size can switch the orientation.
 */
#include "settings/CDxfConverterOpenSettingPropertyPage.h"

#include "commands/framework/NumericTextConversion.h"
#include "controls/CQK2DoubleEdit.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cfloat>

using namespace converterpage;

namespace {

// Control ids, looked up as text: kIdTextFactor is found under the object name "2320". An id has
// to stay unique within the page, since findChild returns a single match.
enum : int {
    kIdTextFactor = 2320,
    kIdTextFactorSpin = 2321,
    kIdPaperType = 2315,
    kIdPortrait = 2316,
    kIdLandscape = 2317,
    kIdWhiteToBlack = 2330,
    kIdResolveDimension = 2331,
    kIdLineWidth = 2333,
    kIdResolveMtext = 2335,
    kIdAdjustTextHeight = 2336,
    kIdTransparency = 2337,
    kIdTransparencySpin = 2338,
    kIdTextFactorAuto = 2339,
    kIdTextFactorManual = 2340,
    kIdResolveLeader = 2343,
    kIdWPolylineToHatch = 2344,
    kIdPlaceOnPaper = 2346,
    kIdPaperWidth = 2347,
    kIdPaperHeight = 2348,
    kIdScaleAuto = 2349,
    kIdScaleManual = 2350,
    kIdScaleNumerator = 2351,
    kIdScaleNumeratorSpin = 2352,
    kIdScaleDenominator = 2353,
    kIdScaleDenominatorSpin = 2354,
    kIdPaperWidthSpin = 2355,
    kIdPaperHeightSpin = 2356,
    kIdBlockNameWithFileName = 2357,
    kIdLayoutOrigin = 2358,
    kIdMarginX = 2359,
    kIdMarginXSpin = 2360,
    kIdMarginY = 2361,
    kIdMarginYSpin = 2362,
};

// Ids of the texts fetched with LoadResString. kIdsFirstLineWidth starts a run: the line width
// list adds its index to it, so those names need consecutive ids in the order of
// ACadConvSetting::kDefaultLineWidths.
enum : unsigned {
    kIdsFreeSize = 10161,
    kIdsLineWidth = 12804,
    kIdsWhiteToBlack = 12805,
    kIdsResolveDimension = 12806,
    kIdsResolveLeader = 12807,
    kIdsWPolylineToHatch = 12808,
    kIdsResolveMtext = 12812,
    kIdsTransparency = 12813,
    kIdsBlockNameWithFileName = 12814,
    kIdsPlaceOnPaper = 12815,
    kIdsPaperSize = 12816,
    kIdsPortrait = 12817,
    kIdsLandscape = 12818,
    kIdsWidth = 12819,
    kIdsHeight = 12820,
    kIdsScaleAuto = 12821,
    kIdsScaleManual = 12822,
    kIdsLayoutOrigin = 12823,
    kIdsOriginLowerLeft = 12824,
    kIdsOriginCentre = 12825,
    kIdsMarginX = 12826,
    kIdsMarginY = 12827,
    kIdsPaperGroup = 12831,
    kIdsFirstLineWidth = 12832,
};

// Compared with the index of the paper list, so it has to equal the position of the free size
// there, which is 5, after A0 to A4.
constexpr int kFreeSize = kPaperFree;
// Upper limit for the paper size and both halves of the scale, so large that in practice the lower
// limit of 1 is the one that matters.
constexpr double kMaxSize = 1e15;

}  // namespace

CDxfConverterOpenSettingPropertyPage::CDxfConverterOpenSettingPropertyPage(QWidget* parent)
    : platform::PropertyPage(parent) {
    CSpinButtonCtrl* spin = nullptr;

    // Left: what becomes of the file's features.
    auto* lineWidth = new QComboBox(this);
    lineWidth->setObjectName(QString::number(kIdLineWidth));
    // Item i stands for line width number i + 1, the shift that SetConverterSetting and
    // GetConverterSetting apply.
    for (unsigned i = 0; i < ACadConvSetting::kDefaultLineWidths.size(); ++i) {
        lineWidth->addItem(LoadResString(kIdsFirstLineWidth + i));
    }
    auto* lineWidthRow = new QHBoxLayout;
    lineWidthRow->addWidget(MakeLabel(this, kIdsLineWidth, lineWidth));
    lineWidthRow->addWidget(lineWidth);
    lineWidthRow->addStretch();

    auto* transparency = new QLineEdit(this);
    transparency->setObjectName(QString::number(kIdTransparency));
    transparency->setAlignment(Qt::AlignRight);
    // Room for six digits plus 12 pixels: with a digit 7 pixels wide, the field is at most 54
    // pixels wide.
    transparency->setMaximumWidth(transparency->fontMetrics().horizontalAdvance(QLatin1Char('0')) *
                                      6 +
                                  12);
    auto* transparencySpin = new CSpinButtonCtrl(this);
    transparencySpin->setObjectName(QString::number(kIdTransparencySpin));
    transparencySpin->SetBuddyInteger(transparency);
    auto* transparencyRow = new QHBoxLayout;
    transparencyRow->addWidget(MakeLabel(this, kIdsTransparency, transparency));
    transparencyRow->addLayout(EditRow(transparency, transparencySpin, "%"));

    const TextHeightGroup text = MakeTextHeightGroup(
        this, {kIdAdjustTextHeight, kIdTextFactorAuto, kIdTextFactorManual, kIdTextFactor,
               kIdTextFactorSpin});

    auto* left = new QVBoxLayout;
    left->addLayout(lineWidthRow);
    left->addWidget(MakeCheckBox(this, kIdWhiteToBlack, kIdsWhiteToBlack));
    left->addWidget(MakeCheckBox(this, kIdResolveDimension, kIdsResolveDimension));
    left->addWidget(MakeCheckBox(this, kIdResolveLeader, kIdsResolveLeader));
    left->addWidget(MakeCheckBox(this, kIdWPolylineToHatch, kIdsWPolylineToHatch));
    left->addWidget(MakeCheckBox(this, kIdResolveMtext, kIdsResolveMtext));
    left->addWidget(MakeCheckBox(this, kIdBlockNameWithFileName, kIdsBlockNameWithFileName));
    left->addLayout(transparencyRow);
    left->addWidget(text.box);
    left->addStretch();

    // Right: the paper the model space is laid out on.
    auto* paperBox = new QGroupBox(LoadResString(kIdsPaperGroup), this);
    auto* paper = new QGridLayout(paperBox);
    auto* place = MakeCheckBox(paperBox, kIdPlaceOnPaper, kIdsPlaceOnPaper);
    m_paperTypeList = new QComboBox(paperBox);
    m_paperTypeList->setObjectName(QString::number(kIdPaperType));
    // The position in this list is what m_paperType holds: A3 is 3, the free size 5. An entry
    // inserted before the last one would shift the free size away from kFreeSize.
    m_paperTypeList->addItems({QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("A2"),
                               QStringLiteral("A3"), QStringLiteral("A4"),
                               LoadResString(kIdsFreeSize)});
    auto* orientation = new QHBoxLayout;
    auto* portrait = MakeRadio(paperBox, kIdPortrait, kIdsPortrait);
    auto* landscape = MakeRadio(paperBox, kIdLandscape, kIdsLandscape);
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    orientation->addStretch();
    CSpinButtonCtrl* widthSpin = nullptr;
    CSpinButtonCtrl* heightSpin = nullptr;
    // The edit is returned and its spin button comes back through the last argument, so this has
    // to run before EditRow puts the two in a row.
    auto* width = MakeNumericEdit(paperBox, kIdPaperWidth, CQK2DoubleEdit::kKindLength,
                                  kIdPaperWidthSpin, &widthSpin);
    auto* height = MakeNumericEdit(paperBox, kIdPaperHeight, CQK2DoubleEdit::kKindLength,
                                   kIdPaperHeightSpin, &heightSpin);
    auto* scaleAuto = MakeRadio(paperBox, kIdScaleAuto, kIdsScaleAuto);
    auto* scaleManual = MakeRadio(paperBox, kIdScaleManual, kIdsScaleManual);
    CSpinButtonCtrl* denominatorSpin = nullptr;
    auto* numerator = MakeNumericEdit(paperBox, kIdScaleNumerator, CQK2DoubleEdit::kKindNumber,
                                      kIdScaleNumeratorSpin, &spin);
    auto* denominator =
        MakeNumericEdit(paperBox, kIdScaleDenominator, CQK2DoubleEdit::kKindNumber,
                        kIdScaleDenominatorSpin, &denominatorSpin);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addLayout(EditRow(numerator, spin, ":"));
    scaleRow->addLayout(EditRow(denominator, denominatorSpin));
    // The position is stored as PartLayoutOrgPointType: 0 for the lower left corner, 1 for the
    // centre.
    auto* origin = MakeList(paperBox, kIdLayoutOrigin, {kIdsOriginLowerLeft, kIdsOriginCentre});
    CSpinButtonCtrl* marginXSpin = nullptr;
    CSpinButtonCtrl* marginYSpin = nullptr;
    auto* marginX = MakeNumericEdit(paperBox, kIdMarginX, CQK2DoubleEdit::kKindLength,
                                    kIdMarginXSpin, &marginXSpin);
    auto* marginY = MakeNumericEdit(paperBox, kIdMarginY, CQK2DoubleEdit::kKindLength,
                                    kIdMarginYSpin, &marginYSpin);

    int row = 0;
    // The last cell placed in a grid row advances the counter, so a label and its field share one
    // row number.
    paper->addWidget(place, row++, 0, 1, 3);
    paper->addWidget(MakeLabel(paperBox, kIdsPaperSize, m_paperTypeList), row, 1);
    paper->addWidget(m_paperTypeList, row++, 2, Qt::AlignLeft);
    paper->addLayout(orientation, row++, 2);
    paper->addWidget(MakeLabel(paperBox, kIdsWidth, width), row, 1);
    paper->addLayout(EditRow(width, widthSpin, "mm"), row++, 2);
    paper->addWidget(MakeLabel(paperBox, kIdsHeight, height), row, 1);
    paper->addLayout(EditRow(height, heightSpin, "mm"), row++, 2);
    paper->addWidget(scaleAuto, row++, 1, 1, 2);
    paper->addWidget(scaleManual, row, 1);
    paper->addLayout(scaleRow, row++, 2);
    paper->addWidget(MakeLabel(paperBox, kIdsLayoutOrigin, origin), row, 1);
    paper->addWidget(origin, row++, 2, Qt::AlignLeft);
    paper->addWidget(MakeLabel(paperBox, kIdsMarginX, marginX), row, 1);
    paper->addLayout(EditRow(marginX, marginXSpin, "mm"), row++, 2);
    paper->addWidget(MakeLabel(paperBox, kIdsMarginY, marginY), row, 1);
    paper->addLayout(EditRow(marginY, marginYSpin, "mm"), row++, 2);
    // The counter is now 10, one past the second margin in row 9. This empty row takes the spare
    // height and keeps the fields together at the top.
    paper->setRowStretch(row, 1);
    // Column 0 stays empty below the check box and so indents the settings that depend on it.
    paper->setColumnMinimumWidth(0, 12);
    paper->setColumnStretch(2, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(paperBox, 1);

    // Qt emits clicked for user actions but not for setChecked, so values shown by
    // UpdateData(false) do not reach this slot and the callers run UpdateControls themselves. The
    // orientation radios are left out because no enabled state depends on them.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             text.adjust, text.factorAuto, text.factorManual, place, scaleAuto, scaleManual}) {
        connect(button, &QAbstractButton::clicked, this, [this] { UpdateControls(); });
    }
    // The activated signal comes from a user's choice, not from setCurrentIndex. Showing a stored
    // paper type therefore does not replace the stored size with the standard one.
    connect(m_paperTypeList, &QComboBox::activated, this, [this] { OnPaperTypeChanged(); });
    // Unlike textChanged, textEdited is not emitted by setText, so sizes the page fills in itself
    // do not turn the orientation.
    for (CQK2DoubleEdit* size : {width, height}) {
        connect(size, &QLineEdit::textEdited, this, [this] { OnPaperSizeTyped(); });
    }
    for (CSpinButtonCtrl* sizeSpin : {widthSpin, heightSpin}) {
        connect(sizeSpin, &CSpinButtonCtrl::deltaPos, this, [this] { OnPaperSizeTyped(); });
    }
}

// Changes the members and leaves the controls alone. They follow at the next UpdateData(false),
// which OnInitDialog runs, so call this before the page is initialised.
void CDxfConverterOpenSettingPropertyPage::SetConverterSetting(const ACadConvSetting& setting) {
    // Line width numbers start at 1 and list positions at 0, so number 3 selects index 2.
    m_lineWidthIndex = ACadConvSetting::ConvertDefaultLineWidthNo(setting.DefLineWidth) - 1;
    m_whiteToBlack = setting.WhiteIsChagedQKBlack;
    m_resolveDimension = setting.ResolveDimensionRead;
    m_resolveLeader = setting.ResolveLeader;
    m_wPolylineToHatch = setting.ConvWPolylineToHatch;
    m_adjustTextHeight = setting.AdjustmentTextHightRead;
    // A flag of 1 selects radio 0, the automatic factor. Any other value selects the percent and
    // is written back as 0. AutoScale below is treated the same way.
    m_textFactorChoice = setting.AdjustmentTextHightFacterAutoRead == 1 ? 0 : 1;
    m_textFactorPercent = setting.TextHiFacterRead * 100.0;
    m_resolveMtext = setting.ResolveMtext;
    m_hatchTransparency = setting.HatchTransparency;
    m_blockNameWithFileName = setting.BlockNameWithFileName;
    // The check box shows the opposite of the flag: 0 ticks it, any other value clears it and is
    // written back as 1.
    m_placeOnPaper = setting.ModelSpaceOnlyRead == 0 ? 1 : 0;
    m_paperType = setting.PaperType;
    m_paperOrientation = setting.PaperOrientType;
    m_paperWidth = setting.PaperSizeX;
    m_paperHeight = setting.PaperSizeY;
    m_scaleChoice = setting.AutoScale == 1 ? 0 : 1;
    m_scaleNumerator = setting.ScaleNumerator;
    m_scaleDenominator = setting.ScaleDenominator;
    m_layoutOrigin = setting.PartLayoutOrgPointType;
    m_marginX = setting.PaperMarginX;
    m_marginY = setting.PaperMarginY;
}

// Takes the members, not the controls, so UpdateData(true) has to succeed first or recent edits
// are missing. Fields of the setting that are not assigned here, such as those for writing files,
// keep the caller's values.
void CDxfConverterOpenSettingPropertyPage::GetConverterSetting(ACadConvSetting& setting) const {
    setting.DefLineWidth = ACadConvSetting::ConvertDefaultLineWidth(m_lineWidthIndex + 1);
    setting.WhiteIsChagedQKBlack = m_whiteToBlack;
    setting.ResolveDimensionRead = m_resolveDimension;
    setting.ResolveLeader = m_resolveLeader;
    setting.ConvWPolylineToHatch = m_wPolylineToHatch;
    setting.AdjustmentTextHightRead = m_adjustTextHeight;
    setting.AdjustmentTextHightFacterAutoRead = m_textFactorChoice == 0 ? 1 : 0;
    // Divided rather than scaled by 0.01, so that a percent shown comes back
    // as the factor it was made from.
    setting.TextHiFacterRead = m_textFactorPercent / 100.0;
    setting.ResolveMtext = m_resolveMtext;
    setting.HatchTransparency = m_hatchTransparency;
    setting.BlockNameWithFileName = m_blockNameWithFileName;
    setting.ModelSpaceOnlyRead = m_placeOnPaper != 0 ? 0 : 1;
    setting.PaperType = m_paperType;
    setting.PaperOrientType = m_paperOrientation;
    setting.PaperSizeX = m_paperWidth;
    setting.PaperSizeY = m_paperHeight;
    setting.AutoScale = m_scaleChoice == 0 ? 1 : 0;
    setting.ScaleNumerator = m_scaleNumerator;
    setting.ScaleDenominator = m_scaleDenominator;
    setting.PartLayoutOrgPointType = m_layoutOrigin;
    setting.PaperMarginX = m_marginX;
    setting.PaperMarginY = m_marginY;
}

// The spin buttons must exist already, as the results of findChild are used unchecked. The ranges
// repeat the limits in DoDataExchange, which are still needed there because numbers can also be
// typed. Change both together.
void CDxfConverterOpenSettingPropertyPage::OnInitDialog() {
    findChild<CSpinButtonCtrl*>(QString::number(kIdTextFactorSpin))->SetRange(50, 200);
    findChild<CSpinButtonCtrl*>(QString::number(kIdTransparencySpin))->SetRange(0, 100);
    findChild<CSpinButtonCtrl*>(QString::number(kIdMarginXSpin))->SetRange(0, 50);
    findChild<CSpinButtonCtrl*>(QString::number(kIdMarginYSpin))->SetRange(0, 50);
    // This has to come first: UpdateControls reads the check marks and the paper list from the
    // controls.
    UpdateData(false);
    UpdateControls();
}

// One list serves both directions: dx decides whether a member goes to its control or is read back
// from it.
void CDxfConverterOpenSettingPropertyPage::DoDataExchange(platform::DataExchange& dx) {
    using namespace platform;
    DDX_CBIndex(dx, kIdLineWidth, m_lineWidthIndex);
    DDX_Check(dx, kIdWhiteToBlack, m_whiteToBlack);
    DDX_Check(dx, kIdResolveDimension, m_resolveDimension);
    DDX_Check(dx, kIdResolveLeader, m_resolveLeader);
    DDX_Check(dx, kIdWPolylineToHatch, m_wPolylineToHatch);
    DDX_Check(dx, kIdAdjustTextHeight, m_adjustTextHeight);
    // The position of an id in the braces is the value stored: 0 for automatic, 1 for manual.
    // Swapping the ids would invert the setting.
    DDX_Radio(dx, {kIdTextFactorAuto, kIdTextFactorManual}, m_textFactorChoice);
    // The percent and the transparency have the framework's own range check.
    DDX_QK2Double(dx, kIdTextFactor, m_textFactorPercent, -DBL_MAX, DBL_MAX, true, true, false);
    // The exchange above is given the whole range of double, so this check is what holds the
    // percent to 50 to 200. It looks at the value just read and has to follow it.
    DDV_MinMaxDouble(dx, m_textFactorPercent, 50.0, 200.0);
    DDX_Check(dx, kIdResolveMtext, m_resolveMtext);
    DDX_Text(dx, kIdTransparency, m_hatchTransparency);
    DDV_MinMaxInt(dx, m_hatchTransparency, 0, 100);
    DDX_Check(dx, kIdBlockNameWithFileName, m_blockNameWithFileName);
    DDX_Check(dx, kIdPlaceOnPaper, m_placeOnPaper);
    DDX_CBIndex(dx, kIdPaperType, m_paperType);
    // Portrait gives 0 and landscape 1. The value is later compared with kPaperPortrait and stored
    // as PaperOrientType, so the order has to agree with those constants.
    DDX_Radio(dx, {kIdPortrait, kIdLandscape}, m_paperOrientation);
    DDX_QK2Double(dx, kIdPaperWidth, m_paperWidth, 1.0, kMaxSize, true, true, false);
    DDX_QK2Double(dx, kIdPaperHeight, m_paperHeight, 1.0, kMaxSize, true, true, false);
    DDX_Radio(dx, {kIdScaleAuto, kIdScaleManual}, m_scaleChoice);
    DDX_QK2Double(dx, kIdScaleNumerator, m_scaleNumerator, 1.0, kMaxSize, true, true, false);
    // The lower limit of 1 keeps zero out of the denominator.
    DDX_QK2Double(dx, kIdScaleDenominator, m_scaleDenominator, 1.0, kMaxSize, true, true, false);
    DDX_CBIndex(dx, kIdLayoutOrigin, m_layoutOrigin);
    DDX_QK2Double(dx, kIdMarginX, m_marginX, 0.0, 50.0, true, true, false);
    DDX_QK2Double(dx, kIdMarginY, m_marginY, 0.0, 50.0, true, true, false);
    // After a successful read the enabled states are matched to the controls. When values are
    // being shown instead, OnInitDialog and OnPaperTypeChanged do this once the transfer is
    // complete.
    if (dx.IsSaving() && !dx.HasFailed()) {
        UpdateControls();
    }
}

// The search covers the whole widget tree of the page, so controls inside the group boxes are
// found too. An id without a control is skipped.
void CDxfConverterOpenSettingPropertyPage::Enable(std::initializer_list<int> ids, bool enabled) {
    for (const int id : ids) {
        if (QWidget* control = findChild<QWidget*>(QString::number(id))) {
            control->setEnabled(enabled);
        }
    }
}

// Reads the controls because a click changes them at once, while the members wait for the next
// UpdateData(true). With the text height box ticked and the automatic factor chosen, both factor
// radios are enabled, but the percent and its spin button are not.
void CDxfConverterOpenSettingPropertyPage::UpdateControls() {
    const auto checked = [this](int id) {
        const auto* button = findChild<QAbstractButton*>(QString::number(id));
        return button != nullptr && button->isChecked();
    };
    const bool adjust = checked(kIdAdjustTextHeight);
    Enable({kIdTextFactorAuto, kIdTextFactorManual}, adjust);
    Enable({kIdTextFactor, kIdTextFactorSpin}, adjust && checked(kIdTextFactorManual));
    const bool place = checked(kIdPlaceOnPaper);
    Enable({kIdPaperType, kIdPortrait, kIdLandscape, kIdScaleAuto, kIdScaleManual}, place);
    Enable({kIdPaperWidth, kIdPaperHeight, kIdPaperWidthSpin, kIdPaperHeightSpin},
           place && m_paperTypeList->currentIndex() == kFreeSize);
    Enable({kIdScaleNumerator, kIdScaleNumeratorSpin, kIdScaleDenominator, kIdScaleDenominatorSpin},
           place && checked(kIdScaleManual));
    Enable({kIdLayoutOrigin, kIdMarginX, kIdMarginXSpin, kIdMarginY, kIdMarginYSpin}, place);
    // A label follows the control it names.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            label->setEnabled(label->buddy()->isEnabled());
        }
    }
}

// Reads the whole page first, so that the type and orientation are current and edits in other
// fields survive the UpdateData(false) below. If a field fails its check, no size is filled in.
void CDxfConverterOpenSettingPropertyPage::OnPaperTypeChanged() {
    if (!UpdateData(true)) {
        return;
    }
    // With the free size, or an index of -1, the width and height stay as they were read.
    if (m_paperType >= kPaperA0 && m_paperType < kFreeSize) {
        Paper2dFeature standard;
        // A temporary paper serves as the table of standard sizes: it is given the orientation and
        // the type, then writes its size straight into the two members. Any orientation other than
        // portrait counts as landscape.
        standard.SetPaperOrientation(m_paperOrientation == kPaperPortrait ? kPaperPortrait
                                                                          : kPaperLandscape);
        standard.SetPaperSizeType(m_paperType);
        standard.GetPaperSize(m_paperWidth, m_paperHeight);
    }
    UpdateData(false);
    UpdateControls();
}

// Keeps the orientation in step while a size is being typed. On a landscape paper of 420 by 297,
// retyping the width passes through 4, which is below 297 and selects portrait, and ends at 420,
// which selects landscape again.
void CDxfConverterOpenSettingPropertyPage::OnPaperSizeTyped() {
    // Only the two sizes are read, without warnings, and their texts are
    // left as typed: a half-typed number must neither be reformatted nor
    // answered with a message.
    double width = 0.0;
    double height = 0.0;
    const auto* widthEdit = findChild<CQK2DoubleEdit*>(QString::number(kIdPaperWidth));
    const auto* heightEdit = findChild<CQK2DoubleEdit*>(QString::number(kIdPaperHeight));
    // While either text does not parse as a number, the orientation stays as it is.
    if (!ParseDoubleText(widthEdit->text(), width) || !ParseDoubleText(heightEdit->text(), height)) {
        return;
    }
    auto* portrait = findChild<QRadioButton*>(QString::number(kIdPortrait));
    auto* landscape = findChild<QRadioButton*>(QString::number(kIdLandscape));
    // Equal sizes match neither branch, so a square paper keeps its orientation. The member is set
    // by hand because no UpdateData(true) runs here; m_paperWidth and m_paperHeight wait for the
    // next full read.
    if (portrait->isChecked() && height < width) {
        landscape->setChecked(true);
        m_paperOrientation = kPaperLandscape;
    } else if (landscape->isChecked() && width < height) {
        portrait->setChecked(true);
        m_paperOrientation = kPaperPortrait;
    }
}
