/*
 * Checks that pictures survive the way between a drawing in memory and a DXF file, in both
 * directions. Reading is tested on a file that ezdxf writes under Python; writing is tested by
 * saving a document, letting ezdxf audit and describe the file as JSON, and in one test reading it
 * back. Places are compared through the centres of chosen pixels, so position, size, turn and
 * mirroring are tested together. The tests work in temporary folders, because written picture
 * files lie beside the drawing and take its name, and they need /usr/bin/python3 with ezdxf
 * installed.
 */
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/converters/dxf/DxfWriter.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"

#include "DxfTestFiles.h"
#include "tests/core/vivoru/ImagePixels.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

using imagepixels::Encoded;
using imagepixels::PixelCentre;

namespace {

// 4 x 2 pixels: red, red, green, green over blue, blue, white, white.
QImage Picture() {
    // The four corners differ in colour, so a picture turned or mirrored by mistake can be told
    // from the right one. Row 0 is the top row in QImage, which makes (0, 0) the red top left
    // pixel and (3, 1) the white bottom right one.
    QImage image(4, 2, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x) {
        image.setPixel(x, 0, x < 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
        image.setPixel(x, 1, x < 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
    }
    return image;
}

std::vector<const Image2dFeature*> Images(const Draw2dDocument& document) {
    std::vector<const Image2dFeature*> images;
    for (const Feature2dBase* feature : dxftest::Features(document)) {
        // The type check is what makes the static_cast below valid. The order of dxftest::Features
        // is kept, and the tests count on it when they pick pictures by index.
        if (feature->GetFeatureType() == kFeatureImage) {
            images.push_back(static_cast<const Image2dFeature*>(feature));
        }
    }
    return images;
}

QByteArray RunPython(const char* script, const QStringList& arguments) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    // A failed start, a run beyond 60 seconds and a non-zero exit code all end here. The failure
    // has to be recorded at this point: the empty bytes parse to an empty JSON object, whose
    // missing error list would pass the callers' check for no errors. The ASSERT macros can't be
    // used in a function that returns a value, hence ADD_FAILURE.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

// In a raw string the doubled backslashes reach Python as written, and Python makes one of each
// pair, so the drawing names a Windows path. Under -c the first argument after the script is
// sys.argv[1]. The first three pictures have 4 x 2 pixels on 40 x 20 units, so 10 units a pixel.
// The third gets a v vector pointing down, which mirrors it, and the last names a file that the
// test does not create.
constexpr char kForeignScript[] = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2010')
msp = doc.modelspace()
site = doc.add_image_def(filename='C:\\plans\\site.png', size_in_pixel=(4, 2))
msp.add_image(site, insert=(10, 20), size_in_units=(40, 20), rotation=0)
msp.add_image(site, insert=(100, 0), size_in_units=(40, 20), rotation=90,
              dxfattribs={'brightness': 70, 'contrast': 30})
flipped = msp.add_image(site, insert=(0, 100), size_in_units=(40, 20), rotation=0)
flipped.dxf.v_pixel = (0, -10, 0)
gone = doc.add_image_def(filename='gone.png', size_in_pixel=(4, 2))
msp.add_image(gone, insert=(200, 0), size_in_units=(8, 4), rotation=0)
doc.saveas(sys.argv[1])
)PY";

}  // namespace

TEST(DxfImageTest, PicturesOfAnotherProgramComeInWhereTheyLie) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The picture lies beside the drawing, which names it by another
    // machine's path.
    ASSERT_TRUE(Picture().save(dir.filePath(QStringLiteral("site.png"))));
    const QString path = dir.filePath(QStringLiteral("plan.dxf"));
    RunPython(kForeignScript, {path});

    Draw2dDocument document;
    ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
    ASSERT_EQ(DxfReader(document, setting).Read(path), AcadConvert::kDone);
    const auto images = Images(document);
    ASSERT_EQ(images.size(), 4u);

