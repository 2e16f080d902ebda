/*
 * Sets up a length item with its history switched on and formats its value as text, which stays
 * empty for an empty item.
 */
#include "commands/framework/LengthParameterItem.h"

#include "commands/framework/NumericTextConversion.h"

namespace QK2Command {

LengthParameterItem::LengthParameterItem() : DoubleParameterItem(kItemLength) {
    SetHistoryEnabled(true);
}

QString LengthParameterItem::GetUnitValueText() const {
    QString text;
    if (!IsEmpty()) {
        FormatDoubleText(GetValue(), text, -1, -1, -1);
    }
    return text;
}

}  // namespace QK2Command
