/*
 * Turns image features into DXF IMAGE entities, their definition objects and the picture files
 * they refer to. PrepareImage registers pictures and queues either a clone or an outline;
 * WriteImage later finds the clone by its address and records the handle of the entity it wrote.
 * WriteImageObjects then walks those records, so it has to run after the entities. WritePictures
 * saves the registered pictures under numbers taken from their place in m_pictures, the same
 * numbers PrepareImage used for the names inside the DXF.
 */
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfWriter.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/tools/ImageTool.h"

#include <dl_writer_ascii.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <cmath>
#include <set>

namespace {

// The closed outline standing in for a picture that cannot be written.
std::unique_ptr<Feature2dBase> Frame(const Image2dFeature& image) {
    auto frame = std::make_unique<Polyline2dFeature>();
    TqArrayOfGePnt2d points;
    for (const TqGePnt2d& corner : image.GetCorners()) {
        points.Add(corner);
    }
    // The first corner is repeated as the last point, which closes the outline: n corners give n +
    // 1 points.
    points.Add(points.GetAt(0));
    frame->CopyBase(&image);
    frame->CopyAttribute(&image);
    frame->SetPointArray(points);
    return frame;
}

// Names are spelled as QImageReader::imageFormat reports them ("jpeg", not "jpg"), since
// WritePictures compares the two directly. An unlisted kind counts as PNG.
QByteArray FormatOf(int kind) {
    switch (kind) {
        case AcadConvert::kImageBmp:
            return "bmp";
        case AcadConvert::kImageJpeg:
            return "jpeg";
        case AcadConvert::kImageTiff:
            return "tiff";
        default:
            return "png";
    }
}

// Clamps before scaling, so 0.5 gives 50 and 1.7 gives 100.
int Percent(float fraction) {
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 100.0f));
}

}  // namespace

void DxfWriter::PrepareImage(const Image2dFeature& image,
                             std::vector<std::unique_ptr<Feature2dBase>>& out) {
    if (!image.HasImage()) {
        out.push_back(Frame(image));
        return;
    }
    // One file per image record, whether it is met once or through several
    // layouts.
    std::size_t index = m_pictures.size();
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        // Images without a record are never matched with one another; each gets a picture of its
        // own.
        if (image.GetRecordID() != kNoRecord && m_pictures[i].record == image.GetRecordID()) {
            index = i;
            break;
        }
    }
    if (index == m_pictures.size()) {
        Picture picture;
        picture.record = image.GetRecordID();
        picture.bytes = image.GetImageData();
        picture.image = image.GetImage();
        picture.width = picture.image.width();
        picture.height = picture.image.height();
        QString path;
        // File numbers are 1-based: the picture at index 0 is file 1. WritePictures repeats this
        // numbering, so entries must not be reordered or removed in between.
        GetImageFilePath(m_path, static_cast<int>(index) + 1, m_setting.GetImageFileType(), path);
        picture.fileName = Encode(QFileInfo(path).fileName());
        m_pictures.push_back(std::move(picture));
    }
    if (m_r12) {
        out.push_back(Frame(image));  // R12 knows no pictures
        return;
    }
    out.push_back(image.Clone());
    // The key is the address of the clone, not of the image passed in. WriteImage must be given
    // this same object, as a further copy would not be found.
    m_pictureOf[out.back().get()] = index;
}

void DxfWriter::WriteImage(const Image2dFeature& image,
                           const DxfEntityWriter::Attributes& attributes,
                           DxfEntityWriter& entities) const {
    const auto found = m_pictureOf.find(&image);
    TqGePnt2d origin;
    TqGeVec2d right;
    TqGeVec2d down;
    if (found == m_pictureOf.end() || !image.GetPixelFrame(origin, right, down)) {
        return;
    }
    const Picture& picture = m_pictures[found->second];
    // Taken before the entity is appended, so k is the index it will have in m_imageEntities.
    // WriteImageObjects derives the same handles from that index: k = 3 gives definition
    // 0x10000006 and reactor 0x10000007.
    const std::size_t k = m_imageEntities.size();
    DxfEntityWriter::Image entity;
    // Our frame runs from the top row down; DXF's from the bottom row up.
    const TqGePnt2d bottom = origin + down * picture.height;
    entity.insertion = {bottom.X(), bottom.Y()};
    entity.u = {right.X(), right.Y()};
    entity.v = {-down.X(), -down.Y()};
    entity.width = picture.width;
    entity.height = picture.height;
    entity.brightness = Percent(image.GetBrightness());
    entity.contrast = Percent(image.GetContrast());
    entity.definition = kImageHandleBase + 2 * k;
    entity.reactor = kImageHandleBase + 2 * k + 1;
    m_imageEntities.emplace_back(entities.ImageEntity(attributes, entity), found->second);
}

