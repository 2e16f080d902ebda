// The embedded-object setting dialog as the user drives it: a size and its
// scale of the natural size follow each other when an edit is left, mixed
// values open empty and stay unset, the background colour follows its
// check box, and a size that is not above 0 is refused.

#include "settings/COleObjectSettingDialog.h"

#include "controls/CSelectColorComboBox.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/OleObjectSetting.h"
#include "platform/MessageBox.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class COleObjectSettingDialogTest : public EnglishLanguageSuite {
protected:
    // 40 x 30 shown, natural size 20 x 10, as an object's setting reads.
    static OleObjectSetting Shown(double width = 40) {
        OleObjectSetting setting;
        setting.SetWidth(width);
        setting.SetHeight(30);
        setting.SetScaleX(float(width / 20 * 100));
        setting.SetScaleY(300.0f);
        setting.SetNaturalWidth(20);
        setting.SetNaturalHeight(10);
        setting.SetBackgroundMode(0);
        return setting;
    }
    static int Run(COleObjectSettingDialog& dialog,
                   const std::function<void(COleObjectSettingDialog&)>& act) {
        QTimer::singleShot(0, &dialog, [&] { act(dialog); });
        return dialog.DoModal();
    }
    static void Retype(QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        Q_EMIT edit->editingFinished();
    }
};

// Scales open as sizes over the natural size; a new width moves the x
// scale, a new y scale the height, and OK hands all of them back with the
// background and its colour.
TEST_F(COleObjectSettingDialogTest, SizesAndScalesFollowEachOther) {
    Draw2dDocument document;
    COleObjectSettingDialog dialog(nullptr, false);
    dialog.SetOleObjectSetting(Shown());
    dialog.SetColorTable(document.GetColorFeatureTable(), document.GetLayerTable(), kNoRecord);
    EXPECT_EQ(dialog.GetScaleXEdit()->text(), QStringLiteral("200"));
    EXPECT_EQ(dialog.GetScaleYEdit()->text(), QStringLiteral("300"));
    EXPECT_FALSE(dialog.GetBackColorCombo()->isEnabled());
    QString scaleX;
    QString height;
    bool colourEnabled = false;
    const int answer = Run(dialog, [&](COleObjectSettingDialog& shown) {
        Retype(shown.GetWidthEdit(), "10");
        scaleX = shown.GetScaleXEdit()->text();
        Retype(shown.GetScaleYEdit(), "50");
        height = shown.GetHeightEdit()->text();
        shown.GetBackgroundCheck()->setChecked(true);
        colourEnabled = shown.GetBackColorCombo()->isEnabled();
        shown.GetBackColorCombo()->SetSelectedColorNumber(3);
        shown.accept();
    });
    ASSERT_EQ(answer, platform::kIdOk);
    EXPECT_EQ(scaleX, QStringLiteral("50"));
    EXPECT_EQ(height, QStringLiteral("5"));
    EXPECT_TRUE(colourEnabled);
    OleObjectSetting read;
    ASSERT_EQ(dialog.GetOleObjectSetting(read), 1);
    EXPECT_EQ(read.GetWidth(), 10.0);
    EXPECT_EQ(read.GetHeight(), 5.0);
    EXPECT_FLOAT_EQ(read.GetScaleX(), 50.0f);
    EXPECT_FLOAT_EQ(read.GetScaleY(), 50.0f);
    EXPECT_EQ(read.GetBackgroundMode(), 1);
    EXPECT_EQ(read.GetBackColorNo(), 3);
}

// Values the objects do not share open empty and come back unset when left
// so; a size of 0 is refused with a message and the dialog stays open.
TEST_F(COleObjectSettingDialogTest, MixedValuesStayUnsetAndZeroIsRefused) {
    OleObjectSetting mixed = Shown();
    mixed &= Shown(60);
    COleObjectSettingDialog dialog(nullptr, true);
    dialog.SetOleObjectSetting(mixed);
    EXPECT_TRUE(dialog.GetWidthEdit()->text().isEmpty());
    EXPECT_EQ(dialog.GetHeightEdit()->text(), QStringLiteral("30"));

    platform::MessageBoxRecorder boxes;
    bool stayedOpen = false;
    const int answer = Run(dialog, [&](COleObjectSettingDialog& shown) {
        Retype(shown.GetHeightEdit(), "0");
        shown.accept();
        stayedOpen = shown.isVisible();
        Retype(shown.GetHeightEdit(), "15");
        shown.accept();
    });
    ASSERT_EQ(answer, platform::kIdOk);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("above 0")));
    OleObjectSetting read;
    dialog.GetOleObjectSetting(read);
    EXPECT_EQ(read.GetWidth(), kUnsetSettingDouble);
    EXPECT_EQ(read.GetScaleX(), kUnsetSettingFloat);
    EXPECT_EQ(read.GetHeight(), 15.0);
    EXPECT_FLOAT_EQ(read.GetScaleY(), 150.0f);
}

}  // namespace
