#pragma once

#include "core/tqge/TqGePnt2d.h"

namespace QK2Command {

// What a measure command shows in the measure result dialog: the values of
// one kind of measurement, in the unit format and with the number of
// decimals they are to be shown in. The dialog works on these numbers
// alone and never touches the document.
struct MeasureResult {
    enum Mode : int {
        kCoordinates = 0,
        kLength = 1,
        kAngle = 2,
        kArea = 3,
    };

    int mode = kCoordinates;
    // Coordinates: the point in the local coordinates of the active drawing
    // and layout, and the same point measured from the drawing's user
    // origin.
    TqGePnt2d point1;
    TqGePnt2d point2;
    double length = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    // Degrees.
    double angle = 0.0;
    double area = 0.0;
    // The document's LengthUnitFormatType for coordinates, lengths and
    // areas, its AngleUnitFormatType for angles.
    int lengthUnitFormat = 0;
    int angleUnitFormat = 0;
    // The document's distance precision, or its angle precision for an
    // angle: the precision the dialog starts with unless the user chose
    // another for this kind before.
    int precision = 2;
};

}  // namespace QK2Command
