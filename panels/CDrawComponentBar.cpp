#include "panels/CDrawComponentBar.h"

#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "panels/CAttributeDialog.h"
#include "panels/CDrawComponentListCtrl.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIdsComponentBarCaption = 11546;
constexpr unsigned kIdsActiveDocumentEntry = 10129;
constexpr unsigned kIdsComponentInUse = 10130;
constexpr int kComboVisibleItems = 11;

const QString kPlaceComponentCommand = QStringLiteral("Talwick.Shape.AddDrawComponent");
const QString kRegisterComponentCommand = QStringLiteral("Talwick.Shape.RegisterDrawComponent");

// Sub-kinds of layer records that change how components look.
bool ChangesComponentLooks(int subKind) {
    return (subKind >= 4 && subKind <= 7) || subKind == 10 || (subKind >= 12 && subKind <= 16);
}

}  // namespace

CDrawComponentToolBar::CDrawComponentToolBar(QWidget* parent) : CPanelToolBar(parent) {
    setObjectName(QStringLiteral("DrawComponentToolBar"));
    AddButtons({CDrawComponentBar::kIdRegister, 0, CDrawComponentBar::kIdEdit,
                CDrawComponentBar::kIdDuplicate, CDrawComponentBar::kIdDelete,
                CDrawComponentBar::kIdAttributes, 0, CDrawComponentBar::kIdLargeIcons,
                CDrawComponentBar::kIdList});
}

CDrawComponentToolBar::~CDrawComponentToolBar() = default;

CDrawComponentBar::CDrawComponentBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("DrawComponentBar"));
    setWindowTitle(LoadResString(kIdsComponentBarCaption));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_combo = new QComboBox(content);
    m_combo->setObjectName(QStringLiteral("ComponentDocumentCombo"));
    m_combo->setMaxVisibleItems(kComboVisibleItems);
    m_combo->addItem(LoadResString(kIdsActiveDocumentEntry), QVariant::fromValue<void*>(nullptr));
    m_list = new CDrawComponentCommandListCtrl(content);
    m_list->setObjectName(QStringLiteral("ComponentList"));
    m_toolBar = new CDrawComponentToolBar(content);
    m_toolBar->SetOwner(this);
    m_toolBar->SetFocusTarget(m_list);
    layout->addWidget(m_combo);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_list, 1);
    setWidget(content);
    setFocusProxy(m_list);

    connect(m_combo, qOverload<int>(&QComboBox::activated), this, [this] { OnDocumentChosen(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { OnCommand(kIdInsert); });
    connect(m_list, &QListWidget::itemSelectionChanged, m_toolBar, &CPanelToolBar::UpdateButtons);
    // While components are being placed a click chooses the one to place,
    // the selected one too (its selection does not change).
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (m_commandManager != nullptr &&
            m_commandManager->GetActiveCommandIdentifier() == kPlaceComponentCommand) {
            InsertSelectedComponent();
        }
    });
    connect(m_list, &CDrawComponentCommandListCtrl::CommandPosted, this,
            [this](unsigned id) { OnCommand(id); });
    connect(m_list, &CDrawComponentCommandListCtrl::ContextMenuRequested, this,
            [this](const QPoint& at) { ShowListMenu(at); });
}

CDrawComponentBar::~CDrawComponentBar() = default;

int CDrawComponentBar::FindDocumentEntry(const Draw2dDocument* document) const {
    if (document == nullptr) {
        return -1;
    }
    for (int i = 1; i < m_combo->count(); ++i) {
        if (m_combo->itemData(i).value<void*>() == document) {
            return i;
        }
    }
    return -1;
}

int CDrawComponentBar::AddDocument(const QString& title, Draw2dDocument* document) {
    if (document == nullptr) {
        return 0;
    }
    m_combo->addItem(title, QVariant::fromValue<void*>(document));
    return 1;
}

int CDrawComponentBar::RemoveDocument(Draw2dDocument* document) {
    const int entry = FindDocumentEntry(document);
    if (entry < 0) {
        return 0;
    }
    if (m_combo->currentIndex() == entry) {
        m_combo->setCurrentIndex(0);
    }
    m_combo->removeItem(entry);
    if (m_shownDocument == document) {
        m_shownDocument = nullptr;
    }
    OnDocumentChosen();
    return 1;
}

int CDrawComponentBar::SetDocumentTitle(const QString& title, Draw2dDocument* document) {
    const int entry = FindDocumentEntry(document);
    if (entry < 0) {
        return AddDocument(title, document);
    }
    m_combo->setItemText(entry, title);
    return 1;
}

int CDrawComponentBar::SelectDocument(Draw2dDocument* document) {
    const int entry = FindDocumentEntry(document);
    if (entry < 0) {
        // The active document is what the first entry shows.
        if (document == nullptr || m_commandManager == nullptr ||
            m_commandManager->GetDocument() != document) {
            return 0;
        }
        m_combo->setCurrentIndex(0);
    } else {
        m_combo->setCurrentIndex(entry);
    }
    OnDocumentChosen();
    return 1;
}

