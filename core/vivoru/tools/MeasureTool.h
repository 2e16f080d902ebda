#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

class Feature2dBase;

// Angles (degrees, [0, 360) unless said otherwise), lengths and areas of
// points and features, in the features' own coordinates. Degenerate input
// (coincident points, a kind without the measure, a null feature) answers
// 0, never a division by zero.
class VIVORU_API MeasureTool {
public:
    MeasureTool() = delete;

    // The direction from p1 to p2, from the +x axis.
    static double GetAngle(const TqGePnt2d& p1, const TqGePnt2d& p2);
    // The angle at the vertex turning counter-clockwise from the arm towards
    // p1 to the arm towards p2.
    static double GetAngle(const TqGePnt2d& vertex, const TqGePnt2d& p1, const TqGePnt2d& p2);

    // The length of a bounded curve: lines, polylines (all segments),
    // circles, arcs, ellipses, elliptic arcs and B-splines. Endless and half
    // lines have none (0).
    static double GetFeatureLength(const Feature2dBase* feature);
    // The vector from a bounded curve's first point to its last (0, 0 for a
    // closed one); 0 and the outputs unchanged when there is none.
    static int GetFeatureLengthXY(const Feature2dBase* feature, double& dx, double& dy);

    // The angle of one feature: the direction of a line, of the given
    // segment of a polyline (0 for a segment it does not have) and of
    // endless and half lines; the swept angle of an arc, (0, 360); the
    // angle a text is written at.
    static double GetFeatureAngle(const Feature2dBase* feature, int segment);
    // The angle between two features at the crossing of their lines, in
    // [0, 180], on the side of each line where its pick point lies. Lines,
    // polyline segments and endless and half lines take part as their
    // lines, arcs as the tangent at the point nearest to the pick; parallel
    // lines make 0. 1, or 0 (angle unchanged) when a feature gives no line.
    static int GetFeatureAngle(const Feature2dBase* feature1, const Feature2dBase* feature2,
                               const TqGePnt2d& pick1, const TqGePnt2d& pick2, double& angle,
                               int segment1, int segment2);
    // The straight pieces of two features: a line's ends, a polyline
    // segment's ends, and an endless or half line's point with the point one
    // unit along it. 1, or 0 (outputs unchanged) when either has none.
    static int GetLinePointsOfFeatureAndFeature(const Feature2dBase* featureA,
                                                const Feature2dBase* featureB, TqGePnt2d& startA,
                                                TqGePnt2d& endA, TqGePnt2d& startB, TqGePnt2d& endB,
                                                int segmentA, int segmentB);

    // The angle to dimension between two straight features, each given as
    // two distinct points of its line and its kind (line, polyline segment,
    // endless or half line: the half line runs from its start through its
    // end). The vertex is the crossing of the two lines; of the four angles
    // there, the one holding the position is measured. When the position
    // lies on one of the lines, the other line's ray is the one towards its
    // pick for a line or a segment, else the way the line runs. first and
    // second lie on the two rays, counter-clockwise from first to second,
    // each at the feature's farthest point on its ray, or at the position's
    // distance from the vertex where the feature does not reach onto the ray
    // or runs on endlessly. 1; -1 for lines that do not cross (parallel), -2 for
    // a feature whose two points coincide, -3 for a position at the vertex
    // (1e-7); the outputs are then unchanged.
    static int GetStartAndEndPointFromTwoLine(const TqGePnt2d& startA, const TqGePnt2d& endA,
                                              int kindA, const TqGePnt2d& startB,
                                              const TqGePnt2d& endB, int kindB,
                                              const TqGePnt2d& pickA, const TqGePnt2d& pickB,
                                              const TqGePnt2d& position, TqGePnt2d& vertex,
                                              TqGePnt2d& first, TqGePnt2d& second);

    // The area inside a circle or an ellipse; 0 for other kinds.
    static double GetFeatureArea(const Feature2dBase* feature);
    // The area inside a polygon (closed or not, either orientation); 0 below
    // three points.
    static double GetPolygonArea(const TqArrayOfGePnt2d& points);
    // The centre of gravity of a polygon's area; 0 (centroid unchanged) for
    // a polygon without area.
    static int GetPolygonCentroid(const TqArrayOfGePnt2d& points, TqGePnt2d& centroid);
};
