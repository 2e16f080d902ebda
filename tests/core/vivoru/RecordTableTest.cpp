#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/RecordTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr RecordId kTableDrawing = 7;

std::unique_ptr<Line2dFeature> TableLine(RecordId id, std::int32_t number, double at) {
    auto line = std::make_unique<Line2dFeature>();
    line->SetPoint(TqGePnt2d(at, -at), TqGePnt2d(at + 0.5, at));
    line->SetRecordID(id);
    line->SetFeatureNo(number);
    line->SetLayerID(3);
    return line;
}

// Each record's id, number and ends as the table gives them, read in the
// three ways: the readers that build nothing, the copy and the full value.
void ExpectLinesAsStored(const RecordTable& table, const std::vector<RecordId>& ids,
                         const std::vector<std::int32_t>& numbers, const std::string& name) {
    Line2dFeature scratch;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(name + " line " + std::to_string(i));
        const FeatureSlot* slot = table.Find(ids[i]);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(table.GetFeatureNo(*slot), numbers[i]);
        const auto* copied = static_cast<const Line2dFeature*>(table.ReadValue(*slot, scratch));
        EXPECT_EQ(copied->GetRecordID(), ids[i]);
        EXPECT_EQ(copied->GetFeatureNo(), numbers[i]);
        EXPECT_EQ(copied->GetStartPoint().X(), static_cast<double>(i));
        const Feature2dBase* value = table.GetValue(*slot);
        EXPECT_EQ(value->GetRecordID(), ids[i]);
        EXPECT_EQ(value->GetFeatureNo(), numbers[i]);
        EXPECT_EQ(table.DrawingOf(*slot), kTableDrawing);
        EXPECT_EQ(table.LayerOf(*slot), 3);
    }
}

// Record ids and feature numbers of plain lines are kept as runs where they
// run on by one; every way a sequence breaks its run must still read back
// each number exactly, before and after the lines' full values are built.
TEST(RecordTableTest, LineNumbersReadBackWhateverRunTheyBreak) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        int count;
        std::function<RecordId(int)> id;
        std::function<std::int32_t(int)> number;
    };
    const std::vector<Case> cases = {
        {"runs on by one", 9000, [](int i) { return 1 + i; }, [](int i) { return 1 + i; }},
        {"every fourth", 9000, [](int i) { return 10 + 4 * i; }, [](int i) { return 3 * i; }},
        {"falling", 5000, [](int i) { return 20000 - i; }, [](int i) { return -i; }},
        {"a jump past sixteen bits", 5000, [](int i) { return i < 100 ? 1 + i : 200000 + i; },
         [](int i) { return i == 2000 ? kMost : i; }},
        {"below the start after offsets", 5000, [](int i) { return 1 + 5 * i; },
         [](int i) { return i == 4000 ? kLeast : 1000 - i; }},
        {"the far ends of the numbers", 300, [](int i) { return i % 2 == 0 ? kMost - i : 1 + i; },
         [](int i) { return i % 3 == 0 ? kLeast + i : kMost - i; }},
    };
    for (const Case& c : cases) {
        RecordTable table;
        std::vector<RecordId> ids;
        std::vector<std::int32_t> numbers;
        for (int i = 0; i < c.count; ++i) {
            ids.push_back(c.id(i));
            numbers.push_back(c.number(i));
            FeatureSlot& slot = table.Create(ids.back(), TableLine(ids.back(), numbers.back(), i),
                                             kTableDrawing, i);
            ASSERT_TRUE(slot.IsCompact()) << c.name;
        }
        ExpectLinesAsStored(table, ids, numbers, c.name);
        // Places freed and taken again by lines far from the run.
        for (int i = 0; i < c.count; i += 7) {
            table.Erase(ids[static_cast<std::size_t>(i)]);
        }
        std::vector<RecordId> kept;
        std::vector<std::int32_t> keptNumbers;
        for (int i = 0; i < c.count; ++i) {
            if (i % 7 == 0) {
                ids[static_cast<std::size_t>(i)] = 50000000 + i;
                numbers[static_cast<std::size_t>(i)] = -7 * i;
                table.Create(ids[static_cast<std::size_t>(i)],
                             TableLine(ids[static_cast<std::size_t>(i)],
                                       numbers[static_cast<std::size_t>(i)], i),
                             kTableDrawing, i);
            }
        }
        ExpectLinesAsStored(table, ids, numbers, std::string(c.name) + " reused");
    }
}

