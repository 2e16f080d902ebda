/*
 * Tracks running jobs in a mutex-guarded list: the deleter of each pointer handed out takes its
 * job off the list, and cancelling sleeps until that list is empty.
 */
#include "core/vivoru/model/RenderGate.h"

#include <algorithm>

std::shared_ptr<RenderGate::Job> RenderGate::BeginJob() {
    std::lock_guard lock(m_mutex);
    auto* job = new Job;
    m_running.push_back(job);
    // The deleter captures this, so the gate must outlive every job pointer.
    return std::shared_ptr<Job>(job, [this](Job* ended) { EndJob(ended); });
}

void RenderGate::EndJob(Job* job) {
    {
        std::lock_guard lock(m_mutex);
        std::erase(m_running, job);
    }
    delete job;
    m_ended.notify_all();
}

// A caller that still holds a job pointer itself would wait here forever.
void RenderGate::CancelAndWait() {
    std::unique_lock lock(m_mutex);
    if (m_running.empty()) {
        return;
    }
    for (Job* job : m_running) {
        job->m_cancelled.store(true, std::memory_order_relaxed);
    }
    m_ended.wait(lock, [this] { return m_running.empty(); });
}

int RenderGate::GetRunningJobCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_running.size());
}
