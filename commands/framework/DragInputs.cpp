/*
 * Decides whether a new item value would alter a drag preview. The item's id picks the test:
 * listed ids go through IsEqual, while the scale and angle ids compare plain numbers, with 1
 * filled in for an empty item.
 */
#include "commands/framework/DragInputs.h"

#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"

#include <cmath>
#include <limits>

namespace QK2Command::DragInputs {

namespace {

// Equal numbers differ by 0 and change nothing, while 1.0 against 1.5 differs by 0.5 and does.
bool ChangesDrag(double oldValue, double newValue) {
    return std::fabs(oldValue - newValue) >= std::numeric_limits<double>::min();
}

}  // namespace

bool IsScaleChanged(const ParameterItemBase& current, const ParameterItemBase& item) {
    double oldX = 1.0;
    double oldY = 1.0;
    double newX = 1.0;
    double newY = 1.0;
    if (!current.IsEmpty()) {
        // The static cast does not check the type, so callers must pass scale items.
        static_cast<const ScaleParameterItem&>(current).GetValue(oldX, oldY);
    }
    if (!item.IsEmpty()) {
        static_cast<const ScaleParameterItem&>(item).GetValue(newX, newY);
    }
    // Going from an empty item to a typed (1, 1) is no change; going to (1, 2) is one, through the
    // second factor.
    return ChangesDrag(oldX, newX) || ChangesDrag(oldY, newY);
}

bool IsAngleChanged(const ParameterItemBase& current, const ParameterItemBase& item) {
    double oldAngle = 1.0;
    double newAngle = 1.0;
    if (!current.IsEmpty()) {
        static_cast<const DoubleParameterItem&>(current).GetValue(oldAngle);
    }
    if (!item.IsEmpty()) {
        static_cast<const DoubleParameterItem&>(item).GetValue(newAngle);
    }
    return ChangesDrag(oldAngle, newAngle);
}

bool IsDragInputChanged(const ParameterItemBase& current, const ParameterItemBase& item,
                        std::initializer_list<int> valueIds, int scaleId, int angleId) {
    const int id = item.GetId();
    // The list is tried first, so an id in it is compared by IsEqual even if it is also the scale
    // or angle id.
    for (const int valueId : valueIds) {
        if (id == valueId) {
            return !current.IsEqual(item);
        }
    }
    if (id == scaleId) {
        return IsScaleChanged(current, item);
    }
    return id == angleId && IsAngleChanged(current, item);
}

}  // namespace QK2Command::DragInputs
