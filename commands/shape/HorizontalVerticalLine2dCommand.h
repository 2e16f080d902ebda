#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Line2dFeature;

namespace QK2Command {

// Draws horizontal, vertical or either lines from a start point, up to an
// end point, a typed length toward a side point, or a picked feature; one
// class for the three identifiers, which branches on its identifier.
class HorizontalVerticalLine2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kStartPoint = 0,
        kEndPoint = 1,
        kLength = 2,
        kFeature = 3,
        kSidePoint = 4,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // What the inputs give: the line, or why there is none.
    enum class Outcome { kLine, kMissing, kRejected };
    // The line of the inputs as they are now: given values as they are, the
    // live ones (cursor, feature under it) while previewing.
    Outcome BuildLine(std::unique_ptr<Line2dFeature>& line) const;
    void AddSidePointParameter();
};

}  // namespace QK2Command
