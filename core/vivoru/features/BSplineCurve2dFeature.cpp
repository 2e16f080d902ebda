/*
 * Keeps a B-spline as control points, a requested degree, a closed flag and optional knots, and
 * builds the curve from them on demand. GetKnots hands out the stored knots or generates uniform
 * ones, and GetCurve passes the result to TqGeBSplineCurve2d. Knots from outside get in through
 * SetKnots, which first tries them on a real curve. That trial uses the current points, degree and
 * closed flag, so those three must be set before the knots.
 */
#include "core/vivoru/features/BSplineCurve2dFeature.h"

#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <algorithm>
#include <cmath>

namespace {

bool AreFinitePoints(const TqArrayOfGePnt2d& points) {
    return std::all_of(points.begin(), points.end(),
                       [](const TqGePnt2d& p) { return p.IsFinite(); });
}

// Three points with degree 3 requested give 2, and two points give 1. The outer max holds the
// result at 1 for an empty curve, where pointCount - 1 is -1.
int EffectiveDegree(int requested, int pointCount) {
    return std::max(1, std::min(requested, pointCount - 1));
}

}  // namespace

void BSplineCurve2dFeature::GetPointArray(TqArrayOfGePnt2d& points) const {
    if (&points != &m_points) {
        points = m_points;
    }
}

int BSplineCurve2dFeature::SetPointArray(const TqArrayOfGePnt2d& points) {
    if (points.Length() < 2 || !AreFinitePoints(points)) {
        return 0;
    }
    // The length of a knot vector depends on the number of points, not on their positions, so an
    // array of the same length keeps the stored knots.
    if (points.Length() != m_points.Length()) {
        ClearKnots();
    }
    m_points = points;
    return 1;
}

int BSplineCurve2dFeature::SetPoint(int index, const TqGePnt2d& point) {
    if (index < 0 || index >= m_points.Length() || !point.IsFinite()) {
        return 0;
    }
    m_points.SetAt(index, point);
    return 1;
}

int BSplineCurve2dFeature::GetDegree() const {
    return EffectiveDegree(m_degree, m_points.Length());
}

int BSplineCurve2dFeature::SetDegree(int degree) {
    if (degree < 1 || degree > kMaxDegree) {
        return 0;
    }
    // Compares effective degrees, so a change that has no effect keeps the knots: with 3 points,
    // going from 3 to 2 leaves the degree at 2. It must run before m_degree is assigned, because
    // GetDegree reads the old value.
    if (EffectiveDegree(degree, m_points.Length()) != GetDegree()) {
        ClearKnots();
    }
    m_degree = degree;
    return 1;
}

void BSplineCurve2dFeature::SetClosed(bool closed) {
    if (closed != m_closed) {
        ClearKnots();
    }
    m_closed = closed;
}

bool BSplineCurve2dFeature::GetKnots(std::vector<double>& knots,
                                     std::vector<int>& multiplicities) const {
    knots.clear();
    multiplicities.clear();
    const int count = m_points.Length();
    if (count < 2) {
        return false;
    }
    if (HasKnots()) {
        knots = m_knots;
        multiplicities = m_multiplicities;
        return true;
    }
    // Uniform knots: a periodic curve has one span per control point; an open
    // one is clamped so that it starts and ends on its end control points.
    const int degree = GetDegree();
    // Five points of degree 3, open: 2 spans, knots 0, 1, 2 with multiplicities 4, 1, 4, which add
    // up to 9 = 5 + 3 + 1. Five points closed: 5 spans and knots 0 to 5, each with multiplicity 1.
    const int spans = m_closed ? count : count - degree;
    for (int i = 0; i <= spans; ++i) {
        knots.push_back(static_cast<double>(i));
        multiplicities.push_back(1);
    }
    if (!m_closed) {
        multiplicities.front() = degree + 1;
        multiplicities.back() = degree + 1;
    }
    return true;
}

