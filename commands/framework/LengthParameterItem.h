#pragma once

#include "commands/framework/DoubleParameterItem.h"

namespace QK2Command {

// A length in drawing units; typed lengths are remembered in the history.
class LengthParameterItem : public DoubleParameterItem {
public:
    LengthParameterItem();

    // Always in the program-wide length format; the item's own format is
    // not used here.
    QString GetUnitValueText() const;
};

}  // namespace QK2Command
