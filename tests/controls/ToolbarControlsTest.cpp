// The toolbar's combo buttons (which change records each picker follows,
// the buttons without a combo, the snap combo's typed angles) and the menu
// bar while the toolbars are customised.

#include "controls/CAngularSnapComboBox.h"
#include "controls/CAngularSnapToolbarComboBoxButton.h"
#include "controls/CColorToolbarComboBoxButton.h"
#include "controls/CLineTypeToolbarComboBoxButton.h"
#include "controls/CLineWidthToolbarComboBoxButton.h"
#include "controls/CQK2MenuBar.h"
#include "controls/CQK2ToolBar.h"
#include "controls/CSelectCurrentColorComboBox.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "platform/ToolBarCustomizeMode.h"
#include "tests/controls/BothLanguagesSuite.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Adds nothing to the suite; it gives these TEST_P tests a name of their own for
// INSTANTIATE_IN_BOTH_LANGUAGES to refer to.
class ToolbarControls : public BothLanguagesSuite {};

}  // namespace

// Puts the same records to the static filter of all four button classes, so no toolbar or combo
// has to exist. A row holds a record's kind and sub number, then the answer expected from each
// filter: {11, 2} concerns the line type button and none of the others.
TEST(ToolbarComboButtons, EachFollowsTheRecordsOfWhatItShows) {
    const struct {
        int kind;
        int sub;
        bool colour, lineType, lineWidth, snap;
    } cases[] = {
        {1, 1, true, true, true, true},      // another document
        {1, 0, false, false, false, true},   // the snap combo takes every kind 1
        {4, 8, true, true, true, false},     // the current layer
        {8, 2, true, false, false, false},   // a colour of the table
        {9, 1, false, true, false, false},   // line type table replaced
        {9, 4, false, false, false, false},  // only the width link
        {9, 5, false, true, false, false},   // a line type changed
        {10, 2, false, false, true, false},  // a line width changed
        {11, 1, true, false, false, false},  // current colour
        {11, 2, false, true, false, false},  // current line type
        {11, 3, false, false, true, false},  // current line width
        {14, 1, false, false, false, true},  // unit formats
        {5, 1, false, false, false, false},  // a feature added
    };
    for (const auto& c : cases) {
        const NotifyInfoBase info(c.kind, c.sub);
        // Adds kind and sub number to a failure message, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.sub);
        EXPECT_EQ(CColorToolbarComboBoxButton::IsRelevantNotification(info), c.colour);
        EXPECT_EQ(CLineTypeToolbarComboBoxButton::IsRelevantNotification(info), c.lineType);
        EXPECT_EQ(CLineWidthToolbarComboBoxButton::IsRelevantNotification(info), c.lineWidth);
        EXPECT_EQ(CAngularSnapToolbarComboBoxButton::IsRelevantNotification(info), c.snap);
    }
}

TEST_P(ToolbarControls, AButtonMakesItsComboOnABarAndDoesNothingWithoutOne) {
    // Declared before the bar and therefore destroyed after it, so the picker's pointer to the
    // document stays valid as long as the picker lives.
    Draw2dDocument document;
    CQK2ToolBar bar(QStringLiteral("Setting"));
    auto* colour = new CColorToolbarComboBoxButton(&bar);
    auto* snap = new CAngularSnapToolbarComboBoxButton(&bar);
    // Not on a bar yet: no combo, nothing done; the document is kept for later.
    EXPECT_FALSE(colour->SetDocument(&document));
    EXPECT_FALSE(colour->Repaint());
    EXPECT_FALSE(snap->SelectAngle(30.0));
    // A record the colour button does follow, sent while there is no picker to update: the call
    // has to cope with that.
    colour->OnDocumentNotify(NotifyInfoBase(11, 1));

    // Set before the button joins the bar, because the combo made there shows the source's angle
    // with no further call.
    snap->SetSnapAngleSource([] { return 22.5; });
    bar.addAction(colour);
    bar.addAction(snap);
    // FindButtons selects by type: the base class finds both buttons, the colour class just one of
    // them.
    EXPECT_EQ(bar.FindButtons<CQK2ToolbarComboBoxButton>().size(), 2);
    EXPECT_EQ(bar.FindButtons<CColorToolbarComboBoxButton>().size(), 1);
    ASSERT_NE(colour->GetPicker(), nullptr);
    // SetDocument returned false earlier, but the button kept the document and handed it to the
    // picker once that was made.
    EXPECT_EQ(colour->GetPicker()->GetDocument(), &document);
    EXPECT_EQ(colour->GetPicker()->width(), CColorToolbarComboBoxButton::kWidth);
    EXPECT_EQ(colour->GetPicker()->GetSelectedColorNumber(), document.GetCurrentColorNo());
    ASSERT_NE(snap->GetSnapCombo(), nullptr);
    EXPECT_EQ(snap->GetSnapCombo()->width(), CAngularSnapToolbarComboBoxButton::kWidth);
    EXPECT_DOUBLE_EQ(snap->GetSnapCombo()->GetAngle(), 22.5) << "the program's step shown";
    // 22.5 is shown as an angle without being a list entry, whereas 45.0 below selects the entry
    // that carries it as data.
    EXPECT_EQ(snap->GetSnapCombo()->currentIndex(), -1) << "no preset";
    EXPECT_TRUE(snap->SelectAngle(45.0));
    EXPECT_EQ(snap->GetSnapCombo()->currentIndex(), snap->GetSnapCombo()->findData(45.0));

    // Unbound, the picker leaves the document.
    EXPECT_TRUE(colour->SetDocument(nullptr));
    EXPECT_EQ(colour->GetPicker()->GetDocument(), nullptr);
    // A record of another document binds it.
    NotifyInfoBase switched(1, 1);
    // The button takes the document to bind from the record itself, so the record has to carry it.
    switched.SetDocument(&document);
    colour->OnDocumentNotify(switched);
    EXPECT_EQ(colour->GetPicker()->GetDocument(), &document);
}

