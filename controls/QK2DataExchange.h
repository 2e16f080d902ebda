#pragma once

namespace platform {
class DataExchange;
}
class CQK2DoubleEdit;

// The program's data exchange of doubles with its numeric edits, beside the
// framework's own (platform/DataExchange.h).

// Load: shows value. Save: parses the text when the user changed it (shown
// again as parsed) and gives the edit's value in out; false only for a text
// that is no number.
bool DDX_QK2DoubleEditValue(bool save, CQK2DoubleEdit* edit, double* out, double value);

// Exchanges value with the numeric edit of that id. On save a text that is
// no number, or a value outside min..max (each bound included or not),
// warns and fails the exchange. With allowUnset an empty edit stands for
// the unset marker, which no range check refuses. A control that is no
// numeric edit is exchanged as plain text.
void DDX_QK2Double(platform::DataExchange& dx, int id, double& value, double min, double max,
                   bool minInclusive, bool maxInclusive, bool allowUnset);
