#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tables/ColorFeature.h"

#include <QString>

#include <cstdint>
#include <vector>

class DocumentReader;
class DocumentWriter;

// The document's colour table: numbers 1..256. Colours 1..16 are the fixed
// standard colours; 17..256 are user colours whose value and name may change.
// A constructed table is empty until InitializeColors fills it.
class VIVORU_API ColorFeatureTable {
public:
    static constexpr std::int16_t kFirstColorNo = 1;
    static constexpr std::int16_t kLastFixedColorNo = 16;
    static constexpr std::int16_t kLastColorNo = 256;
    static constexpr int kColorCount = 256;
    // What GetColorRef answers for a number the table does not hold.
    static constexpr ColorRef kInvalidColorRef = 0xFFFFFFFF;

    // Replaces the content with the standard 256 colours.
    void InitializeColors();
    void Clear() { m_colors.clear(); }

    // 256 once initialised, 0 before.
    int GetColorSize() const { return static_cast<int>(m_colors.size()); }
    bool IsExistColorNo(int number) const;
    static bool IsFixedColorNo(int number) {
        return number >= kFirstColorNo && number <= kLastFixedColorNo;
    }

    // Null for a number the table does not hold (0, -1, 0x7FFF, above 256).
    const ColorFeature* GetColor(int number) const;
    // False, leaving color and name as they are, for an unknown number.
    bool GetColor(int number, ColorRef& color, QString& name) const;
    ColorRef GetColorRef(int number) const;
    // Empty for an unknown number.
    QString GetColorName(int number) const;
    // The lowest number whose RGB value equals color's (high byte ignored),
    // or -1.
    std::int16_t FindColorNumberByRef(ColorRef color) const;

    // Only user colours change: 0 for a fixed or unknown number.
    int SetColor(int number, ColorRef color);
    int SetColorName(int number, const QString& name);

    // The entries in the document stream. Read takes an empty table or all
    // 256 numbers, and keeps this table unless it succeeds.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    bool operator==(const ColorFeatureTable& other) const = default;

private:
    // Null for a fixed or unknown number.
    ColorFeature* FindUserColor(int number);

    // Entry i holds number i + 1.
    std::vector<ColorFeature> m_colors;
};
