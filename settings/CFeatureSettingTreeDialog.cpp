/*
 * Runs the feature-setting dialog: a tree of pages, a set of named styles for each setting kind,
 * and one preview. Each setter creates its page on first use and loads it, and the first exec
 * builds the tree from the pages that exist by then. The style combo follows the page selected in
 * the tree: choosing a style loads it, and an edit that departs from it clears the choice. The
 * getters read the values back from the pages. The dimension pages jointly edit one setting, whose
 * full copy is kept in m_dimensionSetting.
 */
#include "settings/CFeatureSettingTreeDialog.h"

#include "controls/CQK2TreeCtrl.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/view/DrawingManager.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CBalloonSettingPage.h"
#include "settings/CDimensionAddTextSettingPage.h"
#include "settings/CDimensionAutoSettingPage.h"
#include "settings/CDimensionColorLineSettingPage.h"
#include "settings/CDimensionSettingPage.h"
#include "settings/CDimensionTextSettingPage.h"
#include "settings/CDimensionToleranceSettingPage.h"
#include "settings/CGeneralFeatureSettingPage.h"
#include "settings/CHatchSettingPage.h"
#include "settings/CLeadSettingPage.h"
#include "settings/CPointMarkerSettingPage.h"
#include "settings/CRegisterSettingStyleDialog.h"
#include "settings/CTextSettingPage.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItem>

namespace {

using PageKind = CFeatureSettingPropertyPage::PageKind;

// The setting kinds of the style sets, in the dialog's order.
constexpr std::array<int, CFeatureSettingTreeDialog::kStyleSetCount> kStyleSetSettingKinds = {
    kSettingKindGeneral, kSettingKindPointMarker, kSettingKindText, kSettingKindLead,
    kSettingKindBalloon, kSettingKindDimension,   kSettingKindHatch};

// The result is also the slot in m_styles, so kStyleSetSettingKinds fixes the order of that array.
// Unknown kinds give -1.
int StyleSetIndexOfSettingKind(int settingKind) {
    for (int i = 0; i < CFeatureSettingTreeDialog::kStyleSetCount; ++i) {
        if (kStyleSetSettingKinds[i] == settingKind) {
            return i;
        }
    }
    return -1;
}

// Maps a page to the setting it edits. Several dimension pages lead to the one dimension kind, so
// they share one style set; a page kind without a setting gives -1.
int SettingKindOfPageKind(int pageKind) {
    switch (pageKind) {
        case PageKind::kPageGeneral:
            return kSettingKindGeneral;
        case PageKind::kPagePointMarker:
            return kSettingKindPointMarker;
        case PageKind::kPageText:
            return kSettingKindText;
        case PageKind::kPageLead:
            return kSettingKindLead;
        case PageKind::kPageBalloon:
            return kSettingKindBalloon;
        case PageKind::kPageHatch:
            return kSettingKindHatch;
        default:
            return CFeatureSettingTreeDialog::IsDimensionPageKind(pageKind) ? kSettingKindDimension
                                                                            : -1;
    }
}

// The tree text of a page kind; the dimension group's pages share the
// group's text in the style label.
unsigned PageTextId(int pageKind) {
    // The general page has kind 12 but takes id 10184 itself, since 10184 + 12 would be 10196, the
    // dialog's title. The others add their kind: point marker (1) gives 10185 and hatch (11) gives
    // 10195.
    return pageKind == PageKind::kPageGeneral ? 10184u : 10184u + static_cast<unsigned>(pageKind);
}

// A parentKind of 0 means a top-level row. BuildTree hangs any other value under the dimension
// item without looking at which kind it names, so a second group needs a change there as well as
// new rows.
struct FeatureSettingTreeEntry {
    int kind;
    int image;
    int parentKind;
};
// Tree order; children follow their parent.
constexpr std::array<FeatureSettingTreeEntry, 12> kFeatureSettingTreeEntries = {{
    {PageKind::kPageGeneral, 1, 0},
    {PageKind::kPagePointMarker, 2, 0},
    {PageKind::kPageText, 3, 0},
    {PageKind::kPageLead, 4, 0},
    {PageKind::kPageBalloon, 5, 0},
    {PageKind::kPageDimension, 6, 0},
    {PageKind::kPageDimensionText, 0, PageKind::kPageDimension},
    {PageKind::kPageDimensionAddText, 0, PageKind::kPageDimension},
    {PageKind::kPageDimensionTolerance, 0, PageKind::kPageDimension},
    {PageKind::kPageDimensionColorLine, 0, PageKind::kPageDimension},
    {PageKind::kPageDimensionAuto, 0, PageKind::kPageDimension},
    {PageKind::kPageHatch, 7, 0},
}};

// The dimension pages in the order their values are written: the main
// page first, the auto page last.
constexpr std::array<int, 6> kDimensionPageWriteOrder = {
    PageKind::kPageDimension,          PageKind::kPageDimensionText,
    PageKind::kPageDimensionTolerance, PageKind::kPageDimensionAddText,
    PageKind::kPageDimensionColorLine, PageKind::kPageDimensionAuto};

}  // namespace

