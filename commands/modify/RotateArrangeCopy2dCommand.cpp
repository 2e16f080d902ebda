/*
 * Copies picked features around a centre, from parameter rows that change with two list choices.
 * Execute first lets MatchRowsToChoice add or remove rows for the changed list, then reads the
 * values by item id, asks for more input or refuses bad numbers, and hands world points to
 * ArrangeCopy. There ResolveArrangement turns two of count, total and step into a final count and
 * step, and ArrangeCopyRun places the copies by index. Rows move as the choices change, so a row
 * index holds just until the next insertion or removal, while item ids stay valid.
 */
#include "commands/modify/RotateArrangeCopy2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/modify/ArrangeCopyRun.h"
#include "core/tqge/TqGe.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace QK2Command {

namespace {

enum RotateArrangeStringId : unsigned {
    kIdsRotateFeatures = 10715,
    kIdsRotateCentre = 10719,
    kIdsRotateOrientation = 10820,
    kIdsRotateMethod = 10821,
    kIdsRotateMethodOptions = 10842,
    kIdsRotateBasePoint = 10728,
    kIdsRotateCount = 10802,
    kIdsRotateTotalAngle = 10775,
    kIdsRotateStepAngle = 10776,
    kIdsRotateOrientationOptions = 51000,
    kIdsRotateCountTooSmall = 51004,
    kIdsRotateAngleOutOfRange = 51005,
    kIdsRotateAnglesDisagree = 51006,
    kIdsRotatePastFullTurn = 51007,
};

constexpr std::uint32_t kRotateArrangeableFeatureMask = 0xEBFFFFFFu;
constexpr double kTol = RotateArrangeCopy2dCommand::kAngleTolerance;

// The rows each method asks for: the first goes right after the list, the
// second at the end.
constexpr std::array<std::array<int, 2>, 3> kMethodRows = {{
    {RotateArrangeCopy2dCommand::kTotalAngle, RotateArrangeCopy2dCommand::kCount},
    {RotateArrangeCopy2dCommand::kStepAngle, RotateArrangeCopy2dCommand::kCount},
    {RotateArrangeCopy2dCommand::kTotalAngle, RotateArrangeCopy2dCommand::kStepAngle},
}};

bool ReadListIndex(const ParameterItemBase* item, int& index) {
    const auto* list = dynamic_cast<const ListParameterItem*>(item);
    return list != nullptr && list->GetSelectedIndex(index);
}

// Both directions count, so -360 is a full turn just as 360 is.
bool IsFullTurn(double degrees) {
    return std::fabs(std::fabs(degrees) - 360.0) < kTol;
}

// The step and the count a method gives; false when the arrangement does
// not fit in one turn.
bool ResolveArrangement(int method, int& count, double total, double& step) {
    switch (method) {
        case RotateArrangeCopy2dCommand::kCountAndTotal:
            // A total of 360 still fits where 361 does not. Asking for a count of 2 or more also
            // keeps the divisor count - 1 below from being zero.
            if (count < 2 || std::fabs(total) < kTol || std::fabs(total) - kTol > 360.0) {
                return false;
            }
            // Round a full turn the last copy would land on the features.
            step = IsFullTurn(total) ? total / count : total / (count - 1);
            // Count 4 with total 360 has given 360 / 4 = 90, while count 4 with total 90 has given
            // 90 / 3 = 30, which puts the last copy at the total itself. A very large count can
            // still bring the step down to nothing, which is refused here.
            return std::fabs(step) >= kTol;
        case RotateArrangeCopy2dCommand::kCountAndStep:
            // The gap after the last copy counts too: 4 at 90 degrees fill 360 and pass, while 4
            // at 100 give 400 and fail although the last copy would stand at 300. The caller's
            // step is used as it is.
            return count >= 2 && count * std::fabs(step) + 1.7453292519943295e-14 <= 360.0;
        case RotateArrangeCopy2dCommand::kTotalAndStep: {
            // Total and step must turn the same way, and the total must hold at least one step, or
            // the quotient below would leave no copy to make.
            if (std::fabs(total) * TqGe::kDegToRad < 1e-12 || std::fabs(total) - kTol > 360.0 ||
                std::fabs(step) < kTol || std::fabs(step) - kTol > 360.0 ||
                (total > kTol) != (step > kTol) || std::fabs(total) < std::fabs(step)) {
                return false;
            }
            // The cast drops the fraction: total 100 with step 30 gives n = 3, so count is 4 and
            // the copies stand at 30, 60 and 90. Two negative angles also give a positive
            // quotient.
            const int n = static_cast<int>(total / step);
            count = n + 1;
            // A full turn that the step divides evenly would put its last copy back on the
            // features. Total 360 with step 90 gives n = 4 and count 5, cut to 4 here; step 100
            // leaves a remainder of 60, so its count of 4 stands.
            if (std::fabs(std::fabs(total) - std::fabs(step) * n) < kTol && count > 2 &&
                IsFullTurn(total)) {
                count = n;
            }
            return count >= 2;
        }
        default:
            return false;
    }
}

}  // namespace

