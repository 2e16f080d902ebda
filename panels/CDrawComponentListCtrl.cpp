#include "panels/CDrawComponentListCtrl.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/view/FeatureRenderer.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace {

enum ComponentEntryRole : int {
    kComponentIdRole = Qt::UserRole + 1,
    kComponentStaleRole,
    kComponentLargeRole,
    kComponentSmallRole,
};

constexpr unsigned kComponentDeleteCommand = 34429;
// Drawn at twice the large icon's size, so that it stays sharp on fine screens.
constexpr int kThumbnailPictureSize = 96;
constexpr unsigned kComponentRenameCommand = 34430;

// Hands the entry its thumbnail as it is painted, so only the entries shown
// ever build one.
class ComponentThumbnailDelegate : public QStyledItemDelegate {
public:
    explicit ComponentThumbnailDelegate(CDrawComponentListCtrl* list)
        : QStyledItemDelegate(list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (QListWidgetItem* item = m_list->item(index.row())) {
            const QIcon icon = m_list->GetEntryIcon(item);
            if (!icon.isNull()) {
                option->icon = icon;
                option->features |= QStyleOptionViewItem::HasDecoration;
            }
        }
    }

private:
    CDrawComponentListCtrl* m_list;
};

QPixmap ScaledThumbnail(const QImage& picture, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage scaled = picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return pixmap;
}

}  // namespace

CDrawComponentListCtrl::CDrawComponentListCtrl(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(true);
    setUniformItemSizes(true);
    setItemDelegate(new ComponentThumbnailDelegate(this));
    SetViewMode(1);
}

CDrawComponentListCtrl::~CDrawComponentListCtrl() = default;

int CDrawComponentListCtrl::SetDocument(Draw2dDocument* document) {
    DeleteAllComponents();
    m_document = document;
    if (document != nullptr) {
        setUpdatesEnabled(false);
        document->GetComponentDefineTable()->ForEachComponentDefine(
            [this](const DrawComponent2dFeatureDefine& define) { AddComponent(define); });
        setUpdatesEnabled(true);
    }
    return 1;
}

int CDrawComponentListCtrl::AddComponent(const DrawComponent2dFeatureDefine& define) {
    auto* item = new QListWidgetItem(define.GetComponentName());
    item->setData(kComponentIdRole, static_cast<qlonglong>(define.GetComponentId()));
    item->setData(kComponentStaleRole, true);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    addItem(item);
    return row(item);
}

QListWidgetItem* CDrawComponentListCtrl::ItemOf(RecordId defineId) const {
    for (int i = 0; i < count(); ++i) {
        if (item(i)->data(kComponentIdRole).toLongLong() == defineId) {
            return item(i);
        }
    }
    return nullptr;
}

int CDrawComponentListCtrl::FindComponent(RecordId defineId) const {
    QListWidgetItem* found = ItemOf(defineId);
    return found != nullptr ? row(found) : -1;
}

int CDrawComponentListCtrl::RemoveComponent(RecordId defineId) {
    const int index = FindComponent(defineId);
    if (index < 0) {
        return 0;
    }
    delete takeItem(index);
    if (count() > 0) {
        QListWidgetItem* next = item(std::min(index, count() - 1));
        setCurrentItem(next);
        scrollToItem(next);
    }
    return 1;
}

int CDrawComponentListCtrl::DeleteAllComponents() {
    clear();
    return 1;
}

int CDrawComponentListCtrl::SelectComponent(RecordId defineId) {
    QListWidgetItem* found = ItemOf(defineId);
    if (found == nullptr) {
        return 0;
    }
    setCurrentItem(found);
    scrollToItem(found);
    return 1;
}

RecordId CDrawComponentListCtrl::GetSelectedComponentId() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? kNoRecord : selected.front()->data(kComponentIdRole).toLongLong();
}

int CDrawComponentListCtrl::SetComponentName(RecordId defineId, const QString& name) {
    QListWidgetItem* found = ItemOf(defineId);
    if (found == nullptr) {
        return 0;
    }
    const QSignalBlocker quiet(this);
    found->setText(name);
    sortItems();
    return 1;
}

