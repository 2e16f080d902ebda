/*
 * Holds an embedded object as a block of content, a picture that shows it and an upright
 * rectangular frame. The frame is the point, width and height kept here, and the picture carries
 * its own copy of them, which PlacePicture refreshes after a change. Copies share the content
 * block, which is replaced and never edited. Write and Read handle the same fields in the same
 * order, and Read passes the frame, natural size and background through the setters.
 */
#include "core/vivoru/features/OleObject2dFeature.h"

#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <algorithm>
#include <cmath>

// The bytes and their two names form one block, held through a pointer to const, so copying an
// object does not duplicate the bytes.
struct OleObject2dFeature::Content {
    QByteArray bytes;
    QString fileName;
    QString mimeType;
};

namespace {

// NaN fails the first comparison and infinity the second test, so only finite sizes above zero
// pass.
bool IsObjectSize(double value) {
    return value > 0.0 && std::isfinite(value);
}

constexpr std::int16_t kNoBackColor = 0x7FFF;

// Accepts 1 to 256 or the separate value for no colour; 0 and negative numbers are refused.
bool IsBackColorNo(std::int16_t number) {
    return number == kNoBackColor || (number >= 1 && number <= 256);
}

}  // namespace

OleObject2dFeature::~OleObject2dFeature() = default;

// Makes a new block instead of changing the old one, so objects copied earlier keep the content
// they had.
void OleObject2dFeature::SetContent(const QByteArray& bytes, const QString& fileName,
                                    const QString& mimeType) {
    m_content = std::make_shared<const Content>(Content{bytes, fileName, mimeType});
}

const QByteArray& OleObject2dFeature::GetContentData() const {
    // A static empty value lets the getter return a reference even when there is no content. A
    // reference into real content lasts only as long as some object holds that block, so do not
    // keep it across SetContent.
    static const QByteArray empty;
    return m_content != nullptr ? m_content->bytes : empty;
}

const QString& OleObject2dFeature::GetFileName() const {
    static const QString empty;
    return m_content != nullptr ? m_content->fileName : empty;
}

const QString& OleObject2dFeature::GetMimeType() const {
    static const QString empty;
    return m_content != nullptr ? m_content->mimeType : empty;
}

int OleObject2dFeature::SetPicture(const QImage& picture) {
    if (m_picture.SetImage(picture) == 0) {
        return 0;
    }
    // Applied after the image is set, so the picture takes up the object's frame whatever size the
    // image has.
    PlacePicture();
    return 1;
}

// Must run after a change to m_point, m_width or m_height: HitTest asks the picture, while GetBox
// uses these fields, and the two would otherwise disagree.
void OleObject2dFeature::PlacePicture() {
    m_picture.SetPoint(m_point);
    m_picture.SetWidth(m_width);
    m_picture.SetHeight(m_height);
}

int OleObject2dFeature::SetPoint(const TqGePnt2d& point) {
    if (!point.IsFinite()) {
        return 0;
    }
    m_point = point;
    PlacePicture();
    return 1;
}

int OleObject2dFeature::SetWidth(double width) {
    if (!IsObjectSize(width)) {
        return 0;
    }
    m_width = width;
    PlacePicture();
    return 1;
}

int OleObject2dFeature::SetHeight(double height) {
    if (!IsObjectSize(height)) {
        return 0;
    }
    m_height = height;
    PlacePicture();
    return 1;
}

// Leaves the frame alone, so the picture need not be placed again.
int OleObject2dFeature::SetNaturalWidth(double width) {
    if (!IsObjectSize(width)) {
        return 0;
    }
    m_naturalWidth = width;
    return 1;
}

int OleObject2dFeature::SetNaturalHeight(double height) {
    if (!IsObjectSize(height)) {
        return 0;
    }
    m_naturalHeight = height;
    return 1;
}

int OleObject2dFeature::SetBackgroundMode(int mode) {
    if (mode != 0 && mode != 1) {
        return 0;
    }
    m_backgroundMode = static_cast<std::uint8_t>(mode);
    return 1;
}

int OleObject2dFeature::SetBackColorNo(std::int16_t number) {
    if (!IsBackColorNo(number)) {
        return 0;
    }
    m_backColorNo = number;
    return 1;
}

// A closed outline of five points: the corners from the lower left, going right and then up, with
// the first repeated at the end.
void OleObject2dFeature::GetBounds(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_point);
    points.Add(TqGePnt2d(m_point.X() + m_width, m_point.Y()));
    points.Add(TqGePnt2d(m_point.X() + m_width, m_point.Y() + m_height));
    points.Add(TqGePnt2d(m_point.X(), m_point.Y() + m_height));
    points.Add(m_point);
}

