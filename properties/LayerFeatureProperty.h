#pragma once

#include "core/vivoru/model/ViVoruTypes.h"
#include "properties/FeaturePropertyBase.h"

class Draw2dDocument;

namespace QK2Command {

// The adapter of one layer or layer group. It changes the document only
// through the document's layer setters, which keep their own undo records.
class LayerFeatureProperty : public FeaturePropertyBase {
public:
    LayerFeatureProperty();
    LayerFeatureProperty(Draw2dDocument* document, RecordId layerId);
    ~LayerFeatureProperty() override;

    RecordId GetLayerID() const { return m_layerId; }
    Draw2dDocument* GetDocument() const { return m_document; }

    // Another layer adapter of the same layer id.
    bool IsSameTarget(const FeaturePropertyBase* other) const override;
    // Also the layer id and the document when other is a layer adapter.
    void Copy(const FeaturePropertyBase* other) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

private:
    RecordId m_layerId = kNoRecord;
    Draw2dDocument* m_document = nullptr;
};

}  // namespace QK2Command
