/*
 * Edits a line width table held by value, with a list that paints straight from it. The controls
 * are built once, on the first run or show. Choosing a row loads its width into the edit, and the
 * set button checks the typed number, stores it in the table and repaints the list. Cancel does
 * not restore the table, so the caller must look at DoModal's answer before reading it back.
 */
#include "settings/CLineWidthSettingDialog.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "panels/DialogHelpButton.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CLineWidthListCtrl.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum LineWidthDialogStringId : unsigned {
    kIdsLineWidthTableTitle = 10653,
    kIdsLineWidthColumn = 10268,
    kIdsLineWidthValueLabel = 51922,
    kIdsLineWidthSetButton = 51923,
};

// Widths are millimetres with more decimals than lengths usually show.
constexpr int kLineWidthEditPrecision = 8;
constexpr double kLineWidthLimit = 1e15;

}  // namespace

CLineWidthSettingDialog::CLineWidthSettingDialog(QWidget* parent) : QDialog(parent) {
    // Start content only; a table handed in by the caller replaces it as a whole.
    m_table.InitializeLineWidths();
}

CLineWidthSettingDialog::~CLineWidthSettingDialog() = default;

int CLineWidthSettingDialog::DoModal() {
    InitDialog();
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CLineWidthSettingDialog::showEvent(QShowEvent* event) {
    // Covers a dialog shown without DoModal; after DoModal this call finds the work done.
    InitDialog();
    QDialog::showEvent(event);
}

void CLineWidthSettingDialog::InitDialog() {
    // A second pass would add another set of controls and connections.
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    setWindowTitle(LoadResString(kIdsLineWidthTableTitle));

    m_list = new CLineWidthListCtrl(this);
    m_list->setObjectName(QString::number(kIdList));
    m_list->setMinimumSize(200, 260);
    m_widthEdit = new CQK2DoubleEdit(this);
    m_widthEdit->setObjectName(QString::number(kIdWidth));
    m_widthEdit->SetValueKind(CQK2DoubleEdit::kKindLength);
    m_widthEdit->m_lengthFormat = 0;
    m_widthEdit->m_lengthPrecision = kLineWidthEditPrecision;
    m_spin = new CSpinButtonCtrl(this);
    m_spin->setObjectName(QString::number(kIdWidthSpin));
    connect(m_spin, &CSpinButtonCtrl::deltaPos, m_widthEdit, &CQK2DoubleEdit::OnDeltaPos);
    m_set = new QPushButton(LoadResString(kIdsLineWidthSetButton), this);
    m_set->setObjectName(QString::number(kIdSet));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then press this one.
    m_set->setAutoDefault(false);
    connect(m_set, &QPushButton::clicked, this, [this] { OnSet(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* widthLabel = new QLabel(LoadResString(kIdsLineWidthValueLabel), this);
    widthLabel->setBuddy(m_widthEdit);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(widthLabel);
    editRow->addWidget(m_widthEdit, 1);
    editRow->addWidget(m_spin);
    auto* side = new QVBoxLayout;
    side->addLayout(editRow);
    side->addWidget(m_set);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(LoadResString(kIdsLineWidthColumn), this));
    listColumn->addWidget(m_list, 1);
    top->addLayout(listColumn, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    m_list->SetLineWidthTable(&m_table);
    // Connected once the rows exist, so filling the list cannot call OnRowChanged.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnRowChanged(); });
    m_list->setCurrentRow(0);
    // Loads the first row even if setCurrentRow reported no change; a repeated call just loads the
    // same values.
    OnRowChanged();
}

void CLineWidthSettingDialog::OnRowChanged() {
    const int row = m_list->currentRow();
    // The row is -1 while nothing is current.
    if (row < 0) {
        return;
    }
    const int number = row + 1;
    // With 9 as the last fixed number, row 8 (number 9) is only shown and row 9 (number 10) can be
    // edited.
    const bool editable = number > LineWidthFeatureTable::kLastFixedLineWidthNo;
    m_widthEdit->setReadOnly(!editable);
    m_spin->setEnabled(editable);
    m_set->setEnabled(editable);
    m_width = m_table.GetLineWidth(number);
    m_widthEdit->SetValue(m_width);
    m_widthEdit->SetModified(false);
}

void CLineWidthSettingDialog::OnSet() {
    // Reads from the controls into m_width; a failed check returns before the table is touched.
    platform::DataExchange dx(this, true);
    DDX_QK2Double(dx, kIdWidth, m_width, 0.0, kLineWidthLimit, false, false, false);
    if (dx.HasFailed()) {
        return;
    }
    const int number = m_list->currentRow() + 1;
    // Also catches a list without a current row, where -1 + 1 gives number 0.
    if (number <= LineWidthFeatureTable::kLastFixedLineWidthNo) {
        return;
    }
    m_table.SetLineWidth(number, m_width);
    // The delegate reads the table on each paint, so the rows need not be made again.
    m_list->viewport()->update();
}
