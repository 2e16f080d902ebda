#pragma once

#include "commands/framework/CommandBase.h"

class Feature2dList;

namespace QK2Command {

// Places point markers at the division points between two points, by a
// count of equal parts or by a pitch, all of one step in one undo operation.
class DivisionPointMarker2dCommand : public CommandBase {
public:
    enum ItemId : int { kStartPoint = 0, kEndPoint = 1, kCount = 2, kPitch = 3 };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // The finished markers; false when the inputs divide nothing.
    bool CreateMarkers(const TqGePnt2d& start, const TqGePnt2d& end, int mode, double value,
                       Feature2dList& markers) const;
};

}  // namespace QK2Command
