/*
 * Puts a CSortListBox into a dialog with OK and Cancel. SetTabs gives each label its original
 * index as value, and GetOrder reads those values back in row order. GetOrder reads the rows as
 * they stand, also after Cancel, so the caller has to look at the dialog's result before applying
 * the order.
 */
#include "panels/CTabViewSortDialog.h"

#include "panels/CSortListBox.h"
#include "platform/LoadResString.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsTitle = 49170,
};

}  // namespace

CTabViewSortDialog::CTabViewSortDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsTitle));
    m_list = new CSortListBox(this);
    m_list->GetList()->setObjectName(QStringLiteral("TabList"));
    m_list->GetUpButton()->setObjectName(QStringLiteral("MoveUp"));
    m_list->GetDownButton()->setObjectName(QStringLiteral("MoveDown"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

CTabViewSortDialog::~CTabViewSortDialog() = default;

void CTabViewSortDialog::SetTabs(const QStringList& labels, int selectedRow) {
    m_list->Clear();
    for (int i = 0; i < labels.size(); ++i) {
        // The value is the tab's former index: with labels A, B, C, moving C up once makes
        // GetOrder return 0, 2, 1.
        m_list->AddEntry(labels[i], i);
    }
    m_list->SelectRow(selectedRow);
}

std::vector<int> CTabViewSortDialog::GetOrder() const {
    return m_list->GetValues();
}

void CTabViewSortDialog::MoveSelectedRow(int step) {
    m_list->MoveSelectedRow(step);
}
