/*
 * Runs the dialog that edits a drawing's grid, working on a copy of the values held in its
 * members. SetGridSetting copies a setting in, InitDialog builds the controls once, UpdateData
 * moves values between members and controls, and GetGridSetting copies the members out. OK and the
 * two pick buttons all leave through EndWith, which closes the dialog only if UpdateData accepts
 * the input; Cancel closes it without reading. The controls are found by object name, which is
 * their id as text, so ids and names have to stay in step.
 */
#include "settings/CGridSettingDialog.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/settings/GridSetting.h"
#include "panels/DialogHelpButton.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace {

enum GridSettingDialogStringId : unsigned {
    kIdsGridCaptionSuffix = 10212,
    kIdsGridMinXNotBelowMaxX = 10213,
    kIdsGridMinYNotBelowMaxY = 10214,
    kIdsGridCaptionSeparator = 10215,
    kIdsGridShow = 51958,
    kIdsGridType = 51959,
    kIdsGridDots = 51960,
    kIdsGridLines = 51961,
    kIdsGridOrigin = 51962,
    kIdsGridStep = 51963,
    kIdsGridAngles = 51964,
    kIdsGridColours = 51965,
    kIdsGridMajorColour = 51966,
    kIdsGridOtherColour = 51967,
    kIdsGridCount = 51968,
    kIdsGridRangeMode = 51969,
    kIdsGridMinimum = 51970,
    kIdsGridMaximum = 51971,
    kIdsGridPickOrigin = 51972,
    kIdsGridPickRange = 51973,
    kIdsGridX = 51974,
    kIdsGridY = 51975,
    kIdsGridAngle1 = 51976,
    kIdsGridAngle2 = 51977,
};

// Value kinds of the numeric edits: coordinates, steps, angles.
constexpr int kGridCoordinateKind = 0;
// Steps are the one kind that MakeGridEdit bars from negative input; coordinates and angles may be
// negative.
constexpr int kGridStepKind = 1;
constexpr int kGridAngleKind = 3;
// Used with both signs as the limits of origin and range, so that any finite coordinate fits.
constexpr double kGridCoordinateLimit = std::numeric_limits<double>::max();

// Plain pointers without ownership: both widgets belong to the parent given to MakeGridEdit.
struct GridEditPair {
    CQK2DoubleEdit* edit;
    CSpinButtonCtrl* spin;
};

// Makes a numeric edit and its spin button under separate ids and links them, so that a press on
// the button is handled by the edit's own OnDeltaPos. The caller still has to place both in a
// layout.
GridEditPair MakeGridEdit(QWidget* parent, int id, int spinId, int kind) {
    auto* edit = new CQK2DoubleEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->SetValueKind(kind);
    edit->m_allowNegative = kind != kGridStepKind;
    auto* spin = new CSpinButtonCtrl(parent);
    spin->setObjectName(QString::number(spinId));
    QObject::connect(spin, &CSpinButtonCtrl::deltaPos, edit, &CQK2DoubleEdit::OnDeltaPos);
    return {edit, spin};
}

// A row "label  X: [edit][spin]  Y: [edit][spin]" of a grid layout.
void AddGridXYRow(QGridLayout* grid, int row, const QString& label, GridEditPair x,
                  GridEditPair y) {
    // The grid has to be set on a widget already, since the labels take that widget as their
    // parent. The row fills columns 0 to 6, which leaves column 7 free for a pick button.
    QWidget* parent = grid->parentWidget();
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(new QLabel(LoadResString(kIdsGridX), parent), row, 1);
    grid->addWidget(x.edit, row, 2);
    grid->addWidget(x.spin, row, 3);
    grid->addWidget(new QLabel(LoadResString(kIdsGridY), parent), row, 4);
    grid->addWidget(y.edit, row, 5);
    grid->addWidget(y.spin, row, 6);
}

}  // namespace

CGridSettingDialog::CGridSettingDialog(QWidget* parent)
    : QDialog(parent), m_captionSuffix(LoadResString(kIdsGridCaptionSuffix)) {}

