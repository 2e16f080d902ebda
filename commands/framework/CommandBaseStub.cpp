// Temporary stand-in until CommandBase.cpp arrives: the simplest definitions
// of the base's out-of-line members, so the command classes link.
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/ParameterModifierBase.h"
#include "core/vivoru/tools/Drag.h"
#include "core/vivoru/tools/Rubberband.h"

namespace QK2Command {

CommandBase::CommandBase() = default;
// Defined here, where ParameterModifierBase is a complete type, because destroying the owning
// pointer m_modifier needs its full definition.
CommandBase::~CommandBase() = default;
void CommandBase::OnLinkedCommandResult(CommandBase*, const TqGePnt2d*) {}
bool CommandBase::TakePreselection(Draw2dDocument*) {
    return false;
}
// Returns false without writing the point, so callers must test the result before they use it.
bool CommandBase::GetBasePoint(int, TqGePnt2d&) const {
    return false;
}
void CommandBase::OnDocumentChanging(Draw2dDocument*) {}
void CommandBase::OnDocumentNotify(const NotifyInfoBase*) {}
void CommandBase::OnViewChanged() {}
bool CommandBase::GetItemPoint(const ParameterItemBase*, TqGePnt2d&, int) const {
    return false;
}
void CommandBase::LoadParameterHistory() {}
void CommandBase::SaveParameterHistory() {}
// Ends the command at once, whatever argument it gets; a derived class has to override this to do
// any work.
int CommandBase::Execute(int) {
    return kExecuteEnd;
}
// Gives -1, the value this class uses elsewhere for no index.
int CommandBase::OnAfterExecute() {
    return -1;
}
void CommandBase::OnActiveDrawingChanged(DrawingFeatureBase*, PartDrawingLayout*) {}
bool CommandBase::ReportNotAvailable() const {
    return false;
}

}  // namespace QK2Command