Draw2dDocument* CDrawComponentBar::GetSelectedDocument() const {
    const int entry = m_combo->currentIndex();
    return entry > 0 ? static_cast<Draw2dDocument*>(m_combo->itemData(entry).value<void*>())
                     : nullptr;
}

int CDrawComponentBar::SelectComponent(RecordId defineId) {
    return m_list->SelectComponent(defineId);
}

int CDrawComponentBar::RefreshThumbnails() {
    return m_list->InvalidateAllThumbnails();
}

void CDrawComponentBar::OnDocumentChosen() {
    const int entry = m_combo->currentIndex();
    if (entry < 0) {
        return;
    }
    Draw2dDocument* document = nullptr;
    if (entry == 0) {
        document = m_commandManager != nullptr ? m_commandManager->GetDocument() : nullptr;
        if (m_commandManager != nullptr) {
            m_commandManager->SetUseActiveDocumentComponents(true);
        }
    } else {
        document = GetSelectedDocument();
        if (m_commandManager != nullptr) {
            m_commandManager->SetUseActiveDocumentComponents(false);
            m_commandManager->SetComponentDocument(document);
        }
    }
    ShowDocument(document);
}

void CDrawComponentBar::ShowDocument(Draw2dDocument* document) {
    m_shownDocument = document;
    m_list->SetDocument(document);
    m_toolBar->UpdateButtons();
}

void CDrawComponentBar::OnDocumentNotify(NotifyInfoBase* info) {
    if (info == nullptr) {
        return;
    }
    switch (info->GetKind()) {
        case NotifyKind::kDocumentActivated:
            if (info->GetSubKind() == NotifySubKind::kDocumentActivated &&
                m_combo->currentIndex() == 0) {
                ShowDocument(info->GetDocument());
            }
            return;
        case NotifyKind::kLayer:
            if (info->GetDocument() == m_shownDocument &&
                ChangesComponentLooks(info->GetSubKind())) {
                m_list->InvalidateAllThumbnails();
            }
            return;
        case NotifyKind::kComponentDefine:
            break;
        case NotifyKind::kColorTable:
        case NotifyKind::kLineTypeTable:
        case NotifyKind::kLineWidthTable:
            m_list->InvalidateAllThumbnails();
            return;
        default:
            return;
    }
    if (info->GetDocument() != m_shownDocument || m_shownDocument == nullptr) {
        return;
    }
    const RecordId id = info->GetId1();
    const DrawComponent2dFeatureDefine* define =
        m_shownDocument->GetComponentDefineTable()->GetComponentDefine(id);
    switch (info->GetSubKind()) {
        case NotifySubKind::kComponentDefineAdded:
            // Undoing a rename or an edit brings the definition back as added.
            if (define != nullptr) {
                if (m_list->FindComponent(id) < 0) {
                    m_list->AddComponent(*define);
                } else {
                    m_list->SetComponentName(id, define->GetComponentName());
                    m_list->InvalidateThumbnail(id);
                }
                m_list->SelectComponent(id);
            }
            break;
        case NotifySubKind::kComponentDefineTableReplaced:
            ShowDocument(m_shownDocument);
            break;
        case NotifySubKind::kComponentDefineDeleted:
            m_list->RemoveComponent(id);
            break;
        case NotifySubKind::kComponentDefineChanged:
            m_list->InvalidateThumbnail(id);
            break;
        case NotifySubKind::kComponentDefineRenamed:
            if (define != nullptr) {
                m_list->SetComponentName(id, define->GetComponentName());
            }
            break;
        default:
            break;
    }
    m_toolBar->UpdateButtons();
}

bool CDrawComponentBar::CanEditShownDocument() const {
    if (m_list->GetSelectedComponentId() == kNoRecord || m_shownDocument == nullptr) {
        return false;
    }
    return m_combo->currentIndex() == 0 ||
           (m_commandManager != nullptr && m_commandManager->GetDocument() == m_shownDocument);
}

bool CDrawComponentBar::OnUpdateCommand(platform::CommandUI& ui) {
    switch (ui.GetId()) {
        case kIdRegister:
        case kIdInsert:
            ui.Enable(true);
            return true;
        case kIdDelete:
        case kIdRename:
        case kIdAttributes:
        case kIdDuplicate:
            ui.Enable(CanEditShownDocument());
            return true;
        case kIdEdit:
            // Only where the program can open a component editor.
            ui.Enable(CanEditShownDocument() && static_cast<bool>(m_editorOpener));
            return true;
        case kIdLargeIcons:
            ui.Enable(true);
            ui.SetCheck(m_list->GetViewMode() == 1 ? 1 : 0);
            return true;
        case kIdList:
            ui.Enable(true);
            ui.SetCheck(m_list->GetViewMode() == 0 ? 1 : 0);
            return true;
        default:
            return false;
    }
}

