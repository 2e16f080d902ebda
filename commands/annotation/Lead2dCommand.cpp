/*
 * Builds leader lines with a text that is typed, left out, or made from a picked point or feature.
 * ValidateItem reacts to new input: it writes the text into the text row and keeps the start of
 * the lead in m_anchor, with m_anchorValid telling whether that start may be used. Execute then
 * adapts the rows to the choice, puts the anchor in as first lead point and creates the lead once
 * enough points are there. DrawPreview follows a similar path with the cursor's input, and both
 * end in CreateLead. Under the chamfer identifier there is no choice row and the choice is fixed.
 */
#include "commands/annotation/Lead2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/annotation/DimensionInput.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/MeasureTool.h"
#include "platform/LoadResString.h"

#include <algorithm>
#include <cmath>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsChoice = 10823,
    kIdsChoiceHelp = 11043,
    kIdsChoiceOptions = 10845,
    kIdsPoint = 10717,
    kIdsFeature = 10715,
    kIdsChamferHelp = 11044,
    kIdsNumberFormat = 10824,
    kIdsNumberFormatHelp = 11045,
    kIdsNumberFormatOptions = 10829,
    kIdsText = 10709,
    kIdsTextHelp = 11046,
    kIdsPlacement = 10816,
    kIdsPlacementHelp = 11047,
    kIdsPlacementOptions = 10832,
    kIdsTextPoint = 10817,
    kIdsTwoPointLead = 10807,
    kIdsThreePointLead = 10808,
    kIdsFreeLead = 10708,
    kIdsLeadPointsHelp = 10477,
    kIdsDegreeMark = 11580,
};

// A command started under this identifier has no choice row. ReadChoice then answers kChamferText,
// and the source and number format rows exist from the start.
const QString kChamferIdentifier = QStringLiteral("Talwick.Shape.CChamferLead");

// Selection-filter bits; each also admits groups and components, whose
// members the pick option reaches.
constexpr std::uint32_t kChamferMask = 0x1800006;         // lines, polylines
constexpr std::uint32_t kLengthAngleMask = 0x1800DFE;     // the curves
constexpr std::uint32_t kRadiusDiameterMask = 0x1800018;  // circles, arcs

// Shorter edges give no chamfer text. It also catches the 0.0 that NearestSegmentLength returns
// when no segment is found.
constexpr double kMinimumChamfer = 1e-7;

// Text placement: at the last lead point, or at the text point.
constexpr int kAtLastPoint = 0;
constexpr int kAtTextPoint = 1;

// A range test: the coordinate choices have to stay consecutive in the enumeration, with
// kCoordinates first and kYCoordinate last.
bool IsCoordinateChoice(int choice) {
    return choice >= Lead2dCommand::kCoordinates && choice <= Lead2dCommand::kYCoordinate;
}

// The same kind of range test, from kLength to kDiameter. kChamferText is tested separately where
// it matters.
bool IsFeatureChoice(int choice) {
    return choice >= Lead2dCommand::kLength && choice <= Lead2dCommand::kDiameter;
}

// Every choice other than radius and diameter gets the wide curve mask. The narrower chamfer mask
// is applied in SourceParameter, not here.
std::uint32_t MaskOf(int choice) {
    return choice == Lead2dCommand::kRadius || choice == Lead2dCommand::kDiameter
               ? kRadiusDiameterMask
               : kLengthAngleMask;
}

// Whether a feature kind has the measure a choice writes.
bool FitsChoice(int kind, int choice) {
    // A first sieve by feature kind. For the chamfer text it lets through the same range of kinds
    // as for a length, and MakeFeatureText then narrows that to lines and polylines. Choices that
    // measure nothing fit every kind.
    switch (choice) {
        case Lead2dCommand::kLength:
        case Lead2dCommand::kChamferText:
            return kind >= kFeatureLine && kind <= kFeatureBSplineCurve;
        case Lead2dCommand::kAngle:
            return kind == kFeatureLine || kind == kFeaturePolyline || kind == kFeatureArc ||
                   kind == kFeatureInfiniteLine || kind == kFeatureSemiInfiniteLine;
        case Lead2dCommand::kRadius:
        case Lead2dCommand::kDiameter:
            return kind == kFeatureCircle || kind == kFeatureArc;
        default:
            return true;
    }
}

