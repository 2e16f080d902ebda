/*
 * Stores integers and doubles as named values in per-section registry keys below the running
 * application's profile key. Each read or write opens its section afresh, going from application
 * to profile key to section, and no handle is kept between calls. Reads take the same creating
 * route as writes, so asking for a value also creates a missing section. Both kinds of read work
 * on raw bytes, so the length of the stored data decides, not its type.
 */
#include "platform/RegistryManager.h"

#include "platform/Application.h"

#include <QtEndian>

#include <bit>
#include <cstring>

RegistryManager::RegistryManager(platform::RegistryScope root)
    : m_root(root), m_application(platform::Application::Current()) {}

RegistryManager::~RegistryManager() = default;

platform::RegistryKey RegistryManager::OpenProfileKey() {
    if (m_application == nullptr) {
        return {};
    }
    const QString key = m_application->GetRegistryKey();
    const QString profile = m_application->GetProfileName();
    // A null key stops here, but an empty one passes: with profile "App" it leads to Software\App.
    if (key.isNull() || profile.isEmpty()) {
        return {};
    }
    // An empty key adds an empty level, which the store's paths skip.
    return platform::Registry::Instance(m_root).CreateKey(QStringLiteral("Software\\") + key +
                                                          QLatin1Char('\\') + profile);
}

platform::RegistryKey RegistryManager::OpenSectionKey(const QString& section) {
    platform::RegistryKey profile = OpenProfileKey();
    if (!profile.IsValid()) {
        return {};
    }
    return profile.CreateSubKey(section);
}

bool RegistryManager::WriteInt(const QString& section, const QString& name, int value) {
    platform::RegistryKey key = OpenSectionKey(section);
    if (!key.IsValid()) {
        return false;
    }
    // Negative values keep their bit pattern: -1 is stored as 0xFFFFFFFF and GetInt casts it back
    // to -1.
    const bool written = key.SetDWord(name, static_cast<quint32>(value));
    // Closing persists the write; a failure there is a failed write.
    return key.Close() && written;
}

int RegistryManager::GetInt(const QString& section, const QString& name, int defaultValue) {
    const platform::RegistryKey key = OpenSectionKey(section);
    const auto value = key.Value(name);
    if (!value) {
        return defaultValue;
    }
    const QByteArray bytes = value->ToRawBytes();
    if (bytes.isEmpty() || bytes.size() > 4) {
        return defaultValue;
    }
    // Shorter data fills the low bytes and the rest stay zero: bytes 34 12 read as 0x1234, or
    // 4660.
    unsigned char buffer[4] = {};
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
    return static_cast<int>(qFromLittleEndian<quint32>(buffer));
}

bool RegistryManager::WriteDouble(const QString& section, const QString& name,
                                  const double* value) {
    // Checked before the key is opened, so a null pointer creates no section.
    if (value == nullptr) {
        return false;
    }
    platform::RegistryKey key = OpenSectionKey(section);
    if (!key.IsValid()) {
        return false;
    }
    const bool written = key.SetBinary(name, DoubleToBinary(*value));
    // Close() stands first so that it runs even when the write failed.
    return key.Close() && written;
}

bool RegistryManager::GetDouble(const QString& section, const QString& name, double* value) {
    if (value == nullptr) {
        return false;
    }
    const platform::RegistryKey key = OpenSectionKey(section);
    const auto stored = key.Value(name);
    if (!stored) {
        return false;
    }
    return BinaryToDouble(stored->ToRawBytes(), *value);
}

QByteArray RegistryManager::DoubleToBinary(double value) {
    char buffer[sizeof(double)];
    qToLittleEndian(std::bit_cast<quint64>(value), buffer);
    return QByteArray(buffer, sizeof buffer);
}

// Needs exactly eight bytes, and leaves value untouched otherwise; a QWORD also fits and is
// reinterpreted bit for bit.
bool RegistryManager::BinaryToDouble(const QByteArray& bytes, double& value) {
    if (bytes.size() != static_cast<qsizetype>(sizeof(double))) {
        return false;
    }
    value = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.constData()));
    return true;
}
