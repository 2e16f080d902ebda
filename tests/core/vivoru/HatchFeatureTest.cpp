/*
 * Checks hatches from several sides: loading pattern files, region validity, mapping, document
 * updates with undo, settings, archiving, picking, creation and resolving into parts. Small
 * helpers build closed regions out of lines and circles, and the 10 x 10 square with a round
 * island is the subject of most feature tests, so its coordinates reappear as expected numbers
 * further down. Resolving is observed through a callback that tallies the delivered parts in a
 * plain struct passed as a void pointer. Many steps depend on their order, since a hatch needs its
 * outer region before islands and type 2 before its own pattern format can be edited.
 */
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/FeatureFactory.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "core/vivoru/tools/TqLanguage.h"

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeDir2d.h"
#include "tests/core/vivoru/FeatureArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Ends without a separator. The first test appends one and later calls do not, so both spellings
// of the folder are exercised.
const QString kFixtureFolder = QStringLiteral(QT_TESTCASE_SOURCEDIR "/hatch_folder");

// Returned as an owning pointer so that a region or a member list can take the line over without a
// copy.
std::unique_ptr<Line2dFeature> MakeLine(double x0, double y0, double x1, double y1) {
    auto line = std::make_unique<Line2dFeature>();
    line->SetPoint(TqGePnt2d(x0, y0), TqGePnt2d(x1, y1));
    return line;
}

// The sides run head to tail and the last ends where the first began. That closure matters: an
// open chain is refused as an outer region, as ValidRegionCases shows.
Region2dFeature MakeRectangle(double x0, double y0, double x1, double y1) {
    Region2dFeature region;
    region.AddFeature(MakeLine(x0, y0, x1, y0));
    region.AddFeature(MakeLine(x1, y0, x1, y1));
    region.AddFeature(MakeLine(x1, y1, x0, y1));
    region.AddFeature(MakeLine(x0, y1, x0, y0));
    return region;
}

// A full circle closes on itself, so this single member is already a complete boundary.
Region2dFeature MakeCircleRegion(double x, double y, double r) {
    Region2dFeature region;
    auto circle = std::make_unique<Circle2dFeature>();
    circle->SetCenterPoint(TqGePnt2d(x, y));
    circle->SetRadius(r);
    region.AddFeature(std::move(circle));
    return region;
}

// A 10 x 10 square with a circular island.
Hatch2dFeature MakeSquareHatch() {
    Hatch2dFeature hatch;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a hatch. The outer region goes in first, as islands are refused
    // without one.
    EXPECT_EQ(hatch.SetOuterRegion(MakeRectangle(0, 0, 10, 10)), 1);
    EXPECT_EQ(hatch.AddInnerRegions(MakeCircleRegion(5, 5, 2)), 1);
    // The point lies in the fill, clear of the island. The resolve test also counts on it as the
    // origin of the dot lattice, so moving it changes the numbers there.
    hatch.SetPoint(TqGePnt2d(1, 1));
    return hatch;
}

// One default line item is enough for tests that need a pattern to exist but do not look at its
// lines.
LineHatchPattern MakePattern(const QString& name) {
    LineHatchPattern pattern;
    pattern.SetPatternName(name);
    pattern.AddLineItem(LineHatchPatternLineItem());
    return pattern;
}

using featurearchive::ReadBack;
using featurearchive::Written;

}  // namespace

// ---- default patterns

TEST(HatchDefaultPatternTest, LoadsThePatternFilesOfAFolderAndSkipsTheRest) {
    // The fixture: two good files (one with an upper-case extension), a cut
    // one, one whose name differs from a good one's only in case, and a good
    // pattern in a .txt file.
    Draw2dDocument document;
    EXPECT_EQ(document.LoadDefaultHatchPattern(kFixtureFolder + QLatin1Char('/')), 2);
    const HatchPatternTable& table = *document.GetHatchPatternTable();
    ASSERT_EQ(table.GetHatchPatternCount(), 2);
    EXPECT_EQ(table.GetHatchPatternByIndex(0)->GetPatternName(), QStringLiteral("Lines 45"));
    EXPECT_EQ(table.GetHatchPatternByIndex(1)->GetPatternName(), QStringLiteral("Grid"));
    // The cast is unchecked and rests on the fixture's Grid being a line pattern.
    EXPECT_EQ(
        static_cast<const LineHatchPattern*>(table.GetHatchPatternByIndex(1))->GetLineItemCount(),
        2);
    EXPECT_TRUE(document.CanUndo()) << "adds like any pattern";

    // Depends on the load above having filled this same document: the names now exist, so nothing
    // is added a second time. A missing folder and a null path likewise count as zero patterns
    // instead of failing.
    EXPECT_EQ(document.LoadDefaultHatchPattern(kFixtureFolder), 0) << "names already taken";
    EXPECT_EQ(document.LoadDefaultHatchPattern(kFixtureFolder + QStringLiteral("/none")), 0);
    EXPECT_EQ(document.LoadDefaultHatchPattern(QString()), 0);
}

