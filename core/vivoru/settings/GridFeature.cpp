/*
 * Turns a grid setting into two direction vectors, each one step long, and an optional range box,
 * then answers geometric questions from them. GetGridPoint maps grid coordinates to the drawing
 * and GetGridCoordinates is its inverse; the snapping and index range queries convert with these,
 * round to whole indices and apply the range. A void range means the grid is unlimited. Both
 * queries write their results only when they return true.
 */
#include "core/vivoru/settings/GridFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/settings/GridSetting.h"

#include <algorithm>
#include <cmath>

namespace {

// Grid points on the border of the range belong to it.
constexpr double kRangeGap = 1e-7;
// Index ranges beyond this would overflow the callers' loops.
constexpr double kMaxIndex = 4.0e18;

}  // namespace

GridFeature::GridFeature()
    : m_line1(TqGePnt2d::kOrigin, TqGeDir2d::DX2d()),
      m_line2(TqGePnt2d::kOrigin, TqGeDir2d::DY2d()),
      m_direction1(1.0, 0.0),
      m_direction2(0.0, 1.0) {}

// Delegates first, so the geometry is a valid unit grid before the setting is applied.
GridFeature::GridFeature(const GridSetting& setting) : GridFeature() {
    SetGridSetting(setting);
}

void GridFeature::SetGridSetting(const GridSetting& setting) {
    m_show = setting.IsShowGrid() != 0;
    m_type = setting.GetType();
    m_color1 = setting.GetColorRef1();
    m_color2 = setting.GetColorRef2();
    m_count = setting.GetNGridCount();

    const TqGeDir2d dir1 = TqGeDir2d::FromAngle(setting.GetAngle1() * TqGe::kDegToRad);
    // The second angle is measured from +Y: with both angles 0 the directions are +X and +Y, and a
    // second angle of 30 puts direction 2 at 120 degrees from +X.
    const TqGeDir2d dir2 = TqGeDir2d::FromAngle((90.0 + setting.GetAngle2()) * TqGe::kDegToRad);
    m_line1.Set(setting.GetOrigin(), dir1);
    m_line2.Set(setting.GetOrigin(), dir2);
    // The step goes into the vectors only, so a step of 2.5 at angle 0 gives (2.5, 0), while the
    // lines keep the bare direction.
    m_direction1 = dir1.Vec() * setting.GetStepX();
    m_direction2 = dir2.Vec() * setting.GetStepY();

    // The range of an earlier setting must go first, as IsAllWindow reads a void box as no limit.
    m_range.SetVoid();
    m_range.SetGap(0.0);
    if (setting.GetGridAllWindow() == 0) {
        const TqGePnt2d& low = setting.GetMinGridPnt();
        const TqGePnt2d& high = setting.GetMaxGridPnt();
        m_range.Update(low.X(), low.Y(), high.X(), high.Y());
        m_range.SetGap(kRangeGap);
    }
}

TqGePnt2d GridFeature::GetGridPoint(double i, double j) const {
    return GetOrigin() + m_direction1 * i + m_direction2 * j;
}

void GridFeature::GetGridCoordinates(const TqGePnt2d& point, double& i, double& j) const {
    // Cramer's rule on point - origin = i * d1 + j * d2; the setting never
    // lets the directions be parallel.
    const TqGeVec2d offset = point - GetOrigin();
    // With directions (2, 0) and (0, 5) and an offset of (4, 15), det is 10, i is 20 / 10 = 2 and
    // j is 30 / 10 = 3.
    const double det = m_direction1.Crossed(m_direction2);
    i = offset.Crossed(m_direction2) / det;
    j = m_direction1.Crossed(offset) / det;
}

bool GridFeature::IsMajorLine(long long index) const {
    // The count test comes first because a remainder by zero is undefined. With a count of 5,
    // lines -5, 0 and 5 are major and -7 is not, its remainder being -2.
    return m_count > 0 && index % m_count == 0;
}

