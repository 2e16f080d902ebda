/*
 * Pins down how the user's settings start, load, save and accept changes. Tests write raw registry
 * values into the Options section of a test profile, call Load and read the getters, or go the
 * other way through the setters and Save. Two rule sets are kept apart: Load repairs what it finds
 * and carries on, while a setter refuses a bad value and leaves the held one. A shared list turns
 * the settings into named numbers, so defaults, copies and round trips are compared value by
 * value. The constant list is text and gets its own checks.
 */
#include "app/CQK2App.h"
#include "app/SystemEnvironment.h"
#include "tests/support/ProfileFixture.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

using platform::RegistryValue;
using platform::RegistryValueType;

// The major number sits above the low 16 bits and the minor number in them: 4 and 0x20, which is
// 32. In the same way 0x30009 is 3.9 and 0x3000A is 3.10.
constexpr int kCurrentVersion = 0x40020;  // 4.32

using Getter = std::function<double(const SystemEnvironment&)>;

// Every value but the constant list, by name, as numbers.
std::vector<std::pair<const char*, double>> Values(const SystemEnvironment& e) {
    // Flags, colours and whole numbers all fit a double exactly, so one list can hold them and
    // plain equality works. The order matters: the test of the defaults compares by position
    // against a list of its own, so a new setting has to be added to both at the same place.
    return {
        {"CursorColor", e.GetCursorColor()},
        {"PaperColor", e.GetPaperColor()},
        {"PaperBackColor1", e.GetPaperBackColor1()},
        {"PaperBackColor2", e.GetPaperBackColor2()},
        {"PartBackColor", e.GetPartBackColor()},
        {"ComponentEditerBackColor", e.GetComponentEditerBackColor()},
        {"SelectionColor", e.GetSelectionColor()},
        {"TableViewThumbnailBackColor", e.GetTableViewThumbnailBackColor()},
        {"GraphicsMode", e.GetGraphicsMode()},
        {"LineSmoothMode", e.GetLineSmoothMode()},
        {"LayoutRegionVisible", e.GetLayoutRegionVisible()},
        {"GreekTextSize", e.GetGreekTextSize()},
        {"VisualStyle", e.GetVisualStyle()},
        {"SnapEnabled", e.GetSnapEnabled()},
        {"SnapType", e.GetSnapType()},
        {"SnapDivisionCount", e.GetSnapDivisionCount()},
        {"SnapBoxVisible", e.GetSnapBoxVisible()},
        {"SnapBoxSize", e.GetSnapBoxSize()},
        {"SnapMarkerVisible", e.GetSnapMarkerVisible()},
        {"SnapMarkerSize", e.GetSnapMarkerSize()},
        {"SnapMarkerColor", e.GetSnapMarkerColor()},
        {"SnapToolTipVisible", e.GetSnapToolTipVisible()},
        {"SnapAngularEnabled", e.GetSnapAngularEnabled()},
        {"SnapAngle", e.GetSnapAngle()},
        {"SnapAngularMode", e.GetSnapAngularMode()},
        {"GridSnapMode", e.GetGridSnapMode()},
        {"SnapDisplayStateMode", e.GetSnapDisplayStateMode()},
        {"SelectionSideMode", e.GetSelectionSideMode()},
        {"SelectionPartMode", e.GetSelectionPartMode()},
        {"SelectionShapeMode", e.GetSelectionShapeMode()},
        {"SelectionDisplayStateMode", e.GetSelectionDisplayStateMode()},
        {"NudgeEnabled", e.GetNudgeEnabled()},
        {"NudgeMode", e.GetNudgeMode()},
        {"NudgeSteps", e.GetNudgeSteps()},
        {"PreviewSaveEnabled", e.GetPreviewSaveEnabled()},
        {"AutoRecoverEnabled", e.GetAutoRecoverEnabled()},
        {"AutoRecoverTime", e.GetAutoRecoverTime()},
        {"BackupSaveEnabled", e.GetBackupSaveEnabled()},
        {"CommandParameterSaveEnabled", e.GetCommandParameterSaveEnabled()},
        {"ImeStateSaveEnabled", e.GetImeStateSaveEnabled()},
        {"ImeState", e.GetImeState()},
        {"PointParameterInputMode", e.GetPointParameterInputMode()},
        {"ApplicationUpdatePeriod", e.GetApplicationUpdatePeriod()},
        {"FileDialogViewMode", e.GetFileDialogViewMode()},
    };
}

// Compares exactly, without a tolerance, so doubles have to survive bit for bit. The constants are
// compared in their text form, which means to eight decimals.
void ExpectSameValues(const SystemEnvironment& actual, const SystemEnvironment& expected) {
    const auto a = Values(actual);
    const auto b = Values(expected);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].second, b[i].second) << a[i].first;
    }
    EXPECT_EQ(SystemEnvironment::FormatInputConstValue(actual.GetInputConstValue()),
              SystemEnvironment::FormatInputConstValue(expected.GetInputConstValue()));
}

