#pragma once

#include "platform/Registry.h"

#include <QByteArray>
#include <QString>

namespace platform {
class Application;
}

// Reads and writes single values of one section of the application's profile
// ("Software\<key>\<profile>\<section>"). Callers make one on the stack for a
// few values; every call opens and closes its keys, and a section is created
// on reading too. Failures show only in the return values.
class RegistryManager {
public:
    // Takes the current application, whose registry key and profile name say
    // where the profile is; without one every call fails.
    explicit RegistryManager(platform::RegistryScope root);
    virtual ~RegistryManager();

    RegistryManager(const RegistryManager&) = delete;
    RegistryManager& operator=(const RegistryManager&) = delete;

    // Creates or opens the profile key (writable); invalid on failure.
    virtual platform::RegistryKey OpenProfileKey();
    // Creates or opens the section below the profile (writable); invalid on failure.
    virtual platform::RegistryKey OpenSectionKey(const QString& section);

    // A 32-bit registry integer.
    bool WriteInt(const QString& section, const QString& name, int value);
    // The value's first 4 bytes or fewer as a little-endian number, whatever
    // its type; the default when it is missing, empty, longer than 4 bytes or
    // the section does not open.
    int GetInt(const QString& section, const QString& name, int defaultValue);
    // The 8 bytes of *value as a binary value.
    bool WriteDouble(const QString& section, const QString& name, const double* value);
    // Only a value of exactly 8 bytes is a double; anything else fails and
    // leaves *value as it was.
    bool GetDouble(const QString& section, const QString& name, double* value);

    // The binary form of a double in the registry: its 8 bytes, little-endian.
    static QByteArray DoubleToBinary(double value);
    // False, value unchanged, unless bytes holds exactly 8 bytes.
    static bool BinaryToDouble(const QByteArray& bytes, double& value);

private:
    platform::RegistryScope m_root;
    const platform::Application* m_application;
};