// Pages are not created here but by the setters, so a caller decides which ones appear by the
// settings it hands in.
CFeatureSettingTreeDialog::CFeatureSettingTreeDialog(Draw2dDocument* document, RecordId layerId,
                                                     int startPageKind, bool selectedFeatureMode,
                                                     QWidget* parent)
    : CTreeDialog(parent, true),
      m_document(document),
      m_layerId(layerId),
      m_pageKind(startPageKind),
      m_selectedFeatureMode(selectedFeatureMode) {
    // Layer -1 becomes the document's current layer only when defaults are edited. For selected
    // features it stays -1, so the pickers get no layer values, as the features need not share a
    // layer.
    if (m_layerId == -1 && !m_selectedFeatureMode && m_document != nullptr) {
        m_layerId = m_document->GetCurrentLayerID();
    }
    setWindowTitle(LoadResString(m_selectedFeatureMode ? 10196 : 10197));
    SetTreeIconSet(kTreeIconSet);
    QBoxLayout* row = GetExtraRow();
    m_styleLabel = new QLabel(LoadResString(10198), this);
    m_styleLabel->setObjectName(QString::number(kIdStyleLabel));
    m_styleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_styleCombo = new QComboBox(this);
    m_styleCombo->setObjectName(QString::number(kIdStyleCombo));
    m_styleCombo->setMinimumWidth(160);
    m_registerButton = new QPushButton(LoadResString(10200), this);
    m_registerButton->setObjectName(QString::number(kIdRegister));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // this one instead of confirming the dialog.
    m_registerButton->setAutoDefault(false);
    m_deleteButton = new QPushButton(LoadResString(10199), this);
    m_deleteButton->setObjectName(QString::number(kIdDelete));
    m_deleteButton->setAutoDefault(false);
    if (m_selectedFeatureMode) {
        // Only the label and the combo, at the page area's right edge.
        row->addStretch(1);
    }
    row->addWidget(m_styleLabel);
    row->addWidget(m_styleCombo, 1);
    row->addWidget(m_registerButton);
    row->addWidget(m_deleteButton);
    m_registerButton->setVisible(!m_selectedFeatureMode);
    m_deleteButton->setVisible(!m_selectedFeatureMode);
    // activated fires for the user's choice alone. The setCurrentIndex calls below can therefore
    // move the combo without loading a style into the page.
    connect(m_styleCombo, &QComboBox::activated, this, &CFeatureSettingTreeDialog::OnStyleChosen);
    connect(m_registerButton, &QPushButton::clicked, this, &CFeatureSettingTreeDialog::OnRegister);
    connect(m_deleteButton, &QPushButton::clicked, this, &CFeatureSettingTreeDialog::OnDelete);
    UpdateStyleButtons();
}

CFeatureSettingTreeDialog::~CFeatureSettingTreeDialog() {
    // The page on screen leaves the dialog before the pages go.
    if (CQK2PropertyPage* page = GetCurrentPage(); page != nullptr && page->IsPageCreated()) {
        page->DestroyPage();
    }
}

// Null for kPageNone, for a kind outside the array and for a page whose setting was never given.
// Callers rely on this to tell which pages take part.
CFeatureSettingPropertyPage* CFeatureSettingTreeDialog::GetPage(int pageKind) const {
    return pageKind > 0 && pageKind < static_cast<int>(m_pages.size()) ? m_pages[pageKind].get()
                                                                       : nullptr;
}

// Creates the page of that type on first use and returns the same one afterwards, so its signals
// are connected just once. The downcast holds because the slot at Page::kKind is filled nowhere
// else. The mode is set right after construction, before any control that depends on it is made
// through MakeCheckBox.
template <class Page>
Page* CFeatureSettingTreeDialog::EnsurePage() {
    std::unique_ptr<CFeatureSettingPropertyPage>& slot = m_pages[Page::kKind];
    if (slot == nullptr) {
        slot = std::make_unique<Page>();
        slot->SetSelectedFeatureMode(m_selectedFeatureMode);
        ConnectPage(slot.get());
    }
    return static_cast<Page*>(slot.get());
}

