#include "core/tqconvoc/TqTangentCircleSolver2d.h"

#include "core/tqconvoc/TqCurveAccess.h"
#include "core/tqconvoc/TqOcConv.h"
#include "core/tqconvoc/TqOccGuard.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/tqge/TqGeBndBox2d.h"

#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc.hxx>
#include <Geom2dGcc_Circ2d2TanRad.hxx>
#include <Geom2dGcc_Circ2d3Tan.hxx>
#include <Geom2dGcc_Circ2dTanCen.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>
#include <Geom2d_CartesianPoint.hxx>

#include <gp_Circ2d.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace {
namespace tcs {

using Circle = TqTangentCircleSolver2d::Circle;
using Circles = std::vector<Circle>;

// How far a touch may lie off its curve, and how far the circle may miss a
// point or a touch (relative to radii above 1), after the solvers' rounding.
constexpr double kOnCurve = 1e-6;
// Circles whose centres and radii agree this closely are one.
constexpr double kSameCircle = 1e-6;
constexpr double kMaxRadius = 1e15;
// The most start combinations one numeric solve tries.
constexpr int kMaxStarts = 1728;
constexpr int kNewtonIterations = 40;
constexpr int kBisections = 100;

// One curve of a solve: the entity, its Open CASCADE form for the analytic
// solver, and the parameter range the numeric solves search (an unbounded
// line only near the rest of the input).
struct SolveCurve {
    const TqGeCurveEnt2d* entity = nullptr;
    Handle(Geom2d_Curve) curve;
    Geom2dAdaptor_Curve adaptor;
    double first = 0.0;
    double last = 0.0;
    bool periodic = false;

