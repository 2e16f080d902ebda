// The desktop's files of the build tree (share/): they pass the desktop's own validators, and the
// desktop that reads them tells the native files apart and shows their icon.
#include "platform/CompoundFile.h"

#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using testsupport::RunTool;

// Paths and the application id come from build definitions, so the checks read the files of the
// configured tree and follow a changed id without edits here.
const QString kShareDir = QStringLiteral(KESTRAD_SHARE_DIR);
const QString kAppId = QStringLiteral(KESTRAD_APP_ID);
// A drawing as the program saves it (10 KB, its directory at the end).
const QString kSavedDrawing =
    QStringLiteral(KESTRAD_SOURCE_DIR "/tests/fuzz/file_corpus/lines.vmcd");

QString ShareFile(const QString& relative) {
    return kShareDir + QLatin1Char('/') + relative;
}

QString EntryFile() {
    return ShareFile(QStringLiteral("applications/") + kAppId + QStringLiteral(".desktop"));
}

QString MimeFile() {
    return ShareFile(QStringLiteral("mime/packages/") + kAppId + QStringLiteral(".xml"));
}

// A file that cannot be opened gives an empty string and no error. Callers notice it later, when a
// pattern they need is not found or a count is wrong.
QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A failed assertion ends this helper but not the test that called it, though the test is still
// marked as failed. The bytes are on disk on return, because the QFile closes as it goes out of
// scope.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write(bytes);
}

// A desktop whose MIME database holds the system's types and ours, in dataHome; environment is
// what the desktop's tools run with to see it.
void InstallMimeTypes(const QString& dataHome, QProcessEnvironment* environment) {
    const QString packages = dataHome + QStringLiteral("/mime/packages");
    ASSERT_TRUE(QDir().mkpath(packages));
    // QFile::copy does not overwrite, so a file left from an earlier call must go first or the
    // copy would fail.
    QFile::remove(packages + QStringLiteral("/kestrad.xml"));
    ASSERT_TRUE(QFile::copy(MimeFile(), packages + QStringLiteral("/kestrad.xml")));
    const auto update =
        RunTool(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});
    ASSERT_EQ(update.exitCode, 0) << update.output;
    // The tool's exit code is not relied on alone. Searching for "rror" finds both "Error" and
    // "error" in its messages.
    EXPECT_FALSE(update.output.contains(QLatin1String("rror"))) << update.output;
    *environment = QProcessEnvironment::systemEnvironment();
    // The prepared folder stands in for the user's data directory and /usr/share is the one system
    // directory, so types installed elsewhere on the machine cannot change the result.
    environment->insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment->insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/share"));
}

// What a file manager learns of a file: the attributes asked, as gio tells them.
testsupport::ToolResult GioInfo(const QString& path, const QString& attributes,
                                const QProcessEnvironment& environment) {
    return RunTool(QStringLiteral("gio"),
                   {QStringLiteral("info"), QStringLiteral("-a"), attributes, path}, environment);
}

}  // namespace

