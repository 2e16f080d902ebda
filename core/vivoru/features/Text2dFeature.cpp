/*
 * Places a block of text by base point, angle and alignment, and derives the origin and corners
 * that the box, the feature points and the hit test work from. The block's size is stored, so a
 * new string or setting reaches it only through SetAutoLayoutRect, which Read and ScaleSize call
 * under auto layout. The colour is held by the base feature, and GetTextSetting puts it into the
 * setting it hands out. Changes that can be refused are tested before the members are assigned.
 */
#include "core/vivoru/features/Text2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/features/TextLayout.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <algorithm>
#include <cmath>

using FeatureMath::AngleGap;

namespace {

// NaN fails the first test and infinity the second; 0 is accepted.
bool IsSize(double value) {
    return value >= 0.0 && std::isfinite(value);
}

// Mirrors an alignment left/right (0 <-> 2) or top/bottom (0 <-> 6).
int MirrorAlignment(int alignment, bool leftRight) {
    // Alignments form a 3 by 3 grid with columns from the left and rows from the bottom. Alignment
    // 5 is row 1, column 2: left/right gives 3, while top/bottom gives 5 again because the middle
    // row mirrors onto itself.
    const int column = alignment % 3;
    const int row = alignment / 3;
    return leftRight ? row * 3 + (2 - column) : (2 - row) * 3 + column;
}

}  // namespace

int Text2dFeature::SetText(const QString& text) {
    if (text.size() > kMaxTextLength) {
        return 0;
    }
    m_text = text;
    return 1;
}

int Text2dFeature::SetPoint(const TqGePnt2d& point) {
    if (!point.IsFinite()) {
        return 0;
    }
    m_point = point;
    return 1;
}

int Text2dFeature::SetAngle(double degrees) {
    return FeatureMath::StoreAngle(m_angle, degrees);
}

TextSetting Text2dFeature::GetTextSetting() const {
    TextSetting setting = m_setting;
    setting.SetColorNo(GetColorNo());
    return setting;
}

int Text2dFeature::SetTextSetting(const TextSetting& setting) {
    // Merged in a copy, so a refusal leaves m_setting as it was.
    TextSetting merged = m_setting;
    if (merged.SetOnlyDefValue(&setting) == 0) {
        return 0;
    }
    const std::int16_t colorNo = setting.GetColorNo();
    // The last step that can fail, so it comes before m_setting is replaced. An unset number, or
    // the one already held, skips the call.
    if (colorNo != kUnsetSettingNumber && colorNo != GetColorNo() && SetColorNo(colorNo) == 0) {
        return 0;
    }
    m_setting = merged;
    return 1;
}

void Text2dFeature::SetAutoLayoutRect() {
    const TextLayout::Extent extent = TextLayout::Measure(m_text, m_setting);
    m_layoutWidth = extent.width;
    m_layoutHeight = extent.height;
}

int Text2dFeature::SetLayoutRect(double width, double height) {
    if (!IsSize(width) || !IsSize(height)) {
        return 0;
    }
    m_layoutWidth = width;
    m_layoutHeight = height;
    return 1;
}

int Text2dFeature::ScaleSize(double factor, int flag) {
    if (!(factor > 0.0) || !std::isfinite(factor)) {
        return 0;
    }
    TextSetting scaled = m_setting;
    const double width = m_layoutWidth * factor;
    const double height = m_layoutHeight * factor;
    // A size the setting refuses (beyond its range) refuses the whole.
    TextSetting check = scaled;
    // The scaling runs first, then its results go through the setters of check, which is used for
    // their verdict alone and thrown away.
    if (scaled.ScaleSize(factor) == 0 || !std::isfinite(width) || !std::isfinite(height) ||
        check.SetTextHeight(scaled.GetTextHeight()) == 0 ||
        check.SetCharSpacing(scaled.GetCharSpacing()) == 0 ||
        check.SetLineSpacing(scaled.GetLineSpacing()) == 0) {
        return 0;
    }
    m_setting = scaled;
    m_layoutWidth = width;
    m_layoutHeight = height;
    // Replaces the multiplied rectangle with a measured one. Transform passes flag 0 and so keeps
    // the proportional size.
    if (flag == 1 && m_autoLayout == 1) {
        SetAutoLayoutRect();
    }
    return 1;
}

