#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class PartDrawingLayout;

namespace QK2Command {

// The coordinates of a picked feature: the drawing it lives in and the part
// layout it was picked through, so that world points of a step can be
// turned into the feature's own coordinates and its copies go beside it.
class PickedFeatureSpace {
public:
    PickedFeatureSpace(const Draw2dDocument& document, const Draw2dView* view,
                       const FeatureLayout& picked);

    // Null when the document no longer knows the feature's drawing.
    DrawingFeatureBase* GetDrawing() const { return m_drawing; }
    // The world point in the feature's coordinates; unchanged when the
    // feature was picked in the view's own drawing.
    TqGePnt2d ToLocal(const TqGePnt2d& world) const;
    TqArrayOfGePnt2d ToLocal(const TqArrayOfGePnt2d& world) const;

private:
    const Draw2dView* m_view = nullptr;
    const PartDrawingLayout* m_layout = nullptr;
    DrawingFeatureBase* m_drawing = nullptr;
};

}  // namespace QK2Command
