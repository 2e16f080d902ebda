/*
 * Loads a language's shared library, parses the tables it exports and answers lookups from the
 * parsed copies. Load picks the file, LoadFile resolves the exported functions and hands their
 * text to the three parsers, and all of these read their lines through ForEachEntry. A library
 * counts as loaded only when each table it exports has parsed; otherwise it is unloaded and the
 * reason is returned as text. The string table is parsed before the menus, whose items take their
 * texts from it. One loaded library can be attached process-wide through an atomic pointer that
 * does not own it.
 */
#include "platform/LanguageLibrary.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

namespace {

using StringTableFunction = const char* (*)(unsigned long* size);
using LanguageCodeFunction = const char* (*)();

// The first two functions must be exported; the shortcut and menu tables may be absent.
constexpr char kStringTableSymbol[] = "TqResourceGetStringTable";
constexpr char kLanguageCodeSymbol[] = "TqResourceGetLanguageCode";
constexpr char kAcceleratorTableSymbol[] = "TqResourceGetAcceleratorTable";
constexpr char kMenuTableSymbol[] = "TqResourceGetMenuTable";
// Deeper nesting than any menu needs; it bounds the parser's stack.
constexpr int kMaxMenuDepth = 8;
// Far above any real table; a larger size means the library is not what it claims to be.
constexpr unsigned long kMaxTableBytes = 64ul * 1024 * 1024;

// Written on the UI thread, read by LoadResString on any thread.
std::atomic<const LanguageLibrary*> g_attached{nullptr};

bool IsBlank(QByteArrayView line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The code comes from settings; it must not lead the exact name out of the resource folder.
bool IsPlainLanguageCode(const QString& code) {
    // A code of ".." does no harm, because it only becomes part of the name "TqResource...so"; it
    // takes a separator to reach another folder.
    return !code.contains(QLatin1Char('/')) && !code.contains(QChar(0));
}

// Decimal digits only, 1 to kMaxStringId; 0 when the text is no valid id.
unsigned ParseId(QByteArrayView text) {
    // Five digits give at most 99999, so the sum below cannot overflow.
    if (text.isEmpty() || text.size() > 5) {
        return 0;
    }
    unsigned id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        id = id * 10 + static_cast<unsigned>(c - '0');
    }
    return id <= LanguageLibrary::kMaxStringId ? id : 0;
}

// Replaces the escapes of raw; false with *bad set to the offending sequence.
bool Unescape(const QString& raw, QString& text, QString* bad) {
    // One pass from left to right, so an escaped backslash followed by "n" gives a backslash and
    // an "n", not a line break. On failure text holds the part before the bad escape, and bad must
    // not be null.
    text.clear();
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\')) {
            text.append(c);
            continue;
        }
        if (i + 1 == raw.size()) {
            *bad = QStringLiteral("\\");
            return false;
        }
        const QChar next = raw.at(++i);
        if (next == QLatin1Char('n')) {
            text.append(QLatin1Char('\n'));
        } else if (next == QLatin1Char('t')) {
            text.append(QLatin1Char('\t'));
        } else if (next == QLatin1Char('\\')) {
            text.append(QLatin1Char('\\'));
        } else {
            *bad = QStringLiteral("\\") + next;
            return false;
        }
    }
    return true;
}

// A text string the table lacks leaves the item without a text rather than
// the whole language unusable; the tests of the shipped tables catch it.
void FillMenuTexts(MenuDescription& menu, const QHash<unsigned, QString>& strings) {
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        MenuItem& item = menu.GetItem(i);
        if (item.textId != 0) {
            item.text = strings.value(item.textId);
        }
        // The parser's limit on menu depth also bounds this recursion.
        if (item.IsSubmenu()) {
            FillMenuTexts(item.submenu, strings);
        }
    }
}

}  // namespace

LanguageLibrary::~LanguageLibrary() {
    // compare_exchange_strong writes the current pointer into its first argument when the two
    // differ, hence a local copy of this. If another library has been attached meanwhile, it stays
    // attached.
    const LanguageLibrary* self = this;
    g_attached.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    // Null when LoadFile gave up on this object; the file was then unloaded there.
    if (m_library) {
        m_library->unload();
    }
}

