/*
 * Runs the shared cycle of the number pages: collect used numbers, list them with their filter
 * state, and write the checked ones back. Derived pages supply the numbers, texts and filter
 * access through virtual calls.
 */
#include "settings/CFeatureSelectionNumberPage.h"

#include <QListWidget>
#include <QSignalBlocker>

CFeatureSelectionNumberPage::CFeatureSelectionNumberPage(int listId) {
    m_list = MakeCheckList(listId);
    BuildPage(m_list);
}

void CFeatureSelectionNumberPage::OnInitDialog() {
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    std::set<int> numbers;
    if (GetDocument() != nullptr) {
        GetUsedNumbers(numbers);
    }
    for (const int number : numbers) {
        AddCheckRow(m_list, GetRowText(number), number, IsNumberInFilter(number));
    }
    // With no document or no used numbers, the empty list and its buttons are disabled.
    EnableCandidates(m_list->count() > 0);
}

bool CFeatureSelectionNumberPage::HasCheckedCandidate() const {
    return HasCheckedRow(m_list);
}

void CFeatureSelectionNumberPage::SetAllChecked(bool checked) {
    SetAllRowsChecked(m_list, checked);
}

void CFeatureSelectionNumberPage::OnOK() {
    // Clearing first makes the filter hold exactly the checked rows.
    ClearFilter();
    for (const int number : GetCheckedRowData(m_list)) {
        AddNumberToFilter(number);
    }
}