void CFeatureSettingTreeDialog::ConnectPage(CFeatureSettingPropertyPage* page) {
    connect(page, &CFeatureSettingPropertyPage::featureSettingChanged, this,
            &CFeatureSettingTreeDialog::OnPageChanged);
    // Runs inside the page's emit, while the list it points to still exists.
    connect(page, &CFeatureSettingPropertyPage::previewRequested, this,
            [this](Feature2dList* features) { SetPreviewFeatures(*features); });
}

// The tables go in before LoadSetting, so the page has them when the values arrive. Without a
// document the page keeps its null tables and kNoLayerNumber for the layer's values.
void CFeatureSettingTreeDialog::SetGeneralFeatureSetting(const GeneralFeatureSetting& setting) {
    auto* page = EnsurePage<CGeneralFeatureSettingPage>();
    const LayerFeatureTable* layers = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    if (m_document != nullptr) {
        page->SetColorTable(m_document->GetColorFeatureTable(), layers, m_layerId);
        page->SetLineTypeTable(m_document->GetLineTypeFeatureTable(), layers, m_layerId);
        page->SetLineWidthTable(m_document->GetLineWidthFeatureTable(), layers, m_layerId);
    }
    page->LoadSetting(setting);
}

// Returns 0 and leaves setting untouched when the page was never created. The point marker, text,
// balloon, lead and hatch getters work the same way.
int CFeatureSettingTreeDialog::GetGeneralFeatureSetting(GeneralFeatureSetting& setting) const {
    const auto* page =
        static_cast<const CGeneralFeatureSettingPage*>(GetPage(PageKind::kPageGeneral));
    return page != nullptr ? page->ReadSetting(setting) : 0;
}

void CFeatureSettingTreeDialog::SetPointMarkerSetting(const PointMarkerSetting& setting) {
    auto* page = EnsurePage<CPointMarkerSettingPage>();
    // This page is given the colour table alone, with the layer's colour; the text page below is
    // treated alike.
    if (m_document != nullptr) {
        page->SetColorTable(m_document->GetColorFeatureTable(), m_document->GetLayerTable(),
                            m_layerId);
    }
    page->LoadSetting(setting);
}

int CFeatureSettingTreeDialog::GetPointMarkerSetting(PointMarkerSetting& setting) const {
    const auto* page =
        static_cast<const CPointMarkerSettingPage*>(GetPage(PageKind::kPagePointMarker));
    return page != nullptr ? page->ReadSetting(setting) : 0;
}

void CFeatureSettingTreeDialog::SetTextSetting(const TextSetting& setting) {
    auto* page = EnsurePage<CTextSettingPage>();
    if (m_document != nullptr) {
        page->SetColorTable(m_document->GetColorFeatureTable(), m_document->GetLayerTable(),
                            m_layerId);
    }
    page->LoadSetting(setting);
}

int CFeatureSettingTreeDialog::GetTextSetting(TextSetting& setting) const {
    const auto* page = static_cast<const CTextSettingPage*>(GetPage(PageKind::kPageText));
    return page != nullptr ? page->ReadSetting(setting) : 0;
}

// Takes all three tables at once, with the layer's number for each.
void CFeatureSettingTreeDialog::SetBalloonSetting(const BalloonSetting& setting) {
    auto* page = EnsurePage<CBalloonSettingPage>();
    if (m_document != nullptr) {
        page->SetFeatureTables(
            m_document->GetLayerTable(), m_layerId, m_document->GetColorFeatureTable(),
            m_document->GetLineTypeFeatureTable(), m_document->GetLineWidthFeatureTable());
    }
    page->LoadSetting(setting);
}

int CFeatureSettingTreeDialog::GetBalloonSetting(BalloonSetting& setting) const {
    const auto* page = static_cast<const CBalloonSettingPage*>(GetPage(PageKind::kPageBalloon));
    return page != nullptr ? page->ReadSetting(setting) : 0;
}

void CFeatureSettingTreeDialog::SetLeadSetting(const LeadSetting& setting) {
    auto* page = EnsurePage<CLeadSettingPage>();
    GiveFeatureTables(page);
    page->LoadSetting(setting);
}

int CFeatureSettingTreeDialog::GetLeadSetting(LeadSetting& setting) const {
    const auto* page = static_cast<const CLeadSettingPage*>(GetPage(PageKind::kPageLead));
    return page != nullptr ? page->ReadSetting(setting) : 0;
}

