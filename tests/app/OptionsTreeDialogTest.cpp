// The options dialog as a user fills it in: the page it opens on and
// remembers, every page edited and accepted, values the pages refuse, the
// enable rules, the previews, and what comes back into the options.

#include "app/SystemEnvironment.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ParameterHistory.h"
#include "controls/CQK2DoubleEdit.h"
#include "controls/CQK2TreeCtrl.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CCursorOptionsPage.h"
#include "settings/CFileSaveOptionsPage.h"
#include "settings/CGeneralOptionsPage.h"
#include "settings/CInputOptionsPage.h"
#include "settings/COptionsTreeDialog.h"
#include "settings/CSelectionOptionsPage.h"
#include "settings/CSnapAppearanceOptionsPage.h"
#include "settings/CSnapOptionsPage.h"
#include "settings/CUpdateOptionsPage.h"
#include "settings/OptionsPageControls.h"
#include "settings/OptionsStartPage.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture holds the colour table and the environment that every dialog here is built on.
// OptionsStartPage is a global that outlives a dialog, so it is set to 0 both before and after a
// test; otherwise the page one test ended on would decide where the next one opens.
class OptionsTreeDialogTest : public EnglishLanguageSuite {
protected:
    OptionsTreeDialogTest() {
        colors.InitializeColors();
        OptionsStartPage = 0;
    }
    ~OptionsTreeDialogTest() override { OptionsStartPage = 0; }

    // Builds a dialog in the order the tests rely on: whether the Update page exists and which
    // options the pages load are settled before InitDialog. It is shown without a modal loop, so a
    // test can work the controls line by line. A startPage of 0 leaves the choice to
    // OptionsStartPage; any other value used here names the page to open.
    std::unique_ptr<COptionsTreeDialog> Open(int startPage, bool updatePage = false) {
        auto dialog = std::make_unique<COptionsTreeDialog>(&colors, startPage);
        dialog->SetUpdatePageShown(updatePage);
        dialog->SetSystemEnvironment(options);
        dialog->InitDialog();
        dialog->show();
        return dialog;
    }
    // Runs the dialog modally and closes it from inside, on the page shown.
    int RunAndClose(COptionsTreeDialog& dialog, bool ok) {
        // The timer is queued before DoModal and fires once the modal loop runs. It must be set up
        // first, because DoModal does not return until the dialog is closed. The dialog is also
        // the timer's context object, so the call is dropped if the dialog goes away.
        QTimer::singleShot(0, &dialog, [&dialog, ok] {
            if (ok) {
                dialog.accept();
            } else {
                dialog.reject();
            }
        });
        return dialog.DoModal();
    }
    // Collects the entries in the order the tree shows them, parents before their children, so the
    // result can be compared with a plain list.
    static QStringList TreeTexts(const COptionsTreeDialog& dialog) {
        QStringList texts;
        for (QTreeWidgetItemIterator it(dialog.GetTree()); *it != nullptr; ++it) {
            texts.append((*it)->text(0));
        }
        return texts;
    }
    // Controls carry their numeric id as object name, so the lookup turns the id into text and
    // searches all descendants of the page. The type counts as well: a control with the right id
    // but another class gives null. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    template <class Control>
    static Control* Find(const QWidget* page, int id) {
        auto* control = page->findChild<Control*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    // Each dialog gets the address of this table, so it has to outlive them; the dialogs are
    // locals of the test bodies and go first.
    ColorFeatureTable colors;
    // Serves as the baseline too: results are read into a copy, and a toggled switch is compared
    // with the negated value in here, which spares the tests from knowing the defaults.
    SystemEnvironment options;
};

// The first block starts with nothing remembered, moves to File Save and cancels; the table then
// sets the remembered page by hand and covers each way the two sources can combine.
TEST_F(OptionsTreeDialogTest, OpensOnTheRememberedPageOrTheOneAskedFor) {
    {
        auto dialog = Open(0);
        // Seven entries, since Open leaves the Update page out unless asked for it.
        EXPECT_EQ(TreeTexts(*dialog), (QStringList{"General", "Cursor", "Snap", "Snap Appearance",
                                                   "Selection", "Input", "File Save"}));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Options"));
        EXPECT_EQ(dialog->GetCurrentPageIndex(), COptionsTreeDialog::kPageGeneral);
        // The page is changed before cancelling, so the value checked after the block can only
        // come from this dialog and not from the 0 set by the fixture.
        dialog->SelectPage(dialog->GetFileSavePage());
        EXPECT_EQ(RunAndClose(*dialog, false), platform::kIdCancel);
    }
    EXPECT_EQ(OptionsStartPage, COptionsTreeDialog::kPageFileSave) << "kept on Cancel too";
    struct Case {
        int remembered;
        int startPage;
        bool updatePage;
        int shown;
    };
    // An explicit start page beats the remembered one: 3 opens Snap although File Save is
    // remembered. A remembered page that cannot be shown, such as Update when it is switched off
    // or the unknown number 42, falls back to General.
    const Case cases[] = {
        {COptionsTreeDialog::kPageFileSave, 0, false, COptionsTreeDialog::kPageFileSave},
        {COptionsTreeDialog::kPageFileSave, 3, false, COptionsTreeDialog::kPageSnap},
        {COptionsTreeDialog::kPageUpdate, 0, false, COptionsTreeDialog::kPageGeneral},
        {COptionsTreeDialog::kPageUpdate, 0, true, COptionsTreeDialog::kPageUpdate},
        {COptionsTreeDialog::kPageInput, 0, false, COptionsTreeDialog::kPageInput},
        {42, 0, false, COptionsTreeDialog::kPageGeneral},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.remembered * 10 + entry.startPage);
        // Set again for each row, ahead of Open, because the dialog of the row before may have
        // left its own page here.
        OptionsStartPage = entry.remembered;
        auto dialog = Open(entry.startPage, entry.updatePage);
        EXPECT_EQ(dialog->GetCurrentPageIndex(), entry.shown);
        EXPECT_EQ(TreeTexts(*dialog).contains(QStringLiteral("Update")), entry.updatePage);
    }
}

