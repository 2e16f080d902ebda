/*
 * Copies picked features onto a grid given by column and row counts, an angle and up to two
 * spacings. Execute is called again as input arrives: it reads the counts first, adjusts the
 * spacing rows to them, and returns for more input until the remaining values are there.
 * ArrangeCopy then hands the cells to an ArrangeCopyRun, which asks back for the placement of each
 * one. The parameter list changes while the command runs, so rows are found by item id and not by
 * a fixed index.
 */
#include "commands/modify/RectangleArrangeCopy2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/modify/ArrangeCopyRun.h"
#include "core/tqge/TqGe.h"

#include <cmath>
#include <stdexcept>

namespace QK2Command {

namespace {

enum RectangleArrangeStringId : unsigned {
    kIdsArrangeFeatures = 10715,
    kIdsArrangeColumns = 10803,
    kIdsArrangeRows = 10804,
    kIdsArrangeAngle = 10707,
    kIdsArrangeColumnSpacing = 10765,
    kIdsArrangeRowSpacing = 10766,
    kIdsArrangeCountsOutOfRange = 51002,
    kIdsArrangeZeroSpacing = 51003,
};

constexpr std::uint32_t kArrangeableFeatureMask = 0xEBFFFFFFu;
// Compared with the absolute value, so a negative spacing is accepted and lays the grid out in the
// opposite direction.
constexpr double kMinSpacing = 1e-7;

// The count an item gives: an empty one counts as 2 (an axis with a
// spacing still to come); false when a value cannot be read.
bool ReadArrangeCount(const ParameterItemBase* item, int& count) {
    const auto* integer = dynamic_cast<const IntegerParameterItem*>(item);
    if (integer == nullptr) {
        return false;
    }
    // The assumed 2 passes Execute's range test and differs from 1, so the axis gets its spacing
    // row before its count is entered.
    if (integer->IsEmpty()) {
        count = 2;
        return true;
    }
    return integer->GetValue(count);
}

}  // namespace

RectangleArrangeCopy2dCommand::RectangleArrangeCopy2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

void RectangleArrangeCopy2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFromPreselection(true);
    features.SetFeatureTypeMask(kArrangeableFeatureMask);
    AddSingleItemParameter(features, kFeatures, kIdsArrangeFeatures, 0);
    IntegerParameterItem columns;
    AddSingleItemParameter(columns, kColumns, kIdsArrangeColumns, 0);
    IntegerParameterItem rows;
    AddSingleItemParameter(rows, kRows, kIdsArrangeRows, 0);
    AngleParameterItem angle;
    // The angle starts filled with 0, which leaves the grid unturned unless the user changes it.
    angle.SetValue(0.0);
    angle.SetDefaultValue(0.0);
    angle.SetKeepMode(kKeepWhileRunning);
    angle.SetHistoryEnabled(true);
    AddSingleItemParameter(angle, kAngle, kIdsArrangeAngle, 0);
    AddSpacingRow(kColumnSpacing);
    AddSpacingRow(kRowSpacing);
}

void RectangleArrangeCopy2dCommand::AddSpacingRow(int itemId) {
    LengthParameterItem spacing;
    spacing.SetHistoryEnabled(true);
    std::unique_ptr<CommandParameter> row = MakeSingleItemParameter(
        spacing, itemId,
        itemId == kColumnSpacing ? kIdsArrangeColumnSpacing : kIdsArrangeRowSpacing, 0);
    // The column spacing goes before the row spacing, the row spacing last.
    const int rowSpacingIndex = FindParameterIndexByItemId(kRowSpacing);
    // When a column count of 1 becomes 3 while the row spacing is shown, the new row takes the row
    // spacing's index and moves that one down.
    if (itemId == kColumnSpacing && rowSpacingIndex >= 0) {
        InsertParameterRow(rowSpacingIndex, std::move(row));
    } else {
        AddParameterRow(std::move(row));
    }
}

bool RectangleArrangeCopy2dCommand::MatchSpacingRow(int itemId, bool wanted) {
    // A row that is already in the wanted state is left alone, so repeated calls from Execute do
    // not lose a spacing entered earlier.
    const int index = FindParameterIndexByItemId(itemId);
    if (wanted && index < 0) {
        AddSpacingRow(itemId);
        return true;
    }
    if (!wanted && index >= 0) {
        RemoveParameterRow(index);
    }
    return false;
}

// Every item of an existing row may be changed; an index outside the current rows throws instead
// of answering false.
bool RectangleArrangeCopy2dCommand::CanChangeItem(int parameterIndex, int) {
    if (parameterIndex < 0 || parameterIndex >= GetParameterCount()) {
        throw std::out_of_range("RectangleArrangeCopy2dCommand::CanChangeItem");
    }
    return true;
}

