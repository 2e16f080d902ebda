/*
 * Builds a line perpendicular to a picked curve from one of two row layouts: curve, foot point and
 * end point, or start point and curve. The item current in row 0 tells the layout, and
 * CanChangeItem swaps the rows behind it when that item changes. Execute and DrawPreview both go
 * through BuildLine, the first with held values and the second with live ones, so the preview and
 * the added line come from the same construction. Inputs are looked up by item id instead of by
 * row, and the curve has a separate id in each layout.
 */
#include "commands/shape/PerpendicularLine2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Line2dFeature.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsCurve = 10782,
    kIdsCurveHelp = 11095,
    kIdsStartPoint = 10720,
    kIdsStartPointHelp = 11096,
    kIdsFootPoint = 10734,
    kIdsFootPointHelp = 11097,
    kIdsEndPoint = 10721,
    kIdsEndPointHelp = 11098,
};

// Every curve kind, with the filter's group and component bits.
constexpr std::uint32_t kCurveMask = 0x1800DFE;

FeatureParameterItem CurveItem() {
    FeatureParameterItem item;
    item.SetFeatureTypeMask(kCurveMask);
    item.SetPickOption(true);
    return item;
}

std::unique_ptr<CommandParameter> PointParameter(int id, unsigned name, unsigned help) {
    PointParameterItem point;
    return CommandBase::MakeSingleItemParameter(point, id, name, help);
}

}  // namespace

// Lays out the curve-first rows. The start point is offered as the other alternative of row 0, but
// the rows that go with it are made only in CanChangeItem.
void PerpendicularLine2dCommand::CreateParameters() {
    auto first = std::make_unique<CommandParameter>();
    FeatureParameterItem curve = CurveItem();
    AddAlternative(*first, curve, kCurveFirst, kIdsCurve, kIdsCurveHelp);
    PointParameterItem start;
    AddAlternative(*first, start, kStartPoint, kIdsStartPoint, kIdsStartPointHelp);
    AddParameter(first);
    std::unique_ptr<CommandParameter> foot =
        PointParameter(kFootPoint, kIdsFootPoint, kIdsFootPointHelp);
    AddParameter(foot);
    std::unique_ptr<CommandParameter> end =
        PointParameter(kEndPoint, kIdsEndPoint, kIdsEndPointHelp);
    AddParameter(end);
}

// Works while row 0 still has its old item current, so that item tells which rows stand there now.
// A change in another row, or to the item already current, is refused before a row is touched.
bool PerpendicularLine2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (parameterIndex != 0 || GetParameter(0)->GetCurrentItemIndex() == alternative) {
        return false;
    }
    if (GetCurrentItemId(0) == kStartPoint) {
        // To the curve first: the foot and the end follow it.
        RemoveParameterRow(1);
        AddParameterRow(PointParameter(kFootPoint, kIdsFootPoint, kIdsFootPointHelp));
        AddParameterRow(PointParameter(kEndPoint, kIdsEndPoint, kIdsEndPointHelp));
    } else {
        // The end goes before the foot: with row 1 removed first, the end would move up to 1 and
        // index 2 would no longer reach it.
        RemoveParameterRow(2);
        RemoveParameterRow(1);
        FeatureParameterItem curve = CurveItem();
        AddParameterRow(MakeSingleItemParameter(curve, kCurveSecond, kIdsCurve, kIdsCurveHelp));
    }
    return true;
}

std::unique_ptr<Line2dFeature> PerpendicularLine2dCommand::BuildLine(bool live, int& result) const {
    // The answer follows the progress: more input while a value is lacking, rejected once the
    // values are there, and done only when the creator returns a line.
    result = kExecuteMoreInput;
    const bool curveFirst = GetCurrentItemId(0) == kCurveFirst;
    // The value of an item: as given, or what a preview shows for it.
    const auto read = [this, live](int id, ParameterItemBase& out) {
        if (live) {
            return GetParameterValueById(id, out);
        }
        const ParameterItemBase* item = FindItemById(id);
        if (item == nullptr || item->IsEmpty()) {
            return false;
        }
        out.Copy(*item);
        return true;
    };
    const auto readPoint = [this, &read](int id, TqGePnt2d& point) {
        PointParameterItem value;
        return read(id, value) && GetItemPoint(&value, point, 1);
    };

    FeatureParameterItem curveItem;
    if (!read(curveFirst ? kCurveFirst : kCurveSecond, curveItem)) {
        return nullptr;
    }
    TqGePnt2d first;
    TqGePnt2d end;
    // first is the foot in the curve-first layout and the start point in the other one, which has
    // no end to read.
    if (curveFirst ? !readPoint(kFootPoint, first) || !readPoint(kEndPoint, end)
                   : !readPoint(kStartPoint, first)) {
        return nullptr;
    }
    result = kExecuteRejected;
    FeatureLayout layout;
    TqGePnt2d world;
    TqGePnt2d pick;
    if (!curveItem.GetFeatureAndPickPoint(layout, world)) {
        return nullptr;
    }
    // Null without an active view or when the curve is gone.
    const std::unique_ptr<Feature2dBase> curve = ConvertPickedFeature(layout);
    if (curve == nullptr || !GetManager()->ConvertPointWorldToLocal(world, pick)) {
        return nullptr;
    }
    // The order of the arguments selects the creator's overload; only the start-first one takes
    // the pick point.
    std::unique_ptr<Line2dFeature> line =
        curveFirst ? FeatureCreator::CreatePerpendicularLineFeature(curve.get(), first, end)
                   : FeatureCreator::CreatePerpendicularLineFeature(first, curve.get(), pick);
    if (line != nullptr) {
        result = kExecuteDone;
    }
    return line;
}

int PerpendicularLine2dCommand::Execute(int) {
    int result = kExecuteMoreInput;
    std::unique_ptr<Line2dFeature> line = BuildLine(false, result);
    if (line == nullptr) {
        return result;
    }
    return AddShapeFeature(std::move(line), kExecuteRejected);
}

void PerpendicularLine2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                             unsigned) {
    int result = kExecuteMoreInput;
    std::unique_ptr<Line2dFeature> line = BuildLine(true, result);
    if (line == nullptr) {
        return;
    }
    ApplyCurrentAttributes(*line);
    DrawRubberbandFeature(*line);
}

}  // namespace QK2Command
