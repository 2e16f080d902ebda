/*
 * Turns a dimension's geometry, text and setting into lines, arcs, arrows and texts, then answers
 * box and hit queries from that stored layout. Setters change an input and call RebuildLayout,
 * which refreshes the measure and shown text, builds the text block and passes it to LayoutKind;
 * kinds with a track can go on through LayoutTrack and PlaceBlock. The layout is derived from the
 * inputs, so a change to them has to end in a rebuild or, as in Copy, in taking over a matching
 * layout. A LayoutBatch delays the rebuild while several inputs change.
 */
#include "core/vivoru/features/Dimension2dFeatureBase.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using FeatureMath::AngleOf;
using FeatureMath::DirOf;
using FeatureMath::SegmentDistance;

// Turns the vector 90° counterclockwise, so for a text direction it points to the top of the text.
TqGeVec2d Perp(const TqGeVec2d& v) {
    return {-v.Y(), v.X()};
}

// Measures both angles from start, which handles sweeps across 0°: from 350 to 10 the sweep is 20,
// and 5 lies 15 into it. Equal ends count as a full circle.
bool InSweep(double angle, double start, double end) {
    const double sweep = TqGe::CorrectAngle(end - start);
    return TqGe::CorrectAngle(angle - start) <= (sweep == 0.0 ? 360.0 : sweep);
}

// The tip comes first, then the two back corners. The base is a third of the length: size 6 puts
// the back corners 1 to either side of the axis.
void ArrowCorners(const DimensionLayout::Arrow& arrow, TqGePnt2d corners[3]) {
    const TqGeVec2d d = DirOf(arrow.angle);
    const TqGePnt2d back = arrow.tip - d * arrow.size;
    const TqGeVec2d half = Perp(d) * (arrow.size / 6.0);
    corners[0] = arrow.tip;
    corners[1] = back + half;
    corners[2] = back - half;
}

// text.point is the lower left corner in the text's own direction; the others follow
// counterclockwise.
void TextCorners(const DimensionLayout::Text& text, TqGePnt2d corners[4]) {
    const TqGeVec2d d = DirOf(text.angle);
    const TqGeVec2d up = Perp(d);
    corners[0] = text.point;
    corners[1] = text.point + d * text.width;
    corners[2] = corners[1] + up * text.height;
    corners[3] = text.point + up * text.height;
}

// Subtracts [cut0, cut1] from the intervals.
void CutIntervals(std::vector<std::pair<double, double>>& runs, double cut0, double cut1) {
    std::vector<std::pair<double, double>> out;
    for (const auto& [a, b] : runs) {
        // A run clear of the cut stays whole; otherwise what sticks out on either side is kept.
        // Cutting [4, 6] from [0, 10] leaves [0, 4] and [6, 10].
        if (cut1 <= a || cut0 >= b) {
            out.emplace_back(a, b);
            continue;
        }
        if (cut0 > a) {
            out.emplace_back(a, cut0);
        }
        if (cut1 < b) {
            out.emplace_back(cut1, b);
        }
    }
    runs = std::move(out);
}

void MergeIntervals(std::vector<std::pair<double, double>>& runs) {
    // Once sorted by start, a run can only join the last one written. The small slack also joins
    // runs that merely touch: [0, 5], [5, 10] and [-3, 0] become [-3, 10].
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<double, double>> out;
    for (const auto& run : runs) {
        if (!out.empty() && run.first <= out.back().second + 1e-12) {
            out.back().second = std::max(out.back().second, run.second);
        } else {
            out.push_back(run);
        }
    }
    runs = std::move(out);
}

}  // namespace

Dimension2dFeatureBase::~Dimension2dFeatureBase() = default;

TqGePnt2d Dimension2dFeatureBase::Track::Point(double s) const {
    if (!circular) {
        return start + direction * s;
    }
    // s is a length along the arc, so s / radius is the angle in radians past startAngle. Negative
    // s lies before the start.
    return centre + DirOf(startAngle + s / radius * TqGe::kRadToDeg) * radius;
}

