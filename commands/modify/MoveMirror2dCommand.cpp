/*
 * Mirrors picked features about a line through two points, either replacing them or adding the
 * images beside them, with the command identifier choosing which. Execute waits for the features
 * and both points, refuses a line without length, and turns the points into world coordinates
 * before Mirror runs. Mirror takes them back into each feature's own coordinates, adds the image
 * and, for a move, deletes the source, all in one undo operation. Its counts of done and refused
 * features decide the status message and the return code.
 */
#include "commands/modify/MoveMirror2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/modify/PickedFeatureSpace.h"
#include "commands/modify/TransformedFeatureFixUp.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tools/Drag.h"
#include "platform/LoadResString.h"

namespace QK2Command {

namespace {

enum MirrorStringId : unsigned {
    kIdsMirrorFeatures = 10715,
    kIdsMirrorFeaturesHelp = 10504,
    kIdsMirrorFirstPoint = 10732,
    kIdsMirrorFirstPointHelp = 11078,
    kIdsMirrorSecondPoint = 10733,
    kIdsMirrorSecondPointHelp = 11079,
    kIdsMirrorFeaturesRefused = 11900,
    kIdsMirrorPointsCoincide = 51001,
};

// Everything but OLE objects, which cannot be shown mirrored.
constexpr std::uint32_t kMirrorableFeatureMask = 0xEBFFFFFFu;
constexpr double kMirrorPointTolerance = 1e-7;
constexpr int kMirrorRefusedMessageMs = 5000;

}  // namespace

MoveMirror2dCommand::MoveMirror2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

// Only the identifier's ending separates the two commands, so an identifier that ends otherwise
// runs as a move, which deletes the sources.
bool MoveMirror2dCommand::IsCopy() const {
    return GetIdentifier().endsWith(QLatin1String(".CopyMirror"));
}

void MoveMirror2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFromPreselection(true);
    features.SetFeatureTypeMask(kMirrorableFeatureMask);
    // A copy may come from a locked layer; a move changes the features.
    features.SetEditableOnly(!IsCopy());
    AddSingleItemParameter(features, kFeatures, kIdsMirrorFeatures, kIdsMirrorFeaturesHelp);

    // Each point names the other as its base point, so whichever is given first can serve the
    // other; DrawPreview likewise starts its line from the one that is there.
    PointParameterItem first;
    first.SetBasePointItemId(kSecondPoint);
    AddSingleItemParameter(first, kFirstPoint, kIdsMirrorFirstPoint, kIdsMirrorFirstPointHelp);
    PointParameterItem second;
    second.SetBasePointItemId(kFirstPoint);
    AddSingleItemParameter(second, kSecondPoint, kIdsMirrorSecondPoint, kIdsMirrorSecondPointHelp);
}

int MoveMirror2dCommand::Execute(int) {
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kFeatures));
    const ParameterItemBase* firstItem = FindItemById(kFirstPoint);
    const ParameterItemBase* secondItem = FindItemById(kSecondPoint);
    if (group == nullptr || group->IsEmpty() || firstItem == nullptr || firstItem->IsEmpty() ||
        secondItem == nullptr || secondItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    std::vector<FeatureLayout> features;
    TqGePnt2d first;
    TqGePnt2d second;
    if (!group->GetFeatures(features) || !GetItemPoint(firstItem, first, 1) ||
        !GetItemPoint(secondItem, second, 1)) {
        return kExecuteMoreInput;
    }
    if (features.empty()) {
        return kExecuteRejected;
    }
    CommandManager* manager = GetManager();
    if (manager == nullptr || manager->GetDocument() == nullptr) {
        return kExecuteRejected;
    }
    // Two coinciding points fix no line to mirror about. The test must come before the conversion
    // below, which overwrites both points in place, so that the tolerance applies to local
    // coordinates.
    if (first.IsEqual(second, kMirrorPointTolerance)) {
        return RefuseInput(kIdsMirrorPointsCoincide);
    }
    manager->ConvertPointLocalToWorld(first, first);
    manager->ConvertPointLocalToWorld(second, second);
    const Outcome outcome = IsCopy() ? MirrorCopyFeatures(features, first, second)
                                     : MirrorFeatures(features, first, second);
    if (GetDrag() != nullptr) {
        GetDrag()->ClearDragData();
    }
    // Refusals are reported even if other features succeeded: of three features with one refused,
    // the message gives 1 and the command still returns kExecuteDone.
    if (outcome.refused > 0) {
        manager->ShowStatusInformation(
            LoadResString(kIdsMirrorFeaturesRefused).arg(outcome.refused), kMirrorRefusedMessageMs);
    }
    return outcome.done > 0 ? kExecuteDone : kExecuteRejected;
}

