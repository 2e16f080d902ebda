/*
 * Combines the seven sub-filters into one pick decision and stores them in the document stream.
 * The document overload of IsFeatureSelectable builds a context with MakeContext and hands it to
 * the context overload, which asks each sub-filter in turn. By-layer numbers go through
 * AcceptsNumber, which may fall back on the layer's number from that context. Write and Read must
 * keep the same field order, since the stream carries no field names.
 */
#include "core/vivoru/selection/SelectionFilter.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

namespace {

// The feature's own number, or for a by-layer number also the layer's.
template <typename SubFilter>
bool AcceptsNumber(const SubFilter& filter, std::int16_t number, std::int16_t layerNumber) {
    if (filter.IsFeatureSelectable(number)) {
        return true;
    }
    // With only 3 held, a feature numbered 0 on a layer numbered 3 passes here. The -1 test
    // matters because a filter can hold -1 as the direct number, and an unknown layer number would
    // otherwise match it.
    return number == 0 && layerNumber != -1 && filter.IsFeatureSelectable(layerNumber);
}

}  // namespace

int SelectionFilter::IsFilterEmpty() const {
    return m_featureFilter.IsFilterEmpty() && m_layerFilter.IsFilterEmpty() &&
                   m_drawingFilter.IsFilterEmpty() && m_colorFilter.IsFilterEmpty() &&
                   m_lineTypeFilter.IsFilterEmpty() && m_lineWidthFilter.IsFilterEmpty() &&
                   m_attributeFilter.IsFilterEmpty()
               ? 1
               : 0;
}

int SelectionFilter::IsLayerNumberUsed() const {
    // An empty number filter accepts in the first test of AcceptsNumber and never reaches the
    // layer's number, so only a non-empty one makes the look-ups necessary.
    return m_mode != 0 && (!m_colorFilter.IsFilterEmpty() || !m_lineTypeFilter.IsFilterEmpty() ||
                           !m_lineWidthFilter.IsFilterEmpty())
               ? 1
               : 0;
}

int SelectionFilter::IsFeatureSelectable(const Feature2dBase& feature,
                                         const SelectionFilterContext& context) const {
    if (m_mode == 0) {
        return 1;
    }
    // MakeContext leaves context.attributes null, so a feature tested through the document
    // overload is judged by its own attributes.
    const FeatureAttribute* attributes =
        context.attributes != nullptr ? context.attributes : feature.GetAttribute();
    // Any negative colour number is the direct colour, which the filter holds as -1.
    const std::int16_t colorNo = feature.GetColorNo() < 0 ? std::int16_t{-1} : feature.GetColorNo();
    // The chain stops at the first sub-filter that refuses; an empty one accepts and so drops out
    // of the decision.
    const bool selectable =
        m_featureFilter.IsFeatureSelectable(feature.GetFeatureType()) &&
        m_layerFilter.IsFeatureSelectable(feature.GetLayerID()) &&
        m_drawingFilter.IsFeatureSelectable(context.drawingId) &&
        AcceptsNumber(m_colorFilter, colorNo, context.layerColorNo) &&
        AcceptsNumber(m_lineTypeFilter, feature.GetLineTypeNo(), context.layerLineTypeNo) &&
        AcceptsNumber(m_lineWidthFilter, feature.GetLineWidthNo(), context.layerLineWidthNo) &&
        m_attributeFilter.IsFeatureSelectable(attributes);
    return selectable ? 1 : 0;
}

SelectionFilterContext SelectionFilter::MakeContext(const Draw2dDocument& document,
                                                    const Feature2dBase& feature,
                                                    RecordId drawingId) {
    SelectionFilterContext context;
    context.drawingId = drawingId;
    const RecordId layerId = feature.GetLayerID();
    const LayerFeatureTable* layers = document.GetLayerTable();
    // Existence is checked first, so the group test and the number look-ups run only for an id the
    // table holds. Otherwise the three layer numbers keep their -1.
    if (layers->IsExistLayerID(layerId) && !layers->IsGroup(layerId)) {
        context.layerColorNo = layers->GetLayerColorNo(layerId);
        context.layerLineTypeNo = layers->GetLayerLineTypeNo(layerId);
        context.layerLineWidthNo = layers->GetLayerLineWidthNo(layerId);
    }
    return context;
}

int SelectionFilter::IsFeatureSelectable(const Draw2dDocument& document,
                                         const Feature2dBase& feature) const {
    // The context overload tests the mode too; testing it here saves the drawing and layer
    // look-ups while the filter is off.
    if (m_mode == 0) {
        return 1;
    }
    return IsFeatureSelectable(
        feature,
        MakeContext(document, feature, document.GetFeatureDrawingID(feature.GetRecordID())));
}

