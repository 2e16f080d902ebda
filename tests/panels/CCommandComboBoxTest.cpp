#include "panels/CCommandComboBox.h"

#include "tests/commands/ManagerFixture.h"

#include <QAbstractItemView>
#include <QTest>

using namespace managertest;

namespace {

class CommandComboTest : public ManagerTest {
protected:
    CommandComboTest() { combo.SetCommandManager(&manager); }

    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < combo.count(); ++i) {
            names << combo.itemText(i);
        }
        return names;
    }
    // Opens the drop-down, moves to entry index and confirms it with Enter.
    void Choose(int index) {
        combo.show();
        combo.showPopup();
        QAbstractItemView* list = combo.view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_FALSE(list->window()->isVisible());
    }

    CCommandComboBox combo;
};

}  // namespace

TEST_F(CommandComboTest, KeepsTheTwentyLatestCommandsNewestOnTopAndEachOnce) {
    for (int i = 1; i <= 21; ++i) {
        combo.AddCommand(QStringLiteral("C%1").arg(i), QStringLiteral("T.C%1").arg(i));
    }
    ASSERT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("C21"));
    EXPECT_EQ(combo.itemText(19), QStringLiteral("C2")) << "the first one went";

    combo.AddCommand(QStringLiteral("C5 again"), QStringLiteral("T.C5"));
    EXPECT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("C5 again"));
    EXPECT_EQ(Names().filter(QStringLiteral("C5")).size(), 1);
    EXPECT_EQ(combo.GetIdentifier(1), QStringLiteral("T.C21"));

    // Commands that cannot be restarted share the empty identifier.
    combo.AddCommand(QStringLiteral("Once"), QString());
    combo.AddCommand(QStringLiteral("Twice"), QString());
    EXPECT_EQ(Names().indexOf(QStringLiteral("Once")), -1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Twice"));
    EXPECT_EQ(combo.count(), 20);

    combo.ClearSelection();
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.GetIdentifier(20), QString());
}

TEST_F(CommandComboTest, ChoosingAnEntryStartsItsCommandAgain) {
    Add("T.Script", 1);
    combo.AddCommand(QStringLiteral("Line"), QStringLiteral("Talwick.Shape.Line"));
    combo.AddCommand(QStringLiteral("Script"), QStringLiteral("T.Script"));
    combo.AddCommand(QStringLiteral("Once"), QString());

    // An entry without identifier starts nothing and is no longer selected.
    Choose(0);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(combo.currentIndex(), -1);

    // A registered command starts by its id, so the history has it.
    Choose(2);
    EXPECT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("Talwick.Shape.Line"));
    EXPECT_EQ(manager.GetCommandHistory().GetCount(), 1);

    // One the registry does not know starts by its identifier.
    Choose(1);
    EXPECT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("T.Script"));
    EXPECT_EQ(manager.GetCommandHistory().GetCount(), 1);
}
