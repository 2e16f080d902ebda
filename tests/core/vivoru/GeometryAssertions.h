#pragma once

// Checks of the points and line pieces that the edit services give, which
// print the coordinates when they fail; each suite passes the tolerance its
// computations hold to.

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "tests/support/PointChecks.h"

#include <gtest/gtest.h>

namespace geometryassertions {

using testsupport::IsNearPoint;

// A point, short to write in tables.
inline TqGePnt2d P(double x, double y) {
    return TqGePnt2d(x, y);
}

// A line from (x1, y1) to (x2, y2).
inline Line2dFeature Segment(double x1, double y1, double x2, double y2) {
    Line2dFeature line;
    line.SetPoint(P(x1, y1), P(x2, y2));
    return line;
}

// A line with these ends, whichever way it runs.
inline ::testing::AssertionResult IsSegmentBetween(const Feature2dBase* feature, const TqGePnt2d& a,
                                                   const TqGePnt2d& b, double tolerance) {
    const auto* line = dynamic_cast<const Line2dFeature*>(feature);
    if (line == nullptr) {
        return ::testing::AssertionFailure() << "not a line";
    }
    const TqGePnt2d& s = line->GetStartPoint();
    const TqGePnt2d& e = line->GetEndPoint();
    if ((s.IsEqual(a, tolerance) && e.IsEqual(b, tolerance)) ||
        (s.IsEqual(b, tolerance) && e.IsEqual(a, tolerance))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << s.X() << ", " << s.Y() << ")-(" << e.X() << ", " << e.Y() << ")";
}

}  // namespace geometryassertions
