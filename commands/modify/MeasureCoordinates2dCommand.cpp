/*
 * Reads one picked point and passes it to the result dialog twice, as read in point1 and converted
 * to the user origin in point2.
 */
#include "commands/modify/MeasureCoordinates2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/MeasureResult.h"
#include "commands/framework/PointParameterItem.h"

#include <stdexcept>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsPoint = 10717,
    kIdsPointHelp = 11069,
};

}  // namespace

void MeasureCoordinates2dCommand::CreateParameters() {
    PointParameterItem point;
    AddSingleItemParameter(point, kPoint, kIdsPoint, kIdsPointHelp);
}

bool MeasureCoordinates2dCommand::CanChangeItem(int parameterIndex, int /*alternative*/) {
    // An index outside the rows throws, while a valid one is accepted whatever alternative is
    // named.
    if (parameterIndex < 0 || parameterIndex >= GetParameterCount()) {
        throw std::out_of_range("MeasureCoordinates2dCommand::CanChangeItem");
    }
    return true;
}

int MeasureCoordinates2dCommand::Execute(int /*parameterIndex*/) {
    CommandManager* manager = GetManager();
    const auto* item = dynamic_cast<const PointParameterItem*>(GetCurrentItem(0));
    MeasureResult result;
    if (manager == nullptr || manager->GetDocument() == nullptr || item == nullptr ||
        !item->GetValue(result.point1)) {
        return kExecuteMoreInput;
    }
    result.mode = MeasureResult::kCoordinates;
    // The conversion works in place, so point2 starts as a copy and point1 keeps the coordinates
    // as they were read.
    result.point2 = result.point1;
    manager->ConvertPointToUserOrigin(result.point2);
    ShowResult(result);
    return kExecuteDone;
}

}  // namespace QK2Command