// Tries the file of the wanted language, then every other language file of the folder in name
// order, and returns the first that loads. For the code "de" with only "TqResourceen.so" and
// "TqResourcefr.so" present, the result is the "en" library. triedNames and errors run in
// parallel, one pair for each failure, and are filled even when a later file succeeds, so the
// caller can tell that it got a substitute.
LanguageLibrary::LoadResult LanguageLibrary::Load(const QString& resourceFolder,
                                                  const QString& languageCode) {
    LoadResult result;
    // Made absolute because the system's loader would look up a bare file name in its own search
    // folders.
    const QDir folder(QDir(resourceFolder).absolutePath());
    const QString exactName = FileName(languageCode);
    const QString exactPath = folder.filePath(exactName);
    QString error;
    // A code that is not plain is recorded like a failed file, and the search goes on with the
    // other languages.
    if (IsPlainLanguageCode(languageCode)) {
        result.library = LoadFile(exactPath, &error);
    } else {
        error = QStringLiteral("%1: the language code is not a plain name").arg(exactPath);
    }
    if (result.library) {
        return result;
    }
    result.triedNames.append(exactPath);
    result.errors.append(error);

    QStringList names = folder.entryList({QStringLiteral("TqResource*.so")},
                                         QDir::Files | QDir::CaseSensitive, QDir::NoSort);
    // Sorted by code unit, so the choice of substitute does not depend on the locale or on the
    // order of the directory.
    names.sort(Qt::CaseSensitive);
    for (const QString& name : std::as_const(names)) {
        // Already tried above; a second attempt would list the same failure twice.
        if (name == exactName) {
            continue;
        }
        const QString path = folder.filePath(name);
        result.library = LoadFile(path, &error);
        if (result.library) {
            return result;
        }
        result.triedNames.append(path);
        result.errors.append(error);
    }
    return result;
}

// Gives a fully parsed library or null with the reason in error, which may itself be null. From
// load() on, each failure must leave through fail, because destroying a QLibrary does not unload
// the file.
std::unique_ptr<LanguageLibrary> LanguageLibrary::LoadFile(const QString& path, QString* error) {
    QString ignored;
    // Binding to a spare string lets the code below write its reason without testing for null each
    // time.
    QString& why = error != nullptr ? *error : ignored;
    why.clear();
    // QLibrary would also try other spellings of a missing name (a "lib" prefix, more suffixes);
    // only this exact file is wanted.
    if (!QFileInfo(path).isFile()) {
        why = QStringLiteral("%1: no such file").arg(path);
        return nullptr;
    }
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        why = library->errorString();
        return nullptr;
    }
    const auto fail = [&](const QString& reason) {
        why = path + QStringLiteral(": ") + reason;
        // The library object built so far does not own the file yet, so this is the only unload on
        // the failure path.
        library->unload();
        return nullptr;
    };

    const auto getTable =
        reinterpret_cast<StringTableFunction>(library->resolve(kStringTableSymbol));
    const auto getCode =
        reinterpret_cast<LanguageCodeFunction>(library->resolve(kLanguageCodeSymbol));
    // Both are checked before either is called, so that some other library that merely matches the
    // file name is turned away first.
    if (getTable == nullptr || getCode == nullptr) {
        return fail(QStringLiteral("not a language library (%1 or %2 is missing)")
                        .arg(QLatin1StringView(kStringTableSymbol),
                             QLatin1StringView(kLanguageCodeSymbol)));
    }
    const char* code = getCode();
    if (code == nullptr || *code == '\0') {
        return fail(QStringLiteral("the library names no language"));
    }
    unsigned long size = 0;
    const char* table = getTable(&size);
    // A size of 0 with a valid pointer passes: it parses as a table without strings.
    if (table == nullptr || size > kMaxTableBytes) {
        return fail(QStringLiteral("the library holds no usable string table"));
    }

    std::unique_ptr<LanguageLibrary> result(new LanguageLibrary);
    QString parseError;
    // fromRawData does not copy, so the library must stay loaded during the parse. The parsed
    // strings are decoded copies and do not point into it.
    if (!ParseTable(QByteArray::fromRawData(table, static_cast<qsizetype>(size)), result->m_strings,
                    &parseError)) {
        return fail(QStringLiteral("broken string table: ") + parseError);
    }
    // The shortcut table is optional: a library without one gives none.
    if (const auto getAccelerators =
            reinterpret_cast<StringTableFunction>(library->resolve(kAcceleratorTableSymbol))) {
        unsigned long acceleratorSize = 0;
        const char* accelerators = getAccelerators(&acceleratorSize);
        // Absent is fine, broken is not: once the function is exported, a bad table rejects the
        // whole library.
        if (accelerators == nullptr || acceleratorSize > kMaxTableBytes ||
            !ParseAcceleratorTable(
                QByteArray::fromRawData(accelerators, static_cast<qsizetype>(acceleratorSize)),
                result->m_accelerators, &parseError)) {
            return fail(QStringLiteral("broken shortcut table: ") + parseError);
        }
    }
    // Optional like the shortcuts, and placed after the string table because FillMenuTexts looks
    // the texts up in m_strings.
    if (const auto getMenus =
            reinterpret_cast<StringTableFunction>(library->resolve(kMenuTableSymbol))) {
        unsigned long menuSize = 0;
        const char* menus = getMenus(&menuSize);
        if (menus == nullptr || menuSize > kMaxTableBytes ||
            !ParseMenuTable(QByteArray::fromRawData(menus, static_cast<qsizetype>(menuSize)),
                            result->m_menus, &parseError)) {
            return fail(QStringLiteral("broken menu table: ") + parseError);
        }
        // The texts once, here, so that every menu shown later is a copy.
        for (MenuDescription& menu : result->m_menus) {
            FillMenuTexts(menu, result->m_strings);
        }
    }
    result->m_languageCode = QString::fromUtf8(code);
    result->m_filePath = path;
    // From here the destructor has the duty to unload, and fail must not be called any more.
    result->m_library = std::move(library);
    return result;
}