// The number flag of the format list: its first option keeps the trailing
// zeros. -1 (the program's flag) without the list.
int NumberFlagOf(int formatIndex) {
    return formatIndex == 0 ? 1 : 0;
}

// The X and Y lines start their digits in one column: a lone minus sign
// gets a blank on the other line.
bool MakeCoordinateText(const TqGePnt2d& point, int choice, int numberFlag, QString& text) {
    // Both numbers are formatted even when one of them is written, so a failure in either refuses
    // the text.
    QString x;
    QString y;
    if (!FormatDoubleText(point.X(), x, -1, -1, numberFlag) ||
        !FormatDoubleText(point.Y(), y, -1, -1, numberFlag)) {
        return false;
    }
    switch (choice) {
        case Lead2dCommand::kCoordinates: {
            const bool xNegative = x.startsWith(QLatin1Char('-'));
            const bool yNegative = y.startsWith(QLatin1Char('-'));
            const char* pattern = "X = %1\r\nY = %2";
            // For the point (-3, 5) the second line gets the extra blank, which puts the 5 under
            // the 3 instead of under the minus sign. With equal signs the plain pattern already
            // lines up.
            if (xNegative && !yNegative) {
                pattern = "X = %1\r\nY =  %2";
            } else if (yNegative && !xNegative) {
                pattern = "X =  %1\r\nY = %2";
            }
            text = QString::fromLatin1(pattern).arg(x, y);
            return true;
        }
        case Lead2dCommand::kXCoordinate:
            text = QStringLiteral("X = ") + x;
            return true;
        case Lead2dCommand::kYCoordinate:
            text = QStringLiteral("Y = ") + y;
            return true;
        default:
            return false;
    }
}

// The polyline segment nearest to point; -1 for none.
int NearestSegment(const Polyline2dFeature& polyline, const TqGePnt2d& point) {
    // Segment i joins points i and i + 1, so the last valid index is the point count less two:
    // four points allow segments 0 to 2. The check keeps the callers' access to segment + 1 inside
    // the array.
    const TqArrayOfGePnt2d& points = polyline.GetPointArray();
    const int segment = TqGeometryTool::GetNearestSegment(points, point);
    return segment >= 0 && segment < points.Length() - 1 ? segment : -1;
}

double NearestSegmentLength(const Polyline2dFeature& polyline, const TqGePnt2d& point) {
    // Without a segment the length is 0.0, which the chamfer branch turns away as too short.
    const int segment = NearestSegment(polyline, point);
    if (segment < 0) {
        return 0.0;
    }
    const TqArrayOfGePnt2d& points = polyline.GetPointArray();
    return points[segment].Distance(points[segment + 1]);
}

