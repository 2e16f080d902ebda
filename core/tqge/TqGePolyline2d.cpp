#include "core/tqge/TqGePolyline2d.h"

#include <cmath>

#include "core/tqge/TqGe.h"

#include <algorithm>

TqGePolyline2d::TqGePolyline2d(const TqArrayOfGePnt2d& points) {
    SetPoints(points);
}

void TqGePolyline2d::SetPoints(const TqArrayOfGePnt2d& points) {
    m_points = points;
    // A closed chain keeps its closing vertex: the parameter range must run
    // all the way round.
    m_points.Compress(TqGe::kPointTol, 0);

    const std::vector<TqGePnt2d>& vertices = m_points.Points();
    m_parameters.clear();
    m_parameters.reserve(vertices.size());
    double length = 0.0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (i > 0) {
            length += vertices[i].Distance(vertices[i - 1]);
        }
        m_parameters.push_back(length);
    }
    // A non-finite vertex or an overflowing length leaves no ordered
    // parameters to search: such a chain is not done.
    if (!std::isfinite(length)) {
        m_points.Clear();
        m_parameters.clear();
    }
}

std::unique_ptr<TqGeEntity2d> TqGePolyline2d::Copy() const {
    return std::make_unique<TqGePolyline2d>(*this);
}

bool TqGePolyline2d::IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance) const {
    if (other.GetEntityType() != kTqGePolyline) {
        return false;
    }
    const auto& polyline = static_cast<const TqGePolyline2d&>(other);
    return m_points.IsEqual(polyline.m_points, tolerance.GetPointTol());
}

TqGeBndBox2d TqGePolyline2d::GetBox() const {
    TqGeBndBox2d box;
    if (!IsDone()) {
        return box;
    }
    for (const TqGePnt2d& vertex : m_points) {
        box.Add(vertex);
    }
    return box;
}

double TqGePolyline2d::LastParameter() const {
    return IsDone() ? m_parameters.back() : 0.0;
}

int TqGePolyline2d::SegmentAt(double parameter) const {
    const auto after = std::upper_bound(m_parameters.begin(), m_parameters.end(), parameter);
    const int index = static_cast<int>(after - m_parameters.begin()) - 1;
    return std::clamp(index, 0, m_points.Length() - 2);
}

TqGePnt2d TqGePolyline2d::Value(double parameter) const {
    if (!IsDone()) {
        return TqGePnt2d();
    }
    const int segment = SegmentAt(parameter);
    const std::vector<TqGePnt2d>& vertices = m_points.Points();
    const TqGePnt2d& start = vertices[static_cast<size_t>(segment)];
    const TqGePnt2d& end = vertices[static_cast<size_t>(segment) + 1];
    const double startParameter = m_parameters[static_cast<size_t>(segment)];
    const double endParameter = m_parameters[static_cast<size_t>(segment) + 1];
    const TqGeVec2d chord = end - start;
    // Merged vertices keep every segment longer than kPointTol.
    const double length = chord.Magnitude();

    // Beyond the ends the first and last segments continue as lines; measuring
    // from the nearer vertex makes every vertex parameter land on its vertex exactly.
    if (parameter <= startParameter) {
        return start + chord * ((parameter - startParameter) / length);
    }
    if (parameter >= endParameter) {
        return end + chord * ((parameter - endParameter) / length);
    }
    const double fraction = (parameter - startParameter) / (endParameter - startParameter);
    if (fraction <= 0.5) {
        return start + chord * fraction;
    }
    return end - chord * (1.0 - fraction);
}

TqGeVec2d TqGePolyline2d::D1(double parameter) const {
    if (!IsDone()) {
        return TqGeVec2d();
    }
    const int segment = SegmentAt(parameter);
    const TqGeVec2d chord(m_points[segment], m_points[segment + 1]);
    return chord * (1.0 / chord.Magnitude());
}
