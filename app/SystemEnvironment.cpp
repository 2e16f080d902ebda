/*
 * Holds the program's options in memory, loads them from the Options section in the user's
 * registry scope and saves them there. Load passes the numbers through small typed readers: a
 * missing one leaves its member as it was, and many out-of-range ones are clamped or replaced by a
 * fallback. Save sends the members through an OptionsWriter, which remembers whether a write
 * failed. The setters with a limited range refuse a bad value by returning false and leave the
 * member alone. The user constants travel as a single text that FormatInputConstValue builds and
 * ParseInputConstValue takes apart.
 */
#include "app/SystemEnvironment.h"

#include "app/CQK2App.h"
#include "platform/RegistryManager.h"
#include "core/vivoru/tools/NumericCharConverter.h"
#include "platform/Registry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr QLatin1String kOptionsSection("Options");

// Load and Save share these value names. Changing one cuts users off from what is stored under the
// old name.
constexpr QLatin1String kCursorColor("CursorColor");
constexpr QLatin1String kPaperColor("PaperColor");
constexpr QLatin1String kPaperBackColor1("PaperBackColor1");
constexpr QLatin1String kPaperBackColor2("PaperBackColor2");
constexpr QLatin1String kPartBackColor("PartBackColor");
// The spelling is part of the stored name and has to stay.
constexpr QLatin1String kComponentEditerBackColor("ComponentEditerBackColor");
constexpr QLatin1String kSelectionColor("SelectionColor");
constexpr QLatin1String kTableViewThumbnailBackColor("TableViewThumbnailBackColor");
constexpr QLatin1String kGraphicsMode("GraphicsMode");
constexpr QLatin1String kLineSmoothMode("LineSmoothMode");
constexpr QLatin1String kLayoutRegionVisible("LayoutRegionVisible");
constexpr QLatin1String kGreekTextSize("GreekTextSize");
constexpr QLatin1String kVisualStyle("VisualStyle");
constexpr QLatin1String kSnapEnabled("SnapEnabled");
constexpr QLatin1String kSnapType("SnapType");
constexpr QLatin1String kSnapDivisionCount("SnapDivisionCount");
constexpr QLatin1String kSnapBoxVisible("SnapBoxVisible");
constexpr QLatin1String kSnapBoxSize("SnapBoxSize");
constexpr QLatin1String kSnapMarkerVisible("SnapMarkerVisible");
constexpr QLatin1String kSnapMarkerSize("SnapMarkerSize");
constexpr QLatin1String kSnapMarkerColor("SnapMarkerColor");
constexpr QLatin1String kSnapToolTipVisible("SnapToolTipVisible");
constexpr QLatin1String kSnapAngularEnabled("SnapAngularEnabled");
constexpr QLatin1String kSnapAngle("SnapAngle");
constexpr QLatin1String kSnapAngularMode("SnapAngularMode");
constexpr QLatin1String kGridSnapMode("GridSnapMode");
constexpr QLatin1String kSnapDisplayStateMode("SnapDisplayStateMode");
constexpr QLatin1String kSelectionSideMode("SelectionSideMode");
constexpr QLatin1String kSelectionPartMode("SelectionPartMode");
constexpr QLatin1String kSelectionShapeMode("SelectionShapeMode");
constexpr QLatin1String kSelectionDisplayStateMode("SelectionDisplayStateMode");
constexpr QLatin1String kNudgeEnabled("NudgeEnabled");
constexpr QLatin1String kNudgeMode("NudgeMode");
constexpr QLatin1String kNudgeSteps("NudgeSteps");
constexpr QLatin1String kPreviewSaveEnabled("PreviewSaveEnabled");
constexpr QLatin1String kAutoRecoverEnabled("AutoRecoverEnabled");
constexpr QLatin1String kAutoRecoverTime("AutoRecoverTime");
constexpr QLatin1String kBackupSaveEnabled("BackupSaveEnabled");
constexpr QLatin1String kCommandParameterSaveEnabled("CommandParameterSaveEnabled");
constexpr QLatin1String kImeStateSaveEnabled("ImeStateSaveEnabled");
constexpr QLatin1String kImeState("ImeState");
constexpr QLatin1String kInputConstValue("InputConstValue");
constexpr QLatin1String kPointParameterInputMode("PointParameterInputMode");
constexpr QLatin1String kApplicationUpdatePeriod("ApplicationUpdatePeriod");
constexpr QLatin1String kFileDialogViewMode("FileDialogViewMode");

