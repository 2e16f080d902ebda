/*
 * Draws a line from a start point that runs horizontally, vertically or whichever of the two the
 * creator picks, depending on the command's identifier. The second row says how far: to a point,
 * by a length, or up to a picked feature. A length also needs a side point, so CanChangeItem adds
 * and removes a third row as the user switches alternatives. BuildLine reads the rows and calls
 * the matching creator for both Execute and DrawPreview, and its Outcome tells them whether input
 * was missing, refused or complete.
 */
#include "commands/shape/HorizontalVerticalLine2dCommand.h"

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
    kIdsStartPoint = 10720,
    kIdsStartPointHelp = 10448,
    kIdsEndPoint = 10721,
    kIdsEndPointHelp = 10449,
    kIdsLength = 10714,
    kIdsLengthHelp = 49481,
    kIdsFeature = 10715,
    kIdsFeatureHelp = 10451,
    kIdsSidePoint = 10722,
    kIdsSidePointHelp = 11034,
};

// The third index is valid only while a length is the chosen input, so code must compare
// GetParameterCount with it before reading that row.
enum ParameterIndex : int {
    kStartParameter = 0,
    kEndParameter = 1,
    kSideParameter = 2,
};

// The curves a line can run up to (lines, polylines, circles, arcs,
// ellipses, elliptic arcs, B-splines, infinite lines), plus the filter's
// group and component bits.
constexpr std::uint32_t kEndFeatureMask = 0x1800DFE;

// Compared with the command's identifier in FamilyOf. Any identifier that equals neither gets the
// combined horizontal or vertical creators.
const QString kVertical = QStringLiteral("Talwick.Shape.VerticalLine");
const QString kHorizontal = QStringLiteral("Talwick.Shape.HorizontalLine");

// The creators of one identifier's family, by input kind.
struct Family {
    // All three take the start point first. The last point of byLength is the side point, and the
    // last point of toFeature is the place where the feature was picked.
    std::unique_ptr<Line2dFeature> (*toPoint)(const TqGePnt2d&, const TqGePnt2d&);
    std::unique_ptr<Line2dFeature> (*byLength)(const TqGePnt2d&, double, const TqGePnt2d&);
    std::unique_ptr<Line2dFeature> (*toFeature)(const TqGePnt2d&, const Feature2dBase*,
                                                const TqGePnt2d&);
};

Family FamilyOf(const QString& identifier) {
    if (identifier == kVertical) {
        // The same name is given three times because it is overloaded: the type of each Family
        // member selects the overload, so the order here must follow the member order.
        return {&FeatureCreator::CreateVerticalLineFeature,
                &FeatureCreator::CreateVerticalLineFeature,
                &FeatureCreator::CreateVerticalLineFeature};
    }
    if (identifier == kHorizontal) {
        return {&FeatureCreator::CreateHorizontalLineFeature,
                &FeatureCreator::CreateHorizontalLineFeature,
                &FeatureCreator::CreateHorizontalLineFeature};
    }
    return {&FeatureCreator::CreateHorizontalVerticalLineFeature,
            &FeatureCreator::CreateHorizontalVerticalLineFeature,
            &FeatureCreator::CreateHorizontalVerticalLineFeature};
}

}  // namespace

void HorizontalVerticalLine2dCommand::CreateParameters() {
    PointParameterItem start;
    // Start and end refer to each other, so whichever is given first can serve as the base of the
    // other. CanChangeItem redirects this when the end is no longer a point.
    start.SetBasePointItemId(kEndPoint);
    AddSingleItemParameter(start, kStartPoint, kIdsStartPoint, kIdsStartPointHelp);

    auto end = std::make_unique<CommandParameter>();
    PointParameterItem point;
    point.SetBasePointItemId(kStartPoint);
    AddAlternative(*end, point, kEndPoint, kIdsEndPoint, kIdsEndPointHelp);
    LengthParameterItem length;
    AddAlternative(*end, length, kLength, kIdsLength, kIdsLengthHelp);
    FeatureParameterItem feature;
    feature.SetFeatureTypeMask(kEndFeatureMask);
    feature.SetPickOption(true);
    AddAlternative(*end, feature, kFeature, kIdsFeature, kIdsFeatureHelp);
    AddParameter(end);
}

// Adds the row at index kSideParameter (2), which works only while start and end are the two rows
// present.
void HorizontalVerticalLine2dCommand::AddSidePointParameter() {
    PointParameterItem side;
    side.SetBasePointItemId(kStartPoint);
    AddParameterRow(MakeSingleItemParameter(side, kSidePoint, kIdsSidePoint, kIdsSidePointHelp));
}

