#pragma once

#include "core/tqge/TqGeExport.h"
#include "core/tqge/TqGeXY.h"

class TqGePnt2d;

// A free vector; angles in radians.
class TQGE_API TqGeVec2d {
public:
    constexpr TqGeVec2d() = default;
    constexpr TqGeVec2d(double dx, double dy) : m_xy(dx, dy) {}
    constexpr explicit TqGeVec2d(const TqGeXY& xy) : m_xy(xy) {}
    // From `from` to `to`.
    TqGeVec2d(const TqGePnt2d& from, const TqGePnt2d& to);

    constexpr double X() const { return m_xy.X(); }
    constexpr double Y() const { return m_xy.Y(); }
    constexpr void SetX(double x) { m_xy.SetX(x); }
    constexpr void SetY(double y) { m_xy.SetY(y); }
    constexpr void SetCoord(double x, double y) { m_xy.SetCoord(x, y); }
    constexpr const TqGeXY& XY() const { return m_xy; }

    double Magnitude() const { return m_xy.Modulus(); }
    constexpr double SquareMagnitude() const { return m_xy.SquareModulus(); }
    constexpr double Dot(const TqGeVec2d& other) const { return m_xy.Dot(other.m_xy); }
    constexpr double Crossed(const TqGeVec2d& other) const { return m_xy.Crossed(other.m_xy); }

    // Signed angle from this vector to other, in (-π, π]; throws
    // std::out_of_range when either vector is shorter than TqGe::Resolution().
    double Angle(const TqGeVec2d& other) const;
    // Angle of the vector from the X axis in [0, 2π); 0 for a null vector.
    double AngleFromXAxis() const;

    void Rotate(double radians);
    TqGeVec2d Rotated(double radians) const;
    // Throws std::out_of_range for a vector shorter than TqGe::Resolution().
    void Normalize();
    TqGeVec2d Normalized() const;
    constexpr void Reverse() { m_xy = -m_xy; }
    constexpr TqGeVec2d Reversed() const { return TqGeVec2d(-m_xy); }
    constexpr void Multiply(double s) { m_xy *= s; }
    constexpr TqGeVec2d Multiplied(double s) const { return TqGeVec2d(m_xy * s); }

    // Direction tests within an angle tolerance (radians); a null vector is
    // parallel, opposite or normal to nothing.
    bool IsParallel(const TqGeVec2d& other, double angularTolerance) const;
    bool IsOpposite(const TqGeVec2d& other, double angularTolerance) const;
    bool IsNormal(const TqGeVec2d& other, double angularTolerance) const;
    bool IsEqual(const TqGeVec2d& other, double linearTolerance) const {
        return m_xy.IsEqual(other.m_xy, linearTolerance);
    }

    constexpr TqGeVec2d operator+(const TqGeVec2d& o) const { return TqGeVec2d(m_xy + o.m_xy); }
    constexpr TqGeVec2d operator-(const TqGeVec2d& o) const { return TqGeVec2d(m_xy - o.m_xy); }
    constexpr TqGeVec2d operator-() const { return Reversed(); }
    constexpr TqGeVec2d operator*(double s) const { return Multiplied(s); }
    constexpr TqGeVec2d& operator+=(const TqGeVec2d& o) {
        m_xy += o.m_xy;
        return *this;
    }
    constexpr TqGeVec2d& operator-=(const TqGeVec2d& o) {
        m_xy -= o.m_xy;
        return *this;
    }
    constexpr TqGeVec2d& operator*=(double s) {
        m_xy *= s;
        return *this;
    }
    constexpr bool operator==(const TqGeVec2d&) const = default;

private:
    TqGeXY m_xy;
};

constexpr TqGeVec2d operator*(double s, const TqGeVec2d& v) {
    return v * s;
}
