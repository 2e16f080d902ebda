/*
 * Builds and runs a dialog that edits a hatch pattern one line at a time. m_pattern holds the
 * lines and the list m_lines shows them under the same indexes, so both must change together.
 * LoadLineItem brings the selected line into the pickers and, through m_x, m_y, m_angle and
 * m_space, into the edits. Typed numbers return to the pattern through CommitTyped or accept,
 * while a picker writes its one value directly. After a change to the pattern, Repaint marks the
 * preview as out of date.
 */
#include "settings/CLineHatchPatternSettingDialog.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "panels/DialogHelpButton.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CFeatureSettingPropertyPage.h"
#include "settings/ConverterPageControls.h"
#include "settings/HatchPatternNames.h"
#include "settings/HatchPatternPreview.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum LineHatchDialogStringId : unsigned {
    kIdsLineItemLabel = 10256,
    kIdsLineTooMany = 10259,
    kIdsLineDialogTitle = 51814,
    kIdsLineName = 51815,
    kIdsLineList = 51816,
    kIdsLineAdd = 51817,
    kIdsLineDelete = 51818,
    kIdsLineX = 51819,
    kIdsLineY = 51820,
    kIdsLineAngle = 51821,
    kIdsLineSpace = 51822,
    kIdsLineColor = 51823,
    kIdsLineType = 51824,
    kIdsLineWidth = 51825,
};

constexpr double kLineHatchLimit = 1e15;

QString LineItemLabel(int index) {
    return LoadResString(kIdsLineItemLabel).arg(index + 1);
}

}  // namespace

CLineHatchPatternSettingDialog::CLineHatchPatternSettingDialog(QWidget* parent)
    : CHatchPatternEditorDialog(parent) {}

CLineHatchPatternSettingDialog::~CLineHatchPatternSettingDialog() = default;

