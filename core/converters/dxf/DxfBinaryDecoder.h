#pragma once

#include <QByteArray>

// Binary DXF holds the same group pairs as the text form, each as a code
// (one byte, or 255 and two more, up to R12; two bytes after) and a value
// whose form the code's range gives: text ends in a zero byte, reals are
// eight bytes, integers two, four or eight, flags one, and binary chunks a
// length byte and their bytes. All little-endian.
namespace dxfbinary {

bool IsBinaryDxf(const QByteArray& data);

// The groups as DXF text, each value on a line of its own (line breaks in
// a text become spaces, binary chunks hexadecimal). A value cut off by the
// end of the data, or a code out of range, ends the groups there; what
// came before is kept, so the text reader can recover what it can.
QByteArray ToText(const QByteArray& data);

}  // namespace dxfbinary
