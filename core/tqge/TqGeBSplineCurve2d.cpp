#include "core/tqge/TqGeBSplineCurve2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <numeric>

namespace {

// Open CASCADE's Geom2d_BSplineCurve::MaxDegree().
constexpr int kMaxDegree = 25;
// Open CASCADE's gp::Resolution(): weights at or below it count as zero.
constexpr double kWeightResolution = std::numeric_limits<double>::min();

using BasisArray = std::array<double, kMaxDegree + 1>;

// The spacing Open CASCADE's Epsilon(|knot|) demands between consecutive knots.
double KnotEpsilon(double knot) {
    const double magnitude = std::abs(knot);
    return std::nextafter(magnitude, std::numeric_limits<double>::max()) - magnitude;
}

// The degree + 1 basis functions that do not vanish on the span
// [knots[span], knots[span + 1]) and their first derivatives. The span is
// never empty, which keeps every denominator positive.
void EvaluateBasis(const std::vector<double>& knots, int span, int degree, double u,
                   BasisArray& values, BasisArray& derivatives) {
    const auto knot = [&knots](int index) { return knots[static_cast<size_t>(index)]; };
    BasisArray left{};
    BasisArray right{};
    values[0] = 1.0;
    derivatives[0] = 0.0;
    for (int j = 1; j <= degree; ++j) {
        // The functions of degree - 1 are what the derivatives are made of.
        if (j == degree) {
            for (int r = 0; r <= degree; ++r) {
                const double below = r >= 1 ? values[static_cast<size_t>(r - 1)] /
                                                  (knot(span + r) - knot(span - degree + r))
                                            : 0.0;
                const double above = r <= degree - 1
                                         ? values[static_cast<size_t>(r)] /
                                               (knot(span + r + 1) - knot(span - degree + r + 1))
                                         : 0.0;
                derivatives[static_cast<size_t>(r)] = degree * (below - above);
            }
        }
        left[static_cast<size_t>(j)] = u - knot(span + 1 - j);
        right[static_cast<size_t>(j)] = knot(span + j) - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double denominator =
                right[static_cast<size_t>(r + 1)] + left[static_cast<size_t>(j - r)];
            const double term = values[static_cast<size_t>(r)] / denominator;
            values[static_cast<size_t>(r)] = saved + right[static_cast<size_t>(r + 1)] * term;
            saved = left[static_cast<size_t>(j - r)] * term;
        }
        values[static_cast<size_t>(j)] = saved;
    }
}

}  // namespace

TqGeBSplineCurve2d::TqGeBSplineCurve2d(const TqArrayOfGePnt2d& poles,
                                       const std::vector<double>& weights,
                                       const std::vector<double>& knots,
                                       const std::vector<int>& multiplicities, int degree,
                                       bool periodic) {
    Set(poles, weights, knots, multiplicities, degree, periodic);
}

void TqGeBSplineCurve2d::Set(const TqArrayOfGePnt2d& poles, const std::vector<double>& weights,
                             const std::vector<double>& knots,
                             const std::vector<int>& multiplicities, int degree, bool periodic) {
    m_poles = poles;
    m_weights = weights;
    m_knots = knots;
    m_multiplicities = multiplicities;
    m_degree = degree;
    m_periodic = periodic;
    m_flatKnots.clear();
    m_flatPoles.clear();
    m_flatWeights.clear();
    m_done = Validate();
    if (!m_done) {
        return;
    }
    // Open CASCADE drops weights that are all equal: the curve is polynomial
    // then, and the two sides must agree on IsRational.
    if (std::adjacent_find(m_weights.begin(), m_weights.end(), std::not_equal_to<>()) ==
        m_weights.end()) {
        m_weights.clear();
    }
    BuildFlatForm();
    // Unclamped ends can leave no span to evaluate on (the first parameter at
    // or beyond the last); such data describes no curve.
    if (!(FirstParameter() < LastParameter())) {
        m_done = false;
        m_flatKnots.clear();
        m_flatPoles.clear();
        m_flatWeights.clear();
    }
}

