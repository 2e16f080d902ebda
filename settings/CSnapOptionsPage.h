#pragma once

#include "controls/CQK2PropertyPage.h"

#include <QtGlobal>

// Which snap kinds are active, the division count, whether the snap state
// shows, angular snapping and grid snapping.
class CSnapOptionsPage : public CQK2PropertyPage {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 530;
    static constexpr int kIdSnapEnabled = 2351;
    static constexpr int kIdDivisionCount = 2365;
    static constexpr int kIdDivisionSpin = 2366;
    // A label beside the division check box that toggles it.
    static constexpr int kIdDivisionToggle = 2367;
    static constexpr int kIdDisplayState = 2368;
    static constexpr int kIdAngularEnabled = 2369;
    static constexpr int kIdAngle = 2370;
    static constexpr int kIdAngularModeFirst = 2371;
    static constexpr int kIdGridModeFirst = 2373;
    static constexpr quint32 kDivisionBit = 0x80;
    // Only the kinds the page shows survive a round trip.
    static constexpr quint32 kShownKinds = 0x1FFF;

    // The check box of each snap kind, bit 0x1 first.
    static int GetKindCheckBoxId(int bitIndex);

    CSnapOptionsPage();

    int m_snapEnabled = 1;
    quint32 m_snapType = kShownKinds;
    int m_snapDivisionCount = 4;
    int m_snapDisplayStateMode = 1;
    int m_snapAngularEnabled = 1;
    double m_snapAngle = 45.0;
    int m_snapAngularMode = 0;
    int m_gridSnapMode = 1;

protected:
    bool CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void ApplyEnableRules();
    void OnToggleDivision();
};
