#include "properties/DrawingFeatureProperty.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"

namespace QK2Command {

DrawingFeatureProperty::DrawingFeatureProperty() : FeaturePropertyBase(kKindDrawing) {}

DrawingFeatureProperty::DrawingFeatureProperty(Draw2dDocument* document,
                                               const DrawingFeatureBase* drawing,
                                               const PartDrawingLayout* layout)
    : FeaturePropertyBase(kKindDrawing),
      m_document(document),
      m_drawingId(drawing != nullptr ? drawing->GetDrawingID() : kNoRecord),
      m_layoutId(layout != nullptr ? layout->GetLayoutID() : kNoRecord) {}

DrawingFeatureProperty::~DrawingFeatureProperty() = default;

DrawingFeatureBase* DrawingFeatureProperty::GetDrawing() const {
    // Id 0 is no record; the document refuses it.
    return m_document != nullptr && m_drawingId > 0 ? m_document->ChangeDrawingFeature(m_drawingId)
                                                    : nullptr;
}

const PartDrawingLayout* DrawingFeatureProperty::GetLayout() const {
    if (m_document == nullptr || m_layoutId <= 0 || GetDrawing() == nullptr) {
        return nullptr;
    }
    const PartDrawingLayout* layout = m_document->GetPartLayoutByID(m_layoutId);
    return layout != nullptr && layout->GetDrawingID() == m_drawingId ? layout : nullptr;
}

bool DrawingFeatureProperty::IsSameTarget(const FeaturePropertyBase* other) const {
    const auto* drawing = dynamic_cast<const DrawingFeatureProperty*>(other);
    return drawing != nullptr && drawing->m_document == m_document &&
           drawing->m_drawingId == m_drawingId && drawing->m_layoutId == m_layoutId;
}

void DrawingFeatureProperty::Copy(const FeaturePropertyBase* other) {
    if (other == nullptr || other == this) {
        return;
    }
    FeaturePropertyBase::Copy(other);
    if (const auto* drawing = dynamic_cast<const DrawingFeatureProperty*>(other)) {
        m_document = drawing->m_document;
        m_drawingId = drawing->m_drawingId;
        m_layoutId = drawing->m_layoutId;
    }
}

std::unique_ptr<FeaturePropertyBase> DrawingFeatureProperty::Clone() const {
    auto clone = std::make_unique<DrawingFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
