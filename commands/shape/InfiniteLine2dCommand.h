#pragma once

#include "commands/framework/CommandBase.h"

class TqGeDir2d;

namespace QK2Command {

// Draws construction lines without ends: an infinite line through two
// points, or a semi-infinite one from the first point through the second;
// one class for both identifiers, which branches on its identifier.
class InfiniteLine2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kPoint = 0,
        kDirectionPoint = 1,
    };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // The line through point along direction, with the current attributes,
    // drawn as preview or added in an undo operation of its own; false when
    // the line takes neither or the document refuses it.
    bool CreateLine(const TqGePnt2d& point, const TqGeDir2d& direction, bool semiInfinite,
                    bool previewOnly);
    bool IsSemiInfinite() const;
};

}  // namespace QK2Command
