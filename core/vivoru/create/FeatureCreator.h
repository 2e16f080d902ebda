#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

class Arc2dFeature;
class Arrow2dFeature;
class Balloon2dFeature;
class BalloonSetting;
class BSplineCurve2dFeature;
class Circle2dFeature;
class Ellipse2dFeature;
class EllipseArc2dFeature;
class Feature2dBase;
class Feature2dList;
class Hatch2dFeature;
class Image2dFeature;
class HatchSetting;
class Lead2dFeature;
class LeadSetting;
class Line2dFeature;
class PointMarker2dFeature;
class PointMarkerSetting;
class QImage;
class Polyline2dFeature;
class QString;
class Region2dFeature;
class Text2dFeature;
class TextSetting;
class TqArrayOfGePnt2d;
class TqGeEntity2d;
class TqGeVec2d;
// dimensions and tolerances
class AngularDimension2dFeature;
class ArcDimension2dFeature;
class DiameterDimension2dFeature;
class DimensionSetting;
class LinearDimension2dFeature;
class RadiusDimension2dFeature;
class Tolerance2dFeature;

// Builds new features from what the shape commands gather: points, lengths,
// angles (degrees, counter-clockwise from the +x axis) and picked features.
// Every function returns a new feature the caller owns, with the default base
// values (the commands give it their current attributes), or null for input
// it cannot build from: points that are not finite, coincident points (1e-7),
// lengths or radii that are not above 0 (radii also below 1e15), collinear
// points, counts out of range, a feature that gives no crossing.
//
// The definitions are split by family: FeatureCreatorLines.cpp,
// FeatureCreatorCircles.cpp, FeatureCreatorPolylines.cpp,
// FeatureCreatorMarkers.cpp, FeatureCreatorTexts.cpp,
// FeatureCreatorDimensions.cpp and FeatureCreatorHatches.cpp.
class VIVORU_API FeatureCreator {
public:
    FeatureCreator() = delete;

    // ---- lines

    // From start to end.
    static std::unique_ptr<Line2dFeature> CreateLineFeature(const TqGePnt2d& start,
                                                            const TqGePnt2d& end);
    // From start toward end, length long (end may lie nearer or farther).
    static std::unique_ptr<Line2dFeature> CreateLineFeature(const TqGePnt2d& start, double length,
                                                            const TqGePnt2d& end);
    // From start, length long along the angle, or against it when end lies
    // behind start (seen along the angle); end only chooses the side.
    static std::unique_ptr<Line2dFeature> CreateLineFeature(const TqGePnt2d& start, double length,
                                                            double degrees, const TqGePnt2d& end);
    // From start along the line at the angle up to the foot of end on it,
    // which may lie on either side of start.
    static std::unique_ptr<Line2dFeature> CreateAngledLineFeature(double degrees,
                                                                  const TqGePnt2d& start,
                                                                  const TqGePnt2d& end);
    // From start, length long along the angle.
    static std::unique_ptr<Line2dFeature> CreateAngledLineFeature(double degrees,
                                                                  const TqGePnt2d& start,
                                                                  double length);
    // From start along the line at the angle (either way) up to where it
    // crosses the feature's curve; of several crossings, the one nearest to
    // pick. Kinds without a curve (markers, texts, compounds) give null.
    static std::unique_ptr<Line2dFeature> CreateAngledLineFeature(double degrees,
                                                                  const TqGePnt2d& start,
                                                                  const Feature2dBase* feature,
                                                                  const TqGePnt2d& pick);

