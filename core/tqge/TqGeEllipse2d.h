#pragma once

#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeExport.h"

// A full ellipse: C + a cos u X + b sin u Y, X the major axis direction, Y
// X turned by +90° (sense 1) or -90° (sense 0), u the eccentric angle in
// [0, 2π). Not done unless 0 < b <= a < 1e15 and the axis has a direction.
class TQGE_API TqGeEllipse2d : public TqGeCurveEnt2d {
public:
    TqGeEllipse2d() = default;
    // majorAxis gives the direction of the major axis; its length is not used.
    TqGeEllipse2d(const TqGePnt2d& centre, const TqGeVec2d& majorAxis, double majorRadius,
                  double minorRadius, int sense = 1);
    void Set(const TqGePnt2d& centre, const TqGeVec2d& majorAxis, double majorRadius,
             double minorRadius, int sense = 1);

    const TqGePnt2d& GetCenter() const { return m_centre; }
    const TqGeDir2d& GetMajorDirection() const { return m_axis; }
    double GetMajorRadius() const { return m_major; }
    double GetMinorRadius() const { return m_minor; }
    int GetSense() const { return m_sense; }
    // The point at an eccentric angle (radians, counter-clockwise from the
    // major axis), whatever the sense.
    TqGePnt2d GetAnglePoint(double radians) const;
    static TqGePnt2d GetAnglePoint(const TqGePnt2d& centre, const TqGeVec2d& majorAxis,
                                   double majorRadius, double minorRadius, double radians);

    int GetEntityType() const override { return kTqGeEllipse; }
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

    // The eccentric angle of the point at a parameter, and back.
    double ParameterToAngle(double parameter) const;
    double AngleToParameter(double radians) const;

private:
    TqGePnt2d m_centre;
    TqGeDir2d m_axis;
    double m_major = 1.0;
    double m_minor = 1.0;
    int m_sense = 1;
    bool m_axisDone = true;
};
