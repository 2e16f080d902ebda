/*
 * Asks the desktop for a file's program and opens the file, both through function pointers that
 * SetFunctions can replace. The pointers are never null, so the public methods call them
 * unchecked.
 */
#include "app/FileOpener.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// xdg-mime is how a Linux desktop answers which program opens a kind of file.
bool DesktopHasProgramFor(const QString& path) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        return false;
    }
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    // The wait blocks the caller for three seconds at most; a query that does not start, hangs,
    // crashes or reports an error counts as no program.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        query.kill();
        return false;
    }
    // The query can succeed without naming a program, so the output decides as well.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

bool DesktopOpen(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

FileOpener::HasProgramFunction g_hasProgram = &DesktopHasProgramFor;
FileOpener::OpenFunction g_open = &DesktopOpen;

}  // namespace

bool FileOpener::HasProgramFor(const QString& path) {
    return g_hasProgram(path);
}

bool FileOpener::Open(const QString& path) {
    return g_open(path);
}

void FileOpener::SetFunctions(HasProgramFunction hasProgram, OpenFunction open) {
    g_hasProgram = hasProgram != nullptr ? hasProgram : &DesktopHasProgramFor;
    g_open = open != nullptr ? open : &DesktopOpen;
}
