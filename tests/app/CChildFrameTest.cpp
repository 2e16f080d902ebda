#include "app/CChildFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "commands/framework/CommandManager.h"

#include <QMdiArea>

#include <gtest/gtest.h>

namespace {

int g_argc = 1;
char g_name[] = "Kestrad";
char* g_argv[] = {g_name, nullptr};

TEST(CChildFrame, TheActivatedWindowBindsTheCommandManagerToItsDocument) {
    CQK2App app(g_argc, g_argv);
    CommandManager& manager = *app.GetCommandManager();
    CQK2Doc first;
    CQK2Doc second;
    ASSERT_TRUE(first.OnNewDocument());
    ASSERT_TRUE(second.OnNewDocument());
    {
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
    manager.SetDocument(nullptr);
}

}  // namespace
