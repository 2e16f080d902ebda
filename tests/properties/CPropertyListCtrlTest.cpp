/*
 * Runs a live property list widget and checks where it puts things: scroll range, splitter limits,
 * label indents, colours, hit zones and the answers to indexes outside the rows. Each test adds
 * its own rows, then acts through public calls or simulated mouse and key input. Expected
 * positions are derived from the row height and the rectangles the list reports. Painting is
 * judged by grabbing the widget into an image and reading pixels.
 */
#include "commands/framework/LengthParameterItem.h"
#include "tests/properties/PropertyListFixture.h"

#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QK2Command;
using proptest::HeaderRow;
using proptest::PropertyListFixture;

namespace {

class PropertyListLayout : public PropertyListFixture {
protected:
    int AddLength(const QString& name) {
        LengthParameterItem length;
        length.SetNameText(name);
        return Add(length);
    }
    QScrollBar* ScrollBar() const { return list->findChild<QScrollBar*>(); }
};

TEST_F(PropertyListLayout, ScrollRangeFollowsRowsThatDoNotFit) {
    list->SetShowDescription(false);
    const int h = list->GetRowHeight();
    for (int i = 0; i < 10; ++i) {
        AddLength(QStringLiteral("Row %1").arg(i));
    }
    list->resize(320, 5 * h);
    ASSERT_TRUE(ScrollBar()->isVisible());
    // Rows 0..9, a page of five: the top row can reach row 5.
    EXPECT_EQ(ScrollBar()->maximum(), 5);
    EXPECT_EQ(ScrollBar()->pageStep(), 5);
    EXPECT_LT(list->GetListRect().width(), 320);
    ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(list->GetTopIndex(), 5);
    ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(list->GetTopIndex(), 4);

    // Scrolled just far enough to show the whole row.
    list->SetTopIndex(0);
    // Rows 0 to 4 are in view, so showing row 7 as the last of five needs top row 7 - 5 + 1 = 3.
    // Row 1 then lies above the view and becomes the top row itself.
    list->EnsureVisible(7);
    EXPECT_EQ(list->GetTopIndex(), 3);
    list->EnsureVisible(1);
    EXPECT_EQ(list->GetTopIndex(), 1);

    // Room for twelve rows with only ten present: the bar hides and gives its width back to the
    // rows, and the top index, still 1, has to fall back to 0.
    list->resize(320, 12 * h);
    EXPECT_FALSE(ScrollBar()->isVisible());
    EXPECT_EQ(list->GetListRect().width(), 320);
    EXPECT_EQ(list->GetTopIndex(), 0);
}

TEST_F(PropertyListLayout, SplitterKeepsARowForTheListAndForTheDescription) {
    AddLength(QStringLiteral("Length"));
    const int h = list->GetRowHeight();
    // The splitter band is part of the requested height.
    EXPECT_EQ(list->GetDescriptionRect().height(), 100 - CPropertyListCtrl::kSplitterHeight);
    const auto drag = [this](int to) {
        // QRect::bottom() is the last pixel row inside the list area, so + 2 lands below it on the
        // splitter band. It is read afresh because the previous drag moved the band.
        const int band = list->GetListRect().bottom() + 2;
        QTest::mousePress(list, Qt::LeftButton, {}, QPoint(50, band));
        QTest::mouseMove(list, QPoint(50, to));
        QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(50, to));
    };
    drag(0);
    EXPECT_EQ(list->GetListRect().height(), h);
    // The h pixels kept below the list include the splitter band, just as the 100 above do, so the
    // description itself gets h less kSplitterHeight.
    drag(list->height());
    EXPECT_EQ(list->GetListRect().height(), list->height() - h);

    // Esc during a drag leaves the pane as it was.
    const QRect before = list->GetDescriptionRect();
    const int band = list->GetListRect().bottom() + 2;
    QTest::mousePress(list, Qt::LeftButton, {}, QPoint(50, band));
    QTest::mouseMove(list, QPoint(50, 40));
    // Sent while the button is still down; the release that follows must not apply the abandoned
    // position.
    Key(Qt::Key_Escape);
    QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(list->GetDescriptionRect(), before);
    EXPECT_TRUE(recorder->notices.empty());
}

// The first column left to right in the middle line of rect whose pixel is dark.
int FirstDarkColumn(const QImage& image, const QRect& rect, int from) {
    // A single line suffices for the label I, whose upright stroke crosses the middle. Widget
    // coordinates serve directly as image pixels, which presumes a device pixel ratio of 1.
    const int y = rect.center().y();
    for (int x = from; x <= rect.right(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
            return x;
        }
    }
    return -1;
}

