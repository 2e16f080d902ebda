/*
 * Finds the closed region around a local point and hands it back as a local feature. The first
 * overload converts the point to world coordinates, runs the caller's searcher against the view
 * and converts the result back. The second makes a searcher for the command's document, calls the
 * first and turns its status into a pointer and a cancelled flag.
 */
#include "commands/framework/CommandRegionSearch.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"
#include "geomtool/TqRegionSearcher.h"

namespace QK2Command {

int SearchRegionAroundPoint(const CommandBase& command, TqRegionSearcher& searcher,
                            const TqGePnt2d& localPoint, std::unique_ptr<Feature2dBase>& region) {
    // Emptied first, so each return without a region leaves the caller null instead of an earlier
    // result.
    region.reset();
    CommandManager* manager = command.GetManager();
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    if (view == nullptr) {
        return TqRegionSearcher::kNoRegion;
    }
    TqGePnt2d world;
    manager->ConvertPointLocalToWorld(localPoint, world);
    // The status bar shows the search and Esc cancels it.
    void* userData = nullptr;
    const NotifyProgressFunction progress = manager->GetNotifyProgressFunction(userData);
    searcher.SetNotifyProgressFunction(progress, userData);
    const int status =
        searcher.SearchRegion(view, world, manager->GetInputOptions().selectionDisplayStateMode);
    // Cancellation passes through unchanged, which lets the other overload tell it from finding
    // nothing.
    if (status != TqRegionSearcher::kFound) {
        return status;
    }
    const Region2dFeature* found = searcher.GetRegion();
    if (found == nullptr) {
        return TqRegionSearcher::kNoRegion;
    }
    // The map into the view's layout can refuse the region; it then bounds
    // nothing the command can use.
    std::unique_ptr<Feature2dBase> local = view->ConvertFeatureWorldToLocal(
        view->GetActiveDrawingFeature(), view->GetActiveLayout(), *found, 0);
    // The cast of a null pointer is null too, so one test covers both a missing result and one of
    // another type.
    if (dynamic_cast<const Region2dFeature*>(local.get()) == nullptr) {
        return TqRegionSearcher::kNoRegion;
    }
    region = std::move(local);
    return TqRegionSearcher::kFound;
}

std::unique_ptr<Region2dFeature> SearchRegionAroundPoint(const CommandBase& command,
                                                         const TqGePnt2d& localPoint,
                                                         bool& cancelled) {
    cancelled = false;
    const CommandManager* manager = command.GetManager();
    const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (document == nullptr) {
        return nullptr;
    }
    TqRegionSearcher searcher(document);
    std::unique_ptr<Feature2dBase> found;
    const int status = SearchRegionAroundPoint(command, searcher, localPoint, found);
    cancelled = status == TqRegionSearcher::kCancelled;
    if (status != TqRegionSearcher::kFound) {
        return nullptr;
    }
    // The static cast holds because kFound is returned only after the first overload has checked
    // the type. Releasing the base pointer moves ownership into the typed one, so the region keeps
    // a single owner.
    return std::unique_ptr<Region2dFeature>(static_cast<Region2dFeature*>(found.release()));
}

}  // namespace QK2Command
