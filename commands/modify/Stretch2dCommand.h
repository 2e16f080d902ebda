#pragma once

#include "commands/framework/CommandBase.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <memory>

class Draw2dDocument;
class Draw2dView;
class Feature2dBase;

namespace QK2Command {

// Stretches what an area picks: the features the area holds wholly move
// from the base point to the target, those it crosses are stretched by
// kind, and the rest of the kinds it crosses stay. Picks are always made
// with an area in the command, never taken from the selection.
class Stretch2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFeatures = 0,
        kBasePoint = 1,
        kTargetPoint = 2,
    };

    // The stretched or moved form of a picked feature (area, base and
    // target in world coordinates); null when the feature is gone, its kind
    // does not stretch, or the stretch leaves no valid form.
    static std::unique_ptr<Feature2dBase> MakeStretchedFeature(const Draw2dDocument& document,
                                                               const Draw2dView* view,
                                                               RecordId layoutId, RecordId recordId,
                                                               const TqArrayOfGePnt2d& area,
                                                               const TqGePnt2d& base,
                                                               const TqGePnt2d& target);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
};

}  // namespace QK2Command
