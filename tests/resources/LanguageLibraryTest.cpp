/*
 * Follows a language library from its text tables to the strings a program reads. The parsers for
 * strings, shortcuts and menus are tested on literal bytes, then LoadFile on single built
 * libraries, then Load on folders where it must choose a library and report what it tried. The
 * last test attaches a library for LoadResString. That attachment is shared by the whole process,
 * so the test first asserts that there is none and leaves none behind.
 */
#include "platform/LanguageLibrary.h"
#include "platform/LoadResString.h"

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using platform::LanguageLibrary;
using Table = QHash<unsigned, QString>;

// The build supplies the paths of these libraries: two real languages, one shared library without
// the expected function, and one whose string table has a faulty line.
const QString kEngLibrary = QStringLiteral(ENG_LIBRARY);
const QString kJpnLibrary = QStringLiteral(JPN_LIBRARY);
const QString kForeignLibrary = QStringLiteral(FOREIGN_LIBRARY);
const QString kBrokenLibrary = QStringLiteral(BROKEN_LIBRARY);

// The folder is created with its parents if needed. QFile::copy does not replace an existing file,
// so each name can be used once per folder. A failed assertion ends this helper, not the calling
// test.
void Copy(const QString& source, const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(source, folder + QLatin1Char('/') + name)) << source << " -> " << name;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write(bytes);
}

// --- Table format -------------------------------------------------------------------------

struct GoodTable {
    const char* name;
    QByteArray utf8;
    Table expected;
};

TEST(LanguageLibraryParse, AcceptsTheFormat) {
    // The escapes pass through two readers. C++ turns "\\n" into a backslash and an n, and the
    // parser makes a line feed of them. "\\\\n" reaches the parser as two backslashes and an n,
    // and must come out as one backslash and an n, not as a line feed.
    const std::vector<GoodTable> cases = {
        {"empty", "", {}},
        {"only comments and blank lines", "# a\n\n   \n\t\n#1\tnot an entry\n", {}},
        {"no final line feed", "1\tOne\n2\tTwo", {{1, "One"}, {2, "Two"}}},
        {"CR LF lines", "1\tOne\r\n2\tTwo\r\n", {{1, "One"}, {2, "Two"}}},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "5\tFive\n",
         {{5, "Five"}}},
        {"escapes", "3\ta\\nb\\tc\\\\d\n", {{3, "a\nb\tc\\d"}}},
        {"escaped backslash before n", "3\t\\\\n\n", {{3, "\\n"}}},
        {"text after the first tab kept whole", "4\ta\tb # c \n", {{4, "a\tb # c "}}},
        {"empty text", "7\t\n", {{7, ""}}},
        {"id range ends", "1\tlow\n65535\thigh\n", {{1, "low"}, {65535, "high"}}},
        {"UTF-8 text", "9\t図面 °\n", {{9, QString::fromUtf8("図面 °")}}},
    };
    for (const GoodTable& c : cases) {
        // The entry put in beforehand must be gone afterwards, which shows that the parser
        // replaces the table and does not add to it. The empty input checks this too, since it
        // must leave no entries.
        Table out{{99, "stale"}};
        QString error;
        EXPECT_TRUE(LanguageLibrary::ParseTable(c.utf8, out, &error)) << c.name << ": " << error;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

// A faulty table, with the number of the line the message must begin with, counted from 1, and a
// piece of text it must also contain. The tests for string, shortcut and menu tables all use it.
struct BadTable {
    const char* name;
    QByteArray utf8;
    int line;
    const char* mentions;
};

TEST(LanguageLibraryParse, RejectsBrokenTablesNamingTheLine) {
    const std::vector<BadTable> cases = {
        {"space instead of tab", "1 One\n", 1, "TAB"},
        {"no text at all", "1\n", 1, "TAB"},
        {"empty id", "\tOne\n", 1, "\"\""},
        {"letters", "1\tOne\nx\tTwo\n", 2, "\"x\""},
        {"space before the id", " 1\tOne\n", 1, "\" 1\""},
        {"sign", "+1\tOne\n", 1, "\"+1\""},
        {"id zero", "0\tZero\n", 1, "\"0\""},
        {"id too large", "65536\tBig\n", 1, "\"65536\""},
        {"id overflowing", "4294967297\tHuge\n", 1, "\"4294967297\""},
        {"duplicate id", "1\tA\n2\tB\n# c\n1\tC\n", 4, "line 1"},
        {"unknown escape", "# c\n\n1\tok\n2\tbad \\q\n", 4, "\\q"},
        {"escape cut off", "1\ttrailing \\\n", 1, "\"\\\""},
        {"invalid UTF-8", "1\t\xFF\xFE\n", 1, "UTF-8"},
    };
    for (const BadTable& c : cases) {
        Table out{{99, "stale"}};
        QString error;
        EXPECT_FALSE(LanguageLibrary::ParseTable(c.utf8, out, &error)) << c.name;
        // A failed parse has to leave the table empty, with neither the earlier entry nor the good
        // lines read before the faulty one.
        EXPECT_TRUE(out.isEmpty()) << c.name;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line %1:").arg(c.line)))
            << c.name << ": " << error;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions))) << c.name << ": " << error;
    }
}

