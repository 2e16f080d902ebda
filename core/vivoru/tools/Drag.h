#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <memory>
#include <vector>

class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class Feature2dBase;
class PartDrawingLayout;

// The features a move, copy, paste or placement drags along with the cursor:
// registered with the drawing and layout they are seen through, then drawn
// into the view's overlay scaled about the origin, turned and moved from the
// origin to the cursor. Above kMaxDrawnFeatures only their boxes are drawn,
// so a drag of a large selection keeps up with the mouse.
class VIVORU_API Drag {
public:
    static constexpr int kMaxDrawnFeatures = 5000;

    Drag();
    ~Drag();
    Drag(const Drag&) = delete;
    Drag& operator=(const Drag&) = delete;

    // World coordinates.
    void SetOrigin(const TqGePnt2d& origin) { m_origin = origin; }
    const TqGePnt2d& GetOrigin() const { return m_origin; }
    void SetScale(double scaleX, double scaleY);
    // Degrees, added to the angle DrawDrag is given.
    void SetAngle(double degrees) { m_angle = degrees; }

    // A record of the document DrawDrag is given, read when it is drawn.
    void AddFeature(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout,
                    RecordId recordId);
    // A feature of the drawing's local coordinates: copied, or taken over.
    void AddFeature(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout,
                    const Feature2dBase& feature);
    void AddFeature(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout,
                    std::unique_ptr<Feature2dBase> feature);
    // Forgets the features and resets origin, scale and angle.
    void ClearDragData();
    // Forgets the features only.
    void ClearFeature();
    bool IsEmptyDragData() const;
    int GetFeatureCount() const;

    // Draws the features moved so that the origin lies at point (world),
    // turned by degrees (plus SetAngle's) about it. Inside an overlay session
    // already open the drawing joins it, else one of temporary features is
    // opened and closed. The number of features drawn.
    int DrawDrag(const Draw2dDocument* document, Draw2dView* view, const TqGePnt2d& point,
                 double degrees);

private:
    struct Entry;

    TqGePnt2d m_origin;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_angle = 0.0;
    std::vector<Entry> m_entries;
};
