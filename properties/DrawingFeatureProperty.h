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

    // Another drawing adapter of the same document, drawing and layout.
    bool IsSameTarget(const FeaturePropertyBase* other) const override;
    // Also the document and the ids when other is a drawing adapter.
    void Copy(const FeaturePropertyBase* other) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

private:
    Draw2dDocument* m_document = nullptr;
    RecordId m_drawingId = kNoRecord;
    RecordId m_layoutId = kNoRecord;
};

}  // namespace QK2Command
