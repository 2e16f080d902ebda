#pragma once

#include "commands/framework/DoubleParameterItem.h"

namespace QK2Command {

// An angle in degrees, stored as typed or measured, never converted.
class AngleParameterItem : public DoubleParameterItem {
public:
    AngleParameterItem();

    // In the program-wide angle format and angle precision.
    QString GetUnitValueText() const;
};

}  // namespace QK2Command
