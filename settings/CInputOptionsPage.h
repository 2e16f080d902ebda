#pragma once

#include "controls/CQK2PropertyPage.h"
#include "core/vivoru/settings/InputConstValue.h"

namespace QK2Command {
class ParameterHistory;
}

// Numeric input: how typed points are read, what is remembered between
// runs, the user constants and clearing the value history.
class CInputOptionsPage : public CQK2PropertyPage {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 536;
    static constexpr int kIdPointInputMode = 1078;
    static constexpr int kIdClearHistory = 1080;
    static constexpr int kIdCommandParameterSave = 2461;
    static constexpr int kIdImeStateSave = 2462;
    static constexpr int kIdConstants = 2492;

    CInputOptionsPage();

    int m_pointParameterInputMode = 0;
    int m_commandParameterSaveEnabled = 1;
    int m_imeStateSaveEnabled = 1;
    InputConstValue m_inputConstValue;
    // The history the clear button empties (not owned; null: none).
    QK2Command::ParameterHistory* m_history = nullptr;

    // The constants in their dialog; the page's copy changes after OK.
    void OnConstants();
    // Asks, then empties the value history at once (Cancel of the options
    // does not bring it back).
    void OnClearHistory();

protected:
    bool CreateControls() override;
    void DoDataExchange(platform::DataExchange& dx) override;
};
