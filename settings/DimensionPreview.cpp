/*
 * Draws the sample that explains a dimension setting, chosen by the control that has the focus.
 * Its two drawing routines first have PrepareDimensionPreview copy the dialog's edited setting and
 * give it sizes fit for a small pane; they then collect features in a list and pass that to
 * ShowPreview. Builders that cannot create their dimension return false, and nothing new is shown.
 * Focus is recognised by the number in a widget's object name, so the ids used here have to agree
 * with the names given on the pages.
 */
#include "settings/DimensionPreview.h"

#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/tools/DimensionText.h"
#include "core/vivoru/view/DrawingManager.h"
#include "settings/CFeatureSettingPropertyPage.h"
#include "settings/CFeatureSettingTreeDialog.h"
#include "settings/SettingSampleBuilders.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Colour numbers of the explanations and of the measured geometry drawn
// beside a sample.
constexpr std::int16_t kExplanationColorNo = 4;
constexpr std::int16_t kMeasuredGeometryColorNo = 1;

// Control ids the samples tell apart.
enum DimensionPreviewControl : int {
    kFocusTextHeight = 2060,
    kFocusWidthRatio = 2158,
    kFocusSlant = 2049,
    kFocusCharSpacing = 2052,
    kFocusValueAngle = 2061,
    kFocusArrowSize1 = 2125,
    kFocusArrowSize2 = 2071,
    kFocusOutsideLength1 = 2063,
    kFocusOutsideLength2 = 2165,
    kFocusProjectionExtension1 = 2131,
    kFocusProjectionExtension2 = 2134,
    kFocusProjectionOffset1 = 2127,
    kFocusProjectionOffset2 = 2129,
    kFocusOutsideTextLine = 2205,
    kFocusDistance = 2141,
    kFocusArcProjectionMode = 2174,
    kFocusArcTextMode = 2613,
    kFocusAngleFormat = 2175,
    kFocusAnglePrecision = 2611,
    kFocusAddRPhi = 2608,
    kFocusArrowPosition = 2132,
    kFocusOutsideArrowLine = 2170,
    kFocusToleranceAngle1 = 2198,
    kFocusToleranceAngle2 = 2196,
    kFocusInsideRatio = 2186,
    kFocusPostRatio = 2147,
    kFocusToleranceRatio = 2201,
};

// The edited setting, reduced to its defined values and sized for the
// pane, with the id of the focused control.
struct DimensionPreviewInput {
    // 0 when nothing has the focus or the focused widget's name is not a number.
    int focus = 0;
    DimensionSetting setting;
    // The font of setting at text height 5 and without extra spacing; samples resize copies of it
    // through FontWithHeight.
    TextSetting font;
};

// Returns false before the page's controls exist, when its window is not the settings dialog, or
// when the dialog gives no setting; input is not ready for use then. On success the typed sizes
// have been replaced by fixed ones, so an extreme value on the page cannot burst the sample.
bool PrepareDimensionPreview(CFeatureSettingPropertyPage& page, bool textRoutine,
                             DimensionPreviewInput& input) {
    if (!page.IsPageCreated()) {
        return false;
    }
    auto* dialog = qobject_cast<CFeatureSettingTreeDialog*>(page.window());
    DimensionSetting edited;
    if (dialog == nullptr || dialog->GetDimensionSetting(edited) == 0) {
        return false;
    }
    input.focus = FocusedControlId(page);
    DimensionSetting& w = input.setting;
    w.SetOnlyDefValue(&edited);
    input.font = w.GetDimTextFont();
    input.font.SetTextHeight(5.0);
    input.font.SetCharSpacing(0.0);
    // Written back so that samples drawn straight from the setting use the same height and spacing
    // as those using input.font.
    w.SetDimTextFont(input.font);
    const double arrowSize = textRoutine ? 2.5 : 1.5;
    w.SetArrowSize1(arrowSize);
    w.SetArrowSize2(arrowSize);
    w.SetOutsideLength1(12.5);
    w.SetOutsideLength2(12.5);
    w.SetProjectionExtension1(2.5);
    w.SetProjectionExtension2(2.5);
    // One field serves two meanings: in mode 1 it is the length of the projection line and needs
    // 10 to be seen, otherwise it is the gap to the measured point, where 0.5 is enough.
    const double gap = w.GetProjectionLineMode() == 1 ? 10.0 : 0.5;
    w.SetProjectionOffsetOrLineLength1(gap);
    w.SetProjectionOffsetOrLineLength2(gap);
    w.SetDistance(0.5);
    return true;
}

void AddResolvedParts(const Feature2dBase& dimension, Feature2dList& list) {
    // The list receives copies of the parts through the callback and not the dimension itself, so
    // the caller keeps the dimension and may still read from it.
    FeatureResolver::ResolveFeature(nullptr, &dimension, &AddResolvedFeatureToList, &list);
}

