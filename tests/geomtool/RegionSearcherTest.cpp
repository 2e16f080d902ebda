#include "core/tqge/TqGe.h"
#include "geomtool/RgnSearch.h"
#include "geomtool/TqRegionSearcher.h"

#include "core/tqconvoc/TqOcConv.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"

#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Elips2d.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using TqGe::kPi;

class Host : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return {1000, 1000}; }
    void RequestRepaint(const QRect&) override {}
};

// What the progress callback saw, and what it does.
struct Progress {
    std::vector<int> stages;
    std::vector<int> kinds;
    QString text;
    int steps = 0;
    // Answer 0 at this step (1-based); 0 never.
    int cancelAtStep = 0;
    // Throw at this step.
    int throwAtStep = 0;
    // The fake clock moves on by this at every step.
    std::chrono::milliseconds stepTime{0};
    RgnSearch::Clock::time_point now{};

    static std::int32_t Callback(NotifyProgressInfo* info, void* data) {
        auto* self = static_cast<Progress*>(data);
        self->stages.push_back(info->m_stage);
        self->kinds.push_back(info->m_kind);
        EXPECT_EQ(info->m_lower, 0);
        EXPECT_EQ(info->m_upper, 100);
        self->text = info->m_text != nullptr ? QString::fromUtf16(info->m_text) : QString();
        if (info->m_stage != NotifyProgressInfo::kStageStep) {
            return 1;
        }
        ++self->steps;
        self->now += self->stepTime;
        if (self->steps == self->throwAtStep) {
            throw Standard_Failure("broken curve");
        }
        return self->steps == self->cancelAtStep ? 0 : 1;
    }
};

// The signed area the region's boundary encloses (counter-clockwise positive),
// from dense samples of its members.
double SignedArea(const Region2dFeature& region) {
    std::vector<TqGePnt2d> points;
    for (int i = 0; i < region.GetFeatureCount(); ++i) {
        const std::unique_ptr<TqGeEntity2d> entity =
            ConvertFeatureToGeom2d::Convert(region.GetFeature(i));
        const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
        if (curve == nullptr) {
            ADD_FAILURE() << "member " << i << " has no curve";
            return 0.0;
        }
        const int samples = 4000;
        for (int k = 0; k < samples; ++k) {
            const double u = curve->FirstParameter() +
                             (curve->LastParameter() - curve->FirstParameter()) * k / samples;
            points.push_back(curve->Value(u));
        }
    }
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TqGePnt2d& a = points[i];
        const TqGePnt2d& b = points[(i + 1) % points.size()];
        twice += a.X() * b.Y() - b.X() * a.Y();
    }
    return twice / 2.0;
}

// The kinds of the region's members: L line, A arc, C circle, E ellipse,
// e elliptic arc, S spline.
std::string Kinds(const Region2dFeature& region) {
    std::string kinds;
    for (int i = 0; i < region.GetFeatureCount(); ++i) {
        switch (region.GetFeature(i)->GetFeatureType()) {
            case kFeatureLine:
                kinds += 'L';
                break;
            case kFeatureArc:
                kinds += 'A';
                break;
            case kFeatureCircle:
                kinds += 'C';
                break;
            case kFeatureEllipse:
                kinds += 'E';
                break;
            case kFeatureEllipseArc:
                kinds += 'e';
                break;
            case kFeatureBSplineCurve:
                kinds += 'S';
                break;
            default:
                kinds += '?';
                break;
        }
    }
    return kinds;
}

class RegionSearch : public ::testing::Test {
protected:
    RegionSearch() {
        layer = document.AddLayer(QStringLiteral("Lines"));
        document.SetCurrentLayerID(layer);
        paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        view.SetHost(&host);
        view.SetDrawDocument(&document);
        view.SetDrawingFeature(document.ChangeDrawingFeature(paper));
        view.SetAsyncRendering(false);
        view.InitializeView(0);
        view.SetWorldSpace(TqGePnt2d(-60, -60), TqGePnt2d(60, 60));
    }

