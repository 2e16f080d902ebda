/*
 * Finds where two picked curves cross and puts point markers there. CreateMarkers does the work
 * for both Execute and DrawPreview: it converts the picked curves to world coordinates, intersects
 * them, converts the resulting markers to the active layout and hands them to PointMarkerFinish.
 * Execute then adds the list to the drawing, while the preview just draws it. The markers live in
 * a list local to each call, so nothing has to be reset between steps.
 */
#include "commands/shape/IntersectionPointMarker2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/shape/PointMarkerFinish.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFirstCurve = 10780,
    kIdsFirstCurveHelp = 11041,
    kIdsSecondCurve = 10781,
    kIdsSecondCurveHelp = 11042,
};

// The curve kinds, with the filter's group and component bits.
constexpr std::uint32_t kCurveMask = 0x1800DFE;

}  // namespace

void IntersectionPointMarker2dCommand::CreateParameters() {
    // One configured item is passed for both rows, so they accept the same kinds of curve.
    FeatureParameterItem curve;
    curve.SetFeatureTypeMask(kCurveMask);
    curve.SetPickOption(true);
    AddSingleItemParameter(curve, kFirstCurve, kIdsFirstCurve, kIdsFirstCurveHelp);
    AddSingleItemParameter(curve, kSecondCurve, kIdsSecondCurve, kIdsSecondCurveHelp);
}

bool IntersectionPointMarker2dCommand::CreateMarkers(const FeatureLayout& first,
                                                     const FeatureLayout& second,
                                                     Feature2dList& markers) const {
    const CommandManager* manager = GetManager();
    const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    if (document == nullptr || view == nullptr) {
        return false;
    }
    // The crossings are found on the paper, where both curves are seen.
    const auto toWorld = [&](const FeatureLayout& picked) -> std::unique_ptr<Feature2dBase> {
        // The record is looked up again on each call, and a curve that is no longer in the
        // document ends the step here. The document's feature is read through a const pointer; the
        // conversion returns a separate feature owned by the caller.
        const Feature2dBase* feature = document->GetFeature(picked.GetFeatureRecord());
        if (feature == nullptr) {
            return nullptr;
        }
        return view->ConvertFeatureLocalToWorld(
            document->GetParentDrawingFeature(picked.GetRecordID()),
            view->GetPartLayoutByID(picked.GetLayoutID()), *feature, 0);
    };
    Feature2dList world;
    const std::unique_ptr<Feature2dBase> curve1 = toWorld(first);
    if (curve1 == nullptr) {
        return false;
    }
    // Record and layout must both match. One record picked in two layouts is seen as two curves on
    // the paper, so it takes the branch for two curves.
    const bool same =
        first.GetRecordID() == second.GetRecordID() && first.GetLayoutID() == second.GetLayoutID();
    // A curve picked twice is tested against itself with the one-curve overload, and no second
    // conversion is needed.
    if (same) {
        if (!FeatureCreator::CreateIntersectionPointMarkerFeature(curve1.get(), world)) {
            return false;
        }
    } else {
        const std::unique_ptr<Feature2dBase> curve2 = toWorld(second);
        if (curve2 == nullptr || !FeatureCreator::CreateIntersectionPointMarkerFeature(
                                     curve1.get(), curve2.get(), world)) {
            return false;
        }
    }
    // The caller's list is emptied first, so that it holds just the markers of this call.
    markers.RemoveAllFeatures();
    for (int i = 0; i < world.GetFeatureSize(); ++i) {
        // The target is the active drawing feature and layout, which may differ from those of the
        // picked curves. If one marker cannot be converted the whole call fails, so callers must
        // ignore the list when the result is false.
        std::unique_ptr<Feature2dBase> local = view->ConvertFeatureWorldToLocal(
            manager->GetActiveDrawingFeature(), view->GetActiveLayout(), *world.GetFeature(i), 0);
        if (local == nullptr) {
            return false;
        }
        markers.AddFeature(std::move(local));
    }
    return PointMarkerFinish::FinishAll(*this, markers);
}

int IntersectionPointMarker2dCommand::Execute(int) {
    const auto* firstItem = dynamic_cast<const FeatureParameterItem*>(FindItemById(kFirstCurve));
    const auto* secondItem = dynamic_cast<const FeatureParameterItem*>(FindItemById(kSecondCurve));
    FeatureLayout first;
    FeatureLayout second;
    if (firstItem == nullptr || secondItem == nullptr || firstItem->IsEmpty() ||
        secondItem->IsEmpty() || !firstItem->GetFeature(first) || !secondItem->GetFeature(second)) {
        return kExecuteMoreInput;
    }
    Feature2dList markers;
    // A failed conversion and curves without a crossing end the same way: the step restarts and
    // nothing is added.
    if (!CreateMarkers(first, second, markers)) {
        return kExecuteDoneRestart;
    }
    // Curves that do not meet record no step.
    if (markers.IsEmpty()) {
        return kExecuteDoneRestart;
    }
    return PointMarkerFinish::AddAll(*this, markers) > 0 ? kExecuteDone : kExecuteDoneRestart;
}

void IntersectionPointMarker2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&,
                                                   const TqGePnt2d&, unsigned) {
    FeatureParameterItem firstValue;
    FeatureParameterItem secondValue;
    FeatureLayout first;
    FeatureLayout second;
    // The preview takes the rows' live values and goes through the same CreateMarkers as Execute,
    // so it shows the markers that the step would produce. Until both curves are known it draws
    // nothing.
    if (!GetParameterValueById(kFirstCurve, firstValue) ||
        !GetParameterValueById(kSecondCurve, secondValue) || !firstValue.GetFeature(first) ||
        !secondValue.GetFeature(second)) {
        return;
    }
    Feature2dList markers;
    if (CreateMarkers(first, second, markers) && !markers.IsEmpty()) {
        DrawRubberbandFeatureList(markers);
    }
}

}  // namespace QK2Command
