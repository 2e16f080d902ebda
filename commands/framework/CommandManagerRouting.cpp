// The command manager's pointer and key routing: the view's input goes to
// the running command's input item, and the preview and cursor marks follow
// the cursor.

#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/ParameterModifierBase.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"

#include <Qt>

#include <cfloat>

using QK2Command::CommandBase;
using QK2Command::ParameterItemBase;
using QK2Command::PointParameterItem;

namespace {

constexpr double kKeyZoomFactor = 0.2;
constexpr int kKeyPanPixels = 30;

}  // namespace

void CommandManager::SetView(Draw2dView* view) {
    if (m_view != view) {
        m_cursorKnown = false;
        // Curves tracked in one drawing mean nothing in another.
        ClearSnapRecord();
        // A drag and a zoom window's first corner count in the old view's
        // pixels.
        EndViewDrag();
        m_viewCommand.ClearPoints();
        if (view == nullptr) {
            CancelViewOperation();
        }
    }
    const bool rebound = m_view != view && view != nullptr;
    m_view = view;
    if (rebound) {
        // The property bar shows the selection of the view the user looks at.
        ShowSelectionProperties();
    }
}

void CommandManager::SetCursorPoint(const QPoint& client, int keyFlags) {
    m_cursorClientPoint = client;
    m_cursorKeyFlags = keyFlags;
    if (m_view == nullptr) {
        m_cursorKnown = false;
        return;
    }
    m_cursorWorldPoint = m_view->ConvertPointClientToWorld(client, 1);
    ConvertPointWorldToLocal(m_cursorWorldPoint, m_cursorLocalPoint);
    m_cursorKnown = true;
}

bool CommandManager::ConvertPointWorldToLocal(const TqGePnt2d& world, TqGePnt2d& local) const {
    if (m_view == nullptr) {
        local = world;
        return false;
    }
    m_view->ConvertPointWorldToLocal(m_view->GetDrawingFeature(), m_view->GetActiveLayout(), world,
                                     local);
    return true;
}

bool CommandManager::ConvertPointLocalToWorld(const TqGePnt2d& local, TqGePnt2d& world) const {
    if (m_view == nullptr) {
        world = local;
        return false;
    }
    m_view->ConvertPointLocalToWorld(m_view->GetDrawingFeature(), m_view->GetActiveLayout(), local,
                                     world);
    return true;
}

TqGePnt2d CommandManager::GetCursorPointFromUserOrigin() const {
    if (!m_cursorKnown) {
        return TqGePnt2d(DBL_MAX, DBL_MAX);
    }
    const DrawingFeatureBase* drawing = GetActiveDrawingFeature();
    if (drawing != nullptr && drawing->IsUserOrigin()) {
        const TqGePnt2d& origin = drawing->GetUserOrigin();
        return TqGePnt2d(m_cursorLocalPoint.X() - origin.X(), m_cursorLocalPoint.Y() - origin.Y());
    }
    return m_cursorLocalPoint;
}

// ---- marquee

void CommandManager::AddMarqueePoint(const TqGePnt2d& point) {
    m_marqueePoints.Add(point);
    m_marqueeActive = true;
}

void CommandManager::ClearMarquee() {
    m_marqueePoints.Clear();
    m_marqueeActive = false;
}

void CommandManager::ClearMarqueePoints() {
    if (m_marqueeActive) {
        ClearMarquee();
    }
}

// ---- pointer input

ParameterItemBase* CommandManager::GetViewInputItem(int& index) const {
    index = -1;
    const CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return nullptr;
    }
    index = command->GetViewInputParameter();
    if (index < 0 || index >= command->GetParameterCount()) {
        index = -1;
        return nullptr;
    }
    return command->GetCurrentItem(index);
}

