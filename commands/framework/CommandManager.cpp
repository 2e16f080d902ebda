#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandInfo.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QApplication>

#include <QHash>

#include <cfloat>

using QK2Command::CommandBase;
using QK2Command::CommandInfo;

namespace {

// Command id -> registry entry, for every manager of the process; filled by
// the first manager.
QHash<quint16, const CommandInfo*>& CommandIdMap() {
    static QHash<quint16, const CommandInfo*> map;
    return map;
}

const CommandInfo* FindById(unsigned commandId) {
    if (commandId == 0 || commandId > 0xFFFF) {
        return nullptr;
    }
    return CommandIdMap().value(static_cast<quint16>(commandId), nullptr);
}

}  // namespace

CommandManager::CommandManager() {
    QHash<quint16, const CommandInfo*>& map = CommandIdMap();
    if (map.isEmpty()) {
        for (const CommandInfo* entry = QK2Command::GetCommandInfoTable(); entry->commandId != 0;
             ++entry) {
            map.insert(static_cast<quint16>(entry->commandId), entry);
        }
    }
}

CommandManager::~CommandManager() = default;

void CommandManager::Terminate() {
    ClearMarquee();
    if (m_parameterSaveEnabled) {
        for (const auto& command : m_commandCache) {
            command->SaveParameterHistory();
        }
    }
    m_commandCache.clear();
    m_terminated = true;
}

const CommandInfo* CommandManager::FindCommandInfo(const QString& identifier) {
    for (const CommandInfo* entry : std::as_const(CommandIdMap())) {
        if (identifier == QLatin1String(entry->identifier)) {
            return entry;
        }
    }
    return nullptr;
}

QString CommandManager::GetCommandIdentifier(unsigned commandId) {
    const CommandInfo* entry = FindById(commandId);
    return entry != nullptr ? QString::fromLatin1(entry->identifier) : QString();
}

int CommandManager::GetCommandId(const QString& identifier) {
    const CommandInfo* entry = FindCommandInfo(identifier);
    return entry != nullptr ? static_cast<int>(entry->commandId) : -1;
}

QString CommandManager::GetCommandDisplayName(unsigned commandId) const {
    const CommandInfo* entry = FindById(commandId);
    return entry != nullptr ? LoadResString(entry->nameStringId) : QString();
}