    // Axis-parallel lines from start: to the foot of end on the axis line
    // through start; length long toward the side of sidePoint (the positive
    // side when sidePoint is level with start); up to the crossing of the
    // axis line (either way) with the feature nearest to pick.
    static std::unique_ptr<Line2dFeature> CreateHorizontalLineFeature(const TqGePnt2d& start,
                                                                      const TqGePnt2d& end);
    static std::unique_ptr<Line2dFeature> CreateHorizontalLineFeature(const TqGePnt2d& start,
                                                                      double length,
                                                                      const TqGePnt2d& sidePoint);
    static std::unique_ptr<Line2dFeature> CreateHorizontalLineFeature(const TqGePnt2d& start,
                                                                      const Feature2dBase* feature,
                                                                      const TqGePnt2d& pick);
    static std::unique_ptr<Line2dFeature> CreateVerticalLineFeature(const TqGePnt2d& start,
                                                                    const TqGePnt2d& end);
    static std::unique_ptr<Line2dFeature> CreateVerticalLineFeature(const TqGePnt2d& start,
                                                                    double length,
                                                                    const TqGePnt2d& sidePoint);
    static std::unique_ptr<Line2dFeature> CreateVerticalLineFeature(const TqGePnt2d& start,
                                                                    const Feature2dBase* feature,
                                                                    const TqGePnt2d& pick);
    // Horizontal or vertical, whichever the input leans to: the axis along
    // which end (or sidePoint) lies farther from start, horizontal on a tie;
    // for a feature, the crossing of either axis line nearest to pick.
    static std::unique_ptr<Line2dFeature> CreateHorizontalVerticalLineFeature(
        const TqGePnt2d& start, const TqGePnt2d& end);
    static std::unique_ptr<Line2dFeature> CreateHorizontalVerticalLineFeature(
        const TqGePnt2d& start, double length, const TqGePnt2d& sidePoint);
    static std::unique_ptr<Line2dFeature> CreateHorizontalVerticalLineFeature(
        const TqGePnt2d& start, const Feature2dBase* feature, const TqGePnt2d& pick);

    // The segment of a polyline nearest to point (segments shorter than 1e-7
    // skipped); null for anything but a polyline.
    static std::unique_ptr<Line2dFeature> CreateLineFeatureFromPolylineSegment(
        const Feature2dBase* polyline, const TqGePnt2d& point);

    // ---- parallels and perpendiculars (FeatureCreatorParallel.cpp)
    //
    // A parallel lies on a carrier made from its base: for a line, the
    // segment of a polyline nearest to the base pick point, or an infinite or
    // semi-infinite line, the endless line in the base's direction; for a
    // circle or an arc, the concentric circle. The offset puts the carrier a
    // distance away toward the side of a point (FeatureOffsetting's rule), or
    // through a point. Each end is a point (its foot on the carrier), an
    // angle about the centre (circular bases only), a length along the base's
    // direction from the start (straight bases only; negative runs back), or
    // the crossing of a feature's curve with the carrier nearest to the
    // feature's pick point. A straight base gives a line from the start to the
    // end; a circular one an arc from the start to the end that runs as the
    // base arc does (counter-clockwise for a circle), or the whole circle when
    // the ends meet. Null when the ends coincide on a straight carrier, a bound
    // does not fit the base, or an end cannot be found.
    struct ParallelOffset {
        bool through = false;
        double distance = 0.0;
        TqGePnt2d point;  // the side point, or the point passed through
        static ParallelOffset ByDistance(double distance, const TqGePnt2d& sidePoint) {
            return {false, distance, sidePoint};
        }
        static ParallelOffset Through(const TqGePnt2d& point) { return {true, 0.0, point}; }
    };
    struct ParallelBound {
        enum Kind { kPoint, kAngle, kFeature };
        Kind kind = kPoint;
        TqGePnt2d point;  // the point, or the feature's pick point
        double degrees = 0.0;
        const Feature2dBase* feature = nullptr;
        static ParallelBound AtPoint(const TqGePnt2d& point) {
            return {kPoint, point, 0.0, nullptr};
        }
        static ParallelBound AtAngle(double degrees) {
            return {kAngle, TqGePnt2d(), degrees, nullptr};
        }
        static ParallelBound AtFeature(const Feature2dBase* feature, const TqGePnt2d& pick) {
            return {kFeature, pick, 0.0, feature};
        }
    };