bool GridFeature::GetNearestGridPoint(const TqGePnt2d& point, TqGePnt2d& gridPoint) const {
    double i = 0.0;
    double j = 0.0;
    GetGridCoordinates(point, i, j);
    if (!std::isfinite(i) || !std::isfinite(j)) {
        return false;
    }
    // On a skewed grid the rounded cell corner is not always the nearest
    // point; its neighbours are searched too.
    const double i0 = std::round(i);
    const double j0 = std::round(j);
    TqGePnt2d best = GetGridPoint(i0, j0);
    double bestDistance = best.SquareDistance(point);
    // With directions (1, 0) and (0.9, 1), the point at i = j = 0.45 is (0.855, 0.45). Rounding
    // gives (0, 0) at a squared distance of about 0.93, but grid point (1, 0) is at about 0.22.
    for (int di = -1; di <= 1; ++di) {
        for (int dj = -1; dj <= 1; ++dj) {
            const TqGePnt2d candidate = GetGridPoint(i0 + di, j0 + dj);
            const double distance = candidate.SquareDistance(point);
            if (distance < bestDistance) {
                best = candidate;
                bestDistance = distance;
            }
        }
    }
    // The range is tested on the grid point found, not on the input point, and no farther grid
    // point inside the range is tried instead.
    if (!IsAllWindow() && m_range.IsOut(best)) {
        return false;
    }
    gridPoint = best;
    return true;
}

bool GridFeature::GetGridIndexRange(const TqGeBndBox2d& box, long long& iMin, long long& iMax,
                                    long long& jMin, long long& jMax) const {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    if (!box.Get(xmin, ymin, xmax, ymax)) {
        return false;
    }
    if (!IsAllWindow()) {
        double rxmin = 0.0;
        double rymin = 0.0;
        double rxmax = 0.0;
        double rymax = 0.0;
        m_range.Get(rxmin, rymin, rxmax, rymax);
        // Intersects box and range: 0..10 with 4..20 leaves 4..10, while 0..3 with 4..20 gives 4 >
        // 3, no overlap.
        xmin = std::max(xmin, rxmin);
        ymin = std::max(ymin, rymin);
        xmax = std::min(xmax, rxmax);
        ymax = std::min(ymax, rymax);
        if (xmin > xmax || ymin > ymax) {
            return false;
        }
    }
    double lowI = HUGE_VAL;
    double highI = -HUGE_VAL;
    double lowJ = HUGE_VAL;
    double highJ = -HUGE_VAL;
    // Grid coordinates are linear in the point, so their extremes over a rectangle lie at its
    // corners. On a turned or skewed grid, some index pairs within the resulting ranges still fall
    // outside the box.
    const TqGePnt2d corners[] = {{xmin, ymin}, {xmax, ymin}, {xmin, ymax}, {xmax, ymax}};
    for (const TqGePnt2d& corner : corners) {
        double i = 0.0;
        double j = 0.0;
        GetGridCoordinates(corner, i, j);
        lowI = std::min(lowI, i);
        highI = std::max(highI, i);
        lowJ = std::min(lowJ, j);
        highJ = std::max(highJ, j);
    }
    // Rounds inwards to whole indices: 1.2..3.8 becomes 2..3, while 1.2..1.8 becomes 2..1, which
    // is empty and refused below.
    lowI = std::ceil(lowI);
    highI = std::floor(highI);
    lowJ = std::ceil(lowJ);
    highJ = std::floor(highJ);
    // Written as a negated "less than" so that NaN and infinity are refused too. It has to precede
    // the casts, as converting a double beyond the range of long long is undefined.
    if (!(std::fabs(lowI) < kMaxIndex && std::fabs(highI) < kMaxIndex &&
          std::fabs(lowJ) < kMaxIndex && std::fabs(highJ) < kMaxIndex) ||
        lowI > highI || lowJ > highJ) {
        return false;
    }
    iMin = static_cast<long long>(lowI);
    iMax = static_cast<long long>(highI);
    jMin = static_cast<long long>(lowJ);
    jMax = static_cast<long long>(highJ);
    return true;
}

bool GridFeature::operator==(const GridFeature& other) const {
    return m_show == other.m_show && m_type == other.m_type && m_color1 == other.m_color1 &&
           m_color2 == other.m_color2 && m_count == other.m_count &&
           m_line1.GetLocation() == other.m_line1.GetLocation() &&
           m_line1.GetDirection() == other.m_line1.GetDirection() &&
           m_line2.GetLocation() == other.m_line2.GetLocation() &&
           m_line2.GetDirection() == other.m_line2.GetDirection() &&
           m_direction1.XY() == other.m_direction1.XY() &&
           m_direction2.XY() == other.m_direction2.XY() && m_range == other.m_range;
}
