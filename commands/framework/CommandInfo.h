#pragma once

#include <memory>

namespace QK2Command {

class CommandBase;

// The class record of a command class: creating from it gives a default-
// constructed command.
struct CommandClass {
    const char* className;
    std::unique_ptr<CommandBase> (*create)();
};

// One command of the registry: the id menus, toolbars and accelerators send,
// the identifier ("Talwick.<group>.<name>", compared case-sensitively), the
// string id of its display name and its class.
struct CommandInfo {
    unsigned commandId;
    const char* identifier;
    unsigned nameStringId;
    const CommandClass* commandClass;
};

// The registry's 162 entries in their order, then a terminator (command id 0,
// empty identifier, no class).
const CommandInfo* GetCommandInfoTable();
constexpr int kCommandInfoCount = 162;

}  // namespace QK2Command
