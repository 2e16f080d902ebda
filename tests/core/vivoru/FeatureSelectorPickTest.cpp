/*
 * Compares what a feature selector picks in a 2D view with answers worked out one feature at a
 * time in world coordinates. A seeded random document is built, Everything clones what the view
 * shows into world space and sorts it by display order, and Expected filters that list by layer
 * state, kind mask and a geometric test. The tests run the selector on the same document and
 * compare the lists, order included. Later tests cover limits on a selection, the view's own walk,
 * box picks and the border rule of rectangles. A selector keeps its modes between picks, so steps
 * must set or undo the modes they depend on.
 */
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/selection/SelectionFeatureFilter.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/view/Draw2dView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

// A paper with its own features and a part drawing shown through a rotated,
// mirrored, half-size layout; three layers: editable, display-only, hidden.
struct PickFixture {
    Draw2dDocument document;
    Draw2dView view;
    RecordId paper = kNoRecord;
    RecordId part = kNoRecord;
    RecordId layout = kNoRecord;
    std::vector<RecordId> layers;

    explicit PickFixture(unsigned seed) {
        layers.push_back(document.AddLayer(QStringLiteral("Edit")));
        layers.push_back(document.AddLayer(QStringLiteral("Show")));
        layers.push_back(document.AddLayer(QStringLiteral("Hidden")));
        document.SetCurrentLayerID(layers[0]);
        document.SetLayerState(layers[1], 1);
        document.SetLayerHide(layers[2], 1);
        paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        part = document.AddPartDrawingFeature(QStringLiteral("Part"));
        PartDrawingLayout shown;
        shown.SetPaperID(paper);
        shown.SetDrawingID(part);
        // Offset, mirroring, scale and rotation act together here, so a pick that mixed up local
        // and world coordinates would find different features, which a plain layout could hide.
        shown.SetOrigin(TqGePnt2d(200, 100));
        shown.SetScale(1, 2, 1, -1, 2);
        shown.SetAngle(35);
        layout = document.AddPartLayout(shown);

        std::mt19937 random(seed);
        std::uniform_real_distribution<double> coordinate(-150.0, 150.0);
        std::uniform_real_distribution<double> size(0.5, 30.0);
        for (int i = 0; i < 400; ++i) {
            // Every third turn goes to the part: i = 0, 3, ... 399 makes 134 of the 400, the other
            // 266 go to the paper. A turn is not always a feature, since the default case below
            // often adds none.
            const RecordId drawing = i % 3 == 0 ? part : paper;
            const RecordId layer = layers[random() % layers.size()];
            const double x = coordinate(random);
            const double y = coordinate(random);
            switch (random() % 6) {
                case 0:
                case 1: {
                    Line2dFeature line;
                    line.SetPoint(TqGePnt2d(x, y),
                                  TqGePnt2d(x + size(random), y + size(random) - 15));
                    line.SetLayerID(layer);
                    document.AddFeature(&line, drawing, 0);
                    break;
                }
                case 2: {
                    Circle2dFeature circle(TqGePnt2d(x, y), size(random));
                    circle.SetLayerID(layer);
                    document.AddFeature(&circle, drawing, 0);
                    break;
                }
                case 3: {
                    Arc2dFeature arc;
                    arc.SetCenterPoint(TqGePnt2d(x, y));
                    arc.SetRadius(size(random));
                    // fmod keeps the sign of its first argument, so whole turns are added first to
                    // keep both angles from 0 up to 360. With x = -100 the first angle is 260, and
                    // with y = 100 the second is fmod(820, 360) = 100.
                    arc.SetAngle(std::fmod(x + 360, 360), std::fmod(y + 720, 360));
                    arc.SetLayerID(layer);
                    document.AddFeature(&arc, drawing, 0);
                    break;
                }
                case 4: {
                    PointMarker2dFeature marker(TqGePnt2d(x, y));
                    marker.SetLayerID(layer);
                    document.AddFeature(&marker, drawing, 0);
                    break;
                }
                default: {
                    // Only i = 5, 30, ... 380 can add an infinite line, 16 at most, so these
                    // lines, which run across the whole drawing, do not swamp the results. Other
                    // turns that land here add nothing.
                    if (i % 25 == 5) {
                        InfiniteLine2dFeature line(TqGePnt2d(x, y), TqGeDir2d(1, 0.3));
                        line.SetLayerID(layer);
                        document.AddFeature(&line, drawing, 0);
                    }
                }
            }
        }
        view.SetDrawDocument(&document);
        view.SetDrawingFeature(document.ChangeDrawingFeature(paper));
    }
};