TEST_P(ToolbarControls, TheSnapComboTellsAcceptedAnglesOnly) {
    CQK2ToolBar bar(QStringLiteral("Main"));
    auto* snap = new CAngularSnapToolbarComboBoxButton(&bar);
    snap->SetSnapAngleSource([] { return 45.0; });
    bar.addAction(snap);
    bar.show();
    // Typed keys need a focused combo, and focus needs a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    CAngularSnapComboBox& combo = *snap->GetSnapCombo();
    QSignalSpy chosen(snap, &CAngularSnapToolbarComboBoxButton::snapAngleChosen);
    const auto type = [&](const char* text) {
        // The keys go to the combo, which has the focus, as the window
        // system sends them.
        combo.setFocus();
        // Selecting the old text makes the typed keys replace it instead of adding to it; Return
        // then commits the entry.
        combo.lineEdit()->selectAll();
        QTest::keyClicks(&combo, QString::fromUtf8(text));
        QTest::keyClick(&combo, Qt::Key_Return);
    };
    type("12.5");
    // An assertion rather than an expectation, because at(0) below needs a recorded signal.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_DOUBLE_EQ(chosen.at(0).at(0).toDouble(), 12.5);
    type("twelve");
    EXPECT_EQ(chosen.count(), 1) << "no angle: nothing told";
    // Esc drops the typed text and shows the step again.
    QTest::keyClick(&combo, Qt::Key_Escape);
    EXPECT_NE(combo.currentText(), QStringLiteral("twelve"));
    // The combo returns to the last accepted 12.5, not to the 45.0 that the source still gives.
    EXPECT_DOUBLE_EQ(combo.GetAngle(), 12.5);
}

TEST_P(ToolbarControls, TheMenuBarIgnoresTheMouseWhileToolbarsAreCustomised) {
    QMainWindow window;
    auto* bar = new CQK2MenuBar(&window);
    window.setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Open"));
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(bar->acceptDrops()) << "nothing is dropped on it";
    // Taken after the window is exposed, when the menu bar has been laid out and its entry has its
    // final place.
    const QPoint entry = bar->actionGeometry(file->menuAction()).center();
    {
        // The mode is on for the lifetime of this object, so it ends with the block.
        const platform::ToolBarCustomizeMode::Scope customizing;
        QTest::mouseClick(bar, Qt::LeftButton, {}, entry);
        EXPECT_FALSE(file->isVisible());
        QTest::mouseClick(bar, Qt::RightButton, {}, entry);
        EXPECT_FALSE(file->isVisible());
    }
    // The same click at the same point now opens the menu, which shows that the mode, and not a
    // missed position, kept it shut above.
    QTest::mouseClick(bar, Qt::LeftButton, {}, entry);
    EXPECT_TRUE(file->isVisible());
    file->close();
}

// The tests below this line run in both languages too: GoogleTest expands parameterised tests when
// it is initialised, after the whole file has been registered.
INSTANTIATE_IN_BOTH_LANGUAGES(ToolbarControls);