TEST(LanguageLibraryParse, ShortcutTablesKeepTheirOrderAndGiveEachKeyOneCommand) {
    using Accelerator = LanguageLibrary::Accelerator;
    QList<Accelerator> out;
    QString error;
    ASSERT_TRUE(LanguageLibrary::ParseAcceleratorTable(
        "# keys\n57644\tCtrl+Y\n\n57603\t Ctrl+S \r\n57644\tCtrl+Shift+Z\n", out, &error))
        << error;
    // Command 57644 appears twice because one command may have several keys. The result is a list,
    // so the order of the lines survives. The blanks and the carriage return around "Ctrl+S" must
    // be gone.
    const QList<Accelerator> expected = {{57644, QStringLiteral("Ctrl+Y")},
                                         {57603, QStringLiteral("Ctrl+S")},
                                         {57644, QStringLiteral("Ctrl+Shift+Z")}};
    EXPECT_EQ(out, expected);

    // The rule is one-sided: a command may repeat, but a key may not, since pressing it could then
    // mean two commands. A key made of blanks counts as missing, and the message names the command
    // it belongs to.
    const std::vector<BadTable> cases = {
        {"a key twice", "1\tCtrl+S\n2\tF1\n3\tCtrl+S\n", 3, "line 1"},
        {"no key", "1\tF1\n2\t  \n", 2, "command 2"},
        {"no id", "Ctrl+S\n", 1, "TAB"},
        {"id zero", "0\tF1\n", 1, "\"0\""},
    };
    for (const BadTable& c : cases) {
        QList<Accelerator> stale = {{9, QStringLiteral("F9")}};
        EXPECT_FALSE(LanguageLibrary::ParseAcceleratorTable(c.utf8, stale, &error)) << c.name;
        EXPECT_TRUE(stale.isEmpty()) << c.name;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line %1:").arg(c.line)))
            << c.name << ": " << error;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions))) << c.name << ": " << error;
    }
}

