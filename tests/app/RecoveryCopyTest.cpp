// Recovery copies: what the program keeps of a modified drawing when it ends
// without the user's word, and what a normal close takes away.

#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ProfileFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString RecoverySection() {
    return QStringLiteral("Software\\Talwick\\Talwick CAD Meridel\\4.0\\DocumentRecovery");
}

// The entries left in the settings: name -> (original, copy).
QMap<QString, QPair<QString, QString>> RecoveryEntries() {
    QMap<QString, QPair<QString, QString>> entries;
    platform::RegistryKey section =
        platform::Registry::Instance(platform::RegistryScope::User).OpenKey(RecoverySection());
    for (const QString& name : section.SubKeyNames()) {
        const platform::RegistryKey entry = section.OpenSubKey(name);
        entries.insert(name, {entry.String(QStringLiteral("OriginalFilePath")),
                              entry.String(QStringLiteral("RecoveryFilePath"))});
    }
    return entries;
}

// The number of features of a native file, -1 when it does not open.
int FeatureCountOf(const QString& path) {
    CQK2Doc doc;
    if (!doc.OnOpenDocument(path)) {
        return -1;
    }
    return doc.GetDraw2dDocument()->GetFeatureCount();
}

class RecoveryCopy : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        m_folder = testsupport::MakeScratchDir(QStringLiteral("recovery"));
        QDir(CQK2App::GetUserDataFolder()).removeRecursively();
    }
    void TearDown() override {
        QDir(CQK2App::GetUserDataFolder()).removeRecursively();
        ProfileFixture::TearDown();
    }

    // A saved drawing with one line.
    QString MakeDrawing(const QString& name) {
        const QString path = m_folder + QLatin1Char('/') + name;
        CQK2Doc doc;
        EXPECT_TRUE(doc.OnNewDocument());
        apptest::AddLine(doc, 0);
        EXPECT_TRUE(doc.DoSave(path, true));
        return path;
    }

    QString m_folder;
};

TEST_F(RecoveryCopy, ASignalLeavesACopyThatLoadsAndTheOriginalUnchanged) {
    platform::MessageBoxRecorder boxes;
    const QString path = MakeDrawing(QStringLiteral("plan.vmcd"));
    const QByteArray original = ReadBytes(path);
    ASSERT_FALSE(original.isEmpty());
    ASSERT_EQ(FeatureCountOf(path), 1);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(QUIT_PEER), {path});
        ASSERT_TRUE(program.waitForStarted(20000));
        QByteArray said;
        while (!said.contains('\n') && program.waitForReadyRead(60000)) {
            said += program.readAllStandardOutput();
        }
        ASSERT_EQ(said.trimmed(), QByteArray("ready"));
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "it ended as asked, not killed";
        EXPECT_EQ(program.exitCode(), 0);

        // The program wrote its settings: read them anew.
        platform::Registry::SetStorePath(platform::RegistryScope::User, QString());
        EXPECT_EQ(ReadBytes(path), original) << "the original is untouched";
        const auto entries = RecoveryEntries();
        ASSERT_EQ(entries.size(), 1);
        const QString copy = entries.first().second;
        EXPECT_EQ(entries.first().first, path);
        EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("~plan.vmcr"));
        EXPECT_EQ(QFileInfo(copy).absolutePath() + QLatin1Char('/'),
                  QDir(CQK2App::GetUserDataFolder()).absolutePath() + QLatin1Char('/'));
        EXPECT_EQ(FeatureCountOf(copy), 2) << "the copy holds the change";

        User().DeleteTree(RecoverySection());
        QFile::remove(copy);
    }
}

TEST_F(RecoveryCopy, ANormalCloseTakesTheCopyAwayAnUnattendedEndKeepsIt) {
    platform::MessageBoxRecorder boxes(platform::kIdNo);
    CQK2Doc kept;
    ASSERT_TRUE(kept.OnNewDocument());
    kept.SetTitle(QStringLiteral("Drawing1"));
    // Nothing changed: nothing to keep.
    EXPECT_TRUE(kept.PreserveForRecovery());
    EXPECT_TRUE(RecoveryEntries().isEmpty());

    apptest::AddLine(kept, 0);
    ASSERT_TRUE(kept.PreserveForRecovery());
    const QString keptCopy = kept.GetRecoveryFilePath();
    EXPECT_EQ(QFileInfo(keptCopy).fileName(), QStringLiteral("~Drawing1.vmcr"));
    kept.OnCloseDocument();
    ASSERT_TRUE(QFileInfo::exists(keptCopy));
    ASSERT_EQ(RecoveryEntries().size(), 1);
    EXPECT_EQ(RecoveryEntries().first(), qMakePair(QStringLiteral("Drawing1"), keptCopy));
    EXPECT_EQ(FeatureCountOf(keptCopy), 1);

    // A drawing of the same title does not take over a copy that waits for
    // the next start; once the user has answered, its own copy goes.
    CQK2Doc answered;
    ASSERT_TRUE(answered.OnNewDocument());
    answered.SetTitle(QStringLiteral("Drawing1"));
    apptest::AddLine(answered, 0);
    ASSERT_TRUE(answered.PreserveForRecovery());
    const QString answeredCopy = answered.GetRecoveryFilePath();
    EXPECT_EQ(QFileInfo(answeredCopy).fileName(), QStringLiteral("~Drawing1 (1).vmcr"));
    EXPECT_EQ(RecoveryEntries().size(), 2);
    EXPECT_TRUE(answered.SaveModified()) << "No: close without saving";
    answered.OnCloseDocument();
    EXPECT_FALSE(QFileInfo::exists(answeredCopy));
    EXPECT_EQ(RecoveryEntries().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(keptCopy));

    // A save ends the need for a copy.
    const QString path = m_folder + QStringLiteral("/saved.vmcd");
    CQK2Doc saved;
    ASSERT_TRUE(saved.OnNewDocument());
    ASSERT_TRUE(saved.DoSave(path, true));
    apptest::AddLine(saved, 0);
    ASSERT_TRUE(saved.PreserveForRecovery());
    const QString savedCopy = saved.GetRecoveryFilePath();
    EXPECT_EQ(QFileInfo(savedCopy).fileName(), QStringLiteral("~saved.vmcr"));
    EXPECT_EQ(RecoveryEntries().size(), 2);
    ASSERT_TRUE(saved.DoFileSave());
    EXPECT_EQ(RecoveryEntries().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(savedCopy));
}

}  // namespace
