#pragma once

#include "controls/CSelectLineTypeComboBox.h"

class Draw2dDocument;

// The line type picker of a document's current line type (the toolbar's):
// it lists the document's table with the layer entry, shows the current
// line type and, when the user picks one, makes it the document's current
// line type in one undo step before telling its owner.
class CSelectCurrentLineTypeComboBox : public CSelectLineTypeComboBox {
    Q_OBJECT

public:
    explicit CSelectCurrentLineTypeComboBox(QWidget* parent = nullptr);

    // Binds the document (not owned; null for none) and fills the list.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    // Fills the list again from the document's table (after it changed).
    void ReloadTable();
    // Shows the document's current line type and the current layer's.
    void UpdateFromDocument();

protected:
    void OnSelChange() override;

private:
    Draw2dDocument* m_document = nullptr;
};
