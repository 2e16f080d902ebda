/*
 * Builds the property page for lead settings, moves its values to and from a LeadSetting, and
 * draws a preview suited to the control in focus. LoadSetting fills the members,
 * UpdateControlStates pushes them through DoDataExchange into the controls, and ReadSetting hands
 * them on, so the members are the state that controls, setting and preview share. A choice by the
 * user goes the other way: the controls are read into the members first, then the dependent
 * controls and the preview follow. The controls must exist before they are touched, which the
 * checks on IsPageCreated and on the arrow list guard.
 */
#include "settings/CLeadSettingPage.h"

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
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"
#include "settings/DimensionPreview.h"
#include "settings/SettingSampleBuilders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <cmath>
#include <memory>

namespace {

// Upper bounds for the numeric fields in DoDataExchange. The vertical distance also uses the
// negated length bound as its lower one.
constexpr double kLeadLengthMax = 1e15;
constexpr double kLeadArrowSizeMax = 2.5e15;
constexpr int kLeadLengthKind = 1;
constexpr int kLeadArrowSizeKind = 2;

// The lead's own line in the explanation samples: a horizontal piece
// ending at the origin and a slanted piece down from it.
void AddLeadLine(Feature2dList& list, const TqGePnt2d& from, const TqGePnt2d& elbow,
                 const TqGePnt2d& to, std::int16_t colorNo) {
    // The elbow is the end of the first piece and the start of the second, so the two features
    // meet there without a gap.
    for (const auto& [start, end] : {std::pair{from, elbow}, std::pair{elbow, to}}) {
        auto line = std::make_unique<Line2dFeature>();
        line->SetPoint(start, end);
        // Colour numbers past the table are not drawn with.
        if (colorNo <= 256 || colorNo == 0x7FFF) {
            // 256 and 0x7FFF are applied, while 257 or 300 leaves the colour the new line feature
            // was made with.
            line->SetColorNo(colorNo);
        }
        list.AddFeature(std::move(line));
    }
}

}  // namespace

CLeadSettingPage::CLeadSettingPage() : CFeatureSettingPropertyPage(kTemplateId, 0) {
    m_pageKind = kKind;
    m_font.height = 0.0;
}

CLeadSettingPage::~CLeadSettingPage() = default;

// Copies the setting into the members, so the page keeps no reference to it. It may be called
// before the controls exist: the members then wait until OnInitDialog shows them.
void CLeadSettingPage::LoadSetting(const LeadSetting& setting) {
    m_arrowType = setting.GetType();
    m_arrowSize = setting.GetSize();
    m_colorNo = setting.GetColorNo();
    m_lineTypeNo = setting.GetLineTypeNo();
    m_lineWidthNo = setting.GetLineWidthNo();
    m_font = featurepage::ReadFontFields(setting.GetTextFont());
    m_textColorNo = setting.GetTextFont().GetColorNo();
    m_orientation = setting.GetTextVerticalOrient();
    m_verticalDistance = setting.GetVerticalDistance();
    m_lastPointDistance = setting.GetDistanceFromLastPoint();
    m_angleType = setting.GetTextAngleType();
    m_angle = setting.GetTextPosAngle();
    m_underline = setting.GetWithUnderLine();
    m_underlineExtension = setting.GetUnderLineExtension();
    m_textColorDiffers = setting.GetTextColorDifferentLead();
    // UpdateControlStates uses the colour pickers without a null check, so it must not run before
    // CreateControls.
    if (IsPageCreated()) {
        UpdateControlStates();
    }
}