// The measure of feature (in the view layout's coordinates, picked at pick)
// that choice writes; choices without one leave text as it is.
bool MakeFeatureText(const Feature2dBase& feature, const TqGePnt2d& pick, int choice,
                     int numberFlag, QString& text) {
    // The kind is checked before anything is measured, since the casts below depend on it. On
    // failure text is left unchanged, because each branch assigns it after formatting has
    // succeeded.
    const int kind = feature.GetFeatureType();
    if (!FitsChoice(kind, choice)) {
        return false;
    }
    QString number;
    switch (choice) {
        case Lead2dCommand::kLength:
            if (!FormatDoubleText(MeasureTool::GetFeatureLength(&feature), number, -1, -1,
                                  numberFlag)) {
                return false;
            }
            text = number;
            return true;
        case Lead2dCommand::kAngle: {
            // Matters for polylines alone, where the angle is that of the segment nearest to the
            // pick. Other kinds pass 0.
            int segment = 0;
            if (kind == kFeaturePolyline) {
                segment = NearestSegment(static_cast<const Polyline2dFeature&>(feature), pick);
                if (segment < 0) {
                    return false;
                }
            }
            if (!FormatAngleText(MeasureTool::GetFeatureAngle(&feature, segment), number, -1, -1,
                                 QString(), numberFlag)) {
                return false;
            }
            // Decimal degrees carry no mark of their own.
            if (NumericTextConversion::GetUnitSettings().angleUnitFormat == kAngleUnitDegree) {
                number += LoadResString(kIdsDegreeMark);
            }
            text = number;
            return true;
        }
        case Lead2dCommand::kRadius:
        case Lead2dCommand::kDiameter: {
            // FitsChoice has let through circles and arcs only, so whatever is not a circle can be
            // cast to an arc.
            const double radius = kind == kFeatureCircle
                                      ? static_cast<const Circle2dFeature&>(feature).GetRadius()
                                      : static_cast<const Arc2dFeature&>(feature).GetRadius();
            // A radius of 5 is written as 5 for the radius choice and as 10 for the diameter; the
            // prefix set below tells the two apart.
            if (!FormatDoubleText(choice == Lead2dCommand::kRadius ? radius : 2.0 * radius, number,
                                  -1, -1, numberFlag)) {
                return false;
            }
            text =
                (choice == Lead2dCommand::kRadius ? QStringLiteral("R") : QString(QChar(0x03C6))) +
                number;
            return true;
        }
        case Lead2dCommand::kChamferText: {
            double length = 0.0;
            if (kind == kFeatureLine) {
                length = MeasureTool::GetFeatureLength(&feature);
            } else if (kind == kFeaturePolyline) {
                // A polyline counts as its picked segment, not as its whole length, so a chamfer
                // drawn as part of an outline can be measured.
                length = NearestSegmentLength(static_cast<const Polyline2dFeature&>(feature), pick);
            } else {
                // Arcs, splines and the other curves that passed FitsChoice end here, as they have
                // no straight edge to measure.
                return false;
            }
            // A 45° chamfer's size is its edge over the square root of two.
            if (length < kMinimumChamfer ||
                !FormatDoubleText(length / std::sqrt(2.0), number, -1, -1, numberFlag)) {
                return false;
            }
            // An edge of about 7.071 divided by about 1.4142 gives 5, written as C5 when the
            // number format drops trailing zeros.
            text = QStringLiteral("C") + number;
            return true;
        }
        default:
            return true;
    }
}

// Where a lead made from a curve starts: the middle of a bounded curve, or
// of the polyline segment nearest to the pick.
bool GetAnchorPoint(const Feature2dBase& feature, const TqGePnt2d& pick, TqGePnt2d& anchor) {
    // Polylines are handled before the general conversion because their anchor depends on the
    // pick. A nearest segment from (0, 0) to (10, 4) gives the anchor (5, 2).
    if (feature.GetFeatureType() == kFeaturePolyline) {
        const auto& polyline = static_cast<const Polyline2dFeature&>(feature);
        const int segment = NearestSegment(polyline, pick);
        if (segment < 0) {
            return false;
        }
        const TqArrayOfGePnt2d& points = polyline.GetPointArray();
        anchor = TqGePnt2d((points[segment].X() + points[segment + 1].X()) / 2.0,
                           (points[segment].Y() + points[segment + 1].Y()) / 2.0);
        return true;
    }
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&feature);
    if (curve == nullptr) {
        return false;
    }
    // Curve types not listed have no anchor here, and the pick is then refused.
    // MakePickedFeatureText sends closed and endless curves to ProjectOnCurve before they could
    // reach this point.
    switch (curve->GetEntityType()) {
        case kTqGeLineSeg:
        case kTqGeArc:
        case kTqGeEllipseArc:
        case kTqGeBSpline:
            anchor = TqCurveParam::GetCenterParamePoint(*curve);
            return true;
        default:
            return false;
    }
}

// A closed or endless curve has no middle: the lead starts where it was
// picked, on the curve.
bool StartsAtPick(int kind) {
    return kind == kFeatureCircle || kind == kFeatureEllipse || kind == kFeatureInfiniteLine ||
           kind == kFeatureSemiInfiniteLine;
}

// Never fails: when the feature cannot be converted or the projection finds no point, the lead
// starts at the pick itself.
TqGePnt2d ProjectOnCurve(const Feature2dBase& feature, const TqGePnt2d& pick) {
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&feature);
    if (curve == nullptr) {
        return pick;
    }
    const TqProjectPointOnCurve2d projection(pick, *curve);
    return projection.NbPoints() > 0 ? projection.LowerDistancePoint() : pick;
}

