#pragma once

#include "core/tqge/TqGeExport.h"
#include "core/tqge/TqGeXY.h"

class TqGeDir2d;
class TqGePnt2d;
class TqGeVec2d;

// An affine transformation of the plane, the 2 x 3 matrix
//   | a11 a12 a13 |
//   | a21 a22 a23 |
// that maps (x, y) to (a11 x + a12 y + a13, a21 x + a22 y + a23). Angles in radians.
class TQGE_API TqGeGTrsf2d {
public:
    // The identity.
    constexpr TqGeGTrsf2d() = default;
    constexpr TqGeGTrsf2d(double a11, double a12, double a13, double a21, double a22, double a23)
        : m_a{a11, a12, a13, a21, a22, a23} {}

    void SetIdentity();
    void SetTranslation(const TqGeVec2d& vector);
    void SetTranslation(const TqGePnt2d& from, const TqGePnt2d& to);
    void SetRotation(const TqGePnt2d& centre, double radians);
    void SetScale(const TqGePnt2d& centre, double factor);
    // Scales by sx along X and sy along Y about centre.
    void SetScale(const TqGePnt2d& centre, double sx, double sy);
    // Point reflection through centre.
    void SetMirror(const TqGePnt2d& centre);
    // Reflection in the line through axisPoint along axisDir.
    void SetMirror(const TqGePnt2d& axisPoint, const TqGeDir2d& axisDir);
    void SetValues(double a11, double a12, double a13, double a21, double a22, double a23);

    // row 1..2, column 1..3; throws std::out_of_range otherwise.
    double Value(int row, int column) const;
    constexpr double Determinant() const { return m_a[0] * m_a[4] - m_a[1] * m_a[3]; }
    // True when the transformation reverses orientation (a mirror).
    constexpr bool IsNegative() const { return Determinant() < 0.0; }
    bool IsIdentity(double tolerance = 1e-12) const;
    // The translation part.
    constexpr TqGeXY TranslationPart() const { return {m_a[2], m_a[5]}; }

    // this = this * other: other is applied first, then this.
    void Multiply(const TqGeGTrsf2d& other);
    TqGeGTrsf2d Multiplied(const TqGeGTrsf2d& other) const;
    // this = other * this: this is applied first, then other.
    void PreMultiply(const TqGeGTrsf2d& other);
    // Throws std::out_of_range when the matrix is singular.
    void Invert();
    TqGeGTrsf2d Inverted() const;

    constexpr void Transforms(double& x, double& y) const {
        const double nx = m_a[0] * x + m_a[1] * y + m_a[2];
        y = m_a[3] * x + m_a[4] * y + m_a[5];
        x = nx;
    }
    // Points take the translation; vectors do not.
    TqGePnt2d Transform(const TqGePnt2d& point) const;
    TqGeVec2d Transform(const TqGeVec2d& vector) const;
    constexpr TqGeXY TransformVector(const TqGeXY& xy) const {
        return {m_a[0] * xy.X() + m_a[1] * xy.Y(), m_a[3] * xy.X() + m_a[4] * xy.Y()};
    }

    constexpr bool operator==(const TqGeGTrsf2d&) const = default;

private:
    double m_a[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
};