// Fixed-step nudging moves by whole view units.
constexpr double kMinFixedNudgeSteps = 1.0;
constexpr double kMaxFixedNudgeSteps = 32767.0;
constexpr int kMaxAutoRecoverTime = 120;
constexpr int kMillisecondsPerMinute = 60000;

// The numeric form of stored user constants.
constexpr int kConstFormat = kLengthUnitDecimal;
constexpr int kConstPrecision = 8;

// A missing value and one of another type both answer nullopt, so callers treat them alike and
// keep what they have.
std::optional<quint32> ReadDWord(const platform::RegistryKey& key, QLatin1String name) {
    const auto value = key.Value(name);
    if (!value || value->type != platform::RegistryValueType::DWord) {
        return std::nullopt;
    }
    return value->dword;
}

// The cast brings back negative numbers: OptionsWriter::Int stores -1 as 0xFFFFFFFF, which becomes
// -1 again here.
std::optional<int> ReadInt(const platform::RegistryKey& key, QLatin1String name) {
    const auto value = ReadDWord(key, name);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// The low 16 bits as a signed number, as the 16-bit options were kept.
std::optional<qint16> ReadShort(const platform::RegistryKey& key, QLatin1String name) {
    // The upper half is dropped without a check: 0x00010007 reads as 7, and 0x0000FFFF as -1.
    const auto value = ReadDWord(key, name);
    return value ? std::optional<qint16>(static_cast<qint16>(static_cast<quint16>(*value)))
                 : std::nullopt;
}

std::optional<double> ReadDouble(const platform::RegistryKey& key, QLatin1String name) {
    // The type is not tested here; whether the raw bytes form a number is left to BinaryToDouble.
    const auto value = key.Value(name);
    double number = 0.0;
    if (!value || !RegistryManager::BinaryToDouble(value->ToRawBytes(), number)) {
        return std::nullopt;
    }
    return number;
}

// The 32 bits are taken as they are, the alpha byte included.
void ReadColor(const platform::RegistryKey& key, QLatin1String name, QRgb& color) {
    if (const auto value = ReadDWord(key, name)) {
        color = *value;
    }
}

void ReadBool(const platform::RegistryKey& key, QLatin1String name, bool& flag) {
    if (const auto value = ReadDWord(key, name)) {
        flag = *value != 0;
    }
}

// For two-state options held in a byte instead of a bool; a stored 5 becomes 1.
void ReadFlagByte(const platform::RegistryKey& key, QLatin1String name, quint8& flag) {
    if (const auto value = ReadDWord(key, name)) {
        flag = *value != 0 ? 1 : 0;
    }
}

// Takes a stored number inside [low, high]; anything else becomes fallback.
void ReadRange(const platform::RegistryKey& key, QLatin1String name, int low, int high,
               int fallback, int& target) {
    // The fallback is meant for a stored number outside the range, not for a missing one. With the
    // range 0 to 4 and fallback 0, a stored 7 gives 0, while no stored value leaves target alone.
    if (const auto value = ReadInt(key, name)) {
        target = *value >= low && *value <= high ? *value : fallback;
    }
}

// Answers true so that a setter can store and report in one expression. T is deduced from both
// arguments, so their types must match exactly.
template <typename T>
bool Take(T& target, T value) {
    target = value;
    return true;
}

// The comparison is done on the int, before the cast narrows it. With a 16-bit target, 65538 would
// otherwise turn into 2 and pass as a valid count.
template <typename T>
bool TakeInRange(T& target, int value, int low, int high) {
    if (value < low || value > high) {
        return false;
    }
    target = static_cast<T>(value);
    return true;
}

// The valid modes have gaps (4 is not one of them), so a check of lower and upper bound would not
// do. Load and the setter share this test.
bool IsSelectionShapeMode(int mode) {
    return mode == 1 || mode == 2 || mode == 8 || mode == 16;
}

// Collects the writes of one save, so that one failure fails the save.
class OptionsWriter {
public:
    explicit OptionsWriter(platform::RegistryKey& key) : m_key(key) {}

    // Whole numbers and flags all end up here as 32-bit values, the form that ReadDWord expects.
    void Number(QLatin1String name, quint32 value) { Take(m_key.SetDWord(name, value)); }
    void Int(QLatin1String name, int value) { Number(name, static_cast<quint32>(value)); }
    void Bool(QLatin1String name, bool value) { Number(name, value ? 1u : 0u); }
    // Stored as binary, the counterpart of ReadDouble.
    void Double(QLatin1String name, double value) {
        Take(m_key.SetBinary(name, RegistryManager::DoubleToBinary(value)));
    }
    void String(QLatin1String name, const QString& value) { Take(m_key.SetString(name, value)); }

    bool Succeeded() const { return m_ok; }

private:
    // m_ok only ever goes from true to false, so a later success cannot hide an earlier failure.
    // Inside the class this name hides the free Take template.
    void Take(bool written) {
        if (!written) {
            m_ok = false;
        }
    }

    // Held by reference: the key must outlive the writer, and closing it remains the caller's job.
    platform::RegistryKey& m_key;
    bool m_ok = true;
};

}  // namespace

