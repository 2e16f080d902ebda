#pragma once

#include "platform/MenuDescription.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QByteArray;
class QLibrary;

namespace platform {

// One loaded language library (resource/TqResource<code>.so): the string table of one language,
// with its keyboard shortcuts and menus.
//
// A language library exports two C functions:
//   const char* TqResourceGetStringTable(unsigned long* size)  the table's UTF-8 bytes
//   const char* TqResourceGetLanguageCode()                    "ENG", "JPN", ...
// and may export a third, the keyboard shortcuts of the main window:
//   const char* TqResourceGetAcceleratorTable(unsigned long* size)  the table's UTF-8 bytes
// The table is text, one entry a line: a decimal id (1 to 65535), one TAB, the text (the rest of
// the line). Blank lines and lines starting with '#' are skipped; a line may end in CR LF. In the
// text "\n" is a line feed, "\t" a tab and "\\" a backslash; any other backslash is an error.
// The shortcut table has the same form: a command id, a TAB and a key in Qt's portable text; an
// id may stand on several lines, a key on one only.
// A fourth, also optional, gives the menu resources (the context menus):
//   const char* TqResourceGetMenuTable(unsigned long* size)  the table's UTF-8 bytes
// One item a line, in menu order, fields separated by TABs:
//   <menu id> <depth> <command id> <text string id>    a command
//   <menu id> <depth> popup <text string id>           a submenu; its items follow one level deeper
//   <menu id> <depth> separator
// Depth 0 is the menu's top level; an item of depth d > 0 belongs to the last submenu of depth
// d - 1 above it. The lines of one menu stand together. Blank and '#' lines as above.
//
// The tables are parsed once at load; the library stays loaded for the life of the object.
class LanguageLibrary {
public:
    struct LoadResult {
        // Null when no library could be loaded.
        std::unique_ptr<LanguageLibrary> library;
        // Full paths of the files that failed, in the order they were tried, each once.
        QStringList triedNames;
        // Why each of triedNames failed, one entry for each, for logs.
        QStringList errors;
    };

    static constexpr unsigned kMaxStringId = 65535;

    ~LanguageLibrary();
    LanguageLibrary(const LanguageLibrary&) = delete;
    LanguageLibrary& operator=(const LanguageLibrary&) = delete;

    // Loads <resourceFolder>/TqResource<languageCode>.so; when that fails, every other
    // TqResource*.so of the folder in the order of their names, until one loads. A file that
    // loads but is no language library, or whose table is broken, counts as failed.
    static LoadResult Load(const QString& resourceFolder, const QString& languageCode);
    // Loads one library; null with *error set (naming the file, and the line of a table error)
    // when it fails.
    static std::unique_ptr<LanguageLibrary> LoadFile(const QString& path, QString* error);
    // "TqResource<languageCode>.so".
    static QString FileName(const QString& languageCode);

    // Parses a table (format above) into out, replacing its contents. On failure out is left
    // empty and *error says "line N: ...".
    static bool ParseTable(const QByteArray& utf8, QHash<unsigned, QString>& out, QString* error);

    // One keyboard shortcut: the command and its key ("Ctrl+S").
    struct Accelerator {
        unsigned commandId = 0;
        QString key;
        bool operator==(const Accelerator&) const = default;
    };
    // Parses a shortcut table (format above), in its order.
    static bool ParseAcceleratorTable(const QByteArray& utf8, QList<Accelerator>& out,
                                      QString* error);

    // Parses a menu table (format above) into out by menu id, replacing its contents. The
    // items carry their text string ids; the texts are left empty.
    static bool ParseMenuTable(const QByteArray& utf8, QHash<unsigned, MenuDescription>& out,
                               QString* error);

    // Makes library the one LoadResString reads; null detaches. Call it on the UI thread only.
    // The library must outlive its attachment and every LoadResString call that may still be
    // running on another thread: detach, stop the workers, then destroy it. (Destroying the
    // attached library detaches it, but cannot help a reader already inside it.)
    static void Attach(const LanguageLibrary* library);
    // Safe on any thread.
    static const LanguageLibrary* Attached();

    // The code the library reports of itself (not necessarily the one asked for).
    QString LanguageCode() const { return m_languageCode; }
    QString FilePath() const { return m_filePath; }
    // Empty for an unknown id.
    QString String(unsigned id) const;
    bool Contains(unsigned id) const;
    // Sorted ascending.
    QList<unsigned> Ids() const;
    // The keyboard shortcuts in table order; empty when the library has none.
    const QList<Accelerator>& Accelerators() const { return m_accelerators; }
    // A menu resource with its texts in this language; empty for an unknown id.
    MenuDescription Menu(unsigned id) const { return m_menus.value(id); }
    bool HasMenu(unsigned id) const { return m_menus.contains(id); }
    // Sorted ascending.
    QList<unsigned> MenuIds() const;

private:
    LanguageLibrary() = default;

    std::unique_ptr<QLibrary> m_library;
    QString m_languageCode;
    QString m_filePath;
    QHash<unsigned, QString> m_strings;
    QList<Accelerator> m_accelerators;
    QHash<unsigned, MenuDescription> m_menus;
};

}  // namespace platform
