#pragma once

#include "commands/modify/MeasureCommandBase.h"

namespace QK2Command {

// Shows the coordinates of a picked point in the measure result dialog: in
// the local coordinates of the active drawing and, while the drawing's user
// origin lies away from its origin, also measured from the user origin. It
// stays for the next point and never changes the document.
class MeasureCoordinates2dCommand : public MeasureCommandBase {
public:
    enum ItemId : int { kPoint = 0 };

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;
};

}  // namespace QK2Command
