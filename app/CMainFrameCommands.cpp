// The main window's own commands: snapping and its kinds, the selection
// modes, the user origin, showing the panels and toolbars, and keeping the
// window's keys away from the text the user types into its controls.

#include "app/CMainFrame.h"

#include "app/CChildFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2View.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "panels/CCommandBar.h"
#include "panels/CDrawComponentBar.h"
#include "panels/CDrawingBar.h"
#include "panels/CLayerBar.h"
#include "panels/CSkyViewBar.h"
#include "platform/CommandUI.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/MessageBox.h"
#include "platform/WindowListDialog.h"
#include "properties/CPropertyBar.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

constexpr platform::CommandId kIdSnap = 34649;
constexpr platform::CommandId kIdSnapAngular = 34662;
constexpr platform::CommandId kIdSnapSettings = 34663;
constexpr unsigned kSnapSettingsCommand = 34645;
constexpr platform::CommandId kIdSnapAll = 34660;
constexpr platform::CommandId kIdSnapNone = 34661;
constexpr platform::CommandId kIdAddInManager = 34998;
constexpr platform::CommandId kIdSkyView = 32312;
constexpr platform::CommandId kIdUserOrigin = 34345;
constexpr platform::CommandId kIdResetUserOrigin = 34346;
constexpr unsigned kIdUndoCommand = 57643;
constexpr unsigned kIdRedoCommand = 57644;
constexpr platform::CommandId kIdLayerOfSelection = 34247;
constexpr platform::CommandId kIdSelectionPartFirst = 34136;
constexpr platform::CommandId kIdSelectionSideFirst = 34138;
constexpr platform::CommandId kIdRegisteredViewFirst = 37071;
constexpr platform::CommandId kIdRegisteredViewLast = 37082;
// Show the drawing, layer, command, property and component panels.
constexpr platform::CommandId kIdShowPanelFirst = 33301;
constexpr platform::CommandId kIdShowPanelLast = 33305;
// Show or hide the view, shape, edit and setting toolbars.
constexpr std::array<std::pair<platform::CommandId, int>, 4> kToolBarToggles = {{
    {33308, CMainFrame::kViewToolBarId},
    {33309, CMainFrame::kShapeToolBarId},
    {33310, CMainFrame::kEditToolBarId},
    {33311, CMainFrame::kSettingToolBarId},
}};
constexpr platform::CommandId kIdNoActionFirst = 35048;
constexpr platform::CommandId kIdNoActionLast = 37049;
constexpr platform::CommandId kIdNewWindow = 57648;
constexpr platform::CommandId kIdWindowList = 34895;

// The bit of the snap kinds each toggle command owns.
constexpr std::array<std::pair<platform::CommandId, quint32>, 13> kSnapTypeBits = {{
    {34650, 0x0040},
    {34651, 0x0008},
    {34652, 0x0002},
    {34653, 0x0010},
    {34654, 0x0004},
    {34655, 0x0020},
    {34656, 0x0001},
    {34657, 0x0200},
    {34658, 0x0100},
    {34659, 0x0080},
    {34666, 0x0400},
    {34667, 0x0800},
    {34668, 0x1000},
}};

// The selection shapes of 34127 to 34130, in id order.
constexpr std::array<int, 4> kSelectionShapes = {1, 2, 8, 16};
constexpr platform::CommandId kIdSelectionShapeFirst = 34127;

int FindToggledToolBar(platform::CommandId id) {
    for (const auto& [command, controlId] : kToolBarToggles) {
        if (command == id) {
            return controlId;
        }
    }
    return 0;
}

const quint32* FindSnapTypeBit(platform::CommandId id) {
    for (const auto& [command, bit] : kSnapTypeBits) {
        if (command == id && bit != 0) {
            return &bit;
        }
    }
    return nullptr;
}