    static std::unique_ptr<Feature2dBase> CreateParallelFeatureByEndPoint(
        const Feature2dBase* base, const TqGePnt2d& basePick, const ParallelOffset& offset,
        const ParallelBound& start, const TqGePnt2d& end);
    static std::unique_ptr<Feature2dBase> CreateParallelFeatureByEndAngle(
        const Feature2dBase* base, const TqGePnt2d& basePick, const ParallelOffset& offset,
        const ParallelBound& start, double endDegrees);
    static std::unique_ptr<Feature2dBase> CreateParallelFeatureByLength(
        const Feature2dBase* base, const TqGePnt2d& basePick, const ParallelOffset& offset,
        const ParallelBound& start, double length);
    static std::unique_ptr<Feature2dBase> CreateParallelFeatureByEndFeature(
        const Feature2dBase* base, const TqGePnt2d& basePick, const ParallelOffset& offset,
        const ParallelBound& start, const Feature2dBase* endFeature, const TqGePnt2d& endPick);

    // A copy of a whole curve moved square to itself: by a distance toward
    // the side of a point, or through a point (FeatureOffsetting's rules for
    // each kind). Lines, polylines, circles, arcs, ellipses, elliptic arcs,
    // B-splines, infinite and semi-infinite lines; null for other kinds and
    // where the offset cannot be made.
    static std::unique_ptr<Feature2dBase> CreateOffsetFeature(const Feature2dBase* curve,
                                                              double distance,
                                                              const TqGePnt2d& sidePoint);
    static std::unique_ptr<Feature2dBase> CreateOffsetFeature(const Feature2dBase* curve,
                                                              const TqGePnt2d& throughPoint);

    // A line square to the curve at the foot of footPoint on it (of several,
    // the nearest; a segment or an arc counts as its whole line or circle
    // when the foot lies beyond its ends), from that foot to the foot of
    // endPoint on the perpendicular.
    static std::unique_ptr<Line2dFeature> CreatePerpendicularLineFeature(const Feature2dBase* curve,
                                                                         const TqGePnt2d& footPoint,
                                                                         const TqGePnt2d& endPoint);
    // A line from start square onto the curve: to the foot of start on the
    // curve nearest to pick (as above for segments and arcs).
    static std::unique_ptr<Line2dFeature> CreatePerpendicularLineFeature(const TqGePnt2d& start,
                                                                         const Feature2dBase* curve,
                                                                         const TqGePnt2d& pick);

    // ---- circles and arcs

    // Kinds of an arc end in CreateArcFeature, and the value each carries.
    static constexpr int kArcEndAngle = 0;    // double: degrees on the circle
    static constexpr int kArcEndPoint = 1;    // TqGePnt2d: the end lies toward it
    static constexpr int kArcEndFeature = 2;  // const Feature2dBase*: where it crosses
    using ArcEndValue = std::variant<double, TqGePnt2d, const Feature2dBase*>;

    static std::unique_ptr<Circle2dFeature> CreateCircleFeature(const TqGePnt2d& centre,
                                                                const TqGePnt2d& point);
    static std::unique_ptr<Circle2dFeature> CreateCircleFeature(const TqGePnt2d& centre,
                                                                double radius);
    // Through three points.
    static std::unique_ptr<Circle2dFeature> CreateCircleFeature(const TqGePnt2d& first,
                                                                const TqGePnt2d& second,
                                                                const TqGePnt2d& third);
    // From first through second to third.
    static std::unique_ptr<Arc2dFeature> CreateArcFeature(const TqGePnt2d& first,
                                                          const TqGePnt2d& second,
                                                          const TqGePnt2d& third);
    // On the circle, from the start to the end in the direction
    // (kArcCounterClockwise or kArcClockwise). Each end is an angle, the
    // direction from the centre toward a point, or the crossing of a
    // feature's curve with the circle nearest to its pick point (the pick
    // point is not used by the other kinds). Null also when a value does not
    // match its kind, or the ends coincide.
    static std::unique_ptr<Arc2dFeature> CreateArcFeature(const Circle2dFeature* circle,
                                                          int startKind,
                                                          const ArcEndValue& startValue,
                                                          const TqGePnt2d& startPick, int endKind,
                                                          const ArcEndValue& endValue,
                                                          const TqGePnt2d& endPick, int direction);

