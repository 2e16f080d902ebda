/*
 * One command class serves four identifiers: Execute branches on the identifier to toggle the
 * grid, run the dialog, or read one or two picked points. Changes reach the document through
 * ApplyGridChange, which edits a copy of the active drawing's grid and stores it inside one undo
 * operation. When the dialog asks for a pick, its values wait in m_pending while a nested pick
 * command runs; that pick sends its points to OnLinkedCommandResult, and the next Execute opens
 * the dialog from m_pending. A pick hides a shown grid in OnBegin and shows it again in OnReset.
 */
#include "commands/modify/GridSettingCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/settings/GridSetting.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace QK2Command {

namespace {

const QString kGridSettingIdentifier = QStringLiteral("Talwick.Settings.GridSetting");
const QString kShowGridIdentifier = QStringLiteral("Talwick.Settings.ShowGrid");
const QString kGridOriginIdentifier = QStringLiteral("Talwick.Settings.GridOrigin");
const QString kGridRangeIdentifier = QStringLiteral("Talwick.Settings.GridRange");
// The numeric ids start the nested picks, while the string identifiers above look up the same
// commands, so each number has to stay paired with its identifier.
constexpr unsigned kIdGridOriginCommand = 34669;
constexpr unsigned kIdGridRangeCommand = 34670;

enum GridItemId : int {
    kGridOriginItem = 0,
    kGridFirstCornerItem = 1,
    kGridSecondCornerItem = 2,
};

enum GridCommandStringId : unsigned {
    kIdsGridOriginName = 10748,
    kIdsGridOriginHelp = 11018,
    kIdsGridFirstCornerName = 10730,
    kIdsGridFirstCornerHelp = 11019,
    kIdsGridSecondCornerName = 10731,
    kIdsGridSecondCornerHelp = 11020,
};

// The range two corners span: the smaller coordinates become its minimum.
void SetGridRange(GridSetting& setting, const TqGePnt2d& a, const TqGePnt2d& b) {
    // The corners may come in either order: (10, 2) and (4, 8) give the minimum (4, 2) and the
    // maximum (10, 8).
    setting.SetMinGridPnt(std::min(a.X(), b.X()), std::min(a.Y(), b.Y()));
    setting.SetMaxGridPnt(std::max(a.X(), b.X()), std::max(a.Y(), b.Y()));
    setting.SetGridAllWindow(0);
}

}  // namespace

GridSettingCommand::GridSettingCommand() = default;

GridSettingCommand::~GridSettingCommand() = default;

// True for the two identifiers that take points in the view; only these hide the grid at the start
// and show it again at the reset.
bool GridSettingCommand::IsPickIdentifier() const {
    return GetIdentifier() == kGridOriginIdentifier || GetIdentifier() == kGridRangeIdentifier;
}

// Only the pick identifiers get rows; the toggle and the dialog have no points to ask for.
void GridSettingCommand::CreateParameters() {
    SetEndMode(kEndModeEnd);
    SetKeptOnDrawingChange(false);
    if (GetIdentifier() == kGridOriginIdentifier) {
        PointParameterItem origin;
        AddSingleItemParameter(origin, kGridOriginItem, kIdsGridOriginName, kIdsGridOriginHelp);
    } else if (GetIdentifier() == kGridRangeIdentifier) {
        PointParameterItem corner;
        AddSingleItemParameter(corner, kGridFirstCornerItem, kIdsGridFirstCornerName,
                               kIdsGridFirstCornerHelp);
        AddSingleItemParameter(corner, kGridSecondCornerItem, kIdsGridSecondCornerName,
                               kIdsGridSecondCornerHelp);
    }
}

