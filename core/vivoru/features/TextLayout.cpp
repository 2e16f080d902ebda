#include "core/vivoru/features/TextLayout.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/settings/TextSetting.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Fonts are measured at this pixel size and scaled: large enough that
// rounded advances do not show.
constexpr int kReferencePixels = 100;
// Without fonts: the ascent's share of a cell (FontShares holds the
// capital's and the descent's to match).
constexpr double kEstimatedAscent = 0.8;

QFont MakeFont(const QString& family, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(kReferencePixels);
    // Outlines for every family, so bitmap fonts draw too.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::ForceOutline));
    font.setBold(bold);
    font.setItalic(italic);
    // Characters are placed one by one (the character spacing applies
    // between them), so pair kerning would not be applied anyway.
    font.setKerning(false);
    return font;
}

bool HaveFonts() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The characters of a line, a surrogate pair kept together.
QStringList SplitCharacters(const QString& line) {
    QStringList characters;
    characters.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            characters.append(line.mid(i, 2));
            ++i;
        } else {
            characters.append(QString(line[i]));
        }
    }
    return characters;
}

// What a layout needs of a font, measured once per thread: an import or a
// redraw lays out a great many texts in a few fonts, and shaping each
// character anew is most of a layout's cost. Characters are measured one
// by one, so an advance cached per character is the advance measured.
// Plain numbers only, so nothing of Qt's font engine outlives the
// application in a thread's store.
struct MeasuredFont {
    double ascent = 0.0;
    double descent = 0.0;
    double underlinePos = 0.0;
    double strikeOutPos = 0.0;
    double lineWidth = 0.0;
    QHash<QString, double> advances;
};

// Bounds a thread's store of advances (a text in many scripts).
constexpr qsizetype kMaxCachedAdvances = 1 << 16;

MeasuredFont& MeasuredFontOf(const QFont& font, const QString& key) {
    thread_local QHash<QString, MeasuredFont> fonts;
    const auto found = fonts.find(key);
    if (found != fonts.end()) {
        return found.value();
    }
    const QFontMetricsF metrics(font);
    MeasuredFont measured;
    measured.ascent = metrics.ascent();
    measured.descent = metrics.descent();
    measured.underlinePos = metrics.underlinePos();
    measured.strikeOutPos = metrics.strikeOutPos();
    measured.lineWidth = metrics.lineWidth();
    return fonts.insert(key, measured).value();
}

double AdvanceOf(MeasuredFont& measured, const QFont& font, const QString& character) {
    const auto found = measured.advances.constFind(character);
    if (found != measured.advances.constEnd()) {
        return found.value();
    }
    if (measured.advances.size() >= kMaxCachedAdvances) {
        measured.advances.clear();
    }
    const double advance = QFontMetricsF(font).horizontalAdvance(character);
    measured.advances.insert(character, advance);
    return advance;
}

}  // namespace