// The settings the small samples share: automatic placement off, so the
// sample shows exactly the values the page gives it.
void SetFixedPlacement(DimensionSetting& sample) {
    sample.SetAutoArrowPosition(0);
    sample.SetAutoHorizonPos(0);
    sample.SetNotSettledArrowPosMode(0);
}

TextSetting FontWithHeight(const TextSetting& font, double height) {
    TextSetting sized = font;
    sized.SetTextHeight(height);
    return sized;
}

void AddMarker(Feature2dList& list, const TqGePnt2d& point) {
    auto marker = std::make_unique<PointMarker2dFeature>(point);
    marker->SetMarkerType(2);
    marker->SetColorNo(kExplanationColorNo);
    list.AddFeature(std::move(marker));
}

// An explanatory measure: a small dimension without text in the
// explanation colour.
void AddLinearMeasure(Feature2dList& list, const TqGePnt2d& centre, double length, double angle,
                      double outsideLength) {
    BuildLinearDimensionSample(list, centre, length, angle, outsideLength, 1.5, 1.5, QString(), 0);
}

// The measure that explains the focused value of the explained sample.
void AddExplanationOfLinearSample(const DimensionPreviewInput& input, Feature2dList& list) {
    const bool lineLengthMode = input.setting.GetProjectionLineMode() == 1;
    // The coordinates repeat the geometry set in BuildExplainedLinearSample and have to change
    // together with it. The first outside length runs 8 to the left from x = 0, so its measure is
    // centred at -4; the second runs 8 to the right from x = 9, which gives 13.
    switch (input.focus) {
        case kFocusOutsideLength1:
            AddLinearMeasure(list, TqGePnt2d(-4.0, 9.5), 8.0, 0.0, 0.0);
            break;
        case kFocusOutsideLength2:
            AddLinearMeasure(list, TqGePnt2d(13.0, 9.5), 8.0, 0.0, 0.0);
            break;
        // Dimension line at 8 and extension 3: the measured piece lies between y = 8 and 11,
        // centre 9.5. The measures stand 2 outside the points at x = 0 and x = 13.
        case kFocusProjectionExtension1:
            AddLinearMeasure(list, TqGePnt2d(-2.0, 9.5), 3.0, 90.0, 0.0);
            break;
        case kFocusProjectionExtension2:
            AddLinearMeasure(list, TqGePnt2d(15.0, 9.5), 3.0, 270.0, 0.0);
            break;
        case kFocusProjectionOffset1:
            // With a gap of 1 and the dimension line at 8, the projection line covers y = 1 to 8.
            // As a line length that is 7 around 4.5; as an offset the measure shows the gap
            // itself, 1 around 0.5.
            if (lineLengthMode) {
                AddLinearMeasure(list, TqGePnt2d(-2.0, 4.5), 7.0, 90.0, 0.0);
            } else {
                AddLinearMeasure(list, TqGePnt2d(-2.0, 0.5), 1.0, 90.0, 4.0);
            }
            break;
        case kFocusProjectionOffset2:
            if (lineLengthMode) {
                AddLinearMeasure(list, TqGePnt2d(15.0, 4.5), 7.0, 270.0, 0.0);
            } else {
                AddLinearMeasure(list, TqGePnt2d(15.0, 0.5), 1.0, 270.0, 4.0);
            }
            break;
        case kFocusDistance:
            // The dimension line of this sample is at y = 4, and 1.1 around 4.55 reaches from
            // there up to 5.1; x = 12 is 2 beyond the end point.
            AddLinearMeasure(list, TqGePnt2d(12.0, 4.55), 1.1, 270.0, 2.0);
            break;
        default:
            break;
    }
}

// The height measure and "%" beside a framed text part whose size ratio is
// being edited.
void AddSizeRatioMeasure(Feature2dList& list, const TqGePnt2d& p0, double width, double height) {
    // p0 is the lower left corner of the frame, so the measure stands on the right edge, centred
    // at half the height.
    BuildLinearDimensionSample(list, TqGePnt2d(p0.X() + width, p0.Y() + height / 2.0), height,
                               270.0, 2.5, 1.0, 1.0, QString(), 0);
    TextSetting percent;
    percent.SetColorNo(kExplanationColorNo);
    percent.SetAlignment(4);
    percent.SetTextHeight(2.2);
    // Placed below the same edge, 4 under the bottom of the frame.
    BuildTextSample(list, percent, TqGePnt2d(p0.X() + width, p0.Y() - 4.0), 0.0, kTextSampleNone,
                    QStringLiteral("%"), false);
}