    struct Case {
        TqGePnt2d topLeft;  // where the top left pixel's centre lies
        TqGePnt2d bottomRight;
        bool mirrored;
    };
    // For the first picture u is (10, 0) and v is (0, 10) from the lower left corner, so pixel (0,
    // 0) in the top row has its centre at 10 + 0.5 * 10 = 15 and 20 + 1.5 * 10 = 35. Turned by 90
    // degrees at (100, 0), the same pixel lies at 100 - 15 = 85 and 0 + 5 = 5. With v pointing
    // down from (0, 100) it lies at (5, 85).
    const Case cases[] = {
        {{15, 35}, {45, 25}, false}, {{85, 5}, {95, 35}, false}, {{5, 85}, {35, 95}, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(images[i]->GetImage().size(), QSize(4, 2));
        EXPECT_EQ(images[i]->GetImage().pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_TRUE(PixelCentre(*images[i], 0, 0).IsEqual(cases[i].topLeft, 1e-9));
        EXPECT_TRUE(PixelCentre(*images[i], 3, 1).IsEqual(cases[i].bottomRight, 1e-9));
        EXPECT_EQ(images[i]->IsMirrored(), cases[i].mirrored);
    }
    // The three share one decoded picture.
    EXPECT_EQ(images[0]->GetImage().constBits(), images[2]->GetImage().constBits());
    // The file counts brightness and contrast up to 100, the feature as a fraction: 70 becomes 0.7
    // and 30 becomes 0.3.
    EXPECT_FLOAT_EQ(images[1]->GetBrightness(), 0.7f);
    EXPECT_FLOAT_EQ(images[1]->GetContrast(), 0.3f);
    // A missing picture keeps its place as a frame.
    EXPECT_FALSE(images[3]->HasImage());
    TqGeBndBox2d box;
    // With no picture to measure, the box can come from the entity alone: 8 x 4 units starting at
    // x = 200.
    images[3]->GetBox(box);
    EXPECT_NEAR(box.GetMinPoint().X(), 200, 1e-9);
    EXPECT_NEAR(box.GetWidth(), 8, 1e-9);
    EXPECT_NEAR(box.GetHeight(), 4, 1e-9);
}

namespace {

// Prints one JSON object that the tests read by key. Audit errors and the repairs that mention
// IMAGE go into the same list, so an empty list speaks for both. Closed polylines are counted as
// frames, which is how the R12 case finds the outlines that stand for pictures.
constexpr char kImageScript[] = R"PY(
import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
# dxflib's own objects get owners fixed; nothing of the pictures may need it.
fixes = [f for f in auditor.fixes if "IMAGE" in str(f.message)]
out = {"errors": [str(e.message) for e in auditor.errors + fixes], "images": [], "frames": 0,
       "dictionary": 0}
for e in doc.modelspace():
    if e.dxftype() == "IMAGE":
        out["images"].append({"file": e.image_def.dxf.filename, "size": list(e.dxf.image_size)[:2],
            "insert": list(e.dxf.insert)[:2], "u": list(e.dxf.u_pixel)[:2],
            "v": list(e.dxf.v_pixel)[:2], "brightness": e.dxf.brightness})
    elif e.dxftype() in ("POLYLINE", "LWPOLYLINE") and e.is_closed:
        out["frames"] += 1
if "ACAD_IMAGE_DICT" in doc.rootdict:
    out["dictionary"] = len(doc.rootdict["ACAD_IMAGE_DICT"])
print(json.dumps(out))
)PY";

// The parameter goes into DwgSaveVer as it is. The test takes 1 as R12, where the drawing must
// hold frames instead of IMAGE entities.
class DxfImageWriteTest : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(DxfImageWriteTest, PicturesGoBesideTheFileAndReadBackInPlace) {
    const bool r12 = GetParam() == 1;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Draw2dDocument document;
    const RecordId paper = document.GetActiveDrawingID();
    const QByteArray png = Encoded(Picture(), "PNG");
    // The two pictures differ in what the round trip must keep: a PNG turned by 30 degrees at 10
    // units a pixel, and a mirrored JPEG with another alignment and brightness at 16 / 8 = 2 units
    // a pixel.
    Image2dFeature turned;
    ASSERT_EQ(turned.SetImageData(png), 1);
    turned.SetPoint({10, 20});
    turned.SetWidth(40);
    turned.SetHeight(20);
    turned.SetAngle(30);
    Image2dFeature mirrored;
    ASSERT_EQ(mirrored.SetImageData(Encoded(Picture().scaled(8, 4), "JPEG")), 1);
    mirrored.SetPoint({100, 50});
    mirrored.SetWidth(16);
    mirrored.SetHeight(8);
    mirrored.SetAlignment(4);
    mirrored.SetMirrored(true);
    mirrored.SetBrightness(0.7f);
    for (Image2dFeature* image : {&turned, &mirrored}) {
        image->SetLayerID(document.GetCurrentLayerID());
        ASSERT_NE(document.AddFeature(image, paper, 1), kNoRecord);
    }
    EXPECT_EQ(DxfWriter::CountImageFiles(document, QString()), 2);

    ACadConvSetting setting;
    setting.InitTqToDwgOptions(&document);
    setting.DwgSaveVer = GetParam();
    setting.ImageFileType = AcadConvert::kImagePng;
    const QString path = dir.filePath(QStringLiteral("out.dxf"));
    ASSERT_EQ(DxfWriter(document, setting).Write(path), AcadConvert::kDone);

    // A PNG goes out as its own bytes; the JPEG is written as PNG.
    QFile first(dir.filePath(QStringLiteral("out_1.png")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), png);
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("out_2.png"))).size(), QSize(8, 4));

    const QJsonObject inspected = QJsonDocument::fromJson(RunPython(kImageScript, {path})).object();
    EXPECT_TRUE(inspected["errors"].toArray().isEmpty())
        << QJsonDocument(inspected["errors"].toArray()).toJson().toStdString();
    const QJsonArray images = inspected["images"].toArray();
    // The picture files were checked above for both versions; what differs is the drawing, where
    // R12 has two closed frames. There is no IMAGE to read back, so that case ends here.
    if (r12) {
        EXPECT_TRUE(images.isEmpty());
        EXPECT_EQ(inspected["frames"].toInt(), 2);
        return;
    }
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].toObject()["file"].toString(), QStringLiteral("out_1.png"));
    EXPECT_EQ(images[1].toObject()["file"].toString(), QStringLiteral("out_2.png"));
    EXPECT_EQ(images[1].toObject()["brightness"].toInt(), 70);
    EXPECT_EQ(inspected["dictionary"].toInt(), 2);

    Draw2dDocument back;
    ACadConvSetting read = dxftest::ModelSpaceOnlySetting();
    ASSERT_EQ(DxfReader(back, read).Read(path), AcadConvert::kDone);
    const auto readImages = Images(back);
    ASSERT_EQ(readImages.size(), 2u);
    const Image2dFeature* originals[] = {&turned, &mirrored};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QSize size = originals[i]->GetImage().size();
        ASSERT_EQ(readImages[i]->GetImage().size(), size);
        // Three corners that do not lie on one line fix position, size, turn and mirroring at
        // once. The first pair is spelled out because the element type of the braced list is taken
        // from it.
        for (const auto& [px, py] :
             {std::pair<int, int>{0, 0}, {size.width() - 1, 0}, {0, size.height() - 1}}) {
            EXPECT_TRUE(PixelCentre(*readImages[i], px, py)
                            .IsEqual(PixelCentre(*originals[i], px, py), 1e-9))
                << px << "," << py;
        }
        EXPECT_FLOAT_EQ(readImages[i]->GetBrightness(), originals[i]->GetBrightness());
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfImageWriteTest, ::testing::Values(0, 1));

