#include "core/tqconvoc/TqGeometryTool.h"

#include "core/tqge/TqGe.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// How near segment ends must come to count as touching.
constexpr double kTouchTol = 1e-7;

// The point of segment a-b nearest to p. The ends are returned exactly, so that
// two segments sharing a vertex report the same distance there.
TqGePnt2d NearestOnSegment(const TqGePnt2d& a, const TqGePnt2d& b, const TqGePnt2d& p) {
    const TqGeXY ab = b.XY() - a.XY();
    const double lengthSq = ab.SquareModulus();
    const double along = (p.XY() - a.XY()).Dot(ab);
    if (!(along > 0.0) || lengthSq == 0.0) {
        return a;
    }
    if (along >= lengthSq) {
        return b;
    }
    return TqGePnt2d(a.XY() + ab * (along / lengthSq));
}

double SegmentDistanceSq(const TqGePnt2d& a, const TqGePnt2d& b, const TqGePnt2d& p) {
    return p.SquareDistance(NearestOnSegment(a, b, p));
}

bool IsNearSegment(const TqGePnt2d& a, const TqGePnt2d& b, const TqGePnt2d& p, double tolerance) {
    // Cheap box rejection first: most edges of a large polygon are far away.
    if (p.X() < std::min(a.X(), b.X()) - tolerance || p.X() > std::max(a.X(), b.X()) + tolerance ||
        p.Y() < std::min(a.Y(), b.Y()) - tolerance || p.Y() > std::max(a.Y(), b.Y()) + tolerance) {
        return false;
    }
    return SegmentDistanceSq(a, b, p) <= tolerance * tolerance;
}

// Positive when p lies left of the directed line a -> b.
double SideOf(const TqGePnt2d& a, const TqGePnt2d& b, const TqGePnt2d& p) {
    return (b.XY() - a.XY()).Crossed(p.XY() - a.XY());
}

// The sign the border answer takes. A polygon no wider than the tolerance
// (twice its area at most tolerance times its perimeter) has no orientation
// worth the name, collinear or fewer than three distinct points included: +1.
int BorderSign(const std::vector<TqGePnt2d>& points, double tolerance) {
    const std::size_t n = points.size();
    const TqGeXY origin = points.front().XY();
    double twiceArea = 0.0;
    double perimeter = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const TqGePnt2d& a = points[i];
        const TqGePnt2d& b = points[(i + 1) % n];
        // Relative to the first vertex, to keep far-off polygons from cancelling.
        twiceArea += (a.XY() - origin).Crossed(b.XY() - origin);
        perimeter += a.Distance(b);
    }
    if (!(std::abs(twiceArea) > tolerance * perimeter)) {
        return 1;
    }
    return twiceArea > 0.0 ? 1 : -1;
}

}  // namespace

int TqGeometryTool::GetOverlapBox(const TqGeBndBox2d& a, const TqGeBndBox2d& b) {
    double axMin, ayMin, axMax, ayMax;
    double bxMin, byMin, bxMax, byMax;
    if (!a.Get(axMin, ayMin, axMax, ayMax) || !b.Get(bxMin, byMin, bxMax, byMax)) {
        return 1;
    }
    // Only comparisons: infinite extents cannot overflow.
    if (axMax < bxMin || bxMax < axMin || ayMax < byMin || byMax < ayMin) {
        return 1;
    }
    // Containment includes the border, so equal boxes give 2.
    if (axMin >= bxMin && axMax <= bxMax && ayMin >= byMin && ayMax <= byMax) {
        return 2;
    }
    if (bxMin >= axMin && bxMax <= axMax && byMin >= ayMin && byMax <= ayMax) {
        return 3;
    }
    return 0;
}

TqGeBndBox2d TqGeometryTool::TransformBox(const TqGeBndBox2d& box, const TqGeGTrsf2d& transform) {
    return box.Transformed(transform);
}

int TqGeometryTool::JudgePointInPolygon(const TqArrayOfGePnt2d& polygon, const TqGePnt2d& point,
                                        double tolerance) {
    const std::vector<TqGePnt2d>& points = polygon.Points();
    const std::size_t n = points.size();
    if (n == 0) {
        return 0;
    }
    const double tol = tolerance > 0.0 ? tolerance : 0.0;

    // Winding number over the implicitly closed ring. Zero-length edges (a
    // repeated closing point, consecutive duplicates) neither cross nor wind,
    // so they need no removal; the border test runs on every edge first.
    int winding = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TqGePnt2d& a = points[i];
        const TqGePnt2d& b = points[(i + 1) % n];
        if (IsNearSegment(a, b, point, tol)) {
            return BorderSign(points, tol);
        }
        if (a.Y() <= point.Y()) {
            if (b.Y() > point.Y() && SideOf(a, b, point) > 0.0) {
                ++winding;
            }
        } else if (b.Y() <= point.Y() && SideOf(a, b, point) < 0.0) {
            --winding;
        }
    }
    // The winding sign is the orientation of the loop around the point, which
    // for a simple polygon is the sign of its area; each lobe of a figure
    // eight answers for itself.
    if (winding > 0) {
        return 2;
    }
    if (winding < 0) {
        return -2;
    }
    return 0;
}