// The value's angle: the value text turned by 45 degrees with the angle
// measured from the dimension line.
void BuildAngledTextSample(const DimensionPreviewInput& input, Feature2dList& list) {
    // The height of 10 is also behind the constant 5 used for the left line piece below; change
    // both together.
    TextSetting font = FontWithHeight(input.font, 10.0);
    font.SetAlignment(4);
    const double s = 0.7 * BuildTextSample(list, font, TqGePnt2d(0.0, 0.0), 45.0, kTextSampleNone,
                                           QStringLiteral("123"), true);
    // s follows from the value BuildTextSample returns for the text, so the angle measure grows
    // with a wider font.
    BuildAngularDimensionSample(list, TqGePnt2d(0.0, 0.0), TqGePnt2d(s, 0.0), 45.0, 0, 6, s, false);
    // A band 10 high, turned by 45 degrees about its middle, is cut by the x axis at 5 * sqrt(2),
    // about 7.07, on either side. The left piece of the dimension line therefore runs from about
    // -8.07 to -15.07 and stays clear of the digits; the right piece starts 2 beyond s.
    const double left = -5.0 * std::sqrt(2.0);
    for (const auto& [from, to] :
         {std::pair{left - 1.0, left - 8.0}, std::pair{s + 2.0, s + 7.0}}) {
        auto line = std::make_unique<Line2dFeature>();
        line->SetPoint(TqGePnt2d(from, 0.0), TqGePnt2d(to, 0.0));
        line->SetColorNo(input.setting.GetColorNo());
        list.AddFeature(std::move(line));
    }
}

// One font value explained on a sample text.
void BuildFontSample(const DimensionPreviewInput& input, int item, Feature2dList& list) {
    TextSetting font = input.font;
    BuildTextSample(list, font, TqGePnt2d(0.0, 0.0), 0.0, item, QString(), true);
}

// A small linear dimension whose focused value is shown at a size that
// can be seen; false when the main page's projection line mode is
// neither of its two modes and an offset is focused.
bool BuildExplainedLinearSample(const DimensionPreviewInput& input, Feature2dList& list) {
    const DimensionSetting& w = input.setting;
    TqGePnt2d a(0.0, 0.0);
    TqGePnt2d b(13.0, 0.0);
    double offset = 8.0;
    double arrowSize = 1.5;
    double gap = 0.0;
    double extension = 1.0;
    double outside1 = 8.0;
    double outside2 = 8.0;
    int secondProjection = 1;
    int type1 = w.GetArrowType1();
    int type2 = w.GetArrowType2();
    int arrowPosition = 0;
    int horizonPos = 0;
    bool markers = false;
    switch (input.focus) {
        case kFocusOutsideLength1:
        case kFocusOutsideLength2:
            b = TqGePnt2d(9.0, 0.0);
            offset = 6.0;
            arrowSize = 0.9;
            arrowPosition = 1;
            // The explained side keeps its outside length of 8 while the other shrinks to 1, so
            // the measure clearly belongs to one side.
            if (input.focus == kFocusOutsideLength1) {
                outside2 = 1.0;
                type2 = 0;
            } else {
                outside1 = 1.0;
                type1 = 0;
            }
            break;
        case kFocusProjectionExtension1:
        case kFocusProjectionExtension2:
            extension = 3.0;
            arrowSize = 1.0;
            break;
        case kFocusProjectionOffset1:
        case kFocusProjectionOffset2:
            // Leaves before anything has been added, so the list is still empty on this failure.
            if (w.GetProjectionLineMode() != 0 && w.GetProjectionLineMode() != 1) {
                return false;
            }
            arrowSize = 1.0;
            // A gap of 1 separates the projection lines from the measured points, and the markers
            // show where those points are.
            gap = 1.0;
            markers = true;
            break;
        case kFocusDistance:
            b = TqGePnt2d(10.0, 0.0);
            offset = 4.0;
            horizonPos = 2;
            secondProjection = 0;
            type2 = 0;
            break;
        case kFocusOutsideTextLine:
            arrowSize = 0.6;
            arrowPosition = 1;
            horizonPos = 7;
            outside1 = 4.0;
            outside2 = 4.0;
            // Points only 5.2 apart leave little room between them; the text point is set further
            // right below.
            b = TqGePnt2d(0.4 * 13.0, 0.0);
            break;
        default:
            break;
    }
    // Starts from a fresh setting and not from a copy of w: arrow types, line flags, colours and
    // font come from the page, while the sizes come from the switch. Copying w whole would let
    // other edited values shift the geometry that the explaining measures rely on.
    DimensionSetting sample;
    sample.SetArrowSize1(arrowSize);
    sample.SetArrowSize2(arrowSize);
    sample.SetArrowType1(type1);
    sample.SetArrowType2(type2);
    sample.SetProjectionOffsetOrLineLength1(gap);
    sample.SetProjectionOffsetOrLineLength2(gap);
    sample.SetProjectionExtension1(extension);
    sample.SetProjectionExtension2(extension);
    sample.SetProjectionShow1(1);
    sample.SetProjectionShow2(secondProjection);
    sample.SetOutsideLength1(outside1);
    sample.SetOutsideLength2(outside2);
    sample.SetOutsideTextLineFlag(w.GetOutsideTextLineFlag());
    sample.SetOutsideArrowLineFlag(w.GetOutsideArrowLineFlag());
    sample.SetArrowPosition(arrowPosition);
    sample.SetHorizonPos(horizonPos);
    sample.SetDimTextFont(FontWithHeight(input.font, 2.5));
    sample.SetColorNo(w.GetColorNo());
    sample.SetProjectionColorDifferentDim(w.GetProjectionColorDifferentDim());
    sample.SetProjectionColorNo(w.GetProjectionColorNo());
    sample.SetDimTextColorDifferentDim(w.GetDimTextColorDifferentDim());
    SetFixedPlacement(sample);
    // For the outside text the point lies 7 beyond b, at x = 5.2 + 7 = 12.2; otherwise the value
    // sits midway between the points at the height of the dimension line.
    const TqGePnt2d textPoint = input.focus == kFocusOutsideTextLine
                                    ? TqGePnt2d(b.X() + 7.0, offset)
                                    : TqGePnt2d((a.X() + b.X()) / 2.0, offset);
    std::unique_ptr<LinearDimension2dFeature> dimension =
        FeatureCreator::CreateLinearDimensionFeature(
            a, b, offset, 90.0, 0.0, 1, QStringLiteral("123"), 0, textPoint, 0, &sample, 1, 0);
    // Checked before the measures and markers are added, so a failure leaves no explanation
    // without its dimension.
    if (dimension == nullptr) {
        return false;
    }
    AddExplanationOfLinearSample(input, list);
    if (markers) {
        AddMarker(list, a);
        AddMarker(list, b);
    }
    // Ownership passes to the list, so dimension must not be used after this.
    list.AddFeature(std::move(dimension));
    return true;
}

