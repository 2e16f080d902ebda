#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

class BSplineCurve2dFeature;
class Balloon2dFeature;
class Lead2dFeature;
class Polyline2dFeature;

namespace QK2Command {

// The rows of a kind made of numbered points (a polyline's vertices, a
// B-spline's control points), which the kinds show alike under ids of their
// own: the point count (read only), the point the user works on, chosen in
// a list of the point numbers (choosing changes nothing in the document),
// and that point's position. Kind has GetPointSize, GetPoint and SetPoint,
// or the source says how it names them.
// Each kind builds its id list itself, these rows through AddPointListIds,
// so that rows of its own may come first.
template <class Kind>
class PointListFeatureProperty : public ShapeFeaturePropertyBase {
public:
    // The ids a kind gives the rows.
    struct RowIds {
        std::uint16_t count = 0;
        std::uint16_t current = 0;
        std::uint16_t position = 0;
    };

    // The vertex (control point) the position row shows and edits.
    int GetCurrentPointIndex() const { return m_currentIndex; }

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    // Also the current point index.
    void Copy(const FeaturePropertyBase* other) override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;

protected:
    explicit PointListFeatureProperty(const RowIds& ids) : m_ids(ids) {}
    PointListFeatureProperty(const RowIds& ids, Draw2dDocument* document, RecordId featureId,
                             RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId), m_ids(ids) {}

    void AddPointListIds();
    // Runs on the copy after a point moved, before it is written back; a
    // kind that lays itself out from its points does it here (false refuses).
    virtual bool LayOutMovedPoint(Kind& /*copy*/) const { return true; }

private:
    RowIds m_ids;
    int m_currentIndex = 0;
};

// The kinds with a point list; the members are built once, in the source.
extern template class PointListFeatureProperty<Polyline2dFeature>;
extern template class PointListFeatureProperty<BSplineCurve2dFeature>;
extern template class PointListFeatureProperty<Lead2dFeature>;
extern template class PointListFeatureProperty<Balloon2dFeature>;

}  // namespace QK2Command
