// Writes the file fuzzer's seeds into the folder given: small drawings made
// and saved by the program's own document, so that they stay files of the
// current format. run.sh adds them to the fuzzer's corpus on every run.

#include "app/CQK2Doc.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "platform/MessageBox.h"
#include "tests/fuzz/FuzzEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

void AddLine(Draw2dDocument& document, RecordId drawing, double x) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(x, 0.0), TqGePnt2d(x + 10.0, 5.0));
    line.SetLayerID(document.GetCurrentLayerID());
    document.AddFeature(&line, drawing, 1);
}

bool WriteSeed(const QString& path, const std::function<void(Draw2dDocument&)>& build) {
    CQK2Doc document;
    if (!document.OnNewDocument()) {
        return false;
    }
    build(*document.GetDraw2dDocument());
    return document.DoSave(path, true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    // The program's settings are read while a drawing is made: a private set.
    const QString scratch = fuzzenv::PreparePrivateFolders("kestrad-fuzz-seeds");
    if (scratch.isEmpty()) {
        std::fprintf(stderr, "%s: no scratch folder\n", argv[0]);
        return 1;
    }
    QApplication application(argc, argv);
    const platform::ScopedMessageBoxHook boxes(
        [](const platform::MessageBoxRequest& request) { return request.DefaultAnswer(); });
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // A new drawing as the program makes it, with a few lines on its paper,
    // and one with lines on a part drawing, which the paper shows through a
    // layout.
    const bool written =
        WriteSeed(folder + QStringLiteral("/lines.vmcd"),
                  [](Draw2dDocument& document) {
                      const RecordId paper = document.GetActiveDrawingID();
                      for (const double x : {0.0, 20.0, 40.0}) {
                          AddLine(document, paper, x);
                      }
                  }) &&
        WriteSeed(folder + QStringLiteral("/layout.vmcd"), [](Draw2dDocument& document) {
            const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
            const RecordId part = document.GetDrawingFeatureByIndex(1)->GetDrawingID();
            AddLine(document, part, 0.0);
            AddLine(document, part, 15.0);
            document.AddPartLayout(paper, part, QStringLiteral("Detail"));
        });
    QDir(scratch).removeRecursively();
    if (!written) {
        std::fprintf(stderr, "%s: the seeds could not be written to %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
