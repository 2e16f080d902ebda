#pragma once

#include "controls/CCurrentPickerToolbarButton.h"
#include "controls/CSelectCurrentLineTypeComboBox.h"

// The setting toolbar's picker of the current line type: it shows the bound
// document's current line type and, when the user picks another, makes it the
// document's current one for the features drawn next.
class CLineTypeToolbarComboBoxButton
    : public CCurrentPickerToolbarButton<CSelectCurrentLineTypeComboBox> {
    Q_OBJECT

public:
    static constexpr unsigned kCommandId = 34647;
    static constexpr int kWidth = 135;
    // The height of the dropped list, in pixels.
    static constexpr int kDropDownHeight = 300;

    explicit CLineTypeToolbarComboBoxButton(QObject* parent = nullptr);

    // Whether a change record concerns what the picker shows.
    static bool IsRelevantNotification(const NotifyInfoBase& info);
    bool IsRelevant(const NotifyInfoBase& info) const override {
        return IsRelevantNotification(info);
    }

protected:
    QComboBox* CreateCombo(QWidget* parent) override;
    // A changed table or layer fills the list again.
    void ShowFromDocument(CSelectCurrentLineTypeComboBox& picker,
                          const NotifyInfoBase& info) override;
};
