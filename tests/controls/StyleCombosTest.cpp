// The picture combos as a dialog shows them: the arrow and tolerance symbol
// combos paint their items (list rows and the selection field) with the
// item painters, the font combo remembers a family that is not installed,
// and the line cap and join combos hold their styles.

#include "controls/CLineCapComboBox.h"
#include "controls/CLineJoinComboBox.h"
#include "controls/CQK2FontComboBox.h"
#include "controls/CSelectArrowComboBox.h"
#include "controls/CSelectToleranceComboBox.h"
#include "controls/QK2ItemPainters.h"
#include "platform/LoadResString.h"
#include "tests/support/EnglishLanguageSuite.h"
#include "tests/support/PixelTools.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

using StyleCombos = EnglishLanguageSuite;

// Asks the combo's own style where its selection field lies, so the crop fits whichever style is
// running. The option is filled by hand because QComboBox::initStyleOption is protected; frame has
// to match the combo, since a style may place the field differently with and without one.
QRect FieldRect(const QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                         &combo);
}

// Renders the combo without showing it and cuts out the selection field. The size is fixed before
// grabbing, so fields taken from different combos and items can be compared. The rectangle is in
// widget coordinates but is used on image pixels, which agree at a device pixel ratio of 1.
QImage Field(QComboBox& combo) {
    combo.resize(240, 26);
    return combo.grab().toImage().copy(FieldRect(combo));
}

// Tells dark drawing from a light background: black has a gray value of 0 and counts, white has
// 255 and does not. The magenta of Painted comes to 127 and would count as ink, so this test suits
// grabbed fields, not Painted images.
bool IsInk(QRgb pixel) {
    return qGray(pixel) < 200;
}

// What the painter draws for kind in a rectangle of that size.
template <class Paint>
QImage Painted(QSize size, Paint paint) {
    QImage image(size, QImage::Format_RGB32);
    // A pixel the painter leaves alone stays magenta and breaks the comparison, so equality also
    // shows that the painter covers its whole rectangle.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    paint(painter, QRect(QPoint(0, 0), size));
    return image;
}

TEST_F(StyleCombos, SymbolCombosPaintTheirKindsWithTheItemPainters) {
    CSelectToleranceComboBox tolerance;
    // Fifteen ids give items 0 to 14, and the row number is the kind that the painter receives.
    for (unsigned id = 11521; id <= 11535; ++id) {
        tolerance.addItem(LoadResString(id), QChar(u'a'));
    }
    tolerance.setCurrentIndex(10);
    const QImage field = Field(tolerance);
    const QFont font = tolerance.font();
    const QPalette palette = tolerance.palette();
    // QImage equality also compares the pixel format, so the painted image is converted to that of
    // the grabbed one first.
    EXPECT_EQ(field, Painted(field.size(), [&](QPainter& painter, const QRect& rect) {
                         DrawToleranceItem(painter, &font, rect, 10, false, false, true, &palette);
                     }).convertToFormat(field.format()));
    // Kind 0 has no glyph: nothing left of its name.
    tolerance.setCurrentIndex(0);
    const QImage none = Field(tolerance);
    // The strip where a glyph would stand scales with the field: a height of 20 gives 16 + 6 = 22
    // pixels from the left.
    const int glyphRight = static_cast<int>(0.8 * none.height()) + 6;
    EXPECT_FALSE(
        testsupport::InkBox(none, IsInk, QRect(0, 0, glyphRight, none.height())).isValid());
    // Without this check a completely blank field would pass the one before it.
    EXPECT_TRUE(testsupport::InkBox(none, IsInk).isValid()) << "the name";

    // A list row is the same painter at the row's rectangle, highlighted
    // when selected.
    QImage row(200, 20, QImage::Format_RGB32);
    {
        // The block ends the painter before row is read for the comparison.
        QPainter painter(&row);
        QStyleOptionViewItem option;
        option.rect = row.rect();
        option.state = QStyle::State_Selected;
        tolerance.itemDelegate()->paint(&painter, option, tolerance.model()->index(3, 0));
    }
    EXPECT_EQ(row, Painted(row.size(), [&](QPainter& painter, const QRect& rect) {
                  DrawToleranceItem(painter, &font, rect, 3, true, false, true, &palette);
              }));

    // Arrows: item 0 is the label alone, an index past kind 13 the number.
    CSelectArrowComboBox arrows;
    // Kinds run to 13, so the fifteenth item, 14, is the first index past them.
    for (int kind = 0; kind <= 14; ++kind) {
        arrows.addItem(QString::number(kind));
    }
    arrows.setCurrentIndex(0);
    const QImage label = Field(arrows);
    // The expected label is resource 10397, not the item's own text "0". Two pixels are allowed on
    // either side of it.
    const int labelWidth = QFontMetrics(arrows.font()).horizontalAdvance(LoadResString(10397));
    EXPECT_LE(testsupport::InkBox(label, IsInk).right(), 2 + labelWidth + 2);
    arrows.setCurrentIndex(14);
    const QImage number = Field(arrows);
    EXPECT_LE(testsupport::InkBox(number, IsInk).right(),
              2 + QFontMetrics(arrows.font()).horizontalAdvance(QStringLiteral("14:")) + 2);
    arrows.setCurrentIndex(6);
    // Any field of this combo has the same width, because Field resizes it to the same size each
    // time.
    EXPECT_GT(testsupport::InkBox(Field(arrows), IsInk).right(), number.width() - 20)
        << "a head near the right edge";
    // An empty selection field is left to the frame.
    arrows.setCurrentIndex(-1);
    const QImage empty = Field(arrows);
    EXPECT_FALSE(testsupport::InkBox(empty, IsInk, empty.rect().adjusted(2, 2, -2, -2)).isValid());
}

