/*
 * Opens the slot dialog modally with eight names, reads the combo from inside the running dialog,
 * and compares what it showed and what m_selection holds after accept. Preselecting -1 falls back
 * to entry 0, while 8, one past the last index 7, shows no entry and answers -1.
 */
#include "settings/CViewControlSettingDialog.h"

#include "tests/support/EnglishLanguageSuite.h"

#include <QComboBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class CViewControlSettingDialogTest : public EnglishLanguageSuite {};

TEST_F(CViewControlSettingDialogTest, OpensOnThePreselectedSlotAndAnswersTheChosenOne) {
    struct Case {
        int preselect;
        int shown;
        int pick;  // -2: leave the combo as it opened
        int answer;
    };
    for (const Case& c :
         {Case{3, 3, -2, 3}, Case{-1, 0, 6, 6}, Case{8, -1, -2, -1}, Case{0, 0, 7, 7}}) {
        SCOPED_TRACE(c.preselect);
        CViewControlSettingDialog dialog;
        for (int slot = 1; slot <= 8; ++slot) {
            dialog.AddSlotName(QStringLiteral("%1 - Paper").arg(slot));
        }
        dialog.m_selection = c.preselect;
        // Starts at a value no case expects, so a callback that never ran cannot pass as an empty
        // combo's -1.
        int shown = -3;
        int count = 0;
        QTimer::singleShot(0, &dialog, [&] {
            QComboBox* combo = dialog.GetSlotCombo();
            shown = combo->currentIndex();
            count = combo->count();
            if (c.pick != -2) {
                combo->setCurrentIndex(c.pick);
            }
            dialog.accept();
        });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(count, 8);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(dialog.m_selection, c.answer);
    }
}

}  // namespace
