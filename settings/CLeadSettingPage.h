/*
 * Declares the page that edits how leads look, holding each value once as a plain member beside
 * pointers to the controls that need more than an id. A caller uses LoadSetting and ReadSetting,
 * while the protected overrides build the controls, exchange values and draw the preview.
 * LoadSetting works before or after the controls exist, since OnInitDialog shows whatever the
 * members hold by then.
 */
#pragma once

#include "settings/CFeatureSettingPropertyPage.h"
#include "settings/FeatureSettingPageControls.h"

// The page holds these only by pointer or reference, so the header needs no full definitions.
class CQK2FontComboBox;
class CSelectArrowComboBox;
class CSelectColorComboBox;
class CSelectLineTypeComboBox;
class CSelectLineWidthComboBox;
class LeadSetting;

// How new leads look: the arrow, the line's colour, type and width, the
// text's font and colour, where the text sits and the underline. The
// preview explains the value being edited.
class CLeadSettingPage : public CFeatureSettingPropertyPage {
    Q_OBJECT

public:
    static constexpr int kKind = kPageLead;
    static constexpr unsigned kTemplateId = 503;
    // The ids double as object names, by which EnableControl looks controls up. Two controls on
    // the page must not share one.
    static constexpr int kIdArrowType = 2105;
    static constexpr int kIdArrowSize = 2069;
    static constexpr int kIdArrowSizeSpin = 2102;
    static constexpr int kIdColor = 2090;
    static constexpr int kIdLineType = 2110;
    static constexpr int kIdLineWidth = 2091;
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
    static constexpr int kIdTextColorDiffers = 2073;
    static constexpr int kIdTextColor = 2093;
    static constexpr int kIdOrientation = 2140;
    static constexpr int kIdVerticalDistance = 2095;
    static constexpr int kIdVerticalDistanceSpin = 2096;
    static constexpr int kIdLastPointDistance = 2097;
    static constexpr int kIdLastPointDistanceSpin = 2098;
    static constexpr int kIdAngleType = 2099;
    static constexpr int kIdAngle = 2061;
    static constexpr int kIdAngleSpin = 2062;
    static constexpr int kIdUnderline = 2072;
    static constexpr int kIdUnderlineExtension = 2100;
    static constexpr int kIdUnderlineExtensionSpin = 2101;

    CLeadSettingPage();
    ~CLeadSettingPage() override;

    void LoadSetting(const LeadSetting& setting);
    // Writes the page's values into setting; 1.
    int ReadSetting(LeadSetting& setting) const;

protected:
    bool CreateControls() override;
    // The first filling of the controls, with values from LoadSetting or the defaults below.
    void OnInitDialog() override { UpdateControlStates(); }
    void DoDataExchange(platform::DataExchange& dx) override;
    void BuildPreview() override;

private:
    // False when the members could not be written to the controls; the preview is then not
    // rebuilt.
    bool UpdateControlStates();
    void OnStateChoice();
    void EnableControl(int id, bool on);

    // -1 selects no entry in the list. ReadSetting passes it on unchanged, so a setting should be
    // loaded first.
    int m_arrowType = -1;
    double m_arrowSize = 0.0;
    std::int16_t m_colorNo = kNoLayerNumber;
    std::int16_t m_lineTypeNo = kNoLayerNumber;
    std::int16_t m_lineWidthNo = kNoLayerNumber;
    featurepage::FontFields m_font;
    int m_textColorDiffers = 0;
    std::int16_t m_textColorNo = kNoLayerNumber;
    int m_orientation = -1;
    double m_verticalDistance = 0.0;
    double m_lastPointDistance = 0.0;
    int m_angleType = -1;
    double m_angle = 0.0;
    int m_underline = 0;
    double m_underlineExtension = 0.0;

    // Null until CreateControls; afterwards the Qt parent widgets own and delete them.
    CSelectArrowComboBox* m_arrowCombo = nullptr;
    CSelectColorComboBox* m_colorPicker = nullptr;
    CSelectLineTypeComboBox* m_lineTypePicker = nullptr;
    CSelectLineWidthComboBox* m_lineWidthPicker = nullptr;
    CQK2FontComboBox* m_fontCombo = nullptr;
    CSelectColorComboBox* m_textColorPicker = nullptr;
};