TEST(LanguageLibraryParse, MenuTablesNestByDepthAndKeepTheirOrder) {
    using platform::MenuDescription;
    using platform::MenuItem;
    QHash<unsigned, MenuDescription> out;
    QString error;
    // The fields are menu id, depth, then a command id or a word for the kind, then the id of the
    // text. The line at depth 2 belongs to popup 102 just above it, and the separator at depth 1
    // closes that popup and continues popup 100.
    ASSERT_TRUE(
        LanguageLibrary::ParseMenuTable("# menus\n"
                                        "219\t0\tpopup\t100\n"
                                        "219\t1\t39202\t101\n"
                                        "219\t1\tpopup\t102\n"
                                        "219\t2\t39203\t103\r\n"
                                        "219\t1\tseparator\n"
                                        "219\t1\t57643\t104\n"
                                        "\n"
                                        "216\t0\t37152\t105\n"
                                        "216\t0\tpopup\t106\n",
                                        out, &error))
        << error;
    ASSERT_EQ(out.size(), 2);

    // The expected tree is built from the innermost menu outwards, so each submenu is complete
    // before it is assigned to the item that holds it.
    MenuDescription recent;
    recent.AppendItem(MenuItem::CommandResource(39203, 103));
    MenuDescription popup;
    popup.AppendItem(MenuItem::CommandResource(39202, 101));
    popup.AppendItem(MenuItem::SubmenuResource(102));
    popup.GetItem(1).submenu = recent;
    popup.AppendItem(MenuItem::Separator());
    popup.AppendItem(MenuItem::CommandResource(57643, 104));
    MenuDescription idle;
    idle.AppendItem(MenuItem::SubmenuResource(100));
    idle.GetItem(0).submenu = popup;
    EXPECT_EQ(out.value(219), idle);

    // A popup with no items is an empty submenu, not an error.
    const MenuDescription& top = out[216];
    ASSERT_EQ(top.GetItemCount(), 2);
    EXPECT_EQ(top.GetItemId(0), 37152u);
    // The submenu must exist and be empty. A null pointer here would make the popup look like an
    // ordinary command.
    ASSERT_NE(top.GetSubMenu(1), nullptr);
    EXPECT_TRUE(top.GetSubMenu(1)->IsEmpty());

    const std::vector<BadTable> cases = {
        {"depth skips a level", "1\t0\tpopup\t5\n1\t2\t7\t5\n", 2, "depth 2"},
        {"depth under a command", "1\t0\t7\t5\n1\t1\t8\t5\n", 2, "depth 1"},
        {"first line deeper than 0", "1\t1\t7\t5\n", 1, "depth 1"},
        {"depth not a digit", "1\tx\t7\t5\n", 1, "\"x\""},
        {"depth of two digits", "1\t10\t7\t5\n", 1, "\"10\""},
        {"menu lines apart", "1\t0\t7\t5\n2\t0\t7\t5\n1\t0\t8\t5\n", 3, "line 1"},
        {"command without text", "1\t0\t7\n", 1, "string id"},
        {"text id zero", "1\t0\t7\t0\n", 1, "string id"},
        {"popup without text", "1\t0\tpopup\n", 1, "string id"},
        {"separator with text", "1\t0\tseparator\t5\n", 1, "no text"},
        {"unknown kind", "1\t0\tmenu\t5\n", 1, "\"menu\""},
        {"command id too large", "1\t0\t65536\t5\n", 1, "\"65536\""},
        {"signed command id", "1\t0\t+7\t5\n", 1, "\"+7\""},
        {"no item", "1\t0\n", 1, "depth and the item"},
        {"no menu id", "popup\t0\n", 1, "\"popup\""},
    };
    for (const BadTable& c : cases) {
        QHash<unsigned, MenuDescription> stale = {{9, MenuDescription()}};
        EXPECT_FALSE(LanguageLibrary::ParseMenuTable(c.utf8, stale, &error)) << c.name;
        EXPECT_TRUE(stale.isEmpty()) << c.name;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line %1:").arg(c.line)))
            << c.name << ": " << error;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions))) << c.name << ": " << error;
    }
}

// --- Loading one file ---------------------------------------------------------------------

