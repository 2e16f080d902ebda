/*
 * Gives the program's windows their icon and desktop name, and registers a program run from its
 * build tree with the user's desktop. RunAtStartup checks the switch and the option, asks
 * BuildTreePlaces whether the running file is the built one, and passes the places to Register.
 * Register looks for an existing entry, adapts the shipped one to this program, copies the icons
 * and MIME packages, writes the entry, then adds defaults and refreshes the desktop's caches. The
 * helpers read and write whole files as UTF-8 text.
 */
#include "app/DesktopRegistration.h"

#include "app/CQK2App.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The desktop's caches are small; a tool that hangs must not hold up the start for long.
constexpr int kDesktopToolTimeoutMs = 10000;

// An unreadable file and an empty one both give an empty string; ok tells them apart.
QString ReadTextFile(const QString& path, bool* ok = nullptr) {
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok != nullptr) {
        *ok = opened;
    }
    return opened ? QString::fromUtf8(file.readAll()) : QString();
}

bool WriteTextFile(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a write that fails
    // halfway leaves the old file intact.
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool CopyReplacing(const QString& source, const QString& target) {
    if (!QDir().mkpath(QFileInfo(target).path())) {
        return false;
    }
    // QFile::copy refuses to overwrite, so an old target has to go first. The result is ignored
    // because there may be none.
    QFile::remove(target);
    return QFile::copy(source, target);
}

// The value of "key=" in the [Desktop Entry] group, its string escapes undone.
QString DesktopEntryValue(const QString& entry, const QString& key) {
    const QString prefix = key + QLatin1Char('=');
    // The first line that starts with the key and "=" decides; without one the value is empty. A
    // value written as a\sb\\c comes back as "a b\c", and a lone backslash at the end is kept.
    for (const QString& line : entry.split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix)) {
            continue;
        }
        const QString raw = line.mid(prefix.size()).trimmed();
        QString value;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw.at(i) != QLatin1Char('\\') || i + 1 == raw.size()) {
                value += raw.at(i);
                continue;
            }
            const QChar next = raw.at(++i);
            value += next == QLatin1Char('s')   ? QChar(QLatin1Char(' '))
                     : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                     : next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                                : next;
        }
        return value;
    }
    return QString();
}

