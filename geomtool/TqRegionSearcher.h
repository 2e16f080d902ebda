#pragma once

#include "geomtool/QuoidelExport.h"

#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QString>

#include <functional>
#include <memory>

class Draw2dDocument;
class Draw2dView;
class Region2dFeature;
class RgnSearch;
class TqGePnt2d;

// Finds the closed boundary around a picked point among the line-like
// features a view lets the user select, for hatching by a point and area
// measurement. Create one on the stack for a document; each search rebuilds
// its curves and replaces the last region.
class QUOIDEL_API TqRegionSearcher {
public:
    enum Status : int {
        // GetRegion holds the region.
        kFound = 0,
        kCancelled = 1,
        // No view, the point on a curve, open in some direction, no closed
        // loop around it, or out of time.
        kNoRegion = 2,
    };

    explicit TqRegionSearcher(const Draw2dDocument* document);
    virtual ~TqRegionSearcher();
    TqRegionSearcher(const TqRegionSearcher&) = delete;
    TqRegionSearcher& operator=(const TqRegionSearcher&) = delete;

    // pickPoint in world coordinates; the mode goes to the selection rules
    // (0 editable features only, 1 every shown one). A null view answers
    // kNoRegion and keeps the last region.
    Status SearchRegion(const Draw2dView* view, const TqGePnt2d& pickPoint,
                        int selectionDisplayStateMode);
    // The last found region in world coordinates, owned by the searcher and
    // valid until the next search with a view; null when that found none.
    const Region2dFeature* GetRegion() const;
    // Stage 1 once the start curves are found, stage 3 at every tracing step
    // (0 cancels), stage 5 at the end. Null reports nothing.
    void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData);

    // The loader of the progress text (the program's language tables).
    static void SetStringLoader(std::function<QString(int)> loader);

private:
    std::unique_ptr<RgnSearch> m_search;
};