// The picture belongs to the component, so it is looked for in the blocks and not among the model
// space entities. The INSERT count shows that the component was placed by reference.
constexpr char kBlockImageScript[] = R"PY(
import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(json.dumps({"errors": [str(e.message) for e in doc.audit().errors],
    "images": [e.image_def.dxf.filename for b in doc.blocks for e in b if e.dxftype() == "IMAGE"],
    "inserts": len(doc.modelspace().query("INSERT"))}))
)PY";

TEST(DxfImageTest, APictureInAComponentGoesOutWithItsBlock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Draw2dDocument document;
    Image2dFeature image;
    ASSERT_EQ(image.SetImage(Picture()), 1);
    image.SetWidth(4);
    image.SetHeight(2);
    image.SetLayerID(document.GetCurrentLayerID());
    DrawComponent2dFeatureDefine sign;
    sign.SetComponentName(QStringLiteral("Sign"));
    sign.AddComponentFeature(image);
    DrawComponent2dFeature placed;
    // The definition goes into the document first, because the placed component refers to it by
    // the ID this call returns.
    placed.SetDrawComponentDefineID(document.AddDrawComponentDefine(sign));
    placed.SetOrigin(TqGePnt2d(50, 50));
    placed.SetLayerID(document.GetCurrentLayerID());
    ASSERT_GT(document.AddFeature(&placed), 0);
    // The program checks the picture file names before it writes.
    EXPECT_EQ(DxfWriter::CountImageFiles(document, QString()), 1);

    // ImageFileType stays as the setting has it. The picture was set as an image, not as encoded
    // bytes, and is still expected as a PNG file.
    ACadConvSetting setting;
    setting.InitTqToDwgOptions(&document);
    const QString path = dir.filePath(QStringLiteral("sign.dxf"));
    ASSERT_EQ(DxfWriter(document, setting).Write(path), AcadConvert::kDone);
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("sign_1.png"))).size(), QSize(4, 2));
    const QJsonObject inspected =
        QJsonDocument::fromJson(RunPython(kBlockImageScript, {path})).object();
    EXPECT_TRUE(inspected["errors"].toArray().isEmpty());
    EXPECT_EQ(inspected["images"].toArray(), QJsonArray{QStringLiteral("sign_1.png")});
    EXPECT_EQ(inspected["inserts"].toInt(), 1);
}

