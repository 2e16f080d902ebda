/*
 * Feeds small DXF texts to DxfReader and checks the hatches that come out by type, region counts,
 * and probe points inside and outside. The texts are "code value" pairs separated by bars:
 * SquareLoop writes the groups of one boundary, Hatch wraps fill and loops into an entity, and the
 * dxftest helpers make a file of it. Read and Hatches fill the fixture's own document, while tests
 * that run through several cases give each a fresh Draw2dDocument, so that one case's features
 * cannot be counted in the next. Wide polylines, blocks, a round trip through DxfWriter and a file
 * made by ezdxf go the same way.
 */
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/converters/dxf/DxfWriter.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/UserDefinedHatchFormat.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"

#include "DxfTestFeatures.h"
#include "DxfTestFiles.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace {

using dxftest::DxfFile;
using dxftest::DxfFileWithBlocks;

// A square loop as a polyline boundary, corners (x0, y0) and (x1, y1).
QByteArray SquareLoop(double x0, double y0, double x1, double y1, int flags = 3) {
    // QByteArray::number keeps six significant digits by default, so coordinates that need more
    // would be rounded in the file. The largest used here, 3000, comes out whole.
    const auto n = [](double v) { return QByteArray::number(v); };
    // Bit 2 of flags must stay set, because 72, 73 and 93 are written in their polyline meaning:
    // no bulges, closed, four vertices. In a loop without that bit the same codes give edge kinds
    // and edge counts. The default 3 adds bit 1, an external loop. The corners run
    // counter-clockwise when x0 < x1 and y0 < y1.
    return "|92 " + QByteArray::number(flags) + "|72 0|73 1|93 4|10 " + n(x0) + "|20 " + n(y0) +
           "|10 " + n(x1) + "|20 " + n(y0) + "|10 " + n(x1) + "|20 " + n(y1) + "|10 " + n(x0) +
           "|20 " + n(y1) + "|97 0";
}

// Puts one HATCH entity together. loopCount goes into group 91 as given and is not checked against
// loops, which lets a test declare more loops than it writes. The tests also pass the pattern's
// angle (52) and scale (41) in fill, so these stand ahead of the loops. The default tail is island
// style 0 and no seed points.
QByteArray Hatch(const QByteArray& fill, const QByteArray& loops, int loopCount,
                 const QByteArray& tail = "|75 0|76 1|98 0") {
    // The leading bar lets entities be chained by plain concatenation. The extrusion is fixed at
    // +z here, so the test of a mirrored hatch writes its entity out by hand.
    return "|0 HATCH|8 0|10 0|20 0|30 0|210 0|220 0|230 1|" + fill + "|71 0|91 " +
           QByteArray::number(loopCount) + loops + tail;
}

// googletest builds a new fixture for each test, so the document starts empty and a changed
// setting does not reach the next test.
class DxfHatchReadTest : public ::testing::Test {
protected:
    // A failed read is reported with EXPECT, so the caller still gets whatever features the
    // document holds and goes on to its own checks.
    std::vector<const Feature2dBase*> Read(const QByteArray& data) {
        EXPECT_EQ(DxfReader(document, setting).ReadData(data), AcadConvert::kDone);
        return dxftest::Features(document);
    }
    // Those in placed components too, as they lie.
    std::vector<const Hatch2dFeature*> Hatches(const QByteArray& data) {
        // Features of other kinds are passed over, so the size of the result counts hatches alone.
        // A test that must rule out other leftovers has to look through the document itself.
        std::vector<const Hatch2dFeature*> hatches;
        // The result is held in a member because the returned pointers are taken from it. Another
        // call replaces it, so don't go on using pointers from an earlier call.
        resolved = dxftest::ResolveComponents(Read(data));
        for (const Feature2dBase* feature : resolved.features) {
            if (const auto* hatch = dynamic_cast<const Hatch2dFeature*>(feature)) {
                hatches.push_back(hatch);
            }
        }
        return hatches;
    }

    Draw2dDocument document;
    dxftest::Resolved resolved;
    // The features themselves are looked at: read into the paper.
    ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
};

constexpr double kChord = 1e-4;

