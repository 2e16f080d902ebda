/*
 * Lays out a balloon from its lead points, text and setting, and turns it into simpler features on
 * request. Relayout derives the centre, the divided state and the placed texts from those three
 * inputs, so code that changes an input must run it before the derived values are used. GetParts
 * builds new line, circle, text and marker features from that layout at each call, and resolving,
 * the box and hit testing work on them. Setting changes and transforms are prepared on a copy,
 * which replaces the balloon only if they succeed.
 */
#include "core/vivoru/features/Balloon2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/LeadLine.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/TextLayout.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

namespace {

// Two characters, a backslash and a bar; a bar alone is ordinary text.
const QString kDivider = QStringLiteral("\\|");
// A text takes at most this share of the width it is given.
constexpr double kSingleFit = 0.8;
constexpr double kDividedFit = 0.9;

}  // namespace

// Starts from b, takes over each size or font of a that is near enough, then compares exactly. A
// value that is not near stays b's and makes the comparison fail, as does a difference in any
// other compared value.
bool IsBalloonSettingNear(const BalloonSetting& a, const BalloonSetting& b, double tolerance) {
    BalloonSetting sizesOfA = b;
    if (IsNearSize(a.GetSize(), b.GetSize(), tolerance)) {
        sizesOfA.SetSize(a.GetSize());
    }
    if (IsNearSize(a.GetLeadArrowSize(), b.GetLeadArrowSize(), tolerance)) {
        sizesOfA.SetLeadArrowSize(a.GetLeadArrowSize());
    }
    if (IsTextSettingNear(a.GetTextFont(), b.GetTextFont(), tolerance)) {
        sizesOfA.SetTextFont(a.GetTextFont());
    }
    return a.IsEqual(sizesOfA);
}

Balloon2dFeature::Balloon2dFeature() : Feature2dBase(kFeatureBalloon) {}

// Merging can shorten the list: two coincident points become one, which gives a balloon without a
// leader, centred on that point.
int Balloon2dFeature::SetLeadPointArray(const TqArrayOfGePnt2d& points) {
    TqArrayOfGePnt2d merged;
    if (!LeadLine::MergePoints(points, merged) || merged.IsEmpty()) {
        return 0;
    }
    m_points = merged;
    Relayout();
    return 1;
}

int Balloon2dFeature::SetLeadPoint(int index, const TqGePnt2d& point) {
    // The neighbour test comes first because SetLeadPointArray would merge the coinciding points,
    // dropping one and shifting the indices after it.
    if (index < 0 || index >= m_points.Length() || !point.IsFinite() ||
        (index > 0 && m_points[index - 1].IsEqual(point, TqGe::kPointTol)) ||
        (index + 1 < m_points.Length() && m_points[index + 1].IsEqual(point, TqGe::kPointTol))) {
        return 0;
    }
    TqArrayOfGePnt2d points = m_points;
    points.SetAt(index, point);
    return SetLeadPointArray(points);
}

int Balloon2dFeature::SetText(const QString& text) {
    if (text.size() > Text2dFeature::kMaxTextLength) {
        return 0;
    }
    // Accepted even while there are no points; Relayout then does nothing useful and the text is
    // laid out once points are set.
    m_text = text;
    Relayout();
    return 1;
}

BalloonSetting Balloon2dFeature::GetBalloonSetting() const {
    // The balloon's own numbers live in the base class and can change without m_setting, so they
    // are laid over the copy that is returned.
    BalloonSetting setting = m_setting;
    setting.SetColorNo(GetColorNo());
    setting.SetLineTypeNo(GetLineTypeNo());
    setting.SetLineWidthNo(GetLineWidthNo());
    return setting;
}

