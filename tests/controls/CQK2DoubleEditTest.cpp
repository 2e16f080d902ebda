// The numeric edit's spin stepping and its data exchange: where a step
// starts, how far it goes, when a typed text is taken over, and which
// values the range check refuses with which message.

#include "commands/framework/NumericTextConversion.h"
#include "controls/CQK2DoubleEdit.h"
#include "controls/QK2DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/PropertyPage.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cfloat>

namespace {

class DoubleEdit : public EnglishLanguageSuite {
protected:
    void SetUp() override { NumericTextConversion::ResetUnitSettings(); }
};

// A page with one edit exchanged in the range 0 to 1.
class OneEditPage : public platform::PropertyPage {
public:
    OneEditPage() : edit(new CQK2DoubleEdit(this)) { edit->setObjectName(QStringLiteral("100")); }

    CQK2DoubleEdit* edit;
    double value = 0.0;
    bool minInclusive = true;
    bool maxInclusive = true;
    bool allowUnset = false;

protected:
    void DoDataExchange(platform::DataExchange& dx) override {
        DDX_QK2Double(dx, 100, value, 0.0, 1.0, minInclusive, maxInclusive, allowUnset);
    }
};

void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

TEST_F(DoubleEdit, SpinStepsFromWhatTheEditShows) {
    CQK2DoubleEdit edit;
    edit.SetValueKind(CQK2DoubleEdit::kKindWholeNumber);
    // An empty edit starts from 0; the up arrow (negative delta) adds.
    edit.OnDeltaPos(-1);
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
    EXPECT_FALSE(edit.IsModified());
    // Only a decrement is held at 0.
    edit.SetValue(0.3);
    edit.OnDeltaPos(1);
    EXPECT_EQ(edit.GetValue(), 0.0);
    edit.SetValue(-2.0);
    edit.OnDeltaPos(-1);
    EXPECT_EQ(edit.GetValue(), -1.0);
    edit.m_allowNegative = true;
    edit.SetValue(0.0);
    edit.OnDeltaPos(1);
    EXPECT_EQ(edit.GetValue(), -1.0);
    // A text typed over a stored 0 is not taken: the step applies to 0.
    edit.SetValue(0.0);
    Type(&edit, QStringLiteral("5"));
    edit.OnDeltaPos(-1);
    EXPECT_EQ(edit.GetValue(), 1.0);
}

TEST_F(DoubleEdit, HeldSpinWidensTheStepOnceTheLastDigitIsZero) {
    CQK2DoubleEdit edit;
    edit.m_lengthPrecision = 3;
    edit.SetValueKind(CQK2DoubleEdit::kKindLength);
    edit.SetValue(1.0);
    edit.OnDeltaPos(-1);
    EXPECT_DOUBLE_EQ(edit.GetValue(), 1.001);
    // Held: from the eighth delta on, the first value ending in 0 (1.010)
    // moves the step to the next digit.
    edit.SetValue(1.0);
    for (int i = 0; i < 10; ++i) {
        edit.OnDeltaPos(-2);
    }
    EXPECT_DOUBLE_EQ(edit.GetValue(), 1.010);
    EXPECT_DOUBLE_EQ(edit.GetStep(), 0.001);
    edit.OnDeltaPos(-2);
    EXPECT_DOUBLE_EQ(edit.GetValue(), 1.020);
    EXPECT_DOUBLE_EQ(edit.GetStep(), 0.01);
    // A single click goes back to the last digit.
    edit.OnDeltaPos(-1);
    EXPECT_DOUBLE_EQ(edit.GetValue(), 1.021);
}

TEST_F(DoubleEdit, SpinTakesATypedTextOverThroughItsPage) {
    OneEditPage page;
    page.edit->SetValueKind(CQK2DoubleEdit::kKindNumber);
    page.edit->SetValue(0.25);
    Type(page.edit, QStringLiteral("0.5"));
    page.edit->OnDeltaPos(1);
    EXPECT_DOUBLE_EQ(page.edit->GetValue(), 0.0) << "0.5 taken, then one step down";
    EXPECT_TRUE(page.edit->IsModified()) << "still to be read by the page";

    // A text the page refuses stops the step after the page's warning.
    platform::MessageBoxRecorder boxes;
    page.edit->SetValue(0.25);
    Type(page.edit, QStringLiteral("2"));
    page.edit->OnDeltaPos(-1);
    EXPECT_EQ(boxes.Texts(), QStringList({LoadResString(10124).arg(0).arg(1)}));
    EXPECT_EQ(page.edit->text(), QStringLiteral("2"));
}

TEST_F(DoubleEdit, RangeCheckNamesTheRangeOfItsBounds) {
    struct Case {
        const char* text;
        bool minInclusive;
        bool maxInclusive;
        unsigned message;  // 0: accepted
    };
    const Case cases[] = {
        {"0", true, true, 0},      {"1", true, true, 0},      {"1.5", true, true, 10124},
        {"-0.1", true, true, 10124}, {"0.5", false, false, 0}, {"0", false, false, 10125},
        {"1", false, false, 10125}, {"0", true, false, 0},     {"1", true, false, 10126},
        {"1", false, true, 0},     {"0", false, true, 10127},
    };
    for (const Case& c : cases) {
        OneEditPage page;
        page.minInclusive = c.minInclusive;
        page.maxInclusive = c.maxInclusive;
        page.value = 0.5;
        page.UpdateData(false);
        Type(page.edit, QString::fromLatin1(c.text));
        platform::MessageBoxRecorder boxes;
        EXPECT_EQ(page.UpdateData(true), c.message == 0) << c.text;
        EXPECT_DOUBLE_EQ(page.value, QString::fromLatin1(c.text).toDouble()) << c.text;
        if (c.message == 0) {
            EXPECT_TRUE(boxes.boxes.isEmpty()) << c.text;
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1) << c.text;
            EXPECT_EQ(boxes.boxes[0].text,
                      LoadResString(c.message).arg(QStringLiteral("0"), QStringLiteral("1")));
            EXPECT_EQ(boxes.boxes[0].Icon(), platform::mb::kIconWarning);
        }
    }
}

TEST_F(DoubleEdit, ExchangeKeepsUntouchedValuesAndKnowsUnset) {
    platform::MessageBoxRecorder boxes;
    OneEditPage page;
    page.edit->SetValueKind(CQK2DoubleEdit::kKindNumber);
    page.value = 0.123456;
    page.UpdateData(false);
    EXPECT_EQ(page.edit->text(), QStringLiteral("0.12"));
    page.value = 0.0;
    EXPECT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.value, 0.123456) << "the shown rounding is not read back";

    // An edit loaded unset and left empty stays unset, beyond the range.
    page.allowUnset = true;
    page.value = DBL_MAX;
    page.UpdateData(false);
    EXPECT_TRUE(page.edit->text().isEmpty());
    EXPECT_TRUE(page.edit->IsUnset());
    page.value = 0.0;
    EXPECT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.value, DBL_MAX);

    // An edit emptied by the user is not unset: its text is no number.
    page.value = 0.5;
    page.UpdateData(false);
    Type(page.edit, QString());
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(boxes.Texts(), QStringList({LoadResString(61713)}));
    EXPECT_EQ(page.value, 0.5);
    EXPECT_EQ(boxes.boxes[0].Icon(), 0u) << "no number: no warning icon";
}

}  // namespace
