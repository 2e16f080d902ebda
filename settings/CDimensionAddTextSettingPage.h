#pragma once

#include "settings/CDimensionSettingPageBase.h"

#include <QString>

#include <array>

class QComboBox;

// The texts a dimension adds to its value: one before it, one or two
// inside and one or two after it, each typed or picked from presets, with
// the size and arrangement of the inside and the after texts.
class CDimensionAddTextSettingPage : public CDimensionSettingPageBase {
    Q_OBJECT

public:
    static constexpr int kKind = kPageDimensionAddText;
    static constexpr unsigned kTemplateId = 507;
    static constexpr int kIdPreText = 2144;
    static constexpr int kIdInsideOne = 2182;
    static constexpr int kIdInsideTwo = 2183;
    static constexpr int kIdInsideText1 = 2184;
    static constexpr int kIdInsideText2 = 2185;
    static constexpr int kIdInsideRatio = 2186;
    static constexpr int kIdInsideRatioSpin = 2187;
    static constexpr int kIdInsideVertical = 2188;
    static constexpr int kIdInsideHorizon = 2181;
    static constexpr int kIdPostOne = 2148;
    static constexpr int kIdPostTwo = 2149;
    static constexpr int kIdPostText1 = 2145;
    static constexpr int kIdPostText2 = 2146;
    static constexpr int kIdPostRatio = 2147;
    static constexpr int kIdPostRatioSpin = 2150;
    static constexpr int kIdPostVertical = 2180;
    static constexpr int kIdPostHorizon = 2189;

    CDimensionAddTextSettingPage();
    ~CDimensionAddTextSettingPage() override;

    void LoadSetting(const DimensionSetting& setting) override;
    int ReadSetting(DimensionSetting& setting) const override;
    // From now on an empty text is saved as empty, not as "differs": a
    // style was chosen, so every text has a value.
    void SetTextsModified() { m_textModified.fill(true); }

protected:
    bool CreateControls() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    bool UpdateControlStates() override;
    void BuildPreview() override;

private:
    // The five texts in the order of kTextIds.
    static constexpr std::array<int, 5> kTextIds = {kIdPreText, kIdInsideText1, kIdInsideText2,
                                                    kIdPostText1, kIdPostText2};
    void OnTextEdited(int index);
    void OnTextPicked(int index, int item);

    std::array<QString, 5> m_texts;
    std::array<bool, 5> m_textModified = {};
    int m_insideType = -1;
    double m_insideRatioPercent = 50.0;
    double m_loadedInsideRatio = 0.5;
    int m_insideVertical = -1;
    int m_insideHorizon = -1;
    int m_postType = -1;
    double m_postRatioPercent = 50.0;
    double m_loadedPostRatio = 0.5;
    int m_postVertical = -1;
    int m_postHorizon = -1;
    std::array<QComboBox*, 5> m_textCombos = {};
};
