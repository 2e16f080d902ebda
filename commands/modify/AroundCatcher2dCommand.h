#pragma once

#include "commands/framework/CommandBase.h"
#include "core/tqge/TqArrayOfGePnt2d.h"

class Draw2dView;

namespace QK2Command {

// Spans a rectangle by two corners and opens what it catches: lines and
// polylines crossing it are cut at its outline, their pieces inside go, and
// cuts facing each other along a side are joined (the core's around-catcher
// service decides). One undo step per rectangle; repeats.
class AroundCatcher2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFirstCorner = 0,
        kSecondCorner = 1,
    };

    // 1 when one single point pick selected a line or polyline; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    // Applies the service's outcome for a closed polygon in world
    // coordinates in one undo operation (none when nothing changes); 0 for a
    // polygon that crosses itself (the user is told) or when the service
    // fails.
    static int CatchInPolygon(Draw2dDocument* document, Draw2dView* view,
                              const TqArrayOfGePnt2d& worldPolygon);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
};

}  // namespace QK2Command