// Works from the members alone and does not read the controls, so a value still being typed counts
// only once it has been read into them. BuildPreview calls this too, with a setting of its own.
int CLeadSettingPage::ReadSetting(LeadSetting& setting) const {
    setting.SetType(m_arrowType);
    setting.SetSize(m_arrowSize);
    setting.SetColorNo(m_colorNo);
    setting.SetLineTypeNo(m_lineTypeNo);
    setting.SetLineWidthNo(m_lineWidthNo);
    // The page edits only some of the font's values. Starting from the font already in the setting
    // keeps the others as they were.
    TextSetting font = setting.GetTextFont();
    featurepage::WriteFontFields(m_font, font);
    // A text colour that is not a font colour number is not written, and the font keeps the colour
    // it had in the setting.
    if (featurepage::IsFontColorNumber(m_textColorNo)) {
        font.SetColorNo(m_textColorNo);
    }
    setting.SetTextFont(font);
    setting.SetTextVerticalOrient(m_orientation);
    setting.SetVerticalDistance(m_verticalDistance);
    setting.SetDistanceFromLastPoint(m_lastPointDistance);
    setting.SetTextAngleType(m_angleType);
    setting.SetTextPosAngle(m_angle);
    setting.SetWithUnderLine(m_underline);
    setting.SetUnderLineExtension(m_underlineExtension);
    setting.SetTextColorDifferentLead(m_textColorDiffers);
    return 1;
}

