#include "core/vivoru/selection/FeatureSelector.h"

#include "core/vivoru/features/Polyline2dFeature.h"

#include <algorithm>
#include <stdexcept>

const FeatureLayout& FeatureSelector::GetSelectedFeatureLayout(int index) const {
    if (index < 0 || index >= GetSelectedCount()) {
        throw std::out_of_range("FeatureSelector: selected object index out of range");
    }
    return m_selected[static_cast<std::size_t>(index)];
}

namespace {

double SegmentDistance(const TqGePnt2d& point, const TqGePnt2d& a, const TqGePnt2d& b) {
    const double dx = b.X() - a.X();
    const double dy = b.Y() - a.Y();
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSquared > 0.0) {
        t = std::clamp(((point.X() - a.X()) * dx + (point.Y() - a.Y()) * dy) / lengthSquared, 0.0,
                       1.0);
    }
    return point.Distance(TqGePnt2d(a.X() + t * dx, a.Y() + t * dy));
}

}  // namespace

int FeatureSelector::PolylineSelectIndex(const Polyline2dFeature& polyline, const TqGePnt2d& point,
                                         double tolerance) {
    const TqArrayOfGePnt2d& points = polyline.GetPointArray();
    int best = -1;
    double bestDistance = tolerance;
    for (int i = 1; i < points.Length(); ++i) {
        const double distance = SegmentDistance(point, points[i - 1], points[i]);
        if (distance <= tolerance && (best < 0 || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
