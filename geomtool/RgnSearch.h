#pragma once

#include "geomtool/QuoidelExport.h"

#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TColGeom2d_HSequenceOfCurve.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class Draw2dDocument;
class Draw2dView;
class Feature2dBase;
class Region2dFeature;

// The region searcher's engine. One search collects the view's line-like
// features as simple Open CASCADE curve pieces in world coordinates, casts
// the axis rays from the pick point to find up to five start curves, traces
// from each one curve by curve with the pick point on the left (so counter-
// clockwise around it) until a loop closes around the point, and turns that
// loop into a region.
//
// Pieces are collected on demand: every phase asks for the pieces near a box,
// and only the features the document's spatial index finds there are
// converted, so a pick in a large drawing costs what is near the pick and
// along its rays, not a pass over the drawing.
//
// The curve operations below are stateless, answer 1 or 0 (or a tolerance)
// and never throw; a null curve answers 0.
class QUOIDEL_API RgnSearch {
public:
    using Clock = std::chrono::steady_clock;
    // Index of a piece in the curve list.
    using Position = int;
    static constexpr Position kNoPosition = -1;

    // Points coincide within this distance.
    static constexpr double kPointTolerance = 1e-7;
    // Parameters coincide within this distance.
    static constexpr double kParameterTolerance = 1e-7 / 100;
    static constexpr double kAngleTolerance = 1e-12;
    // The parameter bound of an unbounded end of a line.
    static constexpr double kInfinite = 2e100;
    static constexpr std::chrono::milliseconds kTimeLimit{15000};
    static constexpr int kDepthLimit = 300;
    static constexpr int kMaxStartCurves = 5;
    // The text shown while a search runs.
    static constexpr int kProgressTextId = 11467;
    // The progress record's display kind.
    static constexpr int kProgressKind = 2;

    // One collected piece; never closed and never crossing itself.
    struct CurveInfo {
        Position position = kNoPosition;
        RecordId recordId = kNoRecord;
        // The part layout the view shows the feature through.
        RecordId layoutId = kNoRecord;
        Handle(Geom2d_Curve) curve;
        TqGeBndBox2d box;
        // Set when tracing along the piece led nowhere; a marked piece is
        // not offered again during the search.
        int deadEnd = 0;
    };

    // A start curve: a piece an axis ray from the pick point crosses.
    struct NearCurveInfo {
        Position position = kNoPosition;
        // Along the ray.
        double distance = 0.0;
        gp_Pnt2d point;
    };

    // A possible continuation of the trace at a meeting point.
    struct NextCurveInfo {
        Position position = kNoPosition;
        // The part of the meeting piece to go on along; starts at point.
        Handle(Geom2d_Curve) nextCurve;
        Handle(Geom2d_Curve) currentCurve;
        gp_Pnt2d point;
        double currentParameter = 0.0;
        double nextParameter = 0.0;
        gp_Vec2d currentTangent;
        gp_Vec2d nextTangent;
    };

    // Answers of TraceBoundary.
    enum TraceResult : int {
        kTraceClosed = 1,
        kTraceDeadEnd = 0,
        kTraceAbandoned = -1,
        kTraceCancelled = -2,
        kTraceTimedOut = -3,
    };

    explicit RgnSearch(const Draw2dDocument* document);
    virtual ~RgnSearch();
    RgnSearch(const RgnSearch&) = delete;
    RgnSearch& operator=(const RgnSearch&) = delete;