RotateArrangeCopy2dCommand::RotateArrangeCopy2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

// Builds a row without adding it, so the caller can put it at the end or in between. Ids other
// than the base point and the count become angle rows.
std::unique_ptr<CommandParameter> RotateArrangeCopy2dCommand::MakeRow(int itemId) {
    switch (itemId) {
        case kBasePoint: {
            PointParameterItem base;
            return MakeSingleItemParameter(base, kBasePoint, kIdsRotateBasePoint, 0);
        }
        case kCount: {
            IntegerParameterItem count;
            return MakeSingleItemParameter(count, kCount, kIdsRotateCount, 0);
        }
        default: {
            AngleParameterItem angle;
            angle.SetHistoryEnabled(true);
            return MakeSingleItemParameter(
                angle, itemId, itemId == kTotalAngle ? kIdsRotateTotalAngle : kIdsRotateStepAngle,
                0);
        }
    }
}

// Lays out the rows that fit index 0 of both lists: copies turned, so no base point row, and total
// angle with count. Other default indexes would need other rows here.
void RotateArrangeCopy2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFromPreselection(true);
    features.SetFeatureTypeMask(kRotateArrangeableFeatureMask);
    AddSingleItemParameter(features, kFeatures, kIdsRotateFeatures, 0);
    PointParameterItem centre;
    AddSingleItemParameter(centre, kCentre, kIdsRotateCentre, 0);
    const std::pair<int, unsigned> lists[] = {
        {kOrientation, kIdsRotateOrientation},
        {kMethod, kIdsRotateMethod},
    };
    for (const auto& [itemId, nameId] : lists) {
        ListParameterItem list;
        list.SetOptionsFromResource(itemId == kOrientation ? kIdsRotateOrientationOptions
                                                           : kIdsRotateMethodOptions);
        list.SetSelectedIndex(0);
        list.SetDefaultIndex(0);
        list.SetKeepMode(kKeepAlways);
        list.SetClearable(false);
        AddSingleItemParameter(list, itemId, nameId, 0);
    }
    AddParameterRow(MakeRow(kTotalAngle));
    AddParameterRow(MakeRow(kCount));
}

void RotateArrangeCopy2dCommand::LoadParameterHistory() {
    CommandBase::LoadParameterHistory();
    // The stored choices set the rows before the user types anything.
    MatchRowsToChoice(FindParameterIndexByItemId(kOrientation));
    // Looked up after the orientation is handled, because a base point row inserted or removed
    // there shifts the method's index.
    MatchRowsToChoice(FindParameterIndexByItemId(kMethod));
}

// Leaves rows that already fit alone, so a repeated call changes nothing. An index out of range,
// an item that is not a list or an unreadable choice is ignored.
void RotateArrangeCopy2dCommand::MatchRowsToChoice(int parameterIndex) {
    if (parameterIndex < 0 || parameterIndex >= GetParameterCount()) {
        return;
    }
    const ParameterItemBase* item = GetCurrentItem(parameterIndex);
    int index = -1;
    if (item == nullptr || !ReadListIndex(item, index)) {
        return;
    }
    if (item->GetId() == kOrientation) {
        const int base = FindParameterIndexByItemId(kBasePoint);
        if (index == kKeepOrientation && base < 0) {
            InsertParameterRow(parameterIndex + 1, MakeRow(kBasePoint));
        } else if (index == kTurnCopies && base >= 0) {
            RemoveParameterRow(base);
        }
        return;
    }
    if (item->GetId() != kMethod || index < 0 || index >= static_cast<int>(kMethodRows.size())) {
        return;
    }
    const std::array<int, 2>& wanted = kMethodRows[static_cast<std::size_t>(index)];
    // Unwanted rows go first, and each index is looked up afresh, since a removal shifts the rows
    // behind it. From count and step to total and step, the count row goes, a total row is
    // inserted after the method list, and the step row stays behind it.
    for (const int itemId : {kCount, kTotalAngle, kStepAngle}) {
        const int at = FindParameterIndexByItemId(itemId);
        if (at >= 0 && itemId != wanted[0] && itemId != wanted[1]) {
            RemoveParameterRow(at);
        }
    }
    if (FindParameterIndexByItemId(wanted[0]) < 0) {
        InsertParameterRow(FindParameterIndexByItemId(kMethod) + 1, MakeRow(wanted[0]));
    }
    if (FindParameterIndexByItemId(wanted[1]) < 0) {
        AddParameterRow(MakeRow(wanted[1]));
    }
}

bool RotateArrangeCopy2dCommand::CanChangeItem(int parameterIndex, int) {
    if (parameterIndex < 0 || parameterIndex >= GetParameterCount()) {
        throw std::out_of_range("RotateArrangeCopy2dCommand::CanChangeItem");
    }
    return true;
}

