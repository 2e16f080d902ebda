#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/tables/LineWidthFeature.h"

#include <cstdint>
#include <vector>

class DocumentReader;
class DocumentWriter;

// The document's line width table: numbers 0..15 in order. Entry 0 stands
// for the layer's width, 1..9 are fixed, 10..15 may be given new widths.
// A constructed table is empty until InitializeLineWidths fills it.
class VIVORU_API LineWidthFeatureTable {
public:
    static constexpr std::int16_t kLayerLineWidthNo = 0;
    static constexpr std::int16_t kLastFixedLineWidthNo = 9;
    static constexpr std::int16_t kLastLineWidthNo = 15;

    // Replaces the content with the standard widths.
    void InitializeLineWidths();
    void Clear() { m_widths.clear(); }

    // Entries, entry 0 included: 16 once initialised.
    int GetLineWidthSize() const { return static_cast<int>(m_widths.size()); }
    bool IsExistLineWidthNo(int number) const { return number >= 0 && number < GetLineWidthSize(); }
    static bool IsEditableLineWidthNo(int number) {
        return number > kLastFixedLineWidthNo && number <= kLastLineWidthNo;
    }

    // Null for a number the table does not hold.
    const LineWidthFeature* GetLineWidthFeature(int number) const;
    // Millimetres; -1 for a number the table does not hold.
    double GetLineWidth(int number) const;
    // False, leaving width as it is, for an unknown number.
    bool GetLineWidth(int number, double& width) const;

    // 0 and no change for numbers 0..9, unknown numbers and widths that
    // LineWidthFeature refuses.
    int SetLineWidth(int number, double width);

    // The widths in the document stream. Read takes an empty table or all 16
    // numbers (entry 0 without a width of its own), and keeps this table
    // unless it succeeds.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    bool operator==(const LineWidthFeatureTable& other) const = default;

private:
    // Entry i holds number i.
    std::vector<LineWidthFeature> m_widths;
};
