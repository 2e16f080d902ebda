/*
 * Keeps a line width as a pair of table number and free width, which are read, set and passed on
 * together. SetValueFrom transfers just this pair, whereas Copy also takes the table, picker mode
 * and layer number.
 */
#include "commands/framework/LineWidthParameterItem.h"

namespace QK2Command {

bool LineWidthParameterItem::GetLineWidth(std::int16_t& number, double& width) const {
    if (IsEmpty()) {
        return false;
    }
    number = m_number;
    width = m_width;
    return true;
}

// Stores both values as given; the table is not consulted.
bool LineWidthParameterItem::SetLineWidth(std::int16_t number, double width) {
    m_number = number;
    m_width = width;
    SetEmpty(false);
    return true;
}

bool LineWidthParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* item = dynamic_cast<const LineWidthParameterItem*>(&source);
    if (item == nullptr) {
        return false;
    }
    return SetLineWidth(item->m_number, item->m_width);
}

void LineWidthParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* item = dynamic_cast<const LineWidthParameterItem*>(&source)) {
        m_table = item->m_table;
        m_number = item->m_number;
        m_width = item->m_width;
        m_pickerMode = item->m_pickerMode;
        m_layerNumber = item->m_layerNumber;
    }
}

// The widths matter only for number -1: (3, 0.25) equals (3, 0.5), but (-1, 0.25) differs from
// (-1, 0.5). Free widths are compared exactly, without a tolerance.
bool LineWidthParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* item = dynamic_cast<const LineWidthParameterItem*>(&other);
    return item != nullptr && m_number == item->m_number &&
           (m_number != -1 || m_width == item->m_width);
}

}  // namespace QK2Command
