// The engine object and the driver that strings the phases together.

#include "geomtool/RgnSearch.h"
#include "geomtool/RgnSearchCurves.h"

#include "core/vivoru/features/Region2dFeature.h"

#include <Standard_Failure.hxx>

#include <exception>
#include <string>

namespace {

// One loader serves all engine objects. Being a static inside the function, it is built on first
// use, so it can be set at any moment, even during static initialisation.
std::function<QString(int)>& StringLoader() {
    static std::function<QString(int)> loader;
    return loader;
}

}  // namespace

RgnSearch::RgnSearch(const Draw2dDocument* document)
    : m_document(document), m_clock([] { return Clock::now(); }) {}

RgnSearch::~RgnSearch() {
    ClearCurves();
    m_region.reset();
}

void RgnSearch::SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) {
    m_progress = function;
    m_userData = userData;
}

// This clock drives the time limit only, through m_startTime and IsTimeUp; phase times read the
// real clock directly. An empty function restores the real clock, so m_clock can be called without
// a check.
void RgnSearch::SetClock(std::function<Clock::time_point()> clock) {
    m_clock = clock ? std::move(clock) : [] { return Clock::now(); };
}

void RgnSearch::SetStringLoader(std::function<QString(int)> loader) {
    StringLoader() = std::move(loader);
}

QString RgnSearch::LoadProgressText() {
    const std::function<QString(int)>& loader = StringLoader();
    return loader ? loader(kProgressTextId) : QString();
}

// Without a callback the answer is 1, meaning carry on. TraceBoundary takes 0 as a cancel request;
// the answers to the begin and end reports are ignored.
int RgnSearch::NotifyProgress(int stage) {
    if (m_progress == nullptr) {
        return 1;
    }
    // The text must live in a named local, because info.m_text points into it while the callback
    // runs. The pointer is invalid once this method returns.
    const std::u16string text = LoadProgressText().toStdU16String();
    NotifyProgressInfo info;
    info.m_stage = stage;
    info.m_kind = kProgressKind;
    info.m_lower = 0;
    info.m_position = 0;
    info.m_upper = 100;
    info.m_text = text.c_str();
    return m_progress(&info, m_userData);
}

// Tells on which side of the curve the pick lies: 1 left, 2 right, 0 when hit and pick coincide,
// -1 when the hit has no parameter on the curve. With tangent (1, 0) and the hit at the origin, a
// pick at (0, 3) gives +π/2 and so 1, and a pick at (0, -3) gives 2.
int RgnSearch::JudgeStartDirection(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& hitPoint,
                                   const gp_Pnt2d& pickPoint) {
    if (hitPoint.Distance(pickPoint) < kPointTolerance) {
        return 0;
    }
    double u = 0.0;
    if (GetCurveParameter(curve, hitPoint, u) == 0) {
        return -1;
    }
    const gp_Vec2d tangent = curve->DN(u, 1);
    const gp_Vec2d towardsPick(hitPoint, pickPoint);
    return rgnsearch::Angle(tangent, towardsPick) > 0.0 ? 1 : 2;
}

// Returns 1 with m_region set, 0 when no region was found or something failed, and -1 when
// cancelled. A null view returns before anything changes, so an earlier region is kept.
int RgnSearch::Search(const gp_Pnt2d& pickPoint, const Draw2dView* view,
                      int selectionDisplayStateMode) {
    if (view == nullptr) {
        return 0;
    }
    m_pickPoint = pickPoint;
    m_region.reset();
    m_times = PhaseTimes();

    bool reportedBegin = false;
    int result = 0;
    // reportedBegin is passed by reference so that its value survives an exception and the end
    // report is still sent.
    try {
        result = RunSearch(view, selectionDisplayStateMode, reportedBegin);
    } catch (const Standard_Failure&) {
        result = 0;
    } catch (const std::exception&) {
        result = 0;
    }
    if (result != 1) {
        m_region.reset();
    }
    // Whoever showed the search beginning sees it end, however it ended.
    if (reportedBegin) {
        NotifyProgress(NotifyProgressInfo::kStageEnd);
    }
    // Pieces are collected only while the search runs; the view may not
    // outlive it.
    m_view = nullptr;
    return result;
}

int RgnSearch::RunSearch(const Draw2dView* view, int selectionDisplayStateMode,
                         bool& reportedBegin) {
    CollectCurves(view, selectionDisplayStateMode);
    // The limit covers the whole search, not each start curve, and is tested only inside
    // TraceBoundary.
    m_startTime = m_clock();

    Clock::time_point phase = Clock::now();
    Clock::duration collected = m_times.collection;
    std::vector<NearCurveInfo> starts;
    const int found = FindNearCurves(m_pickPoint, starts);
    // If finding the starts took 10 ms and 6 ms of that went into collection, 4 ms are booked
    // here.
    m_times.startCurves = Clock::now() - phase - (m_times.collection - collected);
    if (found != 1) {
        return 0;
    }
    NotifyProgress(NotifyProgressInfo::kStageBegin);
    reportedBegin = true;

    phase = Clock::now();
    collected = m_times.collection;
    int result = 0;
    for (const NearCurveInfo& start : starts) {
        const Handle(Geom2d_Curve)& source = m_curves[start.position]->curve;
        if (source.IsNull()) {
            continue;
        }
        Handle(Geom2d_Curve) copy = rgnsearch::CopyCurve(source);
        const int direction = JudgeStartDirection(copy, start.point, m_pickPoint);
        if (direction == 0 || direction == -1) {
            continue;
        }
        // The tracer keeps the pick on its left, so a curve that has it on the right is walked
        // backwards.
        if (direction == 2) {
            copy = copy->Reversed();
        }
        double u = 0.0;
        // Reversing changes the parameters, so the hit is located again: 3 on a segment over [0,
        // 10] becomes -3 on [-10, 0]. A hit at the very end leaves nothing to walk along.
        if (GetCurveParameter(copy, start.point, u) == 0 ||
            std::abs(u - copy->LastParameter()) <= kParameterTolerance) {
            continue;
        }
        const Handle(Geom2d_Curve) startCurve = rgnsearch::Trim(copy, u, copy->LastParameter());
        const Handle(TColGeom2d_HSequenceOfCurve) boundary = new TColGeom2d_HSequenceOfCurve();
        const int traced = TraceBoundary(view, 0, start.position, startCurve, boundary);
        // A closed loop from which no region can be built does not end the search; the next start
        // is tried. Dead-end marks set by earlier starts remain in force.
        if (traced == kTraceClosed) {
            m_region = BuildRegion(boundary);
            if (m_region != nullptr) {
                result = 1;
                break;
            }
        } else if (traced == kTraceCancelled) {
            result = -1;
            break;
        } else if (traced == kTraceTimedOut) {
            break;
        }
    }
    m_times.tracing = Clock::now() - phase - (m_times.collection - collected);
    return result;
}