// More than a query: when it returns true it has already adjusted the rows and the start's base
// point for the new alternative. The end row itself still has its old alternative current at that
// time, which is how the code knows what is being left.
bool HorizontalVerticalLine2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (parameterIndex != kEndParameter || GetParameterCount() <= kEndParameter) {
        return false;
    }
    CommandParameter* end = GetParameter(kEndParameter);
    // Refusing the alternative already in use matters for the length: accepting it again would add
    // a second side point row.
    if (alternative < 0 || alternative >= end->GetItemCount() ||
        alternative == end->GetCurrentItemIndex()) {
        return false;
    }
    const int wanted = end->GetItem(alternative)->GetId();
    const int current = GetCurrentItemId(kEndParameter);
    ParameterItemBase* start = FindItemById(kStartPoint);
    // The side point decides which way the length runs, so it becomes the base of the start in
    // place of the end point.
    if (wanted == kLength) {
        AddSidePointParameter();
        start->SetBasePointItemId(kSidePoint);
    } else if (current == kLength && GetParameterCount() > kSideParameter) {
        // Only a length uses this row. Left in place, it would ask for a point that the other
        // alternatives never read.
        RemoveParameterRow(kSideParameter);
    }
    // The start point is relative to the end point whenever that is the
    // input, also when the feature came in between; a feature gives none.
    if (wanted == kEndPoint) {
        // From length to feature to point, the base goes from kSidePoint to none and then back to
        // kEndPoint here.
        start->SetBasePointItemId(kEndPoint);
    } else if (wanted == kFeature && current == kLength) {
        // The base still named the side point, whose row has just been removed, so it is cleared.
        start->SetBasePointItemId(kNoBasePointItem);
    }
    return true;
}

// Gives kMissing while a value cannot be read and kRejected when the picked feature cannot be
// converted. kLine only says that the creator was called: line may still be null, which
// DrawPreview checks.
HorizontalVerticalLine2dCommand::Outcome HorizontalVerticalLine2dCommand::BuildLine(
    std::unique_ptr<Line2dFeature>& line) const {
    PointParameterItem startValue;
    TqGePnt2d start;
    // An empty point row gives the cursor here, which the preview relies on. Execute rules out
    // empty rows before it calls this method.
    if (!GetParameterValue(kStartParameter, startValue) || !GetItemPoint(&startValue, start, 1)) {
        return Outcome::kMissing;
    }
    const Family family = FamilyOf(GetIdentifier());
    switch (GetCurrentItemId(kEndParameter)) {
        case kEndPoint: {
            PointParameterItem value;
            TqGePnt2d point;
            if (!GetParameterValue(kEndParameter, value) || !GetItemPoint(&value, point, 1)) {
                return Outcome::kMissing;
            }
            line = family.toPoint(start, point);
            return Outcome::kLine;
        }
        case kLength: {
            LengthParameterItem value;
            double length = 0.0;
            PointParameterItem sideValue;
            TqGePnt2d side;
            // The row count is tested before the side point is read, since the third row may not
            // be there.
            if (!GetParameterValue(kEndParameter, value) || !value.GetValue(length) ||
                GetParameterCount() <= kSideParameter ||
                !GetParameterValue(kSideParameter, sideValue) ||
                !GetItemPoint(&sideValue, side, 1)) {
                return Outcome::kMissing;
            }
            line = family.byLength(start, length, side);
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
            // The pick point arrives in world coordinates and is converted in place, so it must
            // happen before the creator uses it.
            GetManager()->ConvertPointWorldToLocal(pick, pick);
            line = family.toFeature(start, feature.get(), pick);
            return Outcome::kLine;
        }
        default:
            return Outcome::kMissing;
    }
}

int HorizontalVerticalLine2dCommand::Execute(int) {
    // Empty rows are caught here, before BuildLine, so that a line is never created from the
    // cursor position in place of a given point.
    const ParameterItemBase* start = FindItemById(kStartPoint);
    const ParameterItemBase* end = GetCurrentItem(kEndParameter);
    if (start == nullptr || start->IsEmpty() || end == nullptr || end->IsEmpty()) {
        return kExecuteMoreInput;
    }
    // The side point is required for a length only. With the other two alternatives the command is
    // complete after two rows.
    if (end->GetId() == kLength &&
        (GetParameterCount() <= kSideParameter || IsParameterEmpty(kSideParameter))) {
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

void HorizontalVerticalLine2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                                  unsigned) {
    std::unique_ptr<Line2dFeature> line;
    // Missing and refused input both draw nothing, as a preview runs while the input is still
    // incomplete.
    if (BuildLine(line) != Outcome::kLine || line == nullptr) {
        return;
    }
    ApplyCurrentAttributes(*line);
    DrawRubberbandFeature(*line);
}

}  // namespace QK2Command
