/*
 * Composes sample drawings from points worked out in an unturned frame, which are then turned
 * about a fixed point and handed to FeatureCreator with a freshly filled setting. BuildTextSample
 * measures its text first and derives from that block where the annotation goes; it and
 * BuildArrowSample draw their measures through BuildLinearDimensionSample. A feature that cannot
 * be created is left out without notice, so a caller may get fewer features than it expects. The
 * functions share no state besides the list they add to.
 */
#include "settings/SettingSampleBuilders.h"

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/edit/FeatureOffsetting.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/view/DrawingManager.h"
#include "platform/LoadResString.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::int16_t kSampleAnnotationColor = 4;
// Sizes derived from a setting's numbers are applied only below this limit; otherwise the setting
// keeps the value it had.
constexpr double kSampleSizeLimit = 1e15;
constexpr unsigned kVerticalSampleFirstChar = 10181;
constexpr unsigned kVerticalSampleRest = 10182;
constexpr unsigned kVerticalSampleTwoLines = 10183;

TqGePnt2d SampleTurned(const TqGePnt2d& point, const TqGePnt2d& centre, double degrees) {
    return point.Rotated(centre, degrees * TqGe::kDegToRad);
}

// The values every annotation dimension shares: colour 4, nothing placed
// automatically, so the sample shows exactly what the builder lays out.
void PrepareSampleDimensionSetting(DimensionSetting& setting) {
    setting.SetColorNo(kSampleAnnotationColor);
    setting.SetOutsideTextLineFlag(0);
    setting.SetAutoArrowPosition(0);
    setting.SetAutoHorizonPos(0);
    setting.SetNotSettledArrowPosMode(0);
}

void AddSampleMarker(Feature2dList& list, const TqGePnt2d& point, int type, double size) {
    auto marker = std::make_unique<PointMarker2dFeature>(point);
    marker->SetMarkerType(type);
    marker->SetSize(size);
    marker->SetColorNo(kSampleAnnotationColor);
    list.AddFeature(std::move(marker));
}

void AddSampleLine(Feature2dList& list, const TqGePnt2d& start, const TqGePnt2d& end) {
    auto line = std::make_unique<Line2dFeature>();
    // A result of 0 means the points were refused, and the line is dropped.
    if (line->SetPoint(start, end) == 0) {
        return;
    }
    line->SetColorNo(kSampleAnnotationColor);
    list.AddFeature(std::move(line));
}

// A measure from one point to another, its dimension line through centre.
void AddSampleMeasure(Feature2dList& list, const TqGePnt2d& from, const TqGePnt2d& to,
                      const TqGePnt2d& centre, double extension) {
    // The order of the points chooses the side. The measured points lie to the right of the way
    // from the first to the second: going left to right they are below the dimension line, going
    // right to left above it. Swapping the two would throw the projection lines to the other side,
    // away from the text.
    BuildLinearDimensionSample(list, centre, from.Distance(to), FeatureMath::AngleOf(to - from),
                               0.0, extension, extension, QString(), 0);
}

// The text's block measured as its automatic layout does.
void MeasureSampleText(const Text2dFeature& text, double& width, double& height) {
    // An unmeasurable text counts as an empty block, so later positions collapse to the origin
    // instead of using leftover numbers.
    if (DrawingManager::GetTextSize(text, width, height) == 0) {
        width = 0.0;
        height = 0.0;
    }
}

// Clears what would distract from the one value the sample explains.
void AdjustSampleTextSetting(TextSetting& setting, int item) {
    // These two items show the setting as it is, so nothing is changed for them.
    if (item == kTextSampleNone || item == kTextSampleBasePoint) {
        return;
    }
    setting.SetWidthFactor(item == kTextSampleWidthFactor ? 1.3 : 1.0);
    setting.SetSlantAngle(item == kTextSampleSlant ? 30.0 : 0.0);
    // Spacing of half the text height makes the gap wide enough to measure: height 10 gives 5. The
    // test also turns away a NaN, as both comparisons fail for it.
    const double half = setting.GetTextHeight() / 2.0;
    if (half >= 0.0 && half < kSampleSizeLimit) {
        if (item == kTextSampleCharSpacing) {
            setting.SetCharSpacing(half);
        } else if (item == kTextSampleLineSpacing) {
            setting.SetLineSpacing(half);
        }
    }
    setting.SetItalic(0);
    setting.SetUnderLine(0);
    setting.SetStrikeOut(0);
}