    RecordId Add(Feature2dBase& feature, RecordId drawing = kNoRecord) {
        feature.SetLayerID(layer);
        return document.AddFeature(&feature, drawing == kNoRecord ? paper : drawing, 0);
    }
    RecordId Line(double x1, double y1, double x2, double y2, RecordId drawing = kNoRecord) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(x1, y1), TqGePnt2d(x2, y2));
        return Add(line, drawing);
    }
    RecordId Circle(double x, double y, double r) {
        Circle2dFeature circle(TqGePnt2d(x, y), r);
        return Add(circle);
    }
    // The square [0, 10]² of four lines running on 5 beyond the corners.
    void CrossedSquare(RecordId drawing = kNoRecord) {
        Line(-5, 0, 15, 0, drawing);
        Line(10, -5, 10, 15, drawing);
        Line(15, 10, -5, 10, drawing);
        Line(0, 15, 0, -5, drawing);
    }

    TqRegionSearcher::Status Search(double x, double y, Progress* progress = nullptr) {
        searcher.SetNotifyProgressFunction(progress != nullptr ? &Progress::Callback : nullptr,
                                           progress);
        return searcher.SearchRegion(&view, TqGePnt2d(x, y), 0);
    }

    Host host;
    Draw2dDocument document;
    Draw2dView view;
    RecordId layer = kNoRecord;
    RecordId paper = kNoRecord;
    TqRegionSearcher searcher{&document};
};

}  // namespace

TEST_F(RegionSearch, ASquareOfCrossingLinesGivesItsInnerSidesCounterClockwise) {
    CrossedSquare();
    Progress progress;
    ASSERT_EQ(Search(3, 4, &progress), TqRegionSearcher::kFound);
    const Region2dFeature* region = searcher.GetRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(Kinds(*region), "LLLL");
    EXPECT_NEAR(SignedArea(*region), 100.0, 1e-6);
    TqGeBndBox2d box;
    ASSERT_TRUE(region->GetBox(box));
    EXPECT_NEAR(box.GetMinPoint().X(), 0.0, 1e-6) << "the ends beyond the corners are left out";
    EXPECT_NEAR(box.GetMaxPoint().Y(), 10.0, 1e-6);
    // Begin, one report per tracing step, end; kind 2 and the loaded text.
    ASSERT_GE(progress.stages.size(), 3u);
    EXPECT_EQ(progress.stages.front(), NotifyProgressInfo::kStageBegin);
    EXPECT_EQ(progress.stages.back(), NotifyProgressInfo::kStageEnd);
    EXPECT_EQ(progress.steps, static_cast<int>(progress.stages.size()) - 2);
    EXPECT_EQ(progress.kinds, std::vector<int>(progress.stages.size(), 2));
}

TEST_F(RegionSearch, ADiagonalCutsTheSquareIntoTheTriangleOnThePicksSide) {
    CrossedSquare();
    Line(0, 0, 10, 10);
    ASSERT_EQ(Search(7, 2), TqRegionSearcher::kFound);
    EXPECT_EQ(Kinds(*searcher.GetRegion()), "LLL");
    EXPECT_NEAR(SignedArea(*searcher.GetRegion()), 50.0, 1e-6);
    ASSERT_EQ(Search(2, 7), TqRegionSearcher::kFound);
    EXPECT_NEAR(SignedArea(*searcher.GetRegion()), 50.0, 1e-6);
}

TEST_F(RegionSearch, TheLensOfTwoCirclesIsBoundByOneArcOfEach) {
    Circle(0, 0, 10);
    Circle(12, 0, 10);
    ASSERT_EQ(Search(6, 1), TqRegionSearcher::kFound);
    // The halves each circle was split into are joined again.
    EXPECT_EQ(Kinds(*searcher.GetRegion()), "AA");
    const double lens = 2 * 100 * std::acos(0.6) - 6 * std::sqrt(400.0 - 144.0);
    EXPECT_NEAR(SignedArea(*searcher.GetRegion()), lens, 1e-3);
    // The crescent beside the lens.
    ASSERT_EQ(Search(-5, 1), TqRegionSearcher::kFound);
    EXPECT_NEAR(SignedArea(*searcher.GetRegion()), 100 * kPi - lens, 1e-3);
}

