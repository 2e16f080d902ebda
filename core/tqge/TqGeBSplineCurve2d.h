#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeExport.h"

#include <vector>

// A B-spline curve in Open CASCADE's form: poles, optional weights (empty for
// a polynomial curve), distinct increasing knots with multiplicities, degree,
// and the periodic flag. The rules of a valid curve are Open CASCADE's:
// degree 1..25; non-periodic: sum of multiplicities = poles + degree + 1, end
// multiplicities at most degree + 1, inner ones at most degree; periodic: the
// first and last multiplicities equal and at most degree, sum of the
// multiplicities but the last = poles; weights positive, one per pole. Any
// other data makes it not done, and so do values that are not finite and
// unclamped ends that leave no parameter range. Weights that are all equal
// are dropped, as Open CASCADE drops them: the curve is polynomial.
class TQGE_API TqGeBSplineCurve2d : public TqGeCurveEnt2d {
public:
    TqGeBSplineCurve2d() = default;
    TqGeBSplineCurve2d(const TqArrayOfGePnt2d& poles, const std::vector<double>& weights,
                       const std::vector<double>& knots, const std::vector<int>& multiplicities,
                       int degree, bool periodic = false);
    void Set(const TqArrayOfGePnt2d& poles, const std::vector<double>& weights,
             const std::vector<double>& knots, const std::vector<int>& multiplicities, int degree,
             bool periodic = false);

    const TqArrayOfGePnt2d& GetPoles() const { return m_poles; }
    const std::vector<double>& GetWeights() const { return m_weights; }
    const std::vector<double>& GetKnots() const { return m_knots; }
    const std::vector<int>& GetMultiplicities() const { return m_multiplicities; }
    int GetDegree() const { return m_degree; }
    bool IsRational() const { return !m_weights.empty(); }

    int GetEntityType() const override { return kTqGeBSpline; }
    bool IsDone() const override { return m_done; }
    std::unique_ptr<TqGeEntity2d> Copy() const override;
    bool IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance = TqGeTol()) const override;
    // The box of the poles (the curve lies in their convex hull).
    TqGeBndBox2d GetBox() const override;

    double FirstParameter() const override;
    double LastParameter() const override;
    bool IsPeriodic() const override { return m_periodic; }
    double Period() const override;
    TqGePnt2d Value(double parameter) const override;
    TqGeVec2d D1(double parameter) const override;

private:
    bool Validate() const;
    // The non-periodic form evaluation runs on: flat knots and poles.
    void BuildFlatForm();
    // The flat-knot span a parameter (already brought into the period) is
    // evaluated on: never empty, the first or last one beyond the range.
    int SpanAt(double parameter) const;
    // The point and first derivative; the origin and a null vector when not done.
    void Evaluate(double parameter, TqGePnt2d& point, TqGeVec2d& derivative) const;

    TqArrayOfGePnt2d m_poles;
    std::vector<double> m_weights;
    std::vector<double> m_knots;
    std::vector<int> m_multiplicities;
    int m_degree = 1;
    bool m_periodic = false;
    bool m_done = false;
    std::vector<double> m_flatKnots;
    std::vector<TqGePnt2d> m_flatPoles;
    std::vector<double> m_flatWeights;
};