// Edits one or more controls on each page, accepts once and reads everything back, so values from
// pages no longer in view must survive until the end.
TEST_F(OptionsTreeDialogTest, EveryPageFilledInComesBackIntoTheOptions) {
    // All 16 low bits are set on purpose. The page has check boxes for bits 0 to 12 only, which
    // lets the result show what happens to the three bits above them.
    options.SetSnapType(0xFFFF);
    // The Update page is asked for here, as it is edited further down.
    auto dialog = Open(0, true);
    // General
    Find<QComboBox>(dialog->GetGeneralPage(), CGeneralOptionsPage::kIdVisualStyle)
        ->setCurrentIndex(4);
    // click() goes through the button's own signals as a user's click does, and it toggles, so the
    // expected value is the opposite of the one loaded.
    Find<QCheckBox>(dialog->GetGeneralPage(), CGeneralOptionsPage::kIdLayoutRegion)->click();
    Find<QLineEdit>(dialog->GetGeneralPage(), CGeneralOptionsPage::kIdGreekTextSize)->setText("12");
    // Cursor
    dialog->SelectPage(dialog->GetCursorPage());
    Find<QSlider>(dialog->GetCursorPage(), CCursorOptionsPage::kIdSnapBoxSize)->setValue(11);
    Find<QCheckBox>(dialog->GetCursorPage(), CCursorOptionsPage::kIdSnapBoxVisible)->click();
    // Snap: end points off, division count 6, grid snapping off
    dialog->SelectPage(dialog->GetSnapPage());
    // Check box 1 stands for bit 1 of the snap type, the mask 0x2 taken out of the expected value
    // below.
    Find<QCheckBox>(dialog->GetSnapPage(), CSnapOptionsPage::GetKindCheckBoxId(1))->click();
    Find<QLineEdit>(dialog->GetSnapPage(), CSnapOptionsPage::kIdDivisionCount)->setText("6");
    Find<QRadioButton>(dialog->GetSnapPage(), CSnapOptionsPage::kIdGridModeFirst)->click();
    // For the angular modes the offset from the first button is the stored value: button 1 gives
    // mode 1.
    Find<QRadioButton>(dialog->GetSnapPage(), CSnapOptionsPage::kIdAngularModeFirst + 1)->click();
    // Snap appearance
    dialog->SelectPage(dialog->GetSnapAppearancePage());
    Find<QSlider>(dialog->GetSnapAppearancePage(), CSnapAppearanceOptionsPage::kIdMarkerSize)
        ->setValue(9);
    Find<QCheckBox>(dialog->GetSnapAppearancePage(), CSnapAppearanceOptionsPage::kIdToolTipVisible)
        ->click();
    // Selection: polygon, crossing, nudging by drawing units
    dialog->SelectPage(dialog->GetSelectionPage());
    // Here the offset is not the stored value: the second shape button gives mode 2, and the third
    // gives 8, as the enable rule test checks. The side list is similar, with index 1 stored as 2.
    Find<QRadioButton>(dialog->GetSelectionPage(), CSelectionOptionsPage::kIdShapeFirst + 1)
        ->click();
    Find<QRadioButton>(dialog->GetSelectionPage(), CSelectionOptionsPage::kIdPartFirst + 1)
        ->click();
    Find<QComboBox>(dialog->GetSelectionPage(), CSelectionOptionsPage::kIdSide)->setCurrentIndex(1);
    // Input
    dialog->SelectPage(dialog->GetInputPage());
    Find<QComboBox>(dialog->GetInputPage(), CInputOptionsPage::kIdPointInputMode)
        ->setCurrentIndex(1);
    Find<QCheckBox>(dialog->GetInputPage(), CInputOptionsPage::kIdImeStateSave)->click();
    // File save
    dialog->SelectPage(dialog->GetFileSavePage());
    // Inside the accepted range; 0 and 121 are both refused in the test for values out of range.
    Find<QLineEdit>(dialog->GetFileSavePage(), CFileSaveOptionsPage::kIdAutoRecoverTime)
        ->setText("25");
    Find<QCheckBox>(dialog->GetFileSavePage(), CFileSaveOptionsPage::kIdBackupSave)->click();
    // Update
    dialog->SelectPage(dialog->GetUpdatePage());
    Find<QComboBox>(dialog->GetUpdatePage(), CUpdateOptionsPage::kIdPeriod)->setCurrentIndex(1);
    dialog->accept();
    // The comparisons below mean nothing if a page refused its values, so the test stops here in
    // that case.
    ASSERT_EQ(dialog->result(), QDialog::Accepted);

    // The target starts as a copy with one field changed that no page shows. If the dialog
    // overwrote the whole environment instead of just the fields on its pages, the 3 would be
    // lost.
    SystemEnvironment chosen = options;
    chosen.SetFileDialogViewMode(3);
    dialog->GetSystemEnvironment(chosen);
    EXPECT_EQ(chosen.GetVisualStyle(), 4);
    EXPECT_EQ(chosen.GetLayoutRegionVisible(), !options.GetLayoutRegionVisible());
    EXPECT_EQ(chosen.GetGreekTextSize(), 12);
    EXPECT_EQ(chosen.GetSnapBoxSize(), 11);
    EXPECT_EQ(chosen.GetSnapBoxVisible(), !options.GetSnapBoxVisible());
    // 0x1FFF covers the 13 kinds, and without bit 1 that leaves 0x1FFD. Bits 13 to 15 of the
    // loaded 0xFFFF are gone.
    EXPECT_EQ(chosen.GetSnapType(), 0x1FFFu & ~0x2u) << "only the kinds the page shows";
    EXPECT_EQ(chosen.GetSnapDivisionCount(), 6);
    EXPECT_EQ(chosen.GetGridSnapMode(), 0);
    EXPECT_EQ(chosen.GetSnapAngularMode(), 1);
    EXPECT_EQ(chosen.GetSnapMarkerSize(), 9);
    EXPECT_EQ(chosen.GetSnapToolTipVisible(), !options.GetSnapToolTipVisible());
    EXPECT_EQ(chosen.GetSelectionShapeMode(), 2);
    EXPECT_EQ(chosen.GetSelectionPartMode(), 2);
    EXPECT_EQ(chosen.GetSelectionSideMode(), 2);
    EXPECT_EQ(chosen.GetPointParameterInputMode(), 1);
    EXPECT_EQ(chosen.GetImeStateSaveEnabled(), !options.GetImeStateSaveEnabled());
    EXPECT_EQ(chosen.GetAutoRecoverTime(), 25);
    EXPECT_EQ(chosen.GetBackupSaveEnabled(), !options.GetBackupSaveEnabled());
    EXPECT_EQ(chosen.GetApplicationUpdatePeriod(), 1);
    EXPECT_EQ(chosen.GetFileDialogViewMode(), 3) << "no page shows it: kept";
    EXPECT_EQ(chosen.GetPaperColor(), options.GetPaperColor()) << "an untouched picker";
}