// The order matters: widgets are made first, then laid out, then given their tables and handlers.
// Only then is a line loaded, because that touches the pickers, the edits and the OK button
// together.
void CLineHatchPatternSettingDialog::InitDialog() {
    setWindowTitle(LoadResString(kIdsLineDialogTitle));
    MakeNameEdit(m_pattern.GetPatternName());
    m_lines = new QComboBox(this);
    m_lines->setObjectName(QString::number(kIdLines));
    m_add = new QPushButton(LoadResString(kIdsLineAdd), this);
    m_add->setObjectName(QString::number(kIdAdd));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // Add or Delete while a number is being typed.
    m_add->setAutoDefault(false);
    m_delete = new QPushButton(LoadResString(kIdsLineDelete), this);
    m_delete->setObjectName(QString::number(kIdDelete));
    m_delete->setAutoDefault(false);
    m_xEdit =
        converterpage::MakeNumericEdit(this, kIdX, CQK2DoubleEdit::kKindLength, kIdXSpin, &m_xSpin);
    m_yEdit =
        converterpage::MakeNumericEdit(this, kIdY, CQK2DoubleEdit::kKindLength, kIdYSpin, &m_ySpin);
    // Exchange accepts coordinates down to -1e15, so these two edits must take a minus sign. Angle
    // and space start at 0 and do not need it.
    m_xEdit->m_allowNegative = true;
    m_yEdit->m_allowNegative = true;
    m_angleEdit = converterpage::MakeNumericEdit(this, kIdAngle, CQK2DoubleEdit::kKindAngle,
                                                 kIdAngleSpin, &m_angleSpin);
    m_spaceEdit = converterpage::MakeNumericEdit(this, kIdSpace, 1, kIdSpaceSpin, &m_spaceSpin);
    m_color = new CSelectColorComboBox(true, true, false, true, this);
    m_color->setObjectName(QString::number(kIdColor));
    m_lineType = new CSelectLineTypeComboBox(this);
    m_lineType->setObjectName(QString::number(kIdLineType));
    m_lineWidth = new CSelectLineWidthComboBox(this);
    m_lineWidth->setObjectName(QString::number(kIdLineWidth));
    // The preview is given the address of the dialog's own pattern, so later edits need only
    // Repaint and no new hand-over.
    MakePreview(&m_pattern);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    // Kept because EnableEditing switches OK off while the pattern has no lines.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // QDialog::accept is virtual, so this connection ends in the accept of this class with its
    // checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(converterpage::MakeLabel(this, kIdsLineName, m_name), row, 0);
    grid->addWidget(m_name, row++, 1, 1, 2);
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(m_lines, 1);
    lineRow->addWidget(m_add);
    lineRow->addWidget(m_delete);
    grid->addWidget(converterpage::MakeLabel(this, kIdsLineList, m_lines), row, 0);
    grid->addLayout(lineRow, row++, 1, 1, 2);
    const struct {
        unsigned text;
        CQK2DoubleEdit* edit;
        CSpinButtonCtrl* spin;
    } edits[] = {{kIdsLineX, m_xEdit, m_xSpin},
                 {kIdsLineY, m_yEdit, m_ySpin},
                 {kIdsLineAngle, m_angleEdit, m_angleSpin},
                 {kIdsLineSpace, m_spaceEdit, m_spaceSpin}};
    for (const auto& entry : edits) {
        grid->addWidget(converterpage::MakeLabel(this, entry.text, entry.edit), row, 0);
        grid->addLayout(converterpage::EditRow(entry.edit, entry.spin), row++, 1);
    }
    grid->addWidget(converterpage::MakeLabel(this, kIdsLineColor, m_color), row, 0);
    grid->addWidget(m_color, row++, 1, 1, 2);
    grid->addWidget(converterpage::MakeLabel(this, kIdsLineType, m_lineType), row, 0);
    grid->addWidget(m_lineType, row++, 1, 1, 2);
    grid->addWidget(converterpage::MakeLabel(this, kIdsLineWidth, m_lineWidth), row, 0);
    grid->addWidget(m_lineWidth, row++, 1, 1, 2);
    grid->setRowStretch(row, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(grid);
    top->addWidget(m_preview, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    // Entry 0 of the pickers is the current layer's value.
    const RecordId layer = m_document != nullptr ? m_document->GetCurrentLayerID() : -1;
    const LayerFeatureTable* layers = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    m_color->SetColorTable(m_document != nullptr ? m_document->GetColorFeatureTable() : nullptr);
    m_color->SetEntryZeroColorNumber(CFeatureSettingPropertyPage::LayerColorNo(layers, layer));
    m_lineType->SetLineTypeTable(
        m_document != nullptr ? m_document->GetLineTypeFeatureTable() : nullptr, true);
    m_lineType->SetEntryZeroLineTypeNumber(
        CFeatureSettingPropertyPage::LayerLineTypeNo(layers, layer));
    m_lineWidth->SetLineWidthTable(
        m_document != nullptr ? m_document->GetLineWidthFeatureTable() : nullptr, true);
    m_lineWidth->SetEntryZeroLineWidthNumber(
        CFeatureSettingPropertyPage::LayerLineWidthNo(layers, layer));

    // Existing lines get their entries here; those added later get theirs in OnAdd. The list index
    // is the pattern index from the start.
    for (int i = 0; i < m_pattern.GetLineItemCount(); ++i) {
        m_lines->addItem(LineItemLabel(i));
    }

    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_lines, &QComboBox::activated, this, [this](int index) { OnLineChosen(index); });
    // The three pickers work alike: the controls are read first, then the chosen number goes to
    // the selected line. Without a selected line the choice is dropped, as there is no item to
    // hold it.
    connect(m_color, &CSelectColorComboBox::selEndOk, this, [this] {
        if (ReadControls() && m_lines->currentIndex() >= 0) {
            m_pattern.SetLineColorNo(m_lines->currentIndex(),
                                     static_cast<std::int16_t>(m_color->GetSelectedColorNumber()));
            Repaint();
        }
    });
    connect(m_lineType, &CSelectLineTypeComboBox::selChange, this, [this] {
        if (ReadControls() && m_lines->currentIndex() >= 0) {
            m_pattern.SetLineTypeNo(
                m_lines->currentIndex(),
                static_cast<std::int16_t>(m_lineType->GetSelectedLineTypeNumber()));
            Repaint();
        }
    });
    connect(m_lineWidth, &CSelectLineWidthComboBox::selChange, this, [this] {
        if (ReadControls() && m_lines->currentIndex() >= 0) {
            m_pattern.SetLineWidthNo(
                m_lines->currentIndex(),
                static_cast<std::int16_t>(m_lineWidth->GetSelectedLineWidthNumber()));
            Repaint();
        }
    });
    // A spin steps its edit first (connected when made), then the value goes in.
    for (CSpinButtonCtrl* spin : {m_xSpin, m_ySpin, m_angleSpin, m_spaceSpin}) {
        // Qt calls slots in the order they were connected, so this one must stay after the
        // connection made with the spin. Otherwise the value from before the step would be stored.
        connect(spin, &CSpinButtonCtrl::deltaPos, this, [this] { CommitTyped(); });
    }
    for (QWidget* watched : {static_cast<QWidget*>(m_xEdit), static_cast<QWidget*>(m_yEdit),
                             static_cast<QWidget*>(m_angleEdit), static_cast<QWidget*>(m_spaceEdit),
                             static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_lines)}) {
        CommitOnFocus(watched);
    }

    // OnAdd needs the finished controls, as it selects the new entry, loads it and may enable
    // editing.
    if (m_startWithOneLine) {
        OnAdd();
    }
    // The first line is selected whether it was there before or has just been added. An empty
    // pattern starts with editing off.
    if (m_pattern.GetLineItemCount() > 0) {
        m_lines->setCurrentIndex(0);
        LoadLineItem(0);
        EnableEditing(true);
    } else {
        EnableEditing(false);
    }
    Repaint();
}

