#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Line2dFeature;

namespace QK2Command {

// Draws lines at a typed angle from a start point, up to an end point, a
// typed length long, or up to a picked feature. The angle stays for the
// following lines, so the user types it once for a set of parallel lines.
class AngledLine2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kAngle = 0,
        kStartPoint = 1,
        kEndPoint = 2,
        kLength = 3,
        kFeature = 4,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    enum class Outcome { kLine, kMissing, kRejected };
    // The line of the inputs as they are now: given values as they are, the
    // live ones (cursor, feature under it) while previewing.
    Outcome BuildLine(std::unique_ptr<Line2dFeature>& line) const;
};

}  // namespace QK2Command