void PickSampleStrings(int layout, int item, QString& firstChar, QString& full) {
    // The items left out here, apart from line spacing, show a single character, so that the
    // annotation refers to one glyph. Line spacing gets its own two-line string. In each case the
    // full string starts with firstChar, which the caller measures by itself to find where the
    // first gap begins.
    const bool withRest =
        item == kTextSampleNone || item == kTextSampleBasePoint || item == kTextSampleCharSpacing;
    if (layout == 1) {
        firstChar = LoadResString(kVerticalSampleFirstChar);
        full = firstChar;
        if (item == kTextSampleLineSpacing) {
            full += LoadResString(kVerticalSampleTwoLines);
        } else if (withRest) {
            full += LoadResString(kVerticalSampleRest);
        }
        return;
    }
    firstChar = QStringLiteral("A");
    full = firstChar;
    if (item == kTextSampleLineSpacing) {
        full += QStringLiteral("BC\r\nDEF");
    } else if (withRest) {
        full += QStringLiteral("BC");
    }
}

// Where the base point of a text with alignment k lies on a block of w by h
// whose lower-left corner is the origin; false for an alignment outside 0..8.
bool SampleBasePoint(int k, double w, double h, TqGePnt2d& point) {
    // On false the point is left untouched, and the caller relies on that to keep its own
    // position.
    if (k < 0 || k >= TextSetting::kAlignmentCount) {
        return false;
    }
    // The remainder picks the column from the left and the quotient the row from the bottom:
    // alignment 5 gives xs[2] = w and ys[1] = h / 2, the middle of the right side.
    const double xs[] = {0.0, w / 2.0, w};
    const double ys[] = {0.0, h / 2.0, h};
    point = TqGePnt2d(xs[k % 3], ys[k / 3]);
    return true;
}

TqGePnt2d SampleMiddle(const TqGePnt2d& a, const TqGePnt2d& b) {
    return TqGePnt2d((a.X() + b.X()) / 2.0, (a.Y() + b.Y()) / 2.0);
}

}  // namespace

bool IsSmallSampleArrow(int arrowType) {
    switch (arrowType) {
        case 1:
        case 6:
        case 9:
        case 11:
        case 12:
        case 13:
            return true;
        default:
            return false;
    }
}

