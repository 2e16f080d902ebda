// The command manager's small services for commands, views and panels: the
// bound document's selection, the frame's tabs and message boxes, progress in
// the status bar, and the registered views of the bound document.

#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandNotifyTarget.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/selection/FeatureTrackerBase.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"
#include "platform/MessageBox.h"

#include <QGuiApplication>

#include <cmath>

namespace {

// The slots the program registers views in; the document keeps more.
constexpr int kRegisteredViewCount = 8;
constexpr double kViewTolerance = 1e-7;

// Averages the corners of the visible world area: (0, 0) and (200, 100) give (100, 50). Saving and
// comparing a registered view both take the centre from here, so the two stay comparable.
TqGePnt2d WorldSpaceCentre(const Draw2dView& view) {
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    view.GetWorldSpace(lowerLeft, upperRight);
    return TqGePnt2d((lowerLeft.X() + upperRight.X()) / 2, (lowerLeft.Y() + upperRight.Y()) / 2);
}

// A view without an active layout yields kNoRecord, so saving and comparing treat "no layout" as a
// value of its own and need no null check.
RecordId LayoutIdOf(const Draw2dView& view) {
    const PartDrawingLayout* layout = view.GetActiveLayout();
    return layout != nullptr ? layout->GetLayoutID() : kNoRecord;
}

}  // namespace

// ---- document, view and frame

SelectionManager* CommandManager::GetSelectionManager() const {
    // Null without a bound document. GetFeatureTracker and IsFeatureTrackerActive pass that null
    // on instead of failing.
    return m_document != nullptr ? m_document->GetSelectionManager() : nullptr;
}

FeatureTrackerBase* CommandManager::GetFeatureTracker() const {
    const SelectionManager* selection = GetSelectionManager();
    return selection != nullptr ? selection->GetFeatureTracker() : nullptr;
}

// Answers 1 only while the tracker is tracking; a missing document, selection manager or tracker
// gives 0.
int CommandManager::IsFeatureTrackerActive() const {
    const FeatureTrackerBase* tracker = GetFeatureTracker();
    return tracker != nullptr && tracker->IsTracking() ? 1 : 0;
}

int CommandManager::ShowDrawingTable() {
    return m_notifyTarget != nullptr ? m_notifyTarget->ShowDrawingTable() : 0;
}

// Without a notify target or a document the answer is -1, not the 0 that the dialog calls below
// use for a missing target.
int CommandManager::GetActiveViewType() const {
    return m_notifyTarget != nullptr && m_document != nullptr
               ? m_notifyTarget->GetActiveViewType(m_document)
               : -1;
}

DrawingFeatureBase* CommandManager::GetActiveViewDrawing() const {
    return m_notifyTarget != nullptr && m_document != nullptr
               ? m_notifyTarget->GetActiveViewDrawing(m_document)
               : nullptr;
}

// Only a null QString is turned away with 0. An empty but non-null string still goes to the
// message box, since QString keeps the two apart.
int CommandManager::ShowMessageBox(const QString& text, unsigned style) {
    if (text.isNull()) {
        return 0;
    }
    return platform::MessageBox::Show(nullptr, text, QString(), style);
}

int CommandManager::ShowStatusInformation(const QString& text, int milliseconds) const {
    return m_notifyTarget != nullptr ? m_notifyTarget->ShowStatusInformation(text, milliseconds)
                                     : 0;
}

// The dialog gets a pointer to the manager's own parameter history, not a copy. Without a notify
// target the text stays as it came in.
int CommandManager::RunTextEditDialog(QString& text) {
    return m_notifyTarget != nullptr
               ? m_notifyTarget->RunTextEditDialog(text, &m_parameterHistory, true)
               : 0;
}

int CommandManager::RunToleranceEditDialog(QString& text, Draw2dDocument* document,
                                           const DimensionSetting* option) {
    return m_notifyTarget != nullptr
               ? m_notifyTarget->RunToleranceEditDialog(text, document, option)
               : 0;
}

int CommandManager::RunOpenFileDialog(std::uint32_t filterBits, const QString& title,
                                      QString& path) const {
    return m_notifyTarget != nullptr ? m_notifyTarget->RunOpenFileDialog(filterBits, title, path)
                                     : 0;
}

int CommandManager::RunImageColorSettingDialog(ImageSetting& setting, const QImage& picture) const {
    return m_notifyTarget != nullptr ? m_notifyTarget->RunImageColorSettingDialog(setting, picture)
                                     : 0;
}

