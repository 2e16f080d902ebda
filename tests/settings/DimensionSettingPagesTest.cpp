// The dimension pages of the feature-setting dialog driven as a user
// would: values chosen, typed and refused, controls enabled by the values,
// and the preview's sample dimension following the focused control and
// the edited number format.

#include "controls/CQK2DoubleEdit.h"
#include "controls/CQK2FontComboBox.h"
#include "controls/CSelectColorComboBox.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/DimensionSettingStyles.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tools/DimensionText.h"
#include "platform/MessageBox.h"
#include "settings/CDimensionAddTextSettingPage.h"
#include "settings/CDimensionAutoSettingPage.h"
#include "settings/CDimensionColorLineSettingPage.h"
#include "settings/CDimensionSettingPage.h"
#include "settings/CDimensionTextSettingPage.h"
#include "settings/CDimensionToleranceSettingPage.h"
#include "settings/CFeatureSettingTreeDialog.h"
#include "tests/settings/SettingPageDriver.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using settingpage::Choose;
using settingpage::Control;
using settingpage::Type;

// What the last preview showed: the kinds of its features, the sample
// dimension's full text and the colours used.
struct PreviewRecord {
    // Runs parallel to colors: index i in both lists belongs to the same feature, so a kind's
    // position also finds its colour.
    QList<int> kinds;
    // Comes from the dimension feature itself, or from the loose texts when the sample was sent
    // already broken into lines, arcs and texts.
    QString dimensionText;
    QList<int> colors;
    // The explanation's texts (colour 4), such as a framed text part.
    QStringList texts;
    // Counts the features of whatever kind in the list, including markers and frames that are not
    // part of the dimension.
    int count = 0;
};

// Opens the dialog on one page and keeps the most recent preview a page asked for in preview.
// Tests change focus or values through the controls and then look at preview, or read a
// DimensionSetting back from the dialog. The dialog works on document and its page signals write
// into the fixture, so it must not outlive the fixture; holding it in a local of the test body
// ensures that.
class DimensionSettingPages : public EnglishLanguageSuite {
protected:
    // The colour table and a current layer are in place before a dialog is built on the document.
    // gtest makes a new fixture for each test, so nothing carries over from one test to the next.
    DimensionSettingPages() {
        ColorFeatureTable colors;
        colors.InitializeColors();
        document.SetColorFeatureTable(colors, 0);
        layer = document.AddLayer(QStringLiteral("Dims"));
        document.SetCurrentLayerID(layer);
    }
    // kind picks the page to start on, and selectedFeatureMode opens the dialog as for several
    // selected features, where a value may stand for "differs".
    std::unique_ptr<CFeatureSettingTreeDialog> Open(int kind, const DimensionSetting& setting,
                                                    bool selectedFeatureMode = false) {
        auto dialog =
            std::make_unique<CFeatureSettingTreeDialog>(&document, -1, kind, selectedFeatureMode);
        dialog->SetFeatureSetting(setting);
        // All six dimension pages are connected, not just the starting one, and before the dialog
        // is shown, so previews requested while it is being shown are recorded as well. The
        // connections have no context object and last as long as their pages do.
        for (const int pageKind : {5, 6, 7, 8, 9, 10}) {
            QObject::connect(dialog->GetPage(pageKind),
                             &CFeatureSettingPropertyPage::previewRequested,
                             [this](Feature2dList* list) { Record(*list); });
        }
        settingpage::ShowBuilt(*dialog);
        return dialog;
    }
    // Replaces the previous record completely, so preview describes a single request and never a
    // mix of two. The texts are copied out, which leaves nothing pointing into the list after the
    // signal returns.
    void Record(const Feature2dList& list) {
        preview = PreviewRecord();
        // A resolved sample hands out its texts one by one.
        QStringList resolvedTexts;
        preview.count = list.GetFeatureSize();
        for (int i = 0; i < list.GetFeatureSize(); ++i) {
            const Feature2dBase* feature = list.GetFeature(i);
            preview.kinds << feature->GetFeatureType();
            preview.colors << feature->GetColorNo();
            if (feature->GetFeatureType() == kFeatureText) {
                // Colour 4 separates the explanation from the sample: a framed "AA" in colour 4
                // goes to preview.texts, while a text in another colour counts as part of a
                // resolved dimension.
                const QString& text = static_cast<const Text2dFeature*>(feature)->GetText();
                (feature->GetColorNo() == 4 ? preview.texts : resolvedTexts) << text;
            }
            if (Dimension2dFeatureBase::IsDimensionKind(feature->GetFeatureType())) {
                // The kind check just above is what makes this downcast valid; a feature of
                // another kind must not reach it.
                const auto* dim = static_cast<const Dimension2dFeatureBase*>(feature);
                QStringList texts;
                // Lays the text out from the dimension, then joins the block's parts with single
                // spaces, so a value with two deviations reads "12.3 +0.1 -0.2". With several
                // dimensions in the list, the last one's text stays.
                const DimensionText text(-1.0, TqGePnt2d(), dim);
                for (const auto& part : text.GetBlock().parts) {
                    texts << part.text;
                }
                preview.dimensionText = texts.join(QLatin1Char(' '));
            }
        }
        // Used when no dimension feature supplied a text, as with the angular sample that arrives
        // as lines and texts. If a dimension did supply one, the loose texts are dropped.
        if (preview.dimensionText.isEmpty()) {
            preview.dimensionText = resolvedTexts.join(QLatin1Char(' '));
        }
    }
    // The button is found by its object name "1". The click only starts the dialog's own checks,
    // so a refused value leaves the dialog open, and callers look at the result or visibility
    // afterwards.
    static void ClickOk(CFeatureSettingTreeDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    }