MoveMirror2dCommand::Outcome MoveMirror2dCommand::MirrorFeatures(
    const std::vector<FeatureLayout>& features, const TqGePnt2d& first, const TqGePnt2d& second) {
    return Mirror(features, first, second, false);
}

MoveMirror2dCommand::Outcome MoveMirror2dCommand::MirrorCopyFeatures(
    const std::vector<FeatureLayout>& features, const TqGePnt2d& first, const TqGePnt2d& second) {
    return Mirror(features, first, second, true);
}

// Works feature by feature, so one that cannot be mirrored counts as refused and the rest still go
// through. The caller passes world points; a missing document or an empty list gives zero counts
// and opens no undo operation.
MoveMirror2dCommand::Outcome MoveMirror2dCommand::Mirror(const std::vector<FeatureLayout>& features,
                                                         const TqGePnt2d& first,
                                                         const TqGePnt2d& second, bool copy) {
    Outcome outcome;
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (document == nullptr || features.empty()) {
        return outcome;
    }
    document->BeginUndoOperation();
    for (const FeatureLayout& picked : features) {
        const RecordId id = picked.GetRecordID();
        const Feature2dBase* source = document->GetFeature(id);
        // A record the document does not find is passed over and counts neither as done nor as
        // refused.
        if (source == nullptr) {
            continue;
        }
        // Built per feature, because two picks may come through different layouts, and the same
        // world line then has different local coordinates.
        const PickedFeatureSpace space(*document, manager->GetView(), picked);
        TransformFeature transform;
        std::unique_ptr<Feature2dBase> mirrored;
        if (space.GetDrawing() != nullptr &&
            transform.SetMirror(space.ToLocal(first), space.ToLocal(second)) != 0) {
            mirrored = transform.Transformed(*source);
        }
        // A lead or a dimension is laid out again where it now stands; one
        // the mirror leaves without a valid form stays as it was.
        if (mirrored == nullptr || !TransformedFeatureFixUp::UpdateTransformed(*mirrored)) {
            ++outcome.refused;
            continue;
        }
        mirrored->CopyAttribute(source);
        // The image is added before the source is deleted, so a failed add leaves the source in
        // place and counts as refused.
        const bool added = document->AddFeature(mirrored.get(), space.GetDrawing(), 0) != kNoRecord;
        if (added && !copy) {
            document->DeleteFeature(id, 0);
        }
        ++(added ? outcome.done : outcome.refused);
    }
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return outcome;
}

void MoveMirror2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d& local,
                                      unsigned) {
    const ParameterItemBase* firstItem = FindItemById(kFirstPoint);
    const ParameterItemBase* secondItem = FindItemById(kSecondPoint);
    // A line is drawn only while exactly one point is given: with neither there is no start, and
    // with both the two flags match again and nothing is left to follow the cursor.
    if (firstItem == nullptr || secondItem == nullptr ||
        firstItem->IsEmpty() == secondItem->IsEmpty()) {
        return;
    }
    TqGePnt2d given;
    if (GetItemPoint(firstItem->IsEmpty() ? secondItem : firstItem, given, 1)) {
        DrawRubberbandLine(given, local);
    }
}

}  // namespace QK2Command
