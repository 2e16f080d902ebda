#pragma once

#include "commands/framework/CommandBase.h"

namespace QK2Command {

// Extends or shortens open curves to a boundary.
class Adjust2dCommand : public CommandBase {
public:
    // 1 when there are selection groups, every one picked by point, line or
    // polyline, and all their features are lines, polylines, arcs or elliptic
    // arcs; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    bool OnBegin() override;
};

}  // namespace QK2Command
