/*
 * Stores and changes the angles and direction that the arc kinds share. SetSweepAngles and
 * SetDirection return 0 and leave the fields alone when they refuse a value. Reading goes through
 * these two, so a stream has to meet the same rules as a caller. Turning and mirroring normalise
 * their results again, which keeps the angles in range.
 */
#include "core/vivoru/features/ArcSweep.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

int ArcSweep::SetStartAngle(double degrees) {
    return FeatureMath::StoreAngle(m_startAngle, degrees);
}

int ArcSweep::SetEndAngle(double degrees) {
    return FeatureMath::StoreAngle(m_endAngle, degrees);
}

int ArcSweep::SetDirection(int direction) {
    if (direction != kArcCounterClockwise && direction != kArcClockwise) {
        return 0;
    }
    m_direction = direction;
    return 1;
}

// Both angles are checked before either is stored. The gap is taken after normalising, so 0° and
// 360° count as equal and are refused.
int ArcSweep::SetSweepAngles(double startDegrees, double endDegrees) {
    if (!std::isfinite(startDegrees) || !std::isfinite(endDegrees)) {
        return 0;
    }
    const double start = TqGe::CorrectAngle(startDegrees);
    const double end = TqGe::CorrectAngle(endDegrees);
    if (FeatureMath::AngleGap(start, end) <= TqGe::kAngleTolDeg) {
        return 0;
    }
    m_startAngle = start;
    m_endAngle = end;
    return 1;
}

bool ArcSweep::IsSweepEqual(const ArcSweep& other, double tolerance) const {
    return FeatureMath::AngleGap(m_startAngle, other.m_startAngle) <= tolerance &&
           FeatureMath::AngleGap(m_endAngle, other.m_endAngle) <= tolerance &&
           m_direction == other.m_direction;
}

void ArcSweep::TurnSweep(double rotationDegrees) {
    m_startAngle = TqGe::CorrectAngle(rotationDegrees + m_startAngle);
    m_endAngle = TqGe::CorrectAngle(rotationDegrees + m_endAngle);
}

void ArcSweep::MirrorSweep(double axisDegrees) {
    // About 90, an angle of 30° becomes 60°, and 120° becomes -30, stored as 330°.
    m_startAngle = TqGe::CorrectAngle(axisDegrees - m_startAngle);
    m_endAngle = TqGe::CorrectAngle(axisDegrees - m_endAngle);
    m_direction = m_direction == kArcCounterClockwise ? kArcClockwise : kArcCounterClockwise;
}

void ArcSweep::WriteSweep(DocumentWriter& writer) const {
    writer.WriteDouble(m_startAngle);
    writer.WriteDouble(m_endAngle);
    writer.WriteInt32(m_direction);
}

void ArcSweep::ReadSweep(DocumentReader& reader) {
    // Separate statements keep the reads in the order WriteSweep writes.
    const double start = reader.ReadDouble();
    const double end = reader.ReadDouble();
    reader.Require(SetSweepAngles(start, end) == 1);
    reader.Require(SetDirection(reader.ReadInt32()) == 1);
}