// Every live feature of what the view shows, moved into world coordinates,
// with its display-order key: the answer a pick must give, found without the
// index or local coordinates.
struct WorldFeature {
    std::unique_ptr<Feature2dBase> world;
    FeatureLayout object;
    // Compared from left to right: the layer's display order, then the index of the shown drawing,
    // then the feature's position in its drawing. So (1, 1, 9) comes before (2, 0, 5).
    std::tuple<int, int, int> order;
    bool editable;
    bool shown;
};

std::vector<WorldFeature> Everything(const PickFixture& f) {
    std::vector<WorldFeature> all;
    const std::vector<Draw2dView::ShownDrawing> shown = f.view.GetShownDrawings();
    for (std::size_t source = 0; source < shown.size(); ++source) {
        const RecordId drawingId = shown[source].drawing->GetDrawingID();
        for (RecordId id = f.document.GetNextFeatureRecordID(drawingId, -1, 0); id != kNoRecord;
             id = f.document.GetNextFeatureRecordID(drawingId, id, 0)) {
            // The conversion below changes the object it is given, so it works on a clone.
            // Converting the stored feature would move the very document the selector is about to
            // search.
            std::unique_ptr<Feature2dBase> copy = f.document.GetFeature(id)->Clone();
            if (shown[source].layout != nullptr) {
                EXPECT_TRUE(shown[source].layout->ConvertFeatureLocalToWorld(*copy));
            }
            // Read before the clone is moved away: a braced list is evaluated from left to right,
            // so copy is already empty when the later elements are built.
            const RecordId layer = copy->GetLayerID();
            all.push_back({std::move(copy),
                           FeatureLayout(id, shown[source].layoutId),
                           {f.document.GetLayerTable()->GetDisplayOrder(layer),
                            static_cast<int>(source), f.document.GetFeaturePosition(id)},
                           f.document.IsEditableLayerID(layer) != 0,
                           f.document.IsDisplayLayerID(layer) != 0});
        }
    }
    std::sort(all.begin(), all.end(),
              [](const WorldFeature& a, const WorldFeature& b) { return a.order < b.order; });
    return all;
}

// Keeps the entries that layer state, kind mask and test all accept, in the order of the given
// list, so a sorted list gives a sorted answer. Display state 0 asks for editable layers, any
// other value for shown ones.
std::vector<FeatureLayout> Expected(const std::vector<WorldFeature>& all, int displayState,
                                    std::uint32_t mask,
                                    const std::function<bool(const Feature2dBase&)>& test) {
    std::vector<FeatureLayout> expected;
    for (const WorldFeature& feature : all) {
        if (!(displayState == 0 ? feature.editable : feature.shown)) {
            continue;
        }
        if (mask != 0xFFFFFFFFu &&
            SelectionFeatureFilter::FilterFeature(feature.world->GetFeatureType(), mask) == 0) {
            continue;
        }
        if (test(*feature.world)) {
            expected.push_back(feature.object);
        }
    }
    return expected;
}

}  // namespace

