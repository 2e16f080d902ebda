#pragma once

// The precision lists of unit formats that the setting pages and the
// program's dialogs share: entry p of a list is precision p, so a combo's
// index is the number of decimals (or the fraction's power of two) it
// stands for.

class QComboBox;
class QString;

// The nine samples of the length unit format (a LengthUnitFormatType) for
// the precisions 0 to 8, keeping the selected index; format -1, or one the
// program does not know, leaves the combo empty with nothing selected.
// The index left selected, -1 for none.
int FillLengthPrecisionComboBox(int lengthUnitFormat, QComboBox* combo);

// The angle 0 written in the angle unit format (an AngleUnitFormatType)
// with the suffix, for the precisions 0 to 8 (0 to 6 for degrees, minutes
// and seconds), decimal degrees followed by the degree sign; the selected
// index is kept, at most the last entry. Format -1, or one the program
// does not know, leaves the combo empty. The index left selected, -1 for
// none.
int FillAnglePrecisionComboBox(int angleUnitFormat, QComboBox* combo, const QString& suffix);
