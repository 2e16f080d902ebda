#pragma once

#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeExport.h"

// An arc of a circle from a start angle to an end angle (radians from the +x
// axis), counter-clockwise for sense 1, clockwise for sense 0. Equal angles
// mean a full turn unless both are given exactly equal, which is not done. Its
// parameters are those of its carrying circle: FirstParameter() is the start,
// LastParameter() the end, LastParameter() > FirstParameter().
class TQGE_API TqGeArc2d : public TqGeCurveEnt2d {
public:
    TqGeArc2d() = default;
    TqGeArc2d(const TqGePnt2d& centre, double radius, double startRadians, double endRadians,
              int sense = 1);
    void Set(const TqGePnt2d& centre, double radius, double startRadians, double endRadians,
             int sense = 1);
    void SetAngle(double startRadians, double endRadians);

    const TqGePnt2d& GetCenter() const { return m_circle.GetCenter(); }
    double GetRadius() const { return m_circle.GetRadius(); }
    int GetSense() const { return m_circle.GetSense(); }
    // The carrying circle.
    const TqGeCircle2d& GetCircle() const { return m_circle; }
    // In [0, 2π).
    double GetStartAngle() const;
    double GetEndAngle() const;
    // In (0, 2π].
    double GetSweepAngle() const { return m_last - m_first; }

    int GetEntityType() const override { return kTqGeArc; }
    bool IsTrimmedCurveEntType() const override { return true; }
    bool IsDone() const override { return m_done && m_circle.IsDone(); }
    std::unique_ptr<TqGeEntity2d> Copy() const override;
    bool IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance = TqGeTol()) const override;
    TqGeBndBox2d GetBox() const override;

    double FirstParameter() const override { return m_first; }
    double LastParameter() const override { return m_last; }
    TqGePnt2d Value(double parameter) const override { return m_circle.Value(parameter); }
    TqGeVec2d D1(double parameter) const override { return m_circle.D1(parameter); }
    std::unique_ptr<TqGeCurveEnt2d> GetBasisCurve() const override;

private:
    TqGeCircle2d m_circle;
    double m_first = 0.0;
    double m_last = TqGe::kTwoPi;
    bool m_done = true;
};