int CommandManager::PutViewPoint(const TqGePnt2d& world, unsigned keyFlags) {
    const CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return 0;
    }
    // A waiting modifier takes the click for its own item.
    const bool modifier = command->IsModifierInputPending();
    int index = -1;
    int type = QK2Command::kItemNone;
    if (modifier) {
        index = command->GetActiveModifier()->GetViewInputItemIndex();
        type = command->GetModifierItemType(index);
    } else if (const ParameterItemBase* item = GetViewInputItem(index)) {
        type = item->GetType();
    }
    switch (type) {
        case QK2Command::kItemPoint:
        case QK2Command::kItemPointArray: {
            m_cursorWorldPoint = world;
            ConvertPointWorldToLocal(world, m_cursorLocalPoint);
            SnapInputPoint();
            if (modifier) {
                return type == QK2Command::kItemPoint
                           ? SetModifierPointValue(index, m_cursorLocalPoint, false, false)
                           : 0;
            }
            if (type == QK2Command::kItemPointArray) {
                return AddPointArrayPoint(index, m_cursorLocalPoint, false, false, false);
            }
            const auto* point =
                static_cast<const PointParameterItem*>(command->GetCurrentItem(index));
            return SetPointValue(
                index, point->IsWorldCoordinates() ? m_cursorWorldPoint : m_cursorLocalPoint, false,
                false);
        }
        case QK2Command::kItemFeature:
        case QK2Command::kItemFeatureList:
        case QK2Command::kItemFeatureSequenceList:
        case QK2Command::kItemFeatureSequence:
        case QK2Command::kItemFeatureGroup:
            // Shift adds to a feature group instead of starting it afresh.
            return PickFeatureAtPoint(world, (keyFlags & kShift) != 0 ? 2 : 0);
        case QK2Command::kItemMulti:
            return PickMultiAtCursor();
        default:
            return 0;
    }
}

void CommandManager::OnLButtonDown(unsigned keyFlags, const QPoint& client) {
    ResetSnap();
    SetCursorPoint(client, static_cast<int>(keyFlags));
    if (m_view == nullptr || m_document == nullptr) {
        return;
    }
    if (GetViewCommandMode() != 0) {
        // A zoom or pan takes the click; the command never sees it.
        m_viewCommand.AddPoint(TqGeXY(client.x(), client.y()));
    } else if (!GetActiveCommandIdentifier().isEmpty()) {
        // A multi item takes what the cursor shows at the click: the snapped
        // point, or the feature under it.
        int index = -1;
        if (const ParameterItemBase* item = GetViewInputItem(index);
            item != nullptr && item->GetType() == QK2Command::kItemMulti &&
            !GetActiveCommand()->IsModifierInputPending()) {
            UpdateCommandCursor(false);
        }
        PutViewPoint(m_cursorWorldPoint, keyFlags);
    } else {
        SelectAtPoint(m_cursorWorldPoint, keyFlags, true);
    }
    // The command may have unbound the view.
    if (m_view != nullptr) {
        m_view->InvalidateView();
    }
}

void CommandManager::OnLButtonUp(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
    const int mode = GetViewCommandMode();
    if (mode == QK2Command::ViewCommand::kModeRealtimeZoom ||
        mode == QK2Command::ViewCommand::kModeRealtimePan) {
        // The mode stays: the next press starts a new drag.
        m_viewCommand.ClearPoints();
        if (m_notifyTarget != nullptr) {
            m_notifyTarget->InvalidateSkyView();
        }
        return;
    }
    if (mode != 0) {
        // A zoom window ends with its second click, not with a release.
        return;
    }
    OnIdleLButtonUp();
}

void CommandManager::OnLButtonDblClk(unsigned, const QPoint&) {
    // Its first click went to a zoom or pan; the command must not take the
    // second as the end of its input.
    if (IsViewOperationActive() != 0) {
        return;
    }
    // The points of the click before are the input; this one's is not read.
    if (!GetActiveCommandIdentifier().isEmpty()) {
        if (GetActiveCommandItemType() == QK2Command::kItemPointArray) {
            FinishMultiPick();
        } else if (m_marqueeActive) {
            FinishMarquee();
        }
    } else if (m_marqueeActive) {
        FinishMarquee();
    } else if (IsFeatureTrackerActive() == 0) {
        OnIdleDoubleClick();
    }
}