// Parses the default text, so the constants are filled even when Load is not called or finds no
// key.
SystemEnvironment::SystemEnvironment() {
    ParseInputConstValue(QLatin1String(kDefaultInputConstText), m_inputConstValue);
}

SystemEnvironment::~SystemEnvironment() = default;

// False means that there is no path or no key, and then no member has changed. Once the key is
// open the result is true, whatever the single values look like. The settings version matters only
// for the snap kinds.
bool SystemEnvironment::Load(int settingsVersion) {
    const QString path = CQK2App::GetSectionKeyPath(kOptionsSection);
    if (path.isEmpty()) {
        return false;
    }
    const platform::RegistryKey key =
        platform::Registry::Instance(platform::RegistryScope::User).OpenKey(path);
    if (!key.IsValid()) {
        return false;
    }

    // Table order matters: some checks look at values loaded before them.
    ReadColor(key, kCursorColor, m_cursorColor);
    ReadColor(key, kPaperColor, m_paperColor);
    ReadColor(key, kPaperBackColor1, m_paperBackColor1);
    ReadColor(key, kPaperBackColor2, m_paperBackColor2);
    ReadColor(key, kPartBackColor, m_partBackColor);
    ReadColor(key, kComponentEditerBackColor, m_componentEditerBackColor);
    ReadColor(key, kSelectionColor, m_selectionColor);
    ReadColor(key, kTableViewThumbnailBackColor, m_tableViewThumbnailBackColor);

    // Only the default graphics mode comes back from the store; a stored
    // other mode also drops the line smoothing that went with it.
    bool graphicsModeReset = false;
    if (const auto mode = ReadInt(key, kGraphicsMode)) {
        m_graphicsMode = 0;
        if (*mode != 0) {
            graphicsModeReset = true;
            // Needed for a store without a line smoothing value, where the next step would leave
            // the current smoothing in place.
            m_lineSmoothMode = 0;
        }
    }
    // Accepts 0 and 1, and nothing but 0 after a graphics reset. A stored graphics mode 1 with
    // smoothing 1 thus loads as 0 and 0, for which GetEffectiveGraphicsMode answers 2.
    if (const auto mode = ReadInt(key, kLineSmoothMode)) {
        m_lineSmoothMode = graphicsModeReset || (*mode != 0 && *mode != 1) ? 0 : *mode;
    }
    ReadBool(key, kLayoutRegionVisible, m_layoutRegionVisible);
    // Read without a sign, so a stored negative number such as 0xFFFFFFFF counts as larger than 30
    // and becomes 6.
    if (const auto size = ReadDWord(key, kGreekTextSize)) {
        m_greekTextSize = *size > 30 ? 6 : static_cast<int>(*size);
    }
    ReadRange(key, kVisualStyle, 0, 4, 0, m_visualStyle);

    ReadBool(key, kSnapEnabled, m_snapEnabled);
    if (const auto kinds = ReadDWord(key, kSnapType)) {
        m_snapType = *kinds;
        // Settings from before that version get the added kinds switched on. From that version on
        // the stored bits are taken as they are, so a kind that was turned off stays off.
        if (settingsVersion < kSnapKindsAddedVersion) {
            m_snapType |= kSnapKindsAdded;
        }
    }
    // Only the setter enforces the upper bound.
    if (const auto count = ReadShort(key, kSnapDivisionCount)) {
        // A stored -3, 0 or 1 becomes 2. The explicit qint16 is required, as the literal 2 is an
        // int and the type could not be deduced from the two.
        m_snapDivisionCount = std::max<qint16>(*count, 2);
    }
    ReadBool(key, kSnapBoxVisible, m_snapBoxVisible);
    // This size and the marker size below are checked only for a negative number: a stored 40 is
    // kept, although the setters stop at 20.
    if (const auto size = ReadShort(key, kSnapBoxSize)) {
        m_snapBoxSize = *size < 0 ? qint16{7} : *size;
    }
    ReadBool(key, kSnapMarkerVisible, m_snapMarkerVisible);
    if (const auto size = ReadShort(key, kSnapMarkerSize)) {
        m_snapMarkerSize = *size < 0 ? qint16{5} : *size;
    }
    ReadColor(key, kSnapMarkerColor, m_snapMarkerColor);
    ReadBool(key, kSnapToolTipVisible, m_snapToolTipVisible);
    ReadBool(key, kSnapAngularEnabled, m_snapAngularEnabled);
    // A missing, unreadable, infinite or NaN angle leaves the current one.
    if (const auto angle = ReadDouble(key, kSnapAngle); angle && std::isfinite(*angle)) {
        m_snapAngle = *angle;
    }
    ReadFlagByte(key, kSnapAngularMode, m_snapAngularMode);
    ReadFlagByte(key, kGridSnapMode, m_gridSnapMode);
    ReadBool(key, kSnapDisplayStateMode, m_snapDisplayStateMode);

    ReadRange(key, kSelectionSideMode, 1, 2, 1, m_selectionSideMode);
    ReadRange(key, kSelectionPartMode, 1, 2, 1, m_selectionPartMode);
    if (const auto mode = ReadInt(key, kSelectionShapeMode)) {
        m_selectionShapeMode = IsSelectionShapeMode(*mode) ? *mode : 1;
    }
    ReadBool(key, kSelectionDisplayStateMode, m_selectionDisplayStateMode);

    ReadBool(key, kNudgeEnabled, m_nudgeEnabled);
    // Must be loaded before the steps, whose lower and upper limits depend on the mode.
    ReadRange(key, kNudgeMode, 0, 2, 0, m_nudgeMode);
    // The test is written as a negated comparison so that NaN, for which each comparison is false,
    // also ends up as 1.0, just like zero and negative steps.
    if (auto steps = ReadDouble(key, kNudgeSteps)) {
        // An infinite step would throw the selection out of any drawing.
        if (!(*steps > 0.0) || !std::isfinite(*steps)) {
            *steps = 1.0;
        }
        // Only mode 0 has these limits: a stored 0.25 becomes 1.0 there, and stays 0.25 in modes 1
        // and 2.
        if (m_nudgeMode == 0) {
            *steps = std::clamp(*steps, kMinFixedNudgeSteps, kMaxFixedNudgeSteps);
        }
        m_nudgeSteps = *steps;
    }

    ReadBool(key, kPreviewSaveEnabled, m_previewSaveEnabled);
    ReadBool(key, kAutoRecoverEnabled, m_autoRecoverEnabled);
    // 0 stands for "no timer"; other values are kept within the options
    // page's range, so the timer's milliseconds cannot overflow.
    if (const auto minutes = ReadInt(key, kAutoRecoverTime)) {
        m_autoRecoverTime = *minutes == 0 ? 0 : std::clamp(*minutes, 1, kMaxAutoRecoverTime);
    }
    ReadBool(key, kBackupSaveEnabled, m_backupSaveEnabled);
    ReadBool(key, kCommandParameterSaveEnabled, m_commandParameterSaveEnabled);
    ReadBool(key, kImeStateSaveEnabled, m_imeStateSaveEnabled);
    // Depends on the flag read just before. With saving off, a stored state is ignored and
    // m_imeState keeps its value.
    if (m_imeStateSaveEnabled) {
        ReadBool(key, kImeState, m_imeState);
    }

    // An empty stored text counts as missing, so the default constants are used for it as well.
    const auto constants = key.Value(kInputConstValue);
    const bool haveConstants = constants &&
                               constants->type == platform::RegistryValueType::String &&
                               !constants->string.isEmpty();
    // The result is not looked at: parts that cannot be read are dropped and the others are used.
    ParseInputConstValue(
        haveConstants ? constants->string : QString(QLatin1String(kDefaultInputConstText)),
        m_inputConstValue);
    ReadRange(key, kPointParameterInputMode, 0, 1, 0, m_pointParameterInputMode);
    ReadRange(key, kApplicationUpdatePeriod, 0, 3, 3, m_applicationUpdatePeriod);
    // Taken without a range check, as in SetFileDialogViewMode.
    if (const auto mode = ReadInt(key, kFileDialogViewMode)) {
        m_fileDialogViewMode = *mode;
    }
    return true;
}

