/*
 * Checks what the item classes with type codes 1 to 25 have in common: creation by code, cloning
 * and copying, equality, taking a value, intersecting and clearing. The EveryItemType tests run
 * once per code; MakeItem builds the item and FillValue gives it one of two differing values.
 * Types with rules of their own, such as settings, picks and the multi item, are told apart inside
 * the tests, so a new type code passes through these branches too. The remaining tests cover ids,
 * names and defaults on single items.
 */
#include "ItemTestSupport.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/ParameterItemBase.h"
#include "commands/framework/SettingParameterItem.h"
#include "platform/LanguageLibrary.h"

#include <gtest/gtest.h>

using namespace QK2Command;
using itemtest::FillValue;
using itemtest::MakeItem;

namespace {

constexpr int kFirstType = 1;
// The factory test expects null at 0 and at 26, just outside the range, so a new code at the end
// has to raise this bound.
constexpr int kLastType = 25;

// These two types refuse SetValueFrom, keep shared values when intersected, and can be emptied
// even when they are not clearable.
bool IsSettingType(int type) {
    return type == kItemSetting || type == kItemImageSetting;
}

// The point-sequence and feature items.
bool IsPickType(int type) {
    // Relies on the numeric order of the codes. A code placed between these two counts as a pick
    // type at once.
    return type >= kItemPointArray && type <= kItemFeatureGroup;
}

TEST(ParameterItemFactory, CreatesTheClassOfEveryCodeAndNothingElse) {
    // Starts one below the first code and ends one above the last, so both edges of the range are
    // tried.
    for (int type = 0; type <= kLastType + 1; ++type) {
        SCOPED_TRACE(type);
        std::unique_ptr<ParameterItemBase> item = ParameterItemBase::CreateItem(type);
        if (type < kFirstType || type > kLastType) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetType(), type);
        EXPECT_TRUE(item->IsEmpty());
        EXPECT_TRUE(item->HasNoDefault());
        EXPECT_EQ(item->GetBasePointItemId(), kNoBasePointItem);
        EXPECT_EQ(item->IsSettingItem(), IsSettingType(type));
        EXPECT_EQ(item->IsImageSettingItem(), type == kItemImageSetting);
        EXPECT_EQ(item->IsFilePathItem(), type == kItemFilePath);
        EXPECT_EQ(item->IsHistoryEnabled(),
                  type == kItemLength || type == kItemAngle || type == kItemScale);
        // The list is the one type that starts out not clearable. Later tests therefore compare
        // IsEmpty with IsClearable instead of expecting an empty item.
        EXPECT_EQ(item->IsClearable(), type != kItemList);
    }
    EXPECT_EQ(ParameterItemBase::CreateItem(-1), nullptr);
}

// Code that clones through a base pointer has to reckon with null, since a plain base object has
// no type to create.
TEST(ParameterItemFactory, CloneOfTheBaseClassIsNull) {
    ParameterItemBase base;
    EXPECT_EQ(base.GetType(), kItemNone);
    EXPECT_EQ(base.Clone(), nullptr);
}

// Gives the settable properties values that a new item does not have, so that a property lost in a
// copy shows up as a difference.
void SetEveryFlag(ParameterItemBase& item) {
    item.SetId(7);
    item.SetNameText(QStringLiteral("Name"));
    item.SetDescription(QStringLiteral("Description"));
    item.SetEditable(false);
    item.SetLabelInParentheses(true);
    item.SetModifiersAllowed(false);
    item.SetKeepMode(kKeepAlways);
    item.SetResetOnDrawingChange(false);
    // Flipped rather than set, because the default is on for length, angle and scale and off for
    // the others.
    item.SetHistoryEnabled(!item.IsHistoryEnabled());
    item.SetBasePointItemId(3);
}

// Compares property by property. A property added to the item needs a line here and, where it can
// be set, one in SetEveryFlag, or a copy that loses it goes unnoticed.
void ExpectSameFlags(const ParameterItemBase& a, const ParameterItemBase& b) {
    EXPECT_EQ(a.GetId(), b.GetId());
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetDescription(), b.GetDescription());
    EXPECT_EQ(a.IsEditable(), b.IsEditable());
    EXPECT_EQ(a.IsLabelInParentheses(), b.IsLabelInParentheses());
    EXPECT_EQ(a.IsModifiersAllowed(), b.IsModifiersAllowed());
    EXPECT_EQ(a.IsClearable(), b.IsClearable());
    EXPECT_EQ(a.GetKeepMode(), b.GetKeepMode());
    EXPECT_EQ(a.IsResetOnDrawingChange(), b.IsResetOnDrawingChange());
    EXPECT_EQ(a.IsHistoryEnabled(), b.IsHistoryEnabled());
    EXPECT_EQ(a.HasNoDefault(), b.HasNoDefault());
    EXPECT_EQ(a.GetBasePointItemId(), b.GetBasePointItemId());
}