void CommandManager::OnRButtonDown(unsigned keyFlags, const QPoint& client) {
    ResetSnap();
    SetCursorPoint(client, static_cast<int>(keyFlags));
    // Shift with the right button pans, as the middle button does.
    if ((keyFlags & kShift) != 0) {
        BeginViewDrag(client);
        return;
    }
    // The marquee goes without picking: a right click is no second corner.
    const bool marquee = m_marqueeActive;
    ClearMarquee();
    if (GetViewCommandMode() != 0) {
        CancelViewOperation();
    } else if (GetActiveCommandIdentifier().isEmpty() && m_document != nullptr &&
               m_document->GetSelectionManager()->GetSelectedFeatureCount() == 0) {
        // A right click on a feature selects it for the menu that follows.
        SelectAtPoint(m_cursorWorldPoint, keyFlags, false);
    }
    if (m_view != nullptr) {
        if (marquee) {
            m_view->RestoreView();
        }
        m_view->InvalidateView();
    }
}

void CommandManager::OnContextMenu(Draw2dViewHost* window, const QPoint& screen) {
    if (m_document == nullptr) {
        return;
    }
    RestoreView();
    // The release that ends a Shift + right drag asks for the menu too.
    if (EndViewDragForContextMenu()) {
        return;
    }
    if (GetActiveCommand() != nullptr) {
        ShowCommandContextMenu(window, screen);
    } else if (m_document->GetSelectionManager()->IsSelectionEmpty() != 0) {
        ShowIdleContextMenu(window, screen);
    } else {
        ShowSelectionContextMenu(window, screen);
    }
}

void CommandManager::OnMButtonDown(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
    BeginViewDrag(client);
}

void CommandManager::OnMButtonUp(unsigned, const QPoint&) {
    if (m_viewDragActive) {
        EndViewDrag();
    }
}

void CommandManager::OnMouseMove(unsigned keyFlags, const QPoint& client) {
    ResetSnap();
    SetCursorPoint(client, static_cast<int>(keyFlags));
    if (m_view == nullptr || m_document == nullptr) {
        return;
    }
    if (IsViewOperationActive() == 0) {
        if (GetActiveCommand() != nullptr) {
            UpdateCommandCursor(true);
        } else if (IsFeatureTrackerActive() != 0) {
            UpdateTrackerCursor(true);
        }
    }
    m_view->RestoreView();
    if (m_viewDragActive) {
        AfterViewMoved(DragView(client));
        m_viewDragMoved = true;
    }
    const int mode = GetViewCommandMode();
    if ((mode == QK2Command::ViewCommand::kModeRealtimeZoom ||
         mode == QK2Command::ViewCommand::kModeRealtimePan) &&
        (keyFlags & kLeftButton) != 0 && (keyFlags & (kRightButton | kMiddleButton)) == 0) {
        m_viewCommand.AddPoint(TqGeXY(client.x(), client.y()));
        // The overview's frame follows the drag, not only its end.
        AfterViewMoved(1);
    }
    DrawTemporaryFeatures(nullptr);
    if (m_view->BeginDraw(nullptr)) {
        DrawCursorMarks();
        DrawMarquee();
        DrawViewCommandOverlay();
        m_view->EndDraw();
    }
}

// ---- keys

int CommandManager::OnKeyDown(int key, int repeatCount, unsigned) {
    switch (key) {
        case Qt::Key_Backspace:
            OnBackspace();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OnEnterKey();
            break;
        case Qt::Key_Escape:
            OnEscape();
            break;
        case Qt::Key_PageUp:
            ZoomIn(kKeyZoomFactor);
            break;
        case Qt::Key_PageDown:
            ZoomOut(kKeyZoomFactor);
            break;
        case Qt::Key_Left:
            if (!NudgeSelection(key, repeatCount)) {
                PanView(kKeyPanPixels, 0);
            }
            break;
        case Qt::Key_Up:
            if (!NudgeSelection(key, repeatCount)) {
                PanView(0, -kKeyPanPixels);
            }
            break;
        case Qt::Key_Right:
            if (!NudgeSelection(key, repeatCount)) {
                PanView(-kKeyPanPixels, 0);
            }
            break;
        case Qt::Key_Down:
            if (!NudgeSelection(key, repeatCount)) {
                PanView(0, kKeyPanPixels);
            }
            break;
        default:
            break;
    }
    return 1;
}

