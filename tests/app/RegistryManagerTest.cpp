/*
 * Checks how integers and doubles pass through RegistryManager into the user's settings and back,
 * and which registry path they end up under. That path is built from the application's registry
 * key and profile name, so the tests change or remove the fixture's application to see the manager
 * refuse. Some tests write through the manager and look at the raw value; others place a raw value
 * and read it through the manager. A failed read gives the caller's default or leaves the buffer
 * as it was.
 */
#include "app/CQK2App.h"
#include "platform/RegistryManager.h"
#include "tests/support/ProfileFixture.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::RegistryScope;
using platform::RegistryValue;
using platform::RegistryValueType;

// Both helpers go straight to the user's key, past RegistryManager, so that a mistake made alike
// in its writing and reading cannot cancel itself out.
class RegistryManagerTest : public ProfileFixture {
protected:
    // The assertion ends this helper alone; a test whose value could not be stored goes on and
    // fails at its own check.
    static void Store(const QString& section, const QString& name, const RegistryValue& value) {
        platform::RegistryKey key = User().CreateKey(kProfilePath + QLatin1Char('\\') + section);
        ASSERT_TRUE(key.SetValue(name, value));
    }

    static std::optional<RegistryValue> Stored(const QString& section, const QString& name) {
        return User().OpenKey(kProfilePath + QLatin1Char('\\') + section).Value(name);
    }
};

