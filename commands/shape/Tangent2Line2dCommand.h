#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Line2dFeature;

namespace QK2Command {

// Draws a line tangent to two curves; of the lines that touch both, the
// one whose touch points lie nearest to where the curves were picked.
class Tangent2Line2dCommand : public CommandBase {
public:
    enum ItemId : int { kFirstCurve = 0, kSecondCurve = 1 };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // The line from the values read live (preview) or from the items;
    // kExecuteDone with the line, or the answer Execute gives.
    int CreateLine(bool live, std::unique_ptr<Line2dFeature>& line) const;
};

}  // namespace QK2Command
