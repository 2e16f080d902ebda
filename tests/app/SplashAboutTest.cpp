/*
 * Drives the start-up picture window and the about box through real widgets. The splash cases
 * share a fixture that writes a picture to a temporary folder and shows a frame that counts its
 * input, so a test can tell whether a key or click was swallowed or passed on. The sizing,
 * start-up and version rules are static functions, tested from tables without a fixture. The about
 * box needs the whole program, so its case starts it, routes a command and reads the labels while
 * the box is open.
 */
#include "app/CQK2AboutDlg.h"
#include "app/CSplashWnd.h"
#include "platform/LoadResString.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A frame that counts the keys and clicks that reach it.
class InputCountingFrame : public QWidget {
public:
    int keys = 0;
    int clicks = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

class SplashWindow : public ::testing::Test {
protected:
    // The picture is all white, so a black pixel in a grab comes from the border. At 1000 by 600
    // it is over the width limit, so a splash made from it is also a scaled one.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_picture = m_dir.filePath(QStringLiteral("splash.png"));
        QImage picture(1000, 600, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(m_picture));
        m_frame.setGeometry(100, 100, 800, 600);
        m_frame.show();
        CSplashWnd::EnableSplashScreen(true);
    }
    // Any splash left over is deleted here, before the fixture's members go, so it does not
    // outlive the frame it was shown for. With none left the pointer is null and the delete does
    // nothing.
    void TearDown() override {
        CSplashWnd::EnableSplashScreen(false);
        delete CSplashWnd::GetCurrent();
    }

    QTemporaryDir m_dir;
    QString m_picture;
    InputCountingFrame m_frame;
};

TEST(SplashWindowSize, WidePicturesShrinkToFiveHundredPixelsKeepingTheirShape) {
    struct Case {
        QSize picture;
        QSize shown;
    };
    // The height is cut, not rounded: 100 * 500 / 501 is 99.8 and gives 99. Pictures up to 500
    // wide keep their size and are not enlarged.
    for (const Case& c : {Case{{1000, 600}, {500, 300}}, Case{{501, 100}, {500, 99}},
                          Case{{500, 300}, {500, 300}}, Case{{320, 200}, {320, 200}}}) {
        EXPECT_EQ(CSplashWnd::TargetSize(c.picture), c.shown) << c.picture.width();
    }
}

TEST(SplashWindowWanted, NotForEmbeddingAutomationOrAStartWithoutScreen) {
    struct Case {
        QStringList arguments;
        const char* platform;
        bool wanted;
    };
    const Case cases[] = {
        {{}, "xcb", true},
        {{QStringLiteral("/tmp/plan.vmcd")}, "wayland", true},
        {{QStringLiteral("-Embedding")}, "xcb", false},
        {{QStringLiteral("--automation")}, "xcb", false},
        {{}, "offscreen", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSplashWnd::IsWantedFor(c.arguments, QLatin1String(c.platform)), c.wanted)
            << c.arguments.join(u' ').toStdString() << " " << c.platform;
    }
}

TEST_F(SplashWindow, ShowsTheScaledPictureWithABlackBorderCentredOverTheFrame) {
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(&m_frame, m_picture));
    CSplashWnd* splash = CSplashWnd::GetCurrent();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(500, 300));
    EXPECT_EQ(splash->geometry().center(), m_frame.frameGeometry().center());
    const QImage shown = splash->grab().toImage();
    // The border is two pixels thick: (1, 1) is still black while (2, 2) below is already white.
    // The other points probe the last column and the last row but one of the 500 by 300 window.
    for (const QPoint edge : {QPoint(0, 0), QPoint(1, 1), QPoint(499, 150), QPoint(250, 298)}) {
        EXPECT_EQ(QColor(shown.pixel(edge)), QColor(Qt::black)) << edge.x() << "," << edge.y();
    }
    EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(shown.pixel(250, 150)), QColor(Qt::white));
    // Only one at a time.
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(&m_frame, m_picture));
}

