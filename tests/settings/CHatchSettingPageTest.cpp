// The hatch page of the feature-setting dialog driven as a user would: the
// type chosen, patterns picked from the lists, transparency typed and
// dragged, and the page refusing a user pattern hatch without patterns.

#include "controls/CQK2DoubleEdit.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CFeatureSettingTreeDialog.h"
#include "settings/CHatchPatternListCtrl.h"
#include "settings/CHatchSettingPage.h"
#include "settings/CUserDefinedHatchPatternListCtrl.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Page = CHatchSettingPage;

// Runs the hatch page inside a real feature-setting dialog. Each test fills a HatchSetting and
// passes it to Open, which builds the dialog and points page at its hatch page. The test then
// works controls found by number and reads the outcome through Read, the dialog's result or its
// preview image. Open has to come first, because Control, Shown and Read all go through page. A
// second Open moves page to the new dialog. The dialogs are locals of the tests, so the fixture's
// document outlives them.
class HatchSettingPage : public EnglishLanguageSuite {
protected:
    HatchSettingPage() {
        layer = document.AddLayer(QStringLiteral("Walls"));
        document.SetCurrentLayerID(layer);
    }
    std::unique_ptr<CFeatureSettingTreeDialog> Open(const HatchSetting& setting,
                                                    bool selectedMode = false) {
        auto dialog = std::make_unique<CFeatureSettingTreeDialog>(
            &document, selectedMode ? layer : -1, 11, selectedMode);
        dialog->SetFeatureSetting(setting);
        // exec builds the tree; the test goes on with the dialog modeless.
        QTimer::singleShot(0, dialog.get(), [d = dialog.get()] { d->done(QDialog::Rejected); });
        // The timer has to be set before this call: exec blocks until its event loop runs the
        // queued done. It leaves the result at Rejected, so a later Accepted can only come from
        // the test's own accept. Since exec hides the dialog when it ends, show is needed again
        // for isVisible and mouse clicks.
        dialog->exec();
        dialog->show();
        page = static_cast<Page*>(dialog->GetPage(Page::kKind));
        return dialog;
    }
    // Controls carry their decimal id as object name. findChild yields null when the name is
    // missing or the widget is not of the type asked for, and the failure then names the id.
    template <class Widget>
    Widget* Control(int id) const {
        auto* widget = page->findChild<Widget*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    // isVisible is true only when every ancestor is visible too, so this has meaning only after
    // Open has shown the dialog.
    bool Shown(int id) const { return Control<QWidget>(id)->isVisible(); }
    HatchSetting Read() const {
        HatchSetting setting;
        EXPECT_EQ(page->GetHatchSetting(setting), 1);
        return setting;
    }
    // The pattern gets one default line item. The returned record id is what a HatchSetting later
    // reports as its pattern ID.
    RecordId AddLinePattern(const QString& name) {
        LineHatchPattern pattern;
        pattern.SetPatternName(name);
        pattern.AddLineItem(LineHatchPatternLineItem());
        return document.AddHatchPattern(pattern);
    }

    Draw2dDocument document;
    RecordId layer = -1;
    Page* page = nullptr;
};

TEST_F(HatchSettingPage, TheTypeShowsItsControlsAndAPatternPickedIsRead) {
    HatchSetting setting;
    setting.SetHatchType(1);
    setting.SetPatternType(5);
    // Transparency is a fraction in the setting and a percentage on the page: 0.25 puts the slider
    // at 25.
    setting.SetTransparency(0.25f);
    auto dialog = Open(setting);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Control<QRadioButton>(Page::kIdTypeStandard)->isChecked());
    EXPECT_EQ(page->GetStandardList()->GetSelectedPattern(), 5);
    EXPECT_EQ(Control<QSlider>(Page::kIdTransparencySlider)->value(), 25);

    // Which controls each type shows.
    const struct {
        int radio;
        bool invert, patternColor, standardList, userList, transparency;
    } cases[] = {
        {Page::kIdTypeSolid, true, false, false, false, true},
        {Page::kIdTypeUser, false, false, false, true, false},
        {Page::kIdTypeStandard, false, true, true, false, true},
    };
    AddLinePattern(QStringLiteral("Lines"));
    // The standard type comes last, so the loop leaves the page on type 1 with its list showing,
    // as the read below expects.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        QTest::mouseClick(Control<QRadioButton>(c.radio), Qt::LeftButton);
        EXPECT_EQ(Shown(Page::kIdInvert), c.invert);
        EXPECT_EQ(Shown(Page::kIdPatternColor), c.patternColor);
        EXPECT_EQ(Shown(Page::kIdStandardList), c.standardList);
        EXPECT_EQ(Shown(Page::kIdUserList), c.userList);
        EXPECT_EQ(Shown(Page::kIdTransparency), c.transparency);
        EXPECT_EQ(Shown(Page::kIdTransparencySlider), c.transparency);
        EXPECT_TRUE(Shown(Page::kIdShowRegion)) << "always shown";
    }
    // Replaces the pattern 5 loaded at the start. The 0.25 must come back as well, although the
    // user type hid the transparency controls in between.
    page->GetStandardList()->SelectPattern(17);
    const HatchSetting read = Read();
    EXPECT_EQ(read.GetHatchType(), 1);
    EXPECT_EQ(read.GetPatternType(), 17);
    EXPECT_FLOAT_EQ(read.GetTransparency(), 0.25f);
}

