#include "panels/CSkyViewBar.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CSkyViewBarWnd.h"
#include "panels/CSkyViewToolBar.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"

#include <QVBoxLayout>

namespace {

constexpr unsigned kIdsSkyCaption = 10313;
// "Registered view %1 (empty)": an empty slot in the register dialog.
constexpr unsigned kIdsEmptySlot = 10383;

// The drawing view's zoom commands the zoom buttons stand for.
constexpr platform::CommandId kIdViewZoomAll = 34025;
constexpr platform::CommandId kIdViewZoomIn = 34030;
constexpr platform::CommandId kIdViewZoomOut = 34031;
constexpr platform::CommandId kIdViewZoomPaper = 34032;

}  // namespace

CSkyViewBar::CSkyViewBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("SkyViewBar"));
    setWindowTitle(LoadResString(kIdsSkyCaption));
    setFocusPolicy(Qt::StrongFocus);

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_zoomToolBar = new CSkyViewToolBar(CSkyViewToolBar::kZoomToolBarId, content);
    m_window = new CSkyViewBarWnd(content);
    m_viewToolBar = new CSkyViewToolBar(CSkyViewToolBar::kRegisteredViewToolBarId, content);
    m_window->setObjectName(QStringLiteral("SkyViewBarWnd"));
    layout->addWidget(m_zoomToolBar);
    layout->addWidget(m_window, 1);
    layout->addWidget(m_viewToolBar);
    for (CSkyViewToolBar* bar : {m_zoomToolBar, m_viewToolBar}) {
        bar->SetFocusTarget(m_window);
        bar->SetOwner(this);
    }
    setWidget(content);
    setFocusProxy(m_window);
    // The registered views stay whole on their one row.
    m_viewToolBar->setStyleSheet(
        QStringLiteral("QToolBar { border: 0px; spacing: 0px; } QToolButton { padding: 1px; }"));
    content->setMinimumWidth(m_viewToolBar->sizeHint().width());
}

CSkyViewBar::~CSkyViewBar() = default;

void CSkyViewBar::SetCommandManager(CommandManager* manager) {
    m_manager = manager;
    m_window->SetCommandManager(manager);
    UpdateButtons();
}

void CSkyViewBar::UpdateButtons() {
    m_zoomToolBar->UpdateButtons();
    m_viewToolBar->UpdateButtons();
}

void CSkyViewBar::OnDocumentNotify(NotifyInfoBase* info) {
    if (info == nullptr) {
        return;
    }
    Draw2dView* own = m_window->GetDraw2dView();
    const int kind = info->GetKind();
    const int subKind = info->GetSubKind();
    if (kind == NotifyKind::kRedraw && subKind == NotifySubKind::kRedrawContent) {
        UpdateView(1, 0);
    } else if (kind == NotifyKind::kRedraw && subKind == NotifySubKind::kRedrawSelection) {
        own->UpdateSelection(0);
    } else if (kind == NotifyKind::kDocumentActivated) {
        m_window->SetDocument(info->GetDocument());
    } else if (kind == NotifyKind::kDrawing && subKind == NotifySubKind::kDrawingActivated) {
        DrawingFeatureBase* drawing =
            info->GetHostDrawing() != nullptr ? info->GetHostDrawing() : info->GetDrawing();
        own->SetDrawingFeature(drawing);
        own->SetActiveLayout(info->GetLayout());
        // Another drawing in front is shown whole: the zoom the previous one
        // had (a component's small drawing) would cut it off.
        if (drawing != nullptr && drawing->GetDrawingID() != m_shownDrawingId) {
            m_window->ShowWholeDrawing();
        }
        m_window->update();
    } else if (kind == NotifyKind::kDrawing) {
        // A drawing removed (or its removal undone) may be the one shown.
        const Draw2dDocument* document = own->GetDrawDocument();
        if (document != nullptr && own->GetDrawingFeature() != nullptr &&
            document->ChangeDrawingFeature(m_shownDrawingId) != own->GetDrawingFeature()) {
            m_window->SetDocument(own->GetDrawDocument());
        }
    }
    const DrawingFeatureBase* shown = own->GetDrawingFeature();
    m_shownDrawingId = shown != nullptr ? shown->GetDrawingID() : kNoRecord;
    UpdateButtons();
}

void CSkyViewBar::UpdateView(int features, int moved) {
    m_window->UpdateView(features, moved);
}

int CSkyViewBar::SetGraphicsMode(int mode) {
    return m_window->SetGraphicsMode(mode);
}

void CSkyViewBar::InitializeView(int graphicsMode) {
    m_window->InitializeView(graphicsMode);
}

void CSkyViewBar::InvalidateView() {
    m_window->GetDraw2dView()->InvalidateView();
    m_window->update();
    UpdateButtons();
}

void CSkyViewBar::PostViewCommand(platform::CommandId id) {
    if (m_manager != nullptr && m_manager->GetNotifyTarget() != nullptr) {
        m_manager->GetNotifyTarget()->PostCommand(id);
    }
}

