/*
 * Declares a trimmed ellipse that owns its carrying ellipse by value and adds only a parameter
 * range and a flag. Value and D1 go straight to the ellipse, so a parameter means the same on
 * both. The inherited IsClosed uses the range given here, which makes an arc over a full turn
 * closed.
 */
#pragma once

#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeExport.h"

// An arc of an ellipse between two eccentric angles (radians, counter-
// clockwise from the major axis), counter-clockwise for sense 1, clockwise for
// sense 0; the angle rules of TqGeArc2d apply. Its parameters are those of its
// carrying ellipse.
class TQGE_API TqGeEllipseArc2d : public TqGeCurveEnt2d {
public:
    // Gives a done arc: the full turn of the default ellipse.
    TqGeEllipseArc2d() = default;
    TqGeEllipseArc2d(const TqGePnt2d& centre, const TqGeVec2d& majorAxis, double majorRadius,
                     double minorRadius, double startRadians, double endRadians, int sense = 1);
    void Set(const TqGePnt2d& centre, const TqGeVec2d& majorAxis, double majorRadius,
             double minorRadius, double startRadians, double endRadians, int sense = 1);
    // Replaces the range and the flag but keeps the ellipse and its sense, so it can also repair
    // an arc whose earlier angles were refused.
    void SetAngle(double startRadians, double endRadians);

    const TqGeEllipse2d& GetEllipse() const { return m_ellipse; }
    const TqGePnt2d& GetCenter() const { return m_ellipse.GetCenter(); }
    double GetMajorRadius() const { return m_ellipse.GetMajorRadius(); }
    double GetMinorRadius() const { return m_ellipse.GetMinorRadius(); }
    int GetSense() const { return m_ellipse.GetSense(); }
    // Eccentric angles in [0, 2π).
    double GetStartAngle() const;
    double GetEndAngle() const;
    // Positive in either sense, since the parameter grows along the arc.
    double GetSweepAngle() const { return m_last - m_first; }

    int GetEntityType() const override { return kTqGeEllipseArc; }
    bool IsTrimmedCurveEntType() const override { return true; }
    // The angles and the ellipse can fail independently, so both are asked.
    bool IsDone() const override { return m_done && m_ellipse.IsDone(); }
    std::unique_ptr<TqGeEntity2d> Copy() const override;
    bool IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance = TqGeTol()) const override;
    TqGeBndBox2d GetBox() const override;

    double FirstParameter() const override { return m_first; }
    double LastParameter() const override { return m_last; }
    // The parameter is not clamped: outside the range this answers points of the ellipse beyond
    // the arc.
    TqGePnt2d Value(double parameter) const override { return m_ellipse.Value(parameter); }
    TqGeVec2d D1(double parameter) const override { return m_ellipse.D1(parameter); }
    std::unique_ptr<TqGeCurveEnt2d> GetBasisCurve() const override;

private:
    TqGeEllipse2d m_ellipse;
    double m_first = 0.0;
    // Kept above m_first by the sweep, at most a full turn, so it can exceed 2π when the arc
    // crosses the major axis.
    double m_last = TqGe::kTwoPi;
    // Covers the angles only.
    bool m_done = true;
};
