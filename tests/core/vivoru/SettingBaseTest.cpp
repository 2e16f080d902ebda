/*
 * Checks setting objects and the named style sets that hold them, through return codes and the
 * state left after each call. Two helpers carry the single-setting tests: one builds a general
 * setting in which chosen numbers stay unset, the other compares its three numbers at once. A
 * second setting class with one double stands in as the foreign class and gives the scaling tests
 * something to scale. The style tests share a fixture that fills a set with three styles before
 * each test, so a test may change the set without touching its neighbours. Calls report 1 for done
 * and 0 for refused, and a refusal is expected to leave the old state.
 */
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/GeneralFeatureSettingStyles.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::int16_t kUnset = kUnsetSettingNumber;

// Starts from all numbers undefined because a new setting holds 0, 0, 0 and the setters refuse the
// marker, so a number can be left unset here by skipping its setter. MakeGeneral(kUnset, 9,
// kUnset) gives line type 9 and two unset numbers. Pass numbers the setters accept, or the EXPECT
// in here fails in the calling test.
GeneralFeatureSetting MakeGeneral(std::int16_t color, std::int16_t lineType,
                                  std::int16_t lineWidth) {
    GeneralFeatureSetting setting;
    setting.SetUndefined();
    if (color != kUnset) {
        EXPECT_EQ(setting.SetColorNo(color), 1);
    }
    if (lineType != kUnset) {
        EXPECT_EQ(setting.SetLineTypeNo(lineType), 1);
    }
    if (lineWidth != kUnset) {
        EXPECT_EQ(setting.SetLineWidthNo(lineWidth), 1);
    }
    return setting;
}

// Uses EXPECT, so a wrong colour still lets the line type and width be checked. A failure is
// reported at the line in here, not at the caller's.
void ExpectNumbers(const GeneralFeatureSetting& setting, std::int16_t color, std::int16_t lineType,
                   std::int16_t lineWidth) {
    EXPECT_EQ(setting.GetColorNo(), color);
    EXPECT_EQ(setting.GetLineTypeNo(), lineType);
    EXPECT_EQ(setting.GetLineWidthNo(), lineWidth);
}

// Another setting class, with one size, to check what the base refuses across
// classes and how sizes scale.
class SizeSetting : public FeatureSettingBase {
public:
    SizeSetting() : FeatureSettingBase(kSettingKindText) {}
    // Takes the kind from the default constructor, then overwrites its size. There is no range
    // check, which is what lets the scaling test pass kUnsetSettingDouble.
    explicit SizeSetting(double size) : SizeSetting() { m_size = size; }
    std::unique_ptr<FeatureSettingBase> CopyObject() const override {
        return std::make_unique<SizeSetting>(*this);
    }
    double GetSize() const { return m_size; }

protected:
    // The cast is unchecked, so this hook may be reached with a SizeSetting only. The refusals in
    // OtherClassesAndNullAreRefused hold the base to checking the class first.
    void CopyValues(const FeatureSettingBase& source) override {
        m_size = static_cast<const SizeSetting&>(source).m_size;
    }
    // Compares exactly, so the unset marker equals itself like any ordinary size.
    bool IsValueEqual(const FeatureSettingBase& other) const override {
        return m_size == static_cast<const SizeSetting&>(other).m_size;
    }
    void AndValues(const FeatureSettingBase& other) override {
        AndValue(m_size, static_cast<const SizeSetting&>(other).m_size, kUnsetSettingDouble);
    }
    void TakeDefinedValues(const FeatureSettingBase& source) override {
        TakeDefinedValue(m_size, static_cast<const SizeSetting&>(source).m_size,
                         kUnsetSettingDouble);
    }
    // This hook returns nothing, so the 0 that a bad factor yields has to come from ScaleSize in
    // the base.
    void ScaleSizeValues(double factor) override { ScaleDefinedSize(m_size, factor); }
    // One double out here and one double in below: writing and reading must stay in step, in the
    // same order, if a member is added.
    void WriteValues(DocumentWriter& writer) const override { writer.WriteDouble(m_size); }
    void ReadValues(DocumentReader& reader) override { m_size = reader.ReadDouble(); }

private:
    double m_size = 2.5;
};

