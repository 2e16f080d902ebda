#pragma once

#include "core/vivoru/model/ViVoruTypes.h"
#include "properties/FeaturePropertyBase.h"

class Draw2dDocument;
class DrawingFeatureBase;
class PartDrawingLayout;

namespace QK2Command {

// The adapter of one drawing: a paper, a part drawing, or a part drawing as
// placed on a paper through a part layout. It keeps the ids, not the
// objects, so that a clone held by the property bar never points at a
// drawing or layout the document has deleted or replaced on undo; the
// accessors look them up and answer null once they are gone.
class DrawingFeatureProperty : public FeaturePropertyBase {
public:
    DrawingFeatureProperty();
    DrawingFeatureProperty(Draw2dDocument* document, const DrawingFeatureBase* drawing,
                           const PartDrawingLayout* layout);
    ~DrawingFeatureProperty() override;

    Draw2dDocument* GetDocument() const { return m_document; }
    RecordId GetDrawingID() const { return m_drawingId; }
    RecordId GetLayoutID() const { return m_layoutId; }
    DrawingFeatureBase* GetDrawing() const;
    // Null without a layout, and once the layout no longer shows the drawing.
    const PartDrawingLayout* GetLayout() const;

    // Property ids of the rows.
    static constexpr std::uint16_t kIdDrawingName = 98;
    static constexpr std::uint16_t kIdLayoutName = 99;
    static constexpr std::uint16_t kIdState = 100;
    static constexpr std::uint16_t kIdLayoutOrigin = 101;
    static constexpr std::uint16_t kIdLayoutAngle = 102;
    static constexpr std::uint16_t kIdScaleNumeratorX = 103;
    static constexpr std::uint16_t kIdScaleDenominatorX = 104;
    static constexpr std::uint16_t kIdSeparateScales = 105;
    static constexpr std::uint16_t kIdScaleNumeratorY = 106;
    static constexpr std::uint16_t kIdScaleDenominatorY = 107;
    static constexpr std::uint16_t kIdPrintable = 108;
    static constexpr std::uint16_t kIdPaperSize = 111;
    static constexpr std::uint16_t kIdOrientation = 112;
    static constexpr std::uint16_t kIdPaperWidth = 113;
    static constexpr std::uint16_t kIdPaperHeight = 114;
    static constexpr std::uint16_t kIdPrintScale = 115;
    static constexpr std::uint16_t kIdLayoutRegion = 116;

    // A paper's rows, a part drawing's, or a part drawing's as placed
    // through its layout; false for rows the target does not have.
    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    // Another drawing adapter of the same document, drawing and layout.
    bool IsSameTarget(const FeaturePropertyBase* other) const override;
    // Also the document and the ids when other is a drawing adapter.
    void Copy(const FeaturePropertyBase* other) override;
    void BuildPropertyIdList() override;
    // Through the document's drawing and layout setters. Asking for a
    // layout region (row 116, choice 0) answers false and starts the layout
    // command (through the adapter's command manager) with this layout's
    // drawing, scale and angle filled in and its region row current.
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    int GetUpdateAction(const NotifyInfoBase* info) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

private:
    bool SetLayoutScale(std::uint16_t id, const ParameterItemBase* item) const;
    void StartLayoutRegionCommand() const;

    Draw2dDocument* m_document = nullptr;
    RecordId m_drawingId = kNoRecord;
    RecordId m_layoutId = kNoRecord;
};

}  // namespace QK2Command
