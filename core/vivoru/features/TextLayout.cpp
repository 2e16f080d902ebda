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
#include <array>
#include <bitset>
#include <cmath>
#include <mutex>
#include <optional>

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

// The family a setting names: "@" names the vertical form of a family, and
// vertical writing comes from the layout value.
QString FamilyOf(const TextSetting& setting) {
    QString family = setting.GetFontName();
    if (family.startsWith(QLatin1Char('@'))) {
        family.remove(0, 1);
    }
    return family;
}

// Calls visit(line) for each line of a text, split at "\r\n", "\n" or
// "\r"; an empty text is one empty line.
template <typename Visit>
void ForEachLine(QStringView text, Visit&& visit) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            visit(text.sliced(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
    }
    visit(text.sliced(start));
}

// Calls visit(character) for each character of a line, a surrogate pair
// kept together.
template <typename Visit>
void ForEachCharacter(QStringView line, Visit&& visit) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            visit(line.sliced(i, 2));
            ++i;
        } else {
            visit(line.sliced(i, 1));
        }
    }
}

qsizetype CharacterCount(QStringView line) {
    qsizetype count = 0;
    ForEachCharacter(line, [&](QStringView) { ++count; });
    return count;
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
    // ASCII, most characters of most drawings, by code; the rest by code
    // point (one per character: a single unit or a surrogate pair).
    std::array<double, 128> asciiAdvances{};
    std::bitset<128> asciiMeasured;
    QHash<char32_t, double> advances;
};

// Bounds a thread's store of advances (a text in many scripts).
constexpr qsizetype kMaxCachedAdvances = 1 << 16;

MeasuredFont& MeasuredFontOf(const QString& family, bool bold, bool italic) {
    struct Store {
        QHash<QString, MeasuredFont> fonts;
        // The font the last text used: texts in a row mostly share one.
        // Points into fonts, so it is set again on every insertion.
        MeasuredFont* last = nullptr;
        QString lastFamily;
        bool lastBold = false;
        bool lastItalic = false;
    };
    thread_local Store store;
    if (store.last != nullptr && store.lastBold == bold && store.lastItalic == italic &&
        store.lastFamily == family) {
        return *store.last;
    }
    const QString key = family + QLatin1Char(bold ? 'B' : '-') + QLatin1Char(italic ? 'I' : '-');
    auto found = store.fonts.find(key);
    if (found == store.fonts.end()) {
        const QFontMetricsF metrics(MakeFont(family, bold, italic));
        MeasuredFont measured;
        measured.ascent = metrics.ascent();
        measured.descent = metrics.descent();
        measured.underlinePos = metrics.underlinePos();
        measured.strikeOutPos = metrics.strikeOutPos();
        measured.lineWidth = metrics.lineWidth();
        found = store.fonts.insert(key, measured);
    }
    store.last = &found.value();
    store.lastFamily = family;
    store.lastBold = bold;
    store.lastItalic = italic;
    return *store.last;
}

// A text's font: its metrics, and the advances of its characters, the font
// itself made only for a character the thread has not measured yet.
class TextFont {
public:
    TextFont(const QString& family, bool bold, bool italic, bool haveFonts)
        : m_family(family),
          m_bold(bold),
          m_italic(italic),
          m_measured(haveFonts ? &MeasuredFontOf(family, bold, italic) : nullptr) {}

    // Null without fonts.
    const MeasuredFont* Measured() const { return m_measured; }

    // In reference pixels; a square cell without fonts.
    double Advance(QStringView character) {
        if (m_measured == nullptr) {
            return static_cast<double>(kReferencePixels);
        }
        const char16_t first = character.front().unicode();
        if (character.size() == 1 && first < m_measured->asciiAdvances.size()) {
            if (!m_measured->asciiMeasured.test(first)) {
                m_measured->asciiAdvances[first] = Measure(character);
                m_measured->asciiMeasured.set(first);
            }
            return m_measured->asciiAdvances[first];
        }
        const char32_t code =
            character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : first;
        const auto found = m_measured->advances.constFind(code);
        if (found != m_measured->advances.constEnd()) {
            return found.value();
        }
        if (m_measured->advances.size() >= kMaxCachedAdvances) {
            m_measured->advances.clear();
        }
        const double advance = Measure(character);
        m_measured->advances.insert(code, advance);
        return advance;
    }

private:
    double Measure(QStringView character) {
        if (!m_font) {
            m_font.emplace(MakeFont(m_family, m_bold, m_italic));
        }
        return QFontMetricsF(*m_font).horizontalAdvance(character.toString());
    }

    const QString& m_family;
    bool m_bold;
    bool m_italic;
    MeasuredFont* m_measured;
    std::optional<QFont> m_font;
};

// Reference pixels to drawing units for a cell of the height, and the
// ascent in reference pixels.
struct CellScale {
    double scale;
    double ascent;
};

CellScale CellScaleOf(const TextFont& font, double height) {
    CellScale cell{height / kReferencePixels, kEstimatedAscent * kReferencePixels};
    if (const MeasuredFont* measured = font.Measured()) {
        const double size = measured->ascent + measured->descent;
        if (size > 0.0) {
            cell.ascent = measured->ascent;
            cell.scale = height / size;
        }
    }
    return cell;
}

// The length of a horizontal line, place(character, x) called for each
// character at the left of its advance.
template <typename Place>
double LayHorizontalLine(QStringView line, TextFont& font, double scaleX, double spacing,
                         Place&& place) {
    double x = 0.0;
    bool first = true;
    ForEachCharacter(line, [&](QStringView character) {
        // The spacing follows every character but the last.
        if (!first) {
            x += spacing;
        }
        first = false;
        place(character, x);
        x += font.Advance(character) * scaleX;
    });
    return x;
}

