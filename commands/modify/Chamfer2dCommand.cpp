#include "commands/modify/Chamfer2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "platform/LoadResString.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFirstLine = 10780,
    kIdsFirstLineHelp = 10481,
    kIdsPolylines = 10825,
    kIdsPolylinesHelp = 10482,
    kIdsCornerPoint = 10742,
    kIdsCornerPointHelp = 10483,
    kIdsSecondLine = 10781,
    kIdsSecondLineHelp = 10484,
    kIdsTrimMode = 10814,
    kIdsTrimModeHelp = 10485,
    kIdsTrimModeOptions = 10834,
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
};

// Lines and polylines.
constexpr std::uint32_t kLineMask = 0x6;
constexpr std::uint32_t kPolylineMask = 0x4;

FeatureParameterItem LineItem() {
    FeatureParameterItem line;
    line.SetFeatureTypeMask(kLineMask);
    line.SetFromPreselection(true);
    line.SetEditableOnly(true);
    return line;
}

void Rename(ParameterItemBase* item, unsigned nameId, unsigned descriptionId) {
    if (item != nullptr) {
        item->SetName(nameId);
        if (descriptionId != 0) {
            item->SetDescription(LoadResString(descriptionId));
        }
    }
}

}  // namespace

Chamfer2dCommand::Chamfer2dCommand()
    : CornerCommandBase({kFirstLine, kSecondLine, kPolylines, kCornerPoint}) {}

int Chamfer2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 2, SelectionTests::kLineKinds) ? 1 : 0;
}

std::unique_ptr<CommandParameter> Chamfer2dCommand::MakeSecondCurveParameter() const {
    FeatureParameterItem second = LineItem();
    return MakeSingleItemParameter(second, kSecondLine, kIdsSecondLine, kIdsSecondLineHelp);
}

void Chamfer2dCommand::CreateParameters() {
    auto corner = std::make_unique<CommandParameter>();
    FeatureParameterItem first = LineItem();
    AddAlternative(*corner, first, kFirstLine, kIdsFirstLine, kIdsFirstLineHelp);
    FeatureGroupParameterItem polylines;
    polylines.SetFeatureTypeMask(kPolylineMask);
    polylines.SetFromPreselection(true);
    polylines.SetEditableOnly(true);
    AddAlternative(*corner, polylines, kPolylines, kIdsPolylines, kIdsPolylinesHelp);
    PointParameterItem point;
    AddAlternative(*corner, point, kCornerPoint, kIdsCornerPoint, kIdsCornerPointHelp);
    AddParameterRow(std::move(corner));
    AddParameterRow(MakeSecondCurveParameter());

    ListParameterItem trimMode;
    trimMode.SetOptionsFromResource(kIdsTrimModeOptions);
    trimMode.SetSelectedIndex(FeatureFilletting::kTrimBoth);
    trimMode.SetDefaultIndex(FeatureFilletting::kTrimBoth);
    trimMode.SetKeepMode(kKeepAlways);
    trimMode.SetClearable(false);
    AddParameterRow(MakeSingleItemParameter(trimMode, kTrimMode, kIdsTrimMode, kIdsTrimModeHelp));

    ListParameterItem type;
    type.SetOptionsFromResource(kIdsChamferTypeOptions);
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
        GetManager()->RefreshParameterRow(this, FindParameterIndexByItemId(kLength), true);
    }
}

int Chamfer2dCommand::Execute(int parameterIndex) {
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
    m_type = type;
    m_trimMode = trimMode;
    m_length = ConvertLengthToWorld(length);
    m_secondDistance = ConvertLengthToWorld(second);
    m_angle = angle;
    if (IsParameterEmpty(0)) {
        return kExecuteMoreInput;
    }
    int done = 0;
    switch (GetCurrentItemId(0)) {
        case kFirstLine:
            if (GetParameterCount() < 2 || IsParameterEmpty(1)) {
                return kExecuteMoreInput;
            }
            done = JoinTwoFeatures(*static_cast<const FeatureParameterItem*>(GetCurrentItem(0)),
                                   *static_cast<const FeatureParameterItem*>(GetCurrentItem(1)));
            break;
        case kPolylines:
            done = JoinPolylines(*static_cast<const FeatureGroupParameterItem*>(GetCurrentItem(0)));
            break;
        case kCornerPoint:
            done = JoinAtCorner(*static_cast<const PointParameterItem*>(GetCurrentItem(0)));
            break;
        default:
            return kExecuteRejected;
    }
    return done != 0 ? kExecuteDone : kExecuteRejected;
}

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
        default:
            break;
    }
    if (done == 0) {
        return false;
    }
    outcome.joint = m_chamfer.GetChamferFeature();
    outcome.trimmed1 = m_chamfer.GetTrimmedFeature1();
    outcome.trimmed2 = m_chamfer.GetTrimmedFeature2();
    // A chamfer of a length keeps both lines, trimmed or not.
    outcome.delete1 = m_type != kByLength && m_chamfer.IsDeleteFeature1();
    outcome.delete2 = m_type != kByLength && m_chamfer.IsDeleteFeature2();
    return true;
}

}  // namespace QK2Command
