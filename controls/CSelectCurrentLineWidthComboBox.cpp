/*
 * Ties the line width picker to the current line width of one document. Binding fills the list
 * from the document's table and shows its current number, and a choice of the user is written back
 * in OnSelChange before any signal goes out.
 */
#include "controls/CSelectCurrentLineWidthComboBox.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

namespace {

constexpr int kCurrentLineWidthItemHeight = 16;

}  // namespace

CSelectCurrentLineWidthComboBox::CSelectCurrentLineWidthComboBox(QWidget* parent)
    : CSelectLineWidthComboBox(parent) {
    SetItemHeight(std::max(kCurrentLineWidthItemHeight, fontMetrics().height()));
}

void CSelectCurrentLineWidthComboBox::SetDocument(Draw2dDocument* document) {
    if (document == m_document) {
        return;
    }
    m_document = document;
    SetLineWidthTable(m_document != nullptr ? m_document->GetLineWidthFeatureTable() : nullptr,
                      true);
    UpdateFromDocument();
}

void CSelectCurrentLineWidthComboBox::UpdateFromDocument() {
    if (m_document == nullptr) {
        return;
    }
    const int number = m_document->GetCurrentLineWidthNo();
    // For 0 the layer's width must be set before the selection, which is checked against the width
    // entry 0 stands for.
    if (number == 0) {
        SetEntryZeroLineWidthNumber(
            m_document->GetLayerTable()->GetLayerLineWidthNo(m_document->GetCurrentLayerID()));
    }
    SetSelectedLineWidthNumber(number);
    update();
}

void CSelectCurrentLineWidthComboBox::OnSelChange() {
    const int index = currentIndex();
    if (m_document != nullptr && index >= 0) {
        m_document->BeginUndoOperation();
        // The row serves as the number because SetDocument always binds the table with the layer
        // entry listed: row 0 is the layer, row 3 is width 3.
        m_document->SetCurrentLineWidthNo(static_cast<std::int16_t>(index));
        m_document->EndUndoOperation();
    }
    // The owner hears the change once for the document and once for the
    // choice.
    Q_EMIT selChange();
    CSelectLineWidthComboBox::OnSelChange();
}
