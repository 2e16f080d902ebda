/*
 * Holds the line widths in a vector where position and number are the same, so a lookup is a range
 * check and an index. InitializeLineWidths and Read refill the whole vector and keep that rule,
 * while SetLineWidth changes one width in place. Pointers from GetLineWidthFeature do not outlive
 * a refill.
 */
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <iterator>

namespace {

// Our choice: 1..9 are the ISO 128 pen widths; 10..15 start as the widths in
// between, for the user to change. Entry 0 has no width of its own.
constexpr double kStandardWidths[] = {0.0, 0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0,
                                      1.4, 2.0,  0.1,  0.2,  0.3,  0.4, 0.6, 0.8};
static_assert(std::size(kStandardWidths) == LineWidthFeatureTable::kLastLineWidthNo + 1);

}  // namespace

void LineWidthFeatureTable::InitializeLineWidths() {
    m_widths.clear();
    std::int16_t number = kLayerLineWidthNo;
    for (double width : kStandardWidths) {
        // The constructor takes the width unchecked, which entry 0 needs: SetLineWidth would
        // refuse its 0.0.
        m_widths.emplace_back(number++, width);
    }
}

const LineWidthFeature* LineWidthFeatureTable::GetLineWidthFeature(int number) const {
    return IsExistLineWidthNo(number) ? &m_widths[number] : nullptr;
}

double LineWidthFeatureTable::GetLineWidth(int number) const {
    const LineWidthFeature* entry = GetLineWidthFeature(number);
    // Stored widths are not negative, so -1 cannot be mistaken for one.
    return entry != nullptr ? entry->GetLineWidth() : -1.0;
}

bool LineWidthFeatureTable::GetLineWidth(int number, double& width) const {
    const LineWidthFeature* entry = GetLineWidthFeature(number);
    if (entry == nullptr) {
        return false;
    }
    width = entry->GetLineWidth();
    return true;
}

int LineWidthFeatureTable::SetLineWidth(int number, double width) {
    // Both tests are needed: 10 to 15 count as editable even while the table is empty.
    if (!IsEditableLineWidthNo(number) || !IsExistLineWidthNo(number)) {
        return 0;
    }
    return m_widths[number].SetLineWidth(width);
}

void LineWidthFeatureTable::Write(DocumentWriter& writer) const {
    writer.WriteCount(m_widths.size());
    for (const LineWidthFeature& entry : m_widths) {
        writer.WriteDouble(entry.GetLineWidth());
    }
}

// Numbers are the positions, so only the widths are stored.
void LineWidthFeatureTable::Read(DocumentReader& reader) {
    const std::size_t count = reader.ReadCount(8, kLastLineWidthNo + 1);
    reader.Require(count == 0 || count == kLastLineWidthNo + 1);
    std::vector<LineWidthFeature> widths;
    for (std::size_t i = 0; i < count; ++i) {
        const double width = reader.ReadDouble();
        // Entry 0 may be 0, as InitializeLineWidths leaves it; the others must meet the same range
        // as in SetLineWidth.
        reader.Require(i == 0 ? width >= 0.0 : LineWidthFeature::IsValidLineWidth(width));
        widths.emplace_back(static_cast<std::int16_t>(i), width);
    }
    m_widths = std::move(widths);
}