int BSplineCurve2dFeature::SetKnots(const std::vector<double>& knots,
                                    const std::vector<int>& multiplicities) {
    if (m_points.Length() < 2) {
        return 0;
    }
    // A trial curve, thrown away afterwards; the members change only once it has been built, so
    // refused knots leave the old ones in place.
    const TqGeBSplineCurve2d curve(m_points, {}, knots, multiplicities, GetDegree(), m_closed);
    if (!curve.IsDone()) {
        return 0;
    }
    m_knots = knots;
    m_multiplicities = multiplicities;
    return 1;
}

void BSplineCurve2dFeature::ClearKnots() {
    m_knots.clear();
    m_multiplicities.clear();
}

bool BSplineCurve2dFeature::GetCurve(TqGeBSplineCurve2d& curve) const {
    std::vector<double> knots;
    std::vector<int> multiplicities;
    if (!GetKnots(knots, multiplicities)) {
        return false;
    }
    curve.Set(m_points, {}, knots, multiplicities, GetDegree(), m_closed);
    return curve.IsDone();
}

int BSplineCurve2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // A source of another type still gives 1, with nothing but the base part copied.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureBSplineCurve) {
        const auto* spline = static_cast<const BSplineCurve2dFeature*>(source);
        m_points = spline->m_points;
        m_degree = spline->m_degree;
        m_closed = spline->m_closed;
        m_knots = spline->m_knots;
        m_multiplicities = spline->m_multiplicities;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> BSplineCurve2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<BSplineCurve2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool BSplineCurve2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& spline = static_cast<const BSplineCurve2dFeature&>(other);
    const auto sameKnot = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    // Compares what is stored, not the resulting shape: with 3 points, requested degrees 2 and 3
    // are unequal though both act as 2, and stored uniform knots differ from having none.
    return m_points.IsEqual(spline.m_points, tolerance) && m_degree == spline.m_degree &&
           m_closed == spline.m_closed && m_multiplicities == spline.m_multiplicities &&
           std::equal(m_knots.begin(), m_knots.end(), spline.m_knots.begin(), spline.m_knots.end(),
                      sameKnot);
}

// The box can be larger than the curve, since inner control points usually lie off it.
bool BSplineCurve2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    for (const TqGePnt2d& point : m_points) {
        box.Add(point);
    }
    return !box.IsVoid();
}

void BSplineCurve2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    GetPointArray(points);
}

// The size scale is ignored because the curve has no sizes of its own. The point count stays the
// same, so the knots remain valid.
bool BSplineCurve2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    TqArrayOfGePnt2d mapped;
    mapped.Reserve(m_points.Length());
    for (const TqGePnt2d& point : m_points) {
        mapped.Add(transform.Transform(point));
    }
    if (!AreFinitePoints(mapped)) {
        return false;
    }
    m_points = mapped;
    return true;
}

void BSplineCurve2dFeature::Write(DocumentWriter& writer) const {
    writer.WritePoints(m_points);
    // The requested degree is written, not the clamped one, so a curve read back can still rise to
    // it when points are added.
    writer.WriteInt32(m_degree);
    writer.WriteBool(m_closed);
    writer.WriteCount(m_knots.size());
    for (std::size_t i = 0; i < m_knots.size(); ++i) {
        writer.WriteDouble(m_knots[i]);
        writer.WriteInt32(m_multiplicities[i]);
    }
}

// The knots come last: setting the points, degree or closed flag drops them.
void BSplineCurve2dFeature::Read(DocumentReader& reader) {
    TqArrayOfGePnt2d points;
    reader.ReadPoints(points);
    reader.Require(SetPointArray(points) == 1);
    reader.Require(SetDegree(reader.ReadInt32()) == 1);
    SetClosed(reader.ReadBool());
    // The setters above drop knots only on a change. Reading over a curve with the same point
    // count, degree and flag would otherwise keep its old knots when the count below is 0.
    ClearKnots();
    // A knot and its multiplicity: 12 bytes.
    const std::size_t count = reader.ReadCount(12, DocumentReader::kMaxPoints);
    if (count == 0) {
        return;
    }
    std::vector<double> knots;
    std::vector<int> multiplicities;
    for (std::size_t i = 0; i < count; ++i) {
        knots.push_back(reader.ReadDouble());
        multiplicities.push_back(reader.ReadInt32());
    }
    reader.Require(SetKnots(knots, multiplicities) == 1);
}