// The parameter is the item's type code.
class EveryItemType : public ::testing::TestWithParam<int> {};

TEST_P(EveryItemType, CloneCopiesValueAndEveryFlag) {
    auto item = MakeItem(GetParam());
    FillValue(*item, 0);
    SetEveryFlag(*item);
    auto clone = item->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetType(), GetParam());
    EXPECT_FALSE(clone->IsEmpty());
    EXPECT_TRUE(clone->IsEqual(*item));
    // Asked in both directions, since each class brings its own comparison.
    EXPECT_TRUE(item->IsEqual(*clone));
    ExpectSameFlags(*clone, *item);

    // Copying onto itself changes nothing.
    item->Copy(*item);
    EXPECT_TRUE(item->IsEqual(*clone));
    ExpectSameFlags(*clone, *item);

    // A copy onto an item of another class keeps that item's type code.
    auto other = MakeItem(GetParam() == kItemDouble ? kItemInteger : kItemDouble);
    // For a length the other item is a double; for a double it is an integer. The classes thus
    // differ in each round.
    const int otherType = other->GetType();
    other->Copy(*item);
    EXPECT_EQ(other->GetType(), otherType);
    // The general properties cross over between classes even though the type code does not.
    EXPECT_EQ(other->GetKeepMode(), kKeepAlways);
}

TEST_P(EveryItemType, EqualityComparesEmptinessFirstThenValues) {
    auto a = MakeItem(GetParam());
    auto same = MakeItem(GetParam());
    auto different = MakeItem(GetParam());
    EXPECT_TRUE(a->IsEqual(*same)) << "two empty items";
    FillValue(*a, 0);
    // One filled and one empty item differ from either side.
    EXPECT_FALSE(a->IsEqual(*same));
    EXPECT_FALSE(same->IsEqual(*a));
    FillValue(*same, 0);
    FillValue(*different, 1);
    EXPECT_TRUE(a->IsEqual(*same));
    EXPECT_FALSE(a->IsEqual(*different));
    EXPECT_FALSE(different->IsEqual(*a));
    // Stored values that differ no longer count once both are emptied.
    if (a->IsClearable()) {
        a->Clear();
        different->Clear();
        EXPECT_TRUE(a->IsEqual(*different));
    }
}

TEST_P(EveryItemType, SetValueFromTakesTheValueOnly) {
    const int type = GetParam();
    auto source = MakeItem(type);
    FillValue(*source, 0);
    SetEveryFlag(*source);
    auto target = MakeItem(type);
    // The source has id 7 from SetEveryFlag, so a 9 afterwards shows that the target kept its own.
    target->SetId(9);
    if (IsSettingType(type)) {
        // A setting item refuses and stays untouched, even with a source of its own type.
        EXPECT_FALSE(target->SetValueFrom(*source));
        EXPECT_TRUE(target->IsEmpty());
        return;
    }
    ASSERT_TRUE(target->SetValueFrom(*source));
    EXPECT_FALSE(target->IsEmpty());
    EXPECT_TRUE(target->IsEqual(*source));
    EXPECT_EQ(target->GetId(), 9);
    // The source has kKeepAlways and is not editable. The target still shows the defaults, so only
    // the value came over.
    EXPECT_EQ(target->GetKeepMode(), kKeepNone);
    EXPECT_TRUE(target->IsEditable());

    auto emptySource = MakeItem(type);
    // An empty source is accepted too. It empties a clearable target, while a list, which cannot
    // be cleared, stays filled.
    EXPECT_TRUE(target->SetValueFrom(*emptySource));
    EXPECT_EQ(target->IsEmpty(), target->IsClearable());
}