    bool IsAnalytic() const {
        return adaptor.GetType() == GeomAbs_Line || adaptor.GetType() == GeomAbs_Circle;
    }
    // The point, the unit tangent and the unit normal to its left at u; false
    // where the curve has no direction.
    bool Frame(double u, TqGePnt2d& point, TqGeVec2d& tangent, TqGeVec2d& normal) const {
        point = entity->Value(u);
        const TqGeVec2d derivative = entity->D1(u);
        const double length = derivative.Magnitude();
        if (!point.IsFinite() || !(length > TqGe::Resolution()) || !std::isfinite(length)) {
            return false;
        }
        tangent = derivative * (1.0 / length);
        normal = TqGeVec2d(-tangent.Y(), tangent.X());
        return true;
    }
    // A parameter brought into the range: round the period, or onto an end.
    double Bring(double u) const {
        if (periodic) {
            const double period = last - first;
            return first + (u - first) - period * std::floor((u - first) / period);
        }
        return std::clamp(u, first, last);
    }
    // How densely a numeric solve samples the curve: more where it winds more.
    int Density() const {
        switch (entity->GetEntityType()) {
            case kTqGeLineSeg:
                return 1;
            case kTqGeLine:
            case kTqGeRay:
            case kTqGeCircle:
                return 2;
            case kTqGeBSpline: {
                const auto* spline = static_cast<const TqGeBSplineCurve2d*>(entity);
                return std::clamp(static_cast<int>(spline->GetKnots().size()) - 1, 3, 8);
            }
            default:
                return 3;
        }
    }
    // count values spread evenly over the range (its ends too when open).
    std::vector<double> Spread(int count) const {
        std::vector<double> values;
        const int steps = periodic || count == 1 ? count : count - 1;
        for (int i = 0; i < count; ++i) {
            const double at = count == 1 ? 0.5 : static_cast<double>(i) / steps;
            values.push_back(first + (last - first) * at);
        }
        return values;
    }
};

bool IsUnboundedLine(const TqGeEntity2d& entity) {
    return entity.GetEntityType() == kTqGeLine || entity.GetEntityType() == kTqGeRay;
}

// The curves of a solve and the size of the scene (the box of the bounded
// curves and the points); an unbounded line is searched within the scene
// enlarged well beyond it. False when an entity is no curve or a point is
// not finite.
bool PrepareCurves(std::initializer_list<const TqGeEntity2d*> entities,
                   std::initializer_list<TqGePnt2d> points, std::vector<SolveCurve>& curves,
                   double& sceneSize) {
    TqGeBndBox2d scene;
    scene.SetVoid();
    for (const TqGePnt2d& point : points) {
        if (!point.IsFinite()) {
            return false;
        }
        scene.Add(point);
    }
    for (const TqGeEntity2d* entity : entities) {
        SolveCurve curve;
        curve.entity = AsDoneCurve(*entity);
        if (curve.entity == nullptr) {
            return false;
        }
        curve.curve = TqOcConv::ConvertToOcCurve(*curve.entity);
        if (curve.curve.IsNull()) {
            return false;
        }
        curve.adaptor.Load(curve.curve);
        curve.first = curve.entity->FirstParameter();
        curve.last = curve.entity->LastParameter();
        curve.periodic = curve.entity->IsPeriodic();
        if (curve.periodic) {
            curve.last = curve.first + curve.entity->Period();
        }
        if (!IsUnboundedLine(*entity)) {
            scene.Add(entity->GetBox());
        }
        curves.push_back(std::move(curve));
    }
    sceneSize = 1.0;
    if (scene.IsVoid()) {
        // Lines alone: only the analytic solver runs, without a range.
        return true;
    }
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    scene.Get(xmin, ymin, xmax, ymax);
    sceneSize = std::max(1.0, std::hypot(xmax - xmin, ymax - ymin));
    const double reach = 4.0 * sceneSize;
    for (SolveCurve& curve : curves) {
        if (!IsUnboundedLine(*curve.entity)) {
            continue;
        }
        const TqGePnt2d origin = curve.entity->Value(0.0);
        const TqGeVec2d direction = curve.entity->D1(0.0);
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -lowest;
        for (const TqGePnt2d& corner : {TqGePnt2d(xmin, ymin), TqGePnt2d(xmax, ymin),
                                        TqGePnt2d(xmin, ymax), TqGePnt2d(xmax, ymax)}) {
            const double along = (corner - origin).Dot(direction);
            lowest = std::min(lowest, along);
            highest = std::max(highest, along);
        }
        curve.first = std::max(curve.first, lowest - reach);
        curve.last = std::max(curve.first + reach, highest + reach);
    }
    return true;
}

// A circle found by a solver, checked against the input: a radius in range,
// a touch on each curve, each point on the circle. Kept unless an equal one
// is there already.
class Collector {
public:
    Collector(const std::vector<SolveCurve>& curves, std::vector<TqGePnt2d> points)
        : m_curves(curves), m_points(std::move(points)) {}

