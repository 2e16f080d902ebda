/*
 * Builds the drawable parts of a leader line from its chain of points, and offers the operations
 * an owner needs on such a list of parts. MergePoints cleans a chain first, AddLeadParts and
 * AddMarkers then append parts to a list the caller owns, and ResolveParts, GetPartsBox or
 * HitParts use that list. Nothing is kept between calls.
 */
#include "core/vivoru/features/LeadLine.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"

namespace LeadLine {

bool MergePoints(const TqArrayOfGePnt2d& points, TqArrayOfGePnt2d& merged) {
    TqArrayOfGePnt2d result;
    for (const TqGePnt2d& point : points) {
        if (!point.IsFinite()) {
            return false;
        }
        // Compares with the last point kept, not the last one read, so tiny steps cannot pile up
        // unseen: x = 0, 0.6e-7, 1.2e-7 keeps the first and third. A point that returns later in
        // the chain stays, so A, B, A gives three points.
        if (result.IsEmpty() || !result.Last().IsEqual(point, TqGe::kPointTol)) {
            result.Add(point);
        }
    }
    // Assigned only once the whole chain has passed, which leaves the output untouched on failure.
    merged = result;
    return true;
}

int CountDistinctPoints(const TqArrayOfGePnt2d& points) {
    TqArrayOfGePnt2d merged;
    return MergePoints(points, merged) ? merged.Length() : 0;
}

void TakeNumbers(Feature2dBase& part, const Feature2dBase& numbers) {
    part.CopyBase(&numbers);
    // Reset after CopyBase, so the part never carries the owner's record or feature number.
    part.SetRecordID(kNoRecord);
    part.SetFeatureNo(-1);
}

void AddLeadParts(const TqArrayOfGePnt2d& points, int arrowType, double arrowSize,
                  const Feature2dBase& numbers, Parts& parts) {
    if (points.Length() < 2) {
        return;
    }
    TqArrayOfGePnt2d line = points;
    const TqGeXY first = points[1].XY() - points[0].XY();
    if (arrowType != 0 && first.Modulus() > TqGe::kPointTol) {
        auto arrow = std::make_unique<Arrow2dFeature>();
        TakeNumbers(*arrow, numbers);
        arrow->SetPoint(points[0]);
        arrow->SetDirection(first.X(), first.Y());
        arrow->SetArrowType(arrowType);
        arrow->SetSize(arrowSize);
        const double shaft = Arrow2dFeature::GetShaftEndDistance(arrowType, arrowSize);
        // The line is cut back only when some of the first segment remains beyond the shaft. With
        // a shaft of 3, a segment of 10 starts at the shaft end, while one of 2 starts at
        // points[0].
        if (shaft > 0.0 && shaft < first.Modulus() - TqGe::kPointTol) {
            line.SetAt(0, arrow->GetShaftEndPoint());
        }
        parts.push_back(std::move(arrow));
    }
    if (line.Length() == 2) {
        auto segment = std::make_unique<Line2dFeature>();
        TakeNumbers(*segment, numbers);
        // Ends that the line refuses drop only the line; an arrow already added stays.
        if (segment->SetPoint(line[0], line[1]) == 1) {
            parts.push_back(std::move(segment));
        }
        return;
    }
    auto polyline = std::make_unique<Polyline2dFeature>();
    TakeNumbers(*polyline, numbers);
    if (polyline->SetPointArray(line) == 1) {
        parts.push_back(std::move(polyline));
    }
}

void AddMarkers(const TqArrayOfGePnt2d& points, const Feature2dBase& numbers, Parts& parts) {
    for (const TqGePnt2d& point : points) {
        auto marker = std::make_unique<PointMarker2dFeature>(point);
        TakeNumbers(*marker, numbers);
        marker->SetVirtual(true);
        parts.push_back(std::move(marker));
    }
}

bool ResolveParts(Parts parts, FeatureType parentKind, ResolvedFeature2dList& members) {
    if (parts.empty()) {
        return false;
    }
    for (auto& part : parts) {
        members.AddFeature(std::move(part), parentKind);
    }
    return true;
}

bool GetPartsBox(const Parts& parts, TqGeBndBox2d& box) {
    box.SetVoid();
    bool any = false;
    for (const auto& part : parts) {
        TqGeBndBox2d piece;
        if (part->GetBox(piece) && !piece.IsVoid()) {
            box.Add(piece);
            any = true;
        }
    }
    return any;
}

double HitParts(const Parts& parts, const TqGePnt2d& point, double tolerance) {
    // -1 means no hit so far, so the first distance of 0 or more replaces it.
    double best = -1.0;
    for (const auto& part : parts) {
        const double distance = part->HitTest(point, tolerance);
        if (distance >= 0.0 && (best < 0.0 || distance < best)) {
            best = distance;
        }
    }
    return best;
}

}  // namespace LeadLine
