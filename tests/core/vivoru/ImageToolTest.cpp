/*
 * Tests saving, loading, cloning and adjusting pictures with ImageTool. Tests that touch the disk
 * use a fixture whose temporary folder is made anew for each test and removed after it; the others
 * work on small pictures in memory. A recurring rule is that a refused call returns false or a
 * null image and leaves no new file, changed pixels or changed output values behind.
 */
#include "core/vivoru/tools/ImageTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <tuple>
#include <vector>

namespace {

constexpr double kDotsPerMetrePerDpi = 1 / 0.0254;

// A small picture whose every pixel differs, at 200 dpi.
QImage Sample() {
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(40 * x, 90 * y, 200 - 10 * x * y));
        }
    }
    // 200 dpi across but 150 down, so that a mix-up of the axes shows. QImage keeps whole dots per
    // metre: 150 dpi becomes 5906, which reads back as 150.01, hence the tolerance of 0.1 in the
    // test.
    image.setDotsPerMeterX(qRound(200 * kDotsPerMetrePerDpi));
    image.setDotsPerMeterY(qRound(150 * kDotsPerMetrePerDpi));
    return image;
}

QImage Grey(int level, QImage::Format format = QImage::Format_RGB32) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(level, level, level));
    return image.convertToFormat(format);
}

class ImageToolTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir m_dir;
};

TEST_F(ImageToolTest, SavedFileLoadsBackWithItsPixelsAndResolution) {
    const QImage image = Sample();
    // An empty format leaves the choice to the extension, whose case does not matter.
    const std::vector<std::pair<QString, QByteArray>> cases = {
        {QStringLiteral("Toolbar.bmp"), QByteArray()},
        {QStringLiteral("Toolbar.PNG"), QByteArray()},
        // The format argument wins over the extension.
        {QStringLiteral("Toolbar.dat"), QByteArrayLiteral("png")},
    };
    for (const auto& [name, format] : cases) {
        ASSERT_TRUE(ImageTool::SaveImageFile(image, PathOf(name), format)) << name.toStdString();
        const QImage loaded = ImageTool::LoadBitmap(PathOf(name));
        ASSERT_FALSE(loaded.isNull()) << name.toStdString();
        // The loader may give another pixel format, and QImage compares unequal across formats, so
        // the loaded picture is brought to RGB32 first.
        EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32), image) << name.toStdString();
        float dpiX = 0;
        float dpiY = 0;
        ASSERT_TRUE(ImageTool::GetImageResolution(loaded, dpiX, dpiY));
        EXPECT_NEAR(dpiX, 200, 0.1) << name.toStdString();
        EXPECT_NEAR(dpiY, 150, 0.1) << name.toStdString();
    }
    // Saving over an existing file replaces it.
    ASSERT_TRUE(ImageTool::SaveImageFile(Grey(9), PathOf(QStringLiteral("Toolbar.bmp"))));
    EXPECT_EQ(ImageTool::LoadBitmap(PathOf(QStringLiteral("Toolbar.bmp"))).pixel(0, 0),
              qRgb(9, 9, 9));
}

TEST_F(ImageToolTest, SaveRefusesWhatItCannotWriteAndLeavesNoFile) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Folder.png")));
    // In order: no picture, an unknown extension, none at all, a missing folder, a folder in the
    // place of the file, and an empty path.
    EXPECT_FALSE(ImageTool::SaveImageFile(QImage(), PathOf(QStringLiteral("Null.png"))));
    EXPECT_FALSE(ImageTool::SaveImageFile(Sample(), PathOf(QStringLiteral("Picture.xyz"))));
    EXPECT_FALSE(ImageTool::SaveImageFile(Sample(), PathOf(QStringLiteral("Picture"))));
    EXPECT_FALSE(ImageTool::SaveImageFile(Sample(), PathOf(QStringLiteral("Missing/Picture.png"))));
    EXPECT_FALSE(ImageTool::SaveImageFile(Sample(), PathOf(QStringLiteral("Folder.png"))));
    EXPECT_FALSE(ImageTool::SaveImageFile(Sample(), QString()));
    // Lists files but not folders, so Folder.png does not count, while a half-written file would.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