// Each missing value returns kExecuteMoreInput. The numbers are judged before the picks, so a
// count of 1 is refused even while no feature is picked.
int RotateArrangeCopy2dCommand::Execute(int parameterIndex) {
    const ParameterItemBase* changed = parameterIndex >= 0 && parameterIndex < GetParameterCount()
                                           ? GetCurrentItem(parameterIndex)
                                           : nullptr;
    if (changed != nullptr && (changed->GetId() == kOrientation || changed->GetId() == kMethod)) {
        int index = -1;
        if (!ReadListIndex(changed, index)) {
            return kExecuteRejected;
        }
        // Must come before the reads below, which take an absent row to mean that the method does
        // not use that value.
        MatchRowsToChoice(parameterIndex);
    }
    int method = -1;
    if (!ReadListIndex(FindItemById(kMethod), method)) {
        return kExecuteRejected;
    }
    // Kept when the method has no count row; ResolveArrangement then works out the real count from
    // the two angles.
    int count = 2;
    if (const auto* countItem = dynamic_cast<const IntegerParameterItem*>(FindItemById(kCount))) {
        if (countItem->IsEmpty() || !countItem->GetValue(count)) {
            return kExecuteMoreInput;
        }
        if (count < 2) {
            return RefuseInput(kIdsRotateCountTooSmall);
        }
    }
    double angles[2] = {0.0, 0.0};
    const int angleIds[2] = {kTotalAngle, kStepAngle};
    for (int i = 0; i < 2; ++i) {
        const auto* item = dynamic_cast<const DoubleParameterItem*>(FindItemById(angleIds[i]));
        if (item == nullptr) {
            continue;
        }
        if (item->IsEmpty() || !item->GetValue(angles[i])) {
            return kExecuteMoreInput;
        }
        if (std::fabs(angles[i]) < kTol || std::fabs(angles[i]) > 360.0 + kTol) {
            return RefuseInput(kIdsRotateAngleOutOfRange);
        }
    }
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kFeatures));
    std::vector<FeatureLayout> features;
    TqGePnt2d centre;
    TqGePnt2d base;
    const ParameterItemBase* baseItem = FindItemById(kBasePoint);
    // A base point is required just when its row exists, which is under the kept orientation.
    if (group == nullptr || group->IsEmpty() || !group->GetFeatures(features) ||
        !GetItemPoint(FindItemById(kCentre), centre, 1) ||
        (baseItem != nullptr && !GetItemPoint(baseItem, base, 1))) {
        return kExecuteMoreInput;
    }
    int orientation = -1;
    if (features.empty() || !ReadListIndex(FindItemById(kOrientation), orientation)) {
        return kExecuteRejected;
    }
    // Both angles have passed the zero test above, so comparing them with the tolerance compares
    // their signs: total 90 with step -30 is refused.
    if (method == kTotalAndStep && (angles[0] > kTol) != (angles[1] > kTol)) {
        return RefuseInput(kIdsRotateAnglesDisagree);
    }
    CommandManager* manager = GetManager();
    if (manager == nullptr || manager->GetDocument() == nullptr) {
        return kExecuteRejected;
    }
    manager->ConvertPointLocalToWorld(centre, centre);
    manager->ConvertPointLocalToWorld(base, base);
    if (ArrangeCopy(features, centre, orientation, base, method, count, angles[0], angles[1]) ==
        0) {
        return kExecuteDoneRestart;
    }
    return kExecuteDone;
}

int RotateArrangeCopy2dCommand::ArrangeCopy(const std::vector<FeatureLayout>& features,
                                            const TqGePnt2d& centre, int orientation,
                                            const TqGePnt2d& base, int method, int count,
                                            double totalDegrees, double stepDegrees) {
    CommandManager* manager = GetManager();
    if (manager == nullptr || manager->GetDocument() == nullptr) {
        return 0;
    }
    double step = stepDegrees;
    // Works on local values: count is rewritten for total and step, step for count and total.
    if (!ResolveArrangement(method, count, totalDegrees, step)) {
        // The user learns why the step went without copies.
        RefuseInput(method == kTotalAndStep && std::fabs(totalDegrees) < std::fabs(stepDegrees)
                        ? kIdsRotateAnglesDisagree
                        : kIdsRotatePastFullTurn);
        return 0;
    }
    const bool keep = orientation == kKeepOrientation;
    ArrangeCopyRun run(*manager, features);
    return run.Run(
        1, count, count, [](int k) { return k; },
        [&](int k) {
            // Multiplied from the index rather than summed up, so rounding errors do not build up
            // from copy to copy.
            const double degrees = k * step;
            if (keep) {
                // A shift without a turn: with the centre at (0, 0) and the base at (10, 0), 180
                // degrees carries the copy from there to (-10, 0). Rotated takes radians, while
                // the placement's own angle is in degrees.
                return ArrangeCopyRun::Placement{
                    base, base.Rotated(centre, degrees * TqGe::kDegToRad), 0.0};
            }
            // From and to are the same point, so the turn about the centre alone carries the copy
            // to its place.
            return ArrangeCopyRun::Placement{centre, centre, degrees};
        });
}

}  // namespace QK2Command
