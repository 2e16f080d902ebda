#pragma once

#include "commands/framework/CommandBase.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

namespace QK2Command {

// Copies picked features onto the cells of a grid of columns by rows whose
// axes may be turned; the copies keep their orientation. The cell (0, 0) is
// the features themselves. A spacing is asked only along an axis with more
// than one cell.
class RectangleArrangeCopy2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFeatures = 0,
        kColumns = 1,
        kRows = 2,
        kAngle = 3,
        kColumnSpacing = 4,
        kRowSpacing = 5,
    };
    static constexpr int kMaxCount = 32767;

    RectangleArrangeCopy2dCommand();

    // One undo operation under a cancellable progress; 1 when every copy
    // was added, 0 when an add failed. A cancel leaves the drawing as it was.
    int ArrangeCopy(const std::vector<FeatureLayout>& features, int columns, int rows,
                    double degrees, double columnSpacing, double rowSpacing);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // Makes the spacing row of an axis appear or go with its count; true
    // when a row was added, so its value is still to come.
    bool MatchSpacingRow(int itemId, bool wanted);
    void AddSpacingRow(int itemId);
};

}  // namespace QK2Command
