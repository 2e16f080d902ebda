#pragma once

#include "controls/CQK2PropertyPage.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QString>

#include <cstdint>

class CQK2FontComboBox;
class CSelectColorComboBox;
class CSelectLineTypeComboBox;
class CSelectLineWidthComboBox;
class QCheckBox;
class ColorFeatureTable;
class Feature2dList;
class LayerFeatureTable;
class LineTypeFeatureTable;
class LineWidthFeatureTable;

// The base of the pages of the feature-setting dialog. A page carries its
// kind, whether it edits the common values of selected features (then any
// value may be unset), the document's tables and the layer's own values,
// and talks back to the dialog twice: a change (so the style list can tell
// whether the page still equals the chosen style) and a preview request.
class CFeatureSettingPropertyPage : public CQK2PropertyPage {
    Q_OBJECT

public:
    // Page kinds, one per page of the dialog.
    enum PageKind : int {
        kPageNone = 0,
        kPagePointMarker = 1,
        kPageText = 2,
        kPageLead = 3,
        kPageBalloon = 4,
        kPageDimension = 5,
        kPageDimensionText = 6,
        kPageDimensionAddText = 7,
        kPageDimensionTolerance = 8,
        kPageDimensionColorLine = 9,
        kPageDimensionAuto = 10,
        kPageHatch = 11,
        kPageGeneral = 12,
    };
    static constexpr std::int16_t kNoLayerNumber = 0x7FFF;

    CFeatureSettingPropertyPage();
    CFeatureSettingPropertyPage(unsigned templateId, unsigned captionId);
    ~CFeatureSettingPropertyPage() override;

    int GetPageKind() const { return m_pageKind; }
    bool IsSelectedFeatureMode() const { return m_selectedFeatureMode; }
    void SetSelectedFeatureMode(bool on) { m_selectedFeatureMode = on; }

    // The tables (borrowed for the dialog's life) and the layer whose
    // colour, line type and line width the pickers show as "by layer";
    // layer -1: none.
    void SetFeatureTables(const LayerFeatureTable* layers, RecordId layerId,
                          const ColorFeatureTable* colors, const LineTypeFeatureTable* lineTypes,
                          const LineWidthFeatureTable* lineWidths);
    // One table each, with the layer's number of that kind.
    void SetColorTable(const ColorFeatureTable* table, const LayerFeatureTable* layers,
                       RecordId layerId);
    void SetLineTypeTable(const LineTypeFeatureTable* table, const LayerFeatureTable* layers,
                          RecordId layerId);
    void SetLineWidthTable(const LineWidthFeatureTable* table, const LayerFeatureTable* layers,
                           RecordId layerId);
    // The layer's number of each kind, kNoLayerNumber for layer -1.
    static std::int16_t LayerColorNo(const LayerFeatureTable* layers, RecordId layerId);
    static std::int16_t LayerLineTypeNo(const LayerFeatureTable* layers, RecordId layerId);
    static std::int16_t LayerLineWidthNo(const LayerFeatureTable* layers, RecordId layerId);
    // A colour number a setting takes: 0 to 256, -1, or unset.
    static bool IsSettingColorNumber(std::int16_t number);

    // typed true: a value was typed, so the page no longer equals a style;
    // false: a choice was made, which the dialog compares with the style.
    // Synchronous: the style list is up to date when it returns.
    void NotifyChanged(bool typed);
    // Puts a rendering of the sample features into the dialog's preview;
    // nothing while the page has no window.
    void ShowPreview(Feature2dList& features);

    bool OnKillActive() override;

Q_SIGNALS:
    void featureSettingChanged(bool typed);
    void previewRequested(Feature2dList* features);

protected:
    // Reads the controls into the members and, when they pass, redraws the
    // preview and tells the dialog of a choice. Pages connect their combos'
    // choices and check boxes' clicks to it.
    void OnChoiceMade();
    // The focus came to a control: the preview shows what it edits.
    void OnControlFocused();
    // Redraws the preview from the members; pages build their samples.
    virtual void BuildPreview() {}
    // control's focus-in runs OnControlFocused.
    void WatchFocus(QWidget* control);
    // A typed edit of a numeric field tells the dialog at once.
    void WatchTyping(QWidget* lineEdit);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A colour number with its picker: loading gives the picker the table
    // and the layer's colour (its "by layer" entry) and selects the number.
    void ExchangeColor(platform::DataExchange& dx, CSelectColorComboBox* picker,
                       std::int16_t& colorNo) const;
    // A font family with its list. In selected-feature mode no choice is the
    // unset name; a leading "@" (the vertical form) selects the family.
    void ExchangeFontName(platform::DataExchange& dx, CQK2FontComboBox* list,
                          QString& fontName) const;
    // The same for a line type and a line width (entry 0 listed).
    void ExchangeLineType(platform::DataExchange& dx, CSelectLineTypeComboBox* picker,
                          std::int16_t& lineTypeNo) const;
    void ExchangeLineWidth(platform::DataExchange& dx, CSelectLineWidthComboBox* picker,
                           std::int16_t& lineWidthNo) const;
    // UpdateData(true) that a focus change it causes does not repeat.
    bool ReadControls();
    // A check box of the page, its focus watched; in selected-feature mode it
    // has a third state, which shows that the features differ.
    QCheckBox* MakeCheckBox(int id, const QString& text);
    // Run first on a click: a three-state box never lands on the third state
    // and keeps two states from then on.
    static void ApplyThreeStateRule(QCheckBox* box);

    int m_pageKind = kPageNone;
    // Set while the controls are read: a failed check puts the focus back
    // on its field, which must not read them again.
    bool m_readingControls = false;
    bool m_selectedFeatureMode = false;
    std::int16_t m_layerColorNo = kNoLayerNumber;
    std::int16_t m_layerLineTypeNo = kNoLayerNumber;
    std::int16_t m_layerLineWidthNo = kNoLayerNumber;
    const ColorFeatureTable* m_colorTable = nullptr;
    const LineTypeFeatureTable* m_lineTypeTable = nullptr;
    const LineWidthFeatureTable* m_lineWidthTable = nullptr;
};
