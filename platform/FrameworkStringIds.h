#pragma once

// The framework's own message strings; their texts are in the string table.

namespace platform {

constexpr unsigned kIdpFailedToOpenDoc = 61697;
// "Save changes to %1?"
constexpr unsigned kIdpAskToSave = 61699;
constexpr unsigned kIdpFailedToCreateDoc = 61700;
// The data exchange's: a text that is no integer or no number, and a value
// outside its range ("%1" the lower, "%2" the upper bound).
constexpr unsigned kIdpParseInt = 61712;
constexpr unsigned kIdpParseReal = 61713;
constexpr unsigned kIdpParseIntRange = 61714;
constexpr unsigned kIdpParseRealRange = 61715;
// A text longer than its field takes ("%1" the most characters), and a
// text that is no unsigned whole number.
constexpr unsigned kIdpParseStringSize = 61716;
constexpr unsigned kIdpParseUInt = 61719;
// The program's own: "This command is not available yet."
constexpr unsigned kIdsNotAvailableYet = 49003;
// The same, naming the command or dialog ("%1").
constexpr unsigned kIdsNamedNotAvailableYet = 49000;

// The window list: its title, the list's label and its buttons.
constexpr unsigned kIdsWindowListTitle = 49152;
constexpr unsigned kIdsWindowListLabel = 49153;
constexpr unsigned kIdsWindowListActivate = 49154;
constexpr unsigned kIdsWindowListSave = 49155;
constexpr unsigned kIdsWindowListCloseWindows = 49156;
constexpr unsigned kIdsWindowListOk = 49157;

}  // namespace platform
