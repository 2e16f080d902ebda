// Recovery copies: what the program keeps of a modified drawing when it ends
// without the user's word, and what a normal close takes away.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/SystemEnvironment.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/CommandRouter.h"
#include "platform/LanguageLibrary.h"
#include "platform/LoadResString.h"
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

// A file that cannot be opened gives an empty array, the same as an empty file, so comparing two
// reads proves something only once one of them is known to hold data.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertion leaves this helper alone, not the calling test, which runs on without the file
// although it is already marked as failed.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Spelled out here rather than taken from CQK2Doc::GetRecoverySectionPath, so a change of the
// program's path shows up as missing entries in RecoveryEntries.
QString RecoverySection() {
    return QStringLiteral("Software\\Talwick\\Talwick CAD Meridel\\4.0\\DocumentRecovery");
}

// Starts the running-program peer with the arguments and waits for its
// first line: "ready" once its drawing is changed.
QByteArray StartPeer(QProcess& program, const QStringList& arguments) {
    // The peer's error output goes straight to the test's own, which leaves standard output to the
    // answer read below.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUIT_PEER), arguments);
    if (!program.waitForStarted(20000)) {
        return QByteArray("not started");
    }
    QByteArray said;
    // The line may arrive in pieces, so reading goes on until the line break is there.
    // waitForReadyRead returns false when the peer ends or stays silent for a minute; what came
    // until then is returned, and the caller's comparison with "ready" shows it.
    while (!said.contains('\n') && program.waitForReadyRead(60000)) {
        said += program.readAllStandardOutput();
    }
    return said.trimmed();
}

// The entries left in the settings: name -> (original, copy).
QMap<QString, QPair<QString, QString>> RecoveryEntries() {
    // The map sorts by entry name, so first() and values() follow the names as strings, whatever
    // order the settings list them in.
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
    // A fresh document reads the file from disk, so the count proves that the file loads, not just
    // that it exists.
    CQK2Doc doc;
    if (!doc.OnOpenDocument(path)) {
        return -1;
    }
    return doc.GetDraw2dDocument()->GetFeatureCount();
}

// The drawings and copies of the recovery folder, by name.
QStringList RecoveryFolderFiles() {
    // Sorted by name, a space comes before a dot: "~Same (1).vmcr" precedes "~Same.vmcr".
    return QDir(CQK2App::GetUserDataFolder())
        .entryList({QStringLiteral("*.vmcd"), QStringLiteral("*.vmcr")}, QDir::Files, QDir::Name);
}

// A separate running program (see RecoveryPeer.cpp): started, its lines up to
// "ready" read, then killed as a crash would end it.
class Peer {
public:
    // The checks are EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow. After a failed start the test therefore goes on, with lines left
    // empty.
    explicit Peer(const QStringList& arguments) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(RECOVERY_PEER), arguments);
        EXPECT_TRUE(m_process.waitForStarted(20000));
        QByteArray said;
        // The line break is part of the match, so the loop does not stop on a chunk that ends in
        // the middle of a line.
        while (!said.contains("ready\n") && m_process.waitForReadyRead(60000)) {
            said += m_process.readAllStandardOutput();
        }
        for (const QByteArray& line : said.split('\n')) {
            if (!line.isEmpty() && line != "ready") {
                lines.append(QString::fromUtf8(line));
            }
        }
        EXPECT_TRUE(said.contains("ready\n")) << said.constData();
    }
    ~Peer() { Kill(); }

    // May be called twice: once a test has killed the peer, the state is NotRunning and the
    // destructor has nothing left to do. SIGKILL cannot be caught, so the program gets no chance
    // to write or remove a file on its way out.
    void Kill() {
        if (m_process.state() == QProcess::NotRunning) {
            return;
        }
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(60000);
        // CrashExit means that the signal ended the peer, not a return from main just before it.
        EXPECT_EQ(m_process.exitStatus(), QProcess::CrashExit);
        // What it wrote is read anew.
        platform::Registry::SetStorePath(platform::RegistryScope::User, QString());
    }

    // What the peer printed before "ready", in order, without line breaks and blank lines.
    QStringList lines;

private:
    QProcess m_process;
};

