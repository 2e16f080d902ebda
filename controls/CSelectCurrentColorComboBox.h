#pragma once

#include "controls/CSelectColorComboBox.h"

class Draw2dDocument;

// The colour picker of a document's current colour (the toolbar's): it
// lists the document's colour table with the layer entry, shows the current
// colour and, when the user picks a colour, makes it the document's current
// one in one undo step before telling its owner.
class CSelectCurrentColorComboBox : public CSelectColorComboBox {
    Q_OBJECT

public:
    explicit CSelectCurrentColorComboBox(QWidget* parent = nullptr);

    // Binds the document (not owned; null for none) and shows its current
    // colour.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    // Shows the document's current colour again (after its change records).
    void UpdateFromDocument();

    void OnColorPopupSelect(int number) override;

private:
    Draw2dDocument* m_document = nullptr;
};