// A refused value must block both ways off a page, switching to another page and accepting the
// dialog, and each attempt must tell the user.
TEST_F(OptionsTreeDialogTest, OutOfRangeValuesKeepTheUserOnThePage) {
    struct Case {
        int page;
        int id;
        const char* typed;
    };
    // The auto recover time is tried at both ends, 0 and 121; the other two fields are tried above
    // their range only.
    const Case cases[] = {
        {COptionsTreeDialog::kPageGeneral, CGeneralOptionsPage::kIdGreekTextSize, "31"},
        {COptionsTreeDialog::kPageFileSave, CFileSaveOptionsPage::kIdAutoRecoverTime, "0"},
        {COptionsTreeDialog::kPageFileSave, CFileSaveOptionsPage::kIdAutoRecoverTime, "121"},
        {COptionsTreeDialog::kPageSnap, CSnapOptionsPage::kIdDivisionCount, "101"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.typed);
        OptionsStartPage = entry.page;
        auto dialog = Open(0);
        // In place before the first attempt, so that the messages are recorded and counted.
        platform::MessageBoxRecorder boxes;
        // Taken before the page switch, to compare with the page still current afterwards.
        QWidget* page = dialog->GetCurrentPage();
        Find<QLineEdit>(page, entry.id)->setText(QString::fromLatin1(entry.typed));
        dialog->SelectPage(dialog->GetInputPage());
        EXPECT_EQ(dialog->GetCurrentPage(), page) << "not left";
        dialog->accept();
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        // One message for the refused page switch and one for the refused accept.
        EXPECT_EQ(boxes.boxes.size(), 2);
    }
}