TEST(FeatureSelectorPickTest, PicksThroughLayoutsMatchABruteForceTestInWorldCoordinates) {
    // Each seed builds one document and runs 40 rounds of ten picks on it: one by point, four by
    // polygon, four by rectangle and one by line. The world list is worked out once per seed, so
    // picking must leave the document as it is.
    for (const unsigned seed : {1u, 2u, 3u}) {
        PickFixture f(seed);
        const std::vector<WorldFeature> all = Everything(f);
        std::mt19937 random(seed * 97);
        std::uniform_real_distribution<double> coordinate(-150.0, 350.0);
        std::uniform_real_distribution<double> size(5.0, 120.0);
        FeatureSelector selector(&f.document);
        for (int round = 0; round < 40; ++round) {
            // The display state alternates, and every fifth round narrows the kinds to lines and
            // circles. As 5 is odd, the narrowed rounds meet both states: round 0 has state 0,
            // round 5 has state 1.
            const int displayState = round % 2;
            const std::uint32_t mask =
                round % 5 == 0 ? KindBit(kFeatureLine) | KindBit(kFeatureCircle) : 0xFFFFFFFFu;
            selector.SetDisplayStateSelectable(displayState);
            selector.SetFeatureFilter(mask);

            // Point: every feature within the aperture, topmost first.
            const TqGePnt2d point(coordinate(random), coordinate(random) - 100);
            const double aperture = size(random) / 10.0;
            selector.SetSelectBoundary(FeatureSelector::kSelectBoundaryExact);
            std::vector<FeatureLayout> expected =
                Expected(all, displayState, mask, [&](const Feature2dBase& feature) {
                    return feature.HitTest(point, aperture) >= 0.0;
                });
            // Expected lists features from bottom to top, while a point pick puts the topmost
            // first. The area and line picks below keep display order and are compared without
            // reversing.
            std::reverse(expected.begin(), expected.end());
            selector.PickByPoint(f.view, point, aperture);
            std::vector<FeatureLayout> picked;
            // The vector is reused for every pick of the round and is not cleared here, so the
            // comparisons rely on this call replacing its contents and on each pick replacing the
            // selection before it.
            selector.GetAllSelectedObjects(picked);
            ASSERT_EQ(picked, expected) << "point pick, seed " << seed << " round " << round;

            // Rectangle and polygon, every part and side mode.
            const double x = coordinate(random);
            const double y = coordinate(random) - 100;
            const double w = size(random);
            // For w = 12 at the origin the corners are (0, 0), (12, 3), (6, 12) and (-4, 6): a
            // convex shape with no side parallel to an axis, so a bounding box alone cannot settle
            // what lies inside.
            const TqArrayOfGePnt2d area{
                {x, y}, {x + w, y + w / 4}, {x + w / 2, y + w}, {x - w / 3, y + w / 2}};
            for (const int part : {kSelectPartInside, kSelectPartCrossing}) {
                for (const int side : {kSelectSideInside, kSelectSideOutside}) {
                    selector.SetSelectPart(part);
                    selector.SetSelectSide(side);
                    // The static PickByPolygon sorts a single feature: 0 inside, 1 crossing, 2
                    // outside. A crossing feature counts only in crossing mode, the others only on
                    // the chosen side. Crossing with outside therefore accepts 1 and 2, while
                    // inside with inside accepts just 0.
                    const auto matches = [&](const Feature2dBase& feature) {
                        const int match = FeatureSelector::PickByPolygon(feature, area);
                        return match == 1 ? part == kSelectPartCrossing
                                          : match == (side == kSelectSideOutside ? 2 : 0);
                    };
                    // The expected list takes the selector's own decision for a single feature in
                    // world coordinates, so what is compared here is the search around it:
                    // layouts, layer states, kind mask and order.
                    selector.PickByPolygon(f.view, area);
                    selector.GetAllSelectedObjects(picked);
                    ASSERT_EQ(picked, Expected(all, displayState, mask, matches))
                        << "polygon pick, part " << part << " side " << side << ", seed " << seed;
                }
            }

            // An axis-parallel rectangle, as marquees draw it, decided by the
            // features' boxes where they tell: the same as the exact test.
            const TqArrayOfGePnt2d rectangle{
                {x, y}, {x + w, y}, {x + w, y + w / 2}, {x, y + w / 2}};
            for (const int part : {kSelectPartInside, kSelectPartCrossing}) {
                for (const int side : {kSelectSideInside, kSelectSideOutside}) {
                    selector.SetSelectPart(part);
                    selector.SetSelectSide(side);
                    const auto matches = [&](const Feature2dBase& feature) {
                        const int match = FeatureSelector::PickByPolygon(feature, rectangle);
                        return match == 1 ? part == kSelectPartCrossing
                                          : match == (side == kSelectSideOutside ? 2 : 0);
                    };
                    // The corners are given upper right first, so the result must not depend on
                    // the direction in which the rectangle is drawn.
                    selector.PickByRectangle(f.view, TqGePnt2d(x + w, y + w / 2), TqGePnt2d(x, y));
                    selector.GetAllSelectedObjects(picked);
                    ASSERT_EQ(picked, Expected(all, displayState, mask, matches))
                        << "rectangle pick, part " << part << " side " << side << ", seed " << seed;
                }
            }

            // Line: what it crosses.
            const TqGePnt2d end(x + w, y - w / 2);
            // The loops above leave the selector in crossing and outside mode. A line pick must
            // ignore both, as the expected list takes no account of them.
            selector.PickByLine(f.view, TqGePnt2d(x, y), end);
            selector.GetAllSelectedObjects(picked);
            // What the segment meets, in world coordinates.
            const TqGeLineSeg2d segment(TqGePnt2d(x, y), end);
            // A marker is a point with no curve to intersect, so it is measured against the same
            // segment as a two-point polyline, with a tolerance of 1e-7.
            Polyline2dFeature chain;
            chain.SetPointArray({TqGePnt2d(x, y), end});
            ASSERT_EQ(
                picked,
                Expected(
                    all, displayState, mask,
                    [&](const Feature2dBase& feature) {
                        if (feature.GetFeatureType() == kFeaturePointMarker) {
                            return chain.HitTest(
                                       static_cast<const PointMarker2dFeature&>(feature).GetPoint(),
                                       1e-7) >= 0.0;
                        }
                        const auto curve = ConvertFeatureToGeom2d::Convert(&feature);
                        return TqInterCurveCurve2d(*curve, segment).NbPoints() > 0;
                    }))
                << "line pick, seed " << seed << " round " << round;
        }
    }
}

