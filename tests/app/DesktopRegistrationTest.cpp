// The program's registration with the desktop: written once, asked back through the desktop's own
// tools (xdg-mime, gio), and never over a user's own choice.
#include "app/DesktopRegistration.h"
#include "platform/SingleInstance.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ToolRun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using testsupport::RunTool;
using Result = DesktopRegistration::Result;

// The entry's file name is the application id with its suffix, and the desktop's tools answer with
// this same name when asked for a default.
const QString kEntryName = QStringLiteral(KESTRAD_APP_ID ".desktop");
const QString kDrawingType = QStringLiteral("application/x-kestrad-drawing");
const QString kTemplateType = QStringLiteral("application/x-kestrad-template");

// A file that cannot be opened reads as an empty string, so callers that care whether it exists
// must ask separately.
QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Creates missing folders first, so tests can write anywhere below the temporary folder. Empty
// text counts as success, because write then returns 0 and only an error gives -1.
bool WriteFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// A desktop of its own in a temporary folder: the user's data and configuration folders, one
// system data folder, and a program in a folder whose name has a space.
class DesktopRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_places.program = m_folder.filePath(QStringLiteral("build tree/bin/Kestrad"));
        ASSERT_TRUE(WriteFile(m_places.program, QStringLiteral("#!/bin/sh\n")));
        QFile::setPermissions(m_places.program,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_places.sourceFolder = QStringLiteral(KESTRAD_SHARE_DIR);
        // The data and configuration folders are only named here, not created. A later test relies
        // on this when it checks that the data folder still does not exist.
        m_places.dataHome = m_folder.filePath(QStringLiteral("data"));
        m_places.configHome = m_folder.filePath(QStringLiteral("config"));
        m_places.dataDirs = {m_folder.filePath(QStringLiteral("system"))};
    }

    QString UserEntry() const {
        return m_places.dataHome + QStringLiteral("/applications/") + kEntryName;
    }
    QString MimeApps() const { return m_places.configHome + QStringLiteral("/mimeapps.list"); }

    // The environment in which the desktop's tools see this desktop (and the system's types).
    QProcessEnvironment DesktopEnvironment() const {
        // Starting from the real environment keeps PATH, without which the tools would not be
        // found; only the desktop's folders are replaced.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_places.dataHome);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_places.configHome);
        // Points at a folder that is not created, so default applications set up on the machine
        // itself cannot decide the answers.
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"),
                           m_folder.filePath(QStringLiteral("etc")));
        // The test's system folder comes first and therefore wins, while /usr/share stays in for
        // the standard MIME types.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"),
                           m_places.dataDirs.first() + QStringLiteral(":/usr/share"));
        // With this variable set, lists meant for one particular desktop would be looked at too,
        // and the answers would depend on where the test runs.
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        return environment;
    }

    QString DefaultFor(const QString& type) const {
        const auto answer = RunTool(QStringLiteral("xdg-mime"),
                                    {QStringLiteral("query"), QStringLiteral("default"), type},
                                    DesktopEnvironment());
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return nothing.
        // The output is added so that a failing tool explains itself.
        EXPECT_EQ(answer.exitCode, 0) << answer.output;
        return answer.output.trimmed();
    }

    // The folder is removed with the fixture, and each test gets a new one, so no registration
    // carries over.
    QTemporaryDir m_folder;
    DesktopRegistration::Places m_places;
};

}  // namespace

