#pragma once

namespace platform {

// Whether the toolbars are being customised (the UI kit's customise mode).
// While they are, a click on a toolbar button does not run its command and
// the toolbar list is not offered. Each open customisation holds a Scope.
class ToolBarCustomizeMode {
public:
    static bool IsOn();

    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace platform
