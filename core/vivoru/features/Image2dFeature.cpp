/*
 * Keeps a raster picture in a rotated, possibly mirrored rectangle and derives drawing, picking
 * and storage from it. The decoded picture sits in a shared block that copies point to, so setters
 * swap the pointer and leave the pixels alone. Two forms are made on demand: the colour-adjusted
 * image, dropped when picture, contrast or brightness changes, and a chain of halved images kept
 * in the shared block. Box, hit test, pixel frame and transform all start from GetCorners. Read
 * must take the fields in the order Write puts them.
 */
#include "core/vivoru/features/Image2dFeature.h"

#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tools/ImageTool.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

using FeatureMath::AngleGap;
using FeatureMath::DirOf;

// Shared by copies: a picture is never changed in place.
struct Image2dFeature::Picture {
    Picture(QByteArray fileBytes, QImage decoded)
        : bytes(std::move(fileBytes)), image(std::move(decoded)) {}
    QByteArray bytes;
    QImage image;
    // reduced[k] is the picture halved k + 1 times, made when drawing first
    // asks for it; render workers ask at once.
    mutable std::mutex reducedMutex;
    // Levels are appended in order, each made from the one before, so the vector's length tells
    // how many exist. Touch it only with reducedMutex held.
    mutable std::vector<QImage> reduced;
};

namespace {

const QImage& NullImage() {
    static const QImage null;
    return null;
}

bool IsSize(double value) {
    return value > 0.0 && std::isfinite(value);
}

bool IsFraction(float value) {
    return value >= 0.0f && value <= 1.0f;
}

// Two rows of source starting at row y (the last one twice at an odd end)
// in format, without converting more than those rows.
QImage PictureRowPair(const QImage& source, int y, QImage::Format format) {
    const int rows = y + 1 < source.height() ? 2 : 1;
    QImage pair = source.copy(0, y, source.width(), rows);
    if (pair.format() != format) {
        pair.convertTo(format);
    }
    return pair;
}

// Each pixel the mean of a 2 x 2 block (a lone edge pixel counting twice),
// in Grayscale8 for grey pictures, else in a 32-bit format: the channels of
// RGB32 and premultiplied ARGB32 average byte by byte.
QImage HalvePicture(const QImage& source) {
    const QImage::Format format =
        source.format() == QImage::Format_Grayscale8
            ? QImage::Format_Grayscale8
            : (source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                        : QImage::Format_RGB32);
    const int bytesPerPixel = format == QImage::Format_Grayscale8 ? 1 : 4;
    const int width = source.width();
    // Rounds up, so an odd edge keeps its pixels: 5 x 3 becomes 3 x 2, and a side of 1 stays 1.
    QImage half((width + 1) / 2, (source.height() + 1) / 2, format);
    if (half.isNull()) {
        return half;
    }
    const bool direct = source.format() == format;
    for (int y = 0; y < half.height(); ++y) {
        // Rows of another format are converted two at a time, never whole.
        const int lower = std::min(2 * y + 1, source.height() - 1);
        const QImage pair = direct ? QImage() : PictureRowPair(source, 2 * y, format);
        const uchar* top = direct ? source.constScanLine(2 * y) : pair.constScanLine(0);
        const uchar* bottom =
            direct ? source.constScanLine(lower) : pair.constScanLine(pair.height() - 1);
        uchar* out = half.scanLine(y);
        for (int x = 0; x < half.width(); ++x) {
            const int left = 2 * x * bytesPerPixel;
            // In the last column of an odd width there is no right neighbour, so the left pixel is
            // used again: with width 5 and x = 2, both are column 4.
            const int right = (2 * x + 1 < width ? 2 * x + 1 : 2 * x) * bytesPerPixel;
            for (int c = 0; c < bytesPerPixel; ++c) {
                // Adding 2 before dividing rounds to nearest: 10, 10, 11 and 11 sum to 42 and give
                // 44 / 4 = 11.
                out[x * bytesPerPixel + c] = uchar(
                    (top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) /
                    4);
            }
        }
    }
    half.setDotsPerMeterX(source.dotsPerMeterX() / 2);
    half.setDotsPerMeterY(source.dotsPerMeterY() / 2);
    return half;
}

}  // namespace