// Keys typed into a text field or a list box are the field's own: none of
// the window's shortcuts may take them. Ctrl+Tab still moves between the
// document windows.
class TypedKeysFilter : public QObject {
public:
    explicit TypedKeysFilter(CMainFrame* frame) : QObject(frame), m_frame(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            m_frame->isActiveWindow() &&
            m_frame->OnTrackerModifierKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        if (event->type() == QEvent::ShortcutOverride &&
            m_frame->KeepsKeysFromShortcuts(qobject_cast<QWidget*>(watched),
                                            *static_cast<QKeyEvent*>(event))) {
            // Accepted, the key goes to the control as a plain key press.
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CMainFrame* m_frame;
};

// Grouping, ungrouping and placing pictures or objects do not apply inside a
// component's own drawing. The document would answer these commands first,
// so this target stands at the head of the chain; elsewhere it leaves them
// to the others.
class ComponentDrawingGuard : public platform::CommandTarget {
public:
    explicit ComponentDrawingGuard(const CMainFrame& frame) : m_frame(frame) {}

    bool OnCommand(platform::CommandId id) override { return Applies(id); }
    bool OnUpdateCommand(platform::CommandUI& ui) override {
        if (!Applies(ui.GetId())) {
            return false;
        }
        ui.Enable(false);
        return true;
    }

private:
    bool Applies(platform::CommandId id) const {
        if (id != 33602 && id != 33603 && id != 33622 && id != 57856) {
            return false;
        }
        const CommandManager* manager = m_frame.GetCommandManager();
        const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
        const DrawingFeatureBase* drawing =
            document != nullptr ? document->GetActiveDrawingFeature() : nullptr;
        return drawing != nullptr && drawing->IsDrawComponentDefine();
    }

    const CMainFrame& m_frame;
};

}  // namespace

platform::CommandTarget* CMainFrame::GetComponentDrawingGuard() {
    if (m_componentDrawingGuard == nullptr) {
        m_componentDrawingGuard = std::make_unique<ComponentDrawingGuard>(*this);
    }
    return m_componentDrawingGuard.get();
}

bool CMainFrame::KeepsKeysFromShortcuts(const QWidget* focus, const QKeyEvent& key) const {
    if (focus == nullptr) {
        return false;
    }
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
        key.modifiers().testFlag(Qt::ControlModifier)) {
        return false;
    }
    if (qobject_cast<const QLineEdit*>(focus) != nullptr) {
        return true;
    }
    // A list of choices without text of its own has nothing to undo: the
    // undo and redo keys stay the drawing's.
    const auto* combo = qobject_cast<const QComboBox*>(focus);
    if (combo == nullptr) {
        return false;
    }
    const unsigned command = GetCommandOfKey(QKeySequence(key.keyCombination()));
    return combo->isEditable() || (command != kIdUndoCommand && command != kIdRedoCommand);
}

void CMainFrame::InstallTypedKeysFilter() {
    // On the application: a floating panel is a window of its own, so its
    // keys never pass through this window's event handling.
    qApp->installEventFilter(new TypedKeysFilter(this));
}

bool CMainFrame::OnTrackerModifierKey(const QKeyEvent& key) {
    const bool shift = key.key() == Qt::Key_Shift;
    const bool control = key.key() == Qt::Key_Control;
    if ((!shift && !control) || key.isAutoRepeat() ||
        KeepsKeysFromShortcuts(QApplication::focusWidget(), key)) {
        return false;
    }
    CommandManager* manager = GetCommandManager();
    if (manager == nullptr || manager->GetFeatureTracker() == nullptr) {
        return false;
    }
    CQK2View* view = FindActiveDrawingView();
    if (view == nullptr) {
        return false;
    }
    // The track's picture and the pointer follow the modifiers at once,
    // without waiting for the mouse to move.
    if (shift) {
        if (manager->IsFeatureTrackerActive() == 0) {
            return false;
        }
        view->update();
        return true;
    }
    view->UpdateCursor();
    return true;
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool input = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
                       key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Left ||
                       key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    // A key a control passed on is not the window's: only keys with no
    // control focused reach the command.
    const QWidget* focus = QApplication::focusWidget();
    CommandManager* manager = GetCommandManager();
    if (input && manager != nullptr && (focus == nullptr || focus == this)) {
        manager->OnKeyDown(key, event->isAutoRepeat() ? 2 : 1,
                           static_cast<unsigned>(event->modifiers().toInt()));
    }
    QMainWindow::keyPressEvent(event);
}

quint32 CMainFrame::SnapTypeAfterCommand(platform::CommandId id, quint32 current) {
    if (id == kIdSnapAll) {
        return 0xFFFF;
    }
    if (id == kIdSnapNone) {
        return 0;
    }
    const quint32* bit = FindSnapTypeBit(id);
    return bit != nullptr ? current ^ *bit : current;
}

platform::Document* CMainFrame::GetNewWindowDocument() const {
    const CChildFrame* child = GetActiveChildFrame();
    platform::Document* document = child != nullptr ? child->GetDocument() : nullptr;
    return document != nullptr && !document->IsEmbedded() && document->GetDocTemplate() != nullptr
               ? document
               : nullptr;
}

void CMainFrame::OpenNewWindow() {
    platform::Document* document = GetNewWindowDocument();
    if (document == nullptr) {
        return;
    }
    platform::MultiDocTemplate* docTemplate = document->GetDocTemplate();
    QWidget* window = docTemplate->CreateNewFrame(*document);
    if (window == nullptr) {
        platform::MultiDocTemplate::ReportCreateFailure();
        return;
    }
    docTemplate->InitialUpdateFrame(*window, *document, true);
}