// The settings of the arc and angular samples.
DimensionSetting AngleSampleSetting(const DimensionSetting& w, const TextSetting& font,
                                    double arrowSize, double textHeight) {
    // Shared base of the arc and angular samples: placement and distance are fixed, while the
    // arrow type, colour and angle format follow the page. A caller adds what only its own sample
    // needs.
    DimensionSetting sample;
    sample.SetArrowType1(w.GetArrowType1());
    sample.SetArrowType2(w.GetArrowType1());
    sample.SetArrowSize1(arrowSize);
    sample.SetArrowSize2(arrowSize);
    sample.SetDimTextFont(FontWithHeight(font, textHeight));
    sample.SetOutsideTextLineFlag(0);
    sample.SetColorNo(w.GetColorNo());
    sample.SetArrowPosition(0);
    sample.SetHorizonPos(0);
    sample.SetPosAngle(0);
    sample.SetVerticalPos(0);
    sample.SetDistance(0.5);
    sample.SetAngleUnitFormatType(w.GetAngleUnitFormatType());
    sample.SetAnglePrecision(w.GetAnglePrecision());
    SetFixedPlacement(sample);
    return sample;
}

bool BuildArcSample(const DimensionPreviewInput& input, const CFeatureSettingPropertyPage& page,
                    Feature2dList& list) {
    DimensionSetting sample = AngleSampleSetting(input.setting, input.font, 0.7, 3.0);
    // These two modes are what the arc sample explains, so they come on top of the shared setting.
    sample.SetArcProjectionLineMode(input.setting.GetArcProjectionLineMode());
    sample.SetArcDimTextMode(input.setting.GetArcDimTextMode());
    const TqGePnt2d centre(0.0, -3.0);
    std::unique_ptr<ArcDimension2dFeature> dimension = FeatureCreator::CreateArcDimensionFeature(
        centre, 12.0, 40.0, 140.0, 5.0, 0, QStringLiteral("61.23"), 0, TqGePnt2d(0.0, 33.0),
        &sample, 0);
    if (dimension == nullptr) {
        return false;
    }
    // The dimension is resolved and not moved into the list, because the text part mark still has
    // to read it.
    AddResolvedParts(*dimension, list);
    AddDimensionTextPartMark(*dimension, page, list);
    // The measured arc itself. Centre, radius 12 and the angles 40 to 140 repeat the arguments of
    // the dimension above and have to stay equal to them.
    auto arc = std::make_unique<Arc2dFeature>();
    arc->SetCenterPoint(centre);
    arc->SetRadius(12.0);
    arc->SetAngle(40.0, 140.0);
    arc->SetColorNo(kMeasuredGeometryColorNo);
    list.AddFeature(std::move(arc));
    return true;
}

