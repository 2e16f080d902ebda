/*
 * Checks the lists of recently used commands and parameter values. Both put the newest entry at
 * index 0 and move a repeated entry to the front instead of storing it twice. Parameter values are
 * kept as copies in a separate list for each recorded type, cut to the limit given to the
 * constructor. The first tests work in memory alone; those on the registry fixture save the lists,
 * load them into a fresh history, or write keys by hand to see what loading accepts. The helpers
 * build numbered items, so an expected order can be worked out from the order of adding.
 */
#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandHistory.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ParameterHistory.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "platform/RegistryManager.h"
#include "tests/support/ProfileFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace QK2Command;

namespace {

// An item of a recorded type whose value is told apart by n.
std::unique_ptr<ParameterItemBase> HistoryValue(int type, int n) {
    // Different n give different values within a type, so IsEqual can tell which entry sits at an
    // index. A type without its own case falls to the default and gets a text item, so a newly
    // recorded type needs a case here.
    switch (type) {
        case kItemLength: {
            auto item = std::make_unique<LengthParameterItem>();
            item->SetValue(n + 0.5);
            return item;
        }
        case kItemAngle: {
            auto item = std::make_unique<AngleParameterItem>();
            item->SetValue(n * 3.0);
            return item;
        }
        case kItemScale: {
            auto item = std::make_unique<ScaleParameterItem>();
            // Adding 1 keeps both factors away from zero even for n = 0; n = 3 gives 4 and 0.25.
            item->SetValue(n + 1.0, 1.0 / (n + 1.0));
            return item;
        }
        default: {
            auto item = std::make_unique<TextParameterItem>();
            item->SetText(QStringLiteral("text %1").arg(n));
            return item;
        }
    }
}

// In a call such as AddValue(*Length(1)) the item is destroyed at the end of the statement, so
// these tests rely on the history keeping its own copy.
std::unique_ptr<ParameterItemBase> Length(double value) {
    auto item = std::make_unique<LengthParameterItem>();
    item->SetValue(value);
    return item;
}

std::unique_ptr<ParameterItemBase> Text(const QString& text) {
    auto item = std::make_unique<TextParameterItem>();
    item->SetText(text);
    return item;
}

// Reads from index 0 upwards, so the result is newest first. The cast relies on entries stored
// under kItemLength being DoubleParameterItem objects.
std::vector<double> Lengths(const ParameterHistory& history) {
    std::vector<double> values;
    for (int k = 0; k < history.GetCount(kItemLength); ++k) {
        values.push_back(
            static_cast<const DoubleParameterItem*>(history.GetAt(kItemLength, k))->GetValue());
    }
    return values;
}

// The last value given ends up at the front: adding 1, 2, 3 reads back as 3, 2, 1.
void AddLengths(ParameterHistory& history, std::initializer_list<double> values) {
    for (double value : values) {
        ASSERT_EQ(history.AddValue(*Length(value)), 1);
    }
}

constexpr int kRecordedTypes[] = {kItemLength, kItemAngle, kItemScale, kItemText};

}  // namespace

TEST(CommandHistoryTest, KeepsEachIdOnceMostRecentFirst) {
    CommandHistory history;
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(history.GetAt(0), -1);
    EXPECT_EQ(history.Add(33412), 1);
    EXPECT_EQ(history.Add(33723), 1);
    // The repeated id is accepted with 1 as well, but it moves to the front, so the count stays at
    // 2 after three calls.
    EXPECT_EQ(history.Add(33412), 1);
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.GetAt(0), 33412);
    EXPECT_EQ(history.GetAt(1), 33723);
    // An index past the end or below zero gives -1 and not a failure, the same answer as for an
    // empty history.
    EXPECT_EQ(history.GetAt(2), -1);
    EXPECT_EQ(history.GetAt(-1), -1);
    history.Add(33723);
    EXPECT_EQ(history.GetAt(0), 33723);
    EXPECT_EQ(history.GetAt(1), 33412);
}