// In another language the patterns the program ships (recognised by their
// English names) and the standard patterns take that language's names; a
// pattern a file named otherwise keeps its name.
TEST(HatchDefaultPatternTest, ShippedAndStandardPatternsTakeTheNamesOfTheLanguageInUse) {
    // The string loader is static and outlives the test. The destructor puts it back to null
    // however the test body is left, so later tests do not see the Japanese names.
    struct LoaderGuard {
        ~LoaderGuard() { TqLanguage::SetStringLoader(nullptr); }
    } guard;
    TqLanguage::SetStringLoader([](int id) {
        switch (id) {
            case TqLanguage::kHatchPatternNameFormat:
                return QStringLiteral("パターン %1");
            case TqLanguage::kShippedHatchPatternNameBase:
                return QStringLiteral("斜線 45");
            case TqLanguage::kShippedHatchPatternNameBase + 2:
                return QStringLiteral("格子");
            default:
                return QString();
        }
    });
    Draw2dDocument document;
    EXPECT_EQ(document.LoadDefaultHatchPattern(kFixtureFolder), 3);
    QStringList names;
    const HatchPatternTable& table = *document.GetHatchPatternTable();
    for (int i = 0; i < table.GetHatchPatternCount(); ++i) {
        names.append(table.GetHatchPatternByIndex(i)->GetPatternName());
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("斜線 45"), QStringLiteral("格子"),
                                  QStringLiteral("LINES 45")}));
    // The index counts from zero but the name shows index plus one, padded to two digits: 0 gives
    // 01 and 52 gives 53.
    EXPECT_EQ(HatchSetting::GetPatternName(0), QStringLiteral("パターン 01"));
    EXPECT_EQ(HatchSetting::GetPatternName(52), QStringLiteral("パターン 53"));
}

// Damages a written pattern in three ways. Cutting or lengthening it must be refused, while a
// changed byte may still give a readable pattern, so there the result is not compared.
TEST(HatchDefaultPatternTest, EveryCutOrChangedPatternFileLoadsOrIsRefused) {
    const QByteArray good = HatchPatternBase::WritePatternFile(MakePattern(QStringLiteral("A")));
    ASSERT_NE(HatchPatternBase::ReadPatternFile(good), nullptr);
    // Runs over all proper prefixes, from the empty array up to one byte short. The full length is
    // left out because the line above expects it to load.
    for (qsizetype size = 0; size < good.size(); ++size) {
        EXPECT_EQ(HatchPatternBase::ReadPatternFile(good.left(size)), nullptr) << size;
    }
    // One surplus byte is enough for a refusal, so a reader that stops after the last field
    // without checking for the end would fail here.
    EXPECT_EQ(HatchPatternBase::ReadPatternFile(good + QByteArray(1, '\0')), nullptr);
    for (qsizetype at = 0; at < good.size(); ++at) {
        QByteArray changed = good;
        // XOR with a nonzero mask always alters the byte, so no round of the loop repeats the good
        // file.
        changed[at] = static_cast<char>(changed[at] ^ 0x5A);
        (void)HatchPatternBase::ReadPatternFile(changed);  // no crash, no leak
    }
    // Starts again from the good bytes, so this single changed byte is the sole reason for the
    // refusal.
    QByteArray newer = good;
    newer[4] = 2;
    EXPECT_EQ(HatchPatternBase::ReadPatternFile(newer), nullptr) << "a newer format";
}

// ---- the feature

TEST(HatchFeatureTest, ValidRegionCases) {
    struct Case {
        const char* name;
        Hatch2dFeature hatch;
        int valid;
    };
    Hatch2dFeature empty;
    Hatch2dFeature square = MakeSquareHatch();
    Hatch2dFeature circle;
    circle.SetOuterRegion(MakeCircleRegion(0, 0, 3));
    // A chain that closes by running back along itself encloses nothing.
    Hatch2dFeature flattened;
    Region2dFeature there;
    there.AddFeature(MakeLine(0, 0, 10, 0));
    there.AddFeature(MakeLine(10, 0, 0, 0));
    ASSERT_EQ(flattened.SetOuterRegion(there), 1);
    // A copy, so that the plain circle stays unscaled for its own case in the table.
    Hatch2dFeature oval = circle;
    TqGeGTrsf2d stretch;
    // Unequal factors turn the circle of radius 3 into a curve with half-axes 6 and 3, which a
    // circle feature cannot hold. The check after the loop confirms that the member's type
    // changed.
    stretch.SetScale(TqGePnt2d(0, 0), 2.0, 1.0);
    ASSERT_TRUE(oval.Transform(stretch)) << "a circle boundary becomes an ellipse";
    const Case cases[] = {
        {"empty", empty, 0},       {"square with island", square, 1},   {"circle", circle, 1},
        {"no area", flattened, 0}, {"circle scaled unevenly", oval, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hatch.IsValidRegion(), c.valid) << c.name;
    }
    EXPECT_EQ(oval.GetOuterRegion()->GetFeature(0)->GetFeatureType(), kFeatureEllipse);

    // Two sides of a square whose ends (0, 0) and (1, 1) do not meet. The refused call must also
    // leave the hatch without an outer region, not with a partial one.
    Region2dFeature open;
    open.AddFeature(MakeLine(0, 0, 1, 0));
    open.AddFeature(MakeLine(1, 0, 1, 1));
    EXPECT_EQ(empty.SetOuterRegion(open), 0) << "an open chain bounds nothing";
    EXPECT_EQ(empty.GetOuterRegion(), nullptr);
}

