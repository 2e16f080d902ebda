#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <vector>

class QColor;
class QPainter;
class QTransform;
class TextSetting;

// The block a text takes and the outlines of its glyphs, in the text's own
// frame: drawing units, y up, the block's lower-left corner at the origin
// and the writing direction along +x (horizontal) or down the columns from
// the right (vertical). The font is measured at a fixed pixel size and
// scaled, so nothing depends on a screen; without a font database (no
// QGuiApplication) every character is taken as a square cell and no glyph
// outline exists.
//
// A character cell is the height tall (ascent + descent of the font scaled
// to it); the width factor stretches the writing direction, the character
// spacing follows every character but the last of a line, the line spacing
// lies between lines (columns), and the slant leans glyphs about each cell's
// bottom.
class TextLayout {
public:
    VIVORU_API TextLayout(const QString& text, const TextSetting& setting);

    // The block alone, as GetWidth and GetHeight of the layout give it,
    // without laying out the glyphs.
    struct Extent {
        double width = 0.0;
        double height = 0.0;
    };
    VIVORU_API static Extent Measure(const QString& text, const TextSetting& setting);

    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // Filled, winding rule; empty for an empty text or without fonts.
    QPainterPath BuildPath() const;
    // The same glyphs drawn as text (a PDF keeps them as text with their
    // font), the underline and strike-out filled; textToDevice maps the
    // text's frame to the painter's device. Nothing without fonts.
    void Draw(QPainter& painter, const QTransform& textToDevice, const QColor& color) const;

    // Lines split at "\r\n", "\n" or "\r"; an empty text is one empty line.
    VIVORU_API static QStringList SplitLines(const QString& text);

    // What share of a character cell (the text height) the setting's font
    // gives its capital letters (base line to cap line) and its descent
    // (cell bottom to base line). Formats that give texts by their capital
    // height (DXF) convert with these. Without fonts, estimates.
    struct FontShares {
        double capital = 0.7;
        double descent = 0.2;
    };
    VIVORU_API static FontShares GetFontShares(const TextSetting& setting);

private:
    struct Glyph {
        QString text;
        double x = 0.0;         // left of the glyph's advance
        double baseline = 0.0;  // y of the baseline
        double cellBottom = 0.0;
    };
    struct Line {
        std::vector<Glyph> glyphs;
        double start = 0.0;     // x (horizontal) or top y (vertical) of the line
        double length = 0.0;    // along the writing direction
        double position = 0.0;  // baseline y (horizontal) or column left x (vertical)
    };

    QTransform GlyphPlace(const Glyph& glyph) const;
    // The underlines and strike-outs, filled.
    QPainterPath BuildLinesPath() const;

    QString m_family;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    bool m_vertical = false;
    bool m_haveFonts = false;
    double m_cellHeight = 0.0;
    double m_scaleX = 1.0;  // drawing units per reference pixel, across and along
    double m_scaleY = 1.0;
    double m_slant = 0.0;  // tan of the slant angle
    double m_underlinePos = 0.0;
    double m_strikeOutPos = 0.0;
    double m_lineThickness = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
    std::vector<Line> m_lines;
};

// Sizes equal within a relative tolerance (of at least 1 in absolute terms),
// so that scaling there and back compares equal.
bool IsNearSize(double a, double b, double tolerance);
// Two text settings equal but for sizes within IsNearSize.
bool IsTextSettingNear(const TextSetting& a, const TextSetting& b, double tolerance);