TEST(ParameterHistoryTest, EachTypeKeepsItsTenNewestValues) {
    ParameterHistory history(10);
    // Fills every type before checking the first one, so a limit shared between the types would
    // show up as missing values.
    for (int type : kRecordedTypes) {
        for (int n = 0; n < 11; ++n) {
            ASSERT_EQ(history.AddValue(*HistoryValue(type, n)), 1) << type;
        }
    }
    for (int type : kRecordedTypes) {
        SCOPED_TRACE(type);
        ASSERT_EQ(history.GetCount(type), 10);
        for (int k = 0; k < 10; ++k) {
            // Eleven values, 0 to 10, were added, so 0 has dropped out: index 0 holds 10 and index
            // 9 holds 1.
            EXPECT_TRUE(history.GetAt(type, k)->IsEqual(*HistoryValue(type, 10 - k))) << k;
        }
        EXPECT_EQ(history.GetAt(type, 10), nullptr);
    }
}

TEST(ParameterHistoryTest, ALimitOtherThanTenIsHonoured) {
    ParameterHistory history(3);
    AddLengths(history, {1, 2, 3, 4});
    EXPECT_EQ(Lengths(history), (std::vector<double>{4, 3, 2}));
}

TEST(ParameterHistoryTest, AnEqualValueMovesToTheFrontInsteadOfRepeating) {
    ParameterHistory history(10);
    AddLengths(history, {1, 2, 3, 4, 5});
    // The 2 leaves its old place, the gap closes, and the other values keep their order among
    // themselves.
    AddLengths(history, {2});
    EXPECT_EQ(Lengths(history), (std::vector<double>{2, 5, 4, 3, 1}));

    // On a full list the old copy goes, not an unrelated oldest value.
    ParameterHistory full(10);
    AddLengths(full, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The list is at its limit and 1 is at its end. Adding it again must leave ten values, with 1
    // moved from last to first.
    AddLengths(full, {1});
    EXPECT_EQ(Lengths(full), (std::vector<double>{1, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

TEST(ParameterHistoryTest, RefusesEmptyItemsOtherTypesAndOverlongTexts) {
    ParameterHistory history(10);
    // Freshly made items hold no value yet, so there is nothing to remember even though their
    // types are recorded ones.
    EXPECT_EQ(history.AddValue(LengthParameterItem()), 0);
    EXPECT_EQ(history.AddValue(TextParameterItem()), 0);
    EXPECT_EQ(history.AddValue(ScaleParameterItem()), 0);
    // The next three items do hold values; they are refused because their types are not recorded.
    DoubleParameterItem number;
    number.SetValue(4.0);
    EXPECT_EQ(history.AddValue(number), 0);
    IntegerParameterItem integer;
    integer.SetValue(4);
    EXPECT_EQ(history.AddValue(integer), 0);
    PointParameterItem point;
    point.SetValue(TqGePnt2d(1.0, 2.0));
    EXPECT_EQ(history.AddValue(point), 0);
    // GetCount also has to answer 0 for types that have no list at all, which is why the loop runs
    // over the whole range of types.
    for (int type = kItemNone; type <= kItemTolerance; ++type) {
        EXPECT_EQ(history.GetCount(type), 0) << type;
    }

    // The longest text kept has 256 characters; one more is refused outright and not shortened.
    EXPECT_EQ(history.AddValue(*Text(QString(257, QLatin1Char('x')))), 0);
    EXPECT_EQ(history.GetCount(kItemText), 0);
    EXPECT_EQ(history.AddValue(*Text(QString(256, QLatin1Char('x')))), 1);
    EXPECT_EQ(history.GetCount(kItemText), 1);
}

TEST(ParameterHistoryTest, InsertValueOutsideTheListAppends) {
    ParameterHistory history(10);
    AddLengths(history, {3, 2, 1});
    // The list starts as 1, 2, 3. Index 50 puts 4 at the end, -1 puts 5 after it, and index 1
    // places 6 in front of the 2.
    EXPECT_EQ(history.InsertValue(50, *Length(4)), 1);
    EXPECT_EQ(history.InsertValue(-1, *Length(5)), 1);
    EXPECT_EQ(history.InsertValue(1, *Length(6)), 1);
    EXPECT_EQ(Lengths(history), (std::vector<double>{1, 6, 2, 3, 4, 5}));
}

TEST(ParameterHistoryTest, KeepsACopyOfTheItem) {
    ParameterHistory history(10);
    LengthParameterItem length;
    length.SetValue(7.0);
    history.AddValue(length);
    // Changing the caller's item afterwards must not reach the stored entry, which is still
    // expected to hold 7.0.
    length.SetValue(8.0);
    const ParameterItemBase* stored = history.GetAt(kItemLength, 0);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &length);
    EXPECT_EQ(stored->GetType(), kItemLength);
    EXPECT_EQ(static_cast<const DoubleParameterItem*>(stored)->GetValue(), 7.0);
}

TEST(ParameterHistoryTest, RemovingValuesKindsAndEverything) {
    ParameterHistory history(10);
    AddLengths(history, {1, 2, 3});
    history.AddValue(*HistoryValue(kItemAngle, 1));
    history.AddValue(*HistoryValue(kItemText, 1));

    // Length has three entries, so index 3 is the first one past the end. Refused removals return
    // 0 and leave the list as it was.
    EXPECT_EQ(history.RemoveAt(kItemLength, 3), 0);
    EXPECT_EQ(history.RemoveAt(kItemLength, -1), 0);
    EXPECT_EQ(history.RemoveAt(kItemScale, 0), 0);
    // The list is 3, 2, 1 at this point, so index 1 takes out the 2.
    EXPECT_EQ(history.RemoveAt(kItemLength, 1), 1);
    EXPECT_EQ(Lengths(history), (std::vector<double>{3, 1}));
    EXPECT_EQ(history.GetAt(kItemLength, -1), nullptr);
    EXPECT_EQ(history.GetAt(kItemScale, 0), nullptr);

    history.RemoveKind(kItemLength);
    EXPECT_EQ(history.GetCount(kItemLength), 0);
    EXPECT_EQ(history.GetCount(kItemAngle), 1);
    // Removing a kind that has no entries must do no harm.
    history.RemoveKind(kItemScale);
    history.RemoveAll();
    EXPECT_EQ(history.GetCount(kItemAngle), 0);
    EXPECT_EQ(history.GetCount(kItemText), 0);
    // The history stays usable after everything has been removed.
    EXPECT_EQ(history.AddValue(*Length(1)), 1);
}

namespace {

// Adds the path of the saved lists to the profile fixture, so tests can look at stored values
// directly or write them without going through Save.
class ParameterHistoryRegistry : public ProfileFixture {
protected:
    static inline const QString kSectionPath =
        kProfilePath + QStringLiteral("\\CommandParameterHistory");

    // Goes through CreateKey, so asking for a kind makes its key if it is not there yet. Do not
    // use it to test whether a key exists.
    static platform::RegistryKey KindKey(const char* name) {
        return User().CreateKey(kSectionPath + QLatin1Char('\\') + QLatin1String(name));
    }
};

}  // namespace

TEST_F(ParameterHistoryRegistry, SavedListsComeBackInTheirOrder) {
    {
        // This history ends with its block, so what the second one returns can only have come from
        // the store.
        ParameterHistory history(10);
        for (int type : kRecordedTypes) {
            for (int n = 0; n < 4; ++n) {
                history.AddValue(*HistoryValue(type, n));
            }
        }
        // Adding values does not count as loading; the flag becomes true through Load, even when
        // there is nothing to read.
        EXPECT_FALSE(history.IsLoaded());
        ASSERT_TRUE(history.Save());
    }
    ParameterHistory loaded(10);
    loaded.Load();
    EXPECT_TRUE(loaded.IsLoaded());
    for (int type : kRecordedTypes) {
        SCOPED_TRACE(type);
        ASSERT_EQ(loaded.GetCount(type), 4);
        for (int k = 0; k < 4; ++k) {
            // Values 0 to 3 were added in that order, so index 0 must give 3 and index 3 must give
            // 0, just as before saving.
            EXPECT_TRUE(loaded.GetAt(type, k)->IsEqual(*HistoryValue(type, 3 - k))) << k;
        }
    }
    EXPECT_TRUE(loaded.GetAt(kItemLength, 0)->IsHistoryEnabled());
    EXPECT_TRUE(loaded.GetAt(kItemAngle, 0)->IsHistoryEnabled());
}

TEST_F(ParameterHistoryRegistry, OneKeyPerKindWithTheNewestUnderOne) {
    ParameterHistory history(10);
    AddLengths(history, {1.5, 2.5});
    history.AddValue(*Text(QStringLiteral("first")));
    auto scale = std::make_unique<ScaleParameterItem>();
    scale->SetValue(2.0, 0.5);
    history.AddValue(*scale);
    history.AddValue(*HistoryValue(kItemAngle, 5));
    ASSERT_TRUE(history.Save());

    const platform::RegistryKey section = User().OpenKey(kSectionPath);
    ASSERT_TRUE(section.IsValid());
    // Counted before the first call of KindKey, which could create a key itself. Four is one key
    // for each recorded type.
    EXPECT_EQ(section.SubKeyNames().size(), 4);

    const platform::RegistryKey lengths = KindKey("LengthParameter");
    EXPECT_EQ(lengths.ValueNames(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The value names count from 1 while list indexes count from 0: the newest length, 2.5, is
    // index 0 and is stored under "1".
    EXPECT_EQ(lengths.Binary(QStringLiteral("1")), RegistryManager::DoubleToBinary(2.5));
    EXPECT_EQ(lengths.Binary(QStringLiteral("2")), RegistryManager::DoubleToBinary(1.5));
    EXPECT_EQ(KindKey("AngleParameter").Binary(QStringLiteral("1")),
              RegistryManager::DoubleToBinary(15.0));
    // A scale is one binary value, the bytes of its first factor followed directly by those of the
    // second.
    EXPECT_EQ(KindKey("ScaleParameter").Binary(QStringLiteral("1")),
              RegistryManager::DoubleToBinary(2.0) + RegistryManager::DoubleToBinary(0.5));
    // Texts are stored as registry strings, while the three numeric kinds are stored as binary.
    EXPECT_EQ(KindKey("TextParameter").ValueType(QStringLiteral("1")),
              platform::RegistryValueType::String);
    EXPECT_EQ(KindKey("TextParameter").String(QStringLiteral("1")), QStringLiteral("first"));
}

TEST_F(ParameterHistoryRegistry, SavingReplacesWhatAnEarlierSaveWrote) {
    ParameterHistory history(10);
    AddLengths(history, {1, 2, 3, 4, 5});
    history.AddValue(*Text(QStringLiteral("gone")));
    ASSERT_TRUE(history.Save());

    history.RemoveKind(kItemText);
    // The list is 5, 4, 3, 2, 1, and each call removes the current front, which leaves 2, 1.
    history.RemoveAt(kItemLength, 0);
    history.RemoveAt(kItemLength, 0);
    history.RemoveAt(kItemLength, 0);
    ASSERT_TRUE(history.Save());

    // An emptied kind loses its whole key. KeyExists is asked because KindKey would create the
    // key.
    EXPECT_FALSE(User().KeyExists(kSectionPath + QStringLiteral("\\TextParameter")));
    ParameterHistory loaded(10);
    loaded.Load();
    // The first save used the names "1" to "5" and the second needs two. Had "3" stayed behind,
    // Load would read on and bring the length 3 back.
    EXPECT_EQ(Lengths(loaded), (std::vector<double>{2, 1}));
    EXPECT_EQ(loaded.GetCount(kItemText), 0);
}

TEST_F(ParameterHistoryRegistry, LoadPassesOverUnusableValues) {
    {
        platform::RegistryKey scales = KindKey("ScaleParameter");
        // Holds one number where a scale needs two, so it is passed over and reading goes on with
        // "2".
        scales.SetBinary(QStringLiteral("1"), RegistryManager::DoubleToBinary(3.0));
        scales.SetBinary(QStringLiteral("2"), RegistryManager::DoubleToBinary(2.0) +
                                                  RegistryManager::DoubleToBinary(0.5));
        // A factor of 0 is no scale.
        scales.SetBinary(QStringLiteral("3"), RegistryManager::DoubleToBinary(0.0) +
                                                  RegistryManager::DoubleToBinary(1.0));
        platform::RegistryKey lengths = KindKey("LengthParameter");
        // Three bytes cannot hold a double. An unusable value like this is skipped, whereas a
        // missing name ends the reading.
        lengths.SetBinary(QStringLiteral("1"), QByteArray("abc"));
        lengths.SetBinary(QStringLiteral("2"), RegistryManager::DoubleToBinary(4.0));
        lengths.SetBinary(QStringLiteral("3"), RegistryManager::DoubleToBinary(4.0));
        lengths.SetBinary(QStringLiteral("4"), RegistryManager::DoubleToBinary(6.0));
        // Reading stops at the first missing name.
        lengths.SetBinary(QStringLiteral("6"), RegistryManager::DoubleToBinary(9.0));
        platform::RegistryKey texts = KindKey("TextParameter");
        texts.SetString(QStringLiteral("1"), QString());
        texts.SetString(QStringLiteral("2"), QStringLiteral("kept"));
        texts.SetString(QStringLiteral("3"), QString(257, QLatin1Char('y')));
        texts.Close();
        lengths.Close();
        scales.Close();
    }
    ParameterHistory history(10);
    history.Load();

    ASSERT_EQ(history.GetCount(kItemScale), 1);
    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE(
        static_cast<const ScaleParameterItem*>(history.GetAt(kItemScale, 0))->GetValue(x, y));
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 0.5);
    // "1" is unusable, "2" and "3" are equal and give one entry, and "4" adds the 6. With "5"
    // missing, the 9 under "6" is not reached.
    EXPECT_EQ(Lengths(history), (std::vector<double>{4, 6}));
    // The empty text and the one of 257 characters are passed over, so loading keeps to the same
    // limits as AddValue.
    ASSERT_EQ(history.GetCount(kItemText), 1);
    EXPECT_TRUE(history.GetAt(kItemText, 0)->IsEqual(*Text(QStringLiteral("kept"))));
    EXPECT_EQ(history.GetCount(kItemAngle), 0);
    EXPECT_TRUE(history.IsLoaded());
}

TEST_F(ParameterHistoryRegistry, LoadKeepsTheNewestStoredValuesUpToTheLimit) {
    {
        platform::RegistryKey lengths = KindKey("LengthParameter");
        for (int n = 1; n <= 5; ++n) {
            lengths.SetBinary(QString::number(n), RegistryManager::DoubleToBinary(n));
        }
    }
    ParameterHistory history(3);
    history.Load();
    // The name "1" stands for the newest value, so a limit of 3 keeps 1, 2, 3 and leaves out the
    // older 4 and 5.
    EXPECT_EQ(Lengths(history), (std::vector<double>{1, 2, 3}));
}

TEST_F(ParameterHistoryRegistry, NothingStoredLeavesTheListsAsTheyAre) {
    ParameterHistory history(10);
    AddLengths(history, {8});
    // Load finds no stored lists here, so it must not clear the value added before it, yet it
    // still counts as done.
    history.Load();
    EXPECT_TRUE(history.IsLoaded());
    EXPECT_EQ(Lengths(history), (std::vector<double>{8}));
}

TEST_F(ParameterHistoryRegistry, SaveFailsWhenTheStoreCannotBeWritten) {
    // The store is broken before saving, and the failure has to come back as the result of Save.
    BreakStore();
    ParameterHistory history(10);
    AddLengths(history, {1});
    EXPECT_FALSE(history.Save());
}
