/*
 * Keeps a working copy of a document's user-defined properties and shows it as a three-column list
 * that can be added to, changed and deleted from. LoadFrom fills the copy but makes no rows;
 * OnInitDialog builds them from the copy, so loading comes first. The rows hold no values of their
 * own, only texts and the index of their property, and each edit must keep those indices in step
 * with the copy. Editing itself runs in CUserDefinedPropertyDialog, and the document changes only
 * when SaveTo is called.
 */
#include "app/CUserDefinedPropertiesPropertyPage.h"

#include "app/CUserDefinedPropertyDialog.h"
#include "app/QK2DocumentProperties.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIdsNewPropertyBase = 10303;
constexpr unsigned kIdsNameColumn = 10399;  // then type and value
constexpr unsigned kIdsAddButton = 52425;   // then modify and delete
// The index sits on column 0 of the row. It can differ from the row's position, because properties
// without a listed value get no row.
constexpr int kPropertyIndexRole = Qt::UserRole;

// These are the value types the property dialog can show and read back. A property of another
// type, a bool for instance, stays in the copy and is written back by SaveTo, but the user neither
// sees nor edits it.
bool IsListedValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::QDateTime:
            return true;
        default:
            return false;
    }
}

}  // namespace

CUserDefinedPropertiesPropertyPage::CUserDefinedPropertiesPropertyPage(QWidget* parent)
    : platform::PropertyPage(parent) {
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QString::number(kIdList));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({LoadResString(kIdsNameColumn), LoadResString(kIdsNameColumn + 1),
                             LoadResString(kIdsNameColumn + 2)});
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            &CUserDefinedPropertiesPropertyPage::UpdateButtons);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            &CUserDefinedPropertiesPropertyPage::OnModify);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* made[3] = {};
    const int ids[3] = {kIdAdd, kIdModify, kIdDelete};
    // Label strings and ids run in the same order, add, modify, delete, so i picks both: i = 1
    // gives string 52426 and kIdModify.
    for (int i = 0; i < 3; ++i) {
        made[i] = new QPushButton(LoadResString(kIdsAddButton + unsigned(i)), this);
        made[i]->setObjectName(QString::number(ids[i]));
        // Otherwise Enter in the surrounding dialog could press one of these buttons.
        made[i]->setAutoDefault(false);
        buttons->addWidget(made[i]);
    }
    m_modify = made[1];
    m_delete = made[2];
    connect(made[0], &QPushButton::clicked, this, &CUserDefinedPropertiesPropertyPage::OnAdd);
    connect(m_modify, &QPushButton::clicked, this, &CUserDefinedPropertiesPropertyPage::OnModify);
    connect(m_delete, &QPushButton::clicked, this, &CUserDefinedPropertiesPropertyPage::OnDelete);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // Needs m_modify and m_delete set. The list is still empty, so both start disabled.
    UpdateButtons();
}

void CUserDefinedPropertiesPropertyPage::LoadFrom(const QK2DocumentProperties& properties) {
    for (int i = 0; i < properties.GetUserDefinedPropertyCount(); ++i) {
        m_properties.append(properties.GetUserDefinedProperty(i));
    }
}

void CUserDefinedPropertiesPropertyPage::SaveTo(QK2DocumentProperties& properties) const {
    // Clearing first keeps the document's old entries from standing beside the copies added below.
    properties.RemoveAllUserDefinedProperties();
    for (const QK2DocumentUserDefinedProperty& property : m_properties) {
        properties.AddUserDefinedProperty(property);
    }
}

void CUserDefinedPropertiesPropertyPage::OnInitDialog() {
    // Without the clear, a second initialisation would list every property twice.
    m_list->clear();
    for (int i = 0; i < m_properties.size(); ++i) {
        InsertRow(i);
    }
    if (m_list->topLevelItemCount() > 0) {
        m_list->setCurrentItem(m_list->topLevelItem(0));
    }
    // An empty list selects nothing and so may send no selection signal; the buttons are set here
    // for that case.
    UpdateButtons();
}

