#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Places instances of a component definition of the manager's component
// document (the one the component panel shows) with a layer choice, x and y
// scale, angle and placement point, copying the definition into the target
// document on first use and asking for attribute values when the definition
// says so. Repeats after each placement.
class DrawComponent2dCommand : public CommandBase {
public:
    DrawComponent2dCommand() = default;

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    Draw2dDocument* GetSourceDocument() const;
    // The panel was opened by this command and closes after the placement.
    bool m_panelShown = false;
};

}  // namespace QK2Command
