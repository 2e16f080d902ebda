#pragma once

#include "platform/PropertyPage.h"

#include <initializer_list>

class ACadConvSetting;
class QComboBox;

// The DXF/DWG reading settings: line width, text and hatch handling, and the
// paper on which the model space is placed. It holds the values as its
// controls show them until the sheet takes them over.
class CDxfConverterOpenSettingPropertyPage : public platform::PropertyPage {
    Q_OBJECT

public:
    explicit CDxfConverterOpenSettingPropertyPage(QWidget* parent = nullptr);

    void SetConverterSetting(const ACadConvSetting& setting);
    void GetConverterSetting(ACadConvSetting& setting) const;

    // Page values; radios hold the index of the chosen one.
    int m_lineWidthIndex = 0;
    int m_whiteToBlack = 0;
    int m_resolveDimension = 0;
    int m_resolveLeader = 0;
    int m_wPolylineToHatch = 0;
    int m_adjustTextHeight = 0;
    int m_textFactorChoice = 0;  // 0 automatic, 1 the percent
    double m_textFactorPercent = 100.0;
    int m_resolveMtext = 0;
    int m_hatchTransparency = 0;
    int m_blockNameWithFileName = 0;
    int m_placeOnPaper = 1;  // the inverse of reading the model space only
    int m_paperType = 3;
    int m_paperOrientation = 1;
    double m_paperWidth = 420.0;
    double m_paperHeight = 297.0;
    int m_scaleChoice = 0;  // 0 automatic, 1 the scale
    double m_scaleNumerator = 1.0;
    double m_scaleDenominator = 1.0;
    int m_layoutOrigin = 0;
    double m_marginX = 10.0;
    double m_marginY = 10.0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void UpdateControls();
    void OnPaperTypeChanged();
    void OnPaperSizeTyped();
    void Enable(std::initializer_list<int> ids, bool enabled);

    QComboBox* m_paperTypeList = nullptr;
};
