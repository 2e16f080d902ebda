// The data exchange of floats, unsigned numbers and combo texts: what a
// typed text becomes, which texts and values are refused with which
// message, where the focus goes then, and how unset fields travel.

#include "controls/CQK2DoubleEdit.h"
#include "controls/QK2DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/PropertyPage.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cfloat>

namespace {

constexpr int kIdFloat = 100;
constexpr int kIdUInt = 101;
constexpr int kIdCombo = 102;

// A page with a float field (0 < v <= 10) and an unsigned one (2..100),
// each a numeric edit or a plain edit, and an editable combo.
class NumbersPage : public platform::PropertyPage {
public:
    explicit NumbersPage(bool numericEdits) {
        const auto make = [this, numericEdits](int id) -> QLineEdit* {
            QLineEdit* edit = numericEdits ? new CQK2DoubleEdit(this) : new QLineEdit(this);
            edit->setObjectName(QString::number(id));
            return edit;
        };
        floatEdit = make(kIdFloat);
        uintEdit = make(kIdUInt);
        if (auto* edit = qobject_cast<CQK2DoubleEdit*>(floatEdit)) {
            edit->SetValueKind(CQK2DoubleEdit::kKindFloat);
        }
        if (auto* edit = qobject_cast<CQK2DoubleEdit*>(uintEdit)) {
            edit->SetValueKind(CQK2DoubleEdit::kKindWholeNumber);
        }
        combo = new QComboBox(this);
        combo->setObjectName(QString::number(kIdCombo));
        combo->setEditable(true);
        combo->addItems({QStringLiteral("Gothic"), QStringLiteral("Mincho")});
    }

    QLineEdit* floatEdit;
    QLineEdit* uintEdit;
    QComboBox* combo;
    float floatValue = 1.0f;
    unsigned uintValue = 2;
    QString comboValue;
    bool allowUnset = false;
    bool valuePresent = true;

protected:
    void DoDataExchange(platform::DataExchange& dx) override {
        DDX_QK2Float(dx, kIdFloat, floatValue, 0.0f, 10.0f, false, true, allowUnset);
        DDX_QK2UInt(dx, kIdUInt, uintValue, 2, 100, allowUnset);
        DDX_QK2ComboString(dx, kIdCombo, comboValue, 8, allowUnset, valuePresent);
    }
};

void Retype(QLineEdit* edit, const QString& text) {
    // As typed: a numeric edit marks itself modified on every change.
    edit->setText(text);
}

using DataExchange = EnglishLanguageSuite;

TEST_F(DataExchange, TypedNumbersAreReadOrRefusedWithTheirMessage) {
    struct Case {
        int id;
        const char* text;
        double expected;   // the value held after the exchange
        unsigned message;  // 0: accepted
    };
    const Case cases[] = {
        {kIdFloat, "10", 10.0, 0},
        {kIdFloat, "0.1", 0.1f, 0},
        {kIdFloat, "0", 0.0, 10127},  // lower bound open
        {kIdFloat, "10.5", 10.5, 10127},
        {kIdFloat, "1e39", FLT_MAX, 10127},  // beyond a float: refused, not wrapped
        {kIdFloat, "abc", 1.0, 61713},
        {kIdUInt, "2", 2, 0},
        {kIdUInt, "100", 100, 0},
        {kIdUInt, "1", 1, 61714},
        {kIdUInt, "101", 101, 61714},
        {kIdUInt, "x", 2, 61719},
    };
    for (const bool numericEdits : {true, false}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.text) + (numericEdits ? " numeric" : " plain");
            NumbersPage page(numericEdits);
            page.show();
            ASSERT_TRUE(page.UpdateData(false));
            QLineEdit* edit = c.id == kIdFloat ? page.floatEdit : page.uintEdit;
            Retype(edit, QString::fromLatin1(c.text));
            platform::MessageBoxRecorder boxes;
            EXPECT_EQ(page.UpdateData(true), c.message == 0) << name;
            const double held = c.id == kIdFloat ? double(page.floatValue) : double(page.uintValue);
            EXPECT_DOUBLE_EQ(held, c.expected) << name;
            if (c.message == 0) {
                EXPECT_TRUE(boxes.boxes.isEmpty()) << name;
                continue;
            }
            ASSERT_EQ(boxes.boxes.size(), 1) << name;
            QString text = LoadResString(c.message);
            if (c.message == 10127) {
                text = text.arg(QStringLiteral("0"), QStringLiteral("10"));
            } else if (c.message == 61714) {
                text = text.arg(2).arg(100);
            }
            EXPECT_EQ(boxes.boxes[0].text, text) << name;
            EXPECT_EQ(page.focusWidget(), edit) << name << ": the field at fault";
        }
    }
}

