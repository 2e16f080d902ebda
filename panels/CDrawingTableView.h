#pragma once

#include "panels/CRecordTableView.h"

#include <vector>

class CDrawingListCtrl;
class CDrawingPreviewWnd;
class Draw2dDocument;
class NotifyInfoBase;

// The drawing table: the papers of the document as a table, as thumbnails,
// or as a strip of thumbnails below a large preview, with the paper
// commands working on every selected row. Each change is one undo step; the
// rows follow the document's drawing records, whoever made the change.
class CDrawingTableView : public CRecordTableView {
    Q_OBJECT

public:
    // The paper commands are the drawing panel's (CDrawingCommandTreeCtrl::Command).
    explicit CDrawingTableView(QWidget* parent = nullptr);
    ~CDrawingTableView() override;

    // Binds the document and lists its papers in the current arrangement.
    void OnInitialUpdate(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    void OnDocumentUpdated(NotifyInfoBase* info);

    bool OnCommand(unsigned id) override;
    bool IsCommandEnabled(unsigned id) const override;
    bool IsCommandChecked(unsigned id) const override;
    QMenu* CreateContextMenu(bool rowMenu, QWidget* parent) override;
    // The paper and arrangement commands, which the table takes from the
    // program's menus while it is the active tab.
    bool IsTableCommand(unsigned id) const;

    CDrawingListCtrl* GetList() const { return m_list; }
    CDrawingPreviewWnd* GetPreview() const { return m_preview; }

protected:
    bool IsCommandCheckable(unsigned id) const override;
    void UpdatePreview() override;
    // The list taking the focus puts its selection into the property bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSelectionChanged();
    void Activate(int row);
    void SetStateOfRows(const std::vector<int>& rows, int state);
    void SetPrintableOfRows(const std::vector<int>& rows, int value);
    // Moves the selected papers before or after the row's paper.
    void MoveSelection(int row, int position);
    void Rename(int row, const QString& text);

    Draw2dDocument* m_document = nullptr;
    CDrawingListCtrl* m_list = nullptr;
    CDrawingPreviewWnd* m_preview = nullptr;
};