TEST_F(DesktopRegistrationTest, RegistersOnceAndTheDesktopThenOpensDrawingsWithTheProgram) {
    ASSERT_EQ(DesktopRegistration::Register(m_places), Result::kRegistered);

    const QString entry = ReadFile(UserEntry());
    // An outside tool judges the whole entry, which catches format errors that the text checks
    // below would miss.
    const auto validation = RunTool(QStringLiteral("desktop-file-validate"), {UserEntry()});
    EXPECT_EQ(validation.exitCode, 0) << validation.output;
    // The program's folder contains a space, so the path must stand in quotes, while the %f for
    // the file stays outside them.
    EXPECT_TRUE(
        entry.contains(QStringLiteral("\nExec=\"") + m_places.program + QStringLiteral("\" %f\n")))
        << entry;
    // TryExec holds a plain path and no command line, so it has no quotes.
    EXPECT_TRUE(
        entry.contains(QStringLiteral("\nTryExec=") + m_places.program + QLatin1Char('\n')));
    EXPECT_TRUE(QFileInfo::exists(
        m_places.dataHome + QStringLiteral("/icons/hicolor/48x48/apps/" KESTRAD_APP_ID ".png")));
    // Icons for MIME types are named after the type with its slash turned into a dash:
    // application/x-kestrad-drawing becomes application-x-kestrad-drawing.
    EXPECT_TRUE(QFileInfo::exists(
        m_places.dataHome +
        QStringLiteral("/icons/hicolor/scalable/mimetypes/application-x-kestrad-drawing.svg")));

    EXPECT_EQ(DefaultFor(kDrawingType), kEntryName);
    EXPECT_EQ(DefaultFor(QStringLiteral("application/x-kestrad-legacy-flat-drawing")), kEntryName);
    // The MIME database was brought up to date: the desktop knows the type and its icon.
    const QString plan = m_folder.filePath(QStringLiteral("plan.vmcd"));
    // The content is a single letter, so the type has to be recognised by the file name's ending.
    ASSERT_TRUE(WriteFile(plan, QStringLiteral("x")));
    const auto info = RunTool(QStringLiteral("gio"),
                              {QStringLiteral("info"), QStringLiteral("-a"),
                               QStringLiteral("standard::content-type,standard::icon"), plan},
                              DesktopEnvironment());
    EXPECT_TRUE(info.output.contains(QStringLiteral("standard::content-type: ") + kDrawingType))
        << info.output;
    EXPECT_TRUE(
        info.output.contains(QStringLiteral("standard::icon: application-x-kestrad-drawing")))
        << info.output;

    // Once: a later start leaves the entry, even one the user edited, as it is.
    ASSERT_TRUE(WriteFile(UserEntry(), entry + QStringLiteral("X-Edited-By-Hand=true\n")));
    // The added line is the proof: had the second call written the entry again, the file would no
    // longer end with it.
    EXPECT_EQ(DesktopRegistration::Register(m_places), Result::kAlreadyRegistered);
    EXPECT_TRUE(ReadFile(UserEntry()).endsWith(QStringLiteral("X-Edited-By-Hand=true\n")));
}

TEST_F(DesktopRegistrationTest, NeverOverwritesTheUsersOwnDefault) {
    ASSERT_TRUE(
        WriteFile(MimeApps(), QStringLiteral("[Default Applications]\n"
                                             "application/x-kestrad-drawing=other.desktop;\n"
                                             "\n"
                                             "[Added Associations]\n"
                                             "text/plain=editor.desktop;\n")));
    // The user's choice needs an entry that exists, or the tools could pass over it. Its Exec line
    // names the ordinary command true, so it can be resolved.
    ASSERT_TRUE(
        WriteFile(m_places.dataHome + QStringLiteral("/applications/other.desktop"),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=Other\n"
                                 "Exec=true %f\nMimeType=application/x-kestrad-drawing;\n")));
    // The result is still kRegistered: the entry is installed, and only the default already taken
    // is left alone.
    ASSERT_EQ(DesktopRegistration::Register(m_places), Result::kRegistered);

    EXPECT_EQ(DefaultFor(kDrawingType), QStringLiteral("other.desktop"));
    EXPECT_EQ(DefaultFor(kTemplateType), kEntryName) << "a type the user chose nothing for";
    const QString list = ReadFile(MimeApps());
    // What follows the defaults must be unchanged, down to the blank line, so new defaults have to
    // go in before it.
    EXPECT_TRUE(
        list.endsWith(QStringLiteral("\n\n[Added Associations]\ntext/plain=editor.desktop;\n")))
        << list;
    // Counting with the equals sign finds assignments only. A second line for the type would make
    // the list ambiguous even if the user's line were still there.
    EXPECT_EQ(list.count(QStringLiteral("application/x-kestrad-drawing=")), 1) << list;
}

