// Embedding a file as the user does: any file chosen at the start, two
// corners, the object fitted into their rectangle with the proportions of
// its picture; opening it hands a private copy to the desktop, and what is
// saved to that copy comes back as one undo step; its setting dialog
// changes the size of several objects together.

#include "commands/framework/EmbeddedObjectOpener.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/OleObjectSetting.h"
#include "platform/MessageBox.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace managertest {
namespace {

const QString kInsertObject = QStringLiteral("Talwick.Shape.InsertOleObject");
const QString kObjectSetting = QStringLiteral("Talwick.Edit.ChangeOleObjectSetting");

// Answers the file dialog with a path (cancels without one) and the object
// setting dialog with the values set here.
class ObjectDialogFrame : public Frame {
public:
    int RunOpenFileDialog(std::uint32_t filterBits, const QString&, QString& path) override {
        shownFilter = filterBits;
        if (answer.isEmpty()) {
            return platform::kIdCancel;
        }
        path = answer;
        return platform::kIdOk;
    }
    int RunOleObjectSettingDialog(OleObjectSetting& setting, const Draw2dDocument*,
                                  RecordId layerId) override {
        shownSetting = setting;
        shownLayer = layerId;
        if (settingAnswer == platform::kIdOk) {
            setting.SetWidth(typedWidth);
            setting.SetScaleX(typedScaleX);
            setting.SetScaleY(typedScaleY);
        }
        return settingAnswer;
    }
    QString answer;
    std::uint32_t shownFilter = 0;
    int settingAnswer = platform::kIdOk;
    double typedWidth = kUnsetSettingDouble;
    float typedScaleX = kUnsetSettingFloat;
    float typedScaleY = kUnsetSettingFloat;
    OleObjectSetting shownSetting;
    RecordId shownLayer = 0;
};

class OleObjectCommand : public PaperCommandTest {
protected:
    OleObjectCommand() { manager.SetNotifyTarget(&dialogFrame); }
    ~OleObjectCommand() override {
        QK2Command::EmbeddedObjectOpener::Instance().ForgetDocument(&document);
        QK2Command::EmbeddedObjectOpener::Instance().SetUrlOpener(nullptr);
        manager.SetNotifyTarget(nullptr);
    }

    QString Write(const char* name, const QByteArray& bytes) const {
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
    // A w x h picture of one colour, 96 dpi, as PNG bytes.
    static QByteArray Png(int w, int h, QColor color) {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(color);
        picture.setDotsPerMeterX(3780);
        picture.setDotsPerMeterY(3780);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }
    // A landscape A5 page, red but for a white margin.
    QString WritePdf(const char* name) const {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A5));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        const QRect page = painter.viewport();
        painter.fillRect(page.adjusted(page.width() / 10, page.height() / 10, -page.width() / 10,
                                       -page.height() / 10),
                         Qt::red);
        painter.end();
        return path;
    }
    std::vector<const OleObject2dFeature*> Objects() const {
        return All<OleObject2dFeature>(paper);
    }
    // Places the file in the rectangle of the two corners.
    const OleObject2dFeature* Place(const QString& path, const char* first, const char* second) {
        dialogFrame.answer = path;
        EXPECT_TRUE(manager.StartCommand(kInsertObject));
        EXPECT_EQ(Type(first), 1);
        EXPECT_EQ(Type(second), 1);
        const auto objects = Objects();
        return objects.empty() ? nullptr : objects.back();
    }

    QTemporaryDir folder;
    ObjectDialogFrame dialogFrame;
};

