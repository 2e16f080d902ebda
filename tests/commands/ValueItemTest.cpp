/*
 * Exercises the command parameter items as bare value holders, without a command manager, document
 * or view. Each test builds items directly, gives them a value, a default or a copy of another
 * item's value, and reads the result back through getters, texts and equality. Expected number
 * texts are made with the formatting functions rather than written out, so what is checked is
 * which format an item picks, not how digits look. Being empty is a state of its own: depending on
 * the item, an empty text or an index without an option can still count as a value.
 */
#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/FilePathParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "commands/framework/ToleranceParameterItem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QK2Command;

namespace {

// The unit settings are reset without any item at hand, so they are shared state that outlives a
// single test. Resetting on both sides keeps these tests independent of the order they run in and
// leaves nothing changed for later ones.
class ValueItemText : public ::testing::Test {
protected:
    void SetUp() override { NumericTextConversion::ResetUnitSettings(); }
    void TearDown() override { NumericTextConversion::ResetUnitSettings(); }
};

TEST_F(ValueItemText, NumbersLengthsAndAnglesGoThroughTheirFormats) {
    DoubleParameterItem number;
    LengthParameterItem length;
    AngleParameterItem angle;
    EXPECT_TRUE(number.GetValueText().isEmpty());
    EXPECT_TRUE(length.GetUnitValueText().isEmpty());
    EXPECT_TRUE(angle.GetUnitValueText().isEmpty());

    const double value = 1234.5678;
    number.SetValue(value);
    length.SetValue(value);
    angle.SetValue(33.25);
    QString expected;
    ASSERT_TRUE(FormatDoubleText(value, expected));
    // Without this check, two empty strings would also satisfy the comparisons below.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(number.GetValueText(), expected);
    EXPECT_EQ(length.GetUnitValueText(), expected);
    ASSERT_TRUE(FormatAngleText(33.25, expected));
    EXPECT_EQ(angle.GetUnitValueText(), expected);

    // The number's own format counts; the length's is not used for its unit text.
    number.SetLengthFormat(kLengthUnitDecimal + 1);
    length.SetLengthFormat(kLengthUnitDecimal + 1);
    QString ownFormat;
    ASSERT_TRUE(FormatDoubleText(value, ownFormat, kLengthUnitDecimal + 1));
    EXPECT_EQ(number.GetValueText(), ownFormat);
    // Made again because 'expected' held the angle's text since the last use.
    ASSERT_TRUE(FormatDoubleText(value, expected));
    EXPECT_EQ(length.GetUnitValueText(), expected);
}

TEST_F(ValueItemText, IntegerAndScaleTexts) {
    IntegerParameterItem integer;
    EXPECT_TRUE(integer.GetValueText().isEmpty());
    integer.SetValue(-5);
    EXPECT_EQ(integer.GetValueText(), QStringLiteral("-5"));

    ScaleParameterItem scale;
    EXPECT_TRUE(scale.GetValueText().isEmpty());
    ASSERT_TRUE(scale.SetValue(2.5, 0.5));
    QString x;
    QString y;
    // The format is passed explicitly, so the expected text does not rest on the default argument;
    // the two factors are then joined by a comma and a space.
    ASSERT_TRUE(FormatDoubleText(2.5, x, kLengthUnitDecimal));
    ASSERT_TRUE(FormatDoubleText(0.5, y, kLengthUnitDecimal));
    EXPECT_EQ(scale.GetValueText(), x + QStringLiteral(", ") + y);
}

TEST(DoubleParameterItem, EqualityIsExactUpToTheSignOfZero) {
    LengthParameterItem a;
    LengthParameterItem b;
    // The two zeros differ in their bits but compare equal with ==, so a bytewise comparison would
    // fail here.
    a.SetValue(0.0);
    b.SetValue(-0.0);
    EXPECT_TRUE(a.IsEqual(b));
    a.SetValue(1.0);
    // Doubles near 1 lie about 2.2e-16 apart, so this sum is a different number from 1.0, while
    // nearly any tolerance would call the two equal.
    b.SetValue(1.0 + 1e-15);
    EXPECT_FALSE(a.IsEqual(b));
    // The family shares its values across its classes.
    DoubleParameterItem number;
    EXPECT_TRUE(number.SetValueFrom(a));
    EXPECT_TRUE(number.IsEqual(a));
    IntegerParameterItem integer;
    // The same number that 'number' holds by now, so the two refusals below come from the kind of
    // item and not from its value.
    integer.SetValue(1);
    EXPECT_FALSE(number.SetValueFrom(integer));
    EXPECT_FALSE(number.IsEqual(integer));
}

TEST(DoubleParameterItem, DefaultIsAppliedOnceSet) {
    AngleParameterItem angle;
    double value = 0;
    EXPECT_FALSE(angle.GetValue(value));
    angle.SetDefaultValue(90);
    EXPECT_FALSE(angle.HasNoDefault());
    angle.ApplyDefaultValue();
    ASSERT_TRUE(angle.GetValue(value));
    EXPECT_EQ(value, 90);
    angle.ClearDefaultValue();
    angle.Clear();
    // With the default gone there is nothing to apply, and the item stays as Clear left it.
    angle.ApplyDefaultValue();
    EXPECT_TRUE(angle.IsEmpty());
}

TEST(TextItems, EmptyTextIsNoValueOnlyForPlainText) {
    TextParameterItem text;
    text.SetText(QStringLiteral("x"));
    EXPECT_FALSE(text.IsEmpty());
    text.SetText(QString());
    EXPECT_TRUE(text.IsEmpty());
    text.SetText(QStringLiteral("Abc"));
    TextParameterItem other;
    other.SetText(QStringLiteral("abc"));
    EXPECT_FALSE(text.IsEqual(other)) << "case-sensitive";

    FilePathParameterItem emptyPath;
    emptyPath.SetPath(QString());
    FilePathParameterItem path;
    // The path and 'got' both start out non-empty, so the empty result shows that the copy
    // replaced the old path and that GetPath wrote its output.
    path.SetPath(QStringLiteral("/tmp/a"));
    EXPECT_TRUE(path.SetValueFrom(emptyPath));
    QString got = QStringLiteral("unchanged");
    EXPECT_FALSE(path.IsEmpty());
    EXPECT_TRUE(path.GetPath(got));
    EXPECT_TRUE(got.isEmpty());

    ToleranceParameterItem emptyTolerance;
    emptyTolerance.SetText(QString());
    ToleranceParameterItem tolerance;
    tolerance.SetText(QStringLiteral("A"));
    EXPECT_TRUE(tolerance.SetValueFrom(emptyTolerance));
    EXPECT_FALSE(tolerance.IsEmpty());
    EXPECT_TRUE(tolerance.GetText(got));
    EXPECT_TRUE(got.isEmpty());
}

TEST(ListParameterItem, OptionsSplitAtEveryBar) {
    ListParameterItem list;
    EXPECT_TRUE(list.SetOptionsFromString(QStringLiteral("one|two|three")));
    EXPECT_EQ(list.GetOptionCount(), 3);
    EXPECT_EQ(list.GetOptionText(2), QStringLiteral("three"));
    // An index past either end gives the same empty text as an empty option does, so the text
    // alone cannot tell them apart; the option count can.
    EXPECT_TRUE(list.GetOptionText(3).isEmpty());
    EXPECT_TRUE(list.GetOptionText(-1).isEmpty());
    list.SetOptionsFromString(QStringLiteral("a||b"));
    EXPECT_EQ(list.GetOptionCount(), 3);
    EXPECT_TRUE(list.GetOptionText(1).isEmpty());
    list.SetOptionsFromString(QString());
    // Splitting an empty string still yields one option, which is empty.
    EXPECT_EQ(list.GetOptionCount(), 1);
    EXPECT_FALSE(list.SetOptionsFromResource(1));
}

TEST(ListParameterItem, ChoiceSurvivesClearAndIsStoredWithoutARangeCheck) {
    ListParameterItem list;
    list.SetOptionsFromString(QStringLiteral("one|two|three"));
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    ASSERT_TRUE(list.SetSelectedIndex(1));
    EXPECT_FALSE(list.Clear());
    EXPECT_EQ(list.GetSelectedIndex(), 1);

    // An index outside the options is still a choice; it shows no text.
    for (int outside : {-1, 3, 100}) {
        // GetSelectedIndex also returns -1 before anything is chosen, so that number alone does
        // not mean that no choice was made.
        EXPECT_TRUE(list.SetSelectedIndex(outside)) << outside;
        EXPECT_FALSE(list.IsEmpty());
        EXPECT_EQ(list.GetSelectedIndex(), outside);
        EXPECT_TRUE(list.GetOptionText(outside).isEmpty());
    }
    list.SetSelectedIndex(1);
    ListParameterItem noOptions;
    ASSERT_TRUE(noOptions.SetValueFrom(list)) << "copies the index whatever the options";
    EXPECT_EQ(noOptions.GetSelectedIndex(), 1);

    list.SetDefaultIndex(2);
    list.ApplyDefaultValue();
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    list.SetOptionsFromString(QStringLiteral("x|y"));
    EXPECT_TRUE(list.IsEmpty()) << "new options drop the choice";
    // The default of 2 outlives the change of options, although "x|y" has only the indexes 0 and
    // 1. Code that replaces the options must set a fitting default or check the index before using
    // it.
    list.ApplyDefaultValue();
    EXPECT_FALSE(list.IsEmpty()) << "the default is taken as it is";
    EXPECT_EQ(list.GetSelectedIndex(), 2);
}

struct ScaleCase {
    double x;
    double y;
    bool accepted;
};

// The size of each factor must be at least 1e-10 and less than 1e15, with either sign. Zero falls
// below the lower limit, and one bad factor refuses the pair.
TEST(ScaleParameterItem, FactorsLieBetweenTheLimits) {
    // The largest double below the limit, 999999999999999.875, which shows that only the limit
    // itself is shut out.
    const double justBelowMax = std::nextafter(1e15, 0.0);
    const ScaleCase cases[] = {
        {1e-11, 1, false},
        {1, 1e15, false},
        {1e-10, justBelowMax, true},
        {-1e-10, -justBelowMax, true},
        {0, 1, false},
        {1, -1e15, false},
        {std::nan(""), 1, false},
        {1, INFINITY, false},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ScaleParameterItem scale;
        // A known pair goes in first, so that a refused one can be seen to change neither factor:
        // after (1e-11, 1) the item still holds 3 and 4, not 3 and 1.
        ASSERT_TRUE(scale.SetValue(3, 4));
        EXPECT_EQ(scale.SetValue(c.x, c.y), c.accepted);
        EXPECT_EQ(scale.SetDefaultValue(c.x, c.y), c.accepted);
        double x = 0;
        double y = 0;
        ASSERT_TRUE(scale.GetValue(x, y));
        EXPECT_EQ(x, c.accepted ? c.x : 3);
        EXPECT_EQ(y, c.accepted ? c.y : 4);
        EXPECT_EQ(scale.HasNoDefault(), !c.accepted);
    }
}

TEST(ScaleParameterItem, DefaultsAndEquality) {
    ScaleParameterItem scale;
    ASSERT_TRUE(scale.SetDefaultValue(2, 3));
    scale.ApplyDefaultValue();
    ScaleParameterItem other;
    other.SetValue(2, 3);
    EXPECT_TRUE(scale.IsEqual(other));
    other.SetValue(2, 3.0000001);
    EXPECT_FALSE(scale.IsEqual(other));
}

TEST(MultiParameterItem, TakesOnlyTheKindsItAccepts) {
    MultiParameterItem multi;
    // The accepted kinds are bit flags joined with |, and a value whose flag is missing is refused
    // without touching the item.
    multi.SetAcceptedKinds(kMultiAcceptPoint);
    LengthParameterItem length;
    length.SetValue(12.5);
    EXPECT_FALSE(multi.SetValueFrom(length));
    EXPECT_TRUE(multi.IsEmpty());
    EXPECT_EQ(multi.GetValueItem(), nullptr);

    multi.SetAcceptedKinds(kMultiAcceptPoint | kMultiAcceptLength);
    ASSERT_TRUE(multi.SetValueFrom(length));
    EXPECT_EQ(multi.GetCurrentKind(), kItemLength);
    // A length is kept in the number item, so GetCurrentKind is what tells that it is a length.
    // The pointer leads into the multi item itself and must not outlive it.
    EXPECT_EQ(multi.GetValueItem(), &multi.GetNumberItem());
    EXPECT_EQ(multi.GetNumberItem().GetValue(), 12.5);
    EXPECT_FALSE(multi.SetAngle(AngleParameterItem()));

    PointParameterItem point;
    point.SetValue(TqGePnt2d(1, 2));
    ASSERT_TRUE(multi.SetValueFrom(point));
    EXPECT_EQ(multi.GetCurrentKind(), kItemPoint);
    EXPECT_EQ(multi.GetValueItem(), &multi.GetPointItem());

    // Another multi item hands over its value by its kind.
    MultiParameterItem copy;
    copy.SetAcceptedKinds(kMultiAcceptPoint);
    ASSERT_TRUE(copy.SetValueFrom(multi));
    // Equal although 'multi' accepts lengths as well: the accepted kinds take no part in the
    // comparison.
    EXPECT_TRUE(copy.IsEqual(multi));
    MultiParameterItem lengthOnly;
    lengthOnly.SetAcceptedKinds(kMultiAcceptLength);
    lengthOnly.SetLength(length);
    EXPECT_FALSE(copy.IsEqual(lengthOnly)) << "different kinds";
    EXPECT_FALSE(copy.SetValueFrom(lengthOnly));

    TextParameterItem text;
    text.SetText(QStringLiteral("x"));
    EXPECT_FALSE(multi.SetValueFrom(text));
}

TEST(MultiParameterItem, ClearAlwaysDropsTheValueButEmptiesOnlyWhenClearable) {
    MultiParameterItem multi;
    multi.SetAcceptedKinds(kMultiAcceptNumber);
    DoubleParameterItem number;
    number.SetValue(4);
    ASSERT_TRUE(multi.SetNumber(number));
    multi.SetClearable(false);
    EXPECT_FALSE(multi.Clear()) << "the base answer of a non-clearable item";
    // After this Clear the item is not empty yet holds no value, so a caller should test
    // GetValueItem for null before using it, rather than rely on IsEmpty.
    EXPECT_FALSE(multi.IsEmpty());
    EXPECT_EQ(multi.GetCurrentKind(), kItemNone);
    EXPECT_TRUE(multi.GetNumberItem().IsEmpty());
    EXPECT_EQ(multi.GetValueItem(), nullptr);

    // Set again because the first Clear dropped the number even though it returned false;
    // otherwise the checks below would hold before the second Clear ran.
    ASSERT_TRUE(multi.SetNumber(number));
    multi.SetClearable(true);
    EXPECT_TRUE(multi.Clear());
    EXPECT_EQ(multi.GetCurrentKind(), kItemNone);
    EXPECT_TRUE(multi.GetNumberItem().IsEmpty());
    EXPECT_EQ(multi.GetValueItem(), nullptr);
}

}  // namespace
