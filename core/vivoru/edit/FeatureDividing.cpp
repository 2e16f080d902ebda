/*
 * Splits a curve feature into pieces by count, angle, length or given points. Count and angle are
 * first turned into a piece length, so they share the length routine; given points are projected
 * onto the curve instead. Both ways end in an ordered list of parameters, from which
 * CutAtParameters makes one piece per neighbouring pair. On a closed curve that list ends with its
 * first parameter again, so the last piece runs across the seam. The source feature is not
 * altered, and pieces are appended to the caller's list only when the whole division works.
 */
#include "core/vivoru/edit/FeatureDividing.h"

#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Parameters closer than this make no piece.
constexpr double kDividePieceParamTol = 1e-4;
// Absorbs rounding in summed arc lengths, so that a step meant to land on the end is not lost.
constexpr double kDivideLengthTol = 1e-7;

// The parameter at arc length `length` from the curve's first parameter.
double DivideParameterAtLength(const TqGeEntity2d& curve, double length) {
    double parameter = TqCurveParam::FirstParameter(curve);
    TqGePnt2d point;
    // The call also yields the point there, which is not needed here.
    TqCurveParam::GetLengthParameter(curve, length, parameter, parameter, point);
    return parameter;
}

// The parameters at steps of d from `from` up to `to` (measured from the
// curve's start; `to` may lie a period beyond on a closed curve).
std::vector<double> CollectLengthParameters(const TqGeEntity2d& curve, double d, double from,
                                            double to) {
    const double t0 = TqCurveParam::FirstParameter(curve);
    const double a = TqCurveParam::GetCurveLength(curve, t0, from);
    // Lengths are counted from the curve's start, because DivideParameterAtLength measures from
    // there too.
    const double b = a + TqCurveParam::GetCurveLength(curve, from, to);
    std::vector<double> parameters;
    for (int step = 0;; ++step) {
        // Multiplying instead of adding d each time keeps rounding errors from piling up. With a =
        // 1, d = 3 and b = 10 the steps are 1, 4, 7 and 10, the last one kept by the tolerance.
        const double e = a + d * step;
        // The step limit ends the loop even if d is tiny against the length.
        if (e >= b + kDivideLengthTol || step > FeatureDividing::kMaxPieces + 1) {
            break;
        }
        parameters.push_back(DivideParameterAtLength(curve, e));
    }
    return parameters;
}

// The pieces between consecutive parameters, appended only when there are
// at least two (one would be the curve itself) and every one became a
// feature.
int CutAtParameters(const TqGeEntity2d& curve, const std::vector<double>& parameters,
                    Feature2dList& out) {
    // Collected apart from out, so that a failure halfway leaves the caller's list untouched.
    Feature2dList pieces;
    for (std::size_t i = 1; i < parameters.size(); ++i) {
        const double b = parameters[i - 1];
        const double c = parameters[i];
        // Callers may list the same cut twice, for example when a step lands on the curve's end;
        // such a pair is passed over here. The absolute value is needed because c is below b for a
        // piece across the seam.
        if (std::fabs(c - b) <= kDividePieceParamTol) {
            continue;
        }
        // Two parameters on a closed curve bound two different pieces; the middle one tells
        // TrimCurve which of them is meant.
        const double m = TqGeometryTool::GetCurveMiddleParameter(curve, b, c);
        if (std::fabs(c - m) <= kDividePieceParamTol || std::fabs(b - m) <= kDividePieceParamTol) {
            continue;
        }
        const std::unique_ptr<TqGeEntity2d> piece = TqGeometryTool::TrimCurve(curve, b, c, m);
        std::unique_ptr<Feature2dBase> feature =
            piece != nullptr ? ConvertGeom2dToFeature::Convert(*piece) : nullptr;
        if (feature == nullptr) {
            return FeatureDividing::kNotDivided;
        }
        pieces.AddFeature(std::move(feature));
    }
    if (pieces.GetFeatureSize() < 2) {
        return FeatureDividing::kNotDivided;
    }
    for (int i = 0; i < pieces.GetFeatureSize(); ++i) {
        out.AddFeature(pieces[i], 1);
    }
    return FeatureDividing::kDivided;
}

}  // namespace

bool FeatureDividing::IsCircular(const Feature2dBase& feature) {
    const int kind = feature.GetFeatureType();
    return kind == kFeatureCircle || kind == kFeatureArc || kind == kFeatureEllipse ||
           kind == kFeatureEllipseArc;
}

