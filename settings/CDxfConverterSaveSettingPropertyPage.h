#pragma once

#include "platform/PropertyPage.h"

class ACadConvSetting;

// The DXF/DWG writing settings: which drawings, the file version, colours,
// dimensions, text heights and the kind of the image files written beside
// the drawing.
class CDxfConverterSaveSettingPropertyPage : public platform::PropertyPage {
    Q_OBJECT

public:
    explicit CDxfConverterSaveSettingPropertyPage(QWidget* parent = nullptr);

    void SetConverterSetting(const ACadConvSetting& setting);
    void GetConverterSetting(ACadConvSetting& setting) const;

    int m_drawingSaveType = 0;
    int m_versionIndex = 0;
    int m_blackToWhite = 0;
    int m_resolveDimension = 0;
    int m_useMsGothic = 0;
    int m_adjustTextHeight = 0;
    int m_textFactorChoice = 0;  // 0 automatic, 1 the percent
    double m_textFactorPercent = 100.0;
    int m_imageTypeIndex = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void UpdateControls();
};
