/*
 * Checks hatch patterns at three levels: the value rules of single line items and patterns, the
 * table that looks patterns up by id or by name, and the document operations that change that
 * table. Setters report refusal by return value and keep the old state, while impossible indices
 * throw, and the tests pin both. Small builders supply named patterns, either by value or as
 * shared const objects for the table. The document tests attach a recorder before the calls they
 * watch, then compare the notifications it collected with the table contents and the undo history.
 */
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/settings/HatchSettingStyles.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using testsupport::kInf;
using testsupport::kNaN;

// Builds two items: index 0 keeps the defaults (45 degrees, spacing 2) and index 1 gets 135
// degrees, spacing 3, colour 4. Tests below rely on these values and positions. The same local
// item is changed after the first add, so this works only because the pattern keeps its own copy.
LineHatchPattern MakeLinePattern(const QString& name) {
    LineHatchPattern pattern;
    EXPECT_EQ(pattern.SetPatternName(name), 1);
    LineHatchPatternLineItem item;
    pattern.AddLineItem(item);
    item.SetAngle(135.0);
    item.SetSpace(3.0);
    item.SetColorNo(4);
    pattern.AddLineItem(item);
    return pattern;
}

Line2dFeature MakeLine(double x0, double y0, double x1, double y1) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(x0, y0), TqGePnt2d(x1, y1));
    return line;
}

}  // namespace

TEST(HatchPatternLineItem, DefaultsAndRangesOfEverySetter) {
    LineHatchPatternLineItem item;
    EXPECT_EQ(item.GetAngle(), 45.0);
    EXPECT_EQ(item.GetSpace(), 2.0);
    EXPECT_EQ(item.GetLineTypeNo(), 1);
    EXPECT_EQ(item.GetColorNo(), 0);
    EXPECT_EQ(item.GetLineWidthNo(), 0);

    // The label goes into the failure trace, so a failing loop pass names its input even where the
    // value itself would print poorly.
    struct Case {
        const char* what;
        double value;
        int expected;
    };
    // Both ends of the range belong to it, and no tolerance is granted outside: -1e-9 is refused
    // just as 360.0001 is.
    const Case angles[] = {{"0", 0.0, 1},       {"360", 360.0, 1},
                           {"-1e-9", -1e-9, 0}, {"360.0001", 360.0001, 0},
                           {"nan", kNaN, 0},    {"inf", kInf, 0}};
    for (const Case& c : angles) {
        SCOPED_TRACE(c.what);
        LineHatchPatternLineItem probe;
        EXPECT_EQ(probe.SetAngle(c.value), c.expected);
        // A fresh probe for each case means a refused angle must leave the default 45. The
        // conditional also avoids comparing with NaN, which never equals anything.
        EXPECT_EQ(probe.GetAngle(), c.expected == 1 ? c.value : 45.0);
    }
    // Zero is allowed here and means a single line, as the next test shows. The upper limit 1e15
    // is itself excluded, so 9.9e14 still passes.
    const Case spaces[] = {{"0", 0.0, 1},     {"tiny", 1e-300, 1},   {"below limit", 9.9e14, 1},
                           {"1e15", 1e15, 0}, {"negative", -1.0, 0}, {"nan", kNaN, 0}};
    for (const Case& c : spaces) {
        SCOPED_TRACE(c.what);
        LineHatchPatternLineItem probe;
        EXPECT_EQ(probe.SetSpace(c.value), c.expected);
    }
    // Coordinates must lie strictly between -1e15 and 1e15. Each value is tried as x and then as y
    // beside a valid 1.0, so neither coordinate can go unchecked.
    const Case coordinates[] = {{"-1e15", -1e15, 0},
                                {"1e15", 1e15, 0},
                                {"9e14", 9e14, 1},
                                {"-9e14", -9e14, 1},
                                {"nan", kNaN, 0}};
    for (const Case& c : coordinates) {
        SCOPED_TRACE(c.what);
        LineHatchPatternLineItem probe;
        EXPECT_EQ(probe.SetPoint(TqGePnt2d(c.value, 1.0)), c.expected);
        EXPECT_EQ(probe.SetPoint(TqGePnt2d(1.0, c.value)), c.expected);
    }
    EXPECT_EQ(item.SetColorNo(256), 1);
    // One past the limit is refused, and the getter must still give 256 from the call before.
    EXPECT_EQ(item.SetColorNo(257), 0);
    EXPECT_EQ(item.GetColorNo(), 256);
    EXPECT_EQ(item.SetLineTypeNo(0x7FFF), 0);
    // The upper limits differ: 16 is accepted as a line type but refused as a line width, where 15
    // still passes.
    EXPECT_EQ(item.SetLineTypeNo(16), 1);
    EXPECT_EQ(item.SetLineWidthNo(16), 0);
    EXPECT_EQ(item.SetLineWidthNo(15), 1);
}

