#include "panels/CTabViewSortDialog.h"

#include "platform/LoadResString.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsTitle = 49170,
    kIdsMoveUp = 49171,
    kIdsMoveDown = 49172,
};

}  // namespace

CTabViewSortDialog::CTabViewSortDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsTitle));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("TabList"));
    auto* up = new QPushButton(LoadResString(kIdsMoveUp), this);
    up->setObjectName(QStringLiteral("MoveUp"));
    auto* down = new QPushButton(LoadResString(kIdsMoveDown), this);
    down->setObjectName(QStringLiteral("MoveDown"));
    connect(up, &QPushButton::clicked, this, [this] { MoveSelectedRow(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelectedRow(1); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_list);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
}

CTabViewSortDialog::~CTabViewSortDialog() = default;

void CTabViewSortDialog::SetTabs(const QStringList& labels, int selectedRow) {
    m_list->clear();
    for (int i = 0; i < labels.size(); ++i) {
        auto* item = new QListWidgetItem(labels[i], m_list);
        item->setData(Qt::UserRole, i);
    }
    if (selectedRow >= 0 && selectedRow < m_list->count()) {
        m_list->setCurrentRow(selectedRow);
    }
}

std::vector<int> CTabViewSortDialog::GetOrder() const {
    std::vector<int> order;
    for (int row = 0; row < m_list->count(); ++row) {
        order.push_back(m_list->item(row)->data(Qt::UserRole).toInt());
    }
    return order;
}

void CTabViewSortDialog::MoveSelectedRow(int step) {
    const int row = m_list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_list->count()) {
        return;
    }
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(target, item);
    m_list->setCurrentRow(target);
}
