/*
 * Builds a line from an angle, a start point and one of three kinds of end. BuildLine is shared by
 * Execute and DrawPreview, so the stored line and the previewed one come from the same reading of
 * the inputs. Execute first insists that the inputs are really filled, then adds the line as a
 * shape. DrawPreview skips that check and draws whatever line the current values allow.
 */
#include "commands/shape/AngledLine2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/FeatureLayout.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsAngle = 10707,
    kIdsAngleHelp = 49480,
    kIdsStartPoint = 10720,
    kIdsStartPointHelp = 10448,
    kIdsEndPoint = 10721,
    kIdsEndPointHelp = 10449,
    kIdsLength = 10714,
    kIdsLengthHelp = 49482,
    kIdsFeature = 10715,
    kIdsFeatureHelp = 10451,
};

// The end: a point, a length or a feature.
constexpr int kEndParameter = 2;

// The curves a line can run up to (lines, polylines, circles, arcs,
// ellipses, elliptic arcs, B-splines, infinite lines), plus the filter's
// group and component bits.
constexpr std::uint32_t kEndFeatureMask = 0x1800DFE;

}  // namespace

void AngledLine2dCommand::CreateParameters() {
    AngleParameterItem angle;
    angle.SetKeepMode(kKeepWhileRunning);
    AddSingleItemParameter(angle, kAngle, kIdsAngle, kIdsAngleHelp);
    PointParameterItem start;
    AddSingleItemParameter(start, kStartPoint, kIdsStartPoint, kIdsStartPointHelp);

    // The three kinds of end are alternatives of one parameter. It must be added third, after the
    // angle and the start, because kEndParameter addresses it by index 2.
    auto end = std::make_unique<CommandParameter>();
    PointParameterItem point;
    AddAlternative(*end, point, kEndPoint, kIdsEndPoint, kIdsEndPointHelp);
    LengthParameterItem length;
    AddAlternative(*end, length, kLength, kIdsLength, kIdsLengthHelp);
    FeatureParameterItem feature;
    feature.SetFeatureTypeMask(kEndFeatureMask);
    feature.SetPickOption(true);
    AddAlternative(*end, feature, kFeature, kIdsFeature, kIdsFeatureHelp);
    AddParameter(end);
}

// Tells incomplete input (kMissing) from input that cannot be used (kRejected). kLine only says
// that the inputs were complete: the created line is not checked here and may be null, so a caller
// that dereferences it has to test it first.
AngledLine2dCommand::Outcome AngledLine2dCommand::BuildLine(
    std::unique_ptr<Line2dFeature>& line) const {
    AngleParameterItem angleValue;
    double angle = 0.0;
    if (!GetParameterValueById(kAngle, angleValue) || !angleValue.GetValue(angle)) {
        return Outcome::kMissing;
    }
    PointParameterItem startValue;
    TqGePnt2d start;
    if (!GetParameterValueById(kStartPoint, startValue) || !GetItemPoint(&startValue, start, 1)) {
        return Outcome::kMissing;
    }
    // The current item id says which alternative is in use. Ids and parameter indices differ:
    // kEndPoint 2, kLength 3 and kFeature 4 all live in parameter 2.
    switch (GetCurrentItemId(kEndParameter)) {
        case kEndPoint: {
            PointParameterItem value;
            TqGePnt2d point;
            if (!GetParameterValue(kEndParameter, value) || !GetItemPoint(&value, point, 1)) {
                return Outcome::kMissing;
            }
            line = FeatureCreator::CreateAngledLineFeature(angle, start, point);
            return Outcome::kLine;
        }
        case kLength: {
            LengthParameterItem value;
            double length = 0.0;
            if (!GetParameterValue(kEndParameter, value) || !value.GetValue(length)) {
                return Outcome::kMissing;
            }
            // The type of the third argument picks the overload: a double is a length, a point is
            // an end position.
            line = FeatureCreator::CreateAngledLineFeature(angle, start, length);
            return Outcome::kLine;
        }
        case kFeature: {
            FeatureParameterItem value;
            FeatureLayout picked;
            TqGePnt2d pick;
            if (!GetParameterValue(kEndParameter, value) ||
                !value.GetFeatureAndPickPoint(picked, pick)) {
                return Outcome::kMissing;
            }
            // No copy when the feature was deleted meanwhile or there is no
            // view to convert it into.
            const std::unique_ptr<Feature2dBase> feature = ConvertPickedFeature(picked);
            if (feature == nullptr) {
                return Outcome::kRejected;
            }
            // The pick is converted in place to local coordinates, to match the start point and
            // the converted copy of the feature. It happens after the null test, so a vanished
            // feature is rejected before the view is needed again.
            GetManager()->ConvertPointWorldToLocal(pick, pick);
            line = FeatureCreator::CreateAngledLineFeature(angle, start, feature.get(), pick);
            return Outcome::kLine;
        }
        default:
            return Outcome::kMissing;
    }
}

int AngledLine2dCommand::Execute(int) {
    const ParameterItemBase* angle = FindItemById(kAngle);
    const ParameterItemBase* start = FindItemById(kStartPoint);
    const ParameterItemBase* end = GetCurrentItem(kEndParameter);
    // BuildLine may take a live value such as the cursor for an empty input. Without this check a
    // line could be stored that the user has not finished. For the end, only the alternative in
    // use has to be filled.
    if (angle == nullptr || angle->IsEmpty() || start == nullptr || start->IsEmpty() ||
        end == nullptr || end->IsEmpty()) {
        return kExecuteMoreInput;
    }
    std::unique_ptr<Line2dFeature> line;
    switch (BuildLine(line)) {
        case Outcome::kMissing:
            return kExecuteMoreInput;
        case Outcome::kRejected:
            return kExecuteRejected;
        case Outcome::kLine:
            break;
    }
    return AddShapeFeature(std::move(line));
}

void AngledLine2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    std::unique_ptr<Line2dFeature> line;
    // Missing and rejected input both just leave the preview out; the user is told nothing until
    // Execute runs.
    if (BuildLine(line) != Outcome::kLine || line == nullptr) {
        return;
    }
    // Gives the temporary line the current attributes, so that it looks like the line that would
    // be drawn.
    ApplyCurrentAttributes(*line);
    DrawRubberbandFeature(*line);
}

}  // namespace QK2Command