    Draw2dDocument document;
    RecordId layer = -1;
    PreviewRecord preview;
};

// The clicks build on each other: the controls of side one go first, then those shared by both
// sides, and then side two is switched on again for the values that are read back. Moving a click
// changes what the later checks should see.
TEST_F(DimensionSettingPages, TheMainPageEnablesByItsChecksAndListsAndIsReadBack) {
    auto dialog = Open(5, DimensionSetting());
    auto* line1 = Control<QCheckBox>(*dialog, CDimensionSettingPage::kIdDimLineShow1);
    auto* line2 = Control<QCheckBox>(*dialog, CDimensionSettingPage::kIdDimLineShow2);
    auto* projection1 = Control<QCheckBox>(*dialog, CDimensionSettingPage::kIdProjectionShow1);
    ASSERT_TRUE(line1 && line2 && projection1);
    EXPECT_TRUE(line1->isChecked());
    const auto enabled = [&](int id) { return Control<QWidget>(*dialog, id)->isEnabled(); };
    EXPECT_TRUE(enabled(CDimensionSettingPage::kIdArrowSize1));

    // Arrow type 0 disables its size; clearing a line disables its side;
    // clearing both disables the placement.
    Choose(*dialog, CDimensionSettingPage::kIdArrowType1, 0);
    EXPECT_FALSE(enabled(CDimensionSettingPage::kIdArrowSize1));
    EXPECT_FALSE(enabled(CDimensionSettingPage::kIdArrowSize1Spin));
    EXPECT_TRUE(enabled(CDimensionSettingPage::kIdArrowType1));
    // The box was asserted to be checked at the start, so this click clears it.
    line1->click();
    for (const int id : {2123, 2125, 2126, 2063, 2064}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    // Line two is still checked at this point, so the shared arrow placement has to stay enabled.
    EXPECT_TRUE(enabled(CDimensionSettingPage::kIdArrowPosition));
    line2->click();
    for (const int id : {2132, 2170, 2205}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    projection1->click();
    for (const int id : {2131, 2133, 2127, 2128}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    // Clearing the first projection line must not reach over to the second one's controls.
    EXPECT_TRUE(enabled(CDimensionSettingPage::kIdProjectionExtension2));

    // This second click checks line two again, which enables its side before the arrow size and
    // outside length are typed. It is also why the read-back expects 0 for line one and 1 for line
    // two.
    line2->click();
    Type(*dialog, CDimensionSettingPage::kIdArrowSize2, QStringLiteral("4.5"));
    Type(*dialog, CDimensionSettingPage::kIdOutsideLength2, QStringLiteral("6"));
    Choose(*dialog, CDimensionSettingPage::kIdArcProjectionLineMode, 1);
    ClickOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    DimensionSetting read;
    // The dialog object outlives its acceptance, so the values can still be fetched here; a return
    // of 1 marks a setting that was filled in.
    ASSERT_EQ(dialog->GetFeatureSetting(read), 1);
    EXPECT_EQ(read.GetDimLineShow1(), 0);
    EXPECT_EQ(read.GetDimLineShow2(), 1);
    EXPECT_EQ(read.GetArrowType1(), 0);
    EXPECT_DOUBLE_EQ(read.GetArrowSize2(), 4.5);
    EXPECT_DOUBLE_EQ(read.GetOutsideLength2(), 6.0);
    EXPECT_EQ(read.GetProjectionShow1(), 0);
    EXPECT_EQ(read.GetArcProjectionLineMode(), 1);
    EXPECT_EQ(read.GetPrecision(), DimensionSetting().GetPrecision()) << "other pages keep theirs";
}

// A stored 2 stands for "differs" and shows as a partial check. Once clicked, the box moves
// between unchecked and checked and does not come back to the partial state.
TEST_F(DimensionSettingPages, SelectedFeatureModeChecksLeaveDiffersForGood) {
    DimensionSetting differing;
    differing.SetProjectionShow1(2);
    auto dialog = Open(5, differing, true);
    auto* projection1 = Control<QCheckBox>(*dialog, CDimensionSettingPage::kIdProjectionShow1);
    ASSERT_NE(projection1, nullptr);
    EXPECT_EQ(projection1->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(Control<QWidget>(*dialog, 2131)->isEnabled()) << "only a set check enables";
    // Qt's own three-state box would step from partial to checked. Here the first click must give
    // unchecked, and the third shows that the cycle has just two states left.
    for (const Qt::CheckState expected : {Qt::Unchecked, Qt::Checked, Qt::Unchecked}) {
        projection1->click();
        EXPECT_EQ(projection1->checkState(), expected);
    }
    // A box that starts unchecked is checked by its first click.
    auto* outsideArrows = Control<QCheckBox>(*dialog, CDimensionSettingPage::kIdOutsideArrowLine);
    EXPECT_EQ(outsideArrows->checkState(), Qt::Unchecked);
    outsideArrows->click();
    EXPECT_EQ(outsideArrows->checkState(), Qt::Checked);
    // The loop ended on unchecked, so this click sets the check, and the dependent control that
    // the partial state left disabled becomes enabled.
    projection1->click();
    EXPECT_TRUE(Control<QWidget>(*dialog, 2131)->isEnabled());
}

// The expected strings fit one sample value of about 1234.568. Two decimals give 1234.57, a scale
// of 2 gives 2469.14, and rounding to the nearest multiple of 5 gives 1235, shown without trailing
// zeros.
TEST_F(DimensionSettingPages, TheNumberFormatShowsInTheSampleText) {
    struct Case {
        const char* what;
        int controlId;
        int index;          // a list choice, or -1
        const char* typed;  // a typed value, or null
        const char* expected;
    };
    const Case cases[] = {
        {"precision 0", CDimensionTextSettingPage::kIdPrecision, 0, nullptr, "1235"},
        {"precision 3", CDimensionTextSettingPage::kIdPrecision, 3, nullptr, "1234.568"},
        {"comma grouping", CDimensionTextSettingPage::kIdSeparateText, 1, nullptr, "1,234.57"},
        {"value scale", CDimensionTextSettingPage::kIdValueScale, -1, "2", "2469.14"},
        {"rounding", CDimensionTextSettingPage::kIdRound, -1, "5", "1235"},
        {"scientific", CDimensionTextSettingPage::kIdLengthUnitFormat, 3, nullptr, "1.23E+03"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        // A new dialog on the default setting for each row keeps one row's format out of the next
        // one's text.
        auto dialog = Open(6, DimensionSetting());
        // Rows with an index of 0 or more choose from a list and may leave typed null; rows with
        // -1 must supply typed, because it is converted to a string in the other branch.
        if (entry.index >= 0) {
            Choose(*dialog, entry.controlId, entry.index);
        } else {
            Type(*dialog, entry.controlId, QString::fromLatin1(entry.typed));
            // The typed value reaches the preview when the focus moves on.
            Control<QWidget>(*dialog, CDimensionTextSettingPage::kIdVerticalPos)->setFocus();
        }
        EXPECT_EQ(preview.dimensionText, QString::fromLatin1(entry.expected));
        EXPECT_TRUE(preview.kinds.contains(kFeatureLinearDimension));
    }
}

// The dialog stays the same while the focus moves, so each change of sample here comes from the
// focus and not from a changed value.
TEST_F(DimensionSettingPages, TheSampleFollowsTheFocusedControl) {
    auto dialog = Open(6, DimensionSetting());
    Control<QWidget>(*dialog, CDimensionTextSettingPage::kIdAddRPhi)->setFocus();
    EXPECT_TRUE(preview.kinds.contains(kFeatureDiameterDimension));
    ASSERT_TRUE(preview.kinds.contains(kFeatureCircle)) << "the measured circle";
    // Looks up the colour at the circle's position in kinds. The assertion before it matters,
    // since indexOf would give -1 for a missing circle and the list access would be out of range.
    EXPECT_EQ(preview.colors[preview.kinds.indexOf(kFeatureCircle)], 1);
    Control<QWidget>(*dialog, CDimensionTextSettingPage::kIdAngleUnitFormat)->setFocus();
    // The angular sample arrives as separate pieces, so plain lines are expected and no linear
    // dimension may be left from the earlier preview.
    EXPECT_TRUE(preview.kinds.contains(kFeatureLine)) << "the angular sample, resolved";
    EXPECT_FALSE(preview.kinds.contains(kFeatureLinearDimension));
    Control<QWidget>(*dialog, CDimensionTextSettingPage::kIdArcTextMode)->setFocus();
    EXPECT_TRUE(preview.kinds.contains(kFeatureArc));

    // A value typed into an edit does not redraw until the focus leaves it.
    Type(*dialog, CDimensionTextSettingPage::kIdRound, QStringLiteral("10"));
    const QString before = preview.dimensionText;
    // The extra 0 turns the typed 10 into 100 while the focus stays in the edit, so the sample
    // text must still match the one taken before the key.
    QTest::keyClicks(Control<QWidget>(*dialog, CDimensionTextSettingPage::kIdRound),
                     QStringLiteral("0"));
    EXPECT_EQ(preview.dimensionText, before);
}

// Width ratios are typed as percentages and stored as factors: 1 becomes 0.01 and 10000 becomes
// 100. Both ends of the range are accepted, while 0.5 and 10001 are refused with one message and
// the dialog stays open.
TEST_F(DimensionSettingPages, TheTextPageRefusesOutOfRangeRatiosAndDropsTheVerticalPrefix) {
    DimensionSetting setting;
    TextSetting font = setting.GetDimTextFont();
    // Takes a font that is installed on the machine running the test, so the combo can find it
    // once the leading @ is removed. The test stops here if the system offers no fonts.
    const QString family = QFontDatabase::families().value(0);
    ASSERT_FALSE(family.isEmpty());
    font.SetFontName(QLatin1Char('@') + family);
    setting.SetDimTextFont(font);
    struct Case {
        const char* ratio;
        bool accepted;
    };
    for (const Case& entry :
         {Case{"0.5", false}, Case{"10001", false}, Case{"1", true}, Case{"10000", true}}) {
        SCOPED_TRACE(entry.ratio);
        auto dialog = Open(6, setting);
        auto* fonts = Control<CQK2FontComboBox>(*dialog, CDimensionTextSettingPage::kIdFont);
        QString shown;
        fonts->GetSelectedFontName(shown);
        EXPECT_EQ(shown, family);
        // A new recorder for each ratio starts its count at zero, so the size checked after OK
        // belongs to this ratio alone.
        platform::MessageBoxRecorder boxes;
        Type(*dialog, CDimensionTextSettingPage::kIdWidthRatio, QString::fromLatin1(entry.ratio));
        ClickOk(*dialog);
        EXPECT_EQ(boxes.boxes.size(), entry.accepted ? 0 : 1);
        EXPECT_EQ(dialog->isVisible(), !entry.accepted);
        // The setting is read back for accepted ratios only; after a refusal the test stops at the
        // message and the visible dialog.
        if (entry.accepted) {
            DimensionSetting read;
            ASSERT_EQ(dialog->GetDimensionSetting(read), 1);
            EXPECT_DOUBLE_EQ(read.GetDimTextFont().GetWidthFactor(),
                             QString::fromLatin1(entry.ratio).toDouble() / 100.0);
            EXPECT_EQ(read.GetDimTextFont().GetFontName(), family) << "saved without the @";
        }
    }
}

// Changing an unrelated value on the same page must not replace the unknown family with whatever
// the font combo can show. The setting is read without pressing OK, straight from the open dialog.
TEST_F(DimensionSettingPages, AFontThatIsNotInstalledStaysTheSettings) {
    DimensionSetting setting;
    TextSetting font = setting.GetDimTextFont();
    font.SetFontName(QStringLiteral("No Such Family 70"));
    setting.SetDimTextFont(font);
    auto dialog = Open(6, setting);
    Choose(*dialog, CDimensionTextSettingPage::kIdPrecision, 1);
    DimensionSetting read;
    ASSERT_EQ(dialog->GetDimensionSetting(read), 1);
    EXPECT_EQ(read.GetDimTextFont().GetFontName(), QStringLiteral("No Such Family 70"));
    EXPECT_EQ(read.GetPrecision(), 1);
}

// The text colour lives in the font setting, apart from the flag that says whether it is used. The
// test sets colour 3, clears the flag again and expects both facts to be read back.
TEST_F(DimensionSettingPages, TheColourPageWritesTheTextColourIntoTheFontAndColoursTheSample) {
    auto dialog = Open(9, DimensionSetting());
    auto* differs =
        Control<QCheckBox>(*dialog, CDimensionColorLineSettingPage::kIdTextColorDiffers);
    auto* textColor =
        Control<CSelectColorComboBox>(*dialog, CDimensionColorLineSettingPage::kIdTextColor);
    auto* color = Control<CSelectColorComboBox>(*dialog, CDimensionColorLineSettingPage::kIdColor);
    ASSERT_TRUE(differs && textColor && color);
    EXPECT_FALSE(textColor->isEnabled());
    differs->click();
    ASSERT_TRUE(textColor->isEnabled());
    ASSERT_TRUE(textColor->SetSelectedColorNumber(3));
    // Sends the signal that ends a choice by hand after setting the number, so the page hears of
    // the new colour whether or not the setter announces it.
    Q_EMIT textColor->selEndOk();
    // The second click clears the check. That disables the colour control but must leave the
    // chosen 3 in the font, as the read-back at the end confirms.
    differs->click();
    EXPECT_FALSE(textColor->isEnabled());

    ASSERT_TRUE(color->SetSelectedColorNumber(2));
    Q_EMIT color->selEndOk();
    // Takes the image while colour 2 is in force, before 5 is chosen; the comparison and the pixel
    // count both depend on that order.
    const QImage red = dialog->GetPreviewImage();
    ASSERT_TRUE(color->SetSelectedColorNumber(5));
    Q_EMIT color->selEndOk();
    const QImage other = dialog->GetPreviewImage();
    EXPECT_NE(red, other);
    int reddish = 0;
    for (int y = 0; y < red.height(); ++y) {
        for (int x = 0; x < red.width(); ++x) {
            const QColor c = red.pixelColor(x, y);
            // Counts a pixel as red when its red part is above 200 and both others are below 80.
            // More than 30 such pixels are required, so a few stray ones do not pass for a drawn
            // sample.
            reddish += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(reddish, 30) << "the sample is drawn in colour 2, red";

    DimensionSetting read;
    ASSERT_EQ(dialog->GetDimensionSetting(read), 1);
    EXPECT_EQ(read.GetDimTextColorDifferentDim(), 0);
    EXPECT_EQ(read.GetDimTextFont().GetColorNo(), 3) << "kept while the check is clear";
    EXPECT_EQ(read.GetColorNo(), 5);
}

// Each row names a tolerance type, the controls it should enable and the resulting text. Type 3
// shows limits instead of a value with deviations: 12.3 + 0.1 gives 12.4 and 12.3 - 0.2 gives
// 12.1.
TEST_F(DimensionSettingPages, TheToleranceTypeEnablesItsControlsAndShowsInTheSample) {
    struct Case {
        int type;
        bool valueVisible;
        bool first;
        bool second;
        bool horizon;
        bool format;
        const char* text;
    };
    const Case cases[] = {
        {0, false, false, false, false, false, "12.3"},
        {1, false, true, false, false, true, "12.3 ±0.1"},
        {2, false, true, true, true, true, "12.3 +0.1 -0.2"},
        {3, true, true, true, true, true, "12.4 12.1"},
        {5, false, false, false, false, false, "(12.3)"},
    };
    DimensionSetting setting;
    setting.SetTolerance1(0.1);
    // The second deviation carries its own sign, so the lower limit is reached by adding it. Type
    // 1 ignores it and shows ±0.1 from the first alone.
    setting.SetTolerance2(-0.2);
    setting.SetTolerancePrecision(1);
    // With the value hidden, type 3 shows just its two limits. The other rows still expect 12.3,
    // and the control with id 2191 is enabled for type 3 only.
    setting.SetVisibleDimValue(0);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.type);
        auto dialog = Open(8, setting);
        Choose(*dialog, CDimensionToleranceSettingPage::kIdType, entry.type);
        const auto enabled = [&](int id) { return Control<QWidget>(*dialog, id)->isEnabled(); };
        EXPECT_EQ(enabled(2191), entry.valueVisible);
        EXPECT_EQ(enabled(2192), entry.first);
        EXPECT_EQ(enabled(2198), entry.first);
        EXPECT_EQ(enabled(2194), entry.second);
        EXPECT_EQ(enabled(2196), entry.second);
        EXPECT_EQ(enabled(2204), entry.horizon);
        // These controls are enabled for types 1, 2 and 3, which print tolerance figures, and
        // disabled for 0 and 5, which do not.
        for (const int id : {2138, 2611, 2139, 2200, 2201, 2203}) {
            EXPECT_EQ(enabled(id), entry.format) << id;
        }
        EXPECT_EQ(preview.dimensionText, QString::fromUtf8(entry.text));
    }
}

// The accepted range is 25 to 100 percent with both ends included, on the tolerance page and on
// the added-text page alike. A typed 25 is stored as 0.25.
TEST_F(DimensionSettingPages, SizeRatiosKeepToTheirRange) {
    struct Case {
        int pageKind;
        int id;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {8, CDimensionToleranceSettingPage::kIdSizeRatio, "24.9", false},
        {8, CDimensionToleranceSettingPage::kIdSizeRatio, "100.1", false},
        {8, CDimensionToleranceSettingPage::kIdSizeRatio, "25", true},
        {7, CDimensionAddTextSettingPage::kIdPostRatio, "100", true},
        {7, CDimensionAddTextSettingPage::kIdInsideRatio, "24", false},
    };
    DimensionSetting symmetric;
    // Type 1 is one of the types for which the tolerance page enables its format controls; the
    // plain type 0 leaves them disabled.
    symmetric.SetToleranceType(1);
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.id) + " " + entry.typed);
        auto dialog = Open(entry.pageKind, symmetric);
        platform::MessageBoxRecorder boxes;
        Type(*dialog, entry.id, QString::fromLatin1(entry.typed));
        ClickOk(*dialog);
        EXPECT_EQ(boxes.boxes.size(), entry.accepted ? 0 : 1);
        if (entry.accepted) {
            DimensionSetting read;
            ASSERT_EQ(dialog->GetDimensionSetting(read), 1);
            // Reading the ratio after the value is enough for page 7 because its one accepted row
            // types that ratio. An accepted row for the inside ratio would need its own getter
            // here.
            const double ratio = entry.pageKind == 8 ? read.GetToleranceTextSizeRatio()
                                                     : read.GetPostAdditionTextSizeRatio();
            EXPECT_DOUBLE_EQ(ratio, QString::fromLatin1(entry.typed).toDouble() / 100.0);
        }
    }
}

TEST_F(DimensionSettingPages, TheAddedTextPageFramesTheTextBeingEdited) {
    auto dialog = Open(7, DimensionSetting());
    auto* pre = Control<QComboBox>(*dialog, CDimensionAddTextSettingPage::kIdPreText);
    ASSERT_NE(pre, nullptr);
    pre->lineEdit()->setFocus();
    // The sample joins all added texts around the value 12.3, while the framed copy of the text
    // being edited is recorded separately because it is drawn in colour 4.
    EXPECT_EQ(preview.dimensionText, QStringLiteral("AA 12.3 BB DD"));
    EXPECT_EQ(preview.texts, QStringList{QStringLiteral("AA")});
    EXPECT_TRUE(preview.kinds.contains(kFeaturePolyline)) << "the frame";

    // A size ratio drops the text before the value and measures the height.
    Control<QWidget>(*dialog, CDimensionAddTextSettingPage::kIdPostRatio)->setFocus();
    EXPECT_FALSE(preview.texts.contains(QStringLiteral("AA")));
    EXPECT_TRUE(preview.texts.contains(QStringLiteral("DD")));
    EXPECT_TRUE(preview.texts.contains(QStringLiteral("%")));

    // The second texts follow the one/two choice; a preset goes into the edit.
    auto* insideTwo = Control<QWidget>(*dialog, CDimensionAddTextSettingPage::kIdInsideText2);
    // The second inside text starts disabled and is enabled by the "two" radio button, which is
    // read back as type 1 at the end.
    EXPECT_FALSE(insideTwo->isEnabled());
    Control<QRadioButton>(*dialog, CDimensionAddTextSettingPage::kIdInsideTwo)->click();
    EXPECT_TRUE(insideTwo->isEnabled());
    auto* post = Control<QComboBox>(*dialog, CDimensionAddTextSettingPage::kIdPostText1);
    post->setFocus();
    // Setting the index from code does not make Qt emit activated, which is sent for a user's
    // choice only, so the test emits it itself to have the preset handled as picked.
    post->setCurrentIndex(0);
    Q_EMIT post->activated(0);
    EXPECT_EQ(post->currentText(), QStringLiteral("H7"));
    ClickOk(*dialog);
    DimensionSetting read;
    ASSERT_EQ(dialog->GetDimensionSetting(read), 1);
    EXPECT_EQ(read.GetPostAdditionText1(), QStringLiteral("H7"));
    EXPECT_EQ(read.GetInsideAdditionTextType(), 1);
}

// The marker for "differs" is the two characters backslash and n, not a line break. An untouched
// field must hand the marker back, whereas a field that was edited and left empty must hand back
// an empty text.
TEST_F(DimensionSettingPages, UntouchedEmptyTextsStayUnsetWhenSeveralFeaturesAreEdited) {
    DimensionSetting differing;
    differing.SetPostAdditionText1(QStringLiteral("\\n"));
    differing.SetPreAdditionText(QStringLiteral("\\n"));
    auto dialog = Open(7, differing, true);
    auto* pre = Control<QComboBox>(*dialog, CDimensionAddTextSettingPage::kIdPreText);
    pre->lineEdit()->setFocus();
    // Typing a character and deleting it leaves the field as empty as before, so the text alone
    // cannot tell the two cases apart; what counts is that the user has edited it.
    QTest::keyClicks(pre->lineEdit(), QStringLiteral("x"));
    QTest::keyClick(pre->lineEdit(), Qt::Key_Backspace);
    ClickOk(*dialog);
    DimensionSetting read;
    ASSERT_EQ(dialog->GetDimensionSetting(read), 1);
    EXPECT_EQ(read.GetPostAdditionText1(), QStringLiteral("\\n"));
    EXPECT_EQ(read.GetPreAdditionText(), QString()) << "typed in and emptied";
}

// One dialog serves all rows, and each focus change replaces the recorded preview. A length adds a
// second dimension that measures it, and the projection offset also marks its two measured points.
TEST_F(DimensionSettingPages, TheMainPageExplainsTheFocusedLengthBesideTheSample) {
    struct Case {
        int id;
        int dimensions;  // the sample and its measure
        int markers;     // the measured points
        bool arrowSample;
    };
    const Case cases[] = {
        {CDimensionSettingPage::kIdOutsideLength1, 2, 0, false},
        {CDimensionSettingPage::kIdProjectionOffset2, 2, 2, false},
        {CDimensionSettingPage::kIdOutsideTextLine, 1, 0, false},
        {CDimensionSettingPage::kIdArrowSize1, 1, 0, true},
        {CDimensionSettingPage::kIdArcProjectionLineMode, 0, 0, false},
    };
    auto dialog = Open(5, DimensionSetting());
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.id);
        Control<QWidget>(*dialog, entry.id)->setFocus();
        // Counts whole dimension features, so the arc sample, which arrives in pieces, counts as 0
        // although it is drawn.
        EXPECT_EQ(std::count_if(preview.kinds.begin(), preview.kinds.end(),
                                &Dimension2dFeatureBase::IsDimensionKind),
                  entry.dimensions);
        EXPECT_EQ(preview.kinds.count(kFeaturePointMarker), entry.markers);
        EXPECT_EQ(preview.kinds.contains(kFeatureLead), entry.arrowSample);
    }
    // Relies on the arc row being the last in the table, because its preview is the one still
    // recorded after the loop.
    EXPECT_TRUE(preview.kinds.contains(kFeatureArc)) << "the arc sample's measured arc";
}

