/*
 * Checks the small value types that the curves are built from: points, vectors, directions,
 * transforms, boxes and point arrays, along with the rule for which numbers a model may hold. Each
 * test works on local values and shares no state with the others. Many cases sit just on either
 * side of a limit, so that changing a tolerance, an inclusive comparison or an angle range makes
 * one of them fail. Misuse such as a bad index, a null direction or a singular inverse is expected
 * to throw std::out_of_range.
 */
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "tests/support/OutsideModelNumbers.h"
#include "tests/support/PointChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using TqGe::kPi;

using testsupport::ExpectPoint;

}  // namespace

TEST(TqGePoint, EqualityUsesTheCallersToleranceInclusively) {
    const TqGePnt2d p(1.0, 2.0);
    EXPECT_TRUE(p.IsEqual(TqGePnt2d(1.0, 2.0 + 0.9e-7), 1e-7));
    EXPECT_FALSE(p.IsEqual(TqGePnt2d(1.0, 2.0 + 1.1e-7), 1e-7));
    // The distance is exactly 0.5 and has no rounding error, so this case tests that the limit
    // itself counts as equal.
    EXPECT_TRUE(p.IsEqual(TqGePnt2d(1.0, 2.5), 0.5));
    EXPECT_EQ(TqGePnt2d(), TqGePnt2d::kOrigin);
}

TEST(TqGePoint, MovesRotatesAndMeasures) {
    TqGePnt2d p(3.0, 4.0);
    EXPECT_DOUBLE_EQ(p.Distance(TqGePnt2d()), 5.0);
    ExpectPoint(p.CenterPoint(TqGePnt2d(-3.0, 0.0)), 0.0, 2.0);

    p.Translate(TqGeVec2d(1.0, -1.0));
    ExpectPoint(p, 4.0, 3.0);
    // Moves by the difference of the two points, here (1, 2), wherever they lie.
    p.Translate(TqGePnt2d(10.0, 10.0), TqGePnt2d(11.0, 12.0));
    ExpectPoint(p, 5.0, 5.0);

    // The offset from the centre is (1, 0). A quarter turn makes it (0, 1), giving (1, 2); scaling
    // it by 3 in the next check makes it (3, 0), giving (4, 1).
    ExpectPoint(TqGePnt2d(2.0, 1.0).Rotated(TqGePnt2d(1.0, 1.0), kPi / 2), 1.0, 2.0);
    ExpectPoint(TqGePnt2d(2.0, 1.0).Scaled(TqGePnt2d(1.0, 1.0), 3.0), 4.0, 1.0);
    TqGePnt2d m(2.0, 0.0);
    // Reflecting in the line y = x swaps the two coordinates.
    m.Mirror(TqGePnt2d(0.0, 0.0), TqGeDir2d(1.0, 1.0));
    ExpectPoint(m, 0.0, 2.0);

    // This angle runs from 0 up to 2π, so straight down is 1.5π and not -π/2. A coincident point
    // has no direction and gives 0 instead of throwing.
    const struct {
        TqGePnt2d to;
        double angle;
    } angles[] = {
        {{1, 0}, 0.0}, {{0, 1}, kPi / 2}, {{-1, 0}, kPi}, {{0, -1}, 1.5 * kPi}, {{0, 0}, 0.0}};
    for (const auto& a : angles) {
        EXPECT_NEAR(TqGePnt2d().AngleX(a.to), a.angle, 1e-15);
    }
}

