#pragma once

#include <QString>

namespace platform {
class DataExchange;
}
class CQK2DoubleEdit;

// The program's data exchange of numbers with its numeric edits and of
// texts with combos, beside the framework's own (platform/DataExchange.h).
// Pages that edit several features at once pass allowUnset: an empty field
// then stands for the unset marker (leave the value as it is), which no
// range check refuses.

// Unset markers.
inline constexpr unsigned kQK2UnsetUInt = 0xFFFFFFFFu;
// A backslash and the letter n.
inline const QString kQK2UnsetComboString = QStringLiteral("\\n");

// Load: shows value. Save: parses the text when the user changed it (shown
// again as parsed) and gives the edit's value in out; false only for a text
// that is no number.
bool DDX_QK2DoubleEditValue(bool save, CQK2DoubleEdit* edit, double* out, double value);

// Exchange value with the numeric edit of that id. On save a text that is
// no number, or a value outside min..max (each bound included or not),
// warns and fails the exchange, which puts the focus back on the edit. A
// control that is no numeric edit is exchanged as plain text.
void DDX_QK2Double(platform::DataExchange& dx, int id, double& value, double min, double max,
                   bool minInclusive, bool maxInclusive, bool allowUnset);
void DDX_QK2Float(platform::DataExchange& dx, int id, float& value, float min, float max,
                  bool minInclusive, bool maxInclusive, bool allowUnset);
// Both bounds included; a typed fraction is cut toward zero.
void DDX_QK2UInt(platform::DataExchange& dx, int id, unsigned& value, unsigned min, unsigned max,
                 bool allowUnset);

// A combo's text: load chooses the first item starting with value, or shows
// value as typed; save reads the shown text. With allowUnset and no value
// present the unset marker stands for an empty text. Texts are held to
// maxChars characters.
void DDX_QK2ComboString(platform::DataExchange& dx, int id, QString& value, int maxChars,
                        bool allowUnset, bool valuePresent);
