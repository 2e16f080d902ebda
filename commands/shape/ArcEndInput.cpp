/*
 * Turns the current alternative of a command's parameter into one arc end, tagged as a point, an
 * angle or a picked feature. Reading both ends stops at the first that fails, and a last function
 * maps a failed read to the answer Execute returns. A feature end owns its converted feature, so
 * the end must outlive the creator call that uses its value.
 */
#include "commands/shape/ArcEndInput.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/features/Feature2dBase.h"

namespace QK2Command {

ArcEndRead ReadArcEnd(const CommandBase& command, int index, ArcEndInput& end) {
    switch (command.GetCurrentItemType(index)) {
        case kItemPoint: {
            PointParameterItem value;
            TqGePnt2d point;
            // An empty item does not fail by itself here, since GetItemPoint can supply the
            // cursor, which previews rely on.
            if (!command.GetParameterValue(index, value) ||
                !command.GetItemPoint(&value, point, 1)) {
                return ArcEndRead::kMissing;
            }
            end.kind = FeatureCreator::kArcEndPoint;
            end.value = point;
            return ArcEndRead::kOk;
        }
        case kItemAngle: {
            AngleParameterItem value;
            double degrees = 0.0;
            if (!command.GetParameterValue(index, value) || !value.GetValue(degrees)) {
                return ArcEndRead::kMissing;
            }
            end.kind = FeatureCreator::kArcEndAngle;
            end.value = degrees;
            return ArcEndRead::kOk;
        }
        case kItemFeature: {
            FeatureParameterItem value;
            FeatureLayout picked;
            TqGePnt2d pickWorld;
            if (!command.GetParameterValue(index, value)) {
                // No value yet means more input can help, whereas a value whose feature cannot be
                // had is kGone.
                return ArcEndRead::kMissing;
            }
            if (!value.GetFeatureAndPickPoint(picked, pickWorld)) {
                return ArcEndRead::kGone;
            }
            end.feature = command.ConvertPickedFeature(picked);
            if (end.feature == nullptr) {
                return ArcEndRead::kGone;
            }
            end.kind = FeatureCreator::kArcEndFeature;
            // The value borrows the pointer that end.feature owns, so resetting or replacing
            // feature leaves value dangling.
            end.value = static_cast<const Feature2dBase*>(end.feature.get());
            command.GetManager()->ConvertPointWorldToLocal(pickWorld, end.pick);
            return ArcEndRead::kOk;
        }
        default:
            return ArcEndRead::kMissing;
    }
}

ArcEndRead ReadArcEnds(const CommandBase& command, int startIndex, int endIndex, ArcEndInput& start,
                       ArcEndInput& end) {
    const ArcEndRead first = ReadArcEnd(command, startIndex, start);
    // A start that is kMissing hides an end that is kGone, so the user is asked for more input
    // first.
    return first != ArcEndRead::kOk ? first : ReadArcEnd(command, endIndex, end);
}

// Callers test for kOk beforehand, because kOk would also come out as kExecuteMoreInput.
int ArcEndReadAnswer(ArcEndRead read) {
    // A picked feature that was deleted meanwhile cannot end the arc.
    return read == ArcEndRead::kGone ? kExecuteRejected : kExecuteMoreInput;
}

}  // namespace QK2Command
