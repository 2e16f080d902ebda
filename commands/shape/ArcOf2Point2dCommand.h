#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Draws an arc of a typed radius from a first point to a second. Each circle
// through them gives a short and a long arc; the one nearest to a selection
// point is drawn. Repeats until the user ends it.
class ArcOf2Point2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFirstPoint = 0,
        kSecondPoint = 1,
        kRadius = 2,
        kSelectionPoint = 3,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
};

}  // namespace QK2Command