TEST(HatchPatternLineItem, ZeroOrVanishingSpacingIsOneLine) {
    LineHatchPatternLineItem item;
    EXPECT_FALSE(item.IsSingleLine());
    item.SetSpace(0.0);
    EXPECT_TRUE(item.IsSingleLine());
    // Spacing 1e-6 still counts as a family at the default scale. With scale 1e-4 the effective
    // spacing is 1e-10, which is treated as zero.
    item.SetSpace(1e-6);
    EXPECT_FALSE(item.IsSingleLine());
    // A small pattern scale must not turn a family into endless lines.
    EXPECT_TRUE(item.IsSingleLine(1e-4));
    EXPECT_TRUE(item.IsSingleLine(0.0));
}

TEST(LineHatchPatternTest, ItemsAreCappedAndIndexedSafely) {
    LineHatchPattern pattern;
    EXPECT_EQ(pattern.GetPatternKind(), HatchPatternBase::kPatternKindLine);
    EXPECT_FALSE(pattern.IsShapeHatchPattern());
    // AddLineItem returns the index of the new item. The assertion stops the test at the first
    // mismatch, because the indexed checks below need a completely filled pattern.
    for (int i = 0; i < LineHatchPattern::kMaxLineItemCount; ++i) {
        ASSERT_EQ(pattern.AddLineItem(LineHatchPatternLineItem()), i);
    }
    // A full pattern answers -1 and does not grow. The literal 32 pins the value of the constant,
    // which the loop alone would not do.
    EXPECT_EQ(pattern.AddLineItem(LineHatchPatternLineItem()), -1);
    EXPECT_EQ(pattern.GetLineItemCount(), 32);

    EXPECT_EQ(pattern.SetLineAngle(3, 90.0), 1);
    // A refused value answers 0 and leaves the item alone, so the spacing read back below is still
    // the default 2.0.
    EXPECT_EQ(pattern.SetLineSpace(3, -1.0), 0);
    EXPECT_EQ(pattern.SetLinePoint(3, TqGePnt2d(1.0, 2.0)), 1);
    EXPECT_EQ(pattern.SetLineColorNo(3, 300), 0);
    EXPECT_EQ(pattern.SetLineTypeNo(3, 2), 1);
    EXPECT_EQ(pattern.SetLineWidthNo(3, 3), 1);
    EXPECT_EQ(pattern.GetLineAngle(3), 90.0);
    EXPECT_EQ(pattern.GetLineSpace(3), 2.0);
    EXPECT_EQ(pattern.GetLineItem(3).GetPoint().Y(), 2.0);
    // Deleting shifts later items down by one: the 90 degrees set at index 3 are now found at
    // index 2. With 31 items left, the last valid index is 30, which is why 31 throws below.
    EXPECT_EQ(pattern.DeleteLineItem(0), 1);
    EXPECT_EQ(pattern.GetLineAngle(2), 90.0);

    EXPECT_THROW(pattern.GetLineItem(31), std::out_of_range);
    EXPECT_THROW(pattern.GetLineItem(-1), std::out_of_range);
    // A bad index throws even when the value is valid, whereas a bad value at a valid index only
    // returns 0.
    EXPECT_THROW(pattern.SetLineAngle(31, 1.0), std::out_of_range);
    EXPECT_THROW(pattern.DeleteLineItem(31), std::out_of_range);
}

