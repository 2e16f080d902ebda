/*
 * Works out a chamfer between two straight features from three kinds of input, which the public
 * methods pass to one shared routine. That routine finds the corner of the two whole lines,
 * reduces the input to one distance per line measured from the corner, and turns these into end
 * parameters. FeatureCorner supplies the parameters and does the trimming. Results and the refusal
 * reason are kept in members that each call resets first, so they must be read before the next
 * call.
 */
#include "core/vivoru/edit/FeatureChamfering.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/vivoru/edit/FeatureCorner.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/features/Line2dFeature.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using FeatureMath::Sign;

// Distances up to the point tolerance count as zero, since a chamfer end that close cannot be told
// from the corner.
bool IsZero(double distance) {
    return distance <= TqGe::kPointTol;
}

}  // namespace

FeatureChamfering::FeatureChamfering() = default;
FeatureChamfering::~FeatureChamfering() = default;

void FeatureChamfering::Clear() {
    m_chamfer.reset();
    m_trimmed1.reset();
    m_trimmed2.reset();
    m_delete1 = false;
    m_delete2 = false;
    m_refusal = FeatureFilletting::kRefusedNone;
}

int FeatureChamfering::ChamferFeatureByFace(const Feature2dBase* feature1, const TqGePnt2d& pick1,
                                            const Feature2dBase* feature2, const TqGePnt2d& pick2,
                                            double length, int trimMode) {
    // The second value is a filler: for this form both distances are computed from the length.
    return Chamfer(feature1, pick1, feature2, pick2, Form::kFace, length, 0.0, trimMode);
}

int FeatureChamfering::ChamferFeatureBy2Edge(const Feature2dBase* feature1, const TqGePnt2d& pick1,
                                             const Feature2dBase* feature2, const TqGePnt2d& pick2,
                                             double distance1, double distance2, int trimMode) {
    return Chamfer(feature1, pick1, feature2, pick2, Form::kEdges, distance1, distance2, trimMode);
}

int FeatureChamfering::ChamferFeatureByDistanceAngle(const Feature2dBase* feature1,
                                                     const TqGePnt2d& pick1,
                                                     const Feature2dBase* feature2,
                                                     const TqGePnt2d& pick2, double distance,
                                                     double degrees, int trimMode) {
    return Chamfer(feature1, pick1, feature2, pick2, Form::kAngle, distance, degrees, trimMode);
}

