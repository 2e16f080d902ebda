#include "core/vivoru/view/Draw2dView.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"

int Draw2dView::IsPaperView() const {
    return m_drawing != nullptr && m_drawing->IsPaperFeature() ? 1 : 0;
}

int Draw2dView::IsPartView() const {
    return m_drawing != nullptr && m_drawing->IsPartFeature() ? 1 : 0;
}

int Draw2dView::IsDrawComponentView() const {
    return m_drawing != nullptr && m_drawing->IsDrawComponentDefine() ? 1 : 0;
}

TqGePnt2d Draw2dView::ConvertPointClientToWorld(const QPoint& client, int centre) const {
    const double offset = centre != 0 ? 0.5 : 0.0;
    return m_transform.ConvertPointClientToWorld(QPointF(client.x() + offset, client.y() + offset));
}

const PartDrawingLayout* Draw2dView::GetPartLayoutByID(RecordId layoutId) const {
    if (m_drawing == nullptr || !m_drawing->IsPaperFeature()) {
        return nullptr;
    }
    return m_drawing->GetPartLayoutByID(layoutId);
}

std::vector<Draw2dView::ShownDrawing> Draw2dView::GetShownDrawings() const {
    std::vector<ShownDrawing> shown;
    if (m_drawing == nullptr) {
        return shown;
    }
    if (!m_drawing->IsPaperFeature()) {
        shown.push_back({m_drawing, nullptr, kNoRecord});
        return shown;
    }
    const RecordId self = m_drawing->GetSelfPartLayoutID();
    for (const RecordId layoutId : m_drawing->GetPartLayoutOrderList()) {
        const PartDrawingLayout* layout = m_drawing->GetPartLayoutByID(layoutId);
        if (layout == nullptr || layoutId == self) {
            continue;
        }
        const DrawingFeatureBase* part =
            m_document != nullptr ? m_document->ChangeDrawingFeature(layout->GetDrawingID())
                                  : nullptr;
        if (part != nullptr) {
            shown.push_back({part, layout, layoutId});
        }
    }
    shown.push_back({m_drawing, m_drawing->GetPartLayoutByID(self), self});
    return shown;
}
