// The lead page of the feature-setting dialog driven as a user would:
// values chosen and typed, controls enabled by them, the font's values
// kept in range, and the preview explaining the value being edited.

#include "controls/CQK2DoubleEdit.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "platform/MessageBox.h"
#include "settings/CFeatureSettingTreeDialog.h"
#include "settings/CLeadSettingPage.h"
#include "tests/settings/SettingPageDriver.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using settingpage::Choose;
using settingpage::Control;
using settingpage::Type;

// Opens the dialog on page 3 and listens to the preview the page asks for. Each previewRequested
// signal refills kinds with the feature types in the list and lead with a copy of its lead, so a
// test can move the focus and then inspect what would be drawn. Choices and typed text go through
// the shared driver functions, and the values come back through GetFeatureSetting.
class LeadSettingPage : public EnglishLanguageSuite {
protected:
    std::unique_ptr<CFeatureSettingTreeDialog> Open(const LeadSetting& setting) {
        auto dialog = std::make_unique<CFeatureSettingTreeDialog>(&document, -1, 3, false);
        dialog->SetFeatureSetting(setting);
        // Connected before the dialog is built and shown, so previews requested during that are
        // caught too. The handler writes to fixture members, which outlive the dialog held by the
        // test.
        QObject::connect(dialog->GetPage(3), &CFeatureSettingPropertyPage::previewRequested,
                         [this](Feature2dList* list) {
                             kinds.clear();
                             // Without this a preview that has no lead would leave the one from
                             // before, and a test could not tell the two apart.
                             lead.reset();
                             for (int i = 0; i < list->GetFeatureSize(); ++i) {
                                 const Feature2dBase* feature = list->GetFeature(i);
                                 kinds << feature->GetFeatureType();
                                 if (feature->GetFeatureType() == kFeatureLead) {
                                     // A copy is kept because the list belongs to the sender, and
                                     // the test looks at the lead after the signal has returned.
                                     lead = std::make_unique<Lead2dFeature>(
                                         *static_cast<const Lead2dFeature*>(feature));
                                 }
                             }
                         });
        settingpage::ShowBuilt(*dialog);
        return dialog;
    }

    Draw2dDocument document;
    QList<int> kinds;
    std::unique_ptr<Lead2dFeature> lead;
};

TEST_F(LeadSettingPage, ChoicesEnableTheirValuesAndTheTypedOnesAreReadBack) {
    auto dialog = Open(LeadSetting());
    const auto enabled = [&](int id) { return Control<QWidget>(*dialog, id)->isEnabled(); };
    // Arrow type 0 turns off the size field but not its spin control, whereas orientation 1 below
    // turns off both the distance and its spin control.
    Choose(*dialog, CLeadSettingPage::kIdArrowType, 0);
    EXPECT_FALSE(enabled(CLeadSettingPage::kIdArrowSize));
    EXPECT_TRUE(enabled(CLeadSettingPage::kIdArrowSizeSpin));
    Choose(*dialog, CLeadSettingPage::kIdOrientation, 1);
    EXPECT_FALSE(enabled(CLeadSettingPage::kIdVerticalDistance));
    EXPECT_FALSE(enabled(CLeadSettingPage::kIdVerticalDistanceSpin));
    Choose(*dialog, CLeadSettingPage::kIdAngleType, 1);
    EXPECT_TRUE(enabled(CLeadSettingPage::kIdAngle));
    auto* underline = Control<QCheckBox>(*dialog, CLeadSettingPage::kIdUnderline);
    // Clicked only when off, so the box ends up checked whatever the default setting holds. The
    // extension field is enabled only then.
    if (!underline->isChecked()) {
        underline->click();
    }
    ASSERT_TRUE(enabled(CLeadSettingPage::kIdUnderlineExtension));
    Type(*dialog, CLeadSettingPage::kIdUnderlineExtension, QStringLiteral("1.5"));
    Type(*dialog, CLeadSettingPage::kIdAngle, QStringLiteral("30"));
    Type(*dialog, CLeadSettingPage::kIdTextHeight, QStringLiteral("4"));

    // In place before the button is clicked, so a message refusing one of the typed values would
    // be recorded.
    platform::MessageBoxRecorder boxes;
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    LeadSetting read;
    ASSERT_EQ(dialog->GetFeatureSetting(read), 1);
    // The chosen list indexes come back as the values themselves: arrow type 0, orientation 1 and
    // angle type 1.
    EXPECT_EQ(read.GetType(), 0);
    EXPECT_EQ(read.GetTextVerticalOrient(), 1);
    EXPECT_EQ(read.GetTextAngleType(), 1);
    EXPECT_DOUBLE_EQ(read.GetTextPosAngle(), 30.0);
    EXPECT_EQ(read.GetWithUnderLine(), 1);
    EXPECT_DOUBLE_EQ(read.GetUnderLineExtension(), 1.5);
    EXPECT_DOUBLE_EQ(read.GetTextFont().GetTextHeight(), 4.0);
}

TEST_F(LeadSettingPage, ThePreviewExplainsTheFocusedValue) {
    LeadSetting setting;
    setting.SetType(0);
    setting.SetWithUnderLine(1);
    auto dialog = Open(setting);
    // The plain sample: a lead of 45 degrees whose length follows the arrow.
    Control<QWidget>(*dialog, CLeadSettingPage::kIdColor)->setFocus();
    ASSERT_NE(lead, nullptr);
    // Refers into the captured lead, which the next preview destroys. The points must therefore be
    // checked before the focus moves again below.
    const TqArrayOfGePnt2d& points = lead->GetPointArray();
    ASSERT_EQ(points.Length(), 2);
    // A length of 7.5 * 7 = 52.5 at 45 degrees gives about 37.12 along each axis, and the offset
    // of 2 makes about 39.12. Cosine and sine are equal at this angle, so one value serves for X
    // and Y.
    const double end = std::cos(M_PI / 4.0) * 7.5 * 7.0 + 2.0;
    EXPECT_NEAR(points.GetAt(1).X(), end, 1e-9);
    EXPECT_NEAR(points.GetAt(1).Y(), end, 1e-9);

    // The explanations draw the line themselves beside a measure.
    for (const int id :
         {CLeadSettingPage::kIdUnderlineExtension, CLeadSettingPage::kIdLastPointDistance,
          CLeadSettingPage::kIdVerticalDistance}) {
        SCOPED_TRACE(id);
        Control<QWidget>(*dialog, id)->setFocus();
        // The handler reset lead and found none in the new list: these previews are made of plain
        // lines and text instead.
        EXPECT_EQ(lead, nullptr);
        EXPECT_GE(kinds.count(kFeatureLine), 2);
        EXPECT_TRUE(kinds.contains(kFeatureText));
    }
}

}  // namespace
