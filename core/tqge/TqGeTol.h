/*
 * Bundles separate limits for point distance, angle and curve parameter, so that a comparison
 * takes one argument; a default object carries the library-wide constants.
 */
#pragma once

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeExport.h"

// The tolerances of entity comparisons and curve algorithms.
class TQGE_API TqGeTol {
public:
    constexpr TqGeTol() = default;
    // The parameter tolerance keeps its default here; use SetParamTol to change it.
    constexpr TqGeTol(double pointTolerance, double angleTolerance)
        : m_point(pointTolerance), m_angle(angleTolerance) {}

    constexpr double GetPointTol() const { return m_point; }
    // Radians.
    constexpr double GetAngleTol() const { return m_angle; }
    constexpr double GetParamTol() const { return m_param; }
    // Stored as given: a negative value makes even identical points compare unequal.
    constexpr void SetPointTol(double tolerance) { m_point = tolerance; }
    constexpr void SetAngleTol(double tolerance) { m_angle = tolerance; }
    constexpr void SetParamTol(double tolerance) { m_param = tolerance; }

private:
    double m_point = TqGe::kPointTol;
    double m_angle = TqGe::kAngleTol;
    double m_param = TqGe::kParamTol;
};
