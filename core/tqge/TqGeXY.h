/*
 * Supplies the component arithmetic, products and length measures that points and vectors are
 * built on. Coordinates are stored unchecked, so infinities and NaN travel through the arithmetic
 * until a caller asks IsFinite. The methods that call the math library are not constexpr; the rest
 * are.
 */
#pragma once

#include "core/tqge/TqGeExport.h"

#include <cmath>

// A pair of coordinates, the arithmetic under points and vectors.
class TQGE_API TqGeXY {
public:
    constexpr TqGeXY() = default;
    constexpr TqGeXY(double x, double y) : m_x(x), m_y(y) {}

    constexpr double X() const { return m_x; }
    constexpr double Y() const { return m_y; }
    constexpr void SetX(double x) { m_x = x; }
    constexpr void SetY(double y) { m_y = y; }
    constexpr void SetCoord(double x, double y) {
        m_x = x;
        m_y = y;
    }

    bool IsFinite() const { return std::isfinite(m_x) && std::isfinite(m_y); }
    // hypot avoids overflow in the intermediate squares: (3e200, 4e200) gives 5e200, while
    // SquareModulus gives infinity.
    double Modulus() const { return std::hypot(m_x, m_y); }
    constexpr double SquareModulus() const { return m_x * m_x + m_y * m_y; }
    constexpr double Dot(const TqGeXY& other) const { return m_x * other.m_x + m_y * other.m_y; }
    // The z component of the cross product.
    constexpr double Crossed(const TqGeXY& other) const {
        // Positive when other lies counterclockwise from this pair: (1,0) crossed with (0,1) is 1,
        // and swapping the operands gives -1.
        return m_x * other.m_y - m_y * other.m_x;
    }
    bool IsEqual(const TqGeXY& other, double tolerance) const {
        const double dx = m_x - other.m_x;
        const double dy = m_y - other.m_y;
        // The distance is at least either difference: most pairs are settled
        // without the slow hypot.
        if (std::abs(dx) > tolerance || std::abs(dy) > tolerance) {
            return false;
        }
        // With tolerance 1, a difference of (0.8, 0.8) passes the filter above but fails here, its
        // length being about 1.13. A NaN difference also gets this far and is refused, because
        // comparing with NaN is false.
        return std::hypot(dx, dy) <= tolerance;
    }

    constexpr TqGeXY operator+(const TqGeXY& o) const { return {m_x + o.m_x, m_y + o.m_y}; }
    constexpr TqGeXY operator-(const TqGeXY& o) const { return {m_x - o.m_x, m_y - o.m_y}; }
    constexpr TqGeXY operator-() const { return {-m_x, -m_y}; }
    constexpr TqGeXY operator*(double s) const { return {m_x * s, m_y * s}; }
    constexpr TqGeXY& operator+=(const TqGeXY& o) {
        m_x += o.m_x;
        m_y += o.m_y;
        return *this;
    }
    constexpr TqGeXY& operator-=(const TqGeXY& o) {
        m_x -= o.m_x;
        m_y -= o.m_y;
        return *this;
    }
    constexpr TqGeXY& operator*=(double s) {
        m_x *= s;
        m_y *= s;
        return *this;
    }
    constexpr bool operator==(const TqGeXY&) const = default;

private:
    // The zero defaults are what make a default point the origin and a default vector null.
    double m_x = 0.0;
    double m_y = 0.0;
};

constexpr TqGeXY operator*(double s, const TqGeXY& xy) {
    return xy * s;
}
