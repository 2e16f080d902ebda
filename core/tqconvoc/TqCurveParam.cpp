/*
 * Measures arc length along a 2D curve and inverts it, finding the parameter that lies a given
 * length away. The public methods first pass the entity through AsDoneCurve and answer a neutral
 * value when that gives null. MeasureLength and SolveAbscissa use plain arithmetic when
 * ConstantSpeed is positive and otherwise convert the curve for Open CASCADE. Inside, a failure
 * travels as a negative length or NaN, which the public length methods turn into 0.
 * GetLengthParameter joins the two halves: it brings the start into range, measures what is
 * available in that direction, and solves only if the length fits.
 */
#include "core/tqconvoc/TqCurveParam.h"

#include "core/tqconvoc/TqCurveAccess.h"
#include "core/tqconvoc/TqOcConv.h"
#include "core/tqconvoc/TqOccGuard.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAdaptor_Curve.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Relative error bound of the numeric lengths, and the parameter resolution
// of the numeric inversion.
constexpr double kLengthTolerance = 1e-10;
constexpr double kAbscissaTolerance = 1e-12;

// Arc length per unit of parameter where it is constant: 1 on lines and
// polylines (their parameter is a length), the radius on circles; 0 elsewhere.
double ConstantSpeed(const TqGeCurveEnt2d& curve) {
    switch (curve.GetEntityType()) {
        case kTqGeLine:
        case kTqGeRay:
        case kTqGeLineSeg:
        case kTqGePolyline:
            return 1.0;
        case kTqGeCircle:
            return dynamic_cast<const TqGeCircle2d&>(curve).GetRadius();
        case kTqGeArc:
            return dynamic_cast<const TqGeArc2d&>(curve).GetRadius();
        default:
            return 0.0;
    }
}

// u1 <= u2, already clamped where the curve needs it. Negative on failure.
double MeasureLength(const TqGeCurveEnt2d& curve, double u1, double u2) {
    const double speed = ConstantSpeed(curve);
    // A circle or arc of radius 0 has speed 0 and takes the numeric path, which also keeps
    // SolveAbscissa from dividing by zero.
    if (speed > 0.0) {
        return speed * (u2 - u1);
    }
    if (u2 - u1 <= 0.0) {
        return 0.0;
    }
    const Handle(Geom2d_Curve) occ = TqOcConv::ConvertToOcCurve(curve);
    if (occ.IsNull()) {
        return -1.0;
    }
    return CallGuarded(
        [&]() -> double {
            const Geom2dAdaptor_Curve adaptor(occ);
            // Without a period, u1 and u2 must already lie within the curve's range; the callers
            // clamp them.
            if (!curve.IsPeriodic()) {
                return GCPnts_AbscissaPoint::Length(adaptor, u1, u2, kLengthTolerance);
            }
            // The adaptor of a periodic spline measures within one period only:
            // add up the stretches between the seams.
            const double first = curve.FirstParameter();
            const double last = curve.LastParameter();
            const double period = curve.Period();
            const double span = u2 - u1;
            // An infinite or NaN span would make the turn count below meaningless.
            if (!std::isfinite(span)) {
                return -1.0;
            }
            // Whole turns are counted, not walked: a far parameter must not loop for ever.
            const double turns = std::floor(span / period);
            double total = 0.0;
            if (turns > 0.0) {
                total =
                    turns * GCPnts_AbscissaPoint::Length(adaptor, first, last, kLengthTolerance);
            }
            // With range [0, 10], period 10, u1 = 8 and u2 = 31, the span of 23 holds 2 turns and
            // leaves 3. So from is 8 and to is 11: the loop measures 8 to 10, then 0 to 1, and
            // ends when to drops to -9.
            double from = TqCurveParam::AdjustParameter(curve, u1);
            double to = from + (span - turns * period);
            while (to > from) {
                const double end = std::min(to, last);
                total += GCPnts_AbscissaPoint::Length(adaptor, from, end, kLengthTolerance);
                from = first;
                to -= period;
            }
            return total;
        },
        -1.0);
}

