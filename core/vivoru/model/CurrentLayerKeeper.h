#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

class Draw2dDocument;

// Keeps the current layer on view through a change that may hide layers or
// take them off the display (a group's hide or state, a change of many
// layers), so the user never draws onto a layer he cannot see. Made before
// the change, inside the same undo operation; Restore then gives the current
// layer back the hidden flag and the state the change took from it.
class VIVORU_API CurrentLayerKeeper {
public:
    explicit CurrentLayerKeeper(Draw2dDocument& document);

    // Whether the current layer is id or lies at any depth below the group id.
    static bool IsOrHoldsCurrentLayer(const Draw2dDocument& document, RecordId id);

    // True when the change had hidden the current layer or taken it off the
    // display and it was put back.
    bool Restore(int notify = 1);

private:
    Draw2dDocument& m_document;
    RecordId m_layerId = kNoRecord;
    bool m_hidden = false;
    int m_state = -1;
};
