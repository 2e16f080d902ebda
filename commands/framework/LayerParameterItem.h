#pragma once

#include "commands/framework/ParameterItemBase.h"

class Draw2dDocument;

namespace QK2Command {

// A layer of a document.
class LayerParameterItem : public ParameterItemBase {
public:
    LayerParameterItem() : ParameterItemBase(kItemLayer) {}

    bool GetLayerId(int& layerId) const;
    bool SetLayerId(int layerId);
    // Whose layer table the picker lists; not owned.
    Draw2dDocument* GetDocument() const { return m_document; }
    void SetDocument(Draw2dDocument* document) { m_document = document; }
    // Handed to the layer picker.
    std::uint16_t GetLayerPickerFlags() const { return m_layerPickerFlags; }
    void SetLayerPickerFlags(std::uint16_t flags) { m_layerPickerFlags = flags; }

    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    Draw2dDocument* m_document = nullptr;
    int m_layerId = -1;
    std::uint16_t m_layerPickerFlags = 27;
};

}  // namespace QK2Command
