/*
 * Exercises three tables, for colours, line types and line widths, that share a pattern: a
 * default-constructed table is empty, an Initialize call fills it with standard entries, and
 * changing calls return 1 on success or 0 on refusal. Low-numbered standard entries are locked and
 * higher numbers are open to edits. The tests build a fresh filled table through the Make helpers,
 * change it or try to, then compare it with an untouched copy to show that refusals leave nothing
 * behind and that copies share no state. Colours and widths keep a fixed set of numbers, while
 * line types can also be added, deleted and reordered, so their tests distinguish an entry's
 * number from its index.
 */
#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeature.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QSet>
#include <QString>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// Returned by value, so each caller edits its own table. Without the Initialize call the table
// would have no entries and edits would be refused.
ColorFeatureTable MakeColorTable() {
    ColorFeatureTable table;
    table.InitializeColors();
    return table;
}

LineTypeFeatureTable MakeLineTypeTable() {
    LineTypeFeatureTable table;
    table.InitializeLineTypes();
    return table;
}

// The default segments form a valid dashed pattern, so callers that care only about number or name
// can leave them out.
LineTypeFeature MakeLineType(std::int16_t number, const QString& name,
                             const std::vector<double>& segments = {2.0, 1.0}) {
    LineTypeFeature lineType;
    // EXPECT is needed here because the ASSERT macros return without a value and cannot compile in
    // a function that returns one. After a failure the helper therefore still carries on and hands
    // back the entry.
    EXPECT_EQ(lineType.SetLineType(number, name, segments), 1);
    return lineType;
}

LineWidthFeatureTable MakeLineWidthTable() {
    LineWidthFeatureTable table;
    table.InitializeLineWidths();
    return table;
}

using testsupport::kInf;
using testsupport::kNaN;

}  // namespace

// --- COLORREF conversions -----------------------------------------------------------------------

