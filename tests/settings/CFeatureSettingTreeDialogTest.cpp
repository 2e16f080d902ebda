// The feature-setting dialog driven as a user would: pages chosen in the
// tree, values picked, styles registered, chosen and deleted, and values
// the page refuses keeping the user on the page.

#include "controls/CQK2DoubleEdit.h"
#include "controls/CQK2TreeCtrl.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "controls/QK2DataExchange.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/BalloonSettingStyles.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/GeneralFeatureSettingStyles.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/settings/PointMarkerSettingStyles.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/TextSettingStyles.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CBalloonSettingPage.h"
#include "settings/CFeatureSettingTreeDialog.h"
#include "settings/CGeneralFeatureSettingPage.h"
#include "settings/CPointMarkerSettingPage.h"
#include "settings/CRegisterSettingStyleDialog.h"
#include "settings/CTextSettingPage.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs fill on the next modal dialog to show (a register dialog) while the
// caller's action waits in its loop.
void OnNextModalDialog(std::function<void(QDialog&)> fill) {
    // The action that opens the dialog blocks its caller, so the filling has to come from a timer
    // that runs inside the dialog's own loop. The timer lives on the heap because it must outlast
    // this function.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, fill] {
        // The first ticks may come before the dialog is up; they find no modal widget and do
        // nothing.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Stopped before fill runs, because fill can enter event handling again and a further
            // tick would then fill the dialog a second time. deleteLater is used because the timer
            // is still in the middle of sending its signal.
            timer->stop();
            timer->deleteLater();
            fill(*dialog);
        }
    });
    timer->start(5);
}

