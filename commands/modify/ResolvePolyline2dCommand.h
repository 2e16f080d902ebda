#pragma once

#include "commands/framework/CommandBase.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

namespace QK2Command {

// Explodes polylines into one line per segment, the lines keeping the
// polyline's colour, line type, width and layer. One undo step per pick;
// ends after a preselection, else repeats.
class ResolvePolyline2dCommand : public CommandBase {
public:
    enum ItemId : int { kPolylines = 0 };

    ResolvePolyline2dCommand();

    // 1 when features are selected and all are polylines; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    // Replaces each polyline that still exists by its segments, in one undo
    // operation; a segment the line refuses (no length) is skipped. False
    // without features.
    static bool ResolvePolylines(Draw2dDocument& document,
                                 const std::vector<FeatureLayout>& picked);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
