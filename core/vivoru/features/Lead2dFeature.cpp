/*
 * Builds a leader line with an optional text and underline at its end. Points, text, placement,
 * text point and setting are the stored state; Relayout works out the text block and underline
 * from them, so a change to that state has to be followed by it. GetParts turns state and layout
 * into plain features, and member resolving, box and hit test all go by those parts, so they
 * agree. Colour, line type and line width numbers live in the base feature.
 */
#include "core/vivoru/features/Lead2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/LeadLine.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/TextLayout.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

// Starts from b, takes over each size of a that is near enough, then compares exactly with a. A
// size too far off keeps b's value and fails, and other values must be equal outright.
bool IsLeadSettingNear(const LeadSetting& a, const LeadSetting& b, double tolerance) {
    LeadSetting sizesOfA = b;
    const auto near = [&](double x, double y) { return IsNearSize(x, y, tolerance); };
    if (near(a.GetSize(), b.GetSize())) {
        sizesOfA.SetSize(a.GetSize());
    }
    if (near(a.GetVerticalDistance(), b.GetVerticalDistance())) {
        sizesOfA.SetVerticalDistance(a.GetVerticalDistance());
    }
    if (near(a.GetDistanceFromLastPoint(), b.GetDistanceFromLastPoint())) {
        sizesOfA.SetDistanceFromLastPoint(a.GetDistanceFromLastPoint());
    }
    if (near(a.GetTextPosAngle(), b.GetTextPosAngle())) {
        sizesOfA.SetTextPosAngle(a.GetTextPosAngle());
    }
    if (near(a.GetUnderLineExtension(), b.GetUnderLineExtension())) {
        sizesOfA.SetUnderLineExtension(a.GetUnderLineExtension());
    }
    if (IsTextSettingNear(a.GetTextFont(), b.GetTextFont(), tolerance)) {
        sizesOfA.SetTextFont(a.GetTextFont());
    }
    return a.IsEqual(sizesOfA);
}

Lead2dFeature::Lead2dFeature() : Feature2dBase(kFeatureLead) {}

int Lead2dFeature::SetPointArray(const TqArrayOfGePnt2d& points) {
    TqArrayOfGePnt2d merged;
    if (!LeadLine::MergePoints(points, merged) || merged.Length() < 2) {
        return 0;
    }
    // Worked on a copy, so a refused layout leaves the lead as it was.
    Lead2dFeature changed = *this;
    changed.m_points = merged;
    // With placement 0 the text hangs on the last point, so m_textPoint follows it; with 1 it
    // stays where it was put.
    if (changed.m_placement == 0) {
        changed.m_textPoint = merged.Last();
    }
    if (changed.Relayout() == 0) {
        return 0;
    }
    *this = changed;
    return 1;
}

// A point falling on a neighbour is refused here, since merging in SetPointArray could drop it and
// shift the indexes after it.
int Lead2dFeature::SetPoint(int index, const TqGePnt2d& point) {
    if (index < 0 || index >= m_points.Length() || !point.IsFinite() ||
        (index > 0 && m_points[index - 1].IsEqual(point, TqGe::kPointTol)) ||
        (index + 1 < m_points.Length() && m_points[index + 1].IsEqual(point, TqGe::kPointTol))) {
        return 0;
    }
    TqArrayOfGePnt2d points = m_points;
    points.SetAt(index, point);
    return SetPointArray(points);
}

// The text is kept even when Relayout answers 0, as it does while there are fewer than two points.
int Lead2dFeature::SetText(const QString& text) {
    if (text.size() > Text2dFeature::kMaxTextLength) {
        return 0;
    }
    m_text = text;
    Relayout();
    return 1;
}

int Lead2dFeature::SetTextPlacement(int placement) {
    if (placement != 0 && placement != 1) {
        return 0;
    }
    m_placement = placement;
    Relayout();
    return 1;
}

int Lead2dFeature::SetTextPoint(const TqGePnt2d& point) {
    if (!point.IsFinite()) {
        return 0;
    }
    m_textPoint = point;
    Relayout();
    return 1;
}

