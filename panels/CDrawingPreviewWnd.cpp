#include "panels/CDrawingPreviewWnd.h"

#include "core/vivoru/view/DrawingManager.h"

CDrawingPreviewWnd::CDrawingPreviewWnd(QWidget* parent) : CRecordPreviewWnd(parent) {}

QImage CDrawingPreviewWnd::RenderImage(int width, int height) {
    // The image maker gives nothing when any id is no drawing (such as -1).
    return DrawingManager::CreateDrawingFeatureImage(*m_document, GetIds(), GetImageMode(), width,
                                                     height, GetBackColor(), 0);
}