// Starts and ends each test without a recovery folder. A leftover copy would change the expected
// names: with "~plan.vmcr" still there, the next copy could not have that name.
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
        // The checks are EXPECT since a function that returns a value cannot use ASSERT; the path
        // comes back even after a failed save.
        const QString path = m_folder + QLatin1Char('/') + name;
        CQK2Doc doc;
        EXPECT_TRUE(doc.OnNewDocument());
        apptest::AddLine(doc, 0);
        EXPECT_TRUE(doc.DoSave(path, true));
        return path;
    }

    // A drawing with one line and its copy (written by the auto-save) left
    // as a crash leaves them.
    void LeaveCopyOf(const QString& path, const QString& title = QString()) {
        // No close follows: the document just goes out of scope, which leaves its copy and entry
        // behind.
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        // SetPathName needs no file at the path, so tests can name folders that were never
        // created. The title counts only when the path is empty.
        if (!path.isEmpty()) {
            doc.SetPathName(path, false);
        } else {
            doc.SetTitle(title);
        }
        apptest::AddLine(doc, 0);
        ASSERT_TRUE(doc.AutoSaveRecoveryFile());
        // A copy can exist without an entry, as with a broken store; the name shows that the
        // settings took it.
        ASSERT_FALSE(doc.GetRecoveryEntryName().isEmpty());
    }

    QString m_folder;
};

// The peer adds a line to a saved drawing and then gets a signal. It must end through its own exit
// with code 0, leave the drawing byte for byte as it was and put the change into a copy.
TEST_F(RecoveryCopy, ASignalLeavesACopyThatLoadsAndTheOriginalUnchanged) {
    platform::MessageBoxRecorder boxes;
    const QString path = MakeDrawing(QStringLiteral("plan.vmcd"));
    const QByteArray original = ReadBytes(path);
    // Guards the later comparison: two failed reads would both be empty and count as equal.
    ASSERT_FALSE(original.isEmpty());
    ASSERT_EQ(FeatureCountOf(path), 1);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        QProcess program;
        ASSERT_EQ(StartPeer(program, {path}), QByteArray("ready"));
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
        // One saved line and the one the peer added: 1 + 1 = 2.
        EXPECT_EQ(FeatureCountOf(copy), 2) << "the copy holds the change";

        // The next signal needs a clean start: a leftover entry would make two, and a leftover
        // file would hold the name "~plan.vmcr".
        User().DeleteTree(RecoverySection());
        QFile::remove(copy);
    }
}

// Twenty features on the clipboard: a close with the user there asks whether
// they stay; nobody is there to answer a signal's end, which keeps them.
TEST_F(RecoveryCopy, ASignalEndsAtOnceWithALargeCopyOnTheClipboard) {
    const QString path = MakeDrawing(QStringLiteral("site.vmcd"));
    QProcess program;
    ASSERT_EQ(StartPeer(program, {path, QStringLiteral("--clipboard=20")}), QByteArray("ready"));
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    // A question would hold it for ever; a loaded machine may take some seconds.
    const bool ended = program.waitForFinished(15000);
    // The peer is ended by force before the assertion leaves the test, since a program waiting for
    // an answer would not end by itself.
    if (!ended) {
        program.kill();
        program.waitForFinished(10000);
    }
    ASSERT_TRUE(ended) << "the end waited for an answer";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    platform::Registry::SetStorePath(platform::RegistryScope::User, QString());
    const auto entries = RecoveryEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().first, path);
    // One saved line, one the peer adds in any case and twenty for the clipboard: 1 + 1 + 20 = 22.
    EXPECT_EQ(FeatureCountOf(entries.first().second), 22) << "the copy holds every change";
}

// Three documents share one recovery section, so the counts build on each other: the entry of the
// first stays to the end, while those of the other two come and go beside it.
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
    // After PreserveForRecovery, with no answer from the user in between, the close keeps both
    // copy and entry.
    kept.OnCloseDocument();
    ASSERT_TRUE(QFileInfo::exists(keptCopy));
    ASSERT_EQ(RecoveryEntries().size(), 1);
    // A drawing without a path is entered under its title.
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
    // The plain name is held by the waiting copy, so a number goes in before the extension.
    EXPECT_EQ(QFileInfo(answeredCopy).fileName(), QStringLiteral("~Drawing1 (1).vmcr"));
    EXPECT_EQ(RecoveryEntries().size(), 2);
    // The answer undoes the effect of PreserveForRecovery. It has to come before OnCloseDocument,
    // which would otherwise keep the copy as it did for the first drawing.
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
    // The save itself removes copy and entry, without waiting for a close; the one entry that
    // remains belongs to the first drawing.
    ASSERT_TRUE(saved.DoFileSave());
    EXPECT_EQ(RecoveryEntries().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(savedCopy));
}