TEST_F(RegionSearch, ACircleComesBackWholeFromItsTwoHalves) {
    Circle(0, 0, 10);
    ASSERT_EQ(Search(2, 3), TqRegionSearcher::kFound);
    EXPECT_EQ(Kinds(*searcher.GetRegion()), "C");
    EXPECT_NEAR(SignedArea(*searcher.GetRegion()), 100 * kPi, 1e-3);
    // On the horizontal diameter the rays meet both halves at their ends.
    ASSERT_EQ(Search(-3, 0), TqRegionSearcher::kFound);
    EXPECT_EQ(Kinds(*searcher.GetRegion()), "C");
}

TEST_F(RegionSearch, OneLobeOfAFigureEightSpline) {
    BSplineCurve2dFeature spline;
    spline.SetDegree(3);
    spline.SetPointArray(
        TqArrayOfGePnt2d{{10, 8}, {20, 0}, {10, -8}, {-10, 8}, {-20, 0}, {-10, -8}});
    spline.SetClosed(true);
    Add(spline);
    ASSERT_EQ(Search(12, 0), TqRegionSearcher::kFound);
    const Region2dFeature* region = searcher.GetRegion();
    ASSERT_NE(region, nullptr);
    for (const char kind : Kinds(*region)) {
        EXPECT_EQ(kind, 'S');
    }
    // The right lobe's area, from the spline's own samples right of the crossing.
    const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(&spline);
    const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
    ASSERT_NE(curve, nullptr);
    std::vector<TqGePnt2d> lobe;
    for (int k = 0; k < 20000; ++k) {
        const TqGePnt2d p =
            curve->Value(curve->FirstParameter() +
                         (curve->LastParameter() - curve->FirstParameter()) * k / 20000);
        if (p.X() >= 0) {
            lobe.push_back(p);
        }
    }
    double twice = 0.0;
    for (std::size_t i = 0; i < lobe.size(); ++i) {
        const TqGePnt2d& a = lobe[i];
        const TqGePnt2d& b = lobe[(i + 1) % lobe.size()];
        twice += a.X() * b.Y() - b.X() * a.Y();
    }
    const double expected = std::abs(twice / 2.0);
    EXPECT_GT(expected, 50.0);
    EXPECT_NEAR(SignedArea(*region), expected, expected * 0.01);
}

TEST_F(RegionSearch, SevenConcentricCirclesLeaveFiveStartCurvesAndTheInnermostRegion) {
    for (int r = 2; r <= 14; r += 2) {
        Circle(0, 0, r);
    }
    RgnSearch engine(&document);
    engine.CollectCurves(&view, 0);
    std::vector<RgnSearch::NearCurveInfo> starts;
    ASSERT_EQ(engine.FindNearCurves(gp_Pnt2d(0.5, 0.3), starts), 1);
    ASSERT_EQ(starts.size(), 5u);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // The right ray is used: distances from the pick along x.
        EXPECT_NEAR(starts[i].distance, std::sqrt(std::pow(2.0 * (i + 1), 2) - 0.09) - 0.5, 1e-6);
        EXPECT_GT(starts[i].point.X(), 0.5);
    }
    ASSERT_EQ(Search(0.5, 0.3), TqRegionSearcher::kFound);
    EXPECT_EQ(Kinds(*searcher.GetRegion()), "C");
    EXPECT_NEAR(SignedArea(*searcher.GetRegion()), 4 * kPi, 1e-4);
    // Between two circles: the outer one (islands are the hatch's business).
    ASSERT_EQ(Search(3, 0.3), TqRegionSearcher::kFound);
    EXPECT_EQ(Kinds(*searcher.GetRegion()), "C");
    EXPECT_NEAR(SignedArea(*searcher.GetRegion()), 16 * kPi, 1e-3);
}