bool CMainFrame::OnFrameCommand(platform::CommandId id) {
    if (id == kIdNewWindow) {
        OpenNewWindow();
        return true;
    }
    if (id == kIdWindowList) {
        platform::WindowListDialog dialog(*m_mdiArea, this);
        dialog.exec();
        return true;
    }
    CQK2App* app = CQK2App::GetCurrent();
    const SystemEnvironment* options = app != nullptr ? app->GetSystemEnvironment() : nullptr;
    CommandManager* manager = GetCommandManager();
    if (id == kIdSnap || id == kIdSnapAngular || id == kIdSnapAll || id == kIdSnapNone ||
        FindSnapTypeBit(id) != nullptr) {
        if (options == nullptr) {
            return true;
        }
        if (id == kIdSnap) {
            app->SetSnapEnabled(!options->GetSnapEnabled());
        } else if (id == kIdSnapAngular) {
            app->SetSnapAngularEnabled(!options->GetSnapAngularEnabled());
        } else {
            app->SetSnapType(SnapTypeAfterCommand(id, options->GetSnapType()));
        }
        return true;
    }
    if (id >= kIdSelectionShapeFirst &&
        id < kIdSelectionShapeFirst + static_cast<int>(kSelectionShapes.size())) {
        if (app != nullptr) {
            app->SetSelectionShapeMode(kSelectionShapes[id - kIdSelectionShapeFirst]);
        }
        return true;
    }
    if (id >= kIdSelectionPartFirst && id < kIdSelectionSideFirst + 2) {
        if (options != nullptr) {
            SystemEnvironment changed = *options;
            if (id < kIdSelectionSideFirst) {
                changed.SetSelectionPartMode(id - kIdSelectionPartFirst + 1);
            } else {
                changed.SetSelectionSideMode(id - kIdSelectionSideFirst + 1);
            }
            app->ApplySystemEnvironment(changed);
        }
        return true;
    }
    if (id == kIdSnapSettings || id == kIdAddInManager) {
        if (manager != nullptr &&
            !manager->StartNestedCommandById(id == kIdSnapSettings ? kSnapSettingsCommand : id)) {
            platform::MessageBox::NotAvailable(this, GetCommandToolTip(id));
        }
        return true;
    }
    if (id == kIdUserOrigin) {
        if (manager != nullptr && manager->GetDocument() != nullptr) {
            manager->StartCommandById(kIdUserOrigin);
        }
        return true;
    }
    if (id == kIdResetUserOrigin) {
        Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
        if (document != nullptr) {
            document->BeginUndoOperation();
            document->SetDrawingUserOrigin(document->GetActiveDrawingID(), TqGePnt2d(0, 0));
            document->EndUndoOperation();
            document->UpdateAllFeatures(1);
        }
        return true;
    }
    if (id == kIdLayerOfSelection) {
        const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
        if (document != nullptr && document->GetSelectionManager() != nullptr) {
            std::vector<FeatureLayout> selected;
            document->GetSelectionManager()->GetSelectedFeatureList(selected);
            if (!selected.empty()) {
                if (const Feature2dBase* feature =
                        document->GetFeature(selected.back().GetRecordID())) {
                    manager->SetCurrentLayerFromFeature(feature);
                }
            }
        }
        return true;
    }
    if (id == kIdSkyView) {
        ShowSkyViewBar(true);
        return true;
    }
    if (id == CSkyViewBar::kIdRegisterView ||
        (id >= kIdRegisteredViewFirst && id <= kIdRegisteredViewLast)) {
        // The overview panel keeps the registered views; the menus reach it here.
        if (m_skyViewBar != nullptr) {
            m_skyViewBar->OnCommand(id);
        }
        return true;
    }
    if (id >= kIdShowPanelFirst && id <= kIdShowPanelLast) {
        switch (id - kIdShowPanelFirst) {
            case 0:
                ShowDrawingBar(true);
                break;
            case 1:
                ShowLayerBar(true);
                break;
            case 2:
                ShowCommandBar(true);
                break;
            case 3:
                ShowPropertyBar(true);
                break;
            default:
                ShowComponentBar(true);
                break;
        }
        return true;
    }
    if (const int controlId = FindToggledToolBar(id); controlId != 0) {
        if (QToolBar* bar = FindToolBarById(controlId)) {
            bar->setVisible(!bar->isVisibleTo(this));
        }
        return true;
    }
    // Every user toolbar the toolbar list shows, not only the first twenty.
    if (id >= kFirstUserToolBarId && id <= kLastUserToolBarId) {
        if (QToolBar* bar = FindToolBarById(id)) {
            bar->setVisible(!bar->isVisibleTo(this));
        }
        return true;
    }
    // The ids of the custom buttons and tools: kept enabled, their own
    // handlers act.
    return id >= kIdNoActionFirst && id <= kIdNoActionLast;
}