TqGePnt2d Text2dFeature::GetBlockOrigin() const {
    const int alignment = m_setting.GetAlignment();
    // Steps from the base point to the lower-left corner: columns 0, 1 and 2 go left by none, half
    // or all of the width, and rows go down likewise. Alignment 4 on a 10 by 4 block gives (-5,
    // -2), which an angle of 90 degrees turns into (2, -5).
    const double x = -(alignment % 3) * 0.5 * m_layoutWidth;
    const double y = -(alignment / 3) * 0.5 * m_layoutHeight;
    const double radians = m_angle * TqGe::kDegToRad;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return TqGePnt2d(m_point.X() + c * x - s * y, m_point.Y() + s * x + c * y);
}

void Text2dFeature::GetCorners(TqArrayOfGePnt2d& corners) const {
    const TqGePnt2d origin = GetBlockOrigin();
    const double radians = m_angle * TqGe::kDegToRad;
    const TqGeXY u(std::cos(radians), std::sin(radians));
    // u turned by 90 degrees, the direction in which the block's height runs.
    const TqGeXY v(-u.Y(), u.X());
    corners.Clear();
    corners.Add(origin);
    corners.Add(TqGePnt2d(origin.XY() + u * m_layoutWidth));
    corners.Add(TqGePnt2d(origin.XY() + u * m_layoutWidth + v * m_layoutHeight));
    corners.Add(TqGePnt2d(origin.XY() + v * m_layoutHeight));
}

int Text2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureText) {
        const auto* text = static_cast<const Text2dFeature*>(source);
        m_text = text->m_text;
        m_point = text->m_point;
        m_angle = text->m_angle;
        m_setting = text->m_setting;
        m_autoLayout = text->m_autoLayout;
        // The rectangle travels with the string, so the copy needs no measuring even under auto
        // layout.
        m_layoutWidth = text->m_layoutWidth;
        m_layoutHeight = text->m_layoutHeight;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Text2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Text2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Text2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& text = static_cast<const Text2dFeature&>(other);
    // One tolerance serves different measures: absolute for the base point and the angle, relative
    // for sizes above 1. At the default 1e-7, widths of 1000 and 1000.00005 match, as the
    // allowance there is about 1e-4.
    return m_text == text.m_text && m_point.IsEqual(text.m_point, tolerance) &&
           AngleGap(m_angle, text.m_angle) <= tolerance &&
           IsTextSettingNear(GetTextSetting(), text.GetTextSetting(), tolerance) &&
           m_autoLayout == text.m_autoLayout &&
           IsNearSize(m_layoutWidth, text.m_layoutWidth, tolerance) &&
           IsNearSize(m_layoutHeight, text.m_layoutHeight, tolerance);
}

bool Text2dFeature::GetBox(TqGeBndBox2d& box) const {
    TqArrayOfGePnt2d corners;
    GetCorners(corners);
    box.SetVoid();
    // Gives the box a point even when the rectangle has no size, so the result needs no test.
    box.Add(m_point);
    for (const TqGePnt2d& corner : corners) {
        box.Add(corner);
    }
    return true;
}

void Text2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    TqArrayOfGePnt2d corners;
    GetCorners(corners);
    points.Clear();
    points.Add(m_point);
    for (const TqGePnt2d& corner : corners) {
        points.Add(corner);
    }
}