    // ---- the search
    // 1 a region was found (GetRegion), -1 the callback cancelled, 0
    // otherwise. A null view changes nothing. Nothing is thrown: a failure of
    // Open CASCADE or the core ends the search with 0.
    int Search(const gp_Pnt2d& pickPoint, const Draw2dView* view, int selectionDisplayStateMode);
    // Null before the first success and after any search with a view that
    // found nothing.
    const Region2dFeature* GetRegion() const { return m_region.get(); }
    void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData);
    // The callback's answer, or 1 without one.
    int NotifyProgress(int stage);
    // 0 the pick point lies on the curve, -1 the hit point has no parameter
    // on it, 1 the pick point lies left of the curve's direction, 2 right.
    static int JudgeStartDirection(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& hitPoint,
                                   const gp_Pnt2d& pickPoint);

    // The program installs this at start-up so the library reads the
    // progress text from the language tables; without it the text is empty.
    static void SetStringLoader(std::function<QString(int)> loader);
    static QString LoadProgressText();

    // The time limit's clock (tests replace it).
    void SetClock(std::function<Clock::time_point()> clock);
    // Where the last search spent its time (collection runs on demand, inside
    // the other phases; its share is counted apart).
    struct PhaseTimes {
        Clock::duration collection{};
        Clock::duration startCurves{};
        Clock::duration tracing{};
    };
    const PhaseTimes& GetLastPhaseTimes() const { return m_times; }

    // ---- curve collection
    // Starts collecting from the view's selectable features (mode handed to
    // the core's selection rules); the list starts empty.
    void CollectCurves(const Draw2dView* view, int selectionDisplayStateMode);
    // Deletes every piece.
    void ClearCurves();
    // The positions of the collected pieces whose features lie near the
    // world box, ascending; features found there for the first time are
    // collected now.
    void GetCurvesNear(const TqGeBndBox2d& box, std::vector<Position>& positions);
    int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
    const CurveInfo& GetCurveInfo(Position position) const { return *m_curves.at(position); }
    // The pieces of a feature in world coordinates: segments of a polyline,
    // halves of circles and ellipses, B-splines cut at their self-crossings.
    static std::vector<Handle(Geom2d_Curve)> MakeCurvePieces(const Feature2dBase& worldFeature);
    static void GetCurveBox(TqGeBndBox2d& box, const Handle(Geom2d_Curve) & curve);

    // ---- start curves
    // 1 start curves found (nearest first, at most five), 0 a direction
    // crosses no piece, -1 the pick point lies on a piece.
    int FindNearCurves(const gp_Pnt2d& pickPoint, std::vector<NearCurveInfo>& nearCurves);
    // 0 when the distances agree within 1e-7, else -1 (a nearer) or 1.
    static int CompareNearCurves(const NearCurveInfo& a, const NearCurveInfo& b);

    // ---- tracing
    int TraceBoundary(const Draw2dView* view, int depth, Position current,
                      const Handle(Geom2d_Curve) & currentCurve,
                      const Handle(TColGeom2d_HSequenceOfCurve) & boundary);
    // The continuations from the current curve, sorted; their number.
    int CollectNextCurves(const Handle(Geom2d_Curve) & currentCurve, Position current,
                          std::vector<NextCurveInfo>& nextCurves);
    // -1 try a first, 1 b first, 0 equal rank.
    static int CompareNextCurves(const NextCurveInfo& a, const NextCurveInfo& b);

    // ---- loop test and region
    // 1 when the pick point lies inside the loop, sampled within five pixels
    // of the view.
    static int IsPointInsideLoop(const Draw2dView* view, const gp_Pnt2d& pickPoint,
                                 const Handle(TColGeom2d_HSequenceOfCurve) & loop);
    // The loop as a region of core features with split arcs joined again;
    // null when a curve has no feature form or the core refuses the region.
    static std::unique_ptr<Region2dFeature> BuildRegion(const Handle(TColGeom2d_HSequenceOfCurve) &
                                                        loop);
    // One arc (or circle, ellipse) for two pieces of one circle or ellipse
    // that meet end to start; null when they do not.
    static std::unique_ptr<Feature2dBase> MergeArcFeatures(const Feature2dBase& later,
                                                           const Feature2dBase& earlier);

    // ---- curve operations
    // 1 and the parameter of `point` on `curve`, or 0 (parameter 0).
    static int GetCurveParameter(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point,
                                 double& parameter);

    // The intersection points of two curves, end points of bounded curves
    // included and duplicates removed; the parameter sequences may be null.
    // 1 when at least one point was found.
    static int IntersectCurves(const Handle(Geom2d_Curve) & curve1,
                               const Handle(Geom2d_Curve) & curve2, TColgp_SequenceOfPnt2d& points,
                               TColStd_SequenceOfReal* parameters1,
                               TColStd_SequenceOfReal* parameters2, double tolerance);

    // The tolerance to hand to IntersectCurves for these two curves: 0 for two
    // line pieces of one kind (both finite, or both unbounded), else 1e-9.
    static double GetIntersectionTolerance(const Handle(Geom2d_Curve) & curve1,
                                           const Handle(Geom2d_Curve) & curve2);

    // 1 when `point` lies left of the curve's direction, 2 right, 0 on the
    // curve or undecided.
    static int JudgePointSide(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point);

    static int IsPointOnCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point);
    static int IsClosedCurve(const Handle(Geom2d_Curve) & curve);
    // 1 for a trimmed curve on a circle or an ellipse.
    static int IsTrimmedConic(const Handle(Geom2d_Curve) & curve);
    // A trimmed line with both ends finite.
    static int IsFiniteLinePiece(const Handle(Geom2d_TrimmedCurve) & curve);
    // A trimmed line reaching infinity at one end or both.
    static int IsInfiniteLinePiece(const Handle(Geom2d_TrimmedCurve) & curve);
    static int IsCircleArc(const Handle(Geom2d_TrimmedCurve) & curve);

    // 1 when `point` lies within kPointTolerance (inclusive) of a point of `points`.
    static int ContainsPoint(const gp_Pnt2d& point, const TColgp_SequenceOfPnt2d& points);
    static int IsSamePoint(const gp_Pnt2d& point1, const gp_Pnt2d& point2, double tolerance);

private:
    struct FeatureKey {
        RecordId recordId;
        RecordId layoutId;
        bool operator<(const FeatureKey& other) const {
            return std::pair(recordId, layoutId) < std::pair(other.recordId, other.layoutId);
        }
    };
    // Where a collected feature's pieces lie in the list.
    struct PieceRange {
        Position first;
        int count;
    };

    int RunSearch(const Draw2dView* view, int selectionDisplayStateMode, bool& reportedBegin);
    void CollectFeature(RecordId recordId, RecordId layoutId);
    void AppendPiece(RecordId recordId, RecordId layoutId, const Handle(Geom2d_Curve) & curve);
    bool IsTimeUp() const;

    const Draw2dDocument* m_document;
    gp_Pnt2d m_pickPoint;
    std::vector<std::unique_ptr<CurveInfo>> m_curves;
    std::unique_ptr<Region2dFeature> m_region;
    NotifyProgressFunction m_progress = nullptr;
    void* m_userData = nullptr;
    Clock::time_point m_startTime;
    std::function<Clock::time_point()> m_clock;
    // The collection source of the current search.
    const Draw2dView* m_view = nullptr;
    int m_mode = 0;
    PhaseTimes m_times;
    std::map<FeatureKey, PieceRange> m_collected;
};