// A numeric edit cuts a typed fraction toward zero and keeps the low 32
// bits, so a typed -1 is the largest number (and refused by the range).
TEST_F(DataExchange, AnUnsignedEditCutsFractionsAndWrapsNegatives) {
    NumbersPage page(true);
    page.UpdateData(false);
    Retype(page.uintEdit, QStringLiteral("7.9"));
    EXPECT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.uintValue, 7u);
    platform::MessageBoxRecorder boxes;
    Retype(page.uintEdit, QStringLiteral("-1"));
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(page.uintValue, 0xFFFFFFFFu);
}

// With several features edited at once, a field loaded unset stays unset
// beyond the range checks, and an empty combo travels as the marker.
TEST_F(DataExchange, UnsetFieldsTravelAsTheirMarkers) {
    for (const bool numericEdits : {true, false}) {
        NumbersPage page(numericEdits);
        page.allowUnset = true;
        page.valuePresent = false;
        page.floatValue = FLT_MAX;
        page.uintValue = kQK2UnsetUInt;
        page.comboValue = kQK2UnsetComboString;
        ASSERT_TRUE(page.UpdateData(false));
        EXPECT_TRUE(page.floatEdit->text().isEmpty());
        EXPECT_TRUE(page.uintEdit->text().isEmpty());
        EXPECT_TRUE(page.combo->currentText().isEmpty());
        EXPECT_EQ(page.combo->currentIndex(), -1);
        page.floatValue = 5.0f;
        page.uintValue = 5;
        page.comboValue.clear();
        platform::MessageBoxRecorder boxes;
        EXPECT_TRUE(page.UpdateData(true));
        EXPECT_EQ(page.floatValue, FLT_MAX);
        EXPECT_EQ(page.uintValue, kQK2UnsetUInt);
        EXPECT_EQ(page.comboValue, kQK2UnsetComboString);
        EXPECT_TRUE(boxes.boxes.isEmpty());
    }
    // With a value present an empty combo is an empty text.
    NumbersPage page(true);
    page.allowUnset = true;
    page.UpdateData(false);
    page.combo->setEditText(QString());
    EXPECT_TRUE(page.UpdateData(true));
    EXPECT_TRUE(page.comboValue.isEmpty());
}

TEST_F(DataExchange, AComboChoosesByPrefixShowsOtherTextsAndLimitsTheirLength) {
    NumbersPage page(true);
    page.comboValue = QStringLiteral("min");
    page.UpdateData(false);
    EXPECT_EQ(page.combo->currentIndex(), 1) << "first item starting with it, any case";
    page.comboValue = QStringLiteral("Meiryo");
    page.UpdateData(false);
    EXPECT_EQ(page.combo->currentIndex(), -1);
    EXPECT_EQ(page.combo->currentText(), QStringLiteral("Meiryo"));
    EXPECT_EQ(page.combo->lineEdit()->maxLength(), 8);
    EXPECT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.comboValue, QStringLiteral("Meiryo"));

    // A text longer than the field takes is refused on save.
    page.combo->lineEdit()->setMaxLength(32767);
    page.combo->setEditText(QStringLiteral("Very long family"));
    platform::MessageBoxRecorder boxes;
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(boxes.Texts(), QStringList({LoadResString(61716).arg(8)}));
}

}  // namespace
