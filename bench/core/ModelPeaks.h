#pragma once

// What the model benchmarks share: the million-line drawing, loading a
// stream, and the peak resident size of a step as bytes per line.

#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/ModelHeap.h"

#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace bench {

inline constexpr int kLines = 1000000;

// The heap as the program sets it up, before any benchmark runs.
inline const bool kModelHeapSetUp = (SetUpModelHeap(), true);

// The process's peak resident size since the last ResetPeakResident (VmHWM),
// or since it began where that cannot be read.
inline double PeakResidentBytes() {
    double peak = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kib = 0;
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) {
                peak = static_cast<double>(kib) * 1024.0;
            }
        }
        std::fclose(status);
    }
    if (peak == 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
    }
    return peak;
}

// Starts the peak anew at what the process holds now, so that a step's peak
// is its own and not that of the set-up before it (making the drawing that
// is then saved, or the file that is then loaded).
inline void ResetPeakResident() {
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

inline double ResidentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The peak per line from its construction on, of the whole process and over
// what the process held then (the libraries, the runner, and the set-up's
// drawing where the step works on one).
class PeakCounters {
public:
    PeakCounters() {
        // What the set-up freed goes back to the system first, so that it
        // counts neither as held at the start nor in the peak.
        malloc_trim(0);
        m_start = ResidentBytes();
        ResetPeakResident();
    }
    void Report(benchmark::State& state, const char* peak, const char* growth) const {
        const double top = PeakResidentBytes();
        state.counters[peak] = top / kLines;
        state.counters[growth] = (top - m_start) / kLines;
    }

private:
    double m_start = 0;
};

inline std::unique_ptr<Draw2dDocument> MakeDrawing() {
    auto document = std::make_unique<Draw2dDocument>();
    const RecordId layer = document->AddLayer(QStringLiteral("Lines"));
    Line2dFeature line;
    line.SetLayerID(layer);
    document->BeginUndoOperation();
    for (int i = 0; i < kLines; ++i) {
        const double x = i % 1000;
        const double y = i / 1000;
        line.SetPoint(TqGePnt2d(x, y), TqGePnt2d(x + 0.75, y + 0.5));
        document->AddFeature(&line, nullptr, 0);
    }
    document->EndUndoOperation();
    return document;
}

inline void LoadFrom(QIODevice& device) {
    Draw2dDocument document;
    QDataStream stream(&device);
    DrawViewInfo views;
    QString message;
    document.LoadFromArchive(stream, views, message);
    benchmark::DoNotOptimize(document.GetFeatureCount());
}

}  // namespace bench