TEST_F(SplashWindow, ShowsNothingWhenDisabledOrWithoutItsPicture) {
    CSplashWnd::EnableSplashScreen(false);
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(&m_frame, m_picture));
    CSplashWnd::EnableSplashScreen(true);
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(&m_frame, m_dir.filePath(QStringLiteral("none"))));
    EXPECT_EQ(CSplashWnd::GetCurrent(), nullptr);
}

TEST_F(SplashWindow, AKeyOrAClickClosesItAndNeverReachesTheFrame) {
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(&m_frame, m_picture));
    // The key is sent to the frame, yet its count must stay 0. QTRY_COMPARE keeps events running
    // until the splash is gone; the second key then proves that the frame gets input again.
    QTest::keyClick(&m_frame, Qt::Key_A);
    QTRY_COMPARE(CSplashWnd::GetCurrent(), nullptr);
    EXPECT_EQ(m_frame.keys, 0);
    QTest::keyClick(&m_frame, Qt::Key_A);
    EXPECT_EQ(m_frame.keys, 1);

    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(&m_frame, m_picture));
    QTest::mouseClick(&m_frame, Qt::LeftButton);
    QTRY_COMPARE(CSplashWnd::GetCurrent(), nullptr);
    EXPECT_EQ(m_frame.clicks, 0);
}

TEST_F(SplashWindow, GoesByItselfAfterTwoAndAHalfSeconds) {
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(&m_frame, m_picture));
    // Looks half a second before the time is up, then allows up to two more seconds, so a slow
    // machine does not fail the test.
    QTest::qWait(CSplashWnd::kShowMilliseconds - 500);
    EXPECT_NE(CSplashWnd::GetCurrent(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(CSplashWnd::GetCurrent(), nullptr, 2000);
}

TEST(AboutBoxVersion, VersionLineWithTwoDigitMinorAndTheSubtitle) {
    struct Case {
        int major;
        int minor;
        const char* subTitle;
        const char* line;
    };
    // The minor number is padded to two digits, so 5 reads as 4.05 and cannot be taken for 4.50.
    for (const Case& c : {Case{4, 32, "", "Version 4.32"}, Case{4, 5, "", "Version 4.05"},
                          Case{4, 32, "Branch Office", "Version 4.32  (Branch Office)"}}) {
        const QK2ProductVersion version(c.major, c.minor, 0, kProductTypeMeridel);
        EXPECT_EQ(CQK2AboutDlg::FormatVersionLine(version, QLatin1String(c.subTitle)),
                  QLatin1String(c.line));
    }
}

class AboutBox : public apptest::ProgramTest {};

TEST_F(AboutBox, HelpAboutShowsNameVersionBuildAndTheWebLink) {
    QString name;
    QString version;
    QString build;
    QString link;
    QString tip;
    bool iconShown = false;
    QString expectedBuild;
    apptest::RunProgram([&](CQK2App& app) {
        // Queued before the command is routed, because the box holds up that call until it is
        // closed. The timer fires inside the box's event loop, copies the texts out while the
        // labels exist, and accept() lets the program go on.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<CQK2AboutDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            name = box->findChild<QLabel*>(QStringLiteral("2400"))->text();
            version = box->findChild<QLabel*>(QStringLiteral("2401"))->text();
            build = box->findChild<QLabel*>(QStringLiteral("Build"))->text();
            auto* web = box->findChild<QPushButton*>(QStringLiteral("2402"));
            link = web->text();
            tip = web->toolTip();
            iconShown = !box->findChild<QLabel*>(QStringLiteral("2414"))->pixmap().isNull();
            box->accept();
        });
        expectedBuild = LoadResString(52401).arg(0);
        app.GetMainFrame()->GetCommandRouter()->RouteCommand(57664);
    });
    EXPECT_EQ(name, QStringLiteral("Talwick CAD (R) Meridel"));
    EXPECT_EQ(version, QStringLiteral("Version 4.32"));
    EXPECT_EQ(build, expectedBuild);
    EXPECT_TRUE(link.startsWith(QLatin1String("https://"))) << link.toStdString();
    EXPECT_FALSE(tip.isEmpty());
    EXPECT_TRUE(iconShown);
}

}  // namespace
