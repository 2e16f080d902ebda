#include "core/vivoru/view/HatchGeometry.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

TqGeXY Mapped(const TqGeGTrsf2d& map, double x, double y) {
    return map.TransformVector(TqGeXY(x, y));
}

double Length(const TqGeXY& v) {
    return std::hypot(v.X(), v.Y());
}

// The corners of a box.
std::array<TqGePnt2d, 4> Corners(const TqGeBndBox2d& box) {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    box.Get(xmin, ymin, xmax, ymax);
    return {TqGePnt2d(xmin, ymin), TqGePnt2d(xmax, ymin), TqGePnt2d(xmax, ymax),
            TqGePnt2d(xmin, ymax)};
}

}  // namespace

namespace HatchGeometry {

TqGeGTrsf2d GetPatternToLocal(const Hatch2dFeature& hatch) {
    const UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
    if (format == nullptr) {
        return TqGeGTrsf2d();
    }
    const double radians = format->GetPatternAngle() * kRadiansPerDegree;
    const double scale = format->GetPatternScale();
    const double c = std::cos(radians) * scale;
    const double s = std::sin(radians) * scale;
    return TqGeGTrsf2d(c, -s, hatch.GetPoint().X(), s, c, hatch.GetPoint().Y());
}

double GetSmallestLineSpace(const LineHatchPattern& pattern, const TqGeGTrsf2d& patternToLocal) {
    const double scale = Length(Mapped(patternToLocal, 1.0, 0.0));
    double smallest = 0.0;
    for (int i = 0; i < pattern.GetLineItemCount(); ++i) {
        const LineHatchPatternLineItem& item = pattern.GetLineItem(i);
        if (!item.IsSingleLine(scale)) {
            const double space = item.GetSpace() * scale;
            smallest = smallest == 0.0 ? space : std::min(smallest, space);
        }
    }
    return smallest;
}

bool GetPatternLines(const LineHatchPattern& pattern, const TqGeGTrsf2d& patternToLocal,
                     const TqGeBndBox2d& box, std::size_t cap, std::vector<PatternLine>& lines) {
    lines.clear();
    if (box.IsVoid()) {
        return true;
    }
    const std::array<TqGePnt2d, 4> corners = Corners(box);
    const double scale = Length(Mapped(patternToLocal, 1.0, 0.0));
    for (int i = 0; i < pattern.GetLineItemCount(); ++i) {
        const LineHatchPatternLineItem& item = pattern.GetLineItem(i);
        const double radians = item.GetAngle() * kRadiansPerDegree;
        const TqGeXY along = Mapped(patternToLocal, std::cos(radians), std::sin(radians));
        const double length = Length(along);
        if (!(length > 0.0)) {
            continue;
        }
        const TqGeXY d(along.X() / length, along.Y() / length);
        const TqGeXY n(-d.Y(), d.X());
        const TqGePnt2d base = patternToLocal.Transform(item.GetPoint());
        double nmin = HUGE_VAL, nmax = -HUGE_VAL, umin = HUGE_VAL, umax = -HUGE_VAL;
        for (const TqGePnt2d& corner : corners) {
            const double dx = corner.X() - base.X();
            const double dy = corner.Y() - base.Y();
            nmin = std::min(nmin, dx * n.X() + dy * n.Y());
            nmax = std::max(nmax, dx * n.X() + dy * n.Y());
            umin = std::min(umin, dx * d.X() + dy * d.Y());
            umax = std::max(umax, dx * d.X() + dy * d.Y());
        }
        double first = 0.0;
        double last = 0.0;
        double step = 0.0;
        if (item.IsSingleLine(scale)) {
            if (nmin > 0.0 || nmax < 0.0) {
                continue;
            }
        } else {
            step = item.GetSpace() * scale;
            first = std::ceil(nmin / step);
            last = std::floor(nmax / step);
            if (last < first) {
                continue;
            }
            if (last - first + 1.0 > static_cast<double>(cap - std::min(cap, lines.size()))) {
                return false;
            }
        }
        for (double k = first; k <= last; k += 1.0) {
            const TqGePnt2d at(base.X() + n.X() * k * step, base.Y() + n.Y() * k * step);
            lines.push_back({TqGePnt2d(at.X() + d.X() * umin, at.Y() + d.Y() * umin),
                             TqGePnt2d(at.X() + d.X() * umax, at.Y() + d.Y() * umax), i});
        }
        if (lines.size() > cap) {
            return false;
        }
    }
    return true;
}

double GetSmallestTileStep(const ShapeHatchPattern& pattern, const TqGeGTrsf2d& patternToLocal) {
    const double a1 = pattern.GetAngle1() * kRadiansPerDegree;
    const double a2 = pattern.GetAngle2() * kRadiansPerDegree;
    const double s1 = pattern.GetSpace1();
    const double s2 = pattern.GetSpace2();
    return std::min(Length(Mapped(patternToLocal, std::cos(a1) * s1, std::sin(a1) * s1)),
                    Length(Mapped(patternToLocal, std::cos(a2) * s2, std::sin(a2) * s2)));
}

bool GetPatternTiles(const ShapeHatchPattern& pattern, const TqGeGTrsf2d& patternToLocal,
                     const TqGeBndBox2d& box, std::size_t cap, std::vector<TqGeGTrsf2d>& tiles) {
    tiles.clear();
    TqGeBndBox2d tile;
    for (int i = 0; i < pattern.GetFeatureCount(); ++i) {
        TqGeBndBox2d part;
        if (pattern.GetFeature(i).GetBox(part)) {
            tile.Add(part);
        }
    }
    if (tile.IsVoid()) {
        return false;
    }
    if (box.IsVoid()) {
        return true;
    }
    const TqGeBndBox2d placed = TqGeometryTool::TransformBox(tile, patternToLocal);
    const double a1 = pattern.GetAngle1() * kRadiansPerDegree;
    const double a2 = pattern.GetAngle2() * kRadiansPerDegree;
    const TqGeXY v1 = Mapped(patternToLocal, std::cos(a1) * pattern.GetSpace1(),
                             std::sin(a1) * pattern.GetSpace1());
    const TqGeXY v2 = Mapped(patternToLocal, std::cos(a2) * pattern.GetSpace2(),
                             std::sin(a2) * pattern.GetSpace2());
    const double det = v1.X() * v2.Y() - v1.Y() * v2.X();
    if (!(std::abs(det) > 0.0)) {
        return false;
    }
    // The offsets that bring the placed tile onto the box, in lattice steps.
    double bxmin = 0.0, bymin = 0.0, bxmax = 0.0, bymax = 0.0;
    double txmin = 0.0, tymin = 0.0, txmax = 0.0, tymax = 0.0;
    box.Get(bxmin, bymin, bxmax, bymax);
    placed.Get(txmin, tymin, txmax, tymax);
    const double oxmin = bxmin - txmax, oxmax = bxmax - txmin;
    const double oymin = bymin - tymax, oymax = bymax - tymin;
    double imin = HUGE_VAL, imax = -HUGE_VAL, jmin = HUGE_VAL, jmax = -HUGE_VAL;
    for (const double ox : {oxmin, oxmax}) {
        for (const double oy : {oymin, oymax}) {
            const double i = (ox * v2.Y() - oy * v2.X()) / det;
            const double j = (v1.X() * oy - v1.Y() * ox) / det;
            imin = std::min(imin, i);
            imax = std::max(imax, i);
            jmin = std::min(jmin, j);
            jmax = std::max(jmax, j);
        }
    }
    imin = std::floor(imin);
    imax = std::ceil(imax);
    jmin = std::floor(jmin);
    jmax = std::ceil(jmax);
    if ((imax - imin + 1.0) * (jmax - jmin + 1.0) > 4.0 * static_cast<double>(cap) + 16.0) {
        return false;
    }
    for (double i = imin; i <= imax; i += 1.0) {
        for (double j = jmin; j <= jmax; j += 1.0) {
            const double dx = i * v1.X() + j * v2.X();
            const double dy = i * v1.Y() + j * v2.Y();
            if (txmax + dx < bxmin || txmin + dx > bxmax || tymax + dy < bymin ||
                tymin + dy > bymax) {
                continue;
            }
            if (tiles.size() >= cap) {
                return false;
            }
            TqGeGTrsf2d shift;
            shift.SetTranslation(TqGeVec2d(dx, dy));
            tiles.push_back(shift.Multiplied(patternToLocal));
        }
    }
    return true;
}

}  // namespace HatchGeometry
