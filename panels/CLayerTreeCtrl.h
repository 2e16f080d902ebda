#pragma once

#include "controls/CQK2TreeCtrl.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QIcon>

#include <cstdint>
#include <memory>
#include <unordered_map>

class Draw2dDocument;
class LayerFeature;

// The layer groups and layers of one document as a tree. Each item keeps its
// own copy of the layer record it shows and is found by layer id; option bits
// choose which entries are listed and which can be clicked. The owner keeps
// the tree in step with the document through the incremental updates, each
// answering whether the tree changed.
class CLayerTreeCtrl : public CQK2TreeCtrl {
    Q_OBJECT

public:
    // Option bits.
    static constexpr std::uint16_t kOptionRootItem = 0x01;       // the root group on top
    static constexpr std::uint16_t kOptionAllEntries = 0x02;     // every layer and group
    static constexpr std::uint16_t kOptionGroups = 0x04;         // groups (alone: groups only)
    static constexpr std::uint16_t kOptionNoneItem = 0x08;       // a first "none" entry, id 0
    static constexpr std::uint16_t kOptionLayersClickable = 0x10;
    static constexpr std::uint16_t kOptionGroupsClickable = 0x20;
    static constexpr std::uint16_t kOptionCheckBoxes = 0x40;
    static constexpr std::uint16_t kDefaultOptions = 0x37;

    // The pictures of the items (resource 401) and the overlays drawn on them.
    enum Image {
        kImageGroup = 0,
        kImageGroupSelected = 1,
        kImageCurrentLayer = 2,
        kImageDisplayedLayer = 3,
        kImageHiddenLayer = 4,
        kImageCount = 8,
    };
    enum Overlay {
        kOverlayNone = 0,
        kOverlayDisplayOnly = 1,  // state 1: shown, not editable
        kOverlayCurrent = 2,
    };

    explicit CLayerTreeCtrl(QWidget* parent = nullptr);
    ~CLayerTreeCtrl() override;

    // Set before SetDocument.
    std::uint16_t m_options = kDefaultOptions;

    // Binds the document (not owned; null empties the tree) and fills the tree.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    void FillTree();
    void ClearTree();

    QTreeWidgetItem* FindLayerItem(RecordId id) const;
    // The item's own record copy; null for a null item.
    const LayerFeature* GetItemLayer(const QTreeWidgetItem* item) const;
    // What the commands of derived trees act on: the selection, or the item
    // last right-clicked.
    QTreeWidgetItem* GetTargetItem() const { return m_targetItem; }
    const LayerFeature* GetTargetLayer() const { return GetItemLayer(m_targetItem); }
    // Makes the id's item current; false when the id has no item.
    bool SelectLayer(RecordId id);
    bool IsItemSelectable(const QTreeWidgetItem* item) const;

    // A new item holding a copy of layer, at position under parent (null: the
    // top level; a negative position or one past the end appends). The parent
    // is expanded and the map points at the new item.
    QTreeWidgetItem* InsertLayerItem(QTreeWidgetItem* parent, const QString& text,
                                     const LayerFeature& layer, int position = -1);
    // Lists the entry id (unless -1) and, below it, its children in table
    // order; children of an entry not listed go under parent. The item listed
    // for id, or null.
    virtual QTreeWidgetItem* AddLayerSubtree(QTreeWidgetItem* parent, RecordId id);
    // Takes layer (when given) into the item's copy, then shows the copy.
    void UpdateItemDisplay(QTreeWidgetItem* item, const LayerFeature* layer = nullptr);

    // Incremental updates; each answers 1 when the tree changed, else 0.
    // With recursive set, a group passes the update to what lies below it
    // and keeps its own item.
    int UpdateLayer(RecordId id, bool recursive);
    // The items of the group id and of every group below it take their
    // records from the table: a change over a group sets the groups' own
    // records too, and their rows must show it.
    int UpdateGroupItems(RecordId id);
    int RemoveLayerItem(RecordId id);
    int MoveLayerItemInto(RecordId id, RecordId parentId);
    int MoveLayerItemAfter(RecordId id, RecordId referenceId);
    int MoveLayerItemBefore(RecordId id, RecordId referenceId);
    // Moves the item to position index among the parent's children (a
    // negative index or one past the end: last).
    int MoveLayerItemTo(RecordId id, RecordId parentId, int index);
    int RefreshAllItems();
    // One record standing for every layer below the group's item: the first
    // layer's values, state 3 and numbers -1 where the layers differ, hidden
    // and printable only when all are. Null when no layer lies below.
    std::unique_ptr<LayerFeature> SummarizeGroup(const QTreeWidgetItem* group) const;

    // The picture of an image with an overlay, as the items show it.
    static QIcon GetLayerIcon(int image, int overlay);
    // What an item shows (tests).
    int GetItemImage(const QTreeWidgetItem* item) const;
    int GetItemOverlay(const QTreeWidgetItem* item) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Whether a context menu may open at the event, the target item then
    // being the item under the mouse (or none).
    bool TakeContextMenuTarget(const QContextMenuEvent& event);
    // The item under the last button press; null after the release.
    QTreeWidgetItem* GetClickedItem() const { return m_clickedItem; }
    void SetTargetItem(QTreeWidgetItem* item) { m_targetItem = item; }

private:
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void OnItemCollapsed(QTreeWidgetItem* item);
    // Drops the map entries of the item's subtree and forgets it as target or clicked item.
    void ForgetSubtree(QTreeWidgetItem* item);
    // Takes the item out of the tree and puts it at position under parent
    // (null: top level), expanded as a newly inserted subtree.
    int MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* parent, int position);
    void ExpandSubtree(QTreeWidgetItem* item);
    // The item of a parent id; the top level (null, found true) for the root
    // when the tree does not list it.
    QTreeWidgetItem* FindParentItem(RecordId parentId, bool& found) const;

    Draw2dDocument* m_document = nullptr;
    QTreeWidgetItem* m_targetItem = nullptr;
    QTreeWidgetItem* m_clickedItem = nullptr;
    std::unordered_map<RecordId, QTreeWidgetItem*> m_items;
    // While FillTree builds the items out of the view: the stand-in for the top level.
    QTreeWidgetItem* m_fillTop = nullptr;
};