TEST_F(DxfHatchReadTest, ASolidHatchKeepsItsIslandColourLayerAndTransparency) {
    // Given in percent: 40 here is the 0.4 expected of the hatch at the end.
    setting.HatchTransparency = 40;
    // The island is a full circle given as an arc edge; the colour red.
    const std::vector<const Hatch2dFeature*> hatches = Hatches(DxfFile(
        "0 HATCH|8 Walls|62 1|10 0|20 0|30 0|2 SOLID|70 1|71 0|91 2" + SquareLoop(0, 0, 10, 10) +
        "|92 16|93 1|72 2|10 5|20 5|40 2|50 0|51 360|73 1|97 0|75 1|76 1|98 1|10 1|20 1"));
    // ASSERT rather than EXPECT, since the next line indexes the vector and an empty one must end
    // the test here.
    ASSERT_EQ(hatches.size(), 1u);
    const Hatch2dFeature& hatch = *hatches[0];
    EXPECT_EQ(hatch.GetHatchType(), Hatch2dFeature::kHatchTypeSolid);
    // Four vertices with the closed flag give four members, the closing side included. The seed
    // point after the loops uses codes 10 and 20 as well, and must not be taken for another
    // vertex.
    EXPECT_EQ(hatch.GetOuterRegion()->GetFeatureCount(), 4);
    ASSERT_EQ(hatch.GetInnerRegionCount(), 1);
    EXPECT_EQ(hatch.GetInnerRegion(0)->GetFeature(0)->GetFeatureType(), kFeatureCircle);
    EXPECT_TRUE(hatch.IsInsideArea({1, 1}, kChord));
    EXPECT_FALSE(hatch.IsInsideArea({5, 5}, kChord)) << "the island is left open";
    EXPECT_EQ(hatch.GetLayerID(), document.GetLayerTable()->GetLayerIDFromName(-1, "Walls"));
    EXPECT_EQ(hatch.GetSolidColorNo(), hatch.GetColorNo());
    // The colour value holds red in its lowest byte, so pure red is 0x0000FF and not 0xFF0000. The
    // mask drops the top byte, which is no part of the colour.
    EXPECT_EQ(document.GetColorFeatureTable()->GetColorRef(hatch.GetSolidColorNo()) & 0xFFFFFF,
              0x0000FFu);
    EXPECT_FLOAT_EQ(hatch.GetTransparency(), 0.4f);
}

// These files carry a pattern name but no line definitions, so name and angle have to decide.
// ANSI31 is "/" (3) and turned by 90 degrees becomes "\" (2), LINE at 180 is horizontal again (0),
// and NET at 45 is the diagonal cross (5). The lower-case name must work like the upper-case one.
TEST_F(DxfHatchReadTest, PatternsMapToTheStandardPatternMostLikeThem) {
    struct Case {
        const char* name;
        double angle;
        int pattern;
    };
    // 0 horizontal, 1 vertical, 2 "\", 3 "/", 4 cross, 5 diagonal cross.
    for (const Case& c :
         {Case{"ANSI31", 0, 3}, Case{"ansi31", 90, 2}, Case{"LINE", 90, 1}, Case{"LINE", 180, 0},
          Case{"NET", 0, 4}, Case{"NET", 45, 5}, Case{"ANSI37", 0, 5}, Case{"BRICK", 30, 39},
          Case{"HONEYCOMB3", 0, 3}, Case{"", 0, 3}}) {
        Draw2dDocument fresh;
        ASSERT_EQ(DxfReader(fresh, setting)
                      .ReadData(DxfFile(Hatch("2 " + QByteArray(c.name) + "|70 0|52 " +
                                                  QByteArray::number(c.angle) + "|41 2",
                                              SquareLoop(0, 0, 10, 10), 1))),
                  AcadConvert::kDone);
        // Starting from -1 gives the first feature. As the document is fresh, that is this case's
        // hatch, or null after the cast if something else was made of it.
        const auto* hatch = dynamic_cast<const Hatch2dFeature*>(
            fresh.GetFeature(fresh.GetNextFeatureRecordID(-1, 0)));
        ASSERT_NE(hatch, nullptr) << c.name;
        EXPECT_EQ(hatch->GetHatchType(), Hatch2dFeature::kHatchTypeStandard) << c.name;
        EXPECT_EQ(hatch->GetPatternType(), c.pattern) << c.name << " " << c.angle;
        EXPECT_EQ(hatch->GetPatternColorNo(), hatch->GetSolidColorNo())
            << "the pattern's ground stays clear";
    }
}

