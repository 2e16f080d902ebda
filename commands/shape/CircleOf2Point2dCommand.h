#pragma once

#include "commands/framework/CommandBase.h"

class FeatureConstrainedCircle;

namespace QK2Command {

// Draws a circle of a typed radius through two points. Points closer than
// the diameter admit two; the one nearest to a selection point is drawn,
// which is asked for only then. Repeats until the user ends it.
class CircleOf2Point2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFirstPoint = 0,
        kSecondPoint = 1,
        kRadius = 2,
        kSelectionPoint = 3,
    };

protected:
    // The description strings of the four rows.
    struct RowHelp {
        unsigned first;
        unsigned second;
        unsigned radius;
        unsigned selection;
    };

    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

    // What the arc command through two points words and solves otherwise.
    virtual RowHelp GetRowHelp() const;
    // The solver's find for the shapes through both points; its answer.
    virtual int Solve(FeatureConstrainedCircle& solver, const TqGePnt2d& first,
                      const TqGePnt2d& second, double radius) const;
};

}  // namespace QK2Command