bool TqGeometryTool::ArePointsInPolygon(const TqArrayOfGePnt2d& polygon,
                                        const TqArrayOfGePnt2d& points, double tolerance) {
    const std::vector<TqGePnt2d>& ring = polygon.Points();
    const std::size_t n = ring.size();
    const double tol = tolerance > 0.0 ? tolerance : 0.0;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const TqGePnt2d& vertex : ring) {
        low = std::min(low, vertex.Y());
        high = std::max(high, vertex.Y());
    }
    low -= tol;
    high += tol;
    const double span = high - low;
    if (n < 16 || !std::isfinite(span) || !(span > 0.0)) {
        for (const TqGePnt2d& point : points) {
            if (JudgePointInPolygon(polygon, point, tolerance) == 0) {
                return false;
            }
        }
        return true;
    }
    // Each edge filed under the bands of height its y range (widened by the
    // tolerance) meets: an edge a point's winding counts, or one it lies
    // near, is filed under the point's band.
    const std::size_t bands = std::min<std::size_t>(n, 1024);
    const auto bandOf = [&](double y) {
        const double at = (y - low) / span * static_cast<double>(bands);
        return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(bands - 1)));
    };
    std::vector<std::vector<std::size_t>> edges(bands);
    for (std::size_t i = 0; i < n; ++i) {
        const TqGePnt2d& a = ring[i];
        const TqGePnt2d& b = ring[(i + 1) % n];
        const std::size_t last = bandOf(std::max(a.Y(), b.Y()) + tol);
        for (std::size_t band = bandOf(std::min(a.Y(), b.Y()) - tol); band <= last; ++band) {
            edges[band].push_back(i);
        }
    }
    for (const TqGePnt2d& point : points) {
        if (!(point.Y() >= low && point.Y() <= high)) {
            return false;
        }
        bool near = false;
        int winding = 0;
        for (const std::size_t i : edges[bandOf(point.Y())]) {
            const TqGePnt2d& a = ring[i];
            const TqGePnt2d& b = ring[(i + 1) % n];
            if (IsNearSegment(a, b, point, tol)) {
                near = true;
                break;
            }
            if (a.Y() <= point.Y()) {
                if (b.Y() > point.Y() && SideOf(a, b, point) > 0.0) {
                    ++winding;
                }
            } else if (b.Y() <= point.Y() && SideOf(a, b, point) < 0.0) {
                --winding;
            }
        }
        if (!near && winding == 0) {
            return false;
        }
    }
    return true;
}

int TqGeometryTool::GetNearestSegment(const TqArrayOfGePnt2d& points, const TqGePnt2d& point) {
    const std::vector<TqGePnt2d>& p = points.Points();
    int nearest = -1;
    // A NaN point is nearer to nothing and gives -1.
    double nearestSq = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const double distanceSq = SegmentDistanceSq(p[i], p[i + 1], point);
        // Strictly nearer only: a tie keeps the lower index.
        if (distanceSq < nearestSq || (nearest < 0 && distanceSq == nearestSq)) {
            nearest = static_cast<int>(i);
            nearestSq = distanceSq;
        }
    }
    return nearest;
}

double TqGeometryTool::GetPointArrayLength(const TqArrayOfGePnt2d& points) {
    const std::vector<TqGePnt2d>& p = points.Points();
    double length = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        length += p[i].Distance(p[i + 1]);
    }
    return length;
}

double TqGeometryTool::GetAngleFromXAxis(const TqGePnt2d& centre, const TqGePnt2d& point) {
    const double dx = point.X() - centre.X();
    const double dy = point.Y() - centre.Y();
    if (dx == 0.0 && dy == 0.0) {
        return 0.0;
    }
    // CorrectAngle folds -0 and a hair below 360 onto 0.
    const double degrees = TqGe::CorrectAngle(std::atan2(dy, dx) * TqGe::kRadToDeg);
    return std::isnan(degrees) ? 0.0 : degrees;
}

