// The converter settings sheet and its four pages, driven as the user does:
// what each control shows of a setting, what OK stores back, the controls
// that follow others, the paper sizes, the range warnings that keep a page
// open, and the sheet's own check box.

#include "controls/CSpinButtonCtrl.h"
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/pdf/PdfSetting.h"
#include "core/converters/sxf/SXFSetting.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CDxfConverterOpenSettingPropertyPage.h"
#include "settings/CDxfConverterSaveSettingPropertyPage.h"
#include "settings/CFileConverterSettingPropertySheet.h"
#include "settings/CPdfConverterSaveSettingPropertyPage.h"
#include "settings/CSxfConverterSaveSettingPropertyPage.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The tests put a setting into one or two pages, add the pages to a sheet, and run that sheet
// modally through RunSheet. The callback given to RunSheet acts while the sheet is up: it finds
// controls by the number that is their object name and sends them Qt mouse and key events. Once OK
// has closed the sheet, the pages are asked for their setting again and the stored fields are
// compared. Order matters throughout: a page is loaded before the sheet runs, and read back only
// after OK.
class ConverterSheet : public EnglishLanguageSuite {};

// Matches both the object name, which is the id in decimal, and the type T, so a control of
// another class counts as not found. It uses EXPECT because gtest's ASSERT macros need a function
// that returns void; the id in the message tells which lookup failed.
template <typename T>
T* Control(const QWidget* parent, int id) {
    T* control = parent->findChild<T*>(QString::number(id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

bool Checked(const QWidget* parent, int id) {
    return Control<QAbstractButton>(parent, id)->isChecked();
}

bool Enabled(const QWidget* parent, int id) {
    return Control<QWidget>(parent, id)->isEnabled();
}

// Clicks a check box or radio on its mark, at its left end.
void Click(const QWidget* parent, int id) {
    auto* button = Control<QAbstractButton>(parent, id);
    // Eight pixels in from the left, or the middle of a button narrower than 16: a width of 10
    // gives 5. The centre of a wide check box can lie beyond its label, where Qt ignores the
    // click.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

// Replaces an edit's text by typing.
void Type(const QWidget* parent, int id, const QString& text) {
    auto* edit = Control<QLineEdit>(parent, id);
    edit->setFocus();
    edit->selectAll();
    // The Backspace clears the field even when text is empty, as keyClicks then sends nothing. The
    // page also sees each step of the typing: "500" reaches it as an empty text, "5", "50" and
    // "500".
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// OK does not have to close the sheet: a page that refuses its values keeps it open, so callers
// look at isVisible afterwards.
void PressOk(CFileConverterSettingPropertySheet& sheet) {
    auto* buttons = sheet.findChild<QDialogButtonBox*>(QStringLiteral("Buttons"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void PressCancel(CFileConverterSettingPropertySheet& sheet) {
    auto* buttons = sheet.findChild<QDialogButtonBox*>(QStringLiteral("Buttons"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// Shows the sheet and runs whileShown once it is up; a sheet still open
// after it is cancelled. The sheet's answer.
int RunSheet(CFileConverterSettingPropertySheet& sheet, const std::function<void()>& whileShown) {
    bool ran = false;
    // DoModal blocks until the sheet closes, so the work is queued first. A zero timer fires once
    // the modal event loop is running, and the locals captured by reference are still alive then.
    QTimer::singleShot(0, &sheet, [&] {
        ran = true;
        EXPECT_TRUE(sheet.isVisible());
        whileShown();
        // Without this a callback that leaves the sheet open would hang the test in DoModal. It
        // also covers a failed ASSERT inside whileShown, which returns from that lambda only and
        // ends up here.
        if (sheet.isVisible()) {
            sheet.reject();
        }
    });
    const int answer = sheet.DoModal();
    // Catches a DoModal that returns without running its event loop; otherwise none of the checks
    // in whileShown would have run and the test would still pass.
    EXPECT_TRUE(ran);
    return answer;
}

// The DXF/DWG sheet as the application builds it.
struct DxfSheet {
    // Both pages are filled from the same setting before they are added. The order of the AddPage
    // calls fixes the tab numbers: startPage 0 opens the read page, 1 the write page.
    explicit DxfSheet(const ACadConvSetting& setting, int startPage = 0)
        : sheet(LoadResString(10039), nullptr, startPage) {
        read.SetConverterSetting(setting);
        write.SetConverterSetting(setting);
        sheet.AddPage(&read, LoadResString(12800));
        sheet.AddPage(&write, LoadResString(12801));
    }
    // OK, and what the pages give back when it closed the sheet.
    bool Ok(ACadConvSetting& setting) {
        // A refused OK returns false and leaves setting as it was. After an accepted one both
        // pages write into the same object, so it holds the answers of the two together.
        PressOk(sheet);
        if (sheet.isVisible()) {
            return false;
        }
        read.GetConverterSetting(setting);
        write.GetConverterSetting(setting);
        return true;
    }

    // Declared before the pages, so it is destroyed after them. The pages are plain members, and a
    // Qt parent deletes the children it still has; going first, they take themselves out of the
    // sheet.
    CFileConverterSettingPropertySheet sheet;
    CDxfConverterOpenSettingPropertyPage read;
    CDxfConverterSaveSettingPropertyPage write;
};

// A setting whose every read-page control is enabled.
ACadConvSetting AllEnabled() {
    // Each value opens one group of controls: adjusting with a manual factor opens the factor
    // edit, not being model space only opens the paper group, paper type 5 (free size) opens the
    // two size edits, and a scale that is not automatic opens the scale edits. Tests that type
    // into the read page start from here, since those edits would otherwise be disabled.
    ACadConvSetting setting;
    setting.AdjustmentTextHightRead = 1;
    setting.AdjustmentTextHightFacterAutoRead = 0;
    setting.ModelSpaceOnlyRead = 0;
    setting.PaperType = 5;
    setting.AutoScale = 0;
    return setting;
}

TEST_F(ConverterSheet, ReadPageShowsTheSettingAndOkStoresWhatTheUserChanged) {
    ACadConvSetting setting = AllEnabled();
    // Factors are stored as a ratio and shown as a percentage, so 0.85 must appear as "85" and
    // come back as 0.85.
    setting.TextHiFacterRead = 0.85;
    setting.DefLineWidth = 0.25;  // number 3 of the list
    setting.HatchTransparency = 40;
    setting.ResolveLeader = 1;
    // ConvertDefaultLineWidthNo counts from 1 while the combo box counts from 0, so number 3 is
    // expected below as index 2.
    ASSERT_EQ(ACadConvSetting::ConvertDefaultLineWidthNo(0.25), 3);
    DxfSheet dxf(setting);
    ACadConvSetting stored;
    EXPECT_EQ(RunSheet(dxf.sheet,
                  [&] {
                      EXPECT_EQ(dxf.sheet.GetTabControl()->currentIndex(), 0);
                      const QWidget* page = &dxf.read;
                      EXPECT_EQ(Control<QLineEdit>(page, 2320)->text(), QStringLiteral("85"));
                      auto* widths = Control<QComboBox>(page, 2333);
                      EXPECT_EQ(widths->count(), 9);
                      EXPECT_EQ(widths->currentIndex(), 2);
                      EXPECT_EQ(widths->currentText(), QStringLiteral("0.25 mm"));
                      EXPECT_EQ(Control<QLineEdit>(page, 2337)->text(), QStringLiteral("40"));
                      EXPECT_TRUE(Checked(page, 2343));
                      EXPECT_TRUE(Checked(page, 2340)) << "manual factor";
                      EXPECT_TRUE(Checked(page, 2346)) << "ticked while not model space only";
                      EXPECT_TRUE(Checked(page, 2350)) << "manual scale";

                      // One Down moves the list from index 2 to index 3, that is from 0.25 to
                      // 0.35, the width expected in stored.
                      widths->setFocus();
                      QTest::keyClick(widths, Qt::Key_Down);
                      Click(page, 2343);
                      // Typed before the click on 2346, because unticking that box disables the
                      // scale edits. The value must still be stored as 2.0 although its edit is
                      // disabled when OK is pressed.
                      Type(page, 2351, QStringLiteral("2"));
                      Click(page, 2346);
                      Click(page, 2339);
                      EXPECT_TRUE(dxf.Ok(stored));
                  }),
              platform::kIdOk);
    // The click on 2339 chose the automatic factor, yet the manual 0.85 is kept and not reset.
    EXPECT_DOUBLE_EQ(stored.TextHiFacterRead, 0.85);
    EXPECT_DOUBLE_EQ(stored.DefLineWidth, 0.35);
    EXPECT_EQ(stored.HatchTransparency, 40);
    EXPECT_EQ(stored.ResolveLeader, 0);
    EXPECT_EQ(stored.ModelSpaceOnlyRead, 1) << "unticked: the model space only";
    EXPECT_EQ(stored.AdjustmentTextHightFacterAutoRead, 1);
    EXPECT_DOUBLE_EQ(stored.ScaleNumerator, 2.0);
    EXPECT_EQ(stored.AutoScale, 0);
}

// Starts with every dependent group closed and opens them one choice at a time, then closes the
// outer choices again. After each click both the groups that should change and those still held
// back by another choice are checked.
TEST_F(ConverterSheet, ReadPageEnablesWhatTheChoicesAllow) {
    ACadConvSetting setting;
    setting.AdjustmentTextHightRead = 0;
    setting.AdjustmentTextHightFacterAutoRead = 1;
    setting.ModelSpaceOnlyRead = 1;
    setting.PaperType = 3;
    setting.AutoScale = 1;
    DxfSheet dxf(setting);
    RunSheet(dxf.sheet, [&] {
        const QWidget* page = &dxf.read;
        const auto expectEnabled = [page](std::initializer_list<int> ids, bool enabled,
                                          const char* when) {
            for (const int id : ids) {
                EXPECT_EQ(Enabled(page, id), enabled) << id << " " << when;
            }
        };
        // Three groups with different conditions: paper follows 2346 alone, size also needs the
        // free size, and scale also needs the manual scale. Paper type 3 is a standard size, so
        // the size group stays disabled for the whole test.
        const auto paper = {2315, 2316, 2317, 2349, 2350, 2358, 2359, 2360, 2361, 2362};
        const auto size = {2347, 2348, 2355, 2356};
        const auto scale = {2351, 2352, 2353, 2354};
        expectEnabled({2339, 2340, 2320, 2321}, false, "at first");
        expectEnabled(paper, false, "at first");
        expectEnabled(size, false, "at first");
        expectEnabled(scale, false, "at first");

        Click(page, 2336);
        expectEnabled({2339, 2340}, true, "adjusting");
        expectEnabled({2320, 2321}, false, "automatic factor");
        Click(page, 2340);
        expectEnabled({2320, 2321}, true, "manual factor");

        Click(page, 2346);
        expectEnabled(paper, true, "on a paper");
        expectEnabled(size, false, "a standard size");
        expectEnabled(scale, false, "automatic scale");
        Click(page, 2350);
        expectEnabled(scale, true, "manual scale");

        // The manual factor is still chosen here, but the outer check box wins: switching the
        // adjustment off disables the radios and the factor edit together. Unticking 2346 does the
        // same to the scale edits while manual scale is chosen.
        Click(page, 2336);
        expectEnabled({2339, 2340, 2320, 2321}, false, "no longer adjusting");
        Click(page, 2346);
        expectEnabled(paper, false, "model space only");
        expectEnabled(scale, false, "model space only");
    });
}

TEST_F(ConverterSheet, PaperTypeFillsItsSizeAndATypedSizeTurnsThePaper) {
    ACadConvSetting setting = AllEnabled();
    // Orientation 1 is landscape, shown by radio 2317; 0 is portrait, shown by 2316. The starting
    // size of 100 by 50 agrees with landscape.
    setting.PaperOrientType = 1;
    setting.PaperSizeX = 100;
    setting.PaperSizeY = 50;
    DxfSheet dxf(setting);
    ACadConvSetting stored;
    RunSheet(dxf.sheet, [&] {
        const QWidget* page = &dxf.read;
        auto* type = Control<QComboBox>(page, 2315);
        ASSERT_EQ(type->currentIndex(), 5);
        EXPECT_EQ(type->currentText(), QStringLiteral("Free size"));
        EXPECT_EQ(Control<QLineEdit>(page, 2347)->text(), QStringLiteral("100"));

        // Up twice: A4, then A3, landscape.
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Up);
        QTest::keyClick(type, Qt::Key_Up);
        ASSERT_EQ(type->currentText(), QStringLiteral("A3"));
        // The standard size is filled in for the current orientation: A3 in landscape puts 420 in
        // the width and 297 in the height.
        EXPECT_EQ(Control<QLineEdit>(page, 2347)->text(), QStringLiteral("420"));
        EXPECT_EQ(Control<QLineEdit>(page, 2348)->text(), QStringLiteral("297"));
        EXPECT_TRUE(Checked(page, 2317));
        EXPECT_FALSE(Enabled(page, 2347)) << "a standard size is not typed";

        // An orientation click alone keeps the size.
        Click(page, 2316);
        EXPECT_EQ(Control<QLineEdit>(page, 2347)->text(), QStringLiteral("420"));
        // Goes back to landscape, so that the typing below starts from 420 by 297 with the
        // matching radio and the turn to portrait can be seen.
        Click(page, 2317);

        // Back to free size: the A3 size stays and can be typed over; a height
        // above the width turns the paper upright, a width above it back.
        QTest::keyClick(type, Qt::Key_End);
        ASSERT_EQ(type->currentIndex(), 5);
        EXPECT_EQ(Control<QLineEdit>(page, 2348)->text(), QStringLiteral("297"));
        // The orientation is worked out again at each key. Heights 5 and 50 are below the width of
        // 420 and leave landscape; 500 is above it and turns the paper to portrait.
        Type(page, 2348, QStringLiteral("500"));
        EXPECT_TRUE(Checked(page, 2316)) << "portrait";
        EXPECT_EQ(Control<QLineEdit>(page, 2348)->text(), QStringLiteral("500"))
            << "the typed text is left as typed";
        // Against a height of 500, the widths 6 and 60 still mean portrait and only 600 turns the
        // paper to landscape. Typing "6" afterwards turns it back.
        Type(page, 2347, QStringLiteral("600"));
        EXPECT_TRUE(Checked(page, 2317)) << "landscape";
        Type(page, 2347, QStringLiteral("6"));
        EXPECT_TRUE(Checked(page, 2316));
        // A half-typed number changes nothing and says nothing.
        platform::MessageBoxRecorder boxes;
        Type(page, 2347, QString());
        EXPECT_TRUE(boxes.boxes.isEmpty());
        EXPECT_TRUE(Checked(page, 2316));
        // 450 is below the height of 500, so the paper stays portrait and orientation 0 is stored,
        // though the setting came in with 1.
        Type(page, 2347, QStringLiteral("450"));
        EXPECT_TRUE(dxf.Ok(stored));
    });
    EXPECT_EQ(stored.PaperType, 5);
    EXPECT_EQ(stored.PaperOrientType, 0);
    EXPECT_DOUBLE_EQ(stored.PaperSizeX, 450.0);
    EXPECT_DOUBLE_EQ(stored.PaperSizeY, 500.0);
}

TEST_F(ConverterSheet, ValuesOutOfRangeKeepThePageOpenWithAWarning) {
    // One refused entry: the edit, the text typed into it, and the message box expected in answer.
    struct Case {
        int id;
        const char* text;
        QString message;
        // Range warnings carry the warning icon; a text that is no number
        // is answered plainly.
        unsigned icon = platform::mb::kIconWarning;
    };
    // Several rows sit just outside a limit: 49.5 under 50, 101 over 100, 50.01 over 50, 0.5 under
    // 1. The rows with icon 0 hold text that is no number, which gets a message of its own without
    // limits.
    const Case cases[] = {
        {2320, "250", LoadResString(61715).arg(QStringLiteral("50"), QStringLiteral("200"))},
        {2320, "49.5", LoadResString(61715).arg(QStringLiteral("50"), QStringLiteral("200"))},
        {2337, "101", LoadResString(61714).arg(0).arg(100)},
        {2337, "ten", LoadResString(61712), 0},
        {2359, "50.01", LoadResString(10124).arg(QStringLiteral("0"), QStringLiteral("50"))},
        {2361, "-1", LoadResString(10124).arg(QStringLiteral("0"), QStringLiteral("50"))},
        {2347, "0.5", LoadResString(10124).arg(QStringLiteral("1"), QStringLiteral("1e+15"))},
        {2353, "0", LoadResString(10124).arg(QStringLiteral("1"), QStringLiteral("1e+15"))},
        {2351, "abc", LoadResString(61713), 0},
    };
    // The expected messages are built from the same resources the page uses, so a wrong text would
    // match itself. Pinning this one also proves that it has places for both limits.
    ASSERT_EQ(LoadResString(10124), QStringLiteral("Enter a value from %1 to %2."));
    for (const Case& c : cases) {
        // A new setting and sheet for each row, so that neither a refused value nor a recorded box
        // carries over into the next one.
        const ACadConvSetting setting = AllEnabled();
        DxfSheet dxf(setting);
        platform::MessageBoxRecorder boxes;
        ACadConvSetting stored;
        EXPECT_EQ(RunSheet(dxf.sheet,
                      [&] {
                          Type(&dxf.read, c.id, QString::fromLatin1(c.text));
                          EXPECT_FALSE(dxf.Ok(stored)) << c.id << " " << c.text;
                          EXPECT_EQ(boxes.Texts(), QStringList({c.message})) << c.id;
                          // The focus must land on the edit at fault. The sheet's own focusWidget
                          // is asked, which does not depend on the test window being the active
                          // one.
                          EXPECT_EQ(dxf.sheet.focusWidget(), Control<QWidget>(&dxf.read, c.id));
                          EXPECT_EQ(boxes.boxes.first().Icon(), c.icon) << c.id;
                          // Nor can the user leave the page for the other one.
                          boxes.boxes.clear();
                          // Switching tabs runs the same check as OK: the sheet goes back to tab 0
                          // and warns once. The boxes were cleared just before, so the count
                          // belongs to this attempt alone.
                          dxf.sheet.GetTabControl()->tabBar()->setCurrentIndex(1);
                          EXPECT_EQ(dxf.sheet.GetTabControl()->currentIndex(), 0);
                          EXPECT_EQ(boxes.boxes.size(), 1);
                          // Put right, the value is taken.
                          Type(&dxf.read, c.id, QStringLiteral("50"));
                          // 50 fits every row, so one text repairs them all: it is the lower limit
                          // of 50 to 200 and the upper limit of 0 to 50.
                          EXPECT_TRUE(dxf.Ok(stored)) << boxes.Texts().join(QLatin1Char('|'));
                      }),
                  platform::kIdOk)
            << c.id << " " << c.text;
    }
}

TEST_F(ConverterSheet, SpinsStepTheirEditsUpAndDown) {
    ACadConvSetting setting = AllEnabled();
    setting.TextHiFacterRead = 1.0;
    // One step below the top of the range, so the first click up reaches 100 and the second must
    // leave it there.
    setting.HatchTransparency = 99;
    DxfSheet dxf(setting);
    ACadConvSetting stored;
    RunSheet(dxf.sheet, [&] {
        // Clicks on the arrows where the style draws them.
        const auto clickArrow = [&](int spinId, QStyle::SubControl arrow) {
            auto* spin = Control<CSpinButtonCtrl>(&dxf.read, spinId);
            QStyleOptionSpinBox option;
            option.initFrom(spin);
            option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
            option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
            option.frame = true;
            // The arrow's place depends on the style in use, so the style is asked for it and no
            // pixel positions are fixed here.
            const QRect rect =
                spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin);
            // A failure here leaves clickArrow only; the text checks that follow still run and
            // fail as well.
            ASSERT_TRUE(rect.isValid());
            QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, rect.center());
        };
        clickArrow(2321, QStyle::SC_SpinBoxUp);
        clickArrow(2321, QStyle::SC_SpinBoxUp);
        EXPECT_EQ(Control<QLineEdit>(&dxf.read, 2320)->text(), QStringLiteral("102"));
        clickArrow(2321, QStyle::SC_SpinBoxDown);
        EXPECT_EQ(Control<QLineEdit>(&dxf.read, 2320)->text(), QStringLiteral("101"));
        // The transparency stops at its range.
        clickArrow(2338, QStyle::SC_SpinBoxUp);
        clickArrow(2338, QStyle::SC_SpinBoxUp);
        EXPECT_EQ(Control<QLineEdit>(&dxf.read, 2337)->text(), QStringLiteral("100"));
        EXPECT_TRUE(dxf.Ok(stored));
    });
    // Two steps up from 100 and one down leave "101", which is stored as 1.01.
    EXPECT_DOUBLE_EQ(stored.TextHiFacterRead, 1.01);
    EXPECT_EQ(stored.HatchTransparency, 100);
}

TEST_F(ConverterSheet, WritePageMapsTheImageTypesAndFollowsTheTextHeightChoice) {
    // Stored kind and the list entry it shows.
    const std::pair<int, int> shown[] = {{20, 0}, {23, 1}, {21, 2}, {22, 3}, {99, 0}};
    // The last pair is a kind the list does not have: 99 shows entry 0, the same as kind 20.
    for (const auto& entry : shown) {
        ACadConvSetting setting;
        setting.ImageFileType = entry.first;
        DxfSheet dxf(setting, 1);
        RunSheet(dxf.sheet, [&] {
            EXPECT_EQ(dxf.sheet.GetTabControl()->currentIndex(), 1);
            EXPECT_EQ(Control<QComboBox>(&dxf.write, 2334)->currentIndex(), entry.second)
                << entry.first;
        });
    }
    // List entry and the kind it stores; an index off the list stores PNG.
    const std::pair<int, int> stored[] = {{0, 20}, {1, 23}, {2, 21}, {3, 22}, {4, 22}, {-1, 22}};
    for (const auto& [index, kind] : stored) {
        CDxfConverterSaveSettingPropertyPage page;
        // The index is set directly on a page that is never shown, because a user cannot pick 4 or
        // -1 from a list of four entries.
        page.m_imageTypeIndex = index;
        ACadConvSetting setting;
        // 0 is none of the expected kinds, so a GetConverterSetting that left the field alone
        // would fail on each row.
        setting.ImageFileType = 0;
        page.GetConverterSetting(setting);
        EXPECT_EQ(setting.ImageFileType, kind) << index;
    }

    ACadConvSetting setting;
    setting.ImageFileType = 21;
    setting.AdjustmentTextHightWrite = 0;
    setting.AdjustmentTextHightFacterAutoWrite = 1;
    setting.TextHiFacterWrite = 0.85;
    setting.DwgSaveVer = 1;
    DxfSheet dxf(setting, 1);
    ACadConvSetting back;
    RunSheet(dxf.sheet, [&] {
        const QWidget* page = &dxf.write;
        EXPECT_EQ(Control<QComboBox>(page, 2334)->currentText(), QStringLiteral("JPEG"));
        EXPECT_EQ(Control<QComboBox>(page, 2325)->currentText(), QStringLiteral("AutoCAD R12 DXF"));
        EXPECT_EQ(Control<QLineEdit>(page, 2322)->text(), QStringLiteral("85"));
        EXPECT_FALSE(Enabled(page, 2341));
        EXPECT_FALSE(Enabled(page, 2322));
        // Ticking the adjustment opens the two radios only. The factor edit and its spin stay
        // closed until manual is chosen with 2342, because the setting came in as automatic.
        Click(page, 2345);
        EXPECT_TRUE(Enabled(page, 2341));
        EXPECT_TRUE(Enabled(page, 2342));
        EXPECT_FALSE(Enabled(page, 2323));
        Click(page, 2342);
        EXPECT_TRUE(Enabled(page, 2322));
        EXPECT_TRUE(Enabled(page, 2323));
        Click(page, 2327);
        auto* types = Control<QComboBox>(page, 2334);
        types->setFocus();
        // One Down from JPEG, entry 2, goes to entry 3, which stores kind 22.
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_TRUE(dxf.Ok(back));
    });
    EXPECT_EQ(back.ImageFileType, 22);
    EXPECT_EQ(back.QKDrawingSaveType, 1);
    EXPECT_EQ(back.AdjustmentTextHightWrite, 1);
    EXPECT_EQ(back.AdjustmentTextHightFacterAutoWrite, 0);
    EXPECT_DOUBLE_EQ(back.TextHiFacterWrite, 0.85);
    EXPECT_EQ(back.DwgSaveVer, 1);
}

TEST_F(ConverterSheet, CheckBoxIsTakenOverOnlyByOk) {
    SXFSetting setting;
    CFileConverterSettingPropertySheet sheet(LoadResString(10040), nullptr, 0);
    CSxfConverterSaveSettingPropertyPage page;
    page.SetConverterSetting(setting);
    sheet.AddPage(&page, LoadResString(12802));
    EXPECT_EQ(sheet.m_showFlag, 1);
    // Cancel comes first and OK second, on the same sheet. Cancel leaves the box unticked but the
    // flag at 1, so the second run finding it ticked proves that the box is filled from the flag
    // each time the sheet opens.
    for (const bool ok : {false, true}) {
        RunSheet(sheet, [&] {
            // The box belongs to the sheet and not to a page, so it is looked up from the sheet.
            auto* box = Control<QCheckBox>(&sheet, 2395);
            EXPECT_EQ(box->text(), LoadResString(10203));
            EXPECT_TRUE(box->isChecked());
            Click(&sheet, 2395);
            EXPECT_EQ(sheet.m_showFlag, 1) << "not before the sheet closes";
            ok ? PressOk(sheet) : PressCancel(sheet);
        });
        EXPECT_EQ(sheet.m_showFlag, ok ? 0 : 1) << ok;
        if (!ok) {
            continue;
        }
    }
    // An unset flag shows the box unticked.
    RunSheet(sheet, [&] { EXPECT_FALSE(Checked(&sheet, 2395)); });
    EXPECT_NE(sheet.findChild<QPushButton*>(QStringLiteral("57670")), nullptr) << "help";
}

TEST_F(ConverterSheet, SxfAndPdfPagesShowAndStoreTheirFlags) {
    SXFSetting sxf;
    sxf.ResolveDimensionWrite = 1;
    sxf.ResolveTextWrite = 1;
    sxf.ResolveBaloonWrite = 1;
    CFileConverterSettingPropertySheet sxfSheet(LoadResString(10040), nullptr, 0);
    CSxfConverterSaveSettingPropertyPage sxfPage;
    sxfPage.SetConverterSetting(sxf);
    sxfSheet.AddPage(&sxfPage, LoadResString(12802));
    // The three arrays run in step: position i of ids, before and after stands for the same flag,
    // so a new flag needs an entry in each and a larger loop count.
    const int ids[] = {2331, 2371, 2372, 2373, 2374, 2375};
    const bool before[] = {true, false, true, false, false, true};
    RunSheet(sxfSheet, [&] {
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(Checked(&sxfPage, ids[i]), before[i]) << ids[i];
            // Each box is clicked once, so every flag must come back inverted: the three set ones
            // as 0, the three clear ones as 1.
            Click(&sxfPage, ids[i]);
        }
        PressOk(sxfSheet);
    });
    sxfPage.GetConverterSetting(sxf);
    const std::int32_t after[] = {sxf.ResolveDimensionWrite, sxf.ResolveHatchWrite,
                                  sxf.ResolveTextWrite,      sxf.ResolveToleranceWrite,
                                  sxf.ResolveLeadWrite,      sxf.ResolveBaloonWrite};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(after[i], before[i] ? 0 : 1) << ids[i];
    }

    // One flag starts set and the others clear. Each box is clicked once, so storing must work in
    // both directions: BitmapPrint goes to 0 and the other three to 1.
    PdfSetting pdf;
    pdf.BitmapPrint = 1;
    pdf.LineWidthPrintable = 0;
    CFileConverterSettingPropertySheet pdfSheet(LoadResString(11548), nullptr, 0);
    CPdfConverterSaveSettingPropertyPage pdfPage;
    pdfPage.SetConverterSetting(pdf);
    pdfSheet.AddPage(&pdfPage, LoadResString(12803));
    RunSheet(pdfSheet, [&] {
        EXPECT_TRUE(Checked(&pdfPage, 2390));
        EXPECT_FALSE(Checked(&pdfPage, 1041));
        EXPECT_FALSE(Checked(&pdfPage, 1029));
        EXPECT_FALSE(Checked(&pdfPage, 1030));
        Click(&pdfPage, 2390);
        Click(&pdfPage, 1041);
        Click(&pdfPage, 1029);
        Click(&pdfPage, 1030);
        PressOk(pdfSheet);
    });
    pdfPage.GetConverterSetting(pdf);
    EXPECT_EQ(pdf.BitmapPrint, 0);
    EXPECT_EQ(pdf.PrintBlackAndWhite, 1);
    EXPECT_EQ(pdf.LineWidthPrintable, 1);
    EXPECT_EQ(pdf.MarkerPrintable, 1);
}

}  // namespace