// Unlike AngleX of a point, the angle between vectors is signed: positive when the turn is
// counter-clockwise, with π included and -π left out.
TEST(TqGeVector, SignedAngleIsInMinusPiToPi) {
    const TqGeVec2d x(1.0, 0.0);
    EXPECT_NEAR(x.Angle(TqGeVec2d(0.0, 2.0)), kPi / 2, 1e-15);
    EXPECT_NEAR(x.Angle(TqGeVec2d(0.0, -2.0)), -kPi / 2, 1e-15);
    EXPECT_DOUBLE_EQ(x.Angle(TqGeVec2d(-1.0, 0.0)), kPi);
    // The usual atan2 returns -π for a y of -0.0 with a negative x, so the same direction could
    // otherwise give two different answers.
    EXPECT_DOUBLE_EQ(x.Angle(TqGeVec2d(-1.0, -0.0)), kPi) << "-π is folded to π";
    EXPECT_THROW((void)x.Angle(TqGeVec2d()), std::out_of_range);
    EXPECT_THROW(TqGeVec2d().Normalized(), std::out_of_range);

    TqGeVec2d v(2.0, 0.0);
    v.Rotate(kPi / 2);
    EXPECT_NEAR(v.X(), 0.0, 1e-15);
    EXPECT_NEAR(v.Y(), 2.0, 1e-15);
    // Parallel covers both senses, so (0, 2) and (0, -5) are parallel as well as opposite.
    EXPECT_TRUE(v.IsParallel(TqGeVec2d(0.0, -5.0), 1e-12));
    EXPECT_TRUE(v.IsOpposite(TqGeVec2d(0.0, -5.0), 1e-12));
    EXPECT_FALSE(v.IsOpposite(TqGeVec2d(0.0, 5.0), 1e-12));
    EXPECT_TRUE(v.IsNormal(TqGeVec2d(3.0, 0.0), 1e-12));
    // The yes-or-no questions answer false for a null vector, whereas Angle and Normalized throw.
    EXPECT_FALSE(v.IsParallel(TqGeVec2d(), 1e-12)) << "a null vector has no direction";
    EXPECT_DOUBLE_EQ(TqGeVec2d(TqGePnt2d(1, 1), TqGePnt2d(4, 5)).Magnitude(), 5.0);
}

TEST(TqGeDirection, IsUnitAndRefusesNullVectors) {
    const TqGeDir2d d(3.0, 4.0);
    EXPECT_DOUBLE_EQ(d.X(), 0.6);
    EXPECT_DOUBLE_EQ(d.Y(), 0.8);
    EXPECT_NEAR(TqGeDir2d::DX2d().Angle(TqGeDir2d::DY2d()), kPi / 2, 1e-15);
    EXPECT_THROW(TqGeDir2d(0.0, 0.0), std::out_of_range);
    // This length is refused and 1e-11 below is accepted, so the smallest usable length lies
    // between the two.
    EXPECT_THROW(TqGeDir2d(1e-13, 0.0), std::out_of_range);
    EXPECT_NO_THROW(TqGeDir2d(1e-11, 0.0));
    // The braces matter. With round brackets this would be read as the declaration of a function
    // called TqGeVec2d, and no constructor would run.
    EXPECT_THROW(TqGeDir2d{TqGeVec2d()}, std::out_of_range);

    const TqGeDir2d x;
    EXPECT_NEAR(x.Angle(TqGeDir2d(-1.0, 1.0)), 0.75 * kPi, 1e-15);
    EXPECT_NEAR(x.Angle(TqGeDir2d(-1.0, -1.0)), -0.75 * kPi, 1e-15);
    // The tolerance is an angle in radians: a deviation of 1e-13 is within 1e-12, and one of 1e-11
    // is not.
    EXPECT_TRUE(x.IsEqual(TqGeDir2d::FromAngle(1e-13), 1e-12));
    EXPECT_FALSE(x.IsEqual(TqGeDir2d::FromAngle(1e-11), 1e-12));
    EXPECT_TRUE(x.IsOpposite(TqGeDir2d::FromAngle(kPi + 1e-13), 1e-12));
    // Measured from the x axis the result is in 0 to 2π, so -π/2 comes back as 1.5π, unlike the
    // signed Angle above.
    EXPECT_NEAR(TqGeDir2d::FromAngle(-kPi / 2).AngleFromXAxis(), 1.5 * kPi, 1e-15);
}

TEST(TqGeDirection, UnitCoordinatesAreKeptBitForBit) {
    // Not a fixed point of normalising: the last bit would move.
    const double dx = std::nextafter(std::sqrt(0.5), 1.0);
    const double dy = std::sqrt(0.5);
    const TqGeDir2d kept = TqGeDir2d::FromUnitCoord(dx, dy);
    EXPECT_EQ(kept.X(), dx);
    EXPECT_EQ(kept.Y(), dy);
    // The squares add up to 0.85, so this is not a unit vector. It is refused, not quietly
    // normalised.
    EXPECT_THROW(TqGeDir2d::FromUnitCoord(0.6, 0.7), std::out_of_range);
    EXPECT_THROW(TqGeDir2d::FromUnitCoord(std::nan(""), 1.0), std::out_of_range);
}

