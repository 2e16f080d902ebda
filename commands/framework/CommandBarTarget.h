#pragma once

namespace QK2Command {

class CommandBase;
class CommandParameter;
class ParameterItemBase;
class ParameterModifierBase;

// What the command manager shows of the running command in the command bar:
// one row per parameter of the active command and, while a modifier works,
// its rows below the parameter it feeds. The manager calls these whenever a
// command starts, ends, is suspended or resumed, or a parameter changes; the
// bar keeps copies of what it is given. Row operations answer 0 when the row
// does not exist, else 1 (or the list's answer where said).
class CommandBarTarget {
public:
    virtual ~CommandBarTarget() = default;

    // Every row goes; the command's name heads the recent-command list, one
    // row per parameter follows and the current parameter's row is selected.
    virtual int SetCommand(const CommandBase* command) = 0;
    // No command: no rows, no selection in the recent-command list.
    virtual int ClearCommand() = 0;
    // Appends the row of a new last parameter.
    virtual int AddParameter(const CommandParameter* parameter) = 0;
    // The row of the parameter inserted before parameter index; index equal
    // to the number of parameter rows appends; 0 for a negative or larger
    // index.
    virtual int InsertParameter(int index, const CommandParameter* parameter) = 0;
    virtual int RemoveParameter(int index) = 0;
    // The row rebuilt from the parameter (value and alternatives); repainted
    // with redraw.
    virtual int UpdateParameter(int index, const CommandParameter* parameter, bool redraw) = 0;
    // The row shows the parameter's value cleared.
    virtual int ClearParameterValue(int index) = 0;
    // The row is scrolled into view, selected and focused.
    virtual int SelectParameter(int index) = 0;
    // The modifier's rows below the row of parameter index, replacing any
    // shown; its current item's row selected.
    virtual int ShowModifier(int index, const ParameterModifierBase* modifier) = 0;
    // The row of modifier item index shows a copy of the item.
    virtual int UpdateModifierParameter(int index, const ParameterItemBase* item, bool redraw) = 0;
    virtual int SelectModifierParameter(int index) = 0;
    // The rows of the innermost modifier shown go.
    virtual int RemoveLastModifier() = 0;
    // Every modifier row goes; the parameter rows stay.
    virtual int RemoveAllModifiers() = 0;
};

}  // namespace QK2Command
