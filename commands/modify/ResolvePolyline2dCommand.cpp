/*
 * Breaks picked polylines up into separate lines, one for each pair of neighbouring points.
 * Execute leaves reading the pick and showing the message to ExecuteResolveStep and supplies
 * ResolvePolylines as the work to do. That method adds the lines to the polyline's own drawing and
 * then deletes the polyline, with one undo operation around the whole pick.
 */
#include "commands/modify/ResolvePolyline2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "commands/modify/Resolve2dCommand.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsPolylines = 10715,
    kIdsPolylinesHelp = 11128,
    kIdsPolylinesResolved = 11129,
};

constexpr std::uint32_t kPolylineOnlyMask = 0x4;

}  // namespace

ResolvePolyline2dCommand::ResolvePolyline2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

void ResolvePolyline2dCommand::CreateParameters() {
    FeatureGroupParameterItem polylines;
    polylines.SetFeatureTypeMask(kPolylineOnlyMask);
    polylines.SetFromPreselection(true);
    polylines.SetEditableOnly(true);
    AddSingleItemParameter(polylines, kPolylines, kIdsPolylines, kIdsPolylinesHelp);
}

int ResolvePolyline2dCommand::Execute(int /*parameterIndex*/) {
    return ExecuteResolveStep(*this, &ResolvePolylines, kIdsPolylinesResolved);
}

bool ResolvePolyline2dCommand::ResolvePolylines(Draw2dDocument& document,
                                                const std::vector<FeatureLayout>& picked) {
    if (picked.empty()) {
        return false;
    }
    document.BeginUndoOperation();
    // One line object serves all segments; CopyBase gives it the base attributes of each polyline
    // before that polyline's points are set.
    Line2dFeature line;
    for (const FeatureLayout& each : picked) {
        const RecordId id = each.GetRecordID();
        const Feature2dBase* feature = document.GetFeature(id);
        DrawingFeatureBase* drawing = document.GetParentDrawingFeature(id);
        // The type test also protects the cast to Polyline2dFeature below, since callers may pass
        // any picked features.
        if (feature == nullptr || drawing == nullptr ||
            feature->GetFeatureType() != kFeaturePolyline) {
            continue;
        }
        const TqArrayOfGePnt2d& points =
            static_cast<const Polyline2dFeature*>(feature)->GetPointArray();
        line.CopyBase(feature);
        // Starting at 1 pairs each point with the one before it: points A, B and C give the lines
        // A-B and B-C.
        for (int i = 1; i < points.Length(); ++i) {
            if (line.SetPoint(points[i - 1], points[i]) != 0) {
                document.AddFeature(&line, drawing, 0);
            }
        }
        // The points are read through a reference, so the polyline must stay until its last
        // segment has been added.
        document.DeleteFeature(id, 0);
    }
    document.EndUndoOperation();
    document.UpdateAllFeatures(1);
    return true;
}

int ResolvePolyline2dCommand::IsValidSelection(const QString& /*identifier*/,
                                               Draw2dDocument* document) {
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    // The test for an empty list is needed because all_of is true for an empty range, which would
    // make no selection count as valid.
    return !kinds.empty() && std::all_of(kinds.begin(), kinds.end(),
                                         [](int kind) { return kind == kFeaturePolyline; })
               ? 1
               : 0;
}

}  // namespace QK2Command
