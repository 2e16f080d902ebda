#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Line2dFeature;

namespace QK2Command {

// Draws a line perpendicular to a picked curve, in one of two orders: the
// curve first, then the point whose foot on the curve the line stands on,
// then its end; or the start point first, then the curve, onto which the
// line drops. Repeats until the user ends it.
class PerpendicularLine2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kCurveFirst = 0,
        kCurveSecond = 1,
        kFootPoint = 2,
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
    // The line Execute would add (live: the cursor stands in for empty
    // items), or null with the answer in result.
    std::unique_ptr<Line2dFeature> BuildLine(bool live, int& result) const;
};

}  // namespace QK2Command