TqGeVec2d Dimension2dFeatureBase::Track::Tangent(double s) const {
    if (!circular) {
        return direction;
    }
    // An arc track runs counterclockwise, so its direction is 90° ahead of the radius.
    return DirOf(startAngle + s / radius * TqGe::kRadToDeg + 90.0);
}

double Dimension2dFeatureBase::Track::Nearest(const TqGePnt2d& point) const {
    if (!circular) {
        // The projection is not limited to the track: it can be negative or exceed length, and
        // callers clamp it where they need to.
        return (point - start).Dot(direction);
    }
    const TqGeVec2d v = point - centre;
    // Near the centre the angle has no meaning, so the middle of the arc is taken.
    if (v.Magnitude() < TqGe::kPointTol) {
        return 0.5 * length;
    }
    const double sweep = length / radius;
    double a = TqGe::CorrectRadian(std::atan2(v.Y(), v.X()) - startAngle * TqGe::kDegToRad);
    // Points off the arc belong to the nearer end.
    if (a > sweep + 0.5 * (TqGe::kTwoPi - sweep)) {
        // With a 90° sweep the split lies at 225° past the start, halfway round the gap. A point
        // at 300° becomes -60°, that is, before the start.
        a -= TqGe::kTwoPi;
    }
    return a * radius;
}

// Turns text by 180° where it would read upside down: 120 becomes -60 and 200 becomes 20. The
// tolerance keeps vertical text steady, as both 90 and 270 give 90.
double Dimension2dFeatureBase::ReadableAngle(double degrees) {
    double a = TqGe::CorrectAngle(degrees);
    if (a > 90.0 + TqGe::kAngleTolDeg && a <= 270.0 + TqGe::kAngleTolDeg) {
        a -= 180.0;
    } else if (a > 270.0) {
        a -= 360.0;
    }
    return a;
}

int Dimension2dFeatureBase::SetValueText(const QString& text) {
    // The limit is the document reader's own for strings; a longer text is refused and the old one
    // stays.
    if (static_cast<std::size_t>(text.size()) > DocumentReader::kMaxStringUnits) {
        return 0;
    }
    // The layout follows the values alone: an unchanged value keeps it.
    if (text == m_valueText) {
        return 1;
    }
    m_valueText = text;
    RebuildLayout();
    return 1;
}

int Dimension2dFeatureBase::SetValueTextManualMode(int mode) {
    const int manual = mode != 0 ? 1 : 0;
    if (manual == m_manualMode) {
        return 1;
    }
    // Manual mode without a text of its own starts from the text now shown, so switching it on
    // does not blank the value.
    if (manual == 1 && m_manualMode == 0 && m_valueText.isEmpty()) {
        m_valueText = m_shownText;
    }
    m_manualMode = manual;
    RebuildLayout();
    return 1;
}

int Dimension2dFeatureBase::SetValueTextPosFreeMode(int mode) {
    if (mode < 0 || mode > 2) {
        return 0;
    }
    if (mode == m_freeMode) {
        return 1;
    }
    m_freeMode = mode;
    RebuildLayout();
    return 1;
}

int Dimension2dFeatureBase::SetValueTextPoint(const TqGePnt2d& point) {
    if (!point.IsFinite()) {
        return 0;
    }
    // In free mode 0 a completed rebuild replaces this point with the automatic anchor, though
    // horizontal position 7 reads it first.
    m_textPoint = point;
    RebuildLayout();
    return 1;
}

bool Dimension2dFeatureBase::IsSettingEqual(const DimensionSetting& a, const DimensionSetting& b) {
    if (a.GetColorNo() == b.GetColorNo() && a.GetLineTypeNo() == b.GetLineTypeNo() &&
        a.GetLineWidthNo() == b.GetLineWidthNo()) {
        return a == b;
    }
    // Differences in the colour, line type and line width numbers do not count: b takes a's
    // numbers before the rest is compared.
    DimensionSetting numbered = b;
    numbered.SetColorNo(a.GetColorNo());
    numbered.SetLineTypeNo(a.GetLineTypeNo());
    numbered.SetLineWidthNo(a.GetLineWidthNo());
    return a == numbered;
}

