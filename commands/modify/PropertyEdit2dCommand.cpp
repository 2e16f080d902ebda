/*
 * Feeds one value given in the view into the selected row of the property bar. The command's
 * identifier decides whether its single parameter is a point, a length or an angle. OnBegin asks
 * the bar for the row's label and id, and Execute wraps the value in a new item carrying that id
 * and passes it to the bar. Both reach the bar through the manager's notify target and give up
 * when there is none.
 */
#include "commands/modify/PropertyEdit2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "platform/LoadResString.h"

namespace QK2Command {

namespace {

const QLatin1String kEditPoint("Talwick.Property.EditPoint");
const QLatin1String kEditLength("Talwick.Property.EditLength");

constexpr unsigned kIdsPoint = 10729;
constexpr unsigned kIdsLength = 10714;
constexpr unsigned kIdsAngle = 10707;
// The command's name around the row's label.
constexpr unsigned kIdsNameBefore = 11109;
constexpr unsigned kIdsNameAfter = 11110;

constexpr int kPointItemId = 0;
constexpr int kLengthItemId = 1;
constexpr int kAngleItemId = 2;

}  // namespace

PropertyEdit2dCommand::PropertyEdit2dCommand() {
    SetClearSelectionOnStart(false);
    SetEndMode(kEndModeEnd);
}

void PropertyEdit2dCommand::CreateParameters() {
    // The identifier must be set before this runs; one that is neither the point nor the length
    // identifier gives an angle row.
    const QString identifier = GetIdentifier();
    if (identifier == kEditPoint) {
        PointParameterItem point;
        AddSingleItemParameter(point, kPointItemId, kIdsPoint, 0);
    } else if (identifier == kEditLength) {
        LengthParameterItem length;
        AddSingleItemParameter(length, kLengthItemId, kIdsLength, 0);
    } else {
        AngleParameterItem angle;
        AddSingleItemParameter(angle, kAngleItemId, kIdsAngle, 0);
    }
}

bool PropertyEdit2dCommand::OnBegin() {
    CommandManager* manager = GetManager();
    CommandNotifyTarget* target = manager != nullptr ? manager->GetNotifyTarget() : nullptr;
    QString label;
    std::uint16_t id = 0xFFFF;
    if (target == nullptr || !target->GetPropertyBarSelection(label, id)) {
        return false;
    }
    SetDisplayName(LoadResString(kIdsNameBefore) + label + LoadResString(kIdsNameAfter));
    // The row's label is known only from the bar, so it replaces the resource text given in
    // CreateParameters, provided the row exists.
    if (GetParameterCount() > 0) {
        if (ParameterItemBase* item = GetCurrentItem(0)) {
            item->SetNameText(label);
        }
    }
    // Stored only after the bar has answered, so a refused start leaves the previous id in place.
    m_propertyId = id;
    return true;
}

int PropertyEdit2dCommand::Execute(int /*parameterIndex*/) {
    const ParameterItemBase* current = GetParameterCount() > 0 ? GetCurrentItem(0) : nullptr;
    if (current == nullptr || current->IsEmpty()) {
        return 2;
    }
    // A separate item is built because it must carry the property's id, while the command's own
    // row keeps its item id of 0, 1 or 2.
    std::unique_ptr<ParameterItemBase> value;
    if (const auto* point = dynamic_cast<const PointParameterItem*>(current)) {
        auto item = std::make_unique<PointParameterItem>();
        TqGePnt2d picked;
        point->GetValue(picked);
        item->SetValue(picked);
        value = std::move(item);
    } else if (const auto* number = dynamic_cast<const DoubleParameterItem*>(current)) {
        std::unique_ptr<DoubleParameterItem> item;
        // Lengths and angles both match DoubleParameterItem in the cast above, so the identifier
        // has to tell them apart, by the same rule as in CreateParameters.
        if (GetIdentifier() == kEditLength) {
            item = std::make_unique<LengthParameterItem>();
        } else {
            item = std::make_unique<AngleParameterItem>();
        }
        item->SetValue(number->GetValue());
        value = std::move(item);
    } else {
        return 2;
    }
    value->SetId(m_propertyId);
    CommandManager* manager = GetManager();
    CommandNotifyTarget* target = manager != nullptr ? manager->GetNotifyTarget() : nullptr;
    if (target == nullptr || target->SetPropertyBarValue(*value) == 0) {
        return 4;
    }
    target->ShowPropertyBar(true);
    return 0;
}

}  // namespace QK2Command
