#include "platform/CommandUI.h"

#include <QAction>

namespace platform {

void CommandUI::ApplyTo(QAction& action) const {
    action.setEnabled(m_enabled);
    if (m_check.has_value()) {
        if (!action.isCheckable()) {
            action.setCheckable(true);
        }
        // Qt has no indeterminate menu mark; it shows as checked.
        action.setChecked(*m_check != 0);
    }
    if (m_text.has_value() && action.text() != *m_text) {
        action.setText(*m_text);
    }
}

}  // namespace platform