// A null item fails the cast and reads as false, so callers can pass the result of FindItemById
// without testing that the row exists.
bool ReadList(const ParameterItemBase* item, int& index) {
    const auto* list = dynamic_cast<const ListParameterItem*>(item);
    return list != nullptr && list->GetSelectedIndex(index);
}

}  // namespace

Lead2dCommand::Lead2dCommand() {
    SetHistoryVersion(4, 3);
}

bool Lead2dCommand::IsChamferLead() const {
    return GetIdentifier() == kChamferIdentifier;
}

bool Lead2dCommand::ReadChoice(int& choice) const {
    if (IsChamferLead()) {
        choice = kChamferText;
        return true;
    }
    return ReadList(FindItemById(kChoice), choice);
}

// The row through which the text gets its value: a point for the coordinate choices, a feature for
// the rest. Both kinds of feature row share the id kFeature, so the later code finds either in the
// same way.
std::unique_ptr<CommandParameter> Lead2dCommand::SourceParameter(int choice) const {
    if (IsCoordinateChoice(choice)) {
        PointParameterItem point;
        return MakeSingleItemParameter(point, kPoint, kIdsPoint, 0);
    }
    if (choice == kChamferText) {
        FeatureParameterItem edge = DimensionInput::PickItem(kChamferMask);
        return MakeSingleItemParameter(edge, kFeature, kIdsFeature, kIdsChamferHelp);
    }
    FeatureParameterItem feature = DimensionInput::PickItem(MaskOf(choice));
    return MakeSingleItemParameter(feature, kFeature, kIdsFeature, 0);
}

std::unique_ptr<CommandParameter> Lead2dCommand::NumberFormatParameter() const {
    ListParameterItem format = DimensionInput::ChoiceList(kIdsNumberFormatOptions);
    return MakeSingleItemParameter(format, kNumberFormat, kIdsNumberFormat, kIdsNumberFormatHelp);
}

std::unique_ptr<CommandParameter> Lead2dCommand::TextParameter() const {
    TextParameterItem text;
    text.SetHistoryEnabled(true);
    return MakeSingleItemParameter(text, kText, kIdsText, kIdsTextHelp);
}

std::unique_ptr<CommandParameter> Lead2dCommand::PlacementParameter() const {
    ListParameterItem placement = DimensionInput::ChoiceList(kIdsPlacementOptions);
    return MakeSingleItemParameter(placement, kPlacement, kIdsPlacement, kIdsPlacementHelp);
}

void Lead2dCommand::CreateParameters() {
    // The chamfer form starts with its source and number format rows in place. The general form
    // starts with the choice row alone in front of the text, and FollowChoice inserts the other
    // two when a choice needs them.
    if (IsChamferLead()) {
        AddParameterRow(SourceParameter(kChamferText));
        AddParameterRow(NumberFormatParameter());
    } else {
        ListParameterItem choice = DimensionInput::ChoiceList(kIdsChoiceOptions);
        AddParameterRow(MakeSingleItemParameter(choice, kChoice, kIdsChoice, kIdsChoiceHelp));
    }
    AddParameterRow(TextParameter());
    AddParameterRow(PlacementParameter());
    // Relative input of each lead point starts from the point before it.
    auto points = std::make_unique<CommandParameter>();
    const struct {
        int id;
        unsigned name;
    } forms[] = {
        {kTwoPointLead, kIdsTwoPointLead},
        {kThreePointLead, kIdsThreePointLead},
        {kFreeLead, kIdsFreeLead},
    };
    // The three forms are alternatives within one row. Execute and DrawPreview look this row up by
    // kTwoPointLead and then ask for the current item, whichever form that is.
    for (const auto& form : forms) {
        PointArrayParameterItem item;
        item.SetBasePointItemId(static_cast<std::uint16_t>(form.id));
        AddAlternative(*points, item, form.id, form.name, kIdsLeadPointsHelp);
    }
    AddParameterRow(std::move(points));
}