int Balloon2dFeature::SetBalloonSetting(const BalloonSetting& setting) {
    // Works on a copy so that a number refused further down does not leave the balloon half
    // changed.
    Balloon2dFeature changed = *this;
    if (changed.m_setting.SetOnlyDefValue(&setting) == 0) {
        return 0;
    }
    // kUnsetSettingNumber leaves the balloon's present number as it is.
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

int Balloon2dFeature::Relayout() {
    m_texts.clear();
    if (m_points.IsEmpty()) {
        return 0;
    }
    const double r = GetRadius();
    m_center = m_points.Last();
    if (m_points.Length() >= 2) {
        // The circle touches the last point with its near side: a leader running from x = 10 to x
        // = 30 with radius 5 puts the centre at x = 35, and one running from 50 to 30 puts it at
        // 25. A vertical last segment counts as running right.
        const double dx = m_points.Last().X() - m_points[m_points.Length() - 2].X();
        const double side = std::fabs(dx) < 1e-12 ? 1.0 : (dx > 0.0 ? 1.0 : -1.0);
        m_center = TqGePnt2d(m_center.X() + side * r, m_center.Y());
    }
    const qsizetype divider = m_text.indexOf(kDivider);
    // Type 1 divides the balloon even without a divider in the text; the whole text is then the
    // upper one and the lower half stays empty.
    m_divided = divider >= 0 || m_setting.GetType() == 1;
    QString upper = m_text;
    QString lower;
    // Only the first divider splits; a later one stays in the lower text as written.
    if (divider >= 0) {
        upper = m_text.left(divider);
        lower = m_text.mid(divider + kDivider.size());
    }
    const auto place = [&](const QString& string, double y, double width) {
        if (string.isEmpty()) {
            return;
        }
        TextSetting font = m_setting.GetTextFont();
        // Overrides the alignment of the setting's font, since the text is placed relative to the
        // centre.
        font.SetAlignment(4);
        Text2dFeature text;
        text.SetText(string);
        text.SetPoint(TqGePnt2d(m_center.X(), y));
        text.SetTextSetting(font);
        text.SetAutoLayout(1);
        text.SetAutoLayoutRect();
        // The layout has to be made once at the font's own width to be measured, then again after
        // narrowing. A text 20 wide with 16 allowed gets its width factor multiplied by 0.8. The
        // test for width > 0 keeps the factor from becoming 0.
        if (text.GetLayoutWidth() > width && width > 0.0) {
            // Narrowed, not lowered: the number must fit in the bubble.
            font.SetWidthFactor(font.GetWidthFactor() * width / text.GetLayoutWidth());
            text.SetTextSetting(font);
            text.SetAutoLayoutRect();
        }
        m_texts.push_back(text);
    };
    if (m_divided) {
        // At half a radius above or below the centre the circle is r * sqrt(3) wide. For r = 5
        // that is about 8.66, of which 7.79 may be used; an undivided text gets 8 of the full 10.
        const double chord = kDividedFit * r * std::sqrt(3.0);
        place(upper, m_center.Y() + r / 2.0, chord);
        place(lower, m_center.Y() - r / 2.0, chord);
    } else {
        place(upper, m_center.Y(), kSingleFit * 2.0 * r);
    }
    return 1;
}

std::vector<std::unique_ptr<Feature2dBase>> Balloon2dFeature::GetParts() const {
    LeadLine::Parts parts;
    if (m_points.IsEmpty()) {
        return parts;
    }
    if (m_points.Length() >= 2) {
        // Not a part itself: it carries the colour, line type and width numbers to AddLeadParts.
        // It starts with the balloon's numbers, and each flag equal to 1 replaces one of them.
        Line2dFeature numbers;
        LeadLine::TakeNumbers(numbers, *this);
        if (m_setting.GetLeadColorDifferentBalloon() == 1) {
            numbers.SetColorNo(m_setting.GetLeadColorNo());
        }
        if (m_setting.GetLeadLineTypeDifferentBalloon() == 1) {
            numbers.SetLineTypeNo(m_setting.GetLeadLineTypeNo());
        }
        if (m_setting.GetLeadLineWidthDifferentBalloon() == 1) {
            numbers.SetLineWidthNo(m_setting.GetLeadLineWidthNo());
        }
        LeadLine::AddLeadParts(m_points, m_setting.GetLeadArrowType(), m_setting.GetLeadArrowSize(),
                               numbers, parts);
    }
    auto circle = std::make_unique<Circle2dFeature>(m_center, GetRadius());
    LeadLine::TakeNumbers(*circle, *this);
    parts.push_back(std::move(circle));
    if (m_divided) {
        auto divider = std::make_unique<Line2dFeature>();
        LeadLine::TakeNumbers(*divider, *this);
        divider->SetPoint(TqGePnt2d(m_center.X() - GetRadius(), m_center.Y()),
                          TqGePnt2d(m_center.X() + GetRadius(), m_center.Y()));
        parts.push_back(std::move(divider));
    }
    const std::int16_t textColor = m_setting.GetTextColorDifferentBalloon() == 1
                                       ? m_setting.GetTextFont().GetColorNo()
                                       : GetColorNo();
    for (const Text2dFeature& laid : m_texts) {
        // A copy, so the stored layout can serve the next call. The colour is set after
        // TakeNumbers, which would otherwise put the balloon's colour over it.
        auto text = std::make_unique<Text2dFeature>(laid);
        LeadLine::TakeNumbers(*text, *this);
        text->SetColorNo(textColor);
        parts.push_back(std::move(text));
    }
    TqArrayOfGePnt2d markers = m_points;
    markers.Add(m_center);
    LeadLine::AddMarkers(markers, *this, parts);
    for (auto& part : parts) {
        part->ClearAttribute();
    }
    return parts;
}

bool Balloon2dFeature::ResolveMembers(const Draw2dDocument& /*document*/,
                                      ResolvedFeature2dList& members) const {
    return LeadLine::ResolveParts(GetParts(), kFeatureBalloon, members);
}

int Balloon2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureBalloon) {
        const auto* balloon = static_cast<const Balloon2dFeature*>(source);
        // The derived layout is copied along with the inputs, so the copy needs no Relayout.
        m_points = balloon->m_points;
        m_text = balloon->m_text;
        m_setting = balloon->m_setting;
        m_center = balloon->m_center;
        m_divided = balloon->m_divided;
        m_texts = balloon->m_texts;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Balloon2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Balloon2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Balloon2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& balloon = static_cast<const Balloon2dFeature&>(other);
    // The layout is left out because it follows from these inputs. GetBalloonSetting is used
    // rather than m_setting so that the numbers in effect are compared.
    return m_points.IsEqual(balloon.m_points, tolerance) && m_text == balloon.m_text &&
           IsBalloonSettingNear(GetBalloonSetting(), balloon.GetBalloonSetting(), tolerance);
}