int TqGeometryTool::DoubleToInt(double value, bool* overflow) {
    // std::round rounds half away from zero and is exact (no +0.5 rounding slip).
    const double rounded = std::round(value);
    const bool outOfRange =
        !(rounded >= static_cast<double>(INT_MIN) && rounded <= static_cast<double>(INT_MAX));
    if (overflow != nullptr) {
        *overflow = outOfRange;
    }
    return outOfRange ? 0 : static_cast<int>(rounded);
}

int TqGeometryTool::GetIntersectionPointOnLineLine(const TqGePnt2d& a1, const TqGePnt2d& a2,
                                                   const TqGePnt2d& b1, const TqGePnt2d& b2,
                                                   TqGePnt2d& out) {
    const double tolSq = kTouchTol * kTouchTol;
    const TqGeXY r = a2.XY() - a1.XY();
    const TqGeXY s = b2.XY() - b1.XY();
    const double lengthA = r.Modulus();
    const double lengthB = s.Modulus();

    // A segment shorter than the tolerance is a point: it meets the other
    // segment where it lies on it.
    if (lengthA <= kTouchTol || lengthB <= kTouchTol) {
        const bool pointA = lengthA <= kTouchTol;
        const TqGePnt2d& p = pointA ? a1 : b1;
        const bool onOther =
            pointA ? SegmentDistanceSq(b1, b2, p) <= tolSq : SegmentDistanceSq(a1, a2, p) <= tolSq;
        if (!onOther) {
            return 0;
        }
        out = p;
        return 1;
    }

    // Collinear within the tolerance: both ends of the shorter segment lie on
    // the longer one's line (testing against the longer keeps a small angle
    // from hiding a short segment that lies along a long one).
    const bool longerIsA = lengthA >= lengthB;
    const TqGePnt2d& lineStart = longerIsA ? a1 : b1;
    const TqGePnt2d& lineEnd = longerIsA ? a2 : b2;
    const double lineLength = longerIsA ? lengthA : lengthB;
    const TqGePnt2d& shortStart = longerIsA ? b1 : a1;
    const TqGePnt2d& shortEnd = longerIsA ? b2 : a2;
    const double offStart = std::abs(SideOf(lineStart, lineEnd, shortStart)) / lineLength;
    const double offEnd = std::abs(SideOf(lineStart, lineEnd, shortEnd)) / lineLength;
    if (offStart <= kTouchTol && offEnd <= kTouchTol) {
        // Positions along a, measured from a1.
        const TqGeXY unitA = r * (1.0 / lengthA);
        const double posB1 = (b1.XY() - a1.XY()).Dot(unitA);
        const double posB2 = (b2.XY() - a1.XY()).Dot(unitA);
        const double bLow = std::min(posB1, posB2);
        const double bHigh = std::max(posB1, posB2);
        const double low = std::max(0.0, bLow);
        const double high = std::min(lengthA, bHigh);
        if (low > high + kTouchTol) {
            return 0;
        }
        // The first common point along a: a1 itself when it lies on b, else the
        // end of b nearer to a1. Both are input points, returned exactly.
        if (bLow <= kTouchTol) {
            out = a1;
        } else {
            out = posB1 <= posB2 ? b1 : b2;
        }
        return high - low <= kTouchTol ? 1 : 2;
    }

    const double denominator = r.Crossed(s);
    if (denominator != 0.0) {
        const TqGeXY d = b1.XY() - a1.XY();
        const double t = d.Crossed(s) / denominator;
        const double u = d.Crossed(r) / denominator;
        const double slackA = kTouchTol / lengthA;
        const double slackB = kTouchTol / lengthB;
        if (t >= -slackA && t <= 1.0 + slackA && u >= -slackB && u <= 1.0 + slackB) {
            out = TqGePnt2d(a1.XY() + r * t);
            // A crossing at an end reports that end exactly, so callers that
            // compare it with a vertex see the vertex.
            for (const TqGePnt2d* end : {&a1, &a2, &b1, &b2}) {
                if (out.SquareDistance(*end) <= tolSq) {
                    out = *end;
                    break;
                }
            }
            return 1;
        }
    }

    // Nearly parallel segments can touch at an end within the tolerance while
    // their lines cross far away.
    const TqGePnt2d* const candidates[4][3] = {
        {&a1, &b1, &b2}, {&a2, &b1, &b2}, {&b1, &a1, &a2}, {&b2, &a1, &a2}};
    for (const auto& c : candidates) {
        if (SegmentDistanceSq(*c[1], *c[2], *c[0]) <= tolSq) {
            out = *c[0];
            return 1;
        }
    }
    return 0;
}
