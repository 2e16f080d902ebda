#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws a chain of separate lines: each new line starts where the last one
// ended, until the user picks that point again as an end point.
class PolylineIndividual2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kStartPoint = 0,
        kEndPoint = 1,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // Empties the item and redraws its row.
    void ClearPoint(int itemId);
    void RefreshRowOfItem(int itemId);
};

}  // namespace QK2Command
