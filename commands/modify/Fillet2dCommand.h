#pragma once

#include "commands/modify/CornerCommandBase.h"
#include "core/vivoru/edit/FeatureFilletting.h"

namespace QK2Command {

// Rounds the corner between two curves with an arc of a typed radius: two
// picked curves (near the parts to keep), every corner of picked polylines,
// or the corner at a point (two lines ending there, or a polyline's corner).
// The trim mode chooses which curves are trimmed to the arc; the arc takes
// the properties both curves share. Each fillet is one undo step, a picked
// polyline becoming its segment lines in it.
class Fillet2dCommand : public CornerCommandBase {
public:
    enum ItemId : int {
        kFirstCurve = 0,
        kSecondCurve = 1,
        kRadius = 2,
        kTrimMode = 3,
        kPolylines = 4,
        kCornerPoint = 5,
    };

    Fillet2dCommand();

    // 1 when two single point picks each selected a curve; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    bool RunService(const Feature2dBase& first, const TqGePnt2d& pick1, const Feature2dBase& second,
                    const TqGePnt2d& pick2, CornerOutcome& outcome) override;
    bool IsHitEnoughAtCorner() const override { return true; }

private:
    FeatureFilletting m_fillet;
    // The world radius and trim mode of the step being run.
    double m_radius = 0.0;
    int m_trimMode = FeatureFilletting::kTrimBoth;
};

}  // namespace QK2Command
