/*
 * Forwards region searches to an owned RgnSearch, converting the picked point on the way in and
 * the numeric answer to a Status on the way out. The found region stays inside RgnSearch, so
 * GetRegion is meaningful only after SearchRegion. The string loader is static and thus shared by
 * every searcher.
 */
#include "geomtool/TqRegionSearcher.h"

#include "geomtool/RgnSearch.h"

#include "core/tqconvoc/TqOcConv.h"

TqRegionSearcher::TqRegionSearcher(const Draw2dDocument* document)
    : m_search(std::make_unique<RgnSearch>(document)) {}

// Defaulted here and not in the header, where RgnSearch is only forward declared and unique_ptr
// could not delete it.
TqRegionSearcher::~TqRegionSearcher() = default;

TqRegionSearcher::Status TqRegionSearcher::SearchRegion(const Draw2dView* view,
                                                        const TqGePnt2d& pickPoint,
                                                        int selectionDisplayStateMode) {
    switch (m_search->Search(TqOcConv::TqToOcPnt2d(pickPoint), view, selectionDisplayStateMode)) {
        case 1:
            return kFound;
        case -1:
            return kCancelled;
        // Any answer other than 1 and -1 counts as no region.
        default:
            return kNoRegion;
    }
}

const Region2dFeature* TqRegionSearcher::GetRegion() const {
    return m_search->GetRegion();
}

void TqRegionSearcher::SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) {
    m_search->SetNotifyProgressFunction(function, userData);
}

void TqRegionSearcher::SetStringLoader(std::function<QString(int)> loader) {
    RgnSearch::SetStringLoader(std::move(loader));
}
