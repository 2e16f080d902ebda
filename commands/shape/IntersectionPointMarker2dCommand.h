#pragma once

#include "commands/framework/CommandBase.h"

class Feature2dList;
class FeatureLayout;

namespace QK2Command {

// Places point markers where two picked curves cross, or where one curve
// picked twice crosses itself, all of one step in one undo operation.
class IntersectionPointMarker2dCommand : public CommandBase {
public:
    enum ItemId : int { kFirstCurve = 0, kSecondCurve = 1 };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // The finished markers at the crossings, in the active layout's local
    // coordinates; false when a curve is gone or a conversion fails.
    bool CreateMarkers(const FeatureLayout& first, const FeatureLayout& second,
                       Feature2dList& markers) const;
};

}  // namespace QK2Command
