#pragma once

#include "commands/modify/CornerCommandBase.h"
#include "core/vivoru/edit/FeatureChamfering.h"

namespace QK2Command {

// Cuts the corner between two lines with a chamfer line: two picked lines or
// polyline segments (near the parts to keep), every corner of picked
// polylines, or the corner at a point. The chamfer type chooses the sizes
// asked for: the chamfer's length, one distance for both lines, two
// distances, or a distance and the angle to the first line. The trim mode is
// the fillet's; each chamfer is one undo step.
class Chamfer2dCommand : public CornerCommandBase {
public:
    enum ItemId : int {
        kFirstLine = 0,
        kSecondLine = 1,
        kTrimMode = 2,
        kChamferType = 3,
        kLength = 4,
        kSecondDistance = 5,
        kAngle = 6,
        kPolylines = 7,
        kCornerPoint = 8,
    };

    enum ChamferType : int {
        kByLength = 0,
        kByEqualDistances = 1,
        kByDistances = 2,
        kByDistanceAndAngle = 3,
    };

    Chamfer2dCommand();

    // 1 when two single point picks each selected a line or polyline; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    bool RunService(const Feature2dBase& first, const TqGePnt2d& pick1, const Feature2dBase& second,
                    const TqGePnt2d& pick2, CornerOutcome& outcome) override;
    bool IsHitEnoughAtCorner() const override { return false; }

private:
    // The rows the chamfer type asks for, and the length row named for it.
    void FitParametersToType(int type);

    FeatureChamfering m_chamfer;
    // The step being run: type, trim mode, the world lengths and the angle.
    int m_type = kByLength;
    int m_trimMode = FeatureFilletting::kTrimBoth;
    double m_length = 0.0;
    double m_secondDistance = 0.0;
    double m_angle = 0.0;
};

}  // namespace QK2Command