// Without a document nothing is handed over and the page keeps what it had.
void CFeatureSettingTreeDialog::GiveFeatureTables(CFeatureSettingPropertyPage* page) const {
    if (m_document != nullptr) {
        page->SetFeatureTables(
            m_document->GetLayerTable(), m_layerId, m_document->GetColorFeatureTable(),
            m_document->GetLineTypeFeatureTable(), m_document->GetLineWidthFeatureTable());
    }
}

// Keeps a full copy besides loading the pages, as GetDimensionSetting needs a base to write into.
// All the pages have to exist before LoadDimensionPages, which skips missing ones.
void CFeatureSettingTreeDialog::SetDimensionSetting(const DimensionSetting& setting) {
    m_dimensionSetting = std::make_unique<DimensionSetting>(setting);
    EnsurePage<CDimensionSettingPage>();
    EnsurePage<CDimensionTextSettingPage>();
    EnsurePage<CDimensionAddTextSettingPage>();
    EnsurePage<CDimensionToleranceSettingPage>();
    EnsurePage<CDimensionColorLineSettingPage>();
    EnsurePage<CDimensionAutoSettingPage>();
    LoadDimensionPages(setting);
}

// Every dimension page gets the whole setting and takes its own part from it. The cast is valid
// because kDimensionPageWriteOrder lists dimension pages only.
void CFeatureSettingTreeDialog::LoadDimensionPages(const DimensionSetting& setting) {
    for (const int kind : kDimensionPageWriteOrder) {
        if (auto* page = static_cast<CDimensionSettingPageBase*>(GetPage(kind))) {
            GiveFeatureTables(page);
            page->LoadSetting(setting);
        }
    }
}

// Starts from the stored copy, so values that no page writes come back as they were loaded. The
// pages then write over it in kDimensionPageWriteOrder; where two write the same value, the later
// one wins. Returns 0, with setting unchanged, until a dimension setting has been given.
int CFeatureSettingTreeDialog::GetDimensionSetting(DimensionSetting& setting) const {
    if (m_dimensionSetting == nullptr) {
        return 0;
    }
    setting = *m_dimensionSetting;
    for (const int kind : kDimensionPageWriteOrder) {
        if (const auto* page = static_cast<const CDimensionSettingPageBase*>(GetPage(kind))) {
            page->ReadSetting(setting);
        }
    }
    return 1;
}

// The text page is asked first because it may hold a newer choice than the stored setting. Without
// either the answer is -1. The angle format below is found the same way.
int CFeatureSettingTreeDialog::GetDimensionLengthUnitFormat() const {
    if (const auto* text =
            static_cast<const CDimensionTextSettingPage*>(GetPage(PageKind::kPageDimensionText))) {
        return text->GetLengthUnitFormat();
    }
    return m_dimensionSetting != nullptr ? m_dimensionSetting->GetLengthUnitFormat() : -1;
}

int CFeatureSettingTreeDialog::GetDimensionAngleUnitFormat() const {
    if (const auto* text =
            static_cast<const CDimensionTextSettingPage*>(GetPage(PageKind::kPageDimensionText))) {
        return text->GetAngleUnitFormat();
    }
    return m_dimensionSetting != nullptr ? m_dimensionSetting->GetAngleUnitFormatType() : -1;
}

void CFeatureSettingTreeDialog::SetHatchSetting(const HatchSetting& setting) {
    auto* page = EnsurePage<CHatchSettingPage>();
    // The hatch page receives the document and layer themselves instead of tables, and this call
    // is made even when the document is null.
    page->SetDocument(m_document, m_layerId);
    page->SetHatchSetting(setting);
}

int CFeatureSettingTreeDialog::GetHatchSetting(HatchSetting& setting) const {
    const auto* page = static_cast<const CHatchSettingPage*>(GetPage(PageKind::kPageHatch));
    return page != nullptr ? page->GetHatchSetting(setting) : 0;
}

// The object's dynamic type picks the setter, and the first match wins. A setting of a type not
// listed is ignored without notice.
void CFeatureSettingTreeDialog::SetFeatureSetting(const FeatureSettingBase& setting) {
    if (const auto* general = dynamic_cast<const GeneralFeatureSetting*>(&setting)) {
        SetGeneralFeatureSetting(*general);
    } else if (const auto* marker = dynamic_cast<const PointMarkerSetting*>(&setting)) {
        SetPointMarkerSetting(*marker);
    } else if (const auto* text = dynamic_cast<const TextSetting*>(&setting)) {
        SetTextSetting(*text);
    } else if (const auto* balloon = dynamic_cast<const BalloonSetting*>(&setting)) {
        SetBalloonSetting(*balloon);
    } else if (const auto* lead = dynamic_cast<const LeadSetting*>(&setting)) {
        SetLeadSetting(*lead);
    } else if (const auto* dimension = dynamic_cast<const DimensionSetting*>(&setting)) {
        SetDimensionSetting(*dimension);
    } else if (const auto* hatch = dynamic_cast<const HatchSetting*>(&setting)) {
        SetHatchSetting(*hatch);
    }
}