class SizeSettingStyles : public FeatureSettingStylesBase {
public:
    // The typeid given to the base and the object made by CreateSetting must name the same setting
    // class, or the set would create settings other than those it is declared for.
    SizeSettingStyles() : FeatureSettingStylesBase(kSettingKindText, typeid(SizeSetting)) {}
    std::unique_ptr<FeatureSettingStylesBase> CopyObject() const override {
        return std::make_unique<SizeSettingStyles>(*this);
    }

protected:
    std::unique_ptr<FeatureSettingBase> CreateSetting() const override {
        return std::make_unique<SizeSetting>();
    }
};

}  // namespace

// ---------------------------------------------------------------------------

TEST(GeneralSettingTest, DefaultsAndSetterRules) {
    GeneralFeatureSetting setting;
    EXPECT_EQ(setting.GetSettingKind(), kSettingKindGeneral);
    EXPECT_TRUE(setting.IsForEqualXYScaleSetting());
    ExpectNumbers(setting, 0, 0, 0);

    // 256 is the highest colour taken. The refused 257 and the refused marker both leave it in
    // place, as the read after them shows.
    EXPECT_EQ(setting.SetColorNo(256), 1);
    EXPECT_EQ(setting.SetColorNo(257), 0);
    EXPECT_EQ(setting.SetColorNo(kUnset), 0);
    EXPECT_EQ(setting.GetColorNo(), 256);
    EXPECT_EQ(setting.SetColorNo(-1), 1);  // direct colour, as on a feature

    EXPECT_EQ(setting.SetLineTypeNo(32766), 1);
    EXPECT_EQ(setting.SetLineTypeNo(kUnset), 0);
    EXPECT_EQ(setting.GetLineTypeNo(), 32766);

    // Width follows the same pattern with a lower limit: 15 is taken, 16 is refused and 15
    // remains.
    EXPECT_EQ(setting.SetLineWidthNo(15), 1);
    EXPECT_EQ(setting.SetLineWidthNo(16), 0);
    EXPECT_EQ(setting.SetLineWidthNo(kUnset), 0);
    EXPECT_EQ(setting.GetLineWidthNo(), 15);
    EXPECT_EQ(setting.SetLineWidthNo(-1), 1);  // direct width

    ExpectNumbers(setting, -1, 32766, -1);
    EXPECT_TRUE(setting.IsColorNoDefined());

    // The setters refuse the marker, so this call is the way to make a number undefined again.
    setting.SetUndefined();
    ExpectNumbers(setting, kUnset, kUnset, kUnset);
    EXPECT_FALSE(setting.IsColorNoDefined());
    EXPECT_FALSE(setting.IsLineTypeNoDefined());
    EXPECT_FALSE(setting.IsLineWidthNoDefined());
}

TEST(GeneralSettingTest, CopyEqualityAndCopyObject) {
    const GeneralFeatureSetting source = MakeGeneral(3, 7, 2);
    GeneralFeatureSetting target;
    EXPECT_FALSE(target.IsEqual(source));
    EXPECT_FALSE(target == source);

    // Same numbers as the source with just the flag changed. This separates what Copy carries,
    // numbers and flag, from what equality looks at, the numbers.
    GeneralFeatureSetting flagged = source;
    flagged.SetForEqualXYScaleSettingFlg(false);
    EXPECT_EQ(target.Copy(&flagged), 1);
    EXPECT_TRUE(target == source);
    EXPECT_TRUE(target.IsEqual(source));  // the flag is no value
    EXPECT_FALSE(target.IsForEqualXYScaleSetting());

    const std::unique_ptr<FeatureSettingBase> copy = flagged.CopyObject();
    // A copy made through the base interface must keep its concrete class. The ASSERT also stops
    // the test before a null copy is used.
    ASSERT_NE(dynamic_cast<GeneralFeatureSetting*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->IsEqual(source));
    EXPECT_FALSE(copy->IsForEqualXYScaleSetting());

    // Each number alone breaks equality; unset markers compare as values.
    EXPECT_FALSE(MakeGeneral(4, 7, 2) == source);
    EXPECT_FALSE(MakeGeneral(3, 8, 2) == source);
    EXPECT_FALSE(MakeGeneral(3, 7, kUnset) == source);
    EXPECT_TRUE(MakeGeneral(kUnset, 7, kUnset) == MakeGeneral(kUnset, 7, kUnset));
}