double VerticalLineLength(qsizetype characters, double step, double spacing) {
    return characters > 0 ? characters * step + (characters - 1) * spacing : 0.0;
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
    const QString family = FamilyOf(setting);
    const bool bold = setting.GetBold() == 1;
    const bool italic = setting.GetItalic() == 1;
    // An import asks for every text, from several threads: the metrics of a
    // font are measured once, and each thread keeps what it has asked for,
    // the font asked for last (mostly asked for again) beside.
    struct Asked {
        QHash<QString, FontShares> shares;
        QString lastFamily;
        bool lastBold = false;
        bool lastItalic = false;
        std::optional<FontShares> last;
    };
    thread_local Asked asked;
    if (asked.last && asked.lastBold == bold && asked.lastItalic == italic &&
        asked.lastFamily == family) {
        return *asked.last;
    }
    const QString key = family + QLatin1Char(bold ? 'B' : '-') + QLatin1Char(italic ? 'I' : '-');
    const auto askedBefore = asked.shares.constFind(key);
    if (askedBefore != asked.shares.constEnd()) {
        shares = askedBefore.value();
    } else {
        static std::mutex mutex;
        static QHash<QString, FontShares> known;
        const std::lock_guard<std::mutex> lock(mutex);
        const auto found = known.constFind(key);
        if (found != known.constEnd()) {
            shares = found.value();
        } else {
            const QFontMetricsF metrics(MakeFont(family, bold, italic));
            const double cell = metrics.ascent() + metrics.descent();
            if (cell > 0.0 && metrics.capHeight() > 0.0) {
                shares.capital = metrics.capHeight() / cell;
                shares.descent = metrics.descent() / cell;
            }
            known.insert(key, shares);
        }
        asked.shares.insert(key, shares);
    }
    asked.last = shares;
    asked.lastFamily = family;
    asked.lastBold = bold;
    asked.lastItalic = italic;
    return shares;
}

QStringList TextLayout::SplitLines(const QString& text) {
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normal.split(QLatin1Char('\n'));
}

TextLayout::Extent TextLayout::Measure(const QString& text, const TextSetting& setting) {
    // The block only, worked out as the layout does, without its glyphs.
    const double height = setting.GetTextHeight();
    const double factor = setting.GetWidthFactor();
    const double spacing = setting.GetCharSpacing();
    const double lineSpacing = setting.GetLineSpacing();
    Extent extent;
    int count = 0;
    if (setting.GetLayout() != 1) {
        const QString family = FamilyOf(setting);
        TextFont font(family, setting.GetBold() == 1, setting.GetItalic() == 1, HaveFonts());
        const double scaleX = CellScaleOf(font, height).scale * factor;
        ForEachLine(text, [&](QStringView line) {
            ++count;
            extent.width = std::max(extent.width, LayHorizontalLine(line, font, scaleX, spacing,
                                                                    [](QStringView, double) {}));
        });
        extent.height = count * height + (count - 1) * lineSpacing;
        return extent;
    }
    const double step = height * factor;
    ForEachLine(text, [&](QStringView line) {
        ++count;
        extent.height =
            std::max(extent.height, VerticalLineLength(CharacterCount(line), step, spacing));
    });
    extent.width = count * height + (count - 1) * lineSpacing;
    return extent;
}

TextLayout::TextLayout(const QString& text, const TextSetting& setting) {
    m_family = FamilyOf(setting);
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

    TextFont font(m_family, m_bold, m_italic, m_haveFonts);
    const CellScale cell = CellScaleOf(font, height);
    const double ascent = cell.ascent;
    const double scale = cell.scale;
    if (const MeasuredFont* measured = font.Measured()) {
        m_underlinePos = measured->underlinePos * scale;
        m_strikeOutPos = measured->strikeOutPos * scale;
        m_lineThickness = std::max(measured->lineWidth, 1.0) * scale;
    } else {
        m_underlinePos = 0.1 * height;
        m_strikeOutPos = 0.3 * height;
        m_lineThickness = 0.05 * height;
    }

    const int alignment = std::clamp(setting.GetAlignment(), 0, 8);
    const double ax = (alignment % 3) * 0.5;
    const double ay = (alignment / 3) * 0.5;
    ForEachLine(text, [&](QStringView) { m_lines.emplace_back(); });
    const int count = static_cast<int>(m_lines.size());

    if (!m_vertical) {
        m_scaleX = scale * factor;
        m_scaleY = scale;
        std::size_t next = 0;
        ForEachLine(text, [&](QStringView lineText) {
            Line& line = m_lines[next++];
            line.length = LayHorizontalLine(
                lineText, font, m_scaleX, spacing, [&](QStringView character, double x) {
                    line.glyphs.push_back(Glyph{character.toString(), x, 0.0, 0.0});
                });
            m_width = std::max(m_width, line.length);
        });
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
    std::size_t next = 0;
    ForEachLine(text, [&](QStringView lineText) {
        Line& line = m_lines[next++];
        line.length = VerticalLineLength(CharacterCount(lineText), step, spacing);
        ForEachCharacter(lineText, [&](QStringView character) {
            line.glyphs.push_back(Glyph{
                character.toString(), (height - font.Advance(character) * scale) / 2.0, 0.0, 0.0});
        });
        m_height = std::max(m_height, line.length);
    });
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