    // ---- ellipses and elliptic arcs

    // The ellipse's first radius lies along the rotation (degrees from the
    // +x axis), the second square to it; either may be the larger. Null for
    // a radius outside 0 < r < 1e15 or values that are not finite.
    static std::unique_ptr<Ellipse2dFeature> CreateEllipseFeature(const TqGePnt2d& centre,
                                                                  double firstRadius,
                                                                  double secondRadius,
                                                                  double degrees);
    // Kinds of a radius or the rotation: a number (a length, degrees), or a
    // point whose distance from the centre is the radius, whose direction
    // from it the rotation.
    static constexpr int kEllipseValueNumber = 0;
    static constexpr int kEllipseValuePoint = 1;
    using EllipseValue = std::variant<double, TqGePnt2d>;
    // As above; null also when a value does not match its kind or a
    // rotation point lies on the centre.
    static std::unique_ptr<Ellipse2dFeature> CreateEllipseFeature(
        const TqGePnt2d& centre, int firstKind, const EllipseValue& first, int secondKind,
        const EllipseValue& second, int rotationKind, const EllipseValue& rotation);
    // On the ellipse from the start to the end in the direction. Each end is
    // as for CreateArcFeature: an angle or a point names the direction from
    // the centre (degrees from the +x axis) where the arc ends on the
    // ellipse, a feature its crossing with the ellipse nearest to the pick
    // point. Null when an end is not found or the ends coincide.
    static std::unique_ptr<EllipseArc2dFeature> CreateEllipseArcFeature(
        const Ellipse2dFeature* ellipse, int startKind, const ArcEndValue& startValue,
        const TqGePnt2d& startPick, int endKind, const ArcEndValue& endValue,
        const TqGePnt2d& endPick, int direction);

    // ---- B-spline curves

    // On the points as control points, of the degree (1 to 3, lowered to
    // the point count - 1); closed, a periodic curve. Null for fewer than 2
    // points (3 when closed) or points that are not finite.
    static std::unique_ptr<BSplineCurve2dFeature> CreateBSplineCurveFeatureByControlPoints(
        const TqArrayOfGePnt2d& points, int degree, bool closed);
    // The cubic curve through the points (TqBSplineMaker2d::Interpolate).
    static std::unique_ptr<BSplineCurve2dFeature> CreateBSplineCurveFeatureByInterpolatePoints(
        const TqArrayOfGePnt2d& points, bool closed);

    // ---- multi-lines

    static constexpr int kMaxMultiLineCount = 256;
    // Lines parallel to the path: count1 on its left (seen along its
    // direction of travel) at spacing1, 2 x spacing1 and so on, then count2
    // on its right at multiples of spacing2, each the path moved square to
    // itself (FeatureOffsetting). With hidePath 0 the path itself comes
    // first, as the line between both sides. Lines the move cannot make (a
    // circle moved inward past its centre) are left out. Null for a path
    // that is not moved, counts outside 0 to 256 or both 0, a spacing below
    // 1e-7 for a side that has lines, and when no line is made.
    static std::unique_ptr<Feature2dList> CreateMultiLineFeature(const Feature2dBase* path,
                                                                 int count1, int count2,
                                                                 double spacing1, double spacing2,
                                                                 int hidePath);

    // ---- polylines: rectangles and regular polygons, closed (the first
    // vertex repeated at the end)