bool IsNearSize(double a, double b, double tolerance) {
    return a == b || std::fabs(a - b) <= tolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool IsTextSettingNear(const TextSetting& a, const TextSetting& b, double tolerance) {
    // Sizes within a relative tolerance, so that scaling there and back
    // compares equal; everything else exactly.
    TextSetting sizesOfA = b;
    if (IsNearSize(a.GetTextHeight(), b.GetTextHeight(), tolerance)) {
        sizesOfA.SetTextHeight(a.GetTextHeight());
    }
    if (IsNearSize(a.GetWidthFactor(), b.GetWidthFactor(), tolerance)) {
        sizesOfA.SetWidthFactor(a.GetWidthFactor());
    }
    if (IsNearSize(a.GetCharSpacing(), b.GetCharSpacing(), tolerance)) {
        sizesOfA.SetCharSpacing(a.GetCharSpacing());
    }
    if (IsNearSize(a.GetLineSpacing(), b.GetLineSpacing(), tolerance)) {
        sizesOfA.SetLineSpacing(a.GetLineSpacing());
    }
    if (IsNearSize(a.GetSlantAngle(), b.GetSlantAngle(), tolerance)) {
        sizesOfA.SetSlantAngle(a.GetSlantAngle());
    }
    return a.IsEqual(sizesOfA);
}

TextLayout::FontShares TextLayout::GetFontShares(const TextSetting& setting) {
    FontShares shares;
    if (!HaveFonts()) {
        return shares;
    }
    QString family = setting.GetFontName();
    if (family.startsWith(QLatin1Char('@'))) {
        family.remove(0, 1);
    }
    const bool bold = setting.GetBold() == 1;
    const bool italic = setting.GetItalic() == 1;
    // An import asks for every text: the metrics of a font are measured once.
    static std::mutex mutex;
    static QHash<QString, FontShares> known;
    const QString key = family + QLatin1Char(bold ? 'B' : '-') + QLatin1Char(italic ? 'I' : '-');
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = known.constFind(key);
    if (found != known.constEnd()) {
        return found.value();
    }
    const QFontMetricsF metrics(MakeFont(family, bold, italic));
    const double cell = metrics.ascent() + metrics.descent();
    if (cell > 0.0 && metrics.capHeight() > 0.0) {
        shares.capital = metrics.capHeight() / cell;
        shares.descent = metrics.descent() / cell;
    }
    known.insert(key, shares);
    return shares;
}

QStringList TextLayout::SplitLines(const QString& text) {
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normal.split(QLatin1Char('\n'));
}

TextLayout::TextLayout(const QString& text, const TextSetting& setting) {
    QString family = setting.GetFontName();
    // "@" names the vertical form of a family; vertical writing comes from
    // the layout value.
    if (family.startsWith(QLatin1Char('@'))) {
        family.remove(0, 1);
    }
    m_family = family;
    m_bold = setting.GetBold() == 1;
    m_italic = setting.GetItalic() == 1;
    m_underline = setting.GetUnderLine() == 1;
    m_strikeOut = setting.GetStrikeOut() == 1;
    m_vertical = setting.GetLayout() == 1;
    m_haveFonts = HaveFonts();

    const double height = setting.GetTextHeight();
    const double factor = setting.GetWidthFactor();
    const double spacing = setting.GetCharSpacing();
    const double lineSpacing = setting.GetLineSpacing();
    m_cellHeight = height;
    m_slant = std::tan(setting.GetSlantAngle() * TqGe::kDegToRad);

    double ascent = kEstimatedAscent * kReferencePixels;
    double scale = height / kReferencePixels;
    const QFont font = MakeFont(m_family, m_bold, m_italic);
    MeasuredFont* measured = nullptr;
    if (m_haveFonts) {
        measured = &MeasuredFontOf(
            font, m_family + QLatin1Char(m_bold ? 'B' : '-') + QLatin1Char(m_italic ? 'I' : '-'));
        const double cell = measured->ascent + measured->descent;
        if (cell > 0.0) {
            ascent = measured->ascent;
            scale = height / cell;
        }
        m_underlinePos = measured->underlinePos * scale;
        m_strikeOutPos = measured->strikeOutPos * scale;
        m_lineThickness = std::max(measured->lineWidth, 1.0) * scale;
    } else {
        m_underlinePos = 0.1 * height;
        m_strikeOutPos = 0.3 * height;
        m_lineThickness = 0.05 * height;
    }
    const auto advance = [&](const QString& character) {
        return measured != nullptr ? AdvanceOf(*measured, font, character)
                                   : static_cast<double>(kReferencePixels);
    };

    const int alignment = std::clamp(setting.GetAlignment(), 0, 8);
    const double ax = (alignment % 3) * 0.5;
    const double ay = (alignment / 3) * 0.5;
    const QStringList lines = SplitLines(text);
    const int count = static_cast<int>(lines.size());
    m_lines.resize(static_cast<std::size_t>(count));

    if (!m_vertical) {
        m_scaleX = scale * factor;
        m_scaleY = scale;
        for (int i = 0; i < count; ++i) {
            Line& line = m_lines[static_cast<std::size_t>(i)];
            double x = 0.0;
            const QStringList characters = SplitCharacters(lines[i]);
            for (qsizetype k = 0; k < characters.size(); ++k) {
                line.glyphs.push_back(Glyph{characters[k], x, 0.0, 0.0});
                x += advance(characters[k]) * m_scaleX;
                if (k + 1 < characters.size()) {
                    x += spacing;
                }
            }
            line.length = x;
            m_width = std::max(m_width, x);
        }
        m_height = count * height + (count - 1) * lineSpacing;
        for (int i = 0; i < count; ++i) {
            Line& line = m_lines[static_cast<std::size_t>(i)];
            const double top = m_height - i * (height + lineSpacing);
            line.start = ax * (m_width - line.length);
            line.position = top - ascent * scale;
            for (Glyph& glyph : line.glyphs) {
                glyph.x += line.start;
                glyph.baseline = line.position;
                glyph.cellBottom = top - height;
            }
        }
        return;
    }

    // Vertical: columns from the right, characters top down, each centred
    // across its column.
    m_scaleX = scale;
    m_scaleY = scale * factor;
    const double step = height * factor;
    for (int i = 0; i < count; ++i) {
        Line& line = m_lines[static_cast<std::size_t>(i)];
        const QStringList characters = SplitCharacters(lines[i]);
        const qsizetype n = characters.size();
        line.length = n > 0 ? n * step + (n - 1) * spacing : 0.0;
        for (const QString& character : characters) {
            line.glyphs.push_back(
                Glyph{character, (height - advance(character) * scale) / 2.0, 0.0, 0.0});
        }
        m_height = std::max(m_height, line.length);
    }
    m_width = count * height + (count - 1) * lineSpacing;
    for (int i = 0; i < count; ++i) {
        Line& line = m_lines[static_cast<std::size_t>(i)];
        line.position = m_width - i * (height + lineSpacing) - height;
        line.start = m_height - (1.0 - ay) * (m_height - line.length);
        for (std::size_t k = 0; k < line.glyphs.size(); ++k) {
            Glyph& glyph = line.glyphs[k];
            const double cellTop = line.start - static_cast<double>(k) * (step + spacing);
            glyph.x += line.position;
            glyph.baseline = cellTop - ascent * m_scaleY;
            glyph.cellBottom = cellTop - step;
        }
    }
}

QTransform TextLayout::GlyphPlace(const Glyph& glyph) const {
    // Reference pixels (y down, baseline at 0) to the text frame (y up),
    // leaning by the slant about the cell's bottom.
    return QTransform(m_scaleX, 0.0, -m_slant * m_scaleY, -m_scaleY,
                      glyph.x + m_slant * (glyph.baseline - glyph.cellBottom), glyph.baseline);
}

void TextLayout::Draw(QPainter& painter, const QTransform& textToDevice,
                      const QColor& color) const {
    if (!m_haveFonts) {
        return;
    }
    painter.save();
    painter.setFont(MakeFont(m_family, m_bold, m_italic));
    painter.setPen(color);
    for (const Line& line : m_lines) {
        for (const Glyph& glyph : line.glyphs) {
            painter.setTransform(GlyphPlace(glyph) * textToDevice);
            painter.drawText(QPointF(0.0, 0.0), glyph.text);
        }
    }
    painter.setTransform(textToDevice);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(BuildLinesPath());
    painter.restore();
}

QPainterPath TextLayout::BuildPath() const {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (!m_haveFonts) {
        return path;
    }
    const QFont font = MakeFont(m_family, m_bold, m_italic);
    for (const Line& line : m_lines) {
        for (const Glyph& glyph : line.glyphs) {
            QPainterPath outline;
            outline.addText(0.0, 0.0, font, glyph.text);
            if (outline.isEmpty()) {
                continue;
            }
            path.addPath(GlyphPlace(glyph).map(outline));
        }
    }
    path.addPath(BuildLinesPath());
    return path;
}

QPainterPath TextLayout::BuildLinesPath() const {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const Line& line : m_lines) {
        if (line.length <= 0.0) {
            continue;
        }
        const double half = m_lineThickness / 2.0;
        if (!m_vertical) {
            if (m_underline) {
                path.addRect(QRectF(line.start, line.position - m_underlinePos - half, line.length,
                                    m_lineThickness));
            }
            if (m_strikeOut) {
                path.addRect(QRectF(line.start, line.position + m_strikeOutPos - half, line.length,
                                    m_lineThickness));
            }
        } else {
            const double bottom = line.start - line.length;
            if (m_underline) {
                path.addRect(QRectF(line.position + m_cellHeight - m_lineThickness, bottom,
                                    m_lineThickness, line.length));
            }
            if (m_strikeOut) {
                path.addRect(QRectF(line.position + m_cellHeight / 2.0 - half, bottom,
                                    m_lineThickness, line.length));
            }
        }
    }
    return path;
}