TEST_F(StyleCombos, TheFontComboRemembersANameThatIsNotInstalled) {
    CQK2FontComboBox fonts;
    ASSERT_GT(fonts.FillFontList(), 0);
    // QComboBox selects the first item added to an empty list, so filling has to clear the choice
    // again.
    EXPECT_EQ(fonts.currentIndex(), -1);
    EXPECT_FALSE(
        testsupport::InkBox(Field(fonts), IsInk, Field(fonts).rect().adjusted(2, 2, -2, -2))
            .isValid())
        << "nothing chosen, nothing remembered: an empty field";

    const QString family = fonts.itemText(0);
    EXPECT_EQ(fonts.SelectFontName(family), 0);
    EXPECT_EQ(fonts.SelectFontName(family), 0) << "already chosen";
    QString name;
    EXPECT_EQ(fonts.GetSelectedFontName(name), 0);
    EXPECT_EQ(name, family);
    EXPECT_EQ(fonts.SelectFontName(family.toUpper() + QStringLiteral("X")), -1);
    EXPECT_EQ(fonts.currentIndex(), 0) << "a name not installed leaves the choice";

    const QString missing = QStringLiteral("Nowhere Sans");
    fonts.setCurrentIndex(-1);
    EXPECT_EQ(fonts.SelectFontName(missing), -1);
    // The result -1 means that no list entry is chosen, yet name is still filled, here with the
    // remembered family.
    EXPECT_EQ(fonts.GetSelectedFontName(name), -1);
    EXPECT_EQ(name, missing);
    const QImage shown = Field(fonts);
    EXPECT_TRUE(testsupport::InkBox(shown, IsInk, shown.rect().adjusted(2, 2, -2, -2)).isValid())
        << "\"*\" and the remembered name";
}

TEST_F(StyleCombos, CapAndJoinCombosHoldTheirStyles) {
    CLineCapComboBox caps;
    CLineJoinComboBox joins;
    ASSERT_EQ(caps.count(), 4);
    ASSERT_EQ(joins.count(), 3);
    for (int i = 0; i < 4; ++i) {
        // The string ids follow the style numbers: cap 3 is 10255, and join 2 below is 10262.
        EXPECT_EQ(caps.itemText(i), LoadResString(10252 + static_cast<unsigned>(i)));
        EXPECT_FALSE(caps.itemIcon(i).pixmap(16, 16).isNull()) << i;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(joins.itemText(i), LoadResString(10260 + static_cast<unsigned>(i)));
        EXPECT_FALSE(joins.itemIcon(i).pixmap(16, 16).isNull()) << i;
    }
    EXPECT_EQ(caps.GetLineCap(), -1);
    caps.SetLineCap(3);
    EXPECT_EQ(caps.GetLineCap(), 3);
    caps.SetLineCap(4);
    // A style outside 0 to 3 clears the choice instead of keeping the earlier 3.
    EXPECT_EQ(caps.GetLineCap(), -1);
    joins.SetLineJoin(2);
    EXPECT_EQ(joins.GetLineJoin(), 2);
    joins.SetLineJoin(-2);
    EXPECT_EQ(joins.GetLineJoin(), -1);
}

}  // namespace