void Lead2dCommand::FollowChoice(int choice) {
    // Rows are removed by id without first checking that they are there, so RemoveParameterRow is
    // also handed the negative index of an absent row.
    const auto remove = [this](int id) { RemoveParameterRow(FindParameterIndexByItemId(id)); };
    const auto absent = [this](int id) { return FindParameterIndexByItemId(id) < 0; };
    // Without a text, everything that produces or places one goes, and the choice and the lead
    // points remain. The rows come back below when another choice is made.
    if (choice == kNoText) {
        for (const int id : {kTextPoint, kPlacement, kText, kNumberFormat, kPoint, kFeature}) {
            remove(id);
        }
        return;
    }
    // The index stays valid during the changes below, since the choice is the first row and rows
    // are removed and inserted after it.
    const int at = FindParameterIndexByItemId(kChoice);
    if (choice == kTypedText) {
        for (const int id : {kNumberFormat, kPoint, kFeature}) {
            remove(id);
        }
    } else {
        // The source row of the other kind goes first, so that point and feature rows do not stand
        // side by side and at + 1 is the place for the new one.
        remove(IsCoordinateChoice(choice) ? kFeature : kPoint);
        const int source = IsCoordinateChoice(choice) ? kPoint : kFeature;
        if (absent(source)) {
            InsertParameterRow(at + 1, SourceParameter(choice));
        } else if (auto* feature = dynamic_cast<FeatureParameterItem*>(FindItemById(kFeature))) {
            // A kept feature row picks what the new choice measures.
            feature->SetFeatureTypeMask(MaskOf(choice));
        }
        if (absent(kNumberFormat)) {
            InsertParameterRow(at + 2, NumberFormatParameter());
        }
    }
    // The text and its placement follow the rows the text is made from, as
    // when the command starts; the lead points come after them.
    const int textAt = choice == kTypedText ? at + 1 : at + 3;
    if (absent(kText)) {
        InsertParameterRow(textAt, TextParameter());
    }
    if (absent(kPlacement)) {
        InsertParameterRow(FindParameterIndexByItemId(kText) + 1, PlacementParameter());
    }
}

void Lead2dCommand::RefreshRow(int itemId) {
    if (CommandManager* manager = GetManager()) {
        manager->RefreshParameterRow(this, FindParameterIndexByItemId(itemId), true);
    }
}

void Lead2dCommand::SetTextItem(const QString& text) {
    // After the choice of no text the row is gone, and the call does nothing.
    if (auto* item = dynamic_cast<TextParameterItem*>(FindItemById(kText))) {
        item->SetText(text);
        RefreshRow(kText);
    }
}

void Lead2dCommand::ClearLeadPoints() {
    // Each form is an item of its own and may hold points, so the one currently shown is not the
    // only one to empty. Resetting the finished flag reopens the entry, and untouched forms are
    // not refreshed.
    for (const int id : {kTwoPointLead, kThreePointLead, kFreeLead}) {
        auto* points = dynamic_cast<PointArrayParameterItem*>(FindItemById(id));
        if (points != nullptr && points->GetPointCount() > 0) {
            points->Clear();
            points->SetFinished(false);
            RefreshRow(id);
        }
    }
}

bool Lead2dCommand::ReadPickedFeature(const FeatureParameterItem& item,
                                      std::unique_ptr<Feature2dBase>& local,
                                      TqGePnt2d& pick) const {
    FeatureLayout layout;
    TqGePnt2d world;
    CommandManager* manager = GetManager();
    if (manager == nullptr || !item.GetFeatureAndPickPoint(layout, world)) {
        return false;
    }
    // The feature and its pick point are both brought into the view's local coordinates. The
    // nearest segment and the projection are found by comparing the two, which needs one common
    // system.
    local = ConvertPickedFeature(layout);
    return local != nullptr && manager->ConvertPointWorldToLocal(world, pick);
}

bool Lead2dCommand::MakePickedFeatureText(const FeatureParameterItem& picked, int choice,
                                          int numberFlag, TqGePnt2d& anchor, QString& text) const {
    std::unique_ptr<Feature2dBase> feature;
    TqGePnt2d pick;
    if (!ReadPickedFeature(picked, feature, pick)) {
        return false;
    }
    // The anchor is settled before the text is made, so it may already be written when the text
    // fails. ValidateItem therefore passes a local variable and copies it to m_anchor after
    // success.
    if (StartsAtPick(feature->GetFeatureType())) {
        anchor = ProjectOnCurve(*feature, pick);
    } else if (!GetAnchorPoint(*feature, pick, anchor)) {
        return false;
    }
    return MakeFeatureText(*feature, pick, choice, numberFlag, text);
}