bool BuildAngularSample(const DimensionPreviewInput& input, const CFeatureSettingPropertyPage& page,
                        Feature2dList& list) {
    const DimensionSetting sample = AngleSampleSetting(input.setting, input.font, 1.0, 4.0);
    // The second and third points mirror each other about x = 0 and the text point lies on that
    // axis, which keeps the sample symmetrical.
    std::unique_ptr<AngularDimension2dFeature> dimension =
        FeatureCreator::CreateAngularDimensionFeature(
            TqGePnt2d(0.0, -5.0), TqGePnt2d(11.0, 3.5), TqGePnt2d(-11.0, 3.5), 17.0, 0,
            QStringLiteral("61.23"), 0, TqGePnt2d(0.0, 33.0), &sample, 0);
    if (dimension == nullptr) {
        return false;
    }
    AddResolvedParts(*dimension, list);
    AddDimensionTextPartMark(*dimension, page, list);
    return true;
}

// The plain sample: a linear (or, for the R/phi mark, a diameter)
// dimension drawn with the edited setting, its length fitted to its text
// so that the number format shows in its value.
bool BuildPlainSample(DimensionPreviewInput& input, Feature2dList& list) {
    // Builds in two passes: the dimension is first created with the long measure so that its text
    // shows the number format, then the text width is read, the value is frozen and the points are
    // pulled together around that width. w refers to the caller's input, so the arrow flags set
    // further down remain changed there.
    DimensionSetting& w = input.setting;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    Arrow2dFeature::GetArrowHorizonVerticalSize(w.GetArrowType1(), w.GetArrowSize1(), x1, y1);
    Arrow2dFeature::GetArrowHorizonVerticalSize(w.GetArrowType2(), w.GetArrowSize2(), x2, y2);
    // Has to equal the text height that PrepareDimensionPreview puts into the font.
    constexpr double kTextHeight = 5.0;
    constexpr double kMeasure = 1234.56789;
    const bool diameter = input.focus == kFocusAddRPhi;
    std::unique_ptr<Dimension2dFeatureBase> dimension;
    TqGePnt2d z;
    TqGePnt2d q;
    TqGePnt2d t;
    // No typed text: the value is the measure written in the edited number
    // format.
    if (diameter) {
        // Centred on the origin, so that the circle added at the end can use the origin as its
        // centre.
        z = TqGePnt2d(-kMeasure / 2.0, 0.0);
        q = TqGePnt2d(kMeasure / 2.0, 0.0);
        dimension = FeatureCreator::CreateDiameterDimensionFeature(z, q, 0, QString(), 0, t, &w, 0);
    } else {
        // With arrows 1 high the offset is (1 + 5) * 2.3 = 13.8. The points go that far below
        // zero, which puts the dimension line on y = 0.
        const double offset = (std::max(y1, y2) + kTextHeight) * 2.3;
        z = TqGePnt2d(0.0, -offset);
        q = TqGePnt2d(kMeasure, -offset);
        t = TqGePnt2d((z.X() + q.X()) / 2.0, z.Y() + offset);
        dimension = FeatureCreator::CreateLinearDimensionFeature(z, q, offset, 90.0, 0.0, 0,
                                                                 QString(), 0, t, 0, &w, 1, 0);
    }
    if (dimension == nullptr) {
        return false;
    }
    // Has to be read while the dimension still carries the long measure, since this width decides
    // the final length.
    const double width =
        DimensionText(-1.0, TqGePnt2d(0.0, 0.0), dimension.get()).GetTotalTextWidth();
    // Text and both arrows plus a tenth: a width of 20 and arrows of 1.5 each give 23 * 1.1 =
    // 25.3.
    const double length = (width + x1 + x2) * 1.1;
    // The value is kept as written for the long measure while the sample
    // shrinks to fit it.
    dimension->SetValueTextManualMode(1);
    double radius = 0.0;
    if (diameter) {
        radius = length / 2.0;
        z = TqGePnt2d(-radius, 0.0);
        q = TqGePnt2d(radius, 0.0);
        // The cast holds because the same flag decided above which type was created; the other
        // branch relies on it too.
        static_cast<DiameterDimension2dFeature*>(dimension.get())->SetPoint(z, q);
    } else {
        q.SetX(length);
        static_cast<LinearDimension2dFeature*>(dimension.get())->SetPoint(z, q);
    }
    // Moves the text point past the right end. With the linear numbers above, 25.3 + 1.65 + 10 =
    // 36.95, which is half a text width beyond the space for the second arrow.
    t.SetX(q.X() + 1.1 * x2 + 0.5 * width);
    dimension->SetValueTextPoint(t);
    // Automatic placement would override the arrow position these two controls are about. For the
    // outside arrow line the position is also forced to 1, the value the outside length samples
    // use.
    if (input.focus == kFocusArrowPosition || input.focus == kFocusOutsideArrowLine) {
        w.SetAutoArrowPosition(0);
        if (input.focus == kFocusOutsideArrowLine) {
            w.SetArrowPosition(1);
        }
    }
    // Points, text point and flags were changed after creation, so the dimension is recalculated
    // from them. This has to follow all those setters and come before ownership goes to the list.
    FeatureCreator::UpdateDimensionFeature(dimension.get(), &w, 0, 1.0, 1.0);
    if (diameter) {
        // The radius is half the fitted length, so the circle passes through both end points of
        // the diameter.
        auto circle = std::make_unique<Circle2dFeature>(TqGePnt2d(0.0, 0.0), radius);
        circle->SetColorNo(kMeasuredGeometryColorNo);
        list.AddFeature(std::move(circle));
    }
    list.AddFeature(std::move(dimension));
    return true;
}

}  // namespace

