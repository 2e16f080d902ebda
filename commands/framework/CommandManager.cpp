#include "commands/framework/CommandManager.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QApplication>

namespace {

constexpr unsigned kIdsNotAvailable = 49003;

}  // namespace

CommandManager::CommandManager() = default;

CommandManager::~CommandManager() = default;

void CommandManager::Terminate() {
    // No command class is cached yet; cancelling, saving the histories and
    // deleting the cache have nothing to act on until commands arrive.
    ClearMarquee();
    m_terminated = true;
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
    }
    m_document = document;
}

void CommandManager::OnDocumentNotify(NotifyInfoBase*) {
    // No command runs yet that would follow the change.
}

bool CommandManager::StartCommandById(unsigned) {
    // The command classes arrive with the command registry; until then the
    // user learns that the command does not run yet.
    platform::MessageBox::Information(QApplication::activeWindow(),
                                      LoadResString(kIdsNotAvailable));
    return false;
}

bool CommandManager::StartNestedCommandById(unsigned commandId) {
    return StartCommandById(commandId);
}