// The name and the Add button are left out, so both stay usable while there is no line.
void CLineHatchPatternSettingDialog::EnableLineControls(bool enable) {
    for (QWidget* control :
         {static_cast<QWidget*>(m_lines), static_cast<QWidget*>(m_color),
          static_cast<QWidget*>(m_lineType), static_cast<QWidget*>(m_lineWidth),
          static_cast<QWidget*>(m_xEdit), static_cast<QWidget*>(m_xSpin),
          static_cast<QWidget*>(m_yEdit), static_cast<QWidget*>(m_ySpin),
          static_cast<QWidget*>(m_angleEdit), static_cast<QWidget*>(m_angleSpin),
          static_cast<QWidget*>(m_spaceEdit), static_cast<QWidget*>(m_spaceSpin)}) {
        control->setEnabled(enable);
    }
}

// Off means the pattern is empty: there is nothing to delete, and OK is blocked so that an empty
// pattern cannot be confirmed. Adding a line is the way back.
void CLineHatchPatternSettingDialog::EnableEditing(bool enable) {
    EnableLineControls(enable);
    m_delete->setEnabled(enable);
    m_ok->setEnabled(enable);
}

// An index outside the pattern, such as the -1 of an empty list, changes nothing. The pickers are
// set directly, while the numbers go through the members so that Exchange can write them to the
// edits.
void CLineHatchPatternSettingDialog::LoadLineItem(int index) {
    if (index < 0 || index >= m_pattern.GetLineItemCount()) {
        return;
    }
    const LineHatchPatternLineItem& item = m_pattern.GetLineItem(index);
    m_color->SetSelectedColorNumber(item.GetColorNo());
    m_lineType->SetSelectedLineTypeNumber(item.GetLineTypeNo());
    m_lineWidth->SetSelectedLineWidthNumber(item.GetLineWidthNo());
    m_x = item.GetPoint().X();
    m_y = item.GetPoint().Y();
    m_angle = item.GetAngle();
    m_space = item.GetSpace();
    Exchange(false);
}

// One routine for both directions: true reads the edits into the members, false fills the edits
// from them. Reading does not touch the pattern, which is left to CommitTyped and accept. The
// result is false if a field failed.
bool CLineHatchPatternSettingDialog::Exchange(bool save) {
    platform::DataExchange dx(this, save);
    DDX_QK2Double(dx, kIdX, m_x, -kLineHatchLimit, kLineHatchLimit, false, false, false);
    DDX_QK2Double(dx, kIdY, m_y, -kLineHatchLimit, kLineHatchLimit, false, false, false);
    DDX_QK2Double(dx, kIdAngle, m_angle, 0.0, 360.0, true, true, false);
    DDX_QK2Double(dx, kIdSpace, m_space, 0.0, kLineHatchLimit, true, false, false);
    return !dx.HasFailed();
}

