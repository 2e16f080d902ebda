// Checks of the shipped string tables: what every edit of them must keep true.

#include "platform/LanguageLibrary.h"

#include "core/vivoru/tools/TqLanguage.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using platform::LanguageLibrary;

// Holds the shipped English and Japanese libraries to what the program expects of them. Before
// each test the fixture loads both in the order of kLanguages, and the tests use that order as an
// index: 0 is English, 1 is Japanese. Some checks compare a library with its source table or with
// the other language, so the two cannot drift apart. Others start from the program: ids collected
// from its source text, and menu layouts written out here because code addresses those entries by
// position.
struct Language {
    const char* code;
    QString library;
    QString table;
};

// The order is relied on. m_libraries[i] is loaded from kLanguages[i], and the tests name element
// 0 english and element 1 japanese, so a new language goes at the end.
const Language kLanguages[] = {
    {"ENG", QStringLiteral(ENG_LIBRARY), QStringLiteral(ENG_TABLE)},
    {"JPN", QStringLiteral(JPN_LIBRARY), QStringLiteral(JPN_TABLE)},
};

class StringTables : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can index m_libraries
    // without checking that both loads worked.
    void SetUp() override {
        for (const Language& language : kLanguages) {
            QString error;
            std::unique_ptr<LanguageLibrary> library =
                LanguageLibrary::LoadFile(language.library, &error);
            ASSERT_TRUE(library) << error;
            m_libraries.push_back(std::move(library));
        }
    }

    std::vector<std::unique_ptr<LanguageLibrary>> m_libraries;
};

// Every id a call site passes literally, with the first place it appears.
std::map<unsigned, QString> LiteralIdsInSource() {
    // Only a call whose whole argument is decimal digits matches: LoadResString(10188) yields
    // 10188, while a named constant or a sum yields nothing. The text is searched raw, so a call
    // inside a comment counts too, and \s* lets a call run over a line break.
    static const QRegularExpression call(QStringLiteral(R"(\bLoadResString\s*\(\s*(\d+)\s*\))"));
    std::map<unsigned, QString> ids;
    const QString root = QStringLiteral(KESTRAD_SOURCE_DIR);
    // The tests folder is not in the list, so ids that only tests ask for are not demanded of the
    // libraries. A new source folder must be added here for its ids to be checked.
    for (const char* folder : {"app", "commands", "controls", "panels", "properties", "settings",
                               "platform", "core", "geomtool"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                // This marks the test as failed but lets the scan go on. An ASSERT could not stand
                // here, since it returns without a value and this function returns a map.
                ADD_FAILURE() << "cannot read " << path;
                continue;
            }
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& m : call.globalMatch(text)) {
                const int line = text.left(m.capturedStart()).count(QLatin1Char('\n')) + 1;
                // emplace leaves an existing key alone, so an id used in several places keeps the
                // first one met. The mid call drops the root and its slash: with root /src,
                // /src/app/A.cpp is reported as app/A.cpp.
                ids.emplace(m.captured(1).toUInt(),
                            path.mid(root.size() + 1) + QLatin1Char(':') + QString::number(line));
            }
        }
    }
    return ids;
}

TEST_F(StringTables, LibrariesHoldTheirTablesUnchanged) {
    for (std::size_t i = 0; i < m_libraries.size(); ++i) {
        const LanguageLibrary& library = *m_libraries[i];
        EXPECT_EQ(library.LanguageCode(), QLatin1String(kLanguages[i].code));
        QFile file(kLanguages[i].table);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kLanguages[i].table;
        QHash<unsigned, QString> table;
        QString error;
        ASSERT_TRUE(LanguageLibrary::ParseTable(file.readAll(), table, &error))
            << kLanguages[i].table << ": " << error;
        // The loop below visits only ids of the table. Equal counts are what reveals an id that
        // the library holds in addition.
        EXPECT_EQ(library.Ids().size(), table.size());
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            EXPECT_EQ(library.String(it.key()), it.value()) << it.key();
        }
    }
}

TEST_F(StringTables, BothLanguagesShipOneShortcutTableOfKeysQtReads) {
    const QList<LanguageLibrary::Accelerator>& keys = m_libraries[0]->Accelerators();
    EXPECT_FALSE(keys.isEmpty());
    // Once the lists are equal, walking the English one below checks the Japanese keys as well.
    EXPECT_EQ(m_libraries[1]->Accelerators(), keys);
    for (const LanguageLibrary::Accelerator& entry : keys) {
        const QKeySequence key = QKeySequence::fromString(entry.key, QKeySequence::PortableText);
        // One entry is one key combination. Text such as "Ctrl+K, Ctrl+C" would be read as a
        // sequence of two, and an empty text as none.
        EXPECT_EQ(key.count(), 1) << entry.key;
        // The round trip refuses spellings that Qt reads but writes differently: "ctrl+s" parses,
        // yet comes back as "Ctrl+S".
        EXPECT_EQ(key.toString(QKeySequence::PortableText), entry.key) << "written as Qt writes it";
    }
}