TEST_F(HatchSettingPage, AUserPatternHatchNeedsAPatternOfTheDocument) {
    platform::MessageBoxRecorder boxes;
    HatchSetting setting;
    setting.SetHatchType(0);
    auto dialog = Open(setting);
    QTest::mouseClick(Control<QRadioButton>(Page::kIdTypeUser), Qt::LeftButton);
    EXPECT_EQ(page->GetUserList()->count(), 0);
    // Calling accept directly skips the OK button. The refusal shows twice: the dialog stays
    // visible and exactly one message is recorded.
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible()) << "the page refuses to be left";
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, LoadResString(10221));

    // With patterns the first one is taken when the type is chosen.
    const RecordId first = AddLinePattern(QStringLiteral("First"));
    const RecordId second = AddLinePattern(QStringLiteral("Second"));
    // A new dialog is opened after the patterns were added, and its list holds both. From here on
    // page belongs to this dialog, not to the first.
    auto again = Open(setting);
    ASSERT_EQ(page->GetUserList()->count(), 2);
    QTest::mouseClick(Control<QRadioButton>(Page::kIdTypeUser), Qt::LeftButton);
    EXPECT_EQ(Read().GetPatternID(), first);
    page->GetUserList()->SelectPatternID(second);
    EXPECT_EQ(Read().GetPatternID(), second);
    // The refusal by the first dialog is still recorded and would fail the check for no messages.
    boxes.boxes.clear();
    again->accept();
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(again->result(), QDialog::Accepted);
}

TEST_F(HatchSettingPage, OnlyAWholePercentMovesTheSlider) {
    auto dialog = Open(HatchSetting());
    auto* edit = Control<CQK2DoubleEdit>(Page::kIdTransparency);
    auto* slider = Control<QSlider>(Page::kIdTransparencySlider);
    // The order matters: 40 is set first, and the three refused texts must leave it there. Then
    // 100 and 0 try both ends of the range.
    const struct {
        const char* typed;
        int slider;
    } cases[] = {{"40", 40}, {"101", 40}, {"-1", 40}, {"5x", 40}, {"100", 100}, {"0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The whole text at once, as pasted.
        edit->setFocus();
        edit->selectAll();
        // insert replaces the selected text in one change. Typed key by key, "101" would pass
        // through "1" and "10" and move the slider on the way.
        edit->insert(QString::fromLatin1(c.typed));
        EXPECT_EQ(slider->value(), c.slider);
    }
    slider->setValue(70);
    EXPECT_EQ(edit->text(), QStringLiteral("70"));
    EXPECT_FLOAT_EQ(Read().GetTransparency(), 0.7f);
}

TEST_F(HatchSettingPage, TheTransparencyFieldsShowABackdropInThePreview) {
    HatchSetting setting;
    setting.SetHatchType(0);
    setting.SetSolidColorNo(1);
    setting.SetTransparency(0.5f);
    auto dialog = Open(setting);
    // The focus is put outside the transparency fields first, so that the picture used for
    // comparison has no backdrop.
    Control<QRadioButton>(Page::kIdTypeSolid)->setFocus();
    QApplication::processEvents();
    const QImage plain = dialog->GetPreviewImage();
    // Two null images compare equal, so the last comparison would prove nothing without this.
    ASSERT_FALSE(plain.isNull());
    Control<QWidget>(Page::kIdTransparency)->setFocus();
    QApplication::processEvents();
    EXPECT_NE(dialog->GetPreviewImage(), plain) << "a checkerboard behind the fill";
    Control<QRadioButton>(Page::kIdTypeSolid)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog->GetPreviewImage(), plain) << "and gone with the focus";
}

TEST_F(HatchSettingPage, MixedTypesOfSelectedHatchesLeaveNoTypeChosen) {
    HatchSetting setting;
    setting.SetUndefined();
    auto dialog = Open(setting, true);
    for (const int radio : {Page::kIdTypeSolid, Page::kIdTypeStandard, Page::kIdTypeUser}) {
        EXPECT_FALSE(Control<QRadioButton>(radio)->isChecked()) << radio;
    }
    for (const int hidden : {Page::kIdSolidColor, Page::kIdPatternColor, Page::kIdInvert,
                             Page::kIdTransparency, Page::kIdStandardList, Page::kIdUserList}) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    // Looked up as the base class QLineEdit, which findChild accepts. The text can be read
    // although the field is hidden.
    EXPECT_TRUE(Control<QLineEdit>(Page::kIdTransparency)->text().isEmpty());
    EXPECT_EQ(Read().GetHatchType(), -1);
    EXPECT_EQ(Read().GetTransparency(), std::numeric_limits<float>::max()) << "unset stays unset";
}

// The button must end the dialog with its own result code, which the caller can tell from the
// Rejected that Open left behind.
TEST_F(HatchSettingPage, ThePatternButtonClosesTheDialogForThePatternTable) {
    auto dialog = Open(HatchSetting());
    QTest::mouseClick(Control<QPushButton>(Page::kIdPatternTable), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), Page::kResultPatternTable);
}

}  // namespace
