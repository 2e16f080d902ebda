/*
 * Formats the numbers of a dimension and lays its texts out as one block. ConvertDimValueToText
 * scales, rounds, formats and groups a value, and FormatTolerance reuses it for tolerances.
 * BuildBlock offers the possible parts in reading order to a local helper, which measures each
 * one, places it at a pen position and widens the block's vertical extent. Heights are first
 * counted from the value's baseline and shifted at the end so that the lowest part sits at 0. The
 * constructor runs BuildBlock for one dimension and keeps the result with its angle.
 */
#include "core/vivoru/tools/DimensionText.h"

#include "core/vivoru/features/Dimension2dFeatureBase.h"
#include "core/vivoru/features/TextLayout.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/tools/NumericCharConverter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPartGap = 0.2;  // of the value's height

// Groups the first run of digits of text in threes.
QString GroupDigits(const QString& text, int separateType) {
    if (separateType != 1 && separateType != 2) {
        return text;
    }
    const QChar separator = separateType == 1 ? QLatin1Char(',') : QLatin1Char(' ');
    // The run starts after a sign or other lead and ends at the first non-digit, so in
    // "-1234.5678" only "1234" is grouped and the decimals stay whole.
    qsizetype begin = 0;
    while (begin < text.size() && !text[begin].isDigit()) {
        ++begin;
    }
    qsizetype end = begin;
    while (end < text.size() && text[end].isDigit()) {
        ++end;
    }
    QString digits = text.mid(begin, end - begin);
    // Works from the right, so an insertion does not shift the positions still to come: "1234567"
    // gets a separator at 4, then at 1, giving "1,234,567". Stopping at 0 keeps "123" free of a
    // leading separator.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, separator);
    }
    return text.left(begin) + digits + text.mid(end);
}

// Also true for a text without digits, the empty one included. "-0.00" passes, "0.01" does not.
bool IsZeroText(const QString& text) {
    for (const QChar c : text) {
        if (c.isDigit() && c != QLatin1Char('0')) {
            return false;
        }
    }
    return true;
}

// Shifts the ASCII characters 0x21 to 0x7E to their full-width forms, so 'A' (0x41) becomes
// 0xFF21. The space and everything else stay as they are.
QString ToFullWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0x20 && u < 0x7F) {
            out.append(QChar(static_cast<char16_t>(u - 0x20 + 0xFF00)));
        } else {
            out.append(c);
        }
    }
    return out;
}

// Formats with scale 1, no rounding step, no grouping and the sign kept. The plus is decided on
// the finished text, so a value that the precision reduces to zeros gets none. A text that could
// not be formatted stays empty, and BuildBlock then shows no part for it.
QString FormatTolerance(double value, int precision, int zeroVisible, bool sign) {
    QString text = DimensionText::ConvertDimValueToText(value, 1.0, 0,
                                                        static_cast<std::int16_t>(precision),
                                                        zeroVisible, 0, 0.0, 1);
    if (sign && !text.isEmpty() && !IsZeroText(text) && !text.startsWith(QLatin1Char('-'))) {
        text.prepend(QLatin1Char('+'));
    }
    return text;
}

bool IsAngular(int kind) {
    return kind == kFeatureAngularDimension;
}

}  // namespace

// The pointer leads into parts and is good only until parts changes. Empty texts are never added,
// so null also means the part had nothing to show.
const DimensionText::Part* DimensionText::Block::Find(int partId) const {
    for (const Part& part : parts) {
        if (part.partId == partId) {
            return &part;
        }
    }
    return nullptr;
}