// Checks new input and also carries out its consequences: it refills the text row, sets or drops
// the anchor and clears lead points. False refuses the input. Rows that nothing depends on pass
// through to the final true.
bool Lead2dCommand::ValidateItem(int /*parameterIndex*/, const ParameterItemBase& item) {
    const int id = item.GetId();
    int choice = kChamferText;
    if (!IsChamferLead()) {
        // When the choice itself is being checked, its value is taken from the item passed in and
        // not from a lookup by id. The number format below is read in the same way.
        const ParameterItemBase* list = id == kChoice ? &item : FindItemById(kChoice);
        if (list == nullptr || list->IsEmpty() || !ReadList(list, choice)) {
            return false;
        }
        if (choice == kNoText) {
            return true;
        }
    }
    // Stays -1 while there is no number format row, as with a typed text.
    int numberFlag = -1;
    if (const ParameterItemBase* format =
            id == kNumberFormat ? &item : FindItemById(kNumberFormat)) {
        int index = 0;
        if (!ReadList(format, index)) {
            return false;
        }
        numberFlag = NumberFlagOf(index);
    }
    CommandManager* manager = GetManager();
    QString text;
    const ParameterItemBase* textItem = FindItemById(kText);
    if (textItem != nullptr && !textItem->IsEmpty() && (id == kChoice || id == kNumberFormat)) {
        // The choice or the number format changed: the text is made again
        // from the pick still held.
        SetTextItem(QString());
        const auto* point = dynamic_cast<const PointParameterItem*>(FindItemById(kPoint));
        const auto* feature = dynamic_cast<const FeatureParameterItem*>(FindItemById(kFeature));
        if (point != nullptr && IsCoordinateChoice(choice)) {
            TqGePnt2d at;
            // The text was cleared just before, so a point row that holds no value yet leaves it
            // empty rather than showing the result of the former choice.
            if (!point->GetValue(at)) {
                return true;
            }
            if (manager != nullptr) {
                manager->ConvertPointToUserOrigin(at);
            }
            if (!MakeCoordinateText(at, choice, numberFlag, text)) {
                return false;
            }
        } else if (feature != nullptr && (IsFeatureChoice(choice) || choice == kChamferText)) {
            std::unique_ptr<Feature2dBase> picked;
            TqGePnt2d pick;
            // An empty feature row is accepted; the text is then made when a feature is picked.
            if (feature->IsEmpty()) {
                return true;
            }
            if (!ReadPickedFeature(*feature, picked, pick)) {
                return false;
            }
            if (!FitsChoice(picked->GetFeatureType(), choice)) {
                // The feature has no such measure: it is dropped, and the
                // lead no longer starts on it.
                if (manager != nullptr) {
                    manager->UnpickParameterFeatures(this);
                }
                RefreshRow(kFeature);
                m_anchorValid = false;
                ClearLeadPoints();
                return true;
            }
            // Only the text is made again here. The anchor and the lead points stay, because the
            // feature they start from is still the picked one.
            if (!MakeFeatureText(*picked, pick, choice, numberFlag, text)) {
                return false;
            }
        } else {
            // No pick fits the new choice; the rows of the old one go with
            // the change of choice, unpicking what they held.
            m_anchorValid = false;
            ClearLeadPoints();
            return true;
        }
        SetTextItem(text);
        return true;
    }
    if (id == kPoint && item.GetType() == kItemPoint) {
        // The old start is dropped before the new value is read, so that a point row without a
        // value leaves no usable anchor behind.
        m_anchorValid = false;
        ClearLeadPoints();
        TqGePnt2d at;
        if (!static_cast<const PointParameterItem&>(item).GetValue(at)) {
            return true;
        }
        // The anchor is stored before the next step rewrites the coordinates relative to the user
        // origin. The lead starts at the picked position, while the text shows the converted
        // numbers.
        m_anchor = at;
        m_anchorValid = true;
        if (manager != nullptr) {
            manager->ConvertPointToUserOrigin(at);
        }
        if (!MakeCoordinateText(at, choice, numberFlag, text)) {
            return false;
        }
        SetTextItem(text);
        return true;
    }
    if (id == kFeature && item.GetType() == kItemFeature) {
        const auto& picked = static_cast<const FeatureParameterItem&>(item);
        // An emptied feature row takes the text, the anchor and the lead points with it, since
        // they came from the pick.
        if (picked.IsEmpty()) {
            m_anchorValid = false;
            SetTextItem(QString());
            ClearLeadPoints();
            return true;
        }
        // A pick that gives no text is refused and leaves the lead as it was.
        TqGePnt2d anchor;
        if (!MakePickedFeatureText(picked, choice, numberFlag, anchor, text)) {
            return false;
        }
        // The old points have to go, because Execute puts the new anchor in only when the lead has
        // no points.
        ClearLeadPoints();
        m_anchor = anchor;
        m_anchorValid = true;
        SetTextItem(text);
        return true;
    }
    return true;
}