// The numbers inside m_setting may be out of date; those of the base feature count.
LeadSetting Lead2dFeature::GetLeadSetting() const {
    LeadSetting setting = m_setting;
    setting.SetColorNo(GetColorNo());
    setting.SetLineTypeNo(GetLineTypeNo());
    setting.SetLineWidthNo(GetLineWidthNo());
    return setting;
}

// The reverse of GetLeadSetting: numbers that are set go to the base feature, unset ones leave its
// values alone. One refused number drops the whole change, because only the copy was altered.
int Lead2dFeature::SetLeadSetting(const LeadSetting& setting) {
    Lead2dFeature changed = *this;
    if (changed.m_setting.SetOnlyDefValue(&setting) == 0) {
        return 0;
    }
    if ((setting.GetColorNo() != kUnsetSettingNumber &&
         changed.SetColorNo(setting.GetColorNo()) == 0) ||
        (setting.GetLineTypeNo() != kUnsetSettingNumber &&
         changed.SetLineTypeNo(setting.GetLineTypeNo()) == 0) ||
        (setting.GetLineWidthNo() != kUnsetSettingNumber &&
         changed.SetLineWidthNo(setting.GetLineWidthNo()) == 0)) {
        return 0;
    }
    changed.Relayout();
    *this = changed;
    return 1;
}

// Answers 0 when no layout can be made. The first checks come before the flags are cleared, so a
// refusal there keeps the old layout, while a later failure leaves neither text nor underline. An
// empty text is valid and has neither.
int Lead2dFeature::Relayout() {
    if (LeadLine::CountDistinctPoints(m_points) < 2 || m_points.Length() < 2 ||
        !m_textPoint.IsFinite() || (m_placement != 0 && m_placement != 1)) {
        return 0;
    }
    m_hasText = false;
    m_hasUnderline = false;
    if (m_text.isEmpty()) {
        return 1;
    }
    const TqGePnt2d& last = m_points.Last();
    const TqGeXY lastSegment = last.XY() - m_points[m_points.Length() - 2].XY();
    TqGePnt2d anchor = last;
    TqGeXY direction = lastSegment;
    // With its own text point the text leads away from the last point; when the two coincide, the
    // last segment's direction serves, which avoids a zero vector.
    if (m_placement == 1) {
        anchor = m_textPoint;
        const TqGeXY toText = m_textPoint.XY() - last.XY();
        if (toText.Modulus() > TqGe::kPointTol) {
            direction = toText;
        }
    }
    // Divides by the length, so whatever fills m_points has to keep the last two points apart.
    direction = direction * (1.0 / direction.Modulus());

    double degrees = 0.0;
    if (m_setting.GetTextAngleType() == 1) {
        degrees = m_setting.GetTextPosAngle();
    } else if (m_setting.GetTextAngleType() == 2) {
        degrees = TqGe::CorrectAngle(std::atan2(direction.Y(), direction.X()) * TqGe::kRadToDeg);
        // Kept readable: never upside down.
        if (degrees > 90.0 + 1e-12 && degrees <= 270.0 + 1e-12) {
            // A direction of 150 degrees becomes -30 before correction, the same slope read from
            // the other end; 90 stays and 270 turns to 90.
            degrees = TqGe::CorrectAngle(degrees - 180.0);
        }
    }
    const double radians = degrees * TqGe::kDegToRad;
    const TqGeXY along(std::cos(radians), std::sin(radians));
    const TqGeXY across(-along.Y(), along.X());
    // Forward means the text runs the way the lead points; otherwise it is right aligned and grows
    // backwards. The small margin keeps rounding from flipping text at right angles to the lead.
    const bool forward = direction.Dot(along) >= -1e-12;
    const double side = forward ? 1.0 : -1.0;

    TextSetting font = m_setting.GetTextFont();
    const int column = forward ? 0 : 2;
    // The column puts the base point at the text's left (0) or right (2). With anchor (10, 5),
    // level text, distance 1 and vertical distance 0.5, the default case gives (11, 5.5) forward
    // and (9, 5.5) backward.
    TqGeXY base = anchor.XY() + along * (side * m_setting.GetDistanceFromLastPoint());
    switch (m_setting.GetTextVerticalOrient()) {
        case 1:
            font.SetAlignment(3 + column);
            break;
        case 2:
            font.SetAlignment(6 + column);
            base -= across * m_setting.GetVerticalDistance();
            break;
        default:
            font.SetAlignment(column);
            base += across * m_setting.GetVerticalDistance();
            break;
    }
    Text2dFeature text;
    if (text.SetText(m_text) == 0 || text.SetPoint(TqGePnt2d(base)) == 0 ||
        text.SetAngle(degrees) == 0 || text.SetTextSetting(font) == 0) {
        return 0;
    }
    text.SetAutoLayout(1);
    text.SetAutoLayoutRect();
    m_layoutText = text;
    m_hasText = true;
    if (m_setting.GetWithUnderLine() == 1) {
        // Spans the gap, the text and the extension: 1 + 20 + 2 reaches 23, so from (10, 5) a
        // level underline ends at (33, 5), or at (-13, 5) when backward.
        const double reach = m_setting.GetDistanceFromLastPoint() + text.GetLayoutWidth() +
                             m_setting.GetUnderLineExtension();
        m_underlineStart = anchor;
        m_underlineEnd = TqGePnt2d(anchor.XY() + along * (side * reach));
        m_hasUnderline = !m_underlineStart.IsEqual(m_underlineEnd, TqGe::kPointTol);
    }
    return 1;
}