int Dimension2dFeatureBase::SetDimensionSetting(const DimensionSetting& setting) {
    // Merging may change nothing, so the earlier state is kept to tell whether a new layout is
    // needed.
    const DimensionSetting before = m_setting;
    m_setting.SetOnlyDefValue(&setting);
    if (m_setting == before) {
        return 1;
    }
    RebuildLayout();
    return 1;
}

QString Dimension2dFeatureBase::FormatMeasure(double measured) const {
    return DimensionText::ConvertDimValueToText(
        measured, m_setting.GetLengthDimValueScale(), m_setting.GetLengthUnitFormat(),
        static_cast<std::int16_t>(m_setting.GetPrecision()), m_setting.GetZeroVisible(),
        m_setting.GetSeparateTextType(), m_setting.GetRound(), 0);
}

// Keeps the measure and shown text in step with the inputs. An invalid dimension measures 0 and
// shows only a manual text; the false result tells RebuildLayout to stop.
bool Dimension2dFeatureBase::RefreshMeasure() {
    if (!IsValidDimension()) {
        m_measured = 0.0;
        m_shownText = m_manualMode == 1 ? m_valueText : QString();
        return false;
    }
    m_measured = ComputeMeasure();
    m_shownText = m_manualMode == 1 ? m_valueText : FormatMeasure(m_measured);
    return true;
}

// While the batch lives, RebuildLayout only notes that a rebuild is due. The hold is a single
// flag, so batches on one dimension must not be nested.
Dimension2dFeatureBase::LayoutBatch::LayoutBatch(Dimension2dFeatureBase& dim) : m_dim(dim) {
    m_dim.m_held.held = true;
}

Dimension2dFeatureBase::LayoutBatch::~LayoutBatch() {
    // The hold must end before the rebuild, or RebuildLayout would only mark the layout stale
    // again.
    m_dim.m_held.held = false;
    if (m_dim.m_held.stale) {
        m_dim.m_held.stale = false;
        m_dim.RebuildLayout();
    }
}

void Dimension2dFeatureBase::RebuildLayout() {
    if (m_held.held) {
        // What the setters in the batch read (the shown text, the measure)
        // stays current; the text measuring and the parts wait.
        m_held.stale = true;
        RefreshMeasure();
        return;
    }
    // The old parts go first, so a dimension that has become invalid does not keep showing them.
    m_layout = DimensionLayout();
    if (!RefreshMeasure()) {
        return;
    }
    // The length scale applies to lengths only: a length of 10 at scale 2 passes 20, while an
    // angle passes as measured.
    const double limitBase = GetFeatureType() == kFeatureAngularDimension
                                 ? m_measured
                                 : m_measured * m_setting.GetLengthDimValueScale();
    const DimensionText::Block block =
        DimensionText::BuildBlock(m_setting, GetFeatureType(), m_shownText, limitBase);
    LayoutKind(m_layout, block);
    m_layout.valid = true;
    // In free mode 0 the text point follows the layout; in modes 1 and 2 it is an input and must
    // stay.
    if (m_freeMode == 0) {
        m_textPoint = m_layout.textAnchor;
    }
}