TEST_F(DesktopRegistrationTest, DefaultsAreAddedWithoutDisturbingTheRestOfTheList) {
    const QStringList types = {QStringLiteral("a/x"), QStringLiteral("a/y")};
    // In the third case a/x is taken despite the spaces around its equals sign. The line for a/y
    // under Removed Associations is no default, so a/y is added, directly after a/x and before the
    // blank line. In the last case both types are taken, and the text stays the same, even without
    // a final line break.
    const struct {
        const char* before;  // null: no file
        const char* after;
    } cases[] = {
        {nullptr, "[Default Applications]\na/x=k.desktop;\na/y=k.desktop;\n"},
        {"[Added Associations]\ntext/plain=ed.desktop;\n",
         "[Added Associations]\ntext/plain=ed.desktop;\n\n"
         "[Default Applications]\na/x=k.desktop;\na/y=k.desktop;\n"},
        {"# mine\n[Default Applications]\na/x = mine.desktop\n\n[Removed "
         "Associations]\na/y=k.desktop;\n",
         "# mine\n[Default Applications]\na/x = mine.desktop\na/y=k.desktop;\n\n"
         "[Removed Associations]\na/y=k.desktop;\n"},
        {"[Default Applications]\na/y=mine.desktop;\na/x=mine.desktop;",
         "[Default Applications]\na/y=mine.desktop;\na/x=mine.desktop;"},
    };
    for (const auto& c : cases) {
        // Removes the list of the case before, so the null case really starts without a file.
        QFile::remove(MimeApps());
        if (c.before != nullptr) {
            ASSERT_TRUE(WriteFile(MimeApps(), QString::fromUtf8(c.before)));
        }
        // Success is also expected when there is nothing to add, as in the last case.
        EXPECT_TRUE(DesktopRegistration::AddMissingDefaults(MimeApps(), QStringLiteral("k.desktop"),
                                                            types));
        EXPECT_EQ(ReadFile(MimeApps()), QString::fromUtf8(c.after))
            << (c.before ? c.before : "(none)");
    }
}

TEST_F(DesktopRegistrationTest, AnEntryAlreadyThereStaysUnlessItsProgramIsGone) {
    // Installed, or from a package: the system's entry is the program's, and nothing is written.
    const QString system =
        m_places.dataDirs.first() + QStringLiteral("/applications/") + kEntryName;
    // The entry has nothing but its header and no TryExec line, and being there is enough for it
    // to count.
    ASSERT_TRUE(WriteFile(system, QStringLiteral("[Desktop Entry]\n")));
    EXPECT_EQ(DesktopRegistration::Register(m_places), Result::kAlreadyRegistered);
    // The whole data folder must be missing, so neither an entry nor icons or MIME types were
    // written.
    EXPECT_FALSE(QFileInfo::exists(m_places.dataHome));
    EXPECT_FALSE(QFileInfo::exists(MimeApps()));
    // The system entry has to go first, otherwise it would also settle the second half, which is
    // about the user's own entry.
    QFile::remove(system);

    // A build tree that was moved away leaves an entry that starts nothing: it is replaced.
    ASSERT_TRUE(WriteFile(UserEntry(), QStringLiteral("[Desktop Entry]\nTryExec=/gone/bin/Kestrad\n"
                                                      "Exec=/gone/bin/Kestrad %f\n")));
    // The entry exists, yet its TryExec names a program that does not, so the result is
    // kRegistered and not kAlreadyRegistered.
    EXPECT_EQ(DesktopRegistration::Register(m_places), Result::kRegistered);
    EXPECT_TRUE(ReadFile(UserEntry()).contains(QStringLiteral("\nTryExec=") + m_places.program));
}

// Two layers of escaping meet here. Inside quotes, a double quote, backtick, dollar sign or
// backslash takes a backslash, and the entry's string format then doubles each backslash. So $
// becomes two backslashes and $, and one backslash becomes four. A percent sign is doubled because
// a single one starts a field code such as %f.
TEST(DesktopRegistrationExec, ProgramIsQuotedAndEscapedAsTheEntryFormatAsks) {
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("/opt/k/Kestrad"), QStringLiteral("\"/opt/k/Kestrad\"")},
        {QStringLiteral("/my plans/Kestrad"), QStringLiteral("\"/my plans/Kestrad\"")},
        {QStringLiteral("/a\"b/$x`y"), QStringLiteral("\"/a\\\\\"b/\\\\$x\\\\`y\"")},
        {QStringLiteral("/back\\slash/100%/K"), QStringLiteral("\"/back\\\\\\\\slash/100%%/K\"")},
    };
    for (const auto& [program, exec] : cases) {
        EXPECT_EQ(DesktopRegistration::MakeExecProgram(program), exec) << program;
    }
}

class DesktopRegistrationStartTest : public apptest::ProgramTest {};

