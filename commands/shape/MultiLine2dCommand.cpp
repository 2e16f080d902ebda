/*
 * Draws parallel lines on both sides of a path that is either given as points or picked as a
 * feature. ReadInputs collects the path option and the line count of each side, UpdateSpacingRows
 * then fits the spacing rows to those counts and the chosen mode, and Execute reads the spacings
 * and the path before it adds the lines. DrawPreview follows the same path with live values but
 * leaves the rows alone. Because rows come and go while the command runs, they are looked up by
 * item id and not by a fixed index.
 */
#include "commands/shape/MultiLine2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

namespace QK2Command {

namespace {

enum MultiLineStringId : unsigned {
    kIdsNoHelp = 0,
    kIdsPathLine = 10818,
    kIdsPathLineOptions = 10828,
    kIdsFirstCount = 10800,
    kIdsSecondCount = 10801,
    kIdsSpacingMode = 10819,
    kIdsSpacingModeOptions = 10841,
    kIdsSpacing = 10762,
    kIdsFirstSpacing = 10767,
    kIdsSecondSpacing = 10768,
    kIdsPathPoints = 10708,
    kIdsPathFeature = 10715,
};

using Self = MultiLine2dCommand;

// Lines, polylines, circles, arcs, B-splines, endless and half lines, with
// the filter's group and component bits.
constexpr std::uint32_t kPathFeatureMask = 0x1800D1E;
constexpr int kTemporaryPathPointKind = 2;
// Spacings below this are refused, which covers zero and negative values too.
constexpr double kSmallestSpacing = 1e-7;
constexpr double kSamePathPoint = 1e-7;
constexpr double kFoldBackTolerance = 1e-12;

// Built by a function of its own because the row is needed more than once: CreateParameters adds
// it at the start, and UpdateSpacingRows puts it back after it was removed. A new row starts with
// the same spacing for both sides, which matches the single spacing row.
std::unique_ptr<CommandParameter> SpacingModeParameter() {
    ListParameterItem mode;
    mode.SetOptionsFromResource(kIdsSpacingModeOptions);
    mode.SetSelectedIndex(Self::kSameSpacing);
    mode.SetDefaultIndex(Self::kSameSpacing);
    mode.SetClearable(false);
    mode.SetKeepMode(kKeepAlways);
    return CommandBase::MakeSingleItemParameter(mode, Self::kSpacingMode, kIdsSpacingMode,
                                                kIdsNoHelp);
}

// The last point given folds the path back onto itself, or repeats a point.
bool FoldsBack(const TqArrayOfGePnt2d& points) {
    const int n = points.Length();
    // Up to two points make at most one segment, so there is no pair of directions to compare.
    if (n <= 2) {
        return false;
    }
    const TqGePnt2d& p1 = points[n - 3];
    const TqGePnt2d& p2 = points[n - 2];
    const TqGePnt2d& p3 = points[n - 1];
    // Repeated points must be caught first, since a segment without length has no direction for
    // the test below.
    if (p3.IsEqual(p2, kSamePathPoint) || p2.IsEqual(p1, kSamePathPoint)) {
        return true;
    }
    // The last two segments are compared by direction. Points (0,0), (10,0), (4,0) give (1,0) and
    // (-1,0), which are opposite, so the path folds back; with (10,5) as the last point the
    // directions are at a right angle and the path is accepted.
    return TqGeDir2d(p3 - p2).IsOpposite(TqGeDir2d(p2 - p1), kFoldBackTolerance);
}

}  // namespace

void MultiLine2dCommand::CreateParameters() {
    ListParameterItem pathLine;
    pathLine.SetOptionsFromResource(kIdsPathLineOptions);
    pathLine.SetSelectedIndex(kPathShown);
    pathLine.SetDefaultIndex(kPathHidden);
    pathLine.SetClearable(false);
    pathLine.SetKeepMode(kKeepAlways);
    AddSingleItemParameter(pathLine, kPathLine, kIdsPathLine, kIdsNoHelp);
    for (const auto& [id, name] :
         {std::pair{kFirstCount, kIdsFirstCount}, std::pair{kSecondCount, kIdsSecondCount}}) {
        IntegerParameterItem count;
        count.SetValue(1);
        count.SetDefaultValue(1);
        count.SetKeepMode(kKeepWhileRunning);
        AddSingleItemParameter(count, id, name, kIdsNoHelp);
    }
    std::unique_ptr<CommandParameter> mode = SpacingModeParameter();
    AddParameter(mode);
    LengthParameterItem spacing;
    spacing.SetKeepMode(kKeepWhileRunning);
    AddSingleItemParameter(spacing, kSpacing, kIdsSpacing, kIdsNoHelp);
    // The path row has two alternatives, a sequence of points or a picked feature. Execute and
    // DrawPreview tell them apart by the type of the row's current item.
    auto path = std::make_unique<CommandParameter>();
    PointArrayParameterItem points;
    points.SetBasePointItemId(kPathPoints);
    AddAlternative(*path, points, kPathPoints, kIdsPathPoints, kIdsNoHelp);
    FeatureParameterItem feature;
    feature.SetFeatureTypeMask(kPathFeatureMask);
    feature.SetPickOption(true);
    AddAlternative(*path, feature, kPathFeature, kIdsPathFeature, kIdsNoHelp);
    AddParameter(path);
}

// Unlike a plain refusal, this lets the user switch the item of an existing row, which the path
// row needs for its two alternatives.
bool MultiLine2dCommand::CanChangeItem(int parameterIndex, int) {
    return parameterIndex >= 0 && parameterIndex < GetParameterCount();
}

void MultiLine2dCommand::InsertLengthRow(int index, int itemId, unsigned nameId) {
    LengthParameterItem spacing;
    spacing.SetKeepMode(kKeepWhileRunning);
    InsertParameterRow(index, MakeSingleItemParameter(spacing, itemId, nameId, kIdsNoHelp));
}

// A row that is not there is passed over, so callers can remove rows without checking for them
// first.
void MultiLine2dCommand::RemoveRowOf(int itemId) {
    const int index = FindParameterIndexByItemId(itemId);
    if (index >= 0) {
        RemoveParameterRow(index);
    }
}

// Needs the counts from ReadInputs. The result is kExecuteDone when the rows already suit the
// inputs or were just reduced to one spacing; kExecuteMoreInput means that the mode row was put
// back or answered, so the user has to go on from the new rows.
int MultiLine2dCommand::UpdateSpacingRows(int parameterIndex, const Inputs& inputs) {
    // ReadInputs turns an empty count into 1, so emptiness has to be asked of the rows themselves.
    const bool firstEmpty = IsParameterEmpty(FindParameterIndexByItemId(kFirstCount));
    const bool secondEmpty = IsParameterEmpty(FindParameterIndexByItemId(kSecondCount));
    // With one side empty one spacing serves: the mode goes.
    if ((inputs.counts[0] == 0) != (inputs.counts[1] == 0)) {
        // The index is taken before the mode row is removed, because the single spacing row goes
        // into the place it leaves. The two separate spacing rows come after the mode row, so
        // removing them does not shift that place.
        const int modeIndex = FindParameterIndexByItemId(kSpacingMode);
        RemoveRowOf(kSpacingMode);
        RemoveRowOf(kFirstSpacing);
        RemoveRowOf(kSecondSpacing);
        // A single spacing row that is already there is kept as it is.
        if (FindParameterIndexByItemId(kSpacing) < 0 && modeIndex >= 0) {
            InsertLengthRow(modeIndex, kSpacing, kIdsSpacing);
        }
    }
    if ((firstEmpty || secondEmpty || (inputs.counts[0] != 0 && inputs.counts[1] != 0)) &&
        FindParameterIndexByItemId(kSpacingMode) < 0) {
        // The mode row belongs directly before the single spacing row, or before the path row when
        // there is no such spacing.
        const int spacingIndex = FindParameterIndexByItemId(kSpacing);
        InsertParameterRow(spacingIndex >= 0 ? spacingIndex : PathParameter(),
                           SpacingModeParameter());
        return kExecuteMoreInput;
    }
    // Past this point the rows change only in answer to the mode row itself. If that row was
    // removed above, no index can match it and the step goes on with one spacing.
    if (parameterIndex < 0 || parameterIndex >= GetParameterCount() ||
        GetCurrentItemId(parameterIndex) != kSpacingMode) {
        return kExecuteDone;
    }
    const auto* mode = dynamic_cast<const ListParameterItem*>(GetCurrentItem(parameterIndex));
    if (mode == nullptr || mode->IsEmpty() || mode->GetSelectedIndex() < 0) {
        return kExecuteRejected;
    }
    // The rows removed here lie after the mode row, so parameterIndex still points at it and the
    // new spacing row lands right behind it.
    if (mode->GetSelectedIndex() == kSameSpacing) {
        RemoveRowOf(kFirstSpacing);
        RemoveRowOf(kSecondSpacing);
        if (FindParameterIndexByItemId(kSpacing) < 0) {
            InsertLengthRow(parameterIndex + 1, kSpacing, kIdsSpacing);
        }
        return kExecuteMoreInput;
    }
    RemoveRowOf(kSpacing);
    // With the mode row at index 3 and the path at 5, removing the single spacing moves the path
    // to 4. The first spacing is then inserted at 4 and the second at 5, which leaves the path
    // last at 6.
    if (FindParameterIndexByItemId(kFirstSpacing) < 0) {
        InsertLengthRow(parameterIndex + 1, kFirstSpacing, kIdsFirstSpacing);
    }
    if (FindParameterIndexByItemId(kSecondSpacing) < 0) {
        InsertLengthRow(parameterIndex + 2, kSecondSpacing, kIdsSecondSpacing);
    }
    return kExecuteMoreInput;
}

// Fills in the path option and the counts. The spacings are left to the callers, because which
// rows hold them depends on the mode.
int MultiLine2dCommand::ReadInputs(bool live, Inputs& inputs) const {
    const auto* pathLine = dynamic_cast<const ListParameterItem*>(FindItemById(kPathLine));
    if (pathLine == nullptr || pathLine->IsEmpty()) {
        return kExecuteMoreInput;
    }
    if (pathLine->GetSelectedIndex() < 0) {
        return kExecuteRejected;
    }
    inputs.hidePath = pathLine->GetSelectedIndex() == kPathHidden ? 1 : 0;
    for (int side = 0; side < 2; ++side) {
        const auto* count =
            dynamic_cast<const IntegerParameterItem*>(FindItemById(kFirstCount + side));
        if (count == nullptr || count->IsEmpty()) {
            // A preview waits for both counts; a step takes an empty one as 1.
            if (live) {
                return kExecuteMoreInput;
            }
            inputs.counts[side] = 1;
            continue;
        }
        inputs.counts[side] = count->GetValue();
        // Zero is a valid count, for a path with lines on one side; the test after the loop
        // refuses zero on both sides.
        if (inputs.counts[side] < 0 || inputs.counts[side] > FeatureCreator::kMaxMultiLineCount) {
            return kExecuteRejected;
        }
    }
    if (inputs.counts[0] == 0 && inputs.counts[1] == 0) {
        return kExecuteRejected;
    }
    return kExecuteDone;
}

// The path option is a separate argument, not taken from the inputs, because a picked path has to
// override it.
std::unique_ptr<Feature2dList> MultiLine2dCommand::CreateLines(const Feature2dBase& path,
                                                               const Inputs& inputs,
                                                               int hidePath) const {
    return FeatureCreator::CreateMultiLineFeature(&path, inputs.counts[0], inputs.counts[1],
                                                  inputs.spacings[0], inputs.spacings[1], hidePath);
}

int MultiLine2dCommand::Execute(int parameterIndex) {
    // The marks of the previous step go first. While the path is unfinished, they are set again
    // below from the full sequence, so points are not marked twice.
    ClearTemporaryPoints();
    Inputs inputs;
    if (const int read = ReadInputs(false, inputs); read != kExecuteDone) {
        return read;
    }
    // This has to come before the spacings are read, as it may remove or insert the very rows that
    // hold them.
    if (const int rows = UpdateSpacingRows(parameterIndex, inputs); rows != kExecuteDone) {
        return rows;
    }
    // The spacings of the current mode.
    int mode = kSameSpacing;
    if (const int modeIndex = FindParameterIndexByItemId(kSpacingMode); modeIndex >= 0) {
        const auto* list = dynamic_cast<const ListParameterItem*>(GetCurrentItem(modeIndex));
        if (list == nullptr || list->IsEmpty()) {
            return kExecuteMoreInput;
        }
        if (list->GetSelectedIndex() < 0) {
            return kExecuteRejected;
        }
        mode = list->GetSelectedIndex();
    }
    // In same-spacing mode, or without a mode row, both sides read the one spacing row. A side
    // with a count of zero therefore still finds a valid value.
    const int spacingIds[2] = {mode == kSameSpacing ? kSpacing : kFirstSpacing,
                               mode == kSameSpacing ? kSpacing : kSecondSpacing};
    for (int side = 0; side < 2; ++side) {
        const auto* spacing =
            dynamic_cast<const LengthParameterItem*>(FindItemById(spacingIds[side]));
        if (spacing == nullptr || spacing->IsEmpty()) {
            return kExecuteMoreInput;
        }
        if (!spacing->GetValue(inputs.spacings[side])) {
            return kExecuteRejected;
        }
        if (inputs.spacings[side] < kSmallestSpacing) {
            return kExecuteRejected;
        }
    }
    // The path row is located after the row changes above, since they may have moved it.
    ParameterItemBase* path = GetCurrentItem(PathParameter());
    if (path == nullptr || path->IsEmpty()) {
        return kExecuteMoreInput;
    }
    std::unique_ptr<Feature2dList> lines;
    if (path->GetType() == kItemPointArray) {
        auto* sequence = static_cast<PointArrayParameterItem*>(path);
        TqArrayOfGePnt2d points;
        if (!sequence->GetPoints(points)) {
            return kExecuteMoreInput;
        }
        // An unfinished sequence does not create lines yet. A fold is refused as soon as it
        // appears; otherwise the points so far are marked and more input is asked for.
        if (!sequence->IsFinished()) {
            if (FoldsBack(points)) {
                return kExecuteRejected;
            }
            for (const TqGePnt2d& point : points) {
                AddTemporaryPoint(kTemporaryPathPointKind, point);
            }
            return kExecuteMoreInput;
        }
        // Finishing with a single point is not enough for a segment, so the step keeps waiting.
        if (points.Length() < 2) {
            return kExecuteMoreInput;
        }
        Polyline2dFeature polyline;
        if (polyline.SetPointArray(points) == 0) {
            return kExecuteRejected;
        }
        lines = CreateLines(polyline, inputs, inputs.hidePath);
    } else {
        FeatureParameterItem picked;
        picked.Copy(*path);
        FeatureLayout feature;
        if (!picked.GetFeature(feature)) {
            return kExecuteMoreInput;
        }
        const std::unique_ptr<Feature2dBase> converted = ConvertPickedFeature(feature);
        if (converted == nullptr) {
            return kExecuteRejected;
        }
        // A picked path is in the drawing already: it is never added twice.
        lines = CreateLines(*converted, inputs, 1);
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (lines == nullptr || document == nullptr) {
        return kExecuteRejected;
    }
    // One undo operation spans the loop, so the lines of a step are undone together.
    document->BeginUndoOperation();
    int result = kExecuteDone;
    for (int i = 0; i < lines->GetFeatureSize(); ++i) {
        Feature2dBase* line = lines->GetFeature(i);
        ApplyCurrentAttributes(*line);
        // The first line that the document refuses stops the loop. It uses break and not return,
        // so that the undo operation is still closed below.
        if (document->AddFeature(line, manager->GetActiveDrawingFeature(), 1) == kNoRecord) {
            result = kExecuteRejected;
            break;
        }
    }
    document->EndUndoOperation();
    return result;
}

void MultiLine2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    Inputs inputs;
    if (ReadInputs(true, inputs) != kExecuteDone) {
        return;
    }
    // The mode comes from the row as it stands. A preview does not call UpdateSpacingRows, so
    // moving the cursor cannot rearrange the rows.
    int mode = kSameSpacing;
    if (const int modeIndex = FindParameterIndexByItemId(kSpacingMode); modeIndex >= 0) {
        const auto* list = dynamic_cast<const ListParameterItem*>(GetCurrentItem(modeIndex));
        if (list == nullptr || list->IsEmpty() || list->GetSelectedIndex() < 0) {
            return;
        }
        mode = list->GetSelectedIndex();
    }
    for (int side = 0; side < 2; ++side) {
        // As with the counts, this relies on kSecondSpacing directly following kFirstSpacing.
        const int id = mode == kSameSpacing ? kSpacing : kFirstSpacing + side;
        LengthParameterItem spacing;
        if (!GetParameterValueById(id, spacing) || !spacing.GetValue(inputs.spacings[side]) ||
            inputs.spacings[side] < kSmallestSpacing) {
            return;
        }
        // Only the outermost line of each side.
        if (inputs.counts[side] > 1) {
            // Three lines at a spacing of 5 become one line at 15, which is where the third would
            // lie. A count of 0 or 1 needs no change and is left alone.
            inputs.spacings[side] *= inputs.counts[side];
            inputs.counts[side] = 1;
        }
    }
    const ParameterItemBase* path = GetCurrentItem(PathParameter());
    // The row itself must already hold something, so a path that exists only under the cursor is
    // not previewed.
    if (path == nullptr || path->IsEmpty()) {
        return;
    }
    std::unique_ptr<Feature2dList> lines;
    if (path->GetType() == kItemPointArray) {
        PointArrayParameterItem value;
        TqArrayOfGePnt2d points;
        Polyline2dFeature polyline;
        // The checks run in this order because each one needs the result of the one before; a path
        // of fewer than two points draws nothing.
        if (!GetParameterValue(PathParameter(), value) || !value.GetPoints(points) ||
            points.Length() < 2 || polyline.SetPointArray(points) == 0) {
            return;
        }
        lines = CreateLines(polyline, inputs, inputs.hidePath);
    } else {
        FeatureParameterItem value;
        FeatureLayout feature;
        if (!GetParameterValue(PathParameter(), value) || !value.GetFeature(feature)) {
            return;
        }
        const std::unique_ptr<Feature2dBase> converted = ConvertPickedFeature(feature);
        if (converted == nullptr) {
            return;
        }
        // The picked path is left out here as in Execute, so the preview matches what the step
        // adds.
        lines = CreateLines(*converted, inputs, 1);
    }
    if (lines == nullptr) {
        return;
    }
    for (int i = 0; i < lines->GetFeatureSize(); ++i) {
        ApplyCurrentAttributes(*lines->GetFeature(i));
        DrawRubberbandFeature(*lines->GetFeature(i));
    }
}

}  // namespace QK2Command
