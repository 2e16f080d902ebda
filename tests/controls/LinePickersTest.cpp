// The line type and line width pickers driven with the mouse and keys:
// what they list, which number a choice gives, which numbers they refuse,
// what the owner hears, the samples they paint, and the current-value
// forms that set the document's line type and width in one undo step.

#include "controls/CSelectCurrentLineTypeComboBox.h"
#include "controls/CSelectCurrentLineWidthComboBox.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "platform/LoadResString.h"
#include "tests/controls/BothLanguagesSuite.h"
#include "tests/support/PixelTools.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the pickers through the same path a user takes: a real window is shown, a list is
// dropped, a row is clicked, and the result is read back as a number, a signal count or grabbed
// pixels. The fixture fills the two tables and owns the window; Make puts a picker in it and
// Choose turns a line number into a click. Each picker needs its table, or its document, before it
// accepts a number. Pixel checks depend on the fixed picker size and test palette that Make sets.
bool IsLinePixel(QRgb pixel) {
    return qGray(pixel) < 100;
}

// Runs each test with freshly filled tables and a new window. Pickers are children of the window
// and are never deleted by the tests themselves.
class LinePickers : public BothLanguagesSuite {
protected:
    void SetUp() override {
        BothLanguagesSuite::SetUp();
        lineTypes.InitializeLineTypes();
        lineWidths.InitializeLineWidths();
        window = std::make_unique<QWidget>();
        window->resize(400, 60);
    }
    void TearDown() override {
        // Deletes the pickers with their parent window while the tables they were given still
        // exist, and before the base class undoes its own set-up.
        window.reset();
        BothLanguagesSuite::TearDown();
    }

    // Returns a picker owned by the window. It is created before show(), so it appears with its
    // parent. The exposure check is an EXPECT because ASSERT macros cannot be used in a function
    // that returns a value.
    template <typename Picker>
    Picker* Make() {
        auto* picker = new Picker(window.get());
        picker->setGeometry(10, 10, 300, 24);
        picker->setPalette(PixelTestPalette());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Key clicks and focus changes in the tests rely on the window being the active one.
        window->activateWindow();
        return picker;
    }

    // Drops the list and clicks the item of that number.
    static void Choose(QComboBox* picker, int number) {
        picker->showPopup();
        ASSERT_TRUE(picker->view()->isVisible());
        // The row is looked up by the number stored as item data, since row and number differ when
        // the layer entry is absent. A failed ASSERT here leaves only Choose; the calling test
        // carries on.
        const int row = picker->findData(number);
        ASSERT_GE(row, 0) << number;
        const QRect item = picker->view()->visualRect(picker->model()->index(row, 0));
        QTest::mouseClick(picker->view()->viewport(), Qt::LeftButton, {}, item.center());
    }

    LineTypeFeatureTable lineTypes;
    LineWidthFeatureTable lineWidths;
    std::unique_ptr<QWidget> window;
};

TEST_P(LinePickers, LineTypesAreListedChosenAndRefused) {
    auto* picker = Make<CSelectLineTypeComboBox>();
    EXPECT_EQ(picker->GetSelectedLineTypeNumber(), CSelectLineTypeComboBox::kNoSelection);
    EXPECT_FALSE(picker->SetSelectedLineTypeNumber(2)) << "no table";
    EXPECT_FALSE(picker->SetEntryZeroLineTypeNumber(2));

    picker->SetLineTypeTable(&lineTypes, true);
    // Entry 0 for the layer plus line types 1 to 15, so here row and number agree.
    ASSERT_EQ(picker->count(), 16);
    EXPECT_EQ(picker->itemText(0), LoadResString(11492));
    EXPECT_EQ(picker->itemText(1), QStringLiteral("Continuous"));
    EXPECT_EQ(picker->GetSelectedLineTypeNumber(), 0) << "the layer entry at first";

    // Created after the table is set, so the counts below cover only the click and the key press.
    QSignalSpy changed(picker, &CSelectLineTypeComboBox::selChange);
    Choose(picker, 6);
    EXPECT_EQ(picker->GetSelectedLineTypeNumber(), 6);
    EXPECT_EQ(changed.count(), 1);
    // The keys step through the list as the user expects.
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(picker->GetSelectedLineTypeNumber(), 7);
    EXPECT_EQ(changed.count(), 2);

    // A number the table lacks is refused and the selection kept; without
    // the layer entry, 0 too.
    EXPECT_FALSE(picker->SetSelectedLineTypeNumber(99));
    EXPECT_EQ(picker->GetSelectedLineTypeNumber(), 7);
    EXPECT_EQ(picker->currentIndex(), picker->findData(7));
    EXPECT_TRUE(picker->SetSelectedLineTypeNumber(CSelectLineTypeComboBox::kNoSelection));
    EXPECT_EQ(picker->currentIndex(), -1);
    picker->SetLineTypeTable(&lineTypes, false);
    EXPECT_EQ(picker->count(), 15);
    EXPECT_FALSE(picker->SetSelectedLineTypeNumber(0));
    EXPECT_TRUE(picker->SetSelectedLineTypeNumber(15));
    // Without the layer entry number 1 sits in row 0, so number 15 is in row 14.
    EXPECT_EQ(picker->currentIndex(), 14);

    // The layer entry: the layer's line type, or entry 0 itself when unset.
    picker->SetLineTypeTable(&lineTypes, true);
    // With a table set the call succeeds even for an unknown number, but what is stored is
    // kNoSelection.
    EXPECT_TRUE(picker->SetEntryZeroLineTypeNumber(99));
    EXPECT_EQ(picker->GetEntryZeroLineTypeNumber(), CSelectLineTypeComboBox::kNoSelection);
    EXPECT_TRUE(picker->SetSelectedLineTypeNumber(0)) << "entry 0 exists";
    // Asking for the layer entry is not enough: with no entry 0 in the table and no layer line
    // type set, 0 is refused.
    LineTypeFeatureTable noLayerEntry;
    noLayerEntry.SetLineType(lineTypes.GetAt(2));
    picker->SetLineTypeTable(&noLayerEntry, true);
    EXPECT_FALSE(picker->SetSelectedLineTypeNumber(0));
}