// Three program runs follow one another on the same settings: the first leaves copies, the second
// recovers them and the third declines them. Each is killed, so no orderly exit tidies up in
// between.
TEST_F(RecoveryCopy, AKilledProgramsDrawingsComeBackRecoveredOrGoAsTheUserAnswers) {
    const QString plan = MakeDrawing(QStringLiteral("Plan.vmcd"));
    const QByteArray original = ReadBytes(plan);
    {
        Peer drawing({QStringLiteral("draw"), QStringLiteral("3"), plan});
        EXPECT_EQ(drawing.lines, QStringList({QStringLiteral("copy Plan.vmcd|1|1"),
                                              QStringLiteral("copy Drawing1|1|1")}))
            << "both copied, both still modified";
        drawing.Kill();
    }
    EXPECT_EQ(ReadBytes(plan), original);
    const QString folder = QDir(CQK2App::GetUserDataFolder()).absolutePath() + u'/';
    EXPECT_EQ(RecoveryEntries().values(),
              (QList<QPair<QString, QString>>{
                  {plan, folder + QStringLiteral("~Plan.vmcr")},
                  {QStringLiteral("Drawing1"), folder + QStringLiteral("~Drawing1.vmcr")}}));

    QString error;
    const auto english = platform::LanguageLibrary::LoadFile(QStringLiteral(ENG_LIBRARY), &error);
    ASSERT_TRUE(english) << error;
    // The peer prints line breaks as spaces, so the expected text gets the same change.
    const QString question = english->String(10042).replace(u'\n', u' ');
    ASSERT_FALSE(question.isEmpty());
    {
        Peer recovering({QStringLiteral("yes")});
        // The Drawing1 without features is the empty drawing of the start. The recovered ones hold
        // what the auto-save had copied: 1 saved + 3 drawn = 4 lines for Plan, and 2 for the new
        // drawing.
        EXPECT_EQ(
            recovering.lines,
            QStringList({QStringLiteral("asked ") + question, QStringLiteral("doc Drawing1|0|0"),
                         QStringLiteral("doc Plan.vmcd (Recovered)|4|1"),
                         QStringLiteral("doc Drawing1.vmcd (Recovered)|2|1")}));
        // Killed before a save or a close, so the recovered drawings must still be on offer at the
        // next start.
        recovering.Kill();
    }
    // Until they are saved or closed, the entries name the renamed files.
    EXPECT_EQ(RecoveryEntries().values(),
              (QList<QPair<QString, QString>>{
                  {plan, folder + QStringLiteral("Plan.vmcd")},
                  {QStringLiteral("Drawing1"), folder + QStringLiteral("Drawing1.vmcd")}}));
    // Recovering a copy drops the leading "~" and turns .vmcr into .vmcd.
    EXPECT_EQ(RecoveryFolderFiles(),
              QStringList({QStringLiteral("Drawing1.vmcd"), QStringLiteral("Plan.vmcd")}));

    {
        // This peer dies at the end of the block, where its destructor also makes the settings be
        // read anew for the checks below.
        Peer declining({QStringLiteral("no")});
        EXPECT_EQ(declining.lines, QStringList({QStringLiteral("asked ") + question,
                                                QStringLiteral("doc Drawing1|0|0")}));
    }
    EXPECT_TRUE(RecoveryEntries().isEmpty());
    EXPECT_TRUE(RecoveryFolderFiles().isEmpty());
    EXPECT_EQ(ReadBytes(plan), original);
}

