/*
 * Builds a settings page around one drop-down list and binds that list to
 * m_applicationUpdatePeriod. The list index itself is the exchanged value, so the order of the
 * four strings has to match the meaning of 0 to 3 given at the member.
 */
#include "settings/CUpdateOptionsPage.h"

#include "platform/DataExchange.h"
#include "settings/ConverterPageControls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsUpdateFirstPeriod = 11542,
    kIdsUpdatePeriod = 52154,
};

}  // namespace

CUpdateOptionsPage::CUpdateOptionsPage() : CQK2PropertyPage(kTemplateId) {}

bool CUpdateOptionsPage::CreateControls() {
    // Four consecutive string ids, 11542 to 11545, become indexes 0 to 3.
    QComboBox* period =
        converterpage::MakeList(this, kIdPeriod,
                                {kIdsUpdateFirstPeriod, kIdsUpdateFirstPeriod + 1,
                                 kIdsUpdateFirstPeriod + 2, kIdsUpdateFirstPeriod + 3});
    auto* form = new QFormLayout;
    form->addRow(converterpage::MakeLabel(this, kIdsUpdatePeriod, period), period);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addStretch();
    return true;
}

void CUpdateOptionsPage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_CBIndex(dx, kIdPeriod, m_applicationUpdatePeriod);
}