CGridSettingDialog::~CGridSettingDialog() = default;

// Works before and after the controls exist. While the pickers are null only the pointer is kept,
// and InitDialog hands it to them later; the table has to stay alive as long as the dialog uses
// it.
void CGridSettingDialog::SetColorTable(const ColorFeatureTable* table) {
    m_table = table;
    for (CSelectColorComboBox* combo : {m_color1Combo, m_color2Combo}) {
        if (combo != nullptr) {
            combo->SetColorTable(table);
        }
    }
}

void CGridSettingDialog::SetGridSetting(const GridSetting& setting) {
    m_show = setting.IsShowGrid();
    m_color1 = setting.GetColorRef1();
    m_color2 = setting.GetColorRef2();
    m_count = setting.GetNGridCount();
    m_type = setting.GetType();
    m_originX = setting.GetOrigin().X();
    m_originY = setting.GetOrigin().Y();
    setting.GetStep(m_stepX, m_stepY);
    setting.GetAngle(m_angle1, m_angle2);
    // The check box means the opposite of the setting's flag: all-window 1 gives range mode 0, and
    // any other value gives 1. GetGridSetting turns it back, so a range mode of 1 is written as
    // all-window 0.
    m_rangeMode = setting.GetGridAllWindow() != 1 ? 1 : 0;
    m_minX = setting.GetMinGridPnt().X();
    m_minY = setting.GetMinGridPnt().Y();
    m_maxX = setting.GetMaxGridPnt().X();
    m_maxY = setting.GetMaxGridPnt().Y();
    // With the controls built, the new values replace what they show. Before that the members are
    // enough, because InitDialog ends by filling the controls from them.
    if (m_initialised) {
        UpdateData(false);
    }
}

// Gives the members as last stored, not text still being typed. A click on a check box stores
// values too, so after Cancel they can differ from the setting that was loaded; the result of
// DoModal tells the caller whether the dialog was accepted.
void CGridSettingDialog::GetGridSetting(GridSetting& setting) const {
    setting.ShowGrid(m_show);
    setting.SetColorRef1(m_color1);
    setting.SetColorRef2(m_color2);
    setting.SetNGridCount(m_count);
    setting.SetType(m_type);
    setting.SetOrigin(m_originX, m_originY);
    setting.SetStep(m_stepX, m_stepY);
    setting.SetAngle(m_angle1, m_angle2);
    setting.SetGridAllWindow(m_rangeMode != 1 ? 1 : 0);
    setting.SetMinGridPnt(m_minX, m_minY);
    setting.SetMaxGridPnt(m_maxX, m_maxY);
}

