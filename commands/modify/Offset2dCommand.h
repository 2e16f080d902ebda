#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Feature2dBase;

namespace QK2Command {

// Copies a picked curve square to itself, at a typed distance toward a side
// point or through a point, into the active drawing with the current
// attributes; each offset is one undo step. The distance stays for the next
// curve; the command ends after one offset when the curve came preselected.
class Offset2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kCurve = 0,
        kDistance = 1,
        kThroughPoint = 2,
        kSidePoint = 3,
    };

    Offset2dCommand();

    // 1 when one single point pick selected a curve; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // The offset of the picked curve in the active layout's coordinates;
    // live fills the missing side or through point with the cursor. Null
    // (with result set) when it cannot be made.
    std::unique_ptr<Feature2dBase> MakeOffset(bool live, int& result) const;
};

}  // namespace QK2Command
