#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class PointMarker2dFeature;

namespace QK2Command {

// Places a point marker away from a base point: by x and y offsets, or by a
// distance along an angle or toward a direction point.
class RelativePointMarker2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kBasePoint = 0,
        kOffsetX = 1,
        kOffsetY = 2,
        kDistance = 3,
        kDirectionPoint = 4,
        kAngle = 5,
    };
    // How the marker's position is given.
    enum Mode : int { kOffsets = 0, kDistanceAngle = 1, kDistanceToward = 2 };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // The finished marker of the inputs; second is the y offset or the
    // angle, toward the direction point. Null when none can be made.
    std::unique_ptr<PointMarker2dFeature> CreateMarker(const TqGePnt2d& base, int mode,
                                                       double first, double second,
                                                       const TqGePnt2d& toward) const;
    int CurrentMode() const;
    void SetBasePointFollower(std::uint16_t id);
};

}  // namespace QK2Command
