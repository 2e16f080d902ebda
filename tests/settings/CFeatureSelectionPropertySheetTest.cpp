// The selection filter sheet: its caption and page, the answer of its modal
// run, and the filter it writes.

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionLayerFilter.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CFeatureSelectionPropertySheet.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class FeatureSelectionSheet : public EnglishLanguageSuite {};

// Runs the sheet and presses one of its buttons once it shows.
int RunAndPress(CFeatureSelectionPropertySheet& sheet, QDialogButtonBox::StandardButton button) {
    QTimer::singleShot(0, &sheet, [&sheet, button] {
        auto* buttons = sheet.findChild<QDialogButtonBox*>(QStringLiteral("Buttons"));
        ASSERT_NE(buttons, nullptr);
        ASSERT_TRUE(sheet.isVisible());
        buttons->button(button)->click();
    });
    return sheet.DoModal();
}

TEST_F(FeatureSelectionSheet, ShowsItsCaptionAndSaysThePagesAreNotThereYet) {
    CFeatureSelectionPropertySheet sheet(LoadResString(10684), nullptr, 3);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Selection Filter"));
    ASSERT_EQ(sheet.GetPages()->count(), 1);
    EXPECT_EQ(sheet.GetPages()->tabText(0), LoadResString(49190));
    const auto* text = sheet.findChild<QLabel*>(QStringLiteral("PendingText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), LoadResString(49191));
    EXPECT_TRUE(text->text().contains(QStringLiteral("not available yet")));
}

TEST_F(FeatureSelectionSheet, OkWritesTheChoicesAndCancelSaysSo) {
    Draw2dDocument document;
    CFeatureSelectionPropertySheet sheet(LoadResString(10684), nullptr, 0);
    sheet.SetDocument(&document);
    EXPECT_EQ(sheet.GetDocument(), &document);

    // Without a loaded filter the choices admit everything and are off.
    EXPECT_EQ(RunAndPress(sheet, QDialogButtonBox::Cancel), platform::kIdCancel);
    EXPECT_EQ(RunAndPress(sheet, QDialogButtonBox::Ok), platform::kIdOk);
    SelectionFilter written;
    SelectionLayerFilter layers;
    layers.AddLayerFilter(7);
    written.SetLayerFilter(layers);
    written.SetSelectionFilterMode(1);
    EXPECT_EQ(sheet.GetSelectionFilter(&written), 1);
    EXPECT_EQ(written, SelectionFilter()) << "every earlier choice of the target is replaced";

    // A loaded filter comes back as it was, its mode included.
    SelectionFilter loaded;
    loaded.SetLayerFilter(layers);
    loaded.SetSelectionFilterMode(1);
    EXPECT_EQ(sheet.SetSelectionFilter(loaded), 1);
    SelectionFilter again;
    EXPECT_EQ(sheet.GetSelectionFilter(&again), 1);
    EXPECT_EQ(again, loaded);
    EXPECT_EQ(sheet.GetSelectionFilter(nullptr), 0);
}

}  // namespace
