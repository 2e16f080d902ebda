#include "app/UpdateChecker.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

namespace {

constexpr unsigned kIdsNotAvailable = 49003;

}  // namespace

UpdateChecker::UpdateChecker() = default;

UpdateChecker::~UpdateChecker() = default;

bool UpdateChecker::Start(int period, QWidget* parent) {
    if (period == -1) {
        platform::MessageBox::Information(parent, LoadResString(kIdsNotAvailable));
    }
    return false;
}