// Types a name into the register dialog's editable combo and clicks OK. The click may close the
// dialog or leave it open, depending on whether the name is accepted, so callers check that
// themselves.
void TypeStyleName(QDialog& dialog, const QString& name) {
    auto* combo =
        dialog.findChild<QComboBox*>(QString::number(CRegisterSettingStyleDialog::kIdName));
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->selectAll();
    // The old text is deleted explicitly: for an empty name no key follows that would replace the
    // selection, and the proposed name would stay.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo->lineEdit(), name);
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

class FeatureSettingTreeDialog : public EnglishLanguageSuite {
protected:
    // The layer gets colour 9 and becomes the current one, so the colour picker's entry for number
    // 0 can be checked against a known layer colour.
    FeatureSettingTreeDialog() {
        layer = document.AddLayer(QStringLiteral("Walls"));
        document.SetLayerColorNo(layer, 9);
        document.SetCurrentLayerID(layer);
    }
    // A dialog on the general setting and styles, shown.
    std::unique_ptr<CFeatureSettingTreeDialog> Open(int startKind,
                                                    const GeneralFeatureSetting& setting) {
        auto dialog = std::make_unique<CFeatureSettingTreeDialog>(&document, -1, startKind, false);
        dialog->SetFeatureSetting(setting);
        dialog->SetFeatureSettingStyles(styles);
        // exec builds the tree; a zero-delay close lets the test go on
        // with the dialog shown modeless afterwards.
        QTimer::singleShot(0, dialog.get(), [d = dialog.get()] { d->done(QDialog::Rejected); });
        dialog->exec();
        dialog->show();
        // Looked up anew for each dialog, since the pickers belong to the dialog returned and are
        // good only while it lives. A null result means that the general page is not the one on
        // display.
        colorPicker = dialog->findChild<CSelectColorComboBox*>(
            QString::number(CGeneralFeatureSettingPage::kIdColor));
        widthPicker = dialog->findChild<CSelectLineWidthComboBox*>(
            QString::number(CGeneralFeatureSettingPage::kIdLineWidth));
        return dialog;
    }
    // Selects the number and then sends the signal that ends a pick, which is what makes the page
    // take over the new value. Selecting alone would leave the dialog uninformed.
    void ChooseColor(int number) {
        ASSERT_TRUE(colorPicker->SetSelectedColorNumber(number));
        Q_EMIT colorPicker->selEndOk();
    }
    GeneralFeatureSetting Read(const CFeatureSettingTreeDialog& dialog) const {
        GeneralFeatureSetting setting;
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_EQ(dialog.GetGeneralFeatureSetting(setting), 1);
        return setting;
    }

    Draw2dDocument document;
    RecordId layer = -1;
    // The opener's set. The dialog edits a set of its own, so this one must keep its contents
    // whatever the test does in the dialog.
    GeneralFeatureSettingStyles styles;
    CSelectColorComboBox* colorPicker = nullptr;
    CSelectLineWidthComboBox* widthPicker = nullptr;
};

TEST_F(FeatureSettingTreeDialog, TheGeneralPageShowsTheSettingAndTheLayerAndReadsTheChoice) {
    GeneralFeatureSetting setting;
    setting.SetColorNo(3);
    setting.SetLineWidthNo(2);
    // Start kinds 0 and 12 must both land on the general page, which reports kind 12.
    for (const int start : {0, 12}) {
        SCOPED_TRACE(start);
        auto dialog = Open(start, setting);
        EXPECT_EQ(dialog->windowTitle(), LoadResString(10197));
        ASSERT_NE(dialog->GetTree()->currentItem(), nullptr);
        EXPECT_EQ(dialog->GetTree()->currentItem()->text(0), LoadResString(10184));
        EXPECT_FALSE(dialog->GetTree()->currentItem()->icon(0).isNull());
        EXPECT_EQ(dialog->GetPageKind(), 12);
        ASSERT_NE(colorPicker, nullptr);
        EXPECT_EQ(colorPicker->GetSelectedColorNumber(), 3);
        EXPECT_EQ(colorPicker->GetEntryZeroColorNumber(), 9) << "the current layer's colour";
        EXPECT_EQ(widthPicker->GetSelectedLineWidthNumber(), 2);
    }
    // The dialogs of the loop are gone together with their pickers; Open points colorPicker and
    // widthPicker at the new ones.
    auto dialog = Open(12, setting);
    ChooseColor(6);
    ASSERT_TRUE(widthPicker->SetSelectedLineWidthNumber(4));
    // As with the colour, the picker's signal is sent by hand so that the page reads the new
    // width.
    Q_EMIT widthPicker->selChange();
    // The dialog's OK button carries the object name "1".
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const GeneralFeatureSetting read = Read(*dialog);
    EXPECT_EQ(read.GetColorNo(), 6);
    EXPECT_EQ(read.GetLineWidthNo(), 4);
    // The line type was neither set nor chosen and stays at its default of 0.
    EXPECT_EQ(read.GetLineTypeNo(), 0);
}

TEST_F(FeatureSettingTreeDialog, ThePreviewFollowsTheChosenColour) {
    auto dialog = Open(12, GeneralFeatureSetting());
    ChooseColor(1);
    // Held as an image of its own, so it keeps the first picture when the preview is drawn again
    // for the next colour.
    const QImage red = dialog->GetPreviewImage();
    ASSERT_FALSE(red.isNull());
    ChooseColor(5);
    const QImage other = dialog->GetPreviewImage();
    // Images of different size also compare as unequal. Checking the size first makes sure that
    // the difference below comes from the pixels.
    ASSERT_EQ(red.size(), other.size());
    EXPECT_NE(red, other);
    // The samples are drawn: not a white picture.
    int inked = 0;
    for (int y = 0; y < other.height(); ++y) {
        for (int x = 0; x < other.width(); ++x) {
            // Counts each pixel that is not opaque white. The limit of 50 below asks for visible
            // drawing without fixing the exact picture.
            inked += other.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 50);
}

// Takes one dialog through the life of a style: register, choose, lose by an edit, delete. The
// steps build on each other, so the combo counts of 1, 2, 2 and 1 depend on their order.
TEST_F(FeatureSettingTreeDialog, AStyleIsRegisteredChosenClearedByAnEditAndDeleted) {
    GeneralFeatureSetting thin;
    thin.SetLineWidthNo(1);
    // Registered before Open, which passes the set to the dialog.
    ASSERT_EQ(styles.SetSettingStyle(QStringLiteral("Thin"), &thin), 1);
    auto dialog = Open(12, GeneralFeatureSetting());
    QComboBox* combo = dialog->GetStyleCombo();
    EXPECT_EQ(dialog->findChild<QLabel*>(QString::number(2026))->text(),
              LoadResString(10184) + LoadResString(10201));
    ASSERT_EQ(combo->count(), 1);
    // A set with styles but no current one selects nothing in the combo, and without a selection
    // there is nothing to delete.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(dialog->GetDeleteButton()->isEnabled());

    // Register the page's values as "Red" (a new name: no question).
    ChooseColor(1);
    // Answers message boxes in place of a user and keeps a record of them. It is in place before
    // the click, so an unexpected question would be recorded instead of waiting for an answer.
    platform::MessageBoxRecorder boxes(platform::kIdYes);
    // Must be queued before the click, which does not return until the register dialog has closed.
    OnNextModalDialog([](QDialog& d) { TypeStyleName(d, QStringLiteral("Red")); });
    QTest::mouseClick(dialog->GetRegisterButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Red"));
    // Points at the dialog's working set, not at a snapshot, so the same pointer shows each later
    // change. It must not be used after the dialog is gone.
    const auto* edited = dialog->GetFeatureSettingStyles(kSettingKindGeneral);
    ASSERT_NE(edited->GetSettingStyle(QStringLiteral("Red")), nullptr);
    EXPECT_EQ(
        static_cast<const GeneralFeatureSetting*>(edited->GetSettingStyle(QStringLiteral("Red")))
            ->GetColorNo(),
        1);
    EXPECT_EQ(edited->GetCurrentSettingStyleName(), QStringLiteral("Red"));

    // Choosing "Thin" loads it into the page.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Thin")));
    // Qt sends activated for a user's choice and not for setCurrentIndex, so it is sent by hand
    // after the index is set.
    Q_EMIT combo->activated(combo->currentIndex());
    EXPECT_EQ(widthPicker->GetSelectedLineWidthNumber(), 1);
    EXPECT_EQ(edited->GetCurrentSettingStyleName(), QStringLiteral("Thin"));
    // Choosing the value the style has keeps it; another value clears it.
    ChooseColor(0);
    EXPECT_EQ(edited->GetCurrentSettingStyleName(), QStringLiteral("Thin"));
    // "Thin" has the default colour 0, which is why choosing 0 kept it. With 7 the page differs
    // from the style, and both the current name and the combo selection are cleared.
    ChooseColor(7);
    EXPECT_TRUE(edited->GetCurrentSettingStyleName().isEmpty());
    EXPECT_EQ(combo->currentIndex(), -1);

    // Deleting asks first; No keeps the style.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Red")));
    Q_EMIT combo->activated(combo->currentIndex());
    // Applies to the boxes shown from here on, so one recorder can first refuse the deletion and
    // later allow it.
    boxes.answer = platform::kIdNo;
    QTest::mouseClick(dialog->GetDeleteButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, LoadResString(10202).arg(QStringLiteral("Red")));
    EXPECT_EQ(combo->count(), 2);
    boxes.answer = platform::kIdYes;
    QTest::mouseClick(dialog->GetDeleteButton(), Qt::LeftButton);
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(edited->GetSettingStyle(QStringLiteral("Red")), nullptr);
    // The deleted style was the current one, so the set is left without a current name and the
    // Delete button goes off with it.
    EXPECT_TRUE(edited->GetCurrentSettingStyleName().isEmpty());
    EXPECT_FALSE(dialog->GetDeleteButton()->isEnabled());
    EXPECT_EQ(styles.GetSettingStyleCount(), 1) << "the opener's set is untouched";
}

TEST_F(FeatureSettingTreeDialog, ThePointMarkerPageTakesTypedValuesAndRefusesBadOnes) {
    PointMarkerSetting marker;
    marker.SetType(1);
    marker.SetSize(2.0);
    PointMarkerSettingStyles markerStyles;
    ASSERT_EQ(markerStyles.SetSettingStyle(QStringLiteral("Small"), &marker), 1);
    markerStyles.SetCurrentSettingStyleName(QStringLiteral("Small"));
    // Built by hand because Open looks after the general setting alone. Start kind 1 opens the
    // point marker page.
    CFeatureSettingTreeDialog dialog(&document, -1, 1, false);
    dialog.SetFeatureSetting(GeneralFeatureSetting());
    dialog.SetFeatureSettingStyles(styles);
    // The overload is picked by the type of the setting, so the marker values do not replace the
    // general ones set above.
    dialog.SetFeatureSetting(marker);
    dialog.SetFeatureSettingStyles(markerStyles);
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(QDialog::Rejected); });
    dialog.exec();
    dialog.show();
    EXPECT_EQ(dialog.GetTree()->currentItem()->text(0), LoadResString(10185));
    EXPECT_EQ(dialog.GetStyleCombo()->currentText(), QStringLiteral("Small"));
    auto* type = dialog.findChild<QComboBox*>(QString::number(CPointMarkerSettingPage::kIdType));
    auto* size =
        dialog.findChild<CQK2DoubleEdit*>(QString::number(CPointMarkerSettingPage::kIdSize));
    auto* angle =
        dialog.findChild<CQK2DoubleEdit*>(QString::number(CPointMarkerSettingPage::kIdAngle));
    ASSERT_TRUE(type && size && angle);
    EXPECT_EQ(type->count(), 10);
    // The setting's type and the index in the list are the same number here: type 1 shows entry 1,
    // and entry 3 is read back as type 3 at the end.
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(size->GetValue(), 2.0);

    // Typing clears the style at once.
    const QImage before = dialog.GetPreviewImage();
    // With the old text selected, the typed digits replace it instead of being added to it.
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("3.5"));
    EXPECT_TRUE(dialog.GetFeatureSettingStyles(kSettingKindPointMarker)
                    ->GetCurrentSettingStyleName()
                    .isEmpty());
    EXPECT_EQ(dialog.GetStyleCombo()->currentIndex(), -1);
    type->setCurrentIndex(3);
    Q_EMIT type->activated(3);
    EXPECT_NE(dialog.GetPreviewImage(), before) << "the circle is drawn";

    struct Case {
        const char* angle;
        const char* size;
        bool accepted;
    };
    // The angle must be at least 0 and below 360, so 360 is refused and 359.9 accepted. The size
    // must be above 0 and not empty. The accepted pair stands last because it closes the dialog.
    const Case cases[] = {
        {"360", "3.5", false}, {"-1", "3.5", false},   {"10", "0", false},
        {"10", "", false},     {"359.9", "3.5", true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.angle) + " / " + entry.size);
        // A new recorder for each pair starts its count at zero, so each refusal must show exactly
        // one box.
        platform::MessageBoxRecorder boxes;
        for (auto [edit, text] : {std::pair{angle, entry.angle}, std::pair{size, entry.size}}) {
            // Select and delete come first so that the empty text really empties the field.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        EXPECT_EQ(boxes.boxes.size(), entry.accepted ? 0 : 1)
            << boxes.Texts().join(u"|").toStdString();
        EXPECT_EQ(dialog.isVisible(), !entry.accepted);
        if (!entry.accepted) {
            // Either field will do, since the table does not say which of the two is the bad one.
            EXPECT_TRUE(dialog.focusWidget() == angle || dialog.focusWidget() == size);
        }
    }
    PointMarkerSetting read;
    ASSERT_EQ(dialog.GetPointMarkerSetting(read), 1);
    // Type 3 was chosen before the table ran, so the refused attempts must not have changed it.
    EXPECT_EQ(read.GetType(), 3);
    EXPECT_DOUBLE_EQ(read.GetSize(), 3.5);
    EXPECT_DOUBLE_EQ(read.GetRotateAngle(), 359.9);
}

