#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class GridSetting;

namespace QK2Command {

// The grid of the active drawing, by identifier: shows or hides it, edits
// every value in the grid setting dialog, or picks its origin or range in
// the view. A pick started from the dialog hands its points back to the
// dialog's command, which opens the dialog again with them; a pick started
// alone stores them in the grid. Every change of the grid is one undo step.
class GridSettingCommand : public CommandBase {
public:
    GridSettingCommand();
    ~GridSettingCommand() override;

    void OnLinkedCommandResult(CommandBase* reporter, const TqGePnt2d* points) override;

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    void OnReset() override;

private:
    bool IsPickIdentifier() const;
    int ExecuteDialog();
    int ExecuteOriginPick();
    int ExecuteRangePick();
    // A copy of the active drawing's grid, changed by edit, as one undo step;
    // false without a document or an active drawing.
    template <typename Edit>
    bool ApplyGridChange(Edit&& edit);
    bool ApplyGridSetting(const GridSetting& setting);

    // The dialog's values while a pick started from it runs.
    std::unique_ptr<GridSetting> m_pending;
    int m_gridWasShown = 0;
};

}  // namespace QK2Command
