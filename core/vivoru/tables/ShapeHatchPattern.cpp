/*
 * Keeps a tile of cloned features together with the two spacings and two angles of the lattice
 * that repeats it. AddFeature admits features by kind, and ReadContent applies the same test and
 * the same setters to what it reads from the stream. Copy and CopyObject duplicate the pointers
 * and leave the features shared, which works because a stored feature is const.
 */
#include "core/vivoru/tables/ShapeHatchPattern.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>
#include <stdexcept>

ShapeHatchPattern::~ShapeHatchPattern() = default;

bool ShapeHatchPattern::IsTileFeatureType(int kind) {
    // Depends on the order of the kind numbers: a kind inserted between these two would be
    // admitted to tiles as well.
    return (kind >= kFeaturePointMarker && kind <= kFeatureEllipseArc) ||
           kind == kFeatureBSplineCurve;
}

int ShapeHatchPattern::AddFeature(const Feature2dBase& feature) {
    if (!IsTileFeatureType(feature.GetFeatureType())) {
        return -1;
    }
    // The clone can still be changed here; once it is in m_features it is const and may be shared
    // by several patterns.
    std::unique_ptr<Feature2dBase> copy = feature.Clone();
    // A tile member is no record and belongs to no layer of its own.
    copy->SetRecordID(kNoRecord);
    copy->SetLayerID(kNoRecord);
    m_features.push_back(std::move(copy));
    return GetFeatureCount() - 1;
}

const Feature2dBase& ShapeHatchPattern::GetFeature(int index) const {
    if (index < 0 || index >= GetFeatureCount()) {
        throw std::out_of_range("ShapeHatchPattern: feature index out of range");
    }
    return *m_features[static_cast<std::size_t>(index)];
}

int ShapeHatchPattern::SetSpace1(double space) {
    if (!IsValidSpace(space)) {
        return 0;
    }
    m_space1 = space;
    return 1;
}

int ShapeHatchPattern::SetSpace2(double space) {
    if (!IsValidSpace(space)) {
        return 0;
    }
    m_space2 = space;
    return 1;
}

bool ShapeHatchPattern::IsValidAngles(double angle1, double angle2) {
    // 30 and 120 pass, while 60 and 45 are refused although each is in its own range. A NaN fails
    // the comparisons.
    return angle1 > -90.0 && angle1 < 90.0 && angle2 > 0.0 && angle2 < 180.0 && angle2 > angle1;
}

int ShapeHatchPattern::SetAngle(double angle1, double angle2) {
    if (!IsValidAngles(angle1, angle2)) {
        return 0;
    }
    m_angle1 = angle1;
    m_angle2 = angle2;
    return 1;
}

int ShapeHatchPattern::Copy(const HatchPatternBase& source) {
    // A source of another pattern class gives null here, and this pattern stays as it was.
    const auto* shape = dynamic_cast<const ShapeHatchPattern*>(&source);
    if (shape == nullptr) {
        return 0;
    }
    *this = *shape;
    return 1;
}

std::unique_ptr<HatchPatternBase> ShapeHatchPattern::CopyObject() const {
    return std::make_unique<ShapeHatchPattern>(*this);
}

// Features are compared in pairs by index, so the same tile added in another order is not equal.
// The counts are compared first, which lets the loop index both lists. One tolerance serves
// millimetres and degrees alike, and the base part is compared without it.
bool ShapeHatchPattern::IsEqual(const HatchPatternBase& other, double tolerance) const {
    const auto* shape = dynamic_cast<const ShapeHatchPattern*>(&other);
    if (shape == nullptr || !IsEqualBase(other) || m_features.size() != shape->m_features.size() ||
        std::abs(m_space1 - shape->m_space1) > tolerance ||
        std::abs(m_space2 - shape->m_space2) > tolerance ||
        std::abs(m_angle1 - shape->m_angle1) > tolerance ||
        std::abs(m_angle2 - shape->m_angle2) > tolerance) {
        return false;
    }
    for (std::size_t i = 0; i < m_features.size(); ++i) {
        if (!m_features[i]->IsEqual(*shape->m_features[i], tolerance)) {
            return false;
        }
    }
    return true;
}

void ShapeHatchPattern::WriteContent(DocumentWriter& writer) const {
    writer.WriteDouble(m_space1);
    writer.WriteDouble(m_space2);
    writer.WriteDouble(m_angle1);
    writer.WriteDouble(m_angle2);
    writer.WriteCount(m_features.size());
    for (const std::shared_ptr<const Feature2dBase>& feature : m_features) {
        writer.WriteFeature(*feature);
    }
}

void ShapeHatchPattern::ReadContent(DocumentReader& reader) {
    reader.Require(SetSpace1(reader.ReadDouble()) == 1);
    reader.Require(SetSpace2(reader.ReadDouble()) == 1);
    // Read into a variable first: two ReadDouble calls as arguments of one SetAngle call could run
    // in either order and exchange the angles.
    const double angle1 = reader.ReadDouble();
    reader.Require(SetAngle(angle1, reader.ReadDouble()) == 1);
    // Kind, number, id, base values and attribute flag come to well over
    // 16 bytes a feature.
    const std::size_t count = reader.ReadCount(16);
    // Collected aside, so the old tile is replaced only after the last feature has passed. The
    // spacings and angles are already set by then.
    std::vector<std::shared_ptr<const Feature2dBase>> features;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<Feature2dBase> feature = reader.ReadFeature();
        reader.Require(IsTileFeatureType(feature->GetFeatureType()));
        features.push_back(std::move(feature));
    }
    m_features = std::move(features);
}
