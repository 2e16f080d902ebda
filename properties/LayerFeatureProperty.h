#pragma once

#include "core/vivoru/model/ViVoruTypes.h"
#include "properties/FeaturePropertyBase.h"

class Draw2dDocument;
class LayerFeatureTable;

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

    // Property ids of the rows.
    static constexpr std::uint16_t kIdLayerName = 89;
    static constexpr std::uint16_t kIdGroupName = 90;
    static constexpr std::uint16_t kIdState = 91;
    static constexpr std::uint16_t kIdColor = 92;
    static constexpr std::uint16_t kIdLineType = 93;
    static constexpr std::uint16_t kIdLineWidth = 94;
    static constexpr std::uint16_t kIdHide = 95;
    static constexpr std::uint16_t kIdPrintable = 96;
    static constexpr std::uint16_t kIdDisplayOrder = 97;

    // False for every row once the layer is gone; a group has its values
    // rows only while it holds layers, and shows no choice where its
    // members differ.
    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    // Another layer adapter of the same layer id.
    bool IsSameTarget(const FeaturePropertyBase* other) const override;
    // Also the layer id and the document when other is a layer adapter.
    void Copy(const FeaturePropertyBase* other) override;
    void BuildPropertyIdList() override;
    // Through the document's layer setters, each its own undo record.
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    int GetUpdateAction(const NotifyInfoBase* info) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

private:
    const LayerFeatureTable* GetTable() const;
    bool IsGroupWithLayers() const;

    RecordId m_layerId = kNoRecord;
    Draw2dDocument* m_document = nullptr;
};

}  // namespace QK2Command