    // The axis-parallel rectangle with opposite corners, from corner1 by
    // (corner2.x, corner1.y), corner2 and (corner1.x, corner2.y); null when
    // the corners share an x or a y.
    static std::unique_ptr<Polyline2dFeature> CreatePolylineFeature(const TqGePnt2d& corner1,
                                                                    const TqGePnt2d& corner2);
    // A width x height rectangle turned by the angle, placed so that the
    // point alignment names lies on point: 0 to 8 name the lower-left,
    // lower-middle, lower-right, middle-left, centre, middle-right,
    // upper-left, upper-middle and upper-right points of the rectangle in its
    // own (turned) frame, as text alignments do. Starts at its lower-left
    // corner and runs counter-clockwise.
    static std::unique_ptr<Polyline2dFeature> CreateRectanglePolylineFeature(
        double width, double height, double degrees, int alignment, const TqGePnt2d& point);

    // Regular polygons run counter-clockwise; side counts 3 to 1024.
    static constexpr int kMinPolygonSides = 3;
    static constexpr int kMaxPolygonSides = 1024;
    // Vertices on the circle, the first at the angle.
    static std::unique_ptr<Polyline2dFeature> CreateInscribedPolygonPolylineFeature(
        int sides, const TqGePnt2d& centre, double radius, double degrees);
    // Sides touching the circle, the first touching point (the middle of the
    // first side) at the angle.
    static std::unique_ptr<Polyline2dFeature> CreateCircumscribedPolygonPolylineFeature(
        int sides, const TqGePnt2d& centre, double radius, double degrees);
    // Sides sideLength long about the centre, the first vertex at the angle.
    static std::unique_ptr<Polyline2dFeature> CreateOneSidePolygonPolylineFeature(
        int sides, const TqGePnt2d& centre, double sideLength, double degrees);
    // With the side from first to second, the polygon on its left.
    static std::unique_ptr<Polyline2dFeature> CreateVertexPolygonPolylineFeature(
        int sides, const TqGePnt2d& first, const TqGePnt2d& second);

    // ---- point markers

    // A marker at point: a copy of base (null for a new marker) moved there,
    // then given the defined values of setting (type, colour number, size,
    // rotation) when one is passed.
    static std::unique_ptr<PointMarker2dFeature> CreatePointMarkerFeature(
        const PointMarker2dFeature* base, const TqGePnt2d& point,
        const PointMarkerSetting* setting);
    // A new marker distance (>= 0) away from base: along the angle, or toward
    // directionPoint.
    static std::unique_ptr<PointMarker2dFeature> CreateRelativePointMarkerFeature(
        const TqGePnt2d& base, double distance, double degrees);
    static std::unique_ptr<PointMarker2dFeature> CreateRelativePointMarkerFeature(
        const TqGePnt2d& base, double distance, const TqGePnt2d& directionPoint);

    // Markers where the curves of two features cross or touch, in the order
    // of the crossings along the first; or, for one feature, where its curve
    // crosses itself. list is emptied first. False (list empty) for a
    // feature without a curve or a computation that fails; true, with no
    // marker, for curves that do not meet.
    static bool CreateIntersectionPointMarkerFeature(const Feature2dBase* first,
                                                     const Feature2dBase* second,
                                                     Feature2dList& list);
    static bool CreateIntersectionPointMarkerFeature(const Feature2dBase* curve,
                                                     Feature2dList& list);
    // Division modes of CreateDivisionPointMarkerFeature.
    static constexpr int kDivideByCount = 0;
    static constexpr int kDivideByPitch = 1;
    // At most this many markers come from one division.
    static constexpr int kMaxDivisionPoints = 100000;
    // Markers between start and end, the ends left out: by a count of equal
    // parts (a whole number from 1; count - 1 markers), or at every pitch
    // from start, the remainder left before end. list is emptied first.
    // False for coincident ends, a count that is no whole number of at least
    // 1, a pitch not above 0, another mode, or more markers than
    // kMaxDivisionPoints.
    static bool CreateDivisionPointMarkerFeature(const TqGePnt2d& start, const TqGePnt2d& end,
                                                 int mode, double value, Feature2dList& list);

