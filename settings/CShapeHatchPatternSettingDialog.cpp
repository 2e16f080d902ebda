/*
 * Edits a hatch pattern copy through four numeric edits and a name, with a preview drawn from that
 * same copy. Values go from the controls through Exchange into the members, and CommitTyped passes
 * them to m_pattern and marks the preview dirty. This happens while the dialog is open, so
 * m_pattern can differ from its start even after Cancel; a caller should take it only after OK.
 * The name is stored last, in accept.
 */
#include "settings/CShapeHatchPatternSettingDialog.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "panels/DialogHelpButton.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/ConverterPageControls.h"
#include "settings/HatchPatternNames.h"
#include "settings/HatchPatternPreview.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

enum ShapeHatchDialogStringId : unsigned {
    kIdsShapeAngleOrder = 10382,
    kIdsShapeName = 51815,
    kIdsShapeDialogTitle = 51826,
    kIdsShapeAngle1 = 51827,
    kIdsShapeSpace1 = 51828,
    kIdsShapeAngle2 = 51829,
    kIdsShapeSpace2 = 51830,
};

// Upper limit for both spacings.
constexpr double kShapeHatchSpaceLimit = 1e15;

}  // namespace

CShapeHatchPatternSettingDialog::CShapeHatchPatternSettingDialog(QWidget* parent)
    : CHatchPatternEditorDialog(parent) {}

CShapeHatchPatternSettingDialog::~CShapeHatchPatternSettingDialog() = default;

// Builds the controls first and fills them last: Exchange finds the edits by id, so they have to
// exist by then.
void CShapeHatchPatternSettingDialog::InitDialog() {
    setWindowTitle(LoadResString(kIdsShapeDialogTitle));
    // Comes before the grid, which places m_name in its first row.
    MakeNameEdit(m_pattern.GetPatternName());
    // Describes one row: label, edit and its spin button. The order of the entries is the order of
    // the rows.
    struct EditEntry {
        unsigned text;
        int id;
        int kind;
        int spinId;
        bool negative;
    };
    const EditEntry entries[] = {
        {kIdsShapeAngle1, kIdAngle1, CQK2DoubleEdit::kKindAngle, kIdAngle1Spin, true},
        {kIdsShapeSpace1, kIdSpace1, 1, kIdSpace1Spin, true},
        {kIdsShapeAngle2, kIdAngle2, CQK2DoubleEdit::kKindAngle, kIdAngle2Spin, true},
        {kIdsShapeSpace2, kIdSpace2, 1, kIdSpace2Spin, false},
    };
    auto* grid = new QGridLayout;
    grid->addWidget(converterpage::MakeLabel(this, kIdsShapeName, m_name), 0, 0);
    grid->addWidget(m_name, 0, 1);
    int row = 1;
    for (const EditEntry& entry : entries) {
        CSpinButtonCtrl* spin = nullptr;
        CQK2DoubleEdit* edit =
            converterpage::MakeNumericEdit(this, entry.id, entry.kind, entry.spinId, &spin);
        edit->m_allowNegative = entry.negative;
        // The spin steps its edit first, then the value goes into the pattern.
        connect(spin, &CSpinButtonCtrl::deltaPos, this, [this] { CommitTyped(); });
        CommitOnFocus(edit);
        grid->addWidget(converterpage::MakeLabel(this, entry.text, edit), row, 0);
        grid->addLayout(converterpage::EditRow(edit, spin), row++, 1);
    }
    grid->setRowStretch(row, 1);
    // The preview gets the address of m_pattern, not a copy, so a commit needs no more than
    // MarkDirty to show. It also has to exist before the layout below takes it.
    MakePreview(&m_pattern);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    // accept is virtual, so naming QDialog's slot still runs the override below with its checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    top->addLayout(grid);
    top->addWidget(m_preview, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    m_space1 = m_pattern.GetSpace1();
    m_space2 = m_pattern.GetSpace2();
    m_angle1 = m_pattern.GetAngle1();
    m_angle2 = m_pattern.GetAngle2();
    Exchange(false);
}

// Moves the four values one way or the other and returns false if one was refused. When saving,
// the members may already hold new values at that point, but m_pattern is untouched.
bool CShapeHatchPatternSettingDialog::Exchange(bool save) {
    platform::DataExchange dx(this, save);
    DDX_QK2Double(dx, kIdAngle1, m_angle1, -90.0, 90.0, false, false, false);
    DDX_QK2Double(dx, kIdSpace1, m_space1, 0.0, kShapeHatchSpaceLimit, false, false, false);
    DDX_QK2Double(dx, kIdAngle2, m_angle2, 0.0, 180.0, false, false, false);
    DDX_QK2Double(dx, kIdSpace2, m_space2, 0.0, kShapeHatchSpaceLimit, false, false, false);
    // The second angle must be strictly larger: 30 and 120 pass, 45 and 45 do not. The test waits
    // until each value has passed its own range, since after a failure the members may mix old and
    // new values.
    if (save && !dx.HasFailed() && m_angle2 <= m_angle1) {
        dx.PrepareCtrl(kIdAngle2);
        dx.Warn(LoadResString(kIdsShapeAngleOrder), platform::mb::kOk | platform::mb::kIconWarning);
        dx.Fail();
    }
    return !dx.HasFailed();
}

// Nothing reaches m_pattern unless ReadControls succeeds, so a half-typed or refused number leaves
// pattern and preview as they were.
bool CShapeHatchPatternSettingDialog::CommitTyped() {
    if (!ReadControls()) {
        return false;
    }
    m_pattern.SetAngle(m_angle1, m_angle2);
    m_pattern.SetSpace1(m_space1);
    m_pattern.SetSpace2(m_space2);
    m_preview->MarkDirty();
    return true;
}

// Numbers are checked before the name, and either failure keeps the dialog open. If only the name
// is refused, the new angles and spacings already stand in m_pattern.
void CShapeHatchPatternSettingDialog::accept() {
    if (!CommitTyped()) {
        return;
    }
    if (!hatchpatternnames::CheckPatternName(this, m_name, m_otherNames, m_confirmOverwrite)) {
        return;
    }
    m_pattern.SetPatternName(m_name->text());
    CHatchPatternEditorDialog::accept();
}