// Makes three groups: line and arrow at top left, placement below it, and the font on the right.
// The helpers below also connect each control and add it to focusable, so a control made without
// them needs both steps by hand.
bool CLeadSettingPage::CreateControls() {
    using converterpage::EditRow;
    using converterpage::MakeLabel;
    using converterpage::MakeNumericEdit;
    const bool threeState = m_selectedFeatureMode;
    QList<QWidget*> focusable;
    // The matching spin button comes back through the last argument, while the edit is the result.
    // Typing is watched here, so the callers need not connect the edit themselves.
    const auto edit = [&](QWidget* parent, int id, int kind, int spinId, CSpinButtonCtrl** spin) {
        CQK2DoubleEdit* control = MakeNumericEdit(parent, id, kind, spinId, spin);
        WatchTyping(control);
        focusable << control;
        return control;
    };
    // With changesStates the box runs OnStateChoice, which also refreshes the enabled controls.
    // QCheckBox::clicked comes from the user and not from setChecked, so filling the page does not
    // count as a choice.
    const auto check = [&](QWidget* parent, int id, unsigned textId, bool changesStates) {
        QCheckBox* box = featurepage::MakeStateCheck(parent, id, textId, threeState);
        if (changesStates) {
            connect(box, &QCheckBox::clicked, this, &CLeadSettingPage::OnStateChoice);
        } else {
            connect(box, &QCheckBox::clicked, this, &CLeadSettingPage::OnChoiceMade);
        }
        focusable << box;
        return box;
    };
    const auto color = [&](QWidget* parent, int id) {
        auto* picker = new CSelectColorComboBox(true, true, false, true, parent);
        picker->setObjectName(QString::number(id));
        connect(picker, &CSelectColorComboBox::selEndOk, this, &CLeadSettingPage::OnChoiceMade);
        focusable << picker;
        return picker;
    };
    // One variable serves each numeric row in turn. The next call of edit overwrites it, so
    // EditRow must take the spin before another edit is made.
    CSpinButtonCtrl* spin = nullptr;
    auto* layout = new QGridLayout(this);

    auto* lineBox = new QGroupBox(LoadResString(51776), this);
    auto* lineGrid = new QGridLayout(lineBox);
    m_arrowCombo = new CSelectArrowComboBox(lineBox);
    // The object name is the control id as text. EnableControl finds controls by that name, so a
    // control without it would silently stay as it is.
    m_arrowCombo->setObjectName(QString::number(kIdArrowType));
    // The exchange carries the list index as the arrow type, so items must stay in type order,
    // starting at 0 and without gaps.
    for (int kind = 0; kind < LeadSetting::kArrowTypeCount; ++kind) {
        m_arrowCombo->addItem(QString::number(kind));
    }
    // QComboBox::activated is sent for a choice by the user, not for setCurrentIndex, so loading a
    // setting does not come back here as a change.
    connect(m_arrowCombo, &QComboBox::activated, this, &CLeadSettingPage::OnStateChoice);
    focusable << m_arrowCombo;
    lineGrid->addWidget(MakeLabel(lineBox, 51702, m_arrowCombo), 0, 0);
    lineGrid->addWidget(m_arrowCombo, 0, 1);
    CQK2DoubleEdit* size = edit(lineBox, kIdArrowSize, kLeadArrowSizeKind, kIdArrowSizeSpin, &spin);
    lineGrid->addWidget(MakeLabel(lineBox, 51703, size), 1, 0);
    lineGrid->addLayout(EditRow(size, spin), 1, 1);
    m_colorPicker = color(lineBox, kIdColor);
    lineGrid->addWidget(MakeLabel(lineBox, 51602, m_colorPicker), 2, 0);
    lineGrid->addWidget(m_colorPicker, 2, 1);
    m_lineTypePicker = new CSelectLineTypeComboBox(lineBox);
    m_lineTypePicker->setObjectName(QString::number(kIdLineType));
    connect(m_lineTypePicker, &CSelectLineTypeComboBox::selChange, this,
            &CLeadSettingPage::OnChoiceMade);
    focusable << m_lineTypePicker;
    lineGrid->addWidget(MakeLabel(lineBox, 51603, m_lineTypePicker), 3, 0);
    lineGrid->addWidget(m_lineTypePicker, 3, 1);
    m_lineWidthPicker = new CSelectLineWidthComboBox(lineBox);
    m_lineWidthPicker->setObjectName(QString::number(kIdLineWidth));
    connect(m_lineWidthPicker, &CSelectLineWidthComboBox::selChange, this,
            &CLeadSettingPage::OnChoiceMade);
    focusable << m_lineWidthPicker;
    lineGrid->addWidget(MakeLabel(lineBox, 51604, m_lineWidthPicker), 4, 0);
    lineGrid->addWidget(m_lineWidthPicker, 4, 1);
    layout->addWidget(lineBox, 0, 0);

    featurepage::FontGroup fonts = featurepage::MakeFontGroup(this, threeState, 2);
    m_fontCombo = fonts.font;
    connect(m_fontCombo, &QComboBox::activated, this, &CLeadSettingPage::OnChoiceMade);
    connect(fonts.bold, &QCheckBox::clicked, this, &CLeadSettingPage::OnChoiceMade);
    focusable << m_fontCombo << fonts.bold;
    for (CQK2DoubleEdit* fontEdit : fonts.edits) {
        WatchTyping(fontEdit);
        focusable << fontEdit;
    }
    QWidget* fontBox = fonts.box;
    QGridLayout* fontGrid = fonts.grid;
    const int colorRow = fonts.nextRow;
    fontGrid->addWidget(check(fontBox, kIdTextColorDiffers, 51719, true), colorRow, 0);
    m_textColorPicker = color(fontBox, kIdTextColor);
    fontGrid->addWidget(m_textColorPicker, colorRow, 1);
    fontGrid->setRowStretch(colorRow + 1, 1);
    // The font box spans rows 0 and 1 beside the two boxes on the left. Row 2 is empty and takes
    // the spare height.
    layout->addWidget(fontBox, 0, 1, 2, 1);

    auto* placeBox = new QGroupBox(LoadResString(51784), this);
    auto* placeGrid = new QGridLayout(placeBox);
    QComboBox* orientation = featurepage::MakeSplitList(placeBox, kIdOrientation, 51777);
    connect(orientation, &QComboBox::activated, this, &CLeadSettingPage::OnStateChoice);
    focusable << orientation;
    placeGrid->addWidget(MakeLabel(placeBox, 51778, orientation), 0, 0);
    placeGrid->addWidget(orientation, 0, 1);
    CQK2DoubleEdit* vertical =
        edit(placeBox, kIdVerticalDistance, kLeadLengthKind, kIdVerticalDistanceSpin, &spin);
    // The exchange accepts vertical distances down to -1e15, so the edit has to let a minus sign
    // through.
    vertical->m_allowNegative = true;
    placeGrid->addWidget(MakeLabel(placeBox, 51742, vertical), 1, 0);
    placeGrid->addLayout(EditRow(vertical, spin), 1, 1);
    CQK2DoubleEdit* last =
        edit(placeBox, kIdLastPointDistance, kLeadLengthKind, kIdLastPointDistanceSpin, &spin);
    placeGrid->addWidget(MakeLabel(placeBox, 51779, last), 2, 0);
    placeGrid->addLayout(EditRow(last, spin), 2, 1);
    QComboBox* angleType = featurepage::MakeSplitList(placeBox, kIdAngleType, 51781);
    connect(angleType, &QComboBox::activated, this, &CLeadSettingPage::OnStateChoice);
    focusable << angleType;
    placeGrid->addWidget(MakeLabel(placeBox, 51780, angleType), 3, 0);
    placeGrid->addWidget(angleType, 3, 1);
    CQK2DoubleEdit* angle =
        edit(placeBox, kIdAngle, CQK2DoubleEdit::kKindAngle, kIdAngleSpin, &spin);
    placeGrid->addWidget(MakeLabel(placeBox, 51607, angle), 4, 0);
    placeGrid->addLayout(EditRow(angle, spin), 4, 1);
    placeGrid->addWidget(check(placeBox, kIdUnderline, 51782, true), 5, 0, 1, 2);
    CQK2DoubleEdit* extension =
        edit(placeBox, kIdUnderlineExtension, kLeadLengthKind, kIdUnderlineExtensionSpin, &spin);
    placeGrid->addWidget(MakeLabel(placeBox, 51783, extension), 6, 0);
    placeGrid->addLayout(EditRow(extension, spin), 6, 1);
    layout->addWidget(placeBox, 1, 0);
    layout->setRowStretch(2, 1);

    // BuildPreview chooses its picture from the control in focus, which is why the edits, lists,
    // pickers and check boxes are all watched. The spin buttons are not on the list.
    for (QWidget* control : focusable) {
        WatchFocus(control);
    }
    return true;
}