// Follows the switches on the Snap page from the inside out, then those on the Selection page, and
// last checks what disabled controls put into the options.
TEST_F(OptionsTreeDialogTest, EnableRulesFollowTheSwitches) {
    OptionsStartPage = COptionsTreeDialog::kPageSnap;
    auto dialog = Open(0);
    CSnapOptionsPage* snap = dialog->GetSnapPage();
    // Bit 7 is the division kind. The count field depends on two switches, this box and the one
    // for snapping as a whole.
    auto* division = Find<QCheckBox>(snap, CSnapOptionsPage::GetKindCheckBoxId(7));
    auto* count = Find<QLineEdit>(snap, CSnapOptionsPage::kIdDivisionCount);
    auto* angle = Find<QWidget>(snap, CSnapOptionsPage::kIdAngle);
    auto* gridOff = Find<QRadioButton>(snap, CSnapOptionsPage::kIdGridModeFirst);
    EXPECT_TRUE(division->isEnabled());
    EXPECT_TRUE(count->isEnabled());
    division->click();
    EXPECT_FALSE(count->isEnabled()) << "division kind off";
    // The result is not used: the expectation inside Find is the check that the label exists.
    Find<QLabel>(snap, CSnapOptionsPage::kIdDivisionToggle);
    Find<QCheckBox>(snap, CSnapOptionsPage::kIdSnapEnabled)->click();
    // 13 kinds, bits 0 to 12, the same set as the mask 0x1FFF in the test above.
    for (int bit = 0; bit < 13; ++bit) {
        EXPECT_FALSE(Find<QWidget>(snap, CSnapOptionsPage::GetKindCheckBoxId(bit))->isEnabled());
    }
    EXPECT_FALSE(count->isEnabled());
    EXPECT_TRUE(angle->isEnabled()) << "angular and grid snapping keep their own switches";
    EXPECT_TRUE(gridOff->isEnabled());
    Find<QCheckBox>(snap, CSnapOptionsPage::kIdAngularEnabled)->click();
    EXPECT_FALSE(angle->isEnabled());

    dialog->SelectPage(dialog->GetSelectionPage());
    CSelectionOptionsPage* selection = dialog->GetSelectionPage();
    auto* side = Find<QComboBox>(selection, CSelectionOptionsPage::kIdSide);
    Find<QRadioButton>(selection, CSelectionOptionsPage::kIdShapeFirst + 2)->click();  // a line
    EXPECT_FALSE(side->isEnabled());
    EXPECT_FALSE(Find<QWidget>(selection, CSelectionOptionsPage::kIdPartFirst)->isEnabled());
    auto* steps = Find<CQK2DoubleEdit>(selection, CSelectionOptionsPage::kIdNudgeSteps);
    auto* mode = Find<QComboBox>(selection, CSelectionOptionsPage::kIdNudgeMode);
    // A key press changes the entry the way a user does and emits activated, which setCurrentIndex
    // would not do.
    QTest::keyClick(mode, Qt::Key_Down);  // drawing units
    // Changing the unit replaces the number as well as its kind: 10 as a length in drawing units,
    // and 1 as a whole number when the mode goes back.
    EXPECT_EQ(steps->text().toDouble(), 10.0);
    EXPECT_EQ(steps->GetValueKind(), CQK2DoubleEdit::kKindLength);
    QTest::keyClick(mode, Qt::Key_Up);
    EXPECT_EQ(steps->text().toDouble(), 1.0);
    EXPECT_EQ(steps->GetValueKind(), CQK2DoubleEdit::kKindWholeNumber);
    Find<QCheckBox>(selection, CSelectionOptionsPage::kIdNudgeEnabled)->click();
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_FALSE(steps->isEnabled());
    dialog->accept();
    SystemEnvironment chosen = options;
    dialog->GetSystemEnvironment(chosen);
    // The third shape button is stored as 8, not as its position.
    EXPECT_EQ(chosen.GetSelectionShapeMode(), 8);
    EXPECT_EQ(chosen.GetSelectionSideMode(), options.GetSelectionSideMode()) << "disabled, kept";
    EXPECT_FALSE(chosen.GetSnapEnabled());
}