// A checked hatch hands its verdict on to copies (the document adds a copy),
// and a change that can break its regions asks again.
TEST(HatchFeatureTest, ARegionFoundValidIsCheckedAgainOnceItChanges) {
    // Runs out and back along the same segment: closed, so SetOuterRegion accepts it, but with
    // zero area, so the validity check has to reject it.
    Region2dFeature back;
    back.AddFeature(MakeLine(0, 0, 10, 0));
    back.AddFeature(MakeLine(10, 0, 0, 0));
    Hatch2dFeature checked;
    checked.SetOuterRegion(MakeRectangle(0, 0, 10, 10));
    ASSERT_EQ(checked.CheckValidRegion(), 1);
    Hatch2dFeature copied;
    ASSERT_EQ(copied.Copy(&checked, kCopyAll), 1);
    EXPECT_EQ(copied.IsValidRegion(), 1);

    struct Case {
        const char* name;
        // Plain function pointers work because the lambdas capture nothing. That is why the region
        // is handed in as a parameter.
        bool (*change)(Hatch2dFeature&, const Region2dFeature&);
    };
    const Case cases[] = {
        {"given a boundary of no area",
         [](Hatch2dFeature& h, const Region2dFeature& region) {
             return h.SetOuterRegion(region) == 1;
         }},
        {"copied over by an unchecked one",
         [](Hatch2dFeature& h, const Region2dFeature& region) {
             Hatch2dFeature other;
             other.SetOuterRegion(region);
             return h.Copy(&other, kCopyAll) == 1;
         }},
    };
    for (const Case& c : cases) {
        for (Hatch2dFeature* hatch : {&checked, &copied}) {
            // Each change is made on a fresh copy, so the second case again starts from a hatch
            // already found valid.
            Hatch2dFeature changed = *hatch;
            ASSERT_TRUE(c.change(changed, back)) << c.name;
            // Asked before CheckValidRegion on purpose: the answer must already be right without a
            // new explicit check, which a verdict left over from before the change would spoil.
            EXPECT_EQ(changed.IsValidRegion(), 0) << c.name;
            EXPECT_EQ(changed.CheckValidRegion(), 0) << c.name;
        }
    }
}

// The calls build on one another: the island accepted first is what the repeated one is compared
// with, and the final count of 2 covers the two accepted after the outer region was set.
TEST(HatchFeatureTest, IslandsMustLieInsideAndDifferFromOneAnother) {
    Hatch2dFeature hatch;
    EXPECT_EQ(hatch.AddInnerRegions(MakeCircleRegion(5, 5, 1)), 0) << "no outer region yet";
    hatch.SetOuterRegion(MakeRectangle(0, 0, 10, 10));
    EXPECT_EQ(hatch.AddInnerRegions(MakeCircleRegion(5, 5, 2)), 1);
    EXPECT_EQ(hatch.AddInnerRegions(MakeCircleRegion(5, 5, 2)), 0) << "the same island again";
    // Centre 9 plus radius 2 reaches x = 11, past the side at x = 10, although the centre itself
    // is inside.
    EXPECT_EQ(hatch.AddInnerRegions(MakeCircleRegion(9, 5, 2)), 0) << "crosses the boundary";
    EXPECT_EQ(hatch.AddInnerRegions(MakeCircleRegion(30, 5, 2)), 0) << "outside";
    EXPECT_EQ(hatch.AddInnerRegions(MakeCircleRegion(5, 5, 1)), 1) << "an island in an island";
    EXPECT_EQ(hatch.GetInnerRegionCount(), 2);
    // With two islands the valid indexes are 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW((void)hatch.GetInnerRegion(2), std::out_of_range);
}

