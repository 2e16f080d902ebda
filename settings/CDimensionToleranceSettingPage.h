#pragma once

#include "settings/CDimensionSettingPageBase.h"

class CQK2DoubleEdit;
class QComboBox;

// The tolerance a dimension shows beside its value: its type, the length
// and angle tolerances, their precisions (following the text page's unit
// formats), zeros, size, arrangement and parentheses.
class CDimensionToleranceSettingPage : public CDimensionSettingPageBase {
    Q_OBJECT

public:
    static constexpr int kKind = kPageDimensionTolerance;
    static constexpr unsigned kTemplateId = 508;
    static constexpr int kIdType = 2190;
    static constexpr int kIdValueVisible = 2191;
    static constexpr int kIdTolerance1 = 2192;
    static constexpr int kIdTolerance1Spin = 2193;
    static constexpr int kIdTolerance2 = 2194;
    static constexpr int kIdTolerance2Spin = 2195;
    static constexpr int kIdAngle1 = 2198;
    static constexpr int kIdAngle1Spin = 2199;
    static constexpr int kIdAngle2 = 2196;
    static constexpr int kIdAngle2Spin = 2197;
    static constexpr int kIdPrecision = 2138;
    static constexpr int kIdAnglePrecision = 2611;
    static constexpr int kIdZeroVisible = 2139;
    static constexpr int kIdSizeRatio = 2201;
    static constexpr int kIdSizeRatioSpin = 2202;
    static constexpr int kIdVerticalArrange = 2203;
    static constexpr int kIdHorizonArrange = 2204;
    static constexpr int kIdParenthesis = 2200;

    CDimensionToleranceSettingPage();
    ~CDimensionToleranceSettingPage() override;

    void LoadSetting(const DimensionSetting& setting) override;
    int ReadSetting(DimensionSetting& setting) const override;

protected:
    bool CreateControls() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    bool UpdateControlStates() override;
    void BuildPreview() override;

private:
    int m_type = -1;
    int m_valueVisible = 0;
    double m_tolerance1 = 0.0;
    double m_tolerance2 = 0.0;
    double m_angle1 = 0.0;
    double m_angle2 = 0.0;
    int m_precision = -1;
    int m_anglePrecision = -1;
    int m_zeroVisible = 0;
    double m_sizeRatioPercent = 100.0;
    double m_loadedSizeRatio = 1.0;
    int m_verticalArrange = -1;
    int m_horizonArrange = -1;
    int m_parenthesis = 0;

    QComboBox* m_precisionCombo = nullptr;
    QComboBox* m_anglePrecisionCombo = nullptr;
    CQK2DoubleEdit* m_tolerance1Edit = nullptr;
    CQK2DoubleEdit* m_tolerance2Edit = nullptr;
    CQK2DoubleEdit* m_angle1Edit = nullptr;
    CQK2DoubleEdit* m_angle2Edit = nullptr;
};
