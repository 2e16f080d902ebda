#pragma once

#include "commands/framework/CommandBase.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

class Draw2dDocument;
class Draw2dView;

namespace QK2Command {

// Cuts the curves an axis-parallel window crosses at its border and moves
// ("MoveCut") or copies ("CopyCut") what lies inside from a base point to a
// target, scaled and turned on the way. Only curves take part: lines,
// polylines, circles, arcs, ellipses, elliptic arcs and B-splines.
class MoveCut2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFirstCorner = 0,
        kSecondCorner = 1,
        kBasePoint = 3,
        kScale = 4,
        kAngle = 5,
        kTargetPoint = 6,
    };

    // Features cut or moved whole; 0 for no picked objects. Window, base and
    // target in world coordinates; one undo operation.
    int MoveCutFeatures(Draw2dDocument& document, const Draw2dView* view,
                        const std::vector<FeatureLayout>& picked, const TqArrayOfGePnt2d& window,
                        const TqGePnt2d& base, double sx, double sy, double degrees,
                        const TqGePnt2d& target);
    int CopyCutFeatures(Draw2dDocument& document, const Draw2dView* view,
                        const std::vector<FeatureLayout>& picked, const TqArrayOfGePnt2d& window,
                        const TqGePnt2d& base, double sx, double sy, double degrees,
                        const TqGePnt2d& target);

protected:
    void CreateParameters() override;
    bool ValidateItem(int parameterIndex, const ParameterItemBase& item) override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    bool IsCopy() const;
    // The window of the two corners in world coordinates; false until both
    // are given.
    bool GetWorldWindow(TqArrayOfGePnt2d& window) const;
    std::vector<FeatureLayout> PickInWindow(const TqArrayOfGePnt2d& window, bool forExecute) const;
    void PrepareDrag();
    int CutFeatures(Draw2dDocument& document, const Draw2dView* view,
                    const std::vector<FeatureLayout>& picked, const TqArrayOfGePnt2d& window,
                    const TqGePnt2d& base, double sx, double sy, double degrees,
                    const TqGePnt2d& target, bool copy);
};

}  // namespace QK2Command