// Writes the members as they are in memory, without checking ranges again. False means no path, no
// key, a failed write or a failed close.
bool SystemEnvironment::Save() const {
    const QString path = CQK2App::GetSectionKeyPath(kOptionsSection);
    if (path.isEmpty()) {
        return false;
    }
    platform::RegistryKey key =
        platform::Registry::Instance(platform::RegistryScope::User).CreateKey(path);
    if (!key.IsValid()) {
        return false;
    }

    // A failed write does not stop the ones after it. The writer is asked last, after Close, so
    // the key is closed in either case.
    OptionsWriter out(key);
    out.Number(kCursorColor, m_cursorColor);
    out.Number(kPaperColor, m_paperColor);
    out.Number(kPaperBackColor1, m_paperBackColor1);
    out.Number(kPaperBackColor2, m_paperBackColor2);
    out.Number(kPartBackColor, m_partBackColor);
    out.Number(kComponentEditerBackColor, m_componentEditerBackColor);
    out.Number(kSelectionColor, m_selectionColor);
    out.Number(kTableViewThumbnailBackColor, m_tableViewThumbnailBackColor);
    // Written as it is, but Load brings back mode 0 only; a saved 1 also makes it drop the
    // smoothing.
    out.Int(kGraphicsMode, m_graphicsMode);
    out.Int(kLineSmoothMode, m_lineSmoothMode);
    out.Bool(kLayoutRegionVisible, m_layoutRegionVisible);
    out.Int(kGreekTextSize, m_greekTextSize);
    out.Int(kVisualStyle, m_visualStyle);
    out.Bool(kSnapEnabled, m_snapEnabled);
    out.Number(kSnapType, m_snapType);
    out.Int(kSnapDivisionCount, m_snapDivisionCount);
    out.Bool(kSnapBoxVisible, m_snapBoxVisible);
    out.Int(kSnapBoxSize, m_snapBoxSize);
    out.Bool(kSnapMarkerVisible, m_snapMarkerVisible);
    out.Int(kSnapMarkerSize, m_snapMarkerSize);
    out.Number(kSnapMarkerColor, m_snapMarkerColor);
    out.Bool(kSnapToolTipVisible, m_snapToolTipVisible);
    out.Bool(kSnapAngularEnabled, m_snapAngularEnabled);
    out.Double(kSnapAngle, m_snapAngle);
    out.Number(kSnapAngularMode, m_snapAngularMode);
    out.Number(kGridSnapMode, m_gridSnapMode);
    out.Bool(kSnapDisplayStateMode, m_snapDisplayStateMode);
    out.Int(kSelectionSideMode, m_selectionSideMode);
    out.Int(kSelectionPartMode, m_selectionPartMode);
    out.Int(kSelectionShapeMode, m_selectionShapeMode);
    out.Bool(kSelectionDisplayStateMode, m_selectionDisplayStateMode);
    out.Bool(kNudgeEnabled, m_nudgeEnabled);
    out.Int(kNudgeMode, m_nudgeMode);
    out.Double(kNudgeSteps, m_nudgeSteps);
    out.Bool(kPreviewSaveEnabled, m_previewSaveEnabled);
    out.Bool(kAutoRecoverEnabled, m_autoRecoverEnabled);
    out.Int(kAutoRecoverTime, m_autoRecoverTime);
    out.Bool(kBackupSaveEnabled, m_backupSaveEnabled);
    out.Bool(kCommandParameterSaveEnabled, m_commandParameterSaveEnabled);
    out.Bool(kImeStateSaveEnabled, m_imeStateSaveEnabled);
    // With saving off, the state stored earlier stays as it was.
    if (m_imeStateSaveEnabled) {
        out.Bool(kImeState, m_imeState);
    }
    // Constants that cannot be formatted are missing from this text, and that does not make the
    // save fail.
    out.String(kInputConstValue, FormatInputConstValue(m_inputConstValue));
    out.Int(kPointParameterInputMode, m_pointParameterInputMode);
    out.Int(kApplicationUpdatePeriod, m_applicationUpdatePeriod);
    out.Int(kFileDialogViewMode, m_fileDialogViewMode);
    // Closing writes the store; a failure there loses the whole save.
    return key.Close() && out.Succeeded();
}

