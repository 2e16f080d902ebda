// The image colour dialog as the user drives it: sliders and edits move
// together, the preview follows the values, a mixed value opens empty and
// stays unset, and a percentage outside 0..100 is refused.

#include "settings/CImageColorSettingDialog.h"

#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "platform/MessageBox.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class CImageColorSettingDialogTest : public EnglishLanguageSuite {
protected:
    // A 300 x 100 mid-grey picture.
    static QImage Grey() {
        QImage picture(300, 100, QImage::Format_RGB32);
        picture.fill(qRgb(128, 128, 128));
        return picture;
    }
    // Runs the dialog, acting on it once it shows; the answer.
    static int Run(CImageColorSettingDialog& dialog,
                   const std::function<void(CImageColorSettingDialog&)>& act) {
        QTimer::singleShot(0, &dialog, [&] { act(dialog); });
        return dialog.DoModal();
    }
    // Typed, then left as focus moves on (Return would press OK).
    static void Retype(QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        Q_EMIT edit->editingFinished();
    }
};

// The slider and the edit of each value stay together, the preview fits the
// picture into its square and lightens with the brightness, and OK hands
// the values back as fractions.
TEST_F(CImageColorSettingDialogTest, SlidersEditsAndPreviewFollowEachOther) {
    CImageColorSettingDialog dialog(nullptr, true);
    ImageSetting setting;
    dialog.SetImageSetting(setting);
    dialog.SetImage(Grey());
    const QImage neutral = dialog.GetPreviewImage();
    ASSERT_FALSE(neutral.isNull());
    EXPECT_EQ(neutral.width(), 3 * neutral.height());
    EXPECT_NEAR(qGray(neutral.pixel(neutral.width() / 2, neutral.height() / 2)), 128, 2);
    int brightSlider = -1;
    int contrastSlider = -1;
    QString brightText;
    int lightened = -1;
    const int answer = Run(dialog, [&](CImageColorSettingDialog& d) {
        d.GetBrightnessSlider()->setValue(75);
        brightText = d.GetBrightnessEdit()->text();
        const QImage shown = d.GetPreviewImage();
        lightened = qGray(shown.pixel(shown.width() / 2, shown.height() / 2));
        Retype(d.GetContrastEdit(), "80");
        contrastSlider = d.GetContrastSlider()->value();
        brightSlider = d.GetBrightnessSlider()->value();
        d.accept();
    });
    ASSERT_EQ(answer, platform::kIdOk);
    EXPECT_EQ(brightText, QStringLiteral("75"));
    EXPECT_GT(lightened, 128 + 100);
    EXPECT_EQ(contrastSlider, 80) << "the contrast edit moves the contrast slider";
    EXPECT_EQ(brightSlider, 75) << "and leaves the brightness slider";
    dialog.GetImageSetting(setting);
    EXPECT_FLOAT_EQ(setting.GetContrast(), 0.8f);
    EXPECT_FLOAT_EQ(setting.GetBrightness(), 0.75f);
}

// A mixed contrast opens empty with no preview and comes back unset when
// left alone; a percentage above 100 is refused with a message and OK does
// not close the dialog until it is mended.
TEST_F(CImageColorSettingDialogTest, MixedValuesStayUnsetAndOutOfRangeIsRefused) {
    CImageColorSettingDialog dialog(nullptr, true);
    ImageSetting setting;
    setting.SetContrast(kUnsetSettingFloat);
    setting.SetBrightness(0.3f);
    dialog.SetImageSetting(setting);
    dialog.SetImage(Grey());
    EXPECT_TRUE(dialog.GetContrastEdit()->text().isEmpty());
    EXPECT_EQ(dialog.GetBrightnessEdit()->text(), QStringLiteral("30"));
    EXPECT_TRUE(dialog.GetPreviewImage().isNull());

    platform::MessageBoxRecorder boxes;
    bool stayedOpen = false;
    const int answer = Run(dialog, [&](CImageColorSettingDialog& d) {
        d.GetBrightnessEdit()->setText(QStringLiteral("150"));
        d.accept();
        stayedOpen = d.isVisible();
        d.GetBrightnessEdit()->setText(QStringLiteral("40"));
        d.accept();
    });
    ASSERT_EQ(answer, platform::kIdOk);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("0 to 100")));
    dialog.GetImageSetting(setting);
    EXPECT_EQ(setting.GetContrast(), kUnsetSettingFloat);
    EXPECT_FLOAT_EQ(setting.GetBrightness(), 0.4f);
}

}  // namespace
