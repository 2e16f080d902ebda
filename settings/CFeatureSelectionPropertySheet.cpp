/*
 * Runs the seven filter pages as tabs over their own copies of the sub-filters. SetDocument and
 * SetSelectionFilter have to come before DoModal, because InitDialog reads the loaded sub-filters
 * for the tab marks and shows the first page. On OK, accept has the shown pages rebuild their
 * sub-filters, and GetSelectionFilter then copies all seven out together with the mode. The mode
 * takes another path: the check box writes it to m_filterMode at every toggle, without waiting for
 * OK.
 */
#include "settings/CFeatureSelectionPropertySheet.h"

#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CFeatureSelectionAttributePropertyPage.h"
#include "settings/CFeatureSelectionColorPropertyPage.h"
#include "settings/CFeatureSelectionDrawingPropertyPage.h"
#include "settings/CFeatureSelectionFeaturePropertyPage.h"
#include "settings/CFeatureSelectionLayerPropertyPage.h"
#include "settings/CFeatureSelectionLineTypePropertyPage.h"
#include "settings/CFeatureSelectionLineWidthPropertyPage.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsFilterEnable = 10180,
    kIdsFilterFirstTab = 52160,  // kind, layer, drawing, colour, line type, line width
    kIdsFilterAttributeTab = 10018,
};

const QString kFilterTabMark = QStringLiteral(" *");

}  // namespace

CFeatureSelectionPropertySheet::CFeatureSelectionPropertySheet(const QString& caption,
                                                               QWidget* parent, int /*startPage*/)
    : QDialog(parent),
      m_featurePage(std::make_unique<CFeatureSelectionFeaturePropertyPage>()),
      m_layerPage(std::make_unique<CFeatureSelectionLayerPropertyPage>()),
      m_drawingPage(std::make_unique<CFeatureSelectionDrawingPropertyPage>()),
      m_colorPage(std::make_unique<CFeatureSelectionColorPropertyPage>()),
      m_lineTypePage(std::make_unique<CFeatureSelectionLineTypePropertyPage>()),
      m_lineWidthPage(std::make_unique<CFeatureSelectionLineWidthPropertyPage>()),
      m_attributePage(std::make_unique<CFeatureSelectionAttributePropertyPage>()) {
    setWindowTitle(caption);
    m_enable = new QCheckBox(LoadResString(kIdsFilterEnable), this);
    m_enable->setObjectName(QString::number(kIdEnable));
    m_enable->hide();
    // Keeps m_filterMode at exactly 0 or 1, whether the user or InitDialog changes the box.
    connect(m_enable, &QCheckBox::toggled, this,
            [this](bool checked) { m_filterMode = checked ? 1 : 0; });
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    for (int i = 0; i < kPageCount; ++i) {
        CFeatureSelectionPageBase* page = GetPage(i);
        // Pages 0 to 5 take consecutive string ids, so the line width page (i = 5) gets 52165. The
        // last page falls outside that run and has an id of its own.
        const QString text =
            LoadResString(i + 1 < kPageCount ? kIdsFilterFirstTab + static_cast<unsigned>(i)
                                             : kIdsFilterAttributeTab);
        page->SetTabText(text);
        m_pages->addTab(page, text);
        // The attribute page keeps the mark it had at opening.
        if (i + 1 < kPageCount) {
            // Tabs are added in GetPage order, so i serves as both the tab index and the page
            // index.
            connect(page, &CFeatureSelectionPageBase::CheckStateChanged, this,
                    [this, i, page] { UpdateTabMark(i, page->HasCheckedCandidate()); });
        }
    }
    // The signal gives only the new index; m_currentPage holds the page being left. Until
    // InitDialog has run, a tab change does not go through SwitchPropertyPage.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_initialized) {
            platform::SwitchPropertyPage(*m_pages, m_currentPage, index);
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_enable);
    layout->addWidget(m_pages, 1);
    // No Apply button: the caller takes the choices only after OK.
    layout->addLayout(MakeSheetButtonRow(this));
    resize(620, 440);
}

CFeatureSelectionPropertySheet::~CFeatureSelectionPropertySheet() {
    // The pages are members: take them out of the tabs before the tabs go.
    while (m_pages->count() > 0) {
        // removeTab does not delete the widget, and clearing its parent leaves the unique_ptr
        // member as its sole owner. The widget is fetched first because index 0 is the next page
        // once the tab is gone.
        QWidget* page = m_pages->widget(0);
        m_pages->removeTab(0);
        page->setParent(nullptr);
    }
}

