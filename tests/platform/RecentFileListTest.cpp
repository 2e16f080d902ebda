/*
 * Checks the recent file list in memory and its storage as values File1, File2 and so on under a
 * registry key. Add puts a path in front, WriteList saves the order and ReadList loads it back.
 * The tests share one registry section, which the fixture clears before each of them.
 */
#include "platform/RecentFileList.h"
#include "platform/Registry.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;

namespace {

const QString kSection = QStringLiteral("Software\\Test\\Recent File List");

QStringList Entries(const RecentFileList& list) {
    QStringList entries;
    for (int i = 0; i < list.GetSize(); ++i) {
        entries.append(list[i]);
    }
    return entries;
}

class RecentFiles : public ::testing::Test {
protected:
    // The user registry is one shared instance, so entries of an earlier test would otherwise show
    // up in the next one.
    void SetUp() override {
        Registry::Instance(RegistryScope::User).DeleteTree(QStringLiteral("Software\\Test"));
    }
};

}  // namespace

TEST_F(RecentFiles, NewestFirstEachOnceAndTheOldestFallsOff) {
    RecentFileList list(kSection, 3);
    list.Add(QStringLiteral("/d/a"));
    list.Add(QStringLiteral("/d/b"));
    list.Add(QStringLiteral("/d/c"));
    // Paths are normalized before they are compared, so this becomes /d/a and moves from last
    // place to first.
    list.Add(QStringLiteral("/d/x/../a"));  // the same file: moves up
    EXPECT_EQ(Entries(list), (QStringList{"/d/a", "/d/c", "/d/b"}));
    list.Add(QStringLiteral("/d/A"));  // another file on Linux
    EXPECT_EQ(Entries(list), (QStringList{"/d/A", "/d/a", "/d/c"}));
    // An empty path is ignored and pushes nothing out.
    list.Add(QString());
    EXPECT_EQ(list.GetSize(), 3);

    list.Add(QStringLiteral("relative.vmcd"));
    EXPECT_EQ(list[0], QDir::current().absoluteFilePath(QStringLiteral("relative.vmcd")));

    // The list was relative.vmcd, /d/A, /d/a, so position 1 is /d/A.
    list.Remove(1);
    EXPECT_EQ(Entries(list), (QStringList{QDir::current().absoluteFilePath("relative.vmcd"),
                                          QStringLiteral("/d/a")}));
    EXPECT_THROW(list.Remove(2), std::out_of_range);
    EXPECT_THROW(static_cast<void>(list[-1]), std::out_of_range);

    // The size is clamped at both ends: 0 becomes 1, and 40 becomes the limit.
    EXPECT_EQ(RecentFileList(kSection, 0).GetMaxSize(), 1);
    EXPECT_EQ(RecentFileList(kSection, 40).GetMaxSize(), RecentFileList::kMaxSizeLimit);
}

TEST_F(RecentFiles, RoundTripThroughTheRegistryDropsStaleEntries) {
    RecentFileList list(kSection, 4);
    for (const char* path : {"/p/1", "/p/2", "/p/3", "/p/4"}) {
        list.Add(QString::fromLatin1(path));
    }
    ASSERT_TRUE(list.WriteList());
    list.Remove(0);
    list.Remove(0);
    // The list shrank from 4, 3, 2, 1 to 2, 1. Writing it must also delete File3 and File4, or a
    // later read would bring them back.
    ASSERT_TRUE(list.WriteList());

    RegistryKey key = Registry::Instance(RegistryScope::User).OpenKey(kSection);
    ASSERT_TRUE(key.IsValid());
    EXPECT_EQ(key.ValueNames(), (QStringList{"File1", "File2"}));
    EXPECT_EQ(key.String(QStringLiteral("File1")), QStringLiteral("/p/2"));
    key.Close();

    RecentFileList loaded(kSection, 4);
    loaded.ReadList();
    EXPECT_EQ(Entries(loaded), (QStringList{"/p/2", "/p/1"}));
}

TEST_F(RecentFiles, ReadingSkipsGapsRepeatsAndEntriesBeyondTheSize) {
    RegistryKey key = Registry::Instance(RegistryScope::User).CreateKey(kSection);
    key.SetString(QStringLiteral("File1"), QStringLiteral("/r/a"));
    key.SetString(QStringLiteral("File3"), QStringLiteral("/r/b"));
    key.SetString(QStringLiteral("File4"), QStringLiteral("/r/a"));
    key.SetDWord(QStringLiteral("File5"), 7);
    key.SetString(QStringLiteral("File6"), QStringLiteral("/r/c"));
    key.SetString(QStringLiteral("File7"), QStringLiteral("/r/beyond"));
    ASSERT_TRUE(key.Close());

    // Size 6 limits reading to File1 through File6. File2 is missing, File4 repeats File1 and
    // File5 is not a string, so a, b and c remain; File7 is out of range.
    RecentFileList list(kSection, 6);
    // Reading replaces the contents, so this entry must be gone afterwards.
    list.Add(QStringLiteral("/r/old"));
    list.ReadList();
    EXPECT_EQ(Entries(list), (QStringList{"/r/a", "/r/b", "/r/c"}));

    RecentFileList missing(QStringLiteral("Software\\Test\\Nowhere"), 4);
    // A key that does not exist gives an empty list, not an error.
    missing.ReadList();
    EXPECT_EQ(missing.GetSize(), 0);
}
