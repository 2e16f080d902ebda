// A running Kestrad for the tests of the auto-save and of the recovery at the
// next start, driven by its first argument; the rest is the program's command
// line. Either way it prints its findings, then "ready", and runs until
// something ends it.
//   draw N  every open drawing gets N lines, then a new drawing two; the
//           auto-save command runs and each drawing prints
//           "copy <title>|<modified>|<nothing left to copy>"
//   yes|no  answers the question of the start so; prints "asked <texts>" (on
//           one line) and
//           "doc <title>|<features>|<recovered>" for every open drawing

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "platform/CommandRouter.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Say(const QString& line) {
    std::puts(line.toUtf8().constData());
    std::fflush(stdout);
}

QList<CQK2Doc*> Documents(const CQK2App& app) {
    QList<CQK2Doc*> documents;
    app.GetAllDocuments(documents);
    return documents;
}

void Draw(CQK2App& app, int lines) {
    for (CQK2Doc* doc : Documents(app)) {
        for (int i = 0; i < lines; ++i) {
            apptest::AddLine(*doc, 20.0 * i);
        }
    }
    app.GetMainFrame()->GetCommandRouter()->RouteCommand(57600);  // File > New
    QList<CQK2Doc*> documents = Documents(app);
    CQK2Doc* created = documents.isEmpty() ? nullptr : documents.last();
    if (created != nullptr) {
        apptest::AddLine(*created, 0);
        apptest::AddLine(*created, 50);
    }
    app.GetMainFrame()->GetCommandRouter()->RouteCommand(39582);  // auto-save now
    for (const CQK2Doc* doc : Documents(app)) {
        Say(QStringLiteral("copy %1|%2|%3")
                .arg(doc->GetTitle())
                .arg(doc->IsModified() ? 1 : 0)
                .arg(doc->IsAutoSaveModified() ? 0 : 1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const bool drawing = std::strcmp(argv[1], "draw") == 0;
    const int answer = std::strcmp(argv[1], "yes") == 0 ? platform::kIdYes : platform::kIdNo;
    const int lines = drawing && argc > 2 ? std::atoi(argv[2]) : 0;
    const int skipped = drawing ? 2 : 1;
    // The program sees its own name and what follows the mode.
    argv[skipped] = argv[0];
    int programArgc = argc - skipped;
    char** programArgv = argv + skipped;

    platform::MessageBoxRecorder boxes(answer);
    CQK2App app(programArgc, programArgv);
    QTimer::singleShot(0, &app, [&] {
        if (drawing) {
            Draw(app, lines);
        } else {
            // One line each: the texts' line breaks become spaces.
            Say(QStringLiteral("asked %1").arg(boxes.Texts().join(u'|').replace(u'\n', u' ')));
            for (const CQK2Doc* doc : Documents(app)) {
                Say(QStringLiteral("doc %1|%2|%3")
                        .arg(doc->GetTitle())
                        .arg(doc->GetDraw2dDocument()->GetFeatureCount())
                        .arg(doc->IsRecovered() ? 1 : 0));
            }
        }
        Say(QStringLiteral("ready"));
    });
    return app.Run();
}