// Only a spline needs to be asked for its shape here. An arc counts as open whatever its sweep.
bool FeatureDividing::IsClosedCurve(const Feature2dBase& feature) {
    switch (feature.GetFeatureType()) {
        case kFeatureCircle:
        case kFeatureEllipse:
            return true;
        case kFeatureBSplineCurve:
            return static_cast<const BSplineCurve2dFeature&>(feature).IsClosed();
        default:
            return false;
    }
}

// The sweep is in degrees and follows the feature's own direction. Kinds without a sweep give 0,
// which DivideByAngle takes as a refusal.
double FeatureDividing::GetSweepAngle(const Feature2dBase& feature) {
    const ArcSweep* sweep = nullptr;
    switch (feature.GetFeatureType()) {
        case kFeatureCircle:
        case kFeatureEllipse:
            return 360.0;
        case kFeatureArc:
            sweep = &static_cast<const Arc2dFeature&>(feature);
            break;
        case kFeatureEllipseArc:
            sweep = &static_cast<const EllipseArc2dFeature&>(feature);
            break;
        default:
            return 0.0;
    }
    const double s = sweep->GetStartAngle();
    const double e = sweep->GetEndAngle();
    if (sweep->GetDirection() == kArcCounterClockwise) {
        // Counter-clockwise from 350 to 20 passes through 0, so the sweep is 20 + 360 - 350 = 30.
        return e >= s ? e - s : e + 360.0 - s;
    }
    // The mirror case: clockwise from 20 to 350 gives 20 + 360 - 350 = 30.
    return e < s ? s - e : s + 360.0 - e;
}

// The angle is not compared with an arc's sweep, so the point may lie on the undrawn part of its
// circle. For other kinds the result is false and point keeps its value.
bool FeatureDividing::GetPointAtAngle(const Feature2dBase& feature, double degrees,
                                      TqGePnt2d& point) {
    switch (feature.GetFeatureType()) {
        case kFeatureCircle:
            point = static_cast<const Circle2dFeature&>(feature).GetPoint(degrees);
            return true;
        case kFeatureArc: {
            const auto& arc = static_cast<const Arc2dFeature&>(feature);
            const double radians = degrees * M_PI / 180.0;
            point = TqGePnt2d(arc.GetCenterPoint().X() + arc.GetRadius() * std::cos(radians),
                              arc.GetCenterPoint().Y() + arc.GetRadius() * std::sin(radians));
            return true;
        }
        case kFeatureEllipse:
        case kFeatureEllipseArc:
            point = static_cast<const EllipseBase2dFeature&>(feature).GetPoint(degrees);
            return true;
        default:
            return false;
    }
}

int FeatureDividing::DivideByCount(const Feature2dBase& feature, int count, const TqGePnt2d& start,
                                   Feature2dList& pieces) {
    // A single piece would be the curve itself, so the smallest count is 2.
    if (count < 2 || count > kMaxPieces) {
        return kCountOutOfRange;
    }
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&feature);
    if (curve == nullptr) {
        return kNotDivided;
    }
    // A curve of length 12 and a count of 4 give pieces of 3. A curve without length gives 0,
    // which DivideByLength turns down.
    return DivideByLength(feature, TqCurveParam::GetCurveLength(*curve) / count, start, pieces);
}

int FeatureDividing::DivideByAngle(const Feature2dBase& feature, double degrees,
                                   const TqGePnt2d& start, Feature2dList& pieces) {
    const double sweep = GetSweepAngle(feature);
    // Written so that an angle that is not a number fails as well. The sweep test guards the
    // division below.
    if (!IsCircular(feature) || !(degrees > 0.0 && degrees < 360.0) || sweep <= 0.0) {
        return kNotDivided;
    }
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&feature);
    if (curve == nullptr) {
        return kNotDivided;
    }
    // The angle is taken as its share of the arc length: 30 degrees of a 90 degree arc make a
    // third of its length.
    return DivideByLength(feature, degrees * TqCurveParam::GetCurveLength(*curve) / sweep, start,
                          pieces);
}