// An id with no control on the page is ignored, so callers need not check that the control was
// made.
void CLeadSettingPage::EnableControl(int id, bool on) {
    if (auto* control = findChild<QWidget*>(QString::number(id))) {
        control->setEnabled(on);
    }
}

// Handles choices that other controls depend on. While the controls are being read it does
// nothing, and after a failed read neither the states nor the preview change. The members must be
// fresh first, because UpdateControlStates decides by them and writes them back to the controls.
void CLeadSettingPage::OnStateChoice() {
    if (!m_readingControls && ReadControls()) {
        UpdateControlStates();
        NotifyChanged(false);
    }
}

bool CLeadSettingPage::UpdateControlStates() {
    // The spin of the arrow size stays usable, as the edit alone follows the type.
    EnableControl(kIdArrowSize, m_arrowType != 0);
    // Any value other than 0 enables the dependent control, so a third check state counts like a
    // checked box here.
    EnableControl(kIdTextColor, m_textColorDiffers != 0);
    EnableControl(kIdUnderlineExtension, m_underline != 0);
    EnableControl(kIdUnderlineExtensionSpin, m_underline != 0);
    // The angle can be edited only for angle type 1, and the vertical distance for each
    // orientation except 1. For example, type 0 with orientation 1 greys both, edits and spins
    // alike.
    EnableControl(kIdAngle, m_angleType == 1);
    EnableControl(kIdAngleSpin, m_angleType == 1);
    EnableControl(kIdVerticalDistance, m_orientation != 1);
    EnableControl(kIdVerticalDistanceSpin, m_orientation != 1);
    // Writes the members into the controls. If that fails, the repaints and the preview are
    // skipped.
    if (!UpdateData(false)) {
        return false;
    }
    m_colorPicker->repaint();
    m_textColorPicker->repaint();
    BuildPreview();
    return true;
}

