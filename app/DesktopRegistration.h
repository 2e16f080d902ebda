#pragma once

#include <QString>
#include <QStringList>

// The program as a desktop citizen. Its windows carry its icon and desktop
// name; and a program run from its build tree, which no package or install
// has announced to the desktop, registers itself for its user once, as an
// installed one is registered by its package: the desktop entry (starting
// this very program), the MIME types of the native files, their icons, and
// the program as the default for each of its types that the user has no
// default for. Silent: a failure leaves the desktop as it was and the next
// start tries again.
class DesktopRegistration {
public:
    // The command-line switch that leaves the desktop untouched.
    static constexpr const char* kNoRegisterSwitch = "--no-register";
    // The per-user option, in the section "Options": 0 turns the
    // registration off.
    static constexpr const char* kOptionName = "DesktopRegistration";

    // Where a registration reads and writes.
    struct Places {
        // The program the desktop entry starts (absolute).
        QString program;
        // The folder laid out as share/ of an install: applications/,
        // mime/packages/ and icons/ with the files to register.
        QString sourceFolder;
        // The user's folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME) and the
        // system's data folders ($XDG_DATA_DIRS).
        QString dataHome;
        QString configHome;
        QStringList dataDirs;
    };

    enum class Result {
        kSwitchedOff,        // by the switch or the option
        kNotInBuildTree,     // an installed program: its install registered it
        kAlreadyRegistered,  // a desktop entry of the program exists
        kRegistered,
        kFailed,  // the files to register are missing or cannot be written
    };

    // At start-up (after the main frame exists): the program's icon and
    // desktop name for its windows, then the registration of a program run
    // from its build tree unless the arguments or the option switch it off.
    static Result RunAtStartup(const QStringList& arguments);

    // Registers the program of places unless a desktop entry of it exists
    // already in the user's or the system's data folders (one in the user's
    // whose program is gone is replaced). The desktop's own tools refresh
    // their caches when they are installed.
    static Result Register(const Places& places);

    // The places of the running program when it is the build tree's own;
    // an empty program otherwise.
    static Places BuildTreePlaces();
    // The user's and the system's folders as the desktop names them.
    static void AddDesktopFolders(Places& places);

    // "<id>.desktop", the name of the desktop entry in every data folder.
    static QString DesktopFileName();
    // The program as the first word of a desktop entry's Exec: quoted, and
    // escaped as the entry's format asks.
    static QString MakeExecProgram(const QString& program);
    // Adds "type=desktopFile" under [Default Applications] of the
    // mimeapps.list file for each type that has no default there; every
    // other line stays as it was. False when the file cannot be written.
    static bool AddMissingDefaults(const QString& mimeAppsFile, const QString& desktopFile,
                                   const QStringList& mimeTypes);
};