bool TqGeBSplineCurve2d::Validate() const {
    if (m_degree < 1 || m_degree > kMaxDegree) {
        return false;
    }
    const int poleCount = m_poles.Length();
    if (poleCount < 2 || m_knots.size() < 2 || m_knots.size() != m_multiplicities.size()) {
        return false;
    }
    if (!std::all_of(m_poles.begin(), m_poles.end(),
                     [](const TqGePnt2d& p) { return p.IsFinite(); }) ||
        !std::all_of(m_knots.begin(), m_knots.end(), [](double k) { return std::isfinite(k); })) {
        return false;
    }
    for (size_t i = 0; i + 1 < m_knots.size(); ++i) {
        if (m_knots[i + 1] - m_knots[i] <= KnotEpsilon(m_knots[i])) {
            return false;
        }
    }
    if (!m_weights.empty()) {
        if (m_weights.size() != static_cast<size_t>(poleCount)) {
            return false;
        }
        for (double weight : m_weights) {
            if (!std::isfinite(weight) || weight <= kWeightResolution) {
                return false;
            }
        }
    }

    // The pole count the multiplicities imply, by Open CASCADE's rules.
    const int first = m_multiplicities.front();
    const int last = m_multiplicities.back();
    if (first < 1 || last < 1) {
        return false;
    }
    long long sum = 0;
    if (m_periodic) {
        if (first > m_degree || last > m_degree || first != last) {
            return false;
        }
        sum = first;
    } else {
        if (first > m_degree + 1 || last > m_degree + 1) {
            return false;
        }
        sum = first + last - (m_degree + 1);
    }
    for (size_t i = 1; i + 1 < m_multiplicities.size(); ++i) {
        const int multiplicity = m_multiplicities[i];
        if (multiplicity < 1 || multiplicity > m_degree) {
            return false;
        }
        sum += multiplicity;
    }
    return sum == poleCount;
}

void TqGeBSplineCurve2d::BuildFlatForm() {
    const std::vector<TqGePnt2d>& poles = m_poles.Points();
    const size_t knotCount = m_knots.size();
    const int total = std::accumulate(m_multiplicities.begin(), m_multiplicities.end(), 0);

    if (!m_periodic) {
        m_flatKnots.reserve(static_cast<size_t>(total));
        for (size_t i = 0; i < knotCount; ++i) {
            m_flatKnots.insert(m_flatKnots.end(), static_cast<size_t>(m_multiplicities[i]),
                               m_knots[i]);
        }
        m_flatPoles = poles;
        m_flatWeights = m_weights;
        return;
    }

    // As Open CASCADE's periodic knot sequence: the knots with their
    // multiplicities, preceded and followed by degree + 1 - m knots of the
    // neighbouring periods (m the end multiplicity), so every span of the
    // period has its degree knots on either side.
    const double period = Period();
    const int extra = m_degree + 1 - m_multiplicities.front();
    m_flatKnots.assign(static_cast<size_t>(total + 2 * extra), 0.0);
    size_t index = static_cast<size_t>(extra);
    for (size_t i = 0; i < knotCount; ++i) {
        for (int j = 0; j < m_multiplicities[i]; ++j) {
            m_flatKnots[index++] = m_knots[i];
        }
    }
    // Knot q of the endless periodic table, q counted from the first knot;
    // the table may need to wrap several times when there are few knots.
    const int distinct = static_cast<int>(knotCount) - 1;
    const auto periodicKnot = [&](int q, int& multiplicity) {
        const int wraps = q >= 0 ? q / distinct : -((-q + distinct - 1) / distinct);
        const size_t base = static_cast<size_t>(q - wraps * distinct);
        multiplicity = m_multiplicities[base];
        return m_knots[base] + wraps * period;
    };
    int q = -1;
    int used = 0;
    int multiplicity = 0;
    for (int i = extra - 1; i >= 0; --i) {
        m_flatKnots[static_cast<size_t>(i)] = periodicKnot(q, multiplicity);
        if (++used == multiplicity) {
            --q;
            used = 0;
        }
    }
    q = distinct + 1;
    used = 0;
    for (; index < m_flatKnots.size(); ++index) {
        m_flatKnots[index] = periodicKnot(q, multiplicity);
        if (++used == multiplicity) {
            ++q;
            used = 0;
        }
    }

    // The poles repeat with the period: flat pole j is pole j mod count.
    const size_t flatCount = m_flatKnots.size() - static_cast<size_t>(m_degree) - 1;
    m_flatPoles.resize(flatCount);
    for (size_t j = 0; j < flatCount; ++j) {
        m_flatPoles[j] = poles[j % poles.size()];
    }
    if (!m_weights.empty()) {
        m_flatWeights.resize(flatCount);
        for (size_t j = 0; j < flatCount; ++j) {
            m_flatWeights[j] = m_weights[j % m_weights.size()];
        }
    }
}

std::unique_ptr<TqGeEntity2d> TqGeBSplineCurve2d::Copy() const {
    return std::make_unique<TqGeBSplineCurve2d>(*this);
}

