#pragma once

#include "commands/framework/CommandBase.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

namespace QK2Command {

// Copies picked features around a centre: each copy turned with its place,
// or kept upright with a base point of the features travelling on the
// circle; set up by two of count, total angle and step angle. The count
// includes the features themselves.
class RotateArrangeCopy2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFeatures = 0,
        kCentre = 1,
        kOrientation = 2,
        kBasePoint = 3,
        kMethod = 4,
        kCount = 5,
        kTotalAngle = 6,
        kStepAngle = 7,
    };
    enum Orientation : int { kTurnCopies = 0, kKeepOrientation = 1 };
    enum Method : int { kCountAndTotal = 0, kCountAndStep = 1, kTotalAndStep = 2 };
    // Degrees (1e-12 radians).
    static constexpr double kAngleTolerance = 5.729577951308232e-11;

    RotateArrangeCopy2dCommand();

    // Points in world coordinates, angles in degrees; the values a method
    // does not use are ignored. 0 with nothing changed for an arrangement
    // that does not fit in a turn, or when an add failed; else 1. One undo
    // operation under a cancellable progress.
    int ArrangeCopy(const std::vector<FeatureLayout>& features, const TqGePnt2d& centre,
                    int orientation, const TqGePnt2d& base, int method, int count,
                    double totalDegrees, double stepDegrees);

    void LoadParameterHistory() override;

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // The rows that the list at parameter index asks for.
    void MatchRowsToChoice(int parameterIndex);
    std::unique_ptr<CommandParameter> MakeRow(int itemId);
};

}  // namespace QK2Command