// The pattern has to be in the document before the read. It is called "Tiles" and the file says
// "TILES", so the match must ignore case. The hatch then refers to the document's pattern by id,
// and 41 and 52 arrive unchanged as its scale and angle.
TEST_F(DxfHatchReadTest, APatternTheDocumentHasKeepsTheFileScaleAndAngle) {
    LineHatchPattern pattern;
    ASSERT_EQ(pattern.SetPatternName("Tiles"), 1);
    pattern.AddLineItem(LineHatchPatternLineItem());
    const RecordId id = document.AddHatchPattern(pattern);
    ASSERT_GT(id, 0);
    const std::vector<const Hatch2dFeature*> hatches =
        Hatches(DxfFile(Hatch("2 TILES|70 0|52 30|41 2.5", SquareLoop(0, 0, 10, 10), 1)));
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(hatches[0]->GetHatchType(), Hatch2dFeature::kHatchTypeUser);
    EXPECT_EQ(hatches[0]->GetPatternID(), id);
    ASSERT_NE(hatches[0]->GetUserDefinedHatchFormat(), nullptr);
    EXPECT_DOUBLE_EQ(hatches[0]->GetUserDefinedHatchFormat()->GetPatternScale(), 2.5);
    EXPECT_DOUBLE_EQ(hatches[0]->GetUserDefinedHatchFormat()->GetPatternAngle(), 30);
}

TEST_F(DxfHatchReadTest, EdgeLoopsOfEveryKindBoundTheirArea) {
    struct Case {
        const char* what;
        QByteArray loop;
        TqGePnt2d in;
        TqGePnt2d out;
        FeatureType curve;  // the kind of the loop's second member
    };
    // The probes lie on both sides of the curve or of the closing line. For the spline, the middle
    // of the curve is a quarter of the first and last control points plus half of the middle one:
    // y = 0 + 10 / 2 + 0 = 5, hence 4 inside and 6 outside. Were the clockwise arc read as
    // counter-clockwise, the half disc would lie above the axis and both its probes would fail.
    const Case cases[] = {
        // Upper half disc: the diameter, then the arc back counter-clockwise.
        {"arc",
         "|92 1|93 2|72 1|10 0|20 0|11 10|21 0|72 2|10 5|20 0|40 5|50 0|51 180|73 1",
         {5, 4},
         {5, -1},
         kFeatureArc},
        // Lower half disc: a clockwise arc edge keeps its angles negated
        // (0 to 180 stored runs from 0 through -90 to -180).
        {"clockwise arc",
         "|92 1|93 2|72 1|10 10|20 0|11 0|21 0|72 2|10 5|20 0|40 5|50 0|51 180|73 0",
         {5, -4},
         {5, 1},
         kFeatureArc},
        // Upper half ellipse 10 x 4 wide.
        {"elliptic arc",
         "|92 1|93 2|72 1|10 -10|20 0|11 10|21 0|72 3|10 0|20 0|11 10|21 0|40 0.4|50 0|51 180|73 1",
         {0, 3.5},
         {0, 4.5},
         kFeatureEllipseArc},
        // A quadratic spline bulging up to y 5 at x 5.
        {"spline",
         "|92 1|93 2|72 1|10 0|20 0|11 10|21 0|72 4|94 2|73 0|74 0|95 6|96 3"
         "|40 0|40 0|40 0|40 1|40 1|40 1|10 10|20 0|10 5|20 10|10 0|20 0",
         {5, 4},
         {5, 6},
         kFeatureBSplineCurve},
    };
    for (const Case& c : cases) {
        Draw2dDocument fresh;
        ASSERT_EQ(DxfReader(fresh, setting).ReadData(DxfFile(Hatch("2 SOLID|70 1", c.loop, 1))),
                  AcadConvert::kDone);
        const auto* hatch = dynamic_cast<const Hatch2dFeature*>(
            fresh.GetFeature(fresh.GetNextFeatureRecordID(-1, 0)));
        ASSERT_NE(hatch, nullptr) << c.what;
        // Each case writes its straight edge first and its curve second, so member 1 is the curve
        // as long as the file's order is kept.
        ASSERT_EQ(hatch->GetOuterRegion()->GetFeatureCount(), 2) << c.what;
        EXPECT_EQ(hatch->GetOuterRegion()->GetFeature(1)->GetFeatureType(), c.curve) << c.what;
        EXPECT_TRUE(hatch->IsInsideArea(c.in, kChord)) << c.what;
        EXPECT_FALSE(hatch->IsInsideArea(c.out, kChord)) << c.what;
    }
    // All in one file, by turns with a square: each hatch has its own loop
    // and none of the one before it.
    QByteArray all;
    for (const Case& c : cases) {
        all +=
            Hatch("2 SOLID|70 1", c.loop, 1) + Hatch("2 SOLID|70 1", SquareLoop(20, 20, 30, 30), 1);
    }
    // mid(1) takes off the bar in front of the first entity.
    const std::vector<const Hatch2dFeature*> hatches = Hatches(DxfFile(all.mid(1)));
    ASSERT_EQ(hatches.size(), 2 * std::size(cases));
    for (std::size_t i = 0; i < hatches.size(); ++i) {
        // Even places hold the case's own loop and odd ones the square behind it: i = 5 is the
        // square after cases[2], the elliptic arc.
        const Case& c = cases[i / 2];
        const bool square = i % 2 == 1;
        SCOPED_TRACE(std::string(c.what) + (square ? " then square" : ""));
        EXPECT_EQ(hatches[i]->GetInnerRegionCount(), 0);
        EXPECT_EQ(hatches[i]->GetOuterRegion()->GetFeatureCount(), square ? 4 : 2);
        EXPECT_TRUE(hatches[i]->IsInsideArea(square ? TqGePnt2d(25, 25) : c.in, kChord));
        // The square is probed at the previous hatch's inner point. If that loop had been carried
        // over, the point would be inside and the check would fail.
        EXPECT_FALSE(hatches[i]->IsInsideArea(square ? c.in : c.out, kChord));
    }
}

