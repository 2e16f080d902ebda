#pragma once

#include <QString>

// Opening a written file with the program the desktop has for its kind.
// Tests replace both steps.
class FileOpener {
public:
    using HasProgramFunction = bool (*)(const QString& path);
    using OpenFunction = bool (*)(const QString& path);

    // Whether the desktop names a program for files of this kind.
    static bool HasProgramFor(const QString& path);
    static bool Open(const QString& path);

    // Null restores the desktop's own.
    static void SetFunctions(HasProgramFunction hasProgram, OpenFunction open);
};
