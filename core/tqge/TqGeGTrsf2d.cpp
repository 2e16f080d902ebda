/*
 * Builds, combines and applies affine matrices stored row by row in m_a, with the linear part at
 * indices 0, 1, 3 and 4 and the translation at 2 and 5. Each setter overwrites the whole matrix,
 * so steps are chained with Multiply or PreMultiply rather than by calling setters in turn. Points
 * pass through the full matrix, vectors through the linear part alone.
 */
#include "core/tqge/TqGeGTrsf2d.h"

#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"

#include <cmath>
#include <stdexcept>

void TqGeGTrsf2d::SetIdentity() {
    *this = TqGeGTrsf2d();
}

void TqGeGTrsf2d::SetTranslation(const TqGeVec2d& vector) {
    SetValues(1.0, 0.0, vector.X(), 0.0, 1.0, vector.Y());
}

void TqGeGTrsf2d::SetTranslation(const TqGePnt2d& from, const TqGePnt2d& to) {
    SetTranslation(TqGeVec2d(from, to));
}

void TqGeGTrsf2d::SetRotation(const TqGePnt2d& centre, double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double x = centre.X();
    const double y = centre.Y();
    // The translation is the centre minus its rotated image, which keeps the centre fixed. For
    // centre (1, 0) and 90° it is (1, -1): (1, 0) stays put and the origin goes to (1, -1).
    SetValues(c, -s, x - c * x + s * y, s, c, y - s * x - c * y);
}

void TqGeGTrsf2d::SetScale(const TqGePnt2d& centre, double factor) {
    SetScale(centre, factor, factor);
}

void TqGeGTrsf2d::SetScale(const TqGePnt2d& centre, double sx, double sy) {
    // With centre x 10 and factor 3 the translation is -20, so 10 maps to 30 - 20 = 10. A zero
    // factor is accepted here but gives a matrix that Invert refuses.
    SetValues(sx, 0.0, centre.X() * (1.0 - sx), 0.0, sy, centre.Y() * (1.0 - sy));
}

void TqGeGTrsf2d::SetMirror(const TqGePnt2d& centre) {
    // Equal to a half turn, so the determinant is +1 and IsNegative stays false, unlike for the
    // mirror in a line.
    SetValues(-1.0, 0.0, 2.0 * centre.X(), 0.0, -1.0, 2.0 * centre.Y());
}

void TqGeGTrsf2d::SetMirror(const TqGePnt2d& axisPoint, const TqGeDir2d& axisDir) {
    // Reflection matrix 2 d d^T - I, then fix the axis point.
    const double dx = axisDir.X();
    const double dy = axisDir.Y();
    // The formula holds only for a unit vector, which TqGeDir2d supplies. An axis at 45° gives a11
    // = a22 = 0 and a12 = 1, which swaps x and y.
    const double a11 = 2.0 * dx * dx - 1.0;
    const double a12 = 2.0 * dx * dy;
    const double a22 = 2.0 * dy * dy - 1.0;
    const double x = axisPoint.X();
    const double y = axisPoint.Y();
    SetValues(a11, a12, x - a11 * x - a12 * y, a12, a22, y - a12 * x - a22 * y);
}

void TqGeGTrsf2d::SetValues(double a11, double a12, double a13, double a21, double a22,
                            double a23) {
    m_a[0] = a11;
    m_a[1] = a12;
    m_a[2] = a13;
    m_a[3] = a21;
    m_a[4] = a22;
    m_a[5] = a23;
}

double TqGeGTrsf2d::Value(int row, int column) const {
    if (row < 1 || row > 2 || column < 1 || column > 3) {
        throw std::out_of_range("TqGeGTrsf2d::Value index");
    }
    // Turns one-based indices into the flat position: row 2, column 3 is m_a[5].
    return m_a[(row - 1) * 3 + (column - 1)];
}

bool TqGeGTrsf2d::IsIdentity(double tolerance) const {
    const TqGeGTrsf2d identity;
    for (int i = 0; i < 6; ++i) {
        if (std::abs(m_a[i] - identity.m_a[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

void TqGeGTrsf2d::Multiply(const TqGeGTrsf2d& other) {
    *this = Multiplied(other);
}

TqGeGTrsf2d TqGeGTrsf2d::Multiplied(const TqGeGTrsf2d& o) const {
    const double* a = m_a;
    const double* b = o.m_a;
    // The implied third row is (0, 0, 1), so this matrix's own translation is added once, after
    // its linear part has acted on the other's. The result is a new object, which lets Multiply
    // and PreMultiply take the matrix itself as argument.
    return TqGeGTrsf2d(a[0] * b[0] + a[1] * b[3], a[0] * b[1] + a[1] * b[4],
                       a[0] * b[2] + a[1] * b[5] + a[2], a[3] * b[0] + a[4] * b[3],
                       a[3] * b[1] + a[4] * b[4], a[3] * b[2] + a[4] * b[5] + a[5]);
}

void TqGeGTrsf2d::PreMultiply(const TqGeGTrsf2d& other) {
    *this = other.Multiplied(*this);
}

void TqGeGTrsf2d::Invert() {
    const double det = Determinant();
    // The determinant grows with the square of the entries, so it is judged against this sum
    // squared. At a uniform scale of 1e-6 it is 1e-12, far above the limit of 4e-36.
    const double scale = std::abs(m_a[0]) + std::abs(m_a[1]) + std::abs(m_a[3]) + std::abs(m_a[4]);
    // Relative test, so that a drawing at 1e-6 scale still inverts.
    if (!std::isfinite(det) || std::abs(det) <= 1e-24 * scale * scale || scale == 0.0) {
        // Thrown before anything is written, so the matrix is unchanged on failure.
        throw std::out_of_range("TqGeGTrsf2d::Invert of a singular transformation");
    }
    // The four entries are computed before SetValues overwrites m_a, which they are read from.
    const double i11 = m_a[4] / det;
    const double i12 = -m_a[1] / det;
    const double i21 = -m_a[3] / det;
    const double i22 = m_a[0] / det;
    // The new translation is minus the inverse linear part applied to the old translation, so that
    // the two matrices cancel.
    SetValues(i11, i12, -(i11 * m_a[2] + i12 * m_a[5]), i21, i22, -(i21 * m_a[2] + i22 * m_a[5]));
}

TqGeGTrsf2d TqGeGTrsf2d::Inverted() const {
    TqGeGTrsf2d result(*this);
    result.Invert();
    return result;
}

TqGePnt2d TqGeGTrsf2d::Transform(const TqGePnt2d& point) const {
    // Transforms changes its arguments in place, so it works on copies.
    double x = point.X();
    double y = point.Y();
    Transforms(x, y);
    return {x, y};
}

TqGeVec2d TqGeGTrsf2d::Transform(const TqGeVec2d& vector) const {
    return TqGeVec2d(TransformVector(vector.XY()));
}
