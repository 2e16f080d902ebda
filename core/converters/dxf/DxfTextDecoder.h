#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// Turns the text bytes of a DXF file into strings: files of AutoCAD 2007 and
// later are UTF-8, older ones use the ANSI code page their header names
// ($DWGCODEPAGE, "ANSI_932" for Shift-JIS). The \U+XXXX and \M+nXXXX escapes
// are decoded; multi-line text formatting and the %% specials are turned
// into plain text by the static helpers.
class DxfTextDecoder {
public:
    // acadVersion: "$ACADVER" ("AC1021"); codePage: "$DWGCODEPAGE".
    DxfTextDecoder(const QByteArray& acadVersion, const QByteArray& codePage);
    ~DxfTextDecoder();
    DxfTextDecoder(const DxfTextDecoder&) = delete;
    DxfTextDecoder& operator=(const DxfTextDecoder&) = delete;

    bool IsUtf8() const { return m_utf8; }
    // Undecodable bytes become U+FFFD.
    QString Decode(const std::string& bytes) const;

    // Formatting codes dropped, \P (and column breaks) as line breaks,
    // stacked fractions as "a/b".
    static QString StripMText(const QString& text);
    // %%d, %%p, %%c, %%nnn as their characters; %%u, %%o, %%k dropped.
    static QString ReplaceSpecials(const QString& text);

private:
    // The bytes in the iconv code page name (e.g. "CP932").
    static QString DecodeCodePage(const QByteArray& bytes, const char* codePage);
    static QString DecodeEscapes(const QString& text);

    bool m_utf8 = false;
    QByteArray m_codePage;
};
