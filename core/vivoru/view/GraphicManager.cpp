#include "core/vivoru/view/GraphicManager.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace {

// Worker threads that have had nothing to do this long end.
constexpr int kIdleThreadExpiryMs = 30000;

}  // namespace

GraphicManager& GraphicManager::GetInstance() {
    static GraphicManager instance;
    return instance;
}

QThreadPool& GraphicManager::GetThreadPool() {
    if (m_pool == nullptr) {
        m_pool = new QThreadPool;
        // One core is left to the UI thread, so the picture a zoom or pan
        // shows at once is painted while the workers render the new one.
        m_pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        m_pool->setExpiryTimeout(kIdleThreadExpiryMs);
    }
    return *m_pool;
}

int GraphicManager::Init() {
    GetInstance().GetThreadPool();
    return 1;
}

int GraphicManager::OnIdle(int) {
    // Nothing is cached between renders; idle worker threads end by
    // themselves after kIdleThreadExpiryMs.
    return 0;
}

void GraphicManager::Dispose() {
    GraphicManager& manager = GetInstance();
    if (manager.m_pool != nullptr) {
        manager.m_pool->clear();
        manager.m_pool->waitForDone();
        delete manager.m_pool;
        manager.m_pool = nullptr;
    }
}