// The parameter at the signed arc length from u0, for a length known to
// stay within the curve's range. NaN on failure.
double SolveAbscissa(const TqGeCurveEnt2d& curve, double u0, double length) {
    const double speed = ConstantSpeed(curve);
    if (speed > 0.0) {
        // The sign of the length carries through: on radius 2, a length of -3 moves the parameter
        // by -1.5 radians.
        return u0 + length / speed;
    }
    if (length == 0.0) {
        return u0;
    }
    const Handle(Geom2d_Curve) occ = TqOcConv::ConvertToOcCurve(curve);
    if (occ.IsNull()) {
        return std::nan("");
    }
    return CallGuarded(
        [&]() -> double {
            const Geom2dAdaptor_Curve adaptor(occ);
            const GCPnts_AbscissaPoint abscissa(kAbscissaTolerance, adaptor, length, u0);
            // NaN marks the failure because any finite number could be a real parameter.
            if (!abscissa.IsDone()) {
                return std::nan("");
            }
            // Keeps a numeric result from landing slightly past an end. A solution across the seam
            // would be cut off here too, so SolvePeriodic splits the length at the seam first.
            return std::clamp(abscissa.Parameter(), curve.FirstParameter(), curve.LastParameter());
        },
        std::nan(""));
}

// Forward or backward from u0 on a periodic curve, u0 inside its range and
// |length| under one period's length: at most one crossing of the seam.
double SolvePeriodic(const TqGeCurveEnt2d& curve, double u0, double length) {
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    const double period = curve.Period();
    if (length >= 0.0) {
        const double toEnd = MeasureLength(curve, u0, last);
        if (toEnd < 0.0) {
            return std::nan("");
        }
        if (length <= toEnd) {
            return SolveAbscissa(curve, u0, length);
        }
        // Solves the rest from the start of the range, then adds the period so the result runs on
        // past the seam. Where length equals parameter, on range [0, 10], u0 = 8 and length 5
        // leave 3 after the seam and give 13.
        return period + SolveAbscissa(curve, first, length - toEnd);
    }
    const double toStart = MeasureLength(curve, first, u0);
    if (toStart < 0.0) {
        return std::nan("");
    }
    if (-length <= toStart) {
        return SolveAbscissa(curve, u0, length);
    }
    // The mirror case: u0 = 2 and length -5 leave -3 to go back from 10, which gives 7 and, less
    // the period, -3.
    return SolveAbscissa(curve, last, length + toStart) - period;
}

}  // namespace

double TqCurveParam::GetCurveLength(const TqGeEntity2d& curve) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    if (c == nullptr) {
        return 0.0;
    }
    return GetCurveLength(curve, c->FirstParameter(), c->LastParameter());
}

double TqCurveParam::GetCurveLength(const TqGeEntity2d& curve, double parameter1,
                                    double parameter2) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    if (c == nullptr) {
        return 0.0;
    }
    // MeasureLength needs its parameters in ascending order.
    if (parameter1 > parameter2) {
        std::swap(parameter1, parameter2);
    }
    // Two parameters beyond the same end both clamp to that end and give length 0. Periodic
    // parameters stay as they are, so several turns count in full.
    if (!c->IsPeriodic()) {
        parameter1 = std::clamp(parameter1, c->FirstParameter(), c->LastParameter());
        parameter2 = std::clamp(parameter2, c->FirstParameter(), c->LastParameter());
    }
    // A failed measurement comes out as 0, the same as an empty stretch. With 0.0 as the first
    // argument, a NaN length also gives 0.
    return std::max(0.0, MeasureLength(*c, parameter1, parameter2));
}

double TqCurveParam::FirstParameter(const TqGeEntity2d& curve) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    return c != nullptr ? c->FirstParameter() : 0.0;
}

double TqCurveParam::LastParameter(const TqGeEntity2d& curve) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    return c != nullptr ? c->LastParameter() : 0.0;
}

bool TqCurveParam::FirstLastParameter(const TqGeEntity2d& curve, double& first, double& last) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    if (c == nullptr) {
        first = 0.0;
        last = 0.0;
        return false;
    }
    first = c->FirstParameter();
    last = c->LastParameter();
    return true;
}

