#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class Draw2dDocument;
class QHeaderView;
class QLineEdit;
class QStandardItemModel;

// Rows of document records (layers, papers) in one of three arrangements: a
// table of owner-drawn columns, a grid of thumbnails or a one-row strip of
// them. This base owns what the record lists share: selection and focus,
// keys, geometry and hit testing, the name edit box, drag and drop with
// auto-scroll, and thumbnails made a few at a time between paints. A list
// never changes the document: every gesture becomes a signal for its owner.
class CRecordListCtrl : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Parts every record list has; the lists number their own parts after these.
    enum CommonPart : int { kPartNone = -1, kPartIcon = 0, kPartName = 1, kPartState = 2 };
    enum DropPosition : int { kDropNone = -1, kDropBefore = 0, kDropAfter = 1, kDropInto = 2 };

    ~CRecordListCtrl() override;

    Draw2dDocument* GetDocument() const { return m_document; }

    // 0 list, 1 thumbnail grid, 2 thumbnail strip.
    void SetArrangement(int arrangement);
    int GetArrangement() const { return m_arrangement; }
    void SetThumbnailMode(int mode);
    int GetThumbnailMode() const { return m_thumbnailMode; }
    void SetThumbnailBackColor(ColorRef color);
    void SetThumbnailSize(int width, int height);
    QList<qint32> GetColumnWidths() const;
    void SetColumnWidths(const QList<qint32>& widths);
    int GetColumnCount() const;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    RecordId GetRowId(int row) const;
    int FindRow(RecordId id) const;
    // Removes the row of the record; false when it has none.
    bool DeleteRowById(RecordId id) { return EraseRow(FindRow(id)); }
    QString GetRowName(int row) const;
    bool IsRowThumbnailStale(int row) const;
    // How many thumbnails were made so far, for tests and measurement.
    int GetThumbnailRenderCount() const { return m_thumbnailRenders; }
    void ForgetFeatureCounts();
    void MarkThumbnailsStale();

    std::vector<int> GetSelectedRows() const;
    std::vector<RecordId> GetSelectedIds() const;
    // Each row is selected exactly when its id is in ids.
    void SelectIds(const std::vector<RecordId>& ids);
    void SelectRow(int row, bool only = true);
    int GetFocusRow() const { return m_focusRow; }
    void SetFocusRow(int row);
    void EnsureRowVisible(int row);

    void SetNameEditAllowed(bool allowed) { m_nameEditAllowed = allowed; }
    // Opens the name edit box on the focus row (when allowed).
    bool EditFocusRowName();
    bool IsNameEditOpen() const { return m_nameEdit != nullptr; }
    // Closes whatever edits a cell, dropping its text.
    virtual void HideCellEditor();

    // Geometry, in viewport coordinates.
    int GetRowHeight() const;
    QRect GetRowRect(int row) const;
    QRect GetCellRect(int row, int column) const;
    int HitTestRow(const QPoint& point) const;
    virtual int HitTestPart(const QPoint& point, int& row) const = 0;
    int HitTestDropTarget(const QPoint& point, int& row) const;
    bool IsDragging() const { return m_dragState != 0; }
    // One row of thumbnails with the horizontal scroll bar below it.
    int GetStripHeight() const;

Q_SIGNALS:
    void CurrentRequested(int row);
    void StateClicked(int row, int state);
    void PrintableClicked(int row, int printable);
    void SelectionChanged();
    void FocusRowChanged(int row);
    void DropRequested(int row, int position);
    void NameEdited(int row, const QString& text);
    void ColumnWidthsChanged();
    void ContextMenuRequested(const QPoint& globalPos, bool keyboard);