TEST(LanguageLibraryLoadFile, ReadsTheLibrary) {
    QString error;
    const std::unique_ptr<LanguageLibrary> library = LanguageLibrary::LoadFile(kJpnLibrary, &error);
    ASSERT_TRUE(library) << error;
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(library->LanguageCode(), QStringLiteral("JPN"));
    EXPECT_EQ(library->FilePath(), kJpnLibrary);
    EXPECT_EQ(library->String(57345), QString::fromUtf8("準備完了"));
    // Contains tells a missing id from one whose text is empty, a case the format allows. String
    // alone gives an empty result for both.
    EXPECT_TRUE(library->Contains(57345));
    EXPECT_FALSE(library->Contains(1));
    EXPECT_TRUE(library->String(1).isEmpty());
    const QList<unsigned> ids = library->Ids();
    // ParseTable fills a hash, which keeps no order, so sorted ids are something the library has
    // to provide itself.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_TRUE(ids.contains(110u));
    // The menus come with their texts in the library's language.
    const platform::MenuDescription idle = library->Menu(219);
    ASSERT_NE(idle.GetSubMenu(0), nullptr);
    const platform::MenuItem& repeat = idle.GetSubMenu(0)->GetItem(0);
    // The text of a menu item must be the string its text id names in the same library. The check
    // that follows is needed because two empty strings would be equal as well.
    EXPECT_EQ(repeat.text, library->String(repeat.textId));
    EXPECT_FALSE(repeat.text.isEmpty());
    // An unknown menu id gives an empty menu, not a failure, and HasMenu is how a caller can tell
    // that it is unknown.
    EXPECT_TRUE(library->Menu(1).IsEmpty());
    EXPECT_FALSE(library->HasMenu(1));
}

TEST(LanguageLibraryLoadFile, FailsClearlyForFilesThatAreNoLanguage) {
    const QString dir = testsupport::MakeScratchDir(QStringLiteral("loadfile"));
    // The name fits the pattern of a language library but the content is plain text, so the
    // failure has to come from loading the file, not from its name.
    const QString textFile = dir + QStringLiteral("/TqResourceTXT.so");
    Write(textFile, "1\tplain text, no library\n");
    struct Case {
        QString path;
        const char* mentions;
    };
    // The cases fail at successive stages: no regular file at the path, a file that cannot be
    // loaded, a library without the table function, and finally tables with a faulty line. A
    // directory is reported in the same way as a missing file.
    const std::vector<Case> cases = {
        {dir + QStringLiteral("/TqResourceNONE.so"), "no such file"},
        {dir, "no such file"},
        {textFile, ""},
        {kForeignLibrary, "TqResourceGetStringTable"},
        {kBrokenLibrary, "line 3"},
        {QStringLiteral(BROKEN_KEYS_LIBRARY), "shortcut table: line 2"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(LanguageLibrary::LoadFile(c.path, &error)) << c.path;
        // The path must be in each message, since Load goes through several files and a reader has
        // to know which one an error is about.
        EXPECT_TRUE(error.contains(c.path)) << error;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions))) << error;
    }
}

// --- Choosing the library of a folder -----------------------------------------------------

TEST(LanguageLibraryLoad, TakesTheExactLibrary) {
    const QString folder = QFileInfo(kEngLibrary).absolutePath();
    for (const QString& code : {QStringLiteral("ENG"), QStringLiteral("JPN")}) {
        const LanguageLibrary::LoadResult result = LanguageLibrary::Load(folder, code);
        ASSERT_TRUE(result.library) << code << ": " << result.errors.join(QLatin1Char('\n'));
        EXPECT_EQ(result.library->LanguageCode(), code);
        EXPECT_EQ(result.library->FilePath(),
                  folder + QLatin1Char('/') + LanguageLibrary::FileName(code));
        // Names are recorded when they fail, so a first attempt that succeeds leaves the list
        // empty.
        EXPECT_TRUE(result.triedNames.isEmpty());
    }
}