TEST(FeatureSelectorPickTest, TheSelectionFilterSourceListAndMaximumCountApply) {
    PickFixture f(9);
    FeatureSelector selector(&f.document);
    selector.SetDisplayStateSelectable(1);
    selector.PickByRectangle(f.view, TqGePnt2d(-1e4, -1e4), TqGePnt2d(1e4, 1e4));
    const int all = selector.GetSelectedCount();
    ASSERT_GT(all, 10);

    SelectionFilter filter;
    filter.SetSelectionFilterMode(1);
    SelectionFeatureFilter kinds;
    kinds.SetFeatureFilter(KindBit(kFeatureCircle));
    filter.SetFeatureFilter(kinds);
    selector.SetSelectionFilter(&filter);
    selector.PickByRectangle(f.view, TqGePnt2d(-1e4, -1e4), TqGePnt2d(1e4, 1e4));
    ASSERT_GT(selector.GetSelectedCount(), 0);
    for (const FeatureLayout& object : selector.GetAllSelectedObjects()) {
        EXPECT_EQ(f.document.GetFeatureType(object.GetRecordID()), kFeatureCircle);
    }
    // Removing the filter does not pick again: the selection still holds the circles of the last
    // pick, and the source list below is copied from it.
    selector.SetSelectionFilter(nullptr);

    const std::vector<FeatureLayout> source{selector.GetAllSelectedObjects().begin(),
                                            selector.GetAllSelectedObjects().begin() + 2};
    selector.SetSourceRecordList(source);
    selector.PickByRectangle(f.view, TqGePnt2d(-1e4, -1e4), TqGePnt2d(1e4, 1e4));
    EXPECT_EQ(selector.GetSelectedCount(), 2);
    // An empty source list lifts the restriction. Reaching 3 shows this, as the list of two would
    // have stopped the count at 2, and the new maximum then keeps it from going higher.
    selector.SetSourceRecordList({});
    selector.SetMaxSelectCount(3);
    selector.PickByRectangle(f.view, TqGePnt2d(-1e4, -1e4), TqGePnt2d(1e4, 1e4));
    EXPECT_EQ(selector.GetSelectedCount(), 3);

    // A part-drawing view sees only that drawing, with local = world.
    Draw2dView partView;
    partView.SetDrawDocument(&f.document);
    partView.SetDrawingFeature(f.document.ChangeDrawingFeature(f.part));
    // The limit of 3 stays with the selector when the view changes, so it is raised to the largest
    // 32-bit int before this pick.
    selector.SetMaxSelectCount(2147483647);
    selector.PickByRectangle(partView, TqGePnt2d(-1e4, -1e4), TqGePnt2d(1e4, 1e4));
    ASSERT_GT(selector.GetSelectedCount(), 0);
    for (const FeatureLayout& object : selector.GetAllSelectedObjects()) {
        EXPECT_EQ(object.GetLayoutID(), kNoRecord);
        EXPECT_EQ(f.document.GetFeatureDrawingID(object.GetRecordID()), f.part);
    }
}