TEST_F(FeatureSettingTreeDialog, ThePointMarkerPreviewMeasuresTheFocusedValueExceptOnADot) {
    // Type 2 is the dot: its preview stays the same whichever field has the focus. Type 1 must
    // give three different pictures.
    for (const int markerType : {1, 2}) {
        SCOPED_TRACE(markerType);
        PointMarkerSetting marker;
        marker.SetType(markerType);
        CFeatureSettingTreeDialog dialog(&document, -1, 1, false);
        dialog.SetFeatureSetting(marker);
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(QDialog::Rejected); });
        dialog.exec();
        dialog.show();
        // Focus changes reach a widget only in the active window, so the dialog is made active
        // before the controls are focused.
        QApplication::setActiveWindow(&dialog);
        // Gives one control the focus, lets pending events run so that the preview can follow, and
        // returns the picture. The focus is checked as well, because a control that did not get it
        // would make the comparison meaningless.
        const auto focusedPreview = [&dialog](int id) {
            QWidget* control = dialog.findChild<QWidget*>(QString::number(id));
            EXPECT_NE(control, nullptr);
            control->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(dialog.focusWidget(), control);
            return dialog.GetPreviewImage();
        };
        // The type combo holds no measure, so its picture serves as the base for the other two.
        const QImage plain = focusedPreview(CPointMarkerSettingPage::kIdType);
        const QImage sized = focusedPreview(CPointMarkerSettingPage::kIdSize);
        const QImage turned = focusedPreview(CPointMarkerSettingPage::kIdAngle);
        ASSERT_FALSE(plain.isNull());
        if (markerType == 2) {
            EXPECT_EQ(sized, plain);
            EXPECT_EQ(turned, plain);
        } else {
            EXPECT_NE(sized, plain);
            EXPECT_NE(turned, plain);
            EXPECT_NE(turned, sized);
        }
    }
}

