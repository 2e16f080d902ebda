/*
 * Declares a settings page that keeps its values in plain members and shows them through seven
 * pickers and four check boxes. A setting comes in through LoadSetting and goes out through
 * ReadSetting, while the protected overrides build the controls and keep them in step with the
 * members.
 */
#pragma once

#include "settings/CDimensionSettingPageBase.h"

// Only pointers to the pickers are held, so these declarations suffice and the control headers
// stay out of this one.
class CSelectColorComboBox;
class CSelectLineTypeComboBox;
class CSelectLineWidthComboBox;

// The colour, line type and width of dimensions, and the own colour of
// their text and own colour, line type and width of their projection lines.
class CDimensionColorLineSettingPage : public CDimensionSettingPageBase {
    Q_OBJECT

public:
    static constexpr int kKind = kPageDimensionColorLine;
    static constexpr unsigned kTemplateId = 509;
    // Each id also becomes the object name of its control, so ids have to be unique within the
    // page.
    static constexpr int kIdColor = 2151;
    static constexpr int kIdLineType = 2177;
    static constexpr int kIdLineWidth = 2152;
    static constexpr int kIdTextColorDiffers = 2155;
    static constexpr int kIdTextColor = 2093;
    static constexpr int kIdProjectionColorDiffers = 2153;
    static constexpr int kIdProjectionColor = 2156;
    static constexpr int kIdProjectionLineTypeDiffers = 2179;
    static constexpr int kIdProjectionLineType = 2178;
    static constexpr int kIdProjectionLineWidthDiffers = 2154;
    static constexpr int kIdProjectionLineWidth = 2157;

    CDimensionColorLineSettingPage();
    ~CDimensionColorLineSettingPage() override;

    void LoadSetting(const DimensionSetting& setting) override;
    int ReadSetting(DimensionSetting& setting) const override;

protected:
    bool CreateControls() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    bool UpdateControlStates() override;
    void BuildPreview() override;

private:
    // Until LoadSetting has run, the number members hold kNoLayerNumber and the flags 0.
    std::int16_t m_colorNo = kNoLayerNumber;
    std::int16_t m_lineTypeNo = kNoLayerNumber;
    std::int16_t m_lineWidthNo = kNoLayerNumber;
    // An int and not a bool, since the box can have a third state in selected feature mode.
    int m_textColorDiffers = 0;
    std::int16_t m_textColorNo = kNoLayerNumber;
    int m_projectionColorDiffers = 0;
    std::int16_t m_projectionColorNo = kNoLayerNumber;
    int m_projectionLineTypeDiffers = 0;
    std::int16_t m_projectionLineTypeNo = kNoLayerNumber;
    int m_projectionLineWidthDiffers = 0;
    std::int16_t m_projectionLineWidthNo = kNoLayerNumber;

    // Null until CreateControls has run; DoDataExchange uses this one to tell whether the controls
    // exist. Qt's parent widgets own the pickers.
    CSelectColorComboBox* m_colorPicker = nullptr;
    CSelectLineTypeComboBox* m_lineTypePicker = nullptr;
    CSelectLineWidthComboBox* m_lineWidthPicker = nullptr;
    CSelectColorComboBox* m_textColorPicker = nullptr;
    CSelectColorComboBox* m_projectionColorPicker = nullptr;
    CSelectLineTypeComboBox* m_projectionLineTypePicker = nullptr;
    CSelectLineWidthComboBox* m_projectionLineWidthPicker = nullptr;
};