TEST(HatchFeatureTest, TypeTwoOwnsAFormatThatFollowsTheMap) {
    Hatch2dFeature hatch = MakeSquareHatch();
    // The format exists for type 2 alone. Code that reads it must set or test the type first, or
    // handle null.
    EXPECT_EQ(hatch.GetUserDefinedHatchFormat(), nullptr);
    ASSERT_EQ(hatch.SetHatchType(2), 1);
    ASSERT_NE(hatch.GetUserDefinedHatchFormat(), nullptr);
    // A base scale of 10 makes a factor of 2 visible as 20 in the table below, while the angle is
    // left to start from 0.
    hatch.GetUserDefinedHatchFormat()->SetPatternScale(10.0);

    struct Case {
        const char* name;
        TqGeGTrsf2d map;
        double scale;
        double angle;
    };
    TqGeGTrsf2d rotate;
    // The angle goes in as radians here, whereas the pattern angle checked below is in degrees.
    rotate.SetRotation(TqGePnt2d(0, 0), 30.0 * M_PI / 180.0);
    TqGeGTrsf2d scale;
    scale.SetScale(TqGePnt2d(3, 3), 2.0);
    TqGeGTrsf2d mirror;
    // Reflection about the y axis sends a direction at angle a to 180 - a, so the pattern angle 0
    // becomes 180.
    mirror.SetMirror(TqGePnt2d(0, 0), TqGeDir2d(0.0, 1.0));  // about the y axis
    const Case cases[] = {
        {"rotate 30", rotate, 10.0, 30.0},
        {"scale 2", scale, 20.0, 0.0},
        {"mirror", mirror, 10.0, 180.0},
    };
    for (const Case& c : cases) {
        Hatch2dFeature moved = hatch;
        ASSERT_TRUE(moved.Transform(c.map, 7.0)) << c.name;
        EXPECT_NEAR(moved.GetUserDefinedHatchFormat()->GetPatternScale(), c.scale, 1e-9) << c.name;
        EXPECT_NEAR(moved.GetUserDefinedHatchFormat()->GetPatternAngle(), c.angle, 1e-9) << c.name;
        // The hatch point must move with the same map as the boundary, otherwise the pattern would
        // slide against the fill.
        EXPECT_TRUE(moved.GetPoint().IsEqual(c.map.Transform(hatch.GetPoint()), 1e-9)) << c.name;
        EXPECT_EQ(moved.IsValidRegion(), 1) << c.name;
    }
    // What a copy command does: undo what the map left.
    Hatch2dFeature copied = hatch;
    // Rotation and scale in one map leave the format at angle 30 and scale 20. Taking off 30 and
    // halving brings back 0 and 10.
    TqGeGTrsf2d both = rotate.Multiplied(scale);
    ASSERT_TRUE(copied.Transform(both));
    // A reference into the hatch, so the setters below change the hatch's own format and no
    // write-back is needed.
    UserDefinedHatchFormat& format = *copied.GetUserDefinedHatchFormat();
    format.SetPatternAngle(format.GetPatternAngle() - 30.0);
    format.SetPatternScale(format.GetPatternScale() / 2.0);
    EXPECT_NEAR(format.GetPatternScale(), 10.0, 1e-9);
    EXPECT_NEAR(format.GetPatternAngle(), 0.0, 1e-9);

    // Through a TransformFeature: the pattern follows unless told not to.
    TransformFeature turn;
    ASSERT_EQ(turn.SetTransform(TqGePnt2d(0, 0), 2.0, 2.0, 1.0, 30.0, TqGePnt2d(5, 5)), 1);
    EXPECT_EQ(turn.IsUserDefineHatchTransform(), 1);
    const std::unique_ptr<Feature2dBase> followed = turn.Transformed(hatch);
    ASSERT_NE(followed, nullptr);
    EXPECT_NEAR(static_cast<const Hatch2dFeature&>(*followed)
                    .GetUserDefinedHatchFormat()
                    ->GetPatternAngle(),
                30.0, 1e-9);
    // Switches off the pattern part alone. The boundary may still be scaled by 2, but the pattern
    // scale must stay exactly 10.
    turn.SetUserDefineHatchTransform(0);
    const std::unique_ptr<Feature2dBase> kept = turn.Transformed(hatch);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(
        static_cast<const Hatch2dFeature&>(*kept).GetUserDefinedHatchFormat()->GetPatternScale(),
        10.0);

    // Leaving type 2 discards the format, so pointers obtained from this hatch earlier must not be
    // used after this call.
    EXPECT_EQ(hatch.SetHatchType(0), 1);
    EXPECT_EQ(hatch.GetUserDefinedHatchFormat(), nullptr) << "dropped with the type";
    EXPECT_EQ(hatch.SetHatchType(3), 0);
}

TEST(HatchFeatureTest, UpdatesWithMaskThreeKeepEveryFillValue) {
    Draw2dDocument document;
    // The pattern goes in before any hatch refers to it, because the document refuses a hatch
    // whose pattern ID it cannot find.
    const RecordId pattern = document.AddHatchPattern(MakePattern(QStringLiteral("P")));
    Hatch2dFeature hatch = MakeSquareHatch();
    const RecordId id = document.AddFeature(&hatch);
    ASSERT_NE(id, kNoRecord);

    Hatch2dFeature changed = hatch;
    // Must precede the angle change two lines on: until the type is 2 there is no format to set it
    // on.
    changed.SetHatchType(2);
    changed.SetPatternID(static_cast<int>(pattern));
    changed.GetUserDefinedHatchFormat()->SetPatternAngle(15.0);
    changed.SetTransparency(0.25f);
    changed.SetRegionDisplayMode(1);
    ASSERT_TRUE(document.UpdateFeature(id, &changed, 0, 3));
    const auto* stored = static_cast<const Hatch2dFeature*>(document.GetFeature(id));
    EXPECT_EQ(stored->GetHatchType(), 2);
    EXPECT_EQ(stored->GetPatternID(), pattern);
    // Exact comparison is intended. The values are stored and not computed with, so any difference
    // would mean a lost or altered field.
    EXPECT_EQ(stored->GetUserDefinedHatchFormat()->GetPatternAngle(), 15.0);
    EXPECT_EQ(stored->GetTransparency(), 0.25f);
    EXPECT_EQ(stored->GetRegionDisplayMode(), 1);

    EXPECT_EQ(document.IsHatchPatternUsed(pattern), 1);
    // Usage guards deletion: while the hatch refers to the pattern the call returns 0 and the
    // pattern stays. Deleting the hatch first releases it.
    EXPECT_EQ(document.DeleteHatchPattern(pattern), 0) << "a hatch uses it";
    document.DeleteFeature(id);
    EXPECT_EQ(document.IsHatchPatternUsed(pattern), 0);
    EXPECT_EQ(document.DeleteHatchPattern(pattern), 1);
    // Undo runs backwards through the two deletions, so the pattern returns first and then the
    // hatch that refers to it.
    document.Undo();
    document.Undo();
    EXPECT_NE(document.GetHatchPatternTable()->GetHatchPattern(pattern), nullptr);
    EXPECT_EQ(document.IsHatchPatternUsed(pattern), 1) << "undo brings back both";

    // The document refuses what it could not fill or resolve.
    Hatch2dFeature dangling = changed;
    // The document holds a single pattern, so this ID matches none. Adding and updating must both
    // refuse it, and the update is tried on a hatch that undo has just made available again.
    dangling.SetPatternID(static_cast<int>(pattern) + 1000);
    EXPECT_EQ(document.AddFeature(&dangling), kNoRecord);
    EXPECT_FALSE(document.UpdateFeature(id, &dangling, 0, 3));
    Hatch2dFeature empty;
    EXPECT_EQ(document.AddFeature(&empty), kNoRecord);
}