// Runs the same steps on three pages. The value 7 marks the style: it must be absent before the
// style is chosen and present after it.
TEST_F(FeatureSettingTreeDialog, AChosenStyleFillsItsPageAndAnEqualChoiceKeepsIt) {
    PointMarkerSetting marker;
    marker.SetSize(7.0);
    PointMarkerSettingStyles markerStyles;
    markerStyles.SetSettingStyle(QStringLiteral("Seven"), &marker);
    TextSetting text;
    text.SetTextHeight(7.0);
    TextSettingStyles textStyles;
    textStyles.SetSettingStyle(QStringLiteral("Seven"), &text);
    BalloonSetting balloon;
    balloon.SetSize(7.0);
    BalloonSettingStyles balloonStyles;
    balloonStyles.SetSettingStyle(QStringLiteral("Seven"), &balloon);
    // The pages differ in setting type and getter, so each case brings its own function to read
    // the size. A failed read gives 0.0, which cannot pass for 7.
    struct Case {
        int pageKind;
        int colorId;
        const FeatureSettingStylesBase* styles;
        std::function<double(const CFeatureSettingTreeDialog&)> readSize;
    };
    const Case cases[] = {
        {CPointMarkerSettingPage::kKind, CPointMarkerSettingPage::kIdColor, &markerStyles,
         [](const CFeatureSettingTreeDialog& d) {
             PointMarkerSetting read;
             return d.GetPointMarkerSetting(read) != 0 ? read.GetSize() : 0.0;
         }},
        {CTextSettingPage::kKind, CTextSettingPage::kIdColor, &textStyles,
         [](const CFeatureSettingTreeDialog& d) {
             TextSetting read;
             return d.GetTextSetting(read) != 0 ? read.GetTextHeight() : 0.0;
         }},
        {CBalloonSettingPage::kKind, CBalloonSettingPage::kIdColor, &balloonStyles,
         [](const CFeatureSettingTreeDialog& d) {
             BalloonSetting read;
             return d.GetBalloonSetting(read) != 0 ? read.GetSize() : 0.0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageKind);
        // The page kind is also the start kind, so the dialog opens on the page under test.
        CFeatureSettingTreeDialog dialog(&document, -1, c.pageKind, false);
        dialog.SetFeatureSetting(PointMarkerSetting());
        dialog.SetFeatureSetting(TextSetting());
        dialog.SetFeatureSetting(BalloonSetting());
        dialog.SetFeatureSettingStyles(*c.styles);
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(QDialog::Rejected); });
        dialog.exec();
        dialog.show();
        // Shows that the page does not hold 7 from the start; otherwise the check after the choice
        // would prove nothing.
        ASSERT_NE(c.readSize(dialog), 7.0);
        QComboBox* combo = dialog.GetStyleCombo();
        ASSERT_EQ(combo->count(), 1);
        combo->setCurrentIndex(0);
        Q_EMIT combo->activated(0);
        EXPECT_EQ(c.readSize(dialog), 7.0);
        // The set is looked up by the kind the styles report, not by the page kind used to open
        // the dialog.
        const FeatureSettingStylesBase* edited =
            dialog.GetFeatureSettingStyles(c.styles->GetSettingKind());
        EXPECT_EQ(edited->GetCurrentSettingStyleName(), QStringLiteral("Seven"));
        // The colour chosen again as it is: the page still equals the style.
        auto* color = dialog.findChild<CSelectColorComboBox*>(QString::number(c.colorId));
        ASSERT_NE(color, nullptr);
        Q_EMIT color->selEndOk();
        EXPECT_EQ(edited->GetCurrentSettingStyleName(), QStringLiteral("Seven"));
        // Now the page differs from the style in colour alone, and that is enough to clear the
        // current name.
        ASSERT_TRUE(color->SetSelectedColorNumber(5));
        Q_EMIT color->selEndOk();
        EXPECT_TRUE(edited->GetCurrentSettingStyleName().isEmpty());
    }
}