TEST(HatchPatternBaseTest, NamesAreNonEmptyAndAtMost256Characters) {
    LineHatchPattern pattern;
    EXPECT_EQ(pattern.SetPatternName(QStringLiteral("Brick")), 1);
    EXPECT_EQ(pattern.SetPatternName(QString()), 0);
    EXPECT_EQ(pattern.SetPatternName(QString(257, QLatin1Char('x'))), 0);
    // Neither the empty name nor the one of 257 characters may replace the name already set.
    EXPECT_EQ(pattern.GetPatternName(), QStringLiteral("Brick"));
    EXPECT_EQ(pattern.SetPatternName(QString(256, QLatin1Char('x'))), 1);
}

TEST(ShapeHatchPatternTest, SpacesAnglesAndTileKinds) {
    ShapeHatchPattern pattern;
    EXPECT_TRUE(pattern.IsShapeHatchPattern());
    EXPECT_EQ(pattern.GetSpace1(), 10.0);
    EXPECT_EQ(pattern.GetSpace2(), 10.0);
    EXPECT_EQ(pattern.GetAngle1(), 0.0);
    EXPECT_EQ(pattern.GetAngle2(), 90.0);

    // Unlike the spacing of a line item, zero is refused here: both ends of the range are
    // excluded, though a spacing as small as 1e-9 passes.
    for (double space : {0.0, 1e15, -2.0, kNaN}) {
        EXPECT_EQ(pattern.SetSpace1(space), 0) << space;
        EXPECT_EQ(pattern.SetSpace2(space), 0) << space;
    }
    EXPECT_EQ(pattern.SetSpace1(1e-9), 1);
    EXPECT_EQ(pattern.SetSpace2(9e14), 1);

    struct Case {
        double a1;
        double a2;
        int expected;
    };
    // The first angle must lie strictly between -90 and 90, the second must be below 180 and
    // greater than the first. So 90, 120 fails on the first angle alone, 45, 30 on the order, and
    // 60, 179.9 passes.
    const Case angles[] = {{-90.0, 45.0, 0}, {90.0, 120.0, 0}, {0.0, 180.0, 0},
                           {0.0, 0.0, 0},    {30.0, 30.0, 0},  {45.0, 30.0, 0},
                           {-89.9, 0.1, 1},  {60.0, 179.9, 1}, {kNaN, 90.0, 0}};
    for (const Case& c : angles) {
        SCOPED_TRACE(testing::Message() << c.a1 << ", " << c.a2);
        ShapeHatchPattern probe;
        EXPECT_EQ(probe.SetAngle(c.a1, c.a2), c.expected);
        // The two angles are taken together or not at all: a refused pair leaves the defaults 0
        // and 90, even if one of its angles would have been valid.
        EXPECT_EQ(probe.GetAngle1(), c.expected == 1 ? c.a1 : 0.0);
        EXPECT_EQ(probe.GetAngle2(), c.expected == 1 ? c.a2 : 90.0);
    }

    Line2dFeature line = MakeLine(0.0, 0.0, 1.0, 1.0);
    // Ids and colour are set to values that can be told apart later: the stored feature must lose
    // its record and layer ids but keep colour 3.
    line.SetRecordID(12);
    line.SetLayerID(7);
    line.SetColorNo(3);
    EXPECT_EQ(pattern.AddFeature(line), 0);
    Circle2dFeature circle;
    circle.SetRadius(0.5);
    EXPECT_EQ(pattern.AddFeature(circle), 1);
    InfiniteLine2dFeature infinite;
    // An infinite line is refused with -1 and leaves the count at 2. Accepted features get their
    // index as the answer.
    EXPECT_EQ(pattern.AddFeature(infinite), -1);
    ASSERT_EQ(pattern.GetFeatureCount(), 2);
    EXPECT_EQ(pattern.GetFeature(0).GetRecordID(), kNoRecord);
    EXPECT_EQ(pattern.GetFeature(0).GetLayerID(), kNoRecord);
    EXPECT_EQ(pattern.GetFeature(0).GetColorNo(), 3);
    EXPECT_THROW(pattern.GetFeature(2), std::out_of_range);
}

