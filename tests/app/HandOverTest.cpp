#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "platform/SingleInstance.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

QString MakeFile(const QString& folder, const QString& name) {
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return path;
}

// Runs Kestrad with the arguments, keeping our event loop running so that a
// primary living in this process can answer it. -1 when it did not end in time.
int RunKestrad(const QStringList& arguments, int timeoutMs, qint64* elapsedMs = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(KESTRAD_EXE), arguments);
    if (!process.waitForStarted(10000)) {
        return -1;
    }
    loop.exec();
    if (elapsedMs != nullptr) {
        *elapsedMs = timer.elapsed();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitCode();
}

}  // namespace

TEST(HandOver, SecondStartWithAFileAsksThenHandsItOverAndEnds) {
    // This process plays the running program.
    platform::SingleInstance primary(QLatin1String(CQK2App::kInstanceName));
    ASSERT_EQ(primary.Claim(), platform::SingleInstance::ClaimResult::Primary);
    const struct { quint32 isOpenAnswer; } cases[] = {{0}, {1}};
    const QString folder = testsupport::MakeScratchDir(QStringLiteral("handover"));
    const QString path = MakeFile(folder, QStringLiteral("plan one.vmcd"));
    for (const auto& c : cases) {
        std::vector<std::pair<quint32, QString>> requests;
        primary.SetHandler([&](quint32 code, const QString& requested) {
            requests.emplace_back(code, requested);
            return code == 0 ? c.isOpenAnswer : 1u;
        });
        EXPECT_EQ(RunKestrad({path}, 30000), 0);
        // The request goes to the one running instance whatever it answered first.
        const std::vector<std::pair<quint32, QString>> expected = {{0, path}, {1, path}};
        EXPECT_EQ(requests, expected) << c.isOpenAnswer;
    }
}

TEST(HandOver, SecondStartEndsWhenTheRunningInstanceDoesNotAnswer) {
    platform::SingleInstance primary(QLatin1String(CQK2App::kInstanceName));
    ASSERT_EQ(primary.Claim(), platform::SingleInstance::ClaimResult::Primary);
    const QString path =
        MakeFile(testsupport::MakeScratchDir(QStringLiteral("hung")), QStringLiteral("a.vmcd"));
    // A blocked primary: our event loop does not run while we wait.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(KESTRAD_EXE), {path});
    ASSERT_TRUE(process.waitForFinished(30000)) << "the second start hangs";
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_LT(timer.elapsed(), 20000);
}

TEST(HandOver, ReceiverAnswersAndOpensQueuedPathsInOrder) {
    CMainFrame frame;
    const QString folder = testsupport::MakeScratchDir(QStringLiteral("receiver"));
    const QString first = MakeFile(folder, QStringLiteral("first.vmcd"));
    const QString second = MakeFile(folder, QStringLiteral("second.vmcd"));
    EXPECT_EQ(frame.OnCopyData(0, first), 0u) << "nothing is open";
    EXPECT_EQ(frame.OnCopyData(0, folder + QStringLiteral("/missing.vmcd")), 0u);
    EXPECT_EQ(frame.OnCopyData(1, folder + QStringLiteral("/missing.vmcd")), 0u);
    EXPECT_EQ(frame.OnCopyData(7, first), 0u);
    EXPECT_EQ(frame.OnCopyData(1, first), 1u);
    EXPECT_EQ(frame.OnCopyData(1, second), 1u);
    EXPECT_EQ(frame.GetQueuedPaths(), QStringList({first, second}));
    frame.OnOpenQueuedPaths();
    EXPECT_TRUE(frame.GetQueuedPaths().isEmpty());
}

TEST(HandOver, StartAfterACrashedInstanceRunsOnItsOwn) {
    // Asks without claiming the name, as a second start does.
    const platform::SingleInstance probe(QLatin1String(CQK2App::kInstanceName));
    const QString none = testsupport::PrivateDir() + QStringLiteral("/none.vmcd");
    const auto waitForAnswer = [&](QProcess& process) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            if (probe.Send(0, none, 1000)) {
                return true;
            }
            if (process.waitForFinished(100)) {
                return false;
            }
        }
        return false;
    };
    QProcess crashed;
    crashed.setProcessChannelMode(QProcess::ForwardedChannels);
    crashed.start(QStringLiteral(KESTRAD_EXE), {});
    ASSERT_TRUE(waitForAnswer(crashed));
    crashed.kill();  // leaves its socket behind
    crashed.waitForFinished();

    QProcess next;
    next.setProcessChannelMode(QProcess::ForwardedChannels);
    next.start(QStringLiteral(KESTRAD_EXE), {});
    EXPECT_TRUE(waitForAnswer(next)) << "the new start did not take over the name";
    next.terminate();
    ASSERT_TRUE(next.waitForFinished(30000));
    EXPECT_EQ(next.exitCode(), 0);
}
