/*
 * Looks up, once at construction, the part layout and drawing behind a picked feature, and then
 * maps world points into that feature's coordinates through the view.
 */
#include "commands/modify/PickedFeatureSpace.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/view/Draw2dView.h"

namespace QK2Command {

PickedFeatureSpace::PickedFeatureSpace(const Draw2dDocument& document, const Draw2dView* view,
                                       const FeatureLayout& picked)
    : m_view(view) {
    m_layout = view != nullptr ? view->GetPartLayoutByID(picked.GetLayoutID()) : nullptr;
    // A layout found in the view decides the drawing; without one, the parent of the picked record
    // is used.
    m_drawing = m_layout != nullptr ? document.ChangeDrawingFeature(m_layout->GetDrawingID())
                                    : document.GetParentDrawingFeature(picked.GetRecordID());
}

TqGePnt2d PickedFeatureSpace::ToLocal(const TqGePnt2d& world) const {
    // Starting from the world point means the input comes back unchanged when there is no layout.
    TqGePnt2d local = world;
    if (m_view != nullptr && m_layout != nullptr) {
        m_view->ConvertPointWorldToLocal(m_drawing, m_layout, world, local);
    }
    return local;
}

TqArrayOfGePnt2d PickedFeatureSpace::ToLocal(const TqArrayOfGePnt2d& world) const {
    TqArrayOfGePnt2d local;
    for (int i = 0; i < world.Length(); ++i) {
        local.Add(ToLocal(world.GetAt(i)));
    }
    return local;
}

}  // namespace QK2Command
