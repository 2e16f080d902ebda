/*
 * Represents a position as one coordinate pair and keeps points and vectors apart by type:
 * subtracting two points yields a vector, and adding a vector to a point yields a point. Simple
 * arithmetic is inline and mostly constexpr, while rotation, scaling, reflection and transforms
 * are defined in the source file. Methods such as Rotate change the point itself; forms such as
 * Rotated return a changed copy.
 */
#pragma once

#include "core/tqge/TqGeExport.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/tqge/TqGeXY.h"

class TqGeDir2d;
class TqGeGTrsf2d;

// A point; default construction gives the origin. Angles in radians.
class TQGE_API TqGePnt2d {
public:
    constexpr TqGePnt2d() = default;
    constexpr TqGePnt2d(double x, double y) : m_xy(x, y) {}
    // Explicit, so a raw coordinate pair does not silently become a point.
    constexpr explicit TqGePnt2d(const TqGeXY& xy) : m_xy(xy) {}

    // Defined in the source file: the class is still incomplete here, so this cannot be a
    // constexpr member.
    static const TqGePnt2d kOrigin;

    constexpr double X() const { return m_xy.X(); }
    constexpr double Y() const { return m_xy.Y(); }
    constexpr void SetX(double x) { m_xy.SetX(x); }
    constexpr void SetY(double y) { m_xy.SetY(y); }
    constexpr void SetCoord(double x, double y) { m_xy.SetCoord(x, y); }
    constexpr void SetCoord(const TqGeXY& xy) { m_xy = xy; }
    constexpr void Set(double x, double y) { m_xy.SetCoord(x, y); }
    constexpr const TqGeXY& XY() const { return m_xy; }
    constexpr void Coord(double& x, double& y) const {
        x = m_xy.X();
        y = m_xy.Y();
    }

    bool IsFinite() const { return m_xy.IsFinite(); }

    // True when the points lie within tolerance of each other.
    bool IsEqual(const TqGePnt2d& other, double tolerance) const {
        return m_xy.IsEqual(other.m_xy, tolerance);
    }
    double Distance(const TqGePnt2d& other) const { return (m_xy - other.m_xy).Modulus(); }
    // Saves the square root when comparing against a squared limit, but differences around 1e200
    // overflow to infinity here and not in Distance.
    constexpr double SquareDistance(const TqGePnt2d& other) const {
        return (m_xy - other.m_xy).SquareModulus();
    }
    // The midpoint.
    constexpr TqGePnt2d CenterPoint(const TqGePnt2d& other) const {
        return TqGePnt2d((m_xy + other.m_xy) * 0.5);
    }
    // Angle of the direction from this point to other, from the X axis, in
    // [0, 2π); 0 when the points coincide.
    double AngleX(const TqGePnt2d& other) const;

    constexpr void Translate(const TqGeVec2d& vector) { m_xy += vector.XY(); }
    constexpr void Translate(const TqGePnt2d& from, const TqGePnt2d& to) {
        // The displacement is computed before the point changes, so from or to may be this very
        // point.
        m_xy += to.m_xy - from.m_xy;
    }
    constexpr TqGePnt2d Translated(const TqGeVec2d& vector) const {
        return TqGePnt2d(m_xy + vector.XY());
    }
    constexpr TqGePnt2d Translated(const TqGePnt2d& from, const TqGePnt2d& to) const {
        return TqGePnt2d(m_xy + (to.m_xy - from.m_xy));
    }
    void Rotate(const TqGePnt2d& centre, double radians);
    TqGePnt2d Rotated(const TqGePnt2d& centre, double radians) const;
    void Scale(const TqGePnt2d& centre, double factor);
    TqGePnt2d Scaled(const TqGePnt2d& centre, double factor) const;
    // Point reflection through centre.
    void Mirror(const TqGePnt2d& centre);
    // Reflection in the line through axisPoint along axisDir.
    void Mirror(const TqGePnt2d& axisPoint, const TqGeDir2d& axisDir);
    void Transform(const TqGeGTrsf2d& transform);
    TqGePnt2d Transformed(const TqGeGTrsf2d& transform) const;

    // The vector runs from other to this point: (3,4) - (1,1) is (2,3).
    constexpr TqGeVec2d operator-(const TqGePnt2d& other) const {
        return TqGeVec2d(m_xy - other.m_xy);
    }
    constexpr TqGePnt2d operator+(const TqGeVec2d& v) const { return Translated(v); }
    constexpr TqGePnt2d operator-(const TqGeVec2d& v) const { return Translated(-v); }
    // Exact comparison without tolerance; a point with a NaN coordinate is unequal even to itself.
    constexpr bool operator==(const TqGePnt2d&) const = default;

private:
    TqGeXY m_xy;
};
