/*
 * Moves a tabbed sheet from page to page: the page being left has its values read and checked
 * before the next one becomes current and is initialised on its first visit.
 */
#include "platform/PropertyPage.h"

#include "platform/DataExchange.h"

#include <QSignalBlocker>
#include <QTabWidget>

namespace platform {

bool PropertyPage::UpdateData(bool save) {
    DataExchange dx(this, save);
    DoDataExchange(dx);
    return !dx.HasFailed();
}

void PropertyPage::Initialize() {
    if (!m_initialized) {
        // Set before OnInitDialog, so an Initialize reached from inside it does nothing.
        m_initialized = true;
        OnInitDialog();
    }
}

bool SwitchPropertyPage(QTabWidget& tabs, int& current, int index) {
    if (current >= 0 && current != index) {
        auto* left = qobject_cast<PropertyPage*>(tabs.widget(current));
        if (left != nullptr && left->IsInitialized() && !left->OnKillActive()) {
            // Without the blocker, going back would emit currentChanged and could start another
            // switch.
            const QSignalBlocker blocker(&tabs);
            tabs.setCurrentIndex(current);
            return false;
        }
    }
    current = index;
    if (auto* page = qobject_cast<PropertyPage*>(tabs.widget(index))) {
        page->Initialize();
    }
    return true;
}

bool CanCloseWithCurrentPropertyPage(const QTabWidget& tabs) {
    auto* page = qobject_cast<PropertyPage*>(tabs.currentWidget());
    return page == nullptr || !page->IsInitialized() || page->OnKillActive();
}

}  // namespace platform