int Lead2dCommand::Execute(int parameterIndex) {
    // Holds the id of the item just entered, or -1 for an index outside the rows or a row without
    // a current item. Ids are compared below because row indices shift as rows come and go.
    const int executed = parameterIndex >= 0 && parameterIndex < GetParameterCount() &&
                                 GetCurrentItem(parameterIndex) != nullptr
                             ? GetCurrentItemId(parameterIndex)
                             : -1;
    int choice = kChamferText;
    if (!ReadChoice(choice)) {
        return kExecuteMoreInput;
    }
    // The rows are rebuilt only when the choice row was entered, and before the placement is read:
    // after a lead without text the placement row has to be inserted again first.
    if (executed == kChoice) {
        FollowChoice(choice);
    }
    QString text;
    int placement = kAtLastPoint;
    if (choice != kNoText) {
        if (!ReadList(FindItemById(kPlacement), placement)) {
            return kExecuteMoreInput;
        }
        const int textPointAt = FindParameterIndexByItemId(kTextPoint);
        // The text point row exists only while the placement asks for it. It is added at the end,
        // after the lead points.
        if (placement == kAtLastPoint) {
            RemoveParameterRow(textPointAt);
        } else if (textPointAt < 0) {
            PointParameterItem point;
            AddParameterRow(MakeSingleItemParameter(point, kTextPoint, kIdsTextPoint, 0));
        }
        const auto* textItem = dynamic_cast<const TextParameterItem*>(FindItemById(kText));
        // An empty text does not hold the command up; the lead is then created with an empty
        // string. Only a filled row that cannot be read asks for more input.
        if (textItem != nullptr && !textItem->IsEmpty() && !textItem->GetText(text)) {
            return kExecuteMoreInput;
        }
    }

    // Looked up only now, since the row changes above can have moved the lead points.
    const int pointsAt = FindParameterIndexByItemId(kTwoPointLead);
    auto* points =
        pointsAt >= 0 ? dynamic_cast<PointArrayParameterItem*>(GetCurrentItem(pointsAt)) : nullptr;
    if (points == nullptr) {
        return kExecuteMoreInput;
    }
    const int form = GetCurrentItemId(pointsAt);
    const int count = points->GetPointCount();
    // A free lead has no fixed count and waits until its entry is finished. An empty one is let
    // through, so that the block below can still give it the anchor.
    if (form == kFreeLead && count > 0 && !points->IsFinished()) {
        return kExecuteMoreInput;
    }
    if (count == 0) {
        // A point or feature just picked starts the lead.
        if ((executed == kPoint || executed == kFeature) && m_anchorValid) {
            // The anchor becomes the first point, and the command goes on asking for the next.
            // Requiring that the point or feature was just entered keeps an older anchor from
            // being added when some other row is executed.
            points->SetFinished(false);
            points->AddPoint(m_anchor);
            RefreshRow(form);
        }
        return kExecuteMoreInput;
    }
    // A free lead gets 0, which stands for no fixed count; the maximum below still asks it for two
    // points. The fixed forms need 2 and 3.
    const int needed = form == kTwoPointLead ? 2 : form == kThreePointLead ? 3 : 0;
    if (count < std::max(needed, 2)) {
        points->SetFinished(false);
        return kExecuteMoreInput;
    }
    if (needed != 0) {
        if (count > needed) {
            return kExecuteDoneRestart;
        }
        // The fixed forms are complete at their last point without a separate finish. If a text
        // point is asked for, input moves on to its row.
        points->SetFinished(true);
        const int textPointAt = FindParameterIndexByItemId(kTextPoint);
        if (textPointAt >= 0 && GetManager() != nullptr) {
            GetManager()->SetCurrentParameter(this, textPointAt);
        }
    }
    TqArrayOfGePnt2d lead;
    points->GetPoints(lead);
    // A lead without text is still handed a defined placement and point.
    TqGePnt2d textPoint;
    if (choice != kNoText) {
        // An empty text point row means waiting for the point, while a filled one whose value
        // cannot be read rejects the input.
        if (placement == kAtTextPoint) {
            const auto* point = dynamic_cast<const PointParameterItem*>(FindItemById(kTextPoint));
            if (point == nullptr || point->IsEmpty()) {
                return kExecuteMoreInput;
            }
            if (!point->GetValue(textPoint)) {
                return kExecuteRejected;
            }
        } else {
            // At least two points are present by now, so the last index is valid.
            textPoint = lead[lead.Length() - 1];
        }
    } else {
        placement = kAtLastPoint;
    }
    return CreateLead(text, lead, textPoint, placement, AnnotationBuilder::kAdd)
               ? kExecuteDone
               : kExecuteDoneRestart;
}