// Expects parts such as "a=1.5,b=2". The target is emptied first and keeps the parts that were
// read even when the result is false: "a=1,bb=2,c=3" gives a and c, while "a=1,,c=3" stops after
// a. Empty text is valid and gives no constants.
bool SystemEnvironment::ParseInputConstValue(const QString& text, InputConstValue& constants) {
    constants.RemoveAll();
    if (text.isEmpty()) {
        return true;
    }
    bool everyPart = true;
    for (const QString& part : text.split(QLatin1Char(','))) {
        // An empty part (two commas, a leading comma) ends the list.
        if (part.isEmpty()) {
            return false;
        }
        // front() needs a non-empty part, which the check above ensures.
        const QChar letter = part.front();
        double value = 0.0;
        // The first equals sign has to be at index 1, so the name is exactly one character: "=5"
        // gives 0 and "ab=5" gives 2, and both are refused. The number starts at index 2.
        if (part.indexOf(QLatin1Char('=')) == 1 && letter >= QLatin1Char('a') &&
            letter <= QLatin1Char('z') &&
            NumericCharConverter::StringToDouble(part.mid(2), value)) {
            constants.Add(letter, value);
        } else {
            everyPart = false;
        }
    }
    return everyPart;
}

// The inverse of ParseInputConstValue: joins "letter=number" parts with commas, in list order. An
// empty list gives an empty text.
QString SystemEnvironment::FormatInputConstValue(const InputConstValue& constants) {
    QStringList parts;
    for (int index = 0; index < constants.GetSize(); ++index) {
        const InputConstValue::TQ_INPUT_CONSTVALUE& record = constants.GetAt(index);
        // The search is bounded by the array, so a name that fills it without a closing null is
        // still read only up to its end.
        const auto nameEnd = std::find(std::begin(record.name), std::end(record.name), u'\0');
        const QString name = QString::fromUtf16(record.name, nameEnd - std::begin(record.name));
        QString number;
        // A value that cannot be written (not finite) could not be read back either.
        if (NumericCharConverter::DoubleToString(record.value, number, kConstFormat,
                                                 kConstPrecision, true)) {
            parts.append(name + QLatin1Char('=') + number);
        }
    }
    return parts.join(QLatin1Char(','));
}

