// A running Kestrad for the tests of an unattended end: the program with the
// drawing named on its command line, changed by one line once its event loop
// runs. With "--clipboard=N" it also draws N lines more and copies every
// feature of the drawing to the clipboard. It then prints "ready" and runs
// until something ends it.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "tests/app/AppTestSupport.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

// The N of "--clipboard=N" among the arguments; 0 without it.
int ClipboardLineCount(const QStringList& arguments) {
    const QString option = QStringLiteral("--clipboard=");
    for (const QString& argument : arguments) {
        if (argument.startsWith(option)) {
            return argument.mid(option.size()).toInt();
        }
    }
    return 0;
}

// Copies every feature of the drawing, as the user does with Edit > Copy.
bool CopyAllFeatures(CQK2App& app, CQK2Doc& doc) {
    CommandManager& manager = *app.GetCommandManager();
    if (manager.SelectAllFeatures(doc.GetDraw2dDocument()) != 1 ||
        !manager.StartCommand(QStringLiteral("Talwick.Edit.ClipboardCopy"))) {
        return false;
    }
    return manager.SetParameterText(manager.GetActiveCommand()->GetCurrentParameter(),
                                    QStringLiteral("0, 0"), true) == 1;
}

}  // namespace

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
        const int clipboardLines = ClipboardLineCount(QCoreApplication::arguments());
        for (int i = 0; i < clipboardLines; ++i) {
            apptest::AddLine(*doc, 200.0 + 20 * i);
        }
        if (clipboardLines > 0 && !CopyAllFeatures(app, *doc)) {
            std::puts("not copied");
        } else {
            std::puts(doc->IsModified() ? "ready" : "not modified");
        }
        std::fflush(stdout);
    });
    return app.Run();
}