// Sends a point through a transform and its inverse, for single transforms and for products, and
// fixes the order in which products apply.
TEST(TqGeTransform, ComposesAndInvertsBackToTheStart) {
    TqGeGTrsf2d rotate;
    rotate.SetRotation(TqGePnt2d(1.0, 2.0), 0.7);
    TqGeGTrsf2d scale;
    // Separate factors for x and y, which makes this more general than a uniform scale.
    scale.SetScale(TqGePnt2d(-3.0, 5.0), 2.5, 0.4);
    TqGeGTrsf2d mirror;
    mirror.SetMirror(TqGePnt2d(0.0, 1.0), TqGeDir2d(1.0, 2.0));
    TqGeGTrsf2d move;
    move.SetTranslation(TqGePnt2d(0, 0), TqGePnt2d(10, -4));

    for (const TqGeGTrsf2d& t : {rotate, scale, mirror, move, rotate.Multiplied(scale),
                                 mirror.Multiplied(move).Multiplied(rotate)}) {
        const TqGePnt2d p(7.25, -3.5);
        const TqGePnt2d back = t.Inverted().Transform(t.Transform(p));
        ExpectPoint(back, p.X(), p.Y(), 1e-12);
    }
    EXPECT_TRUE(mirror.IsNegative());
    EXPECT_FALSE(rotate.IsNegative());

    // Multiplied(other): other first, then this.
    const TqGePnt2d p(1.0, 0.0);
    // A rotation and a translation do not commute, so the swapped order would give a different
    // point and fail here.
    ExpectPoint(rotate.Multiplied(move).Transform(p), rotate.Transform(move.Transform(p)).X(),
                rotate.Transform(move.Transform(p)).Y());

    TqGeGTrsf2d flat;
    // A y factor of 0 flattens the plane onto a line, which cannot be undone.
    flat.SetScale(TqGePnt2d(), 1.0, 0.0);
    EXPECT_THROW(flat.Inverted(), std::out_of_range);
    TqGeGTrsf2d tiny;
    // The determinant is only 1e-12, so singularity cannot be judged by comparing it with a fixed
    // limit larger than that.
    tiny.SetScale(TqGePnt2d(), 1e-6);
    EXPECT_NO_THROW(tiny.Inverted()) << "a small scale is not singular";
    // Rows and columns count from 1, and there are two rows. The translation is in column 3, as
    // the next check shows.
    EXPECT_THROW((void)rotate.Value(3, 1), std::out_of_range);
    EXPECT_DOUBLE_EQ(move.Value(1, 3), 10.0);
}

TEST(TqGeBox, VoidBoxHoldsNothingAndGrowsFromPoints) {
    TqGeBndBox2d box;
    double xmin, ymin, xmax, ymax;
    EXPECT_TRUE(box.IsVoid());
    // Returns false but still writes the limits, with the minimum above the maximum. The check on
    // the next line depends on that, as the variables have no initial values.
    EXPECT_FALSE(box.Get(xmin, ymin, xmax, ymax));
    EXPECT_GT(xmin, xmax);
    EXPECT_TRUE(box.IsOut(TqGePnt2d()));
    EXPECT_TRUE(box.IsOut(TqGeBndBox2d(-1, -1, 1, 1)));

    // A single point gives a box of no size, which is not the same as a void one.
    box.Set(TqGePnt2d(1.0, 2.0));
    EXPECT_FALSE(box.IsVoid());
    EXPECT_FALSE(box.IsOut(TqGePnt2d(1.0, 2.0)));
    // Joins the range 3 to 5 by 0 to 4 with the point (1, 2), giving 1 to 5 by 0 to 4.
    box.Update(5.0, 0.0, 3.0, 4.0);  // extents in any order
    ASSERT_TRUE(box.Get(xmin, ymin, xmax, ymax));
    EXPECT_EQ(xmin, 1.0);
    EXPECT_EQ(ymin, 0.0);
    EXPECT_EQ(xmax, 5.0);
    EXPECT_EQ(ymax, 4.0);

    box.Enlarge(0.5);
    // The larger gap wins and gaps are not added, so xmin is 1 - 0.5 = 0.5. Adding them would give
    // 0.25.
    box.Enlarge(0.25);  // a smaller gap does not shrink it
    box.Get(xmin, ymin, xmax, ymax);
    EXPECT_EQ(xmin, 0.5);
    EXPECT_EQ(ymax, 4.5);
    EXPECT_FALSE(box.IsOut(TqGePnt2d(5.5, 4.5)));
    EXPECT_TRUE(box.IsOut(TqGePnt2d(5.51, 0.0)));
    EXPECT_FALSE(box.IsOut(TqGeBndBox2d(5.5, 4.5, 9, 9))) << "touching is not out";

    box.SetVoid();
    EXPECT_TRUE(box.IsVoid());
    // The gap goes back to zero as well, so a box used again does not start out enlarged.
    EXPECT_EQ(box.GetGap(), 0.0);
}