TEST(HatchPatternBaseTest, CopiesAreIndependentAndEqualityFollowsContent) {
    LineHatchPattern line = MakeLinePattern(QStringLiteral("Cross"));
    line.SetPatternID(5);
    std::unique_ptr<HatchPatternBase> clone = line.Clone();
    EXPECT_TRUE(clone->IsEqual(line));
    // The id needs its own check, because equality ignores it and would not notice a clone that
    // lost it.
    EXPECT_EQ(clone->GetPatternID(), 5);
    // Changing the source after cloning shows that the items are not shared: the clone must keep
    // 45 degrees.
    line.SetLineAngle(0, 10.0);
    EXPECT_FALSE(clone->IsEqual(line));
    EXPECT_EQ(static_cast<const LineHatchPattern&>(*clone).GetLineAngle(0), 45.0);

    // Within the tolerance, names exactly, ids not at all.
    LineHatchPattern near = MakeLinePattern(QStringLiteral("Cross"));
    // A spacing off by 1e-9 lies within the default tolerance, but a tolerance of 0.0 demands
    // exact values.
    near.SetLineSpace(1, 3.0 + 1e-9);
    near.SetPatternID(99);
    EXPECT_TRUE(near.IsEqual(*clone));
    EXPECT_FALSE(near.IsEqual(*clone, 0.0));
    // Equality is case-sensitive, although the table treats names differing only in case as the
    // same name.
    near.SetPatternName(QStringLiteral("cross"));
    EXPECT_FALSE(near.IsEqual(*clone));

    ShapeHatchPattern shape;
    shape.SetPatternName(QStringLiteral("Cross"));
    // Both patterns are named Cross, so the difference in kind alone must decide, whichever side
    // is asked.
    EXPECT_FALSE(shape.IsEqual(*clone));
    EXPECT_FALSE(clone->IsEqual(shape));
    // Copy works only between patterns of the same kind and answers 0 otherwise. A successful copy
    // takes the id as well, here 99.
    EXPECT_EQ(shape.Copy(line), 0);
    EXPECT_EQ(clone->Copy(shape), 0);
    EXPECT_EQ(clone->Copy(near), 1);
    EXPECT_EQ(clone->GetPatternID(), 99);
    EXPECT_TRUE(clone->IsEqual(near, 0.0));

    shape.AddFeature(MakeLine(0.0, 0.0, 2.0, 0.0));
    ShapeHatchPattern other;
    EXPECT_EQ(other.Copy(shape), 1);
    EXPECT_TRUE(other.IsEqual(shape, 0.0));
    // Adding to the copy must leave the source at one feature, so the feature list is not shared
    // between them.
    other.AddFeature(MakeLine(0.0, 0.0, 0.0, 2.0));
    EXPECT_EQ(shape.GetFeatureCount(), 1);
    EXPECT_FALSE(other.IsEqual(shape));
    ShapeHatchPattern moved = shape;
    moved.RemoveAllFeatures();
    // Name and feature count match those of shape, so only the end point, off by 1e-3, can make
    // them unequal. That is beyond the default tolerance.
    moved.AddFeature(MakeLine(0.0, 0.0, 2.0, 1e-3));
    EXPECT_FALSE(moved.IsEqual(shape));
}

namespace {

// The id has to be set before the pattern is returned, since callers get it as const. The table
// takes the id from the pattern itself and has no separate parameter for it.
std::shared_ptr<const HatchPatternBase> Held(RecordId id, const QString& name) {
    auto pattern = std::make_shared<LineHatchPattern>(MakeLinePattern(name));
    pattern->SetPatternID(id);
    return pattern;
}

}  // namespace

