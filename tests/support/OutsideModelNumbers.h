#pragma once

#include "core/tqge/TqGe.h"

#include <cmath>
#include <limits>

namespace testsupport {

// Numbers no document may keep, each with its name for the failure message.
struct OutsideModelNumber {
    double value;
    const char* name;
};

inline constexpr OutsideModelNumber kOutsideModelNumbers[] = {
    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {std::numeric_limits<double>::infinity(), "+inf"},
    {-std::numeric_limits<double>::infinity(), "-inf"},
    {1e308, "1e308"},
    {-1e308, "-1e308"},
    {std::numeric_limits<double>::denorm_min(), "smallest subnormal"},
    {-1e-310, "negative subnormal"},
    {TqGe::kModelExtent * 10.0, "ten times the model's extent"},
};

}  // namespace testsupport