// The order here has to match the tab text ids and the tab order. Null comes back outside 0 to 6;
// the loops stay below kPageCount and so use the result without a check.
CFeatureSelectionPageBase* CFeatureSelectionPropertySheet::GetPage(int index) const {
    switch (index) {
        case 0:
            return m_featurePage.get();
        case 1:
            return m_layerPage.get();
        case 2:
            return m_drawingPage.get();
        case 3:
            return m_colorPage.get();
        case 4:
            return m_lineTypePage.get();
        case 5:
            return m_lineWidthPage.get();
        case 6:
            return m_attributePage.get();
        default:
            return nullptr;
    }
}

void CFeatureSelectionPropertySheet::SetDocument(Draw2dDocument* document) {
    m_document = document;
    for (int i = 0; i < kPageCount; ++i) {
        GetPage(i)->SetDocument(document);
    }
}

// Copies every sub-filter by value, so edits stay in the pages and the caller's filter is
// untouched. Any non-zero mode becomes 1.
int CFeatureSelectionPropertySheet::SetSelectionFilter(const SelectionFilter& filter) {
    m_filterMode = filter.GetSelectionFilterMode() != 0 ? 1 : 0;
    m_featurePage->m_filter = *filter.GetFeatureFilter();
    m_layerPage->m_filter = *filter.GetLayerFilter();
    m_drawingPage->m_filter = *filter.GetDrawingFilter();
    m_colorPage->m_filter = *filter.GetColorFilter();
    m_lineTypePage->m_filter = *filter.GetLineTypeFilter();
    m_lineWidthPage->m_filter = *filter.GetLineWidthFilter();
    m_attributePage->m_filter = *filter.GetAttributeFilter();
    return 1;
}

void CFeatureSelectionPropertySheet::InitDialog() {
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    m_enable->setVisible(m_showCheckBox != 0);
    m_enable->setChecked(m_filterMode != 0);
    for (int i = 0; i < kPageCount; ++i) {
        UpdateTabMark(i, GetPage(i)->IsFilterSet());
    }
    // The first tab added is already current, so this call may emit nothing. The page is therefore
    // switched in directly, with m_currentPage at -1 because none is being left.
    m_pages->setCurrentIndex(0);
    m_currentPage = -1;
    platform::SwitchPropertyPage(*m_pages, m_currentPage, 0);
}

// Check for kIdOk before using GetSelectionFilter: after a cancel the sub-filters are the loaded
// ones, but the mode still follows the last toggle of the check box.
int CFeatureSelectionPropertySheet::DoModal() {
    InitDialog();
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

// A current page that refuses to close keeps the sheet open with no sub-filter rebuilt. The
// rebuild runs before QDialog::accept, so the results are ready when exec returns.
void CFeatureSelectionPropertySheet::accept() {
    if (!platform::CanCloseWithCurrentPropertyPage(*m_pages)) {
        return;
    }
    // Pages never shown keep the sub-filter they were loaded with.
    for (int i = 0; i < kPageCount; ++i) {
        if (GetPage(i)->IsInitialized()) {
            GetPage(i)->OnOK();
        }
    }
    QDialog::accept();
}

void CFeatureSelectionPropertySheet::UpdateTabMark(int index, bool marked) {
    // Starts from the page's plain text each time, so repeated marking never adds a second " *".
    const CFeatureSelectionPageBase* page = GetPage(index);
    m_pages->setTabText(index, marked ? page->GetTabText() + kFilterTabMark : page->GetTabText());
}

int CFeatureSelectionPropertySheet::GetSelectionFilter(SelectionFilter* filter) const {
    if (filter == nullptr) {
        return 0;
    }
    filter->SetSelectionFilterMode(m_filterMode != 0 ? 1 : 0);
    filter->SetFeatureFilter(m_featurePage->m_filter);
    filter->SetLayerFilter(m_layerPage->m_filter);
    filter->SetDrawingFilter(m_drawingPage->m_filter);
    filter->SetColorFilter(m_colorPage->m_filter);
    filter->SetLineTypeFilter(m_lineTypePage->m_filter);
    filter->SetLineWidthFilter(m_lineWidthPage->m_filter);
    filter->SetAttributeFilter(m_attributePage->m_filter);
    return 1;
}