// With a text, a bool and a number in the copy, the rows are 0 and 1 but carry the indices 0 and
// 2.
void CUserDefinedPropertiesPropertyPage::InsertRow(int index) {
    if (!IsListedValue(m_properties.at(index).GetValue())) {
        return;
    }
    auto* row = new QTreeWidgetItem(m_list);
    row->setData(0, kPropertyIndexRole, index);
    UpdateRow(row);
}

void CUserDefinedPropertiesPropertyPage::UpdateRow(QTreeWidgetItem* row) {
    const QK2DocumentUserDefinedProperty& property =
        m_properties.at(row->data(0, kPropertyIndexRole).toInt());
    row->setText(0, property.GetName());
    row->setText(1, CUserDefinedPropertyDialog::TypeText(property.GetValue()));
    row->setText(2, CUserDefinedPropertyDialog::ValueText(property.GetValue()));
}

QTreeWidgetItem* CUserDefinedPropertiesPropertyPage::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void CUserDefinedPropertiesPropertyPage::UpdateButtons() {
    const bool selected = SelectedRow() != nullptr;
    m_modify->setEnabled(selected);
    m_delete->setEnabled(selected);
}

// Tries 1, 2, ... against the name column, so a gap is filled: with 1 and 3 taken the answer is 2.
// The loop ends because n rows can block at most n numbers.
QString CUserDefinedPropertiesPropertyPage::MakeNewPropertyName() const {
    const QString base = LoadResString(kIdsNewPropertyBase);
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1 %2").arg(base).arg(n);
        bool taken = false;
        for (int i = 0; i < m_list->topLevelItemCount() && !taken; ++i) {
            taken = m_list->topLevelItem(i)->text(0).compare(name, Qt::CaseInsensitive) == 0;
        }
        if (!taken) {
            return name;
        }
    }
}

void CUserDefinedPropertiesPropertyPage::OnAdd() {
    CUserDefinedPropertyDialog dialog(this);
    // The empty string value makes the dialog open with the text type.
    dialog.SetProperty(QK2DocumentUserDefinedProperty(MakeNewPropertyName(), QString()));
    if (dialog.DoModal() != platform::kIdOk) {
        return;
    }
    QK2DocumentUserDefinedProperty property;
    dialog.GetProperty(property);
    m_properties.append(property);
    InsertRow(int(m_properties.size()) - 1);
    // InsertRow appends, so the last row is the new one. Making it current also selects it, which
    // enables Modify and Delete through the selection signal.
    if (QTreeWidgetItem* last = m_list->topLevelItem(m_list->topLevelItemCount() - 1)) {
        m_list->setCurrentItem(last);
    }
}

void CUserDefinedPropertiesPropertyPage::OnModify() {
    QTreeWidgetItem* row = SelectedRow();
    if (row == nullptr) {
        return;
    }
    const int index = row->data(0, kPropertyIndexRole).toInt();
    CUserDefinedPropertyDialog dialog(this);
    dialog.SetProperty(m_properties.at(index));
    if (dialog.DoModal() != platform::kIdOk) {
        return;
    }
    // Overwrites the property in place, so no index moves and refreshing this one row is enough.
    // After a cancel the copy is left as it was.
    dialog.GetProperty(m_properties[index]);
    UpdateRow(row);
}

void CUserDefinedPropertiesPropertyPage::OnDelete() {
    QTreeWidgetItem* row = SelectedRow();
    if (row == nullptr) {
        return;
    }
    const int index = row->data(0, kPropertyIndexRole).toInt();
    m_properties.removeAt(index);
    // Deleting the item also takes it out of the tree, so the loop below meets only the remaining
    // rows. Example: after deleting index 1 of 0 to 3, the rows with 2 and 3 become 1 and 2, and
    // row 0 stays.
    delete row;
    // The rows after it point one property further back now.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = m_list->topLevelItem(i);
        const int at = other->data(0, kPropertyIndexRole).toInt();
        if (at > index) {
            other->setData(0, kPropertyIndexRole, at - 1);
        }
    }
    UpdateButtons();
}
