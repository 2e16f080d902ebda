#include "settings/CConstValueSettingDialog.h"

#include "commands/framework/NumericTextConversion.h"
#include "controls/CQK2DoubleEdit.h"
#include "controls/QK2DataExchange.h"
#include "panels/DialogHelpButton.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsConstNameRefused = 10020,
    kIdsConstUnitLetter = 10021,
    kIdsConstColumn = 10023,
    kIdsConstReplace = 10031,
    kIdsConstTitle = 52155,
    kIdsConstName = 52156,
    kIdsConstValue = 52157,
    kIdsConstSet = 52158,
    kIdsConstDelete = 52159,
};

constexpr double kConstValueLimit = 1e10;
// Letters that numeric input reads as units.
const QString kConstUnitLetters = QStringLiteral("derg");

QString ConstValueText(double value) {
    QString text;
    FormatDoubleText(value, text);
    return text;
}

}  // namespace

CConstValueSettingDialog::CConstValueSettingDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsConstTitle));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QString::number(kIdList));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({LoadResString(kIdsConstColumn), LoadResString(kIdsConstColumn)});
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QString::number(kIdName));
    m_name->setMaxLength(1);
    m_value = new CQK2DoubleEdit(this);
    m_value->setObjectName(QString::number(kIdValue));
    m_value->SetValueKind(CQK2DoubleEdit::kKindNumber);
    auto* set = new QPushButton(LoadResString(kIdsConstSet), this);
    set->setObjectName(QString::number(kIdSet));
    set->setAutoDefault(false);
    auto* remove = new QPushButton(LoadResString(kIdsConstDelete), this);
    remove->setObjectName(QString::number(kIdDelete));
    remove->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(LoadResString(kIdsConstName), m_name);
    form->addRow(LoadResString(kIdsConstValue), m_value);
    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addWidget(set);
    side->addWidget(remove);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(set, &QPushButton::clicked, this, &CConstValueSettingDialog::OnSet);
    connect(remove, &QPushButton::clicked, this, &CConstValueSettingDialog::OnDelete);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            &CConstValueSettingDialog::OnRowSelected);
    DDX_QK2DoubleEditValue(false, m_value, nullptr, 1.0);
    resize(420, 300);
}

void CConstValueSettingDialog::SetInputConstValue(const InputConstValue& constants) {
    m_constants.RemoveAll();
    for (int i = 0; i < constants.GetSize(); ++i) {
        m_constants.Add(constants.GetAt(i));
    }
    FillList();
}

int CConstValueSettingDialog::GetInputConstValue(InputConstValue& constants) const {
    constants.RemoveAll();
    for (int i = 0; i < m_constants.GetSize(); ++i) {
        constants.Add(m_constants.GetAt(i));
    }
    return constants.GetSize();
}

int CConstValueSettingDialog::DoModal() {
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CConstValueSettingDialog::FillList() {
    m_list->clear();
    for (int i = 0; i < m_constants.GetSize(); ++i) {
        const InputConstValue::TQ_INPUT_CONSTVALUE& record = m_constants.GetAt(i);
        new QTreeWidgetItem(m_list, {QString(QChar(record.name[0])), ConstValueText(record.value)});
    }
}

bool CConstValueSettingDialog::OnSet() {
    double value = 1.0;
    platform::DataExchange dx(this, true);
    DDX_QK2Double(dx, kIdValue, value, -kConstValueLimit, kConstValueLimit, true, true, false);
    if (dx.HasFailed()) {
        return false;
    }
    const QString name = m_name->text();
    if (name.isEmpty()) {
        return false;
    }
    const QChar letter = name.at(0);
    if (name.size() != 1 || letter < QLatin1Char('a') || letter > QLatin1Char('z')) {
        platform::MessageBox::Warning(this, LoadResString(kIdsConstNameRefused));
        return false;
    }
    if (kConstUnitLetters.contains(letter)) {
        platform::MessageBox::Warning(this, LoadResString(kIdsConstUnitLetter));
        return false;
    }
    int index = -1;
    for (int i = 0; i < m_constants.GetSize(); ++i) {
        if (m_constants.GetAt(i).name[0] == letter.unicode()) {
            index = i;
            break;
        }
    }
    if (index >= 0 &&
        platform::MessageBox::Question(this, LoadResString(kIdsConstReplace).arg(letter),
                                       platform::mb::kYesNo | platform::mb::kIconWarning,
                                       platform::mb::kDefButton2) != platform::kIdYes) {
        return false;
    }
    const QString text = ConstValueText(value);
    if (text.isEmpty()) {
        return false;
    }
    const InputConstValue::TQ_INPUT_CONSTVALUE record = InputConstValue::MakeRecord(letter, value);
    QTreeWidgetItem* row = nullptr;
    if (index < 0) {
        m_constants.Add(record);
        row = new QTreeWidgetItem(m_list, {name, text});
    } else {
        m_constants.SetAt(index, record);
        row = m_list->topLevelItem(index);
        row->setText(1, text);
        m_value->setText(text);
    }
    m_list->setCurrentItem(row);
    row->setSelected(true);
    return true;
}

bool CConstValueSettingDialog::OnDelete() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        return false;
    }
    const int index = m_list->indexOfTopLevelItem(selected.first());
    delete m_list->takeTopLevelItem(index);
    m_constants.RemoveAt(index);
    if (index < m_list->topLevelItemCount()) {
        m_list->setCurrentItem(m_list->topLevelItem(index));
        m_list->topLevelItem(index)->setSelected(true);
    }
    return true;
}

void CConstValueSettingDialog::OnRowSelected() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    m_name->setText(selected.first()->text(0));
    m_value->setText(selected.first()->text(1));
}
