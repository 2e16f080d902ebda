#pragma once

#include "settings/CFeatureSettingPropertyPage.h"

#include <QString>

class CQK2DoubleEdit;
class CQK2FontComboBox;
class CSelectColorComboBox;
class CSpinButtonCtrl;
class QCheckBox;
class QComboBox;
class QRadioButton;
class TextSetting;

// How new texts are written: font, colour, height, width, spacings, slant,
// base point, writing direction and the style flags. The preview writes a
// sample at height 10 and measures the value whose control has the focus.
class CTextSettingPage : public CFeatureSettingPropertyPage {
    Q_OBJECT

public:
    static constexpr int kKind = kPageText;
    static constexpr unsigned kTemplateId = 502;
    static constexpr int kIdSlant = 2049;
    static constexpr int kIdColor = 2050;
    static constexpr int kIdSlantSpin = 2051;
    static constexpr int kIdCharSpacing = 2052;
    static constexpr int kIdCharSpacingSpin = 2053;
    static constexpr int kIdLineSpacing = 2054;
    static constexpr int kIdLineSpacingSpin = 2055;
    static constexpr int kIdAlignment = 2057;
    static constexpr int kIdFont = 2058;
    static constexpr int kIdHeightSpin = 2059;
    static constexpr int kIdHeight = 2060;
    static constexpr int kIdHorizontal = 2077;
    static constexpr int kIdVertical = 2078;
    static constexpr int kIdWidth = 2158;
    static constexpr int kIdWidthSpin = 2159;
    static constexpr int kIdItalic = 2161;
    static constexpr int kIdUnderLine = 2162;
    static constexpr int kIdStrikeOut = 2163;
    static constexpr int kIdBold = 2164;

    CTextSettingPage();
    ~CTextSettingPage() override;

    void LoadSetting(const TextSetting& setting);
    // Writes the page's values into setting, each only when it is in range
    // (or unset); 1.
    int ReadSetting(TextSetting& setting) const;

protected:
    bool CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void BuildPreview() override;

private:
    void Refresh();
    void OnFlagClicked(QCheckBox* box);

    CSpinButtonCtrl* m_widthSpin = nullptr;
    CQK2DoubleEdit* m_widthEdit = nullptr;
    CSpinButtonCtrl* m_charSpacingSpin = nullptr;
    CQK2DoubleEdit* m_charSpacingEdit = nullptr;
    CSpinButtonCtrl* m_slantSpin = nullptr;
    CQK2DoubleEdit* m_slantEdit = nullptr;
    CSpinButtonCtrl* m_heightSpin = nullptr;
    CQK2DoubleEdit* m_heightEdit = nullptr;
    CQK2DoubleEdit* m_lineSpacingEdit = nullptr;
    CSpinButtonCtrl* m_lineSpacingSpin = nullptr;
    CQK2FontComboBox* m_fontList = nullptr;
    CSelectColorComboBox* m_colorPicker = nullptr;
    QComboBox* m_alignmentList = nullptr;
    QRadioButton* m_horizontal = nullptr;
    QRadioButton* m_vertical = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underLine = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    int m_alignment = -1;
    int m_layout = -1;
    double m_lineSpacing = 0.0;
    double m_height = 0.0;
    double m_slantAngle = 0.0;
    double m_charSpacing = 0.0;
    int m_italicFlag = 0;
    int m_strikeOutFlag = 0;
    double m_widthPercent = 100.0;
    double m_loadedWidthFactor = 1.0;
    int m_underLineFlag = 0;
    int m_boldFlag = 0;
    QString m_fontName;
    std::int16_t m_colorNo = kNoLayerNumber;
};
