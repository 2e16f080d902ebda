#pragma once

#include "controls/CQK2TreeCtrl.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <cstdint>

class Draw2dDocument;
class DrawingFeatureBase;
class PartDrawingLayout;

// The drawings of one document as a tree: papers and part drawings under an
// optional root item, and below a paper that holds more than its own layout
// every part layout placed on it. Each item names its drawing and layout by
// id and looks them up in the document when asked, so no item outlives what
// it names. The owner keeps the tree in step with the document's drawing
// records through the incremental updates.
class CDrawingTreeCtrl : public CQK2TreeCtrl {
    Q_OBJECT

public:
    // Option bits.
    static constexpr std::uint16_t kOptionRootItem = 0x01;
    static constexpr std::uint16_t kOptionPapers = 0x02;
    static constexpr std::uint16_t kOptionPartDrawings = 0x04;
    static constexpr std::uint16_t kOptionLayouts = 0x08;
    static constexpr std::uint16_t kOptionCheckBoxes = 0x10;
    static constexpr std::uint16_t kDefaultOptions = 15;

    // What an item stands for.
    enum ItemKind {
        kKindNone = 0,         // the root item
        kKindPaper = 1,        // a paper's own item
        kKindPartDrawing = 2,  // a part drawing's own item
        kKindLayout = 3,       // a part layout below its paper
    };
    // The pictures (resource 402) and overlays.
    enum Image {
        kImageRoot = 0,
        kImageRootSelected = 1,
        kImageActivePaper = 2,
        kImagePaper = 3,
        kImageHiddenPaper = 4,
        kImageActivePart = 5,
        kImagePart = 6,
        kImageHiddenPart = 7,
    };
    enum Overlay {
        kOverlayNone = 0,
        kOverlayDisplayOnly = 1,  // state 1
        kOverlayActive = 2,
    };

    explicit CDrawingTreeCtrl(QWidget* parent = nullptr);
    ~CDrawingTreeCtrl() override;

    // Set before SetDocument.
    std::uint16_t m_options = kDefaultOptions;

    // Binds the document (not owned; null empties the tree) and fills the tree.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    void FillTree();
    void ClearTree();

    // The item's drawing (for a layout item, the drawing the layout shows),
    // its layout, and its kind; null and 0 for the root and a null item.
    DrawingFeatureBase* GetItemDrawing(const QTreeWidgetItem* item) const;
    const PartDrawingLayout* GetItemLayout(const QTreeWidgetItem* item) const;
    int GetItemKind(const QTreeWidgetItem* item) const;
    // The item the commands of derived trees act on: the selection.
    QTreeWidgetItem* GetTargetItem() const { return m_targetItem; }
    DrawingFeatureBase* GetTargetDrawing() const { return GetItemDrawing(m_targetItem); }
    int GetTargetKind() const { return GetItemKind(m_targetItem); }
    // 0 without a target item, else 1 with its drawing and layout.
    int GetTargetSelection(DrawingFeatureBase*& drawing, const PartDrawingLayout*& layout) const;

    // A drawing's own item and a layout's item; null when not listed.
    QTreeWidgetItem* FindDrawingItem(const DrawingFeatureBase* drawing) const;
    QTreeWidgetItem* FindLayoutItem(const PartDrawingLayout* layout) const;
    void SelectDrawing(const DrawingFeatureBase* drawing);
    void SelectPartLayout(const PartDrawingLayout* layout);
    // The item stands for the active drawing or layout (never the first
    // top-level item); with childless, a drawing's item must have no children.
    bool IsItemActive(const QTreeWidgetItem* item, bool childless) const;

    // A new item for drawing and layout (null for the drawing's own item) at
    // position under parent (null: top level; negative or past the end:
    // last); the parent is expanded.
    QTreeWidgetItem* InsertDrawingItem(QTreeWidgetItem* parent, const DrawingFeatureBase* drawing,
                                       const PartDrawingLayout* layout, int position = -1);
    void UpdateItemDisplay(QTreeWidgetItem* item);

    // Incremental updates; each answers 1 when the tree changed, else 0.
    // Indexes are the final positions among the parent's children.
    int AddDrawingItem(const DrawingFeatureBase* drawing, int index);
    int RemoveDrawingItem(const DrawingFeatureBase* drawing);
    int RefreshDrawingItems(const DrawingFeatureBase* drawing);
    int SetActiveDrawing(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout);
    int MoveDrawingItem(const DrawingFeatureBase* drawing, int index);
    int AddLayoutItem(const DrawingFeatureBase* paper, const DrawingFeatureBase* drawing,
                      const PartDrawingLayout* layout, int index);
    int RemoveLayoutItem(const PartDrawingLayout* layout);
    int RefreshLayoutItem(const PartDrawingLayout* layout);
    int MoveLayoutItem(const PartDrawingLayout* layout, int index);

    // The picture of an image with an overlay, as the items show it.
    static QIcon GetDrawingIcon(int image, int overlay);
    // What an item shows (tests); -1 and kOverlayNone for the root.
    int GetItemImage(const QTreeWidgetItem* item) const;
    int GetItemOverlay(const QTreeWidgetItem* item) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The item under the last button press; null after a right release.
    QTreeWidgetItem* GetClickedItem() const { return m_clickedItem; }

private:
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void OnItemCollapsed(QTreeWidgetItem* item);
    // UpdateItemDisplay with the item's drawing and layout already looked up.
    void ShowItem(QTreeWidgetItem* item, const DrawingFeatureBase* drawing,
                  const PartDrawingLayout* layout);
    // Lists the paper's layouts below its item when it holds more than its own.
    void AddLayoutItems(QTreeWidgetItem* paperItem, const DrawingFeatureBase* paper);
    // The item under which drawings are listed: the root item, or null for the top level.
    QTreeWidgetItem* GetDrawingParent() const;
    // Forgets the item's subtree as target or clicked item, then deletes it.
    void DeleteItem(QTreeWidgetItem* item);
    // Puts the item at position among its siblings (negative or past the end:
    // last), keeping it open or closed and the selection in it as they were.
    void MoveItem(QTreeWidgetItem* item, int position);

    Draw2dDocument* m_document = nullptr;
    QTreeWidgetItem* m_targetItem = nullptr;
    QTreeWidgetItem* m_clickedItem = nullptr;
    // The active drawing and layout as last given to SetActiveDrawing.
    RecordId m_activeDrawingId = kNoRecord;
    RecordId m_activeLayoutId = kNoRecord;
    // While FillTree builds the items out of the view: the stand-in for the top level.
    QTreeWidgetItem* m_fillTop = nullptr;
};