TEST_F(RegionSearch, StartCurvesByDirection) {
    Circle(0, 0, 10);
    RgnSearch engine(&document);
    engine.CollectCurves(&view, 0);
    std::vector<RgnSearch::NearCurveInfo> starts;
    // Off the diameter: one half each way, the right one taken.
    ASSERT_EQ(engine.FindNearCurves(gp_Pnt2d(2, 3), starts), 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GT(starts[0].point.X(), 2.0);
    // On the diameter right and left meet both halves: the up ray wins with
    // the upper half.
    ASSERT_EQ(engine.FindNearCurves(gp_Pnt2d(-3, 0), starts), 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0].point.X(), -3.0, 1e-9);
    EXPECT_GT(starts[0].point.Y(), 0.0);
    // Outside to the right: open to the right.
    EXPECT_EQ(engine.FindNearCurves(gp_Pnt2d(30, 0), starts), 0);
    EXPECT_TRUE(starts.empty());
    // On the circle, and within 1e-7 of it along a ray.
    EXPECT_EQ(engine.FindNearCurves(gp_Pnt2d(10, 0), starts), -1);
    EXPECT_EQ(engine.FindNearCurves(gp_Pnt2d(0, 10 - 5e-8), starts), -1);
}

TEST_F(RegionSearch, APickOnACurveOrOutsideEverythingFindsNothingAndReportsNothing) {
    CrossedSquare();
    Progress progress;
    EXPECT_EQ(Search(0, 5, &progress), TqRegionSearcher::kNoRegion);
    EXPECT_TRUE(progress.stages.empty());
    EXPECT_EQ(Search(40, 5, &progress), TqRegionSearcher::kNoRegion) << "open to the right";
    EXPECT_TRUE(progress.stages.empty());
    EXPECT_EQ(searcher.GetRegion(), nullptr);
}

TEST_F(RegionSearch, EnclosedButNotInALoopTracesAndFindsNothing) {
    // Four separate bars around the point that do not meet.
    Line(-10, 5, 10, 5);
    Line(-10, -5, 10, -5);
    Line(5, -3, 5, 3);
    Line(-5, -3, -5, 3);
    Progress progress;
    EXPECT_EQ(Search(0, 0, &progress), TqRegionSearcher::kNoRegion);
    EXPECT_EQ(progress.stages.front(), NotifyProgressInfo::kStageBegin);
    EXPECT_EQ(progress.stages.back(), NotifyProgressInfo::kStageEnd);
    EXPECT_EQ(searcher.GetRegion(), nullptr);
}

TEST_F(RegionSearch, TheCallbackCancelsAtAnyStepAndStillSeesTheEnd) {
    CrossedSquare();
    for (const int step : {1, 5}) {
        Progress progress;
        progress.cancelAtStep = step;
        EXPECT_EQ(Search(3, 4, &progress), TqRegionSearcher::kCancelled) << step;
        EXPECT_EQ(searcher.GetRegion(), nullptr);
        EXPECT_EQ(progress.steps, step) << "no step after the cancel";
        EXPECT_EQ(progress.stages.back(), NotifyProgressInfo::kStageEnd);
    }
    // Without a callback nothing can cancel.
    EXPECT_EQ(Search(3, 4), TqRegionSearcher::kFound);
}

