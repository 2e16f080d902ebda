/*
 * Turns the state bits of one layer record into the 0 to 3 state value and back, and guards access
 * to the child list by index. The mixed mark is kept beside the bits, not in them, and overrides
 * them when the value is read.
 */
#include "core/vivoru/tables/LayerFeature.h"

#include <stdexcept>

LayerFeature::LayerFeature(RecordId id, const QString& name, RecordId parentId, bool isGroup)
    : m_layerId(id), m_parentId(parentId), m_isGroup(isGroup), m_name(name) {}

int LayerFeature::GetLayerState() const {
    if (m_mixedState) {
        return kStateMixedValue;
    }
    // Displayed is tested first, so bits with editable set but displayed clear, such as 0x0D, give
    // 2.
    if ((m_stateFlags & kStateDisplayed) == 0) {
        return kStateNotDisplayedValue;
    }
    return (m_stateFlags & kStateEditable) != 0 ? kStateEditableValue : kStateDisplayOnlyValue;
}

int LayerFeature::SetLayerState(int state) {
    switch (state) {
        case kStateEditableValue:
            m_stateFlags |= kStateDisplayed | kStateEditable;
            break;
        case kStateDisplayOnlyValue:
            m_stateFlags = (m_stateFlags | kStateDisplayed) & ~kStateEditable;
            break;
        case kStateNotDisplayedValue:
            m_stateFlags &= ~(kStateDisplayed | kStateEditable);
            break;
        case kStateMixedValue:
            m_mixedState = true;
            // Returning here skips the reset below; setting 0, 1 or 2 later clears the mark.
            return 1;
        default:
            return 0;
    }
    m_mixedState = false;
    return 1;
}

RecordId LayerFeature::GetChildLayerID(int index) const {
    if (index < 0 || index >= GetChildLayerCount()) {
        throw std::out_of_range("LayerFeature::GetChildLayerID: index out of range");
    }
    return m_children[static_cast<std::size_t>(index)];
}

void LayerFeature::SetStateBit(int bit, bool on) {
    if (on) {
        m_stateFlags |= bit;
    } else {
        m_stateFlags &= ~bit;
    }
}
