/*
 * Switches on history for angle items and formats a filled item's value as angle text; an empty
 * item yields an empty string.
 */
#include "commands/framework/AngleParameterItem.h"

#include "commands/framework/NumericTextConversion.h"

namespace QK2Command {

AngleParameterItem::AngleParameterItem() : DoubleParameterItem(kItemAngle) {
    SetHistoryEnabled(true);
}

QString AngleParameterItem::GetUnitValueText() const {
    QString text;
    if (!IsEmpty()) {
        FormatAngleText(GetValue(), text, -1, -1, QString(), -1);
    }
    return text;
}

}  // namespace QK2Command
