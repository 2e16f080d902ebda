#include "core/vivoru/settings/GridSetting.h"

#include "core/tqge/TqGe.h"

#include <cmath>

namespace {

// The sine of the angle between the two grid directions below which they
// count as parallel.
constexpr double kParallelSine = 1e-9;

bool IsValidStep(double step) {
    return std::isfinite(step) && step > 0.0 && step <= GridSetting::kMaxStep;
}

bool IsValidAngle(double degrees) {
    return std::isfinite(degrees) && std::fabs(degrees) <= GridSetting::kMaxAngle;
}

}  // namespace

GridSetting::~GridSetting() = default;

int GridSetting::SetNGridCount(int count) {
    if (count < kMinGridCount || count > kMaxGridCount) {
        return 0;
    }
    m_count = static_cast<std::int16_t>(count);
    return 1;
}

int GridSetting::SetType(int type) {
    if (type < 0 || type >= kGridDrawTypeCount) {
        return 0;
    }
    m_type = type;
    return 1;
}

int GridSetting::SetOrigin(double x, double y) {
    if (!TqGeXY(x, y).IsFinite()) {
        return 0;
    }
    m_origin.SetCoord(x, y);
    return 1;
}

void GridSetting::GetStep(double& stepX, double& stepY) const {
    stepX = m_stepX;
    stepY = m_stepY;
}

int GridSetting::SetStep(double stepX, double stepY) {
    if (!IsValidStep(stepX) || !IsValidStep(stepY)) {
        return 0;
    }
    m_stepX = stepX;
    m_stepY = stepY;
    return 1;
}

void GridSetting::GetAngle(double& angle1, double& angle2) const {
    angle1 = m_angle1;
    angle2 = m_angle2;
}

int GridSetting::SetAngle(double angle1, double angle2) {
    if (!IsValidAngle(angle1) || !IsValidAngle(angle2)) {
        return 0;
    }
    // Direction 1 is at angle1 from +X, direction 2 at 90 + angle2; their
    // cross product is cos(angle1 - angle2).
    if (std::fabs(std::cos((angle1 - angle2) * TqGe::kDegToRad)) < kParallelSine) {
        return 0;
    }
    m_angle1 = angle1;
    m_angle2 = angle2;
    return 1;
}

int GridSetting::SetMinGridPnt(double x, double y) {
    if (!TqGeXY(x, y).IsFinite()) {
        return 0;
    }
    m_minPoint.SetCoord(x, y);
    return 1;
}

int GridSetting::SetMaxGridPnt(double x, double y) {
    if (!TqGeXY(x, y).IsFinite()) {
        return 0;
    }
    m_maxPoint.SetCoord(x, y);
    return 1;
}