TEST_F(RegistryManagerTest, IntegersRoundTripAsRegistryIntegers) {
    RegistryManager manager(RegistryScope::User);
    EXPECT_TRUE(manager.WriteInt(QStringLiteral("Measure"), QStringLiteral("Precision"), -5));
    EXPECT_EQ(manager.GetInt(QStringLiteral("Measure"), QStringLiteral("precision"), 0), -5)
        << "value names are case-insensitive";
    const auto stored = Stored(QStringLiteral("Measure"), QStringLiteral("Precision"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, RegistryValueType::DWord);
    // The negative number is kept as its 32-bit two's complement: 0x100000000 - 5 = 0xFFFFFFFB.
    EXPECT_EQ(stored->dword, 0xFFFFFFFBu);

    // A second write under the same name replaces the value.
    EXPECT_TRUE(manager.WriteInt(QStringLiteral("Measure"), QStringLiteral("Precision"), 7));
    EXPECT_EQ(manager.GetInt(QStringLiteral("Measure"), QStringLiteral("Precision"), 0), 7);
}

TEST_F(RegistryManagerTest, ReadingAMissingValueGivesTheDefaultAndCreatesTheSection) {
    const QString section = kProfilePath + QStringLiteral("\\Fresh");
    // Without this the later check would prove nothing, since the read is what has to create the
    // section.
    ASSERT_FALSE(User().KeyExists(section));
    RegistryManager manager(RegistryScope::User);
    EXPECT_EQ(manager.GetInt(QStringLiteral("Fresh"), QStringLiteral("Missing"), 42), 42);
    EXPECT_TRUE(User().KeyExists(section));
    double value = 3.5;
    EXPECT_FALSE(manager.GetDouble(QStringLiteral("Fresh"), QStringLiteral("Missing"), &value));
    // The buffer keeps its start value, so a caller can put its default there before the call.
    EXPECT_EQ(value, 3.5);
}

TEST_F(RegistryManagerTest, GetIntTakesUpToFourBytesOfAnyType) {
    struct Case {
        const char* label;
        RegistryValue value;
        int expected;
    };
    // Up to four bytes are read with the lowest first and missing ones as zero: 34 12 gives
    // 0x1234, and 01 00 00 80 gives 0x80000001, a negative int. No bytes at all, or more than
    // four, give the default -9; a qword has eight. The lengths passed to QByteArray are needed
    // because a zero byte would otherwise end the literal.
    const std::vector<Case> cases = {
        {"dword", RegistryValue::FromDWord(0x12345678), 0x12345678},
        {"two-byte binary", RegistryValue::FromBinary(QByteArray("\x34\x12", 2)), 0x1234},
        {"four-byte binary", RegistryValue::FromBinary(QByteArray("\x01\x00\x00\x80", 4)),
         static_cast<int>(0x80000001u)},
        {"empty binary", RegistryValue::FromBinary(QByteArray()), -9},
        {"five-byte binary", RegistryValue::FromBinary(QByteArray(5, '\x01')), -9},
        {"qword", RegistryValue::FromQWord(3), -9},
        {"long string", RegistryValue::FromString(QStringLiteral("12")), -9},
    };
    RegistryManager manager(RegistryScope::User);
    for (const Case& c : cases) {
        // The same name is used in each round, so a value also replaces one of another type.
        Store(QStringLiteral("Ints"), QStringLiteral("Value"), c.value);
        EXPECT_EQ(manager.GetInt(QStringLiteral("Ints"), QStringLiteral("Value"), -9), c.expected)
            << c.label;
    }
}

TEST_F(RegistryManagerTest, DoublesRoundTripAsEightBinaryBytes) {
    RegistryManager manager(RegistryScope::User);
    const double written = 0.1;
    EXPECT_TRUE(manager.WriteDouble(QStringLiteral("Measure"), QStringLiteral("Step"), &written));
    const auto stored = Stored(QStringLiteral("Measure"), QStringLiteral("Step"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, RegistryValueType::Binary);
    ASSERT_EQ(stored->binary.size(), 8);
    double raw = 0.0;
    std::memcpy(&raw, stored->binary.constData(), sizeof raw);
    // Exact comparison is right although 0.1 has no exact binary form: the bytes are copied, never
    // turned into text and back.
    EXPECT_EQ(raw, 0.1) << "little-endian bytes of the double";

    double read = 0.0;
    EXPECT_TRUE(manager.GetDouble(QStringLiteral("Measure"), QStringLiteral("Step"), &read));
    EXPECT_EQ(read, 0.1);
    // A null pointer is refused in both directions, even though a valid value is stored under this
    // name.
    EXPECT_FALSE(manager.WriteDouble(QStringLiteral("Measure"), QStringLiteral("Step"), nullptr));
    EXPECT_FALSE(manager.GetDouble(QStringLiteral("Measure"), QStringLiteral("Step"), nullptr));
}

TEST_F(RegistryManagerTest, GetDoubleTakesOnlyExactlyEightBytes) {
    // Any value other than the -1.0 the buffer starts with would do; 3.25 is exact in binary.
    const double pi = 3.25;
    QByteArray eight(8, '\0');
    std::memcpy(eight.data(), &pi, sizeof pi);
    struct Case {
        const char* label;
        RegistryValue value;
        bool taken;
    };
    // The size has to match exactly. The 12-byte value begins with the eight right bytes and is
    // still refused, not cut short.
    const std::vector<Case> cases = {
        {"8-byte binary", RegistryValue::FromBinary(eight), true},
        {"4-byte binary", RegistryValue::FromBinary(eight.left(4)), false},
        {"dword", RegistryValue::FromDWord(7), false},
        {"12-byte binary", RegistryValue::FromBinary(eight + QByteArray(4, '\x7F')), false},
    };
    RegistryManager manager(RegistryScope::User);
    for (const Case& c : cases) {
        Store(QStringLiteral("Doubles"), QStringLiteral("Value"), c.value);
        double buffer = -1.0;
        EXPECT_EQ(manager.GetDouble(QStringLiteral("Doubles"), QStringLiteral("Value"), &buffer),
                  c.taken)
            << c.label;
        EXPECT_EQ(buffer, c.taken ? pi : -1.0) << c.label << ": a refused value leaves the buffer";
    }
}

// Without an application there is no profile path to build, so writes fail and reads fall back to
// the default.
TEST_F(RegistryManagerTest, EveryCallFailsQuietlyWithoutAnApplication) {
    m_app.reset();
    RegistryManager manager(RegistryScope::User);
    EXPECT_FALSE(manager.OpenProfileKey().IsValid());
    EXPECT_FALSE(manager.OpenSectionKey(QStringLiteral("Options")).IsValid());
    EXPECT_FALSE(manager.WriteInt(QStringLiteral("Options"), QStringLiteral("A"), 1));
    EXPECT_EQ(manager.GetInt(QStringLiteral("Options"), QStringLiteral("A"), 5), 5);
    const double value = 1.0;
    EXPECT_FALSE(manager.WriteDouble(QStringLiteral("Options"), QStringLiteral("B"), &value));
    // The failed calls must not leave even the topmost key behind.
    EXPECT_FALSE(User().KeyExists(QStringLiteral("Software\\Talwick")));
}

// Here the application and its path exist but the store refuses the section, and callers see the
// same results as without an application.
TEST_F(RegistryManagerTest, EveryCallFailsQuietlyWhenTheStoreCannotBeWritten) {
    BreakStore();
    RegistryManager manager(RegistryScope::User);
    EXPECT_FALSE(manager.OpenSectionKey(QStringLiteral("Options")).IsValid());
    EXPECT_FALSE(manager.WriteInt(QStringLiteral("Options"), QStringLiteral("A"), 1));
    EXPECT_EQ(manager.GetInt(QStringLiteral("Options"), QStringLiteral("A"), 5), 5);
    const double written = 1.0;
    EXPECT_FALSE(manager.WriteDouble(QStringLiteral("Options"), QStringLiteral("B"), &written));
    double read = 2.0;
    EXPECT_FALSE(manager.GetDouble(QStringLiteral("Options"), QStringLiteral("B"), &read));
    EXPECT_EQ(read, 2.0);
}

// An empty registry key and a null one differ: empty drops its level from the path, null leaves
// the manager without a profile.
TEST_F(RegistryManagerTest, ProfileFollowsTheApplicationsKeyAndProfileName) {
    m_app->SetRegistryKey(QStringLiteral(""));
    {
        RegistryManager manager(RegistryScope::User);
        EXPECT_TRUE(manager.WriteInt(QStringLiteral("Version"), QStringLiteral("Major"), 4));
    }
    EXPECT_EQ(User()
                  .OpenKey(QStringLiteral("Software\\Talwick CAD Meridel\\4.0\\Version"))
                  .DWord(QStringLiteral("Major")),
              4u)
        << "an empty key leaves its level out";
    // This tree lies beside Software\Talwick, not below it, and is removed once it has been
    // checked.
    User().DeleteTree(QStringLiteral("Software\\Talwick CAD Meridel"));

    m_app->SetRegistryKey(QString());
    RegistryManager withoutKey(RegistryScope::User);
    EXPECT_FALSE(withoutKey.OpenProfileKey().IsValid());
    // The key is put back first, so the missing profile name alone can cause the next failure.
    m_app->SetRegistryKey(QStringLiteral("Talwick"));
    m_app->SetProfileName(QString());
    RegistryManager withoutProfile(RegistryScope::User);
    EXPECT_FALSE(withoutProfile.OpenProfileKey().IsValid());
}

// The path spells SOFTWARE in capitals and ends in a backslash, yet it must open the very key the
// manager wrote to.
TEST_F(RegistryManagerTest, SectionKeyPathNamesTheSectionTheManagerWrites) {
    EXPECT_EQ(CQK2App::GetSectionKeyPath(QStringLiteral("Options")),
              QStringLiteral("SOFTWARE\\Talwick\\Talwick CAD Meridel\\4.0\\Options\\"));
    RegistryManager manager(RegistryScope::User);
    ASSERT_TRUE(manager.WriteInt(QStringLiteral("Options"), QStringLiteral("VisualStyle"), 3));
    EXPECT_EQ(User()
                  .OpenKey(CQK2App::GetSectionKeyPath(QStringLiteral("Options")))
                  .DWord(QStringLiteral("VisualStyle")),
              3u);

    // The same rules as for the manager's profile: an empty key drops its level, while a null key,
    // a null profile name or no application gives a null path.
    m_app->SetRegistryKey(QStringLiteral(""));
    EXPECT_EQ(CQK2App::GetSectionKeyPath(QStringLiteral("Options")),
              QStringLiteral("SOFTWARE\\Talwick CAD Meridel\\4.0\\Options\\"));
    m_app->SetRegistryKey(QString());
    EXPECT_EQ(CQK2App::GetSectionKeyPath(QStringLiteral("Options")), QString());
    m_app->SetRegistryKey(QStringLiteral("Talwick"));
    m_app->SetProfileName(QString());
    EXPECT_EQ(CQK2App::GetSectionKeyPath(QStringLiteral("Options")), QString());
    m_app.reset();
    EXPECT_EQ(CQK2App::GetSectionKeyPath(QStringLiteral("Options")), QString());
}

}  // namespace
