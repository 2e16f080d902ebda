#pragma once

#include "controls/CSelectLineWidthComboBox.h"

class Draw2dDocument;

// The line width picker of a document's current line width (the
// toolbar's): it lists the document's table with the layer entry, shows the
// current width and, when the user picks one, makes it the document's
// current line width in one undo step before telling its owner.
class CSelectCurrentLineWidthComboBox : public CSelectLineWidthComboBox {
    Q_OBJECT

public:
    explicit CSelectCurrentLineWidthComboBox(QWidget* parent = nullptr);

    // Binds the document (not owned; null for none) and fills the list.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    // Shows the document's current line width and the current layer's.
    void UpdateFromDocument();

protected:
    void OnSelChange() override;

private:
    Draw2dDocument* m_document = nullptr;
};
