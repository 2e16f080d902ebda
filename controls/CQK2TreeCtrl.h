#pragma once

#include "platform/MenuDescription.h"

#include <QCursor>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeWidget>

// The base of every tree in the program. It adds to the plain tree a drag
// inside the tree with its feedback (drop highlight or insertion mark, a
// refuse and a drop cursor, slow auto-scroll and auto-expand), F2 label
// editing with the editor's keys kept away from the window's shortcuts, and
// check boxes that carry a change down to the children and up to the parents.
// What a drop does is up to the derived trees: they decide where a drop may
// go (HitTestDrop) and carry it out (DropItem).
class CQK2TreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    // Answers of HitTestDrop.
    enum DropZone {
        DropOnto = 0,    // onto the item
        DropAfter = 1,   // insertion mark below the item
        DropBefore = 2,  // insertion mark above the item
        DropRefused = 3,
    };

    explicit CQK2TreeCtrl(QWidget* parent = nullptr);
    ~CQK2TreeCtrl() override;

    // The drop target under point (viewport coordinates) and its zone.
    virtual QTreeWidgetItem* HitTestDrop(const QPoint& point, int& zone) const;

    // Starts a drag of the item under point (viewport coordinates). Refused
    // while a drag runs, off the items and for the first root item.
    bool BeginDrag(const QPoint& point);
    // Ends a running drag without a drop; false when none runs.
    bool CancelDrag();
    bool IsDragging() const { return m_dragging; }
    QTreeWidgetItem* GetDraggedItem() const { return itemFromIndex(m_draggedItem); }

    // The feedback of the running drag.
    QTreeWidgetItem* GetDropHighlightItem() const { return itemFromIndex(m_dropHighlight); }
    QTreeWidgetItem* GetInsertMarkItem() const { return itemFromIndex(m_insertMark); }
    bool IsInsertMarkAfter() const { return m_insertMarkAfter; }
    const QCursor& GetRefuseCursor() const { return m_refuseCursor; }
    const QCursor& GetDropCursor() const { return m_dropCursor; }

    // Depth-first successor; null at the end.
    QTreeWidgetItem* GetNextItemInOrder(QTreeWidgetItem* item) const;
    // The last item reachable through expanded items.
    QTreeWidgetItem* GetLastVisibleItem() const;
    // Position among the siblings, -1 when not found.
    int GetSiblingIndex(QTreeWidgetItem* item) const;
    // The n-th child (0-based) of parent, or of the root when parent is null.
    QTreeWidgetItem* GetChildAt(QTreeWidgetItem* parent, int n) const;
    int GetChildCount(QTreeWidgetItem* parent) const;

    // The rectangle of the item's picture, in viewport coordinates.
    QRect GetItemIconRect(QTreeWidgetItem* item) const;
    // An item picture made of image (selectedImage while selected) of a
    // picture set (":/icons/<set>-<n>.svg", 16 pixels) with the overlay
    // image drawn over it (-1 none); made once and kept.
    static QIcon GetStateIcon(int set, int image, int selectedImage, int overlayImage);

    // Label editing (F2, a click on the selected item); on by default.
    // Items still need Qt::ItemIsEditable.
    void SetLabelEditing(bool on) { m_labelEditing = on; }
    bool HasLabelEditing() const { return m_labelEditing; }

    // Check boxes in column 0; off by default.
    void SetCheckBoxes(bool on) { m_checkBoxes = on; }
    bool HasCheckBoxes() const { return m_checkBoxes; }
    // Sets the check state of every descendant; false without check boxes or children.
    bool SetChildrenCheck(QTreeWidgetItem* item, bool check);
    // Each ancestor becomes checked exactly when all its children are;
    // false without check boxes or parent.
    bool UpdateParentCheck(QTreeWidgetItem* item);
    // After the user toggled item's check box: carries the state to the
    // children and parents, then tells the owner (CheckChanged). The tree
    // calls it for clicks and the space key; derived trees may call it for
    // toggles of their own.
    void OnCheckClicked(QTreeWidgetItem* item);

Q_SIGNALS:
    // The user changed a check box; the descendants and ancestors are already updated.
    void CheckChanged(QTreeWidgetItem* item);
    // A context menu for the owner to show at a global position.
    void ContextMenuRequested(const platform::MenuDescription& menu, const QPoint& globalPos);
    // The tree took the keyboard focus.
    void FocusEntered();

protected:
    // Carries out a drop: called on release over a target of HitTestDrop,
    // after the marks are removed and before the dragged item is forgotten.
    // The base performs no drop.
    virtual void DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, int zone);
    // Whether the item's label may be edited now; the base allows it.
    virtual bool OnBeginLabelEdit(QTreeWidgetItem* item);
    // The user ended an edit with text (a cancelled edit never arrives here).
    // True lets the item take the text; false keeps the item as it is, for
    // trees whose items show what their owner stored.
    virtual bool OnEndLabelEdit(QTreeWidgetItem* item, const QString& text);

    // One column without header of items with pictures of imageSize, one
    // selected at a time, and no renaming until the derived tree allows it.
    void SetUpPictureTree(int imageSize);

    // A click on an item's picture (not on its name), and each click of a
    // double click there; the base does nothing.
    virtual void OnIconClicked(QTreeWidgetItem* item);
    // A double click on an item's name; true when handled (the base leaves
    // it to the view, which expands and collapses).
    virtual bool OnLabelDoubleClicked(QTreeWidgetItem* item);
    // The Delete key outside label editing; true when the tree takes it,
    // which also keeps it (and F2) from the window's shortcuts. The base
    // takes neither.
    virtual bool OnDeleteKey();
    // Whether the tree takes Delete and F2 away from the window's shortcuts.
    virtual bool TakesEditKeys() const { return false; }

    // A click on the picture of the selected item does not rename it, and a
    // click on its name renames it once the time of a double click has
    // passed without one.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool IsOnIcon(QTreeWidgetItem* item, const QPoint& point) const;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    bool IsInSubtreeOf(QTreeWidgetItem* item, QTreeWidgetItem* root) const;
    void UpdateDropFeedback(const QPoint& point);
    void SetDropFeedback(QTreeWidgetItem* highlight, QTreeWidgetItem* mark, bool after);
    void EndDrag();
    void OnDragTimer();

    bool m_dragging = false;
    // Held by index so that an item deleted during a drag is simply gone.
    QPersistentModelIndex m_draggedItem;
    QPersistentModelIndex m_dropHighlight;
    QPersistentModelIndex m_insertMark;
    bool m_insertMarkAfter = false;
    int m_cursorKind = -1;  // -1 none set, 0 refuse, 1 drop
    QCursor m_refuseCursor;
    QCursor m_dropCursor;
    QTimer m_dragTimer;
    QPoint m_dragPos;
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_checkBoxes = false;
    bool m_labelEditing = true;
    QTimer m_renameTimer;
    QPersistentModelIndex m_renameIndex;
    QPersistentModelIndex m_iconPressItem;
    bool m_doubleClicked = false;

    friend class CQK2TreeLabelDelegate;
};
