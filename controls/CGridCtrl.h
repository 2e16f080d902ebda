#pragma once

#include "controls/GridColumnItem.h"
#include "controls/GridRowItem.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class CGridCtrl;

// The header every notification record starts with: the grid, its control
// id and the notification code.
struct GridNotifyHeader {
    CGridCtrl* from = nullptr;
    int idFrom = 0;
    unsigned code = 0;
};

// The record of every notification. It lives only during the signal; a
// receiver copies what it keeps.
struct GridNotifyInfo {
    GridNotifyHeader hdr;
    int row = -1;
    int column = -1;
    // The proposed value of ValueChanging; empty for every other code.
    QVariant value;
    // ValueChanging's reply: non-zero refuses the value.
    int result = 0;
};

// The program's grid: a header strip of column titles, a row header column
// of row numbers and rows of typed cells below, one current cell with an
// inverted frame, a set of selected rows, in-place editors, tooltips for
// clipped texts. It never applies a value on its own behalf beyond what the
// user typed or clicked: every change reaches the owner through the signals
// below, connected directly (ValueChanging's reply is read when it returns).
// Sizes are device-independent pixels, so the grid is as crisp at 200 %.
class CGridCtrl : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Notification codes (hdr.code).
    static constexpr unsigned GN_VALUECHANGED = 32989;
    static constexpr unsigned GN_VALUECHANGING = 32990;
    static constexpr unsigned GN_CURCELLCHANGED = 32991;
    static constexpr unsigned GN_SELCHANGED = 32992;
    static constexpr unsigned GN_COMBOSELECTED = 32993;
    static constexpr unsigned GN_HEADERCLICK = 32994;
    static constexpr unsigned GN_TEXTDBLCLK = 32995;

    // Zones of HitTest.
    enum HitZone : int {
        kZoneCell = 0,
        kZoneHeader = 1,
        kZoneDivider = 2,
        kZoneRowHeader = 3,
        kZoneCorner = 4,
        kZoneNowhere = 5,
    };

    // Picture sets: check boxes (0 set, 1 clear), radio buttons (0 set,
    // 1 clear), sort marks (0 black up, 1 black down, 2 grey up, 3 grey down).
    static constexpr int kCheckBoxImages = 410;
    static constexpr int kRadioImages = 411;
    static constexpr int kSortMarkImages = 412;
    // The size of those pictures, and of the box a click must hit.
    static constexpr int kImageSize = 13;
    // How far either side of a column's right edge the header strip offers
    // the column's divider.
    static constexpr int kDividerTolerance = 3;
    // What a sort mark takes of the title's width.
    static constexpr int kSortMarkWidth = 15;
    // The auto-scroll steps while a cell press or a row drag holds the button.
    static constexpr int kCellPressTimerMs = 200;
    static constexpr int kRowDragTimerMs = 100;

    explicit CGridCtrl(QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // Goes into every notification's header.
    void SetControlId(int id) { m_controlId = id; }
    int GetControlId() const { return m_controlId; }

    bool SetRowHeaderVisible(bool show);
    bool IsRowHeaderVisible() const { return m_rowHeaderShown; }
    bool IsColumnHeaderVisible() const { return m_columnHeaderShown; }
    // Rows can be selected by dragging over the row header.
    bool SetMultiSelect(bool on);
    bool IsMultiSelect() const { return m_multiSelect; }
    // A click on a column header is reported (HeaderClick).
    bool SetHeaderClickable(bool on);
    bool IsHeaderClickable() const { return m_headerClickable; }
    // None of the three repaints.
    void SetSelectionColor(const QColor& colour) { m_selectionColour = colour; }
    void SetHeaderHighlightColor(const QColor& colour) { m_headerHighlightColour = colour; }
    void SetHeaderHighlightBorderColor(const QColor& colour) { m_headerBorderColour = colour; }
    QColor GetSelectionColor() const { return m_selectionColour; }
    QColor GetHeaderHighlightColor() const { return m_headerHighlightColour; }
    QColor GetHeaderHighlightBorderColor() const { return m_headerBorderColour; }

    // Columns. The grid keeps a copy; columns are never removed one by one.
    bool InsertColumn(int index, const GridColumnItem& column);
    // False for a negative width or a bad column.
    bool SetColumnWidth(int column, int width);
    // The entries an in-place combo or list of the column offers from its
    // next opening on; false for a column out of range.
    bool SetColumnListItems(int column, const QStringList& items);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // Null for a bad index.
    const GridColumnItem* GetColumn(int column) const;

    // Rows. The grid keeps a clone with itself as owner; the index used.
    int InsertRow(int index, const GridRowItem& row, bool redraw = true);
    bool DeleteRow(int row);
    bool DeleteAllRows(bool redraw = true);
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // Null for a bad index.
    GridRowItem* GetRow(int row) const;

    // Stores without notification (an open editor is discarded first);
    // false when the row refused.
    bool SetCellValue(int row, int column, const QVariant& value);
    // Puts the column type's empty or default value back and notifies.
    bool ResetCell(int row, int column);
    // Sends ValueChanged for the cell.
    virtual void OnCellValueChanged(int row, int column);

    // (-1, -1) clears the current cell; false for a bad cell.
    bool SetCurrentCell(int row, int column);
    int GetCurrentRow() const { return m_currentRow; }
    int GetCurrentColumn() const { return m_currentColumn; }

    // Makes the cell current and opens its in-place editor; true when one opened.
    bool BeginCellEdit(int row, int column);
    // Stores the editor's value and closes the editor as asked; false when
    // no editor is open or the value was refused (the editor then stays
    // open, showing the stored value selected).
    bool EndCellEdit(bool store, bool close);
    bool IsEditing() const;
    // The open editor (a line edit, a multi-line edit or a combo box) and
    // the date editor's button; null when none.
    QWidget* GetEditor() const { return m_editor; }
    QWidget* GetEditorButton() const { return m_editorButton; }
    int GetEditorType() const { return m_editorType; }

    // False for a row that can never be selected.
    bool SelectRow(int row, bool select);
    bool SelectAllRows(bool select);
    bool IsRowSelected(int row) const;
    bool AreAllRowsSelected() const;
    int GetSelectedRowCount() const;
    // The selected rows in ascending order; their number.
    int GetSelectedRows(QList<int>& out) const;
    // The first selected row after `after` (-1 starts at the first row); -1 when none.
    int GetNextSelectedRow(int after) const;

    // Scrolling and geometry, in viewport coordinates.
    bool ScrollTo(int row, int column);
    bool EnsureRowVisible(int row);
    bool EnsureCellVisible(int row, int column);
    // The zone of a point (HitZone) with the row and column it lies in (-1 none).
    int HitTest(const QPoint& point, int& row, int& column) const;
    // The cell between its grid lines: its left and top edges lie on the
    // lines before it, its right and bottom ones one pixel inside the lines
    // after it. Empty for a bad cell.
    QRect GetCellRect(int row, int column) const;
    QRect GetRowRect(int row) const;
    // False and an empty rectangle when that header is hidden.
    bool GetColumnHeaderRect(int column, QRect& out) const;
    bool GetRowHeaderRect(int row, QRect& out) const;
    int GetVisibleRowCount() const;
    int GetLastVisibleRow() const;
    int GetLastVisibleColumn() const;
    bool IsRowVisible(int row) const;
    void UpdateScrollBars();
    void RecalcHeaderHeight();
    void RecalcRowHeaderWidth();
    int GetTopRow() const { return m_topRow; }
    int GetLeftColumn() const { return m_leftColumn; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetHeaderHeight() const { return m_headerHeight; }
    int GetRowHeaderWidth() const { return m_rowHeaderWidth; }

    // Sizes a column to its title and to the content of every row.
    virtual void AutoFitColumn(int column);

    // A picture of a set (kCheckBoxImages...) at the given pixel ratio;
    // null for an unknown one.
    QPixmap GetImage(int set, int index, qreal ratio) const;
    // The colours the grid paints with, from its palette.
    QColor GetWindowColor() const;
    QColor GetFaceColor() const;
    QColor GetShadowColor() const;
    QColor GetTextColor() const;
    QColor GetGrayTextColor() const;
    QColor GetHighlightTextColor() const;

    // The tooltip that shows a clipped cell's full text, and that text;
    // empty while none shows.
    QWidget* GetToolTipWindow() const { return m_toolTip; }
    QString GetToolTipText() const;

    // Ends whatever the mouse holds and discards an open editor: the grid
    // loses its window's attention (it is disabled or hidden).
    void CancelMode();

    // Emits the signal of a notification code and answers its reply
    // (ValueChanging's result, 0 for the others).
    int SendNotify(unsigned code, int row, int column, const QVariant& value = QVariant());

Q_SIGNALS:
    // An editor's value was stored (also when the text had not changed), a
    // check box, cycle or radio click changed a cell, or a cell was reset.
    void ValueChanged(const GridNotifyInfo& info);
    // A typed value or a reset to empty text is about to be stored: a
    // non-zero result refuses it.
    void ValueChanging(GridNotifyInfo& info);
    // The current cell changed; (-1, -1) when it was cleared.
    void CurCellChanged(const GridNotifyInfo& info);
    // A row's selected flag changed, or all rows were selected or cleared;
    // row and column name the current cell.
    void SelChanged(const GridNotifyInfo& info);
    // The list of an in-place combo box closed with a choice, before it is stored.
    void ComboSelected(const GridNotifyInfo& info);
    // A press and release on the same column header (row -1).
    void HeaderClick(const GridNotifyInfo& info);
    // A double click on a cell of a GCT_TEXT column.
    void TextDblClk(const GridNotifyInfo& info);

protected:
    virtual bool OnCheckBoxClick(int row, int column, const QPoint& point);
    virtual bool OnCycleClick(int row, int column);
    virtual bool OnRadioClick(int row, int column, const QPoint& point);
    // A choice in an in-place combo's list: notifies and stores it, leaving
    // the combo open.
    virtual void OnEditComboSelect();
    virtual void OnHeaderClick(int column);
    // Space and Delete.
    virtual void OnToggleKey();
    virtual void OnDeleteKey();
    // An editor was created and loaded and is about to be placed.
    virtual void OnEditorCreated(int row, int column, int type, QWidget* editor);

    bool CreateEditor(int type, const GridColumnItem& column);
    void PositionEditor();
    void DestroyEditor();
    // Turns the input method off or on for the current cell's column.
    void ApplyImeMode();

    void DrawHeaders(QPainter& painter);
    void DrawRows(QPainter& painter);
    void DrawFocusFrame(QPainter& painter);

    // One step of the auto-scroll while the button is held outside the rows.
    void OnTimer();
    bool IsTimerActive() const { return m_timer.isActive(); }
    // Moves the end of a row drag, selecting the rows from its anchor.
    void ExtendSelection(int end);

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The scroll requests of the scroll bars, the keys and the wheel: the
    // scroll bars' own actions (any other is ignored).
    enum ScrollCode : int {
        kScrollLineBack = QAbstractSlider::SliderSingleStepSub,
        kScrollLineForward = QAbstractSlider::SliderSingleStepAdd,
        kScrollPageBack = QAbstractSlider::SliderPageStepSub,
        kScrollPageForward = QAbstractSlider::SliderPageStepAdd,
        kScrollThumb = QAbstractSlider::SliderMove,
        kScrollFirst = QAbstractSlider::SliderToMinimum,
        kScrollLast = QAbstractSlider::SliderToMaximum,
    };

    int ColumnLeft(int column) const;
    int RowTop(int row) const;
    int RowHeaderSpace() const { return m_rowHeaderShown ? m_rowHeaderWidth : 0; }
    int HeaderSpace() const { return m_columnHeaderShown ? m_headerHeight : 0; }
    bool IsValidCell(int row, int column) const;
    void InvalidateCell(int row, int column, int grow);
    void InvalidateColumnHeader(int column);
    void InvalidateRowHeader(int row);
    void RepaintAll();
    bool HasFocusWithin() const;
    // Page sizes of the scroll bars in rows and columns.
    int VerticalPage() const;
    int HorizontalPage() const;
    void SetVerticalBar(int maximum, int page);
    void SetHorizontalBar(int maximum, int page);
    void SyncVerticalPosition();
    void SyncHorizontalPosition();
    void VScroll(int code, int position = 0);
    void HScroll(int code, int position = 0);
    void OnScrollBarAction(Qt::Orientation orientation, int action);
    // Closes an open editor without storing, the focus back on the grid.
    void DiscardEditor();
    bool PreTranslateKey(QKeyEvent* event);
    bool WantsKey(const QKeyEvent* event) const;
    void EndColumnResize(bool restore);
    void EndPresses();
    // The tooltip over a clipped cell's text.
    void UpdateToolTip(const QPoint& point);
    void UpdateCursor(const QPoint& point);
    void RightButtonDown(QMouseEvent* event);
    // A press first commits an open editor; false when its value was
    // refused, else the point's zone, row and column afresh.
    bool CommitBeforePress(const QPoint& point, int& zone, int& row, int& column);
    void HideToolTip();
    void OnDateButton();
    static bool IsTextEditType(int type);
    // A click on a cell of a column of the type, inside the 13-pixel box in
    // the middle of the cell that check and radio clicks must hit.
    bool IsClickInBox(int row, int column, int type, const QPoint& point) const;
    // After a click changed a cell: reports and repaints it, and changes
    // every other selected row alike when the cell's row is among several selected.
    void ReportClickChange(int row, int column,
                           const std::function<bool(GridRowItem&, int)>& changeOther);
    void SelectEditorText();
    // Opens the current cell's editor emptied for typed or composed text;
    // the widget that takes the text, null when no editor opened.
    QWidget* BeginEditForTyping();
    // The top row that shows the row whole, scrolling as little as possible.
    int TopRowShowing(int row) const;

    int m_controlId = 0;
    std::vector<std::unique_ptr<GridColumnItem>> m_columns;
    std::vector<std::unique_ptr<GridRowItem>> m_rows;
    int m_rowHeight = 20;
    int m_headerHeight = 0;
    int m_rowHeaderWidth = 0;
    int m_topRow = 0;
    int m_leftColumn = 0;
    bool m_gridLines = true;
    bool m_columnHeaderShown = true;
    bool m_rowHeaderShown = true;
    bool m_multiSelect = true;
    bool m_headerClickable = true;
    bool m_imeControl = true;
    bool m_toolTips = true;
    QColor m_selectionColour;
    QColor m_headerHighlightColour;
    QColor m_headerBorderColour;
    int m_wheelLines = 3;
    int m_currentRow = -1;
    int m_currentColumn = -1;
    bool m_rowDragActive = false;
    int m_dragAnchorRow = -1;
    int m_dragEndRow = -1;
    bool m_cellPressActive = false;
    bool m_resizeActive = false;
    int m_resizeColumn = -1;
    int m_resizeStartWidth = 0;
    bool m_headerPressActive = false;
    int m_headerPressColumn = -1;
    bool m_headerPressedLook = false;
    int m_editorType = 0;
    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_editorButton;
    // The cell the editor was opened on: it only ever stores there.
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_tipRow = -1;
    int m_tipColumn = -1;
    QWidget* m_toolTip = nullptr;
    QCursor m_rowHeaderCursor;
    // Keys the grid hands to its editor itself pass the key handling.
    bool m_forwardingKey = false;
    QTimer m_timer;
    // Where the button is held, for the timer's steps.
    QPoint m_mousePos;
    // The scroll ranges as rows and columns: the last index and the page.
    int m_vMax = 0;
    int m_vPage = 0;
    int m_hMax = 0;
    int m_hPage = 0;
    // Two check boxes, two radio buttons, four sort marks.
    QIcon m_icons[8];
    mutable QPixmap m_pictures[8];
    mutable qreal m_picturesRatio = 0.0;
};