std::unique_ptr<CommandBase> CommandManager::CreateCommand(const QString& identifier) {
    const CommandInfo* entry = FindCommandInfo(identifier);
    if (entry == nullptr || entry->commandClass == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CommandBase> command = entry->commandClass->create();
    command->SetManager(this);
    command->SetDisplayName(LoadResString(entry->nameStringId));
    command->SetIdentifier(QString::fromLatin1(entry->identifier));
    return command;
}

CommandBase* CommandManager::GetOrCreateCommand(const QString& identifier) {
    for (const auto& command : m_commandCache) {
        if (command->GetIdentifier() == identifier) {
            return command.get();
        }
    }
    std::unique_ptr<CommandBase> command = CreateCommand(identifier);
    if (command == nullptr) {
        return nullptr;
    }
    m_commandCache.push_front(std::move(command));
    m_commandCache.front()->Initialize();
    return m_commandCache.front().get();
}

int CommandManager::SetCurrentParameter(int index, CommandBase* command) {
    if (command == nullptr || !command->SetCurrentParameter(index)) {
        return -1;
    }
    command->UpdateViewInputParameter();
    return index;
}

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

void CommandManager::SetDocument(Draw2dDocument* document) {
    if (m_document != document) {
        ClearMarquee();
        m_view = nullptr;
        m_cursorKnown = false;
    }
    m_document = document;
}

void CommandManager::SetView(Draw2dView* view) {
    if (m_view != view) {
        m_cursorKnown = false;
    }
    m_view = view;
}

void CommandManager::SetCursorPoint(const QPoint& client, int keyFlags) {
    m_cursorClientPoint = client;
    m_cursorKeyFlags = keyFlags;
    if (m_view == nullptr) {
        m_cursorKnown = false;
        return;
    }
    m_cursorWorldPoint = m_view->ConvertPointClientToWorld(client, 1);
    m_view->ConvertPointWorldToLocal(m_view->GetDrawingFeature(), m_view->GetActiveLayout(),
                                     m_cursorWorldPoint, m_cursorLocalPoint);
    m_cursorKnown = true;
}

TqGePnt2d CommandManager::GetCursorPointFromUserOrigin() const {
    if (!m_cursorKnown) {
        return TqGePnt2d(DBL_MAX, DBL_MAX);
    }
    const DrawingFeatureBase* drawing =
        m_document != nullptr ? m_document->GetActiveDrawingFeature() : nullptr;
    if (drawing != nullptr && drawing->IsUserOrigin()) {
        const TqGePnt2d& origin = drawing->GetUserOrigin();
        return TqGePnt2d(m_cursorLocalPoint.X() - origin.X(), m_cursorLocalPoint.Y() - origin.Y());
    }
    return m_cursorLocalPoint;
}

void CommandManager::OnDocumentNotify(NotifyInfoBase*) {
    // No command runs yet that would follow the change.
}

bool CommandManager::StartCommandById(unsigned commandId) {
    const QString identifier = GetCommandIdentifier(commandId);
    CommandBase* command = identifier.isEmpty() ? nullptr : GetOrCreateCommand(identifier);
    if (command == nullptr) {
        platform::MessageBox::NotAvailable(QApplication::activeWindow());
        return false;
    }
    // Running commands on the stack comes with the command life cycle; a
    // command begins here and tells the user when it cannot run yet.
    const bool begun = command->Begin();
    command->Reset();
    return begun;
}

bool CommandManager::StartNestedCommandById(unsigned commandId) {
    return StartCommandById(commandId);
}

void CommandManager::OnLButtonDown(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

void CommandManager::OnLButtonUp(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

void CommandManager::OnLButtonDblClk(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

void CommandManager::OnRButtonDown(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
    ClearMarquee();
}

void CommandManager::OnMButtonDown(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

void CommandManager::OnMButtonUp(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

void CommandManager::OnMouseMove(unsigned keyFlags, const QPoint& client) {
    SetCursorPoint(client, static_cast<int>(keyFlags));
}

int CommandManager::OnKeyDown(int key, int, unsigned) {
    constexpr double kKeyZoomFactor = 0.2;
    constexpr int kKeyPanPixels = 30;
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
            PanView(kKeyPanPixels, 0);
            break;
        case Qt::Key_Up:
            PanView(0, -kKeyPanPixels);
            break;
        case Qt::Key_Right:
            PanView(-kKeyPanPixels, 0);
            break;
        case Qt::Key_Down:
            PanView(0, kKeyPanPixels);
            break;
        default:
            break;
    }
    return 1;
}

int CommandManager::OnEnterKey() {
    // Without a running command there is nothing to confirm.
    return 0;
}

void CommandManager::OnEscape() {
    ClearMarqueePoints();
}

void CommandManager::OnBackspace() {}

int CommandManager::ZoomIn(double factor) {
    return m_view != nullptr ? m_view->ZoomIn(factor) : 0;
}

int CommandManager::ZoomOut(double factor) {
    return m_view != nullptr ? m_view->ZoomOut(factor) : 0;
}

int CommandManager::ZoomInAt(double factor, const QPoint& client) {
    return m_view != nullptr ? m_view->ZoomIn(client, factor) : 0;
}

int CommandManager::ZoomOutAt(double factor, const QPoint& client) {
    return m_view != nullptr ? m_view->ZoomOut(client, factor) : 0;
}

int CommandManager::PanView(int dx, int dy) {
    return m_view != nullptr ? m_view->MoveView(dx, dy) : 0;
}
