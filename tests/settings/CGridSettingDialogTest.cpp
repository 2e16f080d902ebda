// The grid setting dialog filled in as a user would: values typed, the grid
// and its range switched on and off, wrong values refused with the dialog
// left open, and the pick buttons ending it with the values kept.

#include "controls/CQK2DoubleEdit.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CGridSettingDialog.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

using Dialog = CGridSettingDialog;

// The tests drive one grid setting dialog through its controls and read the outcome back as a
// GridSetting. The fixture fills the dialog from a known setting and shows it without blocking, so
// a test can type and click directly in its own body. OK either accepts the values or leaves the
// dialog up with a message, and a pick button ends it with a result code of its own. Result then
// collects what the dialog holds, for comparison with the setting it started from.
class GridSettingDialog : public EnglishLanguageSuite {
protected:
    GridSettingDialog() {
        table.InitializeColors();
        setting.ShowGrid(1);
        setting.SetStep(5.0, 2.5);
        setting.SetNGridCount(4);
        setting.SetMinGridPnt(0.0, 0.0);
        setting.SetMaxGridPnt(50.0, 40.0);
        dialog.m_captionPrefix = QStringLiteral("Sheet A");
        dialog.SetColorTable(&table);
        dialog.SetGridSetting(setting);
        dialog.show();
    }
    QWidget* Control(int id) { return dialog.findChild<QWidget*>(QString::number(id)); }
    void Type(int id, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(Control(id));
        ASSERT_NE(edit, nullptr);
        // With the old text selected, the first key typed replaces it, so text must not be empty
        // here: nothing would be typed and the old value would stay.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void Click(int id) { QTest::mouseClick(Control(id), Qt::LeftButton); }
    void ClickOk() {
        auto* box = dialog.findChild<QDialogButtonBox*>();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    GridSetting Result() const {
        GridSetting out;
        dialog.GetGridSetting(out);
        return out;
    }

    // Declared before the dialog, which is given a pointer to it, so the table is still alive when
    // the dialog is destroyed.
    ColorFeatureTable table;
    GridSetting setting;
    CGridSettingDialog dialog;
};

TEST_F(GridSettingDialog, TypedValuesAreAcceptedWithTheOthersKept) {
    EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("Sheet A")));
    EXPECT_TRUE(dialog.windowTitle().endsWith(LoadResString(10212)));
    Click(Dialog::kIdTypeLines);
    Type(Dialog::kIdOriginX, QStringLiteral("-3"));
    Type(Dialog::kIdStepY, QStringLiteral("7.5"));
    Type(Dialog::kIdAngle1, QStringLiteral("-30"));
    Type(Dialog::kIdCount, QStringLiteral("10"));
    ClickOk();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Starts as a copy of the original and changes only what was typed, so comparing the whole
    // setting also shows any other field the dialog altered. Step X, for example, must still be 5
    // beside the new 7.5.
    GridSetting expected = setting;
    expected.SetType(kGridDrawLine);
    expected.SetOrigin(-3.0, 0.0);
    expected.SetStep(5.0, 7.5);
    expected.SetAngle(-30.0, 0.0);
    expected.SetNGridCount(10);
    EXPECT_EQ(Result(), expected);
}

TEST_F(GridSettingDialog, WrongValuesAreRefusedAndTheDialogStays) {
    struct Case {
        int id;
        const char* text;
    };
    const Case typed[] = {
        {Dialog::kIdCount, "1"}, {Dialog::kIdCount, "101"}, {Dialog::kIdStepX, "0"},
        {Dialog::kIdStepY, "x"}, {Dialog::kIdAngle2, "91"},
    };
    for (const Case& c : typed) {
        SCOPED_TRACE(c.text);
        // Puts good values back into all edits. Otherwise the count of 101 from the second row
        // would still be there when the steps are tried, and the box could come from the wrong
        // field.
        dialog.SetGridSetting(setting);
        platform::MessageBoxRecorder boxes;
        Type(c.id, QString::fromLatin1(c.text));
        ClickOk();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(boxes.boxes.size(), 1);
    }

    // The range is checked even while the grid fills the window, where its
    // edits cannot be changed.
    ASSERT_FALSE(qobject_cast<QCheckBox*>(Control(Dialog::kIdRangeMode))->isChecked());
    // Each maximum equals the minimum of 0 on one axis: (0, 40) leaves the range without width and
    // expects message 10213, (50, 0) leaves it without height and expects 10214.
    const std::pair<TqGePnt2d, unsigned> ranges[] = {{TqGePnt2d(0.0, 40.0), 10213},
                                                     {TqGePnt2d(50.0, 0.0), 10214}};
    for (const auto& [maximum, message] : ranges) {
        SCOPED_TRACE(message);
        GridSetting empty = setting;
        empty.SetMaxGridPnt(maximum);
        // The range has to come in through the setting, since its edits are disabled while range
        // mode is off.
        dialog.SetGridSetting(empty);
        platform::MessageBoxRecorder boxes;
        ClickOk();
        EXPECT_TRUE(dialog.isVisible());
        // An ASSERT, because the checks after it read the first box and need it to exist.
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].text, LoadResString(message));
        EXPECT_EQ(boxes.boxes[0].Icon(), platform::mb::kIconWarning);
    }
}

TEST_F(GridSettingDialog, HidingTheGridDisablesEveryOtherControl) {
    const auto enabled = [this](int id) { return Control(id)->isEnabled(); };
    EXPECT_TRUE(enabled(Dialog::kIdStepX));
    EXPECT_FALSE(enabled(Dialog::kIdMinX)) << "range edits need range mode";
    Click(Dialog::kIdShow);
    for (const int id : {Dialog::kIdTypeDots, Dialog::kIdOriginX, Dialog::kIdAngle2,
                         Dialog::kIdColor1, Dialog::kIdRangeMode, Dialog::kIdCount,
                         Dialog::kIdPickOrigin, Dialog::kIdPickRange, Dialog::kIdMaxY}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    // Showing the grid again does not enable everything: the range edits also need range mode,
    // which is still off, so kIdMaxY waits for the next click.
    Click(Dialog::kIdShow);
    EXPECT_TRUE(enabled(Dialog::kIdPickRange));
    EXPECT_FALSE(enabled(Dialog::kIdMaxY));
    Click(Dialog::kIdRangeMode);
    EXPECT_TRUE(enabled(Dialog::kIdMaxY));
}

TEST_F(GridSettingDialog, PickButtonsEndTheDialogWithTheTypedValues) {
    for (const int button : {Dialog::kIdPickOrigin, Dialog::kIdPickRange}) {
        SCOPED_TRACE(button);
        // The pick button of the previous pass closed the dialog, so it is shown again before the
        // next one is tried.
        dialog.show();
        Type(Dialog::kIdStepX, QStringLiteral("12"));
        Click(button);
        EXPECT_FALSE(dialog.isVisible());
        // The result code tells the caller which pick was asked for, while the typed step can
        // still be read from the closed dialog.
        EXPECT_EQ(dialog.result(),
                  button == Dialog::kIdPickOrigin ? Dialog::kPickOrigin : Dialog::kPickRange);
        EXPECT_DOUBLE_EQ(Result().GetStepX(), 12.0);
    }
}

}  // namespace