// Stores the eight bytes of the double as they lie in memory, the form in which SnapAngle and
// NudgeSteps are kept.
RegistryValue Binary(double value) {
    QByteArray bytes(8, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return RegistryValue::FromBinary(bytes);
}

// Takes a wide signed number so that cases can be written as they read. The cast wraps modulo
// 2^32: -1 becomes 0xFFFFFFFF and -3 becomes 0xFFFFFFFD, which is how a negative setting looks in
// the store.
RegistryValue DWord(qint64 value) {
    return RegistryValue::FromDWord(static_cast<quint32>(value));
}

// Turns the list into pairs that can be compared and printed, keeping its order. Only the first
// character of a name is taken, since a constant's name is a single letter.
std::vector<std::pair<QChar, double>> Entries(const InputConstValue& constants) {
    std::vector<std::pair<QChar, double>> entries;
    for (int i = 0; i < constants.GetSize(); ++i) {
        entries.emplace_back(QChar(constants.GetAt(i).name[0]), constants.GetAt(i).value);
    }
    return entries;
}

// The list expected when nothing usable is stored; parsing kDefaultInputConstText must give the
// same entries in the same order.
const std::vector<std::pair<QChar, double>> kDefaultConstants = {
    {u'c', 10.0}, {u'i', 25.4}, {u'k', 1000.0}, {u'm', 1000.0}};

class SystemEnvironmentTest : public ProfileFixture {
protected:
    static QString OptionsPath() { return kProfilePath + QStringLiteral("\\Options"); }

    // Creates the section if it is absent and adds to it, so two calls in a row build up one
    // section. A test that never calls this, nor Save, runs without the section, which Load treats
    // as a failure.
    static void Store(const std::vector<std::pair<QString, RegistryValue>>& values) {
        platform::RegistryKey key = User().CreateKey(OptionsPath());
        for (const auto& [name, value] : values) {
            ASSERT_TRUE(key.SetValue(name, value)) << name;
        }
    }

    // Empty when the name is not stored. Tests that look straight into the result do so only for
    // names that a Save or Store has just written.
    static std::optional<RegistryValue> Stored(const QString& name) {
        return User().OpenKey(OptionsPath()).Value(name);
    }
};

TEST_F(SystemEnvironmentTest, StartsWithTheDefaults) {
    const SystemEnvironment environment;
    const std::vector<std::pair<const char*, double>> expected = {
        {"CursorColor", 0x0080FF},
        {"PaperColor", 0xFFFFFF},
        {"PaperBackColor1", 0xFFFFFF},
        {"PaperBackColor2", 0xFFBF00},
        {"PartBackColor", 0x000000},
        {"ComponentEditerBackColor", 0xC0C0C0},
        {"SelectionColor", 0xFFC057},
        {"TableViewThumbnailBackColor", 0xFFFFFF},
        {"GraphicsMode", 0},
        {"LineSmoothMode", 0},
        {"LayoutRegionVisible", 1},
        {"GreekTextSize", 6},
        {"VisualStyle", 0},
        {"SnapEnabled", 1},
        {"SnapType", 0xFFFF},
        {"SnapDivisionCount", 4},
        {"SnapBoxVisible", 1},
        {"SnapBoxSize", 7},
        {"SnapMarkerVisible", 1},
        {"SnapMarkerSize", 5},
        {"SnapMarkerColor", 0xFF00FF},
        {"SnapToolTipVisible", 1},
        {"SnapAngularEnabled", 1},
        {"SnapAngle", 45.0},
        {"SnapAngularMode", 0},
        {"GridSnapMode", 1},
        {"SnapDisplayStateMode", 1},
        {"SelectionSideMode", 1},
        {"SelectionPartMode", 1},
        {"SelectionShapeMode", 1},
        {"SelectionDisplayStateMode", 1},
        {"NudgeEnabled", 1},
        {"NudgeMode", 0},
        {"NudgeSteps", 1.0},
        {"PreviewSaveEnabled", 1},
        {"AutoRecoverEnabled", 1},
        {"AutoRecoverTime", 10},
        {"BackupSaveEnabled", 0},
        {"CommandParameterSaveEnabled", 1},
        {"ImeStateSaveEnabled", 1},
        {"ImeState", 0},
        {"PointParameterInputMode", 0},
        {"ApplicationUpdatePeriod", 3},
        {"FileDialogViewMode", 0},
    };
    // The names are checked along with the numbers, so an entry missing or out of place in one of
    // the lists is reported as such and not as a wrong default.
    const auto values = Values(environment);
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_STREQ(values[i].first, expected[i].first);
        EXPECT_EQ(values[i].second, expected[i].second) << values[i].first;
    }
    EXPECT_EQ(Entries(environment.GetInputConstValue()), kDefaultConstants);
    // The mode in effect is derived and differs from the stored one: graphics mode 0 with line
    // smoothing 0 gives 2.
    EXPECT_EQ(environment.GetEffectiveGraphicsMode(), 2);
    // The setting is in minutes and the timer period in milliseconds, so the default 10 becomes
    // 600000.
    EXPECT_EQ(environment.GetAutoRecoverPeriodMs(), 10 * 60000);
}