// The 0 at the end means an unlisted type; a listed type whose page was never created also gives
// 0, from its own getter.
int CFeatureSettingTreeDialog::GetFeatureSetting(FeatureSettingBase& setting) const {
    if (auto* general = dynamic_cast<GeneralFeatureSetting*>(&setting)) {
        return GetGeneralFeatureSetting(*general);
    }
    if (auto* marker = dynamic_cast<PointMarkerSetting*>(&setting)) {
        return GetPointMarkerSetting(*marker);
    }
    if (auto* text = dynamic_cast<TextSetting*>(&setting)) {
        return GetTextSetting(*text);
    }
    if (auto* balloon = dynamic_cast<BalloonSetting*>(&setting)) {
        return GetBalloonSetting(*balloon);
    }
    if (auto* lead = dynamic_cast<LeadSetting*>(&setting)) {
        return GetLeadSetting(*lead);
    }
    if (auto* dimension = dynamic_cast<DimensionSetting*>(&setting)) {
        return GetDimensionSetting(*dimension);
    }
    if (auto* hatch = dynamic_cast<HatchSetting*>(&setting)) {
        return GetHatchSetting(*hatch);
    }
    return 0;
}

void CFeatureSettingTreeDialog::SetFeatureSettingStyles(const FeatureSettingStylesBase& styles) {
    const int index = StyleSetIndexOfSettingKind(styles.GetSettingKind());
    if (index < 0) {
        return;
    }
    // The dialog works on its own copy, so registering and deleting styles does not touch the
    // caller's set. The caller collects the outcome through GetFeatureSettingStyles.
    m_styles[index] = styles.CopyObject();
    if (m_selectedFeatureMode) {
        // Without a current name the combo opens with nothing chosen, whatever style was current
        // in the caller's set.
        m_styles[index]->SetCurrentSettingStyleName(QString());
    }
}

// The set stays owned by the dialog and must not be used after it. Null when the kind is unknown
// or no set was given for it.
const FeatureSettingStylesBase* CFeatureSettingTreeDialog::GetFeatureSettingStyles(
    int settingKind) const {
    const int index = StyleSetIndexOfSettingKind(settingKind);
    return index >= 0 ? m_styles[index].get() : nullptr;
}

void CFeatureSettingTreeDialog::BuildTree() {
    CQK2TreeCtrl* tree = GetTree();
    // A short tree of kinds, its one group always open: no buttons, no root lines.
    tree->setRootIsDecorated(false);
    QTreeWidgetItem* chosen = nullptr;
    QTreeWidgetItem* dimensionItem = nullptr;
    // ShowPage overwrites m_pageKind, so the requested kind is saved before the tree can show any
    // page.
    const int startKind = m_pageKind;
    for (const FeatureSettingTreeEntry& entry : kFeatureSettingTreeEntries) {
        CFeatureSettingPropertyPage* page = GetPage(entry.kind);
        // Kinds whose setting was never given get no row in the tree.
        if (page == nullptr) {
            continue;
        }
        // Relies on the table listing the dimension page ahead of its children. If that page is
        // missing, dimensionItem is null and the children are added without a parent.
        QTreeWidgetItem* parent = entry.parentKind != 0 ? dimensionItem : nullptr;
        QTreeWidgetItem* item = AddPage(page, LoadResString(PageTextId(entry.kind)), entry.image,
                                        entry.image, parent, nullptr, true);
        if (entry.kind == PageKind::kPageDimension) {
            dimensionItem = item;
        }
        // The first row added is the fallback and the start page replaces it when met. With
        // general and dimension pages and start kind 5, general is chosen first, then dimension;
        // with start kind 0, general stays.
        if (chosen == nullptr || entry.kind == startKind) {
            chosen = item;
        }
    }
    if (dimensionItem != nullptr) {
        dimensionItem->setExpanded(true);
    }
    tree->setCurrentItem(chosen);
    UpdateStyleLabel();
    FillStyleCombo();
}

