#include "app/CQK2App.h"

#include <malloc.h>

int main(int argc, char** argv) {
    // First, so that a quit request during start-up is not lost.
    platform::Application::InstallQuitOnSignals();
    // Buffers of 4 MB and more (an import's or an open's) go straight back to the
    // system when freed. glibc otherwise raises its threshold after the first big
    // free, and every later open keeps tens of megabytes of freed buffers resident.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    CQK2App app(argc, argv);
    return app.Run();
}