TEST_F(StringTables, BothLanguagesHaveTheSameIdsAndNoEmptyText) {
    const LanguageLibrary& english = *m_libraries[0];
    const LanguageLibrary& japanese = *m_libraries[1];
    // The loop below takes its ids from the English library, so it covers the Japanese one only as
    // far as this equality holds.
    EXPECT_EQ(english.Ids(), japanese.Ids());
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    // Gathers the distinct numbered arguments of a text. Being a set, it ignores order and
    // repetition, so a translation may turn "%1 of %2" into a sentence with %2 first, but may not
    // lose either.
    const auto placeholders = [](const QString& text) {
        QSet<QString> found;
        for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) {
            found.insert(m.captured());
        }
        return found;
    };
    for (const unsigned id : english.Ids()) {
        for (const auto& library : m_libraries) {
            EXPECT_FALSE(library->String(id).isEmpty()) << library->LanguageCode() << " " << id;
        }
        // A translation that drops or renumbers an argument shows the wrong text.
        EXPECT_EQ(placeholders(english.String(id)), placeholders(japanese.String(id))) << id;
    }
}

TEST_F(StringTables, HoldEveryIdTheProgramAsksFor) {
    std::map<unsigned, QString> ids = LiteralIdsInSource();
    // The core asks through its string loader with computed ids.
    for (int i = 0; i < TqLanguage::kSnapNameCount; ++i) {
        ids.emplace(TqLanguage::kSnapNameBase + i, QStringLiteral("TqLanguage snap names"));
    }
    ids.emplace(TqLanguage::kAngularSnapName, QStringLiteral("TqLanguage::kAngularSnapName"));
    ids.emplace(TqLanguage::kDegreeMark, QStringLiteral("TqLanguage::kDegreeMark"));
    // One failure is reported for each missing id and language, together with the place that needs
    // it, so a single run lists all the gaps.
    for (const auto& [id, where] : ids) {
        for (const auto& library : m_libraries) {
            EXPECT_TRUE(library->Contains(id))
                << library->LanguageCode() << " lacks " << id << " used at " << where;
        }
    }
}

// Every item of the menu has a text of its own, from the library's strings.
void ExpectTextsOfMenu(const platform::MenuDescription& menu, const LanguageLibrary& library,
                       unsigned menuId) {
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        const platform::MenuItem& item = menu.GetItem(i);
        // A separator carries no text, so looking up its textId would fail for no reason.
        if (item.IsSeparator()) {
            continue;
        }
        EXPECT_TRUE(library.Contains(item.textId))
            << library.LanguageCode() << " menu " << menuId << " lacks string " << item.textId;
        EXPECT_EQ(item.text, library.String(item.textId));
        if (item.IsSubmenu()) {
            // The id of the outermost menu is handed down unchanged, so a failure deep in a popup
            // still names the menu resource to open.
            ExpectTextsOfMenu(item.submenu, library, menuId);
        }
    }
}

TEST_F(StringTables, BothLanguagesShipTheContextMenusTheCodeReliesOn) {
    const LanguageLibrary& english = *m_libraries[0];
    // The loops below take each library's own ids, so they would not notice a menu that one
    // language lacks altogether.
    EXPECT_EQ(english.MenuIds(), m_libraries[1]->MenuIds());
    for (const auto& library : m_libraries) {
        for (const unsigned id : library->MenuIds()) {
            ExpectTextsOfMenu(library->Menu(id), *library, id);
        }
        // Each of these menus is a wrapper whose first item is the popup that holds the entries.
        // The ASSERT ends the test before a missing popup could be dereferenced.
        for (unsigned id = 216; id <= 221; ++id) {
            const platform::MenuDescription menu = library->Menu(id);
            ASSERT_NE(menu.GetSubMenu(0), nullptr) << id;
            const platform::MenuDescription& popup = *menu.GetSubMenu(0);
            EXPECT_FALSE(popup.IsEmpty()) << id;
            // Menus 216 to 218 need only a popup with something in it. Menus 219 to 221 must also
            // have a command at position 0 and, at position 1, a popup that starts with 39203.
            if (id < 219) {
                continue;
            }
            // The repeat entry, then the recent commands with their placeholder.
            EXPECT_NE(popup.GetItemId(0), 0u) << id;
            ASSERT_NE(popup.GetSubMenu(1), nullptr) << id;
            EXPECT_EQ(popup.GetSubMenu(1)->GetItemId(0), 39203u) << id;
        }
        // The selection menu's dimension popup is pruned by position.
        const platform::MenuDescription selection = *library->Menu(221).GetSubMenu(0);
        const platform::MenuDescription* dimensions = nullptr;
        for (int i = 0; i < selection.GetItemCount(); ++i) {
            const platform::MenuDescription* sub = selection.GetSubMenu(i);
            // The popup is recognised by its first command, 33552, so it may move within the
            // selection menu. Only the order inside it is fixed.
            if (sub != nullptr && sub->GetItemId(0) == 33552) {
                dimensions = sub;
            }
        }
        ASSERT_NE(dimensions, nullptr);
        // The index is the position and 0 stands for a separator, so the separators belong at 4
        // and 7. An entry inserted at the front would shift all ten.
        const std::vector<unsigned> layout = {33552, 33553, 33554, 33555, 0,
                                              33556, 33557, 0,     33558, 33559};
        ASSERT_EQ(dimensions->GetItemCount(), static_cast<int>(layout.size()));
        for (int i = 0; i < dimensions->GetItemCount(); ++i) {
            EXPECT_EQ(dimensions->GetItemId(i), layout[static_cast<std::size_t>(i)]) << i;
            // The kind is checked as well as the id, so a separator slot cannot be filled by an
            // ordinary item that happens to have id 0.
            EXPECT_EQ(dimensions->GetItem(i).IsSeparator(),
                      layout[static_cast<std::size_t>(i)] == 0);
        }
    }
}