class RegisterSettingStyleDialog : public EnglishLanguageSuite {};

// "Thin" is on the list and "thin" is typed. The question still comes, so upper and lower case do
// not make a new name.
TEST_F(RegisterSettingStyleDialog, EmptyNamesAreRefusedAndExistingNamesAskBeforeOverwrite) {
    struct Case {
        const char* typed;
        QList<int> answers;
        int boxes;
        bool accepted;
    };
    const Case cases[] = {
        {"", {}, 1, false},
        {"thin", {platform::kIdNo}, 1, false},
        {"thin", {platform::kIdYes}, 1, true},
        {"Bold", {}, 0, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.typed);
        // A new dialog and recorder for each case, so neither a typed name nor a box count carries
        // over.
        CRegisterSettingStyleDialog dialog;
        dialog.SetStyleNames({QStringLiteral("Wide"), QStringLiteral("Thin")});
        dialog.SetProposedName(QStringLiteral("Thin"));
        platform::MessageBoxRecorder boxes(platform::kIdOk);
        boxes.answers = entry.answers;
        QString proposed;
        // The lambda may hold references to these locals because it runs while exec below is still
        // waiting.
        OnNextModalDialog([&](QDialog& d) {
            // Read before TypeStyleName deletes the text.
            proposed = d.findChild<QComboBox*>(QString::number(2038))->currentText();
            TypeStyleName(d, QString::fromLatin1(entry.typed));
            // A refused name leaves the dialog open, and exec would go on waiting. Closing it by
            // reject gives the result the refused cases expect.
            if (d.isVisible()) {
                d.reject();
            }
        });
        const int result = dialog.exec();
        EXPECT_EQ(proposed, QStringLiteral("Thin"));
        EXPECT_EQ(boxes.boxes.size(), entry.boxes) << boxes.Texts().join(u'|');
        EXPECT_EQ(result == QDialog::Accepted, entry.accepted);
        if (entry.accepted) {
            EXPECT_EQ(dialog.GetName(), QString::fromLatin1(entry.typed)) << "as typed";
        }
        // An empty name and an existing one both show a single box, so the text is what tells the
        // refusal from the question. The question quotes the name as typed, "thin".
        if (entry.boxes == 1 && QString::fromLatin1(entry.typed).isEmpty()) {
            EXPECT_EQ(boxes.boxes[0].text, LoadResString(10370));
        } else if (entry.boxes == 1) {
            EXPECT_EQ(boxes.boxes[0].text, LoadResString(10371).arg(QStringLiteral("thin")));
        }
    }
}