// Mode 0 without smoothing is reported as 2, mode 0 with smoothing as 0, and mode 1 as 1. The 2 is
// derived here and is not a value that SetGraphicsMode accepts.
int SystemEnvironment::GetEffectiveGraphicsMode() const {
    return m_graphicsMode == 0 && m_lineSmoothMode == 0 ? 2 : m_graphicsMode;
}

// 5 minutes give 300000. The longest time, 120 minutes, gives 7200000, which fits an int easily; 0
// stays 0 and means no timer.
int SystemEnvironment::GetAutoRecoverPeriodMs() const {
    return m_autoRecoverTime * kMillisecondsPerMinute;
}

// The colour setters accept any QRgb and therefore always answer true.
bool SystemEnvironment::SetCursorColor(QRgb color) {
    return Take(m_cursorColor, color);
}
bool SystemEnvironment::SetPaperColor(QRgb color) {
    return Take(m_paperColor, color);
}
bool SystemEnvironment::SetPaperBackColor1(QRgb color) {
    return Take(m_paperBackColor1, color);
}
bool SystemEnvironment::SetPaperBackColor2(QRgb color) {
    return Take(m_paperBackColor2, color);
}
bool SystemEnvironment::SetPartBackColor(QRgb color) {
    return Take(m_partBackColor, color);
}
bool SystemEnvironment::SetComponentEditerBackColor(QRgb color) {
    return Take(m_componentEditerBackColor, color);
}
bool SystemEnvironment::SetSelectionColor(QRgb color) {
    return Take(m_selectionColor, color);
}
bool SystemEnvironment::SetTableViewThumbnailBackColor(QRgb color) {
    return Take(m_tableViewThumbnailBackColor, color);
}

