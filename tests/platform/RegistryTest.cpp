/*
 * Checks the registry store, which keeps a tree of keys and typed values in one JSON file per
 * scope. Handles from CreateKey or OpenKey edit the store in memory; Flush, Close or the end of a
 * handle writes the file, and Reload reads it again, so most tests follow the order edit, write,
 * reload, compare. The two Registry instances are shared by the whole process, and the fixture
 * therefore points both at scratch files before each test and resets the paths afterwards. Further
 * tests cover damaged files, writes by a second store and files that cannot be written.
 */
#include "platform/Registry.h"

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>
#include <ostream>

namespace platform {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// RegistryValue. Failed comparisons then show the type number and the bytes in hex.
void PrintTo(const RegistryValue& value, std::ostream* os) {
    *os << "{type " << static_cast<int>(value.type) << ", raw "
        << value.ToRawBytes().toHex(' ').toStdString() << "}";
}

}  // namespace platform

namespace {

using platform::Registry;
using platform::RegistryAccess;
using platform::RegistryKey;
using platform::RegistryScope;
using platform::RegistryValue;

const QString kOptionsPath = QStringLiteral(R"(SOFTWARE\Talwick\Talwick CAD Meridel\4.0\Options)");

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first. A short write counts as failure, and the QFile destructor
// flushes and closes, so the bytes can be read back once this returns.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each test gets store files of its own, so no test sees another's keys.
class RegistryTest : public ::testing::Test {
protected:
    // Only the paths are set here; no store file is written yet. A failed assertion in SetUp keeps
    // the test body from running, so a test never works on the wrong file.
    void SetUp() override {
        m_dir = testsupport::MakeScratchDir(QStringLiteral("registry"));
        m_userFile = m_dir + QStringLiteral("/user/Talwick/registry.json");
        m_machineFile = m_dir + QStringLiteral("/machine/Talwick/registry.json");
        ASSERT_TRUE(Registry::SetStorePath(RegistryScope::User, m_userFile));
        ASSERT_TRUE(Registry::SetStorePath(RegistryScope::Machine, m_machineFile));
    }

    // The instances outlive the fixture, so the paths are reset here; an empty path selects the
    // scope's default file.
    void TearDown() override {
        Registry::SetStorePath(RegistryScope::User, QString());
        Registry::SetStorePath(RegistryScope::Machine, QString());
    }

    static Registry& User() { return Registry::Instance(RegistryScope::User); }
    static Registry& Machine() { return Registry::Instance(RegistryScope::Machine); }

    QString m_dir;
    QString m_userFile;
    QString m_machineFile;
};

using RegistryFileTest = RegistryTest;
using RegistryPathTest = RegistryTest;
using RegistryDeleteTest = RegistryTest;
using RegistryEnumerationTest = RegistryTest;
using RegistryAccessTest = RegistryTest;
using RegistryConcurrencyTest = RegistryTest;
using RegistryMachineScopeTest = RegistryTest;

// Numbers are little-endian, so 0x12345678 becomes 78 56 34 12. Strings are UTF-16 little-endian
// with a two-byte terminator: A is 41 00, U+56F3 is f3 56, then 00 00. An empty string still has
// its terminator, while a value without a type has no bytes at all.
TEST(RegistryValueTest, RawBytesUseTheWindowsLayout) {
    const struct {
        RegistryValue value;
        QByteArray raw;
    } cases[] = {
        {RegistryValue::FromDWord(0x12345678u), QByteArray::fromHex("78563412")},
        {RegistryValue::FromQWord(0x0102030405060708ull), QByteArray::fromHex("0807060504030201")},
        {RegistryValue::FromString(QStringLiteral("A\u56F3")), QByteArray::fromHex("4100f3560000")},
        {RegistryValue::FromString(QString()), QByteArray::fromHex("0000")},
        {RegistryValue::FromBinary(QByteArray::fromHex("00ff10")), QByteArray::fromHex("00ff10")},
        {RegistryValue(), QByteArray()},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.value.ToRawBytes(), each.raw) << each.raw.toHex().toStdString();
    }
}

