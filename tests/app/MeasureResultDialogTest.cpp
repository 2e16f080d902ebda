// The measure result dialog driven as the user drives it: the rows of each
// kind of measurement, the user-origin row drawn in red, the copy button
// with one or several rows, the precision that reformats every row and is
// remembered only after OK; and in the running program the area of a
// rectangle measured by a click inside it, copied to the clipboard.

#include "app/CMainFrame.h"
#include "app/CMeasureResultDialog.h"
#include "app/CQK2App.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/MeasureResult.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CCommandBar.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/RegistryManager.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/EnglishLanguageSuite.h"
#include "tests/support/ProfileFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using QK2Command::MeasureResult;
using Act = std::function<void(CMeasureResultDialog&)>;

// Drives the measure result dialog through its widgets and compares what its rows, precision list
// and copy button give with fixed texts. A dialog test fills a MeasureResult and passes it to Run
// with a script; the script runs inside the modal loop, so its checks are done before Run returns.
// The chosen precision passes from one Run to the next through the user registry, which makes the
// order of the Run calls within a test matter. The last test starts the whole program instead,
// draws a rectangle, and lets a polling timer answer the dialog that a click in the view opens.
QStringList Row(const CMeasureResultDialog& dialog, int row) {
    const QTreeWidgetItem* item = dialog.GetResultList()->topLevelItem(row);
    return item != nullptr ? QStringList{item->text(0), item->text(1)} : QStringList();
}
int RowCount(const CMeasureResultDialog& dialog) {
    return dialog.GetResultList()->topLevelItemCount();
}
// A click on a row, as the user makes it, with the keys held.
void ClickRow(CMeasureResultDialog& dialog, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // The row must exist. Its rectangle is in viewport coordinates, so the click goes to the
    // viewport and not to the list widget around it.
    QTreeWidget* list = dialog.GetResultList();
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, rect.center());
}
// The pixels of the row's text that are clearly red.
int RedPixels(CMeasureResultDialog& dialog, int row) {
    QTreeWidget* list = dialog.GetResultList();
    // Grabbing the viewport alone keeps the image in the same coordinates as visualItemRect, so
    // the row's rectangle can index the pixels directly.
    const QImage shot = list->viewport()->grab().toImage();
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    int red = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            // Pure red (255, 0, 0) counts. White fails on green and blue, black fails on red, and
            // a red edge pixel blended half with white (255, 128, 128) fails too, so the count
            // stays below the number of pixels the text touches.
            red += pixel.red() > 180 && pixel.green() < 100 && pixel.blue() < 100 ? 1 : 0;
        }
    }
    return red;
}

class MeasureResultDialog : public ProfileFixture {
public:
    // The tests compare labels and the window title with English texts, so the language is set for
    // the whole suite. GoogleTest finds these two functions by name on the fixture class and calls
    // them once, before the first and after the last of its tests.
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    // Runs the dialog on the values, acting in it once it shows; a script
    // that leaves it open closes it with Esc.
    static int Run(const MeasureResult& values, const Act& act) {
        CMeasureResultDialog dialog;
        dialog.SetValues(values);
        // The timer is queued before DoModal blocks and fires once the modal loop handles events.
        // The dialog is the context object, so the call is dropped if the dialog goes first, and
        // act is copied into the lambda.
        QTimer::singleShot(0, &dialog, [&dialog, act] {
            EXPECT_TRUE(dialog.isVisible());
            act(dialog);
            // A script that clicked OK has already hidden the dialog. Otherwise DoModal would go
            // on waiting and the test would hang. A failed ASSERT only leaves the script's own
            // lambda, so control still comes back here and the dialog is closed.
            if (dialog.isVisible()) {
                QTest::keyClick(dialog.GetResultList(), Qt::Key_Escape);
            }
        });
        return dialog.DoModal();
    }
    // Gives -1 when nothing is stored under the name. A precision index starts at 0, so -1 tells
    // "never stored" from "no decimals".
    static int StoredPrecision(const char* name) {
        return RegistryManager(platform::RegistryScope::User)
            .GetInt(QStringLiteral("Measure"), QString::fromLatin1(name), -1);
    }
    // The three numbers are passed on as they are and need not fit together: 5, 3, -4 do, while
    // 5.123456, 1, 2 do not. The length unit format keeps its default, and a test that needs
    // another format or precision changes it afterwards.
    static MeasureResult Length(double length, double dx, double dy) {
        MeasureResult values;
        values.mode = MeasureResult::kLength;
        values.length = length;
        values.dx = dx;
        values.dy = dy;
        values.precision = 3;
        return values;
    }
};