Image2dFeature::~Image2dFeature() = default;

// Swaps the pointer only after decoding succeeds, so refused bytes leave the old picture in place.
// The new block starts without halved images.
int Image2dFeature::SetImageData(const QByteArray& bytes) {
    ImageTool::AllowLargePictures();
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        return 0;
    }
    m_picture = std::make_shared<const Picture>(bytes, std::move(image));
    UpdateDisplayImage();
    return 1;
}

int Image2dFeature::SetImage(const QImage& image) {
    if (image.isNull()) {
        return 0;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return 0;
    }
    m_picture = std::make_shared<const Picture>(bytes, image);
    UpdateDisplayImage();
    return 1;
}

const QByteArray& Image2dFeature::GetImageData() const {
    static const QByteArray empty;
    return m_picture != nullptr ? m_picture->bytes : empty;
}

const QImage& Image2dFeature::GetImage() const {
    return m_picture != nullptr ? m_picture->image : NullImage();
}

// Fills m_display although const. Do not keep the reference across a change of picture, contrast
// or brightness, since each of those resets m_display.
const QImage& Image2dFeature::GetDisplayImage() const {
    if (m_display == nullptr && m_picture != nullptr) {
        MakeDisplayImage();
    }
    return m_display != nullptr ? *m_display : NullImage();
}

// Extends the shared chain up to the level asked for, or answers its smallest image when the
// picture runs out first. A 5 x 3 picture gives 3 x 2, 2 x 1 and 1 x 1, so level 5 answers
// reduced[2].
QImage Image2dFeature::GetReducedImage(int level) const {
    if (m_picture == nullptr) {
        return QImage();
    }
    if (level <= 0) {
        return m_picture->image;
    }
    // Held while halving, so a worker asking for the same level waits and finds it made. The
    // result is returned by value because a later push_back may move the vector's elements.
    std::lock_guard<std::mutex> lock(m_picture->reducedMutex);
    std::vector<QImage>& reduced = m_picture->reduced;
    while (static_cast<int>(reduced.size()) < level) {
        const QImage& last = reduced.empty() ? m_picture->image : reduced.back();
        if (last.width() <= 1 && last.height() <= 1) {
            break;
        }
        QImage half = HalvePicture(last);
        if (half.isNull()) {
            break;
        }
        reduced.push_back(std::move(half));
    }
    return reduced.empty() ? m_picture->image
                           : reduced[std::min<size_t>(level, reduced.size()) - 1];
}

void Image2dFeature::DeleteImage() {
    m_picture.reset();
    m_display.reset();
}

void Image2dFeature::UpdateDisplayImage() {
    // Made when asked for: drawing adjusts only the pieces it draws, so a
    // large picture is not held twice.
    m_display.reset();
}

// Needs a picture, which GetDisplayImage checks before calling. The colour values are first
// rounded to whole percent, so 0.504 and 0.5 both give 50 and draw alike.
void Image2dFeature::MakeDisplayImage() const {
    const int contrast = static_cast<int>(std::lround(m_contrast * 100.0f));
    const int brightness = static_cast<int>(std::lround(m_brightness * 100.0f));
    if (contrast == ImageTool::kNeutralContrast && brightness == ImageTool::kNeutralBrightness) {
        // An aliasing pointer: no copy of the picture.
        m_display = std::shared_ptr<const QImage>(m_picture, &m_picture->image);
        return;
    }
    // The decoded picture is shared by copies and is the source of the halved images, so the
    // adjustment works on a clone. If it fails, the unadjusted picture is shown.
    QImage adjusted = ImageTool::CloneImage(m_picture->image);
    if (!ImageTool::AdjustImageColor(adjusted, brightness, contrast)) {
        adjusted = m_picture->image;
    }
    m_display = std::make_shared<const QImage>(std::move(adjusted));
}

int Image2dFeature::SetPoint(const TqGePnt2d& point) {
    if (!point.IsFinite()) {
        return 0;
    }
    m_point = point;
    return 1;
}

int Image2dFeature::SetAlignment(int alignment) {
    if (alignment < 0 || alignment > 8) {
        return 0;
    }
    m_alignment = alignment;
    return 1;
}

