#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <functional>
#include <vector>

class CommandManager;

namespace QK2Command {

// The copying of the array commands: copies of the picked features placed
// step after step inside one undo operation, under a status-bar progress
// the user can cancel. A cancel takes back every copy of the run and leaves
// nothing to redo.
class ArrangeCopyRun {
public:
    // Where step's copies go: the map moves source onto target and turns
    // by degrees about it, all in world coordinates.
    struct Placement {
        TqGePnt2d source;
        TqGePnt2d target;
        double degrees = 0.0;
    };
    using PlacementOf = std::function<Placement(int step)>;

    ArrangeCopyRun(CommandManager& manager, const std::vector<FeatureLayout>& features);

    // Copies for the steps first to last - 1; the progress runs up to total
    // and shows each step as shownNumber(step) of total. 1 when every copy
    // was added, 0 when an add failed (the copies that were added stay).
    int Run(int first, int last, int total, const std::function<int(int step)>& shownNumber,
            const PlacementOf& placementOf);
    bool WasCancelled() const { return m_cancelled; }

private:
    void TakeBackCancelledCopies(bool recorded);

    CommandManager& m_manager;
    const std::vector<FeatureLayout>& m_features;
    bool m_cancelled = false;
};

}  // namespace QK2Command
