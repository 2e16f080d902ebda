#pragma once

#include "controls/CQK2PropertyPage.h"

// How area picks select (side, shape, whole or crossing features), whether
// the selection state shows, and nudging the selection with the arrow keys.
class CSelectionOptionsPage : public CQK2PropertyPage {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 534;
    static constexpr int kIdShapeFirst = 2449;
    static constexpr int kIdPartFirst = 2453;
    static constexpr int kIdSide = 2455;
    static constexpr int kIdDisplayState = 2456;
    static constexpr int kIdNudgeEnabled = 2458;
    static constexpr int kIdNudgeMode = 2459;
    static constexpr int kIdNudgeSteps = 2460;
    static constexpr int kIdNudgeSpin = 2463;

    CSelectionOptionsPage();

    // As the options hold them: side and part 1 or 2, shape 1, 2, 8 or 16.
    int m_selectionSideMode = 1;
    int m_selectionShapeMode = 1;
    int m_selectionPartMode = 1;
    int m_selectionDisplayStateMode = 1;
    int m_nudgeEnabled = 1;
    int m_nudgeMode = 0;
    double m_nudgeSteps = 1.0;

protected:
    bool CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void ApplyEnableRules();
    void OnNudgeModeChosen(int index);
    // Integer steps in mode 0, lengths otherwise.
    void SetStepKind();
};