TEST(HatchFeatureTest, SettingsWriteOnlyTheirDefinedValues) {
    Hatch2dFeature hatch = MakeSquareHatch();
    HatchSetting setting;
    // Clears the setting first, so that just the values set after this line count as defined and
    // the rest of the hatch must survive.
    setting.SetUndefined();
    setting.SetSolidColorNo(5);
    setting.SetRegionColorNo(7);
    setting.SetRegionDisplayMode(1);
    ASSERT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(&hatch, setting), 1);
    EXPECT_EQ(hatch.GetSolidColorNo(), 5);
    EXPECT_EQ(hatch.GetHatchType(), 1) << "unset keeps";
    EXPECT_EQ(hatch.GetColorNo(), 7) << "the base colour is the boundary's";
    EXPECT_EQ(hatch.GetOuterRegion()->IsDisplay(), 1);

    setting.SetHatchType(2);
    // The conversion is all or nothing: the setting asks for type 2 but carries no pattern ID, so
    // it returns 0 before changing the type.
    EXPECT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(&hatch, setting), 0)
        << "a user pattern hatch needs a pattern";
    EXPECT_EQ(hatch.GetHatchType(), 1) << "left unchanged";
    // No document takes part here, so a bare number is enough. Whether pattern 12 exists is
    // settled when a document receives the hatch.
    setting.SetPatternID(12);
    ASSERT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(&hatch, setting), 1);
    hatch.GetUserDefinedHatchFormat()->SetPatternScale(4.0);
    // Applies type 2 to a hatch that already has it. Building a new format at this point would
    // lose the scale of 4 set just before.
    ASSERT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(&hatch, setting), 1);
    EXPECT_EQ(hatch.GetUserDefinedHatchFormat()->GetPatternScale(), 4.0) << "format kept";

    HatchSetting back;
    ASSERT_EQ(FeatureSettingConverter::GetHatchSettingFromFeature(&hatch, back), 1);
    EXPECT_EQ(back.GetPatternID(), 12);
    EXPECT_EQ(back.GetSolidColorNo(), 5);
    // A feature that is not a hatch gives 0 in both directions instead of being cast to one.
    Line2dFeature line;
    EXPECT_EQ(FeatureSettingConverter::GetHatchSettingFromFeature(&line, back), 0);
    EXPECT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(&line, setting), 0);
}

TEST(HatchFeatureTest, ArchiveRoundTripAndCorruptFields) {
    Hatch2dFeature hatch = MakeSquareHatch();
    hatch.SetHatchType(2);
    hatch.SetPatternID(3);
    hatch.GetUserDefinedHatchFormat()->SetPatternAngle(20.0);
    hatch.SetTransparency(0.5f);
    hatch.SetRegionLineWidthNo(3);
    const QByteArray data = Written(hatch);
    ASSERT_EQ(FeatureFactory::Create(kFeatureHatch)->GetFeatureType(), kFeatureHatch);
    // Zero tolerance: the values read back must equal the written ones exactly, not just closely.
    EXPECT_TRUE(ReadBack(data)->IsEqual(hatch, 0.0));

    // An archive cut at any length short of the whole must throw, so the reader may never fill in
    // missing fields on its own.
    for (qsizetype size = 0; size < data.size(); ++size) {
        EXPECT_THROW(ReadBack(data.left(size)), CQK2ArchiveException) << size;
    }
    for (qsizetype at = 0; at < data.size(); ++at) {
        QByteArray changed = data;
        // An overwritten byte may still give a readable hatch or may raise the archive exception,
        // and both pass. Another exception type is not caught here and fails the test.
        changed[at] = static_cast<char>(0xFF);
        try {
            (void)ReadBack(changed);
        } catch (const CQK2ArchiveException&) {
        }
    }

    // A region that holds something else than curves is corrupt.
    Region2dFeature region = MakeRectangle(0, 0, 1, 1);
    DocumentWriter writer;
    writer.WriteFeature(region);
    QByteArray regionData = writer.TakeData();
    PointMarker2dFeature marker;
    EXPECT_EQ(region.AddFeature(&marker, 1), -1) << "no boundary kind";
    // AddFeature has just refused the marker, so such a region cannot be built through the class.
    // Its bytes are put together by hand: an integer, a member count of one, then the marker.
    DocumentWriter markerWriter;
    markerWriter.WriteInt32(1);
    markerWriter.WriteCount(1);
    markerWriter.WriteFeature(marker);
    Region2dFeature read;
    const QByteArray markerPayload = markerWriter.TakeData();
    DocumentReader reader(markerPayload);
    EXPECT_THROW(read.Read(reader), CQK2ArchiveException);
}