    // The touch on each curve is the foot of the centre on it at the radius's
    // distance: a touch the solvers report is not relied on (the analytic
    // solver's can lie off the curve).
    void Add(const TqGePnt2d& centre, double radius) {
        if (!centre.IsFinite() || !std::isfinite(radius) || !(radius > TqGe::kPointTol) ||
            !(radius < kMaxRadius)) {
            return;
        }
        const double slack = kOnCurve * std::max(1.0, radius);
        for (const TqGePnt2d& point : m_points) {
            if (std::fabs(centre.Distance(point) - radius) > slack) {
                return;
            }
        }
        Circle found{centre, radius, {}};
        for (const SolveCurve& curve : m_curves) {
            TqProjectPointOnCurve2d feet;
            if (!feet.Init(centre, *curve.entity)) {
                return;
            }
            int touch = -1;
            for (int i = 0; i < feet.NbPoints(); ++i) {
                const double miss = std::fabs(feet.Distance(i) - radius);
                if (miss <= slack &&
                    (touch < 0 || miss < std::fabs(feet.Distance(touch) - radius))) {
                    touch = i;
                }
            }
            if (touch < 0) {
                return;
            }
            found.touches.push_back(feet.Point(touch));
        }
        const bool known = std::any_of(m_found.begin(), m_found.end(), [&](const Circle& kept) {
            return kept.centre.IsEqual(centre, kSameCircle) &&
                   std::fabs(kept.radius - radius) <= kSameCircle;
        });
        if (!known) {
            m_found.push_back(std::move(found));
        }
    }
    void Add(const gp_Circ2d& circle) {
        Add(TqOcConv::OcToTqPnt2d(circle.Location()), circle.Radius());
    }
    Circles Take() { return std::move(m_found); }

private:
    const std::vector<SolveCurve>& m_curves;
    std::vector<TqGePnt2d> m_points;
    Circles m_found;
};

// Hands every solution of an analytic solver to the collector, leaving out
// those that are one of the first curveCount arguments themselves.
template <typename Solver>
void CollectSolutions(const Solver& solver, int curveCount, Collector& collector) {
    if (!solver.IsDone()) {
        return;
    }
    for (int i = 1; i <= solver.NbSolutions(); ++i) {
        bool same = solver.IsTheSame1(i);
        if constexpr (requires { solver.IsTheSame2(i); }) {
            same = same || (curveCount > 1 && solver.IsTheSame2(i));
        }
        if constexpr (requires { solver.IsTheSame3(i); }) {
            same = same || (curveCount > 2 && solver.IsTheSame3(i));
        }
        if (!same) {
            collector.Add(solver.ThisSolution(i));
        }
    }
}

bool AllAnalytic(const std::vector<SolveCurve>& curves) {
    return std::all_of(curves.begin(), curves.end(),
                       [](const SolveCurve& curve) { return curve.IsAnalytic(); });
}

Handle(Geom2d_Point) OcPoint(const TqGePnt2d& point) {
    return new Geom2d_CartesianPoint(TqOcConv::TqToOcPnt2d(point));
}

// ---- the numeric solves, for curves the analytic solver does not take

// The roots of g along the curve: sign changes between dense samples,
// narrowed by bisection. g answers false where it has no value.
std::vector<double> RootsAlong(const SolveCurve& curve,
                               const std::function<bool(double, double&)>& g) {
    const int samples = 120 * curve.Density();
    const std::vector<double> at = curve.Spread(samples + (curve.periodic ? 0 : 1));
    std::vector<double> values(at.size(), 0.0);
    std::vector<bool> valid(at.size(), false);
    for (size_t i = 0; i < at.size(); ++i) {
        valid[i] = g(at[i], values[i]);
    }
    std::vector<double> roots;
    const size_t pairs = curve.periodic ? at.size() : at.size() - 1;
    for (size_t i = 0; i < pairs; ++i) {
        const size_t j = (i + 1) % at.size();
        if (!valid[i] || !valid[j] || values[i] * values[j] > 0.0) {
            continue;
        }
        double low = at[i];
        double high = j > i ? at[j] : curve.last;
        double lowValue = values[i];
        for (int step = 0; step < kBisections && values[i] != 0.0; ++step) {
            const double middle = 0.5 * (low + high);
            double middleValue = 0.0;
            if (!g(middle, middleValue)) {
                break;
            }
            if ((middleValue <= 0.0) == (lowValue <= 0.0)) {
                low = middle;
                lowValue = middleValue;
            } else {
                high = middle;
            }
        }
        roots.push_back(curve.Bring(values[i] == 0.0 ? at[i] : 0.5 * (low + high)));
    }
    return roots;
}

// Solves f(x) = 0 for N curve parameters by Newton's method from x, with a
// difference Jacobian and a step halved until it helps; x stays within the
// curves' ranges. True when |f| fell below tolerance.
template <size_t N>
bool Newton(const std::array<const SolveCurve*, N>& curves,
            const std::function<bool(const std::array<double, N>&, std::array<double, N>&)>& f,
            double tolerance, std::array<double, N>& x) {
    const auto size = [](const std::array<double, N>& values) {
        double largest = 0.0;
        for (const double value : values) {
            largest = std::max(largest, std::fabs(value));
        }
        return largest;
    };
    std::array<double, N> value{};
    if (!f(x, value)) {
        return false;
    }
    for (int iteration = 0; iteration < kNewtonIterations; ++iteration) {
        const double current = size(value);
        if (current <= tolerance) {
            return true;
        }
        // The Jacobian, column j from a step along parameter j.
        std::array<std::array<double, N + 1>, N> system{};
        for (size_t j = 0; j < N; ++j) {
            const double h = 1e-7 * std::max(1.0, curves[j]->last - curves[j]->first);
            std::array<double, N> moved = x;
            moved[j] = x[j] + h <= curves[j]->last || curves[j]->periodic ? x[j] + h : x[j] - h;
            std::array<double, N> movedValue{};
            if (!f(moved, movedValue)) {
                return false;
            }
            for (size_t i = 0; i < N; ++i) {
                system[i][j] = (movedValue[i] - value[i]) / (moved[j] - x[j]);
            }
        }
        for (size_t i = 0; i < N; ++i) {
            system[i][N] = -value[i];
        }
        // Gaussian elimination with partial pivoting.
        for (size_t k = 0; k < N; ++k) {
            size_t pivot = k;
            for (size_t i = k + 1; i < N; ++i) {
                if (std::fabs(system[i][k]) > std::fabs(system[pivot][k])) {
                    pivot = i;
                }
            }
            if (!(std::fabs(system[pivot][k]) > 1e-300)) {
                return false;
            }
            std::swap(system[k], system[pivot]);
            for (size_t i = k + 1; i < N; ++i) {
                const double factor = system[i][k] / system[k][k];
                for (size_t c = k; c <= N; ++c) {
                    system[i][c] -= factor * system[k][c];
                }
            }
        }
        std::array<double, N> step{};
        for (size_t k = N; k-- > 0;) {
            double sum = system[k][N];
            for (size_t c = k + 1; c < N; ++c) {
                sum -= system[k][c] * step[c];
            }
            step[k] = sum / system[k][k];
        }
        bool improved = false;
        for (double scale = 1.0; scale > 1e-3 && !improved; scale *= 0.5) {
            std::array<double, N> next{};
            for (size_t i = 0; i < N; ++i) {
                next[i] = curves[i]->Bring(x[i] + scale * step[i]);
            }
            std::array<double, N> nextValue{};
            if (f(next, nextValue) && size(nextValue) < current) {
                x = next;
                value = nextValue;
                improved = true;
            }
        }
        if (!improved) {
            return false;
        }
    }
    return size(value) <= tolerance;
}

// Runs Newton from every combination of start values spread along the
// curves (fewer on each where there would be too many), handing each root to
// found.
template <size_t N>
void NewtonFromStarts(
    const std::array<const SolveCurve*, N>& curves,
    const std::function<bool(const std::array<double, N>&, std::array<double, N>&)>& f,
    double tolerance, const std::function<void(const std::array<double, N>&)>& found) {
    std::array<int, N> counts{};
    for (size_t i = 0; i < N; ++i) {
        counts[i] = 4 * curves[i]->Density();
    }
    const auto product = [&counts] {
        int result = 1;
        for (const int count : counts) {
            result *= count;
        }
        return result;
    };
    while (product() > kMaxStarts) {
        --*std::max_element(counts.begin(), counts.end());
    }
    std::array<std::vector<double>, N> starts;
    for (size_t i = 0; i < N; ++i) {
        starts[i] = curves[i]->Spread(counts[i]);
    }
    std::array<size_t, N> at{};
    for (;;) {
        std::array<double, N> x{};
        for (size_t i = 0; i < N; ++i) {
            x[i] = starts[i][at[i]];
        }
        if (Newton<N>(curves, f, tolerance, x)) {
            found(x);
        }
        size_t k = 0;
        while (k < N && ++at[k] == starts[k].size()) {
            at[k++] = 0;
        }
        if (k == N) {
            return;
        }
    }
}

// A line, a circle or a point the circle must touch or pass through, solved
// in closed form for the circle that touches a carrier curve at P (unit
// normal N there): its centre P + t N for t = numerator / denominator, one
// fraction per side the circle may lie on (a point has one).
class ClosedConstraint {
public:
    static ClosedConstraint Through(const TqGePnt2d& point) {
        ClosedConstraint constraint;
        constraint.m_point = point;
        return constraint;
    }
    // False for a curve that is neither straight nor circular.
    static bool Touching(const SolveCurve& curve, ClosedConstraint& constraint) {
        if (curve.adaptor.GetType() == GeomAbs_Line) {
            constraint.m_kind = Kind::kLine;
            constraint.m_point = curve.entity->Value(curve.first);
            const TqGeVec2d along = curve.entity->D1(curve.first).Normalized();
            constraint.m_normal = TqGeVec2d(-along.Y(), along.X());
            return true;
        }
        if (curve.adaptor.GetType() == GeomAbs_Circle) {
            const gp_Circ2d circle = curve.adaptor.Circle();
            constraint.m_kind = Kind::kCircle;
            constraint.m_point = TqOcConv::OcToTqPnt2d(circle.Location());
            constraint.m_radius = circle.Radius();
            return true;
        }
        return false;
    }
    int SideCount() const { return m_kind == Kind::kPoint ? 1 : 2; }
    // side: 0 or 1.
    void Fraction(const TqGePnt2d& at, const TqGeVec2d& normal, int side, double& numerator,
                  double& denominator) const {
        const double sign = side == 0 ? 1.0 : -1.0;
        const TqGeVec2d away = at - m_point;
        switch (m_kind) {
            case Kind::kPoint:
                // |P + t N - Q| = |t|.
                numerator = -away.SquareMagnitude();
                denominator = 2.0 * normal.Dot(away);
                return;
            case Kind::kLine:
                // The centre lies |t| from the line, on either side.
                numerator = -m_normal.Dot(away);
                denominator = m_normal.Dot(normal) - sign;
                return;
            case Kind::kCircle:
                // |P + t N - C| = |t ± R|.
                numerator = m_radius * m_radius - away.SquareMagnitude();
                denominator = 2.0 * (normal.Dot(away) - sign * m_radius);
                return;
        }
    }

private:
    enum class Kind { kPoint, kLine, kCircle };
    Kind m_kind = Kind::kPoint;
    TqGePnt2d m_point;
    TqGeVec2d m_normal;
    double m_radius = 0.0;
};

// The circles touching the curves and passing through the points where some
// curve is neither straight nor circular. The first such curve carries the
// circle: it touches there at P with its centre on the normal, P + t N. Each
// line, circle and point then gives t in closed form, so with two of them the
// circles are the roots of one function along the carrier; a second and a
// third curved curve add their touches as unknowns of Newton's method.
void SolveNumerically(const std::vector<SolveCurve>& curves, const std::vector<TqGePnt2d>& points,
                      double scene, Collector& collector) {
    std::vector<const SolveCurve*> curved;
    std::vector<ClosedConstraint> closed;
    for (const SolveCurve& curve : curves) {
        ClosedConstraint constraint;
        if (ClosedConstraint::Touching(curve, constraint)) {
            closed.push_back(constraint);
        } else {
            curved.push_back(&curve);
        }
    }
    for (const TqGePnt2d& point : points) {
        closed.push_back(ClosedConstraint::Through(point));
    }
    if (curved.empty()) {
        return;
    }
    const SolveCurve& carrier = *curved[0];
    const double tolerance = 1e-10 * scene;
    // t from one closed constraint where it is well defined.
    const auto distanceFrom = [](const ClosedConstraint& constraint, int side, const TqGePnt2d& at,
                                 const TqGeVec2d& normal, double& t) {
        double numerator = 0.0;
        double denominator = 0.0;
        constraint.Fraction(at, normal, side, numerator, denominator);
        if (!(std::fabs(denominator) > 1e-12)) {
            return false;
        }
        t = numerator / denominator;
        return std::isfinite(t);
    };
    if (curved.size() == 1 && closed.size() == 2) {
        for (int sideA = 0; sideA < closed[0].SideCount(); ++sideA) {
            for (int sideB = 0; sideB < closed[1].SideCount(); ++sideB) {
                // Both fractions give one t: cross-multiplied, no poles.
                const auto balance = [&](double u, double& value) {
                    TqGePnt2d at;
                    TqGeVec2d tangent;
                    TqGeVec2d normal;
                    if (!carrier.Frame(u, at, tangent, normal)) {
                        return false;
                    }
                    double numeratorA = 0.0;
                    double denominatorA = 0.0;
                    double numeratorB = 0.0;
                    double denominatorB = 0.0;
                    closed[0].Fraction(at, normal, sideA, numeratorA, denominatorA);
                    closed[1].Fraction(at, normal, sideB, numeratorB, denominatorB);
                    value = numeratorA * denominatorB - numeratorB * denominatorA;
                    return std::isfinite(value);
                };
                for (const double u : RootsAlong(carrier, balance)) {
                    TqGePnt2d at;
                    TqGeVec2d tangent;
                    TqGeVec2d normal;
                    double t = 0.0;
                    if (carrier.Frame(u, at, tangent, normal) &&
                        (distanceFrom(closed[0], sideA, at, normal, t) ||
                         distanceFrom(closed[1], sideB, at, normal, t))) {
                        collector.Add(at + normal * t, std::fabs(t));
                    }
                }
            }
        }
        return;
    }
    if (curved.size() == 2 && closed.size() == 1) {
        const SolveCurve& other = *curved[1];
        for (int side = 0; side < closed[0].SideCount(); ++side) {
            const auto centreOf = [&](double u, TqGePnt2d& centre, double& t) {
                TqGePnt2d at;
                TqGeVec2d tangent;
                TqGeVec2d normal;
                if (!carrier.Frame(u, at, tangent, normal) ||
                    !distanceFrom(closed[0], side, at, normal, t)) {
                    return false;
                }
                centre = at + normal * t;
                return true;
            };
            // The circle also touches the other curve: passes through it
            // there, square to it.
            const std::function<bool(const std::array<double, 2>&, std::array<double, 2>&)>
                equations = [&](const std::array<double, 2>& u, std::array<double, 2>& value) {
                    TqGePnt2d centre;
                    double t = 0.0;
                    TqGePnt2d touch;
                    TqGeVec2d tangent;
                    TqGeVec2d normal;
                    if (!centreOf(u[0], centre, t) || !other.Frame(u[1], touch, tangent, normal)) {
                        return false;
                    }
                    const TqGeVec2d radial = centre - touch;
                    value = {radial.Dot(tangent), radial.Magnitude() - std::fabs(t)};
                    return true;
                };
            NewtonFromStarts<2>({&carrier, &other}, equations, tolerance,
                                [&](const std::array<double, 2>& u) {
                                    TqGePnt2d centre;
                                    double t = 0.0;
                                    if (centreOf(u[0], centre, t)) {
                                        collector.Add(centre, std::fabs(t));
                                    }
                                });
        }
        return;
    }
    if (curved.size() == 3 && closed.empty()) {
        // The normals at the first two touches meet in the centre, equally
        // far from both; the third touch lies that far from it, square to
        // the radius.
        const auto centreOf = [&](const std::array<double, 3>& u, TqGePnt2d& centre, double& first,
                                  double& second, TqGePnt2d& third, TqGeVec2d& thirdTangent) {
            TqGePnt2d at[2];
            TqGeVec2d tangent[2];
            TqGeVec2d normal[2];
            TqGeVec2d thirdNormal;
            if (!curved[0]->Frame(u[0], at[0], tangent[0], normal[0]) ||
                !curved[1]->Frame(u[1], at[1], tangent[1], normal[1]) ||
                !curved[2]->Frame(u[2], third, thirdTangent, thirdNormal)) {
                return false;
            }
            // at0 + first normal0 = at1 + second normal1.
            const double determinant = normal[1].Crossed(normal[0]);
            if (!(std::fabs(determinant) > 1e-12)) {
                return false;
            }
            const TqGeVec2d between = at[1] - at[0];
            first = normal[1].Crossed(between) / determinant;
            second = normal[0].Crossed(between) / determinant;
            centre = at[0] + normal[0] * first;
            return centre.IsFinite();
        };
        const std::function<bool(const std::array<double, 3>&, std::array<double, 3>&)> equations =
            [&](const std::array<double, 3>& u, std::array<double, 3>& value) {
                TqGePnt2d centre;
                double first = 0.0;
                double second = 0.0;
                TqGePnt2d third;
                TqGeVec2d thirdTangent;
                if (!centreOf(u, centre, first, second, third, thirdTangent)) {
                    return false;
                }
                const TqGeVec2d radial = centre - third;
                value = {std::fabs(first) - std::fabs(second), radial.Dot(thirdTangent),
                         radial.Magnitude() - std::fabs(first)};
                return true;
            };
        NewtonFromStarts<3>({curved[0], curved[1], curved[2]}, equations, tolerance,
                            [&](const std::array<double, 3>& u) {
                                TqGePnt2d centre;
                                double first = 0.0;
                                double second = 0.0;
                                TqGePnt2d third;
                                TqGeVec2d thirdTangent;
                                if (centreOf(u, centre, first, second, third, thirdTangent)) {
                                    collector.Add(centre, std::fabs(first));
                                }
                            });
    }
}

}  // namespace tcs
}  // namespace