TEST_F(RegistryFileTest, TypedValuesAndKeysSurviveAReload) {
    // The null character in the middle shows that a string is stored by its length and not cut at
    // the first zero. The trailing zeros of the blob do the same for binary data.
    const QString text =
        QStringLiteral("Zeichnung \u56F3\u9762") + QChar(0) + QStringLiteral("end");
    const QByteArray blob = QByteArray::fromHex("00ff100000");
    {
        // The trailing backslash is ignored: the key is opened again below without it.
        RegistryKey key = User().CreateKey(kOptionsPath + QStringLiteral("\\"));
        ASSERT_TRUE(key.IsValid()) << User().LastError().toStdString();
        EXPECT_TRUE(key.SetDWord(QStringLiteral("Snap"), 0xFFFFFFFFu));
        // Too large for a double to hold exactly, so the value would change if it went through a
        // plain JSON number.
        EXPECT_TRUE(key.SetQWord(QStringLiteral("Big"), 0xFEDCBA9876543210ull));
        EXPECT_TRUE(key.SetString(QStringLiteral("Text"), text));
        EXPECT_TRUE(key.SetBinary(QStringLiteral("Blob"), blob));
        // An empty name is valid and addresses the key's default value. It takes its place in the
        // creation order like the others and shows up as an empty string in ValueNames.
        EXPECT_TRUE(key.SetString(QString(), QStringLiteral("default")));
        EXPECT_TRUE(key.SetBinary(QStringLiteral("Empty"), QByteArray()));
        // Both levels are created in one call, Child and below it Grand.
        EXPECT_TRUE(key.CreateSubKey(QStringLiteral("Child\\Grand")).IsValid());
    }  // closing the handle writes the file
    EXPECT_FALSE(User().HasPendingChanges());
    // Discards the state in memory, so the checks below see only what the file holds.
    ASSERT_TRUE(User().Reload()) << User().LastError().toStdString();

    const RegistryKey key = User().OpenKey(kOptionsPath);
    ASSERT_TRUE(key.IsValid()) << User().LastError().toStdString();
    EXPECT_EQ(key.Value(QStringLiteral("Snap")), RegistryValue::FromDWord(0xFFFFFFFFu));
    EXPECT_EQ(key.Value(QStringLiteral("Big")), RegistryValue::FromQWord(0xFEDCBA9876543210ull));
    EXPECT_EQ(key.Value(QStringLiteral("Text")), RegistryValue::FromString(text));
    EXPECT_EQ(key.Value(QStringLiteral("Blob")), RegistryValue::FromBinary(blob));
    EXPECT_EQ(key.Value(QString()), RegistryValue::FromString(QStringLiteral("default")));
    EXPECT_EQ(key.Value(QStringLiteral("Empty")), RegistryValue::FromBinary(QByteArray()));
    EXPECT_EQ(key.ValueNames(),
              QStringList({QStringLiteral("Snap"), QStringLiteral("Big"), QStringLiteral("Text"),
                           QStringLiteral("Blob"), QString(), QStringLiteral("Empty")}));
    EXPECT_TRUE(key.HasSubKey(QStringLiteral("Child\\Grand")));

    // The typed readers never convert between types.
    EXPECT_EQ(key.DWord(QStringLiteral("Text"), 7), 7u);
    // Big exists but is a qword, so the dword reader returns the fallback 7, just as it would for
    // a missing value.
    EXPECT_EQ(key.DWord(QStringLiteral("Big"), 7), 7u);
    EXPECT_EQ(key.String(QStringLiteral("Snap"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(key.QWord(QStringLiteral("Missing"), 9), 9u);
    EXPECT_EQ(key.ValueType(QStringLiteral("Missing")), platform::RegistryValueType::None);
}

TEST_F(RegistryFileTest, OnlyFlushedChangesReachTheFile) {
    RegistryKey key = User().CreateKey(QStringLiteral("Section"));
    ASSERT_TRUE(key.SetDWord(QStringLiteral("Flushed"), 1));
    ASSERT_TRUE(key.Flush()) << User().LastError().toStdString();
    ASSERT_TRUE(key.SetDWord(QStringLiteral("Unflushed"), 2));
    EXPECT_TRUE(User().HasPendingChanges());

    ASSERT_TRUE(User().Reload());
    // The handle was opened before the reload and still works: it finds its key again in the newly
    // read tree. Only the value set before Flush is there.
    EXPECT_EQ(key.DWord(QStringLiteral("Flushed")), 1u);
    EXPECT_FALSE(key.HasValue(QStringLiteral("Unflushed")));
}

TEST_F(RegistryFileTest, MoveAssigningAndClosingPersist) {
    RegistryKey first = User().CreateKey(QStringLiteral("First"));
    ASSERT_TRUE(first.SetDWord(QStringLiteral("a"), 1));
    // An empty path opens the root, so second already holds a valid key when it is assigned to.
    RegistryKey second = User().OpenKey(QString(), RegistryAccess::ReadWrite);
    ASSERT_TRUE(second.IsValid());

    // The change made through first is still unwritten here. It must survive the move, which the
    // reload below proves by finding both a and b.
    second = std::move(first);
    // A handle that was moved from is defined to be invalid, so looking at it here is intended.
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(second.Path(), QStringLiteral("First"));
    ASSERT_TRUE(second.SetDWord(QStringLiteral("b"), 2));
    EXPECT_TRUE(second.Close()) << User().LastError().toStdString();
    EXPECT_FALSE(second.IsValid());

    ASSERT_TRUE(User().Reload());
    const RegistryKey key = User().OpenKey(QStringLiteral("First"));
    EXPECT_EQ(key.DWord(QStringLiteral("a")), 1u);
    EXPECT_EQ(key.DWord(QStringLiteral("b")), 2u);
}

TEST_F(RegistryFileTest, AFailedWriteIsReportedAndKeepsTheChanges) {
    RegistryKey key = User().CreateKey(QStringLiteral("Section"));
    ASSERT_TRUE(key.SetDWord(QStringLiteral("Value"), 5));
    // A file where the store's folder should be makes the write fail.
    const QString folder = QFileInfo(m_userFile).absolutePath();
    // Nothing has been flushed yet, so the folder does not exist and a plain file can take its
    // name.
    ASSERT_TRUE(WriteFile(folder, "in the way"));

    EXPECT_FALSE(key.Flush());
    EXPECT_FALSE(User().LastError().isEmpty());
    // The changes stay pending after the failure, which is what lets Close succeed once the
    // obstacle is gone, without setting the value again.
    EXPECT_TRUE(User().HasPendingChanges());

    ASSERT_TRUE(QFile::remove(folder));
    EXPECT_TRUE(key.Close()) << User().LastError().toStdString();
    ASSERT_TRUE(User().Reload());
    EXPECT_EQ(User().OpenKey(QStringLiteral("Section")).DWord(QStringLiteral("Value")), 5u);
}

TEST_F(RegistryFileTest, LimitsAreEnforced) {
    RegistryKey key = User().CreateKey(QStringLiteral("Limits"));
    // A key name may have 255 characters; one more is refused.
    EXPECT_TRUE(key.CreateSubKey(QString(255, QLatin1Char('k'))).IsValid());
    EXPECT_FALSE(key.CreateSubKey(QString(256, QLatin1Char('k'))).IsValid());
    QStringList deep;
    for (int i = 0; i < 300; ++i) {
        deep.append(QStringLiteral("d"));
    }
    // Each name is short here, so it is the depth of 300 levels that is refused.
    EXPECT_FALSE(key.CreateSubKey(deep.join(QLatin1Char('\\'))).IsValid());
    // The limit for the data is inclusive: 1 MiB, or 1048576 bytes, fits and one byte more does
    // not.
    EXPECT_TRUE(key.SetBinary(QStringLiteral("Fits"), QByteArray(1024 * 1024, 'x')));
    EXPECT_FALSE(key.SetBinary(QStringLiteral("TooBig"), QByteArray(1024 * 1024 + 1, 'x')));
    EXPECT_FALSE(key.SetValue(QStringLiteral("Untyped"), RegistryValue()));
    EXPECT_FALSE(User().LastError().isEmpty());
    // Refused values leave nothing behind, not even an empty entry.
    EXPECT_EQ(key.ValueNames(), QStringList({QStringLiteral("Fits")}));
}

TEST_F(RegistryPathTest, NamesAreCaseInsensitiveAndKeepTheirSpelling) {
    RegistryKey created = User().CreateKey(kOptionsPath + QStringLiteral("\\"));
    ASSERT_TRUE(created.SetDWord(QStringLiteral("GridSize"), 5));

    // The spellings differ in case and in leading, doubled and trailing backslashes. All of them
    // lead to the same key, and Path answers with the spelling used at creation.
    const QString spellings[] = {
        QStringLiteral(R"(Software\talwick\TALWICK CAD MERIDEL\4.0\options)"),
        QStringLiteral(R"(\SOFTWARE\\Talwick\Talwick CAD Meridel\\4.0\Options\\)"),
        kOptionsPath,
    };
    for (const QString& spelling : spellings) {
        const RegistryKey key = User().OpenKey(spelling);
        ASSERT_TRUE(key.IsValid()) << spelling.toStdString();
        EXPECT_EQ(key.Path(), kOptionsPath);
        EXPECT_EQ(key.DWord(QStringLiteral("gridsize")), 5u);
    }

    // Writing under another case changes the existing value and keeps its first spelling, so there
    // is still one name and it now holds 6.
    ASSERT_TRUE(created.SetDWord(QStringLiteral("GRIDSIZE"), 6));
    EXPECT_EQ(created.ValueNames(), QStringList({QStringLiteral("GridSize")}));
    EXPECT_EQ(created.DWord(QStringLiteral("GridSize")), 6u);

    // CreateKey on an existing path opens that key. The single root entry checked next shows that
    // no second tree was made.
    EXPECT_EQ(User().CreateKey(QStringLiteral(R"(software\TALWICK)")).Path(),
              QStringLiteral(R"(SOFTWARE\Talwick)"));
    EXPECT_EQ(User().OpenKey(QString()).SubKeyNames(), QStringList({QStringLiteral("SOFTWARE")}));
}

TEST_F(RegistryDeleteTest, DeleteSubKeyRefusesAKeyWithSubkeysAndDeleteSubTreeDoesNot) {
    RegistryKey settings = User().CreateKey(QStringLiteral(R"(Profile\Settings)"));
    ASSERT_TRUE(settings.CreateSubKey(QStringLiteral(R"(ToolBars\Bar-1)")).IsValid());
    ASSERT_TRUE(settings.CreateSubKey(QStringLiteral("Docking")).IsValid());

    // ToolBars still contains Bar-1, so the plain delete fails and leaves both in place.
    EXPECT_FALSE(settings.DeleteSubKey(QStringLiteral("ToolBars")));
    EXPECT_FALSE(User().LastError().isEmpty());
    EXPECT_TRUE(settings.HasSubKey(QStringLiteral(R"(ToolBars\Bar-1)")));

    EXPECT_TRUE(settings.DeleteSubKey(QStringLiteral("docking")));
    // The key went with the call before, and deleting a missing key is a failure. So is an empty
    // name, which would mean the key itself.
    EXPECT_FALSE(settings.DeleteSubKey(QStringLiteral("Docking")));
    EXPECT_FALSE(settings.DeleteSubKey(QString()));

    // The tree delete takes Bar-1 along, and with Docking already gone no subkey is left.
    EXPECT_TRUE(settings.DeleteSubTree(QStringLiteral("TOOLBARS")));
    EXPECT_TRUE(settings.SubKeyNames().isEmpty());
    EXPECT_FALSE(settings.DeleteSubTree(QStringLiteral("ToolBars")));
}

TEST_F(RegistryDeleteTest, RegistryLevelDeletesPersistAtOnce) {
    User().CreateKey(QStringLiteral(R"(P\A\B)"));
    // The handle is a temporary, so it closes at the end of the statement and the value is written
    // there.
    User().CreateKey(QStringLiteral(R"(P\C)")).SetDWord(QStringLiteral("v"), 1);
    RegistryKey open = User().OpenKey(QStringLiteral(R"(P\A)"), RegistryAccess::ReadWrite);
    ASSERT_TRUE(open.IsValid());

    // Refused because A still contains B; the root cannot be deleted either.
    EXPECT_FALSE(User().DeleteKey(QStringLiteral(R"(P\A)")));
    EXPECT_FALSE(User().DeleteKey(QString()));
    EXPECT_TRUE(User().DeleteTree(QStringLiteral(R"(p\a\)")));
    // A delete through the registry itself needs no Flush, unlike a change made through a handle.
    EXPECT_FALSE(User().HasPendingChanges());

    // A handle to a deleted key fails instead of reaching a stale key.
    EXPECT_FALSE(open.Exists());
    EXPECT_FALSE(open.SetDWord(QStringLiteral("v"), 2));
    EXPECT_FALSE(open.CreateSubKey(QStringLiteral("New")).IsValid());
    // The old handle must not bring its path back by creating something below it.
    EXPECT_FALSE(User().KeyExists(QStringLiteral(R"(P\A\New)")));

    ASSERT_TRUE(User().Reload());
    EXPECT_FALSE(User().KeyExists(QStringLiteral(R"(P\A)")));
    EXPECT_EQ(User().OpenKey(QStringLiteral(R"(P\C)")).DWord(QStringLiteral("v")), 1u);

    // An empty path empties the key itself but keeps it.
    RegistryKey parent = User().OpenKey(QStringLiteral("P"), RegistryAccess::ReadWrite);
    // Gives the key a value as well as its remaining subkey C, so that both kinds of content are
    // seen to go.
    ASSERT_TRUE(parent.SetDWord(QStringLiteral("w"), 3));
    EXPECT_TRUE(parent.DeleteSubTree(QString()));
    EXPECT_TRUE(parent.Exists());
    EXPECT_TRUE(parent.SubKeyNames().isEmpty());
    EXPECT_TRUE(parent.ValueNames().isEmpty());
}

TEST_F(RegistryEnumerationTest, NamesComeInCreationOrder) {
    {
        // Subkeys start as Zeta, alpha, Mid. Deleting alpha and creating Alpha gives Zeta, Mid,
        // Alpha. Values start as b, A, c; deleting a and setting it again gives b, c, a, and
        // writing B changes b in its first place.
        RegistryKey key = User().CreateKey(QStringLiteral("Order"));
        for (const char* name : {"Zeta", "alpha", "Mid"}) {
            key.CreateSubKey(QLatin1String(name));
        }
        for (const char* name : {"b", "A", "c"}) {
            key.SetDWord(QLatin1String(name), 1);
        }
        // A deleted and recreated name moves to the end.
        key.DeleteSubKey(QStringLiteral("ALPHA"));
        key.CreateSubKey(QStringLiteral("Alpha"));
        key.DeleteValue(QStringLiteral("a"));
        key.SetDWord(QStringLiteral("a"), 2);
        // Rewriting an existing value keeps its place.
        key.SetDWord(QStringLiteral("B"), 3);
    }
    const QStringList subKeys = {QStringLiteral("Zeta"), QStringLiteral("Mid"),
                                 QStringLiteral("Alpha")};
    const QStringList values = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")};
    EXPECT_EQ(User().OpenKey(QStringLiteral("Order")).SubKeyNames(), subKeys);
    EXPECT_EQ(User().OpenKey(QStringLiteral("Order")).ValueNames(), values);

    // The first pair of checks covers the order in memory; after this the same order has to come
    // from the file.
    ASSERT_TRUE(User().Reload());
    EXPECT_EQ(User().OpenKey(QStringLiteral("Order")).SubKeyNames(), subKeys);
    EXPECT_EQ(User().OpenKey(QStringLiteral("Order")).ValueNames(), values);
}

TEST_F(RegistryAccessTest, AReadOnlyHandleRefusesEveryChange) {
    User().CreateKey(QStringLiteral(R"(Key\Sub)")).SetDWord(QStringLiteral("v"), 1);
    // Without an access argument OpenKey gives a read-only handle.
    RegistryKey readOnly = User().OpenKey(QStringLiteral("key"));
    ASSERT_TRUE(readOnly.IsValid());
    EXPECT_TRUE(readOnly.IsReadOnly());

    EXPECT_FALSE(readOnly.SetDWord(QStringLiteral("v"), 2));
    EXPECT_FALSE(readOnly.SetString(QStringLiteral("s"), QStringLiteral("x")));
    EXPECT_FALSE(readOnly.DeleteValue(QStringLiteral("v")));
    EXPECT_FALSE(readOnly.CreateSubKey(QStringLiteral("New")).IsValid());
    EXPECT_FALSE(readOnly.DeleteSubKey(QStringLiteral("Sub")));
    EXPECT_FALSE(readOnly.DeleteSubTree(QStringLiteral("Sub")));
    EXPECT_FALSE(User().LastError().isEmpty());
    // A refused change sets the error text but does not mark the store as changed, so there would
    // be nothing to write.
    EXPECT_FALSE(User().HasPendingChanges());
    EXPECT_EQ(readOnly.SubKeyNames(), QStringList({QStringLiteral("Sub")}));

    // As on Windows, the access of a subkey is asked for anew.
    RegistryKey sub = readOnly.OpenSubKey(QStringLiteral("Sub"), RegistryAccess::ReadWrite);
    ASSERT_TRUE(sub.IsValid());
    EXPECT_EQ(sub.DWord(QStringLiteral("v")), 1u);
    EXPECT_TRUE(sub.SetDWord(QStringLiteral("v"), 3));

    // Opening never creates.
    EXPECT_FALSE(User().OpenKey(QStringLiteral("Missing")).IsValid());
    EXPECT_FALSE(User().OpenKey(QStringLiteral("Missing"), RegistryAccess::ReadWrite).IsValid());
    EXPECT_FALSE(User().KeyExists(QStringLiteral("Missing")));
}

// The ways a file can be damaged; each row is otherwise a well-formed store.
enum class Damage { Content, Oversized, Folder };

// One row of the damaged file test. The name becomes part of the test's name, so it must be unique
// and use only letters, digits and underscores. The content is used for Damage::Content only; the
// other kinds prepare the path themselves.
struct DamagedFileCase {
    const char* name;
    Damage damage;
    QByteArray content;
};

// Shows the row's name in test output in place of a dump of the struct's bytes.
void PrintTo(const DamagedFileCase& row, std::ostream* os) {
    *os << row.name;
}

// Wraps the given JSON text, unchecked, in a valid header with format and version 1. A row can
// therefore break the root alone and leave the rest well formed.
QByteArray StoreWithRoot(const char* rootJson) {
    return QByteArray(R"({"format": "kestrad-registry", "version": 1, "root": )") + rootJson + '}';
}

// Adds the row parameter to the common fixture, so each row starts with its own scratch files.
class RegistryDamagedFileTest : public RegistryTest,
                                public ::testing::WithParamInterface<DamagedFileCase> {};

TEST_F(RegistryFileTest, AHandWrittenStoreLoads) {
    // The well-formed base of the damaged rows below.
    ASSERT_TRUE(WriteFile(m_userFile, StoreWithRoot(R"({"values": [
        {"name": "d", "type": "dword", "data": 4294967295},
        {"name": "q", "type": "qword", "data": "18446744073709551615"},
        {"name": "s", "type": "string", "data": "text"},
        {"name": "b", "type": "binary", "data": "AAE="}],
        "keys": [{"name": "A", "keys": [{"name": "B"}]}]})")));
    // A dword is a JSON number up to 4294967295. A qword is decimal text, since a double cannot
    // hold 18446744073709551615 exactly. Binary data is base64, here the two bytes 00 01. The key
    // A has no values member and B has neither list, so both are optional.
    ASSERT_TRUE(User().Reload()) << User().LastError().toStdString();
    const RegistryKey root = User().OpenKey(QString());
    EXPECT_EQ(root.DWord(QStringLiteral("d")), 0xFFFFFFFFu);
    EXPECT_EQ(root.QWord(QStringLiteral("q")), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(root.String(QStringLiteral("s")), QStringLiteral("text"));
    EXPECT_EQ(root.Binary(QStringLiteral("b")), QByteArray::fromHex("0001"));
    EXPECT_TRUE(User().KeyExists(QStringLiteral(R"(A\B)")));
}

TEST_P(RegistryDamagedFileTest, IsReportedTreatedAsEmptyAndKeptAside) {
    const DamagedFileCase& param = GetParam();
    switch (param.damage) {
        case Damage::Content:
            ASSERT_TRUE(WriteFile(m_userFile, param.content));
            break;
        case Damage::Oversized: {
            // Starts from a store that is valid at its own length, then grows it, so that its size
            // sets this row apart.
            ASSERT_TRUE(WriteFile(m_userFile, StoreWithRoot("{}")));
            QFile file(m_userFile);
            ASSERT_TRUE(file.resize(65 * 1024 * 1024));  // sparse: costs no disk
            break;
        }
        case Damage::Folder:
            // Creates a folder at the very path where the store file belongs.
            ASSERT_TRUE(QDir().mkpath(m_userFile));
            break;
    }

    // The reload fails, yet the store stays usable: the root still opens and is simply empty.
    EXPECT_FALSE(User().Reload());
    EXPECT_FALSE(User().LastError().isEmpty());
    EXPECT_TRUE(User().OpenKey(QString()).SubKeyNames().isEmpty());
    EXPECT_TRUE(User().OpenKey(QString()).ValueNames().isEmpty());
    // Reading alone leaves the damaged file where it is.
    EXPECT_FALSE(QFileInfo::exists(m_userFile + QStringLiteral(".damaged")));

    // The first write after the failed load moves what was there to the .damaged name, and a new
    // store takes its place.
    ASSERT_TRUE(User().CreateKey(QStringLiteral("After")).SetDWord(QStringLiteral("v"), 1));
    ASSERT_TRUE(User().Flush()) << User().LastError().toStdString();

    const QString kept = m_userFile + QStringLiteral(".damaged");
    // The item kept must be the original one: the same bytes, the same size, or still a folder.
    switch (param.damage) {
        case Damage::Content:
            EXPECT_EQ(ReadFile(kept), param.content);
            break;
        case Damage::Oversized:
            EXPECT_EQ(QFileInfo(kept).size(), 65 * 1024 * 1024);
            break;
        case Damage::Folder:
            EXPECT_TRUE(QFileInfo(kept).isDir());
            break;
    }
    // The new file is well formed and loads without an error, so the damage is dealt with once and
    // not reported again.
    ASSERT_TRUE(User().Reload()) << User().LastError().toStdString();
    EXPECT_EQ(User().OpenKey(QStringLiteral("After")).DWord(QStringLiteral("v")), 1u);
}

// The lambda names each test after its row. Truncated loses its last three characters, the empty
// root object and the closing brace. DWordTooLarge is one above the largest value that loads in
// the test before. DuplicateKey has A and a, which are the same name when case is ignored. In
// BackslashInKeyName the JSON escape decodes to a single backslash, the path separator, which a
// name cannot contain.
INSTANTIATE_TEST_SUITE_P(
    , RegistryDamagedFileTest,
    ::testing::Values(
        DamagedFileCase{"NotJson", Damage::Content, "{ this is not json"},
        DamagedFileCase{"Truncated", Damage::Content, StoreWithRoot("{}").chopped(3)},
        DamagedFileCase{"Empty", Damage::Content, QByteArray()},
        DamagedFileCase{"ArrayAtTop", Damage::Content, "[1, 2, 3]"},
        DamagedFileCase{"ForeignJson", Damage::Content, R"({"hello": 1})"},
        DamagedFileCase{"FutureVersion", Damage::Content,
                        R"({"format": "kestrad-registry", "version": 2, "root": {}})"},
        DamagedFileCase{"RootNotAKey", Damage::Content, StoreWithRoot("[]")},
        DamagedFileCase{"BadBase64", Damage::Content,
                        StoreWithRoot(R"({"values": [{"name": "b", "type": "binary",
                                                      "data": "@@not base64@@"}]})")},
        DamagedFileCase{"UnknownType", Damage::Content,
                        StoreWithRoot(R"({"values": [{"name": "f", "type": "float",
                                                      "data": 1.5}]})")},
        DamagedFileCase{"DWordTooLarge", Damage::Content,
                        StoreWithRoot(R"({"values": [{"name": "d", "type": "dword",
                                                      "data": 4294967296}]})")},
        DamagedFileCase{"DWordFraction", Damage::Content,
                        StoreWithRoot(R"({"values": [{"name": "d", "type": "dword",
                                                      "data": 1.5}]})")},
        DamagedFileCase{"DWordAsText", Damage::Content,
                        StoreWithRoot(R"({"values": [{"name": "d", "type": "dword",
                                                      "data": "1"}]})")},
        DamagedFileCase{"QWordNotANumber", Damage::Content,
                        StoreWithRoot(R"({"values": [{"name": "q", "type": "qword",
                                                      "data": "12abc"}]})")},
        DamagedFileCase{"ValueWithoutName", Damage::Content,
                        StoreWithRoot(R"({"values": [{"type": "dword", "data": 1}]})")},
        DamagedFileCase{"ValuesNotAList", Damage::Content, StoreWithRoot(R"({"values": {}})")},
        DamagedFileCase{"DuplicateKey", Damage::Content,
                        StoreWithRoot(R"({"keys": [{"name": "A"}, {"name": "a"}]})")},
        DamagedFileCase{"KeyWithoutName", Damage::Content, StoreWithRoot(R"({"keys": [{}]})")},
        DamagedFileCase{"BackslashInKeyName", Damage::Content,
                        StoreWithRoot(R"({"keys": [{"name": "A\\B"}]})")},
        DamagedFileCase{"Oversized", Damage::Oversized, QByteArray()},
        DamagedFileCase{"Folder", Damage::Folder, QByteArray()}),
    [](const ::testing::TestParamInfo<DamagedFileCase>& info) { return info.param.name; });

