/*
 * Renders one picture from the layers behind the selected ids, as they appear in the chosen
 * drawing.
 */
#include "panels/CLayerPreviewWnd.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/view/DrawingManager.h"

CLayerPreviewWnd::CLayerPreviewWnd(QWidget* parent) : CRecordPreviewWnd(parent) {}

void CLayerPreviewWnd::SetDrawingId(RecordId id) {
    m_drawingId = id;
    // The drawing id goes into the rendered image, so the present picture is out of date.
    Invalidate();
}

QImage CLayerPreviewWnd::RenderImage(int width, int height) {
    std::vector<RecordId> ids;
    const LayerFeatureTable* table = m_document->GetLayerTable();
    for (const RecordId id : GetIds()) {
        // A group is replaced by the layers the table lists for it, appended to those already
        // collected; a layer stands for itself.
        if (table->IsGroup(id)) {
            table->GetChildLayerList(id, ids, 1, 0);
        } else {
            ids.push_back(id);
        }
    }
    return DrawingManager::CreateLayerFeatureImage(*m_document, ids, GetImageMode(), m_drawingId,
                                                   width, height, GetBackColor(), 0);
}
