/*
 * Exercises document windows in an MDI area: activating a window has to bind the command manager
 * to that window's document, and closing one has to ask before unsaved work goes. The first test
 * builds its own application, documents and QMdiArea without a main window. The second runs the
 * whole program and closes one drawing by four routes, while a recorder answers the message boxes.
 * Its outcome is read from the number of boxes, the number of open documents and the bytes on
 * disk. Later steps reuse the documents that earlier steps left, so their order matters.
 */
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandManager.h"
#include "platform/CommandRouter.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "tests/app/AppTestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

using testsupport::g_argc;
using testsupport::g_argv;

TEST(CChildFrame, TheActivatedWindowBindsTheCommandManagerToItsDocument) {
    CQK2App app(g_argc, g_argv);
    CommandManager& manager = *app.GetCommandManager();
    CQK2Doc first;
    CQK2Doc second;
    ASSERT_TRUE(first.OnNewDocument());
    ASSERT_TRUE(second.OnNewDocument());
    {
        // The area has its own block so that it and the frames it took over are destroyed before
        // the documents and the application declared above it.
        QMdiArea area;
        auto* firstFrame = new CChildFrame(first);
        auto* secondFrame = new CChildFrame(second);
        first.AddFrame(firstFrame);
        second.AddFrame(secondFrame);
        area.addSubWindow(firstFrame);
        area.addSubWindow(secondFrame);
        area.resize(640, 480);
        area.show();
        EXPECT_TRUE(firstFrame->GetTabView()->IsInitialised());

        area.setActiveSubWindow(firstFrame);
        EXPECT_EQ(manager.GetDocument(), first.GetDraw2dDocument());
        area.setActiveSubWindow(secondFrame);
        EXPECT_EQ(manager.GetDocument(), second.GetDraw2dDocument());
        // Leaving a window does not unbind its document by itself.
        secondFrame->OnMDIActivate(false);
        EXPECT_EQ(manager.GetDocument(), second.GetDraw2dDocument());
        area.setActiveSubWindow(firstFrame);
        EXPECT_EQ(manager.GetDocument(), first.GetDraw2dDocument());
    }
    // The documents still exist here. Clearing the binding now means that the manager holds no
    // document when second and first are destroyed, which happens before app goes.
    manager.SetDocument(nullptr);
}

}  // namespace

namespace {

using apptest::DocumentCount;

// The close button of the document's tab in the main window.
QAbstractButton* TabCloseButton(CMainFrame& frame, const CQK2Doc& doc) {
    // Tab i is paired with sub-window i, because QMdiArea lists its windows in creation order by
    // default. The result is null without a tab bar, without a matching frame or without a button
    // on the tab's right side.
    auto* bar = frame.GetMdiArea()->findChild<QTabBar*>();
    const QList<QMdiSubWindow*> windows = frame.GetMdiArea()->subWindowList();
    for (int i = 0; bar != nullptr && i < windows.size(); ++i) {
        if (windows[i] == doc.GetFrames().value(0)) {
            return qobject_cast<QAbstractButton*>(bar->tabButton(i, QTabBar::RightSide));
        }
    }
    return nullptr;
}

// processEvents() alone does not deliver a deleteLater() requested at the same event loop level,
// so deferred deletes are sent by hand first. Otherwise closed windows could still be found by the
// checks.
void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Clears the stored user settings on both sides of a test, so that no layout is carried in or left
// behind.
class ChildFrameClose : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Registry::Instance(platform::RegistryScope::User)
            .DeleteTree(QStringLiteral("Software\\Talwick"));
        m_folder = testsupport::MakeScratchDir(QStringLiteral("close"));
    }
    void TearDown() override {
        platform::Registry::Instance(platform::RegistryScope::User)
            .DeleteTree(QStringLiteral("Software\\Talwick"));
    }
    QString m_folder;
};

}  // namespace

TEST_F(ChildFrameClose, EveryWayOfClosingAsksBeforeAModifiedDrawingGoes) {
    const QString path = m_folder + QStringLiteral("/plan.vmcd");
    apptest::RunProgram([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto* doc = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->DoSave(path, true));
        apptest::AddLine(*doc, 0);
        ASSERT_TRUE(doc->IsModified());
        // The line was added after the save, so these bytes are the file without it; the Yes case
        // compares against them.
        const QByteArray saved = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        // Cancel keeps window and document, whichever way the close came.
        const std::function<void()> closes[] = {
            [&] { TabCloseButton(frame, *doc)->click(); },
            [&] {
                QTest::keyClick(frame.FindActiveDrawingView(), Qt::Key_F4, Qt::ControlModifier);
            },
            [&] { doc->GetFrames().value(0)->close(); },             // the window menu
            [&] { frame.GetCommandRouter()->RouteCommand(57602); },  // File > Close
        };
        for (const auto& close : closes) {
            // A recorder per round starts its count afresh, so a route that asks twice fails.
            // Cancel leaves the drawing modified and open, which gives the next route the same
            // start.
            platform::MessageBoxRecorder boxes(platform::kIdCancel);
            ASSERT_NE(TabCloseButton(frame, *doc), nullptr);
            close();
            Settle();
            ASSERT_EQ(boxes.boxes.size(), 1);
            EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("plan.vmcd")));
            ASSERT_EQ(DocumentCount(app), 1);
            EXPECT_EQ(doc->GetFrames().size(), 1);
            EXPECT_TRUE(doc->IsModified());
        }

        // Yes saves, then the window goes.
        {
            platform::MessageBoxRecorder boxes(platform::kIdYes);
            TabCloseButton(frame, *doc)->click();
            Settle();
            EXPECT_EQ(boxes.boxes.size(), 1);
            EXPECT_EQ(DocumentCount(app), 0);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_NE(file.readAll(), saved) << "the change was saved";
        }

        // No discards the change; an unchanged drawing closes without a question.
        for (const bool modified : {true, false}) {
            // No document is open at this point, so the new one is the whole count and closing it
            // must give 0.
            auto* other = qobject_cast<CQK2Doc*>(app.OnFileNew());
            ASSERT_NE(other, nullptr);
            if (modified) {
                apptest::AddLine(*other, 0);
            }
            platform::MessageBoxRecorder boxes(platform::kIdNo);
            TabCloseButton(frame, *other)->click();
            Settle();
            EXPECT_EQ(boxes.boxes.size(), modified ? 1 : 0);
            EXPECT_EQ(DocumentCount(app), 0);
        }
    });
}
