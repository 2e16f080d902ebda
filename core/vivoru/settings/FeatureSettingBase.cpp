/*
 * Runs the class-independent part of the setting operations: arguments are checked first, the
 * equal-XY-scale flag is handled where the operation involves it, and a subclass hook then does
 * the values. A refused argument returns 0 before anything has changed.
 */
#include "core/vivoru/settings/FeatureSettingBase.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>
#include <typeinfo>

FeatureSettingBase::~FeatureSettingBase() = default;

bool FeatureSettingBase::IsSameClass(const FeatureSettingBase* other) const {
    // The kind alone would let a subclass's hook cast a sibling of the same
    // kind to the wrong class.
    return other != nullptr && typeid(*this) == typeid(*other);
}

int FeatureSettingBase::Copy(const FeatureSettingBase* source) {
    if (!IsSameClass(source)) {
        return 0;
    }
    if (source != this) {
        m_forEqualXYScale = source->m_forEqualXYScale;
        CopyValues(*source);
    }
    return 1;
}

bool FeatureSettingBase::IsEqual(const FeatureSettingBase& other) const {
    return IsSameClass(&other) && IsValueEqual(other);
}

int FeatureSettingBase::SettingAndSetting(const FeatureSettingBase* other) {
    if (!IsSameClass(other)) {
        return 0;
    }
    m_forEqualXYScale = m_forEqualXYScale && other->m_forEqualXYScale;
    AndValues(*other);
    return 1;
}

int FeatureSettingBase::SetOnlyDefValue(const FeatureSettingBase* source) {
    if (!IsSameClass(source)) {
        return 0;
    }
    // Unlike Copy, this leaves the flag as it was.
    TakeDefinedValues(*source);
    return 1;
}

int FeatureSettingBase::ScaleSize(double factor) {
    // A factor of 0 would lose the sizes for good: 2.5 becomes 0, which no later factor restores.
    if (!std::isfinite(factor) || !(factor > 0.0)) {
        return 0;
    }
    ScaleSizeValues(factor);
    return 1;
}

void FeatureSettingBase::Write(DocumentWriter& writer) const {
    writer.WriteBool(m_forEqualXYScale);
    WriteValues(writer);
}

void FeatureSettingBase::Read(DocumentReader& reader) {
    // Must follow Write's order, flag before values, or everything after it is misread.
    m_forEqualXYScale = reader.ReadBool();
    ReadValues(reader);
}
