#include "controls/CQK2CommandPopupMenu.h"
#include "controls/CQK2ToolbarMenuButton.h"

#include "platform/CommandRouter.h"
#include "platform/CommandTarget.h"
#include "platform/MenuDescription.h"
#include "platform/ToolBarCustomizeMode.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A command that switches something on and off, as the snapping command does.
class SwitchTarget : public platform::CommandTarget {
public:
    bool OnCommand(platform::CommandId id) override {
        if (id != kId) {
            return false;
        }
        ++runs;
        if (toggles) {
            on = !on;
        }
        return true;
    }
    bool OnUpdateCommand(platform::CommandUI& ui) override {
        if (ui.GetId() != kId) {
            return false;
        }
        ui.Enable(enabled);
        ui.SetCheck(on ? 1 : 0);
        return true;
    }

    static constexpr platform::CommandId kId = 34649;
    bool on = false;
    bool enabled = true;
    bool toggles = true;
    int runs = 0;
};

}  // namespace

TEST(CQK2ToolbarMenuButton, RunsItsCommandAndShowsTheCommandsState) {
    SwitchTarget target;
    platform::CommandRouter router;
    router.SetChainProvider([&target] { return std::vector<platform::CommandTarget*>{&target}; });
    platform::MenuDescription menu;
    menu.AppendItem(platform::MenuItem::Command(SwitchTarget::kId, QStringLiteral("&Snap")));
    menu.AppendItem(platform::MenuItem::Separator());
    menu.AppendItem(platform::MenuItem::Command(34660, QStringLiteral("&All")));

    QToolBar bar;
    auto* button = new CQK2ToolbarMenuButton(SwitchTarget::kId, menu, &router, QIcon(),
                                             QStringLiteral("Snap"));
    QAction* holder = bar.addWidget(button);
    router.AddAction(holder, SwitchTarget::kId);
    button->SetCommandAction(holder);
    bar.show();
    router.RefreshActions();

    EXPECT_EQ(button->GetCommandId(), SwitchTarget::kId);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    ASSERT_NE(button->menu(), nullptr);
    ASSERT_EQ(button->menu()->actions().size(), 3);
    EXPECT_EQ(platform::CommandRouter::GetActionCommandId(button->menu()->actions()[2]), 34660u);
    EXPECT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->isChecked());

    // A click runs the command once; the mark is the command's answer, not
    // a toggle of the button's own.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, button->height() / 2));
    EXPECT_EQ(target.runs, 1);
    EXPECT_TRUE(target.on);
    router.RefreshActions();
    EXPECT_TRUE(button->isChecked());
    target.on = false;  // changed elsewhere
    router.RefreshActions();
    EXPECT_FALSE(button->isChecked());
    // A command that keeps its state keeps the mark as it was.
    target.toggles = false;
    button->click();
    EXPECT_EQ(target.runs, 2);
    EXPECT_FALSE(button->isChecked());
    target.toggles = true;

    target.enabled = false;
    router.RefreshActions();
    EXPECT_FALSE(button->isEnabled());
    target.enabled = true;
    router.RefreshActions();

    // While the toolbars are customised nothing happens, the arrow included.
    {
        const platform::ToolBarCustomizeMode::Scope customizing;
        EXPECT_TRUE(platform::ToolBarCustomizeMode::IsOn());
        button->click();
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(button->width() - 3, button->height() / 2));
        EXPECT_EQ(target.runs, 2);
        EXPECT_FALSE(button->menu()->isVisible());
    }
    EXPECT_FALSE(platform::ToolBarCustomizeMode::IsOn());
    button->click();
    EXPECT_EQ(target.runs, 3);

    // The tip is asked for when it is about to show; an empty answer keeps it.
    QString tip = QStringLiteral("Snap (on)");
    button->setToolTip(QStringLiteral("Snap"));
    button->SetToolTipProvider([&tip] { return tip; });
    const auto showTip = [button] {
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &help);
        return button->toolTip();
    };
    EXPECT_EQ(showTip(), QStringLiteral("Snap (on)"));
    tip.clear();
    EXPECT_EQ(showTip(), QStringLiteral("Snap (on)"));

    // Torn off under its caption.
    button->SetTearOff(59478, QStringLiteral("Snap"));
    EXPECT_EQ(button->GetTearOffId(), 59478u);
    EXPECT_TRUE(button->menu()->isTearOffEnabled());
    EXPECT_EQ(button->menu()->title(), QStringLiteral("Snap"));
}

namespace {

// A menu button that records the commands its popup reports.
class ReportedCommandsButton : public CQK2ToolbarMenuButton {
public:
    using CQK2ToolbarMenuButton::CQK2ToolbarMenuButton;
    void OnPopupCommandChosen(unsigned commandId) override { reported.push_back(commandId); }
    std::vector<unsigned> reported;
};

}  // namespace

TEST(CQK2CommandPopupMenu, ReportsTheChosenCommandToItsButtonAndStillSendsIt) {
    SwitchTarget target;
    target.toggles = false;
    platform::CommandRouter router;
    router.SetChainProvider([&target] { return std::vector<platform::CommandTarget*>{&target}; });
    auto* popup = new CQK2CommandPopupMenu;
    popup->addAction(router.CreateAction(SwitchTarget::kId, QStringLiteral("&Snap"), popup));
    QAction* plain = popup->addAction(QStringLiteral("no command"));
    router.RefreshActions();
    auto button = std::make_unique<ReportedCommandsButton>(1, popup, QIcon(), QString());
    popup->setParent(button.get(), popup->windowFlags());
    EXPECT_EQ(popup->GetParentButton(), button.get());

    // Without a bar the button hears nothing, but the command runs.
    popup->actions().first()->trigger();
    popup->triggered(popup->actions().first());
    EXPECT_EQ(target.runs, 1);
    EXPECT_TRUE(button->reported.empty());

    QToolBar bar;
    bar.addWidget(button.get());
    // Chosen with the keyboard from the open popup, as a user does.
    bar.show();
    popup->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    popup->setActiveAction(popup->actions().first());
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(target.runs, 2);
    EXPECT_EQ(button->reported, (std::vector<unsigned>{SwitchTarget::kId}));
    plain->trigger();
    popup->triggered(plain);
    EXPECT_EQ(button->reported.size(), 1u) << "an entry without a command is not reported";
    button.release();  // the bar owns it now
}