TEST_P(EveryItemType, IntersectWithKeepsOnlySharedValues) {
    const int type = GetParam();
    auto item = MakeItem(type);
    FillValue(*item, 0);
    auto same = item->Clone();
    auto different = MakeItem(type);
    FillValue(*different, 1);

    EXPECT_TRUE(item->IntersectWith(*same));
    EXPECT_TRUE(item->IsEqual(*same));
    // The answer is true even with nothing in common, so the caller learns the outcome from the
    // item and not from the return value.
    EXPECT_TRUE(item->IntersectWith(*different));
    if (IsSettingType(type)) {
        EXPECT_FALSE(item->IsEmpty()) << "settings keep their shared values";
    } else {
        EXPECT_EQ(item->IsEmpty(), item->IsClearable());
    }
}

TEST_P(EveryItemType, ClearEmptiesOnlyClearableItems) {
    const int type = GetParam();
    auto item = MakeItem(type);
    FillValue(*item, 0);
    // Taken before the clearable flag is changed, so it has both the value and the original flag
    // for the second half.
    auto original = item->Clone();

    item->SetClearable(false);
    if (IsSettingType(type)) {
        EXPECT_TRUE(item->Clear());
        EXPECT_TRUE(item->IsEmpty()) << "a setting item always drops its setting";
    } else if (IsPickType(type)) {
        // Picks and points always go; only the emptiness stays.
        EXPECT_TRUE(item->Clear());
        EXPECT_FALSE(item->IsEmpty());
        EXPECT_FALSE(item->IsEqual(*original));
    } else if (type == kItemMulti) {
        // The one type where a refused Clear still changes something: the answer is false and the
        // item is not empty, yet it no longer equals the original.
        EXPECT_FALSE(item->Clear());
        EXPECT_FALSE(item->IsEmpty());
        EXPECT_FALSE(item->IsEqual(*original)) << "the held value goes all the same";
    } else {
        EXPECT_FALSE(item->Clear());
        EXPECT_FALSE(item->IsEmpty());
        EXPECT_TRUE(item->IsEqual(*original));
    }

    item = original->Clone();
    // Needed for the list, whose clone starts out not clearable like the original.
    item->SetClearable(true);
    EXPECT_TRUE(item->Clear());
    EXPECT_TRUE(item->IsEmpty());
}

// The end of a gtest Range is exclusive, hence the + 1 to include the last code.
INSTANTIATE_TEST_SUITE_P(AllTypes, EveryItemType, ::testing::Range(kFirstType, kLastType + 1));

TEST(ParameterItemBase, IdsAreSixteenBit) {
    ListParameterItem item;
    EXPECT_TRUE(item.SetId(5));
    EXPECT_EQ(item.GetId(), 5);
    // A negative id is refused and the previous one stays, whereas an id that is too large is
    // accepted and cut: 0x12345 & 0xFFFF is 0x2345.
    EXPECT_FALSE(item.SetId(-1));
    EXPECT_EQ(item.GetId(), 5);
    EXPECT_TRUE(item.SetId(65535));
    EXPECT_EQ(item.GetId(), 65535);
    // A larger id keeps its low 16 bits.
    EXPECT_TRUE(item.SetId(65536));
    EXPECT_EQ(item.GetId(), 0);
    EXPECT_TRUE(item.SetId(0x12345));
    EXPECT_EQ(item.GetId(), 0x2345);
}

TEST(ParameterItemBase, NameComesFromTheStringTableAndStaysWhenUnknown) {
    QString error;
    auto english = platform::LanguageLibrary::LoadFile(QStringLiteral(ENG_LIBRARY), &error);
    ASSERT_NE(english, nullptr) << error;
    // Attach gets a plain pointer, so the library has to live until it is detached at the end of
    // the test. It is checked for null first.
    platform::LanguageLibrary::Attach(english.get());
    ListParameterItem item;
    item.SetNameText(QStringLiteral("Old"));
    item.SetName(1);  // no such string
    EXPECT_EQ(item.GetName(), QStringLiteral("Old"));
    item.SetName(110);
    EXPECT_EQ(item.GetName(), english->String(110));
    // Without this, an empty string on both sides would satisfy the comparison above.
    EXPECT_FALSE(item.GetName().isEmpty());
    platform::LanguageLibrary::Attach(nullptr);
}

TEST(ParameterItemBase, DefaultsAreAppliedOnlyWhenSet) {
    for (int type = kFirstType; type <= kLastType; ++type) {
        SCOPED_TRACE(type);
        auto item = MakeItem(type);
        // None of the items has a default at this point, so applying it must not fill in a zero or
        // any other value.
        item->ApplyDefaultValue();
        EXPECT_TRUE(item->IsEmpty()) << "no default set";
    }
}

}  // namespace