// Answers the previous mode, not success. A mode other than 0 or 1 is ignored, which the caller
// can notice only by reading the mode again.
int SystemEnvironment::SetGraphicsMode(int mode) {
    const int previous = m_graphicsMode;
    if (mode == 0 || mode == 1) {
        m_graphicsMode = mode;
    }
    return previous;
}

// Also answers the previous value, but stores any number. Load later turns anything except 0 and 1
// into 0.
int SystemEnvironment::SetLineSmoothMode(int mode) {
    return std::exchange(m_lineSmoothMode, mode);
}

bool SystemEnvironment::SetLayoutRegionVisible(bool visible) {
    return Take(m_layoutRegionVisible, visible);
}
// Both ends are valid. The same limit holds in Load, where a larger size becomes 6 instead of
// being refused.
bool SystemEnvironment::SetGreekTextSize(int pixels) {
    return TakeInRange(m_greekTextSize, pixels, 0, 30);
}
bool SystemEnvironment::SetVisualStyle(int style) {
    return TakeInRange(m_visualStyle, style, 0, 4);
}

bool SystemEnvironment::SetSnapEnabled(bool enabled) {
    return Take(m_snapEnabled, enabled);
}
// A set of bits, stored without checking them.
bool SystemEnvironment::SetSnapType(quint32 kinds) {
    return Take(m_snapType, kinds);
}
// 100 is accepted and 101 refused.
bool SystemEnvironment::SetSnapDivisionCount(int count) {
    return TakeInRange(m_snapDivisionCount, count, 2, 100);
}
bool SystemEnvironment::SetSnapBoxVisible(bool visible) {
    return Take(m_snapBoxVisible, visible);
}
bool SystemEnvironment::SetSnapBoxSize(int pixels) {
    return TakeInRange(m_snapBoxSize, pixels, 0, 20);
}
bool SystemEnvironment::SetSnapMarkerVisible(bool visible) {
    return Take(m_snapMarkerVisible, visible);
}
bool SystemEnvironment::SetSnapMarkerSize(int pixels) {
    return TakeInRange(m_snapMarkerSize, pixels, 0, 20);
}
bool SystemEnvironment::SetSnapMarkerColor(QRgb color) {
    return Take(m_snapMarkerColor, color);
}
bool SystemEnvironment::SetSnapToolTipVisible(bool visible) {
    return Take(m_snapToolTipVisible, visible);
}
bool SystemEnvironment::SetSnapAngularEnabled(bool enabled) {
    return Take(m_snapAngularEnabled, enabled);
}
// The finite test comes first, so an infinite or NaN angle never reaches the member. The angle is
// not reduced to one turn: 450 stays 450.
bool SystemEnvironment::SetSnapAngle(double degrees) {
    return std::isfinite(degrees) && Take(m_snapAngle, degrees);
}
bool SystemEnvironment::SetSnapAngularMode(quint8 mode) {
    return Take(m_snapAngularMode, mode);
}
bool SystemEnvironment::SetGridSnapMode(quint8 mode) {
    return Take(m_gridSnapMode, mode);
}
bool SystemEnvironment::SetSnapDisplayStateMode(bool shown) {
    return Take(m_snapDisplayStateMode, shown);
}

