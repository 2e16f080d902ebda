/*
 * Fills a document's drawing at index 1 with random shapes inside one undo operation, then drops
 * the history. One object per shape is set up with its layer and fixed sizes before the loop,
 * which changes only its geometry before each add. The generator's seed is fixed, so repeated runs
 * of one build draw the same shapes for the same count and kind.
 */
#pragma once

// A generated drawing in a program document: what the program's benchmarks
// open and what make_big_drawing saves.

#include "app/CQK2Doc.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"

#include <cmath>
#include <random>

namespace bench {

enum DrawingKind : int { kShortLines = 0, kMixed = 1 };

// Short lines, or lines, arcs, circles and polylines by turns, of about a
// millimetre, at the density of a busy drawing, in the document's part
// drawing.
inline void FillDrawing(CQK2Doc& doc, int count, int kind) {
    Draw2dDocument& core = *doc.GetDraw2dDocument();
    // The document must already hold a drawing at index 1, because the result is used unchecked.
    const DrawingFeatureBase* part = core.GetDrawingFeatureByIndex(1);
    core.ActivateDrawingFeature(part->GetDrawingID(), kNoRecord, 0);
    // The area is 4 * count, so density stays constant: 10,000 features get a side of 200,
    // 1,000,000 a side of 2000.
    const double side = std::sqrt(static_cast<double>(count)) * 2.0;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0.0, side);
    std::uniform_real_distribution<double> offset(-0.7, 0.7);
    const RecordId layer = core.GetCurrentLayerID();
    Line2dFeature line;
    line.SetLayerID(layer);
    Arc2dFeature arc;
    arc.SetLayerID(layer);
    arc.SetRadius(0.5);
    Circle2dFeature circle(TqGePnt2d(), 0.4);
    circle.SetLayerID(layer);
    Polyline2dFeature polyline;
    polyline.SetLayerID(layer);
    core.BeginUndoOperation();
    for (int i = 0; i < count; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        // Any kind other than kShortLines gives the mix.
        switch (kind == kShortLines ? 0 : i % 4) {
            case 0:
                // The x extent stays between 0.1 and 1.5, so no line has zero length.
                line.SetPoint(TqGePnt2d(x, y),
                              TqGePnt2d(x + offset(random) + 0.8, y + offset(random)));
                core.AddFeature(&line, part->GetDrawingID(), 0);
                break;
            case 1:
                arc.SetCenterPoint(TqGePnt2d(x, y));
                // The end angle may pass 360: i = 33 gives 330 to 450.
                arc.SetAngle(10.0 * (i % 36), 10.0 * (i % 36) + 120.0);
                core.AddFeature(&arc, part->GetDrawingID(), 0);
                break;
            case 2:
                circle.SetCenterPoint(TqGePnt2d(x, y));
                core.AddFeature(&circle, part->GetDrawingID(), 0);
                break;
            default:
                polyline.SetPointArray({TqGePnt2d(x, y), TqGePnt2d(x + 0.6, y + offset(random)),
                                        TqGePnt2d(x + 0.9, y + 0.8),
                                        TqGePnt2d(x + 0.2, y + 1.0 + offset(random))});
                core.AddFeature(&polyline, part->GetDrawingID(), 0);
                break;
        }
    }
    core.EndUndoOperation();
    // Comes after the operation is closed, so the fill is not left as an undo step.
    core.ClearUndoRedoHistory();
}

}  // namespace bench
