/*
 * Creates a line tangent to one curve, in one of two input orders: curve, tangent point, end
 * point, or start point, then curve. Switching the alternative in the first row makes
 * CanChangeItem rebuild the rows behind it, and CreateLine reads that same first row to know which
 * ids to look for. CreateLine takes the curve and the points to world coordinates, has the tangent
 * built there and converts the line back into the active layout. Execute adds the result;
 * DrawPreview runs the same path on live values and only draws it.
 */
#include "commands/shape/TangentLine2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsCurve = 10782,
    kIdsCurveHelp = 10468,
    kIdsStartPoint = 10720,
    kIdsStartPointHelp = 11136,
    kIdsTangentPoint = 10727,
    kIdsTangentPointHelp = 11137,
    kIdsEndPoint = 10721,
    kIdsEndPointHelp = 11138,
};

// Circles, arcs, ellipses, elliptic arcs and B-splines, with the filter's
// group and component bits.
constexpr std::uint32_t kCurveMask = 0x18001F8;

using Self = TangentLine2dCommand;

FeatureParameterItem CurveItem() {
    FeatureParameterItem curve;
    curve.SetFeatureTypeMask(kCurveMask);
    curve.SetPickOption(true);
    return curve;
}

std::unique_ptr<CommandParameter> PointParameter(int id, unsigned name, unsigned help) {
    PointParameterItem point;
    return CommandBase::MakeSingleItemParameter(point, id, name, help);
}

// The curve has an id of its own here, apart from kCurve in the first row, so a lookup by id can't
// confuse the two places.
std::unique_ptr<CommandParameter> CurveAfterStartParameter() {
    FeatureParameterItem curve = CurveItem();
    return CommandBase::MakeSingleItemParameter(curve, Self::kCurveAfterStart, kIdsCurve,
                                                kIdsCurveHelp);
}

}  // namespace

void TangentLine2dCommand::CreateParameters() {
    auto first = std::make_unique<CommandParameter>();
    FeatureParameterItem curve = CurveItem();
    AddAlternative(*first, curve, kCurve, kIdsCurve, kIdsCurveHelp);
    PointParameterItem start;
    AddAlternative(*first, start, kStartPoint, kIdsStartPoint, kIdsStartPointHelp);
    // The rows start in the curve-first order, matching the alternative that was added first;
    // CanChangeItem must build the same two rows when it returns to it.
    AddParameterRow(std::move(first));
    AddParameterRow(PointParameter(kTangentPoint, kIdsTangentPoint, kIdsTangentPointHelp));
    AddParameterRow(PointParameter(kEndPoint, kIdsEndPoint, kIdsEndPointHelp));
}

// Despite its name this does more than answer: when it returns true, the rows after the first have
// already been replaced.
bool TangentLine2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (parameterIndex != 0 || GetParameterCount() == 0) {
        return false;
    }
    const CommandParameter* first = GetParameter(0);
    const ParameterItemBase* target = first->GetItem(alternative);
    // Choosing the current alternative again is refused before the removal below, so the values
    // already given in later rows survive.
    if (target == nullptr || alternative == first->GetCurrentItemIndex()) {
        return false;
    }
    // Removal runs from the back and stops at row 0, which owns the target item still needed
    // below. Switching to the start point takes the rows from three to two, switching back from
    // two to three.
    while (GetParameterCount() > 1) {
        RemoveParameterRow(GetParameterCount() - 1);
    }
    if (target->GetId() == kStartPoint) {
        AddParameterRow(CurveAfterStartParameter());
    } else {
        AddParameterRow(PointParameter(kTangentPoint, kIdsTangentPoint, kIdsTangentPointHelp));
        AddParameterRow(PointParameter(kEndPoint, kIdsEndPoint, kIdsEndPointHelp));
    }
    return true;
}

