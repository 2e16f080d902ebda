#pragma once

#include "core/tqge/TqArrayOfGeEntity2d.h"
#include "core/tqge/TqGePnt2d.h"

#include <cstdint>

class TqGeEntity2d;

namespace QK2Command {

// One snap computation's result and the virtual curves of recent snaps that
// later snaps track along. The manager keeps one for the cursor; each
// computation fills a fresh one, which the manager then records.
class SnapInfo {
public:
    // The recent lists keep the newest curves only.
    static constexpr int kRecentCurveLimit = 5;

    SnapInfo() = default;
    SnapInfo(const SnapInfo&) = default;
    SnapInfo& operator=(const SnapInfo&) = default;
    virtual ~SnapInfo();

    // The result zeroed and its source curves emptied; the recent lists
    // stay.
    void Clear();
    // Empties the three recent lists. 0.
    int ClearRecentCurves();
    // The result of source: its kind, flags, angles and points, and copies of
    // its source curves in place of these.
    void CopyResult(const SnapInfo& source);
    // A copy of curve goes to the end of the list, the oldest leaving past
    // the limit. 0 for null and for a curve equal to one listed, else 1.
    int AddRecentHorzVertCurve(const TqGeEntity2d* curve);
    int AddRecentExtendedCurve(const TqGeEntity2d* curve);
    int AddRecentPerpendicularCurve(const TqGeEntity2d* curve);

    // The snap kind's bits (Snap::Kind); 0 = no snap.
    std::uint32_t kind = 0;
    // Nonzero when the point came from angular snapping; angle and
    // layoutAngle are valid then.
    int angularFlag = 0;
    // The snap origin the core reported.
    TqGePnt2d basePoint;
    // Degrees: the direction the angular snap found, and the angle the
    // origin's axes were turned by (a part layout's on a paper).
    double angle = 0.0;
    double layoutAngle = 0.0;
    // World coordinates.
    TqGePnt2d snapPoint;
    // The virtual curves the point lies on (kinds 0x400, 0x800, 0x1000).
    TqArrayOfGeEntity2d sourceCurves;
    TqArrayOfGeEntity2d recentHorzVertCurves;
    TqArrayOfGeEntity2d recentExtendedCurves;
    TqArrayOfGeEntity2d recentPerpendicularCurves;

private:
    static int AddRecentCurve(TqArrayOfGeEntity2d& list, const TqGeEntity2d* curve);
};

}  // namespace QK2Command