TEST_P(LinePickers, ListAndFieldPaintTheDashesAndTheSeparator) {
    auto* picker = Make<CSelectLineTypeComboBox>();
    picker->SetLineTypeTable(&lineTypes, true);
    picker->SetSelectedLineTypeNumber(2);  // dashed 4, 1.5
    // Takes the focus off the picker. The palette's highlight (0, 0, 200) has a grey value of 31,
    // so a highlighted field would count as line pixels.
    window->setFocus();
    const QImage field = picker->grab().toImage();
    // The dashes of the sample, 95 pixels after the number column, cut into
    // runs by the gaps.
    const QRect sample = testsupport::InkBox(field, IsLinePixel, QRect(30, 0, 80, 24));
    ASSERT_TRUE(sample.isValid());
    // One row of ink also shows that no text reaches into the measured rectangle.
    EXPECT_EQ(sample.height(), 1);
    int runs = 0;
    for (int x = sample.left(); x <= sample.right(); ++x) {
        // Counts a dash where a dark pixel follows a light one. The rectangle starts at x = 30, so
        // x - 1 stays inside the image.
        if (IsLinePixel(field.pixel(x, sample.top())) &&
            !IsLinePixel(field.pixel(x - 1, sample.top()))) {
            ++runs;
        }
    }
    EXPECT_GE(runs, 4);

    // Sixteen line types: a separator under item 15 while the list is down.
    picker->showPopup();
    QAbstractItemView* view = picker->view();
    ASSERT_TRUE(view->isVisible());
    EXPECT_GE(view->width(), picker->GetNameWidth() + 105);
    const QRect last = view->visualRect(picker->model()->index(15, 0));
    // Scrolling moves the rows within the viewport, so the rectangle is taken again afterwards;
    // the earlier one serves only the failure message.
    view->scrollTo(picker->model()->index(15, 0));
    const QImage list = view->viewport()->grab().toImage();
    const QRect item = view->visualRect(picker->model()->index(15, 0));
    ASSERT_TRUE(item.isValid()) << last.top();
    // Compared exactly, because its grey value of 100 is just outside what IsLinePixel accepts.
    const QRgb shadow = QColor(100, 100, 100).rgb();
    int separator = 0;
    for (int x = item.left(); x <= item.right(); ++x) {
        separator += list.pixel(x, item.bottom()) == shadow ? 1 : 0;
    }
    EXPECT_GE(separator, item.width() - 2);
    const QRect above = view->visualRect(picker->model()->index(14, 0));
    EXPECT_NE(list.pixel(above.left() + 2, above.bottom()), shadow);
    picker->hidePopup();
}