// The first program still runs while the second starts, so its entries must not pass for those of
// a crash: no question, no recovered drawing, and entries and files stay as they are.
TEST_F(RecoveryCopy, ASecondInstanceLeavesTheFirstOnesCopiesAlone) {
    Peer first({QStringLiteral("draw"), QStringLiteral("1")});
    EXPECT_EQ(first.lines, QStringList({QStringLiteral("copy Drawing1|1|1"),
                                        QStringLiteral("copy Drawing2|1|1")}));
    // Otherwise Kill does this; the first program lives on, so the fresh read has to be asked for
    // here.
    platform::Registry::SetStorePath(platform::RegistryScope::User, QString());
    const auto entries = RecoveryEntries();
    ASSERT_EQ(entries.size(), 2);
    {
        Peer second({QStringLiteral("yes")});
        // Nothing after "asked " means that no message box came up.
        EXPECT_EQ(second.lines,
                  QStringList({QStringLiteral("asked "), QStringLiteral("doc Drawing1|0|0")}));
    }
    EXPECT_EQ(RecoveryEntries(), entries);
    EXPECT_EQ(RecoveryFolderFiles(),
              QStringList({QStringLiteral("~Drawing1.vmcr"), QStringLiteral("~Drawing2.vmcr")}));
}

// Takes one drawing through repeated passes. Deleting the copy in between shows whether a pass
// writes: the file comes back or it does not.
TEST_F(RecoveryCopy, OnlyAChangeSinceThePreviousPassIsWritten) {
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetTitle(QStringLiteral("Drawing1"));
    EXPECT_TRUE(doc.AutoSaveRecoveryFile()) << "nothing to do";
    EXPECT_TRUE(RecoveryFolderFiles().isEmpty());
    EXPECT_TRUE(RecoveryEntries().isEmpty());

    apptest::AddLine(doc, 0);
    ASSERT_TRUE(doc.AutoSaveRecoveryFile());
    const QString copy = doc.GetRecoveryFilePath();
    EXPECT_EQ(FeatureCountOf(copy), 1);
    EXPECT_EQ(RecoveryEntries().size(), 1);
    EXPECT_TRUE(doc.IsModified()) << "a copy leaves the drawing as it was";
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("Drawing1"));

    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_TRUE(doc.AutoSaveRecoveryFile());
    EXPECT_FALSE(QFileInfo::exists(copy)) << "unchanged: not written again";
    apptest::AddLine(doc, 20);
    EXPECT_TRUE(doc.AutoSaveRecoveryFile());
    // The copy holds the whole drawing, both lines, not just the one added since the last pass.
    EXPECT_EQ(FeatureCountOf(copy), 2);
    ASSERT_TRUE(doc.GetDraw2dDocument()->Undo());
    EXPECT_TRUE(doc.AutoSaveRecoveryFile());
    EXPECT_EQ(FeatureCountOf(copy), 1) << "an undo is a change too";

    // A copy that cannot be written is tried again at the next pass, with no
    // further change needed.
    apptest::AddLine(doc, 40);
    ASSERT_TRUE(QFile::remove(copy));
    // A directory in the copy's place makes the write fail.
    ASSERT_TRUE(QDir().mkdir(copy));
    EXPECT_FALSE(doc.AutoSaveRecoveryFile());
    // The change mark must survive a failed pass; if it were cleared, the next pass would find
    // nothing to do and the change would stay uncopied.
    EXPECT_TRUE(doc.IsAutoSaveModified());
    ASSERT_TRUE(QDir().rmdir(copy));
    EXPECT_TRUE(doc.AutoSaveRecoveryFile());
    EXPECT_FALSE(doc.IsAutoSaveModified());
    // The undo left one line, and the one added since makes 2.
    EXPECT_EQ(FeatureCountOf(copy), 2);

    // A recovered drawing is never copied.
    doc.MarkRecovered(QStringLiteral("Drawing1"), copy, doc.GetRecoveryEntryName());
    apptest::AddLine(doc, 60);
    // False sets this refusal apart from a pass with nothing to do, which gives true. The file
    // keeps 2 features although the drawing now has 3.
    EXPECT_FALSE(doc.AutoSaveRecoveryFile());
    EXPECT_EQ(FeatureCountOf(copy), 2);
}

// A pass succeeds once the file is written, even if the settings refuse the entry; the empty entry
// name tells the two cases apart.
TEST_F(RecoveryCopy, ASettingsStoreThatRefusesTheEntryLeavesTheCopyWithoutOne) {
    BreakStore();
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    apptest::AddLine(doc, 0);
    EXPECT_TRUE(doc.AutoSaveRecoveryFile());
    const QString copy = doc.GetRecoveryFilePath();
    EXPECT_EQ(FeatureCountOf(copy), 1);
    EXPECT_TRUE(doc.GetRecoveryEntryName().isEmpty());
    doc.OnCloseDocument();
    EXPECT_FALSE(QFileInfo::exists(copy)) << "the close removes it all the same";
}

