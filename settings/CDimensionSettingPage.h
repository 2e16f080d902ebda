#pragma once

#include "settings/CDimensionSettingPageBase.h"

class CQK2DoubleEdit;
class CSelectArrowComboBox;
class CSpinButtonCtrl;
class QCheckBox;
class QComboBox;

// The dimension lines and arrows of both sides, where the arrows go, how
// far the line runs on outside, and the projection lines.
class CDimensionSettingPage : public CDimensionSettingPageBase {
    Q_OBJECT

public:
    static constexpr int kKind = kPageDimension;
    static constexpr unsigned kTemplateId = 505;
    static constexpr int kIdDimLineShow1 = 2168;
    static constexpr int kIdDimLineShow2 = 2169;
    static constexpr int kIdArrowType1 = 2123;
    static constexpr int kIdArrowSize1 = 2125;
    static constexpr int kIdArrowSize1Spin = 2126;
    static constexpr int kIdArrowType2 = 2124;
    static constexpr int kIdArrowSize2 = 2071;
    static constexpr int kIdArrowSize2Spin = 2104;
    static constexpr int kIdArrowPosition = 2132;
    static constexpr int kIdOutsideArrowLine = 2170;
    static constexpr int kIdOutsideTextLine = 2205;
    static constexpr int kIdOutsideLength1 = 2063;
    static constexpr int kIdOutsideLength1Spin = 2064;
    static constexpr int kIdOutsideLength2 = 2165;
    static constexpr int kIdOutsideLength2Spin = 2166;
    static constexpr int kIdProjectionShow1 = 2136;
    static constexpr int kIdProjectionShow2 = 2137;
    static constexpr int kIdProjectionExtension1 = 2131;
    static constexpr int kIdProjectionExtension1Spin = 2133;
    static constexpr int kIdProjectionOffset1 = 2127;
    static constexpr int kIdProjectionOffset1Spin = 2128;
    static constexpr int kIdProjectionExtension2 = 2134;
    static constexpr int kIdProjectionExtension2Spin = 2135;
    static constexpr int kIdProjectionOffset2 = 2129;
    static constexpr int kIdProjectionOffset2Spin = 2130;
    static constexpr int kIdProjectionLineMode = 2167;
    static constexpr int kIdArcProjectionLineMode = 2174;

    CDimensionSettingPage();
    ~CDimensionSettingPage() override;

    void LoadSetting(const DimensionSetting& setting) override;
    int ReadSetting(DimensionSetting& setting) const override;

protected:
    bool CreateControls() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    bool UpdateControlStates() override;
    void BuildPreview() override;

private:
    int m_dimLineShow1 = 0;
    int m_dimLineShow2 = 0;
    int m_arrowType1 = -1;
    double m_arrowSize1 = 0.0;
    int m_arrowType2 = -1;
    double m_arrowSize2 = 0.0;
    int m_arrowPosition = -1;
    int m_outsideArrowLine = 0;
    int m_outsideTextLine = 1;
    double m_outsideLength1 = 0.0;
    double m_outsideLength2 = 0.0;
    int m_projectionShow1 = 0;
    int m_projectionShow2 = 0;
    double m_projectionExtension1 = 0.0;
    double m_projectionOffset1 = 0.0;
    double m_projectionExtension2 = 0.0;
    double m_projectionOffset2 = 0.0;
    int m_projectionLineMode = -1;
    int m_arcProjectionLineMode = -1;

    CSelectArrowComboBox* m_arrowType1Combo = nullptr;
    CSelectArrowComboBox* m_arrowType2Combo = nullptr;
};