TEST(FeatureSelectorPickTest, TheViewWalksWhatTheUserCanSelectInDisplayOrder) {
    PickFixture f(4);
    const std::vector<WorldFeature> all = Everything(f);
    for (const int displayState : {0, 1}) {
        std::vector<FeatureLayout> walked;
        RecordId layoutId = kNoRecord;
        // The position of the walk is the pair of layoutId and id. The call moves both on, so
        // features of the paper and of the part can alternate layer by layer, and the pair goes
        // back in as it came out.
        for (RecordId id = f.view.GetNextSelectableFeatureRecordID(layoutId, -1, displayState);
             id != kNoRecord;
             id = f.view.GetNextSelectableFeatureRecordID(layoutId, id, displayState)) {
            walked.emplace_back(id, layoutId);
        }
        EXPECT_EQ(walked, Expected(all, displayState, 0xFFFFFFFFu,
                                   [](const Feature2dBase&) { return true; }))
            << displayState;
    }
    // Features come into world coordinates through their layout, as the
    // layout itself maps them.
    const PartDrawingLayout* layout = f.view.GetPartLayoutByID(f.layout);
    ASSERT_NE(layout, nullptr);
    const RecordId onPart = f.document.GetNextFeatureRecordID(f.part, -1, 0);
    const Feature2dBase* local = f.document.GetFeature(onPart);
    const std::unique_ptr<Feature2dBase> world = f.view.ConvertFeatureLocalToWorld(
        f.document.ChangeDrawingFeature(f.part), layout, *local, 0);
    ASSERT_NE(world, nullptr);
    std::unique_ptr<Feature2dBase> expected = local->Clone();
    ASSERT_TRUE(layout->ConvertFeatureLocalToWorld(*expected));
    EXPECT_TRUE(world->IsEqual(*expected, 1e-9));
    // Going back adds a second conversion to the first, so the rounding of both adds up, and the
    // tolerance is 1e-7 where one conversion is held to 1e-9.
    const std::unique_ptr<Feature2dBase> back = f.view.ConvertFeatureWorldToLocal(
        f.document.ChangeDrawingFeature(f.part), layout, *world, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(*local, 1e-7));
}