// The result is 0 in the fill, the distance to the boundary when that is within the tolerance, and
// -1 for a miss. The island counts as a miss, but its edge can be hit like the outer one.
TEST(HatchFeatureTest, HitTestInsideOnTheBoundaryAndOutside) {
    const Hatch2dFeature hatch = MakeSquareHatch();
    struct Case {
        double x, y;
        double expected;
    };
    // The first point is 1 away from the nearest sides, far beyond the tolerance of 0.1, so its 0
    // comes from the fill. The island's top is at y = 7, which makes the point at 7.02 a hit at
    // 0.02.
    const Case cases[] = {
        {1.0, 1.0, 0.0},     // filled
        {5.0, 5.0, -1.0},    // in the island
        {10.05, 4.0, 0.05},  // near the outer boundary
        {5.0, 7.02, 0.02},   // near the island
        {12.0, 5.0, -1.0},   // outside
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(hatch.HitTest(TqGePnt2d(c.x, c.y), 0.1), c.expected, 1e-6)
            << c.x << ", " << c.y;
    }
    // Without an outer region there is nothing to hit, even with a tolerance of 1.
    EXPECT_EQ(Hatch2dFeature().HitTest(TqGePnt2d(0, 0), 1.0), -1.0);
}

// The pick gives 0 when the polygon surrounds the hatch, 1 when it crosses a boundary and 2 when
// it touches none. The fill itself does not count, so a polygon wholly inside it also gives 2.
TEST(HatchFeatureTest, AreaPicksTestTheBoundaries) {
    const Hatch2dFeature hatch = MakeSquareHatch();
    struct Case {
        const char* name;
        TqArrayOfGePnt2d polygon;
        int match;
    };
    const Case cases[] = {
        {"around everything", {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}, 0},
        {"across an outer side", {{8, 1}, {12, 1}, {12, 2}, {8, 2}}, 1},
        {"across the island only", {{4, 4}, {8, 4}, {8, 6}, {4, 6}}, 1},
        {"inside the fill, touching nothing", {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, 2},
        {"beside it", {{20, 0}, {30, 0}, {30, 10}, {20, 10}}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FeatureSelector::PickByPolygon(hatch, c.polygon), c.match) << c.name;
        // Both sides are booleans, and the island case is the one where hatch and outer region
        // differ: that polygon ends at x = 8 and cuts the circle alone. The name is wrapped in
        // std::string because comparing two char pointers would compare addresses.
        EXPECT_EQ(FeatureSelector::PickByPolygon(*hatch.GetOuterRegion(), c.polygon) == 1,
                  c.match == 1 && std::string(c.name) != "across the island only")
            << c.name << " (the outer region alone)";
    }
}

// ---- creators

TEST(HatchCreatorTest, ChainsPolygonsAndIslands) {
    // Holds owning pointers and so can be moved but not copied, which is why the cases are pushed
    // with std::move instead of being listed in an array. Pick i belongs to member i and marks the
    // piece of it to use.
    struct Case {
        const char* name;
        std::vector<std::unique_ptr<Feature2dBase>> members;
        std::vector<TqGePnt2d> picks;
        bool made;
        double area;
    };
    std::vector<Case> cases;
    {
        Case c{"four lines end to end", {}, {}, true, 100.0};
        c.members.push_back(MakeLine(0, 0, 10, 0));
        c.members.push_back(MakeLine(10, 10, 10, 0));  // runs the other way
        c.members.push_back(MakeLine(10, 10, 0, 10));
        c.members.push_back(MakeLine(0, 10, 0, 0));
        c.picks = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
        cases.push_back(std::move(c));
    }
    {
        Case c{"four crossing lines with overhangs", {}, {}, true, 100.0};
        // The lines pass beyond their crossings, so they have to be trimmed to the corners. The
        // picks lie on the middle pieces, which leaves the 10 x 10 square.
        c.members.push_back(MakeLine(-2, 0, 12, 0));
        c.members.push_back(MakeLine(10, -3, 10, 13));
        c.members.push_back(MakeLine(14, 10, -4, 10));
        c.members.push_back(MakeLine(0, 15, 0, -1));
        c.picks = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
        cases.push_back(std::move(c));
    }
    {
        Case c{"a circle alone", {}, {}, true, M_PI * 4.0};
        auto circle = std::make_unique<Circle2dFeature>();
        circle->SetCenterPoint(TqGePnt2d(0, 0));
        circle->SetRadius(2.0);
        c.members.push_back(std::move(circle));
        c.picks = {{2, 0}};
        cases.push_back(std::move(c));
    }
    {
        Case c{"a half disc of a line and a circle", {}, {}, true, M_PI * 2.0};
        c.members.push_back(MakeLine(-3, 0, 3, 0));
        auto circle = std::make_unique<Circle2dFeature>();
        circle->SetCenterPoint(TqGePnt2d(0, 0));
        circle->SetRadius(2.0);
        c.members.push_back(std::move(circle));
        // The pick on the line selects the diameter between the two crossings, the one at (0, 2)
        // the upper arc. Half of a disc of radius 2 has the area 2 * pi.
        c.picks = {{0, 0}, {0, 2}};
        cases.push_back(std::move(c));
    }
    {
        Case c{"a chain that does not close", {}, {}, false, 0.0};
        // The outer ends, (0, 0) and (10, 10), are far apart, so two lines cannot enclose anything
        // whichever pieces are picked.
        c.members.push_back(MakeLine(0, 0, 10, 0));
        c.members.push_back(MakeLine(10, 1, 10, 10));
        c.picks = {{5, 0}, {10, 5}};
        cases.push_back(std::move(c));
    }
    for (Case& c : cases) {
        Feature2dList chain;
        TqArrayOfGePnt2d picks;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            // Moves the members into the chain and leaves null pointers in the case, so each case
            // can be run once. Members and picks must be added in step to keep their indexes
            // paired.
            chain.AddFeature(std::move(c.members[i]));
            picks.Add(c.picks[i]);
        }
        std::unique_ptr<Hatch2dFeature> hatch =
            FeatureCreator::CreateHatchFeature(chain, picks, nullptr, nullptr, 0, nullptr);
        ASSERT_EQ(hatch != nullptr, c.made) << c.name;
        if (hatch == nullptr) {
            continue;
        }
        EXPECT_EQ(hatch->IsValidRegion(), 1) << c.name;
        EXPECT_TRUE(hatch->GetPoint().IsEqual(picks[0], 0.0)) << c.name;
        TqArrayOfGePnt2d polygon;
        ASSERT_TRUE(hatch->GetOuterRegion()->GetPolygon(polygon, 1e-5)) << c.name;
        // Adds up cross products of neighbouring points, which gives twice the signed area. There
        // is no term from the last point back to the first, so the sum is complete when the
        // polygon ends on its starting point. The absolute value below removes the direction of
        // travel.
        double twice = 0.0;
        for (int i = 0; i + 1 < polygon.Length(); ++i) {
            twice += polygon[i].X() * polygon[i + 1].Y() - polygon[i + 1].X() * polygon[i].Y();
        }
        // The tolerance is relative, 0.1 for an area of 100, because curved boundaries are
        // measured through a polygon of straight pieces.
        EXPECT_NEAR(std::abs(twice) / 2.0, c.area, c.area * 1e-3) << c.name;
    }

    // A polygon with a square island chain, and the current setting applied.
    const TqArrayOfGePnt2d outline{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    Feature2dList island;
    island.AddFeature(MakeLine(5, 5, 8, 5));
    island.AddFeature(MakeLine(8, 5, 8, 8));
    island.AddFeature(MakeLine(8, 8, 5, 8));
    island.AddFeature(MakeLine(5, 8, 5, 5));
    // One pick on each side of the 3 x 3 island, in the order in which the lines were added.
    const TqArrayOfGePnt2d islandPicks{{6, 5}, {8, 6}, {6, 8}, {5, 6}};
    HatchSetting setting;
    setting.SetHatchType(0);
    std::unique_ptr<Hatch2dFeature> hatch =
        FeatureCreator::CreateHatchFeature(outline, &island, &islandPicks, 1, &setting);
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->GetInnerRegionCount(), 1);
    EXPECT_EQ(hatch->GetHatchType(), 0);
    EXPECT_EQ(hatch->GetLayerID(), kNoRecord) << "the command sets the layer";
    // This overload extends an existing hatch and reports through its return value. The island is
    // already there, so nothing may be added.
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(*hatch, &island, &islandPicks, 1), 0)
        << "the same island again";
    // Three points on one line, and below it three points of which two coincide: either outline
    // has enough entries but no area, so no hatch is made.
    const TqArrayOfGePnt2d line{{0, 0}, {5, 0}, {10, 0}};
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(line, nullptr, nullptr, 0, nullptr), nullptr);
    const TqArrayOfGePnt2d two{{0, 0}, {5, 0}, {5, 0}};
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(two, nullptr, nullptr, 0, nullptr), nullptr);
}