TEST_F(DxfHatchReadTest, SmallGapsInABoundaryAreBridgedAndWideOnesRefused) {
    // A 10 x 10 room with an arched top: the arch starts gap above the
    // right wall's end, and the left wall stops gap short of the floor.
    const auto room = [](double gap) -> QByteArray {
        // The gap occurs twice. With 0.004 the right wall ends at (10, 5) and the arch starts at
        // (10, 5.004), while the left wall ends at (0, 0.004) and the floor starts at (0, 0).
        const QByteArray g = QByteArray::number(gap);
        const QByteArray top = QByteArray::number(5 + gap);
        return "|92 1|93 4|72 1|10 0|20 0|11 10|21 0|72 1|10 10|20 0|11 10|21 5"
               "|72 2|10 5|20 " +
               top + "|40 5|50 0|51 180|73 1|72 1|10 0|20 " + top + "|11 0|21 " + g;
    };
    // The limit lies somewhere between 0.004 and 1.0 and is not pinned closer by this test. A
    // refused hatch does not make the read fail: kDone is expected in all three cases.
    const struct {
        double gap;
        bool made;
    } cases[] = {{0.0, true}, {0.004, true}, {1.0, false}};
    for (const auto& c : cases) {
        Draw2dDocument fresh;
        ASSERT_EQ(DxfReader(fresh, setting)
                      .ReadData(DxfFile(Hatch("2 SOLID|70 1", room(c.gap), 1) +
                                        "|0 LINE|8 0|10 0|20 0|11 1|21 1")),
                  AcadConvert::kDone);
        std::vector<const Hatch2dFeature*> hatches;
        for (const Feature2dBase* feature : dxftest::Features(fresh)) {
            if (const auto* hatch = dynamic_cast<const Hatch2dFeature*>(feature)) {
                hatches.push_back(hatch);
            }
        }
        ASSERT_EQ(hatches.size(), c.made ? 1u : 0u) << c.gap;
        if (c.made) {
            EXPECT_TRUE(hatches[0]->IsInsideArea({5, 2}, kChord)) << c.gap;
            EXPECT_FALSE(hatches[0]->IsInsideArea({5, 12}, kChord)) << c.gap;
        }
    }
}

TEST_F(DxfHatchReadTest, APolylineLoopsBulgesAreArcs) {
    // The square's right side bulges out to x 15 (bulge 1: a half circle);
    // the closing vertex repeats the first.
    const std::vector<const Hatch2dFeature*> hatches = Hatches(DxfFile(
        Hatch("2 SOLID|70 1",
              "|92 3|72 1|73 1|93 5|10 0|20 0|42 0|10 10|20 0|42 1|10 10|20 10|42 0|10 0|20 10"
              "|10 0|20 0|97 1|330 2A",
              1)));
    ASSERT_EQ(hatches.size(), 1u);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. It belongs
    // to the side that starts at its vertex, here (10, 0) to (10, 10): centre (10, 5), radius 5,
    // and member 1 of the region.
    const Region2dFeature& outer = *hatches[0]->GetOuterRegion();
    // Five vertices and a closed flag would give a fifth side of no length from (0, 0) to itself.
    // The count of four requires that it is dropped.
    ASSERT_EQ(outer.GetFeatureCount(), 4);
    EXPECT_EQ(outer.GetFeature(1)->GetFeatureType(), kFeatureArc);
    EXPECT_TRUE(hatches[0]->IsInsideArea({14.5, 5}, kChord));
    EXPECT_FALSE(hatches[0]->IsInsideArea({15.5, 5}, kChord));
}