// Chooses arrow and text positions by what fits on the track and stores them in the setting.
// RebuildLayout uses that choice but does not renew it, so this has to be called again when the
// length or text changes.
void Dimension2dFeatureBase::ApplyAutomaticPlacement() {
    Track track;
    if (!IsValidDimension() || !GetTrack(track)) {
        return;
    }
    const DimensionText::Block block =
        DimensionText::BuildBlock(m_setting, GetFeatureType(), m_shownText, m_measured);
    const double gap = 0.2 * m_setting.GetDimTextHight();
    const double arrows = m_setting.GetArrowSize1() + m_setting.GetArrowSize2();
    const double text = block.width + 2.0 * gap;
    const double length = track.length;
    int arrowPosition = m_setting.GetArrowPosition();
    int horizonPos = m_setting.GetHorizonPos();
    const bool autoArrow = m_setting.GetAutoArrowPosition() == 1;
    const bool autoText = m_setting.GetAutoHorizonPos() == 1;
    const bool textInside = horizonPos <= 2;
    // With arrows of 3 each and a text of 10 including gaps, a length of 20 takes both inside. At
    // 12 only the text fits and the arrows go outside; at 8 the arrows stay and the text moves
    // past the end. At 5 neither fits and the setting's fallback mode decides.
    if (arrows + (textInside ? text : 0.0) <= length) {
        if (autoArrow) {
            arrowPosition = 0;
        }
    } else if (textInside && text <= length) {
        if (autoArrow) {
            arrowPosition = 1;
        }
    } else if (arrows <= length) {
        if (autoArrow) {
            arrowPosition = 0;
        }
        if (autoText) {
            horizonPos = 4;
        }
    } else {
        // Mode 0 puts the arrows outside, mode 1 also moves the text past the end, and other modes
        // keep the arrows inside. As above, a position changes only if its automatic flag is on.
        switch (m_setting.GetNotSettledArrowPosMode()) {
            case 0:
                if (autoArrow) {
                    arrowPosition = 1;
                }
                break;
            case 1:
                if (autoArrow) {
                    arrowPosition = 1;
                }
                if (autoText) {
                    horizonPos = 4;
                }
                break;
            default:
                if (autoArrow) {
                    arrowPosition = 0;
                }
                break;
        }
    }
    m_setting.SetArrowPosition(arrowPosition);
    m_setting.SetHorizonPos(horizonPos);
    RebuildLayout();
}

void Dimension2dFeatureBase::PlaceBlock(DimensionLayout& layout, const DimensionText::Block& block,
                                        const TqGePnt2d& anchor, double angle) const {
    layout.textAngle = angle;
    layout.textAnchor = anchor;
    const TqGeVec2d d = DirOf(angle);
    const TqGeVec2d up = Perp(d);
    // The anchor is the middle of the block's bottom edge, so the origin for the part offsets lies
    // half the width back.
    const TqGePnt2d origin = anchor - d * (0.5 * block.width);
    for (const DimensionText::Part& part : block.parts) {
        layout.texts.push_back({part.partId, part.text, origin + d * part.x + up * part.y, angle,
                                part.height, part.width});
    }
    const DimensionText::Part* value = block.Find(DimensionText::kPartValue);
    if (value == nullptr) {
        return;
    }
    // The margin goes round the value part alone: a value 20 wide and 10 high gets a frame of 23
    // by 13. The underline is that frame's bottom side, and is drawn only without a frame.
    const double margin = 0.15 * value->height;
    const TqGePnt2d low = origin + d * (value->x - margin) + up * (value->y - margin);
    const TqGePnt2d lowRight = low + d * (value->width + 2.0 * margin);
    if (block.frame) {
        const TqGeVec2d rise = up * (value->height + 2.0 * margin);
        layout.lines.push_back({low, lowRight, DimensionLayout::kTextLine});
        layout.lines.push_back({lowRight, lowRight + rise, DimensionLayout::kTextLine});
        layout.lines.push_back({lowRight + rise, low + rise, DimensionLayout::kTextLine});
        layout.lines.push_back({low + rise, low, DimensionLayout::kTextLine});
    } else if (block.underline) {
        layout.lines.push_back({low, lowRight, DimensionLayout::kTextLine});
    }
}