int CommandManager::OnEnterKey() {
    if (m_marqueeActive) {
        return FinishMarquee();
    }
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || command->GetIdentifier().isEmpty()) {
        return 0;
    }
    // Enter walks a waiting modifier's own items.
    if (command->IsModifierInputPending()) {
        const int current = command->GetModifierCurrentParameterIndex();
        if (current < command->GetActiveModifier()->GetItemCount() - 1) {
            return SetModifierCurrentParameter(current + 1);
        }
        return 1;
    }
    const int type = GetActiveCommandItemType();
    if (type == QK2Command::kItemPointArray ||
        (type >= QK2Command::kItemFeatureList && type <= QK2Command::kItemFeatureGroup)) {
        return FinishMultiPick();
    }
    const int current = command->GetCurrentParameter();
    if (current >= 0 && current < command->GetParameterCount() - 1) {
        return SetCurrentParameter(command, current + 1);
    }
    return 1;
}

void CommandManager::OnEscape() {
    if (GetViewCommandMode() != 0) {
        CancelViewOperation();
        return;
    }
    if (m_marqueeActive) {
        ClearMarquee();
        if (m_view != nullptr) {
            m_view->RestoreView();
        }
        return;
    }
    // A handle being tracked goes back; with no command, Esc then drops
    // the selection.
    if (EscapeSelection()) {
        return;
    }
    // A running command is not ended here: the command bar comes forward.
    if (m_notifyTarget != nullptr) {
        m_notifyTarget->ShowCommandBar(true);
    }
}

void CommandManager::OnBackspace() {
    // A marquee of the idle selection or of a feature group loses its last
    // point, whatever row is current: it belongs to the group the clicks
    // went to.
    if (m_marqueeActive) {
        RemoveLastMarqueePoint();
        RestoreView();
        DrawOverlay(GetActiveViewWnd(), nullptr);
        return;
    }
    const CommandBase* command = GetActiveCommand();
    if (command == nullptr || command->GetIdentifier().isEmpty()) {
        return;
    }
    switch (GetActiveCommandItemType()) {
        case QK2Command::kItemPointArray:
            RemoveLastArrayPoint(command->GetCurrentParameter());
            return;
        case QK2Command::kItemFeatureSequenceList:
        case QK2Command::kItemFeatureSequence:
            RemoveLastSequenceFeature(command->GetCurrentParameter());
            return;
        default:
            return;
    }
}

// ---- zoom and pan

int CommandManager::ZoomIn(double factor) {
    return AfterViewMoved(m_view != nullptr ? m_view->ZoomIn(factor) : 0);
}

int CommandManager::ZoomOut(double factor) {
    return AfterViewMoved(m_view != nullptr ? m_view->ZoomOut(factor) : 0);
}

int CommandManager::ZoomInAt(double factor, const QPoint& client) {
    return AfterViewMoved(m_view != nullptr ? m_view->ZoomIn(client, factor) : 0);
}

int CommandManager::ZoomOutAt(double factor, const QPoint& client) {
    return AfterViewMoved(m_view != nullptr ? m_view->ZoomOut(client, factor) : 0);
}

int CommandManager::PanView(int dx, int dy) {
    return AfterViewMoved(m_view != nullptr ? m_view->MoveView(dx, dy) : 0);
}

int CommandManager::ZoomAll() {
    return AfterViewMoved(m_view != nullptr ? m_view->ZoomAll() : 0);
}

int CommandManager::ZoomPaper() {
    return AfterViewMoved(m_view != nullptr ? m_view->ZoomPaper() : 0);
}

int CommandManager::AfterViewMoved(int changed) {
    // The overview follows.
    if (changed != 0 && m_notifyTarget != nullptr) {
        m_notifyTarget->InvalidateSkyView();
    }
    return changed;
}