TEST_F(DxfHatchReadTest, TheIslandStyleDecidesHowDeepIslandsGoAndEachOuterLoopIsAHatch) {
    // Three nested squares, and a square apart from them.
    const QByteArray loops = SquareLoop(0, 0, 30, 30, 3) + SquareLoop(5, 5, 25, 25, 2) +
                             SquareLoop(10, 10, 20, 20, 2) + SquareLoop(40, 0, 50, 10, 3);
    // The point (15, 15) lies in three nested squares. Style 0 fills by turns, so the third square
    // is filled again inside the hole of the second. Style 1 keeps just the first island and
    // leaves everything within it open. Style 2 ignores islands and fills the whole outer square.
    struct Case {
        int style;
        int islands;
        bool centreFilled;
    };
    for (const Case& c : {Case{0, 2, true}, Case{1, 1, false}, Case{2, 0, true}}) {
        Draw2dDocument fresh;
        ASSERT_EQ(DxfReader(fresh, setting)
                      .ReadData(DxfFile(Hatch("2 SOLID|70 1", loops, 4,
                                              "|75 " + QByteArray::number(c.style) + "|76 1"))),
                  AcadConvert::kDone);
        std::vector<const Hatch2dFeature*> hatches;
        for (RecordId id = fresh.GetNextFeatureRecordID(-1, 0); id != -1;
             id = fresh.GetNextFeatureRecordID(id, 0)) {
            // A feature that is no hatch goes in as null instead of being skipped, so it shows in
            // the count or in the null checks below.
            hatches.push_back(dynamic_cast<const Hatch2dFeature*>(fresh.GetFeature(id)));
        }
        // One HATCH entity yields two hatches here, because the square at x 40 to 50 lies in none
        // of the others and so starts a hatch of its own.
        ASSERT_EQ(hatches.size(), 2u) << c.style;
        ASSERT_NE(hatches[0], nullptr);
        ASSERT_NE(hatches[1], nullptr);
        EXPECT_EQ(hatches[0]->GetInnerRegionCount(), c.islands) << c.style;
        EXPECT_EQ(hatches[0]->IsInsideArea({15, 15}, kChord), c.centreFilled) << c.style;
        EXPECT_TRUE(hatches[1]->IsInsideArea({45, 5}, kChord));
    }
}

TEST_F(DxfHatchReadTest, WidePolylinesBecomeSolidHatchesOfTheirOutlineWhenAsked) {
    // A constant-width L, a tapering POLYLINE and a closed wide square.
    const QByteArray entities =
        "0 LWPOLYLINE|8 0|90 3|70 0|43 2|10 0|20 0|10 10|20 0|10 10|20 10"
        "|0 POLYLINE|66 1|70 0|10 0|20 0|30 0|0 VERTEX|10 0|20 20|40 0|41 4|0 VERTEX|10 10|20 20"
        "|0 SEQEND"
        "|0 LWPOLYLINE|90 4|70 1|10 30|20 0|40 2|41 2|10 40|20 0|40 2|41 2|10 40|20 10|40 2|41 2"
        "|10 30|20 10|40 2|41 2";
    setting.ConvWPolylineToHatch = 0;
    std::vector<const Feature2dBase*> features = Read(DxfFile(entities));
    ASSERT_EQ(features.size(), 3u);
    for (const Feature2dBase* feature : features) {
        EXPECT_EQ(feature->GetFeatureType(), kFeaturePolyline) << "the centre line as before";
    }

    // A second document is needed, since the fixture's one already holds the three polylines of
    // the first read.
    Draw2dDocument converted;
    setting.ConvWPolylineToHatch = 1;
    ASSERT_EQ(DxfReader(converted, setting).ReadData(DxfFile(entities)), AcadConvert::kDone);
    std::vector<const Hatch2dFeature*> hatches;
    for (RecordId id = converted.GetNextFeatureRecordID(-1, 0); id != -1;
         id = converted.GetNextFeatureRecordID(id, 0)) {
        hatches.push_back(dynamic_cast<const Hatch2dFeature*>(converted.GetFeature(id)));
    }
    ASSERT_EQ(hatches.size(), 3u);
    for (const Hatch2dFeature* hatch : hatches) {
        ASSERT_NE(hatch, nullptr);
        EXPECT_EQ(hatch->GetHatchType(), Hatch2dFeature::kHatchTypeSolid);
    }
    // Width 2 puts the edges 1 to each side of the centre line, so y 0.9 is in and y 1.1 is out.
    // The mitred corner reaches (11, -1). A bevel from (10, -1) to (11, 0) would leave (10.9,
    // -0.9) outside.
    const Hatch2dFeature& l = *hatches[0];
    EXPECT_TRUE(l.IsInsideArea({5, 0.9}, kChord));
    EXPECT_FALSE(l.IsInsideArea({5, 1.1}, kChord));
    EXPECT_TRUE(l.IsInsideArea({10.9, -0.9}, kChord)) << "the outer corner is mitred";
    EXPECT_FALSE(l.IsInsideArea({10.9, 10.9}, kChord)) << "the end is cut square";
    EXPECT_FALSE(l.IsInsideArea({5, 5}, kChord));

    // The width grows from 0 to 4 over 10 units, so half of it is 0.2 at x 1 and 1.8 at x 9. The
    // edge at y 20 plus that half passes 21.5 only at the wide end.
    const Hatch2dFeature& taper = *hatches[1];
    EXPECT_TRUE(taper.IsInsideArea({9, 21.5}, kChord));
    EXPECT_FALSE(taper.IsInsideArea({1, 21.5}, kChord)) << "narrow at its start";

    // The centre line runs from x 30 to 40 with width 2, so the outline has an outer side from 29
    // to 41 and a hole from 31 to 39.
    const Hatch2dFeature& ring = *hatches[2];
    EXPECT_EQ(ring.GetInnerRegionCount(), 1);
    EXPECT_TRUE(ring.IsInsideArea({29.5, 5}, kChord));
    EXPECT_FALSE(ring.IsInsideArea({35, 5}, kChord)) << "the inside of the square stays open";
}

