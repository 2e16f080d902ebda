#pragma once

#include "core/vivoru/model/ViVoruTypes.h"
#include "settings/CTreeDialog.h"

#include <array>
#include <memory>

class BalloonSetting;
class CFeatureSettingPropertyPage;
class CGeneralFeatureSettingPage;
class DimensionSetting;
class Draw2dDocument;
class Feature2dList;
class FeatureSettingBase;
class FeatureSettingStylesBase;
class GeneralFeatureSetting;
class LeadSetting;
class HatchSetting;
class PointMarkerSetting;
class QComboBox;
class QLabel;
class QPushButton;
class TextSetting;

// The one dialog in which the settings of every feature kind and their
// named styles are edited, a page (or group of pages) per kind with a
// preview. It works on copies: the opener hands in settings and style sets
// and reads them back after OK; the document is never touched here.
class CFeatureSettingTreeDialog : public CTreeDialog {
    Q_OBJECT

public:
    static constexpr int kIdStyleLabel = 2026;
    static constexpr int kIdStyleCombo = 2027;
    static constexpr int kIdRegister = 2028;
    static constexpr int kIdDelete = 2029;
    // The style sets, in this order.
    static constexpr int kStyleSetCount = 7;
    // The pictures of the tree's pages.
    static constexpr int kTreeIconSet = 407;

    // layerId -1 in normal mode: the document's current layer. startPageKind
    // 0: the first page of the tree.
    CFeatureSettingTreeDialog(Draw2dDocument* document, RecordId layerId, int startPageKind,
                              bool selectedFeatureMode, QWidget* parent = nullptr);
    ~CFeatureSettingTreeDialog() override;

    void SetGeneralFeatureSetting(const GeneralFeatureSetting& setting);
    int GetGeneralFeatureSetting(GeneralFeatureSetting& setting) const;
    void SetPointMarkerSetting(const PointMarkerSetting& setting);
    int GetPointMarkerSetting(PointMarkerSetting& setting) const;
    void SetTextSetting(const TextSetting& setting);
    int GetTextSetting(TextSetting& setting) const;
    void SetBalloonSetting(const BalloonSetting& setting);
    int GetBalloonSetting(BalloonSetting& setting) const;
    void SetLeadSetting(const LeadSetting& setting);
    int GetLeadSetting(LeadSetting& setting) const;
    // The dimension pages edit one setting together; each page writes its
    // part over the setting that was loaded, main page first, auto page last.
    void SetDimensionSetting(const DimensionSetting& setting);
    int GetDimensionSetting(DimensionSetting& setting) const;
    // The text page's formats, which the tolerance page's precision lists
    // follow; the loaded setting's without a text page.
    int GetDimensionLengthUnitFormat() const;
    int GetDimensionAngleUnitFormat() const;
    void SetHatchSetting(const HatchSetting& setting);
    int GetHatchSetting(HatchSetting& setting) const;
    // Any kind by the setting's class; other classes are ignored (0).
    void SetFeatureSetting(const FeatureSettingBase& setting);
    int GetFeatureSetting(FeatureSettingBase& setting) const;

    // A copy of the set is edited; in selected-feature mode no style is
    // current in it.
    void SetFeatureSettingStyles(const FeatureSettingStylesBase& styles);
    // The edited copy of the kind (a FeatureSettingKind); null when none
    // was set.
    const FeatureSettingStylesBase* GetFeatureSettingStyles(int settingKind) const;

    // The kind of the page last shown.
    int GetPageKind() const { return m_pageKind; }
    static bool IsDimensionPageKind(int kind) { return kind >= 5 && kind <= 10; }

    // Renders a page's samples, on the dialog's layer, into the preview.
    void SetPreviewFeatures(Feature2dList& features);

    QComboBox* GetStyleCombo() const { return m_styleCombo; }
    QPushButton* GetRegisterButton() const { return m_registerButton; }
    QPushButton* GetDeleteButton() const { return m_deleteButton; }
    CFeatureSettingPropertyPage* GetPage(int pageKind) const;

    int exec() override;

protected:
    bool ShowPage(CQK2PropertyPage* page) override;

private:
    template <class Page>
    Page* EnsurePage();
    void ConnectPage(CFeatureSettingPropertyPage* page);
    void BuildTree();
    // The style set of the page on screen; null when there is none.
    FeatureSettingStylesBase* GetShownStyles() const;
    int GetShownPageKind() const;
    void UpdateStyleLabel();
    void FillStyleCombo();
    void UpdateStyleButtons();
    void SetCurrentStyle(const QString& name, bool updateCombo);
    // The setting the page of that kind holds; null without the page.
    std::unique_ptr<FeatureSettingBase> ReadPage(int pageKind) const;
    void LoadPage(int pageKind, const FeatureSettingBase& setting);
    void LoadDimensionPages(const DimensionSetting& setting);
    // Gives a page the document's tables and the layer's numbers.
    void GiveFeatureTables(CFeatureSettingPropertyPage* page) const;
    void OnStyleChosen(int index);
    void OnRegister();
    void OnDelete();
    void OnPageChanged(bool typed);

    Draw2dDocument* m_document;
    RecordId m_layerId;
    int m_pageKind;
    bool m_selectedFeatureMode;
    bool m_treeBuilt = false;
    QLabel* m_styleLabel = nullptr;
    QComboBox* m_styleCombo = nullptr;
    QPushButton* m_registerButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    // Indexed by page kind (0 unused).
    std::array<std::unique_ptr<CFeatureSettingPropertyPage>, 13> m_pages;
    std::array<std::unique_ptr<FeatureSettingStylesBase>, kStyleSetCount> m_styles;
    // The dimension setting as loaded; the pages' values go over it.
    std::unique_ptr<DimensionSetting> m_dimensionSetting;
};
