#include "core/vivoru/settings/TextSetting.h"

#include "core/vivoru/settings/SettingValues.h"

using namespace SettingValues;

namespace {

bool IsFontName(const QString& name) {
    return !name.isEmpty() && name.size() <= TextSetting::kMaxFontNameLength;
}

}  // namespace

TextSetting::~TextSetting() = default;

std::unique_ptr<FeatureSettingBase> TextSetting::CopyObject() const {
    return std::make_unique<TextSetting>(*this);
}

int TextSetting::SetFontName(const QString& name) {
    return SetIfValid(m_fontName, name, IsFontName(name));
}

int TextSetting::SetColorNo(std::int16_t number) {
    return SetIfValid(m_colorNo, number, IsColorNo(number));
}

int TextSetting::SetTextHeight(double height) {
    return SetIfValid(m_height, height, IsPositiveLength(height));
}

int TextSetting::SetWidthFactor(double factor) {
    return SetIfValid(m_widthFactor, factor, IsPositiveLength(factor));
}

int TextSetting::SetCharSpacing(double spacing) {
    return SetIfValid(m_charSpacing, spacing, IsLength(spacing));
}

int TextSetting::SetLineSpacing(double spacing) {
    return SetIfValid(m_lineSpacing, spacing, IsLength(spacing));
}

int TextSetting::SetSlantAngle(double angle) {
    return SetIfValid(m_slantAngle, angle, IsSlantAngle(angle));
}

int TextSetting::SetAlignment(int alignment) {
    return SetChoice(m_alignment, alignment, kAlignmentCount);
}

int TextSetting::SetLayout(int layout) {
    return SetChoice(m_layout, layout, kLayoutCount);
}

int TextSetting::SetBold(int flag) {
    return SetTriState(m_bold, flag);
}

int TextSetting::SetItalic(int flag) {
    return SetTriState(m_italic, flag);
}

int TextSetting::SetUnderLine(int flag) {
    return SetTriState(m_underLine, flag);
}

int TextSetting::SetStrikeOut(int flag) {
    return SetTriState(m_strikeOut, flag);
}

template <typename Self, typename Other, typename F>
void TextSetting::VisitValues(Self& self, Other& other, F&& visit) {
    visit(self.m_fontName, other.m_fontName);
    visit(self.m_colorNo, other.m_colorNo);
    visit(self.m_height, other.m_height);
    visit(self.m_widthFactor, other.m_widthFactor);
    visit(self.m_charSpacing, other.m_charSpacing);
    visit(self.m_lineSpacing, other.m_lineSpacing);
    visit(self.m_slantAngle, other.m_slantAngle);
    visit(self.m_alignment, other.m_alignment);
    visit(self.m_layout, other.m_layout);
    visit(self.m_bold, other.m_bold);
    visit(self.m_italic, other.m_italic);
    visit(self.m_underLine, other.m_underLine);
    visit(self.m_strikeOut, other.m_strikeOut);
}

bool TextSetting::HasValidValues() const {
    return (IsFontName(m_fontName) || IsUnset(m_fontName)) && IsColorNo(m_colorNo) &&
           IsPositiveLength(m_height) && IsPositiveLength(m_widthFactor) &&
           IsLength(m_charSpacing) && IsLength(m_lineSpacing) && IsSlantAngle(m_slantAngle) &&
           IsChoice(m_alignment, kAlignmentCount) && IsChoice(m_layout, kLayoutCount) &&
           IsTriState(m_bold) && IsTriState(m_italic) && IsTriState(m_underLine) &&
           IsTriState(m_strikeOut);
}

void TextSetting::SetUndefined() {
    VisitValues(*this, *this, [](auto& value, auto&) { SetUnset(value); });
}

bool TextSetting::operator==(const TextSetting& other) const {
    bool equal = true;
    VisitValues(*this, other,
                [&](const auto& a, const auto& b) { equal = equal && IsEqualValue(a, b); });
    return equal;
}

TextSetting& TextSetting::operator|=(const TextSetting& source) {
    SetOnlyDefValue(&source);
    return *this;
}

void TextSetting::CopyValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const TextSetting&>(source),
                [](auto& value, const auto& from) { value = from; });
}

bool TextSetting::IsValueEqual(const FeatureSettingBase& other) const {
    return *this == static_cast<const TextSetting&>(other);
}

void TextSetting::AndValues(const FeatureSettingBase& other) {
    VisitValues(*this, static_cast<const TextSetting&>(other),
                [](auto& value, const auto& with) { AndSettingValue(value, with); });
}

void TextSetting::TakeDefinedValues(const FeatureSettingBase& source) {
    VisitValues(*this, static_cast<const TextSetting&>(source),
                [](auto& value, const auto& from) { TakeDefinedSettingValue(value, from); });
}

void TextSetting::ScaleSizeValues(double factor) {
    ScaleDefinedLength(m_height, factor);
    ScaleDefinedLength(m_charSpacing, factor);
    ScaleDefinedLength(m_lineSpacing, factor);
}

void TextSetting::WriteValues(DocumentWriter& writer) const {
    VisitValues(*this, *this, [&](const auto& value, const auto&) { WriteValue(writer, value); });
}

void TextSetting::ReadValues(DocumentReader& reader) {
    TextSetting read;
    VisitValues(read, read, [&](auto& value, auto&) { ReadValue(reader, value); });
    reader.Require(read.HasValidValues());
    CopyValues(read);
}

// The nested-font rules of SettingValues.
namespace SettingValues {

void SetUnset(TextSetting& value) {
    value.SetUndefined();
}

void AndSettingValue(TextSetting& value, const TextSetting& other) {
    value.SettingAndSetting(&other);
}

void TakeDefinedSettingValue(TextSetting& value, const TextSetting& source) {
    value.SetOnlyDefValue(&source);
}

bool IsEqualValue(const TextSetting& a, const TextSetting& b) {
    return a.IsEqual(b);
}

void WriteValue(DocumentWriter& writer, const TextSetting& value) {
    value.Write(writer);
}

void ReadValue(DocumentReader& reader, TextSetting& value) {
    value.Read(reader);
}

}  // namespace SettingValues