void BuildLinearDimensionSample(Feature2dList& list, const TqGePnt2d& centre, double length,
                                double angle, double outsideLength, double extension1,
                                double extension2, const QString& preAdditionText,
                                int textVerticalPosition) {
    // Both measured points sit at the depth of the longer extension. With centre (0, 0), length
    // 10, extensions 2 and 3 and angle 0, the points are (-5, -3) and (5, -3).
    const double drop = std::max(extension1, extension2);
    const TqGePnt2d p1 =
        SampleTurned(TqGePnt2d(centre.X() - length / 2.0, centre.Y() - drop), centre, angle);
    const TqGePnt2d p2 =
        SampleTurned(TqGePnt2d(centre.X() + length / 2.0, centre.Y() - drop), centre, angle);
    // The shorter projection line starts further from its point to make up the difference:
    // extensions 2 and 3 give offsets 1 and 0, so the first line is 3 - 1 = 2 long.
    const double offset1 = extension1 <= extension2 ? extension2 - extension1 : 0.0;
    const double offset2 = extension1 <= extension2 ? 0.0 : extension1 - extension2;

    DimensionSetting setting;
    PrepareSampleDimensionSetting(setting);
    // Arrows scale with the drawing, 1.2 for length 10. Outside arrows have to fit the outside
    // length instead, so that takes over as the measure.
    double arrowSize = 0.12 * length;
    if (outsideLength > 0.0) {
        setting.SetArrowPosition(1);
        arrowSize = 0.22 * outsideLength;
    }
    setting.SetArrowSize1(arrowSize);
    setting.SetArrowSize2(arrowSize);
    setting.SetArrowType1(6);
    setting.SetArrowType2(6);
    setting.SetProjectionOffsetOrLineLength1(offset1);
    setting.SetProjectionOffsetOrLineLength2(offset2);
    setting.SetProjectionExtension1(arrowSize);
    setting.SetProjectionExtension2(arrowSize);
    // An extension of 0 hides its projection line altogether; otherwise the arrow-sized piece past
    // the dimension line would still be asked for.
    setting.SetProjectionShow1(extension1 > 0.0 ? 1 : 0);
    setting.SetProjectionShow2(extension2 > 0.0 ? 1 : 0);
    setting.SetOutsideLength1(outsideLength);
    setting.SetOutsideLength2(outsideLength);
    if (!preAdditionText.isEmpty()) {
        setting.SetPreAdditionText(preAdditionText);
        setting.SetVerticalPos(textVerticalPosition);
        // The text scales with the arrow: length 10 gives arrow 1.2 and text height 3.6.
        const double textHeight = 3.0 * arrowSize;
        if (textHeight > 0.0 && textHeight < kSampleSizeLimit) {
            TextSetting font = setting.GetDimTextFont();
            // The font is a local copy, so it has to be put back into the setting to take effect.
            font.SetTextHeight(textHeight);
            setting.SetDimTextFont(font);
        }
    }
    // The dimension line lies drop away from the measured points, at right angles to the measured
    // direction, hence angle + 90.
    auto dimension = FeatureCreator::CreateLinearDimensionFeature(
        p1, p2, drop, TqGe::CorrectAngle(angle + 90.0), angle, 1, QString(), 0, centre, 1, &setting,
        1, 0);
    if (dimension != nullptr) {
        list.AddFeature(std::move(dimension));
    }
}

void BuildAngularDimensionSample(Feature2dList& list, const TqGePnt2d& vertex,
                                 const TqGePnt2d& legPoint, double angle, int arrowType1,
                                 int arrowType2, double projectionLength, bool markVertex) {
    const double radius = vertex.Distance(legPoint);
    const double legAngle = FeatureMath::AngleOf(legPoint - vertex);
    const double arrowSize = 0.08 * radius;
    TqGePnt2d start = legPoint;
    // True once the projection length comes within 1e-7 of the radius or exceeds it. Callers can
    // pass the radius itself to ask for guide lines.
    if (radius - projectionLength < 1e-7) {
        // The projection lines would reach the vertex: show the legs instead.
        const TqGePnt2d guideEnd =
            SampleTurned(TqGePnt2d(vertex.X() + radius + arrowSize, vertex.Y()), vertex, legAngle);
        AddSampleLine(list, vertex, guideEnd);
        AddSampleLine(list, vertex, SampleTurned(guideEnd, vertex, angle));
        // Zero hides the projection lines further down, so they do not cover the guides.
        projectionLength = 0.0;
    } else {
        start = TqGePnt2d(legPoint.X() + projectionLength, legPoint.Y());
    }
    // Turns the projection's start back toward the vertex. With the vertex at (0, 0), legPoint
    // (10, 0) and projection 3, start is (13, 0) and first becomes (7, 0). After the guide lines
    // start equals legPoint, and the turn leaves it in place.
    const TqGePnt2d first = SampleTurned(start, legPoint, legAngle + 180.0);
    const TqGePnt2d second = SampleTurned(first, vertex, angle);
    // Halfway along the arc, so the value stands between the two legs.
    const TqGePnt2d textPoint = SampleTurned(legPoint, vertex, angle / 2.0);

    DimensionSetting setting;
    PrepareSampleDimensionSetting(setting);
    setting.SetArrowSize1(arrowSize);
    setting.SetArrowSize2(arrowSize);
    setting.SetArrowType1(arrowType1);
    setting.SetArrowType2(arrowType2);
    setting.SetProjectionOffsetOrLineLength1(0.0);
    setting.SetProjectionOffsetOrLineLength2(0.0);
    setting.SetProjectionExtension1(arrowSize);
    setting.SetProjectionExtension2(arrowSize);
    setting.SetProjectionShow1(projectionLength > 0.0 ? 1 : 0);
    setting.SetProjectionShow2(projectionLength > 0.0 ? 1 : 0);
    setting.SetOutsideLength1(0.0);
    setting.SetOutsideLength2(0.0);
    // The radius still runs to legPoint, so the arc passes through it even though first and second
    // may lie nearer the vertex.
    auto dimension = FeatureCreator::CreateAngularDimensionFeature(
        vertex, first, second, radius, 1, QString(), 0, textPoint, &setting, 0);
    if (dimension != nullptr) {
        list.AddFeature(std::move(dimension));
    }
    if (markVertex) {
        AddSampleMarker(list, vertex, 2, 0.1 * radius);
    }
}

