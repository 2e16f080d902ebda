// A running Kestrad for the tests of an unattended end: the program with the
// drawing named on its command line, changed by one line once its event loop
// runs. It then prints "ready" and runs until something ends it.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "tests/app/AppTestSupport.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    platform::Application::InstallQuitOnSignals();
    CQK2App app(argc, argv);
    QTimer::singleShot(0, &app, [&app] {
        CQK2TabView* tabs =
            app.GetMainFrame() != nullptr ? app.GetMainFrame()->GetActiveTabView() : nullptr;
        auto* doc = tabs != nullptr ? qobject_cast<CQK2Doc*>(tabs->GetDocument()) : nullptr;
        if (doc == nullptr) {
            std::puts("no document");
            std::fflush(stdout);
            app.Quit(2);
            return;
        }
        apptest::AddLine(*doc, 100);
        std::puts(doc->IsModified() ? "ready" : "not modified");
        std::fflush(stdout);
    });
    return app.Run();
}
