// The line width table dialog driven as a user would: rows chosen, a width
// typed and set, wrong widths refused.

#include "controls/CQK2DoubleEdit.h"
#include "platform/MessageBox.h"
#include "settings/CLineWidthListCtrl.h"
#include "settings/CLineWidthSettingDialog.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sets widths through the dialog and reads them back from its table by number. The constructor
// loads a freshly initialized table and looks up the list, the edit and the set button by id.
// Width number n stands in list row n - 1, and the table has one entry more than the list shows.
class LineWidthSettingDialog : public EnglishLanguageSuite {
protected:
    LineWidthSettingDialog() {
        LineWidthFeatureTable table;
        table.InitializeLineWidths();
        dialog.SetLineWidthFeatureTable(table);
        dialog.show();
        list = dialog.findChild<CLineWidthListCtrl*>(
            QString::number(CLineWidthSettingDialog::kIdList));
        edit =
            dialog.findChild<CQK2DoubleEdit*>(QString::number(CLineWidthSettingDialog::kIdWidth));
        set = dialog.findChild<QPushButton*>(QString::number(CLineWidthSettingDialog::kIdSet));
    }
    void SetWidth(const QString& text) {
        // With everything selected, the first key typed replaces the old width instead of adding
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::mouseClick(set, Qt::LeftButton);
    }
    double Width(int number) const {
        return dialog.GetLineWidthFeatureTable().GetLineWidth(number);
    }

    CLineWidthSettingDialog dialog;
    CLineWidthListCtrl* list = nullptr;
    CQK2DoubleEdit* edit = nullptr;
    QPushButton* set = nullptr;
};

TEST_F(LineWidthSettingDialog, OnlyWidthsFromTenOnAreEditable) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), dialog.GetLineWidthFeatureTable().GetLineWidthSize() - 1);
    // The two numbers on either side of the limit: 9 in row 8 is read-only, 10 in row 9 can be
    // edited.
    for (const int number : {9, 10}) {
        SCOPED_TRACE(number);
        list->setCurrentRow(number - 1);
        const bool editable = number >= 10;
        EXPECT_EQ(edit->isReadOnly(), !editable);
        EXPECT_EQ(set->isEnabled(), editable);
        EXPECT_DOUBLE_EQ(edit->GetValue(), Width(number));
    }
}

TEST_F(LineWidthSettingDialog, ASetWidthIsStoredAndWrongWidthsAreRefused) {
    list->setCurrentRow(9);
    SetWidth(QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(Width(10), 0.5);

    // Created after the valid width and not cleared in the loop, so the total of 4 means one
    // message for each wrong text.
    platform::MessageBoxRecorder boxes;
    for (const char* wrong : {"0", "-1", "abc", ""}) {
        SCOPED_TRACE(wrong);
        SetWidth(QString::fromLatin1(wrong));
        // The refused text must leave the 0.5 stored above in place.
        EXPECT_DOUBLE_EQ(Width(10), 0.5);
    }
    EXPECT_EQ(boxes.boxes.size(), 4);
}

}  // namespace
