/*
 * Builds ready-made hatch and dimension features with round, known measures, so that tests can
 * check results against plain numbers. Each function makes its objects from scratch and hands them
 * to the caller, sharing no state. The setters' return codes are checked with EXPECT, because the
 * ASSERT macros cannot be used in functions that return a value; a failed step is reported, and
 * building goes on.
 */
#pragma once

// Features the writer and reader tests both draw.

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/ParallelDimension2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace dxftest {

// A solid blue (colour 4) 10 x 10 square with a circular island of radius 2
// in its middle.
inline Hatch2dFeature SolidSquareWithIsland() {
    // The outline has five points: the first corner is repeated at the end to close it.
    Polyline2dFeature square;
    TqArrayOfGePnt2d corners;
    for (const TqGePnt2d& p : {TqGePnt2d(0, 0), TqGePnt2d(10, 0), TqGePnt2d(10, 10),
                               TqGePnt2d(0, 10), TqGePnt2d(0, 0)}) {
        corners.Add(p);
    }
    EXPECT_EQ(square.SetPointArray(corners), 1);
    Region2dFeature outer;
    // AddFeature is held to a result of at least 0, while the setters must return exactly 1.
    EXPECT_GE(outer.AddFeature(&square, 1), 0);
    Circle2dFeature hole({5, 5}, 2);
    Region2dFeature island;
    EXPECT_GE(island.AddFeature(&hole, 1), 0);
    Hatch2dFeature hatch;
    EXPECT_EQ(hatch.SetOuterRegion(outer), 1);
    EXPECT_EQ(hatch.AddInnerRegions(island), 1);
    EXPECT_EQ(hatch.SetHatchType(Hatch2dFeature::kHatchTypeSolid), 1);
    EXPECT_EQ(hatch.SetSolidColorNo(4), 1);
    return hatch;
}

// One dimension of each kind the writer keeps: linear 30, parallel 50,
// radius 10, diameter 24 (its text typed: "PIPE") and angular 90 degrees.
inline std::vector<std::unique_ptr<Feature2dBase>> DimensionOfEachKind() {
    // Held by base pointer, so one list can carry the different kinds; the caller owns them.
    std::vector<std::unique_ptr<Feature2dBase>> dimensions;
    auto linear = std::make_unique<LinearDimension2dFeature>();
    EXPECT_EQ(linear->SetGeometry({0, 0}, {30, 0}, 10, 90, 0), 1);
    dimensions.push_back(std::move(linear));
    auto parallel = std::make_unique<ParallelDimension2dFeature>();
    // The points span 30 by 40, so the distance is 50. The last angle is the direction of that
    // line, atan(40/30), and the one before it is perpendicular to it.
    EXPECT_EQ(parallel->SetGeometry({0, 0}, {30, 40}, 5, 90 + 53.13010235415598, 53.13010235415598),
              1);
    dimensions.push_back(std::move(parallel));
    auto radius = std::make_unique<RadiusDimension2dFeature>();
    EXPECT_EQ(radius->SetPoint({60, 10}, {50, 10}), 1);
    dimensions.push_back(std::move(radius));
    auto diameter = std::make_unique<DiameterDimension2dFeature>();
    // The points lie 24 apart, the full diameter, whereas the radius above spans 10.
    EXPECT_EQ(diameter->SetPoint({80, 0}, {80, 24}), 1);
    diameter->SetValueTextManualMode(1);
    diameter->SetValueText(QStringLiteral("PIPE"));
    dimensions.push_back(std::move(diameter));
    auto angular = std::make_unique<AngularDimension2dFeature>();
    // Seen from the centre 100, 0, the two points lie along x and along y, hence 90 degrees.
    EXPECT_EQ(angular->SetGeometry({100, 0}, 20, {110, 0}, {100, 10}), 1);
    dimensions.push_back(std::move(angular));
    return dimensions;
}

}  // namespace dxftest
