/*
 * Ties the line type picker to the current line type of one document. Binding a document refills
 * the list from its table and then shows its current number. A choice of the user arrives in
 * OnSelChange, which writes it to the document before any signal goes out.
 */
#include "controls/CSelectCurrentLineTypeComboBox.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

namespace {

// The toolbar pickers' rows.
constexpr int kCurrentLineTypeItemHeight = 16;

}  // namespace

CSelectCurrentLineTypeComboBox::CSelectCurrentLineTypeComboBox(QWidget* parent)
    : CSelectLineTypeComboBox(parent) {
    SetItemHeight(std::max(kCurrentLineTypeItemHeight, fontMetrics().height()));
}

void CSelectCurrentLineTypeComboBox::SetDocument(Draw2dDocument* document) {
    if (document == m_document) {
        return;
    }
    m_document = document;
    ReloadTable();
}

void CSelectCurrentLineTypeComboBox::ReloadTable() {
    SetLineTypeTable(m_document != nullptr ? m_document->GetLineTypeFeatureTable() : nullptr, true);
    UpdateFromDocument();
}

void CSelectCurrentLineTypeComboBox::UpdateFromDocument() {
    if (m_document == nullptr) {
        return;
    }
    // The layer's number goes in first, because selecting 0 is checked against the line type that
    // entry 0 stands for.
    SetEntryZeroLineTypeNumber(
        m_document->GetLayerTable()->GetLayerLineTypeNo(m_document->GetCurrentLayerID()));
    SetSelectedLineTypeNumber(m_document->GetCurrentLineTypeNo());
    update();
}

void CSelectCurrentLineTypeComboBox::OnSelChange() {
    const int index = currentIndex();
    if (m_document != nullptr && index >= 0) {
        m_document->BeginUndoOperation();
        // The number comes from the item's data, since rows follow the table's order and need not
        // equal the numbers.
        m_document->SetCurrentLineTypeNo(static_cast<std::int16_t>(itemData(index).toInt()));
        m_document->EndUndoOperation();
    }
    // The owner hears the change once for the document and once for the
    // choice.
    Q_EMIT selChange();
    CSelectLineTypeComboBox::OnSelChange();
}