TEST(FeatureSettingTest, OtherClassesAndNullAreRefused) {
    GeneralFeatureSetting general = MakeGeneral(3, 7, 2);
    const SizeSetting size(4.0);
    // Each operation that takes a pointer is tried with a foreign class and with null. IsEqual
    // takes a reference, so it has no null case and is tried from both sides instead. The last
    // check shows that no refusal changed a number.
    EXPECT_EQ(general.Copy(&size), 0);
    EXPECT_EQ(general.Copy(nullptr), 0);
    EXPECT_EQ(general.SettingAndSetting(&size), 0);
    EXPECT_EQ(general.SettingAndSetting(nullptr), 0);
    EXPECT_EQ(general.SetOnlyDefValue(&size), 0);
    EXPECT_EQ(general.SetOnlyDefValue(nullptr), 0);
    EXPECT_FALSE(general.IsEqual(size));
    EXPECT_FALSE(size.IsEqual(general));
    ExpectNumbers(general, 3, 7, 2);
}

TEST(FeatureSettingTest, SettingAndSettingUnsetsOnlyDifferingValues) {
    struct Case {
        GeneralFeatureSetting a;
        GeneralFeatureSetting b;
        std::int16_t color, lineType, lineWidth;
    };
    // A number survives when both sides hold the same one and becomes unset otherwise. In the
    // second row the colours 3 and 4 give kUnset, while line type 7 and width 2 stay.
    const Case cases[] = {
        {MakeGeneral(3, 7, 2), MakeGeneral(3, 7, 2), 3, 7, 2},
        {MakeGeneral(3, 7, 2), MakeGeneral(4, 7, 2), kUnset, 7, 2},
        {MakeGeneral(3, 7, 2), MakeGeneral(3, 8, 2), 3, kUnset, 2},
        {MakeGeneral(3, 7, 2), MakeGeneral(3, 7, 0), 3, 7, kUnset},
        {MakeGeneral(3, 7, 2), MakeGeneral(0, 0, 0), kUnset, kUnset, kUnset},
        // Unset on one side stays unset; it never takes the other's value.
        {MakeGeneral(kUnset, 7, 2), MakeGeneral(3, 7, kUnset), kUnset, 7, kUnset},
    };
    for (const Case& c : cases) {
        // Works on a copy because the call changes its left side, and the table entry is needed
        // again for the reverse order.
        GeneralFeatureSetting result = c.a;
        EXPECT_EQ(result.SettingAndSetting(&c.b), 1);
        ExpectNumbers(result, c.color, c.lineType, c.lineWidth);
        // Symmetric.
        GeneralFeatureSetting reverse = c.b;
        reverse.SettingAndSetting(&c.a);
        EXPECT_TRUE(reverse == result);
    }

    // Gathering over several features: a value differing in any one goes.
    GeneralFeatureSetting gathered = MakeGeneral(3, 7, 2);
    gathered.SettingAndSetting(&cases[0].b);
    const GeneralFeatureSetting third = MakeGeneral(3, 9, 2);
    gathered.SettingAndSetting(&third);
    // This one has line type 7 again, as at the start, but the 9 before it already unset the
    // number. Once unset it does not come back, so the order of gathering does not matter.
    const GeneralFeatureSetting fourth = MakeGeneral(3, 7, 2);
    gathered.SettingAndSetting(&fourth);
    ExpectNumbers(gathered, 3, kUnset, 2);
}

