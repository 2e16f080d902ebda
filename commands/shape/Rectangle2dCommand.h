#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Polyline2dFeature;

namespace QK2Command {

// Draws a rectangle as one closed polyline, either by two opposite corners
// or by its size, angle and a reference point placed on a clicked point.
// The first parameter's alternative chooses the mode, and the parameters
// after it follow the choice. Repeats until the user ends it.
class Rectangle2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFirstCorner = 0,
        kOppositeCorner = 1,
        kFirstLength = 2,
        kSecondLength = 3,
        kAngle = 4,
        kReference = 5,
        kPlacementPoint = 6,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    int ExecuteByCorners(std::unique_ptr<Polyline2dFeature>& rectangle) const;
    int ExecuteBySize(std::unique_ptr<Polyline2dFeature>& rectangle) const;
    void AddCornerParameter();
    void AddSizeParameters();
};

}  // namespace QK2Command