bool TqGeBSplineCurve2d::IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance) const {
    if (other.GetEntityType() != kTqGeBSpline) {
        return false;
    }
    const auto& spline = static_cast<const TqGeBSplineCurve2d&>(other);
    const auto near = [&tolerance](double a, double b) {
        return std::abs(a - b) <= tolerance.GetParamTol();
    };
    return m_degree == spline.m_degree && m_periodic == spline.m_periodic &&
           m_multiplicities == spline.m_multiplicities && m_knots.size() == spline.m_knots.size() &&
           std::equal(m_knots.begin(), m_knots.end(), spline.m_knots.begin(), near) &&
           m_weights.size() == spline.m_weights.size() &&
           std::equal(m_weights.begin(), m_weights.end(), spline.m_weights.begin(), near) &&
           m_poles.IsEqual(spline.m_poles, tolerance.GetPointTol());
}

TqGeBndBox2d TqGeBSplineCurve2d::GetBox() const {
    TqGeBndBox2d box;
    if (!m_done) {
        return box;
    }
    for (const TqGePnt2d& pole : m_poles) {
        box.Add(pole);
    }
    return box;
}

double TqGeBSplineCurve2d::FirstParameter() const {
    return m_done ? m_flatKnots[static_cast<size_t>(m_degree)] : 0.0;
}

double TqGeBSplineCurve2d::LastParameter() const {
    return m_done ? m_flatKnots[m_flatPoles.size()] : 0.0;
}

double TqGeBSplineCurve2d::Period() const {
    return m_done && m_periodic ? m_knots.back() - m_knots.front() : 0.0;
}

TqGePnt2d TqGeBSplineCurve2d::Value(double parameter) const {
    TqGePnt2d point;
    TqGeVec2d derivative;
    Evaluate(parameter, point, derivative);
    return point;
}

TqGeVec2d TqGeBSplineCurve2d::D1(double parameter) const {
    TqGePnt2d point;
    TqGeVec2d derivative;
    Evaluate(parameter, point, derivative);
    return derivative;
}

int TqGeBSplineCurve2d::SpanAt(double parameter) const {
    // Beyond the range the first and last spans continue as polynomials.
    const int lowest = m_degree;
    const int highest = static_cast<int>(m_flatPoles.size()) - 1;
    const auto knot = [this](int index) { return m_flatKnots[static_cast<size_t>(index)]; };
    const auto after = std::upper_bound(m_flatKnots.begin(), m_flatKnots.end(), parameter);
    const int span = static_cast<int>(after - m_flatKnots.begin()) - 1;
    if (span < lowest) {
        int empty = lowest;
        while (knot(empty) == knot(empty + 1)) {
            ++empty;
        }
        return empty;
    }
    if (span > highest) {
        int empty = highest;
        while (knot(empty) == knot(empty + 1)) {
            --empty;
        }
        return empty;
    }
    return span;
}

void TqGeBSplineCurve2d::Evaluate(double parameter, TqGePnt2d& point, TqGeVec2d& derivative) const {
    point = TqGePnt2d();
    derivative = TqGeVec2d();
    if (!m_done) {
        return;
    }
    double u = parameter;
    const double first = FirstParameter();
    const double last = LastParameter();
    if (m_periodic && (u < first || u > last)) {
        // As Open CASCADE: a parameter a whole number of periods above the
        // range lands on its end, not its start, so D1 there is the
        // derivative arriving at the seam.
        const double period = last - first;
        u = first + std::fmod(u - first, period);
        if (u < first) {
            u += period;
        }
        if (u >= last) {
            u = first;
        }
        if (u == first && parameter > last) {
            u = last;
        }
    }

    const int span = SpanAt(u);
    BasisArray values{};
    BasisArray derivatives{};
    EvaluateBasis(m_flatKnots, span, m_degree, u, values, derivatives);

    // Homogeneous sums: the point times the weight, and the weight.
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double dw = 0.0;
    const bool rational = !m_flatWeights.empty();
    for (int r = 0; r <= m_degree; ++r) {
        const size_t index = static_cast<size_t>(span - m_degree + r);
        const TqGePnt2d& pole = m_flatPoles[index];
        const double weight = rational ? m_flatWeights[index] : 1.0;
        const double n = values[static_cast<size_t>(r)] * weight;
        const double dn = derivatives[static_cast<size_t>(r)] * weight;
        x += n * pole.X();
        y += n * pole.Y();
        w += n;
        dx += dn * pole.X();
        dy += dn * pole.Y();
        dw += dn;
    }
    if (!rational) {
        point.SetCoord(x, y);
        derivative.SetCoord(dx, dy);
        return;
    }
    // Outside the parameter range the weight sum of a rational curve can vanish.
    if (w == 0.0) {
        return;
    }
    point.SetCoord(x / w, y / w);
    derivative.SetCoord((dx - dw * point.X()) / w, (dy - dw * point.Y()) / w);
}
