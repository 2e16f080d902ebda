#pragma once

#include "commands/framework/CommandBase.h"

#include <cstdint>

namespace QK2Command {

struct DimensionValueText;

// Places an arc-length dimension: the length along a picked circle or arc
// between a start and an end point (a picked arc's own ends when none are
// given), its dimension arc as far out as the position; the value shows
// the arc mark.
class ArcDimension2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kStartPoint = 0,
        kCurve = 1,
        kEndPoint = 2,
        kValueList = 3,
        kTypedText = 4,
        kPositionList = 5,
        kTextPoint = 6,
        kPosition = 7,
    };

    ArcDimension2dCommand();

    // One single-picked circle or arc becomes the measured curve.
    bool TakePreselection(Draw2dDocument* document) override;

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // The picked curve's centre and radius, and for an arc whose two points
    // are still empty its ends (in the arc's own order) in start and end.
    // An execute result.
    int ReadCurve(bool live, TqGePnt2d& centre, double& radius, bool& ownEnds, TqGePnt2d& start,
                  TqGePnt2d& end) const;
    // Mode 0 adds, 1 draws as rubber band, 2 only measures; the value text
    // of a dimension made goes back into value.text.
    bool CreateDimension(const TqGePnt2d& centre, double radius, double startAngle, double endAngle,
                         DimensionValueText& value, const TqGePnt2d& position, int mode);
};

}  // namespace QK2Command