int CommandManager::RunOleObjectSettingDialog(OleObjectSetting& setting,
                                              const Draw2dDocument* document,
                                              RecordId layerId) const {
    return m_notifyTarget != nullptr
               ? m_notifyTarget->RunOleObjectSettingDialog(setting, document, layerId)
               : 0;
}

int CommandManager::RunMeasureResultDialog(const QK2Command::MeasureResult& result) const {
    return m_notifyTarget != nullptr ? m_notifyTarget->RunMeasureResultDialog(result) : 0;
}

// A further modifier such as Alt does not spoil the match, because the two flags are tested one by
// one.
bool CommandManager::IsCtrlShiftDown() {
    // The keys as they are now, not as the last input event had them.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return held.testFlag(Qt::ControlModifier) && held.testFlag(Qt::ShiftModifier);
}

// The result is the bound view or null: the target is asked about m_view's host alone, so a point
// over some other view does not return that view.
Draw2dView* CommandManager::GetWindowFromPoint(const QPoint& screen) const {
    if (m_view == nullptr || m_view->GetHWnd() == nullptr || m_notifyTarget == nullptr) {
        return nullptr;
    }
    return m_notifyTarget->IsViewHostAtScreenPoint(m_view->GetHWnd(), screen) ? m_view : nullptr;
}

int CommandManager::SetCurrentLayerFromFeature(const Feature2dBase* feature) {
    // A feature without a layer names none (0 would throw inside the open
    // undo step and leave it open).
    if (m_document == nullptr || feature == nullptr || feature->GetLayerID() <= 0) {
        return 0;
    }
    // The layer change forms an undo step of its own; the result is kept in a local so that the
    // step is closed before returning.
    m_document->BeginUndoOperation(nullptr);
    const int result = m_document->SetCurrentLayerID(feature->GetLayerID(), 1);
    m_document->EndUndoOperation();
    return result;
}

// ---- coordinates, marquee and view operations

int CommandManager::ConvertPointWorldToClient(const TqGePnt2d& world, QPoint& client) const {
    // Without a view the output point is left untouched, so callers must check the result before
    // using it.
    if (m_view == nullptr) {
        return 0;
    }
    // The pixel whose centre is nearest: client points convert to world at
    // their pixel's centre.
    const QPointF exact = m_view->ConvertPointWorldToClient(world);
    // Pixel 12 covers 12.0 up to 13.0 with its centre at 12.5, so 12.7 floors to 12. A bare cast
    // would agree there but turn -0.3 into 0 instead of -1, pulling points just left of or above
    // the window into it.
    client =
        QPoint(static_cast<int>(std::floor(exact.x())), static_cast<int>(std::floor(exact.y())));
    return 1;
}

// Takes back the newest point and clears the marquee once none is left. The answer is 1 even when
// there was nothing to remove.
int CommandManager::RemoveLastMarqueePoint() {
    if (m_marqueeActive) {
        if (!m_marqueePoints.IsEmpty()) {
            m_marqueePoints.Remove(m_marqueePoints.Length() - 1);
        }
        if (m_marqueePoints.IsEmpty()) {
            ClearMarquee();
        }
    }
    return 1;
}

// Two independent states count as a view operation: a view command mode and a running view drag.
// Snapping and previews stand back for either.
int CommandManager::IsViewOperationActive() const {
    return m_viewCommand.GetViewMode() != 0 || m_viewDragActive ? 1 : 0;
}

void CommandManager::SetViewCommandMode(int mode) {
    m_viewCommand.SetViewMode(mode);
}

// Any non-zero mode reaches the marquee call; whether something is drawn for that mode is left to
// the view command.
int CommandManager::DrawViewCommandOverlay() {
    if (m_view == nullptr || m_viewCommand.GetViewMode() == 0) {
        return 0;
    }
    m_viewCommand.DrawZoomWindowMarquee(static_cast<unsigned>(m_cursorKeyFlags),
                                        m_cursorClientPoint);
    return 1;
}