bool Balloon2dFeature::GetBox(TqGeBndBox2d& box) const {
    return LeadLine::GetPartsBox(GetParts(), box);
}

void Balloon2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points = m_points;
    if (!m_points.IsEmpty()) {
        points.Add(m_center);
    }
}

// Only the points are mapped; the centre and texts are laid out anew. A mirror that reverses the
// leader's last segment therefore moves the circle to the other side, and the texts are not
// mirrored.
bool Balloon2dFeature::Transform(const TqGeGTrsf2d& transform, double sizeScale) {
    Balloon2dFeature moved = *this;
    TqArrayOfGePnt2d points;
    for (const TqGePnt2d& point : m_points) {
        points.Add(transform.Transform(point));
    }
    const double scale = std::fabs(sizeScale);
    // Points that the map brings together are refused here, not merged, so a transform never
    // changes the number of lead points.
    if (LeadLine::CountDistinctPoints(points) != points.Length() ||
        (scale != 1.0 && moved.m_setting.ScaleSize(scale) == 0)) {
        return false;
    }
    moved.m_points = points;
    if (moved.Relayout() == 0) {
        return false;
    }
    *this = moved;
    return true;
}

double Balloon2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    // Answers for the whole disc without building the parts; the leader and everything else
    // outside it are left to HitParts.
    if (!m_points.IsEmpty() && tolerance >= 0.0 && point.Distance(m_center) <= GetRadius()) {
        return 0.0;
    }
    return LeadLine::HitParts(GetParts(), point, tolerance);
}

void Balloon2dFeature::Write(DocumentWriter& writer) const {
    writer.WritePoints(m_points);
    writer.WriteString(m_text);
    // Writes the numbers in effect, not those last kept in m_setting. The layout is not written,
    // as Read works it out again.
    GetBalloonSetting().Write(writer);
}

void Balloon2dFeature::Read(DocumentReader& reader) {
    TqArrayOfGePnt2d points;
    reader.ReadPoints(points);
    // The points are stored directly, without the merging of SetLeadPointArray, so a list that
    // still has coinciding neighbours is rejected.
    reader.Require(!points.IsEmpty() && LeadLine::CountDistinctPoints(points) == points.Length());
    m_points = points;
    const QString text = reader.ReadString();
    reader.Require(text.size() <= Text2dFeature::kMaxTextLength);
    m_text = text;
    BalloonSetting setting;
    setting.Read(reader);
    // SetBalloonSetting copies the whole balloon and lays it out, so the points and text must
    // already be in place.
    reader.Require(SetBalloonSetting(setting) == 1);
    reader.Require(Relayout() == 1);
}
