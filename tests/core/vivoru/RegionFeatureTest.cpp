/*
 * Checks a region built from boundary members: counting and indexing them, its box, deep copies,
 * transforms, and whether the members form one closed chain. The helpers build lines and a right
 * triangle, and the triangle goes through both ways of adding a member: handing over a unique_ptr,
 * or passing a pointer to an object the caller keeps. Each test builds its own regions, so the
 * tests do not depend on their order.
 */
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"

#include "core/tqge/TqGe.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<Line2dFeature> MakeLine(TqGePnt2d a, TqGePnt2d b) {
    auto line = std::make_unique<Line2dFeature>();
    line->SetPoint(a, b);
    return line;
}

Region2dFeature MakeTriangle() {
    Region2dFeature region;
    region.AddFeature(MakeLine({0, 0}, {4, 0}));
    region.AddFeature(MakeLine({4, 0}, {0, 3}));
    // This side lives on the stack and is gone when the function returns, so a region that kept
    // its address would be left with a dangling member.
    Line2dFeature closing;
    closing.SetPoint({0, 3}, {0, 0});
    region.AddFeature(&closing, 1);  // a copy: the caller keeps its own
    return region;
}

}  // namespace

TEST(RegionFeature, HoldsItsBoundaryAndAnswersAsACompound) {
    Region2dFeature region = MakeTriangle();
    EXPECT_EQ(region.GetFeatureType(), kFeatureRegion);
    EXPECT_EQ(region.IsCompound(), 1);
    ASSERT_EQ(region.GetFeatureCount(), 3);
    EXPECT_EQ(region.GetFeature(2)->GetFeatureType(), kFeatureLine);
    // With three members the valid indices are 0 to 2; one step past either end must throw rather
    // than return null.
    EXPECT_THROW((void)region.GetFeature(3), std::out_of_range);
    EXPECT_THROW((void)region.GetFeature(-1), std::out_of_range);

    EXPECT_EQ(region.IsDisplay(), 1);
    region.SetDisplay(5);
    EXPECT_EQ(region.IsDisplay(), 1) << "stored as 0 or 1";
    region.SetDisplay(0);
    EXPECT_EQ(region.IsDisplay(), 0);

    TqGeBndBox2d box;
    ASSERT_TRUE(region.GetBox(box));
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    EXPECT_EQ(xmax, 4.0);
    EXPECT_EQ(ymax, 3.0);
    // Without members there is no extent, which the return value reports.
    EXPECT_FALSE(Region2dFeature().GetBox(box));
}

TEST(RegionFeature, CopiesAreDeepAndTransformsAreAllOrNothing) {
    const Region2dFeature triangle = MakeTriangle();
    std::unique_ptr<Feature2dBase> copy = triangle.CopyObject();
    EXPECT_TRUE(copy->IsEqual(triangle));

    TqGeGTrsf2d move;
    move.SetTranslation(TqGeVec2d(10, 0));
    // The copy now spans x from 10 to 14. If the two regions shared members, the source's largest
    // x below would be 14 instead of 4.
    ASSERT_TRUE(copy->Transform(move));
    EXPECT_FALSE(copy->IsEqual(triangle));
    TqGeBndBox2d box;
    triangle.GetBox(box);
    EXPECT_EQ(box.GetMaxPoint().X(), 4.0) << "the source is untouched";

    // A map one member cannot take (the last side collapses) leaves the
    // whole region as it was.
    Region2dFeature mixed = MakeTriangle();
    const Region2dFeature before = mixed;
    TqGeGTrsf2d flatten;
    // Scaling y by 0 sends (0, 3) to (0, 0), so the last side has no length, while the second side
    // could still become (4, 0) to (0, 0). A region that changed its members one by one would keep
    // that flattened side and fail the comparison.
    flatten.SetScale(TqGePnt2d(), 1.0, 0.0);
    EXPECT_FALSE(mixed.Transform(flatten));
    EXPECT_TRUE(mixed.IsEqual(before));

    // A circle member takes an uneven scale as the ellipse it becomes.
    auto circle = std::make_unique<Circle2dFeature>();
    circle->SetRadius(1.0);
    Region2dFeature round;
    round.AddFeature(std::move(circle));
    TqGeGTrsf2d stretch;
    stretch.SetScale(TqGePnt2d(), 2.0, 1.0);
    ASSERT_TRUE(round.Transform(stretch));
    EXPECT_EQ(round.GetFeature(0)->GetFeatureType(), kFeatureEllipse);
}

TEST(RegionFeature, AValidConnectionIsOneClosedChain) {
    // Angles are in degrees: arc(0, 180) joins (2, 0) to (-2, 0).
    auto arc = [](double start, double end) {
        auto a = std::make_unique<Arc2dFeature>();
        a->SetCenterPoint({0, 0});
        a->SetRadius(2.0);
        a->SetAngle(start, end);
        return a;
    };
    auto reversedClosing = MakeLine({0, 0}, {0, 3});
    struct Case {
        const char* name;
        std::vector<std::unique_ptr<Feature2dBase>> members;
        int expected;
    };
    std::vector<Case> cases;
    // The members are unique_ptrs, so a Case can only be moved. The fold pushes them in argument
    // order, which is the order of the chain.
    auto add = [&cases](const char* name, int expected, auto... members) {
        Case c{name, {}, expected};
        (c.members.push_back(std::move(members)), ...);
        cases.push_back(std::move(c));
    };
    add("empty", 0);
    add("triangle", 1, MakeLine({0, 0}, {4, 0}), MakeLine({4, 0}, {0, 3}), MakeLine({0, 3}, {0, 0}));
    add("a member run backwards", 1, MakeLine({0, 0}, {4, 0}), MakeLine({4, 0}, {0, 3}),
        std::move(reversedClosing));
    // The last side stops at (0, 1), one unit short of the start.
    add("a gap", 0, MakeLine({0, 0}, {4, 0}), MakeLine({4, 0}, {0, 3}), MakeLine({0, 3}, {0, 1}));
    add("open chain", 0, MakeLine({0, 0}, {4, 0}), MakeLine({4, 0}, {0, 3}));
    add("one line", 0, MakeLine({0, 0}, {4, 0}));
    add("one circle", 1, std::make_unique<Circle2dFeature>(TqGePnt2d(0, 0), 1.0));
    add("a circle among lines", 0, MakeLine({0, 0}, {4, 0}), MakeLine({4, 0}, {0, 0}),
        std::make_unique<Circle2dFeature>(TqGePnt2d(0, 0), 1.0));
    add("two arcs closing a circle", 1, arc(0, 180), arc(180, 0));
    add("half a circle and its chord", 1, arc(0, 180), MakeLine({-2, 0}, {2, 0}));
    add("an infinite line", 0, std::make_unique<InfiniteLine2dFeature>());
    for (Case& c : cases) {
        Region2dFeature region;
        for (auto& member : c.members) {
            region.AddFeature(std::move(member));
        }
        EXPECT_EQ(region.IsValidConnection(), c.expected) << c.name;
    }
}