TEST(TqGePointArray, IndexedAccessIsChecked) {
    TqArrayOfGePnt2d points;
    EXPECT_THROW((void)points.Last(), std::out_of_range);
    EXPECT_EQ(points.Add(TqGePnt2d(1, 1)), 0);
    points.Add(TqGePnt2d(2, 2));
    EXPECT_EQ(points.Length(), 2);
    EXPECT_EQ(points.Size(), 2);
    EXPECT_EQ(points.Last(), TqGePnt2d(2, 2));
    // Returns a reference to the stored point, so the change is visible in the array.
    points.ChangeAt(0).SetX(5);
    EXPECT_EQ(points[0], TqGePnt2d(5, 1));
    // With two points stored, 2 is the first index past the end. The failed calls must leave the
    // array as it was, since the lines below still count on two points.
    for (const int bad : {-1, 2, 100}) {
        EXPECT_THROW((void)points.GetAt(bad), std::out_of_range);
        EXPECT_THROW((void)points.ChangeAt(bad), std::out_of_range);
        EXPECT_THROW(points.Remove(bad), std::out_of_range);
    }
    points.Remove(0);
    EXPECT_EQ(points.Length(), 1);
    TqArrayOfGePnt2d copy = points;
    points.Clear();
    EXPECT_EQ(copy.Length(), 1);
    EXPECT_TRUE(points.IsEmpty());
}

TEST(TqGePointArray, CompressMergesConsecutiveNearPoints) {
    const struct {
        TqArrayOfGePnt2d in;
        // With 1, a last point that lies within the tolerance of the first is dropped as well. In
        // the fifth case (0, 1e-8) goes because it is closer than 1e-7 to (0, 0). A single
        // remaining point is never removed, so three equal points leave one.
        int closed;
        TqArrayOfGePnt2d out;
    } cases[] = {
        {{}, 0, {}},
        {{{0, 0}}, 1, {{0, 0}}},
        {{{0, 0}, {0, 5e-8}, {1, 0}, {1, 0}, {1, 1}}, 0, {{0, 0}, {1, 0}, {1, 1}}},
        // A closed chain keeps its closing point unless asked to drop it.
        {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1e-8}}, 1, {{0, 0}, {1, 0}, {1, 1}}},
        // Points apart by more than the tolerance stay, even when close.
        {{{0, 0}, {0, 2e-7}}, 0, {{0, 0}, {0, 2e-7}}},
        {{{0, 0}, {0, 0}, {0, 0}}, 1, {{0, 0}}},
    };
    for (const auto& c : cases) {
        TqArrayOfGePnt2d points = c.in;
        // Works in place, so it runs on a copy and the message below can still report the length
        // of the input.
        points.Compress(1e-7, c.closed);
        EXPECT_EQ(points, c.out) << "input of " << c.in.Length() << " points, closed " << c.closed;
    }
}

TEST(TqGeModelNumber, OnlyFiniteNormalNumbersWithinTheExtentEnterTheModel) {
    for (const auto& bad : testsupport::kOutsideModelNumbers) {
        EXPECT_FALSE(TqGe::IsModelNumber(bad.value)) << bad.name;
    }
    // The nearest double above the limit. Together with the limit itself in the list below, it
    // shows that the range includes its ends.
    const double justOutside = std::nextafter(TqGe::kModelExtent, 2.0 * TqGe::kModelExtent);
    EXPECT_FALSE(TqGe::IsModelNumber(justOutside));
    EXPECT_FALSE(TqGe::IsModelNumber(-justOutside));
    // Zero of either sign is accepted, although it does not count as a normal number in
    // floating-point terms. The value from min() is the smallest normal double.
    for (const double good : {0.0, -0.0, TqGe::kModelExtent, -TqGe::kModelExtent,
                              std::numeric_limits<double>::min(), 1e-300, -12.5}) {
        EXPECT_TRUE(TqGe::IsModelNumber(good)) << good;
    }
}