// The tree is built on the first run only, so a page created after that gets no row. Building here
// instead of in the constructor lets the caller hand in settings and styles first.
int CFeatureSettingTreeDialog::exec() {
    if (!m_treeBuilt) {
        m_treeBuilt = true;
        BuildTree();
    }
    return CTreeDialog::exec();
}

// If the base refuses the switch, the remembered kind, the label and the combo stay with the old
// page. The downcast holds for the pages BuildTree adds.
bool CFeatureSettingTreeDialog::ShowPage(CQK2PropertyPage* page) {
    if (!CTreeDialog::ShowPage(page)) {
        return false;
    }
    m_pageKind = static_cast<CFeatureSettingPropertyPage*>(page)->GetPageKind();
    UpdateStyleLabel();
    FillStyleCombo();
    return true;
}

// Asks the tree's current item and not m_pageKind, so it is right even before ShowPage has stored
// the new kind. Returns 0 when no page is selected.
int CFeatureSettingTreeDialog::GetShownPageKind() const {
    const auto* page =
        static_cast<const CFeatureSettingPropertyPage*>(GetItemPage(GetTree()->currentItem()));
    return page != nullptr ? page->GetPageKind() : 0;
}

// Goes from page kind to setting kind to slot: the hatch page (11) gives kSettingKindHatch and
// slot 6, and a dimension page gives kSettingKindDimension and slot 5. Null when no style set was
// given for that slot.
FeatureSettingStylesBase* CFeatureSettingTreeDialog::GetShownStyles() const {
    const int index = StyleSetIndexOfSettingKind(SettingKindOfPageKind(GetShownPageKind()));
    return index >= 0 ? m_styles[index].get() : nullptr;
}

void CFeatureSettingTreeDialog::UpdateStyleLabel() {
    int kind = GetShownPageKind();
    if (kind == 0) {
        return;
    }
    // The label names the group for any of its pages, so a dimension sub-page shows string 10189
    // followed by string 10201.
    if (IsDimensionPageKind(kind)) {
        kind = PageKind::kPageDimension;
    }
    m_styleLabel->setText(LoadResString(PageTextId(kind)) + LoadResString(10201));
}

// Rebuilds the list for the shown page and selects its current style. An empty current name, or
// one missing from the list, leaves no row chosen, which also disables the delete button.
// MatchFixedString compares whole names without regard to case.
void CFeatureSettingTreeDialog::FillStyleCombo() {
    m_styleCombo->clear();
    if (const FeatureSettingStylesBase* styles = GetShownStyles()) {
        QStringList names;
        styles->GetSettingStyleNameArray(names, 1);
        m_styleCombo->addItems(names);
        const QString& current = styles->GetCurrentSettingStyleName();
        m_styleCombo->setCurrentIndex(
            current.isEmpty() ? -1 : m_styleCombo->findText(current, Qt::MatchFixedString));
    }
    UpdateStyleButtons();
}

// Depends on the combo's index, so it has to run again after every change of the list or the
// choice.
void CFeatureSettingTreeDialog::UpdateStyleButtons() {
    m_registerButton->setEnabled(!m_selectedFeatureMode && GetShownStyles() != nullptr);
    m_deleteButton->setEnabled(!m_selectedFeatureMode && m_styleCombo->currentIndex() >= 0);
}

// Sets the current name in the shown page's style set; an empty name means none is current. Pass
// updateCombo false when the combo does not list the name yet, as findText would then clear the
// choice.
void CFeatureSettingTreeDialog::SetCurrentStyle(const QString& name, bool updateCombo) {
    FeatureSettingStylesBase* styles = GetShownStyles();
    if (styles == nullptr) {
        return;
    }
    styles->SetCurrentSettingStyleName(name);
    if (updateCombo) {
        m_styleCombo->setCurrentIndex(
            name.isEmpty() ? -1 : m_styleCombo->findText(name, Qt::MatchFixedString));
        UpdateStyleButtons();
    }
}