template <typename Edit>
bool GridSettingCommand::ApplyGridChange(Edit&& edit) {
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    const DrawingFeatureBase* drawing =
        document != nullptr ? document->GetActiveDrawingFeature() : nullptr;
    if (drawing == nullptr || drawing->GetGridSetting() == nullptr) {
        return false;
    }
    // The drawing is reached through a const pointer, so the change is made on a copy and handed
    // back through the document.
    GridSetting setting = *drawing->GetGridSetting();
    edit(setting);
    // Opened only after the checks above, so a false return leaves no undo operation open.
    document->BeginUndoOperation();
    document->SetDrawingGridSetting(drawing->GetDrawingID(), setting, 1);
    document->EndUndoOperation();
    return true;
}

// Replaces the whole grid setting, where the other callers of ApplyGridChange alter only some of
// its values.
bool GridSettingCommand::ApplyGridSetting(const GridSetting& setting) {
    return ApplyGridChange([&setting](GridSetting& grid) { grid = setting; });
}

bool GridSettingCommand::OnBegin() {
    if (!IsPickIdentifier()) {
        return true;
    }
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    const DrawingFeatureBase* drawing =
        document != nullptr ? document->GetActiveDrawingFeature() : nullptr;
    if (drawing == nullptr || drawing->GetGridSetting() == nullptr) {
        return false;
    }
    // The grid would snap and hide what the user points at.
    m_gridWasShown = drawing->GetGridSetting()->IsShowGrid();
    // A grid that is already hidden is left alone, and the zero kept in m_gridWasShown tells
    // OnReset not to show it.
    if (m_gridWasShown != 0) {
        ApplyGridChange([](GridSetting& grid) { grid.ShowGrid(0); });
    }
    return true;
}

// Dropping m_pending makes a later dialog start from the drawing's grid instead of values left by
// an earlier run. Showing the grid edits a fresh copy, so an origin or range the pick has stored
// is kept.
void GridSettingCommand::OnReset() {
    m_pending.reset();
    if (IsPickIdentifier() && m_gridWasShown != 0) {
        ApplyGridChange([](GridSetting& grid) { grid.ShowGrid(1); });
    }
}

// Draws the range rectangle only once both corners have a value; the origin pick has no preview.
void GridSettingCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    if (GetIdentifier() != kGridRangeIdentifier) {
        return;
    }
    PointParameterItem first;
    PointParameterItem second;
    TqGePnt2d a;
    TqGePnt2d b;
    if (GetParameterValueById(kGridFirstCornerItem, first) &&
        GetParameterValueById(kGridSecondCornerItem, second) && first.GetValue(a) &&
        second.GetValue(b)) {
        DrawRubberbandRectangle(a, b);
    }
}

// The pick calls this on the dialog's command. The reporter decides how many points there are, one
// for the origin and two for the range, so points[1] may be read only in the range branch. Only
// m_pending changes; the document waits until the dialog is confirmed.
void GridSettingCommand::OnLinkedCommandResult(CommandBase* reporter, const TqGePnt2d* points) {
    if (GetIdentifier() != kGridSettingIdentifier || m_pending == nullptr || points == nullptr ||
        reporter == nullptr) {
        return;
    }
    if (reporter->GetIdentifier() == kGridOriginIdentifier) {
        m_pending->SetOrigin(points[0].X(), points[0].Y());
    } else if (reporter->GetIdentifier() == kGridRangeIdentifier) {
        SetGridRange(*m_pending, points[0], points[1]);
    }
}

int GridSettingCommand::Execute(int) {
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    // Tested once for all branches; ExecuteDialog uses the manager, the document and the drawing
    // without testing them again.
    if (document == nullptr || document->GetActiveDrawingFeature() == nullptr) {
        return kExecuteDoneRestart;
    }
    if (GetIdentifier() == kShowGridIdentifier) {
        // Any nonzero flag counts as shown and becomes 0; 0 becomes 1.
        ApplyGridChange([](GridSetting& grid) { grid.ShowGrid(grid.IsShowGrid() == 0 ? 1 : 0); });
        return kExecuteEnd;
    }
    if (GetIdentifier() == kGridSettingIdentifier) {
        return ExecuteDialog();
    }
    if (GetIdentifier() == kGridOriginIdentifier) {
        return ExecuteOriginPick();
    }
    if (GetIdentifier() == kGridRangeIdentifier) {
        return ExecuteRangePick();
    }
    return kExecuteEnd;
}