TEST(HatchPatternTableTest, NamesMatchIgnoringCaseAndIdsKeepTheirOrder) {
    HatchPatternTable table;
    EXPECT_EQ(table.GetHatchPatternCount(), 0);
    EXPECT_TRUE(table.SetHatchPattern(Held(7, QStringLiteral("Brick"))));
    EXPECT_TRUE(table.SetHatchPattern(Held(3, QStringLiteral("Ärmel"))));
    ASSERT_EQ(table.GetHatchPatternCount(), 2);
    // Index order follows the ids, not the order of insertion: 7 went in first but comes second,
    // after 3.
    EXPECT_EQ(table.GetHatchPatternByIndex(0)->GetPatternID(), 3);
    EXPECT_EQ(table.GetHatchPatternByIndex(1)->GetPatternID(), 7);
    EXPECT_THROW(table.GetHatchPatternByIndex(2), std::out_of_range);

    EXPECT_TRUE(table.IsPatternNameExists(QStringLiteral("bRICK")));
    EXPECT_EQ(table.GetHatchPatternID(QStringLiteral("BRICK")), 7);
    // Case is ignored beyond ASCII too, so ä finds Ä. A mere prefix such as Bric finds nothing.
    EXPECT_EQ(table.GetHatchPatternID(QStringLiteral("äRMEL")), 3);
    EXPECT_EQ(table.GetHatchPatternID(QStringLiteral("Bric")), kNoRecord);
    EXPECT_TRUE(table.IsPatternIDExists(7));
    EXPECT_FALSE(table.IsPatternIDExists(4));
    // An unknown id yields a null pointer, while an index past the end throws.
    EXPECT_EQ(table.GetHatchPattern(4), nullptr);

    // A case variant of another pattern's name is taken; of its own, accepted.
    EXPECT_FALSE(table.SetHatchPattern(Held(9, QStringLiteral("brick"))));
    // Id 0 is refused even with a free name, and so are a null pointer and a pattern that was
    // given neither id nor name.
    EXPECT_FALSE(table.SetHatchPattern(Held(0, QStringLiteral("New"))));
    EXPECT_FALSE(table.SetHatchPattern(nullptr));
    EXPECT_FALSE(table.SetHatchPattern(std::make_shared<LineHatchPattern>()));
    // An id already present replaces its entry instead of adding one, so the count is still 2
    // after both renames.
    EXPECT_TRUE(table.SetHatchPattern(Held(7, QStringLiteral("BRICK"))));
    EXPECT_EQ(table.GetHatchPattern(7)->GetPatternName(), QStringLiteral("BRICK"));
    // Renaming frees the old name.
    EXPECT_TRUE(table.SetHatchPattern(Held(7, QStringLiteral("Tiles"))));
    EXPECT_FALSE(table.IsPatternNameExists(QStringLiteral("brick")));
    EXPECT_EQ(table.GetHatchPatternCount(), 2);

    // The copy acts as a snapshot: removing from the table must not reach it. It also serves as
    // the reference for the equality checks below.
    const HatchPatternTable before = table;
    EXPECT_TRUE(table.RemoveHatchPattern(3));
    EXPECT_FALSE(table.RemoveHatchPattern(3));
    EXPECT_FALSE(table.IsPatternNameExists(QStringLiteral("ÄRMEL")));
    EXPECT_FALSE(table == before);
    EXPECT_EQ(before.GetHatchPatternCount(), 2);
    EXPECT_TRUE(table.SetHatchPattern(Held(3, QStringLiteral("Ärmel"))));
    // The pattern put back is a newly built object, so table equality must rest on content and not
    // on pointers.
    EXPECT_TRUE(table == before);
}

// --- Document operations ------------------------------------------------------------------------

namespace {

// Keeps the hatch-pattern records (kind 7) the document sends.
class PatternRecorder {
public:
    // The document receives this object's address as context, so the recorder must not outlive its
    // registration. Declaring it after the document makes it go first, and its destructor can then
    // still unregister through the reference.
    explicit PatternRecorder(Draw2dDocument& document) : m_document(document) {
        document.SetNotifyFunction(&PatternRecorder::Receive, this);
    }
    ~PatternRecorder() { m_document.SetNotifyFunction(nullptr, nullptr); }
    // Hands out the records and leaves the list empty, so each call reports only what arrived
    // since the one before.
    std::vector<std::pair<int, RecordId>> Take() { return std::exchange(m_seen, {}); }

private:
    // Static, so that it can be passed as a plain function; the object comes back through the
    // context pointer. The answer is 1 for records of other kinds too, which are simply not
    // stored.
    static int Receive(NotifyInfoBase* info, void* context) {
        if (info->GetKind() == NotifyKind::kHatchPattern) {
            static_cast<PatternRecorder*>(context)->m_seen.emplace_back(info->GetSubKind(),
                                                                        info->GetId1());
        }
        return 1;
    }