QString LanguageLibrary::FileName(const QString& languageCode) {
    // Load searches for substitutes with a pattern of the same prefix and suffix, so the two have
    // to change together.
    return QStringLiteral("TqResource") + languageCode + QStringLiteral(".so");
}

namespace {

// Walks the entries of a table: (id, text, line number) for every line that is not blank or a
// comment. The visitor answers an error text, empty to go on. False with *error set ("line N:
// ...") at the first bad line.
bool ForEachEntry(const QByteArray& utf8, QString* error,
                  const std::function<QString(unsigned, const QString&, qsizetype)>& visit) {
    // Raised before each line is looked at, so the first line is 1; blank and comment lines count
    // too, which keeps the numbers equal to those of an editor.
    qsizetype lineNumber = 0;
    const auto fail = [&](const QString& reason) {
        if (error != nullptr) {
            *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(reason);
        }
        return false;
    };

    QByteArrayView data(utf8);
    // Left in place, a byte order mark would become part of the first id and make it invalid.
    if (data.startsWith("\xEF\xBB\xBF")) {
        data = data.sliced(3);
    }
    qsizetype start = 0;
    while (start < data.size()) {
        ++lineNumber;
        qsizetype end = data.indexOf('\n', start);
        // The last line may lack its line break; start then ends up beyond the data and the loop
        // stops.
        if (end < 0) {
            end = data.size();
        }
        QByteArrayView line = data.sliced(start, end - start);
        start = end + 1;
        // Accepts tables with CR LF line ends.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        // A comment needs its "#" in the first column. Blank lines are skipped before the search
        // for a TAB, so a line of TABs alone is no error.
        if (IsBlank(line) || line.startsWith('#')) {
            continue;
        }

        // Only the first TAB separates; later ones stay in the text. "100⇥0⇥popup⇥200" gives the
        // id 100 and the text "0⇥popup⇥200", which ParseMenuTable splits further.
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) {
            return fail(QStringLiteral("expected an id, a TAB and the text"));
        }
        const QByteArrayView idText = line.first(tab);
        const unsigned id = ParseId(idText);
        if (id == 0) {
            return fail(QStringLiteral("\"%1\" is no string id (1 to %2)")
                            .arg(QString::fromUtf8(idText))
                            .arg(LanguageLibrary::kMaxStringId));
        }
        // Stateless, so a character cut off at the end of the line is an error instead of being
        // held back for more input.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder returns a proxy that decodes when it is converted; naming the type QString
        // makes that happen before hasError() is asked.
        const QString raw = decoder(line.sliced(tab + 1));
        if (decoder.hasError()) {
            return fail(QStringLiteral("the text is not valid UTF-8"));
        }
        QString text;
        QString badEscape;
        // Done before the visitor sees the text, so an escaped TAB in a menu line separates fields
        // just like a real one.
        if (!Unescape(raw, text, &badEscape)) {
            return fail(QStringLiteral("unknown escape \"%1\" (only \\n, \\t and \\\\ are known)")
                            .arg(badEscape));
        }
        if (const QString problem = visit(id, text, lineNumber); !problem.isEmpty()) {
            return fail(problem);
        }
    }
    return true;
}

}  // namespace

