#include "core/vivoru/model/CurrentLayerKeeper.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

CurrentLayerKeeper::CurrentLayerKeeper(Draw2dDocument& document)
    : m_document(document), m_layerId(document.GetCurrentLayerID()) {
    const LayerFeatureTable* table = document.GetLayerTable();
    if (table != nullptr && table->IsExistLayerID(m_layerId)) {
        m_hidden = table->IsLayerHide(m_layerId);
        m_state = table->GetLayerState(m_layerId);
    }
}

bool CurrentLayerKeeper::IsOrHoldsCurrentLayer(const Draw2dDocument& document, RecordId id) {
    const RecordId current = document.GetCurrentLayerID();
    const LayerFeatureTable* table = document.GetLayerTable();
    return current != kNoRecord && table != nullptr &&
           (id == current || (table->IsGroup(id) && table->IsChildLayerFeature(id, current, 1)));
}

bool CurrentLayerKeeper::Restore(int notify) {
    const LayerFeatureTable* table = m_document.GetLayerTable();
    // A change of the current layer itself, or a table without it, leaves
    // nothing to keep.
    if (m_state < 0 || table == nullptr || m_layerId != m_document.GetCurrentLayerID() ||
        !table->IsExistLayerID(m_layerId)) {
        return false;
    }
    bool restored = false;
    if (!m_hidden && table->IsLayerHide(m_layerId)) {
        m_document.SetLayerHide(m_layerId, 0, notify);
        // The groups above it hold a shown layer now: their rows must not
        // read hidden, nor their icons wait for a click to show them.
        RecordId group = m_layerId;
        do {
            group = m_document.GetLayerTable()->GetParentLayerID(group);
            if (m_document.GetLayerTable()->IsLayerHide(group)) {
                m_document.SetLayerOwnHide(group, 0, notify);
            }
        } while (group != LayerFeatureTable::GetRootLayerID());
        restored = true;
    }
    if (m_state != LayerFeature::kStateNotDisplayedValue &&
        m_document.GetLayerTable()->GetLayerState(m_layerId) ==
            LayerFeature::kStateNotDisplayedValue) {
        m_document.SetLayerState(m_layerId, m_state, notify);
        restored = true;
    }
    return restored;
}
