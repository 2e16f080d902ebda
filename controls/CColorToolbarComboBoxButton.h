#pragma once

#include "controls/CCurrentPickerToolbarButton.h"
#include "controls/CSelectCurrentColorComboBox.h"

// The setting toolbar's picker of the current colour: it shows the bound
// document's current colour and, when the user picks another, makes it the
// document's current one for the features drawn next.
class CColorToolbarComboBoxButton
    : public CCurrentPickerToolbarButton<CSelectCurrentColorComboBox> {
    Q_OBJECT

public:
    static constexpr unsigned kCommandId = 34646;
    static constexpr int kWidth = 155;

    explicit CColorToolbarComboBoxButton(QObject* parent = nullptr);

    // Whether a change record concerns what the picker shows.
    static bool IsRelevantNotification(const NotifyInfoBase& info);
    bool IsRelevant(const NotifyInfoBase& info) const override {
        return IsRelevantNotification(info);
    }
};
