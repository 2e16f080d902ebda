/*
 * Moves or stretches features picked by an area, by the way from a base point to a target point.
 * StretchPicksOf pairs the features of each pick with that pick's own area, and
 * MakeStretchedFeature builds the new form of one feature without changing the document. Execute
 * and DrawPreview both go through these two, so the preview follows the same rules as the stored
 * result. The command manager turns the entered points from local into world coordinates, and each
 * feature then gets them in its own space.
 */
#include "commands/modify/Stretch2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ViewInputWatch.h"
#include "commands/modify/PickedFeatureSpace.h"
#include "commands/modify/TransformedFeatureFixUp.h"
#include "core/vivoru/edit/FeatureStretching.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/selection/SelectionManager.h"

#include <vector>

namespace QK2Command {

namespace {

enum StretchStringId : unsigned {
    kIdsStretchFeatures = 10715,
    kIdsStretchBasePoint = 10728,
    kIdsStretchTargetPoint = 10729,
};

// Every pick shape but the single click.
constexpr std::uint32_t kStretchShapeMask = 0xFFFBu;
// Features the area crosses are picked too.
constexpr std::uint32_t kStretchPartMask = 2u;
constexpr double kStretchPointTolerance = 1e-7;
constexpr int kMaxStretchPreviewFeatures = 200;
constexpr int kStretchPreviewYieldInterval = 10;

// The area of one pick in world coordinates: a rectangle from its two
// corners, any other shape as picked.
TqArrayOfGePnt2d StretchAreaOf(int pickKind, const TqArrayOfGePnt2d& points) {
    // Corners (0, 0) and (4, 3) become (0, 0), (4, 0), (4, 3), (0, 3) and (0, 0) again: the first
    // point is repeated to close the outline. A rectangle with fewer than two points comes back as
    // it is.
    if (pickKind != SelectionManager::kShapeRectangle || points.Length() < 2) {
        return points;
    }
    const TqGePnt2d& b = points.GetAt(0);
    const TqGePnt2d& d = points.GetAt(1);
    TqArrayOfGePnt2d area;
    area.Add(b);
    area.Add(TqGePnt2d(d.X(), b.Y()));
    area.Add(d);
    area.Add(TqGePnt2d(b.X(), d.Y()));
    area.Add(b);
    return area;
}

// The picks of the item, each with its features and its area.
struct StretchPick {
    std::vector<FeatureLayout> features;
    TqArrayOfGePnt2d area;
};

// Each pick keeps its own area because a feature is stretched by the area that picked it, not by
// the areas of all picks together.
std::vector<StretchPick> StretchPicksOf(const FeatureGroupParameterItem& group) {
    std::vector<StretchPick> picks(static_cast<std::size_t>(group.GetGroupCount()));
    for (int g = 0; g < group.GetGroupCount(); ++g) {
        int pickKind = 0;
        TqArrayOfGePnt2d points;
        StretchPick& pick = picks[static_cast<std::size_t>(g)];
        group.GetGroup(g, pick.features, pickKind, points);
        pick.area = StretchAreaOf(pickKind, points);
    }
    return picks;
}

}  // namespace

void Stretch2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    // Features selected beforehand would come without a picked area, and the stretch needs one to
    // tell what moves.
    features.SetFromPreselection(false);
    features.SetEditableOnly(true);
    features.SetPartModeMask(kStretchPartMask);
    features.SetShapeModeMask(kStretchShapeMask);
    AddSingleItemParameter(features, kFeatures, kIdsStretchFeatures, 0);
    PointParameterItem base;
    // The two points refer to each other, base to target here and target to base below.
    base.SetBasePointItemId(kTargetPoint);
    AddSingleItemParameter(base, kBasePoint, kIdsStretchBasePoint, 0);
    PointParameterItem target;
    target.SetBasePointItemId(kBasePoint);
    AddSingleItemParameter(target, kTargetPoint, kIdsStretchTargetPoint, 0);
}

