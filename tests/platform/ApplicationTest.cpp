/*
 * Runs the application's whole life cycle for real: InitInstance, the event loop with its OnIdle
 * calls, then ExitInstance. RecordingApp logs these steps and lets a test replace the behaviour of
 * each. The loop ends through Quit, called from OnIdle or a timer, or through a raised signal; the
 * signal tests install the handlers first, because the default action would kill the test process.
 * One further test checks the palettes of the visual styles.
 */
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/VisualManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <vector>

namespace {

using testsupport::g_argc;
using testsupport::g_argv;

// Records the life cycle; the behaviour of each step is set per test.
class RecordingApp : public platform::Application {
public:
    RecordingApp() : platform::Application(g_argc, g_argv) {}

    bool initResult = true;
    // When set, this decides the result of InitInstance and initResult is not looked at.
    std::function<bool()> init;
    int exitResult = -1;  // -1: the base's answer
    std::function<bool(long)> idle;
    std::vector<QString> calls;
    std::vector<long> idleCounts;

protected:
    bool InitInstance() override {
        calls.push_back(QStringLiteral("init"));
        return init ? init() : initResult;
    }
    int ExitInstance() override {
        calls.push_back(QStringLiteral("exit"));
        return exitResult >= 0 ? exitResult : platform::Application::ExitInstance();
    }
    bool OnIdle(long count) override {
        // The count is stored before the test's function runs, so a call that quits the loop is
        // recorded too.
        idleCounts.push_back(count);
        return idle ? idle(count) : platform::Application::OnIdle(count);
    }
    void OnUnattendedQuit() override { calls.push_back(QStringLiteral("unattended")); }
};

// A window that refuses to close, as a main window with a question would.
class StubbornWindow : public QWidget {
public:
    // Lets a test see whether anyone tried to close the window at all.
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeEvents;
        event->ignore();
    }
};

}  // namespace

TEST(Application, FailedInitInstanceSkipsTheLoopButStillRunsExitInstance) {
    RecordingApp app;
    app.initResult = false;
    app.exitResult = 5;
    EXPECT_EQ(app.Run(), 5);
    EXPECT_EQ(app.calls, (std::vector<QString>{QStringLiteral("init"), QStringLiteral("exit")}));
    EXPECT_TRUE(app.idleCounts.empty());
}

TEST(Application, ExitCodeComesFromExitInstanceWhichDefaultsToTheLoopCode) {
    RecordingApp app;
    app.idle = [&](long) {
        app.Quit(3);
        return false;
    };
    EXPECT_EQ(app.Run(), 3);

    RecordingApp overriding;
    overriding.exitResult = 9;
    // The loop ends with 0 here, so the 9 can only come from ExitInstance.
    overriding.idle = [&](long) {
        overriding.Quit(0);
        return false;
    };
    EXPECT_EQ(overriding.Run(), 9);
    // Both applications are still alive at this point, and the one created last is the current
    // one.
    EXPECT_EQ(platform::Application::Current(), &overriding);
}

TEST(Application, IdleCountsUpUntilFalseAndRestartsAfterTheNextEvent) {
    RecordingApp app;
    int cycles = 0;
    // Counts 0 and 1 ask for more; 2 ends the first cycle and starts a timer. Its event begins a
    // second cycle at 0, which quits when it reaches 2. That gives 0, 1, 2 twice.
    app.idle = [&](long count) {
        if (count < 2) {
            return true;
        }
        if (++cycles == 1) {
            // A queued call is new work: idle processing starts again at 0.
            QTimer::singleShot(5, &app, [] {});
        } else {
            app.Quit(0);
        }
        return false;
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.idleCounts, (std::vector<long>{0, 1, 2, 0, 1, 2}));
}

TEST(Application, IdleStopsWhenOnIdleSaysSoInsteadOfSpinning) {
    RecordingApp app;
    app.idle = [](long) { return false; };
    // A loop that kept calling OnIdle would pile up a great many counts in these 200 ms.
    QTimer::singleShot(200, &app, [&] { app.Quit(0); });
    EXPECT_EQ(app.Run(), 0);
    // Once at start and once for the quit timer: nothing in between.
    EXPECT_LE(app.idleCounts.size(), 3u);
}

