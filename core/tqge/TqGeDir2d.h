#pragma once

#include "core/tqge/TqGeExport.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/tqge/TqGeXY.h"

// A unit vector. It is built only from vectors longer than
// TqGe::Resolution(); a shorter one throws std::out_of_range.
class TQGE_API TqGeDir2d {
public:
    // The X axis.
    constexpr TqGeDir2d() = default;
    TqGeDir2d(double dx, double dy);
    explicit TqGeDir2d(const TqGeVec2d& vector);
    explicit TqGeDir2d(const TqGeXY& xy);
    // The direction at an angle (radians) from the X axis.
    static TqGeDir2d FromAngle(double radians);
    // Coordinates that already form a unit vector (length within 1e-9 of 1),
    // kept bit for bit: normalising again could move the last bits, so a
    // direction read back from a file would differ from the one written.
    // Throws std::out_of_range for any other vector.
    static TqGeDir2d FromUnitCoord(double dx, double dy);

    constexpr double X() const { return m_xy.X(); }
    constexpr double Y() const { return m_xy.Y(); }
    // The X and Y axis directions.
    static constexpr TqGeDir2d DX2d() { return TqGeDir2d(); }
    static TqGeDir2d DY2d();
    constexpr const TqGeXY& XY() const { return m_xy; }
    constexpr TqGeVec2d Vec() const { return TqGeVec2d(m_xy); }
    void SetCoord(double dx, double dy);

    // Signed angle from this direction to other, in (-π, π].
    double Angle(const TqGeDir2d& other) const;
    // Angle from the X axis in [0, 2π).
    double AngleFromXAxis() const;
    constexpr double Dot(const TqGeDir2d& other) const { return m_xy.Dot(other.m_xy); }
    constexpr double Crossed(const TqGeDir2d& other) const { return m_xy.Crossed(other.m_xy); }

    void Rotate(double radians);
    TqGeDir2d Rotated(double radians) const;
    constexpr void Reverse() { m_xy = -m_xy; }
    TqGeDir2d Reversed() const;

    // Within an angle tolerance in radians.
    bool IsEqual(const TqGeDir2d& other, double angularTolerance) const;
    bool IsOpposite(const TqGeDir2d& other, double angularTolerance) const;
    bool IsParallel(const TqGeDir2d& other, double angularTolerance) const;
    bool IsNormal(const TqGeDir2d& other, double angularTolerance) const;

    constexpr bool operator==(const TqGeDir2d&) const = default;

private:
    TqGeXY m_xy{1.0, 0.0};
};
