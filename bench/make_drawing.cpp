// Writes a generated drawing as a native file, for trying the program on a
// large drawing: make_big_drawing FILE [COUNT] [mixed]. COUNT short lines
// (1,000,000 unless given), or with "mixed" lines, arcs, circles and
// polylines by turns, in the document's part drawing. A developer's tool.

#include "bench/BigDrawing.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_big_drawing FILE [COUNT] [mixed]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int count = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const bool mixed = argc > 3 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("mixed");
    if (count < 1) {
        std::fprintf(stderr, "COUNT must be a positive number\n");
        return 2;
    }
    CQK2Doc doc;
    doc.OnNewDocument();
    bench::FillDrawing(doc, count, mixed ? bench::kMixed : bench::kShortLines);
    if (!doc.DoSave(path, true)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s: %d %s\n", qPrintable(path), count, mixed ? "mixed features" : "short lines");
    return 0;
}