    Draw2dDocument& m_document;
    std::vector<std::pair<int, RecordId>> m_seen;
};

using Records = std::vector<std::pair<int, RecordId>>;

// Names come in table order, which is by id, so the expected lists read from the oldest pattern to
// the newest as long as ids only grow.
QStringList PatternNames(const Draw2dDocument& document) {
    QStringList names;
    const HatchPatternTable& table = *document.GetHatchPatternTable();
    for (int i = 0; i < table.GetHatchPatternCount(); ++i) {
        names << table.GetHatchPatternByIndex(i)->GetPatternName();
    }
    return names;
}

}  // namespace

TEST(DocumentHatchPatternTest, EachOperationIsAnUndoStepWithItsRecord) {
    Draw2dDocument document;
    PatternRecorder recorder(document);
    const RecordId brick = document.AddHatchPattern(MakeLinePattern(QStringLiteral("Brick")));
    ASSERT_GT(brick, 0);
    EXPECT_EQ(recorder.Take(), (Records{{NotifySubKind::kHatchPatternAdded, brick}}));
    // The pattern passed in had no id set; the document puts the new one into the stored pattern.
    EXPECT_EQ(document.GetHatchPatternTable()->GetHatchPattern(brick)->GetPatternID(), brick);
    // The id is a record id: the next record gets a later one.
    EXPECT_GT(document.GetNextRecordID(), brick);

    ShapeHatchPattern shape;
    // The name differs from Brick only in case, so adding it as a new pattern is refused. The same
    // shape is accepted below as a replacement, because there the name belongs to the pattern
    // being replaced.
    shape.SetPatternName(QStringLiteral("brick"));
    shape.AddFeature(MakeLine(0.0, 0.0, 1.0, 0.0));
    EXPECT_EQ(document.AddHatchPattern(shape), kNoRecord);
    EXPECT_EQ(document.AddHatchPattern(LineHatchPattern()), kNoRecord);
    EXPECT_TRUE(recorder.Take().empty());

    // Replacing may change the kind; the id stays.
    EXPECT_EQ(document.SetHatchPattern(brick, shape), 1);
    EXPECT_EQ(recorder.Take(), (Records{{NotifySubKind::kHatchPatternChanged, brick}}));
    // Looked up after the replacement, because a change of kind means that the stored pattern is
    // now a different object.
    const HatchPatternBase* stored = document.GetHatchPatternTable()->GetHatchPattern(brick);
    ASSERT_TRUE(stored->IsShapeHatchPattern());
    EXPECT_EQ(stored->GetPatternName(), QStringLiteral("brick"));
    EXPECT_EQ(stored->GetPatternID(), brick);

    EXPECT_EQ(document.SetHatchPatternName(brick, QStringLiteral("Tiles")), 1);
    EXPECT_EQ(recorder.Take(), (Records{{NotifySubKind::kHatchPatternRenamed, brick}}));
    EXPECT_EQ(document.DeleteHatchPattern(brick), 1);
    EXPECT_EQ(recorder.Take(), (Records{{NotifySubKind::kHatchPatternDeleted, brick}}));
    EXPECT_EQ(document.GetHatchPatternTable()->GetHatchPatternCount(), 0);

    // Four steps back: deleted, renamed, replaced, added.
    ASSERT_TRUE(document.Undo());
    // Undo does not send the opposite of the original record. It reports one rebuild without an
    // id, so a listener has to read the table afresh.
    EXPECT_EQ(recorder.Take(), (Records{{NotifySubKind::kHatchPatternRebuilt, kNoRecord}}));
    EXPECT_EQ(PatternNames(document), QStringList{QStringLiteral("Tiles")});
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(PatternNames(document), QStringList{QStringLiteral("brick")});
    ASSERT_TRUE(document.Undo());
    // The third step back undoes the replacement, which must restore the line pattern and not just
    // its name.
    EXPECT_FALSE(document.GetHatchPatternTable()->GetHatchPattern(brick)->IsShapeHatchPattern());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetHatchPatternTable()->GetHatchPatternCount(), 0);
    EXPECT_FALSE(document.CanUndo());
    // Discards the records of the remaining undo steps, so that the check at the end counts only
    // the redo and the undo after it.
    recorder.Take();
    // Redoing four steps ends with the deletion, hence the empty table. The whole call sends one
    // rebuild, not four, and the single undo below adds the second.
    ASSERT_TRUE(document.Redo(4));
    EXPECT_EQ(document.GetHatchPatternTable()->GetHatchPatternCount(), 0);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(PatternNames(document), QStringList{QStringLiteral("Tiles")});
    EXPECT_EQ(recorder.Take(), (Records{{NotifySubKind::kHatchPatternRebuilt, kNoRecord},
                                        {NotifySubKind::kHatchPatternRebuilt, kNoRecord}}));
}