void DxfWriter::WriteImageObjects(DL_WriterA& writer, unsigned long dictionary) const {
    // The dictionary's entries, one name per IMAGE.
    std::set<std::string> names;
    // All entries go out before the first IMAGEDEF, because a group 0 record would end the
    // dictionary.
    for (std::size_t k = 0; k < m_imageEntities.size(); ++k) {
        const std::string& file = m_pictures[m_imageEntities[k].second].fileName;
        std::string name = file.substr(0, file.rfind('.'));
        // IMAGEs sharing a picture share its file name, but dictionary keys must be unique:
        // "plan.png" used twice gives "plan" and "plan_2".
        for (int n = 2; !names.insert(name).second; ++n) {
            name = file.substr(0, file.rfind('.')) + "_" + std::to_string(n);
        }
        writer.dxfString(3, name);
        writer.dxfHex(350, static_cast<int>(kImageHandleBase + 2 * k));
    }
    // One definition and one reactor per IMAGE, even where several name the same file. The
    // definition points to its reactor, and the reactor back to the entity.
    for (std::size_t k = 0; k < m_imageEntities.size(); ++k) {
        const Picture& picture = m_pictures[m_imageEntities[k].second];
        const int definition = static_cast<int>(kImageHandleBase + 2 * k);
        const int reactor = definition + 1;
        const int entity = static_cast<int>(m_imageEntities[k].first);
        writer.dxfString(0, "IMAGEDEF");
        writer.dxfHex(5, definition);
        writer.dxfString(102, "{ACAD_REACTORS");
        writer.dxfHex(330, reactor);
        writer.dxfString(102, "}");
        writer.dxfHex(330, static_cast<int>(dictionary));
        writer.dxfString(100, "AcDbRasterImageDef");
        writer.dxfInt(90, 0);
        writer.dxfString(1, picture.fileName);
        writer.dxfReal(10, picture.width);
        writer.dxfReal(20, picture.height);
        writer.dxfReal(11, 1.0);
        writer.dxfReal(21, 1.0);
        writer.dxfInt(280, 1);
        writer.dxfInt(281, 0);
        writer.dxfString(0, "IMAGEDEF_REACTOR");
        writer.dxfHex(5, reactor);
        writer.dxfHex(330, entity);
        writer.dxfString(100, "AcDbRasterImageDefReactor");
        writer.dxfInt(90, 2);
        writer.dxfHex(330, entity);
    }
}

// Stops at the first failure; pictures already written stay on disk.
bool DxfWriter::WritePictures(const QString& path) const {
    const int kind = m_setting.GetImageFileType();
    const QByteArray format = FormatOf(kind);
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        QString file;
        if (!GetImageFilePath(path, static_cast<int>(i) + 1, kind, file)) {
            return false;
        }
        const Picture& picture = m_pictures[i];
        QBuffer source;
        source.setData(picture.bytes);
        source.open(QIODevice::ReadOnly);
        // Bytes already of the kind asked for are written as they are.
        if (QImageReader::imageFormat(&source) == format) {
            if (QFileInfo(file).exists() && !QFileInfo(file).isWritable()) {
                return false;  // as ImageTool refuses it
            }
            // QSaveFile replaces the target only on commit, so a failed or short write leaves an
            // existing file as it was.
            QSaveFile out(file);
            if (!out.open(QIODevice::WriteOnly) ||
                out.write(picture.bytes) != picture.bytes.size() || !out.commit()) {
                return false;
            }
        } else if (!ImageTool::SaveImageFile(picture.image, file, format)) {
            return false;
        }
    }
    return true;
}