// Ends a view command mode only; a running drag is left to EndViewDrag. With no mode set nothing
// is redrawn.
void CommandManager::CancelViewOperation() {
    if (m_viewCommand.GetViewMode() == 0) {
        return;
    }
    // The mode has to be reset before DrawOverlay runs: while one is set, the overlay skips
    // snapping and the command's preview.
    m_viewCommand.ResetViewMode();
    // The pointer goes back to the command (or the selection): its preview
    // and cursor marks come back at once, not with the next move.
    QPoint client;
    if (Draw2dViewHost* window = GetActiveViewWnd();
        window != nullptr && window->GetCursorClientPoint(client)) {
        RestoreView();
        DrawOverlay(window, nullptr);
    }
    if (m_notifyTarget != nullptr) {
        m_notifyTarget->InvalidateSkyView();
    }
}

// Without a view no drag starts and the drag state stays as it was.
bool CommandManager::BeginViewDrag(const QPoint& client) {
    if (m_view == nullptr) {
        return false;
    }
    m_viewDragActive = true;
    m_viewDragAnchor = client;
    // The preview and cursor marks would slide with the drawing.
    m_view->RestoreView();
    return true;
}

int CommandManager::DragView(const QPoint& client) {
    if (!m_viewDragActive) {
        return 0;
    }
    // Client y grows downwards, so dy is taken the other way round: anchor y 100 and pointer y 95
    // give dy = 5. One pixel off in both directions is still ignored below; two pixels in either
    // direction pan.
    const int dx = client.x() - m_viewDragAnchor.x();
    const int dy = m_viewDragAnchor.y() - client.y();
    // The anchor stays, so slow movements add up until they pan.
    if ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) || m_view == nullptr) {
        return 0;
    }
    const int moved = m_view->MoveView(dx, dy);
    // Only a pan the view carried out moves the anchor. After a refusal the whole distance is
    // still measured by the next call.
    if (moved != 0) {
        m_viewDragAnchor = client;
    }
    return moved;
}

bool CommandManager::EndViewDrag() {
    if (!m_viewDragActive) {
        return false;
    }
    // Ends even without a view: a drag left running would pan the next view
    // on every move and keep the command from its cursor.
    m_viewDragActive = false;
    m_viewDragMoved = false;
    if (m_view == nullptr) {
        return false;
    }
    // DrawOverlay returns at once while a drag is active, so the flag has to be cleared before
    // this call can bring the cursor marks back.
    DrawOverlay(GetActiveViewWnd(), nullptr);
    if (m_notifyTarget != nullptr) {
        m_notifyTarget->InvalidateSkyView();
    }
    return true;
}

bool CommandManager::EndViewDragForContextMenu() {
    if (!m_viewDragActive) {
        return false;
    }
    // Read before EndViewDrag, which resets the flag; read afterwards, the answer would be false
    // every time.
    const bool moved = m_viewDragMoved;
    EndViewDrag();
    return moved;
}

// A running drag is tested first, so it shows the pan cursor whatever the mode is. 0 means that
// neither pan nor zoom has a cursor to show.
int CommandManager::GetViewOperationCursor() const {
    const int mode = m_viewCommand.GetViewMode();
    if (mode == QK2Command::ViewCommand::kModeRealtimePan || m_viewDragActive) {
        return kPanCursor;
    }
    return mode == QK2Command::ViewCommand::kModeRealtimeZoom ? kZoomCursor : 0;
}

void CommandManager::RestoreView() {
    if (m_view != nullptr) {
        m_view->RestoreView();
    }
}

// ---- progress

int CommandManager::BeginProgress(const QString& text, int lower, int upper, bool cancelPane,
                                  int animationKind) {
    if (m_notifyTarget == nullptr || m_notifyTarget->ShowProgress(true, animationKind, cancelPane,
                                                                  lower, upper, false, true) == 0) {
        return 0;
    }
    // Reached only when ShowProgress succeeded; after a refusal no text is sent and the caller
    // gets 0.
    m_notifyTarget->SetProgressText(text);
    return 1;
}

// Advances the position by one. A null text keeps the text already shown, while an empty non-null
// one is passed on.
int CommandManager::StepProgress(bool pump, const QString& text) {
    if (m_notifyTarget == nullptr) {
        return 0;
    }
    // Messages are handled before the position is read below, so a change they make to it is
    // counted in this step.
    if (pump) {
        m_notifyTarget->PumpProgressMessages();
    }
    if (!text.isNull()) {
        m_notifyTarget->SetProgressText(text);
    }
    return m_notifyTarget->SetProgressPos(m_notifyTarget->GetProgressPos() + 1);
}