TEST_F(RegionSearch, RunningOutOfTimeEndsTheSearchWithNoRegion) {
    CrossedSquare();
    Progress progress;
    progress.stepTime = std::chrono::milliseconds(6000);
    RgnSearch engine(&document);
    engine.SetClock([&progress] { return progress.now; });
    engine.SetNotifyProgressFunction(&Progress::Callback, &progress);
    EXPECT_EQ(engine.Search(gp_Pnt2d(3, 4), &view, 0), 0);
    EXPECT_EQ(engine.GetRegion(), nullptr);
    EXPECT_EQ(progress.steps, 3) << "the third step finds 18 s gone";
    EXPECT_EQ(progress.stages.back(), NotifyProgressInfo::kStageEnd);

    // Just within the limit the loop closes.
    Progress quick;
    quick.stepTime = std::chrono::milliseconds(1000);
    engine.SetNotifyProgressFunction(&Progress::Callback, &quick);
    engine.SetClock([&quick] { return quick.now; });
    EXPECT_EQ(engine.Search(gp_Pnt2d(3, 4), &view, 0), 1);
}

TEST_F(RegionSearch, TheDepthLimitStopsALoopOfMoreThan300Pieces) {
    auto polygon = [this](int sides, double radius) {
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * kPi * i / sides;
            const double b = 2 * kPi * (i + 1) / sides;
            Line(radius * std::cos(a), radius * std::sin(a), radius * std::cos(b),
                 radius * std::sin(b));
        }
    };
    polygon(400, 50);
    RgnSearch engine(&document);
    EXPECT_EQ(engine.Search(gp_Pnt2d(0.3, 0.2), &view, 0), 0);
    int dead = 0;
    for (int i = 0; i < engine.GetCurveCount(); ++i) {
        dead += engine.GetCurveInfo(i).deadEnd;
    }
    EXPECT_GT(dead, 290) << "the chain is marked dead on the way back";

    // 250 pieces are within the limit.
    Draw2dDocument& doc = document;
    for (RecordId id = doc.GetNextFeatureRecordID(paper, -1, 0); id != kNoRecord;
         id = doc.GetNextFeatureRecordID(paper, -1, 0)) {
        doc.DeleteFeature(id);
    }
    polygon(250, 50);
    ASSERT_EQ(Search(0.3, 0.2), TqRegionSearcher::kFound);
    EXPECT_EQ(searcher.GetRegion()->GetFeatureCount(), 250);
    EXPECT_NEAR(SignedArea(*searcher.GetRegion()), 125 * 2500 * std::sin(2 * kPi / 250), 1e-6);
}

TEST_F(RegionSearch, AFailureDuringTheSearchEndsItWithNoRegion) {
    CrossedSquare();
    Progress progress;
    progress.throwAtStep = 2;
    EXPECT_EQ(Search(3, 4, &progress), TqRegionSearcher::kNoRegion);
    EXPECT_EQ(searcher.GetRegion(), nullptr);
    EXPECT_EQ(progress.stages.back(), NotifyProgressInfo::kStageEnd);
    // The searcher works on after it.
    EXPECT_EQ(Search(3, 4), TqRegionSearcher::kFound);
}

TEST_F(RegionSearch, TheRegionLastsUntilTheNextSearchWithAView) {
    EXPECT_EQ(searcher.GetRegion(), nullptr);
    CrossedSquare();
    Progress progress;
    searcher.SetNotifyProgressFunction(&Progress::Callback, &progress);
    EXPECT_EQ(searcher.SearchRegion(nullptr, TqGePnt2d(3, 4), 0), TqRegionSearcher::kNoRegion);
    EXPECT_TRUE(progress.stages.empty());

    ASSERT_EQ(Search(3, 4), TqRegionSearcher::kFound);
    const Region2dFeature* first = searcher.GetRegion();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(searcher.SearchRegion(nullptr, TqGePnt2d(3, 4), 0), TqRegionSearcher::kNoRegion);
    EXPECT_EQ(searcher.GetRegion(), first) << "a search without a view keeps it";
    EXPECT_EQ(Search(40, 4), TqRegionSearcher::kNoRegion);
    EXPECT_EQ(searcher.GetRegion(), nullptr);
}