TEST(LanguageLibraryLoad, FallsBackToAnotherLibrarySilently) {
    const QString folder = testsupport::MakeScratchDir(QStringLiteral("fallback"));
    // The Japanese library is copied first on purpose for the check: if the search followed the
    // order of creation, it would pick JPN and not ENG.
    Copy(kJpnLibrary, folder, QStringLiteral("TqResourceJPN.so"));
    Copy(kEngLibrary, folder, QStringLiteral("TqResourceENG.so"));

    const LanguageLibrary::LoadResult result = LanguageLibrary::Load(folder, QStringLiteral("XYZ"));
    ASSERT_TRUE(result.library);
    // Tried in the order of their names.
    EXPECT_EQ(result.library->LanguageCode(), QStringLiteral("ENG"));
    // The load succeeds, yet the missing exact file is still recorded with its error. That lets a
    // caller notice that it got another language than the one it asked for.
    EXPECT_EQ(result.triedNames, QStringList{folder + QStringLiteral("/TqResourceXYZ.so")});
    EXPECT_EQ(result.errors.size(), 1);
}

TEST(LanguageLibraryLoad, CountsFilesThatAreNoLanguageAsFailedEachOnce) {
    const QString folder = testsupport::MakeScratchDir(QStringLiteral("mixed"));
    Copy(kForeignLibrary, folder, QStringLiteral("TqResourceAAA.so"));
    Copy(kBrokenLibrary, folder, QStringLiteral("TqResourceBRK.so"));
    Write(folder + QStringLiteral("/TqResourceCCC.so"), "not a library");
    Copy(kJpnLibrary, folder, QStringLiteral("TqResourceZZZ.so"));
    // Not matched by the name pattern.
    Copy(kEngLibrary, folder, QStringLiteral("libTqResourceENG.so"));
    // These names differ from the pattern by letter case here, by a prefix above and by a suffix
    // below. All three are good English libraries, so accepting one of them would show up as a
    // wrong result or language.
    Copy(kEngLibrary, folder, QStringLiteral("tqresourceeng.so"));
    Copy(kEngLibrary, folder, QStringLiteral("TqResourceENG.so.1"));
    // A directory whose name fits the pattern must be passed over without being tried, so it does
    // not appear among the tried names.
    QDir(folder).mkdir(QStringLiteral("TqResourceDIR.so"));

    // The exact library exists but is broken: tried once, not again in the search.
    const LanguageLibrary::LoadResult result = LanguageLibrary::Load(folder, QStringLiteral("BRK"));
    ASSERT_TRUE(result.library);
    EXPECT_EQ(result.library->FilePath(), folder + QStringLiteral("/TqResourceZZZ.so"));
    EXPECT_EQ(result.library->LanguageCode(), QStringLiteral("JPN"));
    // The requested BRK comes first, then AAA and CCC in name order. BRK is not repeated when the
    // search reaches it, and ZZZ is absent because it loaded and ended the search.
    const QStringList expected = {folder + QStringLiteral("/TqResourceBRK.so"),
                                  folder + QStringLiteral("/TqResourceAAA.so"),
                                  folder + QStringLiteral("/TqResourceCCC.so")};
    EXPECT_EQ(result.triedNames, expected);
    // The sizes are asserted before indexing. Errors run parallel to the tried names, so the first
    // one belongs to BRK and must name its faulty line.
    ASSERT_EQ(result.errors.size(), expected.size());
    EXPECT_TRUE(result.errors[0].contains(QStringLiteral("line 3"))) << result.errors[0];
}