TEST_F(MeasureResultDialog, CoordinatesShowTheUserOriginRowFirstAndInRed) {
    MeasureResult values;
    // The mode is left at its default, which the dialog shows as coordinates. With both points
    // equal there is no separate user-origin row.
    values.point1 = TqGePnt2d(15, 25);
    values.point2 = values.point1;
    values.precision = 2;
    Run(values, [](CMeasureResultDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Measure Result"));
        ASSERT_EQ(RowCount(dialog), 1);
        EXPECT_EQ(Row(dialog, 0),
                  (QStringList{QStringLiteral("Coordinates"), QStringLiteral("15.00, 25.00")}));
        // The first row starts selected, and selected text may be drawn in highlight colours, so
        // the selection is cleared before pixels are counted.
        dialog.GetResultList()->clearSelection();
        EXPECT_EQ(RedPixels(dialog, 0), 0);
    });
    // The user-origin row prints point2 as it is given. The dialog does not subtract: 15 - 5 and
    // 25 - 5 would give 10.00, 20.00, but the row reads 5.00, 5.00.
    values.point2 = TqGePnt2d(5, 5);
    Run(values, [](CMeasureResultDialog& dialog) {
        ASSERT_EQ(RowCount(dialog), 2);
        EXPECT_EQ(Row(dialog, 0),
                  (QStringList{QStringLiteral("From User Origin"), QStringLiteral("5.00, 5.00")}));
        EXPECT_EQ(Row(dialog, 1),
                  (QStringList{QStringLiteral("Coordinates"), QStringLiteral("15.00, 25.00")}));
        dialog.GetResultList()->clearSelection();
        // The number of red pixels depends on the font and its smoothing, so a lower bound is
        // checked here, while the black row must have none at all.
        EXPECT_GT(RedPixels(dialog, 0), 10);
        EXPECT_EQ(RedPixels(dialog, 1), 0);
    });
}