int TangentLine2dCommand::CreateLine(bool live, std::unique_ptr<Line2dFeature>& line) const {
    const CommandManager* manager = GetManager();
    const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    // Both orders need at least two rows, so fewer means that the parameters are not set up yet.
    if (GetParameterCount() < 2) {
        return kExecuteMoreInput;
    }
    const bool curveFirst = GetCurrentItemId(0) == kCurve;
    // A point's value, live (the cursor while empty) or as given.
    const auto readPoint = [&](int id, TqGePnt2d& point) {
        PointParameterItem value;
        if (live) {
            return GetParameterValueById(id, value) && GetItemPoint(&value, point, 1);
        }
        const ParameterItemBase* item = FindItemById(id);
        return item != nullptr && !item->IsEmpty() && GetItemPoint(item, point, 1);
    };
    FeatureParameterItem curveValue;
    const int curveId = curveFirst ? kCurve : kCurveAfterStart;
    if (live) {
        if (!GetParameterValueById(curveId, curveValue)) {
            return kExecuteMoreInput;
        }
    } else {
        const ParameterItemBase* item = FindItemById(curveId);
        // Row 2 exists only in the curve-first order, hence the guard by curveFirst. A step thus
        // waits until every row behind the first is filled before anything is resolved.
        if (item == nullptr || item->IsEmpty() || (curveFirst && IsParameterEmpty(2)) ||
            IsParameterEmpty(1)) {
            return kExecuteMoreInput;
        }
        curveValue.Copy(*item);
    }
    FeatureLayout picked;
    TqGePnt2d pick;
    if (!curveValue.GetFeatureAndPickPoint(picked, pick) || document == nullptr ||
        view == nullptr) {
        return kExecuteRejected;
    }
    // This is the feature as stored, in the coordinates of its own layout, which need not be the
    // active one.
    const Feature2dBase* feature = document->GetFeature(picked.GetFeatureRecord());
    if (feature == nullptr) {
        return kExecuteRejected;
    }
    TqGePnt2d first;
    TqGePnt2d second;
    if (!readPoint(curveFirst ? kTangentPoint : kStartPoint, first) ||
        (curveFirst && !readPoint(kEndPoint, second))) {
        return kExecuteMoreInput;
    }
    // The world points start out as the local values, so they hold something defined even if a
    // conversion writes nothing. The pick needs no conversion, as it is already in world
    // coordinates.
    TqGePnt2d worldFirst = first;
    TqGePnt2d worldSecond = second;
    manager->ConvertPointLocalToWorld(first, worldFirst);
    manager->ConvertPointLocalToWorld(second, worldSecond);
    // The curve goes out through its own parent drawing and part layout; the finished line comes
    // back below through the active ones. Mixing up the two pairs would misplace the line when the
    // curve was picked in another layout.
    const std::unique_ptr<Feature2dBase> worldCurve = view->ConvertFeatureLocalToWorld(
        document->GetParentDrawingFeature(picked.GetRecordID()),
        view->GetPartLayoutByID(picked.GetLayoutID()), *feature, 0);
    if (worldCurve == nullptr) {
        return kExecuteRejected;
    }
    // The argument order tells the creator which end is tangent: curve first starts at the touch
    // point near worldFirst, point first ends on the curve near the pick.
    const std::unique_ptr<Line2dFeature> worldLine =
        curveFirst
            ? FeatureCreator::CreateTangentLineFeature(worldCurve.get(), worldFirst, worldSecond)
            : FeatureCreator::CreateTangentLineFeature(worldFirst, worldCurve.get(), pick);
    if (worldLine == nullptr) {
        return kExecuteRejected;
    }
    std::unique_ptr<Feature2dBase> local = view->ConvertFeatureWorldToLocal(
        manager->GetActiveDrawingFeature(), view->GetActiveLayout(), *worldLine, 0);
    auto* localLine = dynamic_cast<Line2dFeature*>(local.get());
    if (localLine == nullptr) {
        return kExecuteRejected;
    }
    // Ownership is released only after the cast has succeeded; on the early return above, local
    // still frees the converted feature.
    local.release();
    line.reset(localLine);
    return kExecuteDone;
}

int TangentLine2dCommand::Execute(int) {
    std::unique_ptr<Line2dFeature> line;
    const int created = CreateLine(false, line);
    return created == kExecuteDone ? AddShapeFeature(std::move(line)) : created;
}

void TangentLine2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                       unsigned) {
    std::unique_ptr<Line2dFeature> line;
    if (CreateLine(true, line) == kExecuteDone) {
        ApplyCurrentAttributes(*line);
        DrawRubberbandFeature(*line);
    }
}

}  // namespace QK2Command
