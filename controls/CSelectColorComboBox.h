#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QComboBox>

class ColorFeatureTable;

// Picks a colour number of a document's colour table: 1 to 256, 0 for the
// layer entry (the layer's own colour, shown when the layer option is on),
// -1 for a colour of its own the picker holds, 0x7FFF for none. The list
// shows each colour's swatch, number and name.
class CSelectColorComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kNoSelection = 0x7FFF;

    CSelectColorComboBox(bool showNumber, bool showName, bool customColorButton, bool layerEntry,
                         QWidget* parent = nullptr);
    ~CSelectColorComboBox() override;

    // Binds the table (not owned) and fills the list; null also drops the
    // selection and the layer entry's colour. 1.
    int SetColorTable(const ColorFeatureTable* table);
    const ColorFeatureTable* GetColorTable() const { return m_table; }
    // 0x7FFF without a table.
    int GetSelectedColorNumber() const;
    // Takes any number; 0 without a table.
    bool SetSelectedColorNumber(int number);
    // The colour the layer entry stands for (0x7FFF none); 0 without a table.
    bool SetEntryZeroColorNumber(int number);
    int GetEntryZeroColorNumber() const { return m_entryZeroNumber; }
    // The selected colour's value; -1 (all bits) when there is none.
    int GetSelectedColorRef(ColorRef& color) const;
    // The table's colour of that value, or the value as a colour of its own.
    bool SelectColorByRef(ColorRef color);
    // Drops the list down.
    void ShowColorPopup();
    bool IsLayerEntry() const { return m_layerEntry; }
    // The colour dialog for a colour of its own comes with the colour grid;
    // until then the list holds the table's colours only.
    bool HasCustomColorButton() const { return m_customColorButton; }
    void SetLayerEntry(bool on);

private:
    void Fill();
    void ShowSelection();
    void OnActivated(int index);

    const ColorFeatureTable* m_table = nullptr;
    int m_selected = 0;
    int m_entryZeroNumber = 1;
    ColorRef m_customColor = 0;
    bool m_showNumber;
    bool m_showName;
    bool m_customColorButton;
    bool m_layerEntry;
};
