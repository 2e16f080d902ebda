/*
 * Compares points within a tolerance, either axis by axis through ExpectPoint or as a whole
 * through IsNearPoint.
 */
#pragma once

// Coordinate checks shared by the geometry tests; a failed one prints the
// coordinates.

#include "core/tqge/TqGePnt2d.h"

#include <gtest/gtest.h>

namespace testsupport {

inline void ExpectPoint(const TqGePnt2d& actual, double x, double y, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.X(), x, tolerance);
    EXPECT_NEAR(actual.Y(), y, tolerance);
}

// Records no failure itself: the result belongs in EXPECT_TRUE or ASSERT_TRUE, which prints the
// message. What counts as near is decided by IsEqual.
inline ::testing::AssertionResult IsNearPoint(const TqGePnt2d& actual, const TqGePnt2d& expected,
                                              double tolerance) {
    if (actual.IsEqual(expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.X() << ", " << actual.Y() << ") vs ("
                                         << expected.X() << ", " << expected.Y() << ")";
}

}  // namespace testsupport