// Pictures are their own picture, a PDF its first page, another file the
// icon of its type: each fitted by its own proportions at the rectangle's
// lower left corner, whichever corner came first, keeping the file's bytes
// and type, in one undo step; the command ends after it.
TEST_F(OleObjectCommand, PlacesEachKindOfFileFittedByItsPicture) {
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
        "<rect width='200' height='100' fill='#0000ff'/></svg>";
    struct Case {
        const char* name;
        QString path;
        const char* mime;
        double aspect;  // width / height of the picture
        QRgb centre;    // the picture's middle pixel; 0: not checked
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"photo.png", Write("photo.png", Png(40, 20, Qt::green)), "image/png", 2.0, qRgb(0, 255, 0),
         "10, 10", "90, 30"},
        {"logo.svg", Write("logo.svg", svg), "image/svg+xml", 2.0, qRgb(0, 0, 255), "90, 30",
         "10, 10"},
        {"plan.pdf", WritePdf("plan.pdf"), "application/pdf", 210.0 / 148.0, qRgb(255, 0, 0),
         "10, 30", "90, 10"},
        {"notes.txt", Write("notes.txt", "minutes of the site meeting\n"), "text/plain",
         192.0 / 112.0, 0, "90, 10", "10, 30"},
    };
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OleObject2dFeature* object = Place(c.path, c.first, c.second);
        ASSERT_EQ(Objects().size(), ++count);
        EXPECT_EQ(dialogFrame.shownFilter, 0x1u) << "any file";
        EXPECT_EQ(object->GetContentData(), Read(c.path));
        EXPECT_EQ(object->GetFileName(), QString::fromLatin1(c.name));
        EXPECT_EQ(object->GetMimeType(), QString::fromLatin1(c.mime));
        EXPECT_NEAR(object->GetNaturalWidth() / object->GetNaturalHeight(), c.aspect, 0.01);
        // The height (20) limits the 80 x 20 rectangle for each of them.
        EXPECT_NEAR(object->GetHeight(), 20.0, 1e-9);
        EXPECT_NEAR(object->GetWidth() / object->GetHeight(), c.aspect, 0.01);
        EXPECT_TRUE(object->GetPoint().IsEqual(TqGePnt2d(10, 10), 1e-9));
        EXPECT_EQ(object->GetLayerID(), layer);
        EXPECT_EQ(object->GetReservedValue(), 0);
        EXPECT_EQ(object->GetItemFlag(), 1);
        EXPECT_EQ(object->GetItemNumber(), 8);
        const QImage& picture = object->GetPictureFeature().GetImage();
        ASSERT_FALSE(picture.isNull());
        if (c.centre != 0) {
            EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2) & 0xFFFFFF,
                      c.centre & 0xFFFFFF);
        }
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "one object per start";
    }
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Objects().size(), count - 1);
}

// A cancelled dialog starts nothing quietly, a drawing of the program's own
// with a message; a flat rectangle is refused and the command waits for a
// better corner.
TEST_F(OleObjectCommand, RefusesWhatMakesNoObject) {
    for (const char* name : {"", "site.vmcd"}) {
        SCOPED_TRACE(name);
        dialogFrame.answer = *name == '\0' ? QString() : Write(name, "x");
        platform::MessageBoxRecorder boxes;
        EXPECT_FALSE(manager.StartCommand(kInsertObject));
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
        EXPECT_EQ(boxes.boxes.size(), *name == '\0' ? 0 : 1);
    }
    dialogFrame.answer = Write("photo.png", Png(40, 20, Qt::green));
    ASSERT_TRUE(manager.StartCommand(kInsertObject));
    ASSERT_EQ(Type("10, 10"), 1);
    Type("60, 10");
    EXPECT_TRUE(Objects().empty());
    ASSERT_NE(manager.GetActiveCommand(), nullptr);
    ASSERT_EQ(Type("60, 20"), 1);
    EXPECT_EQ(Objects().size(), 1u);
    EXPECT_FALSE(document.CanRedo());
}

// Processes events until done() holds or five seconds pass.
template <typename Done>
bool WaitFor(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return done();
}