int Image2dFeature::SetWidth(double width) {
    if (!IsSize(width)) {
        return 0;
    }
    m_width = width;
    return 1;
}

int Image2dFeature::SetHeight(double height) {
    if (!IsSize(height)) {
        return 0;
    }
    m_height = height;
    return 1;
}

int Image2dFeature::SetAngle(double degrees) {
    return FeatureMath::StoreAngle(m_angle, degrees);
}

int Image2dFeature::SetContrast(float contrast) {
    if (!IsFraction(contrast)) {
        return 0;
    }
    m_contrast = contrast;
    UpdateDisplayImage();
    return 1;
}

int Image2dFeature::SetBrightness(float brightness) {
    if (!IsFraction(brightness)) {
        return 0;
    }
    m_brightness = brightness;
    UpdateDisplayImage();
    return 1;
}

// The alignment's remainder by 3 gives the column and its quotient the row, in half steps back
// from the base point. Alignment 5 at (10, 10) with size 4 x 2 and angle 0 goes back 4 along u and
// 1 along v, so the lower left is (6, 9).
std::array<TqGePnt2d, 4> Image2dFeature::GetCorners() const {
    const TqGeVec2d u = DirOf(m_angle) * m_width;
    const TqGeVec2d v = DirOf(m_angle + 90.0) * m_height;
    const TqGePnt2d lowerLeft =
        m_point - u * ((m_alignment % 3) * 0.5) - v * ((m_alignment / 3) * 0.5);
    return {lowerLeft, lowerLeft + u, lowerLeft + u + v, lowerLeft + v};
}

// The null check also keeps a zero size out of the divisions. A 200 x 100 picture in a 4 x 2
// rectangle gets steps of 0.02 both ways.
bool Image2dFeature::GetPixelFrame(TqGePnt2d& origin, TqGeVec2d& right, TqGeVec2d& down) const {
    const QImage& image = GetImage();
    if (image.isNull()) {
        return false;
    }
    const auto corners = GetCorners();
    right = (corners[1] - corners[0]) * (1.0 / image.width());
    const TqGeVec2d up = (corners[3] - corners[0]) * (1.0 / image.height());
    // The picture's top row runs along the upper edge, or along the lower
    // one when mirrored.
    origin = m_mirrored ? corners[0] : corners[3];
    down = m_mirrored ? up : up.Reversed();
    return true;
}

// The picture is shared by pointer, and an adjusted image already made comes along, so it is not
// worked out again. A source of another type passes on only what the base class copies.
int Image2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureImage) {
        const auto* image = static_cast<const Image2dFeature*>(source);
        m_picture = image->m_picture;
        m_display = image->m_display;
        m_point = image->m_point;
        m_alignment = image->m_alignment;
        m_width = image->m_width;
        m_height = image->m_height;
        m_angle = image->m_angle;
        m_mirrored = image->m_mirrored;
        m_contrast = image->m_contrast;
        m_brightness = image->m_brightness;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Image2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Image2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

// Compares file bytes, not pixels, so the same picture stored as PNG and as BMP differs. The cast
// below holds only as long as IsBaseEqual turns away other feature types.
bool Image2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& image = static_cast<const Image2dFeature&>(other);
    return GetImageData() == image.GetImageData() && m_point.IsEqual(image.m_point, tolerance) &&
           m_alignment == image.m_alignment && std::fabs(m_width - image.m_width) <= tolerance &&
           std::fabs(m_height - image.m_height) <= tolerance &&
           AngleGap(m_angle, image.m_angle) <= tolerance && m_mirrored == image.m_mirrored &&
           m_contrast == image.m_contrast && m_brightness == image.m_brightness;
}

bool Image2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    for (const TqGePnt2d& corner : GetCorners()) {
        box.Add(corner);
    }
    return true;
}

void Image2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    for (const TqGePnt2d& corner : GetCorners()) {
        points.Add(corner);
    }
    points.Add(m_point);
}

