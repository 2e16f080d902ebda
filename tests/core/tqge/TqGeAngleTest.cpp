/*
 * Runs tables of angles through CorrectRadian and CorrectAngle, which bring an angle into the
 * range from 0 up to, but not including, a full turn. Angles a hair below a full turn come out as
 * 0, and non-finite input gives NaN.
 */
#include "core/tqge/TqGe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TqGeAngle, CorrectRadianNormalForms) {
    const double pi = TqGe::kPi;
    const struct {
        double in;
        double out;
    } cases[] = {
        {0.0, 0.0},
        {-0.0, 0.0},
        {2 * pi, 0.0},
        {-2 * pi, 0.0},
        {4 * pi, 0.0},
        {-1e-17, 0.0},
        {2 * pi - 1e-13, 0.0},  // within the angle tolerance below a full turn
        {pi, pi},
        {-pi, pi},
        {3 * pi, pi},
        {-pi / 2, 1.5 * pi},
        {1e-9, 1e-9},
        {2 * pi - 1e-9, 2 * pi - 1e-9},
    };
    for (const auto& c : cases) {
        // Adding 2π to -1e-17 rounds to 2π itself, which lies outside the half-open range, so such
        // an input has to come out as 0.
        const double result = TqGe::CorrectRadian(c.in);
        EXPECT_NEAR(result, c.out, 1e-15) << "in " << c.in;
        // -0.0 compares equal to 0.0, so the checks on the value cannot tell them apart; the sign
        // bit can.
        EXPECT_FALSE(std::signbit(result)) << "in " << c.in;
        EXPECT_GE(result, 0.0);
        EXPECT_LT(result, 2 * pi);
    }
    EXPECT_EQ(TqGe::CorrectRadian(2 * pi), 0.0) << "exactly 0: two half circles make one turn";
    // π - 2π is exactly -π, so both terms must be π to the last bit for this comparison without
    // tolerance to hold.
    EXPECT_EQ(TqGe::CorrectRadian(pi) + TqGe::CorrectRadian(pi - 2 * pi), 2 * pi);
}

TEST(TqGeAngle, CorrectAngleNormalForms) {
    const struct {
        double in;
        double out;
    } cases[] = {
        {0.0, 0.0},     {-0.0, 0.0},          {360.0, 0.0},   {720.0, 0.0},  {-360.0, 0.0},
        {-1e-15, 0.0},  {360.0 - 1e-12, 0.0}, {-90.0, 270.0}, {450.0, 90.0}, {359.5, 359.5},
        {180.0, 180.0}, {-180.0, 180.0},      {1e-9, 1e-9},
    };
    for (const auto& c : cases) {
        const double result = TqGe::CorrectAngle(c.in);
        EXPECT_NEAR(result, c.out, 1e-12) << "in " << c.in;
        EXPECT_FALSE(std::signbit(result)) << "in " << c.in;
        EXPECT_LT(result, 360.0);
    }
}

TEST(TqGeAngle, NonFiniteAnglesGiveNaN) {
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(std::isnan(TqGe::CorrectAngle(bad)));
        EXPECT_TRUE(std::isnan(TqGe::CorrectRadian(bad)));
    }
}
