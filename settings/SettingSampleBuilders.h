#pragma once

#include <QString>

#include <cstdint>

class Feature2dList;
class TextSetting;
class TqGePnt2d;

// Small sample drawings for the preview panes of the setting pages, built in
// model units into a list the caller owns. Angles are degrees. The
// annotations (dimensions, guide lines, markers) use colour number 4.

// Dots, ticks and small marks: arrow types whose samples are drawn smaller
// and closer, as they need no room for a head.
bool IsSmallSampleArrow(int arrowType);

// A linear dimension of the given length centred on centre along angle,
// its measured points the larger extension below the dimension line, each
// projection line as long as its extension. An outside length above 0 puts
// the arrows outside. A non-empty text is put before the value, at the given
// vertical position.
void BuildLinearDimensionSample(Feature2dList& list, const TqGePnt2d& centre, double length,
                                double angle, double outsideLength, double extension1,
                                double extension2, const QString& preAdditionText,
                                int textVerticalPosition);

// An angular dimension at vertex from the leg through legPoint over angle.
// Its projection lines run projectionLength back from the arc toward the
// vertex; when that reaches the vertex, two guide lines along the legs are
// drawn instead. markVertex adds a point marker at the vertex.
void BuildAngularDimensionSample(Feature2dList& list, const TqGePnt2d& vertex,
                                 const TqGePnt2d& legPoint, double angle, int arrowType1,
                                 int arrowType2, double projectionLength, bool markVertex);

// A lead from start, length long along angle, with the arrow type and size.
void BuildLeadSample(Feature2dList& list, int arrowType, const TqGePnt2d& start, double length,
                     double angle, double size, std::int16_t colorNo);

// A lead ending at the origin in the arrow, and a dimension of the arrow's size.
void BuildArrowSample(Feature2dList& list, int arrowType, std::int16_t colorNo);

// The text value that BuildTextSample annotates.
enum TextSampleItem : int {
    kTextSampleNone = 0,
    kTextSampleHeight = 1,
    kTextSampleWidthFactor = 2,
    kTextSampleSlant = 3,
    kTextSampleBasePoint = 4,
    kTextSampleCharSpacing = 5,
    kTextSampleLineSpacing = 6,
};

// A sample text written with setting and an annotation of item. For every
// item but kTextSampleNone the text's block is put on the box from the
// origin, and setting is changed so that the item shows plainly (pass a
// copy); kTextSampleNone writes the text at position, turned by angle. A
// non-empty overrideText replaces the sample string; outline frames the
// block. Returns the text's width.
double BuildTextSample(Feature2dList& list, TextSetting& setting, const TqGePnt2d& position,
                       double angle, int item, const QString& overrideText, bool outline);