int CDrawComponentListCtrl::InvalidateThumbnail(RecordId defineId) {
    QListWidgetItem* found = ItemOf(defineId);
    if (found == nullptr) {
        return 0;
    }
    const QSignalBlocker quiet(this);
    found->setData(kComponentStaleRole, true);
    viewport()->update(visualItemRect(found));
    return 1;
}

int CDrawComponentListCtrl::InvalidateAllThumbnails() {
    const QSignalBlocker quiet(this);
    for (int i = 0; i < count(); ++i) {
        item(i)->setData(kComponentStaleRole, true);
    }
    viewport()->update();
    return 1;
}

int CDrawComponentListCtrl::SetViewMode(int mode) {
    if (mode == 1) {
        setViewMode(QListView::IconMode);
        setIconSize(QSize(kLargeIconSize, kLargeIconSize));
        setResizeMode(QListView::Adjust);
        setMovement(QListView::Static);
        setWordWrap(true);
    } else if (mode == 0) {
        setViewMode(QListView::ListMode);
        setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    }
    return 1;
}

int CDrawComponentListCtrl::GetViewMode() const {
    return viewMode() == QListView::IconMode ? 1 : 0;
}

QIcon CDrawComponentListCtrl::GetEntryIcon(QListWidgetItem* entry) {
    if (entry == nullptr || m_document == nullptr) {
        return {};
    }
    if (entry->data(kComponentStaleRole).toBool()) {
        const QImage picture = FeatureRenderer::RenderComponentThumbnail(
            *m_document, entry->data(kComponentIdRole).toLongLong(), kThumbnailPictureSize,
            DrawComponent2dFeatureDefineTable::GetThumbnailBackColor());
        if (picture.isNull()) {
            return {};
        }
        const QSignalBlocker quiet(this);
        entry->setData(kComponentLargeRole, ScaledThumbnail(picture, kLargeIconSize));
        entry->setData(kComponentSmallRole, ScaledThumbnail(picture, kSmallIconSize));
        entry->setData(kComponentStaleRole, false);
        ++m_builtThumbnails;
    }
    return QIcon(entry->data(GetViewMode() == 1 ? kComponentLargeRole : kComponentSmallRole)
                     .value<QPixmap>());
}

// ---- the panel's list

CDrawComponentCommandListCtrl::CDrawComponentCommandListCtrl(QWidget* parent)
    : CDrawComponentListCtrl(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { OnItemChanged(item); });
}

CDrawComponentCommandListCtrl::~CDrawComponentCommandListCtrl() = default;

bool CDrawComponentCommandListCtrl::EditSelectedLabel() {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return false;
    }
    editItem(selected.front());
    return true;
}

void CDrawComponentCommandListCtrl::OnItemChanged(QListWidgetItem* item) {
    Draw2dDocument* document = GetDocument();
    if (m_applying || item == nullptr || document == nullptr) {
        return;
    }
    const RecordId id = item->data(kComponentIdRole).toLongLong();
    const DrawComponent2dFeatureDefine* define =
        document->GetComponentDefineTable()->GetComponentDefine(id);
    if (define == nullptr || item->text() == define->GetComponentName()) {
        return;
    }
    const QString typed = item->text();
    m_applying = true;
    int renamed = 0;
    {
        ScopedUndoOperation operation(*document);
        renamed = document->SetDrawComponentDefineName(id, typed);
    }
    if (renamed == 0) {
        // The stored name stays; the entry shows it again.
        SetComponentName(id, define->GetComponentName());
    }
    m_applying = false;
    if (renamed == 0) {
        Q_EMIT RenameRefused(typed);
    }
}

void CDrawComponentCommandListCtrl::keyPressEvent(QKeyEvent* event) {
    // While the name is edited every key belongs to the editor.
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
            Q_EMIT CommandPosted(kComponentDeleteCommand);
            return;
        }
        if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
            Q_EMIT CommandPosted(kComponentRenameCommand);
            return;
        }
    }
    CDrawComponentListCtrl::keyPressEvent(event);
}

void CDrawComponentCommandListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QListWidgetItem* entry = itemAt(event->pos());
    if (entry == nullptr) {
        return;
    }
    setCurrentItem(entry);
    Q_EMIT ContextMenuRequested(event->globalPos());
}
