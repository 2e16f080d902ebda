/*
 * Supplies the used line type numbers and their row texts; the base page calls both only when a
 * document is present.
 */
#include "settings/CFeatureSelectionLineTypePropertyPage.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"

void CFeatureSelectionLineTypePropertyPage::GetUsedNumbers(std::set<int>& numbers) const {
    GetDocument()->GetUsedFeatureLineTypeNoMap(numbers);
}

QString CFeatureSelectionLineTypePropertyPage::GetRowText(int number) const {
    const LineTypeFeatureTable* table = GetDocument()->GetLineTypeFeatureTable();
    // A row reads as number, colon and name; without a table the name part stays empty.
    return QStringLiteral("%1: %2").arg(number).arg(
        table != nullptr ? table->GetLineTypeName(number) : QString());
}
