#include "core/vivoru/view/Draw2dView.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/selection/FeatureSelector.h"

#include <algorithm>
#include <cmath>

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

RecordId Draw2dView::GetNextSelectableFeatureRecordID(RecordId& layoutId, RecordId previousId,
                                                      int displayState) const {
    layoutId = kNoRecord;
    if (previousId == kNoRecord) {
        m_selectable.clear();
        m_selectableNext = 0;
        if (m_document != nullptr) {
            FeatureSelector selector(m_document);
            selector.SetDisplayStateSelectable(displayState);
            selector.PickAll(*this);
            m_selectable = selector.GetAllSelectedObjects();
        }
    } else if (m_selectableNext == 0 || m_selectableNext > m_selectable.size() ||
               m_selectable[m_selectableNext - 1].GetRecordID() != previousId) {
        // Not the record this walk returned last: find it.
        const auto it = std::find_if(
            m_selectable.begin(), m_selectable.end(),
            [previousId](const FeatureLayout& entry) { return entry.GetRecordID() == previousId; });
        if (it == m_selectable.end()) {
            return kNoRecord;
        }
        m_selectableNext = static_cast<std::size_t>(it - m_selectable.begin()) + 1;
    }
    if (m_selectableNext >= m_selectable.size()) {
        return kNoRecord;
    }
    const FeatureLayout& next = m_selectable[m_selectableNext++];
    layoutId = next.GetLayoutID();
    return next.GetRecordID();
}

namespace {

std::unique_ptr<Feature2dBase> Mapped(const PartDrawingLayout* layout, const Feature2dBase& feature,
                                      int sizes, bool toWorld) {
    std::unique_ptr<Feature2dBase> copy = feature.Clone();
    if (layout == nullptr || layout->IsTransformIdentity() != 0) {
        return copy;
    }
    const TqGeGTrsf2d& map =
        toWorld ? layout->GetLocalToWorldTransform() : layout->GetWorldToLocalTransform();
    double sizeScale = 1.0;
    if (sizes != 0) {
        double sx = 1.0;
        double sy = 1.0;
        layout->GetScale(sx, sy);
        sizeScale = toWorld ? std::abs(sx) : 1.0 / std::abs(sx);
    }
    return copy->Transform(map, sizeScale) ? std::move(copy) : nullptr;
}

}  // namespace

std::unique_ptr<Feature2dBase> Draw2dView::ConvertFeatureLocalToWorld(
    const DrawingFeatureBase*, const PartDrawingLayout* layout, const Feature2dBase& feature,
    int sizes) const {
    return Mapped(layout, feature, sizes, true);
}

std::unique_ptr<Feature2dBase> Draw2dView::ConvertFeatureWorldToLocal(
    const DrawingFeatureBase*, const PartDrawingLayout* layout, const Feature2dBase& feature,
    int sizes) const {
    return Mapped(layout, feature, sizes, false);
}
