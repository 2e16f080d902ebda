#pragma once

#include "settings/CFeatureSettingPropertyPage.h"

class DimensionSetting;

// What the six dimension pages share: each edits its part of one
// DimensionSetting, and a choice on it may change which of its controls
// are enabled before the preview follows.
class CDimensionSettingPageBase : public CFeatureSettingPropertyPage {
public:
    using CFeatureSettingPropertyPage::CFeatureSettingPropertyPage;

    virtual void LoadSetting(const DimensionSetting& setting) = 0;
    // Writes the page's values into setting; 1.
    virtual int ReadSetting(DimensionSetting& setting) const = 0;

protected:
    // Enables the controls by the values, shows the values and redraws the
    // preview; false when the values cannot be shown.
    virtual bool UpdateControlStates() {
        if (!UpdateData(false)) {
            return false;
        }
        BuildPreview();
        return true;
    }
    // A choice that enables or disables controls: read the controls, update
    // the states, tell the dialog.
    void OnStateChoice() {
        if (!m_readingControls && ReadControls()) {
            UpdateControlStates();
            NotifyChanged(false);
        }
    }
    void OnInitDialog() override { UpdateControlStates(); }
    // The control of that id, when the page has it.
    void EnableControl(int id, bool on) {
        if (auto* control = findChild<QWidget*>(QString::number(id))) {
            control->setEnabled(on);
        }
    }
};
