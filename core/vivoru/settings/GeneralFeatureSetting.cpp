/*
 * Holds three 16-bit numbers and supplies the per-value steps with which a setting is copied,
 * compared, combined and streamed. Each number carries its own unset state as a marker value, so
 * there are no flags to keep in step with it. The checks used by the setters are used again on
 * reading, which keeps both ways in under the same rules.
 */
#include "core/vivoru/settings/GeneralFeatureSetting.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include "core/vivoru/settings/SettingValues.h"

using namespace SettingValues;

GeneralFeatureSetting::~GeneralFeatureSetting() = default;

std::unique_ptr<FeatureSettingBase> GeneralFeatureSetting::CopyObject() const {
    return std::make_unique<GeneralFeatureSetting>(*this);
}

int GeneralFeatureSetting::SetColorNo(std::int16_t number) {
    // The range test is made here and handed to the helper with the member, and the helper's
    // result goes straight back to the caller.
    return SetIfValid(m_colorNo, number, IsColorNo(number));
}

int GeneralFeatureSetting::SetLineTypeNo(std::int16_t number) {
    // Every 16-bit number is accepted, the unset marker included, so this cannot fail and
    // ReadValues has no check for it.
    m_lineTypeNo = number;
    return 1;
}

int GeneralFeatureSetting::SetLineWidthNo(std::int16_t number) {
    return SetIfValid(m_lineWidthNo, number, IsLineWidthNo(number));
}

void GeneralFeatureSetting::SetUndefined() {
    m_colorNo = kUnsetSettingNumber;
    m_lineTypeNo = kUnsetSettingNumber;
    m_lineWidthNo = kUnsetSettingNumber;
}

bool GeneralFeatureSetting::operator==(const GeneralFeatureSetting& other) const {
    return m_colorNo == other.m_colorNo && m_lineTypeNo == other.m_lineTypeNo &&
           m_lineWidthNo == other.m_lineWidthNo;
}

GeneralFeatureSetting& GeneralFeatureSetting::operator|=(const GeneralFeatureSetting& source) {
    SetOnlyDefValue(&source);
    return *this;
}

void GeneralFeatureSetting::CopyValues(const FeatureSettingBase& source) {
    // The cast is unchecked, here and in the other value steps: the caller must pass a
    // GeneralFeatureSetting.
    const auto& general = static_cast<const GeneralFeatureSetting&>(source);
    m_colorNo = general.m_colorNo;
    m_lineTypeNo = general.m_lineTypeNo;
    m_lineWidthNo = general.m_lineWidthNo;
}

bool GeneralFeatureSetting::IsValueEqual(const FeatureSettingBase& other) const {
    // The marker compares like any other number, so two unset values are equal, while an unset one
    // differs from 0.
    return *this == static_cast<const GeneralFeatureSetting&>(other);
}

void GeneralFeatureSetting::AndValues(const FeatureSettingBase& other) {
    const auto& general = static_cast<const GeneralFeatureSetting&>(other);
    // Each number is combined on its own; the marker is passed along to tell the helper which
    // value means unset.
    AndValue(m_colorNo, general.m_colorNo, kUnsetSettingNumber);
    AndValue(m_lineTypeNo, general.m_lineTypeNo, kUnsetSettingNumber);
    AndValue(m_lineWidthNo, general.m_lineWidthNo, kUnsetSettingNumber);
}

void GeneralFeatureSetting::TakeDefinedValues(const FeatureSettingBase& source) {
    const auto& general = static_cast<const GeneralFeatureSetting&>(source);
    TakeDefinedValue(m_colorNo, general.m_colorNo, kUnsetSettingNumber);
    TakeDefinedValue(m_lineTypeNo, general.m_lineTypeNo, kUnsetSettingNumber);
    TakeDefinedValue(m_lineWidthNo, general.m_lineWidthNo, kUnsetSettingNumber);
}

void GeneralFeatureSetting::ScaleSizeValues(double /*factor*/) {}

void GeneralFeatureSetting::WriteValues(DocumentWriter& writer) const {
    // ReadValues takes the numbers in this order: colour, line type, line width.
    writer.WriteInt16(m_colorNo);
    writer.WriteInt16(m_lineTypeNo);
    writer.WriteInt16(m_lineWidthNo);
}

// The unset marker is a stored value here, so it is taken as it stands; the
// other numbers must be ones the setters take.
void GeneralFeatureSetting::ReadValues(DocumentReader& reader) {
    const std::int16_t colorNo = reader.ReadInt16();
    const std::int16_t lineTypeNo = reader.ReadInt16();
    const std::int16_t lineWidthNo = reader.ReadInt16();
    // All three numbers are read before any is stored, so a refused width cannot leave a new
    // colour behind.
    reader.Require(IsColorNo(colorNo) && IsLineWidthNo(lineWidthNo));
    m_colorNo = colorNo;
    m_lineTypeNo = lineTypeNo;
    m_lineWidthNo = lineWidthNo;
}