TEST(ColorTableRef, ByteOrderIsBlueGreenRed) {
    // Red sits in the lowest byte and blue in the third, so pure red is 0x0000FF and pure blue is
    // 0xFF0000, the reverse of the usual RGB hex notation.
    EXPECT_EQ(ColorFeature::MakeColorRef(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(ColorFeature::MakeColorRef(0, 0, 255), 0xFF0000u);
    EXPECT_EQ(ColorFeature::ToQColor(255), QColor(255, 0, 0));
    EXPECT_EQ(ColorFeature::ToQColor(0xFF0000), QColor(0, 0, 255));
    // Three different bytes reveal any swap: 0x12 is blue, 0x34 green and 0x56 red, which qRgb
    // takes in the order red, green, blue.
    EXPECT_EQ(ColorFeature::ToQRgb(0x123456), qRgb(0x56, 0x34, 0x12));
    EXPECT_EQ(ColorFeature::FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    // The alpha of 0 is dropped rather than carried into the high byte or multiplied into the
    // channels.
    EXPECT_EQ(ColorFeature::FromQRgb(qRgba(1, 2, 3, 0)), 0x030201u);
    // The high byte of a COLORREF carries no colour.
    EXPECT_EQ(ColorFeature::ToQColor(0xAB00FF00), QColor(0, 255, 0));
    EXPECT_EQ(ColorFeature::GetRed(0x563412), 0x12);
    EXPECT_EQ(ColorFeature::GetGreen(0x563412), 0x34);
    EXPECT_EQ(ColorFeature::GetBlue(0x563412), 0x56);
}

TEST(ColorTableRef, QtRoundTripKeepsEveryChannel) {
    // A round trip alone would miss a red and blue swap made in both directions; the fixed values
    // in ByteOrderIsBlueGreenRed catch that. 0x7F3A01 has three unequal channels, so a swap in
    // just one direction shows up here.
    for (ColorRef color : {0x000000u, 0xFFFFFFu, 0x0000FFu, 0x00FF00u, 0xFF0000u, 0x7F3A01u}) {
        EXPECT_EQ(ColorFeature::FromQColor(ColorFeature::ToQColor(color)), color);
        EXPECT_EQ(ColorFeature::FromQRgb(ColorFeature::ToQRgb(color)), color);
    }
}

// --- Colour table -------------------------------------------------------------------------------

TEST(ColorTable, StandardContent) {
    EXPECT_EQ(ColorFeatureTable().GetColorSize(), 0);
    const ColorFeatureTable table = MakeColorTable();
    ASSERT_EQ(table.GetColorSize(), 256);
    // Colour numbers start at 1, so the last valid number equals the size, 256.
    for (int number = 1; number <= 256; ++number) {
        const ColorFeature* color = table.GetColor(number);
        // Must be an ASSERT: the lines below dereference the pointer.
        ASSERT_NE(color, nullptr) << number;
        EXPECT_EQ(color->GetColorNo(), number);
        EXPECT_EQ(color->GetColorRef() & 0xFF000000u, 0u) << number;
        // Compares two booleans: numbers 1 to 16 must have a name and 17 to 256 must have none.
        EXPECT_EQ(color->GetColorName().isEmpty(), number > 16) << number;
    }
    EXPECT_EQ(table.GetColorRef(1), 0x000000u);
    EXPECT_EQ(table.GetColorName(1), QStringLiteral("Black"));
    EXPECT_EQ(table.GetColorRef(2), 0x0000FFu);
    EXPECT_EQ(table.GetColorName(2), QStringLiteral("Red"));
    EXPECT_EQ(table.GetColorRef(4), 0xFF0000u);
    EXPECT_EQ(table.GetColorName(4), QStringLiteral("Blue"));
    EXPECT_EQ(table.GetColorRef(8), 0xFFFFFFu);

    // The standard names are distinct, and the user palette is well spread.
    QSet<QString> names;
    // Sets drop duplicates, so their sizes below count distinct names and values.
    QSet<ColorRef> userValues;
    for (int number = 1; number <= 256; ++number) {
        if (number <= 16) {
            names.insert(table.GetColorName(number));
        } else {
            userValues.insert(table.GetColorRef(number));
        }
    }
    EXPECT_EQ(names.size(), 16);
    // There are 240 user colours, so this bound tolerates at most 10 values lost to repeats.
    EXPECT_GE(userValues.size(), 230);
}

TEST(ColorTable, InitializeColorsRestoresEdits) {
    ColorFeatureTable table = MakeColorTable();
    // Uses a number above 16, since lower ones refuse edits. The ASSERT makes sure there is an
    // edit to undo; otherwise the comparison below would prove nothing.
    ASSERT_EQ(table.SetColor(100, 0x123456), 1);
    table.InitializeColors();
    EXPECT_EQ(table, MakeColorTable());
}

TEST(ColorTable, LookupsOfUnknownNumbers) {
    const ColorFeatureTable table = MakeColorTable();
    const ColorFeatureTable empty;
    // 0 and 257 lie just outside the valid range of 1 to 256; the others are far out on both
    // sides.
    for (int number : {0, -1, 257, 0x7FFF, -32768}) {
        EXPECT_EQ(table.GetColor(number), nullptr) << number;
        EXPECT_EQ(table.GetColorRef(number), ColorFeatureTable::kInvalidColorRef) << number;
        EXPECT_TRUE(table.GetColorName(number).isEmpty()) << number;
        // The starting values act as markers: a failed lookup must return false and leave both
        // output arguments as the caller set them.
        ColorRef color = 7;
        QString name = QStringLiteral("kept");
        EXPECT_FALSE(table.GetColor(number, color, name)) << number;
        EXPECT_EQ(color, 7u);
        EXPECT_EQ(name, QStringLiteral("kept"));
    }
    EXPECT_EQ(empty.GetColor(1), nullptr);
    // Value 0 is black, colour 1 in a filled table, so -1 here comes from the table being empty.
    EXPECT_EQ(empty.FindColorNumberByRef(0), -1);

    ColorRef color = 0;
    QString name;
    ASSERT_TRUE(table.GetColor(2, color, name));
    EXPECT_EQ(color, 0x0000FFu);
    EXPECT_EQ(name, QStringLiteral("Red"));
}

TEST(ColorTable, FindColorNumberByRef) {
    ColorFeatureTable table = MakeColorTable();
    EXPECT_EQ(table.FindColorNumberByRef(0xFF0000), 4);
    // The high byte is not part of the RGB value.
    EXPECT_EQ(table.FindColorNumberByRef(0x02FF0000), 4);
    // Holds only while no lower number shares the value of colour 200, because the search returns
    // the lowest match.
    EXPECT_EQ(table.FindColorNumberByRef(table.GetColorRef(200)), 200);
    // The lowest number wins when two colours share a value.
    ASSERT_EQ(table.SetColor(250, 0x0000FF), 1);
    EXPECT_EQ(table.FindColorNumberByRef(0x0000FF), 2);
    // The higher number is set first, so getting 20 back shows that the number decides, not the
    // order of the edits.
    ASSERT_EQ(table.SetColor(30, 0x010203), 1);
    ASSERT_EQ(table.SetColor(20, 0x010203), 1);
    EXPECT_EQ(table.FindColorNumberByRef(0x010203), 20);
    // One off from a stored value finds nothing: the search wants an exact match, not the nearest
    // colour.
    EXPECT_EQ(table.FindColorNumberByRef(0x010204), -1);
}

TEST(ColorTable, FixedColorsRefuseChanges) {
    ColorFeatureTable table = MakeColorTable();
    const ColorFeatureTable original = table;
    // The first, a middle and the last of the locked numbers 1 to 16.
    for (int number : {1, 8, 16}) {
        EXPECT_EQ(table.SetColor(number, 0x123456), 0) << number;
        EXPECT_EQ(table.SetColorName(number, QStringLiteral("Mine")), 0) << number;
    }
    for (int number : {0, -1, 257, 0x7FFF}) {
        EXPECT_EQ(table.SetColor(number, 0x123456), 0) << number;
        EXPECT_EQ(table.SetColorName(number, QStringLiteral("Mine")), 0) << number;
    }
    // Comparing whole tables also catches a refused call that changed some other entry.
    EXPECT_EQ(table, original);
    ColorFeatureTable empty;
    // 17 can be edited in a filled table, but setting a colour never creates a missing entry, so
    // an empty table refuses it and stays empty.
    EXPECT_EQ(empty.SetColor(17, 0x123456), 0);
    EXPECT_EQ(empty.GetColorSize(), 0);
}

TEST(ColorTable, UserColorsChange) {
    ColorFeatureTable table = MakeColorTable();
    // 17 and 256 are the two ends of the editable range.
    for (int number : {17, 128, 256}) {
        EXPECT_EQ(table.SetColor(number, 0x0A0B0C), 1) << number;
        EXPECT_EQ(table.SetColorName(number, QStringLiteral("Pencil")), 1) << number;
        EXPECT_EQ(table.GetColorRef(number), 0x0A0B0Cu);
        EXPECT_EQ(table.GetColorName(number), QStringLiteral("Pencil"));
    }
    // Only the RGB part is stored.
    ASSERT_EQ(table.SetColor(18, 0xFF0A0B0C), 1);
    EXPECT_EQ(table.GetColorRef(18), 0x0A0B0Cu);
    EXPECT_EQ(table.GetColorRef(19), MakeColorTable().GetColorRef(19));
}

TEST(ColorTable, CopiesAreIndependentAndCompareEqual) {
    const ColorFeatureTable original = MakeColorTable();
    ColorFeatureTable copy = original;
    EXPECT_EQ(copy, original);
    // Flipping the lowest bit guarantees a value different from the standard one, whatever that
    // is, and stays within the 24 colour bits.
    ASSERT_EQ(copy.SetColor(40, original.GetColorRef(40) ^ 1), 1);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original, MakeColorTable());

    // Only the name differs here, so equality has to cover names as well as values.
    ColorFeatureTable renamed = original;
    ASSERT_EQ(renamed.SetColorName(40, QStringLiteral("x")), 1);
    EXPECT_NE(renamed, original);

    ColorFeatureTable assigned;
    assigned = copy;
    EXPECT_EQ(assigned, copy);
    EXPECT_NE(ColorFeatureTable(), original);
}

// --- Line types ---------------------------------------------------------------------------------

TEST(LineTypeTableEntry, SetLineTypeChecksNumberAndSegments) {
    LineTypeFeature lineType;
    // This accepted state is the baseline that the refused calls below must leave intact.
    ASSERT_EQ(lineType.SetLineType(20, QStringLiteral("Mine"), {3.0, 1.0, 0.5, 1.0}), 1);

    struct Case {
        std::int16_t number;
        std::vector<double> segments;
    };
    // Each row breaks a single rule. The first two pair a bad number, just above 32766 or below 0,
    // with an empty segment list, which is valid. The rest pair the valid number 21 with bad
    // segments: eleven of them, or a length that is zero, negative, NaN or infinite.
    const Case refused[] = {
        {0x7FFF, {}},      {-1, {}},          {21, std::vector<double>(11, 1.0)},
        {21, {1.0, 0.0}},  {21, {1.0, -1.0}}, {21, {1.0, kNaN}},
        {21, {kInf, 1.0}},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(lineType.SetLineType(c.number, QStringLiteral("Other"), c.segments), 0)
            << c.number << " " << c.segments.size();
    }
    // A refused call changes neither number, name nor segments, so no part of the input may be
    // stored before all of it has been checked.
    EXPECT_EQ(lineType.GetLineTypeNo(), 20);
    EXPECT_EQ(lineType.GetLineTypeName(), QStringLiteral("Mine"));
    EXPECT_EQ(lineType.GetSegments(), (std::vector<double>{3.0, 1.0, 0.5, 1.0}));

    // Both arguments sit at their upper limit: the highest usable number and ten segments.
    EXPECT_EQ(lineType.SetLineType(32766, QStringLiteral("Ten"), std::vector<double>(10, 1.5)), 1);
    std::array<double, LineTypeFeature::kMaxSegmentCount> segments{};
    EXPECT_EQ(lineType.GetLineTypeSegment(segments), 10);
    EXPECT_EQ(segments[9], 1.5);

    // An empty segment list is accepted and means a solid line.
    EXPECT_EQ(lineType.SetLineType(21, QStringLiteral("Solid"), {}), 1);
    EXPECT_TRUE(lineType.IsSolid());
    // Lengths are never negative, so -1.0 marks untouched slots. For a solid line the call returns
    // 0 and leaves the first slot alone, so callers must go by the returned count.
    segments.fill(-1.0);
    EXPECT_EQ(lineType.GetLineTypeSegment(segments), 0);
    EXPECT_EQ(segments[0], -1.0);
}

TEST(LineTypeTable, StandardContent) {
    EXPECT_EQ(LineTypeFeatureTable().GetLineTypeSize(), 0);
    const LineTypeFeatureTable table = MakeLineTypeTable();
    ASSERT_EQ(table.GetLineTypeSize(), 16);
    QSet<QString> names;
    // Numbers start at 0 here, unlike colours, and match the index only because the table is
    // freshly filled; deleting or moving user entries breaks that match.
    for (int index = 0; index < table.GetLineTypeSize(); ++index) {
        const LineTypeFeature& lineType = table.GetAt(index);
        EXPECT_EQ(lineType.GetLineTypeNo(), index);
        EXPECT_FALSE(lineType.GetLineTypeName().isEmpty()) << index;
        EXPECT_TRUE(LineTypeFeature::IsValidSegments(lineType.GetSegments())) << index;
        names.insert(lineType.GetLineTypeName());
    }
    EXPECT_EQ(names.size(), 16);
    EXPECT_TRUE(table.GetAt(0).IsSolid());
    EXPECT_EQ(table.GetLineTypeName(1), QStringLiteral("Continuous"));
    EXPECT_TRUE(table.GetLineTypeByNo(1)->IsSolid());
    EXPECT_EQ(table.GetLineTypeByNo(2)->GetSegments(), (std::vector<double>{4.0, 1.5}));
    // Line type 15 is the one standard type with more than eight segments.
    EXPECT_EQ(table.GetLineTypeByNo(15)->GetSegmentCount(), 10);
    for (int number = 1; number < 15; ++number) {
        EXPECT_LE(table.GetLineTypeByNo(number)->GetSegmentCount(), 8) << number;
    }
}

TEST(LineTypeTable, LookupsOfUnknownEntries) {
    const LineTypeFeatureTable table = MakeLineTypeTable();
    // 16 and 32766 are valid user numbers that are simply absent from a fresh table, while -1 and
    // 0x7FFF are out of range; both kinds get the same answers.
    for (int number : {16, -1, 0x7FFF, 32766}) {
        EXPECT_FALSE(table.IsExistLineTypeNo(number)) << number;
        EXPECT_EQ(table.GetLineTypeByNo(number), nullptr) << number;
        EXPECT_TRUE(table.GetLineTypeName(number).isEmpty()) << number;
        EXPECT_EQ(table.LineTypeNoToIndex(number), -1) << number;
    }
    EXPECT_EQ(table.GetLineTypeByName(QStringLiteral("Nothing")), nullptr);
    EXPECT_EQ(table.GetLineTypeNoByName(QStringLiteral("Nothing")), -1);
    EXPECT_EQ(table.LineTypeNameToIndex(QStringLiteral("Nothing")), -1);
    // Names match exactly.
    EXPECT_EQ(table.GetLineTypeNoByName(QStringLiteral("dashed")), -1);
    EXPECT_EQ(table.GetLineTypeNoByName(QStringLiteral("Dashed")), 2);
    // Compares addresses: both lookups point at the same stored entry rather than at copies.
    EXPECT_EQ(table.GetLineTypeByName(QStringLiteral("Dashed")), table.GetLineTypeByNo(2));

    // Access by index throws when out of range, whereas the lookups by number or name above report
    // a miss with nullptr, an empty string or -1.
    EXPECT_THROW(table.GetAt(-1), std::out_of_range);
    EXPECT_THROW(table.GetAt(16), std::out_of_range);
    EXPECT_THROW(LineTypeFeatureTable().GetAt(0), std::out_of_range);
}

TEST(LineTypeTable, StandardEntriesRefuseChanges) {
    LineTypeFeatureTable table = MakeLineTypeTable();
    const LineTypeFeatureTable original = table;
    // The first, second and last standard numbers; 0 to 15 can be neither replaced nor deleted.
    for (std::int16_t number : {0, 1, 15}) {
        EXPECT_EQ(table.SetLineType(MakeLineType(number, QStringLiteral("Mine"))), 0) << number;
        EXPECT_EQ(table.DeleteLineTypeByNo(number), 0) << number;
    }
    EXPECT_EQ(table.DeleteLineTypeByNo(0x7FFF), 0);
    EXPECT_EQ(table.DeleteLineTypeByNo(16), 0);
    EXPECT_EQ(table, original);
}

TEST(LineTypeTable, UserLineTypesAddReplaceDelete) {
    LineTypeFeatureTable table = MakeLineTypeTable();
    ASSERT_EQ(table.GetUnusedLineTypeNo(), 16);
    ASSERT_EQ(table.SetLineType(MakeLineType(16, QStringLiteral("A"))), 1);
    ASSERT_EQ(table.SetLineType(MakeLineType(17, QStringLiteral("B"))), 1);
    ASSERT_EQ(table.SetLineType(MakeLineType(32766, QStringLiteral("Last"))), 1);
    // 16 standard entries plus 3 make 19. New entries go to the end, so number 32766 lands at
    // index 18, far from its number.
    EXPECT_EQ(table.GetLineTypeSize(), 19);
    EXPECT_EQ(table.LineTypeNoToIndex(32766), 18);
    // The lowest gap is returned, not the highest number plus one: 16 and 17 are taken, so 18 is
    // next even though 32766 exists.
    EXPECT_EQ(table.GetUnusedLineTypeNo(), 18);

    // Replacing keeps the position.
    ASSERT_EQ(table.SetLineType(MakeLineType(16, QStringLiteral("A2"), {5.0, 1.0})), 1);
    EXPECT_EQ(table.GetLineTypeSize(), 19);
    EXPECT_EQ(table.GetAt(16).GetLineTypeName(), QStringLiteral("A2"));
    EXPECT_EQ(table.GetAt(16).GetSegments(), (std::vector<double>{5.0, 1.0}));
    // Its own name again is fine; another entry's name or no name is not.
    EXPECT_EQ(table.SetLineType(MakeLineType(16, QStringLiteral("A2"), {})), 1);
    // Names must be unique across the table: "B" belongs to 17 and "Dashed" to standard type 2.
    // The empty name in the third call passes the entry's own check inside MakeLineType and is
    // refused only by the table.
    EXPECT_EQ(table.SetLineType(MakeLineType(16, QStringLiteral("B"))), 0);
    EXPECT_EQ(table.SetLineType(MakeLineType(18, QStringLiteral("Dashed"))), 0);
    EXPECT_EQ(table.SetLineType(MakeLineType(18, QString())), 0);
    EXPECT_EQ(table.GetLineTypeSize(), 19);

    // The old name of a renamed entry is free.
    EXPECT_EQ(table.GetLineTypeByName(QStringLiteral("A")), nullptr);
    EXPECT_EQ(table.SetLineType(MakeLineType(18, QStringLiteral("A"))), 1);
    // Brings the table back to 19 entries, which the index checks below rely on.
    ASSERT_EQ(table.DeleteLineTypeByNo(18), 1);

    // A deleted number is free again, and the entries after it move up.
    ASSERT_EQ(table.DeleteLineTypeByNo(16), 1);
    EXPECT_FALSE(table.IsExistLineTypeNo(16));
    EXPECT_EQ(table.GetLineTypeByName(QStringLiteral("A2")), nullptr);
    // With 16 gone, 17 moves from index 17 to 16 and 32766 from 18 to 17; lookups by number and by
    // name must both follow the shift.
    EXPECT_EQ(table.GetAt(16).GetLineTypeNo(), 17);
    EXPECT_EQ(table.LineTypeNoToIndex(32766), 17);
    EXPECT_EQ(table.LineTypeNameToIndex(QStringLiteral("Last")), 17);
    EXPECT_EQ(table.GetUnusedLineTypeNo(), 16);
    EXPECT_EQ(table.DeleteLineTypeByNo(16), 0);
}

TEST(LineTypeTable, UnusedNumberWhenAllAreTaken) {
    LineTypeFeatureTable table = MakeLineTypeTable();
    // Adds 32751 entries, taking up the whole user range. The number doubles as the name because a
    // repeated name would be refused, and the upper bound keeps the cast to int16_t within range.
    for (int number = 16; number <= 32766; ++number) {
        ASSERT_EQ(table.SetLineType(
                      MakeLineType(static_cast<std::int16_t>(number), QString::number(number))),
                  1);
    }
    EXPECT_EQ(table.GetUnusedLineTypeNo(), -1);
    // Freeing a number in the middle shows that the search finds a gap anywhere in the range.
    ASSERT_EQ(table.DeleteLineTypeByNo(20000), 1);
    EXPECT_EQ(table.GetUnusedLineTypeNo(), 20000);
}

TEST(LineTypeTable, UpDownMovesOnlyAmongUserLineTypes) {
    LineTypeFeatureTable table = MakeLineTypeTable();
    for (std::int16_t number : {16, 17, 18}) {
        ASSERT_EQ(table.SetLineType(MakeLineType(number, QString::number(number))), 1);
    }
    // Captures the table by reference, so each call reads the current order. It starts at index 16
    // to skip the standard rows.
    const auto order = [&table]() {
        std::vector<int> numbers;
        for (int index = 16; index < table.GetLineTypeSize(); ++index) {
            numbers.push_back(table.GetAt(index).GetLineTypeNo());
        }
        return numbers;
    };
    // The argument is an index, not a number, and true means up. Index 17 holds number 17, which
    // swaps with 16 to give 17, 16, 18. The same index then holds 16, and moving it down gives 17,
    // 18, 16.
    EXPECT_EQ(table.UpDownIndex(17, true), 1);
    EXPECT_EQ(order(), (std::vector<int>{17, 16, 18}));
    EXPECT_EQ(table.UpDownIndex(17, false), 1);
    EXPECT_EQ(order(), (std::vector<int>{17, 18, 16}));
    // Lookups follow the moves.
    EXPECT_EQ(table.LineTypeNoToIndex(16), 18);
    EXPECT_EQ(table.LineTypeNameToIndex(QStringLiteral("18")), 17);
    EXPECT_EQ(table.GetLineTypeByNo(17), &table.GetAt(16));

    const LineTypeFeatureTable before = table;
    EXPECT_EQ(table.UpDownIndex(16, true), 0);   // first user row: the standard 15 is above
    EXPECT_EQ(table.UpDownIndex(18, false), 0);  // last row
    EXPECT_EQ(table.UpDownIndex(15, false), 0);  // standard rows never move
    EXPECT_EQ(table.UpDownIndex(0, true), 0);
    EXPECT_EQ(table, before);
    // A move that is merely not allowed returns 0, but an index outside the table throws; with 19
    // rows, 19 is the first such index.
    EXPECT_THROW(table.UpDownIndex(19, true), std::out_of_range);
    EXPECT_THROW(table.UpDownIndex(-1, false), std::out_of_range);
}

TEST(LineTypeTable, CopiesAreIndependentAndCompareEqual) {
    LineTypeFeatureTable original = MakeLineTypeTable();
    ASSERT_EQ(original.SetLineType(MakeLineType(16, QStringLiteral("A"))), 1);
    ASSERT_EQ(original.SetLineType(MakeLineType(17, QStringLiteral("B"))), 1);
    LineTypeFeatureTable copy = original;
    EXPECT_EQ(copy, original);

    // Order, segments and names all count.
    LineTypeFeatureTable moved = original;
    // The same entries in another order make the tables unequal.
    ASSERT_EQ(moved.UpDownIndex(17, true), 1);
    EXPECT_NE(moved, original);
    LineTypeFeatureTable changed = original;
    // Keeps number and name and changes only the second segment, from the helper's default 1.0 to
    // 1.5.
    ASSERT_EQ(changed.SetLineType(MakeLineType(17, QStringLiteral("B"), {2.0, 1.5})), 1);
    EXPECT_NE(changed, original);
    ASSERT_EQ(copy.SetLineType(MakeLineType(17, QStringLiteral("C"))), 1);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.GetLineTypeName(17), QStringLiteral("B"));

    LineTypeFeatureTable reset = original;
    // Initializing again also removes user line types instead of only restoring the standard ones.
    reset.InitializeLineTypes();
    EXPECT_EQ(reset, MakeLineTypeTable());
}

// --- Line widths --------------------------------------------------------------------------------

TEST(LineWidthTable, StandardContent) {
    EXPECT_EQ(LineWidthFeatureTable().GetLineWidthSize(), 0);
    const LineWidthFeatureTable table = MakeLineWidthTable();
    ASSERT_EQ(table.GetLineWidthSize(), 16);
    // Widths of numbers 1 to 9, so number n is found at position n - 1. EXPECT_EQ compares doubles
    // exactly, which means the table must hold these very values.
    const double fixed[] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
    for (int number = 1; number <= 9; ++number) {
        EXPECT_EQ(table.GetLineWidth(number), fixed[number - 1]) << number;
    }
    for (int number = 0; number <= 15; ++number) {
        const LineWidthFeature* entry = table.GetLineWidthFeature(number);
        ASSERT_NE(entry, nullptr) << number;
        EXPECT_EQ(entry->GetLineWidthNo(), number);
        // Number 0 is left out because its width is 0.0, a value that SetLineWidth refuses.
        if (number > 0) {
            EXPECT_TRUE(LineWidthFeature::IsValidLineWidth(entry->GetLineWidth())) << number;
        }
    }
    EXPECT_EQ(table.GetLineWidth(0), 0.0);
}

TEST(LineWidthTable, LookupsOfUnknownNumbers) {
    const LineWidthFeatureTable table = MakeLineWidthTable();
    for (int number : {-1, 16, 0x7FFF}) {
        EXPECT_EQ(table.GetLineWidthFeature(number), nullptr) << number;
        // -1.0 reports an unknown number and cannot be mistaken for the real width 0.0 of number
        // 0.
        EXPECT_EQ(table.GetLineWidth(number), -1.0) << number;
        // As with colours, a failed lookup must leave the caller's variable as it was.
        double width = 3.0;
        EXPECT_FALSE(table.GetLineWidth(number, width)) << number;
        EXPECT_EQ(width, 3.0);
    }
    double width = 0.0;
    ASSERT_TRUE(table.GetLineWidth(3, width));
    EXPECT_EQ(width, 0.25);
    EXPECT_EQ(LineWidthFeatureTable().GetLineWidthFeature(1), nullptr);
}

TEST(LineWidthTable, OnlyWidthsTenAndAboveChange) {
    LineWidthFeatureTable table = MakeLineWidthTable();
    const LineWidthFeatureTable original = table;
    // 0, 1 and 9 exist but are locked, while -1 and 16 do not exist. The width is acceptable, so
    // the number alone causes the refusal.
    for (int number : {-1, 0, 1, 9, 16}) {
        EXPECT_EQ(table.SetLineWidth(number, 0.45), 0) << number;
    }
    // Number 12 is editable, so here the width alone is refused. 1e15 is positive and finite,
    // which shows that widths also have an upper limit.
    for (double width : {0.0, -0.1, kNaN, kInf, 1e15}) {
        EXPECT_EQ(table.SetLineWidth(12, width), 0) << width;
    }
    EXPECT_EQ(table, original);

    // The two ends of the editable range, 10 to 15.
    for (int number : {10, 15}) {
        EXPECT_EQ(table.SetLineWidth(number, 0.45), 1) << number;
        EXPECT_EQ(table.GetLineWidth(number), 0.45);
    }
    EXPECT_NE(table, original);
    EXPECT_EQ(original.GetLineWidth(10), MakeLineWidthTable().GetLineWidth(10));

    LineWidthFeatureTable copy = table;
    EXPECT_EQ(copy, table);
    // Resets the edited widths 10 and 15, so the copy equals the untouched table again.
    copy.InitializeLineWidths();
    EXPECT_EQ(copy, original);
}
