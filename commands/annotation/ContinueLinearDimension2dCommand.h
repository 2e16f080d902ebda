#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

class DimensionChain;
struct DimensionChainTail;

// Places a chain of linear dimensions: the first between two points at a
// position, then one more for each further point. Continued chains measure
// from the end of the previous dimension on one dimension line; baseline
// chains measure every dimension from the first point, each line one
// spacing farther out; progressive chains measure from the first point on
// one line, the origin marked. One class serves the automatic, horizontal,
// vertical and parallel forms of each and branches on its identifier. The
// chain starts from two points and a position, or from a picked dimension:
// it then goes on from the picked dimension's end nearest the pick, on its
// dimension line, and only the further dimensions are added.
class ContinueLinearDimension2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFirstPoint = 0,
        kSecondPoint = 1,
        kProgressiveText = 2,
        kPosition = 3,
        kSpacing = 4,
        kFurtherPoints = 5,
        // The road that continues an existing dimension in place of the
        // first two points and the position.
        kPickedDimension = 6,
    };

    // Always 0: continued, baseline and progressive dimensions build on an
    // earlier dimension, never on a selection.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // Where the chain starts: its two points and, from a picked dimension,
    // the position on that dimension's line and the kind it was made in.
    struct ChainStart {
        TqGePnt2d p1;
        TqGePnt2d p2;
        bool picked = false;
        bool vertical = false;  // a picked dimension's kind, for the automatic forms
        TqGePnt2d position;
    };

    bool IsBaseline() const;
    bool IsProgressive() const;
    bool IsContinued() const;
    bool IsHorizontal() const;
    bool IsVertical() const;
    bool IsParallel() const;
    bool IsAutomatic() const;

    // Mode 0 adds the chain in one undo step, 1 draws it as rubber band, 2
    // only builds it; false when any dimension of it cannot be made.
    bool CreateDimensions(const ChainStart& start, const DimensionChainTail& tail, int mode);
    // The start read from the first rows; live for the preview.
    int ReadStart(bool live, ChainStart& start);
    int ReadPickedStart(bool live, ChainStart& start);
    DimensionChain Chain();
};

}  // namespace QK2Command
