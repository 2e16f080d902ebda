#pragma once

// Qt hands a task to a pool thread through locks inside Qt. Qt is not built
// for ThreadSanitizer, which therefore does not see that hand-over and
// reports what the task's maker wrote as raced with the task's run. Under
// ThreadSanitizer (KESTRAD_THREAD_SANITIZER, set by the build) a task is
// marked where it is handed over and where its run begins; elsewhere these
// do nothing.

#if defined(KESTRAD_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

// Call with the task just before it goes to the pool.
template <class Task>
Task* HandedToPool(Task* task) {
#if defined(KESTRAD_THREAD_SANITIZER)
    __tsan_release(static_cast<void*>(task));
#endif
    return task;
}

// Call first thing in the task's run.
inline void TakenFromPool([[maybe_unused]] void* task) {
#if defined(KESTRAD_THREAD_SANITIZER)
    __tsan_acquire(task);
#endif
}
