/*
 * Keeps a point marker's type, colour, size and rotation in range or unset, and lets settings be
 * compared, merged and archived value by value. VisitValues names the members once, and each
 * operation passes it a lambda that picks its rule by the value's type. Overrides that take a
 * FeatureSettingBase cast it without a check, so the argument must be a PointMarkerSetting.
 */
#include "core/vivoru/settings/PointMarkerSetting.h"

#include "core/vivoru/settings/SettingValues.h"

using namespace SettingValues;

PointMarkerSetting::~PointMarkerSetting() = default;

std::unique_ptr<FeatureSettingBase> PointMarkerSetting::CopyObject() const {
    return std::make_unique<PointMarkerSetting>(*this);
}

int PointMarkerSetting::SetType(int value) {
    return SetChoice(m_type, value, kMarkerTypeCount);
}

int PointMarkerSetting::SetColorNo(std::int16_t value) {
    return SetIfValid(m_colorNo, value, IsColorNo(value));
}

int PointMarkerSetting::SetSize(double value) {
    return SetIfValid(m_size, value, IsPositiveSize(value));
}

// Angles are not wrapped: 360 and -90 are refused, and the caller must pass 0 and 270.
int PointMarkerSetting::SetRotateAngle(double value) {
    return SetIfValid(m_rotateAngle, value, IsDirectionAngle(value));
}

// The archive holds the values in this order, so reordering the lines would misread stored
// settings.
template <typename Self, typename Other, typename F>
void PointMarkerSetting::VisitValues(Self& self, Other& other, F&& visit) {
    visit(self.m_type, other.m_type);
    visit(self.m_colorNo, other.m_colorNo);
    visit(self.m_size, other.m_size);
    visit(self.m_rotateAngle, other.m_rotateAngle);
}

// Applies the setters' rules again, since ReadValues fills the members without them. A rule
// changed in a setter must change here too.
bool PointMarkerSetting::HasValidValues() const {
    return IsChoice(m_type, kMarkerTypeCount) && IsColorNo(m_colorNo) && IsPositiveSize(m_size) &&
           IsDirectionAngle(m_rotateAngle);
}

void PointMarkerSetting::SetUndefined() {
    VisitValues(*this, *this, [](auto& value, auto&) { SetUnset(value); });
}

bool PointMarkerSetting::operator==(const PointMarkerSetting& other) const {
    bool equal = true;
    VisitValues(*this, other,
                [&](const auto& a, const auto& b) { equal = equal && IsEqualValue(a, b); });
    return equal;
}

PointMarkerSetting& PointMarkerSetting::operator|=(const PointMarkerSetting& source) {
    SetOnlyDefValue(&source);
    return *this;
}

void PointMarkerSetting::CopyValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const PointMarkerSetting&>(source),
                [](auto& value, const auto& from) { value = from; });
}

bool PointMarkerSetting::IsValueEqual(const FeatureSettingBase& other) const {
    return *this == static_cast<const PointMarkerSetting&>(other);
}

void PointMarkerSetting::AndValues(const FeatureSettingBase& other) {
    VisitValues(*this, static_cast<const PointMarkerSetting&>(other),
                [](auto& value, const auto& with) { AndSettingValue(value, with); });
}

// A source with size 3 and the rest unset changes only the size.
void PointMarkerSetting::TakeDefinedValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const PointMarkerSetting&>(source),
                [](auto& value, const auto& from) { TakeDefinedSettingValue(value, from); });
}

// Size 1 with factor 2 gives 2. An unset size is skipped, as multiplying the marker could turn it
// into an ordinary or infinite number.
void PointMarkerSetting::ScaleSizeValues(double factor) {
    ScaleDefinedLength(m_size, factor);
}

void PointMarkerSetting::WriteValues(DocumentWriter& writer) const {
    VisitValues(*this, *this, [&](const auto& value, const auto&) { WriteValue(writer, value); });
}

void PointMarkerSetting::ReadValues(DocumentReader& reader) {
    PointMarkerSetting read;
    VisitValues(read, read, [&](auto& value, auto&) { ReadValue(reader, value); });
    reader.Require(read.HasValidValues());
    // Reached only when the values passed, so a refused stream leaves this setting unchanged.
    CopyValues(read);
}
