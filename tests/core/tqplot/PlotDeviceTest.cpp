/*
 * Checks how a plot device translates between numeric paper codes and Qt page sizes, and how it
 * guards its own settings. The static conversions are tested first, in both directions. The second
 * test then drives one device through accepted and refused values, reads the result back as a page
 * layout, and feeds layouts into a copy. Its steps build on each other, so their order matters.
 */
#include "core/tqplot/PlotDevice.h"

#include <QRectF>
#include <QSizeF>

#include <gtest/gtest.h>

TEST(PlotDeviceTest, PaperCodesMapToPageSizesBothWays) {
    // Each row is used in both directions, so a code must lead to a page size and that size back
    // to the same code.
    const struct {
        std::int16_t code;
        QPageSize::PageSizeId id;
    } cases[] = {{9, QPageSize::A4},     {8, QPageSize::A3},     {66, QPageSize::A2},
                 {11, QPageSize::A5},    {1, QPageSize::Letter}, {12, QPageSize::JisB4},
                 {13, QPageSize::JisB5}, {5, QPageSize::Legal}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlotDevice::PaperSizeToPageSize(c.code).id(), c.id) << c.code;
        EXPECT_EQ(PlotDevice::PageSizeToPaperSize(QPageSize(c.id)), c.code) << c.code;
    }
    // A custom size of a known paper's millimetres, either way round, is it.
    EXPECT_EQ(
        PlotDevice::PageSizeToPaperSize(QPageSize(QSizeF(297, 210), QPageSize::Millimeter,
                                                  QString(), QPageSize::FuzzyOrientationMatch)),
        9);
    // No known paper has these measures, and 0 stands for no code. Going the other way, 0 and
    // unknown codes give an invalid page size, not a default one.
    EXPECT_EQ(PlotDevice::PageSizeToPaperSize(QPageSize(QSizeF(123, 45), QPageSize::Millimeter)),
              0);
    EXPECT_FALSE(PlotDevice::PaperSizeToPageSize(0).isValid());
    EXPECT_FALSE(PlotDevice::PaperSizeToPageSize(2000).isValid());
}

TEST(PlotDeviceTest, SettersRefuseWhatNamesNoPaperAndKeepTheOldValue) {
    PlotDevice device;
    EXPECT_FALSE(device.HasPrinter());
    EXPECT_EQ(device.GetPaperSize(), 9);
    EXPECT_EQ(device.GetPaperOrientation(), PlotDevice::kPortrait);
    EXPECT_EQ(device.CreateDefaultDevice(QString()), 0);
    EXPECT_FALSE(device.HasPrinter());
    EXPECT_EQ(device.CreateDefaultDevice(QStringLiteral("Office")), 1);
    EXPECT_EQ(device.GetPrinterName(), QStringLiteral("Office"));

    EXPECT_EQ(device.SetPaperSize(8), 1);
    // A setter returns 0 when it refuses a value and leaves the old one in place, so the paper is
    // still 8.
    EXPECT_EQ(device.SetPaperSize(999), 0);
    EXPECT_EQ(device.GetPaperSize(), 8);
    EXPECT_EQ(device.SetPaperOrientation(2), 1);
    // Only 1 and 2 are orientations; the values just outside them are tried here.
    EXPECT_EQ(device.SetPaperOrientation(0), 0);
    EXPECT_EQ(device.SetPaperOrientation(3), 0);
    EXPECT_EQ(device.GetPaperOrientation(), PlotDevice::kLandscape);
    EXPECT_EQ(device.SetCopies(0), 0);
    EXPECT_EQ(device.GetCopies(), 1);

    // The page layout: the whole A3 sheet across, no margins.
    const QPageLayout layout = device.GetPageLayout();
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    // The full rectangle follows the orientation, so A3, 297 by 420 upright, comes out as 420 by
    // 297. The half millimetre allows for rounding between units.
    const QRectF sheet = layout.fullRect(QPageLayout::Millimeter);
    EXPECT_NEAR(sheet.width(), 420, 0.5);
    EXPECT_NEAR(sheet.height(), 297, 0.5);
    // The paint rectangle is the sheet less its margins, so the two are equal only when there are
    // none.
    EXPECT_EQ(layout.paintRect(QPageLayout::Millimeter), sheet);

    // A dialog's page comes back; a paper without a code keeps the old one
    // but takes the orientation.
    PlotDevice other = device;
    EXPECT_EQ(other.SetPageLayout(
                  QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF())),
              1);
    EXPECT_EQ(other.GetPaperSize(), 11);
    EXPECT_EQ(other.GetPaperOrientation(), PlotDevice::kPortrait);
    // The 0 reports that the paper was not recognised, but it does not mean that nothing changed:
    // the code stays 11 while the orientation becomes landscape.
    EXPECT_EQ(other.SetPageLayout(QPageLayout(QPageSize(QSizeF(123, 45), QPageSize::Millimeter),
                                              QPageLayout::Landscape, QMarginsF())),
              0);
    EXPECT_EQ(other.GetPaperSize(), 11);
    EXPECT_EQ(other.GetPaperOrientation(), PlotDevice::kLandscape);
}