// Bulge 1 from (0, -5) to (0, 5) is a half circle about the origin, and width 1 fills it between
// the radii 4.5 and 5.5. The point (3.2, 3.2), at radius 4.53, is just inside that band, which a
// straight strip between the ends would miss. The test relies on the fixture's setting having
// ConvWPolylineToHatch on.
TEST_F(DxfHatchReadTest, AWideBulgedSegmentFillsAlongItsArc) {
    // A half circle of radius 5 through (5, 0), 1 wide.
    const std::vector<const Hatch2dFeature*> hatches =
        Hatches(DxfFile("0 LWPOLYLINE|90 2|70 0|43 1|10 0|20 -5|42 1|10 0|20 5"));
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_TRUE(hatches[0]->IsInsideArea({5.4, 0}, kChord));
    EXPECT_TRUE(hatches[0]->IsInsideArea({3.2, 3.2}, kChord));
    EXPECT_FALSE(hatches[0]->IsInsideArea({4.4, 0}, kChord));
    EXPECT_FALSE(hatches[0]->IsInsideArea({0, 0}, kChord));
}

TEST_F(DxfHatchReadTest, HostileHatchesAreRefusedAndTheRestComesIn) {
    // Counts far beyond the data count for nothing: the data decides.
    const std::vector<const Hatch2dFeature*> counted = Hatches(
        DxfFile(Hatch("2 SOLID|70 1",
                      "|92 1|93 2000000000|72 1|10 0|20 0|11 10|21 0|72 1|10 10|20 0|11 0|21 10"
                      "|72 1|10 0|20 10|11 0|21 0|97 99999999",
                      999999999)));
    ASSERT_EQ(counted.size(), 1u);
    // The triangle's three edges are what the data holds, against two thousand million declared.
    // Reserving space or looping by the declared counts would bring the read to a halt.
    EXPECT_EQ(counted[0]->GetOuterRegion()->GetFeatureCount(), 3);

    // One bad loop costs the whole hatch, even beside a good one: the case with a proper square
    // followed by a loop of no edges must leave no hatch either.
    const QByteArray cases[] = {
        // An edge without its end point.
        Hatch("2 SOLID|70 1",
              "|92 1|93 3|72 1|10 0|20 0|11 10|21 0|72 1|10 10|20 0|72 1|10 0|20 10|11 0|21 0", 1),
        // A loop that does not close.
        Hatch("2 SOLID|70 1", "|92 1|93 2|72 1|10 0|20 0|11 10|21 0|72 1|10 10|20 0|11 10|21 10",
              1),
        // An unknown edge kind, a loop without edges, a polyline of one point.
        Hatch("2 SOLID|70 1", "|92 1|93 1|72 9|10 0|20 0", 1),
        Hatch("2 SOLID|70 1", SquareLoop(0, 0, 10, 10) + "|92 1|93 0", 2),
        Hatch("2 SOLID|70 1", "|92 3|72 0|73 1|93 1|10 0|20 0", 1),
        // No loops at all, and a loop of no area.
        Hatch("2 SOLID|70 1", "", 0),
        Hatch("2 SOLID|70 1", SquareLoop(0, 0, 10, 0), 1),
        // A spline edge of nothing.
        Hatch("2 SOLID|70 1", "|92 1|93 1|72 4|94 3|95 0|96 0|97 0", 1),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Draw2dDocument fresh;
        ASSERT_EQ(DxfReader(fresh, setting)
                      .ReadData(DxfFile(cases[i] + "|0 LINE|8 0|10 0|20 0|11 1|21 1")),
                  AcadConvert::kDone)
            << i;
        // The line behind the hatch must be the first feature and also the last. That shows both
        // that reading went on and that nothing of the refused hatch was left in the document.
        const RecordId first = fresh.GetNextFeatureRecordID(-1, 0);
        ASSERT_NE(first, -1) << i;
        EXPECT_EQ(fresh.GetFeature(first)->GetFeatureType(), kFeatureLine) << i;
        EXPECT_EQ(fresh.GetNextFeatureRecordID(first, 0), -1) << i;
    }
}