// ---- resolving

namespace {

// Tally filled by Collect. The caller makes a new one for a fresh count, since nothing resets it.
// A negative stopAfter means that the callback never asks to stop.
struct Parts {
    int lines = 0;
    int circles = 0;
    int markers = 0;
    int other = 0;
    double lineLength = 0.0;
    int stopAfter = -1;
};

// The data pointer must be a Parts, as the cast cannot check it. Returning 1 asks for the next
// part and 0 ends the delivery.
int Collect(const DrawingFeatureBase*, const Feature2dBase* part, void* data) {
    auto& parts = *static_cast<Parts*>(data);
    switch (part->GetFeatureType()) {
        case kFeatureLine: {
            const auto& line = static_cast<const Line2dFeature&>(*part);
            ++parts.lines;
            // Sums boundary lines and pattern lines together, so expected lengths have to include
            // the outline. Circles add nothing here.
            parts.lineLength += line.GetStartPoint().Distance(line.GetEndPoint());
            break;
        }
        case kFeatureCircle:
            ++parts.circles;
            break;
        case kFeaturePointMarker:
            ++parts.markers;
            break;
        default:
            ++parts.other;
    }
    // A negative limit short-circuits and is not counted down. With stopAfter = 2 the first part
    // lowers it to 1 and returns 1, the second lowers it to 0 and returns 0, so exactly two parts
    // are seen.
    return parts.stopAfter < 0 || --parts.stopAfter > 0 ? 1 : 0;
}

}  // namespace

