#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class BSplineCurve2dFeature;
class TqArrayOfGePnt2d;

namespace QK2Command {

// Draws an open or a closed B-spline from a sequence of points: under
// "Talwick.Shape.BSplineCurve" the points are its control points, under
// "Talwick.Shape.BSplineCurveOfInterpolatePoints" it passes through them.
// The open or closed choice stays from one curve to the next. Repeats until
// the user ends it.
class BSplineCurve2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kClosure = 0,
        kPoints = 1,
    };
    enum Closure : int {
        kOpen = 0,
        kClosed = 1,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    bool ByControlPoints() const;
    // The open or closed choice; false when none is chosen.
    bool ReadClosure(int& option) const;
    std::unique_ptr<BSplineCurve2dFeature> CreateCurve(const TqArrayOfGePnt2d& points,
                                                       bool closed) const;
};

}  // namespace QK2Command
