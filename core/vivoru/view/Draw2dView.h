#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/view/ViewTransform.h"

#include <memory>
#include <vector>

class Draw2dDocument;
class DrawingFeatureBase;
class Feature2dBase;
class PartDrawingLayout;

// One view of a document's drawing: which drawing it shows, the layout the
// user works through, and the mapping of client pixels to world and local
// coordinates. A paper view shows the paper and its part layouts; a part
// drawing or component view shows that drawing with local = world.
class VIVORU_API Draw2dView {
public:
    // A drawing the view shows and the layout it is shown through (null: the
    // drawing's own coordinates are the world).
    struct ShownDrawing {
        const DrawingFeatureBase* drawing = nullptr;
        const PartDrawingLayout* layout = nullptr;
        RecordId layoutId = kNoRecord;
    };

    Draw2dView() = default;
    Draw2dView(const Draw2dView&) = delete;
    Draw2dView& operator=(const Draw2dView&) = delete;

    void SetDrawDocument(Draw2dDocument* document) { m_document = document; }
    Draw2dDocument* GetDrawDocument() const { return m_document; }
    void SetDrawingFeature(DrawingFeatureBase* drawing) { m_drawing = drawing; }
    DrawingFeatureBase* GetDrawingFeature() const { return m_drawing; }
    void SetActiveLayout(PartDrawingLayout* layout) { m_layout = layout; }
    PartDrawingLayout* GetActiveLayout() const { return m_layout; }

    int IsPaperView() const;
    int IsPartView() const;
    int IsDrawComponentView() const;

    ViewTransform& GetTransform() { return m_transform; }
    const ViewTransform& GetTransform() const { return m_transform; }
    // centre 1 takes the pixel's centre (x + 0.5, y + 0.5), 0 its corner.
    TqGePnt2d ConvertPointClientToWorld(const QPoint& client, int centre = 1) const;
    QPointF ConvertPointWorldToClient(const TqGePnt2d& world) const {
        return m_transform.ConvertPointWorldToClient(world);
    }
    double ConvertLengthClientToWorld(double pixels) const {
        return m_transform.ConvertLengthClientToWorld(pixels);
    }
    double ConvertLengthWorldToClient(double length) const {
        return m_transform.ConvertLengthWorldToClient(length);
    }

    // The layout of that id when this view shows it, else null.
    const PartDrawingLayout* GetPartLayoutByID(RecordId layoutId) const;
    // What the view shows, in drawing order: a paper's part layouts in its
    // layout order, then the paper through its own layout; else the drawing
    // alone.
    std::vector<ShownDrawing> GetShownDrawings() const;

    // What the user can select in this view, in display order: start with
    // previousId -1; the answer is the next record (-1 after the last) and
    // layoutId the layout it is shown through. displayState as in
    // FeatureSelector. A walk lists the view as it was when it started.
    RecordId GetNextSelectableFeatureRecordID(RecordId& layoutId, RecordId previousId,
                                              int displayState) const;

    // A copy of a drawing's feature in world coordinates (through layout,
    // or unchanged without one); sizes 1 also scales marker sizes and other
    // non-geometric sizes by the layout scale. Null when the kind cannot
    // take the layout's map.
    std::unique_ptr<Feature2dBase> ConvertFeatureLocalToWorld(const DrawingFeatureBase* drawing,
                                                              const PartDrawingLayout* layout,
                                                              const Feature2dBase& feature,
                                                              int sizes) const;
    std::unique_ptr<Feature2dBase> ConvertFeatureWorldToLocal(const DrawingFeatureBase* drawing,
                                                              const PartDrawingLayout* layout,
                                                              const Feature2dBase& feature,
                                                              int sizes) const;

private:
    Draw2dDocument* m_document = nullptr;
    DrawingFeatureBase* m_drawing = nullptr;
    PartDrawingLayout* m_layout = nullptr;
    ViewTransform m_transform;
    mutable std::vector<FeatureLayout> m_selectable;
    mutable std::size_t m_selectableNext = 0;
};