// Returns the page's present values as a new setting owned by the caller, or null when there is no
// such page. For any dimension page the result is the complete dimension setting, since styles are
// stored and compared whole.
std::unique_ptr<FeatureSettingBase> CFeatureSettingTreeDialog::ReadPage(int pageKind) const {
    switch (pageKind) {
        case PageKind::kPageGeneral: {
            auto setting = std::make_unique<GeneralFeatureSetting>();
            return GetGeneralFeatureSetting(*setting) != 0 ? std::move(setting) : nullptr;
        }
        case PageKind::kPagePointMarker: {
            auto setting = std::make_unique<PointMarkerSetting>();
            return GetPointMarkerSetting(*setting) != 0 ? std::move(setting) : nullptr;
        }
        case PageKind::kPageText: {
            auto setting = std::make_unique<TextSetting>();
            return GetTextSetting(*setting) != 0 ? std::move(setting) : nullptr;
        }
        case PageKind::kPageBalloon: {
            auto setting = std::make_unique<BalloonSetting>();
            return GetBalloonSetting(*setting) != 0 ? std::move(setting) : nullptr;
        }
        case PageKind::kPageLead: {
            auto setting = std::make_unique<LeadSetting>();
            return GetLeadSetting(*setting) != 0 ? std::move(setting) : nullptr;
        }
        case PageKind::kPageHatch: {
            auto setting = std::make_unique<HatchSetting>();
            return GetHatchSetting(*setting) != 0 ? std::move(setting) : nullptr;
        }
        default:
            if (IsDimensionPageKind(pageKind)) {
                auto setting = std::make_unique<DimensionSetting>();
                return GetDimensionSetting(*setting) != 0 ? std::move(setting) : nullptr;
            }
            return nullptr;
    }
}

// Puts a style's values into a page that already exists. Unlike the setters it creates no page,
// and a setting whose type does not fit the page is ignored.
void CFeatureSettingTreeDialog::LoadPage(int pageKind, const FeatureSettingBase& setting) {
    switch (pageKind) {
        case PageKind::kPageGeneral:
            if (auto* page = static_cast<CGeneralFeatureSettingPage*>(GetPage(pageKind))) {
                if (const auto* general = dynamic_cast<const GeneralFeatureSetting*>(&setting)) {
                    page->LoadSetting(*general);
                }
            }
            break;
        case PageKind::kPagePointMarker:
            if (auto* page = static_cast<CPointMarkerSettingPage*>(GetPage(pageKind))) {
                if (const auto* marker = dynamic_cast<const PointMarkerSetting*>(&setting)) {
                    page->LoadSetting(*marker);
                }
            }
            break;
        case PageKind::kPageText:
            if (auto* page = static_cast<CTextSettingPage*>(GetPage(pageKind))) {
                if (const auto* text = dynamic_cast<const TextSetting*>(&setting)) {
                    page->LoadSetting(*text);
                }
            }
            break;
        case PageKind::kPageBalloon:
            if (auto* page = static_cast<CBalloonSettingPage*>(GetPage(pageKind))) {
                if (const auto* balloon = dynamic_cast<const BalloonSetting*>(&setting)) {
                    page->LoadSetting(*balloon);
                }
            }
            break;
        case PageKind::kPageLead:
            if (auto* page = static_cast<CLeadSettingPage*>(GetPage(pageKind))) {
                if (const auto* lead = dynamic_cast<const LeadSetting*>(&setting)) {
                    page->LoadSetting(*lead);
                }
            }
            break;
        case PageKind::kPageHatch:
            if (auto* page = static_cast<CHatchSettingPage*>(GetPage(pageKind))) {
                if (const auto* hatch = dynamic_cast<const HatchSetting*>(&setting)) {
                    page->SetHatchSetting(*hatch);
                }
            }
            break;
        default:
            if (const auto* dimension = dynamic_cast<const DimensionSetting*>(&setting);
                dimension != nullptr && IsDimensionPageKind(pageKind)) {
                // A dimension style replaces the stored base too, so values that no page edits
                // also come from the style. All the dimension pages are reloaded, not just the
                // shown one.
                m_dimensionSetting = std::make_unique<DimensionSetting>(*dimension);
                LoadDimensionPages(*dimension);
                // Done for a chosen style only; SetDimensionSetting loads the same pages without
                // it.
                if (auto* texts = static_cast<CDimensionAddTextSettingPage*>(
                        GetPage(PageKind::kPageDimensionAddText))) {
                    texts->SetTextsModified();
                }
            }
            break;
    }
}

void CFeatureSettingTreeDialog::OnStyleChosen(int index) {
    const FeatureSettingStylesBase* styles = GetShownStyles();
    if (styles == nullptr || index < 0) {
        return;
    }
    // Copied now, because the combo's choice may change while the page is loaded.
    const QString name = m_styleCombo->itemText(index);
    if (const FeatureSettingBase* setting = styles->GetSettingStyle(name)) {
        LoadPage(GetShownPageKind(), *setting);
    }
    // Comes after the load so that the chosen name stands even if loading reports a change and
    // OnPageChanged clears the choice.
    SetCurrentStyle(name, true);
}