void BuildLeadSample(Feature2dList& list, int arrowType, const TqGePnt2d& start, double length,
                     double angle, double size, std::int16_t colorNo) {
    // Laid out along the X axis and then turned: start (0, 0), length 5 and angle 180 give an end
    // at (-5, 0).
    const TqGePnt2d end = SampleTurned(TqGePnt2d(start.X() + length, start.Y()), start, angle);
    LeadSetting setting;
    setting.SetType(arrowType);
    setting.SetSize(size);
    setting.SetColorNo(colorNo);
    auto lead =
        FeatureCreator::CreateLeadFeature(nullptr, QString(), {start, end}, 0, end, &setting);
    if (lead != nullptr) {
        list.AddFeature(std::move(lead));
    }
}

void BuildArrowSample(Feature2dList& list, int arrowType, std::int16_t colorNo) {
    const TqGePnt2d origin(0.0, 0.0);
    // Values for an ordinary arrow: its size 2.5 is measured upright at x = 3, from y -1.25 to
    // 1.25.
    double size = 2.5;
    double leadLength = 5.0;
    TqGePnt2d centre(3.0, 0.0);
    double annotationAngle = 270.0;
    if (arrowType == 8 || arrowType == 10) {
        // These arrows stand off the line: measure them along their slant.
        centre = SampleTurned(TqGePnt2d(1.5, 1.25), origin, 315.0);
        // The same 45 degrees as the centre's turn: 360 - 45 = 315 there, 270 - 45 = 225 here.
        annotationAngle = 225.0;
    } else if (IsSmallSampleArrow(arrowType)) {
        size = 1.0;
        leadLength = 4.2;
        centre = TqGePnt2d(0.5, 0.0);
    }
    // At 180 degrees the lead runs left from the origin, which leaves the right side free for the
    // dimension.
    BuildLeadSample(list, arrowType, origin, leadLength, 180.0, size, colorNo);
    BuildLinearDimensionSample(list, centre, size, annotationAngle, 0.0, 1.0, 1.0, QString(), 0);
}

