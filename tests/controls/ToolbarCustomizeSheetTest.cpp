// The customise sheet driven as a user would: its pages and their help, the
// toolbars page showing and making toolbars, the commands page editing the
// chosen toolbar, and the keyboard page moving keys between commands.

#include "controls/CQK2ToolbarCustomizeDialog.h"
#include "controls/ToolbarCustomizeHost.h"
#include "platform/LoadResString.h"
#include "platform/ToolBarCustomizeMode.h"
#include "tests/controls/BothLanguagesSuite.h"

#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// A window with toolbars of command ids and a key table, as the sheet sees it.
class FakeCustomizeHost : public ToolbarCustomizeHost {
public:
    // Two bars and two bound keys are the starting point of the tests. The window is shown because
    // the toolbars page reports and changes the visibility of its bars.
    FakeCustomizeHost() {
        AddBar({100, 0, 200});
        AddBar({300});
        m_keys = DefaultKeys();
        m_window.resize(400, 300);
        m_window.show();
    }

    // Parent of the toolbars, which it deletes, and of the sheet under test.
    QMainWindow m_window;
    // The button ids of a bar are kept here alone; the QToolBar objects get no actions, so tests
    // compare these lists and not the bars.
    std::map<const QToolBar*, std::vector<unsigned>> m_buttons;
    // One entry per key, so a command with two keys appears twice. The order counts, because
    // GetCommandKeys returns the keys in it.
    QList<std::pair<unsigned, QKeySequence>> m_keys;
    std::vector<unsigned> m_helpAsked;
    int m_closed = 0;
    std::vector<const QToolBar*> m_reset;

    // Static, so that a test can compare the table after a reset with the very values the host
    // started from.
    static QList<std::pair<unsigned, QKeySequence>> DefaultKeys() {
        return {{100, QKeySequence(QStringLiteral("Ctrl+A"))},
                {200, QKeySequence(QStringLiteral("Ctrl+B"))}};
    }
    QToolBar* Bar(int index) const { return m_bars.at(index); }

    QList<QToolBar*> GetToolBars() const override { return m_bars; }
    // Throws for a bar that AddBar did not make, so a wrong pointer from the sheet shows up at
    // once.
    std::vector<unsigned> GetToolBarButtonIds(const QToolBar* bar) const override {
        return m_buttons.at(bar);
    }
    void SetToolBarButtons(QToolBar* bar, const std::vector<unsigned>& ids) override {
        m_buttons[bar] = ids;
    }
    QToolBar* CreateUserToolBar() override { return AddBar({}); }
    void ResetToolBar(QToolBar* bar) override { m_reset.push_back(bar); }
    int GetButtonUserImage(const QToolBar*, int) const override { return -1; }
    bool CanTakeUserImage(const QToolBar*, int) const override { return false; }
    bool SetButtonUserImage(QToolBar*, int, int) override { return false; }
    const QList<QImage>& GetUserToolbarImages() const override { return m_images; }
    std::vector<unsigned> GetOfferedCommands() const override { return {100, 200, 300}; }
    QString GetOfferedCommandTip(unsigned id) const override {
        return QStringLiteral("Command %1").arg(id);
    }
    QIcon GetOfferedCommandIcon(unsigned) const override { return {}; }
    std::vector<unsigned> GetKeyCommands() const override { return {100, 200, 300}; }
    QList<QKeySequence> GetCommandKeys(unsigned id) const override {
        QList<QKeySequence> keys;
        for (const auto& [command, key] : m_keys) {
            if (command == id) {
                keys.append(key);
            }
        }
        return keys;
    }
    // Replaces the keys of this one command and puts them at the end of the table. It does not
    // take a key away from another command; the sheet has to do that itself when it moves one.
    void SetCommandKeys(unsigned id, const QList<QKeySequence>& keys) override {
        m_keys.removeIf([id](const auto& entry) { return entry.first == id; });
        for (const QKeySequence& key : keys) {
            m_keys.append({id, key});
        }
    }
    // Returns the first command bound to the key, or 0 when it is free, so 0 cannot serve as a
    // command id in the key table.
    unsigned GetCommandOfKey(const QKeySequence& key) const override {
        for (const auto& [command, bound] : m_keys) {
            if (bound == key) {
                return command;
            }
        }
        return 0;
    }
    void ResetKeys() override { m_keys = DefaultKeys(); }
    void ShowCustomizeHelp(unsigned helpId) override { m_helpAsked.push_back(helpId); }
    void OnCustomizeSheetClosed() override { ++m_closed; }

private:
    // Shared by the constructor and CreateUserToolBar, so a bar made by the sheet is registered
    // like the first two. The name counts from 1: the third bar is "Bar 3".
    QToolBar* AddBar(std::vector<unsigned> ids) {
        auto* bar = new QToolBar(QStringLiteral("Bar %1").arg(m_bars.size() + 1), &m_window);
        m_window.addToolBar(bar);
        m_bars.append(bar);
        m_buttons[bar] = std::move(ids);
        return bar;
    }

