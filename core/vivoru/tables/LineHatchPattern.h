#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/tables/HatchPatternBase.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"

#include <vector>

// A hatch pattern of up to 32 line families. The indexed accessors throw
// std::out_of_range outside 0..count-1; the setters answer 0 and keep the
// item for a value out of range.
class VIVORU_API LineHatchPattern : public HatchPatternBase {
public:
    static constexpr int kMaxLineItemCount = 32;

    LineHatchPattern() : HatchPatternBase(kPatternKindLine) {}
    LineHatchPattern(const LineHatchPattern&) = default;
    LineHatchPattern& operator=(const LineHatchPattern&) = default;
    ~LineHatchPattern() override;

    int GetLineItemCount() const { return static_cast<int>(m_items.size()); }
    const LineHatchPatternLineItem& GetLineItem(int index) const;
    double GetLineSpace(int index) const { return GetLineItem(index).GetSpace(); }
    double GetLineAngle(int index) const { return GetLineItem(index).GetAngle(); }

    // The new item's index, or -1 when the pattern already holds 32.
    int AddLineItem(const LineHatchPatternLineItem& item);
    int DeleteLineItem(int index);
    int SetLinePoint(int index, const TqGePnt2d& point);
    int SetLineAngle(int index, double angle);
    int SetLineSpace(int index, double space);
    int SetLineColorNo(int index, std::int16_t number);
    int SetLineTypeNo(int index, std::int16_t number);
    int SetLineWidthNo(int index, std::int16_t number);

    int Copy(const HatchPatternBase& source) override;
    std::unique_ptr<HatchPatternBase> CopyObject() const override;
    bool IsEqual(const HatchPatternBase& other, double tolerance = 1e-7) const override;

protected:
    void WriteContent(DocumentWriter& writer) const override;
    void ReadContent(DocumentReader& reader) override;

private:
    LineHatchPatternLineItem& ChangeLineItem(int index);

    std::vector<LineHatchPatternLineItem> m_items;
};
