/*
 * Computes the crossings of a feature's curve with a segment once, in the constructor, and keeps
 * the points for the getters to read.
 */
#include "core/vivoru/edit/IntersectFeature.h"

#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <stdexcept>

IntersectFeature::IntersectFeature(const Feature2dBase* feature, const TqGePnt2d& segmentStart,
                                   const TqGePnt2d& segmentEnd) {
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(feature);
    const TqGeLineSeg2d segment(segmentStart, segmentEnd);
    // Returning here leaves m_points empty, so the count is 0 and no error is raised.
    if (curve == nullptr || !segment.IsDone()) {
        return;
    }
    const TqInterCurveCurve2d intersection(*curve, segment);
    for (int i = 0; i < intersection.NbPoints(); ++i) {
        m_points.push_back(intersection.GetPoint(i));
    }
}

const TqGePnt2d& IntersectFeature::GetIntersectionPoint(int index) const {
    // Checked before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= GetIntersectionPointsCount()) {
        throw std::out_of_range("IntersectFeature: intersection index");
    }
    return m_points[static_cast<size_t>(index)];
}