TEST_F(RegistryFileTest, AnEarlierDamagedCopyIsNotOverwritten) {
    ASSERT_TRUE(WriteFile(m_userFile + QStringLiteral(".damaged"), "earlier"));
    // Not JSON, so the reload fails and this content is the one to be set aside.
    ASSERT_TRUE(WriteFile(m_userFile, "later"));
    EXPECT_FALSE(User().Reload());
    ASSERT_TRUE(User().CreateKey(QStringLiteral("Key")).IsValid());
    ASSERT_TRUE(User().Flush()) << User().LastError().toStdString();
    EXPECT_EQ(ReadFile(m_userFile + QStringLiteral(".damaged")), QByteArray("earlier"));
    // The name .damaged is taken, so the next copy gets a number, starting at 2.
    EXPECT_EQ(ReadFile(m_userFile + QStringLiteral(".damaged.2")), QByteArray("later"));
}

// The machine scope's store is a second, independent store: pointed at the
// user's file it stands in for another process writing that file.
TEST_F(RegistryConcurrencyTest, WritesOfAnotherProcessMeanwhileAreKept) {
    {
        // Both values are in the file when the block ends. One of them is deleted by the other
        // store below, the other is left alone by both.
        RegistryKey key = User().CreateKey(QStringLiteral("Shared"));
        key.SetDWord(QStringLiteral("Earlier"), 1);
        key.SetDWord(QStringLiteral("Kept"), 1);
    }
    RegistryKey ours = User().OpenKey(QStringLiteral("Shared"), RegistryAccess::ReadWrite);
    // These two changes stay in memory while the other store writes the file, and are written only
    // by Close.
    ASSERT_TRUE(ours.SetDWord(QStringLiteral("Ours"), 2));
    ASSERT_TRUE(ours.SetString(QStringLiteral("Both"), QStringLiteral("ours")));

    ASSERT_TRUE(Registry::SetStorePath(RegistryScope::Machine, m_userFile));
    {
        // This store reads the same file, so it sees Shared as it was before our unwritten
        // changes.
        RegistryKey theirs = Machine().OpenKey(QStringLiteral("shared"), RegistryAccess::ReadWrite);
        ASSERT_TRUE(theirs.IsValid());
        theirs.SetDWord(QStringLiteral("Theirs"), 3);
        theirs.SetString(QStringLiteral("Both"), QStringLiteral("theirs"));
        theirs.DeleteValue(QStringLiteral("Earlier"));
        theirs.CreateSubKey(QStringLiteral("TheirKey"));
        Machine().CreateKey(QStringLiteral("Elsewhere")).SetDWord(QStringLiteral("x"), 4);
    }
    // The other store's changes must be on disk before ours are written, or there would be nothing
    // to merge with.
    ASSERT_FALSE(Machine().HasPendingChanges());

    // Closing applies our own changes to the file as it is now and does not write back our whole
    // older copy. Otherwise Theirs would be lost and Earlier would return.
    ASSERT_TRUE(ours.Close()) << User().LastError().toStdString();
    // Both stores reload and must agree, so the result is in the file and not just in one store's
    // memory.
    for (Registry* reader : {&User(), &Machine()}) {
        ASSERT_TRUE(reader->Reload());
        const RegistryKey key = reader->OpenKey(QStringLiteral("Shared"));
        EXPECT_EQ(key.DWord(QStringLiteral("Ours")), 2u);
        EXPECT_EQ(key.DWord(QStringLiteral("Theirs")), 3u);
        EXPECT_EQ(key.DWord(QStringLiteral("Kept")), 1u);
        EXPECT_FALSE(key.HasValue(QStringLiteral("Earlier")));
        // Our write of the same value came last.
        EXPECT_EQ(key.String(QStringLiteral("Both")), QStringLiteral("ours"));
        EXPECT_TRUE(key.HasSubKey(QStringLiteral("TheirKey")));
        EXPECT_EQ(reader->OpenKey(QStringLiteral("Elsewhere")).DWord(QStringLiteral("x")), 4u);
    }
}