TEST(DocumentHatchPatternTest, RefusalsChangeNothingAndNamesIgnoreCase) {
    Draw2dDocument document;
    const RecordId a = document.AddHatchPattern(MakeLinePattern(QStringLiteral("Alpha")));
    const RecordId b = document.AddHatchPattern(MakeLinePattern(QStringLiteral("Beta")));
    // The serial is read after both adds, and the recorder is attached later still, so any
    // difference afterwards comes from the calls under test.
    const std::uint64_t serial = document.GetUndoSerial();
    PatternRecorder recorder(document);

    EXPECT_EQ(document.SetHatchPatternName(b, QStringLiteral("ALPHA")), 0);
    EXPECT_EQ(document.SetHatchPatternName(b, QString()), 0);
    EXPECT_EQ(document.SetHatchPatternName(b, QString(257, QLatin1Char('n'))), 0);
    // An id that no pattern has, such as b + 100, is answered with 0, whereas id 0 throws, as
    // checked below.
    EXPECT_EQ(document.SetHatchPatternName(b + 100, QStringLiteral("Gamma")), 0);
    EXPECT_EQ(document.SetHatchPattern(b, MakeLinePattern(QStringLiteral("alpha"))), 0);
    EXPECT_EQ(document.SetHatchPattern(b + 100, MakeLinePattern(QStringLiteral("Gamma"))), 0);
    EXPECT_EQ(document.DeleteHatchPattern(b + 100), 0);
    // Unchanged values answer 1 without a step.
    EXPECT_EQ(document.SetHatchPatternName(b, QStringLiteral("Beta")), 1);
    // The new pattern carries no id but the same content, so it counts as unchanged.
    EXPECT_EQ(document.SetHatchPattern(b, MakeLinePattern(QStringLiteral("Beta"))), 1);
    EXPECT_EQ(document.GetUndoSerial(), serial);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_THROW(document.DeleteHatchPattern(0), std::out_of_range);
    EXPECT_THROW(document.IsHatchPatternUsed(0), std::out_of_range);

    // Changing only the case of a pattern's own name is a real change: the new spelling is stored,
    // and the lookup still finds the pattern in any case.
    EXPECT_EQ(document.SetHatchPatternName(b, QStringLiteral("BETA")), 1);
    EXPECT_EQ(document.GetHatchPatternTable()->GetHatchPatternID(QStringLiteral("beta")), b);
    EXPECT_EQ(document.IsHatchPatternUsed(a), 0);
    EXPECT_EQ(PatternNames(document),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("BETA")}));
}

TEST(DocumentHatchPatternTest, ChangesInOneOperationAreOneStepAndCollapse) {
    Draw2dDocument document;
    PatternRecorder recorder(document);
    const QString name = QStringLiteral("Pattern table");
    document.BeginUndoOperation(&name);
    const RecordId a = document.AddHatchPattern(MakeLinePattern(QStringLiteral("A")));
    const RecordId b = document.AddHatchPattern(MakeLinePattern(QStringLiteral("B")));
    // The last argument 0 holds back the changed record that is otherwise sent at once. The change
    // itself still belongs to the open operation.
    document.SetHatchPattern(a, MakeLinePattern(QStringLiteral("A2")), 0);
    document.SetHatchPattern(b, MakeLinePattern(QStringLiteral("B2")), 0);
    document.EndUndoOperation();
    // The adds went out at once; the deferred changes come as one rebuild.
    EXPECT_EQ(recorder.Take(), (Records{{NotifySubKind::kHatchPatternAdded, a},
                                        {NotifySubKind::kHatchPatternAdded, b},
                                        {NotifySubKind::kHatchPatternRebuilt, kNoRecord}}));
    // One undo must take back two adds and two replacements together, leaving an empty table and
    // no further step.
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.CanUndo());
    EXPECT_EQ(document.GetHatchPatternTable()->GetHatchPatternCount(), 0);
    EXPECT_EQ(recorder.Take(), (Records{{NotifySubKind::kHatchPatternRebuilt, kNoRecord}}));
}