    // ---- tangent lines (FeatureCreatorTangents.cpp)
    //
    // The curves are circles, arcs, ellipses, elliptic arcs and B-splines;
    // the line touches them within their range. Null for other kinds and
    // when no line touches.

    // From the touch point of the tangent at the point of the curve nearest
    // to tangentPoint, along the tangent to the foot of endPoint on it.
    static std::unique_ptr<Line2dFeature> CreateTangentLineFeature(const Feature2dBase* curve,
                                                                   const TqGePnt2d& tangentPoint,
                                                                   const TqGePnt2d& endPoint);
    // From start to where a line through start touches the curve; of the
    // touch points, the one nearest to pick.
    static std::unique_ptr<Line2dFeature> CreateTangentLineFeature(const TqGePnt2d& start,
                                                                   const Feature2dBase* curve,
                                                                   const TqGePnt2d& pick);
    // Between the touch points of a line touching both curves; of the lines
    // that do, the one whose touch points lie nearest to the picks (the sum
    // of both distances). Lines whose touch points coincide (the curves
    // touch each other there) are left out.
    static std::unique_ptr<Line2dFeature> CreateTangentLineFeature(const Feature2dBase* first,
                                                                   const TqGePnt2d& firstPick,
                                                                   const Feature2dBase* second,
                                                                   const TqGePnt2d& secondPick);

    // ---- images (FeatureCreatorImages.cpp)

    // A picture at point, its alignment point (0..8 as a text's) there,
    // width by height drawing units, turned by the angle. Null for a null
    // image, a point or angle that is not finite, an alignment outside 0..8
    // and sizes that are not above 0.
    static std::unique_ptr<Image2dFeature> CreateImageFeature(const QImage& image,
                                                              const TqGePnt2d& point, int alignment,
                                                              double width, double height,
                                                              double degrees);
    // A picture file as a feature keeping the file's bytes, one unit a
    // pixel; null when the file cannot be read or its picture not decoded
    // (a damaged or cut-short file).
    static std::unique_ptr<Image2dFeature> LoadImageFeature(const QString& path);
    // Fits image's picture into the axis-parallel rectangle of the two
    // corners keeping its proportions, at the corner with the smaller x and
    // y, upright and not mirrored. 0 without a picture or when the
    // rectangle has no width or no height.
    static int FitImageFeature(Image2dFeature& image, const TqGePnt2d& corner1,
                               const TqGePnt2d& corner2);

    // ---- texts, leads and balloons (FeatureCreatorTexts.cpp)

    // A text with the string at point, turned by the angle, written with a
    // copy of setting (the defaults when null), following its string (auto
    // layout) and measured. Null for a point or angle that is not finite
    // and for a setting with unset values. An empty string is allowed.
    static std::unique_ptr<Text2dFeature> CreateTextFeature(const QString& text,
                                                            const TqGePnt2d& point, double degrees,
                                                            const TextSetting* setting);
    // A lead through the points (consecutive points within 1e-7 merged),
    // the text at the last point (placement 0; textPoint is then not used)
    // or at textPoint (placement 1), drawn with a copy of setting (the
    // defaults when null), laid out. baseLead, when given, lends its base
    // values and attributes. Null for fewer than two distinct points, a
    // value that is not finite, a placement other than 0 or 1, and a
    // setting with unset values.
    static std::unique_ptr<Lead2dFeature> CreateLeadFeature(const Lead2dFeature* baseLead,
                                                            const QString& text,
                                                            const TqArrayOfGePnt2d& points,
                                                            int placement,
                                                            const TqGePnt2d& textPoint,
                                                            const LeadSetting* setting);
    // Lays the lead out again after a change, first taking the setting's
    // defined values when one is given. 1 done; 0 with the lead as it was
    // for a null lead or values that make no lead.
    static int UpdateLeadFeature(Lead2dFeature* lead, const LeadSetting* setting);
    // A balloon at the end of the points (one point: its centre), with the
    // text ("\\|" divides an upper from a lower text; may be empty) and a
    // copy of setting (the defaults when null). baseBalloon, when given,
    // lends its base values and attributes. Null for no point, a point that
    // is not finite and a setting with unset values.
    static std::unique_ptr<Balloon2dFeature> CreateBalloonFeature(
        const Balloon2dFeature* baseBalloon, const QString& text, const TqArrayOfGePnt2d& points,
        const BalloonSetting* setting);