tcs::Circles TqTangentCircleSolver2d::AboutCentre(const TqGeEntity2d& curve,
                                                  const TqGePnt2d& centre) {
    std::vector<tcs::SolveCurve> curves;
    double scene = 0.0;
    if (!tcs::PrepareCurves({&curve}, {centre}, curves, scene)) {
        return {};
    }
    tcs::Collector collector(curves, {});
    if (curves[0].IsAnalytic()) {
        CallGuarded(
            [&] {
                const Geom2dGcc_Circ2dTanCen solver(Geom2dGcc::Unqualified(curves[0].adaptor),
                                                    tcs::OcPoint(centre), TqGe::kPointTol);
                tcs::CollectSolutions(solver, 1, collector);
                return true;
            },
            false);
        return collector.Take();
    }
    // Every foot of the centre is a touch: the radius there is square to
    // the curve.
    const TqProjectPointOnCurve2d feet(centre, *curves[0].entity);
    for (int i = 0; i < feet.NbPoints(); ++i) {
        collector.Add(centre, feet.Distance(i));
    }
    return collector.Take();
}

tcs::Circles TqTangentCircleSolver2d::ThroughTwoPoints(const TqGeEntity2d& curve,
                                                       const TqGePnt2d& first,
                                                       const TqGePnt2d& second) {
    std::vector<tcs::SolveCurve> curves;
    double scene = 0.0;
    if (!tcs::PrepareCurves({&curve}, {first, second}, curves, scene) ||
        first.IsEqual(second, TqGe::kPointTol)) {
        return {};
    }
    tcs::Collector collector(curves, {first, second});
    const tcs::SolveCurve& on = curves[0];
    if (on.IsAnalytic()) {
        CallGuarded(
            [&] {
                const Geom2dGcc_Circ2d3Tan solver(Geom2dGcc::Unqualified(on.adaptor),
                                                  tcs::OcPoint(first), tcs::OcPoint(second),
                                                  TqGe::kPointTol, 0.0);
                tcs::CollectSolutions(solver, 1, collector);
                return true;
            },
            false);
        return collector.Take();
    }
    tcs::SolveNumerically(curves, {first, second}, scene, collector);
    return collector.Take();
}

