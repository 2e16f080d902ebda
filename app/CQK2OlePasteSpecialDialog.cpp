/*
 * Shows a list of paste formats with a line below describing the selected one, and returns OK or
 * Cancel. The caller adds the entries with AddFormat, runs DoModal and then reads GetSelection.
 * The list's current row is the only record of the selection; its change signal updates both the
 * OK button and the result line.
 */
#include "app/CQK2OlePasteSpecialDialog.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum StringId : unsigned {
    kIdsTitle = 10626,
    kIdsAs = 14202,
    kIdsResult = 14203,
};

}  // namespace

CQK2OlePasteSpecialDialog::CQK2OlePasteSpecialDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(LoadResString(kIdsAs), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("formats"));
    label->setBuddy(m_list);
    m_result = new QLabel(this);
    m_result->setWordWrap(true);
    m_result->setFrameShape(QFrame::StyledPanel);
    m_result->setMinimumHeight(m_result->fontMetrics().lineSpacing() * 2 + 8);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(m_result);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(GetSelection() >= 0);
        UpdateResult();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // No row is current yet and no signal has fired, so OK has to be disabled by hand; with an
    // empty list it stays that way.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
}

// Keeps m_results parallel to the list rows: the row number is the index of its result text.
void CQK2OlePasteSpecialDialog::AddFormat(const QString& name, const QString& result) {
    m_results.append(result);
    m_list->addItem(name);
}

int CQK2OlePasteSpecialDialog::GetFormatCount() const {
    return m_list->count();
}

int CQK2OlePasteSpecialDialog::GetSelection() const {
    return m_list->currentRow();
}

void CQK2OlePasteSpecialDialog::SetSelection(int index) {
    // Any index outside the list clears the selection: with three entries, 0 to 2 select a row,
    // while 3 or -5 become -1.
    m_list->setCurrentRow(index >= 0 && index < m_list->count() ? index : -1);
}

void CQK2OlePasteSpecialDialog::UpdateResult() {
    const int index = GetSelection();
    m_result->setText(index >= 0 && index < m_results.size()
                          ? LoadResString(kIdsResult).arg(m_results[index])
                          : QString());
}

int CQK2OlePasteSpecialDialog::DoModal() {
    // Preselects the first entry only if the caller has selected none, so an earlier SetSelection
    // is kept.
    if (GetSelection() < 0 && m_list->count() > 0) {
        SetSelection(0);
    }
    UpdateResult();
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}