TEST_P(LinePickers, LineWidthsAreListedChosenAndPaintedAtTheirThickness) {
    auto* picker = Make<CSelectLineWidthComboBox>();
    EXPECT_FALSE(picker->SetSelectedLineWidthNumber(1)) << "no table";
    picker->SetLineWidthTable(&lineWidths, true);
    ASSERT_EQ(picker->count(), lineWidths.GetLineWidthSize());
    EXPECT_EQ(picker->itemText(0), LoadResString(10380).arg(0));
    EXPECT_EQ(picker->itemText(7), QStringLiteral("7:1.00mm"));

    QSignalSpy changed(picker, &CSelectLineWidthComboBox::selChange);
    Choose(picker, 9);  // 2.0 mm
    EXPECT_EQ(picker->GetSelectedLineWidthNumber(), 9);
    EXPECT_EQ(changed.count(), 1);
    window->setFocus();
    QImage field = picker->grab().toImage();
    const int dpi = picker->logicalDpiY();
    // The expected thickness is cut to whole pixels and capped at the height less 2: at 96 dpi, 96
    // x 2.0 x 1.8 / 25.4 = 13.6 gives 13, below the cap of 22.
    const int thick = std::min(static_cast<int>(dpi * 2.0 * 1.8 / 25.4), 24 - 2);
    // Within the sample, clear of the number and the width text.
    const QRect within(22, 0, 20, 24);
    QRect stroke = testsupport::InkBox(field, IsLinePixel, within);
    EXPECT_EQ(stroke.height(), std::min(thick, field.height() - 2));
    picker->SetSelectedLineWidthNumber(1);  // 0.13 mm: a hairline
    field = picker->grab().toImage();
    stroke = testsupport::InkBox(field, IsLinePixel, within);
    // At 96 dpi the formula gives 0.88, which truncates to 0, so the minimum of 1 applies.
    EXPECT_EQ(stroke.height(), std::max(1, static_cast<int>(dpi * 0.13 * 1.8 / 25.4)));

    // Without the layer entry the rows shift by one; 0 is refused.
    picker->SetLineWidthTable(&lineWidths, false);
    EXPECT_EQ(picker->count(), lineWidths.GetLineWidthSize() - 1);
    EXPECT_FALSE(picker->SetSelectedLineWidthNumber(0));
    // The size counts entry 0, so as a number it is one past the last width.
    EXPECT_FALSE(picker->SetSelectedLineWidthNumber(lineWidths.GetLineWidthSize()));
    EXPECT_TRUE(picker->SetSelectedLineWidthNumber(3));
    EXPECT_EQ(picker->currentIndex(), 2);
    Choose(picker, 5);
    EXPECT_EQ(picker->GetSelectedLineWidthNumber(), 5);
    // A width the table lacks is refused while the layer entry stands for
    // one.
    picker->SetLineWidthTable(&lineWidths, true);
    EXPECT_TRUE(picker->SetEntryZeroLineWidthNumber(4));
    EXPECT_EQ(picker->GetEntryZeroLineWidthNumber(), 4);
    EXPECT_FALSE(picker->SetSelectedLineWidthNumber(200));
    // The selection is held as a number, not a row: 5 survives both the return of the layer entry
    // and the refusal.
    EXPECT_EQ(picker->GetSelectedLineWidthNumber(), 5);
}

TEST_P(LinePickers, CurrentValuePickersSetTheDocumentInOneUndoStep) {
    Draw2dDocument document;
    auto* types = Make<CSelectCurrentLineTypeComboBox>();
    auto* widths = new CSelectCurrentLineWidthComboBox(window.get());
    widths->setGeometry(10, 34, 300, 24);
    // The window is already visible by now, so a child added later must be shown explicitly. At y
    // = 34 it sits directly below the first picker and does not cover it.
    widths->show();
    const RecordId layer = document.AddLayer(QStringLiteral("Hidden"));
    document.SetCurrentLayerID(layer);
    document.SetLayerLineTypeNo(layer, 5);
    document.SetCurrentLineTypeNo(0);
    document.SetCurrentLineWidthNo(3);
    // Empties the history of the set-up steps, so that CanUndo() at the end reflects only the two
    // choices.
    document.ClearUndoRedoHistory();
    types->SetDocument(&document);
    widths->SetDocument(&document);
    EXPECT_EQ(types->GetSelectedLineTypeNumber(), 0);
    EXPECT_EQ(types->GetEntryZeroLineTypeNumber(), 5) << "the layer's";
    EXPECT_EQ(widths->GetSelectedLineWidthNumber(), 3);

    QSignalSpy typeChanged(types, &CSelectLineTypeComboBox::selChange);
    Choose(types, 4);
    EXPECT_EQ(document.GetCurrentLineTypeNo(), 4);
    EXPECT_EQ(typeChanged.count(), 2) << "once for the document, once for the choice";
    Choose(widths, 6);
    EXPECT_EQ(document.GetCurrentLineWidthNo(), 6);
    EXPECT_EQ(widths->GetSelectedLineWidthNumber(), 6);

    // Undo runs backwards: the width returns to 3 while the line type stays 4, and the second undo
    // restores the line type.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetCurrentLineWidthNo(), 3);
    EXPECT_EQ(document.GetCurrentLineTypeNo(), 4);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetCurrentLineTypeNo(), 0);
    EXPECT_FALSE(document.CanUndo()) << "one step each";
    // Reads the document again explicitly, so the check does not depend on the picker following an
    // undo by itself.
    types->UpdateFromDocument();
    EXPECT_EQ(types->GetSelectedLineTypeNumber(), 0);
}

INSTANTIATE_IN_BOTH_LANGUAGES(LinePickers);

}  // namespace