double BuildTextSample(Feature2dList& list, TextSetting& setting, const TqGePnt2d& position,
                       double angle, int item, const QString& overrideText, bool outline) {
    // Comes before the text is built and measured, since it changes width factor, slant and
    // spacing, on which the block's size depends.
    AdjustSampleTextSetting(setting, item);
    const double height = setting.GetTextHeight();
    const bool vertical = setting.GetLayout() == 1;
    QString firstChar;
    QString full;
    PickSampleStrings(setting.GetLayout(), item, firstChar, full);
    if (!overrideText.isEmpty()) {
        full = overrideText;
    }

    Text2dFeature text;
    text.SetText(full);
    text.SetPoint(position);
    FeatureSettingConverter::SetTextSettingToFeature(&text, setting);
    // The layout follows the string and the setting because the measured block depends on both.
    text.SetAutoLayoutRect();
    double w = 0.0;
    double h = 0.0;
    MeasureSampleText(text, w, h);
    // The copy carries the same setting, so its block is that of one character in the same style.
    // It needs a layout of its own after the shorter string is set.
    Text2dFeature single(text);
    single.SetText(firstChar);
    single.SetAutoLayoutRect();
    double w1 = 0.0;
    double h1 = 0.0;
    MeasureSampleText(single, w1, h1);

    // The first corner is repeated at the end to close the frame.
    const TqArrayOfGePnt2d box{TqGePnt2d(0.0, 0.0), TqGePnt2d(0.0, h), TqGePnt2d(w, h),
                               TqGePnt2d(w, 0.0), TqGePnt2d(0.0, 0.0)};
    if (item == kTextSampleBasePoint) {
        auto frame = std::make_unique<Polyline2dFeature>();
        if (frame->SetPointArray(box) != 0) {
            frame->SetColorNo(15);
            frame->SetLineTypeNo(1);
            list.AddFeature(std::move(frame));
        }
    }
    if (outline) {
        Polyline2dFeature frame;
        if (frame.SetPointArray(box) != 0) {
            // Away from the block's middle: the outline lies round the text.
            auto around = FeatureOffsetting::OffsetFeature(&frame, -0.12 * height,
                                                           TqGePnt2d(w / 2.0, h / 2.0));
            if (around != nullptr) {
                around->SetColorNo(8);
                list.AddFeature(std::move(around));
            }
        }
    }
    TqGePnt2d basePoint = position;
    // Moves the anchor to its place on the block, so that the block itself starts at the origin:
    // alignment 8 on a block of 30 by 10 puts the point at (30, 10). The annotations below count
    // on this.
    if (item != kTextSampleNone && SampleBasePoint(text.GetAlignment(), w, h, basePoint)) {
        text.SetPoint(basePoint);
    }

    // The extension of the measures and the size of the base point mark, a fifth of the text
    // height.
    const double e = 0.2 * height;
    switch (item) {
        case kTextSampleHeight:
            list.AddFeature(&text, 1);
            if (vertical) {
                // Going right to left puts the measured points above the line, toward the text:
                // the line is at -0.1 * height and the points at -0.1 + 0.2 = 0.1 times the
                // height.
                AddSampleMeasure(list, TqGePnt2d(w - 0.1 * height, 0.0),
                                 TqGePnt2d(0.1 * height, 0.0), TqGePnt2d(w / 2.0, -0.1 * height),
                                 e);
            } else {
                // Measured downward, so the projection lines reach left to the text. With height
                // and h both 10, the points are at y 8.3 and 0.1, giving length 8.2; e is 2, so
                // the line stands at w + 2.4 and the points at w + 0.4.
                AddSampleMeasure(list, TqGePnt2d(w, h - 0.17 * height), TqGePnt2d(w, 0.01 * height),
                                 TqGePnt2d(w + 1.2 * e, (h - 0.16 * height) / 2.0 + 0.1 * height),
                                 e);
            }
            break;
        case kTextSampleWidthFactor: {
            list.AddFeature(&text, 1);
            const TqGePnt2d a = vertical ? TqGePnt2d(w, h) : TqGePnt2d(-0.1 * height, 0.0);
            const TqGePnt2d b = vertical ? TqGePnt2d(w, 0.0) : TqGePnt2d(w + 0.1 * height, 0.0);
            const TqGePnt2d centre = vertical ? TqGePnt2d(w, h / 2.0) : TqGePnt2d(w / 2.0, 0.0);
            // Zero extensions leave out the projection lines, so just the arrows and the text with
            // "%" remain. A block 8 wide at height 10 gives a distance of 10 and a length of 7,
            // centred at x = 4.
            BuildLinearDimensionSample(list, centre, 0.7 * a.Distance(b),
                                       FeatureMath::AngleOf(a - b), 0.0, 0.0, 0.0,
                                       QStringLiteral("%"), 2);
            break;
        }
        case kTextSampleSlant: {
            const TqGePnt2d vertex =
                vertical ? TqGePnt2d(w - w1 / 2.0, h - h1 / 2.0) : TqGePnt2d(w1 / 2.0, 0.0);
            const TqGePnt2d leg = vertical ? TqGePnt2d(vertex.X() + 1.2 * w1, vertex.Y())
                                           : TqGePnt2d(vertex.X(), vertex.Y() + 1.2 * h1);
            // 330 is 30 degrees back from upright, matching the slant of 30 set by
            // AdjustSampleTextSetting; the dimension's 30 degrees lead back to the upright leg.
            const TqGePnt2d turnedLeg = SampleTurned(leg, vertex, 330.0);
            list.AddFeature(&text, 1);
            // The projection length equals the radius, which makes the builder draw the two legs
            // as guide lines.
            BuildAngularDimensionSample(list, vertex, turnedLeg, 30.0, 6, 0,
                                        vertex.Distance(turnedLeg), false);
            break;
        }
        case kTextSampleBasePoint:
            list.AddFeature(&text, 1);
            // The fallback keeps the mark's size above 0 when the text height is not.
            AddSampleMarker(list, text.GetPoint(), 7, e > 0.0 ? e : 0.1);
            break;
        case kTextSampleCharSpacing: {
            const double g = setting.GetCharSpacing();
            list.AddFeature(&text, 1);
            if (vertical) {
                // Vertical text runs downward from the top, so the gap starts below the first
                // character, at h - h1.
                const TqGePnt2d a(w, h - h1);
                const TqGePnt2d b(w, h - h1 - 1.2 * g);
                AddSampleMeasure(list, a, b, TqGePnt2d(w + 0.1 * height, SampleMiddle(a, b).Y()),
                                 e);
            } else {
                // The gap after the first character: w1 = 7 and g = 5 measure x 12 back to 7. This
                // order puts the line under the text with its projection lines reaching up.
                const TqGePnt2d a(w1 + g, 0.0);
                const TqGePnt2d b(w1, 0.0);
                AddSampleMeasure(list, a, b, TqGePnt2d(SampleMiddle(a, b).X(), -0.1 * height), e);
            }
            break;
        }
        case kTextSampleLineSpacing: {
            const double g = setting.GetLineSpacing();
            list.AddFeature(&text, 1);
            if (vertical) {
                // In vertical layout the first column is the rightmost, so the gap lies left of w
                // - w1.
                const TqGePnt2d a(w - w1 - g, h);
                const TqGePnt2d b(w - w1, h);
                AddSampleMeasure(list, a, b, TqGePnt2d(SampleMiddle(a, b).X(), h), e);
            } else {
                // The first line is at the top, so the gap lies below it: h = 25, h1 = 10 and g =
                // 5 give y 10 to 15. The line stands 0.2 * height left of the block, and the
                // extension of the same size brings the points to x = 0.
                const TqGePnt2d a(0.0, h - h1 - g);
                const TqGePnt2d b(0.0, h - h1);
                AddSampleMeasure(list, a, b, TqGePnt2d(-0.2 * height, SampleMiddle(a, b).Y()), e);
            }
            break;
        }
        default:
            // The plain sample keeps the caller's position, and the angle applies here alone;
            // annotated samples stay unturned because their measures assume an upright block.
            text.SetAngle(angle);
            list.AddFeature(&text, 1);
            break;
    }
    double finalWidth = 0.0;
    double finalHeight = 0.0;
    // Measured on the text in its final state; the result is 0 when measuring fails.
    MeasureSampleText(text, finalWidth, finalHeight);
    return finalWidth;
}