TEST(FeatureSettingTest, SettingAndSettingKeepsTheFlagOnlyWhenBothHaveIt) {
    GeneralFeatureSetting a;
    GeneralFeatureSetting b;
    b.SetForEqualXYScaleSettingFlg(false);
    a.SettingAndSetting(&b);
    EXPECT_FALSE(a.IsForEqualXYScaleSetting());
    // The cleared flag travels on: a lost it to b, and c now loses it to a, although c itself was
    // never changed.
    GeneralFeatureSetting c;
    c.SettingAndSetting(&a);
    EXPECT_FALSE(c.IsForEqualXYScaleSetting());
    GeneralFeatureSetting d;
    const GeneralFeatureSetting e;
    d.SettingAndSetting(&e);
    EXPECT_TRUE(d.IsForEqualXYScaleSetting());
}

TEST(FeatureSettingTest, SetOnlyDefValueKeepsTargetWhereSourceIsUnset) {
    GeneralFeatureSetting target = MakeGeneral(5, 6, 3);
    // Overlaying works the other way from SettingAndSetting: defined numbers of the source win and
    // unset ones are passed over. 5, 6, 3 overlaid with line type 9 alone gives 5, 9, 3.
    const GeneralFeatureSetting lineTypeOnly = MakeGeneral(kUnset, 9, kUnset);
    EXPECT_EQ(target.SetOnlyDefValue(&lineTypeOnly), 1);
    ExpectNumbers(target, 5, 9, 3);

    // Zero is a defined value, so width 0 replaces 3, while the unset line type leaves 9 alone.
    target |= MakeGeneral(1, kUnset, 0);
    ExpectNumbers(target, 1, 9, 0);

    GeneralFeatureSetting empty;
    empty.SetUndefined();
    target |= empty;
    ExpectNumbers(target, 1, 9, 0);

    // An unset target takes whatever the source defines.
    GeneralFeatureSetting unsetTarget;
    unsetTarget.SetUndefined();
    // The line type is unset on both sides and therefore stays unset.
    unsetTarget |= MakeGeneral(2, kUnset, 4);
    ExpectNumbers(unsetTarget, 2, kUnset, 4);
}

TEST(FeatureSettingTest, ScaleSize) {
    // The general setting holds no sizes.
    GeneralFeatureSetting general = MakeGeneral(3, 7, 2);
    // A valid factor reports 1 even when there is nothing to scale.
    EXPECT_EQ(general.ScaleSize(2.0), 1);
    ExpectNumbers(general, 3, 7, 2);

    SizeSetting size(1.5);
    EXPECT_EQ(size.ScaleSize(2.0), 1);
    EXPECT_DOUBLE_EQ(size.GetSize(), 3.0);
    // Zero, negative, infinite and NaN factors are refused before the size changes: it was 1.5 * 2
    // = 3.0 and must still be 3.0 after the loop.
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(size.ScaleSize(bad), 0);
    }
    EXPECT_DOUBLE_EQ(size.GetSize(), 3.0);

    SizeSetting unset(kUnsetSettingDouble);
    EXPECT_EQ(unset.ScaleSize(0.5), 1);
    // Compared exactly, because a marker multiplied by 0.5 would no longer be recognised as unset.
    EXPECT_EQ(unset.GetSize(), kUnsetSettingDouble);
}

// ---------------------------------------------------------------------------

class SettingStylesTest : public ::testing::Test {
protected:
    // The stored order differs from the sorted one, and the names mix upper and lower case on
    // purpose. Ignoring case they sort as Axis, blue, Red; by plain character codes blue would
    // come last. The ASSERTs stop a test whose starting set is incomplete.
    void SetUp() override {
        ASSERT_EQ(m_styles.SetSettingStyle("Red", &m_red, 0), 1);
        ASSERT_EQ(m_styles.SetSettingStyle("blue", &m_blue, 0), 1);
        ASSERT_EQ(m_styles.SetSettingStyle("Axis", &m_axis, 0), 1);
    }

