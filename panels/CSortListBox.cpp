/*
 * Shows a list with two move buttons and keeps the buttons' enabled state in step with the
 * selection. Each entry's value is stored in its item under Qt::UserRole, so it travels with the
 * text and GetValues can read the order straight from the rows. Whatever changes the rows or the
 * selection must end in UpdateButtons, because a changed row count alone emits no selection
 * signal.
 */
#include "panels/CSortListBox.h"

#include "platform/LoadResString.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsMoveUp = 49171,
    kIdsMoveDown = 49172,
};

}  // namespace

CSortListBox::CSortListBox(QWidget* parent) : QWidget(parent) {
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_up = new QPushButton(LoadResString(kIdsMoveUp), this);
    m_down = new QPushButton(LoadResString(kIdsMoveDown), this);
    // Enter in the list is for the dialog's OK, not for a move.
    m_up->setAutoDefault(false);
    m_down->setAutoDefault(false);
    connect(m_up, &QPushButton::clicked, this, [this] { MoveSelectedRow(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { MoveSelectedRow(1); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CSortListBox::UpdateButtons);

    auto* side = new QVBoxLayout;
    side->addWidget(m_up);
    side->addWidget(m_down);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addLayout(side);
    setFocusProxy(m_list);
    UpdateButtons();
}

CSortListBox::~CSortListBox() = default;

void CSortListBox::Clear() {
    m_list->clear();
    UpdateButtons();
}

void CSortListBox::AddEntry(const QString& text, int value) {
    auto* item = new QListWidgetItem(text, m_list);
    item->setData(Qt::UserRole, value);
    // One more row can make the down button usable: with row 0 selected, going from one entry to
    // two turns 0 < 0 into 0 < 1.
    UpdateButtons();
}

void CSortListBox::SelectRow(int row) {
    if (row >= 0 && row < m_list->count()) {
        m_list->setCurrentRow(row);
    } else {
        m_list->setCurrentItem(nullptr);
        m_list->clearSelection();
    }
    UpdateButtons();
}

int CSortListBox::GetSelectedRow() const {
    // The selection, not the current row: the list makes its first row
    // current on getting the focus without selecting it.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void CSortListBox::MoveSelectedRow(int step) {
    const int row = GetSelectedRow();
    const int target = row + step;
    // With three entries and row 2 selected, step 1 gives target 3, which equals the count, so
    // nothing moves. Row needs its own test: without a selection it is -1, and step 1 would give
    // the valid-looking target 0.
    if (row < 0 || target < 0 || target >= m_list->count()) {
        return;
    }
    // Between takeItem and insertItem the list does not own the item. The target is the final
    // index, counted after the removal: moving B down in A, B, C leaves A, C, and inserting at 2
    // gives A, C, B. Its selection is lost on the way, so the row is selected again.
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(target, item);
    m_list->setCurrentRow(target);
    UpdateButtons();
}

std::vector<int> CSortListBox::GetValues() const {
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(m_list->count()));
    for (int row = 0; row < m_list->count(); ++row) {
        values.push_back(m_list->item(row)->data(Qt::UserRole).toInt());
    }
    return values;
}

void CSortListBox::UpdateButtons() {
    const int row = GetSelectedRow();
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < m_list->count() - 1);
}