TEST(Application, TerminationSignalEndsTheLoopNormally) {
    ASSERT_TRUE(platform::Application::InstallQuitOnSignals());
    RecordingApp app;
    bool raised = false;
    // OnIdle may be called again before the loop ends, so the flag makes sure that the signal is
    // raised once.
    app.idle = [&](long) {
        if (!raised) {
            raised = true;
            std::raise(SIGTERM);
        }
        return false;
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(raised);
    EXPECT_EQ(app.calls.back(), QStringLiteral("exit"));
}

TEST(Application, ASignalSavesWhatItMustAndEndsWithoutClosingTheWindows) {
    ASSERT_TRUE(platform::Application::InstallQuitOnSignals());
    RecordingApp app;
    StubbornWindow window;
    window.show();
    app.idle = [&](long) {
        // InitInstance has already been recorded when idle processing starts, so back() has an
        // entry to look at. No more signals are raised once the unattended step has run.
        if (app.calls.back() != QStringLiteral("unattended")) {
            std::raise(SIGHUP);
        }
        return false;
    };
    EXPECT_EQ(app.Run(), 0);
    const std::vector<QString> expected = {QStringLiteral("init"), QStringLiteral("unattended"),
                                           QStringLiteral("exit")};
    EXPECT_EQ(app.calls, expected);
    EXPECT_EQ(window.closeEvents, 0) << "nobody is there to answer a window's question";
}

TEST(VisualManager, DisabledTextReadsAsDisabled) {
    for (int style = 0; style <= 3; ++style) {
        const platform::VisualManager2007 look(
            static_cast<platform::VisualManager2007::Style>(style));
        const QPalette palette = look.GetPalette(QPalette());
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
            EXPECT_NE(palette.color(QPalette::Disabled, role),
                      palette.color(QPalette::Active, role))
                << style;
            // Inactive text must match active text, or a window without the focus would look
            // disabled.
            EXPECT_EQ(palette.color(QPalette::Inactive, role),
                      palette.color(QPalette::Active, role))
                << style;
        }
    }
}

TEST(Application, TerminationSignalDuringAStartUpQuestionEndsTheStart) {
    ASSERT_TRUE(platform::Application::InstallQuitOnSignals());
    RecordingApp app;
    int firstAnswer = 0;
    int secondAnswer = 0;
    bool loopRan = false;
    app.init = [&] {
        // The session ends while start-up waits for the user.
        QTimer::singleShot(50, [] { std::raise(SIGTERM); });
        firstAnswer = platform::MessageBox::Question(nullptr, QStringLiteral("first?"),
                                                     platform::mb::kYesNoCancel);
        secondAnswer = platform::MessageBox::Question(nullptr, QStringLiteral("second?"),
                                                      platform::mb::kYesNoCancel);
        // Would run at the first turn of the main loop. It must stay unused even though init
        // returns true, because the program is already ending.
        QTimer::singleShot(0, [&] { loopRan = true; });
        return true;
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(secondAnswer, platform::kIdCancel) << "no question once the program is ending";
    // Only Yes is ruled out, so that a question cut short is never taken for consent.
    EXPECT_NE(firstAnswer, platform::kIdYes);
    EXPECT_FALSE(loopRan);
    EXPECT_EQ(app.calls.back(), QStringLiteral("exit"));
}

TEST(Application, QuitSignalHandlerLeavesErrnoAlone) {
    ASSERT_TRUE(platform::Application::InstallQuitOnSignals());
    // Enough signals to fill the socket, so that the handler's write fails.
    for (int i = 0; i < 20000; ++i) {
        // No event loop is running to read the socket, so what the handler writes stays in it and
        // adds up.
        std::raise(SIGTERM);
    }
    // Cleared right before the last signal. A failed write sets errno, so it can be 0 afterwards
    // only if the handler puts the old value back.
    errno = 0;
    std::raise(SIGTERM);
    EXPECT_EQ(errno, 0);

    // The pending signals end the next loop at once, which also empties the socket.
    RecordingApp app;
    // This never calls Quit, so Run can return only because of the signals still waiting.
    app.idle = [](long) { return false; };
    EXPECT_EQ(app.Run(), 0);
}