    // With 0 the names come in stored order, with 1 sorted without regard to case.
    QStringList Names(int sorted) const {
        QStringList names;
        m_styles.GetSettingStyleNameArray(names, sorted);
        return names;
    }

    // These stay outside the set as references to compare with. Their colours 1, 5 and 3 differ,
    // so a mixed-up style shows.
    GeneralFeatureSetting m_red = MakeGeneral(1, 1, 1);
    GeneralFeatureSetting m_blue = MakeGeneral(5, 2, 3);
    GeneralFeatureSetting m_axis = MakeGeneral(3, 4, 0);
    GeneralFeatureSettingStyles m_styles;
};

TEST_F(SettingStylesTest, EmptySet) {
    // A local empty set, since the fixture's own already holds three styles. Looking up a missing
    // name gives nullptr, while a bad index throws.
    const GeneralFeatureSettingStyles styles;
    EXPECT_EQ(styles.GetSettingKind(), kSettingKindGeneral);
    EXPECT_EQ(styles.GetSettingStyleCount(), 0);
    EXPECT_TRUE(styles.GetCurrentSettingStyleName().isEmpty());
    EXPECT_EQ(styles.GetCurrentSettingStyle(), nullptr);
    EXPECT_EQ(styles.GetSettingStyle("Red"), nullptr);
    EXPECT_THROW(styles.GetSettingStyleName(0), std::out_of_range);
    // Filled beforehand to show that the call clears the array even when it has no names to add.
    QStringList names{"stale"};
    styles.GetSettingStyleNameArray(names, 1);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(SettingStylesTest, OrderLookupAndIndexAccess) {
    EXPECT_EQ(m_styles.GetSettingStyleCount(), 3);
    EXPECT_EQ(Names(0), (QStringList{"Red", "blue", "Axis"}));
    EXPECT_EQ(Names(1), (QStringList{"Axis", "blue", "Red"}));

    EXPECT_EQ(m_styles.FindSettingStyle("BLUE"), 1);
    EXPECT_EQ(m_styles.FindSettingStyle("green"), -1);
    ASSERT_NE(m_styles.GetGeneralSettingStyle("axis"), nullptr);
    EXPECT_TRUE(*m_styles.GetGeneralSettingStyle("axis") == m_axis);
    EXPECT_TRUE(m_styles.GetGeneralSettingStyleAt(1) == m_blue);
    EXPECT_EQ(m_styles.GetSettingStyleName(2), "Axis");
    // Valid indexes are 0 to 2 here. The base and the typed accessor both have to throw outside
    // them.
    EXPECT_THROW(m_styles.GetSettingStyleAt(3), std::out_of_range);
    EXPECT_THROW(m_styles.GetSettingStyleAt(-1), std::out_of_range);
    EXPECT_THROW(m_styles.GetGeneralSettingStyleAt(3), std::out_of_range);
}

TEST_F(SettingStylesTest, StylesAreOwnedCopies) {
    // Changed after it was stored. The set must still give colour 1, because it keeps its own copy
    // and not the caller's object.
    m_red.SetColorNo(200);
    EXPECT_EQ(m_styles.GetGeneralSettingStyle("Red")->GetColorNo(), 1);
}

TEST_F(SettingStylesTest, SetSettingStyleReplacesOrRefuses) {
    const GeneralFeatureSetting green = MakeGeneral(3, 3, 3);
    // A value the set never hands out as an index, so an output left untouched by a refused call
    // can be told apart.
    int index = -5;
    // A name differing only in case is the same style.
    EXPECT_EQ(m_styles.SetSettingStyle("BLUE", &green, 0, &index), 0);
    EXPECT_EQ(index, -5);
    EXPECT_TRUE(m_styles.GetGeneralSettingStyleAt(1) == m_blue);

    // Replacing works in place: BLUE keeps index 1, takes the new spelling and setting, and the
    // current name follows the spelling. Had the current name kept the old spelling, it would no
    // longer match the stored one.
    ASSERT_EQ(m_styles.SetCurrentSettingStyleName("blue"), 1);
    EXPECT_EQ(m_styles.SetSettingStyle("BLUE", &green, 1, &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(m_styles.GetSettingStyleCount(), 3);
    EXPECT_EQ(Names(0), (QStringList{"Red", "BLUE", "Axis"}));
    EXPECT_TRUE(m_styles.GetGeneralSettingStyleAt(1) == green);
    EXPECT_EQ(m_styles.GetCurrentSettingStyleName(), "BLUE");

    // A name not yet in the set is appended even when replacing is allowed, so it gets index 3.
    EXPECT_EQ(m_styles.SetSettingStyle("Green", &green, 1, &index), 1);
    EXPECT_EQ(index, 3);

    const SizeSetting other;
    const QString tooLong(FeatureSettingStylesBase::kMaxStyleNameLength + 1, QChar('x'));
    const QString longest(FeatureSettingStylesBase::kMaxStyleNameLength, QChar('x'));
    // None of these names is in the set, so each refusal comes from the class, the null pointer or
    // the name's length and not from a duplicate.
    EXPECT_EQ(m_styles.SetSettingStyle("Other", &other), 0);
    EXPECT_EQ(m_styles.SetSettingStyle("Null", nullptr), 0);
    EXPECT_EQ(m_styles.SetSettingStyle("", &green), 0);
    EXPECT_EQ(m_styles.SetSettingStyle(tooLong, &green), 0);
    EXPECT_EQ(m_styles.GetSettingStyleCount(), 4);
    EXPECT_EQ(m_styles.SetSettingStyle(longest, &green), 1);
}

TEST_F(SettingStylesTest, CurrentStyleName) {
    EXPECT_EQ(m_styles.SetCurrentSettingStyleName("RED"), 1);
    EXPECT_EQ(m_styles.GetCurrentSettingStyleName(), "Red");  // the stored spelling
    ASSERT_NE(m_styles.GetCurrentSettingStyle(), nullptr);
    EXPECT_TRUE(m_styles.GetCurrentSettingStyle()->IsEqual(m_red));

    // A name that is not in the set is refused and the earlier choice stays.
    EXPECT_EQ(m_styles.SetCurrentSettingStyleName("green"), 0);
    EXPECT_EQ(m_styles.GetCurrentSettingStyleName(), "Red");

    EXPECT_EQ(m_styles.SetCurrentSettingStyleName(""), 1);
    EXPECT_TRUE(m_styles.GetCurrentSettingStyleName().isEmpty());
    EXPECT_EQ(m_styles.GetCurrentSettingStyle(), nullptr);
}

TEST_F(SettingStylesTest, RemoveClearsCurrentOnlyForTheRemovedStyle) {
    m_styles.SetCurrentSettingStyleName("Axis");
    EXPECT_EQ(m_styles.RemoveSettingStyle("green"), 0);
    // Axis moves from index 2 to 1 here, yet it must remain the current style.
    EXPECT_EQ(m_styles.RemoveSettingStyle("RED"), 1);
    EXPECT_EQ(Names(0), (QStringList{"blue", "Axis"}));
    EXPECT_EQ(m_styles.GetCurrentSettingStyleName(), "Axis");

    EXPECT_EQ(m_styles.RemoveSettingStyle("axis"), 1);
    EXPECT_TRUE(m_styles.GetCurrentSettingStyleName().isEmpty());
    EXPECT_EQ(Names(0), (QStringList{"blue"}));

    m_styles.SetCurrentSettingStyleName("blue");
    m_styles.RemoveAllSettingStyles();
    EXPECT_EQ(m_styles.GetSettingStyleCount(), 0);
    EXPECT_TRUE(m_styles.GetCurrentSettingStyleName().isEmpty());
}

TEST_F(SettingStylesTest, Rename) {
    m_styles.SetCurrentSettingStyleName("blue");
    // The style keeps its place and its setting under the new name, and the current name moves
    // along with it.
    EXPECT_EQ(m_styles.RenameSettingStyle("Blue", "Sky"), 1);
    EXPECT_EQ(Names(0), (QStringList{"Red", "Sky", "Axis"}));
    EXPECT_EQ(m_styles.GetCurrentSettingStyleName(), "Sky");
    EXPECT_TRUE(*m_styles.GetGeneralSettingStyle("sky") == m_blue);

    EXPECT_EQ(m_styles.RenameSettingStyle("Sky", "SKY"), 1);  // case only
    EXPECT_EQ(m_styles.GetSettingStyleName(1), "SKY");
    EXPECT_EQ(m_styles.GetCurrentSettingStyleName(), "SKY");

    EXPECT_EQ(m_styles.RenameSettingStyle("SKY", "red"), 0);  // another style's name
    EXPECT_EQ(m_styles.RenameSettingStyle("green", "Leaf"), 0);
    EXPECT_EQ(m_styles.RenameSettingStyle("Axis", ""), 0);
    // None of the three refused renames may have altered a name or the order.
    EXPECT_EQ(Names(0), (QStringList{"Red", "SKY", "Axis"}));
}

TEST_F(SettingStylesTest, CopyAndEquality) {
    m_styles.SetCurrentSettingStyleName("Axis");

    GeneralFeatureSettingStyles copy;
    EXPECT_FALSE(copy.IsEqual(m_styles));
    EXPECT_EQ(copy.Copy(&m_styles), 1);
    EXPECT_TRUE(copy.IsEqual(m_styles));
    EXPECT_EQ(copy.GetCurrentSettingStyleName(), "Axis");

    // Deep: changing the copy leaves the source alone.
    const GeneralFeatureSetting green = MakeGeneral(3, 3, 3);
    // Called without the third argument, it replaces the style that is already there.
    copy.SetSettingStyle("Red", &green);
    EXPECT_TRUE(*m_styles.GetGeneralSettingStyle("Red") == m_red);
    EXPECT_FALSE(copy.IsEqual(m_styles));

    const std::unique_ptr<FeatureSettingStylesBase> object = m_styles.CopyObject();
    ASSERT_NE(dynamic_cast<GeneralFeatureSettingStyles*>(object.get()), nullptr);
    EXPECT_TRUE(object->IsEqual(m_styles));
    // Changes nothing but the current name, which shows that the current name counts in the
    // comparison.
    object->SetCurrentSettingStyleName("");
    EXPECT_FALSE(object->IsEqual(m_styles));

    GeneralFeatureSettingStyles assigned;
    assigned = m_styles;
    EXPECT_TRUE(assigned.IsEqual(m_styles));
    // Copying a set onto itself must succeed and keep its styles; clearing the target first would
    // empty the source as well.
    EXPECT_EQ(assigned.Copy(&assigned), 1);
    EXPECT_TRUE(assigned.IsEqual(m_styles));

    // The stored order and the spelling are part of the set.
    GeneralFeatureSettingStyles reordered;
    reordered.SetSettingStyle("blue", &m_blue);
    reordered.SetSettingStyle("Red", &m_red);
    reordered.SetSettingStyle("Axis", &m_axis);
    // Sets the same current name as in the source, so the order of styles is the one difference
    // left.
    reordered.SetCurrentSettingStyleName("Axis");
    EXPECT_FALSE(reordered.IsEqual(m_styles));

    // A refused copy from another kind of set, or from null, must leave the three styles in place.
    SizeSettingStyles other;
    EXPECT_EQ(copy.Copy(&other), 0);
    EXPECT_EQ(copy.Copy(nullptr), 0);
    EXPECT_FALSE(other.IsEqual(m_styles));
    EXPECT_EQ(copy.GetSettingStyleCount(), 3);
}
