/*
 * Gives tests readable QString output, scratch folders and a way to run without root's rights. The
 * scratch folders hang off a private folder read from the environment, so that variable must be
 * set before the first call. The unprivileged run starts this same executable again, filtered to
 * the current test, and turns the child's result into a pass or failure here.
 */
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <atomic>
#include <ostream>

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}

namespace testsupport {

QString PrivateDir() {
    return qEnvironmentVariable("KESTRAD_TEST_PRIVATE_DIR");
}

QString MakeScratchDir(const QString& hint) {
    static std::atomic<int> counter{0};
    // The counter is shared by all hints, so repeating a hint gives a new path: "a" may give a0,
    // then a1.
    const QString path =
        PrivateDir() + QStringLiteral("/scratch/") + hint + QString::number(counter++);
    QDir().mkpath(path);
    return path;
}

bool RerunUnprivileged() {
    // This also ends the recursion: the child is no longer root, gets false here and runs the test
    // body.
    if (::geteuid() != 0) {
        return false;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        ADD_FAILURE() << "there is no user \"nobody\" to run the test as";
        // True even on failure, so the caller returns and never runs its checks as root.
        return true;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));

    QProcess child;
    // The child makes private folders of its own (its main does), in a place it can write.
    child.setWorkingDirectory(QDir::tempPath());
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Groups go first, since after setuid the process may no longer change them. Exit code 127
    // makes the parent's check fail.
    child.setChildProcessModifier([uid, gid] {
        // Only async-signal-safe calls between fork and exec; a failure ends the child.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            ::_exit(127);
        }
    });
    child.start(QCoreApplication::applicationFilePath(), {filter});
    if (!child.waitForStarted(10000) || !child.waitForFinished(110000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the unprivileged run did not start or finish: "
                      << child.errorString().toStdString();
        return true;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // Exit code 0 is not enough: a filter that matches nothing, or a skipped test, also gives 0.
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                        output.contains(QLatin1String("[  PASSED  ] 1 test.")) &&
                        !output.contains(QLatin1String("[  SKIPPED ]"));
    EXPECT_TRUE(passed) << "as the user nobody:\n" << output.toStdString();
    return true;
}

}  // namespace testsupport