// The points mean something only while m_hasUnderline is true; Relayout does not reset them.
void Lead2dFeature::GetUnderLine(TqGePnt2d& start, TqGePnt2d& end) const {
    start = m_underlineStart;
    end = m_underlineEnd;
}

std::int16_t Lead2dFeature::GetTextColorNo() const {
    return m_setting.GetTextColorDifferentLead() == 1 ? m_setting.GetTextFont().GetColorNo()
                                                      : GetColorNo();
}

std::vector<std::unique_ptr<Feature2dBase>> Lead2dFeature::GetParts() const {
    LeadLine::Parts parts;
    if (m_points.Length() < 2) {
        return parts;
    }
    LeadLine::AddLeadParts(m_points, m_setting.GetType(), m_setting.GetSize(), *this, parts);
    if (m_hasUnderline) {
        auto underline = std::make_unique<Line2dFeature>();
        LeadLine::TakeNumbers(*underline, *this);
        if (underline->SetPoint(m_underlineStart, m_underlineEnd) == 1) {
            parts.push_back(std::move(underline));
        }
    }
    if (m_hasText) {
        auto text = std::make_unique<Text2dFeature>(m_layoutText);
        LeadLine::TakeNumbers(*text, *this);
        // Set after TakeNumbers, so that the text's own colour is the one that stays.
        text->SetColorNo(GetTextColorNo());
        text->ClearAttribute();
        parts.push_back(std::move(text));
    }
    TqArrayOfGePnt2d markers = m_points;
    if (m_placement == 1) {
        markers.Add(m_textPoint);
    }
    LeadLine::AddMarkers(markers, *this, parts);
    for (auto& part : parts) {
        part->ClearAttribute();
    }
    return parts;
}

bool Lead2dFeature::ResolveMembers(const Draw2dDocument& /*document*/,
                                   ResolvedFeature2dList& members) const {
    return LeadLine::ResolveParts(GetParts(), kFeatureLead, members);
}

