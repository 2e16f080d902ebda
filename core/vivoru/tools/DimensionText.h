#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <QString>

#include <cstdint>
#include <vector>

class DimensionSetting;
class Dimension2dFeatureBase;
class Text2dFeature;
class TextSetting;

// The text block of a dimension and the number formatting it is made of.
// The block reads left to right: [R, φ or arc mark][pre text][value][inside
// texts][tolerance][post texts], with a gap of 0.2 text heights between the
// parts that are not empty.
class VIVORU_API DimensionText {
public:
    // Part ids of the text block.
    static constexpr int kPartRPhiMark = 1;
    static constexpr int kPartArcMark = 2;
    static constexpr int kPartPreText = 3;
    static constexpr int kPartValue = 4;
    static constexpr int kPartInsideText1 = 5;
    static constexpr int kPartInsideText2 = 6;
    static constexpr int kPartTolerance1 = 8;
    static constexpr int kPartTolerance2 = 9;
    static constexpr int kPartPostText1 = 11;
    static constexpr int kPartPostText2 = 12;

    // One text of the block: its lower-left corner relative to the block's
    // lower-left corner, in the block's own axes (x along the reading
    // direction, y up).
    struct Part {
        int partId = 0;
        QString text;
        double x = 0.0;
        double y = 0.0;
        double height = 0.0;
        double width = 0.0;
    };
    // The block's parts and extent; frame and underline say whether the value
    // is boxed (basic dimension) or underlined (not to scale).
    struct Block {
        std::vector<Part> parts;
        double width = 0.0;
        double height = 0.0;
        bool frame = false;
        bool underline = false;
        const Part* Find(int partId) const;
    };

    // value × scale, rounded to a multiple of round when round > 0, in length
    // format 0-4 with precision 0-8 (zeros kept when zeroVisible), the whole
    // part's digits grouped in threes by separateType (0 none, 1 ",", 2 " "),
    // the sign kept when keepSign, else the magnitude. "" for a value or scale
    // that is not finite, or a format or precision out of range.
    static QString ConvertDimValueToText(double value, double scale, int format,
                                         std::int16_t precision, int zeroVisible,
                                         int separateType, double round, int keepSign);

    // The block of dimension laid at textAngle (degrees) with its anchor (the
    // middle of its bottom edge) at point; a negative textAngle takes the
    // angle the dimension lays its value at.
    DimensionText(double textAngle, const TqGePnt2d& point, const Dimension2dFeatureBase* dim);
    // Along the reading direction and across it, in the dimension's units.
    double GetTotalTextWidth() const { return m_block.width; }
    double GetTotalTextHeight() const { return m_block.height; }
    double GetTextAngle() const { return m_angle; }
    const Block& GetBlock() const { return m_block; }

    // The block a dimension of kind with this setting shows for valueText
    // (the shown value; measured is the raw measure the limits of a limit
    // tolerance are built from).
    static Block BuildBlock(const DimensionSetting& setting, int kind, const QString& valueText,
                            double measured);
    // The text of the part partId as dimension draws it, in its style;
    // 0, with text unchanged, when the dimension shows no such part.
    static int GetDimPartsTextFeature(const Dimension2dFeatureBase* dimension, int partId,
                                      Text2dFeature& text);
    // Width of text written with font at height, in the same units.
    static double MeasureTextWidth(const QString& text, const TextSetting& font, double height);

private:
    Block m_block;
    double m_angle = 0.0;
};