// The order matters: scale, round to the step, drop the sign, format, group. With value 12.34,
// scale 2 and round 0.5, 24.68 / 0.5 is 49.36, which rounds to 49 and gives 24.5.
QString DimensionText::ConvertDimValueToText(double value, double scale, int format,
                                             std::int16_t precision, int zeroVisible,
                                             int separateType, double round, int keepSign) {
    if (!std::isfinite(value) || !std::isfinite(scale) || !std::isfinite(round)) {
        return {};
    }
    double shown = value * scale;
    if (round > 0.0) {
        shown = std::round(shown / round) * round;
    }
    if (keepSign == 0) {
        shown = std::fabs(shown);
    }
    QString text;
    // Tested again because finite inputs can still overflow in the product or in the division by a
    // tiny round.
    if (!std::isfinite(shown) ||
        !NumericCharConverter::DoubleToString(shown, text, format, precision, zeroVisible != 0)) {
        return {};
    }
    // A value that rounds to nothing has no sign.
    if (text.startsWith(QLatin1Char('-')) && IsZeroText(text)) {
        text.remove(0, 1);
    }
    if (format != kLengthUnitScientific) {
        text = GroupDigits(text, separateType);
    }
    return text;
}

// Sizes a copy of font, so the caller's setting keeps its height. The negated comparison also
// catches NaN, and a height the setting refuses measures as 0.
double DimensionText::MeasureTextWidth(const QString& text, const TextSetting& font,
                                       double height) {
    if (text.isEmpty() || !(height > 0.0)) {
        return 0.0;
    }
    TextSetting sized = font;
    if (sized.SetTextHeight(height) == 0) {
        return 0.0;
    }
    return TextLayout::Measure(text, sized).width;
}