TEST(DocumentHatchPatternTest, CopyDocumentSettingsTakesPatternsUnderLocalIds) {
    Draw2dDocument source;
    // The extra layer comes before the patterns so that Brick gets a different id here than in the
    // target. A style copied with its source id would then fail the Walls check.
    source.AddLayer(QStringLiteral("Shifts the ids"));
    const RecordId sourceBrick = source.AddHatchPattern(MakeLinePattern(QStringLiteral("Brick")));
    const RecordId sourceStars = source.AddHatchPattern(MakeLinePattern(QStringLiteral("Stars")));
    HatchSetting setting = *source.GetHatchSetting();
    setting.SetHatchType(2);
    setting.SetPatternID(sourceStars);
    source.SetFeatureSetting(setting);
    HatchSettingStyles styles = *source.GetHatchSettingStyles();
    // The same local setting is reused for the style. The document keeps its own copy, so its
    // current setting still refers to Stars while Walls refers to Brick.
    setting.SetPatternID(sourceBrick);
    styles.SetSettingStyle(QStringLiteral("Walls"), &setting);
    source.SetFeatureSettingStyles(styles);

    Draw2dDocument target;
    ShapeHatchPattern own;
    own.SetPatternName(QStringLiteral("BRICK"));
    own.AddFeature(MakeLine(0.0, 0.0, 1.0, 0.0));
    const RecordId targetBrick = target.AddHatchPattern(own);
    const RecordId kept = target.AddHatchPattern(MakeLinePattern(QStringLiteral("Kept")));
    // Drops the steps of the setup, so that the CanUndo check at the end shows that the whole copy
    // was a single step.
    target.ClearUndoRedoHistory();

    target.CopyDocumentSettings(source);
    const HatchPatternTable& table = *target.GetHatchPatternTable();
    ASSERT_EQ(table.GetHatchPatternCount(), 3);
    // A pattern of the same name takes the source's content under its own id.
    ASSERT_FALSE(table.GetHatchPattern(targetBrick)->IsShapeHatchPattern());
    EXPECT_TRUE(table.GetHatchPattern(targetBrick)
                    ->IsEqual(*source.GetHatchPatternTable()->GetHatchPattern(sourceBrick)));
    EXPECT_TRUE(table.IsPatternIDExists(kept));
    const RecordId targetStars = table.GetHatchPatternID(QStringLiteral("Stars"));
    // Stars had no counterpart in the target and gets a new id there, later than those already
    // given out.
    ASSERT_GT(targetStars, kept);
    EXPECT_EQ(target.GetHatchSetting()->GetPatternID(), targetStars);
    EXPECT_EQ(target.GetHatchSetting()->GetHatchType(), 2);
    // Ids inside named styles are translated as well: Walls must now refer to the target's own
    // Brick pattern.
    EXPECT_EQ(target.GetHatchSettingStyles()
                  ->GetHatchSettingStyle(QStringLiteral("Walls"))
                  ->GetPatternID(),
              targetBrick);

    // The single step back removes Stars and returns the overwritten pattern to its old spelling
    // and its shape kind.
    ASSERT_TRUE(target.Undo());
    EXPECT_FALSE(target.CanUndo());
    EXPECT_EQ(PatternNames(target), (QStringList{QStringLiteral("BRICK"), QStringLiteral("Kept")}));
    EXPECT_TRUE(target.GetHatchPatternTable()->GetHatchPattern(targetBrick)->IsShapeHatchPattern());
}
