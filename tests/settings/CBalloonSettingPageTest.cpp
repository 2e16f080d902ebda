// The balloon page of the feature-setting dialog driven through its
// controls: the pickers that follow the "own" flags, values read back, bad
// values refused, and a preview drawn at one size.

#include "controls/CQK2TreeCtrl.h"
#include "controls/CSelectArrowComboBox.h"
#include "controls/CSelectColorComboBox.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/BalloonSettingStyles.h"
#include "platform/LoadResString.h"
#include "settings/CBalloonSettingPage.h"
#include "tests/settings/FeatureSettingPageSuite.h"

#include <QComboBox>
#include <QTreeWidgetItem>

namespace {

// Opens the balloon page in its dialog with a prepared setting, works the controls and looks at
// what comes back. The fixture supplies the page kind and the styles, while the suite's helpers
// find controls, click, type and fetch the preview. The first test follows one dialog from opening
// to OK, so each step there depends on the state the last one left. The others check the limits of
// typed values and the preview pictures.
class BalloonSettingPage : public FeatureSettingPageSuite {
protected:
    // This overload hides the suite's Open, so the call has to name the base class to reach it.
    std::unique_ptr<CFeatureSettingTreeDialog> Open(const BalloonSetting& setting) {
        return FeatureSettingPageSuite::Open(CBalloonSettingPage::kKind, setting, styles);
    }

    // As a fixture member it outlives the dialogs, which are locals of the test bodies.
    BalloonSettingStyles styles;
};

TEST_F(BalloonSettingPage, OwnFlagsEnableTheirPickersAndEverythingIsReadBack) {
    BalloonSetting setting;
    // Arrow type 0 and a cleared colour flag make both dependent controls start disabled. Colour 5
    // is set all the same, to show that an inactive value survives the trip.
    setting.SetLeadArrowType(0);
    setting.SetLeadColorDifferentBalloon(0);
    setting.SetLeadColorNo(5);
    setting.SetSize(6.0);
    auto dialog = Open(setting);
    EXPECT_EQ(dialog->GetTree()->currentItem()->text(0), LoadResString(10188));
    auto* types = Find<QComboBox>(*dialog, CBalloonSettingPage::kIdType);
    auto* arrows = Find<CSelectArrowComboBox>(*dialog, CBalloonSettingPage::kIdArrowType);
    auto* arrowSize = Find<CQK2DoubleEdit>(*dialog, CBalloonSettingPage::kIdArrowSize);
    auto* leadColor = Find<CSelectColorComboBox>(*dialog, CBalloonSettingPage::kIdLeadColor);
    auto* leadColorOwn = Find<QCheckBox>(*dialog, CBalloonSettingPage::kIdLeadColorDiffers);
    ASSERT_TRUE(types && arrows && arrowSize && leadColor && leadColorOwn);
    EXPECT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(1), LoadResString(12292));
    EXPECT_FALSE(arrowSize->isEnabled()) << "no arrow, no size";
    EXPECT_FALSE(leadColor->isEnabled());
    EXPECT_EQ(leadColor->GetSelectedColorNumber(), 5);

    // Choosing an arrow alone leaves the size as it was; the next flag
    // click brings the controls up to date.
    arrows->setCurrentIndex(3);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test sends the
    // signal itself.
    Q_EMIT arrows->activated(3);
    EXPECT_FALSE(arrowSize->isEnabled());
    // This click changes the colour flag, yet it also enables the arrow size, because arrow 3 was
    // chosen before it.
    Click(leadColorOwn);
    EXPECT_TRUE(arrowSize->isEnabled());
    EXPECT_TRUE(leadColor->isEnabled());
    // The second click clears the flag again, which is why 0 is expected for it after OK.
    Click(leadColorOwn);
    EXPECT_FALSE(leadColor->isEnabled());

    types->setCurrentIndex(1);
    Q_EMIT types->activated(1);
    // The arrow size can be typed into only now that the flag click has enabled it.
    Type(arrowSize, QStringLiteral("1.5"));
    Type(Find<CQK2DoubleEdit>(*dialog, CBalloonSettingPage::kIdSlant), QStringLiteral("15"));
    Click(Find<QCheckBox>(*dialog, CBalloonSettingPage::kIdBold));
    ClickOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    BalloonSetting read;
    ASSERT_EQ(dialog->GetBalloonSetting(read), 1);
    EXPECT_EQ(read.GetType(), 1);
    // The size was never touched in the dialog, so 6.0 shows that unedited fields come back as
    // they went in.
    EXPECT_DOUBLE_EQ(read.GetSize(), 6.0);
    EXPECT_EQ(read.GetLeadArrowType(), 3);
    EXPECT_DOUBLE_EQ(read.GetLeadArrowSize(), 1.5);
    EXPECT_EQ(read.GetLeadColorDifferentBalloon(), 0);
    EXPECT_EQ(read.GetLeadColorNo(), 5) << "a disabled picker keeps its number";
    EXPECT_DOUBLE_EQ(read.GetTextFont().GetSlantAngle(), 15.0);
    EXPECT_EQ(read.GetTextFont().GetBold(), 1);
}

TEST_F(BalloonSettingPage, RefusesSizesAndSlantsOutOfRange) {
    BalloonSetting setting;
    // With arrow type 0 the size edit would be disabled, as the test above shows, and its row
    // could not be typed.
    setting.SetLeadArrowType(1);
    // Each row is a control, the typed text and whether it is accepted. The slant rows sit on
    // either side of the upper limit: 85 passes, 86 does not.
    ExpectTypedValuesChecked(CBalloonSettingPage::kKind, setting, styles,
                             {
                                 {CBalloonSettingPage::kIdSize, "0", false},
                                 {CBalloonSettingPage::kIdArrowSize, "-1", false},
                                 {CBalloonSettingPage::kIdSlant, "86", false},
                                 {CBalloonSettingPage::kIdSlant, "85", true},
                             });
}

TEST_F(BalloonSettingPage, ThePreviewDrawsOneSizeAndShowsWhatTheFocusedFieldEdits) {
    BalloonSetting small;
    small.SetSize(3.0);
    small.SetLeadArrowSize(0.5);
    BalloonSetting large = small;
    // Ten times the size and eighteen times the arrow: a preview drawn to the setting's own scale
    // could not give equal pictures for both.
    large.SetSize(30.0);
    large.SetLeadArrowSize(9.0);
    auto smallDialog = Open(small);
    auto largeDialog = Open(large);
    // The first text drawn in the process comes out a few pixels apart
    // from later ones; compare pictures drawn after it.
    PreviewWithFocusOn(*smallDialog, CBalloonSettingPage::kIdSize);
    const QImage smallPlain = PreviewWithFocusOn(*smallDialog, CBalloonSettingPage::kIdType);
    const QImage largePlain = PreviewWithFocusOn(*largeDialog, CBalloonSettingPage::kIdType);
    // Two null images compare equal, so without this check the comparison below could pass with
    // nothing drawn.
    ASSERT_FALSE(smallPlain.isNull());
    EXPECT_EQ(smallPlain, largePlain);
    // The list starts with the plain picture and grows with each focused field, so every new
    // picture must differ from the plain one and from those before it.
    QList<QImage> seen{largePlain};
    for (const int id : {CBalloonSettingPage::kIdSize, CBalloonSettingPage::kIdSlant,
                         CBalloonSettingPage::kIdArrowSize}) {
        const QImage image = PreviewWithFocusOn(*largeDialog, id);
        EXPECT_FALSE(seen.contains(image)) << id;
        seen.append(image);
    }
}

}  // namespace
