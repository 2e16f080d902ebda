#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/selection/SelectionAttributeFilter.h"
#include "core/vivoru/selection/SelectionColorFilter.h"
#include "core/vivoru/selection/SelectionDrawingFilter.h"
#include "core/vivoru/selection/SelectionFeatureFilter.h"
#include "core/vivoru/selection/SelectionLayerFilter.h"
#include "core/vivoru/selection/SelectionLineTypeFilter.h"
#include "core/vivoru/selection/SelectionLineWidthFilter.h"

#include <cstdint>

class Draw2dDocument;
class DocumentReader;
class DocumentWriter;
class FeatureAttribute;
class Feature2dBase;

// What the filter needs to know of a feature beyond the feature itself; the
// document fills it from the record info and the layer table. The layer
// numbers resolve the feature's by-layer (0) numbers; -1 where they are not
// known (no layer, a layer group), so by-layer numbers then match only as 0.
struct SelectionFilterContext {
    RecordId drawingId = kNoRecord;
    std::int16_t layerColorNo = -1;
    std::int16_t layerLineTypeNo = -1;
    std::int16_t layerLineWidthNo = -1;
    // Replaces the feature's own attributes when set: a component shows its
    // definition's names with its own values.
    const FeatureAttribute* attributes = nullptr;
};

// The document's pick filter: a mode (0 off, 1 on) and seven sub-filters.
// While on, a feature is selectable when every non-empty sub-filter accepts
// it; a list sub-filter accepts when any of its entries matches.
class VIVORU_API SelectionFilter {
public:
    SelectionFilter() = default;

    int GetSelectionFilterMode() const { return m_mode; }
    void SetSelectionFilterMode(int mode) { m_mode = mode != 0 ? 1 : 0; }

    const SelectionFeatureFilter* GetFeatureFilter() const { return &m_featureFilter; }
    const SelectionLayerFilter* GetLayerFilter() const { return &m_layerFilter; }
    const SelectionDrawingFilter* GetDrawingFilter() const { return &m_drawingFilter; }
    const SelectionColorFilter* GetColorFilter() const { return &m_colorFilter; }
    const SelectionLineTypeFilter* GetLineTypeFilter() const { return &m_lineTypeFilter; }
    const SelectionLineWidthFilter* GetLineWidthFilter() const { return &m_lineWidthFilter; }
    const SelectionAttributeFilter* GetAttributeFilter() const { return &m_attributeFilter; }

    void SetFeatureFilter(const SelectionFeatureFilter& filter) { m_featureFilter = filter; }
    void SetLayerFilter(const SelectionLayerFilter& filter) { m_layerFilter = filter; }
    void SetDrawingFilter(const SelectionDrawingFilter& filter) { m_drawingFilter = filter; }
    void SetColorFilter(const SelectionColorFilter& filter) { m_colorFilter = filter; }
    void SetLineTypeFilter(const SelectionLineTypeFilter& filter) { m_lineTypeFilter = filter; }
    void SetLineWidthFilter(const SelectionLineWidthFilter& filter) { m_lineWidthFilter = filter; }
    void SetAttributeFilter(const SelectionAttributeFilter& filter) { m_attributeFilter = filter; }

    // Every sub-filter empty (the mode is not looked at).
    int IsFilterEmpty() const;
    // 1 when IsFeatureSelectable can depend on the context's layer numbers,
    // so the document can skip the layer look-ups otherwise.
    int IsLayerNumberUsed() const;

    // Mode 0 answers 1. A number 0 (by layer) passes when the filter holds 0
    // or the layer's number, so both "by layer" and the colour the feature is
    // drawn in can be picked.
    int IsFeatureSelectable(const Feature2dBase& feature,
                            const SelectionFilterContext& context) const;
    // The same for a feature of the document, its context taken from there.
    int IsFeatureSelectable(const Draw2dDocument& document, const Feature2dBase& feature) const;
    // A feature's context in a document, shown in the drawing drawingId.
    static SelectionFilterContext MakeContext(const Draw2dDocument& document,
                                              const Feature2dBase& feature, RecordId drawingId);

    // The mode and the seven sub-filters in the document stream. Read refuses
    // lists out of ascending order or with repeats, ids not above 0, numbers
    // no feature can carry and width bits beyond -1..15, and keeps this filter
    // unless it succeeds.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    bool operator==(const SelectionFilter&) const = default;

private:
    int m_mode = 0;
    SelectionFeatureFilter m_featureFilter;
    SelectionLayerFilter m_layerFilter;
    SelectionDrawingFilter m_drawingFilter;
    SelectionColorFilter m_colorFilter;
    SelectionLineTypeFilter m_lineTypeFilter;
    SelectionLineWidthFilter m_lineWidthFilter;
    SelectionAttributeFilter m_attributeFilter;
};
