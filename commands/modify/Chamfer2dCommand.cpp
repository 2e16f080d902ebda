/*
 * Collects the sizes for a chamfer and runs the chamfer service on a corner of two lines.
 * CreateParameters adds the type and length rows to the shared corner rows, and
 * FitParametersToType swaps the remaining size rows whenever the type changes. Execute reads the
 * values into members and then hands over to ExecuteCorner of the base class. RunService takes its
 * sizes from those members and not from the rows, so they must be set before a corner is run.
 */
#include "commands/modify/Chamfer2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "platform/LoadResString.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFirstLineHelp = 10481,
    kIdsPolylinesHelp = 10482,
    kIdsCornerPointHelp = 10483,
    kIdsSecondLineHelp = 10484,
    kIdsTrimModeHelp = 10485,
    kIdsChamferType = 10815,
    kIdsChamferTypeHelp = 10486,
    kIdsChamferTypeOptions = 10835,
    kIdsLength = 10754,
    kIdsLengthHelp = 10487,
    kIdsDistance = 10755,
    kIdsDistanceHelp = 10488,
    kIdsFirstDistance = 10756,
    kIdsFirstDistanceHelp = 10490,
    kIdsSecondDistance = 10757,
    kIdsSecondDistanceHelp = 10489,
    kIdsAngle = 10707,
    kIdsAngleHelp = 49540,
    kIdsDistanceNegative = 50018,
    kIdsDistanceTooLargeForCorner = 50017,
};

// Lines and polylines.
constexpr std::uint32_t kLineMask = 0x6;

// Accepts a null item, so callers can pass on a failed lookup. A description id of 0 changes the
// name only and leaves the description set earlier in place.
void Rename(ParameterItemBase* item, unsigned nameId, unsigned descriptionId) {
    if (item != nullptr) {
        item->SetName(nameId);
        if (descriptionId != 0) {
            item->SetDescription(LoadResString(descriptionId));
        }
    }
}

}  // namespace

// The help ids follow the order of the item ids: first line, second line, trim mode, polylines,
// corner point. A change to one list needs the same change in the other.
Chamfer2dCommand::Chamfer2dCommand()
    : CornerCommandBase({kFirstLine, kSecondLine, kTrimMode, kPolylines, kCornerPoint},
                        {kIdsFirstLineHelp, kIdsSecondLineHelp, kIdsTrimModeHelp, kIdsPolylinesHelp,
                         kIdsCornerPointHelp},
                        {kIdsDistanceNegative, kIdsDistanceTooLargeForCorner}, kLineMask) {}

int Chamfer2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 2, SelectionTests::kLineKinds) ? 1 : 0;
}

void Chamfer2dCommand::CreateParameters() {
    AddCornerParameters();

    ListParameterItem type;
    type.SetOptionsFromResource(kIdsChamferTypeOptions);
    // The selected and the default type are both kByLength because the rows created here, type and
    // length alone, are the ones that type needs. Another default would need FitParametersToType
    // to run first.
    type.SetSelectedIndex(kByLength);
    type.SetDefaultIndex(kByLength);
    type.SetKeepMode(kKeepAlways);
    type.SetClearable(false);
    AddParameterRow(
        MakeSingleItemParameter(type, kChamferType, kIdsChamferType, kIdsChamferTypeHelp));

    LengthParameterItem length;
    length.SetKeepMode(kKeepWhileRunning);
    AddParameterRow(MakeSingleItemParameter(length, kLength, kIdsLength, kIdsLengthHelp));
}

// Brings the rows in line with the type and can be called repeatedly: absent rows are not removed
// twice and present ones are not added twice. Going from kByDistances to kByDistanceAndAngle
// removes the second distance row, adds the angle row and renames the length row. The length row
// itself stays for each type, so its value carries over. An unknown type returns before anything
// is changed.
void Chamfer2dCommand::FitParametersToType(int type) {
    const auto remove = [this](int id) {
        const int index = FindParameterIndexByItemId(id);
        if (index >= 0) {
            RemoveParameterRow(index);
        }
    };
    ParameterItemBase* length = FindItemById(kLength);
    switch (type) {
        case kByLength:
        case kByEqualDistances:
            remove(kSecondDistance);
            remove(kAngle);
            if (type == kByLength) {
                Rename(length, kIdsLength, kIdsLengthHelp);
            } else {
                Rename(length, kIdsDistance, kIdsDistanceHelp);
            }
            break;
        case kByDistances:
            remove(kAngle);
            // Adding the row only when it is missing avoids two rows with the same item id and
            // keeps a value already entered.
            if (FindParameterIndexByItemId(kSecondDistance) < 0) {
                LengthParameterItem second;
                second.SetKeepMode(kKeepWhileRunning);
                AddParameterRow(MakeSingleItemParameter(second, kSecondDistance, kIdsSecondDistance,
                                                        kIdsSecondDistanceHelp));
            }
            Rename(length, kIdsFirstDistance, kIdsFirstDistanceHelp);
            break;
        case kByDistanceAndAngle:
            remove(kSecondDistance);
            if (FindParameterIndexByItemId(kAngle) < 0) {
                // Stays for the next pair, as the lengths do.
                AngleParameterItem angle;
                angle.SetKeepMode(kKeepWhileRunning);
                AddParameterRow(MakeSingleItemParameter(angle, kAngle, kIdsAngle, kIdsAngleHelp));
            }
            Rename(length, kIdsDistance, 0);
            break;
        default:
            return;
    }
    if (GetManager() != nullptr) {
        // The row is looked up by item id at this point, since removing and adding rows can move
        // indexes.
        GetManager()->RefreshParameterRow(this, FindParameterIndexByItemId(kLength), true);
    }
}