// The finished layout is copied with the state it came from, so no Relayout is needed.
int Lead2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureLead) {
        const auto* lead = static_cast<const Lead2dFeature*>(source);
        m_points = lead->m_points;
        m_text = lead->m_text;
        m_placement = lead->m_placement;
        m_textPoint = lead->m_textPoint;
        m_setting = lead->m_setting;
        m_hasText = lead->m_hasText;
        m_layoutText = lead->m_layoutText;
        m_hasUnderline = lead->m_hasUnderline;
        m_underlineStart = lead->m_underlineStart;
        m_underlineEnd = lead->m_underlineEnd;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Lead2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Lead2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

// The layout is left out, since it follows from the values compared. GetLeadSetting is used so
// that the numbers in force are compared.
bool Lead2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& lead = static_cast<const Lead2dFeature&>(other);
    return m_points.IsEqual(lead.m_points, tolerance) && m_text == lead.m_text &&
           m_placement == lead.m_placement && m_textPoint.IsEqual(lead.m_textPoint, tolerance) &&
           IsLeadSettingNear(GetLeadSetting(), lead.GetLeadSetting(), tolerance);
}

bool Lead2dFeature::GetBox(TqGeBndBox2d& box) const {
    return LeadLine::GetPartsBox(GetParts(), box);
}

void Lead2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points = m_points;
    if (m_placement == 1) {
        points.Add(m_textPoint);
    }
}

// Changes a copy and stores it only at the end, so false leaves the lead unchanged. The sign of
// sizeScale is dropped before it scales the setting's sizes.
bool Lead2dFeature::Transform(const TqGeGTrsf2d& transform, double sizeScale) {
    Lead2dFeature moved = *this;
    TqArrayOfGePnt2d points;
    for (const TqGePnt2d& point : m_points) {
        points.Add(transform.Transform(point));
    }
    moved.m_points = points;
    moved.m_textPoint = transform.Transform(m_textPoint);
    const double scale = std::fabs(sizeScale);
    if (scale != 1.0 && moved.m_setting.ScaleSize(scale) == 0) {
        return false;
    }
    // Only a fixed angle has to be turned here; type 2 comes out of the moved points in Relayout.
    // A quarter turn takes 30 degrees to 120, and mirroring in the x axis takes it to 330.
    if (m_setting.GetTextAngleType() == 1) {
        const double radians = m_setting.GetTextPosAngle() * TqGe::kDegToRad;
        const TqGeXY axis = transform.TransformVector(TqGeXY(std::cos(radians), std::sin(radians)));
        if (axis.IsFinite() && axis.Modulus() > TqGe::Resolution()) {
            moved.m_setting.SetTextPosAngle(
                TqGe::CorrectAngle(std::atan2(axis.Y(), axis.X()) * TqGe::kRadToDeg));
        }
    }
    // A map that makes points coincide is refused, not stored with fewer points.
    if (LeadLine::CountDistinctPoints(points) != points.Length() || moved.Relayout() == 0) {
        return false;
    }
    *this = moved;
    return true;
}

double Lead2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    return LeadLine::HitParts(GetParts(), point, tolerance);
}

void Lead2dFeature::Write(DocumentWriter& writer) const {
    writer.WritePoints(m_points);
    writer.WriteString(m_text);
    writer.WriteUInt8(static_cast<std::uint8_t>(m_placement));
    writer.WritePoint(m_textPoint);
    GetLeadSetting().Write(writer);
}

void Lead2dFeature::Read(DocumentReader& reader) {
    TqArrayOfGePnt2d points;
    reader.ReadPoints(points);
    reader.Require(points.Length() >= 2 &&
                   LeadLine::CountDistinctPoints(points) == points.Length());
    m_points = points;
    const QString text = reader.ReadString();
    reader.Require(text.size() <= Text2dFeature::kMaxTextLength);
    m_text = text;
    const std::uint8_t placement = reader.ReadUInt8();
    reader.Require(placement <= 1);
    m_placement = placement;
    const TqGePnt2d textPoint = reader.ReadPoint();
    reader.Require(textPoint.IsFinite());
    m_textPoint = textPoint;
    LeadSetting setting;
    setting.Read(reader);
    // SetLeadSetting ignores a failed layout, so the Relayout check after it is what catches one.
    reader.Require(SetLeadSetting(setting) == 1);
    // The layout is not stored: it is worked out from what was read.
    reader.Require(Relayout() == 1);
}
