#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"

#include <QByteArray>
#include <QString>

// The texts of an SXF file: Shift-JIS (code page 932) as the exchange rules
// ask, or UTF-8 where a file is valid UTF-8 throughout.
class DADURERUZ_API SxfTextCodec {
public:
    // Chooses UTF-8 when the whole file decodes as UTF-8 and holds a byte
    // above 0x7F; else Shift-JIS.
    static SxfTextCodec ForFile(const QByteArray& data);
    explicit SxfTextCodec(bool utf8) : m_utf8(utf8) {}

    bool IsUtf8() const { return m_utf8; }
    // Bytes that do not decode become U+FFFD.
    QString Decode(const QByteArray& bytes) const;
    static QString DecodeShiftJis(const QByteArray& bytes);
    // Letters Shift-JIS lacks become '?'.
    static QByteArray EncodeShiftJis(const QString& text);

private:
    bool m_utf8 = false;
};
