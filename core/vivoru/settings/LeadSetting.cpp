#include "core/vivoru/settings/LeadSetting.h"

#include "core/vivoru/settings/SettingValues.h"

using namespace SettingValues;

LeadSetting::~LeadSetting() = default;

std::unique_ptr<FeatureSettingBase> LeadSetting::CopyObject() const {
    return std::make_unique<LeadSetting>(*this);
}

int LeadSetting::SetType(int value) {
    return SetChoice(m_type, value, kArrowTypeCount);
}

int LeadSetting::SetSize(double value) {
    return SetIfValid(m_size, value, IsPositiveSize(value));
}

int LeadSetting::SetColorNo(std::int16_t value) {
    return SetIfValid(m_colorNo, value, IsColorNo(value));
}

int LeadSetting::SetLineTypeNo(std::int16_t value) {
    return SetIfValid(m_lineTypeNo, value, IsLineTypeNo(value));
}

int LeadSetting::SetLineWidthNo(std::int16_t value) {
    return SetIfValid(m_lineWidthNo, value, IsLineWidthNo(value));
}

int LeadSetting::SetTextFont(const TextSetting& value) {
    m_textFont = value;
    return 1;
}

int LeadSetting::SetTextColorDifferentLead(int value) {
    return SetTriState(m_textColorDifferentLead, value);
}

int LeadSetting::SetTextVerticalOrient(int value) {
    return SetChoice(m_textVerticalOrient, value, kTextVerticalOrientCount);
}

int LeadSetting::SetVerticalDistance(double value) {
    return SetIfValid(m_verticalDistance, value, IsSignedLength(value));
}

int LeadSetting::SetDistanceFromLastPoint(double value) {
    return SetIfValid(m_distanceFromLastPoint, value, IsLength(value));
}

int LeadSetting::SetTextAngleType(int value) {
    return SetChoice(m_textAngleType, value, kTextAngleTypeCount);
}

int LeadSetting::SetTextPosAngle(double value) {
    return SetIfValid(m_textPosAngle, value, IsDirectionAngle(value));
}

int LeadSetting::SetWithUnderLine(int value) {
    return SetTriState(m_withUnderLine, value);
}

int LeadSetting::SetUnderLineExtension(double value) {
    return SetIfValid(m_underLineExtension, value, IsLength(value));
}

template <typename Self, typename Other, typename F>
void LeadSetting::VisitValues(Self& self, Other& other, F&& visit) {
    visit(self.m_type, other.m_type);
    visit(self.m_size, other.m_size);
    visit(self.m_colorNo, other.m_colorNo);
    visit(self.m_lineTypeNo, other.m_lineTypeNo);
    visit(self.m_lineWidthNo, other.m_lineWidthNo);
    visit(self.m_textFont, other.m_textFont);
    visit(self.m_textColorDifferentLead, other.m_textColorDifferentLead);
    visit(self.m_textVerticalOrient, other.m_textVerticalOrient);
    visit(self.m_verticalDistance, other.m_verticalDistance);
    visit(self.m_distanceFromLastPoint, other.m_distanceFromLastPoint);
    visit(self.m_textAngleType, other.m_textAngleType);
    visit(self.m_textPosAngle, other.m_textPosAngle);
    visit(self.m_withUnderLine, other.m_withUnderLine);
    visit(self.m_underLineExtension, other.m_underLineExtension);
}

bool LeadSetting::HasValidValues() const {
    return IsChoice(m_type, kArrowTypeCount) && IsPositiveSize(m_size) && IsColorNo(m_colorNo) &&
           IsLineTypeNo(m_lineTypeNo) && IsLineWidthNo(m_lineWidthNo) &&
           IsTriState(m_textColorDifferentLead) &&
           IsChoice(m_textVerticalOrient, kTextVerticalOrientCount) &&
           IsSignedLength(m_verticalDistance) && IsLength(m_distanceFromLastPoint) &&
           IsChoice(m_textAngleType, kTextAngleTypeCount) && IsDirectionAngle(m_textPosAngle) &&
           IsTriState(m_withUnderLine) && IsLength(m_underLineExtension);
}

void LeadSetting::SetUndefined() {
    VisitValues(*this, *this, [](auto& value, auto&) { SetUnset(value); });
}

bool LeadSetting::operator==(const LeadSetting& other) const {
    bool equal = true;
    VisitValues(*this, other,
                [&](const auto& a, const auto& b) { equal = equal && IsEqualValue(a, b); });
    return equal;
}

LeadSetting& LeadSetting::operator|=(const LeadSetting& source) {
    SetOnlyDefValue(&source);
    return *this;
}

void LeadSetting::CopyValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const LeadSetting&>(source),
                [](auto& value, const auto& from) { value = from; });
}

bool LeadSetting::IsValueEqual(const FeatureSettingBase& other) const {
    return *this == static_cast<const LeadSetting&>(other);
}

void LeadSetting::AndValues(const FeatureSettingBase& other) {
    VisitValues(*this, static_cast<const LeadSetting&>(other),
                [](auto& value, const auto& with) { AndSettingValue(value, with); });
}

void LeadSetting::TakeDefinedValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const LeadSetting&>(source),
                [](auto& value, const auto& from) { TakeDefinedSettingValue(value, from); });
}

void LeadSetting::ScaleSizeValues(double factor) {
    ScaleDefinedLength(m_size, factor);
    m_textFont.ScaleSize(factor);
    ScaleDefinedLength(m_verticalDistance, factor);
    ScaleDefinedLength(m_distanceFromLastPoint, factor);
    ScaleDefinedLength(m_underLineExtension, factor);
}

void LeadSetting::WriteValues(DocumentWriter& writer) const {
    VisitValues(*this, *this, [&](const auto& value, const auto&) { WriteValue(writer, value); });
}

void LeadSetting::ReadValues(DocumentReader& reader) {
    LeadSetting read;
    VisitValues(read, read, [&](auto& value, auto&) { ReadValue(reader, value); });
    reader.Require(read.HasValidValues());
    CopyValues(read);
}