// The style index holds 65,535 distinct styles; lines of further styles are
// kept whole and still read back their own style.
TEST(RecordTableTest, LinesOfStylesPastTheIndexAreKeptWhole) {
    RecordTable table;
    constexpr int kStyles = 0xFFFF + 20;
    for (int i = 0; i < kStyles; ++i) {
        auto line = TableLine(1 + i, i, i);
        line->SetColorNo(-1);
        line->SetColor(static_cast<ColorRef>(i));
        FeatureSlot& slot = table.Create(1 + i, std::move(line), kTableDrawing, i);
        EXPECT_EQ(slot.IsCompact(), i < 0xFFFF) << i;
    }
    // A known style still goes to the compact store.
    auto again = TableLine(kStyles + 1, 0, 0);
    again->SetColorNo(-1);
    again->SetColor(5);
    EXPECT_TRUE(table.Create(kStyles + 1, std::move(again), kTableDrawing, 0).IsCompact());
    for (const int i : {0, 0xFFFE, 0xFFFF, kStyles - 1}) {
        const FeatureSlot* slot = table.Find(1 + i);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(table.GetValue(*slot)->GetColor(), static_cast<ColorRef>(i)) << i;
        EXPECT_EQ(table.GetFeatureNo(*slot), i);
    }
}

// A damaged file can name more distinct drawing and layer pairs than a
// record's slot holds. Records past them keep their pair through every
// change, and their value stays where it was handed out.
TEST(RecordTableTest, RecordsPastTheMostPairsKeepTheirDrawingAndLayer) {
    RecordTable table;
    constexpr RecordId kLast = FeatureSlot::kPlacementElsewhere + 2;
    for (RecordId id = 1; id <= kLast; ++id) {
        auto line = TableLine(id, id, id);
        line->SetLayerID(100 + id);
        table.Create(id, std::move(line), kTableDrawing, id);
    }
    const auto expectPlaced = [&](RecordId id, RecordId drawing) {
        SCOPED_TRACE(id);
        const FeatureSlot* slot = table.Find(id);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(table.DrawingOf(*slot), drawing);
        EXPECT_EQ(table.LayerOf(*slot), 100 + id);
        EXPECT_EQ(table.GetFeatureNo(*slot), id);
        EXPECT_EQ(static_cast<const Line2dFeature*>(table.GetValue(*slot))->GetStartPoint().X(),
                  static_cast<double>(id));
        EXPECT_EQ(table.GetBox(*slot).GetMinPoint().X(), static_cast<double>(id));
    };
    for (const RecordId id : {RecordId{1}, kLast - 3, kLast - 2, kLast - 1, kLast}) {
        expectPlaced(id, kTableDrawing);
    }
    EXPECT_TRUE(table.Find(kLast - 3)->IsInline());
    EXPECT_FALSE(table.Find(kLast - 2)->IsInline());

    // Moving a far record, and moving a compact one onto a new pair past
    // the most: its value keeps its address.
    table.SetDrawing(*table.Find(kLast), 8);
    expectPlaced(kLast, 8);
    FeatureSlot& first = *table.Find(1);
    const std::shared_ptr<const Feature2dBase> before = table.ShareValue(first);
    table.SetDrawing(first, 8);
    expectPlaced(1, 8);
    EXPECT_FALSE(first.IsInline());
    EXPECT_EQ(table.GetValue(first), before.get());

    // A change and its undo, still past the most.
    auto moved = TableLine(1, 1, 1);
    moved->SetLayerID(101);
    moved->SetPoint(TqGePnt2d(1, 5), TqGePnt2d(2, 6));
    table.SetValue(1, first, std::move(moved));
    EXPECT_EQ(table.GetBox(first).GetMinPoint().Y(), 5.0);
    EXPECT_EQ(table.DrawingOf(first), 8);
    table.SetValue(1, first, before);
    EXPECT_EQ(table.GetValue(first), before.get());
    expectPlaced(1, 8);
    // Back on a pair the slot holds, and back in its store.
    table.SetDrawing(first, kTableDrawing);
    table.SetValue(1, first, before);
    EXPECT_TRUE(first.IsCompact());
    expectPlaced(1, kTableDrawing);

    table.Erase(kLast);
    EXPECT_EQ(table.Find(kLast), nullptr);
    auto known = TableLine(kLast + 1, 0, 0);
    known->SetLayerID(101);
    EXPECT_TRUE(table.Create(kLast + 1, std::move(known), kTableDrawing, 0).IsCompact());
    EXPECT_EQ(table.GetLiveCount(), kLast);
}

}  // namespace
