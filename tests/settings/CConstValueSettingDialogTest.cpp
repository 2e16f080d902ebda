// The user constant dialog as a user fills it in: names typed and refused,
// an existing name replaced after the question, rows deleted.

#include "controls/CQK2DoubleEdit.h"
#include "core/vivoru/settings/InputConstValue.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CConstValueSettingDialog.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Fills in the user constant dialog and compares the whole list of constants after each action.
// Every test starts from the same four constants, loaded by the constructor. Type and Press act on
// the widgets, and Listed reads the result back through the dialog as one line of text. Message
// boxes are answered and recorded by a recorder, so questions and refusals can be checked without
// a user.
class ConstValueDialog : public EnglishLanguageSuite {
protected:
    ConstValueDialog() {
        // The first element names the pair type, and the bare braces after it are converted to
        // that type.
        for (const auto& [letter, value] :
             {std::pair{'c', 10.0}, {'i', 25.4}, {'k', 1000.0}, {'m', 1000.0}}) {
            defaults.Add(QChar(letter), value);
        }
        dialog.SetInputConstValue(defaults);
    }
    void Type(const QString& name, const QString& value) {
        auto* nameEdit =
            dialog.findChild<QLineEdit*>(QString::number(CConstValueSettingDialog::kIdName));
        auto* valueEdit =
            dialog.findChild<QLineEdit*>(QString::number(CConstValueSettingDialog::kIdValue));
        // The name is set in one go, while the value goes through the keyboard. A name that will
        // be refused thus still reaches the set button.
        nameEdit->setText(name);
        valueEdit->clear();
        QTest::keyClicks(valueEdit, value);
    }
    void Press(int id) { dialog.findChild<QPushButton*>(QString::number(id))->click(); }
    // Puts names, values and order into one string, such as "c=10,i=25.4", so a single comparison
    // covers them all. Only the first character of a name is used.
    QString Listed() const {
        InputConstValue constants;
        dialog.GetInputConstValue(constants);
        QStringList parts;
        for (int i = 0; i < constants.GetSize(); ++i) {
            parts.append(QStringLiteral("%1=%2")
                             .arg(QChar(constants.GetAt(i).name[0]))
                             .arg(constants.GetAt(i).value));
        }
        return parts.join(QLatin1Char(','));
    }
    QTreeWidget* List() const {
        return dialog.findChild<QTreeWidget*>(QString::number(CConstValueSettingDialog::kIdList));
    }

    InputConstValue defaults;
    CConstValueSettingDialog dialog;
};

TEST_F(ConstValueDialog, SetAddsReplacesAfterAskingOrRefusesTheName) {
    struct Case {
        const char* name;
        const char* value;
        int answer;          // to the replace question
        unsigned refusal;    // the text shown, 0 none
        const char* listed;  // the list afterwards
    };
    // The last case must stay last: the checks after the loop expect the list it leaves, with c
    // replaced by 3. The two "c" rows differ only in the answer, and No must leave 10 in place.
    const Case cases[] = {
        {"x", "2.5", platform::kIdYes, 0, "c=10,i=25.4,k=1000,m=1000,x=2.5"},
        {"C", "1", platform::kIdYes, 10020, "c=10,i=25.4,k=1000,m=1000"},
        {"7", "1", platform::kIdYes, 10020, "c=10,i=25.4,k=1000,m=1000"},
        {"e", "1", platform::kIdYes, 10021, "c=10,i=25.4,k=1000,m=1000"},
        {"c", "3", platform::kIdNo, 10031, "c=10,i=25.4,k=1000,m=1000"},
        {"c", "3", platform::kIdYes, 10031, "c=3,i=25.4,k=1000,m=1000"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case begins with the defaults again, so the x added by the first one is gone in the
        // second.
        dialog.SetInputConstValue(defaults);
        // The recorder has to exist before the button is pressed, since it supplies the answer to
        // the box. It lasts for one case, so the box count starts at none each time.
        platform::MessageBoxRecorder boxes(entry.answer);
        Type(QString::fromLatin1(entry.name), QString::fromLatin1(entry.value));
        Press(CConstValueSettingDialog::kIdSet);
        if (entry.refusal == 0) {
            EXPECT_TRUE(boxes.boxes.isEmpty());
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1);
            const QString expected = LoadResString(entry.refusal);
            // Text 10031 has a place for the name, which is filled in before comparing. The other
            // refusals are shown as they are.
            EXPECT_EQ(boxes.Texts().first(), entry.refusal == 10031
                                                 ? expected.arg(QString::fromLatin1(entry.name))
                                                 : expected);
        }
        EXPECT_EQ(Listed(), QString::fromLatin1(entry.listed));
        // Each constant contributes one equals sign to the text, so counting them gives the number
        // of rows the widget should show.
        EXPECT_EQ(List()->topLevelItemCount(), Listed().count(QLatin1Char('=')));
    }
    // The replaced row kept its place and shows the new value.
    EXPECT_EQ(List()->topLevelItem(0)->text(0), QStringLiteral("c"));
    EXPECT_EQ(List()->topLevelItem(0)->text(1).toDouble(), 3.0);
}

TEST_F(ConstValueDialog, DeleteRemovesTheSelectedRowAndSelectsTheNext) {
    // Row 1 is i, between c and k, so there is a following row for the selection to move to.
    List()->setCurrentItem(List()->topLevelItem(1));
    auto* nameEdit =
        dialog.findChild<QLineEdit*>(QString::number(CConstValueSettingDialog::kIdName));
    EXPECT_EQ(nameEdit->text(), QStringLiteral("i")) << "a chosen row fills the edits";
    Press(CConstValueSettingDialog::kIdDelete);
    EXPECT_EQ(Listed(), QStringLiteral("c=10,k=1000,m=1000"));
    EXPECT_EQ(List()->currentItem()->text(0), QStringLiteral("k"));
    // Row 0 is deleted over and over, since the rows below move up. This also covers deleting the
    // last row, when no next one is left to select.
    while (List()->topLevelItemCount() > 0) {
        List()->setCurrentItem(List()->topLevelItem(0));
        Press(CConstValueSettingDialog::kIdDelete);
    }
    EXPECT_EQ(Listed(), QString());
    List()->clearSelection();
    // The handler is called directly because its return value is what is checked, and a button
    // click would not hand it back.
    EXPECT_FALSE(dialog.OnDelete()) << "nothing selected";
}

}  // namespace
