#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

class DimensionChain;
struct DimensionChainTail;

// Places a chain of angular or arc-length dimensions around one centre: the
// first between two points, then one more for each further point; continued
// from the end of the previous dimension, all from the first ray on growing
// radii (baseline), or all from the first ray on one radius with the origin
// marked (progressive). One class serves the six identifiers.
class ContinueAngularDimension2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kCentre = 0,
        kFirstPoint = 1,
        kSecondPoint = 2,
        kProgressiveText = 3,
        kPosition = 4,
        kSpacing = 5,
        kFurtherPoints = 6,
    };

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    bool IsArc() const;
    bool IsBaseline() const;
    bool IsProgressive() const;
    DimensionChain Chain();

    // Mode 0 adds the chain in one undo step, 1 draws it as rubber band, 2
    // only builds it; false when any dimension of it cannot be made.
    bool CreateDimensions(const TqGePnt2d& centre, const TqGePnt2d& first, const TqGePnt2d& second,
                          const DimensionChainTail& tail, int mode);
};

}  // namespace QK2Command