int FeatureDividing::DivideByLength(const Feature2dBase& feature, double d, const TqGePnt2d& start,
                                    Feature2dList& pieces) {
    if (!(d > 0.0) || !std::isfinite(d)) {
        return kNotDivided;
    }
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&feature);
    if (curve == nullptr) {
        return kNotDivided;
    }
    const double length = TqCurveParam::GetCurveLength(*curve);
    const double n = length / d;
    // Checked before any cutting, so an overly small d costs no work.
    if (n > kMaxPieces) {
        return kTooManyPieces;
    }
    const double t0 = TqCurveParam::FirstParameter(*curve);
    const double t1 = TqCurveParam::LastParameter(*curve);
    double tp = t0;
    // If the start point cannot be projected, the division begins at the curve's first parameter.
    if (TqGeometryTool::GetCurveProjectionParameter(*curve, start, tp) == 0) {
        tp = t0;
    }
    const bool closed = TqGeometryTool::IsCurvePeriodicClosed(*curve);
    // What is left over after the whole pieces: length 10 and d = 3 leave 1. The small addition
    // inside floor keeps a quotient such as 2.9999999999 from losing a piece, and the absolute
    // value removes a tiny negative remainder.
    const double rest = std::fabs(length - d * std::floor(n + kDivideLengthTol / d));
    const double s = TqCurveParam::GetCurveLength(*curve, t0, tp);

    double from = tp;
    if (!closed) {
        // On an open curve the start point only chooses the end to measure from. With length 10
        // and d = 3, a start in the first half cuts at 3, 6 and 9; one in the second half cuts at
        // 1, 4 and 7, so the short piece comes first.
        from = TqCurveParam::GetCurveLength(*curve, tp, t1) >= s
                   ? t0
                   : DivideParameterAtLength(*curve, rest);
    }
    std::vector<double> parameters = CollectLengthParameters(*curve, d, from, t1);
    if (!closed) {
        if (parameters.empty()) {
            return kNotDivided;
        }
        // When measuring from the far end the first cut lies at the remainder, so the curve's
        // beginning has to be added for the short piece.
        if (std::fabs(parameters.front() - t0) > kDividePieceParamTol) {
            parameters.insert(parameters.begin(), t0);
        }
        parameters.push_back(t1);
    } else {
        // Around the seam and on up to the start again.
        const double last = parameters.empty() ? from : parameters.back();
        const double c = TqCurveParam::GetCurveLength(*curve, last, t1);
        // c runs from the last cut to the seam and s from the seam to the start. If together they
        // are no longer than d, one closing piece covers them.
        if (c + s > d + kDivideLengthTol) {
            // With length 10, d = 3 and the start at 2, the cuts are 2, 5 and 8, so c = 2 and s =
            // 2. The next cut lies 3 - 2 = 1 past the seam, and the last piece, from 1 to 2, is
            // the short one.
            const double across = DivideParameterAtLength(*curve, d - c);
            for (const double t : CollectLengthParameters(*curve, d, across, from)) {
                parameters.push_back(t);
            }
        }
        // Repeating the first cut closes the ring.
        parameters.push_back(from);
    }
    return CutAtParameters(*curve, parameters, pieces);
}

int FeatureDividing::DivideAtPoints(const Feature2dBase& feature, const TqArrayOfGePnt2d& points,
                                    Feature2dList& pieces) {
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&feature);
    if (curve == nullptr) {
        return kNotDivided;
    }
    std::vector<double> parameters;
    for (int i = 0; i < points.Length(); ++i) {
        double t = 0.0;
        // A point that has no projection is left out, and the others still divide the curve.
        if (TqGeometryTool::GetCurveProjectionParameter(*curve, points[i], t) == 0) {
            continue;
        }
        auto at = parameters.begin();
        // Insertion keeps the parameters ascending whatever the order of the points, so neighbours
        // in the list bound one piece each.
        while (at != parameters.end() && *at <= t) {
            ++at;
        }
        parameters.insert(at, t);
    }
    if (TqGeometryTool::IsCurvePeriodicClosed(*curve)) {
        if (parameters.empty()) {
            return kNotDivided;
        }
        // Two points at 1 and 4 become 1, 4, 1 and so two pieces. A single point gives an empty
        // pair and no division, as one cut does not split a ring.
        parameters.push_back(parameters.front());
    } else {
        // On an open curve the two ends are added, so one inner point is enough for two pieces.
        // With no usable points the one remaining pair is the whole curve, which CutAtParameters
        // does not count as divided.
        parameters.insert(parameters.begin(), TqCurveParam::FirstParameter(*curve));
        parameters.push_back(TqCurveParam::LastParameter(*curve));
    }
    return CutAtParameters(*curve, parameters, pieces);
}
