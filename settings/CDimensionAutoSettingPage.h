#pragma once

#include "settings/CDimensionSettingPageBase.h"

class QTimer;

// How a dimension places its arrows and value by itself when it is
// placed. While one of the two automatic options has the focus the sample
// switches once a second between the two layouts the option chooses from.
class CDimensionAutoSettingPage : public CDimensionSettingPageBase {
    Q_OBJECT

public:
    static constexpr int kKind = kPageDimensionAuto;
    static constexpr unsigned kTemplateId = 510;
    static constexpr int kIdAutoArrow = 2601;
    static constexpr int kIdAutoHorizon = 2602;
    static constexpr int kIdNotSettled1 = 2603;
    static constexpr int kIdNotSettled2 = 2604;
    static constexpr int kIdNotSettled3 = 2605;
    // The animation stops after this many ticks.
    static constexpr int kMaxTicks = 60;
    static constexpr int kTickMs = 1000;

    CDimensionAutoSettingPage();
    ~CDimensionAutoSettingPage() override;

    void LoadSetting(const DimensionSetting& setting) override;
    int ReadSetting(DimensionSetting& setting) const override;
    // Draws the sample in its first phase, or in the phase of the tick count
    // when animated.
    void DrawSample(bool animated);
    int GetTickCount() const { return m_tickCount; }
    bool IsAnimating() const;
    // One timer tick, as the timer delivers it.
    void OnTimerTick();
    bool OnKillActive() override;

protected:
    bool CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void BuildPreview() override { DrawSample(false); }

private:
    void StopTimer();

    int m_autoArrow = 0;
    int m_autoHorizon = 0;
    int m_notSettledMode = -1;
    int m_tickCount = 0;
    QTimer* m_timer = nullptr;
};
