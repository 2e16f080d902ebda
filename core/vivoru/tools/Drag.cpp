/*
 * Keeps a list of features and draws them as a preview at the cursor. An entry either owns a
 * feature or names a record that is looked up at each draw. DrawDrag builds one transform from
 * origin, scale, angle and target point, takes each feature to world coordinates, moves it and
 * draws it, or adds its box to a shared path drawn at the end. The entries stay for the next
 * DrawDrag until they are cleared.
 */
#include "core/vivoru/tools/Drag.h"

#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "core/vivoru/view/RenderStyle.h"

#include <QPainterPath>
#include <QPen>

#include <cmath>

// With feature set, recordId is kNoRecord; with feature null, the record is looked up. drawing and
// layout are not owned and must live as long as the entry is drawn.
struct Drag::Entry {
    const DrawingFeatureBase* drawing = nullptr;
    const PartDrawingLayout* layout = nullptr;
    RecordId recordId = kNoRecord;
    std::unique_ptr<Feature2dBase> feature;
};

// Defined here, like the destructor, because the vector of entries needs Entry to be complete.
Drag::Drag() = default;

Drag::~Drag() = default;

void Drag::SetScale(double scaleX, double scaleY) {
    // A scale that collapses the features or is not finite draws them unscaled.
    const bool usable = std::isfinite(scaleX) && std::isfinite(scaleY) &&
                        std::abs(scaleX) >= TransformFeature::kMinScale &&
                        std::abs(scaleY) >= TransformFeature::kMinScale;
    m_scaleX = usable ? scaleX : 1.0;
    m_scaleY = usable ? scaleY : 1.0;
}

void Drag::AddFeature(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout,
                      RecordId recordId) {
    m_entries.push_back({drawing, layout, recordId, nullptr});
}

void Drag::AddFeature(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout,
                      const Feature2dBase& feature) {
    m_entries.push_back({drawing, layout, kNoRecord, feature.Clone()});
}

void Drag::AddFeature(const DrawingFeatureBase* drawing, const PartDrawingLayout* layout,
                      std::unique_ptr<Feature2dBase> feature) {
    // A null feature would otherwise make an entry that looks like a record without an id.
    if (feature != nullptr) {
        m_entries.push_back({drawing, layout, kNoRecord, std::move(feature)});
    }
}

void Drag::ClearDragData() {
    ClearFeature();
    m_origin = TqGePnt2d();
    m_scaleX = 1.0;
    m_scaleY = 1.0;
    m_angle = 0.0;
}

bool Drag::IsEmptyDragData() const {
    return m_entries.empty();
}

int Drag::GetFeatureCount() const {
    return static_cast<int>(m_entries.size());
}

void Drag::ClearFeature() {
    m_entries.clear();
}

int Drag::DrawDrag(const Draw2dDocument* document, Draw2dView* view, const TqGePnt2d& point,
                   double degrees) {
    if (view == nullptr || m_entries.empty()) {
        return 0;
    }
    TransformFeature transform;
    // Done before a session is opened, so a refused transform leaves nothing to close. The angles
    // add up: 30 from SetAngle and 15 here turn by 45.
    if (transform.SetTransform(m_origin, m_scaleX, m_scaleY, std::abs(m_scaleX), m_angle + degrees,
                               point) == 0) {
        return 0;
    }
    // Only a session opened here is closed here; one the caller opened stays open for its further
    // drawing.
    const bool ownSession = !view->IsOverlaySessionOpen();
    if (ownSession && !view->BeginDrawTemporaryFeature(nullptr)) {
        return 0;
    }
    // 5000 entries are still drawn in full, 5001 as boxes.
    const bool boxesOnly = static_cast<int>(m_entries.size()) > kMaxDrawnFeatures;
    QPainterPath boxes;
    int drawn = 0;
    for (const Entry& entry : m_entries) {
        const Feature2dBase* local =
            entry.feature != nullptr
                ? entry.feature.get()
                : (document != nullptr ? document->GetFeature(entry.recordId) : nullptr);
        // A record that is not found is skipped and not counted.
        if (local == nullptr) {
            continue;
        }
        std::unique_ptr<Feature2dBase> moved;
        if (!boxesOnly) {
            // World coordinates come first, because the origin and point of the transform are
            // world points.
            if (std::unique_ptr<Feature2dBase> world =
                    view->ConvertFeatureLocalToWorld(entry.drawing, entry.layout, *local, 1)) {
                moved = transform.Transformed(*world);
            }
        }
        if (moved != nullptr) {
            view->DrawTemporaryFeature(*moved);
            ++drawn;
            continue;
        }
        // Too many to draw, or a kind that cannot take the map: its box,
        // carried along the same way.
        TqGeBndBox2d box;
        if (!local->GetBox(box) || box.IsVoid()) {
            continue;
        }
        TqGeBndBox2d world;
        view->ConvertBoxLocalToWorld(entry.drawing, entry.layout, box, world);
        const TqGePnt2d low = world.GetMinPoint();
        const TqGePnt2d high = world.GetMaxPoint();
        // All four corners are mapped, so a turned box stays a turned rectangle instead of growing
        // into an upright one.
        const TqGePnt2d corners[] = {low, TqGePnt2d(high.X(), low.Y()), high, TqGePnt2d(low.X(), high.Y())};
        boxes.moveTo(view->ConvertPointWorldToClient(transform.TransformPoint(corners[0])));
        for (int i = 1; i < 4; ++i) {
            boxes.lineTo(view->ConvertPointWorldToClient(transform.TransformPoint(corners[i])));
        }
        boxes.closeSubpath();
        ++drawn;
    }
    if (!boxes.isEmpty()) {
        // The boxes share one path and are drawn in a single call. The cosmetic pen keeps its
        // width under any painter scale.
        QPen pen(ColorRefToQColor(view->GetSelectedFeatureColor()), 1.0);
        pen.setCosmetic(true);
        view->DrawTemporaryPath(boxes, pen, Qt::NoBrush, false);
    }
    if (ownSession) {
        view->EndDrawTemporaryFeature();
    }
    return drawn;
}
