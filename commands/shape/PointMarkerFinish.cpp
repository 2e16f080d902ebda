/*
 * Gives new point markers the document's marker setting, a size corrected for the part layout's
 * scale, and the current layer, then adds them to the document. Finish works on one marker and
 * returns a new one, and FinishAll runs it over a list, replacing the entries. AddAll does no
 * finishing of its own, so a list has to go through FinishAll first.
 */
#include "commands/shape/PointMarkerFinish.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

namespace QK2Command::PointMarkerFinish {

std::unique_ptr<PointMarker2dFeature> Finish(const CommandBase& command,
                                             const PointMarker2dFeature& marker) {
    const CommandManager* manager = command.GetManager();
    const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    double sx = 1.0;
    double sy = 1.0;
    if (document == nullptr || !command.GetPartLayoutInverseScale(sx, sy)) {
        return nullptr;
    }
    const std::unique_ptr<PointMarker2dFeature> set = FeatureCreator::CreatePointMarkerFeature(
        &marker, marker.GetPoint(), document->GetPointMarkerSetting());
    if (set == nullptr) {
        return nullptr;
    }
    // Only the size scales (by the x factor): the position stays.
    std::unique_ptr<Feature2dBase> scaled = TransformFeature::Transformed(
        *set, TqGePnt2d::kOrigin, 1.0, 1.0, sx, 0.0, TqGePnt2d::kOrigin);
    // The cast is tested before ownership moves: if it fails, scaled still owns the feature and
    // frees it. After release the new pointer takes over at once, so there is one owner
    // throughout.
    auto* finished = dynamic_cast<PointMarker2dFeature*>(scaled.get());
    if (finished == nullptr) {
        return nullptr;
    }
    scaled.release();
    std::unique_ptr<PointMarker2dFeature> result(finished);
    result->SetLayerID(document->GetCurrentLayerID());
    return result;
}

bool FinishAll(const CommandBase& command, Feature2dList& markers) {
    for (int i = 0; i < markers.GetFeatureSize(); ++i) {
        const auto* marker = dynamic_cast<const PointMarker2dFeature*>(markers.GetFeature(i));
        const std::unique_ptr<PointMarker2dFeature> finished =
            marker != nullptr ? Finish(command, *marker) : nullptr;
        // An entry that is not a point marker counts as a failure too. The loop stops there, with
        // the entries before it already replaced and the rest untouched.
        if (finished == nullptr) {
            return false;
        }
        markers.SetFeature(i, finished.get());
    }
    return true;
}

int AddAll(const CommandBase& command, const Feature2dList& markers) {
    CommandManager* manager = command.GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (document == nullptr) {
        return 0;
    }
    int added = 0;
    document->BeginUndoOperation();
    for (int i = 0; i < markers.GetFeatureSize(); ++i) {
        // A marker the document does not take is left out of the count, and the loop goes on with
        // the next one.
        if (document->AddFeature(markers.GetFeature(i), manager->GetActiveDrawingFeature(), 1) !=
            kNoRecord) {
            ++added;
        }
    }
    document->EndUndoOperation();
    return added;
}

}  // namespace QK2Command::PointMarkerFinish