TEST_F(PropertyListLayout, LabelsMakeRoomForTheAlternativeArrows) {
    PropertyListItem plain;
    plain.SetLabel(QStringLiteral("I"));
    const int plainRow = list->AddItem(plain);
    PropertyListItem both;
    both.SetLabel(QStringLiteral("I"));
    both.SetHasPrevious(true);
    both.SetHasNext(true);
    const int bothRow = list->AddItem(both);
    other->setFocus();
    const QRect cell = list->GetLabelDrawRect(plainRow);
    const QRect bothCell = list->GetLabelDrawRect(bothRow);

    QImage image = list->grab().toImage();
    const int textWithout = FirstDarkColumn(image, cell, cell.left());
    ASSERT_GE(textWithout, 0);
    EXPECT_EQ(FirstDarkColumn(image, bothCell, cell.left()), textWithout);

    list->SetShowAlternatives(true);
    image = list->grab().toImage();
    // Arrows shown but none to draw: 17 pixels in; with arrows: 15, after the arrow.
    EXPECT_EQ(FirstDarkColumn(image, cell, cell.left()) - textWithout, 15);
    const int previousArrow = FirstDarkColumn(image, bothCell, bothCell.left());
    EXPECT_GE(previousArrow, bothCell.left());
    EXPECT_LT(previousArrow, bothCell.left() + 15);
    // Starts past the 15 columns of the previous arrow, since its dark pixels would otherwise be
    // found before the text.
    EXPECT_EQ(FirstDarkColumn(image, bothCell, bothCell.left() + 15) - textWithout, 13);
    // The next arrow stands at the right end of the label cell.
    const QRect nextZone(bothCell.right() - 15, bothCell.top(), 16, bothCell.height());
    EXPECT_GE(FirstDarkColumn(image, nextZone, nextZone.left()), 0);
    const QRect plainEnd(cell.right() - 15, cell.top(), 16, cell.height());
    EXPECT_EQ(FirstDarkColumn(image, plainEnd, plainEnd.left()), -1);
}

TEST_F(PropertyListLayout, SelectedLabelIsHighlightedOnlyWhileTheListHasTheFocus) {
    list->AddItem(*HeaderRow(QStringLiteral("Modifier")));
    const int row = AddLength(QStringLiteral("Length"));
    list->SelectItem(row);
    const QRect cell = list->GetLabelDrawRect(row);
    // Two pixels from the right edge, clear of the label text at the left, so the sample shows the
    // fill.
    const QPoint inCell(cell.right() - 2, cell.center().y());
    const QPalette& colours = list->palette();

    EXPECT_EQ(QColor(list->grab().toImage().pixel(inCell)), colours.color(QPalette::Highlight));
    other->setFocus();
    proptest::PropertyListFixture::Settle();
    const QImage image = list->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(inCell)), colours.color(QPalette::Window));
    // A header row is filled with the grid colour across, value cell too.
    EXPECT_EQ(QColor(image.pixel(list->GetValueRect(0).center())), colours.color(QPalette::Window));
    EXPECT_EQ(QColor(image.pixel(list->GetValueRect(row).center())), colours.color(QPalette::Base));
}

TEST_F(PropertyListLayout, HitTestTellsTheArrowsLabelAndValueApart) {
    list->SetShowAlternatives(true);
    AddLength(QStringLiteral("Length"));
    const QRect row = list->GetRowRect(0);
    const int middle = row.center().y();
    // The next arrow's place depends on the list width: 320 would give (320 - 16) / 2 = 152, so
    // the point tested would be x = 155.
    const int arrowMiddle = (list->GetListRect().width() - 16) / 2;
    const struct {
        QPoint point;
        int part;
    } cases[] = {
        {{20, middle}, CPropertyListCtrl::kPartPrevious},
        {{arrowMiddle + 3, middle}, CPropertyListCtrl::kPartNext},
        {{40, middle}, CPropertyListCtrl::kPartLabel},
        {{5, middle}, CPropertyListCtrl::kPartValue},
        {list->GetValueRect(0).center(), CPropertyListCtrl::kPartValue},
    };
    for (const auto& c : cases) {
        int part = -1;
        EXPECT_EQ(list->HitTest(c.point, &part), 0);
        EXPECT_EQ(part, c.part) << c.point.x();
    }
    int part = -1;
    EXPECT_EQ(list->HitTest(QPoint(40, row.bottom() + 5), &part), -1);
    // The description pane hides rows; they are not hit through it.
    EXPECT_EQ(list->HitTest(list->GetDescriptionRect().center(), &part), -1);
}

TEST_F(PropertyListLayout, BadRowIndexesChangeNothing) {
    AddLength(QStringLiteral("Length"));
    PropertyListItem row;
    // With one row, 1 is the first index past the end. Calls that change the list report a refusal
    // by false or -1, while the two getters throw.
    EXPECT_FALSE(list->SetItem(1, row));
    EXPECT_FALSE(list->DeleteItem(-1));
    EXPECT_FALSE(list->SelectItem(1));
    EXPECT_FALSE(list->ChangeAlternative(3, 0));
    EXPECT_EQ(list->InsertItem(2, row), -1);
    EXPECT_THROW(list->GetItem(1), std::out_of_range);
    EXPECT_THROW(list->GetLabelTextArea(-1), std::out_of_range);
    // Inserting at the count itself is allowed and appends, so this has to follow the checks that
    // rely on index 1 being out of range.
    EXPECT_EQ(list->InsertItem(1, row), 1);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
}

}  // namespace
