/*
 * Holds a hatch pattern's ordered list of line items and carries it to and from the document
 * stream. Indexed edits go through one range check and then through the item's own setters, which
 * answer 0 for a value they refuse. Reading fills items through the same setters, so data from a
 * document meets the same limits as an edit. WriteContent and ReadContent must keep the same field
 * order, because values are matched by position alone.
 */
#include "core/vivoru/tables/LineHatchPattern.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <stdexcept>

LineHatchPattern::~LineHatchPattern() = default;

const LineHatchPatternLineItem& LineHatchPattern::GetLineItem(int index) const {
    if (index < 0 || index >= GetLineItemCount()) {
        throw std::out_of_range("LineHatchPattern: line item index out of range");
    }
    return m_items[static_cast<std::size_t>(index)];
}

// Borrows the range check of the const accessor. The cast is legitimate because this method is not
// const, so the item belongs to a list that may be modified.
LineHatchPatternLineItem& LineHatchPattern::ChangeLineItem(int index) {
    return const_cast<LineHatchPatternLineItem&>(GetLineItem(index));
}

int LineHatchPattern::AddLineItem(const LineHatchPatternLineItem& item) {
    // A full pattern is left as it was. With 31 items held, the new one still fits and gets index
    // 31.
    if (GetLineItemCount() >= kMaxLineItemCount) {
        return -1;
    }
    m_items.push_back(item);
    return GetLineItemCount() - 1;
}

int LineHatchPattern::DeleteLineItem(int index) {
    // Called for its range check alone: it throws before erase could receive an invalid iterator.
    // Later items move down, so after deleting 1 of 0..3 the old 2 and 3 answer to 1 and 2.
    GetLineItem(index);
    m_items.erase(m_items.begin() + index);
    return 1;
}

int LineHatchPattern::SetLinePoint(int index, const TqGePnt2d& point) {
    return ChangeLineItem(index).SetPoint(point);
}

int LineHatchPattern::SetLineAngle(int index, double angle) {
    return ChangeLineItem(index).SetAngle(angle);
}

int LineHatchPattern::SetLineSpace(int index, double space) {
    return ChangeLineItem(index).SetSpace(space);
}

int LineHatchPattern::SetLineColorNo(int index, std::int16_t number) {
    return ChangeLineItem(index).SetColorNo(number);
}

int LineHatchPattern::SetLineTypeNo(int index, std::int16_t number) {
    return ChangeLineItem(index).SetLineTypeNo(number);
}

int LineHatchPattern::SetLineWidthNo(int index, std::int16_t number) {
    return ChangeLineItem(index).SetLineWidthNo(number);
}

int LineHatchPattern::Copy(const HatchPatternBase& source) {
    // Another kind of pattern yields null here, and this pattern stays unchanged.
    const auto* line = dynamic_cast<const LineHatchPattern*>(&source);
    if (line == nullptr) {
        return 0;
    }
    *this = *line;
    return 1;
}

std::unique_ptr<HatchPatternBase> LineHatchPattern::CopyObject() const {
    return std::make_unique<LineHatchPattern>(*this);
}

bool LineHatchPattern::IsEqual(const HatchPatternBase& other, double tolerance) const {
    const auto* line = dynamic_cast<const LineHatchPattern*>(&other);
    // The sizes must match before the loop, which uses one index for both lists. Items are
    // compared by position, so the same items in another order are unequal.
    if (line == nullptr || !IsEqualBase(other) || m_items.size() != line->m_items.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i].IsEqual(line->m_items[i], tolerance)) {
            return false;
        }
    }
    return true;
}

void LineHatchPattern::WriteContent(DocumentWriter& writer) const {
    writer.WriteCount(m_items.size());
    for (const LineHatchPatternLineItem& item : m_items) {
        writer.WriteInt16(item.GetColorNo());
        writer.WriteInt16(item.GetLineTypeNo());
        writer.WriteInt16(item.GetLineWidthNo());
        writer.WritePoint(item.GetPoint());
        writer.WriteDouble(item.GetAngle());
        writer.WriteDouble(item.GetSpace());
    }
}

void LineHatchPattern::ReadContent(DocumentReader& reader) {
    // Three numbers, a point and two doubles: 38 bytes an item.
    const std::size_t count = reader.ReadCount(38, kMaxLineItemCount);
    // Filled aside and moved in at the end, so an exception part way through leaves the current
    // items in place.
    std::vector<LineHatchPatternLineItem> items;
    for (std::size_t i = 0; i < count; ++i) {
        LineHatchPatternLineItem item;
        reader.Require(item.SetColorNo(reader.ReadInt16()) == 1);
        reader.Require(item.SetLineTypeNo(reader.ReadInt16()) == 1);
        reader.Require(item.SetLineWidthNo(reader.ReadInt16()) == 1);
        reader.Require(item.SetPoint(reader.ReadPoint()) == 1);
        reader.Require(item.SetAngle(reader.ReadDouble()) == 1);
        reader.Require(item.SetSpace(reader.ReadDouble()) == 1);
        items.push_back(item);
    }
    m_items = std::move(items);
}
