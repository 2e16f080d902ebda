/*
 * Keeps a colour picker and the current colour of one document in step, in both directions.
 * Binding a document or calling UpdateFromDocument copies its colour number into the picker. A
 * choice in the popup travels the other way through OnColorPopupSelect, as one undo operation.
 * With no document bound, nothing is read or written.
 */
#include "controls/CSelectCurrentColorComboBox.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

CSelectCurrentColorComboBox::CSelectCurrentColorComboBox(QWidget* parent)
    : CSelectColorComboBox(true, true, false, true, parent) {
    m_focusHighlight = false;
}

void CSelectCurrentColorComboBox::SetDocument(Draw2dDocument* document) {
    if (document == m_document) {
        return;
    }
    m_document = document;
    SetColorTable(document != nullptr ? document->GetColorFeatureTable() : nullptr);
    SetLayerEntry(true);
    UpdateFromDocument();
}

void CSelectCurrentColorComboBox::UpdateFromDocument() {
    if (m_document == nullptr) {
        return;
    }
    const int number = m_document->GetCurrentColorNo();
    SetSelectedColorNumber(number);
    if (number == 0) {
        SetEntryZeroColorNumber(
            m_document->GetLayerTable()->GetLayerColorNo(m_document->GetCurrentLayerID()));
    }
    update();
}

void CSelectCurrentColorComboBox::OnColorPopupSelect(int number) {
    if (number < 0 || m_document == nullptr) {
        // A colour of its own is no document colour: nothing is taken.
        OnColorPopupCancel(number);
        return;
    }
    // The document is written before the base class hears of the choice, so whoever reacts to it
    // already finds the new number there.
    m_document->BeginUndoOperation();
    m_document->SetCurrentColorNo(static_cast<std::int16_t>(number));
    m_document->EndUndoOperation();
    SetSelectedColorNumber(number);
    CSelectColorComboBox::OnColorPopupSelect(number);
}