// Opening writes the object's bytes to a copy only the user can read, in a
// folder only the user can enter, and hands it to the desktop; what is
// saved to the copy comes back with a new picture in one undo step, the
// object staying where and as large as it was. Without a handler for the
// type the user hears so.
TEST_F(OleObjectCommand, OpensAPrivateCopyAndTakesSavedChangesBack) {
    std::vector<QUrl> opened;
    bool handlerFound = true;
    QK2Command::EmbeddedObjectOpener::Instance().SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return handlerFound;
    });
    const OleObject2dFeature* placed =
        Place(Write("photo.png", Png(40, 20, Qt::green)), "10, 10", "90, 30");
    ASSERT_NE(placed, nullptr);
    const RecordId id = placed->GetRecordID();
    document.ClearUndoRedoHistory();

    ASSERT_EQ(manager.OpenEmbeddedObject(id), 1);
    ASSERT_EQ(opened.size(), 1u);
    const QString copy = opened[0].toLocalFile();
    EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("photo.png"));
    EXPECT_EQ(Read(copy), placed->GetContentData());
    // Neither the copy nor its folders open to anyone else.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QString objectFolder = QFileInfo(copy).path();
    const QString sessionFolder = QFileInfo(objectFolder).path();
    EXPECT_EQ(QFileInfo(copy).permissions() & others, 0);
    EXPECT_EQ(QFileInfo(objectFolder).permissions() & others, 0);
    EXPECT_EQ(QFileInfo(sessionFolder).permissions() & others, 0);
    EXPECT_TRUE(QFileInfo(copy).permissions().testFlag(QFile::WriteOwner));

    // An editor saves a red picture of other proportions over the copy.
    const QByteArray edited = Png(30, 30, Qt::red);
    {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(edited);
    }
    auto current = [&] { return static_cast<const OleObject2dFeature*>(document.GetFeature(id)); };
    ASSERT_TRUE(WaitFor([&] { return current()->GetContentData() == edited; }))
        << "the watched copy came back";
    EXPECT_EQ(qRed(current()->GetPictureFeature().GetImage().pixel(15, 15)), 255);
    EXPECT_NEAR(current()->GetWidth(), 40.0, 1e-9);
    EXPECT_TRUE(current()->GetPoint().IsEqual(TqGePnt2d(10, 10), 1e-9));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(current()->GetContentData(), Read(folder.filePath(QStringLiteral("photo.png"))));
    EXPECT_FALSE(document.CanUndo()) << "one step";

    // Opened again, the same copy; no handler: a message that says so.
    handlerFound = false;
    platform::MessageBoxRecorder boxes;
    EXPECT_EQ(manager.OpenEmbeddedObject(id), 0);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], opened[0]);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("image/png")));
}

// Two objects of unlike size picked: the dialog shows the width unset and
// gets no layer; a scale of the natural size reaches both in one undo step.
// One object picked gets the current layer; Cancel leaves no undo step.
TEST_F(OleObjectCommand, TheSettingCommandScalesThePickedObjectsTogether) {
    const RecordId wide =
        Place(Write("wide.png", Png(40, 20, Qt::green)), "10, 10", "90, 30")->GetRecordID();
    const RecordId square =
        Place(Write("square.png", Png(20, 20, Qt::blue)), "10, 50", "40, 80")->GetRecordID();
    document.ClearUndoRedoHistory();
    auto objectOf = [&](RecordId id) {
        return static_cast<const OleObject2dFeature*>(document.GetFeature(id));
    };
    auto select = [&](std::vector<FeatureLayout> picked) {
        ASSERT_EQ(manager.ApplyPickToSelection(&document, picked, 0, TqArrayOfGePnt2d(), 0), 1);
    };

    select({{wide, kNoRecord}});
    dialogFrame.settingAnswer = platform::kIdCancel;
    ASSERT_TRUE(manager.StartCommand(kObjectSetting));
    EXPECT_EQ(dialogFrame.shownLayer, document.GetCurrentLayerID());
    EXPECT_NEAR(dialogFrame.shownSetting.GetWidth(), 40.0, 1e-9);
    EXPECT_FALSE(document.CanUndo());

    select({{wide, kNoRecord}, {square, kNoRecord}});
    dialogFrame.settingAnswer = platform::kIdOk;
    dialogFrame.typedScaleX = 100.0f;
    dialogFrame.typedScaleY = 100.0f;
    ASSERT_TRUE(manager.StartCommand(kObjectSetting));
    EXPECT_EQ(dialogFrame.shownLayer, kNoRecord);
    EXPECT_EQ(dialogFrame.shownSetting.GetWidth(), kUnsetSettingDouble);
    // 40 and 20 pixels at their 3780 dots per metre.
    EXPECT_NEAR(objectOf(wide)->GetWidth(), 40 / 3.78, 1e-9);
    EXPECT_NEAR(objectOf(square)->GetWidth(), 20 / 3.78, 1e-9);
    EXPECT_NEAR(objectOf(square)->GetHeight(), 20 / 3.78, 1e-9);
    ASSERT_TRUE(document.Undo());
    EXPECT_NEAR(objectOf(wide)->GetWidth(), 40.0, 1e-9);
    EXPECT_NEAR(objectOf(square)->GetWidth(), 30.0, 1e-9);
    EXPECT_FALSE(document.CanUndo()) << "one step for both";
}

}  // namespace
}  // namespace managertest
