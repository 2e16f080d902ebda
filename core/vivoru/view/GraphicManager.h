#pragma once

#include "core/vivoru/ViVoruExport.h"

class QThreadPool;

// The program-wide drawing services: the worker threads that render views.
// Init at start-up, OnIdle when the program is idle, Dispose at exit (it
// waits for the running renders). A pool is made on first use when Init was
// not called (tests, tools).
class VIVORU_API GraphicManager {
public:
    static int Init();
    // graphicsMode is the user's option. 0.
    static int OnIdle(int graphicsMode);
    static void Dispose();

    static GraphicManager& GetInstance();
    QThreadPool& GetThreadPool();

private:
    GraphicManager() = default;
    QThreadPool* m_pool = nullptr;
};
