/*
 * Holds an OLE object's placement values and keeps each one either in range or at its type's unset
 * marker. Setters test a value before storing it and answer 1, or 0 with the old value kept.
 * Comparing, merging, unsetting and archiving run through VisitValues, which pairs the members of
 * two settings and hands each pair to a lambda.
 */
#include "core/vivoru/settings/OleObjectSetting.h"

#include "core/vivoru/settings/SettingValues.h"

using namespace SettingValues;

namespace {

// NaN, infinity, 0 and negative percentages fail; other finite values pass, so 250 is accepted.
bool IsScale(float percent) {
    return IsUnset(percent) || (std::isfinite(percent) && percent > 0.0f);
}

}  // namespace

OleObjectSetting::~OleObjectSetting() = default;

std::unique_ptr<FeatureSettingBase> OleObjectSetting::CopyObject() const {
    return std::make_unique<OleObjectSetting>(*this);
}

int OleObjectSetting::SetWidth(double width) {
    return SetIfValid(m_width, width, IsPositiveSize(width));
}

int OleObjectSetting::SetHeight(double height) {
    return SetIfValid(m_height, height, IsPositiveSize(height));
}

int OleObjectSetting::SetScaleX(float percent) {
    return SetIfValid(m_scaleX, percent, IsScale(percent));
}

int OleObjectSetting::SetScaleY(float percent) {
    return SetIfValid(m_scaleY, percent, IsScale(percent));
}

int OleObjectSetting::SetNaturalWidth(double width) {
    return SetIfValid(m_naturalWidth, width, IsPositiveSize(width));
}

int OleObjectSetting::SetNaturalHeight(double height) {
    return SetIfValid(m_naturalHeight, height, IsPositiveSize(height));
}

// The mode arrives as int and is tested before it is narrowed to a byte, so 258 is refused rather
// than stored as 2, the unset marker.
int OleObjectSetting::SetBackgroundMode(int mode) {
    return SetTriState(m_backgroundMode, mode);
}

int OleObjectSetting::SetBackColorNo(std::int16_t number) {
    return SetIfValid(m_backColorNo, number, IsColorNo(number));
}

// The visiting order is also the archive order, so moving a line would make stored data read into
// the wrong members. A new member needs a line here and a test in HasValidValues.
template <typename Self, typename Other, typename F>
void OleObjectSetting::VisitValues(Self& self, Other& other, F&& visit) {
    visit(self.m_width, other.m_width);
    visit(self.m_height, other.m_height);
    visit(self.m_scaleX, other.m_scaleX);
    visit(self.m_scaleY, other.m_scaleY);
    visit(self.m_naturalWidth, other.m_naturalWidth);
    visit(self.m_naturalHeight, other.m_naturalHeight);
    visit(self.m_backgroundMode, other.m_backgroundMode);
    visit(self.m_backColorNo, other.m_backColorNo);
}

bool OleObjectSetting::HasValidValues() const {
    return IsPositiveSize(m_width) && IsPositiveSize(m_height) && IsScale(m_scaleX) &&
           IsScale(m_scaleY) && IsPositiveSize(m_naturalWidth) && IsPositiveSize(m_naturalHeight) &&
           IsTriState(m_backgroundMode) && IsColorNo(m_backColorNo);
}

void OleObjectSetting::SetUndefined() {
    VisitValues(*this, *this, [](auto& value, auto&) { SetUnset(value); });
}

bool OleObjectSetting::operator==(const OleObjectSetting& other) const {
    bool equal = true;
    // The visitor cannot stop the walk, so equal stays false after the first mismatch and later
    // pairs skip their comparison. Two unset values count as equal.
    VisitValues(*this, other,
                [&](const auto& a, const auto& b) { equal = equal && IsEqualValue(a, b); });
    return equal;
}

OleObjectSetting& OleObjectSetting::operator&=(const OleObjectSetting& other) {
    SettingAndSetting(&other);
    return *this;
}

OleObjectSetting& OleObjectSetting::operator|=(const OleObjectSetting& source) {
    SetOnlyDefValue(&source);
    return *this;
}

void OleObjectSetting::CopyValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const OleObjectSetting&>(source),
                [](auto& value, const auto& from) { value = from; });
}

bool OleObjectSetting::IsValueEqual(const FeatureSettingBase& other) const {
    return *this == static_cast<const OleObjectSetting&>(other);
}

// Widths 10 and 10 stay 10, while scales 100 and 50 become unset. Once unset, a value stays so
// through further merges, because it either differs from the next one or matches another unset.
void OleObjectSetting::AndValues(const FeatureSettingBase& other) {
    VisitValues(*this, static_cast<const OleObjectSetting&>(other),
                [](auto& value, const auto& with) { AndSettingValue(value, with); });
}

void OleObjectSetting::TakeDefinedValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const OleObjectSetting&>(source),
                [](auto& value, const auto& from) { TakeDefinedSettingValue(value, from); });
}

void OleObjectSetting::ScaleSizeValues(double /*factor*/) {}

void OleObjectSetting::WriteValues(DocumentWriter& writer) const {
    VisitValues(*this, *this, [&](const auto& value, const auto&) { WriteValue(writer, value); });
}

// Reads into a temporary, so a throw partway leaves this setting as it was.
void OleObjectSetting::ReadValues(DocumentReader& reader) {
    OleObjectSetting read;
    VisitValues(read, read, [&](auto& value, auto&) { ReadValue(reader, value); });
    reader.Require(read.HasValidValues());
    CopyValues(read);
}
