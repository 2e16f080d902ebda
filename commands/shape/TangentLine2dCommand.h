#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Line2dFeature;

namespace QK2Command {

// Draws a line tangent to a curve: from a start point onto the curve, or
// touching the curve near a point and running to an end point. The tangent
// is found on the paper, so it touches the curve as printed even through a
// part layout that scales x and y differently.
class TangentLine2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kCurve = 0,
        kCurveAfterStart = 1,
        kTangentPoint = 2,
        kStartPoint = 3,
        kEndPoint = 4,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // The line in the active layout's local coordinates, from the values
    // read live (preview) or from the items; kExecuteDone with the line, or
    // the answer Execute gives.
    int CreateLine(bool live, std::unique_ptr<Line2dFeature>& line) const;
};

}  // namespace QK2Command