double Image2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    const auto corners = GetCorners();
    // The closing edge 3-0 is the starting value; the loop covers 0-1, 1-2 and 2-3.
    double distance = FeatureMath::SegmentDistance(point, corners[3], corners[0]);
    for (int i = 0; i < 3; ++i) {
        distance =
            std::min(distance, FeatureMath::SegmentDistance(point, corners[i], corners[i + 1]));
    }
    if (distance <= tolerance) {
        return distance;
    }
    const TqGeVec2d u = DirOf(m_angle);
    const TqGeVec2d v = DirOf(m_angle + 90.0);
    // Measured along the rectangle's own axes, the inside test is two range checks at any angle.
    // In a 4 x 2 rectangle the centre is 1 away from the frame, so with tolerance 0.1 it answers
    // 0.1.
    const TqGeVec2d offset = point - corners[0];
    const double along = offset.Dot(u);
    const double across = offset.Dot(v);
    if (along >= 0.0 && along <= m_width && across >= 0.0 && across <= m_height) {
        return tolerance;
    }
    return -1.0;
}

// Maps three corners and the base point, then reads sizes and angle back from the mapped edges.
// Nothing is stored until the checks pass, so false leaves the feature unchanged. The right angle
// test is relative: the cosine between the edges may be at most 1e-9.
bool Image2dFeature::Transform(const TqGeGTrsf2d& transform, double /*sizeScale*/) {
    // The picture's size is its geometry: sizeScale, which scales the sizes
    // of symbols and texts, does not apply.
    const auto corners = GetCorners();
    const TqGePnt2d lowerLeft = transform.Transform(corners[0]);
    const TqGeVec2d u(lowerLeft, transform.Transform(corners[1]));
    const TqGeVec2d v(lowerLeft, transform.Transform(corners[3]));
    const TqGePnt2d point = transform.Transform(m_point);
    const double width = u.Magnitude();
    const double height = v.Magnitude();
    if (!point.IsFinite() || !IsSize(width) || !IsSize(height) ||
        std::fabs(u.Dot(v)) > 1e-9 * width * height) {
        return false;
    }
    m_point = point;
    m_width = width;
    m_height = height;
    m_angle = FeatureMath::AngleOf(u);
    if (u.Crossed(v) < 0.0) {
        // A reflection: the rectangle's upper edge is now the mapped lower
        // one, so the picture shows upside down and the base point's row
        // turns over.
        m_mirrored = !m_mirrored;
        // Swaps the bottom and top rows: 1 becomes 7, 4 stays 4. GetCorners builds v 90 degrees
        // left of u, so the rectangle would otherwise land on the wrong side of the base point.
        // Flipping y for a 4 x 2 picture based at (0, 0) with alignment 0 gives alignment 6 and a
        // lower left of (0, -2).
        m_alignment = m_alignment % 3 + 3 * (2 - m_alignment / 3);
    }
    return true;
}

void Image2dFeature::Write(DocumentWriter& writer) const {
    writer.WriteBytes(GetImageData());
    writer.WritePoint(m_point);
    writer.WriteInt32(m_alignment);
    writer.WriteDouble(m_width);
    writer.WriteDouble(m_height);
    writer.WriteDouble(m_angle);
    writer.WriteBool(m_mirrored);
    writer.WriteFloat(m_contrast);
    writer.WriteFloat(m_brightness);
}

// Empty bytes are how Write stores a feature without a picture. Point, alignment, sizes and angle
// go through their setters, so the same range checks apply to stored data.
void Image2dFeature::Read(DocumentReader& reader) {
    const QByteArray bytes = reader.ReadBytes();
    if (bytes.isEmpty()) {
        DeleteImage();
    } else {
        reader.Require(SetImageData(bytes) == 1);
    }
    reader.Require(SetPoint(reader.ReadPoint()) == 1);
    reader.Require(SetAlignment(reader.ReadInt32()) == 1);
    reader.Require(SetWidth(reader.ReadDouble()) == 1);
    reader.Require(SetHeight(reader.ReadDouble()) == 1);
    reader.Require(SetAngle(reader.ReadDouble()) == 1);
    m_mirrored = reader.ReadBool();
    const float contrast = reader.ReadFloat();
    const float brightness = reader.ReadFloat();
    reader.Require(IsFraction(contrast) && IsFraction(brightness));
    m_contrast = contrast;
    m_brightness = brightness;
    UpdateDisplayImage();
}
