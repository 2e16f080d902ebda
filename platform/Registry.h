#pragma once

// A typed settings store shaped like the Windows registry: nested keys opened by
// backslash paths, DWORD / QWORD / string / binary values, case-insensitive but
// case-preserving names. Each scope (per user, machine-wide) is one JSON file
// shared by every handle of the process; changes are written back when a handle
// that wrote is closed, or on Flush().

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {

enum class RegistryScope { User, Machine };

enum class RegistryAccess { Read, ReadWrite };

enum class RegistryValueType { None, DWord, QWord, String, Binary };

struct RegistryValue {
    RegistryValueType type = RegistryValueType::None;
    quint32 dword = 0;
    quint64 qword = 0;
    QString string;
    QByteArray binary;

    static RegistryValue FromDWord(quint32 value);
    static RegistryValue FromQWord(quint64 value);
    static RegistryValue FromString(const QString& value);
    static RegistryValue FromBinary(const QByteArray& value);

    // The data as the Win32 registry hands it out: DWORD as 4 little-endian
    // bytes, QWORD as 8, a string as UTF-16LE with its terminating zero, binary
    // as stored; empty for None. Size-limited reads are built on this.
    QByteArray ToRawBytes() const;

    bool operator==(const RegistryValue& other) const = default;
};

class Registry;

// An open key. Small, movable, not copyable; closing it (or destroying it)
// persists what was written through it. A handle names its key by path, so it
// stays safe when the key is deleted: every operation then fails.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool IsValid() const { return m_registry != nullptr; }
    bool IsReadOnly() const { return m_access == RegistryAccess::Read; }
    RegistryScope Scope() const;
    // The path from the scope's root, with the names as stored; empty for the root.
    QString Path() const;
    // False once the key has been deleted (or the handle is invalid).
    bool Exists() const;

    // An empty name is the key's default value.
    std::optional<RegistryValue> Value(const QString& name) const;
    RegistryValueType ValueType(const QString& name) const;
    bool HasValue(const QString& name) const;
    // The typed readers answer the fallback when the value is missing or of another type.
    quint32 DWord(const QString& name, quint32 fallback = 0) const;
    quint64 QWord(const QString& name, quint64 fallback = 0) const;
    QString String(const QString& name, const QString& fallback = QString()) const;
    QByteArray Binary(const QString& name, const QByteArray& fallback = QByteArray()) const;

    bool SetValue(const QString& name, const RegistryValue& value);
    bool SetDWord(const QString& name, quint32 value);
    bool SetQWord(const QString& name, quint64 value);
    bool SetString(const QString& name, const QString& value);
    bool SetBinary(const QString& name, const QByteArray& value);
    bool DeleteValue(const QString& name);

    // In creation order.
    QStringList ValueNames() const;
    QStringList SubKeyNames() const;
    bool HasSubKey(const QString& path) const;

    // Creates every missing level, like RegCreateKeyEx; the new handle can write.
    RegistryKey CreateSubKey(const QString& path);
    // Fails (invalid handle) when the key does not exist.
    RegistryKey OpenSubKey(const QString& path, RegistryAccess access = RegistryAccess::Read) const;
    // Like RegDeleteKey: a key that has subkeys is not deleted.
    bool DeleteSubKey(const QString& path);
    // Like RegDeleteTree: the key and everything below it. An empty path empties
    // this key of its subkeys and values but keeps it.
    bool DeleteSubTree(const QString& path);

    // Writes the scope's pending changes now; the handle stays open.
    bool Flush();
    // Makes the handle invalid, first writing the scope's pending changes when
    // this handle changed anything. False when writing failed; the changes then
    // stay pending in memory.
    bool Close();

private:
    friend class Registry;
    RegistryKey(Registry* registry, QStringList path, RegistryAccess access);
    bool CheckWriteAccess() const;

    Registry* m_registry = nullptr;
    QStringList m_path;
    RegistryAccess m_access = RegistryAccess::Read;
    bool m_wrote = false;
};

// One scope's store. Paths may start, end or be doubled with backslashes; an
// empty path is the scope's root. The store may be used from any thread (a
// handle from one at a time); LastError() is the text of the most recent
// failure. Pending changes are also written when the QCoreApplication ends.
class Registry {
public:
    static Registry& Instance(RegistryScope scope);

    // Points a scope at another file (an empty path restores the default) after
    // writing its pending changes to the old one; the new file is read on next use.
    // False when the pending changes could not be written (they are dropped).
    static bool SetStorePath(RegistryScope scope, const QString& filePath);
    static QString StorePath(RegistryScope scope);
    // <XDG_CONFIG_HOME>/Talwick/registry.json for the user, the same under the
    // first folder of XDG_CONFIG_DIRS (default /etc/xdg) for the machine.
    static QString DefaultStorePath(RegistryScope scope);

    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    RegistryScope Scope() const { return m_scope; }

    RegistryKey CreateKey(const QString& path);
    RegistryKey OpenKey(const QString& path, RegistryAccess access = RegistryAccess::Read);
    bool KeyExists(const QString& path);
    // These two persist at once, as if through a handle that was closed.
    bool DeleteKey(const QString& path);
    bool DeleteTree(const QString& path);

    bool HasPendingChanges() const;
    // Writes the pending changes: under a lock file, re-reads the file when
    // another process changed it, replays our changes on top and replaces it.
    bool Flush();
    // Drops the in-memory state, pending changes included, and reads the file
    // again. False when the file is damaged or unreadable (the store is then empty).
    bool Reload();

    QString LastError() const;

private:
    friend class RegistryKey;
    struct State;

    explicit Registry(RegistryScope scope);
    ~Registry();
    static void FlushAtTeardown();

    std::unique_ptr<State> m_state;
    const RegistryScope m_scope;
};

}  // namespace platform
