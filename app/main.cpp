#include "app/CQK2App.h"
#include "core/vivoru/model/ModelHeap.h"

int main(int argc, char** argv) {
    // First, so that a quit request during start-up is not lost.
    platform::Application::InstallQuitOnSignals();
    SetUpModelHeap();
    CQK2App app(argc, argv);
    return app.Run();
}
