#pragma once

#include "commands/framework/TableNumberParameterItem.h"

class LineTypeFeatureTable;

namespace QK2Command {

// A line type number of the document's line type table.
class LineTypeParameterItem : public TableNumberParameterItem<LineTypeFeatureTable, kItemLineType> {
public:
    bool GetLineTypeNo(std::int16_t& number) const { return GetNumber(number); }
    // The colour item's reader, which the property adapters use for both.
    bool GetColorNo(std::int16_t& number) const { return GetNumber(number); }
    bool SetLineTypeNo(std::int16_t number) { return SetNumber(number); }
};

}  // namespace QK2Command