// The entry with its "key=" line replaced.
QString ReplaceDesktopEntryLine(const QString& entry, const QString& key, const QString& value) {
    QStringList lines = entry.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // An entry without such a line comes back unchanged; no line is added. The value is
        // written as given, so the caller escapes it.
        if (line.startsWith(key + QLatin1Char('='))) {
            line = key + QLatin1Char('=') + value;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString EscapeDesktopString(QString value) {
    return value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

// An entry whose program no longer exists (a build tree moved or deleted)
// shows nothing and starts nothing: it may be replaced.
bool StartsAMissingProgram(const QString& entryPath) {
    // An entry that cannot be read, has no TryExec or gives a bare program name fails the
    // absolute-path test, so it counts as working and is left alone.
    const QString tryExec = DesktopEntryValue(ReadTextFile(entryPath), QStringLiteral("TryExec"));
    return QDir::isAbsolutePath(tryExec) && !QFileInfo::exists(tryExec);
}

// Every file below sourceFolder/sub, copied to the same place below targetFolder/sub.
bool CopyTree(const QString& sourceFolder, const QString& targetFolder, const QString& sub) {
    const QDir source(sourceFolder);
    QDirIterator files(source.filePath(sub), QDir::Files, QDirIterator::Subdirectories);
    // Stays false when the folder holds no files, so a missing source folder is reported as a
    // failure and not as an empty success.
    bool copied = false;
    while (files.hasNext()) {
        const QString file = files.next();
        if (!CopyReplacing(file, QDir(targetFolder).filePath(source.relativeFilePath(file)))) {
            return false;
        }
        copied = true;
    }
    return copied;
}

// Runs one of the desktop's cache tools when it is installed; its output is of no interest.
void RunDesktopTool(const QString& tool, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty()) {
        return;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(path, arguments);
    // A tool past its time limit is killed and then waited for, so that process is not destroyed
    // while its child still runs.
    if (process.waitForStarted() && !process.waitForFinished(kDesktopToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
}

bool RegistrationSwitchedOffByOption() {
    platform::RegistryKey key = platform::Registry::Instance(platform::RegistryScope::User)
                                    .OpenKey(CQK2App::GetSectionKeyPath(QStringLiteral("Options")));
    // The default of 1 keeps the registration on when the value is absent, and a missing section
    // does the same; only a stored 0 switches it off.
    return key.IsValid() && key.DWord(QLatin1String(DesktopRegistration::kOptionName), 1) == 0;
}

}  // namespace

QString DesktopRegistration::DesktopFileName() {
    // Built from the same id that RunAtStartup passes to setDesktopFileName, since the desktop
    // matches windows to their entry by that name.
    return QStringLiteral(KESTRAD_APP_ID ".desktop");
}

QString DesktopRegistration::MakeExecProgram(const QString& program) {
    // Inside the quotes a backslash escapes ", `, $ and itself; the entry's
    // string format then escapes every backslash once more, and % stands for
    // itself only doubled.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    // For /opt/a$b the loop gives /opt/a\$b and this step /opt/a\\$b; a backslash in the path ends
    // up as four. The enclosing quotes are added after the loop so that they are not escaped
    // themselves.
    quoted = EscapeDesktopString(quoted);
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void DesktopRegistration::AddDesktopFolders(Places& places) {
    places.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    places.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The system's folders alone: the user's comes first in this list.
    places.dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    places.dataDirs.removeAll(places.dataHome);
}

DesktopRegistration::Places DesktopRegistration::BuildTreePlaces() {
    Places places;
    const QString running = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString built = QFileInfo(QStringLiteral(KESTRAD_BUILD_PROGRAM)).canonicalFilePath();
    // Canonical paths resolve symbolic links, so a link to the built program still matches. A file
    // that does not exist gives an empty path, and the first test keeps two empty paths from
    // counting as equal.
    if (running.isEmpty() || running != built) {
        return places;
    }
    places.program = running;
    places.sourceFolder = QStringLiteral(KESTRAD_BUILD_SHARE_DIR);
    AddDesktopFolders(places);
    return places;
}

bool DesktopRegistration::AddMissingDefaults(const QString& mimeAppsFile,
                                             const QString& desktopFile,
                                             const QStringList& mimeTypes) {
    const QString kGroup = QStringLiteral("[Default Applications]");
    QStringList lines;
    if (QFileInfo::exists(mimeAppsFile)) {
        bool read = false;
        const QString text = ReadTextFile(mimeAppsFile, &read);
        // A file that exists but cannot be read must not be taken for an empty one, or the write
        // below would replace the user's defaults.
        if (!read) {
            return false;
        }
        lines = text.split(QLatin1Char('\n'));
        // Text ending in a newline splits into a last empty piece. It is dropped here because the
        // write adds a final newline again; otherwise the file would grow by a blank line each
        // time.
        if (!lines.isEmpty() && lines.last().isEmpty()) {
            lines.removeLast();
        }
    }
    // The group's lines, and the types it names already.
    qsizetype groupStart = -1;
    // Holds when the group is the last one in the file; a following group header moves it up.
    qsizetype groupEnd = lines.size();
    QStringList named;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            if (groupStart >= 0) {
                groupEnd = i;
                break;
            }
            if (line == kGroup) {
                groupStart = i;
            }
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A type counts as named whatever its value is, so a choice the user made is not
        // overridden.
        if (groupStart >= 0 && equals > 0) {
            named.append(line.left(equals).trimmed());
        }
    }
    QStringList added;
    for (const QString& type : mimeTypes) {
        if (!named.contains(type)) {
            added.append(type + QLatin1Char('=') + desktopFile + QLatin1Char(';'));
        }
    }
    // With nothing to add, the file is neither rewritten nor created.
    if (added.isEmpty()) {
        return true;
    }
    if (groupStart < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) {
            lines.append(QString());
        }
        lines.append(kGroup);
        lines.append(added);
    } else {
        // After the group's last entry, before the blank lines that part it from the next.
        qsizetype at = groupEnd;
        // With the header at 0, one entry at 1, a blank line at 2 and the next group at 3, at goes
        // from 3 to 2 and the new line lands right below the entry. The lower bound keeps it from
        // passing the header when the group is empty.
        while (at > groupStart + 1 && lines.at(at - 1).trimmed().isEmpty()) {
            --at;
        }
        for (const QString& line : added) {
            lines.insert(at++, line);
        }
    }
    return WriteTextFile(mimeAppsFile, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

DesktopRegistration::Result DesktopRegistration::Register(const Places& places) {
    const QString entryName = DesktopFileName();
    const QString userEntry =
        QDir(places.dataHome).filePath(QStringLiteral("applications/") + entryName);
    if (QFileInfo::exists(userEntry) && !StartsAMissingProgram(userEntry)) {
        return Result::kAlreadyRegistered;
    }
    // An entry in a system folder counts whether or not its program exists; the missing-program
    // test applies to the user's entry alone.
    for (const QString& folder : places.dataDirs) {
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("applications/") + entryName))) {
            return Result::kAlreadyRegistered;
        }
    }

    const QDir source(places.sourceFolder);
    bool read = false;
    QString entry =
        ReadTextFile(source.filePath(QStringLiteral("applications/") + entryName), &read);
    if (!read || places.program.isEmpty()) {
        return Result::kFailed;
    }
    const QString exec = DesktopEntryValue(entry, QStringLiteral("Exec"));
    // Keeps what follows the program's name: for "name %F" the space is at 4, and " %F" is
    // appended to the quoted path. An Exec without a space adds nothing.
    const qsizetype codes = exec.indexOf(QLatin1Char(' '));
    entry = ReplaceDesktopEntryLine(entry, QStringLiteral("TryExec"),
                                    EscapeDesktopString(places.program));
    entry = ReplaceDesktopEntryLine(
        entry, QStringLiteral("Exec"),
        MakeExecProgram(places.program) + (codes >= 0 ? exec.mid(codes) : QString()));

    // The desktop entry last: once it is there, the program counts as registered.
    if (!CopyTree(places.sourceFolder, places.dataHome, QStringLiteral("icons")) ||
        !CopyTree(places.sourceFolder, places.dataHome, QStringLiteral("mime/packages")) ||
        !WriteTextFile(userEntry, entry)) {
        return Result::kFailed;
    }
    // The result of adding the defaults is not checked: the entry is already written, so the
    // program is registered even if mimeapps.list cannot be changed.
    const QStringList mimeTypes = DesktopEntryValue(entry, QStringLiteral("MimeType"))
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    AddMissingDefaults(QDir(places.configHome).filePath(QStringLiteral("mimeapps.list")), entryName,
                       mimeTypes);
    // The tools read the folders filled above, so they have to run after the copying and the
    // writing of the entry.
    RunDesktopTool(QStringLiteral("update-mime-database"),
                   {QDir(places.dataHome).filePath(QStringLiteral("mime"))});
    RunDesktopTool(QStringLiteral("update-desktop-database"),
                   {QDir(places.dataHome).filePath(QStringLiteral("applications"))});
    return Result::kRegistered;
}

DesktopRegistration::Result DesktopRegistration::RunAtStartup(const QStringList& arguments) {
    // Set before the checks, so the windows have their name and icon even when registration is off
    // or the program is an installed one.
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTRAD_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kestrad.svg")));
    if (arguments.contains(QLatin1String(kNoRegisterSwitch)) || RegistrationSwitchedOffByOption()) {
        return Result::kSwitchedOff;
    }
    const Places places = BuildTreePlaces();
    if (places.program.isEmpty()) {
        return Result::kNotInBuildTree;
    }
    return Register(places);
}
