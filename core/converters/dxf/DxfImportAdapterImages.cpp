#include "core/converters/dxf/DxfImportAdapter.h"
#include "core/converters/dxf/DxfTextDecoder.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/features/Image2dFeature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Pictures larger than this are not read into the drawing.
constexpr qint64 kMaxPictureBytes = qint64(512) << 20;

// Where a picture named in a DXF may lie: the path as written when this
// machine has it, else beside the file read, by the relative path and then
// by the bare name (a drawing and its pictures are moved together, and a
// path of another machine, "C:\plans\site.png", means nothing here).
QStringList PictureCandidates(const QString& named, const QString& folder) {
    QString path = named;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList candidates;
    const bool drive = path.size() > 1 && path[1] == QLatin1Char(':');
    if (QFileInfo(path).isAbsolute() && !drive) {
        candidates << path;
    } else if (!drive && !folder.isEmpty()) {
        candidates << QDir(folder).filePath(path);
    }
    const QString name = path.section(QLatin1Char('/'), -1);
    if (!folder.isEmpty() && !name.isEmpty()) {
        candidates << QDir(folder).filePath(name);
    }
    return candidates;
}

}  // namespace

const Image2dFeature* DxfImportAdapter::PictureOf(const std::string& handle) {
    if (m_imageFiles == nullptr) {
        return nullptr;
    }
    const auto file = m_imageFiles->find(QByteArray::fromStdString(handle).trimmed().toUpper());
    if (file == m_imageFiles->end()) {
        return nullptr;
    }
    const QString named = m_decoder.Decode(file->second.toStdString());
    for (const QString& candidate : PictureCandidates(named, m_imageFolder)) {
        const QString path = QFileInfo(candidate).absoluteFilePath();
        const auto known = m_pictures.constFind(path);
        if (known != m_pictures.cend()) {
            if (known.value() != nullptr) {
                return known.value().get();
            }
            continue;
        }
        std::shared_ptr<Image2dFeature> picture;
        QFile source(path);
        if (QFileInfo(path).isFile() && source.size() <= kMaxPictureBytes &&
            source.open(QIODevice::ReadOnly)) {
            picture = std::make_shared<Image2dFeature>();
            if (picture->SetImageData(source.readAll()) == 0) {
                picture.reset();
            }
        }
        m_pictures.insert(path, picture);
        if (picture != nullptr) {
            return picture.get();
        }
    }
    return nullptr;
}

void DxfImportAdapter::addImage(const DL_ImageData& data) {
    FlushPending();
    const EntityStyle style = CurrentStyle();
    // u and v are one pixel's steps along the picture's bottom row and up
    // its left column; the insertion point is the picture's lower left.
    const TqGeVec2d u(data.ux, data.uy);
    const TqGeVec2d v(data.vx, data.vy);
    const double step = u.Magnitude();
    // The part of v across u: a skewed picture keeps its height.
    const double rise = step > 0.0 ? u.Crossed(v) / step : 0.0;
    Image2dFeature image;
    if (const Image2dFeature* picture = PictureOf(data.ref)) {
        image.Copy(picture, kCopyGeometry);
    } else {
        ++m_missingImages;  // shown as its frame
    }
    const TqGePnt2d corner(data.ipx, data.ipy);
    if (data.width < 1 || data.height < 1 || image.SetPoint(corner) == 0 ||
        image.SetWidth(step * data.width) == 0 ||
        image.SetHeight(std::fabs(rise) * data.height) == 0 ||
        image.SetAngle(FeatureMath::AngleOf(u)) == 0) {
        ++m_refused;
        return;
    }
    image.SetAlignment(0);
    image.SetBrightness(static_cast<float>(std::clamp(data.brightness, 0, 100)) / 100.0f);
    image.SetContrast(static_cast<float>(std::clamp(data.contrast, 0, 100)) / 100.0f);
    if (rise < 0.0) {
        // Its rows climb the other way: the picture mirrored about its
        // bottom row.
        TqGeGTrsf2d mirror;
        mirror.SetMirror(corner, TqGeDir2d(u.X(), u.Y()));
        image.Transform(mirror);
    }
    AddFeature(image, style);
}