// Fits the rows when the type row was the one just given, then tries to read everything the
// current type needs. While a value is missing it asks for more input, so the corner is run only
// with a full set of sizes.
int Chamfer2dCommand::Execute(int parameterIndex) {
    // The range test comes first because GetCurrentItemId is asked about this index; an index
    // outside the rows skips the fitting and goes straight to reading.
    if (parameterIndex >= 0 && parameterIndex < GetParameterCount() &&
        GetCurrentItemId(parameterIndex) == kChamferType) {
        const auto* type = dynamic_cast<const ListParameterItem*>(GetCurrentItem(parameterIndex));
        int index = 0;
        if (type == nullptr || type->IsEmpty() || !type->GetSelectedIndex(index)) {
            return kExecuteMoreInput;
        }
        FitParametersToType(index);
    }
    const auto* trimItem = dynamic_cast<const ListParameterItem*>(FindItemById(kTrimMode));
    const auto* typeItem = dynamic_cast<const ListParameterItem*>(FindItemById(kChamferType));
    const auto* lengthItem = dynamic_cast<const LengthParameterItem*>(FindItemById(kLength));
    if (trimItem == nullptr || typeItem == nullptr || lengthItem == nullptr ||
        trimItem->IsEmpty() || typeItem->IsEmpty() || lengthItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    int trimMode = 0;
    int type = 0;
    double length = 0.0;
    if (!trimItem->GetSelectedIndex(trimMode) || !typeItem->GetSelectedIndex(type) ||
        !lengthItem->GetValue(length)) {
        return kExecuteMoreInput;
    }
    // These stay 0 for types that do not ask for them. RunService does not read the unused one, so
    // a chamfer by length ignores both.
    double second = 0.0;
    double angle = 0.0;
    if (type == kByDistances) {
        const auto* item = dynamic_cast<const LengthParameterItem*>(FindItemById(kSecondDistance));
        if (item == nullptr || item->IsEmpty() || !item->GetValue(second)) {
            return kExecuteMoreInput;
        }
    } else if (type == kByDistanceAndAngle) {
        const auto* item = dynamic_cast<const AngleParameterItem*>(FindItemById(kAngle));
        if (item == nullptr || item->IsEmpty() || !item->GetValue(angle)) {
            return kExecuteMoreInput;
        }
    }
    // The members are assigned only after the last check, so an incomplete input leaves the
    // earlier values whole instead of mixing old and new. The lengths are converted to world
    // lengths here; the angle is passed on as read.
    m_type = type;
    m_trimMode = trimMode;
    m_length = ConvertLengthToWorld(length);
    m_secondDistance = ConvertLengthToWorld(second);
    m_angle = angle;
    return ExecuteCorner();
}

// Chooses the service call by m_type and reports through outcome. On failure only the refusal is
// filled in and false is returned; on success the joint, the trimmed features and the delete flags
// are set.
bool Chamfer2dCommand::RunService(const Feature2dBase& first, const TqGePnt2d& pick1,
                                  const Feature2dBase& second, const TqGePnt2d& pick2,
                                  CornerOutcome& outcome) {
    int done = 0;
    switch (m_type) {
        case kByLength:
            done =
                m_chamfer.ChamferFeatureByFace(&first, pick1, &second, pick2, m_length, m_trimMode);
            break;
        case kByEqualDistances:
            // Equal distances are the two-distance case with the same value twice: a length of 5
            // cuts 5 along both lines. For kByDistances with 5 and 8, m_length goes to the first
            // line and m_secondDistance to the second.
            done = m_chamfer.ChamferFeatureBy2Edge(&first, pick1, &second, pick2, m_length,
                                                   m_length, m_trimMode);
            break;
        case kByDistances:
            done = m_chamfer.ChamferFeatureBy2Edge(&first, pick1, &second, pick2, m_length,
                                                   m_secondDistance, m_trimMode);
            break;
        case kByDistanceAndAngle:
            done = m_chamfer.ChamferFeatureByDistanceAngle(&first, pick1, &second, pick2, m_length,
                                                           m_angle, m_trimMode);
            break;
        // An unknown type leaves done at 0 and so takes the failure path below.
        default:
            break;
    }
    if (done == 0) {
        outcome.refusal = m_chamfer.GetRefusal();
        return false;
    }
    // m_chamfer is a member shared by successive corners, so its results are taken into outcome
    // right after the call they belong to.
    outcome.joint = m_chamfer.GetChamferFeature();
    outcome.trimmed1 = m_chamfer.GetTrimmedFeature1();
    outcome.trimmed2 = m_chamfer.GetTrimmedFeature2();
    // A chamfer of a length keeps both lines, trimmed or not.
    outcome.delete1 = m_type != kByLength && m_chamfer.IsDeleteFeature1();
    outcome.delete2 = m_type != kByLength && m_chamfer.IsDeleteFeature2();
    return true;
}

}  // namespace QK2Command