// Works in distances along the track: 0 is the first foot, length the second, and values outside
// that range lie beyond the feet. The text is placed first because its position decides where the
// dimension line is extended or cut.
void Dimension2dFeatureBase::LayoutTrack(DimensionLayout& layout, const Track& track, int arrows,
                                         const DimensionText::Block& block) const {
    const DimensionSetting& st = m_setting;
    const double length = track.length;
    layout.foot1 = track.Point(0.0);
    layout.foot2 = track.Point(length);
    const bool outside = st.GetArrowPosition() == 1;
    const bool show1 = st.GetDimLineShow1() == 1;
    const bool show2 = st.GetDimLineShow2() == 1;
    // An arrow needs the caller's request, its half of the dimension line shown and a type above
    // 0. One that is not drawn has size 0 and so takes no room from the text.
    const bool arrow1 = (arrows & kArrowAt1) != 0 && show1 && st.GetArrowType1() > 0;
    const bool arrow2 = (arrows & kArrowAt2) != 0 && show2 && st.GetArrowType2() > 0;
    const double size1 = arrow1 ? st.GetArrowSize1() : 0.0;
    const double size2 = arrow2 ? st.GetArrowSize2() : 0.0;
    const double textHeight = st.GetDimTextHight();
    const double gap = 0.2 * textHeight;
    const double distance = st.GetDistance();
    const double width = block.width;
    const double height = block.height;

    const auto textAngleAt = [&](double s) {
        // Mode 1 keeps the text horizontal, mode 2 uses a fixed angle, and the others follow the
        // track, turned to stay readable.
        switch (st.GetPosAngle()) {
            case 1:
                return 0.0;
            case 2:
                return st.GetDimValuePosAngle();
            default:
                return ReadableAngle(AngleOf(track.Tangent(s)));
        }
    };
    const auto extentAlong = [&](double angle, const TqGeVec2d& axis) {
        const TqGeVec2d d = DirOf(angle);
        // The room the turned text box takes along an axis: a box of 20 by 4 takes 20 along x at
        // 0° but 4 at 90°.
        return std::fabs(width * d.Dot(axis)) + std::fabs(height * Perp(d).Dot(axis));
    };

    // Where the value goes along the track.
    const int horizon = st.GetHorizonPos();
    double s = 0.5 * length;
    // The position depends on the text's extent, which depends on the angle there. The angle at
    // the middle serves as a first estimate.
    double angle = textAngleAt(s);
    double extentU = extentAlong(angle, track.Tangent(s));
    switch (horizon) {
        case 1:
        case 5:
            // With an inside arrow of 3, a gap of 1 and an extent of 10, s is 9 and the text
            // covers 4 to 14.
            s = (outside ? 0.0 : size1) + gap + 0.5 * extentU;
            break;
        case 2:
        case 6:
            s = length - (outside ? 0.0 : size2) - gap - 0.5 * extentU;
            break;
        case 3:
            // Before the first foot, s is negative: an outside arrow of 3 with the same gap and
            // extent gives -9.
            s = -((outside ? size1 : 0.0) + gap + 0.5 * extentU);
            break;
        case 4:
            s = length + (outside ? size2 : 0.0) + gap + 0.5 * extentU;
            break;
        case 7:
            // Follows the text point along the track, but comes no closer to the second foot than
            // position 4 would.
            s = std::max(length + (outside ? size2 : 0.0) + gap + 0.5 * extentU,
                         track.Nearest(m_textPoint));
            break;
        default:
            break;
    }
    // On an arc the direction changes with s, so angle and extent are taken again at the chosen
    // place.
    angle = textAngleAt(s);
    extentU = extentAlong(angle, track.Tangent(s));
    if (m_freeMode == 0) {
        const TqGeVec2d u = track.Tangent(s);
        // Built on the readable direction, so that "above" stays above the text even when the
        // track runs from right to left.
        const TqGeVec2d n = Perp(DirOf(ReadableAngle(AngleOf(u))));
        const double extentN = extentAlong(angle, n);
        TqGePnt2d centre = track.Point(s);
        if (st.GetVerticalPos() == 0) {
            centre = centre + n * (distance + 0.5 * extentN);
        } else if (st.GetVerticalPos() == 2) {
            centre = centre - n * (distance + 0.5 * extentN);
        }
        // PlaceBlock expects the middle of the bottom edge, so the centre is moved down by half
        // the text height.
        PlaceBlock(layout, block, centre - Perp(DirOf(angle)) * (0.5 * height), angle);
    } else {
        // Clamped so that the text angle and the leader's start come from a place between the
        // feet, even if the text lies beyond them.
        const double near = std::clamp(track.Nearest(m_textPoint), 0.0, length);
        PlaceBlock(layout, block, m_textPoint, textAngleAt(near));
        const TqGePnt2d from = track.Point(near);
        if (m_freeMode == 2 && !from.IsEqual(m_textPoint, TqGe::kPointTol)) {
            layout.lines.push_back({from, m_textPoint, DimensionLayout::kLeaderLine});
        }
    }

    // The dimension line as runs along the track.
    std::vector<std::pair<double, double>> runs;
    // With outside arrows the line between the feet is drawn only if the setting asks for it.
    const bool between = !outside || st.GetOutsideArrowLineFlag() == 1;
    if (show1) {
        if (between) {
            // Each half has its own show flag, so the halves go in separately; when both are
            // shown, merging makes them one line.
            runs.emplace_back(0.0, 0.5 * length);
        }
        if (outside && arrow1) {
            runs.emplace_back(-st.GetOutsideLength1(), 0.0);
        }
    }
    if (show2) {
        if (between) {
            runs.emplace_back(0.5 * length, length);
        }
        if (outside && arrow2) {
            runs.emplace_back(length, length + st.GetOutsideLength2());
        }
    }
    if (m_freeMode == 0 && st.GetOutsideTextLineFlag() == 1 && (s < 0.0 || s > length)) {
        if (s < 0.0) {
            // The line reaches under text beyond a foot: s = -9 with an extent of 10 adds a run
            // from -14 to 0.
            runs.emplace_back(s - 0.5 * extentU, 0.0);
        } else {
            runs.emplace_back(length, s + 0.5 * extentU);
        }
    }
    MergeIntervals(runs);
    if (m_freeMode == 0 && st.GetVerticalPos() == 1 && !block.parts.empty()) {
        // Text sitting on the line gets a gap in it: s = 10, extent 6 and gap 1 cut out 6 to 14.
        CutIntervals(runs, s - 0.5 * extentU - gap, s + 0.5 * extentU + gap);
    }
    for (const auto& [a, b] : runs) {
        // Besides being invisible, a very short arc could end up with equal end angles, which
        // InSweep takes for a full circle.
        if (b - a < TqGe::kPointTol) {
            continue;
        }
        if (track.circular) {
            layout.arcs.push_back(
                {track.centre, track.radius,
                 TqGe::CorrectAngle(track.startAngle + a / track.radius * TqGe::kRadToDeg),
                 TqGe::CorrectAngle(track.startAngle + b / track.radius * TqGe::kRadToDeg)});
        } else {
            layout.lines.push_back(
                {track.Point(a), track.Point(b), DimensionLayout::kDimensionLine});
        }
    }

    if (arrow1) {
        const TqGeVec2d t = track.Tangent(0.0);
        // The tip is on the foot either way. An inside arrow points away from the middle of the
        // track, an outside one towards it.
        layout.arrows.push_back(
            {layout.foot1, AngleOf(outside ? t : -t), st.GetArrowType1(), st.GetArrowSize1()});
    }
    if (arrow2) {
        const TqGeVec2d t = track.Tangent(length);
        layout.arrows.push_back(
            {layout.foot2, AngleOf(outside ? -t : t), st.GetArrowType2(), st.GetArrowSize2()});
    }
}

