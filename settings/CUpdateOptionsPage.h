#pragma once

#include "controls/CQK2PropertyPage.h"

// How often the program looks for a newer version.
class CUpdateOptionsPage : public CQK2PropertyPage {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 537;
    static constexpr int kIdPeriod = 1093;

    CUpdateOptionsPage();

    // 0 never, 1 every day, 2 every 7 days, 3 every 30 days.
    int m_applicationUpdatePeriod = 3;

protected:
    bool CreateControls() override;
    void DoDataExchange(platform::DataExchange& dx) override;
};
