#include "commands/framework/CommandManager.h"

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