int FocusedControlId(const QWidget& page, int* parentId) {
    // The program's focus when it has one (the user may be in the tree),
    // else the control the page would give the focus back to.
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) {
        focused = page.focusWidget();
    }
    // Reset before the early return below, so the caller gets 0 and not an old value when nothing
    // has the focus.
    if (parentId != nullptr) {
        *parentId = 0;
    }
    if (focused == nullptr) {
        return 0;
    }
    // The parent's id matters when the focus is on an inner widget of a control, such as the edit
    // of a combo, and the id belongs to the control around it.
    if (parentId != nullptr && focused->parentWidget() != nullptr) {
        *parentId = focused->parentWidget()->objectName().toInt();
    }
    // toInt gives 0 for a name that is empty or not a number, the same result as no focus at all.
    return focused->objectName().toInt();
}

void ClearDimensionAdditionTexts(DimensionSetting& setting) {
    // The pointers share one signature, so a single loop can empty the texts; setting is changed
    // in place, and callers pass a copy when they need the original.
    for (auto set :
         {&DimensionSetting::SetPreAdditionText, &DimensionSetting::SetInsideAdditionText1,
          &DimensionSetting::SetInsideAdditionText2, &DimensionSetting::SetPostAdditionText1,
          &DimensionSetting::SetPostAdditionText2}) {
        (setting.*set)(QString());
    }
}

// Callback for ResolveFeature: userData has to be the Feature2dList passed along with it, since
// the cast cannot check that. A null feature is skipped and still answered with 1.
int AddResolvedFeatureToList(const DrawingFeatureBase*, const Feature2dBase* feature,
                             void* userData) {
    if (feature != nullptr) {
        // Copy flag 1: the list clones the part and never touches it.
        static_cast<Feature2dList*>(userData)->AddFeature(const_cast<Feature2dBase*>(feature), 1);
    }
    return 1;
}

void DrawDimensionPreview(CFeatureSettingPropertyPage& page) {
    DimensionPreviewInput input;
    if (!PrepareDimensionPreview(page, false, input)) {
        return;
    }
    Feature2dList list;
    bool built = false;
    // The builders without a result cannot report a failure, so their cases set built themselves;
    // the others decide it by whether their dimension could be created.
    switch (input.focus) {
        case kFocusTextHeight:
            BuildFontSample(input, kTextSampleHeight, list);
            built = true;
            break;
        case kFocusWidthRatio:
            BuildFontSample(input, kTextSampleWidthFactor, list);
            built = true;
            break;
        case kFocusSlant:
            BuildFontSample(input, kTextSampleSlant, list);
            built = true;
            break;
        case kFocusCharSpacing:
            BuildFontSample(input, kTextSampleCharSpacing, list);
            built = true;
            break;
        case kFocusValueAngle:
            BuildAngledTextSample(input, list);
            built = true;
            break;
        case kFocusArrowSize1:
            BuildArrowSample(list, input.setting.GetArrowType1(), input.setting.GetColorNo());
            built = true;
            break;
        case kFocusArrowSize2:
            BuildArrowSample(list, input.setting.GetArrowType2(), input.setting.GetColorNo());
            built = true;
            break;
        case kFocusOutsideLength1:
        case kFocusOutsideLength2:
        case kFocusProjectionExtension1:
        case kFocusProjectionExtension2:
        case kFocusProjectionOffset1:
        case kFocusProjectionOffset2:
        case kFocusOutsideTextLine:
        case kFocusDistance:
            built = BuildExplainedLinearSample(input, list);
            break;
        case kFocusArcProjectionMode:
        case kFocusArcTextMode:
            // The page goes along because the mark on a text part looks up the focus itself.
            built = BuildArcSample(input, page, list);
            break;
        case kFocusAngleFormat:
        case kFocusAnglePrecision:
            built = BuildAngularSample(input, page, list);
            break;
        // Any other focus, including 0 for none, gets the plain sample drawn with the edited
        // setting.
        default:
            built = BuildPlainSample(input, list);
            break;
    }
    // After a failed build ShowPreview is not called at all, so an incomplete list never reaches
    // the page.
    if (built) {
        page.ShowPreview(list);
    }
}