// A page whose one value must lie in 1..10.
class RangePage : public CFeatureSettingPropertyPage {
public:
    RangePage() : CFeatureSettingPropertyPage(900, 0) {}
    // Starts inside the range, so the page is valid until a test types something else.
    double value = 5.0;
    // Null until the controls are created and set again each time they are, so use it only while
    // the page is created.
    CQK2DoubleEdit* edit = nullptr;

protected:
    bool CreateControls() override {
        auto* layout = new QVBoxLayout(this);
        edit = new CQK2DoubleEdit(this);
        // The name must match the id given to the exchange below, which finds the field by it.
        edit->setObjectName(QStringLiteral("3000"));
        layout->addWidget(edit);
        return true;
    }
    void DoDataExchange(platform::DataExchange& dx) override {
        // Used in both directions: it fills the field from value and reads it back with the check
        // against 1 and 10. A value outside the range is reported and the page is not left.
        DDX_QK2Double(dx, 3000, value, 1.0, 10.0, true, true, false);
    }
};

class TreeDialog : public EnglishLanguageSuite {};

TEST_F(TreeDialog, APageWithABadValueKeepsTheSelectionAndTheDialogOpen) {
    CTreeDialog dialog(nullptr, false);
    // Declared after the dialog, the pages are destroyed before it, so the dialog cannot outlive
    // its use of them as children and delete them itself.
    RangePage first;
    RangePage second;
    QTreeWidgetItem* firstItem = dialog.AddPage(&first, QStringLiteral("First"), -1, -1);
    QTreeWidgetItem* secondItem = dialog.AddPage(&second, QStringLiteral("Second"), -1, -1);
    EXPECT_FALSE(first.IsPageCreated()) << "measured, then taken down";
    dialog.show();
    ASSERT_TRUE(dialog.SelectPage(&first));
    ASSERT_TRUE(first.IsPageCreated());
    EXPECT_EQ(dialog.GetCurrentPage(), &first);

    platform::MessageBoxRecorder boxes;
    first.edit->selectAll();
    // 12 is above the limit of 10, so both ways of leaving the page below have to fail.
    QTest::keyClicks(first.edit, QStringLiteral("12"));
    // The tree moves its selection first and the dialog then has to put it back, which is why the
    // current item is checked and not just the page.
    dialog.GetTree()->setCurrentItem(secondItem);
    EXPECT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(dialog.GetTree()->currentItem(), firstItem);
    EXPECT_TRUE(first.IsPageCreated());
    EXPECT_FALSE(second.IsPageCreated());
    EXPECT_EQ(dialog.focusWidget(), first.edit) << "back on the field";
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "OK refused too";
    // One box for the refused page change and one for the refused OK; a single attempt must not
    // report twice.
    EXPECT_EQ(boxes.boxes.size(), 2);

    first.edit->selectAll();
    QTest::keyClicks(first.edit, QStringLiteral("7"));
    // With 7 in the field the page can be left. Its controls are taken down, and the value has
    // been stored in the page object before that.
    ASSERT_TRUE(dialog.SelectPage(&second));
    EXPECT_FALSE(first.IsPageCreated());
    EXPECT_TRUE(second.IsPageCreated());
    EXPECT_DOUBLE_EQ(first.value, 7.0);
    // Without preview nothing is kept.
    dialog.SetPreviewImage(QImage(10, 10, QImage::Format_RGB32));
    EXPECT_TRUE(dialog.GetPreviewImage().isNull());
}

// Both ways to the help must end in the same message. F1 is pressed inside a field of the page to
// show that the key reaches the dialog from there.
TEST_F(TreeDialog, TheHelpButtonAndF1AskForTheProgramsHelp) {
    CTreeDialog dialog(nullptr, false);
    RangePage page;
    dialog.AddPage(&page, QStringLiteral("Only"), -1, -1);
    dialog.show();
    // Made active so that the field can really take the focus for the F1 key below.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(dialog.SelectPage(&page));
    auto* help = dialog.findChild<QPushButton*>(QString::number(CTreeDialog::kIdHelp));
    ASSERT_NE(help, nullptr);
    // Without the program's help (no application here) the user is told so.
    platform::MessageBoxRecorder boxes;
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1);
    page.edit->setFocus();
    QTest::keyClick(page.edit, Qt::Key_F1);
    EXPECT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[1].text, boxes.boxes[0].text);
}

}  // namespace
