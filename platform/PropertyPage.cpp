#include "platform/PropertyPage.h"

#include "platform/DataExchange.h"

namespace platform {

bool PropertyPage::UpdateData(bool save) {
    DataExchange dx(this, save);
    DoDataExchange(dx);
    return !dx.HasFailed();
}

void PropertyPage::Initialize() {
    if (!m_initialized) {
        m_initialized = true;
        OnInitDialog();
    }
}

}  // namespace platform