// Serves both directions: dx decides whether controls are filled from the members or read into
// them. Each value therefore needs just one line here, and a new field belongs here as well as in
// LoadSetting and ReadSetting.
void CLeadSettingPage::DoDataExchange(platform::DataExchange& dx) {
    // The arrow list is made first in its group and stands for the whole page: while it is null
    // there are no controls to exchange with.
    if (m_arrowCombo == nullptr) {
        return;
    }
    using platform::DDX_Check;
    // The same mode that gives the check boxes a third state is passed on to each numeric field
    // and to the font name.
    const bool unset = m_selectedFeatureMode;
    DDX_Check(dx, kIdUnderline, m_underline);
    DDX_Check(dx, kIdTextColorDiffers, m_textColorDiffers);
    DDX_Check(dx, kIdBold, m_font.bold);
    platform::DDX_CBIndex(dx, kIdArrowType, m_arrowType);
    platform::DDX_CBIndex(dx, kIdAngleType, m_angleType);
    platform::DDX_CBIndex(dx, kIdOrientation, m_orientation);
    // The two numbers after each member are its bounds. Slant, from -85 to 85, and vertical
    // distance are the fields that reach below zero.
    DDX_QK2Double(dx, kIdArrowSize, m_arrowSize, 0.0, kLeadArrowSizeMax, false, false, unset);
    DDX_QK2Double(dx, kIdUnderlineExtension, m_underlineExtension, 0.0, kLeadLengthMax, true, false,
                  unset);
    DDX_QK2Double(dx, kIdTextHeight, m_font.height, 0.0, kLeadLengthMax, false, false, unset);
    DDX_QK2Double(dx, kIdWidthRatio, m_font.widthPercent, 1.0, 10000.0, true, true, unset);
    DDX_QK2Double(dx, kIdSlant, m_font.slant, -85.0, 85.0, true, true, unset);
    DDX_QK2Double(dx, kIdCharSpacing, m_font.spacing, 0.0, kLeadLengthMax, true, false, unset);
    DDX_QK2Double(dx, kIdAngle, m_angle, 0.0, 360.0, true, false, unset);
    DDX_QK2Double(dx, kIdVerticalDistance, m_verticalDistance, -kLeadLengthMax, kLeadLengthMax,
                  false, false, unset);
    DDX_QK2Double(dx, kIdLastPointDistance, m_lastPointDistance, 0.0, kLeadLengthMax, true, false,
                  unset);
    ExchangeColor(dx, m_colorPicker, m_colorNo);
    ExchangeColor(dx, m_textColorPicker, m_textColorNo);
    featurepage::ExchangeLineType(dx, m_lineTypePicker, m_lineTypeNo, m_lineTypeTable,
                                  m_layerLineTypeNo);
    featurepage::ExchangeLineWidth(dx, m_lineWidthPicker, m_lineWidthNo, m_lineWidthTable,
                                   m_layerLineWidthNo);
    featurepage::ExchangeFontName(dx, m_fontCombo, m_font.name, m_selectedFeatureMode);
}

