#pragma once

// The generated drawing the view benchmarks work on.

#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <cmath>
#include <memory>
#include <random>

namespace bench {

// Lines of about 1 mm scattered over a square whose side grows with the
// count, so the density stays that of a busy drawing.
inline std::unique_ptr<Draw2dDocument> MakeShortLinesDrawing(int lines, double& side) {
    auto document = std::make_unique<Draw2dDocument>();
    const RecordId layer = document->AddLayer(QStringLiteral("Lines"));
    document->SetCurrentLayerID(layer);
    side = std::sqrt(static_cast<double>(lines)) * 2.0;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0.0, side);
    std::uniform_real_distribution<double> offset(-0.7, 0.7);
    Line2dFeature line;
    line.SetLayerID(layer);
    document->BeginUndoOperation();
    for (int i = 0; i < lines; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        line.SetPoint(TqGePnt2d(x, y), TqGePnt2d(x + offset(random) + 0.8, y + offset(random)));
        document->AddFeature(&line, nullptr, 0);
    }
    document->EndUndoOperation();
    document->ClearUndoRedoHistory();
    return document;
}

}  // namespace bench