TEST_F(OptionsTreeDialogTest, PreviewsDrawTheCursorAndFollowTheOtherPages) {
    // A box of size 0: a cross with arms of 10 pixels and a one-point box.
    optionspage::CursorPreviewValues cursor{0xFFFFFF, 0x0000FF, true, 0};
    // A 41 by 41 image has a true middle pixel at (20, 20), so an arm of 10 ends at x 10 and x 9
    // is already background.
    const QImage cross = optionspage::PaintCursorPreview(QSize(41, 41), cursor);
    // The preview colours hold red in the low byte, so the 0x0000FF given above is red, whereas
    // qRgb takes red first.
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(cross.pixel(20, 20), red);
    EXPECT_EQ(cross.pixel(10, 20), red);
    EXPECT_EQ(cross.pixel(9, 20), qRgb(255, 255, 255));
    EXPECT_EQ(cross.pixel(20, 30), red);
    // One step off the middle along the diagonal lies on neither arm, so only a box larger than
    // one point would colour it.
    EXPECT_EQ(cross.pixel(21, 21), qRgb(255, 255, 255));

    // A colour chosen on the Cursor page shows on the Snap appearance page.
    options.SetCursorColor(0x00FF00);
    // The two values reach the preview by different routes: the colour is loaded from the options,
    // the box size is set on the slider and has not been accepted yet.
    auto dialog = Open(COptionsTreeDialog::kPageCursor);
    auto* size = Find<QSlider>(dialog->GetCursorPage(), CCursorOptionsPage::kIdSnapBoxSize);
    size->setValue(3);
    dialog->SelectPage(dialog->GetSnapAppearancePage());
    // Read after the page switch, so it shows that the Snap Appearance page has the Cursor page's
    // current values.
    const optionspage::SnapPreviewValues shown =
        dialog->GetSnapAppearancePage()->GetPreviewValues();
    EXPECT_EQ(shown.cursor.cursorColor, 0x00FF00u);
    EXPECT_EQ(shown.cursor.snapBoxSize, 3);
    Find<QCheckBox>(dialog->GetSnapAppearancePage(), CSnapAppearanceOptionsPage::kIdMarkerVisible)
        ->click();
    EXPECT_FALSE(
        Find<QWidget>(dialog->GetSnapAppearancePage(), CSnapAppearanceOptionsPage::kIdMarkerColor)
            ->isEnabled());
    EXPECT_FALSE(
        Find<QWidget>(dialog->GetSnapAppearancePage(), CSnapAppearanceOptionsPage::kIdMarkerSize)
            ->isEnabled());
    // Without the mark the preview's far end of the edge stays clear.
    optionspage::SnapPreviewValues plain = shown;
    plain.markerVisible = false;
    plain.toolTipVisible = false;
    // Mark and tool tip are both off in this image. The tip stays off in the second one too, so
    // the mark is the only thing that can differ.
    const QImage noMark = optionspage::PaintSnapPreview(QSize(160, 110), plain);
    plain.markerVisible = true;
    plain.markerColor = 0xFF0000;  // blue
    const QImage mark = optionspage::PaintSnapPreview(QSize(160, 110), plain);
    // The pixel at x 135 is first compared with the image without a mark, which proves the mark
    // drew it, and then with the mark's colour.
    EXPECT_NE(mark.pixel(140 - 5, 20), noMark.pixel(140 - 5, 20));
    EXPECT_EQ(mark.pixel(140 - 5, 20), qRgb(0, 0, 255));
}