int FeatureChamfering::Chamfer(const Feature2dBase* feature1, const TqGePnt2d& pick1,
                               const Feature2dBase* feature2, const TqGePnt2d& pick2, Form form,
                               double value1, double value2, int trimMode) {
    Clear();
    // Clear must run before the reason is stored, because it resets the reason as well. It also
    // drops a first line already trimmed when the second one fails, so a refusal leaves no partial
    // result.
    const auto refuse = [this](Refusal why) {
        Clear();
        m_refusal = why;
        return 0;
    };
    if (feature1 == nullptr || feature2 == nullptr) {
        return refuse(FeatureFilletting::kRefusedCurve);
    }
    // The second value is tested here just for being finite. Its lower limit depends on the form
    // and is checked further down, where a bad angle gets its own reason.
    if (!std::isfinite(value1) || !std::isfinite(value2) || value1 < 0.0 ||
        trimMode < FeatureFilletting::kTrimBoth || trimMode > FeatureFilletting::kTrimNone) {
        return refuse(FeatureFilletting::kRefusedValue);
    }
    FeatureCorner first;
    FeatureCorner second;
    // GetBasis follows a pointer that Init fills, so both Init calls have to succeed before the
    // types are looked at. The type test also permits the casts to TqGeLine2d below.
    if (!first.Init(*feature1, pick1) || !second.Init(*feature2, pick2) ||
        first.GetBasis().GetEntityType() != kTqGeLine ||
        second.GetBasis().GetEntityType() != kTqGeLine) {
        return refuse(FeatureFilletting::kRefusedCurve);
    }
    const TqGeVec2d direction1 =
        static_cast<const TqGeLine2d&>(first.GetBasis()).GetDirection().Vec();
    const TqGeVec2d direction2 =
        static_cast<const TqGeLine2d&>(second.GetBasis()).GetDirection().Vec();
    // For unit directions the size of the cross product is the sine of the angle between them,
    // near 0 for parallel and for opposed lines.
    if (std::fabs(direction1.Crossed(direction2)) <= TqGe::kAngleTol) {
        return refuse(FeatureFilletting::kRefusedParallel);
    }
    const std::optional<TqGePnt2d> corner = FeatureCorner::FindCorner(first, second);
    if (!corner.has_value()) {
        return refuse(FeatureFilletting::kRefusedNoCorner);
    }
    const double corner1 = first.GetParameter(*corner);
    const double corner2 = second.GetParameter(*corner);
    // 1 when the pick lies at higher parameters than the corner, -1 when lower. At 0 there is no
    // telling which part of the line is to stay.
    const int keep1 = Sign(first.GetPickParameter() - corner1);
    const int keep2 = Sign(second.GetPickParameter() - corner2);
    if (keep1 == 0 || keep2 == 0) {
        return refuse(FeatureFilletting::kRefusedPickAtCorner);
    }
    // The angle between the kept parts, in (0, π).
    const double cosine = std::clamp((direction1 * keep1).Dot(direction2 * keep2), -1.0, 1.0);
    const double angle = std::acos(cosine);

    double distance1 = value1;
    double distance2 = value2;
    switch (form) {
        case Form::kFace:
            // Equal distances make an isosceles triangle whose base is the chamfer: length = 2 *
            // distance * sin(angle / 2). At a right angle a length of 10 gives 10 / 1.4142 = 7.071
            // on both lines.
            distance1 = distance2 = value1 / (2.0 * std::sin(0.5 * angle));
            break;
        case Form::kAngle: {
            const double turn = value2 * TqGe::kDegToRad;
            // The triangle's third angle is π - angle - turn and has to stay above zero; otherwise
            // the chamfer would not meet the second line's kept part.
            if (!(turn > TqGe::kAngleTol) || !(angle + turn < TqGe::kPi - TqGe::kAngleTol)) {
                return refuse(FeatureFilletting::kRefusedAngle);
            }
            // The law of sines. With a right-angled corner, distance 10 and 30 degrees: 10 * 0.5 /
            // 0.866 = 5.774.
            distance2 = value1 * std::sin(turn) / std::sin(angle + turn);
            break;
        }
        case Form::kEdges:
            break;
    }
    // Catches a negative second distance given directly.
    if (!std::isfinite(distance2) || distance2 < 0.0) {
        return refuse(FeatureFilletting::kRefusedValue);
    }
    if (IsZero(distance1) != IsZero(distance2)) {
        return refuse(FeatureFilletting::kRefusedDistances);
    }
    // Both distances are set to exactly 0, so that the two lines end at the corner itself.
    const bool cornerOnly = IsZero(distance1);
    if (cornerOnly) {
        distance1 = distance2 = 0.0;
    }
    // With the corner at parameter 5, keep -1 and distance 2, the new end lies at 3.
    const double end1 = corner1 + keep1 * distance1;
    const double end2 = corner2 + keep2 * distance2;
    if (trimMode == FeatureFilletting::kTrimBoth || trimMode == FeatureFilletting::kTrimFirst) {
        const FeatureCorner::TrimResult result = first.Trim(end1, keep1, m_trimmed1);
        // When nothing of the line remains, Trim leaves the trimmed feature empty, and this flag
        // is what tells the caller to delete the line.
        m_delete1 = result == FeatureCorner::kVanished;
        if (result == FeatureCorner::kRefused) {
            return refuse(FeatureFilletting::kRefusedTooLarge);
        }
    }
    if (trimMode == FeatureFilletting::kTrimBoth || trimMode == FeatureFilletting::kTrimSecond) {
        const FeatureCorner::TrimResult result = second.Trim(end2, keep2, m_trimmed2);
        m_delete2 = result == FeatureCorner::kVanished;
        if (result == FeatureCorner::kRefused) {
            return refuse(FeatureFilletting::kRefusedTooLarge);
        }
    }
    if (cornerOnly) {
        return 1;
    }
    auto chamfer = std::make_unique<Line2dFeature>();
    // The ends are taken on the whole lines, so the chamfer comes out the same whether or not the
    // lines are trimmed.
    if (chamfer->SetPoint(first.GetBasis().Value(end1), second.GetBasis().Value(end2)) == 0) {
        return refuse(FeatureFilletting::kRefusedTooLarge);
    }
    m_chamfer = std::move(chamfer);
    return 1;
}