bool Text2dFeature::Transform(const TqGeGTrsf2d& transform, double sizeScale) {
    const TqGePnt2d point = transform.Transform(m_point);
    const double radians = m_angle * TqGe::kDegToRad;
    // The mapped x axis alone sets the new angle. A map that shrinks it to nothing leaves no
    // direction to write along and is refused.
    const TqGeXY axis = transform.TransformVector(TqGeXY(std::cos(radians), std::sin(radians)));
    if (!point.IsFinite() || !axis.IsFinite() || axis.Modulus() <= TqGe::Resolution()) {
        return false;
    }
    // Later steps work on this copy, so a refused scale leaves the text unchanged.
    Text2dFeature moved = *this;
    const double scale = std::fabs(sizeScale);
    if (scale != 1.0 && moved.ScaleSize(scale, 0) == 0) {
        return false;
    }
    moved.m_point = point;
    double degrees = std::atan2(axis.Y(), axis.X()) * TqGe::kRadToDeg;
    if (transform.IsNegative()) {
        // The mirror image of the block, written forwards: either turned
        // half round with left and right swapped, or upright with top and
        // bottom swapped, whichever reads the right way up.
        const double turned = degrees + 180.0;
        // Mirroring x at angle 0 gives degrees 180 and turned 360, cosine 1, so the text takes the
        // half turn and alignment 0 becomes 2. Mirroring y gives degrees 0 and turned 180, cosine
        // -1, so the angle stays and alignment 0 becomes 6. The small slack keeps rounding from
        // deciding the case of upright lines, where the cosine is about 0.
        const bool leftRight = std::cos(turned * TqGe::kDegToRad) >= -1e-12;
        if (leftRight) {
            degrees = turned;
        }
        moved.m_setting.SetAlignment(MirrorAlignment(moved.m_setting.GetAlignment(), leftRight));
    }
    moved.m_angle = TqGe::CorrectAngle(degrees);
    *this = moved;
    return true;
}

double Text2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    const TqGePnt2d origin = GetBlockOrigin();
    const double radians = m_angle * TqGe::kDegToRad;
    const TqGeXY u(std::cos(radians), std::sin(radians));
    const TqGeXY v(-u.Y(), u.X());
    const TqGeXY d = point.XY() - origin.XY();
    const double x = d.Dot(u);
    const double y = d.Dot(v);
    // In the block's own axes these are the distances outside it, 0 within. For a 10 by 4 block
    // the local point (13, 8) gives 3 and 4, so a distance of 5.
    const double dx = std::max({-x, x - m_layoutWidth, 0.0});
    const double dy = std::max({-y, y - m_layoutHeight, 0.0});
    const double distance = std::hypot(dx, dy);
    // A negative or NaN tolerance makes every point a miss, even one inside the block.
    return tolerance >= 0.0 && distance <= tolerance ? distance : -1.0;
}

void Text2dFeature::Write(DocumentWriter& writer) const {
    writer.WriteString(m_text);
    writer.WritePoint(m_point);
    writer.WriteDouble(m_angle);
    // Written with the text's own colour number, which SetTextSetting hands back to the text in
    // Read.
    GetTextSetting().Write(writer);
    writer.WriteUInt8(static_cast<std::uint8_t>(m_autoLayout));
    writer.WriteDouble(m_layoutWidth);
    writer.WriteDouble(m_layoutHeight);
}

void Text2dFeature::Read(DocumentReader& reader) {
    reader.Require(SetText(reader.ReadString()) == 1);
    reader.Require(SetPoint(reader.ReadPoint()) == 1);
    const double angle = reader.ReadDouble();
    // The range is half open: 0 passes, 360 does not.
    reader.Require(std::isfinite(angle) && angle >= 0.0 && angle < 360.0);
    m_angle = angle;
    TextSetting setting;
    setting.Read(reader);
    reader.Require(SetTextSetting(setting) == 1);
    const std::uint8_t autoLayout = reader.ReadUInt8();
    reader.Require(autoLayout <= 1);
    m_autoLayout = autoLayout;
    const double width = reader.ReadDouble();
    const double height = reader.ReadDouble();
    // The stored size has to be valid even when a fresh measurement is about to replace it.
    reader.Require(SetLayoutRect(width, height) == 1);
    // Fonts differ between machines: a text that follows its string is
    // measured again where it is read.
    if (m_autoLayout == 1) {
        SetAutoLayoutRect();
    }
}