bool LanguageLibrary::ParseTable(const QByteArray& utf8, QHash<unsigned, QString>& out,
                                 QString* error) {
    out.clear();
    QHash<unsigned, QString> strings;
    QHash<unsigned, qsizetype> firstLines;
    const bool parsed = ForEachEntry(
        utf8, error, [&](unsigned id, const QString& text, qsizetype lineNumber) -> QString {
            if (const auto first = firstLines.constFind(id); first != firstLines.constEnd()) {
                return QStringLiteral("the id %1 is already on line %2").arg(id).arg(*first);
            }
            // An empty text is accepted, so an id can be present and still have no text.
            strings.insert(id, text);
            firstLines.insert(id, lineNumber);
            return {};
        });
    if (parsed) {
        out = std::move(strings);
    }
    return parsed;
}

// Keeps the entries in table order. A command may have several keys, but a key may stand only
// once, because it could not tell which command it means.
bool LanguageLibrary::ParseAcceleratorTable(const QByteArray& utf8, QList<Accelerator>& out,
                                            QString* error) {
    out.clear();
    QList<Accelerator> entries;
    QHash<QString, qsizetype> firstLines;
    const bool parsed = ForEachEntry(
        utf8, error, [&](unsigned id, const QString& text, qsizetype lineNumber) -> QString {
            // Trimmed before the comparison, so spaces around a key do not hide a duplicate. Upper
            // and lower case still differ.
            const QString key = text.trimmed();
            if (key.isEmpty()) {
                return QStringLiteral("no key for the command %1").arg(id);
            }
            if (const auto first = firstLines.constFind(key); first != firstLines.constEnd()) {
                return QStringLiteral("the key %1 is already on line %2").arg(key).arg(*first);
            }
            entries.append({id, key});
            firstLines.insert(key, lineNumber);
            return {};
        });
    if (parsed) {
        out = std::move(entries);
    }
    return parsed;
}

