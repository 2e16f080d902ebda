#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QString>

#include <vector>

class Draw2dDocument;
class LayerFeature;
class QComboBox;
class QHeaderView;
class QLineEdit;
class QStandardItemModel;

// The rows of one layer group: a table of eight owner-drawn columns, a grid
// of thumbnails or a one-row strip of them. The list never changes the
// document: every gesture becomes a signal that its owner turns into one
// undo step, and the resulting layer records come back through the row
// updates.
class CLayerListCtrl : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kControlId = 1070;
    static constexpr int kColumnCount = 8;
    enum Part : int {
        kPartNone = -1,
        kPartIcon = 0,
        kPartName = 1,
        kPartState = 2,
        kPartHide = 3,
        kPartColor = 4,
        kPartLineType = 5,
        kPartLineWidth = 6,
        kPartPrintable = 7,
    };
    enum DropPosition : int { kDropNone = -1, kDropBefore = 0, kDropAfter = 1, kDropInto = 2 };

    explicit CLayerListCtrl(QWidget* parent = nullptr);
    ~CLayerListCtrl() override;

    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    // Refills the rows with the group's children; false (nothing changes)
    // without a document or for an id that is not a group.
    bool ShowLayerGroup(RecordId groupId);
    RecordId GetShownGroup() const { return m_group; }

    // 0 list, 1 thumbnail grid, 2 thumbnail strip.
    void SetArrangement(int arrangement);
    int GetArrangement() const { return m_arrangement; }
    void SetDrawingId(RecordId id);
    void SetThumbnailMode(int mode);
    void SetThumbnailBackColor(ColorRef color);
    void SetThumbnailSize(int width, int height);
    QList<qint32> GetColumnWidths() const;
    void SetColumnWidths(const QList<qint32>& widths);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    RecordId GetRowLayerId(int row) const;
    bool IsRowGroup(int row) const;
    int FindRow(RecordId layerId) const;
    QString GetRowName(int row) const;
    // The row's feature count ("%d"), layers only.
    QString GetRowCountText(int row);
    bool IsRowThumbnailStale(int row) const;

    // Single-row upkeep from the layer records: a layer (or group) inserted
    // at index (below 0 the end), updated from the table, or removed.
    bool InsertLayerRow(int index, RecordId layerId);
    bool UpdateLayerRow(RecordId layerId);
    bool DeleteLayerRow(RecordId layerId);
    void SetCurrentLayer(RecordId layerId);
    RecordId GetCurrentLayer() const { return m_current; }
    void ForgetFeatureCounts();
    void MarkThumbnailsStale();

    std::vector<int> GetSelectedRows() const;
    std::vector<RecordId> GetSelectedLayerIds() const;
    void SelectLayers(const std::vector<RecordId>& ids);
    void SelectRow(int row, bool only = true);
    int GetFocusRow() const { return m_focusRow; }
    void SetFocusRow(int row);
    void EnsureRowVisible(int row);

    void SetNameEditAllowed(bool allowed) { m_nameEditAllowed = allowed; }
    // Opens the name edit box on the focus row (when allowed).
    bool EditFocusRowName();
    // Hides the in-cell picker and the name edit box.
    void HideCellEditor();
    bool IsPickerVisible() const;
    QComboBox* GetPicker() const { return m_picker; }

    // Geometry, in viewport coordinates.
    int GetRowHeight() const;
    QRect GetRowRect(int row) const;
    QRect GetCellRect(int row, int column) const;
    int HitTestRow(const QPoint& point) const;
    int HitTestPart(const QPoint& point, int& row) const;
    int HitTestDropTarget(const QPoint& point, int& row) const;
    bool IsDragging() const { return m_dragState != 0; }

Q_SIGNALS:
    void CurrentRequested(int row);
    void StateClicked(int row, int state);
    void HideClicked(int row, int hide);
    void PrintableClicked(int row, int printable);
    void SelectionChanged();
    void ColorChosen(int row, int number);
    void LineTypeChosen(int row, int number);
    void LineWidthChosen(int row, int number);
    void DropRequested(int row, int position);
    void NameEdited(int row, const QString& text);
    void GroupDoubleClicked(int row);
    void ColumnWidthsChanged();
    void ContextMenuRequested(const QPoint& globalPos, bool keyboard);

protected:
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

private:
    struct Row {
        RecordId id = kNoRecord;
        QString name;
        int state = 3;
        int color = -1;
        int lineType = -1;
        int lineWidth = -1;
        int hide = -1;
        int printable = -1;
        bool group = false;
        bool hasLayers = false;
        bool selected = false;
        int featureCount = -1;
        bool stale = true;
        QImage thumbnail;
    };

    Row MakeRow(const LayerFeature& layer) const;
    void PaintListRow(QPainter& painter, int row, const QRect& clip);
    void PaintThumbnailItem(QPainter& painter, int row);
    void PaintDropMark(QPainter& painter);
    void RenderThumbnail(int row);
    // Makes the stale thumbnails in sight, as many as the time budget allows.
    void RenderPendingThumbnails();
    void UpdateScrollBars();
    void UpdateHeaderGeometry();
    QSize GetItemSize() const;
    int GetItemsPerLine() const;
    QPoint GetContentOffset() const;
    QRect GetIconRect(int row) const;
    QRect GetLabelRect(int row) const;
    QRect GetStateImageRect(int row) const;
    QRect GetCheckRect(int row, int column) const;
    void OpenPicker(int row, int part);
    void OnPickerChosen();
    void ClickRow(int row, Qt::KeyboardModifiers modifiers);
    void EmitSelectionIfChanged();
    void EndDrag(bool drop, const QPoint& point);
    void OnAutoScroll();
    void FinishNameEdit(bool store);
    // The focus row moves by a key; with Shift the selection follows.
    void MoveFocus(int row, Qt::KeyboardModifiers modifiers);

    Draw2dDocument* m_document = nullptr;
    RecordId m_group = 0;
    RecordId m_current = kNoRecord;
    RecordId m_drawingId = kNoRecord;
    int m_arrangement = 0;
    int m_thumbnailMode = 2;
    QSize m_thumbnailSize{128, 128};
    ColorRef m_thumbnailBack = 0xFFFFFF;
    std::vector<Row> m_rows;
    std::vector<int> m_selectionCache;
    int m_focusRow = -1;
    int m_anchorRow = -1;
    QHeaderView* m_header = nullptr;
    QStandardItemModel* m_headerModel = nullptr;
    QComboBox* m_picker = nullptr;
    int m_pickerKind = -1;
    int m_pickerRow = -1;
    QLineEdit* m_nameEdit = nullptr;
    int m_nameEditRow = -1;
    bool m_nameEditAllowed = false;
    bool m_pickerArmed = false;
    // 0 none, 1 pressed on a selected row (may become a drag), 2 dragging.
    int m_dragState = 0;
    QPoint m_pressPoint;
    int m_pressRow = -1;
    int m_pressPart = kPartNone;
    int m_dropRow = -1;
    int m_dropPosition = kDropNone;
    class QTimer* m_scrollTimer = nullptr;
    class QTimer* m_nameEditTimer = nullptr;
    class QTimer* m_thumbnailTimer = nullptr;
};
