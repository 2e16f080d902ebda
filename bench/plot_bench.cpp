// Plotting a paper of short lines (100,000 and 1,000,000) the two ways the
// program does: exported to a PDF file through the PDF converter, and
// plotted into a picture of the paper at 300 dpi. The PDF's size is
// reported per line. Measured only.

#include "core/converters/pdf/PdfSetting.h"
#include "core/converters/pdf/PdfWriterConvert.h"
#include "core/tqplot/PlotManager.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/PlotSetting.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

// Lines of about 1 mm scattered over the new document's A3 paper.
std::unique_ptr<Draw2dDocument> MakePaper(int lines) {
    auto document = std::make_unique<Draw2dDocument>();
    // The fixed seed gives the same lines on every run, so figures from different runs compare.
    std::mt19937 random(5);
    // Start points keep 5 mm or more from the edges of the 420 x 297 mm sheet, so even the longest
    // offsets (1.5 mm in x, 0.7 mm in y) leave a line on the paper.
    std::uniform_real_distribution<double> x(5.0, 415.0);
    std::uniform_real_distribution<double> y(5.0, 292.0);
    std::uniform_real_distribution<double> offset(-0.7, 0.7);
    Line2dFeature line;
    document->BeginUndoOperation();
    for (int i = 0; i < lines; ++i) {
        const double px = x(random);
        const double py = y(random);
        // The added 0.8 makes the x step run from 0.1 to 1.5 mm, so no line has zero length.
        line.SetPoint(TqGePnt2d(px, py), TqGePnt2d(px + offset(random) + 0.8, py + offset(random)));
        document->AddFeature(&line, nullptr, 0);
    }
    document->EndUndoOperation();
    document->ClearUndoRedoHistory();
    return document;
}

// Builds a paper on the first request for its line count and keeps it until exit, so both
// benchmarks plot the same document and its making stays outside their timed loops.
Draw2dDocument& Paper(int lines) {
    static std::map<int, std::unique_ptr<Draw2dDocument>> papers;
    auto& paper = papers[lines];
    if (!paper) {
        paper = MakePaper(lines);
    }
    return *paper;
}

void BM_PdfExport(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Draw2dDocument& document = Paper(lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.pdf"));
    PdfWriterConvert converter;
    const PdfSetting setting;
    for (auto _ : state) {
        // Each pass writes to the same path, so the size read below is that of the last export. A
        // failed one leaves before the counters, which need the file.
        if (converter.WriteFile(path, &document, document.GetActiveDrawingID(), &setting) !=
            PdfConvert::kDone) {
            state.SkipWithError("the PDF was not written");
            return;
        }
    }
    state.counters["bytes_per_line"] = static_cast<double>(QFileInfo(path).size()) / lines;
    state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(path).size());
}

void BM_Image300Dpi(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Draw2dDocument& document = Paper(lines);
    const QPageLayout page(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF());
    PlotSetting setting;
    setting.SetScaleMode(kPlotScaleFactor);
    constexpr double kDotsPerMm = 300.0 / 25.4;
    const QRectF sheet = page.fullRect(QPageLayout::Millimeter);
    // 420 x 297 mm at about 11.81 dots per mm gives 4961 x 3508 pixels.
    QImage image(qRound(sheet.width() * kDotsPerMm), qRound(sheet.height() * kDotsPerMm),
                 QImage::Format_ARGB32_Premultiplied);
    PlotManager plot;
    for (auto _ : state) {
        // Wipes the previous pass's plot; the fill counts in the measured time.
        image.fill(Qt::white);
        QPainter painter(&image);
        // From here one painter unit is a millimetre of paper.
        painter.scale(kDotsPerMm, kDotsPerMm);
        if (plot.PlotOut(document, document.GetActiveDrawingID(), painter, page, setting) != 1) {
            state.SkipWithError("the sheet was not plotted");
            return;
        }
    }
    state.counters["pixels"] = static_cast<double>(image.width()) * image.height();
}

// Three passes are fixed here, in place of a count the library would pick from the run time.
BENCHMARK(BM_PdfExport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Image300Dpi)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed;
    // with this one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
