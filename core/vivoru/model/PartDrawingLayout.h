#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QString>
#include <memory>

class DocumentReader;
class DocumentWriter;
class Feature2dBase;
class Region2dFeature;
class TqArrayOfGePnt2d;

// Places a part drawing (the drawing id) on a paper (the paper id). Local
// coordinates are the part drawing's, world coordinates the paper's:
//   local -> world = translate(origin) * rotate(angle) * scale(sx, sy)
// with (sx, sy) from GetScale. A paper's own layout has paper id == drawing id
// and the identity transform. Both transforms are cached and rebuilt by every
// setter that changes them.
class VIVORU_API PartDrawingLayout {
public:
    PartDrawingLayout();
    PartDrawingLayout(const PartDrawingLayout& other);
    PartDrawingLayout& operator=(const PartDrawingLayout& other);
    ~PartDrawingLayout();

    RecordId GetLayoutID() const { return m_layoutId; }
    void SetLayoutID(RecordId id) { m_layoutId = id; }
    RecordId GetPaperID() const { return m_paperId; }
    void SetPaperID(RecordId id) { m_paperId = id; }
    RecordId GetDrawingID() const { return m_drawingId; }
    void SetDrawingID(RecordId id) { m_drawingId = id; }
    // The paper's own layout: it shows the paper itself.
    bool IsSelfPartLayout() const { return m_paperId == m_drawingId && m_paperId != kNoRecord; }

    const QString& GetLayoutName() const { return m_name; }
    void SetLayoutName(const QString& name) { m_name = name; }

    const TqGePnt2d& GetOrigin() const { return m_origin; }
    // Refuses a point that is not finite.
    int SetOrigin(const TqGePnt2d& origin);

    double GetScaleNumeratorX() const { return m_scaleNumeratorX; }
    double GetScaleDenominatorX() const { return m_scaleDenominatorX; }
    double GetScaleNumeratorY() const { return m_scaleNumeratorY; }
    double GetScaleDenominatorY() const { return m_scaleDenominatorY; }
    int IsScaleYEnabled() const { return m_scaleYEnabled ? 1 : 0; }
    // Refuses values that are not finite. Zero values are kept as given (files
    // may hold them); the scale getters then answer 1 for that scale.
    int SetScale(double numeratorX, double denominatorX, int scaleYEnabled, double numeratorY,
                 double denominatorY);
    int SetScaleX(double numerator, double denominator);
    int SetScaleY(double numerator, double denominator);
    void SetScaleYEnabled(int enabled);

    // numerator / denominator of one axis, sign kept (a negative value
    // mirrors); 1 when either is within 1e-7 of zero.
    double GetScaleX() const;
    double GetScaleY() const;
    // The scales the transform uses: (1, 1) when either denominator, the x
    // numerator or (with a separate y scale) the y numerator is within 1e-7 of
    // zero; otherwise x, and y = x unless the y scale is separate.
    void GetScale(double& scaleX, double& scaleY) const;
    // 0 for an identity layout; else 1 when |sx| and |sy| differ by more than
    // 1e-7 (a mirror alone does not count).
    int IsScaleXYDifferent() const;

    // Degrees, stored in [0, 360).
    double GetAngle() const { return m_angle; }
    // Refuses an angle that is not finite.
    int SetAngle(double degrees);

    // The clip region, in local coordinates; null unless it is enabled.
    const Region2dFeature* GetRegion() const;
    int IsRegionEnabled() const { return m_regionEnabled ? 1 : 0; }
    // Stores a copy of the region and enables it.
    void SetRegion(const Region2dFeature& region);
    // Enabling answers 0 when no region is stored.
    int SetRegionEnabled(int enabled);
    void ClearRegion();
    // Refuses corners within 1e-7 of each other in x or y.
    int SetRectangleRegion(const TqGePnt2d& corner1, const TqGePnt2d& corner2);
    // Refuses fewer than three distinct points; the polygon is closed here.
    int SetPolygonRegion(const TqArrayOfGePnt2d& points);
    // Refuses a radius outside 0 < r < 1e15.
    int SetCircleRegion(const TqGePnt2d& centre, double radius);

    const TqGeGTrsf2d& GetLocalToWorldTransform() const { return m_localToWorld; }
    const TqGeGTrsf2d& GetWorldToLocalTransform() const { return m_worldToLocal; }
    // Origin at (0, 0), angle 0 and both scales 1 (within tolerance).
    int IsTransformIdentity() const { return m_identity ? 1 : 0; }

    // The point forms may take the same object as input and output.
    void ConvertPointWorldToLocal(const TqGePnt2d& world, TqGePnt2d& local) const;
    void ConvertPointWorldToLocal(TqGePnt2d& point) const;
    void ConvertPointLocalToWorld(const TqGePnt2d& local, TqGePnt2d& world) const;
    void ConvertPointLocalToWorld(TqGePnt2d& point) const;
    // Lengths scale by |sx| of GetScale: a distance stays positive through a
    // mirrored layout, and a zero scale never divides.
    double ConvertLengthWorldToLocal(double length) const;
    double ConvertLengthLocalToWorld(double length) const;
    // What sizes that are not geometry (marker sizes) scale by through the
    // layout: |sx| of GetScale.
    double GetSizeScale() const { return ConvertLengthLocalToWorld(1.0); }
    // Degrees; only the layout's rotation is taken off or added.
    double ConvertAngleWorldToLocal(double angle) const { return angle - m_angle; }
    double ConvertAngleLocalToWorld(double angle) const { return m_angle + angle; }
    void ConvertBoxWorldToLocal(const TqGeBndBox2d& world, TqGeBndBox2d& local) const;
    void ConvertBoxWorldToLocal(TqGeBndBox2d& box) const;
    void ConvertBoxLocalToWorld(const TqGeBndBox2d& local, TqGeBndBox2d& world) const;
    void ConvertBoxLocalToWorld(TqGeBndBox2d& box) const;
    // Transforms the feature in place, sizes by the length scale. False (the
    // feature unchanged) when its kind cannot take the map.
    bool ConvertFeatureWorldToLocal(Feature2dBase& feature) const;
    bool ConvertFeatureLocalToWorld(Feature2dBase& feature) const;

    // The layout's values and its clip region in the document stream; the
    // transforms are rebuilt from them. Read refuses what the setters refuse
    // and keeps this layout unless it succeeds.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    // The stored values and the region, not the transforms made from them.
    bool operator==(const PartDrawingLayout& other) const;

private:
    void UpdateTransform();

    RecordId m_layoutId = kNoRecord;
    RecordId m_paperId = kNoRecord;
    RecordId m_drawingId = kNoRecord;
    QString m_name;
    TqGePnt2d m_origin;
    double m_scaleNumeratorX = 1.0;
    double m_scaleDenominatorX = 1.0;
    double m_scaleNumeratorY = 1.0;
    double m_scaleDenominatorY = 1.0;
    bool m_scaleYEnabled = false;
    double m_angle = 0.0;
    bool m_regionEnabled = false;
    std::unique_ptr<Region2dFeature> m_region;
    TqGeGTrsf2d m_localToWorld;
    TqGeGTrsf2d m_worldToLocal;
    bool m_identity = true;
};