int OleObject2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureOleObject) {
        const auto* object = static_cast<const OleObject2dFeature*>(source);
        // Shares the block by pointer. The picture is copied together with the frame it was placed
        // in, so it needs no new placing.
        m_content = object->m_content;
        m_picture = object->m_picture;
        m_point = object->m_point;
        m_width = object->m_width;
        m_height = object->m_height;
        m_naturalWidth = object->m_naturalWidth;
        m_naturalHeight = object->m_naturalHeight;
        m_reservedValue = object->m_reservedValue;
        m_itemFlag = object->m_itemFlag;
        m_itemNumber = object->m_itemNumber;
        m_backgroundMode = object->m_backgroundMode;
        m_backColorNo = object->m_backColorNo;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> OleObject2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<OleObject2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool OleObject2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& object = static_cast<const OleObject2dFeature&>(other);
    // Compares the content by value, so two objects loaded separately can be equal without sharing
    // a block. The points and sizes use the tolerance; the numbers and flags must match exactly.
    return GetContentData() == object.GetContentData() && GetFileName() == object.GetFileName() &&
           GetMimeType() == object.GetMimeType() &&
           m_picture.GetImageData() == object.m_picture.GetImageData() &&
           m_point.IsEqual(object.m_point, tolerance) &&
           std::fabs(m_width - object.m_width) <= tolerance &&
           std::fabs(m_height - object.m_height) <= tolerance &&
           std::fabs(m_naturalWidth - object.m_naturalWidth) <= tolerance &&
           std::fabs(m_naturalHeight - object.m_naturalHeight) <= tolerance &&
           m_reservedValue == object.m_reservedValue && m_itemFlag == object.m_itemFlag &&
           m_itemNumber == object.m_itemNumber && m_backgroundMode == object.m_backgroundMode &&
           m_backColorNo == object.m_backColorNo;
}

bool OleObject2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    box.Add(m_point);
    box.Add(TqGePnt2d(m_point.X() + m_width, m_point.Y() + m_height));
    return true;
}

void OleObject2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    GetBounds(points);
    // Drops the repeated first corner so that it is not offered twice, then adds the centre. A 2
    // by 4 frame at (1,1) gives its four corners and (2,3).
    points.Remove(points.Length() - 1);
    points.Add(TqGePnt2d(m_point.X() + m_width / 2.0, m_point.Y() + m_height / 2.0));
}

double OleObject2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    return m_picture.HitTest(point, tolerance);
}

// Maps the corner and the two sides separately, and accepts the result only if the sides stay
// along the axes, because the frame has no angle to store. A quarter turn is refused and the
// object stays as it was, while scaling, mirroring along an axis and a half turn are accepted.
bool OleObject2dFeature::Transform(const TqGeGTrsf2d& transform, double /*sizeScale*/) {
    const TqGePnt2d lowerLeft = transform.Transform(m_point);
    const TqGeVec2d u = transform.Transform(TqGeVec2d(m_width, 0.0));
    const TqGeVec2d v = transform.Transform(TqGeVec2d(0.0, m_height));
    const double width = std::fabs(u.X());
    const double height = std::fabs(v.Y());
    // The allowed tilt is relative to the side's length, so rounding in a half turn passes for
    // large and small frames alike.
    if (!lowerLeft.IsFinite() || !IsObjectSize(width) || !IsObjectSize(height) ||
        std::fabs(u.Y()) > 1e-9 * width || std::fabs(v.X()) > 1e-9 * height) {
        return false;
    }
    // A mirrored side points left or down, so the mapped corner may no longer be the lower left
    // one. A half turn about the origin takes a 2 by 4 frame at (1,1) to corner (-1,-1) with sides
    // (-2,0) and (0,-4), which gives the point (-3,-5).
    m_point = TqGePnt2d(std::min(lowerLeft.X(), lowerLeft.X() + u.X()),
                        std::min(lowerLeft.Y(), lowerLeft.Y() + v.Y()));
    m_width = width;
    m_height = height;
    PlacePicture();
    return true;
}

// The fields carry no tags here, so a change of order or type must be made in Read as well.
void OleObject2dFeature::Write(DocumentWriter& writer) const {
    writer.WriteBytes(GetContentData());
    writer.WriteString(GetFileName());
    writer.WriteString(GetMimeType());
    writer.WriteBytes(m_picture.GetImageData());
    writer.WritePoint(m_point);
    writer.WriteDouble(m_width);
    writer.WriteDouble(m_height);
    writer.WriteDouble(m_naturalWidth);
    writer.WriteDouble(m_naturalHeight);
    writer.WriteInt32(m_reservedValue);
    writer.WriteUInt8(m_itemFlag);
    writer.WriteUInt16(m_itemNumber);
    writer.WriteUInt8(m_backgroundMode);
    writer.WriteInt16(m_backColorNo);
}

void OleObject2dFeature::Read(DocumentReader& reader) {
    const QByteArray bytes = reader.ReadBytes();
    const QString fileName = reader.ReadString();
    const QString mimeType = reader.ReadString();
    SetContent(bytes, fileName, mimeType);
    const QByteArray picture = reader.ReadBytes();
    // Empty bytes stand for no picture and are not an error; the picture is cleared so that one
    // held before does not remain.
    if (picture.isEmpty()) {
        m_picture.DeleteImage();
    } else {
        reader.Require(m_picture.SetImageData(picture) == 1);
    }
    // The setters apply their usual limits to the values read, and the three for the frame also
    // place the picture, which has its full frame once the height is set.
    reader.Require(SetPoint(reader.ReadPoint()) == 1);
    reader.Require(SetWidth(reader.ReadDouble()) == 1);
    reader.Require(SetHeight(reader.ReadDouble()) == 1);
    reader.Require(SetNaturalWidth(reader.ReadDouble()) == 1);
    reader.Require(SetNaturalHeight(reader.ReadDouble()) == 1);
    m_reservedValue = reader.ReadInt32();
    m_itemFlag = reader.ReadUInt8();
    m_itemNumber = reader.ReadUInt16();
    reader.Require(SetBackgroundMode(reader.ReadUInt8()) == 1);
    reader.Require(SetBackColorNo(reader.ReadInt16()) == 1);
}