    QList<QToolBar*> m_bars;
    QList<QImage> m_images;
};

// Opens the sheet on a fresh host for each test and closes it afterwards. The sheet is a child of
// the host's window and is also held by m_sheet, so it has to go before the host; otherwise the
// window would delete it first and m_sheet a second time.
class ToolbarCustomizeSheet : public BothLanguagesSuite {
protected:
    void SetUp() override {
        BothLanguagesSuite::SetUp();
        m_sheet = std::make_unique<CQK2ToolbarCustomizeDialog>(&m_host, &m_host.m_window);
        m_sheet->show();
    }
    void TearDown() override {
        // Does nothing when a test has already destroyed the sheet itself.
        m_sheet.reset();
        BothLanguagesSuite::TearDown();
    }

    // Clicks the button of that text on that page.
    void Click(int page, unsigned textId) {
        // The page is brought to the front first, so that its button is visible when clicked.
        m_sheet->GetPages()->setCurrentIndex(page);
        QPushButton* found = nullptr;
        for (QPushButton* button :
             m_sheet->GetPages()->widget(page)->findChildren<QPushButton*>()) {
            if (button->text() == LoadResString(textId)) {
                found = button;
            }
        }
        // Leaves Click but not the calling test, which goes on after the failure; the text id in
        // the message tells which button was missing.
        ASSERT_NE(found, nullptr) << textId;
        QTest::mouseClick(found, Qt::LeftButton);
    }

    FakeCustomizeHost m_host;
    std::unique_ptr<CQK2ToolbarCustomizeDialog> m_sheet;
};

TEST_P(ToolbarCustomizeSheet, ShowsThreePagesEachWithItsHelp) {
    QTabWidget& pages = *m_sheet->GetPages();
    ASSERT_EQ(pages.count(), 3);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(pages.tabText(page), LoadResString(50600 + static_cast<unsigned>(page)));
        // Guards against a missing string, with which both sides of the comparison above could be
        // empty.
        EXPECT_FALSE(pages.tabText(page).isEmpty());
    }
    QPushButton* help = m_sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
    ASSERT_NE(help, nullptr);
    // Visited out of order, so the expected 482, 480, 481 show that the help id is 480 plus the
    // current page and not a running count.
    for (const int page : {2, 0, 1}) {
        pages.setCurrentIndex(page);
        QTest::mouseClick(help, Qt::LeftButton);
    }
    EXPECT_EQ(m_host.m_helpAsked, (std::vector<unsigned>{482, 480, 481}));
    pages.setCurrentIndex(0);
    // Sent to the dialog itself, so F1 has to reach the same help as the button.
    QTest::keyClick(m_sheet.get(), Qt::Key_F1);
    EXPECT_EQ(m_host.m_helpAsked.back(), 480u);
}

TEST_P(ToolbarCustomizeSheet, CustomisesWhileShownAndTellsTheWindowOnceWhenClosed) {
    EXPECT_TRUE(platform::ToolBarCustomizeMode::IsOn());
    QTest::mouseClick(m_sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close),
                      Qt::LeftButton);
    EXPECT_FALSE(m_sheet->isVisible());
    EXPECT_FALSE(platform::ToolBarCustomizeMode::IsOn());
    EXPECT_EQ(m_host.m_closed, 1);
    // Destroying a sheet that is already closed must not report the closing a second time.
    m_sheet.reset();
    EXPECT_EQ(m_host.m_closed, 1);
}

TEST_P(ToolbarCustomizeSheet, TheToolbarsPageShowsMakesAndChoosesToolbars) {
    QListWidget& list = *m_sheet->GetToolBarPageList();
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
    list.item(1)->setCheckState(Qt::Unchecked);
    // isVisibleTo tells whether the bar itself was hidden, whatever the state of the window around
    // it.
    EXPECT_FALSE(m_host.Bar(1)->isVisibleTo(&m_host.m_window));
    list.item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(m_host.Bar(1)->isVisibleTo(&m_host.m_window));

    // The toolbar chosen here is the one the commands page edits, and back.
    list.setCurrentRow(1);
    EXPECT_EQ(m_sheet->GetCurrentToolBar(), m_host.Bar(1));
    EXPECT_EQ(m_sheet->GetButtonList()->count(), 1);
    m_sheet->GetToolBarList()->setCurrentIndex(0);
    EXPECT_EQ(list.currentRow(), 0);

    Click(CQK2ToolbarCustomizeDialog::kToolBarsPage, 10324);  // new toolbar
    ASSERT_EQ(list.count(), 3);
    // The new bar is appended and chosen straight away, so the reset below applies to it and not
    // to the bar chosen before.
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(m_sheet->GetCurrentToolBar(), m_host.Bar(2));
    EXPECT_EQ(m_sheet->GetToolBarList()->count(), 3);
    Click(CQK2ToolbarCustomizeDialog::kToolBarsPage, 10325);  // reset
    EXPECT_EQ(m_host.m_reset, (std::vector<const QToolBar*>{m_host.Bar(2)}));
}

