#pragma once

#include "panels/CRecordPreviewWnd.h"

// The large picture of the selected layers above the thumbnail strip: one
// image of their content in one drawing.
class CLayerPreviewWnd : public CRecordPreviewWnd {
    Q_OBJECT

public:
    static constexpr int kControlId = 1074;

    explicit CLayerPreviewWnd(QWidget* parent = nullptr);

    void SetLayer(RecordId id) { SetIds({id}); }
    void SetLayers(const std::vector<RecordId>& ids) { SetIds(ids); }
    void SetDrawingId(RecordId id);

protected:
    QImage RenderImage(int width, int height) override;

private:
    RecordId m_drawingId = kNoRecord;
};