TEST_P(ToolbarControls, TheLineListsOnTheToolbarDropThreeHundredPixelsAtMost) {
    Draw2dDocument document;
    QMainWindow window;
    auto* bar = new CQK2ToolBar(QStringLiteral("Setting"), &window);
    window.addToolBar(bar);
    auto* lineType = new CLineTypeToolbarComboBoxButton(bar);
    auto* lineWidth = new CLineWidthToolbarComboBoxButton(bar);
    bar->addAction(lineType);
    bar->addAction(lineWidth);
    lineType->SetDocument(&document);
    lineWidth->SetDocument(&document);
    window.resize(600, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QComboBox* lists[] = {lineType->GetPicker(), lineWidth->GetPicker()};
    for (QComboBox* list : lists) {
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), 1);
        const int row = list->view()->sizeHintForRow(0);
        // Also guards the loop below, which would never end with a row height of 0.
        ASSERT_GT(row, 0);
        // More rows than fit in 300 pixels, so that the height shows.
        while (list->count() * row <= 400) {
            // With rows of 20 pixels the filling stops at 21 items, or 420 pixels, clearly more
            // than the limit.
            list->addItem(QString());
        }
        list->showPopup();
        // Read while the list is open, since the popup gets its height when it is shown.
        const int shown = list->view()->viewport()->height();
        list->hidePopup();
        EXPECT_LE(shown, CLineTypeToolbarComboBoxButton::kDropDownHeight) << list->count();
        // The lower bound shows that the limit shapes the list: for 300 pixels and rows of 20, the
        // height must lie between 261 and 300, which leaves room for rounding to whole rows and
        // for a frame.
        EXPECT_GT(shown, CLineTypeToolbarComboBoxButton::kDropDownHeight - 2 * row);
    }
    // The pickers elsewhere keep their own height.
    CSelectCurrentLineTypeComboBox alone;
    EXPECT_EQ(alone.GetListHeight(), CSelectLineTypeComboBox::kDefaultListHeight);
    // Compares with a picker that was never on a toolbar: the shorter list belongs to the toolbar
    // buttons, not to the picker class.
    EXPECT_GT(alone.maxVisibleItems(), lists[0]->maxVisibleItems());
}

TEST_P(ToolbarControls, DraggingAComboEdgeWhileCustomisingSetsItsWidth) {
    QMainWindow window;
    auto* bar = new CQK2ToolBar(QStringLiteral("Setting"), &window);
    window.addToolBar(bar);
    auto* colour = new CColorToolbarComboBoxButton(bar);
    bar->addAction(colour);
    window.resize(800, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QComboBox* combo = colour->GetCombo();
    ASSERT_NE(combo, nullptr);
    const int start = CColorToolbarComboBoxButton::kWidth;
    // Presses at from, moves by the given distance and releases there, at half the combo's height.
    // The move event is built by hand so that it reports the left button as held, as a real drag
    // does.
    const auto drag = [combo](int from, int by) {
        const QPoint press(from, combo->height() / 2);
        QTest::mousePress(combo, Qt::LeftButton, {}, press);
        QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(by, 0)),
                         QPointF(combo->mapToGlobal(press + QPoint(by, 0))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(combo, &move);
        QTest::mouseRelease(combo, Qt::LeftButton, {}, press + QPoint(by, 0));
    };
    // Not customising, the edge is the combo's own.
    drag(start - 2, 40);
    EXPECT_EQ(colour->GetWidth(), start);
    // Outside customising, a press on the combo may open its list, which would get in the way of
    // the drags below.
    combo->hidePopup();
    {
        const platform::ToolBarCustomizeMode::Scope customizing;
        drag(start / 2, 40);  // not the edge
        EXPECT_EQ(colour->GetWidth(), start);
        drag(start - 2, 40);
        // The width grows by the distance dragged and does not jump to the pointer, which ends at
        // start + 38.
        EXPECT_EQ(colour->GetWidth(), start + 40);
        EXPECT_EQ(combo->width(), start + 40);
        // The pointer ends far left of the combo; the drag is held at kMinWidth instead of being
        // ignored.
        drag(combo->width() - 1, -1000);  // no narrower than a usable combo
        EXPECT_EQ(colour->GetWidth(), CQK2ToolbarComboBoxButton::kMinWidth);
        EXPECT_FALSE(combo->view()->isVisible()) << "no list drops while customising";
    }
    // Unlike a drag, SetWidth refuses a width out of range: it returns false and the old width
    // stays.
    EXPECT_FALSE(colour->SetWidth(CQK2ToolbarComboBoxButton::kMaxWidth + 1));
    EXPECT_EQ(colour->GetWidth(), CQK2ToolbarComboBoxButton::kMinWidth);
}
