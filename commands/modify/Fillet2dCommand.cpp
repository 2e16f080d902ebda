#include "commands/modify/Fillet2dCommand.h"

#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/features/Arc2dFeature.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFirstCurve = 10780,
    kIdsFirstCurveHelp = 11012,
    kIdsPolylines = 10825,
    kIdsPolylinesHelp = 11013,
    kIdsCornerPoint = 10742,
    kIdsCornerPointHelp = 11014,
    kIdsSecondCurve = 10781,
    kIdsSecondCurveHelp = 11015,
    kIdsTrimMode = 10814,
    kIdsTrimModeHelp = 11016,
    kIdsTrimModeOptions = 10834,
    kIdsRadius = 10750,
    kIdsRadiusHelp = 11017,
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, B-splines,
// infinite and semi-infinite lines.
constexpr std::uint32_t kCurveMask = 0xDFE;
constexpr std::uint32_t kPolylineMask = 0x4;

FeatureParameterItem CurveItem() {
    FeatureParameterItem curve;
    curve.SetFeatureTypeMask(kCurveMask);
    curve.SetFromPreselection(true);
    curve.SetEditableOnly(true);
    return curve;
}

}  // namespace

Fillet2dCommand::Fillet2dCommand()
    : CornerCommandBase({kFirstCurve, kSecondCurve, kPolylines, kCornerPoint}) {}

int Fillet2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 2, SelectionTests::kCurveKinds) ? 1 : 0;
}

std::unique_ptr<CommandParameter> Fillet2dCommand::MakeSecondCurveParameter() const {
    FeatureParameterItem second = CurveItem();
    return MakeSingleItemParameter(second, kSecondCurve, kIdsSecondCurve, kIdsSecondCurveHelp);
}

void Fillet2dCommand::CreateParameters() {
    auto corner = std::make_unique<CommandParameter>();
    FeatureParameterItem first = CurveItem();
    AddAlternative(*corner, first, kFirstCurve, kIdsFirstCurve, kIdsFirstCurveHelp);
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

    LengthParameterItem radius;
    radius.SetKeepMode(kKeepWhileRunning);
    AddParameterRow(MakeSingleItemParameter(radius, kRadius, kIdsRadius, kIdsRadiusHelp));
}

int Fillet2dCommand::Execute(int /*parameterIndex*/) {
    if (GetParameterCount() < 2 || IsParameterEmpty(0) || IsParameterEmpty(1)) {
        return kExecuteMoreInput;
    }
    const auto* trimItem = dynamic_cast<const ListParameterItem*>(FindItemById(kTrimMode));
    const auto* radiusItem = dynamic_cast<const LengthParameterItem*>(FindItemById(kRadius));
    int trimMode = 0;
    double radius = 0.0;
    if (trimItem == nullptr || radiusItem == nullptr || trimItem->IsEmpty() ||
        radiusItem->IsEmpty() || !trimItem->GetSelectedIndex(trimMode) ||
        !radiusItem->GetValue(radius)) {
        return kExecuteMoreInput;
    }
    // The service judges the radius.
    m_radius = ConvertLengthToWorld(radius);
    m_trimMode = trimMode;
    int done = 0;
    switch (GetCurrentItemId(0)) {
        case kFirstCurve:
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
            break;
    }
    return done != 0 ? kExecuteDone : kExecuteRejected;
}

bool Fillet2dCommand::RunService(const Feature2dBase& first, const TqGePnt2d& pick1,
                                 const Feature2dBase& second, const TqGePnt2d& pick2,
                                 CornerOutcome& outcome) {
    if (m_fillet.FilletFeature(&first, pick1, &second, pick2, m_radius, m_trimMode) == 0) {
        return false;
    }
    outcome.joint = m_fillet.GetFilletFeature();
    outcome.trimmed1 = m_fillet.GetTrimmedFeature1();
    outcome.trimmed2 = m_fillet.GetTrimmedFeature2();
    outcome.delete1 = m_fillet.IsDeleteFeature1();
    outcome.delete2 = m_fillet.IsDeleteFeature2();
    return true;
}

}  // namespace QK2Command