void Dimension2dFeatureBase::AddProjectionLine(DimensionLayout& layout, const TqGePnt2d& point,
                                               const TqGePnt2d& foot, const TqGeVec2d& fallback,
                                               int side) const {
    const DimensionSetting& st = m_setting;
    if ((side == 1 ? st.GetProjectionShow1() : st.GetProjectionShow2()) != 1) {
        return;
    }
    const double extension =
        side == 1 ? st.GetProjectionExtension1() : st.GetProjectionExtension2();
    const double offset =
        side == 1 ? st.GetProjectionOffsetOrLineLength1() : st.GetProjectionOffsetOrLineLength2();
    TqGeVec2d e = foot - point;
    const double reach = e.Magnitude();
    if (reach < TqGe::kPointTol) {
        // With the foot on the measured point there is no direction to take from them, so the
        // caller's is used.
        e = fallback.Normalized();
    } else {
        e = e * (1.0 / reach);
    }
    const TqGePnt2d end = foot + e * extension;
    // Offset is a fixed line length in mode 1 and otherwise a gap at the point. With the foot 20
    // away, extension 2 and offset 3, the line runs from 19 to 22 in mode 1, else from 3 to 22.
    const TqGePnt2d start = st.GetProjectionLineMode() == 1 ? end - e * offset : point + e * offset;
    // A gap that reaches past the end would turn the line round, so no line is added then.
    if ((end - start).Dot(e) > TqGe::kPointTol) {
        layout.lines.push_back({start, end, DimensionLayout::kProjectionLine});
    }
}