TEST_F(RegistryConcurrencyTest, AKeyDeletedMeanwhileComesBackWithOurValuesOnly) {
    {
        RegistryKey key = User().CreateKey(QStringLiteral(R"(Recovery\1)"));
        key.SetString(QStringLiteral("OriginalFilePath"), QStringLiteral("/a.kst"));
    }
    RegistryKey ours = User().OpenKey(QStringLiteral(R"(Recovery\1)"), RegistryAccess::ReadWrite);
    // The only change still unwritten; OriginalFilePath is already in the file and was not touched
    // since.
    ASSERT_TRUE(ours.SetString(QStringLiteral("RecoveryFilePath"), QStringLiteral("/r.kst")));

    ASSERT_TRUE(Registry::SetStorePath(RegistryScope::Machine, m_userFile));
    // Removes the key and its parent from the file while our handle is still open.
    ASSERT_TRUE(Machine().DeleteTree(QStringLiteral("Recovery")));

    // Writing our change creates the path anew. OriginalFilePath is not among our changes, so it
    // stays deleted and only RecoveryFilePath comes back.
    ASSERT_TRUE(ours.Close()) << User().LastError().toStdString();
    ASSERT_TRUE(User().Reload());
    const RegistryKey key = User().OpenKey(QStringLiteral(R"(Recovery\1)"));
    ASSERT_TRUE(key.IsValid());
    EXPECT_EQ(key.ValueNames(), QStringList({QStringLiteral("RecoveryFilePath")}));
}

