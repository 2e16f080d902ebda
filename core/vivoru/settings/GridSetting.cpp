/*
 * Guards the values that describe a grid. A setter either stores its values and returns 1, or
 * returns 0 and leaves the old ones, and values that belong together are checked together before
 * either is stored. Read sends the streamed numbers through the same setters on a local grid, so a
 * document cannot bring in a step or angle that a caller could not set.
 */
#include "core/vivoru/settings/GridSetting.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

namespace {

// The sine of the angle between the two grid directions below which they
// count as parallel.
constexpr double kParallelSine = 1e-9;

// Zero has to be refused: it would make a grid direction of no length, and GridFeature divides by
// the cross product of the two directions.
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
    // The narrowing is reached only after the range check on the full int, so a large count cannot
    // wrap into a valid one.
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
    // Both steps are tested before either is stored, so a bad second step does not leave a new
    // first one.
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

// The order is the format: Read takes the values in just this sequence.
void GridSetting::Write(DocumentWriter& writer) const {
    writer.WriteBool(m_show);
    writer.WriteUInt32(m_color1);
    writer.WriteUInt32(m_color2);
    writer.WriteInt16(m_count);
    writer.WriteInt32(m_type);
    writer.WritePoint(m_origin);
    writer.WriteDouble(m_stepX);
    writer.WriteDouble(m_stepY);
    writer.WriteDouble(m_angle1);
    writer.WriteDouble(m_angle2);
    writer.WriteBool(m_allWindow);
    writer.WritePoint(m_minPoint);
    writer.WritePoint(m_maxPoint);
}

void GridSetting::Read(DocumentReader& reader) {
    // Filled in place of this object, which is assigned only after the last check.
    GridSetting grid;
    grid.m_show = reader.ReadBool();
    grid.m_color1 = reader.ReadUInt32();
    grid.m_color2 = reader.ReadUInt32();
    reader.Require(grid.SetNGridCount(reader.ReadInt16()) == 1);
    reader.Require(grid.SetType(reader.ReadInt32()) == 1);
    reader.Require(grid.SetOrigin(reader.ReadPoint()) == 1);
    // The two steps are read in separate statements because C++ does not fix the order in which
    // call arguments are evaluated; read inside the call, X and Y could be swapped. The angles are
    // read the same way.
    const double stepX = reader.ReadDouble();
    const double stepY = reader.ReadDouble();
    reader.Require(grid.SetStep(stepX, stepY) == 1);
    const double angle1 = reader.ReadDouble();
    const double angle2 = reader.ReadDouble();
    reader.Require(grid.SetAngle(angle1, angle2) == 1);
    grid.m_allWindow = reader.ReadBool();
    reader.Require(grid.SetMinGridPnt(reader.ReadPoint()) == 1);
    reader.Require(grid.SetMaxGridPnt(reader.ReadPoint()) == 1);
    *this = grid;
}