int Dimension2dFeatureBase::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && IsDimensionKind(source->GetFeatureType())) {
        const auto& dim = static_cast<const Dimension2dFeatureBase&>(*source);
        m_valueText = dim.m_valueText;
        m_manualMode = dim.m_manualMode;
        m_freeMode = dim.m_freeMode;
        m_textPoint = dim.m_textPoint;
        m_setting = dim.m_setting;
        // CopyGeometry must stay on the left of the &&, so that it also runs when the kinds
        // differ. Only a full copy of the same kind may take over the source's layout.
        const bool sameKind = CopyGeometry(dim) && GetFeatureType() == dim.GetFeatureType();
        if (sameKind) {
            // The same values lay out the same: the source's layout is this one's.
            m_shownText = dim.m_shownText;
            m_measured = dim.m_measured;
            m_layout = dim.m_layout;
        } else {
            RebuildLayout();
        }
    }
    return 1;
}

bool Dimension2dFeatureBase::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& dim = static_cast<const Dimension2dFeatureBase&>(other);
    // Compares inputs only; the shown text, measure and layout follow from them.
    return m_valueText == dim.m_valueText && m_manualMode == dim.m_manualMode &&
           m_freeMode == dim.m_freeMode && m_textPoint.IsEqual(dim.m_textPoint, tolerance) &&
           IsSettingEqual(m_setting, dim.m_setting) && IsGeometryEqual(dim, tolerance);
}

bool Dimension2dFeatureBase::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    for (const auto& line : m_layout.lines) {
        box.Add(line.start);
        box.Add(line.end);
    }
    for (const auto& arc : m_layout.arcs) {
        box.Add(arc.centre + DirOf(arc.startAngle) * arc.radius);
        box.Add(arc.centre + DirOf(arc.endAngle) * arc.radius);
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            // An arc can reach beyond both its ends where it crosses an axis direction: from 45°
            // to 135° its highest point is at 90°.
            if (InSweep(90.0 * quadrant, arc.startAngle, arc.endAngle)) {
                box.Add(arc.centre + DirOf(90.0 * quadrant) * arc.radius);
            }
        }
    }
    for (const auto& arrow : m_layout.arrows) {
        TqGePnt2d corners[3];
        ArrowCorners(arrow, corners);
        for (const auto& corner : corners) {
            box.Add(corner);
        }
    }
    for (const auto& text : m_layout.texts) {
        TqGePnt2d corners[4];
        TextCorners(text, corners);
        for (const auto& corner : corners) {
            box.Add(corner);
        }
    }
    // An empty layout adds no points, so the box stays void and the answer is false.
    return !box.IsVoid();
}

void Dimension2dFeatureBase::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    GetDefinitionPoints(points);
    // The feet exist only in a finished layout, so the number of points varies with the
    // dimension's validity.
    if (m_layout.valid) {
        points.Add(m_layout.foot1);
        points.Add(m_layout.foot2);
    }
    points.Add(m_textPoint);
}