// The history count is followed through one dialog: 1 after the set-up, still 1 after No, 0 after
// Yes and still 0 after Cancel.
TEST_F(OptionsTreeDialogTest, ClearingTheHistoryAsksAndActsAtOnceWhateverTheDialogEndsWith) {
    // Declared before the dialog, which is handed its address, so it is destroyed after the
    // dialog.
    QK2Command::ParameterHistory history;
    QK2Command::LengthParameterItem length;
    length.SetValue(12.5);
    ASSERT_EQ(history.AddValue(length), 1);
    OptionsStartPage = COptionsTreeDialog::kPageInput;
    auto dialog = Open(0);
    dialog->SetParameterHistory(&history);
    auto* clear = Find<QPushButton>(dialog->GetInputPage(), CInputOptionsPage::kIdClearHistory);
    {
        // The recorder answers the question with No. Each answer has its own recorder in its own
        // scope, so the count of one box belongs to this click alone.
        platform::MessageBoxRecorder boxes(platform::kIdNo);
        clear->click();
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.Texts().first(), LoadResString(10224));
        EXPECT_EQ(history.GetCount(QK2Command::kItemLength), 1) << "No keeps the history";
    }
    {
        platform::MessageBoxRecorder boxes(platform::kIdYes);
        clear->click();
    }
    // The dialog is cancelled only after the history was cleared, to show that clearing does not
    // wait for OK.
    dialog->reject();
    EXPECT_EQ(history.GetCount(QK2Command::kItemLength), 0) << "Cancel does not bring it back";
}

}  // namespace