int CommandManager::PumpProgressMessages() {
    return m_notifyTarget != nullptr ? m_notifyTarget->PumpProgressMessages() : 0;
}

int CommandManager::EndProgress() {
    if (m_notifyTarget == nullptr) {
        return 0;
    }
    // Any non-zero answer of the target is reduced to 1.
    return m_notifyTarget->ShowProgress(false, 0, false, 0, 100, false, true) != 0 ? 1 : 0;
}

int CommandManager::IsProgressCancelled() const {
    return m_notifyTarget != nullptr ? m_notifyTarget->IsProgressCancelled() : 0;
}

NotifyProgressFunction CommandManager::GetNotifyProgressFunction(void*& userData) const {
    // Cleared first, so that a caller without a notify target does not read a leftover pointer.
    userData = nullptr;
    return m_notifyTarget != nullptr ? m_notifyTarget->GetNotifyProgressFunction(userData)
                                     : nullptr;
}

// ---- registered views

int CommandManager::SaveViewControlSetting(int index) {
    // Accepts slots 0 to 7. The view needs a drawing, because its ID becomes part of the stored
    // setting.
    if (index < 0 || index >= kRegisteredViewCount || m_document == nullptr || m_view == nullptr ||
        m_view->GetDrawingFeature() == nullptr) {
        return 0;
    }
    const ViewControlSetting setting(index, WorldSpaceCentre(*m_view), m_view->GetScale(),
                                     m_view->GetDrawingFeature()->GetDrawingID(),
                                     LayoutIdOf(*m_view));
    // The setting is complete before the undo step opens, so the step holds nothing but the write.
    m_document->BeginUndoOperation(nullptr);
    m_document->SetViewControlSetting(index, setting);
    m_document->EndUndoOperation();
    return 1;
}

int CommandManager::RestoreViewControlSetting(int index) {
    // Checked against the document's own count, so a slot from 8 upwards may be restored here
    // although SaveViewControlSetting refuses it.
    if (m_document == nullptr || index < 0 || index >= m_document->GetViewControlSettingCount()) {
        return 0;
    }
    // A copy: the tab switch below sends records that may rewrite the slot.
    const ViewControlSetting setting = m_document->GetViewControlSetting(index);
    // An unused slot stops here, before the tab switch, and leaves the current index alone.
    if (setting.IsEnableSetting() == 0) {
        return 0;
    }
    // Kept because the tab switch can rebind the manager. A drawing that is not found skips only
    // the switch; the view is still offered the stored setting.
    Draw2dDocument* document = m_document;
    if (DrawingFeatureBase* drawing = document->ChangeDrawingFeature(setting.GetDrawingID());
        drawing != nullptr && m_notifyTarget != nullptr) {
        // The tab switch binds its view to this manager.
        m_notifyTarget->ActivateDrawingTab(drawing);
    }
    int result = 0;
    // Checked again after the switch: the setting goes only to a view of the same document,
    // otherwise the result stays 0.
    if (m_view != nullptr && m_document == document) {
        result = m_view->SetViewControlSetting(setting.GetCenterPoint(), setting.GetScale(),
                                               setting.GetDrawingID(), setting.GetLayoutID());
        if (result != 0) {
            m_view->UpdateView(0, 0);
            if (m_notifyTarget != nullptr) {
                m_notifyTarget->InvalidateSkyView();
            }
        }
    }
    // The registered-view commands step on from here even when the view
    // refused.
    document->SetViewControlSettingCurrentIndex(index);
    return result;
}

int CommandManager::IsViewControlSettingCurrent(int index) const {
    if (index < 0 || index >= kRegisteredViewCount || m_document == nullptr || m_view == nullptr ||
        m_view->GetDrawingFeature() == nullptr) {
        return 0;
    }
    const ViewControlSetting& setting = m_document->GetViewControlSetting(index);
    if (setting.IsEnableSetting() == 0) {
        return 0;
    }
    // Drawing, layout, scale and centre must all match, so a pan or zoom beyond the tolerance is
    // enough to make the slot no longer current.
    return setting.GetDrawingID() == m_view->GetDrawingFeature()->GetDrawingID() &&
                   setting.GetLayoutID() == LayoutIdOf(*m_view) &&
                   std::fabs(setting.GetScale() - m_view->GetScale()) < kViewTolerance &&
                   setting.GetCenterPoint().IsEqual(WorldSpaceCentre(*m_view), kViewTolerance)
               ? 1
               : 0;
}
