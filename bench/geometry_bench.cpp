// Timings of the closed-form geometry the views and commands call in tight
// loops: picking in large polygons, segment crossings, curve intersections and
// box culling. Measured only; nothing here is asserted.

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeLineSeg2d.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kPolygonVertices = 10000;
// Inputs cycle through a fixed pool so the branch predictor cannot learn one case.
constexpr int kPoolSize = 1024;

// A seven-pointed star with radial noise, counter-clockwise: concave
// everywhere, so no edge can be skipped by convexity.
TqArrayOfGePnt2d NoisyStar() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.02, 0.02);
    TqArrayOfGePnt2d polygon;
    polygon.Reserve(kPolygonVertices);
    for (int i = 0; i < kPolygonVertices; ++i) {
        const double t = TqGe::kTwoPi * i / kPolygonVertices;
        const double r = 100.0 * (1.0 + 0.3 * std::sin(7.0 * t) + noise(random));
        polygon.Add(TqGePnt2d(r * std::cos(t), r * std::sin(t)));
    }
    return polygon;
}

void BM_PointInPolygon(benchmark::State& state) {
    const TqArrayOfGePnt2d polygon = NoisyStar();
    // Inside near the centre, or outside but within the polygon's box, so both
    // walk every edge.
    const TqGePnt2d point = state.range(0) == 0 ? TqGePnt2d(3.0, 2.0) : TqGePnt2d(120.0, 120.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TqGeometryTool::JudgePointInPolygon(polygon, point));
    }
    state.SetItemsProcessed(state.iterations() * kPolygonVertices);
    state.SetLabel(state.range(0) == 0 ? "inside, 10k vertices" : "outside, 10k vertices");
}
BENCHMARK(BM_PointInPolygon)->Arg(0)->Arg(1);

struct SegmentPair {
    TqGePnt2d a1, a2, b1, b2;
};

std::vector<SegmentPair> SegmentPool() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0.0, 10.0);
    std::vector<SegmentPair> pool(kPoolSize);
    for (SegmentPair& pair : pool) {
        pair = {{coordinate(random), coordinate(random)},
                {coordinate(random), coordinate(random)},
                {coordinate(random), coordinate(random)},
                {coordinate(random), coordinate(random)}};
    }
    return pool;
}

void BM_LineLineIntersection(benchmark::State& state) {
    const std::vector<SegmentPair> pool = SegmentPool();
    std::size_t i = 0;
    TqGePnt2d out;
    for (auto _ : state) {
        const SegmentPair& p = pool[i++ % pool.size()];
        benchmark::DoNotOptimize(
            TqGeometryTool::GetIntersectionPointOnLineLine(p.a1, p.a2, p.b1, p.b2, out));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineLineIntersection);

void BM_CircleLineIntersection(benchmark::State& state) {
    // Segments from a random point inside the circle's box to one outside it:
    // most cross the circle once or twice, some miss it.
    std::mt19937 random(13);
    std::uniform_real_distribution<double> near(-12.0, 12.0);
    std::uniform_real_distribution<double> far(-30.0, 30.0);
    const TqGeCircle2d circle(TqGePnt2d(0.0, 0.0), 10.0);
    std::vector<TqGeLineSeg2d> segments;
    segments.reserve(kPoolSize);
    for (int i = 0; i < kPoolSize; ++i) {
        segments.emplace_back(TqGePnt2d(near(random), near(random)),
                              TqGePnt2d(far(random), far(random)));
    }
    std::size_t i = 0;
    TqInterCurveCurve2d intersection;
    for (auto _ : state) {
        intersection.Init(circle, segments[i++ % segments.size()]);
        benchmark::DoNotOptimize(intersection.NbPoints());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CircleLineIntersection);

void BM_BoxOverlap(benchmark::State& state) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> corner(0.0, 100.0);
    std::uniform_real_distribution<double> size(0.0, 20.0);
    std::vector<TqGeBndBox2d> boxes;
    boxes.reserve(kPoolSize);
    for (int i = 0; i < kPoolSize; ++i) {
        const double x = corner(random);
        const double y = corner(random);
        TqGeBndBox2d box(x, y, x + size(random), y + size(random));
        box.SetGap(2e-7);
        boxes.push_back(box);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const TqGeBndBox2d& a = boxes[i % boxes.size()];
        const TqGeBndBox2d& b = boxes[(i * 7 + 3) % boxes.size()];
        ++i;
        benchmark::DoNotOptimize(TqGeometryTool::GetOverlapBox(a, b));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxOverlap);

}  // namespace