// Each row stores some values, loads them and reads one getter. Load succeeds in all of them: a
// bad value is replaced on the way in and does not make the call fail.
TEST_F(SystemEnvironmentTest, LoadCorrectsStoredValuesAsItReadsThem) {
    struct Case {
        const char* label;
        std::vector<std::pair<QString, RegistryValue>> stored;
        Getter get;
        double expected;
        // Left out in most rows; only the SnapType rows set another version, because the
        // correction they test depends on which version wrote the value.
        int version = kCurrentVersion;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A stored mode of 1 does not survive loading and comes back as 0, although the setter accepts
    // 1 for the running program.
    const auto graphics = [](const SystemEnvironment& e) { return e.GetGraphicsMode(); };
    // Smoothing depends on the graphics mode as stored, before its own correction: with
    // GraphicsMode 1 it is forced to 0 even though that mode then loads as 0. With a stored 0 it
    // is kept. A value such as 5 falls back to 0.
    const auto smooth = [](const SystemEnvironment& e) { return e.GetLineSmoothMode(); };
    // Settings from before 3.10 gain three bits: 0x03FF loads as 0x1FFF, which is the same value
    // with 0x1C00 added. From 3.10 on the stored bits are taken as they are, so a snap type the
    // user switched off stays off.
    const auto snapType = [](const SystemEnvironment& e) { return e.GetSnapType(); };
    // Only the low 16 bits count, so 0x10005 loads as 5. Anything too small is raised to 2, but
    // Load sets no limit at 100 as the setter does: 500 stays 500.
    const auto division = [](const SystemEnvironment& e) { return e.GetSnapDivisionCount(); };
    // An angle must be exactly eight bytes long and finite. Four bytes or an infinity leave the
    // default of 45.
    const auto angle = [](const SystemEnvironment& e) { return e.GetSnapAngle(); };
    // The limits depend on NudgeMode, so the rows store both values. In mode 0 a step of 0.5
    // becomes 1 and 40000 is cut to 32767, while mode 1 keeps 0.5 and mode 2 keeps 40000. Negative
    // and infinite steps become 1.
    const auto steps = [](const SystemEnvironment& e) { return e.GetNudgeSteps(); };
    // Out-of-range minutes are moved to the nearest limit and not to the default: 100000 loads as
    // 120, and -5 as 1.
    const auto recover = [](const SystemEnvironment& e) { return e.GetAutoRecoverTime(); };
    // A stored 0 is the exception to the lower limit: it gives a period of 0, which means no
    // timer. Otherwise the period follows the corrected time, so 100000 minutes give 120 * 60000.
    const auto recoverMs = [](const SystemEnvironment& e) { return e.GetAutoRecoverPeriodMs(); };
    const auto side = [](const SystemEnvironment& e) { return e.GetSelectionSideMode(); };
    // The stored state counts only while ImeStateSaveEnabled is on; with it off the state loads as
    // 0, whatever was saved.
    const auto ime = [](const SystemEnvironment& e) { return e.GetImeState(); };
    // Three kinds of correction appear. Most choices outside their set return to the default, as
    // GreekTextSize 31 does to 6; flags count any non-zero value as 1, as with 7; a few numbers
    // are clamped. SnapBoxSize 0xFFFF is read as a signed 16-bit number, -1, and so falls back to
    // 7. FileDialogViewMode has no check, and -7 comes through.
    const std::vector<Case> cases = {
        {"a colour as stored",
         {{"CursorColor", DWord(0x123456)}},
         [](const SystemEnvironment& e) { return e.GetCursorColor(); },
         0x123456},
        {"a colour of another type is ignored",
         {{"PaperColor", RegistryValue::FromString("1")}},
         [](const SystemEnvironment& e) { return e.GetPaperColor(); },
         0xFFFFFF},
        {"GraphicsMode 1 loads as 0",
         {{"GraphicsMode", DWord(1)}, {"LineSmoothMode", DWord(1)}},
         graphics,
         0},
        {"GraphicsMode 1 forces LineSmoothMode to 0",
         {{"GraphicsMode", DWord(1)}, {"LineSmoothMode", DWord(1)}},
         smooth,
         0},
        {"LineSmoothMode 1 with GraphicsMode 0",
         {{"GraphicsMode", DWord(0)}, {"LineSmoothMode", DWord(1)}},
         smooth,
         1},
        {"LineSmoothMode 5", {{"LineSmoothMode", DWord(5)}}, smooth, 0},
        {"LayoutRegionVisible 7",
         {{"LayoutRegionVisible", DWord(7)}},
         [](const SystemEnvironment& e) { return e.GetLayoutRegionVisible(); },
         1},
        {"GreekTextSize 30",
         {{"GreekTextSize", DWord(30)}},
         [](const SystemEnvironment& e) { return e.GetGreekTextSize(); },
         30},
        {"GreekTextSize 31",
         {{"GreekTextSize", DWord(31)}},
         [](const SystemEnvironment& e) { return e.GetGreekTextSize(); },
         6},
        {"GreekTextSize -1",
         {{"GreekTextSize", DWord(-1)}},
         [](const SystemEnvironment& e) { return e.GetGreekTextSize(); },
         6},
        {"VisualStyle 5",
         {{"VisualStyle", DWord(5)}},
         [](const SystemEnvironment& e) { return e.GetVisualStyle(); },
         0},
        {"SnapType before 3.10", {{"SnapType", DWord(0x03FF)}}, snapType, 0x1FFF, 0x30009},
        {"SnapType of 3.10", {{"SnapType", DWord(0x03FF)}}, snapType, 0x03FF, 0x3000A},
        {"SnapDivisionCount 1", {{"SnapDivisionCount", DWord(1)}}, division, 2},
        {"SnapDivisionCount 500", {{"SnapDivisionCount", DWord(500)}}, division, 500},
        {"SnapDivisionCount takes the low 16 bits",
         {{"SnapDivisionCount", DWord(0x10005)}},
         division,
         5},
        {"SnapBoxSize 0xFFFF is -1",
         {{"SnapBoxSize", DWord(0xFFFF)}},
         [](const SystemEnvironment& e) { return e.GetSnapBoxSize(); },
         7},
        {"SnapMarkerSize -3",
         {{"SnapMarkerSize", DWord(-3)}},
         [](const SystemEnvironment& e) { return e.GetSnapMarkerSize(); },
         5},
        {"SnapMarkerSize 20",
         {{"SnapMarkerSize", DWord(20)}},
         [](const SystemEnvironment& e) { return e.GetSnapMarkerSize(); },
         20},
        {"SnapAngle of 8 bytes", {{"SnapAngle", Binary(30.0)}}, angle, 30.0},
        {"SnapAngle of 4 bytes",
         {{"SnapAngle", RegistryValue::FromBinary(QByteArray(4, 1))}},
         angle,
         45.0},
        {"SnapAngle not finite", {{"SnapAngle", Binary(inf)}}, angle, 45.0},
        {"SnapAngularMode 7",
         {{"SnapAngularMode", DWord(7)}},
         [](const SystemEnvironment& e) { return e.GetSnapAngularMode(); },
         1},
        {"GridSnapMode 0",
         {{"GridSnapMode", DWord(0)}},
         [](const SystemEnvironment& e) { return e.GetGridSnapMode(); },
         0},
        {"SelectionSideMode 2", {{"SelectionSideMode", DWord(2)}}, side, 2},
        {"SelectionSideMode 5", {{"SelectionSideMode", DWord(5)}}, side, 1},
        {"SelectionShapeMode 8",
         {{"SelectionShapeMode", DWord(8)}},
         [](const SystemEnvironment& e) { return e.GetSelectionShapeMode(); },
         8},
        {"SelectionShapeMode 4",
         {{"SelectionShapeMode", DWord(4)}},
         [](const SystemEnvironment& e) { return e.GetSelectionShapeMode(); },
         1},
        {"NudgeMode 3",
         {{"NudgeMode", DWord(3)}},
         [](const SystemEnvironment& e) { return e.GetNudgeMode(); },
         0},
        {"NudgeSteps 0.5 in mode 0",
         {{"NudgeMode", DWord(0)}, {"NudgeSteps", Binary(0.5)}},
         steps,
         1.0},
        {"NudgeSteps 0.5 in mode 1",
         {{"NudgeMode", DWord(1)}, {"NudgeSteps", Binary(0.5)}},
         steps,
         0.5},
        {"NudgeSteps -3 in mode 0",
         {{"NudgeMode", DWord(0)}, {"NudgeSteps", Binary(-3)}},
         steps,
         1.0},
        {"NudgeSteps -3 in mode 2",
         {{"NudgeMode", DWord(2)}, {"NudgeSteps", Binary(-3)}},
         steps,
         1.0},
        {"NudgeSteps 40000 in mode 0",
         {{"NudgeMode", DWord(0)}, {"NudgeSteps", Binary(40000)}},
         steps,
         32767},
        {"NudgeSteps 40000 in mode 2",
         {{"NudgeMode", DWord(2)}, {"NudgeSteps", Binary(40000)}},
         steps,
         40000},
        {"NudgeSteps infinite in mode 1",
         {{"NudgeMode", DWord(1)}, {"NudgeSteps", Binary(inf)}},
         steps,
         1.0},
        {"AutoRecoverTime 0 means no timer", {{"AutoRecoverTime", DWord(0)}}, recoverMs, 0},
        {"AutoRecoverTime 100000", {{"AutoRecoverTime", DWord(100000)}}, recover, 120},
        {"AutoRecoverTime 100000 period",
         {{"AutoRecoverTime", DWord(100000)}},
         recoverMs,
         120 * 60000},
        {"AutoRecoverTime -5", {{"AutoRecoverTime", DWord(-5)}}, recover, 1},
        {"ImeState with saving off",
         {{"ImeStateSaveEnabled", DWord(0)}, {"ImeState", DWord(1)}},
         ime,
         0},
        {"ImeState with saving on",
         {{"ImeStateSaveEnabled", DWord(1)}, {"ImeState", DWord(1)}},
         ime,
         1},
        {"PointParameterInputMode 2",
         {{"PointParameterInputMode", DWord(2)}},
         [](const SystemEnvironment& e) { return e.GetPointParameterInputMode(); },
         0},
        {"ApplicationUpdatePeriod 0",
         {{"ApplicationUpdatePeriod", DWord(0)}},
         [](const SystemEnvironment& e) { return e.GetApplicationUpdatePeriod(); },
         0},
        {"ApplicationUpdatePeriod 4",
         {{"ApplicationUpdatePeriod", DWord(4)}},
         [](const SystemEnvironment& e) { return e.GetApplicationUpdatePeriod(); },
         3},
        {"FileDialogViewMode as stored",
         {{"FileDialogViewMode", DWord(-7)}},
         [](const SystemEnvironment& e) { return e.GetFileDialogViewMode(); },
         -7},
    };
    for (const Case& c : cases) {
        // Both the store and the object start afresh for each row. Load keeps the held value where
        // nothing is stored, so a leftover from the previous row would otherwise pass for a result
        // of this one.
        ResetStore();
        Store(c.stored);
        SystemEnvironment environment;
        ASSERT_TRUE(environment.Load(c.version)) << c.label;
        EXPECT_EQ(c.get(environment), c.expected) << c.label;
    }
}

TEST_F(SystemEnvironmentTest, LoadTakesOnlyLowerCaseLettersWithPlainNumbersAsConstants) {
    struct Case {
        const char* label;
        // No value here means that the name is not stored at all, which is a case of its own next
        // to a value of the wrong type.
        std::optional<RegistryValue> stored;
        std::vector<std::pair<QChar, double>> expected;
    };
    // Parts that do not fit are skipped one at a time: in the mixed row Q is upper case, ab has
    // two letters and m has no number, so only x remains. An empty part stops the reading, so i=2
    // after two commas is lost. Text with nothing usable gives an empty list; a missing value or
    // one of another type gives the defaults.
    const std::vector<Case> cases = {
        {"mixed", RegistryValue::FromString(QStringLiteral("x=2.5,Q=3,ab=4,m=")), {{u'x', 2.5}}},
        {"a constant is not a number",
         RegistryValue::FromString(QStringLiteral("a=1,b=a,z=-2")),
         {{u'a', 1.0}, {u'z', -2.0}}},
        {"nothing usable", RegistryValue::FromString(QStringLiteral("Q=1")), {}},
        {"an empty part ends the list",
         RegistryValue::FromString(QStringLiteral("c=1,,i=2")),
         {{u'c', 1.0}}},
        {"a leading comma", RegistryValue::FromString(QStringLiteral(",c=1")), {}},
        {"missing", std::nullopt, kDefaultConstants},
        {"empty", RegistryValue::FromString(QString()), kDefaultConstants},
        {"not a string", DWord(1), kDefaultConstants},
    };
    for (const Case& c : cases) {
        ResetStore();
        // An unrelated value is stored first so that the section exists even in the row that
        // leaves the constants out. Without it Load would return false before it got to them.
        Store({{"FileDialogViewMode", DWord(1)}});
        if (c.stored) {
            Store({{"InputConstValue", *c.stored}});
        }
        SystemEnvironment environment;
        // The object starts with a constant q that no row expects. Its absence afterwards shows
        // that Load replaces the list and does not merge into it, and that a missing value brings
        // the defaults here, where other settings keep what they held.
        InputConstValue earlier;
        earlier.Add(u'q', 1.0);
        environment.SetInputConstValue(earlier);
        ASSERT_TRUE(environment.Load(kCurrentVersion)) << c.label;
        EXPECT_EQ(Entries(environment.GetInputConstValue()), c.expected) << c.label;
    }
}

TEST_F(SystemEnvironmentTest, ConstantTextParsesAndFormatsBothWays) {
    InputConstValue constants;
    // The result tells whether every part was taken. False does not mean that nothing was read,
    // only that a part, here Q=3, was left out.
    EXPECT_FALSE(SystemEnvironment::ParseInputConstValue(QStringLiteral("x=2.5,Q=3"), constants))
        << "a part was skipped";
    EXPECT_TRUE(SystemEnvironment::ParseInputConstValue(
        QLatin1String(SystemEnvironment::kDefaultInputConstText), constants));
    // The list still held the outcome of the first parse when it was passed in again. An exact
    // match shows that parsing starts from an empty list.
    EXPECT_EQ(Entries(constants), kDefaultConstants);

    const QString text = SystemEnvironment::FormatInputConstValue(constants);
    // Numbers are written with eight decimals and a point, joined by commas without spaces, in the
    // form that the parser takes back.
    EXPECT_EQ(text, QStringLiteral("c=10.00000000,i=25.40000000,k=1000.00000000,m=1000.00000000"));
    InputConstValue again;
    EXPECT_TRUE(SystemEnvironment::ParseInputConstValue(text, again));
    EXPECT_EQ(Entries(again), kDefaultConstants);

    // Empty text is a valid, empty list for the parser. Falling back to the default constants is
    // Load's doing, not the parser's.
    EXPECT_TRUE(SystemEnvironment::ParseInputConstValue(QString(), again));
    EXPECT_EQ(again.GetSize(), 0);
    EXPECT_EQ(SystemEnvironment::FormatInputConstValue(again), QString());
}

TEST_F(SystemEnvironmentTest, WithoutItsSectionLoadChangesNothing) {
    SystemEnvironment environment;
    // Twelve is not the default of 7, so the next checks can tell a value left alone from one
    // reset.
    ASSERT_TRUE(environment.SetSnapBoxSize(12));
    EXPECT_FALSE(environment.Load(kCurrentVersion));
    EXPECT_EQ(environment.GetSnapBoxSize(), 12);

    Store({{"CursorColor", DWord(0x010203)}});
    EXPECT_TRUE(environment.Load(kCurrentVersion));
    EXPECT_EQ(environment.GetCursorColor(), 0x010203u);
    EXPECT_EQ(environment.GetSnapBoxSize(), 12) << "a missing value keeps what was held";

    // Load and Save both depend on the application object. Once it is gone they report failure,
    // though the same Load has just succeeded.
    m_app.reset();
    EXPECT_FALSE(environment.Load(kCurrentVersion));
    EXPECT_FALSE(environment.Save());
}

// Builds settings that differ from the defaults wherever a round trip can show it, so a value
// forgotten by Save, Load or the copy turns up as a default. GraphicsMode stays at 0, because 1
// would not load back and would force LineSmoothMode to 0. ImeStateSaveEnabled stays on, because
// ImeState is ignored without it.
SystemEnvironment ChangedEnvironment() {
    SystemEnvironment e;
    EXPECT_TRUE(e.SetCursorColor(0x000001));
    EXPECT_TRUE(e.SetPaperColor(0x000002));
    EXPECT_TRUE(e.SetPaperBackColor1(0x000003));
    EXPECT_TRUE(e.SetPaperBackColor2(0x000004));
    EXPECT_TRUE(e.SetPartBackColor(0x000005));
    EXPECT_TRUE(e.SetComponentEditerBackColor(0x000006));
    EXPECT_TRUE(e.SetSelectionColor(0x000007));
    EXPECT_TRUE(e.SetTableViewThumbnailBackColor(0x000008));
    // This setter answers with the previous mode, not with success, so the expected 0 is the
    // default that was replaced.
    EXPECT_EQ(e.SetLineSmoothMode(1), 0);
    EXPECT_TRUE(e.SetLayoutRegionVisible(false));
    EXPECT_TRUE(e.SetGreekTextSize(12));
    EXPECT_TRUE(e.SetVisualStyle(3));
    EXPECT_TRUE(e.SetSnapEnabled(false));
    EXPECT_TRUE(e.SetSnapType(0x00F1));
    EXPECT_TRUE(e.SetSnapDivisionCount(9));
    EXPECT_TRUE(e.SetSnapBoxVisible(false));
    EXPECT_TRUE(e.SetSnapBoxSize(13));
    EXPECT_TRUE(e.SetSnapMarkerVisible(false));
    EXPECT_TRUE(e.SetSnapMarkerSize(14));
    EXPECT_TRUE(e.SetSnapMarkerColor(0x000009));
    EXPECT_TRUE(e.SetSnapToolTipVisible(false));
    EXPECT_TRUE(e.SetSnapAngularEnabled(false));
    // 0.1 has no exact binary form, so the exact comparison after loading also shows that the
    // angle is not passed through rounded text.
    EXPECT_TRUE(e.SetSnapAngle(0.1));
    EXPECT_TRUE(e.SetSnapAngularMode(1));
    EXPECT_TRUE(e.SetGridSnapMode(0));
    EXPECT_TRUE(e.SetSnapDisplayStateMode(false));
    EXPECT_TRUE(e.SetSelectionSideMode(2));
    EXPECT_TRUE(e.SetSelectionPartMode(2));
    EXPECT_TRUE(e.SetSelectionShapeMode(16));
    EXPECT_TRUE(e.SetSelectionDisplayStateMode(false));
    EXPECT_TRUE(e.SetNudgeEnabled(false));
    // The mode has to be set before the steps: the default mode 0 refuses a fraction such as 0.5,
    // and SetNudgeSteps checks against the mode held at that moment.
    EXPECT_TRUE(e.SetNudgeMode(2));
    EXPECT_TRUE(e.SetNudgeSteps(0.25));
    EXPECT_TRUE(e.SetPreviewSaveEnabled(false));
    EXPECT_TRUE(e.SetAutoRecoverEnabled(false));
    EXPECT_TRUE(e.SetAutoRecoverTime(45));
    EXPECT_TRUE(e.SetBackupSaveEnabled(true));
    EXPECT_TRUE(e.SetCommandParameterSaveEnabled(false));
    EXPECT_TRUE(e.SetImeState(true));
    InputConstValue constants;
    // No more than eight decimals, the precision of the text form, so saving loses nothing.
    constants.Add(u'p', 3.14159265);
    constants.Add(u'z', -0.5);
    EXPECT_TRUE(e.SetInputConstValue(constants));
    EXPECT_TRUE(e.SetPointParameterInputMode(1));
    EXPECT_TRUE(e.SetApplicationUpdatePeriod(1));
    EXPECT_TRUE(e.SetFileDialogViewMode(4));
    return e;
}

TEST_F(SystemEnvironmentTest, SaveAndLoadRoundTripEveryValue) {
    const SystemEnvironment changed = ChangedEnvironment();
    // The copy is made by assignment onto an object that already holds defaults, so a member left
    // out of the assignment would be noticed.
    SystemEnvironment copy;
    copy = changed;
    ExpectSameValues(copy, changed);

    ASSERT_TRUE(changed.Save());
    // Checks the stored form as well as the round trip, since Save and Load could agree with each
    // other on a form that existing profiles do not use.
    EXPECT_EQ(Stored(QStringLiteral("SnapAngle"))->type, RegistryValueType::Binary);
    EXPECT_EQ(Stored(QStringLiteral("NudgeSteps"))->binary.size(), 8);
    EXPECT_EQ(Stored(QStringLiteral("CursorColor"))->type, RegistryValueType::DWord);
    EXPECT_EQ(Stored(QStringLiteral("InputConstValue"))->string,
              QStringLiteral("p=3.14159265,z=-0.50000000"));

    // A new object holds the defaults, so each matching value below must have come from the store.
    SystemEnvironment loaded;
    ASSERT_TRUE(loaded.Load(kCurrentVersion));
    ExpectSameValues(loaded, changed);
}

TEST_F(SystemEnvironmentTest, SavingWithImeStateSavingOffKeepsTheStoredStateAndLoadIgnoresIt) {
    // The store says 1 while the new object holds 0. If Save wrote the state regardless of the
    // switch, the 1 would be overwritten.
    Store({{"ImeState", DWord(1)}});
    SystemEnvironment environment;
    ASSERT_TRUE(environment.SetImeStateSaveEnabled(false));
    ASSERT_TRUE(environment.Save());
    EXPECT_EQ(Stored(QStringLiteral("ImeState"))->dword, 1u);
    EXPECT_EQ(Stored(QStringLiteral("ImeStateSaveEnabled"))->dword, 0u);

    // The stored 1 is still there, yet the loaded state is off, because the switch was saved as 0
    // along with it.
    SystemEnvironment loaded;
    ASSERT_TRUE(loaded.Load(kCurrentVersion));
    EXPECT_FALSE(loaded.GetImeState());
}

TEST_F(SystemEnvironmentTest, SaveFailsWhenTheStoreCannotBeWritten) {
    BreakStore();
    EXPECT_FALSE(SystemEnvironment().Save());
}

// A row names a setter call, whether it is accepted, and what the getter answers afterwards. A
// refused value is not clamped: the getter still gives the default.
TEST_F(SystemEnvironmentTest, SettersTakeOnlyTheirRange) {
    struct Case {
        const char* label;
        std::function<bool(SystemEnvironment&)> set;
        bool taken;
        Getter get;
        double after;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const auto greek = [](const SystemEnvironment& e) { return e.GetGreekTextSize(); };
    const auto division = [](const SystemEnvironment& e) { return e.GetSnapDivisionCount(); };
    const auto box = [](const SystemEnvironment& e) { return e.GetSnapBoxSize(); };
    const auto shape = [](const SystemEnvironment& e) { return e.GetSelectionShapeMode(); };
    const auto steps = [](const SystemEnvironment& e) { return e.GetNudgeSteps(); };
    const auto recover = [](const SystemEnvironment& e) { return e.GetAutoRecoverTime(); };
    const auto period = [](const SystemEnvironment& e) { return e.GetApplicationUpdatePeriod(); };
    // Sets the mode first and tries the steps only if that was accepted, as the mode decides the
    // range. The numbers are captured by value because the returned function runs long after this
    // call has ended.
    const auto nudgeIn = [](int mode, double value) {
        return [mode, value](SystemEnvironment& e) {
            return e.SetNudgeMode(mode) && e.SetNudgeSteps(value);
        };
    };
    // Rows sit on both sides of a limit where there is one: 30 and 31, 100 and 101, 120 and 121,
    // 32767 and 32768. 65538 would be 2 if cut to 16 bits, so it must be checked before it is
    // narrowed. The setters are stricter than Load in places: AutoRecoverTime 0 is refused here
    // though a stored 0 is honoured. SnapAngularMode keeps 200 as given, where Load turns 7 into
    // 1.
    const std::vector<Case> cases = {
        {"GreekTextSize 30", [](SystemEnvironment& e) { return e.SetGreekTextSize(30); }, true,
         greek, 30},
        {"GreekTextSize 31", [](SystemEnvironment& e) { return e.SetGreekTextSize(31); }, false,
         greek, 6},
        {"GreekTextSize -1", [](SystemEnvironment& e) { return e.SetGreekTextSize(-1); }, false,
         greek, 6},
        {"VisualStyle 5", [](SystemEnvironment& e) { return e.SetVisualStyle(5); }, false,
         [](const SystemEnvironment& e) { return e.GetVisualStyle(); }, 0},
        {"SnapDivisionCount 100", [](SystemEnvironment& e) { return e.SetSnapDivisionCount(100); },
         true, division, 100},
        {"SnapDivisionCount 101", [](SystemEnvironment& e) { return e.SetSnapDivisionCount(101); },
         false, division, 4},
        {"SnapDivisionCount 1", [](SystemEnvironment& e) { return e.SetSnapDivisionCount(1); },
         false, division, 4},
        {"SnapDivisionCount 65538 does not wrap",
         [](SystemEnvironment& e) { return e.SetSnapDivisionCount(65538); }, false, division, 4},
        {"SnapBoxSize 0", [](SystemEnvironment& e) { return e.SetSnapBoxSize(0); }, true, box, 0},
        {"SnapBoxSize 21", [](SystemEnvironment& e) { return e.SetSnapBoxSize(21); }, false, box,
         7},
        {"SnapMarkerSize -1", [](SystemEnvironment& e) { return e.SetSnapMarkerSize(-1); }, false,
         [](const SystemEnvironment& e) { return e.GetSnapMarkerSize(); }, 5},
        {"SnapAngle NaN", [](SystemEnvironment& e) { return e.SetSnapAngle(std::nan("")); }, false,
         [](const SystemEnvironment& e) { return e.GetSnapAngle(); }, 45},
        {"SelectionSideMode 3", [](SystemEnvironment& e) { return e.SetSelectionSideMode(3); },
         false, [](const SystemEnvironment& e) { return e.GetSelectionSideMode(); }, 1},
        {"SelectionPartMode 0", [](SystemEnvironment& e) { return e.SetSelectionPartMode(0); },
         false, [](const SystemEnvironment& e) { return e.GetSelectionPartMode(); }, 1},
        {"SelectionShapeMode 8", [](SystemEnvironment& e) { return e.SetSelectionShapeMode(8); },
         true, shape, 8},
        {"SelectionShapeMode 4", [](SystemEnvironment& e) { return e.SetSelectionShapeMode(4); },
         false, shape, 1},
        {"NudgeMode 3", [](SystemEnvironment& e) { return e.SetNudgeMode(3); }, false,
         [](const SystemEnvironment& e) { return e.GetNudgeMode(); }, 0},
        {"NudgeSteps 32767 in mode 0", nudgeIn(0, 32767), true, steps, 32767},
        {"NudgeSteps 32768 in mode 0", nudgeIn(0, 32768), false, steps, 1},
        {"NudgeSteps 0.5 in mode 0", nudgeIn(0, 0.5), false, steps, 1},
        {"NudgeSteps 0.5 in mode 1", nudgeIn(1, 0.5), true, steps, 0.5},
        {"NudgeSteps 40000 in mode 2", nudgeIn(2, 40000), true, steps, 40000},
        {"NudgeSteps 0 in mode 1", nudgeIn(1, 0), false, steps, 1},
        {"NudgeSteps infinite in mode 2", nudgeIn(2, inf), false, steps, 1},
        {"AutoRecoverTime 120", [](SystemEnvironment& e) { return e.SetAutoRecoverTime(120); },
         true, recover, 120},
        {"AutoRecoverTime 121", [](SystemEnvironment& e) { return e.SetAutoRecoverTime(121); },
         false, recover, 10},
        {"AutoRecoverTime 0", [](SystemEnvironment& e) { return e.SetAutoRecoverTime(0); }, false,
         recover, 10},
        {"PointParameterInputMode 2",
         [](SystemEnvironment& e) { return e.SetPointParameterInputMode(2); }, false,
         [](const SystemEnvironment& e) { return e.GetPointParameterInputMode(); }, 0},
        {"ApplicationUpdatePeriod 0",
         [](SystemEnvironment& e) { return e.SetApplicationUpdatePeriod(0); }, true, period, 0},
        {"ApplicationUpdatePeriod 4",
         [](SystemEnvironment& e) { return e.SetApplicationUpdatePeriod(4); }, false, period, 3},
        {"SnapAngularMode any byte", [](SystemEnvironment& e) { return e.SetSnapAngularMode(200); },
         true, [](const SystemEnvironment& e) { return e.GetSnapAngularMode(); }, 200},
    };
    for (const Case& c : cases) {
        // A new object for each row, so that the value after a refusal is known to be the default
        // and not the result of an earlier row.
        SystemEnvironment environment;
        EXPECT_EQ(c.set(environment), c.taken) << c.label;
        EXPECT_EQ(c.get(environment), c.after) << c.label;
    }
}

// These setters return a mode and not a success flag. On a change it is the mode before the call;
// on a refusal it is the mode still held, so a caller has to read the getter to know which of the
// two happened.
TEST_F(SystemEnvironmentTest, GraphicsModeSettersAnswerThePreviousModes) {
    SystemEnvironment environment;
    EXPECT_EQ(environment.SetGraphicsMode(1), 0);
    EXPECT_EQ(environment.GetEffectiveGraphicsMode(), 1);
    EXPECT_EQ(environment.SetGraphicsMode(2), 1) << "refused: the current mode";
    EXPECT_EQ(environment.GetGraphicsMode(), 1);
    EXPECT_EQ(environment.SetGraphicsMode(0), 1);
    // With graphics mode 0 the smoothing mode decides: 0 gives an effective mode of 2, and 1 gives
    // 0, as the last check shows. Graphics mode 1 gave 1 above.
    EXPECT_EQ(environment.GetEffectiveGraphicsMode(), 2);
    // The smoothing setter takes 7 without complaint, as the next call proves by returning it.
    // Only Load brings an unknown smoothing mode back to 0.
    EXPECT_EQ(environment.SetLineSmoothMode(7), 0);
    EXPECT_EQ(environment.SetLineSmoothMode(1), 7);
    EXPECT_EQ(environment.GetEffectiveGraphicsMode(), 0);
}

}  // namespace