int CGridSettingDialog::DoModal() {
    InitDialog();
    const int result = exec();
    // The pick codes, 100 and 101, are passed through unchanged. They differ from Qt's own
    // results, 1 for accepted and 0 for rejected, which are translated to the platform's ids
    // below.
    if (result == kPickOrigin || result == kPickRange) {
        return result;
    }
    return result == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CGridSettingDialog::showEvent(QShowEvent* event) {
    // Covers a dialog opened with show() instead of DoModal. After DoModal the call finds the
    // controls built and returns at once.
    InitDialog();
    QDialog::showEvent(event);
}

// Builds the controls on the first call and does nothing on later ones, so the same dialog can be
// run again with its widgets kept. The caption is put together here as well, so a prefix or suffix
// has to be set before the first call.
void CGridSettingDialog::InitDialog() {
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    setWindowTitle(m_captionPrefix + LoadResString(kIdsGridCaptionSeparator) + m_captionSuffix);

    auto* show = new QCheckBox(LoadResString(kIdsGridShow), this);
    show->setObjectName(QString::number(kIdShow));
    auto* dots = new QRadioButton(LoadResString(kIdsGridDots), this);
    dots->setObjectName(QString::number(kIdTypeDots));
    auto* lines = new QRadioButton(LoadResString(kIdsGridLines), this);
    lines->setObjectName(QString::number(kIdTypeLines));

    auto* values = new QGroupBox(this);
    auto* grid = new QGridLayout(values);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(dots);
    typeRow->addWidget(lines);
    typeRow->addStretch(1);
    grid->addWidget(new QLabel(LoadResString(kIdsGridType), values), 0, 0);
    grid->addLayout(typeRow, 0, 1, 1, 6);
    // The origin's spin ids lie two above their edits, not one, because the two edits have
    // neighbouring ids: 2252 and 2253 for the edits, 2254 and 2255 for the spins. The other pairs
    // alternate edit and spin, such as 2256 and 2257 for the X step.
    AddGridXYRow(grid, 1, LoadResString(kIdsGridOrigin),
                 MakeGridEdit(values, kIdOriginX, kIdOriginX + 2, kGridCoordinateKind),
                 MakeGridEdit(values, kIdOriginY, kIdOriginY + 2, kGridCoordinateKind));
    AddGridXYRow(grid, 2, LoadResString(kIdsGridStep),
                 MakeGridEdit(values, kIdStepX, kIdStepX + 1, kGridStepKind),
                 MakeGridEdit(values, kIdStepY, kIdStepY + 1, kGridStepKind));
    const GridEditPair angle1 = MakeGridEdit(values, kIdAngle1, kIdAngle1 + 1, kGridAngleKind);
    const GridEditPair angle2 = MakeGridEdit(values, kIdAngle2, kIdAngle2 + 1, kGridAngleKind);
    grid->addWidget(new QLabel(LoadResString(kIdsGridAngles), values), 3, 0);
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(new QLabel(LoadResString(kIdsGridAngle1), values));
    angleRow->addWidget(angle1.edit, 1);
    angleRow->addWidget(angle1.spin);
    angleRow->addWidget(new QLabel(LoadResString(kIdsGridAngle2), values));
    angleRow->addWidget(angle2.edit, 1);
    angleRow->addWidget(angle2.spin);
    grid->addLayout(angleRow, 3, 1, 1, 6);

    m_color1Combo = new CSelectColorComboBox(false, false, true, false, values);
    m_color1Combo->setObjectName(QString::number(kIdColor1));
    m_color2Combo = new CSelectColorComboBox(false, false, true, false, values);
    m_color2Combo->setObjectName(QString::number(kIdColor2));
    // Hands over a table that SetColorTable may have received before the pickers existed.
    for (CSelectColorComboBox* combo : {m_color1Combo, m_color2Combo}) {
        combo->SetColorTable(m_table);
    }
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(LoadResString(kIdsGridMajorColour), values));
    colourRow->addWidget(m_color1Combo, 1);
    colourRow->addWidget(new QLabel(LoadResString(kIdsGridOtherColour), values));
    colourRow->addWidget(m_color2Combo, 1);
    grid->addWidget(new QLabel(LoadResString(kIdsGridColours), values), 4, 0);
    grid->addLayout(colourRow, 4, 1, 1, 6);

    auto* count = new QLineEdit(values);
    count->setObjectName(QString::number(kIdCount));
    auto* countSpin = new CSpinButtonCtrl(values);
    countSpin->setObjectName(QString::number(kIdCountSpin));
    // The same limits are checked again in UpdateData, because a count can also be typed into the
    // edit.
    countSpin->SetRange(GridSetting::kMinGridCount, GridSetting::kMaxGridCount);
    countSpin->SetBuddyInteger(count);
    auto* countLabel = new QLabel(LoadResString(kIdsGridCount), values);
    countLabel->setBuddy(count);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(countLabel);
    countRow->addWidget(count);
    countRow->addWidget(countSpin);
    countRow->addStretch(1);
    grid->addLayout(countRow, 5, 0, 1, 7);

    auto* pickOrigin = new QPushButton(LoadResString(kIdsGridPickOrigin), values);
    pickOrigin->setObjectName(QString::number(kIdPickOrigin));
    // In a QDialog push buttons are auto-default unless told otherwise. Turning this off here and
    // for the range button keeps Enter in an edit from ending the dialog with a pick.
    pickOrigin->setAutoDefault(false);
    grid->addWidget(pickOrigin, 1, 7);

    auto* range = new QGroupBox(this);
    auto* rangeGrid = new QGridLayout(range);
    auto* rangeMode = new QCheckBox(LoadResString(kIdsGridRangeMode), range);
    rangeMode->setObjectName(QString::number(kIdRangeMode));
    rangeGrid->addWidget(rangeMode, 0, 0, 1, 7);
    AddGridXYRow(rangeGrid, 1, LoadResString(kIdsGridMinimum),
                 MakeGridEdit(range, kIdMinX, kIdMinX + 1, kGridCoordinateKind),
                 MakeGridEdit(range, kIdMinY, kIdMinY + 1, kGridCoordinateKind));
    AddGridXYRow(rangeGrid, 2, LoadResString(kIdsGridMaximum),
                 MakeGridEdit(range, kIdMaxX, kIdMaxX + 1, kGridCoordinateKind),
                 MakeGridEdit(range, kIdMaxY, kIdMaxY + 1, kGridCoordinateKind));
    auto* pickRange = new QPushButton(LoadResString(kIdsGridPickRange), range);
    pickRange->setObjectName(QString::number(kIdPickRange));
    pickRange->setAutoDefault(false);
    rangeGrid->addWidget(pickRange, 0, 7);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    // OK goes through EndWith instead of QDialog::accept, so that the values are read and checked
    // before the dialog closes. Cancel is connected to reject directly and can close it even with
    // invalid input.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { EndWith(QDialog::Accepted); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pickOrigin, &QPushButton::clicked, this, [this] { EndWith(kPickOrigin); });
    connect(pickRange, &QPushButton::clicked, this, [this] { EndWith(kPickRange); });
    for (QCheckBox* box : {show, rangeMode}) {
        // The signal is clicked, not toggled, so setting a box from code doesn't run this handler
        // again. The values are read first because UpdateEnabledStates rewrites every control from
        // the members, which would otherwise discard text just typed.
        connect(box, &QCheckBox::clicked, this, [this] {
            if (UpdateData(true)) {
                UpdateEnabledStates();
            }
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(show);
    layout->addWidget(values);
    layout->addWidget(range);
    layout->addWidget(buttons);

    // Also fills the new controls, as it ends with UpdateData(false).
    UpdateEnabledStates();
}

// Enables the controls to match the members: everything but the show box needs a shown grid, and
// the range edits need range mode as well. With m_show 1 and m_rangeMode 0 the origin is open for
// editing while the minimum and maximum are greyed.
void CGridSettingDialog::UpdateEnabledStates() {
    const bool shown = m_show != 0;
    const bool ranged = shown && m_rangeMode == 1;
    // Relies on the ids from 2249 to 2276 being one block. A new control with an id in between is
    // switched along with the rest, and an id without a control, such as 2251, is skipped.
    for (int id = kIdTypeDots; id <= kIdCountSpin; ++id) {
        if (id == kIdShow) {
            continue;
        }
        QWidget* control = findChild<QWidget*>(QString::number(id));
        if (control == nullptr) {
            continue;
        }
        // Covers 2267 to 2274, the four range edits and their spin buttons; the + 1 takes in the
        // last spin. The range mode box, 2266, stays outside, so it can be ticked while its edits
        // are off.
        const bool inRange = id >= kIdMinX && id <= kIdMaxY + 1;
        control->setEnabled(inRange ? ranged : shown);
    }
    // These ids lie past the end of the loop. Both buttons depend only on the grid being shown, so
    // a range can be picked before range mode is ticked.
    for (const int id : {kIdPickOrigin, kIdPickRange}) {
        findChild<QWidget*>(QString::number(id))->setEnabled(shown);
    }
    UpdateData(false);
}

// One list of exchanges serves both directions. A failure doesn't leave the method: it is recorded
// in dx, so the later checks ask HasFailed themselves and the result is taken from it at the end.
bool CGridSettingDialog::UpdateData(bool save) {
    platform::DataExchange dx(this, save);
    // The type is the position in this list: 0 for dots, 1 for lines.
    platform::DDX_Radio(dx, {kIdTypeDots, kIdTypeLines}, m_type);
    DDX_QK2Double(dx, kIdOriginX, m_originX, -kGridCoordinateLimit, kGridCoordinateLimit, true,
                  true, false);
    DDX_QK2Double(dx, kIdOriginY, m_originY, -kGridCoordinateLimit, kGridCoordinateLimit, true,
                  true, false);
    platform::DDX_Check(dx, kIdRangeMode, m_rangeMode);
    platform::DDX_Check(dx, kIdShow, m_show);
    platform::DDX_Text(dx, kIdCount, m_count);
    // Only input is checked against the limits; a stored count is shown as it is.
    if (save) {
        platform::DDV_MinMaxInt(dx, m_count, GridSetting::kMinGridCount,
                                GridSetting::kMaxGridCount);
    }
    DDX_QK2Double(dx, kIdAngle1, m_angle1, -GridSetting::kMaxAngle, GridSetting::kMaxAngle, true,
                  true, false);
    DDX_QK2Double(dx, kIdAngle2, m_angle2, -GridSetting::kMaxAngle, GridSetting::kMaxAngle, true,
                  true, false);
    // A step of 0 would give no grid: the grid refuses it, so the dialog
    // does too rather than drop it silently.
    DDX_QK2Double(dx, kIdStepX, m_stepX, 0.0, GridSetting::kMaxStep, false, true, false);
    DDX_QK2Double(dx, kIdStepY, m_stepY, 0.0, GridSetting::kMaxStep, false, true, false);
    DDX_QK2Double(dx, kIdMinX, m_minX, -kGridCoordinateLimit, kGridCoordinateLimit, true, true,
                  false);
    DDX_QK2Double(dx, kIdMinY, m_minY, -kGridCoordinateLimit, kGridCoordinateLimit, true, true,
                  false);
    DDX_QK2Double(dx, kIdMaxX, m_maxX, -kGridCoordinateLimit, kGridCoordinateLimit, true, true,
                  false);
    // Runs as soon as both X values are read. The minimum has to be strictly smaller, so 10 to 10
    // is refused, and the negated comparison refuses a NaN too. The HasFailed test keeps this
    // warning from following an earlier failure.
    if (save && !dx.HasFailed() && !(m_minX < m_maxX)) {
        dx.PrepareCtrl(kIdMaxX);
        dx.Warn(LoadResString(kIdsGridMinXNotBelowMaxX),
                platform::mb::kOk | platform::mb::kIconWarning);
        dx.Fail();
    }
    DDX_QK2Double(dx, kIdMaxY, m_maxY, -kGridCoordinateLimit, kGridCoordinateLimit, true, true,
                  false);
    // The same rule for Y. It is skipped if the X range was refused, so the user gets one range
    // message at a time.
    if (save && !dx.HasFailed() && !(m_minY < m_maxY)) {
        dx.PrepareCtrl(kIdMaxY);
        dx.Warn(LoadResString(kIdsGridMinYNotBelowMaxY),
                platform::mb::kOk | platform::mb::kIconWarning);
        dx.Fail();
    }
    if (m_color1Combo != nullptr && m_color2Combo != nullptr) {
        if (save) {
            // The colours are taken over only when everything before them was accepted, so a
            // refused value leaves both as they were.
            if (!dx.HasFailed()) {
                ColorRef color = 0;
                m_color1Combo->GetSelectedColorRef(color);
                m_color1 = color;
                m_color2Combo->GetSelectedColorRef(color);
                m_color2 = color;
            }
        } else {
            m_color1Combo->SelectColorByRef(m_color1);
            m_color2Combo->SelectColorByRef(m_color2);
        }
    }
    return !dx.HasFailed();
}

// Stores the values before closing, so that a caller who gets a pick result can read the user's
// edits with GetGridSetting. If a value is refused, the dialog stays open and result is dropped.
void CGridSettingDialog::EndWith(int result) {
    if (UpdateData(true)) {
        done(result);
    }
}
