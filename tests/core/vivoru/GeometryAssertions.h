#pragma once

// Checks of the points and line pieces that the edit services give, which
// print the coordinates when they fail; each suite passes the tolerance its
// computations hold to.

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Line2dFeature.h"

#include <gtest/gtest.h>

namespace geometryassertions {

inline ::testing::AssertionResult IsNearPoint(const TqGePnt2d& actual, const TqGePnt2d& expected,
                                              double tolerance) {
    if (actual.IsEqual(expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.X() << ", " << actual.Y() << ") vs ("
                                         << expected.X() << ", " << expected.Y() << ")";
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
