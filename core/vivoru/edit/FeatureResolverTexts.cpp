/*
 * Hands the plainer parts of arrows, leads and balloons to a receiver callback. Leads and balloons
 * supply their own parts, while an arrow can go two ways: ResolveTextFamily passes it on whole,
 * and ResolveArrowFeature splits its outlines into polylines, lines, circles and arcs. Either way
 * the answer is 1 only when there was something to deliver and the receiver accepted all of it.
 */
#include "core/vivoru/edit/FeatureResolver.h"

#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"

#include <memory>
#include <vector>

namespace {

using Parts = std::vector<std::unique_ptr<Feature2dBase>>;

// An empty list counts as failure, so a caller can tell that nothing was drawn. The receiver gets
// bare pointers into the list; for arrow parts that list is a temporary, gone once the resolve
// call returns.
int Deliver(const DrawingFeatureBase* drawing, const Parts& parts,
            FeatureResolver::ResolveReceiver receiver, void* userData) {
    if (parts.empty()) {
        return 0;
    }
    for (const auto& part : parts) {
        if (receiver(drawing, part.get(), userData) == 0) {
            return 0;
        }
    }
    return 1;
}

// A part of the arrow with its base values (numbers and layer), no record
// and no attributes: those belong to the whole.
void AddPart(std::unique_ptr<Feature2dBase> part, const Arrow2dFeature& arrow, Parts& parts) {
    // CopyBase has to come first: the resets below overwrite what it may have brought over from
    // the arrow.
    part->CopyBase(&arrow);
    part->SetRecordID(kNoRecord);
    part->SetFeatureNo(-1);
    part->ClearAttribute();
    parts.push_back(std::move(part));
}

// A shape whose setter refuses its values is left out and the others still go through. If none is
// left, Deliver answers 0.
Parts ArrowParts(const Arrow2dFeature& arrow) {
    Parts parts;
    for (const Arrow2dFeature::Outline& outline : arrow.GetOutlines()) {
        switch (outline.kind) {
            case Arrow2dFeature::Outline::kPolyline:
                // A closed outline stays one polyline, so its points remain together as a single
                // shape.
                if (outline.IsClosed()) {
                    auto polyline = std::make_unique<Polyline2dFeature>();
                    if (polyline->SetPointArray(outline.points) == 1) {
                        AddPart(std::move(polyline), arrow, parts);
                    }
                } else {
                    // Open heads (the two sides, the tick) are single strokes.
                    for (int i = 0; i + 1 < outline.points.Length(); ++i) {
                        // Three points give two lines, 0 to 1 and 1 to 2; fewer than two points
                        // give none.
                        auto line = std::make_unique<Line2dFeature>();
                        if (line->SetPoint(outline.points[i], outline.points[i + 1]) == 1) {
                            AddPart(std::move(line), arrow, parts);
                        }
                    }
                }
                break;
            case Arrow2dFeature::Outline::kCircle: {
                auto circle = std::make_unique<Circle2dFeature>();
                if (circle->SetCenterPoint(outline.center) == 1 &&
                    circle->SetRadius(outline.radius) == 1) {
                    AddPart(std::move(circle), arrow, parts);
                }
                break;
            }
            case Arrow2dFeature::Outline::kArc: {
                auto arc = std::make_unique<Arc2dFeature>();
                if (arc->SetCenterPoint(outline.center) == 1 &&
                    arc->SetRadius(outline.radius) == 1 &&
                    arc->SetAngle(outline.startDegrees, outline.endDegrees) == 1) {
                    AddPart(std::move(arc), arrow, parts);
                }
                break;
            }
        }
    }
    return parts;
}

}  // namespace

int FeatureResolver::ResolveTextFamily(const DrawingFeatureBase* drawing,
                                       const Feature2dBase& feature, ResolveReceiver receiver,
                                       void* userData) {
    switch (feature.GetFeatureType()) {
        case kFeatureArrow:
            // The receiver gets the caller's own arrow, not a copy, and any nonzero answer is
            // turned into 1.
            return receiver(drawing, &feature, userData) == 0 ? 0 : 1;
        case kFeatureLead:
            return Deliver(drawing, static_cast<const Lead2dFeature&>(feature).GetParts(), receiver,
                           userData);
        case kFeatureBalloon:
            return Deliver(drawing, static_cast<const Balloon2dFeature&>(feature).GetParts(),
                           receiver, userData);
        default:
            // A text is drawn as it is: there is nothing plainer to give.
            return 0;
    }
}

// Unlike ResolveTextFamily, this never passes on the arrow itself, only newly made parts without a
// record or attributes.
int FeatureResolver::ResolveArrowFeature(const DrawingFeatureBase* drawing,
                                         const Arrow2dFeature* arrow, ResolveReceiver receiver,
                                         void* userData) {
    if (arrow == nullptr || receiver == nullptr) {
        return 0;
    }
    return Deliver(drawing, ArrowParts(*arrow), receiver, userData);
}
