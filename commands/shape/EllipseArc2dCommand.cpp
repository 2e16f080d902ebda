/*
 * Adds a start and an end to the ellipse input and builds an elliptic arc from them. EllipseInput
 * supplies the first four rows and reads them into Values, and this code appends two rows with
 * three alternatives each. Execute and DrawPreview follow the same path: read the ellipse, create
 * a temporary Ellipse2dFeature, read the two ends, and cut the arc from that ellipse. They differ
 * in that Execute insists on filled rows and refuses bad input with a message, while the preview
 * simply draws nothing.
 */
#include "commands/shape/EllipseArc2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/shape/ArcEndInput.h"
#include "commands/shape/EllipseInput.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"

namespace QK2Command {

namespace {

enum EllipseArcStringId : unsigned {
    kIdsStartPoint = 10720,
    kIdsStartPointHelp = 11005,
    kIdsStartAngle = 10711,
    kIdsStartAngleHelp = 11006,
    kIdsStartFeature = 10785,
    kIdsStartFeatureHelp = 11007,
    kIdsEndPoint = 10721,
    kIdsEndPointHelp = 11008,
    kIdsEndAngle = 10712,
    kIdsEndAngleHelp = 11009,
    kIdsEndFeature = 10786,
    kIdsEndFeatureHelp = 11010,
    // "No elliptic arc fits: its ends coincide or an end does not meet the
    // ellipse."
    kIdsNoEllipseArc = 50904,
};

// Row indices, which continue after the ellipse's rows 0 to 3. They hold only while
// CreateParameters adds the ellipse rows first, then the start, then the end.
enum EllipseArcParameter : int {
    kEllipseArcStart = 4,
    kEllipseArcEnd = 5,
};

// The start may also be picked through a group or a component; the end
// takes the curve kinds only.
constexpr std::uint32_t kStartFeatureMask = 0x1800DFE;
// Equals kStartFeatureMask without the bits 0x1800000.
constexpr std::uint32_t kEndFeatureMask = 0xDFE;

// Builds one row whose alternatives are a point, an angle and a feature. The item ids are
// consecutive from pointId: kStartPoint (7) gives 7, 8 and 9, which are kStartPoint, kStartAngle
// and kStartFeature. The ItemId enum must keep that spacing.
std::unique_ptr<CommandParameter> EllipseArcEndParameter(int pointId, unsigned pointName,
                                                         unsigned pointHelp, unsigned angleName,
                                                         unsigned angleHelp, unsigned featureName,
                                                         unsigned featureHelp, std::uint32_t mask) {
    auto parameter = std::make_unique<CommandParameter>();
    PointParameterItem point;
    // Refers to the centre item of the ellipse rows, so the end points are taken relative to the
    // ellipse's centre.
    point.SetBasePointItemId(EllipseInput::kCentre);
    CommandBase::AddAlternative(*parameter, point, pointId, pointName, pointHelp);
    AngleParameterItem angle;
    CommandBase::AddAlternative(*parameter, angle, pointId + 1, angleName, angleHelp);
    FeatureParameterItem feature;
    feature.SetFeatureTypeMask(mask);
    feature.SetPickOption(true);
    CommandBase::AddAlternative(*parameter, feature, pointId + 2, featureName, featureHelp);
    return parameter;
}

// Shared by Execute and DrawPreview so that the outline shown and the arc created follow the same
// rules, the counter-clockwise direction included. The result is null when no arc fits.
std::unique_ptr<EllipseArc2dFeature> CreateEllipseArc(const Ellipse2dFeature& ellipse,
                                                      const ArcEndInput& start,
                                                      const ArcEndInput& end) {
    return FeatureCreator::CreateEllipseArcFeature(&ellipse, start.kind, start.value, start.pick,
                                                   end.kind, end.value, end.pick,
                                                   kArcCounterClockwise);
}

}  // namespace

void EllipseArc2dCommand::CreateParameters() {
    // Must come first: it takes indices 0 to 3 and item ids 0 to 6, and the rows below rely on
    // following them.
    EllipseInput::AddParameters(*this);
    std::unique_ptr<CommandParameter> start = EllipseArcEndParameter(
        kStartPoint, kIdsStartPoint, kIdsStartPointHelp, kIdsStartAngle, kIdsStartAngleHelp,
        kIdsStartFeature, kIdsStartFeatureHelp, kStartFeatureMask);
    AddParameter(start);
    std::unique_ptr<CommandParameter> end = EllipseArcEndParameter(
        kEndPoint, kIdsEndPoint, kIdsEndPointHelp, kIdsEndAngle, kIdsEndAngleHelp, kIdsEndFeature,
        kIdsEndFeatureHelp, kEndFeatureMask);
    AddParameter(end);
}

int EllipseArc2dCommand::Execute(int) {
    // Covers all six rows, 0 to 5. Without it an empty point row would be read as the cursor
    // position, and an arc would be created from input the user never gave.
    for (int index = EllipseInput::kCentreParameter; index <= kEllipseArcEnd; ++index) {
        if (IsParameterEmpty(index)) {
            return kExecuteMoreInput;
        }
    }
    EllipseInput::Values values;
    if (!EllipseInput::ReadValues(*this, values)) {
        return kExecuteMoreInput;
    }
    ArcEndInput start;
    ArcEndInput end;
    if (const ArcEndRead read = ReadArcEnds(*this, kEllipseArcStart, kEllipseArcEnd, start, end);
        read != ArcEndRead::kOk) {
        // A failed read of the ends is not always the same case, so the answer is derived from the
        // result instead of being fixed here.
        return ArcEndReadAnswer(read);
    }
    // Only a carrier for the arc: it is never added to the document and is destroyed when this
    // method returns.
    const std::unique_ptr<Ellipse2dFeature> ellipse = values.Create();
    if (ellipse == nullptr) {
        // An impossible ellipse and ends that do not fit share one message.
        return RefuseInput(kIdsNoEllipseArc);
    }
    std::unique_ptr<EllipseArc2dFeature> arc = CreateEllipseArc(*ellipse, start, end);
    if (arc == nullptr) {
        return RefuseInput(kIdsNoEllipseArc);
    }
    return AddShapeFeature(std::move(arc));
}

void EllipseArc2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    EllipseInput::Values values;
    // Empty point rows read as the cursor here, which is what makes the outline follow it. The
    // rotation must be turned into a number before Create, or the outline would miss the cursor
    // while the second radius is being given.
    if (!EllipseInput::ReadValues(*this, values) ||
        !EllipseInput::SetPreviewRotation(*this, values)) {
        return;
    }
    const std::unique_ptr<Ellipse2dFeature> ellipse = values.Create();
    if (ellipse == nullptr) {
        return;
    }
    // Until one of the ends is given, the whole ellipse is shown. With either one filled, the arc
    // is tried instead.
    if (IsParameterEmpty(kEllipseArcStart) && IsParameterEmpty(kEllipseArcEnd)) {
        ApplyCurrentAttributes(*ellipse);
        DrawRubberbandFeature(*ellipse);
        return;
    }
    ArcEndInput start;
    ArcEndInput end;
    if (ReadArcEnds(*this, kEllipseArcStart, kEllipseArcEnd, start, end) != ArcEndRead::kOk) {
        return;
    }
    if (std::unique_ptr<EllipseArc2dFeature> arc = CreateEllipseArc(*ellipse, start, end)) {
        ApplyCurrentAttributes(*arc);
        DrawRubberbandFeature(*arc);
    }
}

}  // namespace QK2Command
