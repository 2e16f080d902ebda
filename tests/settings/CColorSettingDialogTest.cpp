// The colour table dialog driven as a user would: cells clicked, values
// typed, the set button pressed, the dialog accepted or cancelled.

#include "controls/CColorCellsCtrl.h"
#include "platform/MessageBox.h"
#include "settings/CColorSettingDialog.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Works the colour table dialog through its real widgets and, apart from it, checks the HLS
// conversion on the table's colours. The constructor fills a table, hands it to the dialog and
// shows the dialog, so each test starts with live widgets. Typed values first change only the new
// colour. The set button writes that colour to the dialog's table, and the tests look at both
// stages.
class ColorSettingDialog : public EnglishLanguageSuite {
protected:
    ColorSettingDialog() {
        table.InitializeColors();
        dialog.SetColorFeatureTable(table);
        dialog.show();
    }
    template <typename Widget>
    Widget* Ctrl(int id) {
        // The widgets carry their numeric id as object name, so the id is searched for as decimal
        // text.
        auto* widget = dialog.findChild<Widget*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    void ClickCell(int id, int number) {
        auto* cells = Ctrl<CColorCellsCtrl>(id);
        for (const ColorCellFeature& cell : cells->GetCells()) {
            if (cell.number == number) {
                // The grid is one widget, so a cell is hit by clicking the centre of the rectangle
                // that the grid reports for its number.
                QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, cell.rect.center());
                return;
            }
        }
        ADD_FAILURE() << "no cell " << number;
    }
    void Type(int id, const QString& text) {
        auto* edit = Ctrl<QLineEdit>(id);
        // Selecting everything makes the first key replace the old text. The keys arrive one by
        // one, so the dialog also sees each unfinished value on the way.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QString Text(int id) { return Ctrl<QLineEdit>(id)->text(); }

    ColorFeatureTable table;
    CColorSettingDialog dialog;
};

TEST_F(ColorSettingDialog, FixedColoursAreOnlyShownUserColoursAreEditable) {
    using D = CColorSettingDialog;
    // It opens on colour 17, with the focus in its grid.
    dialog.activateWindow();
    // The window system activates a window in its own time, so the test waits before it looks at
    // the state the dialog opens in.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.GetColorNumber(), 17);
    EXPECT_EQ(Ctrl<QLabel>(D::kIdNumber)->text(), QStringLiteral("17"));
    const int editable[] = {D::kIdName,   D::kIdSet,         D::kIdRed,       D::kIdGreen,
                            D::kIdBlue,   D::kIdHue,         D::kIdLuminance, D::kIdSaturation,
                            D::kIdPicker, D::kIdLuminanceBar};
    struct Case {
        int cells;
        int number;
        bool enabled;
    };
    // One cell from each grid: colour 5 must leave all the listed controls disabled, colour 200
    // must enable them.
    for (const Case c : {Case{D::kIdFixedCells, 5, false}, Case{D::kIdUserCells, 200, true}}) {
        SCOPED_TRACE(c.number);
        ClickCell(c.cells, c.number);
        EXPECT_EQ(dialog.GetColorNumber(), c.number);
        EXPECT_EQ(Ctrl<QLabel>(D::kIdNumber)->text(), QString::number(c.number));
        EXPECT_EQ(dialog.GetCurrentColor(), table.GetColorRef(c.number));
        const ColorRef color = table.GetColorRef(c.number);
        // Red is the lowest byte of a ColorRef, so the mask alone extracts it.
        EXPECT_EQ(Text(D::kIdRed).toInt(), static_cast<int>(color & 0xFF));
        for (const int id : editable) {
            EXPECT_EQ(Ctrl<QWidget>(id)->isEnabled(), c.enabled) << id;
        }
    }
}

TEST_F(ColorSettingDialog, TypedRgbIsSetIntoTheTableAndOkKeepsIt) {
    ClickCell(CColorSettingDialog::kIdUserCells, 17);
    const ColorRef old = table.GetColorRef(17);
    const QString hue = Text(CColorSettingDialog::kIdHue);
    const QString luminance = Text(CColorSettingDialog::kIdLuminance);
    Type(CColorSettingDialog::kIdRed, QStringLiteral("10"));
    Type(CColorSettingDialog::kIdGreen, QStringLiteral("20"));
    Type(CColorSettingDialog::kIdBlue, QStringLiteral("30"));
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E. With red lowest and blue highest they combine to
    // 0x1E140A.
    EXPECT_EQ(dialog.GetNewColor(), 0x1E140Au);
    // Typed RGB leaves the HLS edits as they were.
    EXPECT_EQ(Text(CColorSettingDialog::kIdHue), hue);
    EXPECT_EQ(Text(CColorSettingDialog::kIdLuminance), luminance);
    EXPECT_EQ(dialog.GetColorFeatureTable().GetColorRef(17), old) << "not stored before Set";

    QTest::mouseClick(Ctrl<QPushButton>(CColorSettingDialog::kIdSet), Qt::LeftButton);
    EXPECT_EQ(dialog.GetColorFeatureTable().GetColorRef(17), 0x1E140Au);
    EXPECT_EQ(dialog.GetCurrentColor(), old) << "the lower swatch keeps the old colour";

    // An out-of-range text keeps the value it had.
    Type(CColorSettingDialog::kIdRed, QStringLiteral("300"));
    // The keys pass through 3 and 30, which are valid, before 300 exceeds a byte. The last value
    // taken is therefore 30, not the 10 from before.
    EXPECT_EQ(dialog.GetNewColor() & 0xFF, 30u);

    // DoModal does not return until the dialog closes, so the click must be queued beforehand. The
    // timer fires once the modal loop runs.
    QTimer::singleShot(0, &dialog, [this] {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    // The red of 30 was typed after the set button was pressed, so OK keeps the colour with red
    // 10.
    EXPECT_EQ(dialog.GetColorFeatureTable().GetColorRef(17), 0x1E140Au);
}

TEST_F(ColorSettingDialog, TypedHlsConvertsThroughTheHalfStepScale) {
    ClickCell(CColorSettingDialog::kIdUserCells, 30);
    // At saturation 0 the hue has no effect and the result is a grey that luminance alone decides.
    Type(CColorSettingDialog::kIdSaturation, QStringLiteral("0"));
    Type(CColorSettingDialog::kIdLuminance, QStringLiteral("255"));
    EXPECT_EQ(dialog.GetNewColor(), 0xFFFFFFu) << "luminance 255 is capped at 1";
    // Typing HLS does refresh the RGB edits, unlike the other direction in the test above.
    EXPECT_EQ(Text(CColorSettingDialog::kIdRed), QStringLiteral("255"));
    Type(CColorSettingDialog::kIdLuminance, QStringLiteral("0"));
    EXPECT_NE(dialog.GetNewColor(), 0u) << "0 converts as half a step, not as black";
}

TEST(ColorHlsConversion, RoundTripsTheTableColours) {
    ColorFeatureTable table;
    table.InitializeColors();
    // Colour numbers run from 1 to 256 inclusive. The comparison is exact, so a rounding error of
    // one step in any channel fails.
    for (int number = 1; number <= 256; ++number) {
        const ColorRef color = table.GetColorRef(number);
        EXPECT_EQ(HlsToColorRef(ColorRefToHls(color)), color) << number;
    }
    // Equal channels leave the hue undefined in the formula, so the conversion must settle on
    // exactly 0 and not divide by the zero spread.
    const ColorHls grey = ColorRefToHls(0x808080);
    EXPECT_EQ(grey.hue, 0.0);
    EXPECT_EQ(grey.saturation, 0.0);
}

}  // namespace
