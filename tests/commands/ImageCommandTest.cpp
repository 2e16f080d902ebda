// Placing a picture file as the user does: the file chosen in the file
// dialog at the start, two corners clicked or typed, the picture fitted into
// their rectangle with its proportions kept, one undo step; files that are
// no picture, or whose picture is damaged, refused before anything is asked.

#include "commands/shape/Image2dCommand.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "platform/MessageBox.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace managertest {
namespace {

const QString kImage = QStringLiteral("Talwick.Shape.AddImage");

// Answers the file dialog with a path, or cancels it when the path is empty.
class FileDialogFrame : public Frame {
public:
    int RunOpenFileDialog(std::uint32_t filterBits, const QString& title, QString& path) override {
        ++runs;
        shownFilter = filterBits;
        shownTitle = title;
        if (answer.isEmpty()) {
            return platform::kIdCancel;
        }
        path = answer;
        return platform::kIdOk;
    }
    // The colour dialog: records what it was shown, answers colourAnswer
    // after taking the values set here (unset ones left as shown).
    int RunImageColorSettingDialog(ImageSetting& setting, const QImage& picture) override {
        shownSetting = setting;
        shownPicture = picture;
        if (colourAnswer == platform::kIdOk) {
            setting.SetContrast(typedContrast);
            setting.SetBrightness(typedBrightness);
        }
        return colourAnswer;
    }
    QString answer;
    int runs = 0;
    std::uint32_t shownFilter = 0;
    QString shownTitle;
    int colourAnswer = platform::kIdOk;
    float typedContrast = kUnsetSettingFloat;
    float typedBrightness = kUnsetSettingFloat;
    ImageSetting shownSetting;
    QImage shownPicture;
};

class ImageCommand : public PaperCommandTest {
protected:
    ImageCommand() { manager.SetNotifyTarget(&dialogFrame); }
    ~ImageCommand() override { manager.SetNotifyTarget(nullptr); }

    // A 40 x 20 picture, left half red, right half blue, saved as format.
    QString WritePicture(const char* name, const char* format) const {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int y = 0; y < 20; ++y) {
            for (int x = 20; x < 40; ++x) {
                picture.setPixel(x, y, qRgb(0, 0, 255));
            }
        }
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(picture.save(path, format));
        return path;
    }
    QString WriteBytes(const char* name, const QByteArray& bytes) const {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::vector<const Image2dFeature*> Images() const { return All<Image2dFeature>(paper); }

    QTemporaryDir folder;
    FileDialogFrame dialogFrame;
};

// Each format the dialog offers, the corners in every order: the 2:1
// picture fills the height of a rectangle twice as wide as it needs, at its
// lower left corner, keeps the file's bytes and the current layer, and the
// command ends after it; undo takes it away in one step.
TEST_F(ImageCommand, PlacesEachFormatFittedIntoTheRectangle) {
    struct Case {
        const char* name;
        const char* format;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"a.png", "PNG", "10, 10", "90, 30"},
        {"b.jpg", "JPEG", "90, 30", "10, 10"},
        {"c.bmp", "BMP", "10, 30", "90, 10"},
        {"d.tif", "TIFF", "90, 10", "10, 30"},
    };
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogFrame.answer = WritePicture(c.name, c.format);
        ASSERT_TRUE(manager.StartCommand(kImage));
        ASSERT_NE(dynamic_cast<Image2dCommand*>(manager.GetActiveCommand()), nullptr);
        EXPECT_EQ(dialogFrame.shownFilter, 0x100000u);
        EXPECT_EQ(dialogFrame.shownTitle, QStringLiteral("Insert Image"));
        ASSERT_EQ(Type(c.first), 1);
        ASSERT_EQ(Images().size(), count) << "nothing before the second corner";
        ASSERT_EQ(Type(c.second), 1);
        const auto images = Images();
        ASSERT_EQ(images.size(), ++count);
        const Image2dFeature& image = *images.back();
        EXPECT_NEAR(image.GetWidth(), 40.0, 1e-9);
        EXPECT_NEAR(image.GetHeight(), 20.0, 1e-9);
        const auto corners = image.GetCorners();
        EXPECT_NEAR(corners[0].Distance(TqGePnt2d(10, 10)), 0.0, 1e-9);
        EXPECT_NEAR(corners[2].Distance(TqGePnt2d(50, 30)), 0.0, 1e-9);
        EXPECT_EQ(image.GetImageData(), Read(dialogFrame.answer));
        EXPECT_EQ(image.GetLayerID(), layer);
        // The left half red, upright.
        EXPECT_GT(qRed(image.GetImage().pixel(2, 10)), 200);
        EXPECT_GT(qBlue(image.GetImage().pixel(38, 10)), 200);
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "one picture per start";
    }
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Images().size(), count - 1);
}

