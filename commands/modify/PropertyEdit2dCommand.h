#pragma once

#include "commands/framework/CommandBase.h"

#include <cstdint>

namespace QK2Command {

// Takes a point, length or angle for the property bar's selected row from
// the view (picked, or measured with a modifier) and hands it to the bar,
// which applies it to every shown target that has the row. The selection
// the bar shows stays; the command ends after one value.
class PropertyEdit2dCommand : public CommandBase {
public:
    PropertyEdit2dCommand();

    // The property id of the row being set; 0xFFFF before the start.
    std::uint16_t GetPropertyId() const { return m_propertyId; }

protected:
    void CreateParameters() override;
    // Refuses the start without a selected row in the property bar.
    bool OnBegin() override;
    // 2 without a value yet, 4 when the bar refused it, 0 once applied.
    int Execute(int parameterIndex) override;

private:
    std::uint16_t m_propertyId = 0xFFFF;
};

}  // namespace QK2Command
