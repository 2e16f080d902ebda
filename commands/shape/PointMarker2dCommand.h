#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places a point marker at each picked or typed point, with the document's
// point marker setting; repeats until the user ends it.
class PointMarker2dCommand : public CommandBase {
public:
    enum ItemId : int { kPosition = 0 };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // Makes and finishes the marker, then draws it (preview) or adds it in
    // an undo operation of its own; false when no marker was made or added.
    bool CreateMarker(const TqGePnt2d& point, bool preview);
};

}  // namespace QK2Command
