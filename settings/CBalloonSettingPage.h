#pragma once

#include "settings/CFeatureSettingPropertyPage.h"

#include <QString>

class BalloonSetting;
class CQK2DoubleEdit;
class CQK2FontComboBox;
class CSelectArrowComboBox;
class CSelectColorComboBox;
class CSelectLineTypeComboBox;
class CSelectLineWidthComboBox;
class CSpinButtonCtrl;
class QCheckBox;
class QComboBox;

// How new balloons look: the balloon's type, size and line; its text's
// font, slant, colour and weight; its lead's arrow and line, each of which
// may follow the balloon or differ from it. The preview draws a balloon
// "A1", or the arrow or the text being edited.
class CBalloonSettingPage : public CFeatureSettingPropertyPage {
    Q_OBJECT

public:
    static constexpr int kKind = kPageBalloon;
    static constexpr unsigned kTemplateId = 504;
    static constexpr int kIdSlant = 2049;
    static constexpr int kIdSlantSpin = 2051;
    static constexpr int kIdFont = 2058;
    static constexpr int kIdArrowSize = 2069;
    static constexpr int kIdSize = 2070;
    static constexpr int kIdLeadColor = 2090;
    static constexpr int kIdLeadLineWidth = 2091;
    static constexpr int kIdTextColor = 2093;
    static constexpr int kIdArrowSizeSpin = 2102;
    static constexpr int kIdSizeSpin = 2103;
    static constexpr int kIdArrowType = 2105;
    static constexpr int kIdType = 2106;
    static constexpr int kIdTextColorDiffers = 2107;
    static constexpr int kIdLeadColorDiffers = 2108;
    static constexpr int kIdLeadLineWidthDiffers = 2109;
    static constexpr int kIdLeadLineType = 2110;
    static constexpr int kIdLeadLineTypeDiffers = 2111;
    static constexpr int kIdColor = 2121;
    static constexpr int kIdLineWidth = 2122;
    static constexpr int kIdBold = 2164;
    static constexpr int kIdLineType = 2176;

    CBalloonSettingPage();
    ~CBalloonSettingPage() override;

    void LoadSetting(const BalloonSetting& setting);
    // Writes the page's values into setting; a text slant or colour out of
    // range leaves the setting's own; 1.
    int ReadSetting(BalloonSetting& setting) const;

protected:
    bool CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void BuildPreview() override;

private:
    // The pickers that follow a "differs" flag, and the arrow size that an
    // arrow needs, enabled to match; then the controls and the preview.
    void UpdateDependentControls();
    void OnDiffersClicked(QCheckBox* box);
    void OnBoldClicked();

    CSpinButtonCtrl* m_slantSpin = nullptr;
    CQK2DoubleEdit* m_slantEdit = nullptr;
    CQK2DoubleEdit* m_sizeEdit = nullptr;
    CSelectColorComboBox* m_colorPicker = nullptr;
    CSelectLineTypeComboBox* m_lineTypePicker = nullptr;
    CSelectLineWidthComboBox* m_lineWidthPicker = nullptr;
    CSelectColorComboBox* m_textColorPicker = nullptr;
    CSelectColorComboBox* m_leadColorPicker = nullptr;
    CSelectLineTypeComboBox* m_leadLineTypePicker = nullptr;
    CSelectLineWidthComboBox* m_leadLineWidthPicker = nullptr;
    CQK2FontComboBox* m_fontList = nullptr;
    QComboBox* m_typeList = nullptr;
    CSpinButtonCtrl* m_sizeSpin = nullptr;
    CSelectArrowComboBox* m_arrowList = nullptr;
    CSpinButtonCtrl* m_arrowSizeSpin = nullptr;
    CQK2DoubleEdit* m_arrowSizeEdit = nullptr;
    QCheckBox* m_textColorDiffers = nullptr;
    QCheckBox* m_leadColorDiffers = nullptr;
    QCheckBox* m_leadLineTypeDiffers = nullptr;
    QCheckBox* m_leadLineWidthDiffers = nullptr;
    QCheckBox* m_bold = nullptr;
    int m_arrowType = -1;
    double m_arrowSize = 0.0;
    double m_size = 0.0;
    int m_type = -1;
    int m_leadColorDiffersFlag = 0;
    int m_leadLineTypeDiffersFlag = 0;
    int m_leadLineWidthDiffersFlag = 0;
    double m_textSlant = 0.0;
    int m_textColorDiffersFlag = 0;
    int m_boldFlag = 0;
    QString m_fontName;
    std::int16_t m_colorNo = kNoLayerNumber;
    std::int16_t m_lineTypeNo = kNoLayerNumber;
    std::int16_t m_lineWidthNo = kNoLayerNumber;
    std::int16_t m_textColorNo = kNoLayerNumber;
    std::int16_t m_leadColorNo = kNoLayerNumber;
    std::int16_t m_leadLineTypeNo = kNoLayerNumber;
    std::int16_t m_leadLineWidthNo = kNoLayerNumber;
};