bool CSkyViewBar::OnCommand(platform::CommandId id) {
    const bool hasView = m_manager != nullptr && m_manager->GetView() != nullptr;
    switch (id) {
        case kIdZoomIn:
        case kIdZoomOut:
        case kIdZoomAll:
        case kIdZoomPaper:
            if (hasView) {
                PostViewCommand(id == kIdZoomIn    ? kIdViewZoomIn
                                : id == kIdZoomOut ? kIdViewZoomOut
                                : id == kIdZoomAll ? kIdViewZoomAll
                                                   : kIdViewZoomPaper);
            }
            return true;
        case kIdFitOverview:
            if (hasView) {
                m_window->FitToMainView();
            }
            return true;
        case kIdRegisterView:
            if (hasView) {
                OnRegisterView();
            }
            return true;
        case kIdPreviousView:
        case kIdNextView:
            OnPreviousNextView(id);
            return true;
        default:
            break;
    }
    if (id >= kIdRegisteredViewFirst && id <= kIdRegisteredViewLast) {
        OnRegisteredView(id);
        return true;
    }
    return false;
}

bool CSkyViewBar::OnUpdateCommand(platform::CommandUI& ui) {
    const platform::CommandId id = ui.GetId();
    if (id >= kIdZoomIn && id <= kIdRegisterView) {
        ui.Enable(m_manager != nullptr && m_manager->GetView() != nullptr);
        return true;
    }
    if (id >= kIdRegisteredViewFirst && id <= kIdRegisteredViewLast) {
        OnUpdateRegisteredView(ui);
        return true;
    }
    if (id == kIdPreviousView || id == kIdNextView) {
        OnUpdatePreviousNextView(ui);
        return true;
    }
    return false;
}

QStringList CSkyViewBar::GetSlotNames() const {
    QStringList names;
    const Draw2dDocument* document = m_manager != nullptr ? m_manager->GetDocument() : nullptr;
    for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
        const ViewControlSetting* setting =
            document != nullptr ? &document->GetViewControlSetting(slot) : nullptr;
        const DrawingFeatureBase* drawing =
            setting != nullptr && setting->IsEnableSetting() != 0
                ? document->ChangeDrawingFeature(setting->GetDrawingID())
                : nullptr;
        // A slot whose drawing has gone counts as empty.
        if (drawing != nullptr) {
            names.append(QStringLiteral("%1 - %2").arg(slot + 1).arg(drawing->GetDrawingName()));
        } else {
            names.append(LoadResString(kIdsEmptySlot).arg(slot + 1));
        }
    }
    return names;
}

void CSkyViewBar::OnRegisterView() {
    const Draw2dDocument* document = m_manager->GetDocument();
    if (document == nullptr || !m_slotChooser) {
        return;
    }
    int preselect = 0;
    for (int slot = 0; slot < kRegisterSlotCount; ++slot) {
        if (document->GetViewControlSetting(slot).IsEnableSetting() == 0) {
            preselect = slot;
            break;
        }
    }
    const int chosen = m_slotChooser(GetSlotNames(), preselect);
    if (chosen >= 0 && chosen < kRegisterSlotCount) {
        m_manager->SaveViewControlSetting(chosen);
    }
    UpdateButtons();
}

void CSkyViewBar::OnRegisteredView(platform::CommandId id) {
    if (m_manager == nullptr || m_manager->GetDocument() == nullptr) {
        return;
    }
    m_manager->RestoreViewControlSetting(static_cast<int>(id - kIdRegisteredViewFirst));
    UpdateButtons();
}

void CSkyViewBar::OnUpdateRegisteredView(platform::CommandUI& ui) {
    const Draw2dDocument* document = m_manager != nullptr ? m_manager->GetDocument() : nullptr;
    const int slot = static_cast<int>(ui.GetId() - kIdRegisteredViewFirst);
    const bool held = document != nullptr && slot < document->GetViewControlSettingCount() &&
                      document->GetViewControlSetting(slot).IsEnableSetting() != 0;
    ui.Enable(held);
    ui.SetCheck(held && m_manager->IsViewControlSettingCurrent(slot) != 0 ? 1 : 0);
}

void CSkyViewBar::OnPreviousNextView(platform::CommandId id) {
    const Draw2dDocument* document = m_manager != nullptr ? m_manager->GetDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    int target = -1;
    if (document->GetViewControlSettingActiveCount() == 1) {
        for (int slot = document->GetViewControlSettingCount() - 1; slot >= 0; --slot) {
            if (document->GetViewControlSetting(slot).IsEnableSetting() != 0) {
                target = slot;
                break;
            }
        }
    } else {
        target = document->GetViewControlSettingNextIndex(
            document->GetViewControlSettingCurrentIndex(), id == kIdPreviousView ? 1 : 0);
    }
    if (target >= 0) {
        m_manager->RestoreViewControlSetting(target);
    }
    UpdateButtons();
}

void CSkyViewBar::OnUpdatePreviousNextView(platform::CommandUI& ui) {
    const Draw2dDocument* document = m_manager != nullptr ? m_manager->GetDocument() : nullptr;
    ui.Enable(document != nullptr && document->GetViewControlSettingActiveCount() > 0);
}
