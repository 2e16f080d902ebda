#pragma once

#include "panels/CRecordPreviewWnd.h"

// The large picture of the selected papers above the strip of the drawing
// table, side by side at one scale.
class CDrawingPreviewWnd : public CRecordPreviewWnd {
    Q_OBJECT

public:
    static constexpr int kControlId = 10000;

    explicit CDrawingPreviewWnd(QWidget* parent = nullptr);

    // -1 shows nothing.
    void SetDrawing(RecordId id) { SetIds({id}); }
    void SetDrawings(const std::vector<RecordId>& ids) { SetIds(ids); }

protected:
    QImage RenderImage(int width, int height) override;
};
