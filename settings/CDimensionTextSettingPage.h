#pragma once

#include "settings/CDimensionSettingPageBase.h"
#include "settings/FeatureSettingPageControls.h"

class CQK2DoubleEdit;
class CQK2FontComboBox;
class QComboBox;

// The dimension value: its font, its number format (unit format,
// precision, rounding, scale, zeros, grouping, full-width digits, the
// R/phi mark, angle format) and where it sits.
class CDimensionTextSettingPage : public CDimensionSettingPageBase {
    Q_OBJECT

public:
    static constexpr int kKind = kPageDimensionText;
    static constexpr unsigned kTemplateId = 506;
    static constexpr int kIdFont = 2058;
    static constexpr int kIdTextHeight = 2060;
    static constexpr int kIdTextHeightSpin = 2059;
    static constexpr int kIdWidthRatio = 2158;
    static constexpr int kIdWidthRatioSpin = 2159;
    static constexpr int kIdSlant = 2049;
    static constexpr int kIdSlantSpin = 2051;
    static constexpr int kIdCharSpacing = 2052;
    static constexpr int kIdCharSpacingSpin = 2053;
    static constexpr int kIdBold = 2164;
    static constexpr int kIdLengthUnitFormat = 2172;
    static constexpr int kIdPrecision = 2138;
    static constexpr int kIdRound = 2606;
    static constexpr int kIdValueScale = 2173;
    static constexpr int kIdZeroVisible = 2139;
    static constexpr int kIdSeparateText = 2120;
    static constexpr int kIdToFullWidth = 2143;
    static constexpr int kIdAddRPhi = 2608;
    static constexpr int kIdAngleUnitFormat = 2175;
    static constexpr int kIdAnglePrecision = 2611;
    static constexpr int kIdHorizonPos = 2094;
    static constexpr int kIdVerticalPos = 2140;
    static constexpr int kIdDistance = 2141;
    static constexpr int kIdDistanceSpin = 2142;
    static constexpr int kIdPosAngle = 2099;
    static constexpr int kIdValueAngle = 2061;
    static constexpr int kIdValueAngleSpin = 2062;
    static constexpr int kIdArcTextMode = 2613;

    CDimensionTextSettingPage();
    ~CDimensionTextSettingPage() override;

    void LoadSetting(const DimensionSetting& setting) override;
    int ReadSetting(DimensionSetting& setting) const override;
    int GetLengthUnitFormat() const { return m_lengthUnitFormat; }
    int GetAngleUnitFormat() const { return m_angleUnitFormat; }

protected:
    bool CreateControls() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    bool UpdateControlStates() override;
    void BuildPreview() override;

private:
    featurepage::FontFields m_font;
    int m_lengthUnitFormat = 0;
    int m_precision = -1;
    double m_round = 0.0;
    double m_valueScale = 1.0;
    int m_zeroVisible = 0;
    int m_separateText = -1;
    int m_toFullWidth = 0;
    int m_addRPhi = 0;
    int m_angleUnitFormat = 0;
    int m_anglePrecision = -1;
    int m_horizonPos = -1;
    int m_verticalPos = -1;
    double m_distance = 0.0;
    int m_posAngle = -1;
    double m_valueAngle = 0.0;
    int m_arcTextMode = -1;

    CQK2FontComboBox* m_fontCombo = nullptr;
    QComboBox* m_precisionCombo = nullptr;
    QComboBox* m_anglePrecisionCombo = nullptr;
    CQK2DoubleEdit* m_roundEdit = nullptr;
    CQK2DoubleEdit* m_valueScaleEdit = nullptr;
};
