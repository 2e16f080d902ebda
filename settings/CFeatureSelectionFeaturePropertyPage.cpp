/*
 * Maps a fixed table of feature kind groups to check rows and back to one bit mask. Each row
 * carries its mask as row data, so reading the checked rows is enough to rebuild the filter.
 */
#include "settings/CFeatureSelectionFeaturePropertyPage.h"

#include "platform/LoadResString.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <array>

namespace {

struct FeatureKindFilterRow {
    unsigned textId;
    std::uint32_t mask;
};
// The masks do not overlap, so each bit belongs to at most one row. A row may cover several bits:
// 0x18 is 0x8 and 0x10. The highest bit used, 0x8000000, still fits a positive int, which the row
// data needs.
constexpr std::array<FeatureKindFilterRow, 17> kFeatureKindFilterRows = {{
    {10163, 0x1},
    {10164, 0x2},
    {10165, 0x4},
    {10166, 0xC00},
    {10167, 0x100},
    {10168, 0x18},
    {10169, 0x60},
    {10170, 0x200},
    {10171, 0x2000},
    {10172, 0x4000},
    {10173, 0x7E0000},
    {10174, 0x8000000},
    {10175, 0x8000},
    {10176, 0x800000},
    {10177, 0x1000000},
    {10178, 0x2000000},
    {10179, 0x4000000},
}};

}  // namespace

CFeatureSelectionFeaturePropertyPage::CFeatureSelectionFeaturePropertyPage() {
    m_list = MakeCheckList(kIdList);
    BuildPage(m_list);
}

void CFeatureSelectionFeaturePropertyPage::OnInitDialog() {
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const FeatureKindFilterRow& row : kFeatureKindFilterRows) {
        AddCheckRow(m_list, LoadResString(row.textId), static_cast<int>(row.mask),
                    (m_filter.GetFeatureFilter() & row.mask) != 0);
    }
}

bool CFeatureSelectionFeaturePropertyPage::HasCheckedCandidate() const {
    return HasCheckedRow(m_list);
}

void CFeatureSelectionFeaturePropertyPage::SetAllChecked(bool checked) {
    SetAllRowsChecked(m_list, checked);
}

void CFeatureSelectionFeaturePropertyPage::OnOK() {
    std::uint32_t mask = 0;
    for (const int data : GetCheckedRowData(m_list)) {
        // Checked rows 0x1 and 0x18 combine to 0x19; no checked row gives 0.
        mask |= static_cast<std::uint32_t>(data);
    }
    m_filter.SetFeatureFilter(mask);
}