tcs::Circles TqTangentCircleSolver2d::ThroughPoint(const TqGeEntity2d& curve,
                                                   const TqGePnt2d& point, double radius) {
    std::vector<tcs::SolveCurve> curves;
    double scene = 0.0;
    if (!std::isfinite(radius) || !(radius > 0.0) ||
        !tcs::PrepareCurves({&curve}, {point}, curves, scene)) {
        return {};
    }
    tcs::Collector collector(curves, {point});
    CallGuarded(
        [&] {
            const Geom2dGcc_Circ2d2TanRad solver(Geom2dGcc::Unqualified(curves[0].adaptor),
                                                 tcs::OcPoint(point), radius, TqGe::kPointTol);
            tcs::CollectSolutions(solver, 1, collector);
            return true;
        },
        false);
    return collector.Take();
}

tcs::Circles TqTangentCircleSolver2d::TwoCurvesThroughPoint(const TqGeEntity2d& first,
                                                            const TqGeEntity2d& second,
                                                            const TqGePnt2d& point) {
    std::vector<tcs::SolveCurve> curves;
    double scene = 0.0;
    if (!tcs::PrepareCurves({&first, &second}, {point}, curves, scene)) {
        return {};
    }
    tcs::Collector collector(curves, {point});
    if (tcs::AllAnalytic(curves)) {
        CallGuarded(
            [&] {
                const Geom2dGcc_Circ2d3Tan solver(Geom2dGcc::Unqualified(curves[0].adaptor),
                                                  Geom2dGcc::Unqualified(curves[1].adaptor),
                                                  tcs::OcPoint(point), TqGe::kPointTol, 0.0, 0.0);
                tcs::CollectSolutions(solver, 2, collector);
                return true;
            },
            false);
        return collector.Take();
    }
    tcs::SolveNumerically(curves, {point}, scene, collector);
    return collector.Take();
}