TEST_F(DesktopRegistrationStartTest, StartUpNamesTheWindowsAndRegistersOnlyTheBuildTreesProgram) {
    const QString userEntry =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/applications/") + kEntryName;
    // An entry left by an earlier run would make the check at the end fail for the wrong reason.
    QFile::remove(userEntry);
    std::vector<Result> results;
    apptest::RunProgram([&](CQK2App&) {
        // The results are collected during the run and compared after it, so the order of the
        // three calls matters.
        results.push_back(DesktopRegistration::RunAtStartup({QStringLiteral("Kestrad")}));
        results.push_back(DesktopRegistration::RunAtStartup(
            {QStringLiteral("Kestrad"), QStringLiteral("--no-register")}));
        platform::Registry::Instance(platform::RegistryScope::User)
            .CreateKey(CQK2App::GetSectionKeyPath(QStringLiteral("Options")))
            .SetDWord(QLatin1String(DesktopRegistration::kOptionName), 0);
        // Same arguments as the first call, but the option is now 0 and the answer changes from
        // kNotInBuildTree to kSwitchedOff. The switches are thus looked at before the program's
        // place.
        results.push_back(DesktopRegistration::RunAtStartup({QStringLiteral("Kestrad")}));
    });
    // This test program is not the build tree's Kestrad: it registers nothing.
    const std::vector<Result> expected = {Result::kNotInBuildTree, Result::kSwitchedOff,
                                          Result::kSwitchedOff};
    EXPECT_EQ(results, expected);
    EXPECT_FALSE(QFileInfo::exists(userEntry));
    // The name and the icon must be set although all three calls turned registration down.
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(KESTRAD_APP_ID));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

// The whole road: the build tree's Kestrad registers itself at its first start; then, while a
// Kestrad runs, `gio open` of a drawing starts the program through the entry, which hands the
// drawing over to the running one.
TEST_F(DesktopRegistrationTest, FirstStartRegistersAndGioOpenHandsTheDrawingToTheRunningProgram) {
    QProcessEnvironment environment = DesktopEnvironment();
    // Lets the program start without a display; it is inherited by the Kestrad that gio starts
    // later.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString runtime = m_folder.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // The runtime folder must belong to its user alone, as the base directory standard asks.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    {
        // The block limits the life of this first program: it must have ended before the test
        // takes the part of the running one, and QProcess kills a child still running when it is
        // destroyed.
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(KESTRAD_EXE), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        QElapsedTimer waited;
        waited.start();
        // waitForFinished serves as a pause of 50 ms and as a check at once: it returns false
        // while the program runs and true if it ended early. The wait for the entry is limited to
        // a minute.
        while (!QFileInfo::exists(UserEntry()) && waited.elapsed() < 60000) {
            ASSERT_FALSE(program.waitForFinished(50)) << "Kestrad ended on its own";
        }
        // Asks the program to end in an orderly way and gives it up to 30 seconds.
        program.terminate();
        EXPECT_TRUE(program.waitForFinished(30000));
    }
    // The loop above also ends when its time is up, so the entry's existence has to be checked
    // again.
    ASSERT_TRUE(QFileInfo::exists(UserEntry()));
    // The canonical path is expected, so a build folder reached through a symbolic link appears
    // with its real location.
    EXPECT_TRUE(ReadFile(UserEntry())
                    .contains(QStringLiteral("\nTryExec=") +
                              QFileInfo(QStringLiteral(KESTRAD_EXE)).canonicalFilePath()));
    EXPECT_EQ(DefaultFor(kDrawingType), kEntryName);

    // This process plays the running program.
    const QString ourRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The first program had a runtime folder to itself. The one gio starts must share this
    // process's folder, so that it can find the instance claimed here.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), ourRuntime);
    platform::SingleInstance running(QLatin1String(CQK2App::kInstanceName));
    // The claim must succeed before gio starts; otherwise the new program would find nobody to
    // hand the drawing to.
    ASSERT_EQ(running.Claim(), platform::SingleInstance::ClaimResult::Primary);
    std::vector<std::pair<quint32, QString>> requests;
    QEventLoop loop;
    // Each request is recorded, but only one to open a path ends the wait, so other requests may
    // come first.
    running.SetHandler([&](quint32 code, const QString& path) {
        requests.emplace_back(code, path);
        if (code == platform::SingleInstance::kCodeOpenPath) {
            loop.quit();
        }
        return 1u;
    });
    const QString plan = m_folder.filePath(QStringLiteral("plan.vmcd"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(KESTRAD_SOURCE_DIR "/tests/fuzz/file_corpus/lines.vmcd"), plan));
    QProcess gio;
    gio.setProcessEnvironment(environment);
    gio.setProcessChannelMode(QProcess::ForwardedChannels);
    gio.start(QStringLiteral("gio"), {QStringLiteral("open"), plan});
    // Ends the wait after a minute even if no request arrives; the list is then empty and the
    // assertion below reports it.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    gio.waitForFinished(10000);
    ASSERT_FALSE(requests.empty()) << "no Kestrad asked the running one";
    // The last request is compared because the open request is the one that stops the loop. Its
    // path must be the one given to gio, unchanged on its way through the entry's %f.
    EXPECT_EQ(requests.back(),
              std::make_pair(quint32{platform::SingleInstance::kCodeOpenPath}, plan));
}