TEST(LanguageLibraryLoad, ListsEveryTriedNameWhenNothingLoads) {
    const QString folder = testsupport::MakeScratchDir(QStringLiteral("none"));
    const QString empty = testsupport::MakeScratchDir(QStringLiteral("empty"));
    Copy(kForeignLibrary, folder, QStringLiteral("TqResourceAAA.so"));
    Copy(kBrokenLibrary, folder, QStringLiteral("TqResourceBRK.so"));

    LanguageLibrary::LoadResult result = LanguageLibrary::Load(folder, QStringLiteral("ENG"));
    EXPECT_FALSE(result.library);
    // The requested name leads the list although no such file exists. The two files that do exist
    // follow in name order, and each adds one error.
    const QStringList expected = {folder + QStringLiteral("/TqResourceENG.so"),
                                  folder + QStringLiteral("/TqResourceAAA.so"),
                                  folder + QStringLiteral("/TqResourceBRK.so")};
    EXPECT_EQ(result.triedNames, expected);
    EXPECT_EQ(result.errors.size(), expected.size());

    // An empty folder and one that does not exist give the same result: the exact name is tried,
    // and there is nothing further to search.
    for (const QString& where : QStringList{empty, empty + QStringLiteral("/missing")}) {
        result = LanguageLibrary::Load(where, QStringLiteral("JPN"));
        EXPECT_FALSE(result.library);
        EXPECT_EQ(result.triedNames, QStringList{where + QStringLiteral("/TqResourceJPN.so")});
    }
}

TEST(LanguageLibraryLoad, LanguageCodeCannotLeadOutOfTheFolder) {
    const QString root = testsupport::MakeScratchDir(QStringLiteral("escape"));
    const QString folder = root + QStringLiteral("/resource");
    // This directory makes the path resolvable. Joined with the code it reads
    // resource/TqResource/../../outside.so, where the first ".." leads back to resource and the
    // second to the root, which holds a loadable library. The load must therefore fail because the
    // code is refused, not because nothing is there.
    QDir().mkpath(folder + QStringLiteral("/TqResource"));
    Copy(kEngLibrary, root, QStringLiteral("outside.so"));

    const LanguageLibrary::LoadResult result =
        LanguageLibrary::Load(folder, QStringLiteral("/../../outside"));
    EXPECT_FALSE(result.library);
    EXPECT_EQ(result.triedNames.size(), 1);
}

// --- The attached library -----------------------------------------------------------------

TEST(LoadResString, ReadsTheAttachedLibrary) {
    // Starting with nothing attached is a precondition, as the state outlives single tests. In
    // that state LoadResString must return an empty string.
    ASSERT_EQ(LanguageLibrary::Attached(), nullptr);
    EXPECT_TRUE(LoadResString(57345).isEmpty());

    QString error;
    // Attach is given plain pointers, and ownership stays with the variables here. The Japanese
    // one is not const, because it has to be destroyed later while it is still attached.
    const std::unique_ptr<LanguageLibrary> english = LanguageLibrary::LoadFile(kEngLibrary, &error);
    auto japanese = LanguageLibrary::LoadFile(kJpnLibrary, &error);
    ASSERT_TRUE(english && japanese) << error;

    LanguageLibrary::Attach(english.get());
    EXPECT_EQ(LanguageLibrary::Attached(), english.get());
    EXPECT_EQ(LoadResString(57345), QStringLiteral("Ready"));
    // An id the library lacks and the id 0, which the table format does not permit, both give an
    // empty string.
    EXPECT_TRUE(LoadResString(12345).isEmpty());
    EXPECT_TRUE(LoadResString(0).isEmpty());

    // Attaching a second library replaces the first without detaching it beforehand, and the next
    // lookup already reads the new one.
    LanguageLibrary::Attach(japanese.get());
    EXPECT_EQ(LoadResString(57345), QString::fromUtf8("準備完了"));

    // Destroying the attached library must not leave LoadResString reading freed memory.
    japanese.reset();
    // The library takes itself out of the attachment when it is destroyed. The English one is
    // still alive but is not attached again in its place.
    EXPECT_EQ(LanguageLibrary::Attached(), nullptr);
    EXPECT_TRUE(LoadResString(57345).isEmpty());

    LanguageLibrary::Attach(english.get());
    // Passing null detaches while the library itself stays alive, and it leaves no attachment for
    // tests that run later.
    LanguageLibrary::Attach(nullptr);
    EXPECT_TRUE(LoadResString(57345).isEmpty());
}

}  // namespace