void DrawDimensionTextPreview(CFeatureSettingPropertyPage& page) {
    DimensionPreviewInput input;
    if (!PrepareDimensionPreview(page, true, input)) {
        return;
    }
    const DimensionSetting& w = input.setting;
    const bool tolerancePage =
        page.GetPageKind() == CFeatureSettingPropertyPage::kPageDimensionTolerance;
    // A full copy this time, because the edited tolerance values have to show; the geometry is
    // then overwritten with fixed values below.
    DimensionSetting sample = w;
    if (tolerancePage) {
        // On the tolerance page the addition texts would only widen the sample, so just the value
        // and its tolerance remain.
        ClearDimensionAdditionTexts(sample);
        sample.SetToleranceTextSizeRatio(0.8);
    } else {
        // The parts get different letters, AA, BB, C, DD and E, so that each can be told from the
        // others. While a size ratio is focused the leading text is left empty.
        const bool ratioFocused =
            input.focus == kFocusInsideRatio || input.focus == kFocusPostRatio;
        sample.SetPreAdditionText(ratioFocused ? QString() : QStringLiteral("AA"));
        sample.SetInsideAdditionText1(QStringLiteral("BB"));
        sample.SetInsideAdditionText2(QStringLiteral("C"));
        sample.SetPostAdditionText1(QStringLiteral("DD"));
        sample.SetPostAdditionText2(QStringLiteral("E"));
        sample.SetInsideAdditionTextSizeRatio(0.8);
        sample.SetPostAdditionTextSizeRatio(0.8);
    }
    sample.SetArrowSize1(0.5);
    sample.SetArrowSize2(0.5);
    sample.SetArrowType1(w.GetArrowType1());
    sample.SetArrowType2(w.GetArrowType2());
    sample.SetOutsideTextLineFlag(0);
    sample.SetProjectionOffsetOrLineLength1(0.0);
    sample.SetProjectionOffsetOrLineLength2(0.0);
    sample.SetProjectionExtension1(1.0);
    sample.SetProjectionExtension2(1.0);
    sample.SetProjectionShow1(1);
    sample.SetProjectionShow2(1);
    sample.SetOutsideLength1(3.0);
    sample.SetOutsideLength2(3.0);
    sample.SetArrowPosition(0);
    sample.SetHorizonPos(0);
    sample.SetPosAngle(0);
    sample.SetVerticalPos(0);
    sample.SetDistance(0.5);
    sample.SetDimTextFont(FontWithHeight(input.font, 4.0));
    sample.SetPrecision(1);
    SetFixedPlacement(sample);

    // An angle's precision and tolerance show only on an angular dimension, so these three
    // controls switch the type; other controls get the linear one.
    const bool angular = input.focus == kFocusAnglePrecision ||
                         input.focus == kFocusToleranceAngle1 ||
                         input.focus == kFocusToleranceAngle2;
    std::unique_ptr<Dimension2dFeatureBase> dimension;
    TqGePnt2d a(0.0, 0.0);
    // The distance matches the typed value text "12.3" used below.
    TqGePnt2d b(12.3, 0.0);
    if (angular) {
        dimension = FeatureCreator::CreateAngularDimensionFeature(
            TqGePnt2d(0.0, -5.0), TqGePnt2d(11.0, 3.5), TqGePnt2d(-11.0, 3.5), 17.0, 0,
            QStringLiteral("12.3"), 0, TqGePnt2d(0.0, 33.0), &sample, 0);
    } else {
        dimension = FeatureCreator::CreateLinearDimensionFeature(
            a, b, 7.0, 90.0, 0.0, 0, QStringLiteral("12.3"), 0,
            TqGePnt2d((a.X() + b.X()) / 2.0, a.Y() + 7.0), 0, &sample, 1, 0);
    }
    if (dimension == nullptr) {
        return;
    }
    Feature2dList list;
    // Only a linear sample is fitted to its text: on the tolerance page when a tolerance type is
    // set, on the other page in any case, since the addition texts make the value wider than 12.3.
    const bool fit = !angular && (w.GetToleranceType() != 0 || !tolerancePage);
    if (fit) {
        const TqGePnt2d m((a.X() + b.X()) / 2.0, (a.Y() + b.Y()) / 2.0);
        const double width = DimensionText(-1.0, m, dimension.get()).GetTotalTextWidth();
        // For type 3 the dimension keeps its length and a separate line as wide as the text is
        // drawn at y = 7, the height of the dimension line. For the other types the points
        // themselves move: around the middle at 6.15 a width of 20 gives -4.85 and 17.15, that is
        // 1.1 times the text.
        if (w.GetToleranceType() == 3) {
            auto line = std::make_unique<Line2dFeature>();
            line->SetPoint(TqGePnt2d(m.X() - width / 2.0, m.Y() + 7.0),
                           TqGePnt2d(m.X() + width / 2.0, m.Y() + 7.0));
            line->SetColorNo(w.GetColorNo());
            list.AddFeature(std::move(line));
        } else {
            // Keep the value as written for 12.3 while the line shrinks to
            // the text.
            dimension->SetValueTextManualMode(1);
            static_cast<LinearDimension2dFeature*>(dimension.get())
                ->SetPoint(TqGePnt2d(m.X() - 0.55 * width, m.Y()),
                           TqGePnt2d(m.X() + 0.55 * width, m.Y()));
            // The moved points take effect with this update, so it has to come before the parts
            // are resolved.
            FeatureCreator::UpdateDimensionFeature(dimension.get(), nullptr, 0, 1.0, 1.0);
        }
    }
    AddResolvedParts(*dimension, list);
    // Added after the parts, so the mark follows the text it repeats; the dimension has to stay
    // alive until here.
    AddDimensionTextPartMark(*dimension, page, list);
    page.ShowPreview(list);
}

