#pragma once

#include "core/vivoru/ViVoruExport.h"

class DocumentReader;
class DocumentWriter;

// Directions of arcs and elliptic arcs. TqGe's sense runs the other way
// round (1 counter-clockwise).
constexpr int kArcCounterClockwise = 0;
constexpr int kArcClockwise = 1;

// The start angle, end angle (degrees, [0, 360)) and direction the arc kinds
// share; a mix-in of Arc2dFeature and EllipseArc2dFeature, whose angles are
// polar and eccentric respectively. A new sweep runs from 0° to 90°,
// counter-clockwise.
class VIVORU_API ArcSweep {
public:
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    // Store the angle normalised; refuse an angle that is not finite.
    int SetStartAngle(double degrees);
    int SetEndAngle(double degrees);
    int GetDirection() const { return m_direction; }
    // Refuses anything but kArcCounterClockwise and kArcClockwise.
    int SetDirection(int direction);

protected:
    ArcSweep() = default;
    ArcSweep(const ArcSweep&) = default;
    ArcSweep& operator=(const ArcSweep&) = default;
    ~ArcSweep() = default;

    // Both angles at once; also refuses angles that are equal once normalised
    // (an arc needs a sweep).
    int SetSweepAngles(double startDegrees, double endDegrees);
    void CopySweep(const ArcSweep& other) { *this = other; }
    bool IsSweepEqual(const ArcSweep& other, double tolerance) const;
    // Angles and direction in the document stream; Read refuses what
    // SetSweepAngles and SetDirection refuse.
    void WriteSweep(DocumentWriter& writer) const;
    void ReadSweep(DocumentReader& reader);
    // TqGe's sense flag for the direction.
    int GetGeSense() const { return m_direction == kArcCounterClockwise ? 1 : 0; }
    // Adds rotationDegrees to both angles.
    void TurnSweep(double rotationDegrees);
    // Reflects both angles about axisDegrees (a becomes axis - a) and
    // reverses the direction, as a mirror does.
    void MirrorSweep(double axisDegrees);

private:
    double m_startAngle = 0.0;
    double m_endAngle = 90.0;
    int m_direction = kArcCounterClockwise;
};
