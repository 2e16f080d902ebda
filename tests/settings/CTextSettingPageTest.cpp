// The text page of the feature-setting dialog driven through its controls:
// values loaded and read back, bad values refused with the focus back, the
// preview drawn at one height, and the flags of selected features.

#include "controls/CQK2FontComboBox.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/TextSettingStyles.h"
#include "settings/CTextSettingPage.h"
#include "tests/settings/FeatureSettingPageSuite.h"

#include <QComboBox>
#include <QRadioButton>

namespace {

// Loads TextSetting values into the text page, works its controls and reads the setting back or
// compares preview images. Opening, finding controls, typing, clicking and taking previews come
// from FeatureSettingPageSuite; this class only supplies the page kind and the styles. A value
// must pass OK before the tests read it from the dialog. The styles are a fixture member and so
// outlive the dialogs that the tests hold.
class TextSettingPage : public FeatureSettingPageSuite {
protected:
    std::unique_ptr<CFeatureSettingTreeDialog> Open(const TextSetting& setting,
                                                    bool selectedFeatures = false) {
        return FeatureSettingPageSuite::Open(CTextSettingPage::kKind, setting, styles,
                                             selectedFeatures);
    }

    TextSettingStyles styles;
};

TEST_F(TextSettingPage, ShowsTheSettingAndReadsWhatIsChosen) {
    TextSetting setting;
    setting.SetTextHeight(2.5);
    setting.SetWidthFactor(0.5);
    setting.SetSlantAngle(-20.0);
    auto dialog = Open(setting);
    auto* width = Find<CQK2DoubleEdit>(*dialog, CTextSettingPage::kIdWidth);
    auto* fonts = Find<CQK2FontComboBox>(*dialog, CTextSettingPage::kIdFont);
    ASSERT_TRUE(width && fonts);
    // The width is a factor in the setting and a percentage on the page: 0.5 shows as 50, and the
    // 100 typed below reads back as 1.0.
    EXPECT_DOUBLE_EQ(width->GetValue(), 50.0);
    EXPECT_DOUBLE_EQ(Find<CQK2DoubleEdit>(*dialog, CTextSettingPage::kIdHeight)->GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(Find<CQK2DoubleEdit>(*dialog, CTextSettingPage::kIdSlant)->GetValue(), -20.0);
    EXPECT_EQ(Find<QComboBox>(*dialog, CTextSettingPage::kIdAlignment)->count(), 9);
    EXPECT_TRUE(Find<QRadioButton>(*dialog, CTextSettingPage::kIdHorizontal)->isChecked());
    // The last entry is used below, and in an empty list its index would be -1.
    ASSERT_GT(fonts->count(), 0);
    const QString family = fonts->itemText(fonts->count() - 1);

    Type(width, QStringLiteral("100"));
    Type(Find<CQK2DoubleEdit>(*dialog, CTextSettingPage::kIdCharSpacing), QStringLiteral("0.5"));
    fonts->setCurrentIndex(fonts->count() - 1);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the test
    // has to send it itself. The alignment box below needs the same.
    Q_EMIT fonts->activated(fonts->count() - 1);
    auto* alignment = Find<QComboBox>(*dialog, CTextSettingPage::kIdAlignment);
    alignment->setCurrentIndex(4);
    Q_EMIT alignment->activated(4);
    QTest::mouseClick(Find<QRadioButton>(*dialog, CTextSettingPage::kIdVertical), Qt::LeftButton);
    Click(Find<QCheckBox>(*dialog, CTextSettingPage::kIdBold));
    Click(Find<QCheckBox>(*dialog, CTextSettingPage::kIdStrikeOut));
    ClickOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    TextSetting read;
    ASSERT_EQ(dialog->GetTextSetting(read), 1);
    EXPECT_DOUBLE_EQ(read.GetWidthFactor(), 1.0);
    EXPECT_DOUBLE_EQ(read.GetCharSpacing(), 0.5);
    // Height and slant were not touched and must come back as loaded, next to the values that were
    // changed. Italic likewise stays 0 between the two flags clicked.
    EXPECT_DOUBLE_EQ(read.GetTextHeight(), 2.5);
    EXPECT_DOUBLE_EQ(read.GetSlantAngle(), -20.0);
    EXPECT_EQ(read.GetFontName(), family);
    EXPECT_EQ(read.GetAlignment(), 4);
    EXPECT_EQ(read.GetLayout(), 1);
    EXPECT_EQ(read.GetBold(), 1);
    EXPECT_EQ(read.GetItalic(), 0);
    EXPECT_EQ(read.GetStrikeOut(), 1);

    // A family stored for vertical writing ("@" first) selects the family.
    TextSetting atFont;
    ASSERT_EQ(atFont.SetFontName(QLatin1Char('@') + family), 1);
    auto again = Open(atFont);
    EXPECT_EQ(Find<CQK2FontComboBox>(*again, CTextSettingPage::kIdFont)->currentText(), family);
}

// Each row gives a field, the text typed and whether it is accepted. The slant is tried on both
// sides of its limit: -86 is refused and -85 taken. The width is typed in percent, so "0.5" here
// is not the factor 0.5. An empty field is refused as well.
TEST_F(TextSettingPage, RefusesValuesOutOfRangeAndKeepsTheFocusOnTheField) {
    ExpectTypedValuesChecked(CTextSettingPage::kKind, TextSetting(), styles,
                             {
                                 {CTextSettingPage::kIdHeight, "0", false},
                                 {CTextSettingPage::kIdWidth, "0.5", false},
                                 {CTextSettingPage::kIdWidth, "10001", false},
                                 {CTextSettingPage::kIdCharSpacing, "-1", false},
                                 {CTextSettingPage::kIdSlant, "86", false},
                                 {CTextSettingPage::kIdSlant, "-86", false},
                                 {CTextSettingPage::kIdLineSpacing, "", false},
                                 {CTextSettingPage::kIdSlant, "-85", true},
                             });
}

TEST_F(TextSettingPage, ThePreviewWritesAtOneHeightAndMeasuresTheFocusedValue) {
    TextSetting small;
    small.SetTextHeight(2.5);
    small.SetCharSpacing(1.0);
    TextSetting large;
    large.SetTextHeight(10.0);
    large.SetCharSpacing(4.0);
    TextSetting wide = large;
    wide.SetCharSpacing(6.0);
    auto smallDialog = Open(small);
    // With the focus on the font no value is being measured, so this serves as the plain sample
    // for all three dialogs.
    const QImage smallPlain = PreviewWithFocusOn(*smallDialog, CTextSettingPage::kIdFont);
    auto largeDialog = Open(large);
    const QImage largePlain = PreviewWithFocusOn(*largeDialog, CTextSettingPage::kIdFont);
    auto wideDialog = Open(wide);
    const QImage widePlain = PreviewWithFocusOn(*wideDialog, CTextSettingPage::kIdFont);
    // Null images would compare equal and make the next check pass for nothing.
    ASSERT_FALSE(smallPlain.isNull());
    EXPECT_EQ(smallPlain, largePlain) << "height 2.5 spacing 1 shows as height 10 spacing 4";
    EXPECT_NE(widePlain, largePlain);
    // Each value's own sample and measure.
    QList<QImage> seen{largePlain};
    for (const int id : {CTextSettingPage::kIdHeight, CTextSettingPage::kIdWidth,
                         CTextSettingPage::kIdSlant, CTextSettingPage::kIdAlignment,
                         CTextSettingPage::kIdCharSpacing, CTextSettingPage::kIdLineSpacing}) {
        const QImage image = PreviewWithFocusOn(*largeDialog, id);
        EXPECT_FALSE(seen.contains(image)) << id;
        seen.append(image);
    }
}

TEST_F(TextSettingPage, SelectedFeaturesKeepUnsetValuesAndFlagsLeaveTheThirdState) {
    TextSetting common;
    // Stands for selected features that agree on nothing: flags open in the third state, the font
    // without a choice and the numbers empty.
    common.SetUndefined();
    auto dialog = Open(common, true);
    auto* bold = Find<QCheckBox>(*dialog, CTextSettingPage::kIdBold);
    auto* fonts = Find<CQK2FontComboBox>(*dialog, CTextSettingPage::kIdFont);
    ASSERT_TRUE(bold && fonts);
    EXPECT_EQ(bold->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(fonts->currentIndex(), -1);
    EXPECT_TRUE(Find<CQK2DoubleEdit>(*dialog, CTextSettingPage::kIdHeight)->text().isEmpty());
    // The first click leaves the third state for unchecked. The three clicks in the loop then
    // alternate and end on checked, which is why bold reads 1 below.
    Click(bold);
    EXPECT_EQ(bold->checkState(), Qt::Unchecked);
    for (const Qt::CheckState expected : {Qt::Checked, Qt::Unchecked, Qt::Checked}) {
        Click(bold);
        EXPECT_EQ(bold->checkState(), expected);
    }
    // An unchecked three-state box clicked becomes checked.
    auto* italic = Find<QCheckBox>(*dialog, CTextSettingPage::kIdItalic);
    italic->setCheckState(Qt::Unchecked);
    // Qt's own cycle for a three-state box would go from unchecked to partially checked, so this
    // shows that the page steers the click itself.
    Click(italic);
    EXPECT_EQ(italic->checkState(), Qt::Checked);
    ClickOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    TextSetting read;
    // A new TextSetting holds ordinary defaults. Starting undefined lets a value that the page
    // leaves alone compare as unset.
    read.SetUndefined();
    ASSERT_EQ(dialog->GetTextSetting(read), 1);
    EXPECT_EQ(read.GetFontName(), QLatin1String(kUnsetSettingFontName));
    EXPECT_EQ(read.GetTextHeight(), kUnsetSettingDouble);
    EXPECT_EQ(read.GetWidthFactor(), kUnsetSettingDouble);
    EXPECT_EQ(read.GetBold(), 1);
    EXPECT_EQ(read.GetItalic(), 1);
    // Never clicked, so underline is still in the third state, which reads back as 2.
    EXPECT_EQ(read.GetUnderLine(), 2);
}

}  // namespace