double Dimension2dFeatureBase::HitTest(const TqGePnt2d& point, double tolerance) const {
    // -1 stands for no part measured yet, and is also the answer when the nearest part is beyond
    // the tolerance.
    double best = -1.0;
    const auto take = [&best](double d) {
        if (best < 0.0 || d < best) {
            best = d;
        }
    };
    for (const auto& line : m_layout.lines) {
        take(SegmentDistance(point, line.start, line.end));
    }
    for (const auto& arc : m_layout.arcs) {
        const TqGeVec2d v = point - arc.centre;
        // At the exact centre there is no angle to test, so only the distances to the arc's ends
        // count.
        if (v.Magnitude() > 0.0 && InSweep(AngleOf(v), arc.startAngle, arc.endAngle)) {
            take(std::fabs(v.Magnitude() - arc.radius));
        }
        take(point.Distance(arc.centre + DirOf(arc.startAngle) * arc.radius));
        take(point.Distance(arc.centre + DirOf(arc.endAngle) * arc.radius));
    }
    for (const auto& arrow : m_layout.arrows) {
        TqGePnt2d c[3];
        ArrowCorners(arrow, c);
        const double s0 = (c[1] - c[0]).Crossed(point - c[0]);
        const double s1 = (c[2] - c[1]).Crossed(point - c[1]);
        const double s2 = (c[0] - c[2]).Crossed(point - c[2]);
        // A point inside lies on the same side of the three edges. Both signs are accepted, so the
        // order of the corners does not matter.
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) {
            take(0.0);
        }
        for (int i = 0; i < 3; ++i) {
            take(SegmentDistance(point, c[i], c[(i + 1) % 3]));
        }
    }
    for (const auto& text : m_layout.texts) {
        const TqGeVec2d d = DirOf(text.angle);
        // Measured in the text's own axes, turned text becomes an upright box from 0 to width and
        // 0 to height.
        const TqGeVec2d v = point - text.point;
        const double x = v.Dot(d);
        const double y = v.Dot(Perp(d));
        if (x >= 0.0 && x <= text.width && y >= 0.0 && y <= text.height) {
            take(0.0);
        }
    }
    return best >= 0.0 && best <= tolerance ? best : -1.0;
}

bool Dimension2dFeatureBase::Transform(const TqGeGTrsf2d& transform, double sizeScale) {
    // Refuses a map that flattens the plane; the negated form also catches a NaN determinant.
    if (!(std::fabs(transform.Determinant()) > 1e-300)) {
        return false;
    }
    const TqGePnt2d textPoint = transform.Transform(m_textPoint);
    // The mapped text point is checked before TransformGeometry may change the feature, and is
    // stored only once both have succeeded.
    if (!textPoint.IsFinite() || !TransformGeometry(transform)) {
        return false;
    }
    m_textPoint = textPoint;
    // Text and arrow sizes follow sizeScale, not the scale within the map. A factor of zero or one
    // that is not finite leaves them alone.
    const double factor = std::fabs(sizeScale);
    if (std::isfinite(factor) && factor > 0.0 && factor != 1.0) {
        m_setting.ScaleSize(factor);
    }
    RebuildLayout();
    return true;
}

void Dimension2dFeatureBase::Write(DocumentWriter& writer) const {
    // Read takes these values in the same order. The measure, shown text and layout are not
    // written, because Read rebuilds them.
    writer.WriteUInt8(static_cast<std::uint8_t>(m_manualMode));
    writer.WriteString(m_valueText);
    writer.WriteUInt8(static_cast<std::uint8_t>(m_freeMode));
    writer.WritePoint(m_textPoint);
    m_setting.Write(writer);
    WriteGeometry(writer);
}

void Dimension2dFeatureBase::Read(DocumentReader& reader) {
    // The common values go into locals first, so a refused mode stops the read before the members
    // below change.
    const std::uint8_t manual = reader.ReadUInt8();
    reader.Require(manual <= 1);
    const QString text = reader.ReadString();
    const std::uint8_t freeMode = reader.ReadUInt8();
    reader.Require(freeMode <= 2);
    const TqGePnt2d point = reader.ReadPoint();
    DimensionSetting setting;
    setting.Read(reader);
    m_manualMode = manual;
    m_valueText = text;
    m_freeMode = freeMode;
    m_textPoint = point;
    m_setting = setting;
    ReadGeometry(reader);
    // Comes last because the layout needs the text, the setting and the geometry.
    RebuildLayout();
}