// Sets up six entries: 1 to 4 have copies to reopen, 5 and 6 must be dropped. Titles and entries
// are noted while the program runs, because its exit removes them.
TEST_F(RecoveryCopy, TheStartReopensCopiesUnderTheirOriginalNames) {
    // A crashed run left these: two drawings named Plan in two folders, an
    // imported file and a drawing that was never saved.
    const QString folder = CQK2App::GetUserDataFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // An unrelated file holds the name a recovered Plan would take, and it must survive.
    WriteBytes(folder + QStringLiteral("Plan.vmcd"), "taken");
    LeaveCopyOf(m_folder + QStringLiteral("/a/Plan.vmcd"));
    LeaveCopyOf(m_folder + QStringLiteral("/b/Plan.vmcd"));
    LeaveCopyOf(m_folder + QStringLiteral("/Site.dxf"));
    LeaveCopyOf(QString(), QStringLiteral("Drawing3"));
    auto entries = RecoveryEntries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries.value(QStringLiteral("3")).first, QStringLiteral("Site"))
        << "an imported file is named without folder and extension";
    // Both drawings are called Plan and their copies share one folder, so the second gets a
    // number.
    EXPECT_EQ(QFileInfo(entries.value(QStringLiteral("2")).second).fileName(),
              QStringLiteral("~Plan (1).vmcr"));
    // One entry lost its copy, one names a file outside the recovery folder.
    const QString outside = m_folder + QStringLiteral("/outside.vmcd");
    WriteBytes(outside, "mine");
    const QString gone = folder + QStringLiteral("~gone.vmcr");
    // Written by hand under the names that follow the 1 to 4 made by the documents.
    for (const auto& [name, copy] : {std::pair{"5", gone}, std::pair{"6", outside}}) {
        platform::RegistryKey entry = User().CreateKey(CQK2Doc::GetRecoverySectionPath() + name);
        entry.SetString(QStringLiteral("OriginalFilePath"), QStringLiteral("/x/gone.vmcd"));
        entry.SetString(QStringLiteral("RecoveryFilePath"), copy);
    }

    m_app.reset();  // the program brings its own
    platform::MessageBoxRecorder boxes(platform::kIdNo);
    boxes.answers = {platform::kIdYes};
    QStringList titles;
    QString question;
    QMap<QString, QPair<QString, QString>> running;
    apptest::RunProgram([&](CQK2App& app) {
        // Loaded inside the run, as the test's own application is gone by now.
        question = LoadResString(10042);
        QList<CQK2Doc*> documents;
        app.GetAllDocuments(documents);
        for (const CQK2Doc* doc : documents) {
            titles.append(doc->GetTitle());
        }
        running = RecoveryEntries();
    });
    // A single text: neither the dropped entries nor the exit brought up a box.
    EXPECT_EQ(boxes.Texts(), QStringList({question}));
    // The empty drawing of the start comes first, then the recovered ones in the order of their
    // entries. Both Plans carry a new number, and the imported Site has become a .vmcd.
    EXPECT_EQ(titles,
              QStringList({QStringLiteral("Drawing1"), QStringLiteral("Plan (2).vmcd (Recovered)"),
                           QStringLiteral("Plan (3).vmcd (Recovered)"),
                           QStringLiteral("Site.vmcd (Recovered)"),
                           QStringLiteral("Drawing3.vmcd (Recovered)")}));
    EXPECT_EQ(running.keys(), QStringList({QStringLiteral("1"), QStringLiteral("2"),
                                           QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(running.value(QStringLiteral("3")),
              qMakePair(QStringLiteral("Site"), QString(folder + QStringLiteral("Site.vmcd"))));
    // Entry 6 is dropped, but the file it named is neither changed nor removed.
    EXPECT_EQ(ReadBytes(outside), QByteArray("mine"));
    EXPECT_EQ(ReadBytes(folder + QStringLiteral("Plan.vmcd")), QByteArray("taken"));
    // The exit closed the recovered drawings unsaved: their files went with them.
    EXPECT_TRUE(RecoveryEntries().isEmpty());
    EXPECT_EQ(RecoveryFolderFiles(), QStringList({QStringLiteral("Plan.vmcd")}));
}

TEST_F(RecoveryCopy, EntriesWhoseCopiesAreGoneGoWithoutAQuestion) {
    const QString gone = CQK2App::GetUserDataFolder() + QStringLiteral("~gone.vmcr");
    platform::RegistryKey entry = User().CreateKey(CQK2Doc::GetRecoverySectionPath() + "7");
    entry.SetString(QStringLiteral("OriginalFilePath"), QStringLiteral("/x/gone.vmcd"));
    entry.SetString(QStringLiteral("RecoveryFilePath"), gone);
    entry.Close();

    m_app.reset();
    platform::MessageBoxRecorder boxes(platform::kIdYes);
    // Start and exit are what is tested, so the body does nothing.
    apptest::RunProgram([](CQK2App&) {});
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
    EXPECT_TRUE(RecoveryEntries().isEmpty());
}

TEST_F(RecoveryCopy, ARecoveredDrawingSavedOverItsOwnFileKeepsIt) {
    LeaveCopyOf(QString(), QStringLiteral("Drawing1"));
    const auto entry = RecoveryEntries().first();
    const QString target = CQK2App::GetUserDataFolder() + QStringLiteral("Drawing1.vmcd");
    // Does by hand what the start does with an accepted copy: rename it, open it and mark the
    // document with the entry's original name and key.
    ASSERT_TRUE(QFile::rename(entry.second, target));
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnOpenDocument(target));
    doc.SetPathName(target, false);
    doc.MarkRecovered(entry.first, target, RecoveryEntries().firstKey());
    apptest::AddLine(doc, 10);
    // The target is both the recovery file and the drawing being saved. The save must drop the
    // entry and the recovered mark but leave the file, with 1 + 1 = 2 lines.
    ASSERT_TRUE(doc.DoSave(target, true));
    EXPECT_FALSE(doc.IsRecovered());
    EXPECT_EQ(FeatureCountOf(target), 2);
    EXPECT_TRUE(RecoveryEntries().isEmpty());
    doc.OnCloseDocument();
    EXPECT_EQ(FeatureCountOf(target), 2) << "the user's drawing now";
}

TEST_F(RecoveryCopy, TwoDrawingsOfOneTitleKeepTwoCopiesAndTheOptionStopsThePasses) {
    m_app.reset();  // the program brings its own
    QStringList copies;
    // These start values fail the checks after the run. An ASSERT in the lambda leaves just the
    // lambda, so without them an early return could go unnoticed there.
    int periodOff = -1;
    int periodOn = -1;
    bool copiedWhileOff = true;
    apptest::RunProgram([&](CQK2App& app) {
        platform::CommandRouter* router = app.GetMainFrame()->GetCommandRouter();
        router->RouteCommand(57600);
        QList<CQK2Doc*> documents;
        app.GetAllDocuments(documents);
        ASSERT_EQ(documents.size(), 2);
        for (CQK2Doc* doc : documents) {
            doc->SetTitle(QStringLiteral("Same"));
            apptest::AddLine(*doc, 0);
        }
        // Runs an auto-save pass at once instead of waiting for the timer.
        router->RouteCommand(39582);
        for (CQK2Doc* doc : documents) {
            EXPECT_FALSE(doc->IsAutoSaveModified());
        }
        copies = RecoveryFolderFiles();

        // The options are changed in a copy and take effect with ApplySystemEnvironment.
        SystemEnvironment options = *app.GetSystemEnvironment();
        options.SetAutoRecoverEnabled(false);
        app.ApplySystemEnvironment(options);
        apptest::AddLine(*documents.first(), 10);
        router->RouteCommand(39582);
        periodOff = app.GetAutoSaveTimerInterval();
        // A mark that is still set shows that the command copied nothing while the option was off.
        copiedWhileOff = !documents.first()->IsAutoSaveModified();
        options.SetAutoRecoverEnabled(true);
        app.ApplySystemEnvironment(options);
        periodOn = app.GetAutoSaveTimerInterval();
    });
    EXPECT_EQ(copies,
              QStringList({QStringLiteral("~Same (1).vmcr"), QStringLiteral("~Same.vmcr")}));
    EXPECT_EQ(periodOff, 0);
    EXPECT_FALSE(copiedWhileOff);
    // Ten minutes in milliseconds, 600000.
    EXPECT_EQ(periodOn, 10 * 60000);
}

}  // namespace
