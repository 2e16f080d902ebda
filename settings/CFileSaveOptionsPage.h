#pragma once

#include "controls/CQK2PropertyPage.h"

// Saving: the preview picture, the backup copy and the automatic recovery
// copies with their period.
class CFileSaveOptionsPage : public CQK2PropertyPage {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 535;
    static constexpr int kIdBackupSave = 1005;
    static constexpr int kIdAutoRecover = 1017;
    static constexpr int kIdPreviewSave = 1018;
    static constexpr int kIdAutoRecoverTime = 1019;
    static constexpr int kIdAutoRecoverSpin = 1020;

    CFileSaveOptionsPage();

    int m_previewSaveEnabled = 1;
    int m_backupSaveEnabled = 0;
    int m_autoRecoverEnabled = 1;
    int m_autoRecoverTime = 10;  // minutes

protected:
    bool CreateControls() override;
    void DoDataExchange(platform::DataExchange& dx) override;
};