void CFeatureSettingTreeDialog::OnRegister() {
    FeatureSettingStylesBase* styles = GetShownStyles();
    CQK2PropertyPage* page = GetItemPage(GetTree()->currentItem());
    // A page on screen first has to move its controls into its members, and a failed check stops
    // the registration. A page not created has no controls to read, so its members already hold
    // its values.
    if (styles == nullptr || page == nullptr || (page->IsPageCreated() && !page->OnKillActive())) {
        return;
    }
    QStringList names;
    styles->GetSettingStyleNameArray(names, 1);
    CRegisterSettingStyleDialog dialog(this);
    dialog.SetStyleNames(names);
    // The current style's name is offered, which makes updating that style the short path.
    dialog.SetProposedName(styles->GetCurrentSettingStyleName());
    if (dialog.exec() != QDialog::Accepted || dialog.GetName().isEmpty()) {
        return;
    }
    const std::unique_ptr<FeatureSettingBase> setting = ReadPage(GetShownPageKind());
    // Only a stored style becomes current. The combo is left out of SetCurrentStyle because it
    // does not list a new name yet; FillStyleCombo then reads the names again and selects it.
    if (setting != nullptr && styles->SetSettingStyle(dialog.GetName(), setting.get(), 1) != 0) {
        SetCurrentStyle(dialog.GetName(), false);
        FillStyleCombo();
    }
}

void CFeatureSettingTreeDialog::OnDelete() {
    FeatureSettingStylesBase* styles = GetShownStyles();
    const int index = m_styleCombo->currentIndex();
    if (styles == nullptr || index < 0) {
        return;
    }
    const QString name = m_styleCombo->itemText(index);
    // The second button, No, is the default, so a hasty Enter deletes nothing.
    if (platform::MessageBox::Show(this, LoadResString(10202).arg(name), QString(),
                                   platform::mb::kYesNo | platform::mb::kIconQuestion |
                                       platform::mb::kDefButton2) == platform::kIdNo) {
        return;
    }
    styles->RemoveSettingStyle(name);
    // Whichever style went, none is current afterwards.
    SetCurrentStyle(QString(), true);
    // index was taken before SetCurrentStyle moved the combo to -1, so it still points at the
    // deleted style's row. The choice is cleared once more after the removal.
    m_styleCombo->removeItem(index);
    m_styleCombo->setCurrentIndex(-1);
    UpdateStyleButtons();
}

// Drops the chosen style once the page no longer equals it. With no style chosen there is nothing
// to drop, so changing a value back by hand does not select the style again.
void CFeatureSettingTreeDialog::OnPageChanged(bool typed) {
    const int index = m_styleCombo->currentIndex();
    const FeatureSettingStylesBase* styles = GetShownStyles();
    if (index < 0 || styles == nullptr) {
        return;
    }
    // While the user types, the new text is not yet in the page's members, so a comparison would
    // still see the old value. The style is dropped at once instead.
    if (typed) {
        SetCurrentStyle(QString(), true);
        return;
    }
    // After a choice the members are current, so the whole setting is compared with the style.
    // Choosing the value the style already has keeps it selected; a page that cannot be read or a
    // style no longer found clears it.
    const std::unique_ptr<FeatureSettingBase> edited = ReadPage(GetShownPageKind());
    const FeatureSettingBase* style = styles->GetSettingStyle(m_styleCombo->itemText(index));
    if (edited == nullptr || style == nullptr || !edited->IsEqual(*style)) {
        SetCurrentStyle(QString(), true);
    }
}

// Draws the page's sample features at the preview's size. It does nothing while the preview is off
// or without a document, which the drawing needs.
void CFeatureSettingTreeDialog::SetPreviewFeatures(Feature2dList& features) {
    if (!IsPreviewOn() || m_document == nullptr) {
        return;
    }
    const QSize size = GetPreviewSize();
    // For selected features the layer may still be -1, and the document's current layer then
    // stands in. The samples themselves are changed, so a page should pass features of its own and
    // none from the document.
    const RecordId layer = m_layerId != -1 ? m_layerId : m_document->GetCurrentLayerID();
    for (int i = 0; i < features.GetFeatureSize(); ++i) {
        features.GetFeature(i)->SetLayerID(layer);
    }
    const QImage image = DrawingManager::CreateFeatureListImage(*m_document, features, size.width(),
                                                                size.height(), 0xFFFFFF, 1, 0.1);
    // If no image could be made, the previous preview stays.
    if (!image.isNull()) {
        SetPreviewImage(image);
    }
}