std::unique_ptr<Feature2dBase> Stretch2dCommand::MakeStretchedFeature(
    const Draw2dDocument& document, const Draw2dView* view, RecordId layoutId, RecordId recordId,
    const TqArrayOfGePnt2d& area, const TqGePnt2d& base, const TqGePnt2d& target) {
    const Feature2dBase* feature = document.GetFeature(recordId);
    if (feature == nullptr) {
        return nullptr;
    }
    // The area and both points must be taken into the picked feature's own space before they are
    // used with its geometry, which is not in world coordinates.
    const PickedFeatureSpace space(document, view, FeatureLayout(recordId, layoutId));
    const TqArrayOfGePnt2d localArea = space.ToLocal(area);
    const TqGePnt2d localBase = space.ToLocal(base);
    const TqGePnt2d localTarget = space.ToLocal(target);
    std::unique_ptr<Feature2dBase> result;
    // Zero leads to a plain move of the whole feature, other results to the stretch by kind, which
    // may yield null.
    if (FeatureSelector::PickByPolygon(*feature, localArea) == 0) {
        result = TransformFeature(localBase, localTarget).Transformed(*feature);
    } else {
        result = FeatureStretching::StretchFeature(*feature, localArea, localBase, localTarget);
    }
    // Leads and dimensions are laid out from their new points; one left
    // without a valid form stays as it was.
    if (result != nullptr && !TransformedFeatureFixUp::UpdateTransformed(*result)) {
        // Execute then leaves the feature alone and DrawPreview skips it.
        return nullptr;
    }
    return result;
}

int Stretch2dCommand::Execute(int) {
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kFeatures));
    TqGePnt2d base;
    TqGePnt2d target;
    if (group == nullptr || group->IsEmpty() || group->GetGroupCount() == 0 ||
        !GetItemPoint(FindItemById(kBasePoint), base, 1) ||
        !GetItemPoint(FindItemById(kTargetPoint), target, 1)) {
        return kExecuteMoreInput;
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (document == nullptr) {
        return kExecuteRejected;
    }
    manager->ConvertPointLocalToWorld(base, base);
    manager->ConvertPointLocalToWorld(target, target);
    bool ok = true;
    int replaced = 0;
    document->BeginUndoOperation();
    for (const StretchPick& pick : StretchPicksOf(*group)) {
        for (const FeatureLayout& picked : pick.features) {
            std::unique_ptr<Feature2dBase> stretched =
                MakeStretchedFeature(*document, manager->GetView(), picked.GetLayoutID(),
                                     picked.GetRecordID(), pick.area, base, target);
            if (stretched != nullptr) {
                // The update stands to the left of ok so that it still runs after an earlier one
                // has failed; with ok first, the remaining features would be skipped.
                ok = document->UpdateFeature(picked.GetRecordID(), stretched.get(), 0,
                                             kCopyBase | kCopyGeometry) &&
                     ok;
                // Counts failed updates as well, so the refresh below is left out just when no
                // feature had a new form.
                ++replaced;
            }
        }
    }
    document->EndUndoOperation();
    if (replaced > 0) {
        document->UpdateAllFeatures(1);
    }
    // A failed update does not take back the others, and a run in which nothing could be stretched
    // still counts as done.
    return ok ? kExecuteDone : kExecuteEnd;
}

void Stretch2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    PointParameterItem baseValue;
    PointParameterItem targetValue;
    TqGePnt2d base;
    TqGePnt2d target;
    // The cursor arguments go unused: both points come from the parameters, and nothing is drawn
    // until each has a value and they lie apart.
    if (!GetParameterValue(FindParameterIndexByItemId(kBasePoint), baseValue) ||
        !GetParameterValue(FindParameterIndexByItemId(kTargetPoint), targetValue) ||
        !baseValue.GetValue(base) || !targetValue.GetValue(target) ||
        base.IsEqual(target, kStretchPointTolerance)) {
        return;
    }
    // Drawn before the conversion below, which overwrites both points with world coordinates.
    DrawRubberbandLine(base, target);
    CommandManager* manager = GetManager();
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kFeatures));
    if (manager == nullptr || manager->GetDocument() == nullptr || group == nullptr ||
        group->IsEmpty()) {
        return;
    }
    manager->ConvertPointLocalToWorld(base, base);
    manager->ConvertPointLocalToWorld(target, target);
    int drawn = 0;
    for (const StretchPick& pick : StretchPicksOf(*group)) {
        const std::vector<FeatureLayout>& features = pick.features;
        for (std::size_t i = 0; i < features.size(); ++i) {
            // The preview redoes every feature on each cursor move: it gives
            // way to pending input and stops at a bounded count.
            if (i > 0 && i % kStretchPreviewYieldInterval == 0 && IsViewInputQueueIdle() == 0) {
                // The index starts again with each pick, so pending input is looked for after 10,
                // 20 and so on features of the same pick.
                return;
            }
            std::unique_ptr<Feature2dBase> stretched = MakeStretchedFeature(
                *manager->GetDocument(), manager->GetView(), features[i].GetLayoutID(),
                features[i].GetRecordID(), pick.area, base, target);
            if (stretched == nullptr) {
                continue;
            }
            DrawRubberbandFeature(*stretched);
            // Runs on across the picks and counts just what was drawn; features without a new form
            // do not use up the limit.
            if (++drawn > kMaxStretchPreviewFeatures) {
                return;
            }
        }
    }
}

}  // namespace QK2Command