TEST_F(DxfHatchReadTest, AHatchSeenFromBelowIsMirrored) {
    // Extrusion -z: object x runs along world -x; the arc's half disc lies
    // at world x -5 above the axis.
    const std::vector<const Hatch2dFeature*> hatches = Hatches(DxfFile(
        "0 HATCH|8 0|10 0|20 0|30 0|210 0|220 0|230 -1|2 SOLID|70 1|71 0|91 1"
        "|92 1|93 2|72 1|10 0|20 0|11 10|21 0|72 2|10 5|20 0|40 5|50 0|51 180|73 1|97 0|75 0"));
    // With extrusion -z the object's x axis points along world -x while y stays, so object (5, 4)
    // becomes world (-5, 4). Mirroring also reverses the arc's direction. If just its points were
    // mirrored, the half disc would hang below the axis, which the probe at (-5, -1) would catch.
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_TRUE(hatches[0]->IsInsideArea({-5, 4}, kChord));
    EXPECT_FALSE(hatches[0]->IsInsideArea({5, 4}, kChord));
    EXPECT_FALSE(hatches[0]->IsInsideArea({-5, -1}, kChord));
}

TEST_F(DxfHatchReadTest, AHatchInABlockFollowsItsInsert) {
    const std::vector<const Hatch2dFeature*> hatches = Hatches(
        DxfFileWithBlocks("0 INSERT|8 0|2 Tile|10 100|20 0|41 2|42 2",
                          "0 BLOCK|2 Tile|70 0|10 0|20 0" +
                              Hatch("2 SOLID|70 1", SquareLoop(0, 0, 10, 10), 1) + "|0 ENDBLK"));
    ASSERT_EQ(hatches.size(), 1u);
    // Scale 2 and the insertion point (100, 0) take the block's (9.5, 9.5) to (119, 19). The
    // second probe makes sure that nothing is left at the block's own coordinates.
    EXPECT_TRUE(hatches[0]->IsInsideArea({119, 19}, kChord));
    EXPECT_FALSE(hatches[0]->IsInsideArea({5, 5}, kChord));
    // The document itself holds one component and no loose hatch. The hatch above was found by
    // resolving that component.
    ASSERT_EQ(dxftest::Features(document).size(), 1u);
    EXPECT_EQ(dxftest::Features(document)[0]->GetFeatureType(), kFeatureComponent);
}