void SelectionFilter::Write(DocumentWriter& writer) const {
    writer.WriteInt32(m_mode);
    writer.WriteUInt32(m_featureFilter.GetFeatureFilter());
    // The list sub-filters hold their entries ascending, so index order is already the order
    // ReadAscending demands.
    writer.WriteCount(static_cast<std::size_t>(m_layerFilter.GetLayerFilterCount()));
    for (int i = 0; i < m_layerFilter.GetLayerFilterCount(); ++i) {
        writer.WriteInt32(m_layerFilter.GetLayerFilter(i));
    }
    writer.WriteCount(static_cast<std::size_t>(m_drawingFilter.GetDrawingFilterCount()));
    for (int i = 0; i < m_drawingFilter.GetDrawingFilterCount(); ++i) {
        writer.WriteInt32(m_drawingFilter.GetDrawingFilter(i));
    }
    writer.WriteCount(static_cast<std::size_t>(m_colorFilter.GetColorFilterCount()));
    for (int i = 0; i < m_colorFilter.GetColorFilterCount(); ++i) {
        writer.WriteInt16(m_colorFilter.GetColorFilterNo(i));
    }
    writer.WriteCount(static_cast<std::size_t>(m_lineTypeFilter.GetLineTypeFilterCount()));
    for (int i = 0; i < m_lineTypeFilter.GetLineTypeFilterCount(); ++i) {
        writer.WriteInt16(m_lineTypeFilter.GetLineTypeFilter(i));
    }
    writer.WriteUInt32(m_lineWidthFilter.GetLineWidthFilterWord());
    m_attributeFilter.Write(writer);
}

namespace {

// A list the filters keep ascending; each value must lie in [low, high] and
// exceed the one before, so appending keeps the order and never repeats.
template <typename Value, typename Add>
void ReadAscending(DocumentReader& reader, Value low, Value high, Add add) {
    const std::size_t count = reader.ReadCount(sizeof(Value));
    // Lets the first value equal low: a colour list starting with -1 would otherwise fail the
    // comparison with previous, which also starts at -1.
    bool first = true;
    Value previous = low;
    for (std::size_t i = 0; i < count; ++i) {
        Value value;
        if constexpr (sizeof(Value) == 2) {
            value = reader.ReadInt16();
        } else {
            value = reader.ReadInt32();
        }
        // For colours, -1, 0, 5 passes, while -1, 5, 5 is refused at the third value and 257 by
        // the range.
        reader.Require(value >= low && value <= high && (first || value > previous));
        // Repeats have been refused by now, so the 0 that the Add methods answer for a held value
        // cannot occur and is not looked at.
        add(value);
        first = false;
        previous = value;
    }
}

}  // namespace

void SelectionFilter::Read(DocumentReader& reader) {
    // Everything is read into a separate filter, and the assignment at the end is the only change
    // to this one, so a read that throws midway leaves it whole.
    SelectionFilter filter;
    filter.m_mode = reader.ReadInt32In(0, 1);
    filter.m_featureFilter.SetFeatureFilter(reader.ReadUInt32());
    ReadAscending<RecordId>(reader, 1, INT32_MAX,
                            [&](RecordId id) { filter.m_layerFilter.AddLayerFilter(id); });
    ReadAscending<RecordId>(reader, 1, INT32_MAX,
                            [&](RecordId id) { filter.m_drawingFilter.AddDrawingFilter(id); });
    // -1 the direct colour, 0 by layer, 1..256 the table.
    ReadAscending<std::int16_t>(reader, -1, 256, [&](std::int16_t number) {
        filter.m_colorFilter.SetColorFilter(number, 1);
    });
    // The lower bound is 0 here, so unlike colours, a line type list cannot contain -1.
    ReadAscending<std::int16_t>(reader, 0, 32766, [&](std::int16_t number) {
        filter.m_lineTypeFilter.AddLineTypeFilter(number);
    });
    const std::uint32_t widthWord = reader.ReadUInt32();
    // Bits 0 to 15 and kDirectWidthBit together are 0x1FFFF; a word such as 0x20000 is refused, as
    // no width number maps to that bit.
    reader.Require((widthWord & ~(0xFFFFu | SelectionLineWidthFilter::kDirectWidthBit)) == 0);
    filter.m_lineWidthFilter.SetLineWidthFilterWord(widthWord);
    filter.m_attributeFilter.Read(reader);
    *this = std::move(filter);
}