tcs::Circles TqTangentCircleSolver2d::TwoCurves(const TqGeEntity2d& first,
                                                const TqGeEntity2d& second, double radius) {
    std::vector<tcs::SolveCurve> curves;
    double scene = 0.0;
    if (!std::isfinite(radius) || !(radius > 0.0) ||
        !tcs::PrepareCurves({&first, &second}, {}, curves, scene)) {
        return {};
    }
    tcs::Collector collector(curves, {});
    CallGuarded(
        [&] {
            const Geom2dGcc_Circ2d2TanRad solver(Geom2dGcc::Unqualified(curves[0].adaptor),
                                                 Geom2dGcc::Unqualified(curves[1].adaptor), radius,
                                                 TqGe::kPointTol);
            tcs::CollectSolutions(solver, 2, collector);
            return true;
        },
        false);
    return collector.Take();
}

tcs::Circles TqTangentCircleSolver2d::ThreeCurves(const TqGeEntity2d& first,
                                                  const TqGeEntity2d& second,
                                                  const TqGeEntity2d& third) {
    std::vector<tcs::SolveCurve> curves;
    double scene = 0.0;
    if (!tcs::PrepareCurves({&first, &second, &third}, {}, curves, scene)) {
        return {};
    }
    tcs::Collector collector(curves, {});
    if (tcs::AllAnalytic(curves)) {
        CallGuarded(
            [&] {
                const Geom2dGcc_Circ2d3Tan solver(Geom2dGcc::Unqualified(curves[0].adaptor),
                                                  Geom2dGcc::Unqualified(curves[1].adaptor),
                                                  Geom2dGcc::Unqualified(curves[2].adaptor),
                                                  TqGe::kPointTol, 0.0, 0.0, 0.0);
                tcs::CollectSolutions(solver, 3, collector);
                return true;
            },
            false);
        return collector.Take();
    }
    tcs::SolveNumerically(curves, {}, scene, collector);
    return collector.Take();
}
