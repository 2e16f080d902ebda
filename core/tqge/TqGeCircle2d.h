#pragma once

#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeExport.h"

// A full circle, u in [0, 2π) from the +x axis: counter-clockwise for sense 1
// (as in Open CASCADE), clockwise for sense 0 (then u = -angle). Not done
// unless 0 < radius < 1e15.
class TQGE_API TqGeCircle2d : public TqGeCurveEnt2d {
public:
    TqGeCircle2d() = default;
    TqGeCircle2d(const TqGePnt2d& centre, double radius, int sense = 1);
    void Set(const TqGePnt2d& centre, double radius, int sense = 1);

    const TqGePnt2d& GetCenter() const { return m_centre; }
    double GetRadius() const { return m_radius; }
    // 1 counter-clockwise, 0 clockwise.
    int GetSense() const { return m_sense; }
    // The point at an angle (radians) from the +x axis, whatever the sense.
    TqGePnt2d GetAnglePoint(double radians) const;
    static TqGePnt2d GetAnglePoint(const TqGePnt2d& centre, double radius, double radians);

    int GetEntityType() const override { return kTqGeCircle; }
    bool IsDone() const override;
    std::unique_ptr<TqGeEntity2d> Copy() const override;
    bool IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance = TqGeTol()) const override;
    TqGeBndBox2d GetBox() const override;

    double FirstParameter() const override { return 0.0; }
    double LastParameter() const override;
    bool IsClosed() const override { return true; }
    bool IsPeriodic() const override { return true; }
    double Period() const override;
    TqGePnt2d Value(double parameter) const override;
    TqGeVec2d D1(double parameter) const override;

    // The angle of the point at a parameter, and the parameter of an angle.
    double ParameterToAngle(double parameter) const;
    double AngleToParameter(double radians) const;

private:
    TqGePnt2d m_centre;
    double m_radius = 1.0;
    int m_sense = 1;
};