TEST(FeatureSelectorPickTest, ABoxPickFindsEveryFeatureNearTheBoxInDisplayOrder) {
    PickFixture f(5);
    const std::vector<WorldFeature> all = Everything(f);
    const TqGeBndBox2d area(-20, -10, 15, 25);
    // These features must be found: those whose world box is not apart from the area, which is how
    // an overlap result of 1 is read, and those that give no box and so cannot be ruled out.
    const std::vector<FeatureLayout> exact =
        Expected(all, 1, 0xFFFFFFFFu, [&area](const Feature2dBase& world) {
            TqGeBndBox2d box;
            return !world.GetBox(box) || TqGeometryTool::GetOverlapBox(box, area) != 1;
        });
    FeatureSelector selector(&f.document);
    selector.SetDisplayStateSelectable(1);
    selector.PickByBox(f.view, area);
    const std::vector<FeatureLayout>& picked = selector.GetAllSelectedObjects();
    // PickByBox may return more than the exact list, so the order is checked against the picked
    // objects themselves, taken again from the sorted world list. An object returned twice or
    // unknown to that list would also show, because the two lengths would differ.
    std::vector<FeatureLayout> inOrder;
    for (const WorldFeature& feature : all) {
        if (std::find(picked.begin(), picked.end(), feature.object) != picked.end()) {
            inOrder.push_back(feature.object);
        }
    }
    EXPECT_EQ(picked, inOrder) << "display order";
    for (const FeatureLayout& object : exact) {
        EXPECT_NE(std::find(picked.begin(), picked.end(), object), picked.end())
            << object.GetRecordID();
    }
    EXPECT_LT(picked.size(), all.size()) << "the index, not a pass over everything";
    // picked refers to the selector's own list, so this further pick has to come after all the
    // checks on it.
    EXPECT_EQ(selector.PickByBox(f.view, TqGeBndBox2d()), 0) << "a void box finds nothing";
}

TEST(FeatureSelectorPickTest, ARectangleTakesWhatTouchesItsBorderOnlyAsCrossing) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("L"));
    document.SetCurrentLayerID(layer);
    const auto add = [&](const TqGePnt2d& start, const TqGePnt2d& end) {
        Line2dFeature line;
        line.SetPoint(start, end);
        line.SetLayerID(layer);
        return document.AddFeature(&line);
    };
    // Against the rectangle from (0, 0) to (10, 10), the first line stays within, the second ends
    // on the side x = 10, the third runs on to x = 15 and the fourth starts beyond it at x = 11.
    const RecordId inside = add(TqGePnt2d(1, 1), TqGePnt2d(9, 9));
    const RecordId touching = add(TqGePnt2d(1, 1), TqGePnt2d(10, 5));
    const RecordId across = add(TqGePnt2d(5, 5), TqGePnt2d(15, 5));
    const RecordId beyond = add(TqGePnt2d(11, 0), TqGePnt2d(20, 0));
    Draw2dView view;
    view.SetDrawDocument(&document);
    view.SetDrawingFeature(document.GetActiveDrawingFeature());
    FeatureSelector selector(&document);
    const auto picked = [&](int part, int side) {
        selector.SetSelectPart(part);
        selector.SetSelectSide(side);
        selector.PickByRectangle(view, TqGePnt2d(0, 0), TqGePnt2d(10, 10));
        std::vector<RecordId> ids;
        for (const FeatureLayout& object : selector.GetAllSelectedObjects()) {
            ids.push_back(object.GetRecordID());
        }
        return ids;
    };
    // The line ending at (10, 5) is missing here and from the outside pick as well: touching the
    // border makes it neither inside nor outside, so it appears only among the crossing ones.
    EXPECT_EQ(picked(kSelectPartInside, kSelectSideInside), std::vector<RecordId>{inside});
    EXPECT_EQ(picked(kSelectPartCrossing, kSelectSideInside),
              (std::vector<RecordId>{inside, touching, across}));
    EXPECT_EQ(picked(kSelectPartInside, kSelectSideOutside), std::vector<RecordId>{beyond});
}
