/*
 * Supplies the radius and the fillet service to the corner handling of the base class. Execute
 * reads trim mode and radius into members and hands over to ExecuteCorner; RunService passes those
 * members to the service with two curves and their pick points, and reports the result as a
 * CornerOutcome.
 */
#include "commands/modify/Fillet2dCommand.h"

#include "commands/framework/CommandParameter.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/features/Arc2dFeature.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFirstCurveHelp = 11012,
    kIdsPolylinesHelp = 11013,
    kIdsCornerPointHelp = 11014,
    kIdsSecondCurveHelp = 11015,
    kIdsTrimModeHelp = 11016,
    kIdsRadius = 10750,
    kIdsRadiusHelp = 11017,
    kIdsRadiusNegative = 50014,
    kIdsRadiusTooLargeForCorner = 50012,
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, B-splines,
// infinite and semi-infinite lines.
constexpr std::uint32_t kCurveMask = 0xDFE;

}  // namespace

// The lists are matched by position: the help texts stand in the same order as the item ids, so a
// change to one list needs the same change in the other.
Fillet2dCommand::Fillet2dCommand()
    : CornerCommandBase({kFirstCurve, kSecondCurve, kTrimMode, kPolylines, kCornerPoint},
                        {kIdsFirstCurveHelp, kIdsSecondCurveHelp, kIdsTrimModeHelp,
                         kIdsPolylinesHelp, kIdsCornerPointHelp},
                        {kIdsRadiusNegative, kIdsRadiusTooLargeForCorner}, kCurveMask) {}

// The answer depends on the document's selection alone, whichever identifier is asked about.
int Fillet2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 2, SelectionTests::kCurveKinds) ? 1 : 0;
}

void Fillet2dCommand::CreateParameters() {
    // Added before the radius row because Execute tests rows 0 and 1 by index; trim mode and
    // radius are found by id instead.
    AddCornerParameters();

    LengthParameterItem radius;
    radius.SetKeepMode(kKeepWhileRunning);
    AddParameterRow(MakeSingleItemParameter(radius, kRadius, kIdsRadius, kIdsRadiusHelp));
}

int Fillet2dCommand::Execute(int /*parameterIndex*/) {
    // The count is tested first so that both rows exist before they are looked at.
    if (GetParameterCount() < 2 || IsParameterEmpty(0) || IsParameterEmpty(1)) {
        return kExecuteMoreInput;
    }
    const auto* trimItem = dynamic_cast<const ListParameterItem*>(FindItemById(kTrimMode));
    const auto* radiusItem = dynamic_cast<const LengthParameterItem*>(FindItemById(kRadius));
    int trimMode = 0;
    double radius = 0.0;
    // Null and empty items are ruled out before the values are read. The members are assigned only
    // after every test passes, so incomplete input leaves them as they were.
    if (trimItem == nullptr || radiusItem == nullptr || trimItem->IsEmpty() ||
        radiusItem->IsEmpty() || !trimItem->GetSelectedIndex(trimMode) ||
        !radiusItem->GetValue(radius)) {
        return kExecuteMoreInput;
    }
    // The service judges the radius.
    m_radius = ConvertLengthToWorld(radius);
    // The list index goes to the service unchanged, so the order of the trim mode rows must match
    // the service's numbering.
    m_trimMode = trimMode;
    return ExecuteCorner();
}

bool Fillet2dCommand::RunService(const Feature2dBase& first, const TqGePnt2d& pick1,
                                 const Feature2dBase& second, const TqGePnt2d& pick2,
                                 CornerOutcome& outcome) {
    // A result of 0 is a refusal: only the reason is filled in, and the other outcome fields stay
    // untouched.
    if (m_fillet.FilletFeature(&first, pick1, &second, pick2, m_radius, m_trimMode) == 0) {
        outcome.refusal = m_fillet.GetRefusal();
        return false;
    }
    // These getters report on the FilletFeature call just made, so they must be read before the
    // next one. Number 1 belongs to the first curve and 2 to the second.
    outcome.joint = m_fillet.GetFilletFeature();
    outcome.trimmed1 = m_fillet.GetTrimmedFeature1();
    outcome.trimmed2 = m_fillet.GetTrimmedFeature2();
    outcome.delete1 = m_fillet.IsDeleteFeature1();
    outcome.delete2 = m_fillet.IsDeleteFeature2();
    return true;
}

}  // namespace QK2Command