TEST_F(RegionSearch, TheProgressTextComesThroughTheProgramsLoader) {
    CrossedSquare();
    TqRegionSearcher::SetStringLoader([](int id) {
        return id == RgnSearch::kProgressTextId ? QStringLiteral("Searching") : QString();
    });
    Progress progress;
    Search(3, 4, &progress);
    EXPECT_EQ(progress.text, QStringLiteral("Searching"));
    TqRegionSearcher::SetStringLoader(nullptr);
    Search(3, 4, &progress);
    EXPECT_TRUE(progress.text.isEmpty());
}

TEST_F(RegionSearch, APartDrawingIsSearchedInWorldCoordinatesThroughItsLayout) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PartDrawingLayout shown;
    shown.SetPaperID(paper);
    shown.SetDrawingID(part);
    shown.SetOrigin(TqGePnt2d(-20, -10));
    shown.SetScale(2, 1, 0, 2, 1);
    shown.SetAngle(30);
    document.AddPartLayout(shown);
    CrossedSquare(part);
    // (3, 4) of the part drawing, in world coordinates.
    const double c = std::cos(kPi / 6);
    const double s = std::sin(kPi / 6);
    const double x = -20 + 2 * (3 * c - 4 * s);
    const double y = -10 + 2 * (3 * s + 4 * c);
    ASSERT_EQ(Search(x, y), TqRegionSearcher::kFound);
    EXPECT_EQ(Kinds(*searcher.GetRegion()), "LLLL");
    EXPECT_NEAR(SignedArea(*searcher.GetRegion()), 400.0, 1e-6);
}

TEST_F(RegionSearch, OnlyFeaturesNearTheRaysAndTheTraceAreCollected) {
    CrossedSquare();
    // A far corner full of lines no ray crosses.
    for (int i = 0; i < 200; ++i) {
        Line(1000 + i, 1000, 1000 + i, 1010);
    }
    PointMarker2dFeature marker(TqGePnt2d(5, 5));
    Add(marker);
    RgnSearch engine(&document);
    ASSERT_EQ(engine.Search(gp_Pnt2d(3, 4), &view, 0), 1);
    EXPECT_EQ(engine.GetCurveCount(), 4);
}

