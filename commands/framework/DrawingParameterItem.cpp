/*
 * Holds a drawing and its part layout as a pair, plus the document and the mask of drawing kinds
 * that go with the choice. The pair is set together and read together, and only while the item is
 * not empty. SetValueFrom passes on the pair alone; Copy carries the document and the mask too.
 */
#include "commands/framework/DrawingParameterItem.h"

namespace QK2Command {

bool DrawingParameterItem::GetValue(DrawingFeatureBase*& drawing,
                                    PartDrawingLayout*& partLayout) const {
    if (IsEmpty()) {
        return false;
    }
    drawing = m_drawing;
    partLayout = m_partLayout;
    return true;
}

bool DrawingParameterItem::SetDrawing(DrawingFeatureBase* drawing, PartDrawingLayout* partLayout) {
    // Emptying the item this way succeeds, so a true result does not promise a value to read. The
    // layout argument is ignored then.
    if (drawing == nullptr) {
        SetEmpty(true);
        return true;
    }
    m_drawing = drawing;
    m_partLayout = partLayout;
    SetEmpty(false);
    return true;
}

bool DrawingParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* item = dynamic_cast<const DrawingParameterItem*>(&source);
    if (item == nullptr) {
        return false;
    }
    return SetDrawing(item->m_drawing, item->m_partLayout);
}

void DrawingParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* item = dynamic_cast<const DrawingParameterItem*>(&source)) {
        m_document = item->m_document;
        m_drawing = item->m_drawing;
        m_partLayout = item->m_partLayout;
        m_drawingKinds = item->m_drawingKinds;
    }
}

bool DrawingParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* item = dynamic_cast<const DrawingParameterItem*>(&other);
    // The same drawing meant through another part layout is a different value; the document and
    // the mask take no part.
    return item != nullptr && m_drawing == item->m_drawing && m_partLayout == item->m_partLayout;
}

}  // namespace QK2Command
