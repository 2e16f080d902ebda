#include "app/UpdateChecker.h"

#include "platform/MessageBox.h"

UpdateChecker::UpdateChecker() = default;

UpdateChecker::~UpdateChecker() = default;

bool UpdateChecker::Start(int period, QWidget* parent) {
    if (period == -1) {
        platform::MessageBox::NotAvailable(parent);
    }
    return false;
}