void AddDimensionTextPartMark(const Dimension2dFeatureBase& dimension,
                              const CFeatureSettingPropertyPage& page, Feature2dList& list) {
    // Maps the focused control to one text part of the dimension, then adds that part again in the
    // explanation colour with a frame around it. With the focus on some other control the list
    // stays unchanged, so callers need not check first.
    int parentId = 0;
    int id = FocusedControlId(page, &parentId);
    // If the focus is on a child of one of these controls, the control's own id replaces the
    // child's and the switch below can recognise it.
    for (const int comboId : {2144, 2145, 2146, 2184, 2185}) {
        if (parentId == comboId) {
            id = parentId;
        }
    }
    int part = 0;
    switch (id) {
        // A size ratio has no text of its own, so it shares the case of the first part it applies
        // to: the first inside text, the first post text or the first tolerance.
        case 2144:
            part = DimensionText::kPartPreText;
            break;
        case 2184:
        case kFocusInsideRatio:
            part = DimensionText::kPartInsideText1;
            break;
        case 2185:
            part = DimensionText::kPartInsideText2;
            break;
        case 2145:
        case kFocusPostRatio:
            part = DimensionText::kPartPostText1;
            break;
        case 2146:
            part = DimensionText::kPartPostText2;
            break;
        case 2192:
        case kFocusToleranceRatio:
            part = DimensionText::kPartTolerance1;
            break;
        case 2194:
            part = DimensionText::kPartTolerance2;
            break;
        default:
            return;
    }
    Text2dFeature text;
    // On 0 the text is not filled for use, so neither a copy nor a frame is added.
    if (DimensionText::GetDimPartsTextFeature(&dimension, part, text) == 0) {
        return;
    }
    text.SetColorNo(kExplanationColorNo);
    // text is a local object; copy flag 1 makes the list keep a clone and not a pointer to it.
    list.AddFeature(&text, 1);
    double w = 0.0;
    double h = 0.0;
    DrawingManager::GetTextSize(text, w, h, nullptr);
    const TqGePnt2d p0 = text.GetPoint();
    TqArrayOfGePnt2d frame;
    // Runs from the lower left corner up, right, down and back; the first point is repeated to
    // close the outline. A text 10 wide and 4 high at the origin gives (0, 0), (0, 4), (10, 4),
    // (10, 0), (0, 0). The sides follow the axes, which suits the unturned text of these samples.
    frame.Add(p0);
    frame.Add(TqGePnt2d(p0.X(), p0.Y() + h));
    frame.Add(TqGePnt2d(p0.X() + w, p0.Y() + h));
    frame.Add(TqGePnt2d(p0.X() + w, p0.Y()));
    frame.Add(p0);
    auto outline = std::make_unique<Polyline2dFeature>();
    outline->SetPointArray(frame);
    outline->SetColorNo(kExplanationColorNo);
    outline->SetLineTypeNo(1);
    list.AddFeature(std::move(outline));
    // Tests id and not part, because the text controls share their part with the ratio controls
    // but get no height measure.
    if (id == kFocusInsideRatio || id == kFocusPostRatio || id == kFocusToleranceRatio) {
        AddSizeRatioMeasure(list, p0, w, h);
    }
}
