// The page base inside a tree dialog: a page's window is made when its item
// is chosen and taken down when another is, the page keeping its values in
// between; a page that refuses its input keeps the choice on it.

#include "controls/CQK2PropertyPage.h"
#include "platform/DataExchange.h"
#include "platform/LanguageLibrary.h"
#include "tests/controls/BothLanguagesSuite.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A page with one edit holding a whole number, refused when negative.
class NumberPage : public CQK2PropertyPage {
public:
    NumberPage(unsigned templateId, unsigned captionId, int value)
        : CQK2PropertyPage(templateId, captionId), m_value(value) {}

    int m_value;
    bool m_failControls = false;
    int m_controlsMade = 0;

    QLineEdit* Edit() const { return findChild<QLineEdit*>(QStringLiteral("1001")); }

protected:
    bool CreateControls() override {
        if (m_failControls) {
            return false;
        }
        ++m_controlsMade;
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("1001"));
        (new QVBoxLayout(this))->addWidget(edit);
        return true;
    }
    void DoDataExchange(platform::DataExchange& dx) override {
        platform::DDX_Text(dx, 1001, m_value);
        if (dx.IsSaving() && m_value < 0) {
            dx.Fail();
        }
    }
};

// The least tree dialog: a tree of pages on the left and the chosen page's
// window on the right; a page that refuses to be left keeps the choice.
class TestTreeDialog : public QDialog {
public:
    TestTreeDialog() {
        auto* layout = new QHBoxLayout(this);
        m_tree = new QTreeWidget(this);
        m_area = new QWidget(this);
        m_area->setMinimumSize(200, 100);
        layout->addWidget(m_tree);
        layout->addWidget(m_area);
        connect(m_tree, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* now, QTreeWidgetItem* before) { OnChange(now, before); });
    }

    void AddPage(CQK2PropertyPage* page) {
        auto* item = new QTreeWidgetItem(m_tree, QStringList(page->GetCaption()));
        m_pages.push_back({item, page});
    }
    void SelectPage(CQK2PropertyPage* page) {
        for (const auto& [item, held] : m_pages) {
            if (held == page) {
                m_tree->setCurrentItem(item);
            }
        }
    }
    CQK2PropertyPage* GetCurrentPage() const { return m_current; }
    QWidget* GetArea() const { return m_area; }

private:
    CQK2PropertyPage* PageOf(const QTreeWidgetItem* item) const {
        for (const auto& [held, page] : m_pages) {
            if (held == item) {
                return page;
            }
        }
        return nullptr;
    }
    void OnChange(QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (CQK2PropertyPage* left = PageOf(before); left != nullptr && left->IsPageCreated()) {
            if (!left->OnKillActive()) {
                const QSignalBlocker blocker(m_tree);
                m_tree->setCurrentItem(before);
                return;
            }
            left->DestroyPage();
        }
        CQK2PropertyPage* page = PageOf(now);
        if (page != nullptr && page->CreatePage(this)) {
            page->setGeometry(m_area->geometry());
            page->show();
        }
        m_current = page;
    }

    QTreeWidget* m_tree;
    QWidget* m_area;
    std::vector<std::pair<QTreeWidgetItem*, CQK2PropertyPage*>> m_pages;
    CQK2PropertyPage* m_current = nullptr;
};

// A dialog holding its pages as members, as the setting dialogs do: they
// go before the dialog's own window, whichever page shows.
class TwoPageDialog : public TestTreeDialog {
public:
    TwoPageDialog() {
        AddPage(&first);
        AddPage(&second);
    }
    NumberPage first{552, 10119, 7};
    NumberPage second{553, 0, 3};
};

class PropertyPages : public BothLanguagesSuite {};

}  // namespace

TEST_P(PropertyPages, APageIsMadeInsideTheTreeDialogAndKeepsItsValuesBetweenWindows) {
    auto owner = std::make_unique<TwoPageDialog>();
    NumberPage& first = owner->first;
    NumberPage& second = owner->second;
    EXPECT_FALSE(first.GetCaption().isEmpty());
    EXPECT_TRUE(second.GetCaption().isEmpty());
    EXPECT_EQ(first.GetHelpId(), 552u);
    {
        TwoPageDialog& dialog = *owner;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

        dialog.SelectPage(&first);
        ASSERT_TRUE(first.IsPageCreated());
        EXPECT_EQ(first.parentWidget(), &dialog);
        EXPECT_TRUE(first.isVisible());
        ASSERT_NE(first.Edit(), nullptr);
        EXPECT_EQ(first.Edit()->text(), QStringLiteral("7")) << "the values shown";
        EXPECT_FALSE(first.CreatePage(&dialog)) << "one window at a time";

        // A value the page refuses keeps the choice and the window.
        first.Edit()->setText(QStringLiteral("-1"));
        dialog.SelectPage(&second);
        EXPECT_EQ(dialog.GetCurrentPage(), &first);
        EXPECT_TRUE(first.IsPageCreated());
        EXPECT_FALSE(second.IsPageCreated());

        // A value it takes: the window goes, the value stays with the page.
        first.Edit()->setText(QStringLiteral("12"));
        QPointer<QLineEdit> oldEdit = first.Edit();
        dialog.SelectPage(&second);
        EXPECT_EQ(dialog.GetCurrentPage(), &second);
        EXPECT_FALSE(first.IsPageCreated());
        EXPECT_EQ(oldEdit, nullptr) << "the controls went with the window";
        EXPECT_EQ(first.parentWidget(), nullptr);
        EXPECT_EQ(first.m_value, 12);
        ASSERT_TRUE(second.IsPageCreated());
        EXPECT_EQ(second.Edit()->text(), QStringLiteral("3"));

        // Chosen again, the page builds a new window showing its values.
        dialog.SelectPage(&first);
        ASSERT_TRUE(first.IsPageCreated());
        EXPECT_EQ(first.m_controlsMade, 2);
        EXPECT_EQ(first.Edit()->text(), QStringLiteral("12"));
    }
    // The dialog goes with a page's window on it.
    owner.reset();
}

TEST_P(PropertyPages, APageWhoseControlsCannotBeMadeLeavesTheAreaEmpty) {
    NumberPage broken(552, 0, 1);
    broken.m_failControls = true;
    TestTreeDialog dialog;
    dialog.AddPage(&broken);
    dialog.SelectPage(&broken);
    EXPECT_FALSE(broken.IsPageCreated());
    EXPECT_EQ(broken.parentWidget(), nullptr);
    EXPECT_EQ(dialog.GetCurrentPage(), &broken) << "the choice still moves to it";
    EXPECT_FALSE(broken.CreatePage(nullptr));
}

INSTANTIATE_IN_BOTH_LANGUAGES(PropertyPages);
