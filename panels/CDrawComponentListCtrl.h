#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QIcon>
#include <QListWidget>

class Draw2dDocument;
class DrawComponent2dFeatureDefine;

// The component definitions of one document as names with thumbnails, in
// name order. A thumbnail is made from the definition table's picture the
// first time its entry is painted and kept until it is marked stale.
class CDrawComponentListCtrl : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kLargeIconSize = 48;
    static constexpr int kSmallIconSize = 16;

    explicit CDrawComponentListCtrl(QWidget* parent = nullptr);
    ~CDrawComponentListCtrl() override;

    // Lists the definitions of document (none for null); returns 1.
    int SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    // The entry's row after sorting.
    int AddComponent(const DrawComponent2dFeatureDefine& define);
    // Selects the entry now in the removed one's place (the last when it was
    // the last); 0 when the id is not listed.
    int RemoveComponent(RecordId defineId);
    int DeleteAllComponents();
    // -1 when not listed.
    int FindComponent(RecordId defineId) const;
    // Selects the entry and scrolls to it; 0 when not listed.
    int SelectComponent(RecordId defineId);
    // -1 when nothing is selected.
    RecordId GetSelectedComponentId() const;
    // The entry text, kept in name order; 0 when not listed.
    int SetComponentName(RecordId defineId, const QString& name);
    int InvalidateThumbnail(RecordId defineId);
    int InvalidateAllThumbnails();
    // 0 list view, 1 large icons; other values change nothing. Returns 1.
    int SetViewMode(int mode);
    int GetViewMode() const;

    // The entry's thumbnail at the size of the view, built when stale; a
    // null icon when the definition has no picture.
    QIcon GetEntryIcon(QListWidgetItem* item);
    // Thumbnails built so far (tests see that nothing is built twice).
    int GetBuiltThumbnailCount() const { return m_builtThumbnails; }

protected:
    QListWidgetItem* ItemOf(RecordId defineId) const;

private:
    Draw2dDocument* m_document = nullptr;
    int m_builtThumbnails = 0;
};

// The panel's list: renaming in place (F2 or the panel's rename), Delete,
// and the context menu of an entry, all handed to the panel.
class CDrawComponentCommandListCtrl : public CDrawComponentListCtrl {
    Q_OBJECT

public:
    explicit CDrawComponentCommandListCtrl(QWidget* parent = nullptr);
    ~CDrawComponentCommandListCtrl() override;

    // Opens the selected entry's name for editing; false without one.
    bool EditSelectedLabel();

Q_SIGNALS:
    // A command for the panel (delete, rename).
    void CommandPosted(unsigned id);
    // The context menu of the entry under globalPos.
    void ContextMenuRequested(const QPoint& globalPos);
    // A typed name was refused by the document.
    void RenameRefused(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnItemChanged(QListWidgetItem* item);
    bool m_applying = false;
};