bool SystemEnvironment::SetSelectionSideMode(int mode) {
    return TakeInRange(m_selectionSideMode, mode, 1, 2);
}
bool SystemEnvironment::SetSelectionPartMode(int mode) {
    return TakeInRange(m_selectionPartMode, mode, 1, 2);
}
// The test runs first, so Take is not reached with an unknown mode and the old one stays.
bool SystemEnvironment::SetSelectionShapeMode(int mode) {
    return IsSelectionShapeMode(mode) && Take(m_selectionShapeMode, mode);
}
bool SystemEnvironment::SetSelectionDisplayStateMode(bool shown) {
    return Take(m_selectionDisplayStateMode, shown);
}

bool SystemEnvironment::SetNudgeEnabled(bool enabled) {
    return Take(m_nudgeEnabled, enabled);
}
bool SystemEnvironment::SetNudgeMode(int mode) {
    return TakeInRange(m_nudgeMode, mode, 0, 2);
}
// Checked against the mode in force at the time of the call, so when both change, set the mode
// first. 0.25 and 40000 are refused in mode 0 and accepted in modes 1 and 2. NaN fails the
// comparisons in either branch.
bool SystemEnvironment::SetNudgeSteps(double steps) {
    const bool fits = m_nudgeMode == 0
                          ? steps >= kMinFixedNudgeSteps && steps <= kMaxFixedNudgeSteps
                          : steps > 0.0 && std::isfinite(steps);
    return fits && Take(m_nudgeSteps, steps);
}

bool SystemEnvironment::SetPreviewSaveEnabled(bool enabled) {
    return Take(m_previewSaveEnabled, enabled);
}
bool SystemEnvironment::SetAutoRecoverEnabled(bool enabled) {
    return Take(m_autoRecoverEnabled, enabled);
}
// Refuses 0, although Load accepts a stored 0; use SetAutoRecoverEnabled to switch the feature
// off.
bool SystemEnvironment::SetAutoRecoverTime(int minutes) {
    return TakeInRange(m_autoRecoverTime, minutes, 1, kMaxAutoRecoverTime);
}
bool SystemEnvironment::SetBackupSaveEnabled(bool enabled) {
    return Take(m_backupSaveEnabled, enabled);
}
bool SystemEnvironment::SetCommandParameterSaveEnabled(bool enabled) {
    return Take(m_commandParameterSaveEnabled, enabled);
}
bool SystemEnvironment::SetImeStateSaveEnabled(bool enabled) {
    return Take(m_imeStateSaveEnabled, enabled);
}
// Changes the state in memory even when saving is off; that flag only decides whether Save and
// Load touch the stored state.
bool SystemEnvironment::SetImeState(bool open) {
    return Take(m_imeState, open);
}

// Take receives the list by value, so the caller's object is left as it is.
bool SystemEnvironment::SetInputConstValue(const InputConstValue& constants) {
    return Take(m_inputConstValue, constants);
}
bool SystemEnvironment::SetPointParameterInputMode(int mode) {
    return TakeInRange(m_pointParameterInputMode, mode, 0, 1);
}
// Same range as in Load, but a value outside it is refused here, while Load replaces it with 3.
bool SystemEnvironment::SetApplicationUpdatePeriod(int period) {
    return TakeInRange(m_applicationUpdatePeriod, period, 0, 3);
}
bool SystemEnvironment::SetFileDialogViewMode(int mode) {
    return Take(m_fileDialogViewMode, mode);
}