    // ---- dimensions and tolerances (FeatureCreatorDimensions.cpp)
    //
    // A null setting is the default one. The new dimension takes the
    // setting's colour, line type and width numbers, stores text as its typed
    // text whatever the manual flag, and keeps its layer unset. creationFlag
    // 1 runs the setting's automatic placement of arrows and value;
    // posAngleFlag 1 lays the value horizontal. Null for an invalid
    // dimension (coincident or non-finite points, parallel directions, a zero
    // length, radii outside (0, 1e15), equal angles) or a free mode above 2.

    // A ParallelDimension2dFeature for parallelFlag 1.
    static std::unique_ptr<LinearDimension2dFeature> CreateLinearDimensionFeature(
        const TqGePnt2d& p1, const TqGePnt2d& p2, double projectionLength, double projectionAngle,
        double dimensionAngle, std::uint8_t manualText, const QString& text,
        std::uint8_t freeMode, const TqGePnt2d& textPoint, int parallelFlag,
        const DimensionSetting* setting, int creationFlag, int posAngleFlag);
    static std::unique_ptr<RadiusDimension2dFeature> CreateRadiusDimensionFeature(
        const TqGePnt2d& pointOnCurve, const TqGePnt2d& centre, std::uint8_t manualText,
        const QString& text, std::uint8_t freeMode, const TqGePnt2d& textPoint,
        const DimensionSetting* setting, int posAngleFlag);
    static std::unique_ptr<DiameterDimension2dFeature> CreateDiameterDimensionFeature(
        const TqGePnt2d& first, const TqGePnt2d& opposite, std::uint8_t manualText,
        const QString& text, std::uint8_t freeMode, const TqGePnt2d& textPoint,
        const DimensionSetting* setting, int posAngleFlag);
    static std::unique_ptr<AngularDimension2dFeature> CreateAngularDimensionFeature(
        const TqGePnt2d& vertex, const TqGePnt2d& first, const TqGePnt2d& second, double radius,
        std::uint8_t manualText, const QString& text, std::uint8_t freeMode,
        const TqGePnt2d& textPoint, const DimensionSetting* setting, int posAngleFlag);
    static std::unique_ptr<ArcDimension2dFeature> CreateArcDimensionFeature(
        const TqGePnt2d& centre, double radius, double startAngle, double endAngle,
        double projectionLength, std::uint8_t manualText, const QString& text,
        std::uint8_t freeMode, const TqGePnt2d& textPoint, const DimensionSetting* setting,
        int posAngleFlag);

    // A frame at point; base, when given, lends its base values. Null for an
    // empty text or a point that is not finite.
    static std::unique_ptr<Tolerance2dFeature> CreateToleranceFeature(
        const Feature2dBase* base, const QString& text, const TqGePnt2d& point,
        const DimensionSetting* setting);