// Replacing a file by renaming another over it needs write permission on the folder alone, and the
// folder here is writable; the tool must therefore respect the mode of the file itself. Root can
// write regardless of the mode, so the check needs an ordinary user.
TEST_F(ImageToolTest, ReadOnlyFileIsNotReplaced) {
    if (testsupport::RerunUnprivileged()) {
        return;
    }
    const QString path = PathOf(QStringLiteral("Locked.png"));
    ASSERT_TRUE(ImageTool::SaveImageFile(Grey(9), path));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    EXPECT_FALSE(ImageTool::SaveImageFile(Sample(), path));
    EXPECT_EQ(ImageTool::LoadBitmap(path).pixel(0, 0), qRgb(9, 9, 9));
}

TEST_F(ImageToolTest, SupportedTypeAndLoadingGoByContent) {
    QByteArray png;
    ASSERT_TRUE(Sample().save(PathOf(QStringLiteral("source.png"))));
    {
        QFile file(PathOf(QStringLiteral("source.png")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        png = file.readAll();
    }
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Folder.png")));
    // The same PNG bytes pass under a wrong extension and under none, while text named .png fails:
    // the content decides.
    const std::vector<std::tuple<const char*, QByteArray, bool>> cases = {
        {"Photo.png", png, true},
        {"Photo.jpg", png, true},
        {"Photo", png, true},
        {"Notes.png", QByteArrayLiteral("just some text, not a picture"), false},
        {"Empty.png", QByteArray(), false},
    };
    for (const auto& [name, content, supported] : cases) {
        const QString path = Write(QString::fromLatin1(name), content);
        EXPECT_EQ(ImageTool::IsSupportedImageType(path), supported) << name;
        EXPECT_EQ(ImageTool::LoadBitmap(path).isNull(), !supported) << name;
    }
    EXPECT_FALSE(ImageTool::IsSupportedImageType(PathOf(QStringLiteral("Missing.png"))));
    EXPECT_FALSE(ImageTool::IsSupportedImageType(PathOf(QStringLiteral("Folder.png"))));
    EXPECT_FALSE(ImageTool::IsSupportedImageType(QString()));
    // A picture whose body is cut off passes the type check but does not load.
    const QString cut = Write(QStringLiteral("Cut.png"), png.left(png.size() / 2));
    EXPECT_TRUE(ImageTool::LoadBitmap(cut).isNull());
    EXPECT_TRUE(ImageTool::LoadBitmap(PathOf(QStringLiteral("Missing.png"))).isNull());
}

TEST(ImageToolValueTest, CloneIsIndependentAndKeepsFormatPaletteAndResolution) {
    QImage indexed = Sample().convertToFormat(QImage::Format_Indexed8);
    indexed.setDotsPerMeterX(5000);
    QImage clone = ImageTool::CloneImage(indexed);
    ASSERT_FALSE(clone.isNull());
    EXPECT_EQ(clone.format(), QImage::Format_Indexed8);
    EXPECT_EQ(clone.colorTable(), indexed.colorTable());
    EXPECT_EQ(clone.dotsPerMeterX(), 5000);
    EXPECT_EQ(clone, indexed);
    // A plain QImage copy shares its pixels until one side is written to; different addresses show
    // a real copy. constBits() is used because bits() would itself split a shared buffer.
    EXPECT_NE(clone.constBits(), indexed.constBits());

    const QImage original = Sample();
    QImage copy = ImageTool::CloneImage(original);
    copy.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(original, Sample());
    EXPECT_TRUE(ImageTool::CloneImage(QImage()).isNull());
}

TEST(ImageToolValueTest, SizeInPixelsAndNothingForANullImage) {
    float width = -1;
    float height = -1;
    ASSERT_TRUE(ImageTool::GetImageSize(Sample(), width, height));
    EXPECT_EQ(width, 5.0f);
    EXPECT_EQ(height, 3.0f);
    float dpiX = -1;
    float dpiY = -1;
    width = height = -1;
    EXPECT_FALSE(ImageTool::GetImageSize(QImage(), width, height));
    EXPECT_FALSE(ImageTool::GetImageResolution(QImage(), dpiX, dpiY));
    // The outputs still hold -1, so a failed call does not touch them.
    EXPECT_EQ(width, -1.0f);
    EXPECT_EQ(dpiX, -1.0f);
}

TEST(ImageToolValueTest, BrightnessAndContrastMoveGreyLevels) {
    // brightness, contrast, grey level in, grey level out
    const std::vector<std::tuple<int, int, int, int>> cases = {
        {50, 50, 77, 77},   {50, 50, 0, 0},      {50, 50, 255, 255},  // neutral
        {100, 50, 77, 255}, {0, 50, 200, 0},     {75, 50, 100, 228},  // brightness
        {50, 0, 30, 128},   {50, 0, 250, 128},                        // flat grey
        {50, 25, 200, 152}, {50, 75, 100, 45},   {50, 75, 200, 255},  // contrast
        {50, 100, 127, 0},  {50, 100, 128, 255},                      // threshold
        {60, 75, 100, 96},                                            // both
    };
    for (const auto& [brightness, contrast, in, out] : cases) {
        QImage image = Grey(in);
        ASSERT_TRUE(ImageTool::AdjustImageColor(image, brightness, contrast))
            << brightness << " " << contrast;
        EXPECT_EQ(image.pixel(1, 1), qRgb(out, out, out))
            << brightness << " " << contrast << " " << in;
    }
}

TEST(ImageToolValueTest, AdjustingKeepsFormatAlphaAndPixelLayout) {
    QImage premultiplied(1, 1, QImage::Format_ARGB32);
    premultiplied.setPixel(0, 0, qRgba(100, 100, 100, 128));
    premultiplied.convertTo(QImage::Format_ARGB32_Premultiplied);
    // Premultiplied, the grey 100 is stored as about 50. The shift of 127.5 must apply to the real
    // 100 to give 228, so the alpha has to be divided out first and multiplied in again; 8-bit
    // rounding can cost a level or two, hence the tolerance.
    ASSERT_TRUE(ImageTool::AdjustImageColor(premultiplied, 75, 50));
    EXPECT_EQ(premultiplied.format(), QImage::Format_ARGB32_Premultiplied);
    const QRgb adjusted = premultiplied.convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
    EXPECT_EQ(qAlpha(adjusted), 128);
    EXPECT_NEAR(qRed(adjusted), 228, 2);

    QImage rgb = Grey(100, QImage::Format_RGB888);
    ASSERT_TRUE(ImageTool::AdjustImageColor(rgb, 50, 75));
    EXPECT_EQ(rgb.format(), QImage::Format_RGB888);
    EXPECT_EQ(rgb.pixel(0, 0), qRgb(45, 45, 45));

    // An indexed picture changes its palette, not its indices.
    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(100, 100, 100), qRgba(200, 0, 30, 10)});
    indexed.setPixel(0, 0, 1);
    indexed.setPixel(1, 0, 0);
    ASSERT_TRUE(ImageTool::AdjustImageColor(indexed, 50, 75));
    EXPECT_EQ(indexed.format(), QImage::Format_Indexed8);
    EXPECT_EQ(indexed.pixelIndex(0, 0), 1);
    // Contrast 75 triples the distance from 127.5: 100 becomes 45, 200 becomes 345 and is cut to
    // 255, and 0 and 30 fall below 0 and are cut to 0. The alpha of 10 stays.
    EXPECT_EQ(indexed.colorTable(), (QList<QRgb>{qRgb(45, 45, 45), qRgba(255, 0, 0, 10)}));
}

TEST(ImageToolValueTest, AdjustingRefusesValuesOutsidePercentAndNullImages) {
    // One step beyond each end of 0..100; the ends themselves are accepted in the grey level test.
    const std::vector<std::pair<int, int>> cases = {{-1, 50}, {101, 50}, {50, -1}, {50, 101}};
    for (const auto& [brightness, contrast] : cases) {
        QImage image = Sample();
        EXPECT_FALSE(ImageTool::AdjustImageColor(image, brightness, contrast))
            << brightness << " " << contrast;
        EXPECT_EQ(image, Sample());
    }
    QImage null;
    EXPECT_FALSE(ImageTool::AdjustImageColor(null, 50, 50));
}

}  // namespace
