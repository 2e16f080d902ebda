/*
 * Provides the frame and check list helpers that the filter pages build on. A page creates its
 * list, hands it to BuildPage, and reports check changes through CheckStateChanged. The two
 * buttons reach the page's own list through the virtual SetAllChecked.
 */
#include "settings/CFeatureSelectionPageBase.h"

#include "platform/LoadResString.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsSelectionPageCheckAll = 52166,
    kIdsSelectionPageClearAll = 52167,
};

}  // namespace

CFeatureSelectionPageBase::CFeatureSelectionPageBase() = default;

// Meant to be called once from a derived constructor, since it installs the page's layout. Without
// buttons their pointers stay unset.
void CFeatureSelectionPageBase::BuildPage(QWidget* list, bool withButtons) {
    m_list = list;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list, 1);
    if (!withButtons) {
        return;
    }
    m_checkAll = new QPushButton(LoadResString(kIdsSelectionPageCheckAll), this);
    m_checkAll->setObjectName(QString::number(kIdCheckAll));
    m_checkAll->setAutoDefault(false);
    m_clearAll = new QPushButton(LoadResString(kIdsSelectionPageClearAll), this);
    m_clearAll->setObjectName(QString::number(kIdClearAll));
    m_clearAll->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_checkAll);
    buttons->addWidget(m_clearAll);
    layout->addLayout(buttons);
    connect(m_checkAll, &QPushButton::clicked, this, [this] {
        SetAllChecked(true);
        // SetAllRowsChecked silences the list while it works, so the button sends this one signal
        // for the whole change.
        Q_EMIT CheckStateChanged();
    });
    connect(m_clearAll, &QPushButton::clicked, this, [this] {
        SetAllChecked(false);
        Q_EMIT CheckStateChanged();
    });
}

void CFeatureSelectionPageBase::EnableCandidates(bool any) {
    for (QWidget* control :
         {m_list, static_cast<QWidget*>(m_checkAll), static_cast<QWidget*>(m_clearAll)}) {
        // A page built without buttons has null pointers here.
        if (control != nullptr) {
            control->setEnabled(any);
        }
    }
}

// Nothing is exchanged here; the filter pages load their controls in OnInitDialog and store them
// in OnOK.
void CFeatureSelectionPageBase::DoDataExchange(platform::DataExchange& /*dx*/) {}

QListWidget* CFeatureSelectionPageBase::MakeCheckList(int id) {
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(id));
    connect(list, &QListWidget::itemChanged, this, [this] { Q_EMIT CheckStateChanged(); });
    return list;
}

void CFeatureSelectionPageBase::AddCheckRow(QListWidget* list, const QString& text, int data,
                                            bool checked) {
    // The row joins the list at once, so the settings below raise itemChanged. Callers block the
    // list's signals while filling it.
    auto* row = new QListWidgetItem(text, list);
    row->setData(Qt::UserRole, data);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Returns the numbers stored by AddCheckRow, in row order: colour, line type or width numbers, or
// kind masks.
QList<int> CFeatureSelectionPageBase::GetCheckedRowData(const QListWidget* list) {
    QList<int> data;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked) {
            data.append(list->item(i)->data(Qt::UserRole).toInt());
        }
    }
    return data;
}

bool CFeatureSelectionPageBase::HasCheckedRow(const QListWidget* list) {
    return !GetCheckedRowData(list).isEmpty();
}

void CFeatureSelectionPageBase::SetAllRowsChecked(QListWidget* list, bool checked) {
    // Without this, each row that changes would raise its own CheckStateChanged.
    const QSignalBlocker quiet(list);
    for (int i = 0; i < list->count(); ++i) {
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}