    // Applies setting as FeatureSettingConverter::SetDimensionSettingToFeature
    // does (defined values only; null keeps the own one), scales the sizes by
    // scaleX when both scales agree and differ from 1, lays the dimension out
    // again (with the automatic placement for creationFlag 1).
    // False, with the feature unchanged, for another kind or a dimension that
    // is not valid.
    static bool UpdateDimensionFeature(Feature2dBase* dimension, const DimensionSetting* setting,
                                       int creationFlag, double scaleX, double scaleY);
    // The rebuilders of the linear kinds keep the dimension line where it is
    // (a point moves, the line stays) and answer false, the feature
    // unchanged, when the result would not be a dimension.
    static bool UpdateLinearDimensionFeatureByStartPoint(LinearDimension2dFeature* dim,
                                                         const TqGePnt2d& start);
    static bool UpdateLinearDimensionFeature(LinearDimension2dFeature* dim, const TqGePnt2d& end,
                                             double projectionAngle);
    // Parallel kind: the moved point turns the dimension line with it; the
    // projection length is kept on the same side.
    static bool UpdateParallelDimensionFeatureByStartOrEndPoint(LinearDimension2dFeature* dim,
                                                                const TqGePnt2d& point,
                                                                int isStart);
    // Parallel kind: the end point turns about the start point to the angle.
    static bool UpdateParallelDimensionFeatureByDimensionAngle(LinearDimension2dFeature* dim,
                                                               double angle);

    // ---- hatches (FeatureCreatorHatches.cpp)
    //
    // Islands come as innerCount chains (innerLists) with their pick points
    // (innerPickPoints), both null when there are none; each chain becomes a
    // region as the outer chain does, and islands that fail (no closed chain,
    // not inside) are left out. A non-null setting is applied with
    // FeatureSettingConverter::SetHatchSettingToFeature; null keeps the
    // defaults. The layer is left for the command.

    // The area inside a polygon of local points, not closed (the first point
    // is appended); the hatch point is its first vertex. Null for fewer than
    // three distinct points or no area.
    static std::unique_ptr<Hatch2dFeature> CreateHatchFeature(
        const TqArrayOfGePnt2d& polygon, const Feature2dList* innerLists,
        const TqArrayOfGePnt2d* innerPickPoints, int innerCount, const HatchSetting* setting);
    // The area a chain of features encloses, paired by index with their pick
    // points: a single closed curve alone, or members in order (the last
    // meeting the first) joined where their ends meet or else cut where they
    // cross, at the crossing nearest to both pick points; each member keeps
    // the piece between its joints nearest to its pick point. The hatch
    // point is the first pick point. Null when the chain encloses nothing.
    static std::unique_ptr<Hatch2dFeature> CreateHatchFeature(
        const Feature2dList& outer, const TqArrayOfGePnt2d& outerPickPoints,
        const Feature2dList* innerLists, const TqArrayOfGePnt2d* innerPickPoints, int innerCount,
        const HatchSetting* setting);
    // Adds the chains as islands of hatch; nonzero when at least one was added.
    static int CreateHatchFeature(Hatch2dFeature& hatch, const Feature2dList* lists,
                                  const TqArrayOfGePnt2d* pickPoints, int count);
    // The region a chain encloses, as above; null when it encloses nothing.
    static std::unique_ptr<Region2dFeature> CreateRegionFromChain(
        const Feature2dList& chain, const TqArrayOfGePnt2d& pickPoints);

private:
    // What the parallel creators share: the end is a bound, or null with the
    // length given.
    static std::unique_ptr<Feature2dBase> CreateParallelFeature(
        const Feature2dBase* base, const TqGePnt2d& basePick, const ParallelOffset& offset,
        const ParallelBound& start, const ParallelBound* end, const double* length);
    // From start along the line in the direction (a unit vector), either way,
    // up to the crossing with the feature nearest to pick.
    static std::unique_ptr<Line2dFeature> CreateLineToFeature(const TqGePnt2d& start,
                                                              const TqGeVec2d& direction,
                                                              const Feature2dBase* feature,
                                                              const TqGePnt2d& pick);
    // The crossing of curve with the feature's curve nearest to pick, other
    // than at exclude (within 1e-7); false when there is none.
    static bool FindNearestCrossing(const TqGeEntity2d& curve, const Feature2dBase* feature,
                                    const TqGePnt2d& pick, const TqGePnt2d* exclude,
                                    TqGePnt2d& crossing);
};
