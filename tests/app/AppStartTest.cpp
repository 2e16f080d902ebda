#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// True once the process has its SIGTERM handler in place (bit 15 of SigCgt).
bool CatchesSigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << (SIGTERM - 1))) != 0;
        }
    }
    return false;
}

}  // namespace

TEST(AppStart, ProgramShowsItsWindowAndQuitsCleanlyInProcess) {
    int argc = 1;
    char name[] = "Kestrad";
    char* argv[] = {name, nullptr};
    CQK2App app(argc, argv);
    QString title;
    bool visible = false;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(app.GetMainFrame(), nullptr);
        title = app.GetMainFrame()->windowTitle();
        visible = app.GetMainFrame()->isVisible();
        app.Quit(0);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(title, QStringLiteral("Drawing1 - Talwick CAD")) << "the start's new drawing";
    EXPECT_TRUE(visible);
    EXPECT_EQ(app.GetMainFrame(), nullptr) << "the window is gone after ExitInstance";
}

TEST(AppStart, ProgramExitsWithZeroWhenAskedToQuit) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(KESTRAD_EXE), {});
    ASSERT_TRUE(process.waitForStarted(10000));

    QElapsedTimer waited;
    waited.start();
    while (!CatchesSigterm(process.processId()) && waited.elapsed() < 20000) {
        ASSERT_FALSE(process.waitForFinished(20)) << "Kestrad ended on its own";
    }
    ASSERT_TRUE(CatchesSigterm(process.processId()));
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}