bool CMainFrame::OnUpdateFrameCommand(platform::CommandUI& ui) {
    const platform::CommandId id = ui.GetId();
    if (id == kIdNewWindow) {
        ui.Enable(GetNewWindowDocument() != nullptr);
        return true;
    }
    if (id == kIdWindowList) {
        ui.Enable(true);
        return true;
    }
    const CQK2App* app = CQK2App::GetCurrent();
    const SystemEnvironment* options = app != nullptr ? app->GetSystemEnvironment() : nullptr;
    const CommandManager* manager = GetCommandManager();
    if (id == kIdSnap || id == kIdSnapAngular || id == kIdSnapAll || id == kIdSnapNone ||
        FindSnapTypeBit(id) != nullptr) {
        ui.Enable(options != nullptr);
        if (options == nullptr || id == kIdSnapAll || id == kIdSnapNone) {
            return true;
        }
        bool on = false;
        if (id == kIdSnap) {
            on = options->GetSnapEnabled();
        } else if (id == kIdSnapAngular) {
            on = options->GetSnapAngularEnabled();
        } else {
            on = (options->GetSnapType() & *FindSnapTypeBit(id)) != 0;
        }
        ui.SetCheck(on ? 1 : 0);
        return true;
    }
    if (id == kIdSnapSettings) {
        ui.Enable(options != nullptr && options->GetSnapAngularEnabled());
        return true;
    }
    if (id >= kIdSelectionShapeFirst &&
        id < kIdSelectionShapeFirst + static_cast<int>(kSelectionShapes.size())) {
        const int mode = kSelectionShapes[id - kIdSelectionShapeFirst];
        ui.Enable(manager != nullptr && manager->IsPickModeAllowed(mode));
        ui.SetCheck(manager != nullptr && manager->GetPickMode() == mode ? 1 : 0);
        return true;
    }
    if (id >= kIdSelectionPartFirst && id < kIdSelectionSideFirst + 2) {
        ui.Enable(options != nullptr);
        if (options != nullptr) {
            const bool on = id < kIdSelectionSideFirst
                                ? options->GetSelectionPartMode() == id - kIdSelectionPartFirst + 1
                                : options->GetSelectionSideMode() == id - kIdSelectionSideFirst + 1;
            ui.SetCheck(on ? 1 : 0);
        }
        return true;
    }
    if (id == kIdAddInManager) {
        ui.Enable(manager != nullptr);
        return true;
    }
    if (id == kIdUserOrigin || id == kIdResetUserOrigin) {
        ui.Enable(manager != nullptr && manager->GetDocument() != nullptr);
        return true;
    }
    if (id == kIdLayerOfSelection) {
        const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
        ui.Enable(document != nullptr && document->GetSelectionManager() != nullptr &&
                  !document->GetSelectionManager()->IsSelectionEmpty());
        return true;
    }
    if (id == kIdSkyView) {
        ui.Enable(m_skyViewBar != nullptr);
        return true;
    }
    if (id == CSkyViewBar::kIdRegisterView ||
        (id >= kIdRegisteredViewFirst && id <= kIdRegisteredViewLast)) {
        if (m_skyViewBar == nullptr || !m_skyViewBar->OnUpdateCommand(ui)) {
            ui.Enable(false);
        }
        return true;
    }
    if (id >= kIdShowPanelFirst && id <= kIdShowPanelLast) {
        const QWidget* panels[] = {m_drawingBar, m_layerBar, m_commandBar, m_propertyBar,
                                   m_componentBar};
        ui.Enable(panels[id - kIdShowPanelFirst] != nullptr);
        return true;
    }
    if (const int controlId = FindToggledToolBar(id); controlId != 0) {
        const QToolBar* bar = FindToolBarById(controlId);
        ui.Enable(true);
        ui.SetCheck(bar != nullptr && bar->isVisibleTo(this) ? 1 : 0);
        return true;
    }
    if (id >= kFirstUserToolBarId && id <= kLastUserToolBarId) {
        const QToolBar* bar = FindToolBarById(id);
        ui.Enable(bar != nullptr);
        if (bar != nullptr) {
            ui.SetCheck(bar->isVisibleTo(this) ? 1 : 0);
        }
        return true;
    }
    if (id >= kIdNoActionFirst && id <= kIdNoActionLast) {
        ui.Enable(true);
        return true;
    }
    return false;
}

QToolBar* CMainFrame::FindToolBarById(int controlId) const {
    for (QToolBar* bar : GetToolBars()) {
        if (bar->property("controlId").toInt() == controlId) {
            return bar;
        }
    }
    return nullptr;
}