// A style is applied to the whole setting, so precision, which is edited on page 6, must change
// although the dialog was opened on page 7.
TEST_F(DimensionSettingPages, AChosenStyleFillsEveryPageAndItsEmptyTextsCount) {
    DimensionSetting plain;
    plain.SetPrecision(0);
    DimensionSettingStyles styles;
    ASSERT_EQ(styles.SetSettingStyle(QStringLiteral("Plain"), &plain), 1);
    DimensionSetting differing;
    differing.SetPostAdditionText1(QStringLiteral("\\n"));
    // Built by hand instead of through Open, because the styles have to be loaded before the
    // dialog is shown. No preview is recorded in this test.
    auto dialog = std::make_unique<CFeatureSettingTreeDialog>(&document, -1, 7, true);
    dialog->SetFeatureSetting(differing);
    dialog->SetFeatureSettingStyles(styles);
    settingpage::ShowBuilt(*dialog);
    QComboBox* combo = dialog->GetStyleCombo();
    ASSERT_EQ(combo->count(), 1);
    combo->setCurrentIndex(0);
    // The single style may already be the current entry, and a change made from code does not emit
    // activated, so the choice is signalled explicitly.
    Q_EMIT combo->activated(0);
    DimensionSetting read;
    ASSERT_EQ(dialog->GetDimensionSetting(read), 1);
    EXPECT_EQ(read.GetPrecision(), 0) << "the text page took the style too";
    // The field looks just as empty as it did for "differs", but the style's text must replace the
    // marker instead of being taken for an untouched field.
    EXPECT_EQ(read.GetPostAdditionText1(), QString()) << "the style's empty text, not differs";
}