// Draws the picture for the control in focus, or a whole lead when that control has no case of its
// own. It changes neither the members nor a caller's setting, since it works on local copies.
void CLeadSettingPage::BuildPreview() {
    if (!IsPageCreated()) {
        return;
    }
    const int focus = FocusedControlId(*this);
    LeadSetting edited;
    ReadSetting(edited);
    LeadSetting w;
    w.SetOnlyDefValue(&edited);
    TextSetting font = w.GetTextFont();
    // Fixed sizes replace the typed ones from here on, so a text height of 1e15 or an arrow of
    // size 0 cannot spoil the picture. Arrow type, colours, font shape and orientation still come
    // from the page.
    font.SetTextHeight(10.0);
    font.SetCharSpacing(0.0);
    w.SetTextFont(font);
    w.SetSize(2.5);
    w.SetVerticalDistance(0.5);
    w.SetDistanceFromLastPoint(0.5);
    w.SetTextPosAngle(0.0);
    w.SetUnderLineExtension(0.0);
    const double r = w.GetSize();
    const int type = w.GetType();
    double h = 0.0;
    double v = 0.0;
    // Fills h and v by reference. Only h is used below, to set the length of the lead in the
    // default picture.
    Arrow2dFeature::GetArrowHorizonVerticalSize(type, r, h, v);
    const std::int16_t colorNo = w.GetColorNo();
    const TqGePnt2d origin(0.0, 0.0);
    const TqGePnt2d slantEnd(-4.0, -5.0);

    Feature2dList list;
    // Adds left-hand text to the list and returns the size the cases below use as its extent along
    // x. The font is copied, so the height and alignment set here do not reach the other samples.
    const auto textSample = [&](double height, const TqGePnt2d& at) {
        TextSetting sized = font;
        sized.SetTextHeight(height);
        sized.SetAlignment(0);
        return BuildTextSample(list, sized, at, 0.0, kTextSampleNone, QString(), true);
    };
    switch (focus) {
        case kIdArrowSize:
            BuildArrowSample(list, type, colorNo);
            break;
        case kIdTextHeight:
        case kIdWidthRatio:
        case kIdSlant:
        case kIdCharSpacing: {
            const int item = focus == kIdTextHeight   ? kTextSampleHeight
                             : focus == kIdWidthRatio ? kTextSampleWidthFactor
                             : focus == kIdSlant      ? kTextSampleSlant
                                                      : kTextSampleCharSpacing;
            // The four font values share one picture, and item tells the builder which of them is
            // in focus.
            BuildTextSample(list, font, origin, 0.0, item, QString(), true);
            break;
        }
        case kIdAngle: {
            TextSetting angled = font;
            angled.SetAlignment(4);
            // The text is turned by 45 degrees, and 0.7 of its returned size places the angle
            // mark, so the mark scales with the text.
            const double s =
                0.7 * BuildTextSample(list, angled, origin, 45.0, kTextSampleNone, QString(), true);
            BuildAngularDimensionSample(list, origin, TqGePnt2d(s, 0.0), 45.0, 0, 6, s, false);
            // left is about -7.07, so the horizontal piece runs from x = -8.07 to -13.07 and the
            // slanted one ends at (-24.07, -15). The lead thus stays to the left of the turned
            // text.
            const double left = -5.0 * std::sqrt(2.0);
            AddLeadLine(list, TqGePnt2d(left - 1.0, 0.0), TqGePnt2d(left - 6.0, 0.0),
                        TqGePnt2d(left - 17.0, -15.0), colorNo);
            break;
        }
        // The text starts at x = 5 and the lead bends at the origin, so the gap of 5 is what the
        // dimension above marks. The line runs on below the text to 5 + s.
        case kIdLastPointDistance: {
            const double s = textSample(7.0, TqGePnt2d(5.0, 0.0));
            BuildLinearDimensionSample(list, TqGePnt2d(2.5, 5.0), 5.0, 0.0, 0.0, 3.0, 3.0,
                                       QString(), 0);
            AddLeadLine(list, TqGePnt2d(5.0 + s, 0.0), origin, slantEnd, colorNo);
            break;
        }
        // The text sits 1 above the lead's horizontal piece, which makes the distance visible. The
        // dimension stands at x = 15.
        case kIdVerticalDistance: {
            const double s = textSample(7.0, TqGePnt2d(1.0, 1.0));
            BuildLinearDimensionSample(list, TqGePnt2d(15.0, 1.0), 2.0, 270.0, 3.5, 1.8, 1.8,
                                       QString(), 0);
            AddLeadLine(list, TqGePnt2d(s - 1.0, 0.0), origin, slantEnd, colorNo);
            break;
        }
        // The line ends 7 past the text. With s = 20 the text covers 1 to 21, the line reaches 28,
        // and the dimension of 7 is centred at 24.5.
        case kIdUnderlineExtension: {
            const double s = textSample(7.0, TqGePnt2d(1.0, 0.0));
            BuildLinearDimensionSample(list, TqGePnt2d(1.0 + s + 3.5, -2.3), 7.0, 180.0, 0.0, 1.5,
                                       1.5, QString(), 0);
            AddLeadLine(list, TqGePnt2d(8.0 + s, 0.0), origin, slantEnd, colorNo);
            break;
        }
        default: {
            // Type 0 takes a fixed 7.5 in place of the arrow's size, so the length of the lead
            // does not depend on an arrow here.
            if (type == 0) {
                h = 7.5;
            }
            const bool shortShaft = type == 1 || type == 6 || type == 9 || type == 11 || type == 13;
            const double u = shortShaft ? 2.5 : 7.0;
            const double c = std::cos(M_PI / 4.0);
            TqArrayOfGePnt2d points;
            points.Add(TqGePnt2d(0.02 * r + 2.0, 0.02 * r + 2.0));
            // The lead runs at 45 degrees with h * u as its measure. For type 0 that is 7.5 * 7 =
            // 52.5, about 37.12 along each axis, so it ends near (39.12, 39.12). It starts at
            // (2.05, 2.05), as r is 2.5.
            const TqGePnt2d end(c * h * u + 2.0, c * h * u + 2.0);
            points.Add(end);
            std::unique_ptr<Lead2dFeature> lead = FeatureCreator::CreateLeadFeature(
                nullptr, QStringLiteral("ABC"), points, 0, end, &w);
            // Without a lead there is nothing to show, and ShowPreview is not called.
            if (lead == nullptr) {
                return;
            }
            list.AddFeature(std::move(lead));
            break;
        }
    }
    ShowPreview(list);
}
