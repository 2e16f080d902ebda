#pragma once

#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <memory>

class Feature2dBase;
class PointMarker2dFeature;

// The transformation of the move, copy, rotate, scale and mirror commands:
// scale by (x scale, y scale) about the origin point, rotate about it by the
// angle (degrees, counter-clockwise), then move the origin point onto the
// locate point. The size scale scales what is not geometry (marker sizes,
// text heights); features take its absolute value, since a size has no
// sign. A mirror is held in the same terms: scale (1, -1) and twice the
// mirror line's angle about a point of the line.
//
// Transform works in place, so it refuses a kind that cannot take the map (a
// circle or an arc under uneven scale): such a feature is first turned into
// an ellipse by the feature pool. Transformed makes a new feature and so
// makes it of the right class itself.
class VIVORU_API TransformFeature {
public:
    // Scale factors closer to 0 than this are refused.
    static constexpr double kMinScale = 1e-10;

    // The identity.
    TransformFeature() = default;
    TransformFeature(const TqGePnt2d& base, double scaleX, double scaleY, double sizeScale,
                     double degrees, const TqGePnt2d& target);
    // The move from one point to the other.
    TransformFeature(const TqGePnt2d& from, const TqGePnt2d& to);
    TransformFeature(const TransformFeature&) = default;
    TransformFeature& operator=(const TransformFeature&) = default;
    ~TransformFeature() = default;

    // Answers 0 and keeps the old transformation when a scale is within
    // kMinScale of 0 or a value is not finite.
    int SetTransform(const TqGePnt2d& base, double scaleX, double scaleY, double sizeScale,
                     double degrees, const TqGePnt2d& target);
    int SetTransform(const TqGePnt2d& from, const TqGePnt2d& to);
    // Reflection in the line through both points; answers 0 and keeps the old
    // transformation when they coincide (1e-7).
    int SetMirror(const TqGePnt2d& first, const TqGePnt2d& second);

    TqGePnt2d GetOriginPoint() const { return m_origin; }
    TqGePnt2d GetLocate() const { return m_locate; }
    void GetScale(double& scaleX, double& scaleY) const {
        scaleX = m_scaleX;
        scaleY = m_scaleY;
    }
    double GetSizeScale() const { return m_sizeScale; }
    // Degrees.
    double GetAngle() const { return m_angle; }
    // Whether the patterns of user pattern hatches turn and scale with the
    // map (the default, so a moved hatch keeps its look; a copy command
    // takes back what the map left); 0 keeps their scale and angle.
    int IsUserDefineHatchTransform() const { return m_userDefineHatch ? 1 : 0; }
    void SetUserDefineHatchTransform(int transform) { m_userDefineHatch = transform != 0; }

    const TqGeGTrsf2d& GetTransform() const { return m_transform; }
    // True when the map reverses orientation (a mirror, or one negative scale).
    bool IsMirror() const { return m_transform.IsNegative(); }
    TqGePnt2d TransformPoint(const TqGePnt2d& point) const { return m_transform.Transform(point); }

    // Transforms the feature in place; false (feature unchanged) when its
    // kind cannot take the map.
    bool Transform(Feature2dBase& feature) const;
    bool TransformPointMarkerFeature(PointMarker2dFeature& marker) const;
    // A transformed copy: a circle or an arc under uneven scale comes back as
    // an ellipse or an elliptic arc. Null when the map cannot be applied (it
    // collapses a line, sends a radius out of range).
    std::unique_ptr<Feature2dBase> Transformed(const Feature2dBase& feature) const;
    // The same with a transformation made for the call; null also when the
    // transformation is refused.
    static std::unique_ptr<Feature2dBase> Transformed(const Feature2dBase& feature,
                                                      const TqGePnt2d& base, double scaleX,
                                                      double scaleY, double sizeScale,
                                                      double degrees, const TqGePnt2d& target);

    bool operator==(const TransformFeature&) const = default;

private:
    TqGePnt2d m_origin;
    TqGePnt2d m_locate;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_sizeScale = 1.0;
    double m_angle = 0.0;
    bool m_userDefineHatch = true;
    TqGeGTrsf2d m_transform;
};