// A flat rectangle is refused with its reason; the command waits for a
// better corner and then places the picture.
TEST_F(ImageCommand, AFlatRectangleIsRefused) {
    dialogFrame.answer = WritePicture("a.png", "PNG");
    ASSERT_TRUE(manager.StartCommand(kImage));
    ASSERT_EQ(Type("10, 10"), 1);
    dialogFrame.information.clear();
    Type("60, 10");
    EXPECT_TRUE(Images().empty());
    ASSERT_FALSE(dialogFrame.information.empty());
    EXPECT_TRUE(dialogFrame.information.back().contains(QStringLiteral("no area")));
    ASSERT_NE(manager.GetActiveCommand(), nullptr);
    ASSERT_EQ(Type("60, 20"), 1);
    ASSERT_EQ(Images().size(), 1u);
    EXPECT_NEAR(Images()[0]->GetHeight(), 10.0, 1e-9);
}

// What the user chose decides whether the command starts: a cancelled
// dialog quietly, a file that is no picture (whatever its name) and a
// picture whose body is cut short with a message that says which; none
// adds anything or leaves a command running.
TEST_F(ImageCommand, RefusedFilesStartNothing) {
    const QByteArray png = Read(WritePicture("whole.png", "PNG"));
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: the dialog is cancelled
        const char* message;
    };
    const Case cases[] = {
        {"cancelled", QByteArray(), nullptr},
        {"notes.png", QByteArray("just some text, not a picture\n"), "not an image"},
        {"cut.png", png.left(png.size() / 2), "\"cut.png\" could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogFrame.answer = c.bytes.isEmpty() ? QString() : WriteBytes(c.name, c.bytes);
        platform::MessageBoxRecorder boxes;
        EXPECT_FALSE(manager.StartCommand(kImage));
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
        EXPECT_TRUE(Images().empty());
        if (c.message == nullptr) {
            EXPECT_TRUE(boxes.boxes.isEmpty());
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1);
            EXPECT_TRUE(boxes.Texts()[0].contains(QString::fromUtf8(c.message)))
                << boxes.Texts()[0].toStdString();
        }
    }
    EXPECT_FALSE(document.CanUndo());
}

// Two images of unlike contrast and like brightness picked before the
// command: the dialog opens with the contrast mixed and the shared
// brightness over the first picture; a new brightness reaches both in one
// undo step while each keeps its contrast. Cancelled, nothing changes and
// no undo step is made.
TEST_F(ImageCommand, TheSettingCommandChangesThePickedImagesTogether) {
    const QString kSetting = QStringLiteral("Talwick.Edit.ChangeImageSetting");
    auto place = [&](double x, float contrast) {
        auto image = FeatureCreator::CreateImageFeature(QImage(QSize(40, 20), QImage::Format_RGB32),
                                                        TqGePnt2d(x, 10), 0, 20, 10, 0);
        image->SetContrast(contrast);
        image->SetBrightness(0.4f);
        image->SetLayerID(layer);
        return AddToPaper(*image);
    };
    const RecordId first = place(10, 0.3f);
    const RecordId second = place(50, 0.7f);
    document.ClearUndoRedoHistory();
    auto imageOf = [&](RecordId id) {
        return static_cast<const Image2dFeature*>(document.GetFeature(id));
    };
    auto select = [&] {
        ASSERT_EQ(manager.ApplyPickToSelection(&document, {{first, kNoRecord}, {second, kNoRecord}},
                                               0, TqArrayOfGePnt2d(), 0),
                  1);
    };

    select();
    dialogFrame.colourAnswer = platform::kIdCancel;
    ASSERT_TRUE(manager.StartCommand(kSetting));
    EXPECT_EQ(dialogFrame.shownSetting.GetContrast(), kUnsetSettingFloat);
    EXPECT_FLOAT_EQ(dialogFrame.shownSetting.GetBrightness(), 0.4f);
    EXPECT_EQ(dialogFrame.shownPicture.size(), QSize(40, 20));
    EXPECT_FALSE(document.CanUndo());
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);

    select();
    dialogFrame.colourAnswer = platform::kIdOk;
    dialogFrame.typedBrightness = 0.8f;
    ASSERT_TRUE(manager.StartCommand(kSetting));
    EXPECT_FLOAT_EQ(imageOf(first)->GetBrightness(), 0.8f);
    EXPECT_FLOAT_EQ(imageOf(second)->GetBrightness(), 0.8f);
    EXPECT_FLOAT_EQ(imageOf(first)->GetContrast(), 0.3f);
    EXPECT_FLOAT_EQ(imageOf(second)->GetContrast(), 0.7f);
    ASSERT_TRUE(document.Undo());
    EXPECT_FLOAT_EQ(imageOf(first)->GetBrightness(), 0.4f);
    EXPECT_FLOAT_EQ(imageOf(second)->GetBrightness(), 0.4f);
    EXPECT_FALSE(document.CanUndo()) << "one step for both";
}

}  // namespace
}  // namespace managertest
