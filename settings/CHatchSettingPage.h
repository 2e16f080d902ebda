#pragma once

#include "settings/CFeatureSettingPropertyPage.h"

class CHatchPatternListCtrl;
class CQK2DoubleEdit;
class CSelectColorComboBox;
class CSelectLineTypeComboBox;
class CSelectLineWidthComboBox;
class CUserDefinedHatchPatternListCtrl;
class Draw2dDocument;
class HatchSetting;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// How new hatches fill: solid, a standard pattern or one of the document's
// own patterns, their colours and transparency, and the region boundary,
// previewed on a sample with a hole. Its pattern button closes the dialog
// with kResultPatternTable so that the opener goes on to the pattern table.
class CHatchSettingPage : public CFeatureSettingPropertyPage {
    Q_OBJECT

public:
    static constexpr int kKind = kPageHatch;
    static constexpr unsigned kTemplateId = 511;
    static constexpr int kResultPatternTable = 100;
    static constexpr int kIdTypeSolid = 2301;
    static constexpr int kIdTypeStandard = 2302;
    static constexpr int kIdTypeUser = 2303;
    static constexpr int kIdSolidColor = 2304;
    static constexpr int kIdPatternColor = 2297;
    static constexpr int kIdInvert = 1082;
    static constexpr int kIdTransparency = 2299;
    static constexpr int kIdTransparencySlider = 2298;
    static constexpr int kIdStandardList = 2300;
    static constexpr int kIdUserList = 2305;
    static constexpr int kIdShowRegion = 2401;
    static constexpr int kIdRegionColor = 2404;
    static constexpr int kIdRegionLineType = 2402;
    static constexpr int kIdRegionLineWidth = 2403;
    static constexpr int kIdPatternTable = 2495;
    static constexpr int kIdSolidColorLabel = 2517;
    static constexpr int kIdPatternColorLabel = 2518;
    static constexpr int kIdTransparencyLabel = 2519;
    static constexpr int kIdPercentLabel = 2520;
    static constexpr int kIdPatternLabel = 2521;
    static constexpr unsigned kUnsetPercent = 0xFFFFFFFFu;

    CHatchSettingPage();
    ~CHatchSettingPage() override;

    // The document's tables and patterns; layer -1: none.
    void SetDocument(const Draw2dDocument* document, RecordId layerId);
    void SetHatchSetting(const HatchSetting& setting);
    // Writes the page's values into setting; 1.
    int GetHatchSetting(HatchSetting& setting) const;

    CHatchPatternListCtrl* GetStandardList() const { return m_standardList; }
    CUserDefinedHatchPatternListCtrl* GetUserList() const { return m_userList; }

    bool OnKillActive() override;

protected:
    bool CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void BuildPreview() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateControls();
    void ShowTypeControls();
    void EnableRegionControls();
    // The colour the standard list shows for a number: the layer's for 0,
    // white behind and black lines where no colour is known.
    ColorRef ResolveListColor(std::int16_t colorNo, bool back) const;
    float ListTransparency() const;
    void OnTypeChosen(int type);
    void OnTransparencyTyped(bool finished);
    void OnSliderMoved();
    void OnPatternTable();
    // Writes the transparency into the edit and the slider without echoes.
    void ShowTransparency();

    const Draw2dDocument* m_document = nullptr;
    RecordId m_layerId = -1;
    std::int16_t m_solidColorNo = kNoLayerNumber;
    std::int16_t m_patternColorNo = kNoLayerNumber;
    int m_patternType = -1;
    int m_patternId = -1;
    unsigned m_transparency = 0;
    std::int16_t m_regionColorNo = kNoLayerNumber;
    std::int16_t m_regionLineTypeNo = kNoLayerNumber;
    std::int16_t m_regionLineWidthNo = kNoLayerNumber;
    int m_hatchType = -1;
    int m_invertSolid = 0;
    int m_showRegion = 0;
    // Set while the controls are written, so that their signals change nothing.
    bool m_loading = false;

    QRadioButton* m_typeRadios[3] = {};
    CSelectColorComboBox* m_solidColor = nullptr;
    CSelectColorComboBox* m_patternColor = nullptr;
    QCheckBox* m_invert = nullptr;
    CQK2DoubleEdit* m_transparencyEdit = nullptr;
    QSlider* m_slider = nullptr;
    CHatchPatternListCtrl* m_standardList = nullptr;
    CUserDefinedHatchPatternListCtrl* m_userList = nullptr;
    QCheckBox* m_showRegionCheck = nullptr;
    CSelectColorComboBox* m_regionColor = nullptr;
    CSelectLineTypeComboBox* m_regionLineType = nullptr;
    CSelectLineWidthComboBox* m_regionLineWidth = nullptr;
    QPushButton* m_patternTableButton = nullptr;
    QLabel* m_solidColorLabel = nullptr;
    QLabel* m_patternColorLabel = nullptr;
    QLabel* m_transparencyLabel = nullptr;
    QLabel* m_percentLabel = nullptr;
    QLabel* m_patternLabel = nullptr;
};