TEST(RegionSearchPieces, FeaturesBecomeSimplePieces) {
    Circle2dFeature circle(TqGePnt2d(1, 2), 3);
    std::vector<Handle(Geom2d_Curve)> pieces = RgnSearch::MakeCurvePieces(circle);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_GT(
        pieces[0]->Value(0.5 * (pieces[0]->FirstParameter() + pieces[0]->LastParameter())).Y(), 2.0)
        << "the upper half first";
    EXPECT_LT(
        pieces[1]->Value(0.5 * (pieces[1]->FirstParameter() + pieces[1]->LastParameter())).Y(),
        2.0);

    Ellipse2dFeature ellipse;
    ellipse.SetRadius(4, 2);
    ellipse.SetAngle(90);
    pieces = RgnSearch::MakeCurvePieces(ellipse);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0]->Value(pieces[0]->FirstParameter()).Y(), 4.0, 1e-9)
        << "the halves start on the turned major axis";

    Polyline2dFeature closed;
    closed.SetPointArray(TqArrayOfGePnt2d{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    EXPECT_EQ(RgnSearch::MakeCurvePieces(closed).size(), 4u);
    Polyline2dFeature open;
    open.SetPointArray(TqArrayOfGePnt2d{{0, 0}, {4, 0}, {4, 4}});
    EXPECT_EQ(RgnSearch::MakeCurvePieces(open).size(), 2u);

    BSplineCurve2dFeature figureEight;
    figureEight.SetDegree(3);
    figureEight.SetPointArray(
        TqArrayOfGePnt2d{{10, 8}, {20, 0}, {10, -8}, {-10, 8}, {-20, 0}, {-10, -8}});
    figureEight.SetClosed(true);
    pieces = RgnSearch::MakeCurvePieces(figureEight);
    // Cut at both branches' parameters of the crossing (and at the seam,
    // which the self-intersection reports too): the right lobe in two
    // pieces, the left lobe one closed piece, halved.
    EXPECT_EQ(pieces.size(), 4u);
    for (const Handle(Geom2d_Curve) & piece : pieces) {
        EXPECT_EQ(RgnSearch::IsClosedCurve(piece), 0);
    }
    BSplineCurve2dFeature loop;
    loop.SetDegree(3);
    loop.SetPointArray(TqArrayOfGePnt2d{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    loop.SetClosed(true);
    EXPECT_EQ(RgnSearch::MakeCurvePieces(loop).size(), 2u) << "a closed spline is halved";

    PointMarker2dFeature marker(TqGePnt2d(1, 1));
    EXPECT_TRUE(RgnSearch::MakeCurvePieces(marker).empty());
}

TEST(RegionSearchAssembly, SplitArcsAreJoinedAndLinesKeptInOrder) {
    const Handle(Geom2d_Circle) circle =
        new Geom2d_Circle(gp_Circ2d(gp_Ax22d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 10));
    Handle(TColGeom2d_HSequenceOfCurve) loop = new TColGeom2d_HSequenceOfCurve();
    loop->Append(new Geom2d_TrimmedCurve(circle, 0, kPi / 3));
    loop->Append(new Geom2d_TrimmedCurve(circle, kPi / 3, 2 * kPi / 3));
    loop->Append(new Geom2d_TrimmedCurve(circle, 2 * kPi / 3, kPi));
    const Handle(Geom2d_Line) axis = new Geom2d_Line(gp_Pnt2d(-10, 0), gp_Dir2d(1, 0));
    loop->Append(new Geom2d_TrimmedCurve(axis, 0, 20));
    std::unique_ptr<Region2dFeature> region = RgnSearch::BuildRegion(loop);
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(Kinds(*region), "AL");
    const auto* arc = static_cast<const Arc2dFeature*>(region->GetFeature(0));
    EXPECT_NEAR(arc->GetStartAngle(), 0.0, 1e-9);
    EXPECT_NEAR(arc->GetEndAngle(), 180.0, 1e-9);
    EXPECT_NEAR(SignedArea(*region), 50 * kPi, 1e-3);

    // A loop that ends on the ellipse it began on: the seam is joined into
    // the last member, and the line comes first.
    const Handle(Geom2d_Ellipse) ellipse =
        new Geom2d_Ellipse(gp_Elips2d(gp_Ax22d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 10, 5));
    loop = new TColGeom2d_HSequenceOfCurve();
    loop->Append(new Geom2d_TrimmedCurve(ellipse, 0, kPi / 2));
    const Handle(Geom2d_Line) down = new Geom2d_Line(gp_Pnt2d(0, 5), gp_Dir2d(0, -1));
    loop->Append(new Geom2d_TrimmedCurve(down, 0, 10));
    loop->Append(new Geom2d_TrimmedCurve(ellipse, 3 * kPi / 2, 2 * kPi));
    region = RgnSearch::BuildRegion(loop);
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(Kinds(*region), "Le");
    const auto* half = static_cast<const EllipseArc2dFeature*>(region->GetFeature(1));
    EXPECT_NEAR(half->GetStartAngle(), 270.0, 1e-9);
    EXPECT_NEAR(half->GetEndAngle(), 90.0, 1e-9);
    EXPECT_NEAR(SignedArea(*region), 25 * kPi, 1e-3);

    // A gap makes no region.
    loop = new TColGeom2d_HSequenceOfCurve();
    loop->Append(new Geom2d_TrimmedCurve(circle, 0, kPi / 3));
    loop->Append(new Geom2d_TrimmedCurve(axis, 0, 20));
    EXPECT_EQ(RgnSearch::BuildRegion(loop), nullptr);
    EXPECT_EQ(RgnSearch::BuildRegion(new TColGeom2d_HSequenceOfCurve()), nullptr);
}