// An embedded object goes out as the picture it shows, in its rectangle,
// beside the file like any picture, and ezdxf reads it back so.
TEST(DxfImageTest, AnEmbeddedObjectGoesOutAsItsPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Draw2dDocument document;
    OleObject2dFeature object;
    // The checks below look at the picture alone; none of the embedded PDF bytes are expected in
    // the output.
    object.SetContent(QByteArray("%PDF-1.4"), QStringLiteral("plan.pdf"),
                      QStringLiteral("application/pdf"));
    ASSERT_EQ(object.SetPicture(Picture()), 1);
    object.SetPoint({10, 20});
    object.SetWidth(40);
    object.SetHeight(20);
    object.SetLayerID(document.GetCurrentLayerID());
    ASSERT_NE(document.AddFeature(&object, document.GetActiveDrawingID(), 1), kNoRecord);
    EXPECT_EQ(DxfWriter::CountImageFiles(document, QString()), 1);

    ACadConvSetting setting;
    setting.InitTqToDwgOptions(&document);
    setting.ImageFileType = AcadConvert::kImagePng;
    const QString path = dir.filePath(QStringLiteral("site.dxf"));
    ASSERT_EQ(DxfWriter(document, setting).Write(path), AcadConvert::kDone);
    // PNG stores pixels without loss, so the file can be compared with the source pixel by pixel
    // and not just by size.
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("site_1.png"))), Picture());
    const QJsonObject inspected = QJsonDocument::fromJson(RunPython(kImageScript, {path})).object();
    EXPECT_TRUE(inspected["errors"].toArray().isEmpty());
    const QJsonArray images = inspected["images"].toArray();
    ASSERT_EQ(images.size(), 1);
    const QJsonObject image = images[0].toObject();
    EXPECT_EQ(image["file"].toString(), QStringLiteral("site_1.png"));
    // ASSERT_EQ leaves just this lambda, and may do so because the lambda returns nothing; the
    // calls after it still run. The size is tested first so that a missing key, which gives an
    // empty array, is reported as such instead of being read as zeros.
    const auto expectXY = [&image](const char* key, double x, double y) {
        const QJsonArray pair = image[QLatin1String(key)].toArray();
        ASSERT_EQ(pair.size(), 2) << key;
        EXPECT_NEAR(pair[0].toDouble(), x, 1e-9) << key;
        EXPECT_NEAR(pair[1].toDouble(), y, 1e-9) << key;
    };
    expectXY("insert", 10, 20);
    // 4 x 2 pixels over 40 x 20.
    expectXY("u", 10, 0);
    expectXY("v", 0, 10);
}
