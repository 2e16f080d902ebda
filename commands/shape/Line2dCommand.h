#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Line2dFeature;

namespace QK2Command {

// Draws a line from a start point to an end point; a typed length or angle
// fixes its size or direction while the end point still chooses the side.
// Repeats until the user ends it.
class Line2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kStartPoint = 0,
        kEndPoint = 1,
        kLength = 2,
        kAngle = 3,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // The line of the four inputs: a typed length or angle counts only when
    // given.
    static std::unique_ptr<Line2dFeature> CreateLine(const TqGePnt2d& start, const TqGePnt2d& end,
                                                     const double* length, const double* angle);
};

}  // namespace QK2Command