TEST_F(RegistryMachineScopeTest, DefaultFilesFollowTheXdgFolders) {
    // The expected path is built from the variable itself, so XDG_CONFIG_HOME has to be set in the
    // test's environment.
    EXPECT_EQ(Registry::DefaultStorePath(RegistryScope::User),
              qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Talwick/registry.json"));

    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    // The relative entry is skipped and the first absolute one wins. Its trailing slash does not
    // lead to a doubled one in the path.
    qputenv("XDG_CONFIG_DIRS", "relative/dir:/opt/one/:/opt/two");
    EXPECT_EQ(Registry::DefaultStorePath(RegistryScope::Machine),
              QStringLiteral("/opt/one/Talwick/registry.json"));
    qunsetenv("XDG_CONFIG_DIRS");
    EXPECT_EQ(Registry::DefaultStorePath(RegistryScope::Machine),
              QStringLiteral("/etc/xdg/Talwick/registry.json"));
    // Other tests in this process read the variable too. The checks above use EXPECT, which does
    // not leave the test early, so this line is reached even when one fails.
    qputenv("XDG_CONFIG_DIRS", saved);
}

TEST_F(RegistryMachineScopeTest, ReadsTheFileUnderXdgConfigDirs) {
    {
        RegistryKey key =
            User().CreateKey(QStringLiteral(R"(Software\Talwick\Talwick CAD Meridel 4\Language)"));
        key.SetString(QStringLiteral("LANG"), QStringLiteral("JPN"));
    }
    const QString machineFile = Registry::DefaultStorePath(RegistryScope::Machine);
    // Holds only if XDG_CONFIG_DIRS names a single folder, since a list with colons is no prefix
    // of the path.
    ASSERT_TRUE(machineFile.startsWith(qEnvironmentVariable("XDG_CONFIG_DIRS")));
    // Both scopes use the same file format, so the user's store can serve as the machine's.
    ASSERT_TRUE(WriteFile(machineFile, ReadFile(m_userFile)));

    // Replaces the scratch path from SetUp by the default one, now that the file is there to be
    // read.
    ASSERT_TRUE(Registry::SetStorePath(RegistryScope::Machine, QString()));
    const RegistryKey key =
        Machine().OpenKey(QStringLiteral(R"(SOFTWARE\Talwick\Talwick CAD Meridel 4\Language\)"));
    EXPECT_TRUE(key.IsValid());
    EXPECT_EQ(key.String(QStringLiteral("LANG")), QStringLiteral("JPN"));
    // The default path is the same for every test, so a file left here would be seen by later
    // ones.
    EXPECT_TRUE(QFile::remove(machineFile));
}

TEST_F(RegistryMachineScopeTest, AStoreThatCannotBeWrittenRefusesWritesAndStillReads) {
    // Permission bits do not stop root, so the read-only part below needs an ordinary user. A true
    // result ends this run here.
    if (testsupport::RerunUnprivileged()) {
        return;
    }
    // Root may write anywhere: a file in place of a folder blocks even root.
    const QString blocker = m_dir + QStringLiteral("/blocker");
    ASSERT_TRUE(WriteFile(blocker, "file"));
    // The store's folder would have to lie below a plain file, so it can never be created.
    ASSERT_TRUE(Registry::SetStorePath(RegistryScope::Machine,
                                       blocker + QStringLiteral("/Talwick/registry.json")));
    EXPECT_FALSE(Machine().CreateKey(QStringLiteral("Software")).IsValid());
    EXPECT_FALSE(Machine().LastError().isEmpty());
    // Write access is refused when the key is opened, not at the first change. The same root opens
    // for reading and is empty.
    EXPECT_FALSE(Machine().OpenKey(QString(), RegistryAccess::ReadWrite).IsValid());
    EXPECT_TRUE(Machine().OpenKey(QString()).IsValid());

    {
        RegistryKey key = User().CreateKey(QStringLiteral(R"(Software\Advanced)"));
        key.SetDWord(QStringLiteral("DisableUpdater"), 1);
    }
    const QString folder = m_dir + QStringLiteral("/readonly");
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/registry.json"), ReadFile(m_userFile)));
    QFile::setPermissions(folder + QStringLiteral("/registry.json"), QFile::ReadOwner);
    // Without write permission no file can be created or replaced in the folder; the execute bit
    // keeps the file inside reachable for reading.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    ASSERT_TRUE(
        Registry::SetStorePath(RegistryScope::Machine, folder + QStringLiteral("/registry.json")));

    EXPECT_EQ(Machine()
                  .OpenKey(QStringLiteral(R"(software\advanced)"))
                  .DWord(QStringLiteral("DisableUpdater")),
              1u);
    EXPECT_FALSE(Machine()
                     .OpenKey(QStringLiteral(R"(Software\Advanced)"), RegistryAccess::ReadWrite)
                     .IsValid());
    // Deletes made through the registry itself are refused as well, not just writable handles.
    EXPECT_FALSE(Machine().DeleteTree(QStringLiteral("Software")));
    // Files can be removed only from a folder with write permission, so it is given back for the
    // scratch folder to be cleared.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