TEST(DesktopFiles, EntryValidates) {
    const auto result = RunTool(QStringLiteral("desktop-file-validate"), {EntryFile()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.trimmed(), QString()) << "no hint either";
}

TEST(DesktopFiles, MimeTypesValidateAgainstTheSystemDatabaseSchema) {
    // The system's own database carries the schema of the format at its head.
    const QString system = ReadAll(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"));
    // The capture is what stands between the "[" of the DOCTYPE and the first line starting with
    // "]>". The dot has to match line feeds because the declarations span many lines, and the lazy
    // quantifier stops the match at the first closing mark.
    const QRegularExpressionMatch schema =
        QRegularExpression(QStringLiteral("<!DOCTYPE mime-info \\[(.*?)\\n\\]>"),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(system);
    ASSERT_TRUE(schema.hasMatch()) << "shared-mime-info's database without its schema";
    QTemporaryDir folder;
    const QString dtd = folder.filePath(QStringLiteral("mime-info.dtd"));
    // The captured declarations, without the DOCTYPE around them, form a DTD of their own, which
    // xmllint can take as a separate file.
    WriteBytes(dtd, schema.captured(1).toUtf8());

    const auto result =
        RunTool(QStringLiteral("xmllint"),
                {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"), dtd, MimeFile()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(DesktopFiles, AppStreamDataValidates) {
    // With --no-net the validator leaves web addresses in the data unchecked, so the result does
    // not depend on a connection.
    const auto result = RunTool(
        QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--no-net"),
         ShareFile(QStringLiteral("metainfo/") + kAppId + QStringLiteral(".metainfo.xml"))});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Warnings are looked for in the output too, so one of them fails the test even when the exit
    // code is zero.
    EXPECT_FALSE(result.output.contains(QLatin1String("W: "))) << result.output;
}

TEST(DesktopFiles, EntryOpensEveryTypeTheMimeFileDefines) {
    const QRegularExpression typeAttribute(QStringLiteral("<mime-type type=\"([^\"]+)\""));
    QSet<QString> defined;
    for (const auto& match : typeAttribute.globalMatch(ReadAll(MimeFile()))) {
        defined.insert(match.captured(1));
    }
    // The line feed in front ties the key to the start of a line, so a longer key that merely ends
    // in "MimeType=" does not match. The value is a list ended by semicolons, and skipping empty
    // parts drops the piece after the last one.
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("\\nMimeType=([^\\n]*)")).match(ReadAll(EntryFile()));
    ASSERT_TRUE(line.hasMatch());
    const QStringList listed = line.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Comparing sets ignores order and catches both a type the entry lacks and one it lists
    // without a definition.
    EXPECT_EQ(QSet<QString>(listed.cbegin(), listed.cend()), defined);
    // The count guards against the two files agreeing on too few types, for instance when the same
    // type was dropped from both.
    EXPECT_EQ(defined.size(), 8) << "vmcd, vmct, vmcb, vmcr and the older qkc, qk2, qkt, qkb";
}

TEST(DesktopFiles, DesktopTellsEachNativeKindByItsExtensionAndShowsTheDrawingIcon) {
    QTemporaryDir folder;
    const QString dataHome = folder.filePath(QStringLiteral("data"));
    QProcessEnvironment environment;
    InstallMimeTypes(dataHome, &environment);

    // Each name gets a copy of the same drawing, so the content cannot tell the kinds apart and
    // the extension must decide. The upper-case name checks that letter case does not matter.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("plan.vmcd"), QStringLiteral("application/x-kestrad-drawing")},
        {QStringLiteral("PLAN.VMCD"), QStringLiteral("application/x-kestrad-drawing")},
        {QStringLiteral("a4.vmct"), QStringLiteral("application/x-kestrad-template")},
        {QStringLiteral("plan.vmcb"), QStringLiteral("application/x-kestrad-backup")},
        {QStringLiteral("~plan.vmcr"), QStringLiteral("application/x-kestrad-recovery")},
        {QStringLiteral("old.qkc"), QStringLiteral("application/x-kestrad-legacy-drawing")},
        {QStringLiteral("old.qkt"), QStringLiteral("application/x-kestrad-legacy-template")},
        {QStringLiteral("old.qkb"), QStringLiteral("application/x-kestrad-legacy-backup")},
        {QStringLiteral("old.qk2"), QStringLiteral("application/x-kestrad-legacy-flat-drawing")},
    };
    for (const auto& [name, type] : cases) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(QFile::copy(kSavedDrawing, path));
        const auto info =
            GioInfo(path, QStringLiteral("standard::content-type,standard::icon"), environment);
        ASSERT_EQ(info.exitCode, 0) << info.output;
        EXPECT_TRUE(info.output.contains(QStringLiteral("standard::content-type: ") + type))
            << name << "\n"
            << info.output;
        // The drawing icon is expected for templates, backups and recovery files as well. It must
        // be the first name listed, and the comma shows that fallback names follow.
        EXPECT_TRUE(
            info.output.contains(QStringLiteral("standard::icon: application-x-kestrad-drawing, ")))
            << name << "\n"
            << info.output;
    }
}

// A file manager sniffs the first few kilobytes of a file without extension; the directory of a
// small drawing is within them.
TEST(DesktopFiles, ContentTellsASmallDrawingWithoutExtensionFromOtherCompoundFiles) {
    QTemporaryDir folder;
    const QString dataHome = folder.filePath(QStringLiteral("data"));
    QProcessEnvironment environment;
    InstallMimeTypes(dataHome, &environment);

    // Each string serves as both the stream's name and the file's name. Neither has an extension,
    // so no name pattern can give the type away.
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("QK2Document"), true},
        {QStringLiteral("WordDocument"), false},
    };
    for (const auto& [stream, isDrawing] : cases) {
        const QString path = folder.filePath(stream);
        {
            QString error;
            auto file = platform::CompoundFile::Create(path, &error);
            ASSERT_TRUE(file) << error;
            // The stream's bytes are the same in both files and carry no mark, which leaves the
            // stream name in the directory as the thing to recognise. The block around these lines
            // closes the file before gio reads it.
            ASSERT_TRUE(file->WriteStream(stream, QByteArray(300, 'x')));
            ASSERT_TRUE(file->Commit(&error)) << error;
        }
        const auto info = GioInfo(path, QStringLiteral("standard::content-type"), environment);
        ASSERT_EQ(info.exitCode, 0) << info.output;
        // The line feed at the end of the pattern requires the whole type name to match, not just
        // its beginning. For the other compound file the same search must fail.
        EXPECT_EQ(info.output.contains(
                      QStringLiteral("standard::content-type: application/x-kestrad-drawing\n")),
                  isDrawing)
            << stream << "\n"
            << info.output;
    }
}