TEST_F(DxfHatchReadTest, ASolidHatchWrittenComesBackWithItsIslandAndColour) {
    Hatch2dFeature hatch = dxftest::SolidSquareWithIsland();
    Draw2dDocument source;
    ASSERT_GE(source.AddFeature(&hatch, source.GetActiveDrawingID(), 1), 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hatch.dxf"));
    // Writing uses a setting of its own, initialised with the source document before the writer
    // gets it. The fixture's setting serves the reading.
    ACadConvSetting written;
    written.InitTqToDwgOptions(&source);
    ASSERT_EQ(DxfWriter(source, written).Write(path), AcadConvert::kDone);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    // Read into the fixture's empty document and not into source, so the hatch found cannot be the
    // one that was added above.
    const std::vector<const Hatch2dFeature*> hatches = Hatches(file.readAll());
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(hatches[0]->GetHatchType(), Hatch2dFeature::kHatchTypeSolid);
    EXPECT_EQ(hatches[0]->GetInnerRegionCount(), 1);
    EXPECT_EQ(hatches[0]->GetSolidColorNo(), 4);
    EXPECT_TRUE(hatches[0]->IsInsideArea({1, 1}, kChord));
    EXPECT_FALSE(hatches[0]->IsInsideArea({5, 5}, kChord));
    EXPECT_FALSE(hatches[0]->IsInsideArea({11, 5}, kChord));
}

TEST_F(DxfHatchReadTest, AHatchOfVeryManyLoopsComesInWithoutStalling) {
    // Nested squares: each loop lies in every one before it.
    QByteArray loops;
    constexpr int kLoops = 1500;
    for (int i = 0; i < kLoops; ++i) {
        // Square i runs from i to 3000 - i, so even the last, 1499 to 1501, has an area. No loop
        // has the external bit, not even the outermost, so the nesting has to come from the
        // geometry. Comparing each pair of loops would mean over 1.1 million tests of one loop
        // against another.
        loops += SquareLoop(i, i, 2 * kLoops - i, 2 * kLoops - i, 2);
    }
    const std::vector<const Hatch2dFeature*> hatches =
        Hatches(DxfFile(Hatch("2 SOLID|70 1", loops, kLoops)));
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(hatches[0]->GetInnerRegionCount(), kLoops - 1);
    // Islands alternate: x 0.5 lies in the first square alone and is filled, x 1.5 lies in two and
    // is open.
    EXPECT_TRUE(hatches[0]->IsInsideArea({0.5, 1000}, kChord));
    EXPECT_FALSE(hatches[0]->IsInsideArea({1.5, 1000}, kChord));
}

TEST_F(DxfHatchReadTest, AHatchWrittenByEzdxfComesInWithEveryIsland) {
    // A square with a bulged side; islands of a line and a clockwise arc,
    // of half an ellipse and of a spline, each closed by a line.
    static const char kScript[] = R"(
import sys, ezdxf
doc = ezdxf.new('R2010')
hatch = doc.modelspace().add_hatch(color=3)
hatch.set_pattern_fill('ANSI31', scale=2, angle=0)
hatch.paths.add_polyline_path([(0, 0, 0), (20, 0, 1), (20, 20, 0), (0, 20, 0)], is_closed=True,
                              flags=1)
half = hatch.paths.add_edge_path(flags=16)
half.add_line((7, 10), (13, 10))
half.add_arc((10, 10), 3, 180, 360, ccw=False)
oval = hatch.paths.add_edge_path(flags=16)
oval.add_ellipse((5, 15), (2, 0), 0.5, 0, 180, ccw=True)
oval.add_line((3, 15), (7, 15))
bump = hatch.paths.add_edge_path(flags=16)
bump.add_spline(control_points=[(12, 14), (14, 18), (16, 14)], knot_values=[0, 0, 0, 1, 1, 1],
                degree=2)
bump.add_line((16, 14), (12, 14))
doc.saveas(sys.argv[1])
)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ezdxf.dxf"));
    QProcess python;
    // Needs this interpreter with ezdxf installed. Without them the test fails at the next check
    // rather than being skipped.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    // waitForFinished is false after 60 seconds or if the program did not start, and the exit code
    // is looked at only after it succeeds.
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    const std::vector<const Hatch2dFeature*> hatches = Hatches(file.readAll());
    ASSERT_EQ(hatches.size(), 1u);
    const Hatch2dFeature& hatch = *hatches[0];
    // The file's pattern lines, at scale 1, become a line pattern of its name.
    ASSERT_EQ(hatch.GetHatchType(), Hatch2dFeature::kHatchTypeUser);
    // The scale belongs to the hatch and the spacing of 3.175 to the pattern at scale 1. A spacing
    // of 6.35 would mean that the factor 2 sits in the lines as well and counts twice.
    EXPECT_DOUBLE_EQ(hatch.GetUserDefinedHatchFormat()->GetPatternScale(), 2);
    const auto* pattern = dynamic_cast<const LineHatchPattern*>(
        document.GetHatchPatternTable()->GetHatchPattern(hatch.GetPatternID()));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetPatternName(), QStringLiteral("ANSI31"));
    ASSERT_EQ(pattern->GetLineItemCount(), 1);
    EXPECT_NEAR(pattern->GetLineAngle(0), 45, 1e-9);
    EXPECT_NEAR(pattern->GetLineSpace(0), 3.175, 1e-9);
    EXPECT_EQ(hatch.GetInnerRegionCount(), 3);
    struct Probe {
        TqGePnt2d point;
        bool filled;
    };
    // The bulged side has radius 10 about (20, 10) and reaches x 30, so (29, 10) is filled. The
    // other probes come in pairs across each island's closing line: the half disc covers y 7 to
    // 10, the half ellipse y 15 to 16, and the spline y 14 to 16, its peak being (14 + 2 * 18 +
    // 14) / 4.
    for (const Probe& probe :
         {Probe{{1, 1}, true}, Probe{{29, 10}, true}, Probe{{10, 8}, false}, Probe{{10, 11}, true},
          Probe{{5, 15.5}, false}, Probe{{5, 14.5}, true}, Probe{{14, 15}, false},
          Probe{{14, 13.5}, true}}) {
        EXPECT_EQ(hatch.IsInsideArea(probe.point, kChord), probe.filled)
            << probe.point.X() << ", " << probe.point.Y();
    }
}

}  // namespace
