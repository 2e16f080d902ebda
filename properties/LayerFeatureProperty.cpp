#include "properties/LayerFeatureProperty.h"

namespace QK2Command {

LayerFeatureProperty::LayerFeatureProperty() : FeaturePropertyBase(kKindLayer) {}

LayerFeatureProperty::LayerFeatureProperty(Draw2dDocument* document, RecordId layerId)
    : FeaturePropertyBase(kKindLayer), m_layerId(layerId), m_document(document) {}

LayerFeatureProperty::~LayerFeatureProperty() = default;

bool LayerFeatureProperty::IsSameTarget(const FeaturePropertyBase* other) const {
    const auto* layer = dynamic_cast<const LayerFeatureProperty*>(other);
    return layer != nullptr && layer->m_layerId == m_layerId;
}

void LayerFeatureProperty::Copy(const FeaturePropertyBase* other) {
    if (other == nullptr || other == this) {
        return;
    }
    FeaturePropertyBase::Copy(other);
    if (const auto* layer = dynamic_cast<const LayerFeatureProperty*>(other)) {
        m_layerId = layer->m_layerId;
        m_document = layer->m_document;
    }
}

std::unique_ptr<FeaturePropertyBase> LayerFeatureProperty::Clone() const {
    auto clone = std::make_unique<LayerFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
