#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Sets the user origin of the active drawing to a picked or typed point, one
// undo step each; coordinates shown and typed are measured from it. It
// repeats until the user ends it.
class UserOrigin2dCommand : public CommandBase {
public:
    enum ItemId : int { kOrigin = 0 };

    // The active drawing's user origin moves to point (its local
    // coordinates); 0 without a document or an active drawing. The flag has
    // no effect.
    virtual int SetUserOrigin(const TqGePnt2d& point, int flag);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