int GridSettingCommand::ExecuteDialog() {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager->GetDocument();
    CommandNotifyTarget* target = manager->GetNotifyTarget();
    const DrawingFeatureBase* drawing = document->GetActiveDrawingFeature();
    if (target == nullptr || drawing->GetGridSetting() == nullptr) {
        return kExecuteEnd;
    }
    // m_pending exists when a pick interrupted the dialog; its unconfirmed edits and the picked
    // points then take the place of the drawing's values.
    GridSetting setting = m_pending != nullptr ? *m_pending : *drawing->GetGridSetting();
    const int answer = target->RunGridSettingDialog(setting, drawing->GetDrawingName(),
                                                    document->GetColorFeatureTable());
    if (answer == platform::kIdOk) {
        ApplyGridSetting(setting);
        return kExecuteEnd;
    }
    if (answer != CommandNotifyTarget::kGridDialogPickOrigin &&
        answer != CommandNotifyTarget::kGridDialogPickRange) {
        return kExecuteEnd;
    }
    // Saved before the nested command starts, because that command's OnBegin may hide the grid in
    // the document; the saved copy keeps the show flag the dialog had.
    if (m_pending == nullptr) {
        m_pending = std::make_unique<GridSetting>();
    }
    *m_pending = setting;
    const bool origin = answer == CommandNotifyTarget::kGridDialogPickOrigin;
    if (!manager->StartNestedCommandById(origin ? kIdGridOriginCommand : kIdGridRangeCommand)) {
        return kExecuteDoneRestart;
    }
    CommandBase* pick =
        manager->GetOrCreateCommand(origin ? kGridOriginIdentifier : kGridRangeIdentifier);
    // The link makes this command the receiver of the picked points; without it the pick would
    // write them straight to the drawing.
    if (pick != nullptr) {
        pick->SetLinkedCommand(this);
    }
    // Suspended under the pick; it runs again, reopening the dialog, when
    // the pick ends.
    return kExecuteMoreInput;
}

int GridSettingCommand::ExecuteOriginPick() {
    const auto* item = dynamic_cast<const PointParameterItem*>(FindItemById(kGridOriginItem));
    TqGePnt2d point;
    if (item == nullptr || item->IsEmpty() || !item->GetValue(point)) {
        return kExecuteMoreInput;
    }
    // With a receiver the point only goes into the waiting dialog values; without one the pick
    // edits the drawing itself as an undo step.
    if (CommandBase* receiver = GetResultReceiver()) {
        receiver->OnLinkedCommandResult(this, &point);
    } else {
        ApplyGridChange([&point](GridSetting& grid) { grid.SetOrigin(point.X(), point.Y()); });
    }
    return kExecuteEnd;
}

// Asks for more input until both corners hold a value, so neither the receiver nor the grid gets a
// half-filled pair.
int GridSettingCommand::ExecuteRangePick() {
    const auto* first = dynamic_cast<const PointParameterItem*>(FindItemById(kGridFirstCornerItem));
    const auto* second =
        dynamic_cast<const PointParameterItem*>(FindItemById(kGridSecondCornerItem));
    TqGePnt2d corners[2];
    if (first == nullptr || second == nullptr || first->IsEmpty() || second->IsEmpty() ||
        !first->GetValue(corners[0]) || !second->GetValue(corners[1])) {
        return kExecuteMoreInput;
    }
    if (CommandBase* receiver = GetResultReceiver()) {
        receiver->OnLinkedCommandResult(this, corners);
    } else {
        ApplyGridChange(
            [&corners](GridSetting& grid) { SetGridRange(grid, corners[0], corners[1]); });
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
