#pragma once

#include "commands/framework/CommandBase.h"
#include "commands/shape/ArcEndInput.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <memory>

class Arc2dFeature;
class Circle2dFeature;

namespace QK2Command {

// Draws an arc from its centre, a radius (typed or by a point on the
// circle), a start and an end, each a point, an angle or a picked feature
// the arc meets. The arc runs counter-clockwise from the start to the end.
// Repeats until the user ends it.
class Arc2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kCentre = 0,
        kRadiusPoint = 1,
        kRadius = 2,
        kStartPoint = 3,
        kStartAngle = 4,
        kStartFeature = 5,
        kEndPoint = 6,
        kEndAngle = 7,
        kEndFeature = 8,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // What reading an input gave.
    enum class Read { kOk, kMissing, kGone };

    // The circle of the centre and parameter 1's value, and its radius;
    // an empty point item gives the cursor, for previews. The circle is null
    // when the creator refuses the input.
    Read ReadCircle(const TqGePnt2d& centre, std::unique_ptr<Circle2dFeature>& circle,
                    double& radius) const;
    static std::unique_ptr<Arc2dFeature> CreateArc(const Circle2dFeature& circle,
                                                   const ArcEndInput& start,
                                                   const ArcEndInput& end);
};

}  // namespace QK2Command