TEST(HatchResolveTest, BoundaryAndPatternPartsOfAKnownSquare) {
    Draw2dDocument document;
    LineHatchPattern lines;
    lines.SetPatternName(QStringLiteral("Rows"));
    LineHatchPatternLineItem row;
    row.SetAngle(0.0);
    row.SetSpace(1.0);
    // The half-step offset keeps the rows off the sides at y = 0 and 10 and off the island's top
    // and bottom at y = 7 and 3, where the number of pieces would hang on rounding.
    row.SetPoint(TqGePnt2d(0.0, 0.5));
    row.SetColorNo(3);
    lines.AddLineItem(row);
    const RecordId rows = document.AddHatchPattern(lines);
    ShapeHatchPattern dots;
    dots.SetPatternName(QStringLiteral("Dots"));
    dots.SetSpace1(2.5);
    dots.SetSpace2(2.5);
    // One marker in a cell of 2.5 x 2.5, so the number of markers delivered equals the number of
    // lattice points left in the fill.
    dots.AddFeature(PointMarker2dFeature(TqGePnt2d(0, 0)));
    const RecordId grid = document.AddHatchPattern(dots);

    // The square 10 x 10 with a circular island of radius 2 at its centre.
    Hatch2dFeature hatch = MakeSquareHatch();
    Parts solid;
    ASSERT_EQ(FeatureResolver::ResolveHatchFeature(&document, nullptr, &hatch, &Collect, &solid),
              1);
    EXPECT_EQ(solid.lines, 4) << "only the boundary, also when it is not shown";
    EXPECT_EQ(solid.circles, 1);
    // Four sides of 10. The island's circle is counted but has no share in the length.
    EXPECT_EQ(solid.lineLength, 40.0);

    hatch.SetHatchType(2);
    hatch.SetPatternID(static_cast<int>(rows));
    Parts ruled;
    ASSERT_EQ(FeatureResolver::ResolveHatchFeature(&document, nullptr, &hatch, &Collect, &ruled),
              1);
    // Rows at y = 0.5 .. 9.5; the four through the island are cut in two.
    EXPECT_EQ(ruled.lines, 4 + 10 + 4);
    // A row at distance d from the centre loses a chord of 2 * sqrt(4 - d * d). The distances 1.5
    // and 0.5 occur twice each, giving about 2.646 and 3.873 per row and 13.04 in all, so some
    // 126.96 of the 140 remain.
    double island = 0.0;
    for (const double y : {3.5, 4.5, 5.5, 6.5}) {
        island += 2.0 * std::sqrt(4.0 - (y - 5.0) * (y - 5.0));
    }
    EXPECT_NEAR(ruled.lineLength, 40.0 + 100.0 - island, 1e-3);
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &hatch, &Collect, &ruled), 0)
        << "no document, no pattern";

    hatch.SetPatternID(static_cast<int>(grid));
    Parts dotted;
    ASSERT_EQ(FeatureResolver::ResolveHatchFeature(&document, nullptr, &hatch, &Collect, &dotted),
              1);
    // The lattice runs from the hatch point (1, 1) every 2.5: dots at x, y in
    // {1, 3.5, 6, 8.5}, those within 2 of the centre falling in the island.
    int expected = 0;
    for (const double x : {1.0, 3.5, 6.0, 8.5}) {
        for (const double y : {1.0, 3.5, 6.0, 8.5}) {
            // Seen from the centre the lattice offsets are -4, -1.5, 1 and 3.5. The pairs (-1.5,
            // 1), (1, -1.5) and (1, 1) lie within 2, while (-1.5, -1.5) is at 2.12 and stays, so
            // 13 of the 16 dots are expected.
            expected += std::hypot(x - 5.0, y - 5.0) > 2.0 ? 1 : 0;
        }
    }
    EXPECT_EQ(dotted.markers, expected);

    // Too many parts: nothing is delivered and the hatch stays.
    LineHatchPattern fine = lines;
    // Rows 0.00001 apart over a height of 10 would come to about a million lines.
    fine.SetLineSpace(0, 1e-5);
    // Replaces the pattern under its existing ID, so the hatch finds the fine version once it is
    // pointed back at that ID.
    ASSERT_EQ(document.SetHatchPattern(rows, fine), 1);
    hatch.SetPatternID(static_cast<int>(rows));
    Parts capped;
    EXPECT_EQ(FeatureResolver::ResolveHatchFeature(&document, nullptr, &hatch, &Collect, &capped),
              0);
    // Even the boundary is held back, so the limit has to take effect before the first callback
    // and not partway through.
    EXPECT_EQ(capped.lines + capped.circles, 0);

    Parts stopped;
    stopped.stopAfter = 2;
    // Type 0 leaves the overly fine pattern out of play. The 0 returned below therefore comes from
    // the callback stopping, after two of the four boundary lines.
    hatch.SetHatchType(0);
    EXPECT_EQ(FeatureResolver::ResolveHatchFeature(&document, nullptr, &hatch, &Collect, &stopped),
              0);
    EXPECT_EQ(stopped.lines, 2);
}