bool CDrawComponentBar::OnCommand(platform::CommandId id) {
    const RecordId selected = m_list->GetSelectedComponentId();
    switch (id) {
        case kIdRegister:
            if (m_commandManager != nullptr) {
                m_commandManager->StartCommand(kRegisterComponentCommand);
            }
            return true;
        case kIdInsert:
            InsertSelectedComponent();
            return true;
        case kIdDelete:
            if (CanEditShownDocument()) {
                DeleteSelectedComponent();
            }
            return true;
        case kIdRename:
            if (CanEditShownDocument()) {
                m_list->EditSelectedLabel();
            }
            return true;
        case kIdLargeIcons:
        case kIdList:
            m_list->SetViewMode(id == kIdLargeIcons ? 1 : 0);
            m_toolBar->UpdateButtons();
            return true;
        case kIdAttributes:
            if (CanEditShownDocument()) {
                EditSelectedAttributes();
            }
            return true;
        case kIdEdit:
            if (CanEditShownDocument() && m_editorOpener) {
                if (m_commandManager != nullptr) {
                    m_commandManager->CancelAllCommands();
                }
                m_editorOpener(*m_shownDocument, selected);
            }
            return true;
        case kIdDuplicate:
            if (CanEditShownDocument()) {
                DuplicateSelectedComponent();
            }
            return true;
        default:
            return id >= kIdDelete && id <= kIdDelete + 100;
    }
}

void CDrawComponentBar::DeleteSelectedComponent() {
    const RecordId id = m_list->GetSelectedComponentId();
    if (m_shownDocument->IsDrawComponentIdUsed(id) != 0 ||
        m_shownDocument->IsEditingDrawComponent(id) != 0) {
        platform::MessageBox::Show(this, LoadResString(kIdsComponentInUse), QString(),
                                   platform::mb::kOk | platform::mb::kIconWarning);
        return;
    }
    ScopedUndoOperation operation(*m_shownDocument);
    m_shownDocument->DeleteDrawComponentDefine(id);
}

void CDrawComponentBar::EditSelectedAttributes() {
    const RecordId id = m_list->GetSelectedComponentId();
    const DrawComponent2dFeatureDefine* define =
        m_shownDocument->GetComponentDefineTable()->GetComponentDefine(id);
    if (define == nullptr) {
        return;
    }
    CAttributeDialog dialog(CAttributeDialog::kModeDefinition, m_shownDocument, this);
    dialog.SetAttribute(define->GetAttribute(), static_cast<std::int32_t>(id));
    dialog.m_prompt = define->IsAttributePrompt();
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    ScopedUndoOperation operation(*m_shownDocument);
    m_shownDocument->SetDrawComponentDefineAttribute(
        id, dialog.GetAttribute(static_cast<std::int32_t>(id)), dialog.m_prompt);
}

void CDrawComponentBar::DuplicateSelectedComponent() {
    const DrawComponent2dFeatureDefineTable* table = m_shownDocument->GetComponentDefineTable();
    const DrawComponent2dFeatureDefine* define =
        table->GetComponentDefine(m_list->GetSelectedComponentId());
    if (define == nullptr) {
        return;
    }
    DrawComponent2dFeatureDefine copy;
    copy.Copy(*define);
    const QString name = define->GetComponentName();
    QString candidate;
    for (int n = 2;; ++n) {
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (!table->IsComponentNameExists(candidate)) {
            break;
        }
    }
    if (copy.SetComponentName(candidate) == 0) {
        return;
    }
    RecordId added = kNoRecord;
    {
        ScopedUndoOperation operation(*m_shownDocument);
        added = m_shownDocument->AddDrawComponentDefine(copy);
    }
    if (added != kNoRecord && m_list->SelectComponent(added) != 0) {
        m_list->EditSelectedLabel();
    }
}

void CDrawComponentBar::InsertSelectedComponent() {
    const RecordId id = m_list->GetSelectedComponentId();
    if (m_commandManager == nullptr || id == kNoRecord) {
        return;
    }
    if (m_commandManager->GetActiveCommandIdentifier() != kPlaceComponentCommand) {
        if (!m_commandManager->StartCommand(kPlaceComponentCommand)) {
            return;
        }
    }
    m_commandManager->SetDrawComponentParameter(0, static_cast<int>(id));
}

void CDrawComponentBar::ShowListMenu(const QPoint& globalPos) {
    QMenu menu(this);
    for (const platform::CommandId id :
         {kIdInsert, kIdEdit, kIdDuplicate, kIdRename, kIdDelete, kIdAttributes}) {
        QAction* action =
            menu.addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(id)), LoadCommandToolTip(id));
        platform::CommandUI ui(id);
        OnUpdateCommand(ui);
        action->setEnabled(ui.IsEnabled());
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        if (id == kIdInsert) {
            menu.addSeparator();
        }
    }
    menu.exec(globalPos);
}