// Focus on an automatic option starts the animation. It ends at the tick limit or when another
// page is selected, and a new focus on such an option starts it again.
TEST_F(DimensionSettingPages, TheAutoPageAnimatesOnlyForItsAutomaticOptions) {
    auto dialog = Open(10, DimensionSetting());
    // The cast depends on page kind 10 being the automatic page.
    auto* page = static_cast<CDimensionAutoSettingPage*>(dialog->GetPage(10));
    Control<QWidget>(*dialog, CDimensionAutoSettingPage::kIdNotSettled2)->setFocus();
    EXPECT_FALSE(page->IsAnimating());
    const int radioSample = preview.count;
    EXPECT_EQ(radioSample, 3) << "two markers and the dimension";
    Control<QWidget>(*dialog, CDimensionAutoSettingPage::kIdAutoHorizon)->setFocus();
    EXPECT_TRUE(page->IsAnimating());
    EXPECT_EQ(preview.count, 6) << "with the cursor cross";
    const QString first = preview.dimensionText;
    // The ticks are called directly, so the test neither waits for a timer nor depends on its
    // speed.
    page->OnTimerTick();
    page->OnTimerTick();
    EXPECT_EQ(page->GetTickCount(), 2);
    // Together with the two earlier ticks this runs two past the limit, so the animation must have
    // stopped and late ticks must not start it again.
    for (int i = 0; i < CDimensionAutoSettingPage::kMaxTicks; ++i) {
        page->OnTimerTick();
    }
    EXPECT_FALSE(page->IsAnimating()) << "stops after a minute";
    Control<QWidget>(*dialog, CDimensionAutoSettingPage::kIdAutoArrow)->setFocus();
    EXPECT_TRUE(page->IsAnimating());
    // The option is on by default, so this click clears it, and 0 is read back for it below.
    Control<QCheckBox>(*dialog, CDimensionAutoSettingPage::kIdAutoArrow)->click();
    Control<QRadioButton>(*dialog, CDimensionAutoSettingPage::kIdNotSettled3)->click();
    // OK is pressed with page 5 in front, so the read-back also shows that changes made on a page
    // that was left are kept. The third radio button is stored as 2, since the modes count from 0.
    dialog->SelectPage(dialog->GetPage(5));
    EXPECT_FALSE(page->IsAnimating()) << "leaving the page stops it";
    ClickOk(*dialog);
    DimensionSetting read;
    ASSERT_EQ(dialog->GetDimensionSetting(read), 1);
    EXPECT_EQ(read.GetAutoArrowPosition(), 0);
    EXPECT_EQ(read.GetAutoHorizonPos(), 1);
    EXPECT_EQ(read.GetNotSettledArrowPosMode(), 2);
}

}  // namespace
