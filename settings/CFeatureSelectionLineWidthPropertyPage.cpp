/*
 * Supplies the used line width numbers and their row texts, relying on the base page to call them
 * only with a document.
 */
#include "settings/CFeatureSelectionLineWidthPropertyPage.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

void CFeatureSelectionLineWidthPropertyPage::GetUsedNumbers(std::set<int>& numbers) const {
    GetDocument()->GetUsedFeatureLineWidthNoMap(numbers);
}

QString CFeatureSelectionLineWidthPropertyPage::GetRowText(int number) const {
    const LineWidthFeatureTable* table = GetDocument()->GetLineWidthFeatureTable();
    // Two fixed decimals: number 4 with width 0.5 reads "4: 0.50", and without a table the width
    // shows as 0.00.
    return QStringLiteral("%1: %2").arg(number).arg(
        table != nullptr ? table->GetLineWidth(number) : 0.0, 0, 'f', 2);
}