TEST_F(MeasureResultDialog, TheCopyButtonCopiesOneValueOrRowsOfLabelTabAndValue) {
    // The clipboard is shared by the whole process. Emptying it keeps a text left by another test
    // from passing for a copied one.
    QApplication::clipboard()->clear();
    Run(Length(5, 3, -4), [](CMeasureResultDialog& dialog) {
        ASSERT_EQ(RowCount(dialog), 3);
        EXPECT_EQ(Row(dialog, 0), (QStringList{QStringLiteral("Length"), QStringLiteral("5.000")}));
        EXPECT_EQ(Row(dialog, 1), (QStringList{QStringLiteral("DX"), QStringLiteral("3.000")}));
        EXPECT_EQ(Row(dialog, 2), (QStringList{QStringLiteral("DY"), QStringLiteral("-4.000")}));
        // The first row starts selected: its value alone.
        ASSERT_TRUE(dialog.GetCopyButton()->isEnabled());
        QTest::mouseClick(dialog.GetCopyButton(), Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("5.000"));

        // The plain click sets the anchor and the Shift click extends from it to row 2, so three
        // rows are selected. Several rows are copied with their labels and a line end after each,
        // the last one included; a single row gave neither.
        ClickRow(dialog, 0);
        ClickRow(dialog, 2, Qt::ShiftModifier);
        QTest::mouseClick(dialog.GetCopyButton(), Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->text(),
                  QStringLiteral("Length\t5.000\nDX\t3.000\nDY\t-4.000\n"));

        // Two rows, and Ctrl+C in the list does the same.
        ClickRow(dialog, 1, Qt::ControlModifier);
        // The Ctrl click has just taken row 1 out of the selection. Rows 0 and 2 remain and are
        // copied in list order, with no empty line for the row between them.
        QTest::keyClick(dialog.GetResultList(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Length\t5.000\nDY\t-4.000\n"));

        // Ctrl clicks toggle, so these two remove the rows that were still selected. The copy
        // button follows the selection and must go off with the last one.
        ClickRow(dialog, 0, Qt::ControlModifier);
        ClickRow(dialog, 2, Qt::ControlModifier);
        EXPECT_FALSE(dialog.GetCopyButton()->isEnabled()) << "nothing selected";
    });
}

TEST_F(MeasureResultDialog, LengthsAreWrittenInTheDocumentsUnitFormat) {
    // In this format the lengths are inches. 17.5 is 1 foot (12) and 5.5 inches, written 1'-5.50".
    // For -6 the feet part is 0, yet the minus sign still stands in front of it: -0'-6.00".
    MeasureResult values = Length(17.5, -6, 0.25);
    values.lengthUnitFormat = 2;
    values.precision = 2;
    Run(values, [](CMeasureResultDialog& dialog) {
        EXPECT_EQ(Row(dialog, 0).at(1), QStringLiteral("1'-5.50\""));
        EXPECT_EQ(Row(dialog, 1).at(1), QStringLiteral("-0'-6.00\""));
        // The entries of the precision list are samples in the same unit format, so index 2 shows
        // a feet-and-inches zero with two decimals.
        EXPECT_EQ(dialog.GetPrecisionCombo()->currentText(), QStringLiteral("0'-0.00\""));
    });
}

TEST_F(MeasureResultDialog, APrecisionReformatsEveryRowAndIsKeptAfterOkOnly) {
    Run(Length(5.123456, 1, 2), [](CMeasureResultDialog& dialog) {
        QComboBox* precision = dialog.GetPrecisionCombo();
        // Indexes 0 to 8 stand for that many decimals, which is why index 3 reads 0.000.
        ASSERT_EQ(precision->count(), 9);
        EXPECT_EQ(precision->currentIndex(), 3) << "the document's";
        EXPECT_EQ(precision->currentText(), QStringLiteral("0.000"));
        precision->setFocus();
        // On a closed combo box the Down key moves straight to the next entry, here from 3 to 4
        // decimals. 5.123456 is then rounded to 5.1235, and the other two rows must change with
        // it.
        QTest::keyClick(precision, Qt::Key_Down);
        EXPECT_EQ(Row(dialog, 0).at(1), QStringLiteral("5.1235"));
        EXPECT_EQ(Row(dialog, 1).at(1), QStringLiteral("1.0000"));
        EXPECT_EQ(Row(dialog, 2).at(1), QStringLiteral("2.0000"));
    });
    EXPECT_EQ(StoredPrecision("LengthPrecision"), -1) << "Esc keeps nothing";

    Run(Length(5.123456, 1, 2), [](CMeasureResultDialog& dialog) {
        dialog.GetPrecisionCombo()->setFocus();
        // The dialog starts at 3 decimals again because Esc stored nothing, so one step up gives 2
        // and 5.123456 becomes 5.12. This time OK closes the dialog and the index is written.
        QTest::keyClick(dialog.GetPrecisionCombo(), Qt::Key_Up);
        EXPECT_EQ(Row(dialog, 0).at(1), QStringLiteral("5.12"));
        QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(StoredPrecision("LengthPrecision"), 2);
    EXPECT_EQ(StoredPrecision("AreaPrecision"), -1) << "each kind keeps its own";
    // The next length starts with it, whatever the document says.
    Run(Length(5.123456, 1, 2), [](CMeasureResultDialog& dialog) {
        // The values still ask for precision 3, but the stored 2 wins.
        EXPECT_EQ(dialog.GetPrecisionCombo()->currentIndex(), 2);
        EXPECT_EQ(Row(dialog, 0).at(1), QStringLiteral("5.12"));
    });
}

TEST_F(MeasureResultDialog, AnglesUseTheAngleFormatAndItsLastPrecision) {
    MeasureResult values;
    values.mode = MeasureResult::kAngle;
    // With format 0 and two decimals, 30.2525 is written as decimal degrees, 30.25°.
    values.angle = 30.2525;
    values.angleUnitFormat = 0;
    values.precision = 2;
    Run(values, [](CMeasureResultDialog& dialog) {
        ASSERT_EQ(RowCount(dialog), 1);
        EXPECT_EQ(Row(dialog, 0),
                  (QStringList{QStringLiteral("Angle"), QString::fromUtf8("30.25°")}));
        EXPECT_EQ(dialog.GetPrecisionCombo()->itemText(2), QString::fromUtf8("0.00°"));
    });
    // The stored value is written directly, and 8 is chosen because it is beyond the last entry of
    // the list that the next format offers.
    RegistryManager(platform::RegistryScope::User)
        .WriteInt(QStringLiteral("Measure"), QStringLiteral("AnglePrecision"), 8);
    // Degrees, minutes and seconds stop at 6.
    values.angleUnitFormat = 1;
    Run(values, [](CMeasureResultDialog& dialog) {
        // Seven entries are the indexes 0 to 6, so the stored 8 is brought down to 6. The text
        // follows from 30.2525: 0.2525 x 60 = 15.15 minutes, and 0.15 x 60 = 9 seconds. Index 6
        // shows those seconds with four decimals, 09.0000.
        EXPECT_EQ(dialog.GetPrecisionCombo()->count(), 7);
        EXPECT_EQ(dialog.GetPrecisionCombo()->currentIndex(), 6);
        EXPECT_EQ(dialog.GetPrecisionIndex(), 6);
        EXPECT_EQ(Row(dialog, 0).at(1), QString::fromUtf8("30°15'09.0000\""));
    });
}

// Feet-inch lengths are inches, so an area comes in square inches: it is
// shown in square feet, 144 square inches each.
TEST_F(MeasureResultDialog, AnAreaInFeetAndInchesIsShownInSquareFeet) {
    MeasureResult values;
    values.mode = MeasureResult::kArea;
    values.area = 14400;
    values.precision = 1;
    // Both feet-and-inches formats must give the same row: 14400 / 144 = 100, with one decimal.
    // The precision list shows plain decimals here, without foot and inch marks.
    for (const int format : {1, 2}) {
        SCOPED_TRACE(format);
        values.lengthUnitFormat = format;
        Run(values, [](CMeasureResultDialog& dialog) {
            EXPECT_EQ(Row(dialog, 0),
                      (QStringList{QStringLiteral("Area (sq ft)"), QStringLiteral("100.0")}));
            EXPECT_EQ(dialog.GetPrecisionCombo()->itemText(1), QStringLiteral("0.0"));
        });
    }
    // In format 0 the area is neither divided nor given a unit in its label. Closing with Esc
    // stored no area precision, so the one decimal still comes from the values.
    values.lengthUnitFormat = 0;
    Run(values, [](CMeasureResultDialog& dialog) {
        EXPECT_EQ(Row(dialog, 0), (QStringList{QStringLiteral("Area"), QStringLiteral("14400.0")}));
    });
}

using MeasureInTheProgram = apptest::ProgramTest;

TEST_F(MeasureInTheProgram, ARectanglesAreaByAClickInsideItIsShownAndCopied) {
    apptest::RunProgram([](CQK2App& app) {
        CQK2View* view = app.GetMainFrame()->GetActiveTabView()->GetActiveDrawingView();
        ASSERT_NE(view, nullptr);
        Draw2dDocument& core = *app.GetCommandManager()->GetDocument();
        // 100 x 50 around the middle of the view.
        const TqGePnt2d centre = view->GetDraw2dView()->ConvertPointClientToWorld(
            QPointF(view->width() / 2.0, view->height() / 2.0));
        const double x = centre.X() - 50;
        const double y = centre.Y() - 25;
        const TqGePnt2d corners[] = {{x, y}, {x + 100, y}, {x + 100, y + 50}, {x, y + 50}};
        // The four lines go in under one undo operation. Each runs from corner i to corner (i + 1)
        // % 4, so the last one joins corner 3 to corner 0 and closes the outline the area search
        // needs.
        core.BeginUndoOperation();
        for (int i = 0; i < 4; ++i) {
            const auto line = FeatureCreator::CreateLineFeature(corners[i], corners[(i + 1) % 4]);
            line->SetLayerID(core.GetCurrentLayerID());
            core.AddFeature(line.get(), core.GetActiveDrawingID(), 1);
        }
        core.EndUndoOperation();
        QApplication::clipboard()->clear();

        CommandManager& manager = *app.GetCommandManager();
        // Tools > Measure Area.
        QAction* entry = app.GetMainFrame()->GetCommandAction(34735);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        ASSERT_EQ(manager.GetActiveCommandIdentifier(),
                  QStringLiteral("Talwick.Tools.MeasureArea"));
        EXPECT_TRUE(app.GetMainFrame()->GetCommandBar()->isVisible());
        // The setting has to be changed before the click, since the click inside the outline below
        // relies on it. If the change is not accepted the test stops here.
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, 0, 2), 1);
        QString shown;
        // The search's progress display lets timers run before the dialog
        // comes.
        QTimer waiter;
        // Ticks until the active modal widget is the result dialog. With no modal widget, or with
        // one of another class, the cast gives null and the next tick tries again.
        QObject::connect(&waiter, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CMeasureResultDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            // Stopped first, so that a later tick cannot click into the dialog a second time. The
            // row's text is saved before OK, because the dialog may not be used once it is closed.
            waiter.stop();
            EXPECT_EQ(dialog->parentWidget(), CQK2App::GetCurrent()->GetMainFrame());
            shown = Row(*dialog, 0).at(1);
            QTest::mouseClick(dialog->GetCopyButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
        });
        // Must run before the click: the dialog opens while the click is being handled, and
        // nothing after mouseClick could answer it.
        waiter.start(10);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                          QPoint(view->width() / 2 + 10, view->height() / 2 + 5));
        // 100 x 50 = 5000, written with three decimals. The click point is 10 and 5 pixels off the
        // middle, which must lie inside the rectangle at the view's scale.
        EXPECT_EQ(shown, QStringLiteral("5000.000"));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("5000.000"));
        EXPECT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("Talwick.Tools.MeasureArea"))
            << "ready for the next region";
        // The command stays active after a measurement, so it is ended here before the program is
        // left.
        manager.CancelAllCommands();
    });
}

}  // namespace
