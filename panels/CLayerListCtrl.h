#pragma once

#include "panels/CRecordListCtrl.h"

#include <memory>
#include <vector>

class LayerFeature;
class QComboBox;

// The rows of one layer group: a table of eight owner-drawn columns, a grid
// of thumbnails or a one-row strip of them, with the colour, line type and
// line width picked in their cells. The resulting layer records come back
// through the row updates.
class CLayerListCtrl : public CRecordListCtrl {
    Q_OBJECT

public:
    static constexpr int kControlId = 1070;
    static constexpr int kColumnCount = 8;
    enum Part : int {
        kPartHide = 3,
        kPartColor = 4,
        kPartLineType = 5,
        kPartLineWidth = 6,
        kPartPrintable = 7,
    };

    explicit CLayerListCtrl(QWidget* parent = nullptr);
    ~CLayerListCtrl() override;

    void SetDocument(Draw2dDocument* document);
    // Refills the rows with the group's children; false (nothing changes)
    // without a document or for an id that is not a group.
    bool ShowLayerGroup(RecordId groupId);
    RecordId GetShownGroup() const { return m_group; }
    void SetDrawingId(RecordId id);

    RecordId GetRowLayerId(int row) const { return GetRowId(row); }
    bool IsRowGroup(int row) const;
    // The row's feature count ("%d"), layers only.
    QString GetRowCountText(int row);

    // Single-row upkeep from the layer records: a layer (or group) inserted
    // at index (below 0 the end) or updated from the table.
    bool InsertLayerRow(int index, RecordId layerId);
    bool UpdateLayerRow(RecordId layerId);
    void SetCurrentLayer(RecordId layerId);
    RecordId GetCurrentLayer() const { return m_current; }

    std::vector<RecordId> GetSelectedLayerIds() const { return GetSelectedIds(); }
    void SelectLayers(const std::vector<RecordId>& ids) { SelectIds(ids); }

    // Hides the in-cell picker and the name edit box.
    void HideCellEditor() override;
    bool IsPickerVisible() const;
    QComboBox* GetPicker() const { return m_picker; }

    int HitTestPart(const QPoint& point, int& row) const override;

Q_SIGNALS:
    void HideClicked(int row, int hide);
    void ColorChosen(int row, int number);
    void LineTypeChosen(int row, int number);
    void LineWidthChosen(int row, int number);
    void GroupDoubleClicked(int row);

protected:
    void PaintListRow(QPainter& painter, int row, const QRect& clip) override;
    QImage RenderThumbnail(int row) override;
    bool IsRowBold(int row) const override;
    bool IsRowGreyed(int row) const override;
    bool OnPartPressed(int row, int part) override;
    bool OnSecondClick(int row, int part) override;
    void OnRowDoubleClicked(int row, int part) override;
    bool CanDropInto(int row) const override;
    bool IsCellEditorOpen() const override;
    QString GetRowToolTip(int row) override;

private:
    struct LayerRow : RecordRow {
        int color = -1;
        int lineType = -1;
        int lineWidth = -1;
        int hide = -1;
        bool group = false;
        bool hasLayers = false;
    };

    LayerRow& LayerAt(int row) { return static_cast<LayerRow&>(RowAt(row)); }
    const LayerRow& LayerAt(int row) const { return static_cast<const LayerRow&>(RowAt(row)); }
    std::unique_ptr<LayerRow> MakeRow(const LayerFeature& layer) const;
    void OpenPicker(int row, int part);
    void OnPickerChosen();
    void FitColumn(int column);

    RecordId m_group = 0;
    RecordId m_current = kNoRecord;
    RecordId m_drawingId = kNoRecord;
    QComboBox* m_picker = nullptr;
    int m_pickerKind = -1;
};
