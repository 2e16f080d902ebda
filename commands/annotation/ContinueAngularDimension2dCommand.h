#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

class DimensionChain;
struct DimensionChainTail;

// Places a chain of angular or arc-length dimensions around one centre: the
// first between two points, then one more for each further point; continued
// from the end of the previous dimension, all from the first ray on growing
// radii (baseline), or all from the first ray on one radius with the origin
// marked (progressive). One class serves the six identifiers. The chain
// starts from a centre and two points, or from a picked dimension of its
// kind: it then goes on from that dimension's end nearest the pick, on its
// radius, and only the further dimensions are added.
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
        // The road that continues an existing dimension in place of the
        // centre, the two points and the position.
        kPickedDimension = 7,
    };

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // Where the chain starts; from a picked dimension, with a position on
    // its radius (or, for arc lengths, its dimension line).
    struct ChainStart {
        TqGePnt2d centre;
        TqGePnt2d first;
        TqGePnt2d second;
        bool picked = false;
        TqGePnt2d position;
        // Whether the dimensions run clockwise: each is made from its end
        // to its start, so that a chain goes on outward from the picked
        // dimension's start as it does from its end.
        bool clockwise = false;
    };

    bool IsArc() const;
    bool IsBaseline() const;
    bool IsProgressive() const;
    DimensionChain Chain();

    // Mode 0 adds the chain in one undo step, 1 draws it as rubber band, 2
    // only builds it; false when any dimension of it cannot be made.
    bool CreateDimensions(const ChainStart& start, const DimensionChainTail& tail, int mode);
    // The start read from the first rows; live for the preview.
    int ReadStart(bool live, ChainStart& start);
    int ReadPickedStart(bool live, ChainStart& start);
};

}  // namespace QK2Command
