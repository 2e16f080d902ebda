#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// Keeps render jobs on worker threads and changes on the UI thread apart.
// A job holds a RenderGate::Job while it reads the document and checks
// IsCancelled regularly; before the document changes, CancelAndWait cancels
// every running job and returns once all of them have let go.
class VIVORU_API RenderGate {
public:
    class VIVORU_API Job {
    public:
        bool IsCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
        // The job's owner gives it up (a newer view state replaces it).
        void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }

    private:
        friend class RenderGate;
        std::atomic<bool> m_cancelled{false};
    };

    // A job that ends when the last copy of the pointer goes. Thread-safe.
    std::shared_ptr<Job> BeginJob();
    // UI thread; free when no job runs.
    void CancelAndWait();
    int GetRunningJobCount() const;

private:
    void EndJob(Job* job);

    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    std::vector<Job*> m_running;
};
