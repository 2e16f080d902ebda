/*
 * Gathers the option pages in a tree dialog and decides which one opens. The pages are created and
 * owned by the dialog from the start, so their values can be loaded before InitDialog puts them
 * into the tree. OptionsStartPage carries the last page shown from one run to the next. At each
 * page change ShowPage passes colours and cursor values on to the pages that preview them.
 */
#include "settings/COptionsTreeDialog.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CCursorOptionsPage.h"
#include "settings/CFileSaveOptionsPage.h"
#include "settings/CGeneralOptionsPage.h"
#include "settings/CInputOptionsPage.h"
#include "settings/CSelectionOptionsPage.h"
#include "settings/CSnapAppearanceOptionsPage.h"
#include "settings/CSnapOptionsPage.h"
#include "settings/CUpdateOptionsPage.h"
#include "settings/OptionsStartPage.h"

#include <QTreeWidgetItem>

namespace {

enum : unsigned {
    kIdsOptionsGeneral = 52100,
    kIdsOptionsCursor = 10328,
    kIdsOptionsSnap = 10329,
    kIdsOptionsSnapAppearance = 10330,
    kIdsOptionsSelection = 10331,
    kIdsOptionsInput = 10332,
    kIdsOptionsFileSave = 10333,
    kIdsOptionsTitle = 10334,
    kIdsOptionsUpdate = 11541,
};

}  // namespace

COptionsTreeDialog::COptionsTreeDialog(const ColorFeatureTable* table, int startPage,
                                       QWidget* parent)
    : CTreeDialog(parent, false),
      m_general(std::make_unique<CGeneralOptionsPage>(table)),
      m_cursor(std::make_unique<CCursorOptionsPage>(table)),
      m_snap(std::make_unique<CSnapOptionsPage>()),
      m_snapAppearance(std::make_unique<CSnapAppearanceOptionsPage>(table)),
      m_selection(std::make_unique<CSelectionOptionsPage>()),
      m_fileSave(std::make_unique<CFileSaveOptionsPage>()),
      m_input(std::make_unique<CInputOptionsPage>()),
      m_update(std::make_unique<CUpdateOptionsPage>()) {
    // With 0 the page remembered from the last run stays the one to open.
    if (startPage != 0) {
        OptionsStartPage = startPage;
    }
    setWindowTitle(LoadResString(kIdsOptionsTitle));
}

// The page members are destroyed before the CTreeDialog base, so a page still created has to be
// taken down here, while both exist.
COptionsTreeDialog::~COptionsTreeDialog() {
    // The page on screen leaves the page area before the pages go.
    if (CQK2PropertyPage* page = GetCurrentPage(); page != nullptr && page->IsPageCreated()) {
        page->DestroyPage();
    }
}

void COptionsTreeDialog::SetParameterHistory(QK2Command::ParameterHistory* history) {
    m_input->m_history = history;
}

void COptionsTreeDialog::InitDialog() {
    // DoModal calls this as well, and a second pass would add every page to the tree twice.
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    AddPage(m_general.get(), LoadResString(kIdsOptionsGeneral), 0, 1);
    AddPage(m_cursor.get(), LoadResString(kIdsOptionsCursor), 0, 1);
    // Kept as the parent under which the snap appearance page hangs.
    QTreeWidgetItem* snap = AddPage(m_snap.get(), LoadResString(kIdsOptionsSnap), 0, 1);
    AddPage(m_snapAppearance.get(), LoadResString(kIdsOptionsSnapAppearance), 0, 1, snap);
    AddPage(m_selection.get(), LoadResString(kIdsOptionsSelection), 0, 1);
    AddPage(m_input.get(), LoadResString(kIdsOptionsInput), 0, 1);
    AddPage(m_fileSave.get(), LoadResString(kIdsOptionsFileSave), 0, 1);
    // The page object exists either way; this decides only whether the tree lists it.
    if (m_updatePageShown) {
        AddPage(m_update.get(), LoadResString(kIdsOptionsUpdate), 0, 1);
    }
    snap->setExpanded(true);
    CQK2PropertyPage* start = GetPageAt(OptionsStartPage);
    // An index that names no page, or 8 while the update page is not offered, opens the general
    // page instead.
    if (start == nullptr || (start == m_update.get() && !m_updatePageShown)) {
        start = m_general.get();
    }
    SelectPage(start);
}

int COptionsTreeDialog::DoModal() {
    InitDialog();
    const int answer = exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
    // Remembered after Cancel too. Without a current page the old start page stays.
    if (const int shown = GetCurrentPageIndex(); shown != 0) {
        OptionsStartPage = shown;
    }
    return answer;
}

// The indexes do not follow the tree order: file save is 6 and input 7, though input is listed
// first.
CQK2PropertyPage* COptionsTreeDialog::GetPageAt(int index) const {
    switch (index) {
        case kPageCursor:
            return m_cursor.get();
        case kPageSnap:
            return m_snap.get();
        case kPageSnapAppearance:
            return m_snapAppearance.get();
        case kPageSelection:
            return m_selection.get();
        case kPageFileSave:
            return m_fileSave.get();
        case kPageInput:
            return m_input.get();
        case kPageUpdate:
            return m_update.get();
        case kPageGeneral:
            return m_general.get();
        default:
            return nullptr;
    }
}

int COptionsTreeDialog::GetCurrentPageIndex() const {
    const CQK2PropertyPage* current = GetCurrentPage();
    // Searches through GetPageAt, so both directions share one mapping. A page added to the
    // enumeration must lie within these bounds to be found.
    for (int index = kPageGeneral; index <= kPageUpdate; ++index) {
        if (current != nullptr && GetPageAt(index) == current) {
            return index;
        }
    }
    return 0;
}

bool COptionsTreeDialog::ShowPage(CQK2PropertyPage* page) {
    // Pages left were read back, so the previews show the edits made there.
    if (page == m_cursor.get()) {
        // The cursor page gets the paper colour chosen on the general page, even before OK.
        m_cursor->m_paperColor = m_general->m_paperColor;
    } else if (page == m_snapAppearance.get()) {
        m_snapAppearance->m_cursor = m_cursor->GetPreviewValues();
        // Must follow the line above, which replaces the whole set of cursor values, paper colour
        // included.
        m_snapAppearance->m_cursor.paperColor = m_general->m_paperColor;
    }
    // Comes last, so the page already holds the passed values when it is shown.
    return CTreeDialog::ShowPage(page);
}
