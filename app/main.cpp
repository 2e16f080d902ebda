#include "app/CQK2App.h"

int main(int argc, char** argv) {
    // First, so that a quit request during start-up is not lost.
    platform::Application::InstallQuitOnSignals();
    CQK2App app(argc, argv);
    return app.Run();
}