TEST_P(ToolbarCustomizeSheet, TheCommandsPageEditsTheChosenToolbarsButtons) {
    const QToolBar* bar = m_host.Bar(0);
    m_sheet->GetButtonList()->setCurrentRow(0);
    // Swaps row 0 with row 1, turning {100, 0, 200} into {0, 100, 200}; the choice moves along
    // with 100, so the next click acts on row 1.
    Click(CQK2ToolbarCustomizeDialog::kCommandsPage, 10322);  // down
    EXPECT_EQ(m_host.m_buttons[bar], (std::vector<unsigned>{0, 100, 200}));
    EXPECT_EQ(m_sheet->GetButtonList()->currentRow(), 1);
    // Row 2 of the offered commands is 300. It goes in behind row 1, at index 2.
    m_sheet->GetCommandList()->setCurrentRow(2);
    Click(CQK2ToolbarCustomizeDialog::kCommandsPage, 10319);  // add after the chosen
    EXPECT_EQ(m_host.m_buttons[bar], (std::vector<unsigned>{0, 100, 300, 200}));
    EXPECT_EQ(m_sheet->GetButtonList()->item(2)->text(), QStringLiteral("Command 300"));
    m_sheet->GetButtonList()->setCurrentRow(0);
    Click(CQK2ToolbarCustomizeDialog::kCommandsPage, 10320);  // remove
    // Row 0 went with the removal and left {100, 300, 200}; moving up from the top must keep that
    // order.
    Click(CQK2ToolbarCustomizeDialog::kCommandsPage, 10321);  // up from the top: nothing
    EXPECT_EQ(m_host.m_buttons[bar], (std::vector<unsigned>{100, 300, 200}));
}

TEST_P(ToolbarCustomizeSheet, TheKeyboardPageMovesAKeyToTheChosenCommand) {
    m_sheet->GetPages()->setCurrentIndex(CQK2ToolbarCustomizeDialog::kKeyboardPage);
    m_sheet->GetKeyCommandList()->setCurrentRow(1);  // command 200
    QListWidget& keys = *m_sheet->GetKeyList();
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.item(0)->text(),
              QKeySequence(QStringLiteral("Ctrl+B")).toString(QKeySequence::NativeText));

    // Typing a key shows who has it; F1 is a key to take there, not help.
    QKeySequenceEdit& edit = *m_sheet->GetNewKeyEdit();
    edit.setFocus();
    // Ctrl+A belongs to command 100, whose tip the label has to show before anything is assigned.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_sheet->GetKeyUserLabel()->text(),
              LoadResString(50606).arg(QStringLiteral("Command 100")));
    Click(CQK2ToolbarCustomizeDialog::kKeyboardPage, 50608);  // assign
    // The new key joins the end of the command's list and leaves Ctrl+B in place.
    EXPECT_EQ(m_host.GetCommandKeys(200),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+B")),
                                   QKeySequence(QStringLiteral("Ctrl+A"))}));
    // The host would allow both commands to hold Ctrl+A; it is the sheet that takes it from 100.
    EXPECT_TRUE(m_host.GetCommandKeys(100).isEmpty());
    EXPECT_EQ(keys.count(), 2);
    EXPECT_TRUE(edit.keySequence().isEmpty());

    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_F1);
    // The key editor has the focus, so F1 must end there and not reach the help that it opens on
    // the dialog.
    EXPECT_TRUE(m_host.m_helpAsked.empty());
    EXPECT_EQ(m_sheet->GetKeyUserLabel()->text(), LoadResString(50607));

    // Row 0 is Ctrl+B, the older key, so Ctrl+A is left.
    keys.setCurrentRow(0);
    Click(CQK2ToolbarCustomizeDialog::kKeyboardPage, 10320);  // remove
    EXPECT_EQ(m_host.GetCommandKeys(200),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+A"))}));
    Click(CQK2ToolbarCustomizeDialog::kKeyboardPage, 50609);  // reset all
    // Compares the whole table, order included, so command 100 has its key back too.
    EXPECT_EQ(m_host.m_keys, FakeCustomizeHost::DefaultKeys());
    // The key list on the page must follow the reset without a new choice of command.
    EXPECT_EQ(keys.count(), 1);
}

INSTANTIATE_IN_BOTH_LANGUAGES(ToolbarCustomizeSheet);

}  // namespace
