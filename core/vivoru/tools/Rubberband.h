#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class Feature2dBase;
class PartDrawingLayout;

// Draws a command's preview into a view's overlay: features as they will be
// made, and lines in a colour of their own. Inside an overlay session that is
// already open (the command manager opens one around every preview) the
// primitives join it; otherwise BeginDraw opens a session of temporary
// features and EndDraw closes it.
class VIVORU_API Rubberband {
public:
    Rubberband() = default;
    ~Rubberband();
    Rubberband(const Rubberband&) = delete;
    Rubberband& operator=(const Rubberband&) = delete;

    // False without a view or a document, or when the view has nothing to
    // draw on.
    bool BeginDraw(Draw2dView* view, Draw2dDocument* document);
    // A feature of drawing in its local coordinates, shown through layout,
    // in its own style; width above 0 draws it that many pixels wide. 1
    // when drawn.
    int DrawFeature(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout,
                    const Feature2dBase& feature, double width);
    // World coordinates, one pixel wide in the colour (COLORREF).
    int DrawLine(const TqGePnt2d& from, const TqGePnt2d& to, ColorRef color);
    int DrawPolyline(const TqArrayOfGePnt2d& points, ColorRef color);
    void EndDraw();

private:
    Draw2dView* m_view = nullptr;
    Draw2dDocument* m_document = nullptr;
    bool m_ownSession = false;
};