// The panels' tree menus: their code takes entries out by position.
TEST_F(StringTables, PanelMenusKeepThePositionsTheirCodeRemovesBy) {
    // A command id, 0 a separator, or a popup with its commands.
    struct Entry {
        unsigned id = 0;
        // A list with anything in it makes the entry a popup, and id is then not looked at. Inside
        // the list 0 is again a separator.
        std::vector<unsigned> popup = {};
    };
    const struct {
        unsigned menu;
        // The index in this list is the position in the menu's popup. For menu 200 the nested
        // popup is entry 10, after seven commands, two separators and one more command would be
        // miscounted if any row were dropped.
        std::vector<Entry> layout;
    } menus[] = {
        {200,
         {{34227},
          {34228},
          {0},
          {34230},
          {34234},
          {34235},
          {34236},
          {0},
          {34237},
          {34238},
          {0, {34242, 34243, 34244, 0, 34245, 34246}},
          {0},
          {34229},
          {34239},
          {34241}}},
        {201,
         {{34330},
          {34338},
          {0},
          {0, {34339, 34340, 34341}},
          {34332},
          {34333},
          {34334},
          {0},
          {34335},
          {0},
          {34344},
          {34347},
          {0},
          {34337},
          {34331},
          {34329},
          {34336}}},
        {229, {{34342}, {34328}, {0}, {34337}, {0}, {39533}}},
    };
    // An ASSERT in a lambda leaves only the lambda, so a popup of the wrong length is reported and
    // the remaining items of the outer menu are still checked.
    const auto expectItems = [](const platform::MenuDescription& menu,
                                const std::vector<unsigned>& ids, unsigned menuId) {
        ASSERT_EQ(menu.GetItemCount(), static_cast<int>(ids.size())) << menuId;
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            const unsigned id = ids[static_cast<std::size_t>(i)];
            EXPECT_EQ(menu.GetItemId(i), id) << menuId << " at " << i;
            EXPECT_EQ(menu.GetItem(i).IsSeparator(), id == 0) << menuId << " at " << i;
        }
    };
    for (const auto& library : m_libraries) {
        for (const auto& m : menus) {
            const platform::MenuDescription menu = library->Menu(m.menu);
            const platform::MenuDescription* popup = menu.GetSubMenu(0);
            ASSERT_NE(popup, nullptr) << m.menu;
            // The lengths must agree before the loop, because i is used as an index into both the
            // popup and the layout.
            ASSERT_EQ(popup->GetItemCount(), static_cast<int>(m.layout.size())) << m.menu;
            for (int i = 0; i < popup->GetItemCount(); ++i) {
                const Entry& entry = m.layout[static_cast<std::size_t>(i)];
                const platform::MenuDescription* sub = popup->GetSubMenu(i);
                if (!entry.popup.empty()) {
                    ASSERT_NE(sub, nullptr) << m.menu << " at " << i;
                    expectItems(*sub, entry.popup, m.menu);
                    continue;
                }
                // A command or separator must not have become a popup. Without this check a popup
                // could pass for a separator slot by its id alone.
                EXPECT_EQ(sub, nullptr) << m.menu << " at " << i;
                EXPECT_EQ(popup->GetItemId(i), entry.id) << m.menu << " at " << i;
                EXPECT_EQ(popup->GetItem(i).IsSeparator(), entry.id == 0) << m.menu << " at " << i;
            }
        }
    }
}

// The string is one text cut at its newlines. split keeps empty parts, so a blank field still
// counts and seven fields mean exactly six newlines. The count is asserted first because fields 4
// and 5 are then read by index, and both must be the same in every language.
TEST_F(StringTables, DocumentTemplateStringHasSevenFields) {
    for (const auto& library : m_libraries) {
        const QStringList fields = library->String(111).split(QLatin1Char('\n'));
        ASSERT_EQ(fields.size(), 7) << library->LanguageCode();
        EXPECT_EQ(fields[4], QStringLiteral(".vmcd"));
        EXPECT_EQ(fields[5], QStringLiteral("TalwickCAD.Document"));
    }
}

}  // namespace