int RectangleArrangeCopy2dCommand::Execute(int) {
    const ParameterItemBase* columnItem = FindItemById(kColumns);
    const ParameterItemBase* rowItem = FindItemById(kRows);
    int columns = 0;
    int rows = 0;
    if (!ReadArrangeCount(columnItem, columns) || !ReadArrangeCount(rowItem, rows)) {
        return kExecuteMoreInput;
    }
    // A grid of 1 by 1 holds only the features themselves, so there would be nothing to copy.
    if (columns < 1 || columns > kMaxCount || rows < 1 || rows > kMaxCount ||
        (columns == 1 && rows == 1)) {
        return RefuseInput(kIdsArrangeCountsOutOfRange);
    }
    // MatchSpacingRow has to stand first in the condition, because the row must appear or go even
    // while the count is empty. A newly added row returns at once, and the other axis is then
    // matched on a later call.
    if (MatchSpacingRow(kColumnSpacing, columns != 1) || columnItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    if (MatchSpacingRow(kRowSpacing, rows != 1) || rowItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    const auto* angleItem = dynamic_cast<const DoubleParameterItem*>(FindItemById(kAngle));
    double degrees = 0.0;
    if (angleItem == nullptr || angleItem->IsEmpty() || !angleItem->GetValue(degrees)) {
        return kExecuteMoreInput;
    }
    double spacings[2] = {0.0, 0.0};
    const int spacingIds[2] = {kColumnSpacing, kRowSpacing};
    for (int axis = 0; axis < 2; ++axis) {
        const auto* item = dynamic_cast<const DoubleParameterItem*>(FindItemById(spacingIds[axis]));
        // A missing row means the axis has a single cell. Its spacing stays 0.0 and is only ever
        // multiplied by index 0, so it must not reach the zero test below.
        if (item == nullptr) {
            continue;
        }
        if (item->IsEmpty() || !item->GetValue(spacings[axis])) {
            return kExecuteMoreInput;
        }
        if (std::fabs(spacings[axis]) < kMinSpacing) {
            return RefuseInput(kIdsArrangeZeroSpacing);
        }
    }
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kFeatures));
    std::vector<FeatureLayout> features;
    if (group == nullptr || group->IsEmpty() || !group->GetFeatures(features)) {
        return kExecuteMoreInput;
    }
    if (features.empty()) {
        return kExecuteRejected;
    }
    if (ArrangeCopy(features, columns, rows, degrees, spacings[0], spacings[1]) == 0) {
        return kExecuteEnd;
    }
    // The next step starts with both spacings asked again.
    MatchSpacingRow(kColumnSpacing, true);
    MatchSpacingRow(kRowSpacing, true);
    return kExecuteDone;
}

int RectangleArrangeCopy2dCommand::ArrangeCopy(const std::vector<FeatureLayout>& features,
                                               int columns, int rows, double degrees,
                                               double columnSpacing, double rowSpacing) {
    CommandManager* manager = GetManager();
    // This method is public and can be called without Execute's checks. A column count of 0 would
    // also divide by zero in the placement below.
    if (manager == nullptr || manager->GetDocument() == nullptr || columns < 1 || rows < 1) {
        return 0;
    }
    TqGePnt2d origin;
    // The world position of local (0, 0) is both the centre the grid turns about and the reference
    // point of every placement.
    manager->ConvertPointLocalToWorld(TqGePnt2d(0, 0), origin);
    const double radians = degrees * TqGe::kDegToRad;
    // With Execute's limit of 32767 per axis the product is at most 1073676289, which still fits a
    // 32-bit int.
    const int total = columns * rows;
    ArrangeCopyRun run(*manager, features);
    // Cell n is column n % columns of row n / columns; cell 0 holds the
    // features themselves.
    return run.Run(
        1, total, total, [](int cell) { return cell + 1; },
        [&](int cell) {
            // With 3 columns and spacings of 10 and 5, cell 4 is column 1 of row 1, so its local
            // point is (10, 5).
            TqGePnt2d target;
            manager->ConvertPointLocalToWorld(
                TqGePnt2d((cell % columns) * columnSpacing, (cell / columns) * rowSpacing), target);
            // The turn is applied in world coordinates, after the conversion, and moves only the
            // target point; the 0.0 in the placement stays the same whatever the angle is.
            target.Rotate(origin, radians);
            return ArrangeCopyRun::Placement{origin, target, 0.0};
        });
}

}  // namespace QK2Command
