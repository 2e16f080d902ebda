/*
 * Places copies of the picked features step by step, asking the caller's callback where each step
 * goes. Run prepares one PickedFeatureSpace per feature, then transforms and adds the copies
 * inside one undo operation while showing progress. Cancelling stops both loops, and after the
 * operation is closed TakeBackCancelledCopies undoes what was added.
 */
#include "commands/modify/ArrangeCopyRun.h"

#include "commands/framework/CommandManager.h"
#include "commands/modify/PickedFeatureSpace.h"
#include "commands/modify/TransformedFeatureFixUp.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/LoadResString.h"

#include <optional>

namespace QK2Command {

namespace {

enum ArrangeCopyStringId : unsigned {
    kIdsArrangeCopying = 11117,
    kIdsArrangeCopyingStep = 11118,
    kIdsArrangeCancelling = 11119,
    kIdsArrangeCancelled = 11120,
};

constexpr int kArrangeCancelledMessageMs = 3000;
// Pending input is served every this many features of a step.
constexpr std::size_t kArrangePumpInterval = 100;

}  // namespace

// The feature list is held by reference, so the caller's vector must outlive this object and stay
// unchanged during Run.
ArrangeCopyRun::ArrangeCopyRun(CommandManager& manager, const std::vector<FeatureLayout>& features)
    : m_manager(manager), m_features(features) {}

int ArrangeCopyRun::Run(int first, int last, int total,
                        const std::function<int(int step)>& shownNumber,
                        const PlacementOf& placementOf) {
    m_cancelled = false;
    Draw2dDocument* document = m_manager.GetDocument();
    if (document == nullptr) {
        return 0;
    }
    // The places of the features are worked out once; the copies of one
    // step share them.
    std::vector<std::optional<PickedFeatureSpace>> spaces(m_features.size());
    for (std::size_t i = 0; i < m_features.size(); ++i) {
        if (document->GetFeature(m_features[i].GetRecordID()) != nullptr) {
            spaces[i].emplace(*document, m_manager.GetView(), m_features[i]);
        }
    }
    const bool shown =
        m_manager.BeginProgress(LoadResString(kIdsArrangeCopying), 0, total, true, 0) != 0;
    int result = 1;
    // Compared after the run to learn whether any undo step was recorded.
    const std::uint64_t before = document->GetUndoSerial();
    document->BeginUndoOperation();
    for (int step = first; step < last && !m_cancelled; ++step) {
        const Placement placement = placementOf(step);
        if (shown) {
            m_manager.StepProgress(
                false, LoadResString(kIdsArrangeCopyingStep).arg(shownNumber(step)).arg(total));
        }
        for (std::size_t i = 0; i < m_features.size() && !m_cancelled; ++i) {
            const Feature2dBase* source = document->GetFeature(m_features[i].GetRecordID());
            if (source != nullptr && spaces[i].has_value()) {
                const PickedFeatureSpace& space = *spaces[i];
                std::unique_ptr<Feature2dBase> copy = TransformFeature::Transformed(
                    *source, space.ToLocal(placement.source), 1.0, 1.0, 1.0, placement.degrees,
                    space.ToLocal(placement.target));
                if (copy != nullptr && TransformedFeatureFixUp::UpdateTransformed(*copy)) {
                    TransformedFeatureFixUp::KeepCopiedHatchPattern(*copy, placement.degrees, 1.0);
                    copy->CopyAttribute(source);
                    if (document->AddFeature(copy.get(), space.GetDrawing(), 0) == kNoRecord) {
                        // A failed copy lowers the result but does not stop the run; the remaining
                        // copies are still tried.
                        result = 0;
                    }
                } else {
                    result = 0;
                }
            }
            if (m_manager.IsProgressCancelled() != 0) {
                // Events are pumped at features 0, 100, 200 and so on, so 250 features mean three
                // times per step and even a small step is served once. Cancellation is asked for
                // again right after, since the pump is what can deliver it.
                m_cancelled = true;
            } else if (shown && i % kArrangePumpInterval == 0) {
                m_manager.PumpProgressMessages();
                m_cancelled = m_manager.IsProgressCancelled() != 0;
            }
        }
    }
    if (shown) {
        m_manager.EndProgress();
    }
    // The operation has to be closed before a cancel is handled, so that Undo finds the run as a
    // finished step.
    document->EndUndoOperation();
    if (m_cancelled) {
        // Cancelled before the first copy, the run recorded no step, and an
        // undo would take back the user's previous one.
        TakeBackCancelledCopies(document->GetUndoSerial() != before);
    }
    document->UpdateAllFeatures(1);
    // A cancel does not change this value: a run stopped without a failed copy still returns 1, so
    // callers have to ask WasCancelled as well.
    return result;
}

void ArrangeCopyRun::TakeBackCancelledCopies(bool recorded) {
    Draw2dDocument* document = m_manager.GetDocument();
    const bool shown =
        m_manager.BeginProgress(LoadResString(kIdsArrangeCancelling), 0, 1, false, -1) != 0;
    if (recorded) {
        // Undoing alone would leave the cancelled copies available to redo, so the redo history is
        // cleared right after.
        document->Undo(1);
        document->ClearRedoHistory();
    }
    if (shown) {
        m_manager.EndProgress();
    }
    m_manager.ShowStatusInformation(LoadResString(kIdsArrangeCancelled),
                                    kArrangeCancelledMessageMs);
}

}  // namespace QK2Command