// Builds each menu from lines of menu id, depth and item. After "100⇥0⇥popup⇥200" the popup is
// open at depth 1, "100⇥1⇥5⇥201" puts command 5 with text 201 into it, and "100⇥0⇥separator"
// closes it and adds to the menu itself. As with the other tables, out stays empty unless every
// line is good.
bool LanguageLibrary::ParseMenuTable(const QByteArray& utf8, QHash<unsigned, MenuDescription>& out,
                                     QString* error) {
    out.clear();
    QHash<unsigned, MenuDescription> menus;
    QHash<unsigned, qsizetype> firstLines;
    // No table line can have the id 0, so the first entry always starts a menu.
    unsigned currentMenu = 0;
    // The open submenus of the current menu, outermost first; [0] is the menu itself.
    std::vector<MenuDescription*> open;
    // Decimal ASCII digits only, 1 to max.
    const auto parseNumber = [](const QString& text, unsigned max, unsigned& value) {
        if (text.isEmpty() || text.size() > 5) {
            return false;
        }
        unsigned number = 0;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return false;
            }
            number = number * 10 + static_cast<unsigned>(c.unicode() - u'0');
        }
        if (number == 0 || number > max) {
            return false;
        }
        // Written only when the text is valid; the callers' variables keep their 0 otherwise.
        value = number;
        return true;
    };
    const bool parsed = ForEachEntry(
        utf8, error, [&](unsigned menuId, const QString& rest, qsizetype lineNumber) -> QString {
            const QStringList fields = rest.split(QLatin1Char('\t'));
            if (fields.size() < 2) {
                return QStringLiteral("expected the menu id, the depth and the item");
            }
            // A change of id ends the menu before it. An id that returns later is refused, since
            // its open popups are no longer known.
            if (menuId != currentMenu) {
                if (const auto first = firstLines.constFind(menuId);
                    first != firstLines.constEnd()) {
                    return QStringLiteral(
                               "the menu %1 already stands on line %2, and its lines "
                               "must stand together")
                        .arg(menuId)
                        .arg(*first);
                }
                firstLines.insert(menuId, lineNumber);
                currentMenu = menuId;
                // Points into the hash, which may move its values when it grows. That is harmless,
                // because a menu is inserted only here, where the pointers to the previous one are
                // dropped.
                open.assign(1, &menus[menuId]);
            }
            // One digit: menus are never nested deeply.
            const QString& depthText = fields[0];
            // Anything but a single digit becomes -1 and fails the range test below.
            const int depth = depthText.size() == 1 && depthText[0] >= QLatin1Char('0') &&
                                      depthText[0] <= QLatin1Char('9')
                                  ? depthText[0].unicode() - u'0'
                                  : -1;
            if (depth < 0 || depth >= kMaxMenuDepth) {
                return QStringLiteral("\"%1\" is no depth (0 to %2)")
                    .arg(depthText)
                    .arg(kMaxMenuDepth - 1);
            }
            // With only the menu itself open, the size is 1 and just depth 0 is allowed; each open
            // popup allows one more.
            if (depth >= static_cast<int>(open.size())) {
                return QStringLiteral("depth %1 without a popup of depth %2 above it")
                    .arg(depth)
                    .arg(depth - 1);
            }
            // Closes the popups deeper than this line, leaving its parent last. The check above
            // means this only ever shrinks the list, so no null pointer gets in.
            open.resize(static_cast<std::size_t>(depth) + 1);
            MenuDescription& parent = *open.back();
            const QString& kind = fields[1];
            if (kind == QLatin1String("separator")) {
                if (fields.size() != 2) {
                    return QStringLiteral("a separator has no text");
                }
                parent.AppendItem(MenuItem::Separator());
                return {};
            }
            unsigned textId = 0;
            if (fields.size() != 3 || !parseNumber(fields[2], kMaxStringId, textId)) {
                return QStringLiteral("expected the string id of the item's text (1 to %1)")
                    .arg(kMaxStringId);
            }
            if (kind == QLatin1String("popup")) {
                parent.AppendItem(MenuItem::SubmenuResource(textId));
                // Appending to a parent may move its items, and with them the submenus inside. No
                // open pointer is hurt, because the resize above has already dropped those that
                // lead into this parent's items.
                open.push_back(&parent.GetItem(parent.GetItemCount() - 1).submenu);
                return {};
            }
            unsigned commandId = 0;
            if (!parseNumber(kind, kMaxStringId, commandId)) {
                return QStringLiteral(
                           "\"%1\" is no command id (1 to %2), \"popup\" or \"separator\"")
                    .arg(kind)
                    .arg(kMaxStringId);
            }
            parent.AppendItem(MenuItem::CommandResource(commandId, textId));
            return {};
        });
    if (parsed) {
        out = std::move(menus);
    }
    return parsed;
}

void LanguageLibrary::Attach(const LanguageLibrary* library) {
    // The release pairs with the acquire in Attached(), so a thread that sees the pointer also
    // sees the finished tables. The caller keeps ownership, and null detaches.
    g_attached.store(library, std::memory_order_release);
}

const LanguageLibrary* LanguageLibrary::Attached() {
    return g_attached.load(std::memory_order_acquire);
}

QString LanguageLibrary::String(unsigned id) const {
    // An unknown id gives an empty string, the same as an id with an empty text; Contains tells
    // them apart.
    return m_strings.value(id);
}

bool LanguageLibrary::Contains(unsigned id) const {
    return m_strings.contains(id);
}

QList<unsigned> LanguageLibrary::MenuIds() const {
    QList<unsigned> ids = m_menus.keys();
    // QHash returns its keys in no fixed order, so they are sorted to give callers a stable list.
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<unsigned> LanguageLibrary::Ids() const {
    QList<unsigned> ids = m_strings.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace platform