// False means only that the controls could not be read. With no line selected there is nothing to
// store, and the result is still true.
bool CLineHatchPatternSettingDialog::CommitTyped() {
    if (!ReadControls()) {
        return false;
    }
    const int index = m_lines->currentIndex();
    if (index >= 0 && index < m_pattern.GetLineItemCount()) {
        m_pattern.SetLinePoint(index, TqGePnt2d(m_x, m_y));
        m_pattern.SetLineSpace(index, m_space);
        m_pattern.SetLineAngle(index, m_angle);
        Repaint();
    }
    return true;
}

void CLineHatchPatternSettingDialog::Repaint() {
    m_preview->MarkDirty();
}

void CLineHatchPatternSettingDialog::OnAdd() {
    // Input that cannot be read stops the add, so it is not replaced by the new line's values.
    // With no lines the edits belong to nothing and are not checked.
    if (m_pattern.GetLineItemCount() > 0 && !ReadControls()) {
        return;
    }
    if (m_pattern.GetLineItemCount() >= LineHatchPattern::kMaxLineItemCount) {
        platform::MessageBox::Show(this, LoadResString(kIdsLineTooMany), QString(),
                                   platform::mb::kOk | platform::mb::kIconWarning);
        return;
    }
    // Must be taken before AddLineItem, after which the count is no longer 0.
    const bool first = m_pattern.GetLineItemCount() == 0;
    const int index = m_pattern.AddLineItem(LineHatchPatternLineItem());
    // No list entry is made when the pattern refuses the item, which keeps the two in step.
    if (index < 0) {
        return;
    }
    // addItem appends, so this relies on the pattern putting its new item at the end as well.
    m_lines->addItem(LineItemLabel(index));
    m_lines->setCurrentIndex(index);
    LoadLineItem(index);
    if (first) {
        EnableEditing(true);
    }
    Repaint();
}

// The edits are not read first, since their numbers belong to the line that goes away.
void CLineHatchPatternSettingDialog::OnDelete() {
    const int index = m_lines->currentIndex();
    if (index < 0) {
        return;
    }
    m_pattern.DeleteLineItem(index);
    m_lines->removeItem(index);
    for (int i = index; i < m_lines->count(); ++i) {
        m_lines->setItemText(i, LineItemLabel(i));
    }
    if (m_lines->count() > 0) {
        // The line that moved into the gap is selected, or the new last one. Of 4 lines, deleting
        // index 1 selects 1, and deleting index 3 selects min(3, 2) = 2.
        const int chosen = std::min(index, m_lines->count() - 1);
        m_lines->setCurrentIndex(chosen);
        LoadLineItem(chosen);
    } else {
        EnableEditing(false);
    }
    Repaint();
}

// Qt has already moved the current index when this runs. CommitTyped would therefore write the
// previous line's numbers into the newly chosen one, so only the controls are read here.
void CLineHatchPatternSettingDialog::OnLineChosen(int index) {
    if (!ReadControls()) {
        return;
    }
    LoadLineItem(index);
}

// Confirms only if the numbers can be read, a line is selected and the name passes its check;
// otherwise the dialog stays open.
void CLineHatchPatternSettingDialog::accept() {
    if (!ReadControls()) {
        return;
    }
    const int index = m_lines->currentIndex();
    if (index < 0) {
        return;
    }
    // Stores the numbers of the selected line once more, so that a value typed just before OK is
    // not lost. This comes before the name check, so the numbers stay in the pattern even when the
    // name is refused.
    m_pattern.SetLinePoint(index, TqGePnt2d(m_x, m_y));
    m_pattern.SetLineSpace(index, m_space);
    m_pattern.SetLineAngle(index, m_angle);
    if (!hatchpatternnames::CheckPatternName(this, m_name, m_otherNames, false)) {
        return;
    }
    // The name enters the pattern only after the check, so a refused one never replaces the old
    // name.
    m_pattern.SetPatternName(m_name->text());
    CHatchPatternEditorDialog::accept();
}
