#pragma once

#include "commands/framework/TableNumberParameterItem.h"

class ColorFeatureTable;

namespace QK2Command {

// A colour number of the document's colour table.
class ColorParameterItem : public TableNumberParameterItem<ColorFeatureTable, kItemColor> {
public:
    bool GetColorNo(std::int16_t& number) const { return GetNumber(number); }
    bool SetColorNo(std::int16_t number) { return SetNumber(number); }
};

}  // namespace QK2Command