int TqCurveParam::GetLengthParameter(const TqGeEntity2d& curve, double length, double fromParameter,
                                     double& parameter, TqGePnt2d& point) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    if (c == nullptr || !std::isfinite(length) || !std::isfinite(fromParameter)) {
        return 0;
    }
    double result = 0.0;
    if (c->IsPeriodic()) {
        const double from = AdjustParameter(curve, fromParameter);
        // The whole periods taken off here are added back to the result, so it stays next to
        // fromParameter: with range [0, 10], 27 becomes from = 7 and shift = 20.
        const double shift = fromParameter - from;
        const double period = c->Period();
        const double full = MeasureLength(*c, c->FirstParameter(), c->LastParameter());
        if (full < 0.0) {
            return 0;
        }
        // Also upholds SolvePeriodic's condition that the length is under one turn.
        if (std::abs(length) >= full) {
            result = fromParameter + (length >= 0.0 ? period : -period);
        } else {
            result = shift + SolvePeriodic(*c, from, length);
        }
    } else {
        const double from = std::clamp(fromParameter, c->FirstParameter(), c->LastParameter());
        // The end that lies in the direction of travel. On a segment with range [0, 10] and from =
        // 8, length 5 exceeds the available 2 and stops at 10, while length -5 fits in 8 and gives
        // 3.
        const double bound = length >= 0.0 ? c->LastParameter() : c->FirstParameter();
        const double available = MeasureLength(*c, std::min(from, bound), std::max(from, bound));
        if (available < 0.0) {
            return 0;
        }
        result = std::abs(length) >= available ? bound : SolveAbscissa(*c, from, length);
    }
    // Catches the NaN of a failed solve. The outputs are written only after this check, so an
    // answer of 0 leaves them untouched.
    if (!std::isfinite(result)) {
        return 0;
    }
    parameter = result;
    point = c->Value(result);
    return 1;
}

TqGePnt2d TqCurveParam::GetPointFromParameter(const TqGeEntity2d& curve, double parameter) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    return c != nullptr ? c->Value(parameter) : TqGePnt2d();
}

TqGePnt2d TqCurveParam::GetFirstParamePoint(const TqGeEntity2d& curve) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    return c != nullptr ? c->Value(c->FirstParameter()) : TqGePnt2d();
}

TqGePnt2d TqCurveParam::GetLastParamePoint(const TqGeEntity2d& curve) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    return c != nullptr ? c->Value(c->LastParameter()) : TqGePnt2d();
}

TqGePnt2d TqCurveParam::GetCenterParamePoint(const TqGeEntity2d& curve) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    // Halfway by parameter, which on ellipses and splines is in general not halfway by length.
    return c != nullptr ? c->Value(0.5 * (c->FirstParameter() + c->LastParameter())) : TqGePnt2d();
}

double TqCurveParam::AdjustParameter(const TqGeEntity2d& curve, double parameter) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    if (c == nullptr || !std::isfinite(parameter)) {
        return parameter;
    }
    const double first = c->FirstParameter();
    const double last = c->LastParameter();
    if (c->IsPeriodic()) {
        const double period = c->Period();
        // Written as a negation so that a NaN period is caught as well as zero or a negative one.
        if (!(period > 0.0)) {
            return parameter;
        }
        // floor rounds down for negative values too: with first = 0 and period 10, -3 gives -1
        // turn and so 7.
        double u = parameter - period * std::floor((parameter - first) / period);
        // Rounding can land exactly on the excluded upper end: -1e-20 plus a period of 10 is 10,
        // which must become 0. The max below guards the lower end in the same way.
        if (u >= first + period) {
            u -= period;
        }
        return std::max(u, first);
    }
    const int type = c->GetEntityType();
    if (type != kTqGeArc && type != kTqGeEllipseArc) {
        return parameter;
    }
    constexpr double tol = TqGe::kParamTol;
    double u = parameter;
    if (u < first - tol || u > last + tol) {
        // The fewest whole turns that bring u up to first, or the most that can be taken off
        // without falling below it. On an arc from 1 to 2, 8 loses one turn and becomes about
        // 1.717; 5 stays at 5, misses the arc and is returned unchanged.
        u += TqGe::kTwoPi * std::ceil((first - tol - u) / TqGe::kTwoPi);
        if (u > last + tol) {
            return parameter;
        }
    }
    return std::clamp(u, first, last);
}

bool TqCurveParam::IsSameParameter(const TqGeEntity2d& curve, double parameter1, double parameter2,
                                   double tolerance) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    if (c == nullptr) {
        return false;
    }
    const TqGePnt2d point = c->Value(parameter1);
    if (!point.IsEqual(c->Value(parameter2), tolerance)) {
        return false;
    }
    // Equal points alone do not prove one place: the ends 0 and 10 of a closed polyline coincide,
    // but the point at 5 lies elsewhere on the loop.
    double middle = 0.5 * (parameter1 + parameter2);
    if (c->IsPeriodic()) {
        // Whole periods apart is no distance at all: halve what is left of them.
        middle = parameter1 + 0.5 * std::remainder(parameter2 - parameter1, c->Period());
    }
    // A chord between two points within tolerance bulges at most that much more.
    return point.IsEqual(c->Value(middle), 2.0 * tolerance);
}
