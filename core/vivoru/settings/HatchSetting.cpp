#include "core/vivoru/settings/HatchSetting.h"

#include "core/vivoru/settings/SettingValues.h"
#include "core/vivoru/tools/TqLanguage.h"

#include <stdexcept>

using namespace SettingValues;

namespace {

bool IsTransparency(float value) {
    return IsUnset(value) || (value >= 0.0f && value <= 1.0f);
}

// Pattern ids are record ids (above 0); -1 is both "none" and unset.
bool IsPatternID(std::int32_t id) {
    return IsUnset(id) || id > 0;
}

}  // namespace

HatchSetting::~HatchSetting() = default;

std::unique_ptr<FeatureSettingBase> HatchSetting::CopyObject() const {
    return std::make_unique<HatchSetting>(*this);
}

int HatchSetting::SetHatchType(int value) {
    return SetChoice(m_hatchType, value, kHatchTypeCount);
}

int HatchSetting::SetSolidColorNo(std::int16_t value) {
    return SetIfValid(m_solidColorNo, value, IsColorNo(value));
}

int HatchSetting::SetSolidColorInvertMode(int value) {
    return SetTriState(m_solidColorInvertMode, value);
}

int HatchSetting::SetPatternType(int value) {
    return SetChoice(m_patternType, value, kPatternSize);
}

int HatchSetting::SetPatternColorNo(std::int16_t value) {
    return SetIfValid(m_patternColorNo, value, IsColorNo(value));
}

int HatchSetting::SetTransparency(float value) {
    return SetIfValid(m_transparency, value, IsTransparency(value));
}

int HatchSetting::SetPatternID(int value) {
    return SetIfValid(m_patternID, value, IsPatternID(value));
}

int HatchSetting::SetRegionDisplayMode(int value) {
    return SetTriState(m_regionDisplayMode, value);
}

int HatchSetting::SetRegionColorNo(std::int16_t value) {
    return SetIfValid(m_regionColorNo, value, IsColorNo(value));
}

int HatchSetting::SetRegionLineTypeNo(std::int16_t value) {
    return SetIfValid(m_regionLineTypeNo, value, IsLineTypeNo(value));
}

int HatchSetting::SetRegionLineWidthNo(std::int16_t value) {
    return SetIfValid(m_regionLineWidthNo, value, IsLineWidthNo(value));
}

QString HatchSetting::GetPatternName(int index) {
    if (index < 0 || index >= kPatternSize) {
        throw std::out_of_range("HatchSetting: pattern index out of range");
    }
    // The patterns are numbered for the user from 1; the drawn look is the
    // renderer's.
    return TqLanguage::GetString(TqLanguage::kHatchPatternNameFormat)
        .arg(index + 1, 2, 10, QChar('0'));
}

template <typename Self, typename Other, typename F>
void HatchSetting::VisitValues(Self& self, Other& other, F&& visit) {
    visit(self.m_hatchType, other.m_hatchType);
    visit(self.m_solidColorNo, other.m_solidColorNo);
    visit(self.m_solidColorInvertMode, other.m_solidColorInvertMode);
    visit(self.m_patternType, other.m_patternType);
    visit(self.m_patternColorNo, other.m_patternColorNo);
    visit(self.m_transparency, other.m_transparency);
    visit(self.m_patternID, other.m_patternID);
    visit(self.m_regionDisplayMode, other.m_regionDisplayMode);
    visit(self.m_regionColorNo, other.m_regionColorNo);
    visit(self.m_regionLineTypeNo, other.m_regionLineTypeNo);
    visit(self.m_regionLineWidthNo, other.m_regionLineWidthNo);
}

bool HatchSetting::HasValidValues() const {
    return IsChoice(m_hatchType, kHatchTypeCount) && IsColorNo(m_solidColorNo) &&
           IsTriState(m_solidColorInvertMode) && IsChoice(m_patternType, kPatternSize) &&
           IsColorNo(m_patternColorNo) && IsTransparency(m_transparency) &&
           IsPatternID(m_patternID) && IsTriState(m_regionDisplayMode) &&
           IsColorNo(m_regionColorNo) && IsLineTypeNo(m_regionLineTypeNo) &&
           IsLineWidthNo(m_regionLineWidthNo);
}

void HatchSetting::SetUndefined() {
    VisitValues(*this, *this, [](auto& value, auto&) { SetUnset(value); });
}

bool HatchSetting::operator==(const HatchSetting& other) const {
    bool equal = true;
    VisitValues(*this, other,
                [&](const auto& a, const auto& b) { equal = equal && IsEqualValue(a, b); });
    return equal;
}

HatchSetting& HatchSetting::operator|=(const HatchSetting& source) {
    SetOnlyDefValue(&source);
    return *this;
}

void HatchSetting::CopyValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const HatchSetting&>(source),
                [](auto& value, const auto& from) { value = from; });
}

bool HatchSetting::IsValueEqual(const FeatureSettingBase& other) const {
    return *this == static_cast<const HatchSetting&>(other);
}

void HatchSetting::AndValues(const FeatureSettingBase& other) {
    VisitValues(*this, static_cast<const HatchSetting&>(other),
                [](auto& value, const auto& with) { AndSettingValue(value, with); });
}

void HatchSetting::TakeDefinedValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const HatchSetting&>(source),
                [](auto& value, const auto& from) { TakeDefinedSettingValue(value, from); });
}

void HatchSetting::ScaleSizeValues(double /*factor*/) {}

void HatchSetting::WriteValues(DocumentWriter& writer) const {
    VisitValues(*this, *this, [&](const auto& value, const auto&) { WriteValue(writer, value); });
}

void HatchSetting::ReadValues(DocumentReader& reader) {
    HatchSetting read;
    VisitValues(read, read, [&](auto& value, auto&) { ReadValue(reader, value); });
    reader.Require(read.HasValidValues());
    CopyValues(read);
}
