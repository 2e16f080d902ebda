#pragma once

#include "commands/framework/CommandBase.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

namespace QK2Command {

// Moves or copies picked features with a translation, a rotation, a scale or
// a layer change; one class serves the twelve identifiers of the family and
// branches on its identifier. While the user points, the features follow the
// cursor through the command's drag data.
class Move2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFeatures = 0,
        kBasePoint = 3,
        kScale = 4,
        kAngle = 5,
        kTargetPoint = 6,
    };

    // What one step did: features transformed and features refused (a
    // transformation their geometry cannot take, a record the document
    // would not store). Vanished records count in neither.
    struct Outcome {
        int done = 0;
        int refused = 0;
    };

    Move2dCommand();

    // The picked features moved (in place, one undo operation) or copied
    // (added to the drawing each was picked in) by the map that scales by
    // (sx, sy) about base, turns by degrees about it and moves it onto
    // target; base and target are world points, converted into the local
    // coordinates of the layout each feature was picked through.
    Outcome MoveFeatures(const std::vector<FeatureLayout>& features, const TqGePnt2d& base,
                         double sx, double sy, double degrees, const TqGePnt2d& target);
    Outcome CopyFeatures(const std::vector<FeatureLayout>& features, const TqGePnt2d& base,
                         double sx, double sy, double degrees, const TqGePnt2d& target);

protected:
    void CreateParameters() override;
    bool ValidateItem(int parameterIndex, const ParameterItemBase& item) override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    bool IsCopy() const;
    bool IsRotating() const;
    bool IsScaling() const;
    bool HasTarget() const;
    bool IsToLayer() const;
    // Fills the drag data from the picks, the base point and the scale.
    void PrepareDrag();
    Outcome TransformFeatures(const std::vector<FeatureLayout>& features, const TqGePnt2d& base,
                              double sx, double sy, double degrees, const TqGePnt2d& target,
                              bool copy);
};

}  // namespace QK2Command
