#pragma once

#include "controls/CCurrentPickerToolbarButton.h"
#include "controls/CSelectCurrentLineWidthComboBox.h"

// The setting toolbar's picker of the current line width: it shows the bound
// document's current line width and, when the user picks another, makes it the
// document's current one for the features drawn next.
class CLineWidthToolbarComboBoxButton
    : public CCurrentPickerToolbarButton<CSelectCurrentLineWidthComboBox> {
    Q_OBJECT

public:
    static constexpr unsigned kCommandId = 34648;
    static constexpr int kWidth = 130;
    // The height of the dropped list, in pixels.
    static constexpr int kDropDownHeight = 300;

    explicit CLineWidthToolbarComboBoxButton(QObject* parent = nullptr);

    // Whether a change record concerns what the picker shows.
    static bool IsRelevantNotification(const NotifyInfoBase& info);
    bool IsRelevant(const NotifyInfoBase& info) const override {
        return IsRelevantNotification(info);
    }

protected:
    QComboBox* CreateCombo(QWidget* parent) override;
};
