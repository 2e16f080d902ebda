#pragma once

#include "commands/framework/CommandBase.h"

class Draw2dView;

namespace QK2Command {

// Lets the user span the rectangle of the active drawing that printing uses;
// once stored, the page setup opens again.
class PrintRangeSettingCommand : public CommandBase {
public:
    // The framework's page-setup command, posted after the range is stored.
    static constexpr unsigned kIdPageSetup = 57605;

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    void OnReset() override;

private:
    enum ItemId : int {
        kFirstCorner = 0,
        kSecondCorner = 1,
    };

    // The view whose print range is shown while the command runs.
    Draw2dView* m_view = nullptr;
};

}  // namespace QK2Command
