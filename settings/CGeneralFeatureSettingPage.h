#pragma once

#include "settings/CFeatureSettingPropertyPage.h"

class GeneralFeatureSetting;
class CSelectColorComboBox;
class CSelectLineTypeComboBox;
class CSelectLineWidthComboBox;

// The colour, line type and line width new plain shapes get (or selected
// features get), previewed on a line and a circle.
class CGeneralFeatureSettingPage : public CFeatureSettingPropertyPage {
    Q_OBJECT

public:
    static constexpr int kKind = kPageGeneral;
    static constexpr unsigned kTemplateId = 500;
    static constexpr int kIdColor = 2074;
    static constexpr int kIdLineType = 2075;
    static constexpr int kIdLineWidth = 2076;

    CGeneralFeatureSettingPage();
    ~CGeneralFeatureSettingPage() override;

    // Takes the setting's numbers; with a window, shows them and the preview.
    void LoadSetting(const GeneralFeatureSetting& setting);
    // Writes the numbers into setting; 1.
    int ReadSetting(GeneralFeatureSetting& setting) const;

protected:
    bool CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void BuildPreview() override;

private:
    void Refresh();

    CSelectColorComboBox* m_colorPicker = nullptr;
    CSelectLineTypeComboBox* m_lineTypePicker = nullptr;
    CSelectLineWidthComboBox* m_lineWidthPicker = nullptr;
    std::int16_t m_colorNo = kNoLayerNumber;
    std::int16_t m_lineTypeNo = kNoLayerNumber;
    std::int16_t m_lineWidthNo = kNoLayerNumber;
};