// Draws the lead as it would look with the cursor's position, and draws nothing as long as a
// needed value cannot be read. It changes no rows, unlike Execute.
void Lead2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d& local, unsigned) {
    int choice = kChamferText;
    if (!ReadChoice(choice)) {
        return;
    }
    QString text;
    int placement = kAtLastPoint;
    TqGePnt2d textPoint;
    if (choice != kNoText) {
        if (const auto* item = dynamic_cast<const TextParameterItem*>(FindItemById(kText));
            item != nullptr && !item->IsEmpty()) {
            item->GetText(text);
        }
        if (!ReadList(FindItemById(kPlacement), placement)) {
            return;
        }
        // The cursor serves as text position unless the placement asks for a text point; then the
        // value of that row replaces it, and without one there is no preview.
        textPoint = local;
        PointParameterItem point;
        if (placement == kAtTextPoint &&
            (!GetParameterValueById(kTextPoint, point) || !point.GetValue(textPoint))) {
            return;
        }
    }
    const int pointsAt = FindParameterIndexByItemId(kTwoPointLead);
    const auto* entered =
        pointsAt >= 0 ? dynamic_cast<const PointArrayParameterItem*>(GetCurrentItem(pointsAt))
                      : nullptr;
    // The lead follows the cursor from its first point on.
    if (entered == nullptr || entered->GetPointCount() == 0) {
        return;
    }
    // The entered row decides whether there is a first point to draw from, while the points drawn
    // come from this separately fetched value.
    PointArrayParameterItem live;
    TqArrayOfGePnt2d lead;
    if (!GetParameterValue(pointsAt, live) || !live.GetPoints(lead) || lead.Length() == 0) {
        return;
    }
    CreateLead(text, lead, textPoint, placement, AnnotationBuilder::kDraw);
}

// Shared by Execute and DrawPreview, which differ in the mode handed to Finish: kAdd or kDraw. The
// result is false when there is no lead setting, when no feature could be made or when Finish
// fails. The feature is owned here and released on return, as Finish gets it by reference.
bool Lead2dCommand::CreateLead(const QString& text, const TqArrayOfGePnt2d& points,
                               const TqGePnt2d& textPoint, int placement, int mode) {
    const AnnotationBuilder builder(*this);
    LeadSetting setting;
    if (!builder.GetLeadSetting(setting)) {
        return false;
    }
    const std::unique_ptr<Lead2dFeature> lead =
        FeatureCreator::CreateLeadFeature(nullptr, text, points, placement, textPoint, &setting);
    return lead != nullptr && builder.Finish(*lead, mode);
}

}  // namespace QK2Command
