#pragma once

#include "commands/framework/ParameterItemBase.h"

class Draw2dDocument;
class DrawingFeatureBase;
class PartDrawingLayout;

namespace QK2Command {

// A drawing of a document, and the part layout through which it is meant.
// Nothing here is owned.
class DrawingParameterItem : public ParameterItemBase {
public:
    DrawingParameterItem() : ParameterItemBase(kItemDrawing) {}

    bool GetValue(DrawingFeatureBase*& drawing, PartDrawingLayout*& partLayout) const;
    // A null drawing marks the item empty and keeps the old fields.
    bool SetDrawing(DrawingFeatureBase* drawing, PartDrawingLayout* partLayout);
    Draw2dDocument* GetDocument() const { return m_document; }
    void SetDocument(Draw2dDocument* document) { m_document = document; }
    // The low three bits choose which kinds of drawing the picker offers.
    std::uint32_t GetDrawingKinds() const { return m_drawingKinds; }
    void SetDrawingKinds(std::uint32_t kinds) { m_drawingKinds = kinds; }

    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    Draw2dDocument* m_document = nullptr;
    DrawingFeatureBase* m_drawing = nullptr;
    PartDrawingLayout* m_partLayout = nullptr;
    std::uint32_t m_drawingKinds = 7;
};

}  // namespace QK2Command
