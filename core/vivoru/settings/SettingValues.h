#pragma once

// Rules the setting classes share for their values, keyed by the value's
// type: every type has exactly one unset marker, so merging, taking defined
// values, comparing and the archive form can be written once per type. A
// nested text font (TextSetting) merges and compares as a whole setting.
// Internal to ViVoru.

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/settings/FeatureSettingBase.h"

#include <QString>

#include <cmath>
#include <cstdint>

class TextSetting;

namespace SettingValues {

// Lengths and sizes stay below this; larger values are typing errors or
// overflow, not drawings.
constexpr double kMaxLength = 1e15;
// Arrow and marker sizes allow a little more, as their edits do.
constexpr double kMaxSize = 2.5e15;
constexpr std::int16_t kMaxColorNo = 256;
constexpr std::int16_t kMaxLineWidthNo = 15;
constexpr double kMaxSlantAngle = 85.0;
// Addition and other free texts of a setting.
constexpr qsizetype kMaxSettingTextLength = 256;

inline QString UnsetText() {
    return QStringLiteral("\\n");
}

inline bool IsUnset(double value) {
    return value == kUnsetSettingDouble;
}
inline bool IsUnset(float value) {
    return value == kUnsetSettingFloat;
}
inline bool IsUnset(std::int32_t value) {
    return value == kUnsetSettingChoice;
}
inline bool IsUnset(std::int16_t value) {
    return value == kUnsetSettingNumber;
}
inline bool IsUnset(std::uint8_t value) {
    return value == kUnsetSettingTriState;
}
inline bool IsUnset(const QString& value) {
    return value == UnsetText();
}

inline void SetUnset(double& value) {
    value = kUnsetSettingDouble;
}
inline void SetUnset(float& value) {
    value = kUnsetSettingFloat;
}
inline void SetUnset(std::int32_t& value) {
    value = kUnsetSettingChoice;
}
inline void SetUnset(std::int16_t& value) {
    value = kUnsetSettingNumber;
}
inline void SetUnset(std::uint8_t& value) {
    value = kUnsetSettingTriState;
}
inline void SetUnset(QString& value) {
    value = UnsetText();
}
void SetUnset(TextSetting& value);

// Each rule below also accepts the value's unset marker: a setting gathered
// from several features is written back through the setters with its unset
// values, which then mean "keep the feature's own".
inline bool IsInOpenRange(double value, double low, double high) {
    return IsUnset(value) || (value > low && value < high);
}
inline bool IsInHalfOpenRange(double value, double low, double high) {
    return IsUnset(value) || (value >= low && value < high);
}
inline bool IsInClosedRange(double value, double low, double high) {
    return IsUnset(value) || (value >= low && value <= high);
}
inline bool IsPositiveLength(double value) {
    return IsInOpenRange(value, 0.0, kMaxLength);
}
inline bool IsLength(double value) {
    return IsInHalfOpenRange(value, 0.0, kMaxLength);
}
inline bool IsSignedLength(double value) {
    return IsInOpenRange(value, -kMaxLength, kMaxLength);
}
inline bool IsPositiveSize(double value) {
    return IsInOpenRange(value, 0.0, kMaxSize);
}
// Degrees in [0, 360).
inline bool IsDirectionAngle(double value) {
    return IsInHalfOpenRange(value, 0.0, 360.0);
}
inline bool IsSlantAngle(double value) {
    return IsInClosedRange(value, -kMaxSlantAngle, kMaxSlantAngle);
}
// A list index 0..count-1.
inline bool IsChoice(std::int32_t value, std::int32_t count) {
    return IsUnset(value) || (value >= 0 && value < count);
}
inline bool IsTriState(std::uint8_t value) {
    return value <= 2;
}
// The numbers mean what they mean on a feature: 0 by layer, negative the
// feature's direct value.
inline bool IsColorNo(std::int16_t value) {
    return IsUnset(value) || value <= kMaxColorNo;
}
inline bool IsLineTypeNo(std::int16_t /*value*/) {
    return true;
}
inline bool IsLineWidthNo(std::int16_t value) {
    return IsUnset(value) || value <= kMaxLineWidthNo;
}
inline bool IsSettingText(const QString& value) {
    return value.size() <= kMaxSettingTextLength;
}

// The setters' common form: store value when it passes its rule, else keep
// the old one. 1 or 0.
template <typename T>
int SetIfValid(T& member, const T& value, bool valid) {
    if (!valid) {
        return 0;
    }
    member = value;
    return 1;
}
inline int SetTriState(std::uint8_t& member, int flag) {
    if (flag < 0 || flag > 2) {
        return 0;
    }
    member = static_cast<std::uint8_t>(flag);
    return 1;
}
inline int SetChoice(std::int32_t& member, int value, std::int32_t count) {
    return SetIfValid(member, static_cast<std::int32_t>(value), IsChoice(value, count));
}

// Keeps value where both agree, else unset.
template <typename T>
void AndSettingValue(T& value, const T& other) {
    if (!(value == other)) {
        SetUnset(value);
    }
}
void AndSettingValue(TextSetting& value, const TextSetting& other);

template <typename T>
void TakeDefinedSettingValue(T& value, const T& source) {
    if (!IsUnset(source)) {
        value = source;
    }
}
void TakeDefinedSettingValue(TextSetting& value, const TextSetting& source);

template <typename T>
bool IsEqualValue(const T& a, const T& b) {
    return a == b;
}
bool IsEqualValue(const TextSetting& a, const TextSetting& b);

inline void ScaleDefinedLength(double& value, double factor) {
    if (!IsUnset(value)) {
        value *= factor;
    }
}

inline void WriteValue(DocumentWriter& writer, double value) {
    writer.WriteDouble(value);
}
inline void WriteValue(DocumentWriter& writer, float value) {
    writer.WriteFloat(value);
}
inline void WriteValue(DocumentWriter& writer, std::int32_t value) {
    writer.WriteInt32(value);
}
inline void WriteValue(DocumentWriter& writer, std::int16_t value) {
    writer.WriteInt16(value);
}
inline void WriteValue(DocumentWriter& writer, std::uint8_t value) {
    writer.WriteUInt8(value);
}
inline void WriteValue(DocumentWriter& writer, const QString& value) {
    writer.WriteString(value);
}
void WriteValue(DocumentWriter& writer, const TextSetting& value);

inline void ReadValue(DocumentReader& reader, double& value) {
    value = reader.ReadDouble(kUnsetSettingDouble);
}
inline void ReadValue(DocumentReader& reader, float& value) {
    value = reader.ReadFloat(kUnsetSettingFloat);
}
inline void ReadValue(DocumentReader& reader, std::int32_t& value) {
    value = reader.ReadInt32();
}
inline void ReadValue(DocumentReader& reader, std::int16_t& value) {
    value = reader.ReadInt16();
}
inline void ReadValue(DocumentReader& reader, std::uint8_t& value) {
    value = reader.ReadUInt8();
}
inline void ReadValue(DocumentReader& reader, QString& value) {
    value = reader.ReadString();
}
void ReadValue(DocumentReader& reader, TextSetting& value);

}  // namespace SettingValues