DimensionText::Block DimensionText::BuildBlock(const DimensionSetting& setting, int kind,
                                               const QString& valueText, double measured) {
    Block block;
    const TextSetting& font = setting.GetDimTextFont();
    // A height that is NaN, not positive or 1e15 and above falls back to 3.5, because the gap and
    // the part heights are all multiples of it.
    const double height = setting.GetDimTextHight() > 0.0 && setting.GetDimTextHight() < 1e15
                              ? setting.GetDimTextHight()
                              : 3.5;
    const double gap = kPartGap * height;
    const bool fullWidth = setting.GetToFullWidth() == 1;
    // The additional texts, the value and the tolerances go through this; the R, φ and arc marks
    // do not.
    const auto shownForm = [fullWidth](const QString& text) {
        return fullWidth ? ToFullWidth(text) : text;
    };
    // x is the pen. top and bottom start as the value's own extent, so a block holding only small
    // parts is still one full text height high.
    double x = 0.0;
    double top = height;
    double bottom = 0.0;
    // Adds one part (or a stack of two) at the pen and moves the pen on.
    const auto addRun = [&](int id1, const QString& text1, int id2, const QString& text2,
                            double partHeight, int verticalArrange, int horizonArrange) {
        const bool has1 = !text1.isEmpty();
        const bool has2 = !text2.isEmpty();
        // Returning before the gap is added keeps a missing part from leaving a double gap.
        if (!has1 && !has2) {
            return;
        }
        if (!block.parts.empty()) {
            x += gap;
        }
        const double w1 = MeasureTextWidth(text1, font, partHeight);
        const double w2 = MeasureTextWidth(text2, font, partHeight);
        const double width = std::max(w1, w2);
        const bool stacked = has1 && has2;
        // With height 3.5, gap 0.7 and parts 1.75 high, a stack is 4.2 high. Its base is then -0.7
        // when aligned at the top, -0.35 in the middle and 0 at the bottom.
        const double stackHeight = stacked ? 2.0 * partHeight + gap : partHeight;
        // The stack sits at the top, middle or bottom of the value's height.
        double base = 0.0;
        if (verticalArrange == 0) {
            base = height - stackHeight;
        } else if (verticalArrange == 1) {
            base = 0.5 * (height - stackHeight);
        }
        // Offsets the narrower text within the wider one: for widths 10 and 6 the second moves by
        // 2 when centred, by 4 when set right and by 0 otherwise.
        const auto shift = [&](double w) {
            if (horizonArrange == 1) {
                return 0.5 * (width - w);
            }
            return horizonArrange == 2 ? width - w : 0.0;
        };
        // The first text is the upper one of a stack. A text without a partner sits on the base
        // itself, whichever of the two it is.
        if (has1) {
            block.parts.push_back({id1, text1, x + shift(w1),
                                   stacked ? base + partHeight + gap : base, partHeight, w1});
        }
        if (has2) {
            block.parts.push_back({id2, text2, x + shift(w2), base, partHeight, w2});
        }
        top = std::max(top, base + stackHeight);
        bottom = std::min(bottom, base);
        x += width;
    };

    const bool radius = kind == kFeatureRadiusDimension;
    const bool diameter = kind == kFeatureDiameterDimension;
    if ((radius || diameter) && setting.GetAddRPhi() == 1) {
        addRun(kPartRPhiMark, radius ? QStringLiteral("R") : QString(QChar(0x03C6)), 0, {},
               height, 1, 0);
    }
    const bool arc = kind == kFeatureArcDimension;
    const QString arcMark(QChar(0x2312));
    if (arc && setting.GetArcDimTextMode() == 0) {
        addRun(kPartArcMark, arcMark, 0, {}, height, 1, 0);
    }
    // kUnsetSettingFontName marks a text that was never set; it is turned into an empty one so
    // that no part is made.
    const QString pre = setting.GetPreAdditionText() == QLatin1String(kUnsetSettingFontName)
                            ? QString()
                            : setting.GetPreAdditionText();
    addRun(kPartPreText, shownForm(pre), 0, {}, height, 1, 0);

    const int toleranceType = setting.GetToleranceType();
    const bool angular = IsAngular(kind);
    const int tolPrecision =
        angular ? setting.GetToleranceAnglePrecision() : setting.GetTolerancePrecision();
    const double t1 = angular ? setting.GetToleranceAngle1() : setting.GetTolerance1();
    const double t2 = angular ? setting.GetToleranceAngle2() : setting.GetTolerance2();
    const int tolZero = setting.GetToleranceZeroVisible();
    const double tolHeight = setting.GetToleranceTextSizeRatio() * height;

    QString value = valueText;
    // The parentheses are added before shownForm runs, so they turn full-width together with the
    // value.
    if (toleranceType == 5 && !value.isEmpty()) {
        value = QLatin1Char('(') + value + QLatin1Char(')');
    }
    const bool limits = toleranceType == 3;
    if (!limits || setting.GetVisibleDimValue() == 1) {
        addRun(kPartValue, shownForm(value), 0, {}, height, 1, 0);
        if (const Part* shownValue = block.Find(kPartValue)) {
            // The mark goes above the value, centred on it: a mark 4 wide over a value 10 wide
            // starts 3 in. It leaves the pen alone and only raises top, to 7.7 for height 3.5. The
            // new part is built from shownValue before push_back, which may reallocate parts and
            // leave that pointer dangling.
            if (arc && setting.GetArcDimTextMode() == 1) {
                const double markWidth = MeasureTextWidth(arcMark, font, height);
                block.parts.push_back({kPartArcMark, arcMark,
                                       shownValue->x + 0.5 * (shownValue->width - markWidth),
                                       height + gap, height, markWidth});
                top = std::max(top, 2.0 * height + gap);
            }
        }
    }
    // Both flags need a value part that was really added, so an empty value gets neither box nor
    // line.
    block.frame = toleranceType == 4 && block.Find(kPartValue) != nullptr;
    block.underline = toleranceType == 6 && block.Find(kPartValue) != nullptr;

    const auto text1Of = [](const QString& text) {
        return text == QLatin1String(kUnsetSettingFontName) ? QString() : text;
    };
    // Type 1 stacks both texts; with another type only the first is used, even when the second is
    // filled.
    if (setting.GetInsideAdditionTextType() == 1) {
        addRun(kPartInsideText1, shownForm(text1Of(setting.GetInsideAdditionText1())),
               kPartInsideText2, shownForm(text1Of(setting.GetInsideAdditionText2())),
               setting.GetInsideAdditionTextSizeRatio() * height,
               setting.GetInsideAdditionTextVerticalArrangeType(),
               setting.GetInsideAdditionTextHorizonArrangeType());
    } else {
        addRun(kPartInsideText1, shownForm(text1Of(setting.GetInsideAdditionText1())), 0, {},
               setting.GetInsideAdditionTextSizeRatio() * height,
               setting.GetInsideAdditionTextVerticalArrangeType(), 0);
    }

    QString tol1;
    QString tol2;
    // Type 1 gives one text with ±, type 2 two signed deviations, type 3 two limits. A measure of
    // 50 with 0.1 and -0.2 gives the limits 50.1 over 49.8. Other types leave both texts empty, so
    // no part is added.
    if (toleranceType == 1) {
        tol1 = QString(QChar(0x00B1)) + FormatTolerance(std::fabs(t1), tolPrecision, tolZero, false);
    } else if (toleranceType == 2) {
        tol1 = FormatTolerance(t1, tolPrecision, tolZero, true);
        tol2 = FormatTolerance(t2, tolPrecision, tolZero, true);
    } else if (toleranceType == 3) {
        tol1 = FormatTolerance(measured + t1, tolPrecision, tolZero, false);
        tol2 = FormatTolerance(measured + t2, tolPrecision, tolZero, false);
    }
    // A stack shares one pair of parentheses: it opens before the upper text and closes after the
    // lower one.
    if (setting.GetToleranceAddParenthesis() == 1 && !tol1.isEmpty()) {
        if (tol2.isEmpty()) {
            tol1 = QLatin1Char('(') + tol1 + QLatin1Char(')');
        } else {
            tol1.prepend(QLatin1Char('('));
            tol2.append(QLatin1Char(')'));
        }
    }
    if (toleranceType == 3) {
        // Limits stand in for the value: full stack height, centred on it.
        addRun(kPartTolerance1, shownForm(tol1), kPartTolerance2, shownForm(tol2), tolHeight, 1,
               0);
    } else {
        addRun(kPartTolerance1, shownForm(tol1), kPartTolerance2, shownForm(tol2), tolHeight,
               setting.GetToleranceVerticalTrueUpType(), setting.GetToleranceHorizonTrueUpType());
    }

    if (setting.GetPostAdditionTextType() == 1) {
        addRun(kPartPostText1, shownForm(text1Of(setting.GetPostAdditionText1())),
               kPartPostText2, shownForm(text1Of(setting.GetPostAdditionText2())),
               setting.GetPostAdditionTextSizeRatio() * height,
               setting.GetPostAdditionTextVerticalArrangeType(),
               setting.GetPostAdditionTextHorizonArrangeType());
    } else {
        addRun(kPartPostText1, shownForm(text1Of(setting.GetPostAdditionText1())), 0, {},
               setting.GetPostAdditionTextSizeRatio() * height,
               setting.GetPostAdditionTextVerticalArrangeType(), 0);
    }

    // Parts below the value's baseline lift the whole block.
    if (bottom < 0.0) {
        // bottom is never above 0, so subtracting it raises the parts: a bottom of -0.7 moves the
        // value's baseline to 0.7.
        for (Part& part : block.parts) {
            part.y -= bottom;
        }
    }
    // The gap is added before a part, not after it, so the pen ends at the right edge with no
    // trailing space. An empty block gets height 0 although top started at height.
    block.width = x;
    block.height = block.parts.empty() ? 0.0 : top - bottom;
    return block;
}

DimensionText::DimensionText(double textAngle, const TqGePnt2d& /*point*/,
                             const Dimension2dFeatureBase* dim) {
    // Without a dimension the block stays empty and the angle 0.
    if (dim == nullptr) {
        return;
    }
    m_block = BuildBlock(dim->GetDimensionSetting(), dim->GetFeatureType(), dim->GetValueText(),
                         dim->GetMeasuredValue());
    m_angle = textAngle < 0.0 ? dim->GetLayout().textAngle : textAngle;
}
