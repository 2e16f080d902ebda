// The draw setting dialog filled in and accepted as a user would: modes
// chosen in their combos, unit formats switched with their precision lists
// following.

#include "settings/CDrawSettingDialog.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Tests a settings dialog through its real combo boxes and OK button. Each test first sets the
// dialog's modes and public format fields, then shows it before it reads a combo. Choices are made
// by key presses, and the results are checked in the combos and, after OK, through the getters and
// fields. Widgets are found by object name, which for a combo is its id in decimal. GoogleTest
// builds a new fixture for each test, so no test sees values left in the dialog by another.
class DrawSettingDialog : public EnglishLanguageSuite {
protected:
    QComboBox* Combo(int id) { return dialog.findChild<QComboBox*>(QString::number(id)); }
    // Chooses an entry with the keyboard, which tells the dialog as a
    // mouse choice does.
    void Choose(int id, int index) {
        QComboBox* combo = Combo(id);
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        // One key press moves one entry, so going from 2 to 0 takes two Ups. The loops end when
        // index is reached, so index must be an entry of the list.
        while (combo->currentIndex() < index) {
            QTest::keyClick(combo, Qt::Key_Down);
        }
        while (combo->currentIndex() > index) {
            QTest::keyClick(combo, Qt::Key_Up);
        }
    }
    void ClickOk() {
        auto* box = dialog.findChild<QDialogButtonBox*>();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    CDrawSettingDialog dialog;
};

TEST_F(DrawSettingDialog, ShowsTheValuesAndAcceptsTheChosenOnes) {
    dialog.SetPaperLinePitchDisplayMode(1);
    dialog.SetPaperLineWidthDisplayMode(2);
    dialog.SetPartLinePitchDisplayMode(3);  // no such mode: nothing selected
    dialog.SetPartLineWidthDisplayMode(0);
    // The cap list has four entries, 0 to 3, so 4 is one past the end and leaves that combo
    // without a selection too.
    dialog.SetLineCapMode(4);
    dialog.SetLineJoinMode(2);
    dialog.m_lengthUnitFormatType = 0;
    dialog.m_distPrecision = 3;
    dialog.m_angleUnitFormatType = 2;
    dialog.m_anglePrecision = 5;
    dialog.show();

    EXPECT_EQ(Combo(CDrawSettingDialog::kIdPaperLinePitch)->currentIndex(), 1);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdPaperLineWidth)->currentIndex(), 2);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdPartLinePitch)->currentIndex(), -1);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdLineCap)->currentIndex(), -1);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdLineJoin)->currentIndex(), 2);
    // The pickers name the modes as the renderer draws them.
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdLineJoin)->currentText(), QStringLiteral("Bevel"));
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdLineCap)->itemText(2), QStringLiteral("Flat"));
    // In length format 0 the index equals the number of decimals: 3 reads 0.000.
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdDistPrecision)->currentText(), QStringLiteral("0.000"));
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdAnglePrecision)->currentIndex(), 5);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdPaperLinePitch)->count(), 3);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdLineCap)->count(), 4);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdLengthFormat)->count(), 5);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdAngleFormat)->count(), 4);

    Choose(CDrawSettingDialog::kIdPaperLinePitch, 2);
    Choose(CDrawSettingDialog::kIdLineJoin, 0);
    Choose(CDrawSettingDialog::kIdDistPrecision, 1);
    ClickOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetPaperLinePitchDisplayMode(), 2);
    EXPECT_EQ(dialog.GetPaperLineWidthDisplayMode(), 2);
    // The two modes without an entry come back as -1, not as the 3 and 4 that were set.
    EXPECT_EQ(dialog.GetPartLinePitchDisplayMode(), -1);
    EXPECT_EQ(dialog.GetPartLineWidthDisplayMode(), 0);
    EXPECT_EQ(dialog.GetLineCapMode(), -1);
    EXPECT_EQ(dialog.GetLineJoinMode(), 0);
    EXPECT_EQ(dialog.m_distPrecision, 1);
    // The angle combos were not touched and hand back what was loaded.
    EXPECT_EQ(dialog.m_angleUnitFormatType, 2);
    EXPECT_EQ(dialog.m_anglePrecision, 5);
}

TEST_F(DrawSettingDialog, PrecisionListsFollowTheChosenFormat) {
    dialog.m_lengthUnitFormatType = 0;
    dialog.m_distPrecision = 2;
    dialog.m_angleUnitFormatType = 0;
    // Above 6 on purpose, so that the change of angle format below has to cut it down.
    dialog.m_anglePrecision = 8;
    dialog.show();

    // Feet and inches in fractions: the same index shows its own label.
    Choose(CDrawSettingDialog::kIdLengthFormat, 1);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdDistPrecision)->currentIndex(), 2);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdDistPrecision)->currentText(),
              QStringLiteral("0'-0 1/4\""));
    // Degrees, minutes and seconds reach 6 digits only.
    Choose(CDrawSettingDialog::kIdAngleFormat, 1);
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdAnglePrecision)->count(), 7);
    // Seven entries mean indices 0 to 6. The old index 8 has no entry there and becomes the last
    // one.
    EXPECT_EQ(Combo(CDrawSettingDialog::kIdAnglePrecision)->currentIndex(), 6);
    ClickOk();
    EXPECT_EQ(dialog.m_lengthUnitFormatType, 1);
    EXPECT_EQ(dialog.m_distPrecision, 2);
    EXPECT_EQ(dialog.m_angleUnitFormatType, 1);
    EXPECT_EQ(dialog.m_anglePrecision, 6);
}

}  // namespace