protected:
    // What every record row holds; a list keeps its own fields in a subclass.
    struct RecordRow {
        virtual ~RecordRow() = default;
        RecordId id = kNoRecord;
        QString name;
        int state = 3;
        int printable = -1;
        bool selected = false;
        int featureCount = -1;
        bool stale = true;
        QImage thumbnail;
    };

    CRecordListCtrl(const std::vector<QString>& headers, const std::vector<int>& widths,
                    QWidget* parent);

    // Unbinds the rows and binds another document.
    void ResetDocument(Draw2dDocument* document);
    // Replaces every row; the focus goes to the first.
    void ReplaceRows(std::vector<std::unique_ptr<RecordRow>> rows);
    void InsertRow(int index, std::unique_ptr<RecordRow> row);
    bool EraseRow(int row);
    RecordRow& RowAt(int row) { return *m_rows[static_cast<std::size_t>(row)]; }
    const RecordRow& RowAt(int row) const { return *m_rows[static_cast<std::size_t>(row)]; }
    QHeaderView* GetHeader() const { return m_header; }
    QSize GetThumbnailSize() const { return m_thumbnailSize; }
    ColorRef GetThumbnailBackColor() const { return m_thumbnailBack; }
    bool IsDropInto(int row) const;

    // What a list paints and answers of its own.
    virtual void PaintListRow(QPainter& painter, int row, const QRect& clip) = 0;
    // The row's thumbnail picture, in the thumbnail size.
    virtual QImage RenderThumbnail(int row) = 0;
    virtual bool IsRowBold(int row) const = 0;
    virtual bool IsRowGreyed(int row) const = 0;
    // A press on a part of a row; true when it is used up (the selection stays).
    virtual bool OnPartPressed(int row, int part) = 0;
    // A second click on the single selected row; true when a cell editor opened.
    virtual bool OnSecondClick(int row, int part);
    virtual void OnRowDoubleClicked(int row, int part) = 0;
    virtual bool CanDropInto(int row) const;
    virtual bool IsCellEditorOpen() const;
    virtual QString GetRowToolTip(int row);

    // Pieces of a list row the lists share.
    QColor BeginListRow(QPainter& painter, int row, bool bold, bool greyed);
    void PaintNameCell(QPainter& painter, int row);
    void PaintStateCell(QPainter& painter, int row, const QRect& cell);
    void PaintCheckCell(QPainter& painter, int row, int column, int value);
    void PaintCountCell(QPainter& painter, const QRect& cell, const QString& text);
    void EndListRow(QPainter& painter, int row);
    static void DrawStateImage(QPainter& painter, const QRect& rect, int state);
    // The frame around a thumbnail picture.
    static void FrameThumbnail(QImage& image);

    QRect GetIconRect(int row) const;
    QRect GetLabelRect(int row) const;
    QRect GetStateImageRect(int row) const;
    QRect GetCheckRect(int row, int column) const;
    void ClickRow(int row, Qt::KeyboardModifiers modifiers);
    void EmitSelectionIfChanged();
    int GetNameEditRow() const { return m_nameEditRow; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    Draw2dDocument* m_document = nullptr;

private:
    void PaintThumbnailItem(QPainter& painter, int row);
    void PaintDropMark(QPainter& painter);
    // Makes the stale thumbnails in sight, as many as the time budget allows.
    void RenderPendingThumbnails();
    void UpdateScrollBars();
    void UpdateHeaderGeometry();
    QSize GetItemSize() const;
    int GetItemsPerLine() const;
    QPoint GetContentOffset() const;
    void EndDrag(bool drop, const QPoint& point);
    void OnAutoScroll();
    void FinishNameEdit(bool store);
    // The focus row moves by a key; with Shift the selection follows.
    void MoveFocus(int row, Qt::KeyboardModifiers modifiers);
    void SetFocusRowValue(int row);

    int m_arrangement = 0;
    int m_thumbnailMode = 2;
    QSize m_thumbnailSize{128, 128};
    ColorRef m_thumbnailBack = 0xFFFFFF;
    std::vector<std::unique_ptr<RecordRow>> m_rows;
    std::vector<int> m_selectionCache;
    int m_focusRow = -1;
    int m_anchorRow = -1;
    int m_thumbnailRenders = 0;
    QHeaderView* m_header = nullptr;
    QStandardItemModel* m_headerModel = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    int m_nameEditRow = -1;
    bool m_nameEditAllowed = false;
    bool m_secondClickArmed = false;
    // 0 none, 1 pressed on a row (may become a drag), 2 dragging.
    int m_dragState = 0;
    QPoint m_pressPoint;
    int m_pressRow = -1;
    int m_dropRow = -1;
    int m_dropPosition = kDropNone;
    class QTimer* m_scrollTimer = nullptr;
    class QTimer* m_nameEditTimer = nullptr;
    class QTimer* m_thumbnailTimer = nullptr;
};
