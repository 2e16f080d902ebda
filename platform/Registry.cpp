/*
 * Keeps a Windows-like tree of keys and typed values in a JSON file, with one store for the user
 * and one for the machine. A store is read on first use; key handles hold a path, not a node, and
 * look the node up again on each call. A change goes into the tree and into a list of pending
 * changes, and reaches the disk when the handle that made it closes or a flush is asked for. A
 * flush locks and rereads the file, and replays the pending changes if another process rewrote it.
 * One mutex per store guards this state.
 */
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A hostile or runaway file must not exhaust memory; the workspace and option
// sections of a real profile are a few hundred kilobytes.
constexpr qint64 kMaxStoreFileSize = 64 * 1024 * 1024;
// Two JSON nesting levels per key level: stays well inside Qt's parser limit.
constexpr int kMaxKeyDepth = 256;
// The limits on names, value sizes and depth are applied both when a change is made and when the
// file is parsed. They must stay in step: a change accepted in memory but refused by ParseKey
// would turn the whole saved file into a damaged one.
constexpr int kMaxKeyNameLength = 255;
constexpr int kMaxValueNameLength = 16383;
// Measured with RawSize, so a string may have up to 524287 characters: (524287 + 1) * 2 = 1048576.
constexpr qsizetype kMaxValueSize = 1024 * 1024;
// The wait happens with the store's mutex held, so other threads using the same store wait as
// well.
constexpr int kLockTimeoutMs = 5000;
constexpr qint64 kReadPieceSize = 256 * 1024;
// ParseStore accepts exactly this number. Raising it without reading the old version too makes
// existing files count as damaged, and the next flush moves them aside.
constexpr int kFormatVersion = 1;
constexpr int kMaxDamagedCopies = 100;
constexpr char kFormatName[] = "kestrad-registry";
constexpr char kVendorFolder[] = "Talwick";
constexpr char kStoreFileName[] = "registry.json";
constexpr char kDefaultMachineConfigDir[] = "/etc/xdg";

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Leading, trailing and doubled backslashes vanish: "\A\\B\" gives A and B. An empty path gives an
// empty list, which stands for the key the path starts from.
QStringList SplitPath(const QString& path) {
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QString JoinPath(const QStringList& path) {
    return path.join(QLatin1Char('\\'));
}

// The size in the Windows layout, not in the JSON file. A string counts two bytes per character
// plus a two-byte terminator, so "abc" takes (3 + 1) * 2 = 8.
qsizetype RawSize(const RegistryValue& value) {
    switch (value.type) {
        case RegistryValueType::DWord:
            return 4;
        case RegistryValueType::QWord:
            return 8;
        case RegistryValueType::String:
            return (value.string.size() + 1) * 2;
        case RegistryValueType::Binary:
            return value.binary.size();
        case RegistryValueType::None:
            break;
    }
    return 0;
}

// Only the field that belongs to the type is kept, so equal values compare equal.
RegistryValue Normalized(const RegistryValue& value) {
    switch (value.type) {
        case RegistryValueType::DWord:
            return RegistryValue::FromDWord(value.dword);
        case RegistryValueType::QWord:
            return RegistryValue::FromQWord(value.qword);
        case RegistryValueType::String:
            return RegistryValue::FromString(value.string);
        case RegistryValueType::Binary:
            return RegistryValue::FromBinary(value.binary);
        case RegistryValueType::None:
            break;
    }
    return {};
}

// One key in memory. Values and subkeys stay in the order they were added and are searched one by
// one. Names are unique without regard to case; the code that adds entries looks for an existing
// one first to keep it so.
struct KeyNode {
    QString name;
    std::vector<std::pair<QString, RegistryValue>> values;
    // Held by pointer so that a node keeps its address when the vector grows; EnsureKey goes on
    // using a node after inserting it.
    std::vector<std::unique_ptr<KeyNode>> subKeys;

    KeyNode* FindSubKey(const QString& subKeyName) const {
        for (const auto& subKey : subKeys) {
            if (SameName(subKey->name, subKeyName)) {
                return subKey.get();
            }
        }
        return nullptr;
    }

    void RemoveSubKey(const KeyNode* subKey) {
        // Compares addresses, not names. The node and its whole subtree are destroyed here, so the
        // caller's pointer is dead afterwards.
        std::erase_if(subKeys, [subKey](const auto& each) { return each.get() == subKey; });
    }

    // The result points into the vector and holds until the values next change; RegistryKey::Value
    // copies it out before releasing the mutex.
    const RegistryValue* FindValue(const QString& valueName) const {
        for (const auto& [storedName, value] : values) {
            if (SameName(storedName, valueName)) {
                return &value;
            }
        }
        return nullptr;
    }

    // An existing value keeps the spelling of its name, as on Windows.
    void SetValue(const QString& valueName, const RegistryValue& value) {
        for (auto& [storedName, stored] : values) {
            if (SameName(storedName, valueName)) {
                stored = value;
                return;
            }
        }
        values.emplace_back(valueName, value);
    }

    // Tells whether something was removed, so that DeleteValue can report a missing name.
    bool RemoveValue(const QString& valueName) {
        return std::erase_if(values, [&valueName](const auto& each) {
                   return SameName(each.first, valueName);
               }) > 0;
    }

    void Clear() {
        values.clear();
        subKeys.clear();
    }
};

// An empty path finds the root itself; a missing step anywhere gives null.
KeyNode* FindKey(KeyNode& root, const QStringList& path) {
    KeyNode* key = &root;
    for (const QString& name : path) {
        key = key->FindSubKey(name);
        if (key == nullptr) {
            return nullptr;
        }
    }
    return key;
}

// Adds whatever part of the path is missing. With A present, the path A\B\C adds B and then C
// below it. The flag is set to true on an addition but not reset otherwise, so the caller must
// start it at false.
KeyNode* EnsureKey(KeyNode& root, const QStringList& path, bool* created) {
    KeyNode* key = &root;
    for (const QString& name : path) {
        KeyNode* subKey = key->FindSubKey(name);
        if (subKey == nullptr) {
            auto newKey = std::make_unique<KeyNode>();
            newKey->name = name;
            // Taken before the move below, which leaves newKey empty.
            subKey = newKey.get();
            key->subKeys.push_back(std::move(newKey));
            if (created != nullptr) {
                *created = true;
            }
        }
        key = subKey;
    }
    return key;
}

// One change made in this process since the file was last written. When
// another process rewrote the file meanwhile, the changes are replayed on top
// of its content; a replayed change that no longer applies is skipped.
struct PendingChange {
    // Deleting a key and deleting a tree are separate kinds because they replay differently when
    // another process has added subkeys meanwhile.
    enum class Kind { CreateKey, SetValue, DeleteValue, DeleteKey, DeleteTree, ClearKey };
    Kind kind = Kind::CreateKey;
    // Counted from the root of the store, whatever handle made the change, since a replay starts
    // at the root.
    QStringList path;
    // Set for value changes; left empty for changes to whole keys.
    QString valueName;
    RegistryValue value;
};

// Applies one change to a freshly read tree. Changes must be replayed in the order they were made:
// setting a value and then deleting its key gives another result than the reverse.
void Replay(KeyNode& root, const PendingChange& change) {
    switch (change.kind) {
        case PendingChange::Kind::CreateKey:
            EnsureKey(root, change.path, nullptr);
            break;
        case PendingChange::Kind::SetValue:
            // The key is made again if the other process deleted it, so a value set here is not
            // lost.
            EnsureKey(root, change.path, nullptr)->SetValue(change.valueName, change.value);
            break;
        case PendingChange::Kind::DeleteValue:
            if (KeyNode* key = FindKey(root, change.path)) {
                key->RemoveValue(change.valueName);
            }
            break;
        case PendingChange::Kind::ClearKey:
            if (KeyNode* key = FindKey(root, change.path)) {
                key->Clear();
            }
            break;
        case PendingChange::Kind::DeleteKey:
        case PendingChange::Kind::DeleteTree: {
            // The root has no parent to be removed from, and last() must not be called on an empty
            // list.
            if (change.path.isEmpty()) {
                break;
            }
            KeyNode* parent = FindKey(root, change.path.mid(0, change.path.size() - 1));
            KeyNode* key = parent != nullptr ? parent->FindSubKey(change.path.last()) : nullptr;
            // A plain delete was allowed because the key had no subkeys here. If the file now has
            // some, the key stays, so that the other process's additions survive.
            if (key != nullptr &&
                (change.kind == PendingChange::Kind::DeleteTree || key->subKeys.empty())) {
                parent->RemoveSubKey(key);
            }
            break;
        }
    }
}

// ---- file format ----------------------------------------------------------

QString TypeTag(RegistryValueType type) {
    // These words are the ones ParseValueData compares with. Changing one here alone would make
    // the next load refuse the file.
    switch (type) {
        case RegistryValueType::DWord:
            return QStringLiteral("dword");
        case RegistryValueType::QWord:
            return QStringLiteral("qword");
        case RegistryValueType::String:
            return QStringLiteral("string");
        case RegistryValueType::Binary:
            return QStringLiteral("binary");
        case RegistryValueType::None:
            break;
    }
    return QString();
}

// Walks the tree depth first. Empty lists are left out, which ParseKey reads as no entries. The
// root is written without a name, and ParseKey does not ask for one there.
QJsonObject SerializeKey(const KeyNode& key, bool isRoot) {
    QJsonObject object;
    if (!isRoot) {
        object.insert(QStringLiteral("name"), key.name);
    }
    if (!key.values.empty()) {
        QJsonArray values;
        for (const auto& [name, value] : key.values) {
            QJsonObject entry;
            entry.insert(QStringLiteral("name"), name);
            entry.insert(QStringLiteral("type"), TypeTag(value.type));
            switch (value.type) {
                case RegistryValueType::DWord:
                    // Widened to a signed 64-bit number first, so that 4294967295 is stored as
                    // itself and not as -1.
                    entry.insert(QStringLiteral("data"), static_cast<qint64>(value.dword));
                    break;
                case RegistryValueType::QWord:
                    // A JSON number (a double) cannot hold every 64-bit value.
                    entry.insert(QStringLiteral("data"), QString::number(value.qword));
                    break;
                case RegistryValueType::String:
                    entry.insert(QStringLiteral("data"), value.string);
                    break;
                case RegistryValueType::Binary:
                    entry.insert(QStringLiteral("data"),
                                 QString::fromLatin1(value.binary.toBase64()));
                    break;
                case RegistryValueType::None:
                    break;
            }
            values.append(entry);
        }
        object.insert(QStringLiteral("values"), values);
    }
    if (!key.subKeys.empty()) {
        QJsonArray subKeys;
        for (const auto& subKey : key.subKeys) {
            subKeys.append(SerializeKey(*subKey, false));
        }
        object.insert(QStringLiteral("keys"), subKeys);
    }
    return object;
}

// The format name and version written here are what ParseStore checks before it looks at the root.
QByteArray SerializeStore(const KeyNode& root) {
    QJsonObject document;
    document.insert(QStringLiteral("format"), QLatin1String(kFormatName));
    document.insert(QStringLiteral("version"), kFormatVersion);
    document.insert(QStringLiteral("root"), SerializeKey(root, true));
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// Strict on purpose of the tag: data of another JSON type is not converted. No result makes
// ParseKey give up, and with it the whole file.
std::optional<RegistryValue> ParseValueData(const QString& tag, const QJsonValue& data) {
    if (tag == QLatin1String("dword")) {
        if (!data.isDouble()) {
            return std::nullopt;
        }
        const double number = data.toDouble();
        // Takes whole numbers from 0 to 4294967295; 1.5, -1 and 4294967296 are refused rather than
        // rounded or wrapped by the cast below.
        if (number < 0 || number > 4294967295.0 || std::floor(number) != number) {
            return std::nullopt;
        }
        return RegistryValue::FromDWord(static_cast<quint32>(number));
    }
    if (tag == QLatin1String("qword")) {
        bool ok = false;
        // For data that is not a string, toString gives an empty string and the conversion fails,
        // so a plain JSON number is refused here.
        const quint64 number = data.toString().toULongLong(&ok, 10);
        if (!data.isString() || !ok) {
            return std::nullopt;
        }
        return RegistryValue::FromQWord(number);
    }
    if (tag == QLatin1String("string")) {
        if (!data.isString()) {
            return std::nullopt;
        }
        return RegistryValue::FromString(data.toString());
    }
    if (tag == QLatin1String("binary")) {
        if (!data.isString()) {
            return std::nullopt;
        }
        // By default Qt skips characters that are not Base64, which would give shortened data
        // without a sign of it; with this option they are an error.
        const auto decoded = QByteArray::fromBase64Encoding(
            data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            return std::nullopt;
        }
        return RegistryValue::FromBinary(decoded.decoded);
    }
    return std::nullopt;
}

// Fills key from its JSON object, values first and then subkeys by recursion. The first problem
// ends it with a message and leaves the key half filled; ParseStore then drops the whole tree, so
// no partial content gets out. The root has depth 0.
bool ParseKey(const QJsonObject& object, KeyNode& key, const QString& keyPath, int depth,
              QString* error) {
    const QString where = keyPath.isEmpty() ? QStringLiteral("the root key")
                                            : QStringLiteral("key \"%1\"").arg(keyPath);
    const QJsonValue values = object.value(QStringLiteral("values"));
    // A missing list is fine and is read as empty; something else under that name is not.
    if (!values.isUndefined() && !values.isArray()) {
        *error = QStringLiteral("the values of %1 are not a list").arg(where);
        return false;
    }
    const QJsonArray valueList = values.toArray();
    for (qsizetype i = 0; i < valueList.size(); ++i) {
        const QJsonValue entryValue = valueList.at(i);
        const QJsonObject entry = entryValue.toObject();
        const QJsonValue name = entry.value(QStringLiteral("name"));
        // An empty value name passes, unlike an empty key name further down.
        if (!entryValue.isObject() || !name.isString() ||
            name.toString().size() > kMaxValueNameLength) {
            *error = QStringLiteral("%1 has a value without a valid name").arg(where);
            return false;
        }
        const QString valueName = name.toString();
        // The comparison ignores case, so "Size" and "size" in one key clash. Keeping both would
        // leave the second out of reach of FindValue.
        if (key.FindValue(valueName) != nullptr) {
            *error = QStringLiteral("%1 has the value \"%2\" twice").arg(where, valueName);
            return false;
        }
        const auto value = ParseValueData(entry.value(QStringLiteral("type")).toString(),
                                          entry.value(QStringLiteral("data")));
        // Checked on the decoded value, by the same measure that SetValue uses.
        if (!value || RawSize(*value) > kMaxValueSize) {
            *error =
                QStringLiteral("value \"%1\" of %2 has a bad type or data").arg(valueName, where);
            return false;
        }
        key.values.emplace_back(valueName, *value);
    }

    const QJsonValue subKeys = object.value(QStringLiteral("keys"));
    if (!subKeys.isUndefined() && !subKeys.isArray()) {
        *error = QStringLiteral("the subkeys of %1 are not a list").arg(where);
        return false;
    }
    const QJsonArray subKeyList = subKeys.toArray();
    // A key at depth 256 may exist but may not have subkeys. CreateSubKey draws the same line: a
    // path of 256 names passes, one of 257 does not. The check also bounds the recursion.
    if (!subKeyList.isEmpty() && depth >= kMaxKeyDepth) {
        *error = QStringLiteral("keys are nested deeper than %1 levels").arg(kMaxKeyDepth);
        return false;
    }
    for (qsizetype i = 0; i < subKeyList.size(); ++i) {
        const QJsonValue subKeyValue = subKeyList.at(i);
        const QJsonObject subKeyObject = subKeyValue.toObject();
        const QString name = subKeyObject.value(QStringLiteral("name")).toString();
        // A backslash inside a name could not be addressed, because SplitPath would cut it into
        // two names; an empty name would be dropped by it.
        if (!subKeyValue.isObject() || name.isEmpty() || name.size() > kMaxKeyNameLength ||
            name.contains(QLatin1Char('\\'))) {
            *error = QStringLiteral("%1 has a subkey without a valid name").arg(where);
            return false;
        }
        if (key.FindSubKey(name) != nullptr) {
            *error = QStringLiteral("%1 has the subkey \"%2\" twice").arg(where, name);
            return false;
        }
        auto subKey = std::make_unique<KeyNode>();
        subKey->name = name;
        // Used for the error messages, so that they name the place in the file.
        const QString subKeyPath = keyPath.isEmpty() ? name : keyPath + QLatin1Char('\\') + name;
        if (!ParseKey(subKeyObject, *subKey, subKeyPath, depth + 1, error)) {
            return false;
        }
        key.subKeys.push_back(std::move(subKey));
    }
    return true;
}

// Returns null with the message set, or a complete tree. The format name is compared before the
// version, so a foreign JSON file is reported as such and not as a wrong version.
std::unique_ptr<KeyNode> ParseStore(const QByteArray& bytes, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not valid JSON (%1 at offset %2)")
                     .arg(parseError.errorString(), QString::number(parseError.offset));
        return nullptr;
    }
    const QJsonObject object = document.object();
    if (!document.isObject() ||
        object.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName)) {
        *error = QStringLiteral("not a registry file");
        return nullptr;
    }
    const QJsonValue version = object.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() != kFormatVersion) {
        *error = QStringLiteral("unsupported format version");
        return nullptr;
    }
    const QJsonValue rootValue = object.value(QStringLiteral("root"));
    if (!rootValue.isObject()) {
        *error = QStringLiteral("the root key is missing");
        return nullptr;
    }
    auto root = std::make_unique<KeyNode>();
    if (!ParseKey(rootValue.toObject(), *root, QString(), 0, error)) {
        return nullptr;
    }
    return root;
}

// ---- the file on disk -----------------------------------------------------

enum class DiskStatus { Missing, Ok, Damaged, Unreadable };

// The result of one read. The tree is set only with status Ok, the error only with Damaged or
// Unreadable. The fingerprint is empty for Missing and Unreadable, as there is no content to
// compare.
struct DiskContent {
    DiskStatus status = DiskStatus::Missing;
    // Tells whether the file changed since we last saw it.
    QByteArray fingerprint;
    QString error;
    std::unique_ptr<KeyNode> root;
};

// A hash is kept instead of the bytes, so a later flush can notice a rewrite without holding a
// second copy of the file.
QByteArray ContentFingerprint(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Sorts the outcome by what a flush may do next: a missing file can be written, an intact one
// merged with, a damaged one moved aside and replaced, while an unreadable one stops the flush,
// since its content may still be good.
DiskContent ReadStoreFile(const QString& path) {
    DiskContent content;
    const QFileInfo info(path);
    if (!info.exists()) {
        return content;
    }
    if (!info.isFile() || info.size() > kMaxStoreFileSize) {
        // Not read at all (a folder, a device, a pipe that would block, or too
        // big): size and time stand in for the content.
        content.status = DiskStatus::Damaged;
        content.fingerprint = QByteArray::number(info.size()) + ':' +
                              QByteArray::number(info.lastModified().toMSecsSinceEpoch());
        content.error =
            info.isFile()
                ? QStringLiteral("%1 is larger than %2 bytes")
                      .arg(QDir::toNativeSeparators(path), QString::number(kMaxStoreFileSize))
                : QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path));
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.status = DiskStatus::Unreadable;
        content.error = QStringLiteral("cannot read %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString());
        return content;
    }
    // In pieces: one read of the whole limit would allocate the limit every time.
    QByteArray bytes;
    // The file may have grown since its size was checked, so the limit is watched here too. At
    // exactly the limit the loop runs once more and finds the end; one byte more makes the size
    // exceed the limit and ends the loop, which the check below then reports.
    while (bytes.size() <= kMaxStoreFileSize) {
        const QByteArray piece = file.read(kReadPieceSize);
        if (piece.isEmpty()) {
            break;
        }
        bytes += piece;
    }
    // An empty piece means either the end or a failure. Without this check a read that broke off
    // would be parsed as a cut-off file and count as damaged.
    if (file.error() != QFileDevice::NoError) {
        content.status = DiskStatus::Unreadable;
        content.error = QStringLiteral("cannot read %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString());
        return content;
    }
    // Taken before the size and syntax checks, so that a damaged file has a fingerprint too and a
    // flush can tell whether it has changed since.
    content.fingerprint = ContentFingerprint(bytes);
    if (bytes.size() > kMaxStoreFileSize) {
        content.status = DiskStatus::Damaged;
        content.error =
            QStringLiteral("%1 is larger than %2 bytes")
                .arg(QDir::toNativeSeparators(path), QString::number(kMaxStoreFileSize));
        return content;
    }
    QString parseError;
    content.root = ParseStore(bytes, &parseError);
    if (content.root == nullptr) {
        content.status = DiskStatus::Damaged;
        content.error =
            QStringLiteral("%1 is damaged: %2").arg(QDir::toNativeSeparators(path), parseError);
        return content;
    }
    content.status = DiskStatus::Ok;
    return content;
}

// Writing needs the folder (for the temporary file and the lock) and, when the
// file exists, the file itself; a missing folder must be creatable.
bool IsStoreWritable(const QString& path) {
    const QFileInfo file(path);
    if (file.isFile() && !file.isWritable()) {
        return false;
    }
    QString folder = file.absolutePath();
    // Climbs to the nearest folder that exists, since mkpath would have to start there. For
    // /a/b/c/registry.json with only /a present, the permissions of /a decide. A folder that is
    // its own parent ends the climb.
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) {
            return false;
        }
        folder = parent;
    }
    const QFileInfo folderInfo(folder);
    return folderInfo.isDir() && folderInfo.isWritable();
}

// Returns the new path, or nothing when no free name was found or the rename failed; the file then
// stays where it is.
std::optional<QString> MoveAsideDamaged(const QString& path) {
    QString target = path + QStringLiteral(".damaged");
    // Tries ".damaged", then ".damaged.2" up to ".damaged.100", so earlier copies are kept. A link
    // whose target is gone does not count as existing, hence the second test.
    for (int copy = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++copy) {
        if (copy > kMaxDamagedCopies) {
            return std::nullopt;
        }
        target = path + QStringLiteral(".damaged.") + QString::number(copy);
    }
    if (!QDir().rename(path, target)) {
        return std::nullopt;
    }
    return target;
}

}  // namespace

// ---- RegistryValue --------------------------------------------------------

RegistryValue RegistryValue::FromDWord(quint32 value) {
    RegistryValue result;
    result.type = RegistryValueType::DWord;
    result.dword = value;
    return result;
}

RegistryValue RegistryValue::FromQWord(quint64 value) {
    RegistryValue result;
    result.type = RegistryValueType::QWord;
    result.qword = value;
    return result;
}

RegistryValue RegistryValue::FromString(const QString& value) {
    RegistryValue result;
    result.type = RegistryValueType::String;
    result.string = value;
    return result;
}

RegistryValue RegistryValue::FromBinary(const QByteArray& value) {
    RegistryValue result;
    result.type = RegistryValueType::Binary;
    result.binary = value;
    return result;
}

// Gives the bytes as Windows would store them, little-endian whatever the machine. An untyped
// value gives an empty array.
QByteArray RegistryValue::ToRawBytes() const {
    switch (type) {
        case RegistryValueType::DWord: {
            QByteArray bytes(4, '\0');
            qToLittleEndian(dword, bytes.data());
            return bytes;
        }
        case RegistryValueType::QWord: {
            QByteArray bytes(8, '\0');
            qToLittleEndian(qword, bytes.data());
            return bytes;
        }
        case RegistryValueType::String: {
            // Starts zeroed and one character longer than the text, so the terminator is already
            // in place: "A" becomes the bytes 41 00 00 00.
            QByteArray bytes(RawSize(*this), '\0');
            for (qsizetype i = 0; i < string.size(); ++i) {
                qToLittleEndian<quint16>(string.at(i).unicode(), bytes.data() + 2 * i);
            }
            return bytes;
        }
        case RegistryValueType::Binary:
            return binary;
        case RegistryValueType::None:
            break;
    }
    return QByteArray();
}

// ---- Registry::State ------------------------------------------------------

struct Registry::State {
    explicit State(RegistryScope storeScope) : scope(storeScope) {}

    const RegistryScope scope;
    // Mutable because StorePath locks it through a const State. It is not recursive, so a method
    // that holds it must not call the public methods of Registry or RegistryKey that lock it
    // again.
    mutable QMutex mutex;
    QString overridePath;
    // True once a read was tried, even if it failed.
    bool loaded = false;
    // Settled by Load and used by Flush, so changes go back to the file they were based on.
    QString filePath;
    // Not null at any time, so a store that could not be read behaves as an empty one.
    std::unique_ptr<KeyNode> root = std::make_unique<KeyNode>();
    // In the order they were made. The tree already contains them; the list is kept for a replay
    // and to tell whether there is something to write.
    std::vector<PendingChange> pending;
    // This and the fingerprint describe the file as last read by Load or written by Flush; Flush
    // compares them with what it finds.
    DiskStatus diskStatus = DiskStatus::Missing;
    QByteArray diskFingerprint;
    QString lastError;

    // The members below expect the mutex to be held.

    bool Fail(const QString& text) {
        // Kept until the next failure, as success does not clear it. It is therefore meaningful
        // right after a call that failed.
        lastError = text;
        return false;
    }

    // An empty override means the default place for the scope.
    QString ResolvedPath() const {
        return overridePath.isEmpty() ? Registry::DefaultStorePath(scope) : overridePath;
    }

    // Drops unsaved changes as well. A caller that wants them kept must flush first, as
    // SetStorePath does.
    void Unload() {
        loaded = false;
        root = std::make_unique<KeyNode>();
        pending.clear();
        diskStatus = DiskStatus::Missing;
        diskFingerprint.clear();
    }

    bool Load() {
        Unload();
        // Set before the read, so that a file that cannot be read is not tried again, with a
        // warning, on each access. An explicit Reload does try again.
        loaded = true;
        filePath = ResolvedPath();
        if (filePath.isEmpty()) {
            diskStatus = DiskStatus::Unreadable;
            return Fail(QStringLiteral("no folder for the settings file is known"));
        }
        DiskContent disk = ReadStoreFile(filePath);
        // Recorded on failure too: a flush needs to know later that the tree did not come from an
        // intact file.
        diskStatus = disk.status;
        diskFingerprint = disk.fingerprint;
        if (disk.status == DiskStatus::Ok) {
            root = std::move(disk.root);
        }
        if (disk.status == DiskStatus::Damaged || disk.status == DiskStatus::Unreadable) {
            // The store starts empty; a damaged file is kept aside before it is replaced.
            qWarning("Registry: %s", qUtf8Printable(disk.error));
            return Fail(disk.error);
        }
        return true;
    }

    void EnsureLoaded() {
        if (!loaded) {
            Load();
        }
    }

    // The entry point for lookups, which also loads the store on first use. The pointer holds only
    // while the mutex is held, because a flush may replace the whole tree.
    KeyNode* Find(const QStringList& path) {
        EnsureLoaded();
        return FindKey(*root, path);
    }

    // The path with the names as stored; the key must exist.
    QStringList StoredPath(const QStringList& path) {
        QStringList stored;
        // Does not load the store; its callers have gone through Find by then.
        KeyNode* key = root.get();
        for (const QString& name : path) {
            key = key->FindSubKey(name);
            stored.append(key->name);
        }
        return stored;
    }

    // An early answer, so that a change is refused before it is made in memory. Permissions may
    // still change afterwards, and Flush reports its own failures.
    bool CheckWritable() {
        EnsureLoaded();
        if (!IsStoreWritable(filePath)) {
            return Fail(QStringLiteral("access denied: %1 is not writable")
                            .arg(QDir::toNativeSeparators(filePath)));
        }
        return true;
    }

    // Brings the pending changes to disk in the order lock, reread, merge, write. A failure at any
    // step leaves the tree and the pending list as they were, so a later call can try again.
    bool Flush() {
        // With nothing to save, no folder, lock or file is created.
        if (pending.empty()) {
            return true;
        }
        if (filePath.isEmpty()) {
            return Fail(QStringLiteral("no folder for the settings file is known"));
        }
        const QString nativePath = QDir::toNativeSeparators(filePath);
        // Must come before the lock, since the lock file lives in the same folder.
        if (!QDir().mkpath(QFileInfo(filePath).absolutePath())) {
            return Fail(QStringLiteral("cannot create the folder of %1").arg(nativePath));
        }
        QLockFile lock(filePath + QStringLiteral(".lock"));
        if (!lock.tryLock(kLockTimeoutMs)) {
            return Fail(QStringLiteral("cannot lock %1: another process holds it or the "
                                       "folder is not writable")
                            .arg(nativePath));
        }

        // Read while the lock is held, so another process that flushes through this code cannot
        // write between this read and the write below. The lock is released when the function
        // returns.
        DiskContent disk = ReadStoreFile(filePath);
        if (disk.status == DiskStatus::Unreadable) {
            return Fail(disk.error);
        }
        // Missing then and missing now is no change; present both times is one when the
        // fingerprints differ. A file unreadable at load left an empty fingerprint, so once it can
        // be read it counts as changed and its content is merged instead of overwritten.
        const bool changed =
            disk.status == DiskStatus::Missing
                ? diskStatus != DiskStatus::Missing
                : diskStatus == DiskStatus::Missing || disk.fingerprint != diskFingerprint;
        // Our tree already holds our changes on top of what we last read; only a
        // file that another process has rewritten needs them replayed. A file
        // damaged meanwhile gives nothing to build on: our tree stands.
        std::unique_ptr<KeyNode> merged;
        if (changed && disk.status == DiskStatus::Ok) {
            merged = std::move(disk.root);
        } else if (changed && disk.status == DiskStatus::Missing) {
            // The file was removed meanwhile. Starting from an empty tree saves the pending
            // changes alone and does not bring the removed settings back.
            merged = std::make_unique<KeyNode>();
        }
        if (merged != nullptr) {
            for (const PendingChange& change : pending) {
                Replay(*merged, change);
            }
        }
        const QByteArray bytes = SerializeStore(merged != nullptr ? *merged : *root);
        // The limit for reading holds for writing too; a larger file would count as damaged at the
        // next load. Checked before the old file is touched.
        if (bytes.size() > kMaxStoreFileSize) {
            return Fail(QStringLiteral("the settings would exceed %1 bytes; %2 is unchanged")
                            .arg(kMaxStoreFileSize)
                            .arg(nativePath));
        }

        // The damaged file must be out of the way first, as the save below would replace it and
        // its content would be lost.
        if (disk.status == DiskStatus::Damaged) {
            const auto keptAs = MoveAsideDamaged(filePath);
            if (!keptAs) {
                return Fail(QStringLiteral("cannot move the damaged %1 aside").arg(nativePath));
            }
            qWarning("Registry: the damaged %s is kept as %s", qUtf8Printable(nativePath),
                     qUtf8Printable(QDir::toNativeSeparators(*keptAs)));
        }

        // QSaveFile writes to a temporary file and renames it on commit, so a reader finds either
        // the old content or the new, not half of one.
        QSaveFile file(filePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            return Fail(QStringLiteral("cannot write %1: %2").arg(nativePath, file.errorString()));
        }
        // Taken over only after the commit. From here on the tree also shows what the other
        // process wrote.
        if (merged != nullptr) {
            root = std::move(merged);
        }
        pending.clear();
        diskStatus = DiskStatus::Ok;
        // The fingerprint of our own output, so that the next flush does not take it for another
        // process's rewrite.
        diskFingerprint = ContentFingerprint(bytes);
        return true;
    }

    // Deletes the key at base + relative, with its subkeys when tree is set; an
    // empty relative path with tree set empties the base key instead.
    bool DeleteKey(const QStringList& base, const QStringList& relative, bool tree) {
        const QStringList path = base + relative;
        KeyNode* key = Find(path);
        if (key == nullptr) {
            return Fail(QStringLiteral("key not found: %1").arg(JoinPath(path)));
        }
        PendingChange change;
        change.path = path;
        // With no relative path the key is the base itself, which may be the root. It is not
        // removed, so a handle on it goes on working.
        if (relative.isEmpty()) {
            if (!tree) {
                return Fail(QStringLiteral("no subkey named to delete"));
            }
            key->Clear();
            change.kind = PendingChange::Kind::ClearKey;
        } else {
            if (!tree && !key->subKeys.empty()) {
                return Fail(
                    QStringLiteral("key %1 has subkeys and cannot be deleted").arg(JoinPath(path)));
            }
            // The parent exists because the key was just found below it. This frees the key, so it
            // must not be used after this line.
            FindKey(*root, path.mid(0, path.size() - 1))->RemoveSubKey(key);
            change.kind = tree ? PendingChange::Kind::DeleteTree : PendingChange::Kind::DeleteKey;
        }
        // Recorded after the tree was changed, so a refused deletion leaves no pending change
        // behind.
        pending.push_back(std::move(change));
        return true;
    }
};

// ---- Registry -------------------------------------------------------------

Registry::Registry(RegistryScope scope) : m_state(std::make_unique<State>(scope)), m_scope(scope) {}

// Only for a process without a QCoreApplication: otherwise the application's
// teardown has already flushed, while Qt was still whole.
Registry::~Registry() {
    QMutexLocker locker(&m_state->mutex);
    if (!m_state->pending.empty() && !m_state->Flush()) {
        qWarning("Registry: settings not saved: %s", qUtf8Printable(m_state->lastError));
    }
}

Registry& Registry::Instance(RegistryScope scope) {
    // Function-local statics: both stores are made on the first call, thread-safely, and no file
    // is read yet.
    static Registry user(RegistryScope::User);
    static Registry machine(RegistryScope::Machine);
    // Initialised once, which registers the teardown flush a single time however often Instance is
    // called.
    static const bool flushAtTeardown = [] {
        qAddPostRoutine(&Registry::FlushAtTeardown);
        return true;
    }();
    Q_UNUSED(flushAtTeardown);
    return scope == RegistryScope::Machine ? machine : user;
}

// Run by Qt when the QCoreApplication is destroyed. It catches changes whose handle is still open
// or whose earlier flush failed. A failure in the user store does not keep the machine store from
// being saved.
void Registry::FlushAtTeardown() {
    for (const RegistryScope scope : {RegistryScope::User, RegistryScope::Machine}) {
        Registry& registry = Instance(scope);
        if (registry.HasPendingChanges() && !registry.Flush()) {
            qWarning("Registry: settings not saved: %s", qUtf8Printable(registry.LastError()));
        }
    }
}

// Saves to the old file before switching, then forgets the old content; the new file is read at
// the next access. The switch happens even if saving failed, and false then tells that changes
// were dropped. Open handles keep their path and look it up in the new store.
bool Registry::SetStorePath(RegistryScope scope, const QString& filePath) {
    State& state = *Instance(scope).m_state;
    QMutexLocker locker(&state.mutex);
    bool saved = true;
    if (state.loaded && !state.pending.empty()) {
        saved = state.Flush();
        if (!saved) {
            qWarning("Registry: settings dropped: %s", qUtf8Printable(state.lastError));
        }
    }
    state.Unload();
    state.overridePath = filePath;
    return saved;
}

// Answers without loading the store.
QString Registry::StorePath(RegistryScope scope) {
    const State& state = *Instance(scope).m_state;
    QMutexLocker locker(&state.mutex);
    return state.ResolvedPath();
}

QString Registry::DefaultStorePath(RegistryScope scope) {
    const QString relative =
        QStringLiteral("/%1/%2").arg(QLatin1String(kVendorFolder), QLatin1String(kStoreFileName));
    // An empty result means that Qt knows no such folder; Load turns it into an error.
    if (scope == RegistryScope::User) {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        return folder.isEmpty() ? QString() : folder + relative;
    }
    // The XDG rules ignore relative entries.
    const QStringList folders =
        qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The first absolute entry wins, whether or not the folder exists. With "etc:/opt/cfg" the
    // relative "etc" is passed over and /opt/cfg is used; with no usable entry the default folder
    // below is.
    for (const QString& folder : folders) {
        if (QDir::isAbsolutePath(folder)) {
            return QDir::cleanPath(folder) + relative;
        }
    }
    return QLatin1String(kDefaultMachineConfigDir) + relative;
}

// Opens the key if it is there already. Limits, write permission and the creation itself are
// handled by CreateSubKey on a temporary handle for the root.
RegistryKey Registry::CreateKey(const QString& path) {
    RegistryKey root(this, QStringList(), RegistryAccess::ReadWrite);
    RegistryKey key = root.CreateSubKey(path);
    // The new handle persists the creation when it closes.
    root.m_wrote = false;
    return key;
}

// An empty path opens the root. Reading through the temporary handle is enough, because OpenSubKey
// checks the requested access itself.
RegistryKey Registry::OpenKey(const QString& path, RegistryAccess access) {
    return RegistryKey(this, QStringList(), RegistryAccess::Read).OpenSubKey(path, access);
}

// A missing key is a plain answer here and does not touch LastError, unlike a failed OpenKey.
bool Registry::KeyExists(const QString& path) {
    QMutexLocker locker(&m_state->mutex);
    return m_state->Find(SplitPath(path)) != nullptr;
}

// Saves at once, unlike DeleteSubKey on a handle. False may also mean that only the save failed:
// the key is then gone from memory and the deletion stays pending. An empty path is refused.
bool Registry::DeleteKey(const QString& path) {
    QMutexLocker locker(&m_state->mutex);
    return m_state->CheckWritable() && m_state->DeleteKey(QStringList(), SplitPath(path), false) &&
           m_state->Flush();
}

// An empty path empties the whole store. Otherwise it differs from DeleteKey in that the subkeys
// go too.
bool Registry::DeleteTree(const QString& path) {
    QMutexLocker locker(&m_state->mutex);
    return m_state->CheckWritable() && m_state->DeleteKey(QStringList(), SplitPath(path), true) &&
           m_state->Flush();
}

bool Registry::HasPendingChanges() const {
    QMutexLocker locker(&m_state->mutex);
    return !m_state->pending.empty();
}

bool Registry::Flush() {
    QMutexLocker locker(&m_state->mutex);
    return m_state->Flush();
}

// Unsaved changes are lost, and the file is read again even when nothing changed. False means that
// the store is now empty because of an error.
bool Registry::Reload() {
    QMutexLocker locker(&m_state->mutex);
    return m_state->Load();
}

// Returned as a copy, since another thread may replace the text once the mutex is released.
QString Registry::LastError() const {
    QMutexLocker locker(&m_state->mutex);
    return m_state->lastError;
}

// ---- RegistryKey ----------------------------------------------------------

RegistryKey::RegistryKey(Registry* registry, QStringList path, RegistryAccess access)
    : m_registry(registry), m_path(std::move(path)), m_access(access) {}

RegistryKey::~RegistryKey() {
    // A handle that wrote something saves it here. The result is lost in a destructor, so code
    // that must know has to call Close itself.
    Close();
}

RegistryKey::RegistryKey(RegistryKey&& other) noexcept
    : m_registry(std::exchange(other.m_registry, nullptr)),
      m_path(std::move(other.m_path)),
      m_access(other.m_access),
      m_wrote(std::exchange(other.m_wrote, false)) {}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
        // Saves this handle's own changes before it takes over the other one. The self check above
        // matters because Close would otherwise empty the very handle being assigned.
        Close();
        m_registry = std::exchange(other.m_registry, nullptr);
        m_path = std::move(other.m_path);
        m_access = other.m_access;
        // Cleared in the source as in the constructor, so the duty to flush moves along with the
        // handle.
        m_wrote = std::exchange(other.m_wrote, false);
    }
    return *this;
}

// A closed handle has no scope of its own and answers User.
RegistryScope RegistryKey::Scope() const {
    return m_registry != nullptr ? m_registry->Scope() : RegistryScope::User;
}

QString RegistryKey::Path() const {
    return JoinPath(m_path);
}

// A handle does not keep its key alive: the key may have been deleted through another handle or be
// absent after a merge.
bool RegistryKey::Exists() const {
    if (m_registry == nullptr) {
        return false;
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    return state.Find(m_path) != nullptr;
}

// Returns a copy made under the mutex. A deleted key sets LastError, while a missing value is an
// ordinary answer and leaves it alone.
std::optional<RegistryValue> RegistryKey::Value(const QString& name) const {
    if (m_registry == nullptr) {
        return std::nullopt;
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    const KeyNode* key = state.Find(m_path);
    if (key == nullptr) {
        state.Fail(QStringLiteral("key deleted: %1").arg(Path()));
        return std::nullopt;
    }
    const RegistryValue* value = key->FindValue(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return *value;
}

RegistryValueType RegistryKey::ValueType(const QString& name) const {
    const auto value = Value(name);
    return value ? value->type : RegistryValueType::None;
}

bool RegistryKey::HasValue(const QString& name) const {
    return Value(name).has_value();
}

quint32 RegistryKey::DWord(const QString& name, quint32 fallback) const {
    const auto value = Value(name);
    // The type must match exactly. A QWord holding 5 read as a DWord gives the fallback, not 5;
    // the other typed readers work in the same way.
    return value && value->type == RegistryValueType::DWord ? value->dword : fallback;
}

quint64 RegistryKey::QWord(const QString& name, quint64 fallback) const {
    const auto value = Value(name);
    return value && value->type == RegistryValueType::QWord ? value->qword : fallback;
}

QString RegistryKey::String(const QString& name, const QString& fallback) const {
    const auto value = Value(name);
    return value && value->type == RegistryValueType::String ? value->string : fallback;
}

QByteArray RegistryKey::Binary(const QString& name, const QByteArray& fallback) const {
    const auto value = Value(name);
    return value && value->type == RegistryValueType::Binary ? value->binary : fallback;
}

// Takes and releases the mutex by itself, so callers must run it before they lock. A closed handle
// fails without setting LastError, as it has no store to set it in.
bool RegistryKey::CheckWriteAccess() const {
    if (m_registry == nullptr) {
        return false;
    }
    if (m_access == RegistryAccess::Read) {
        Registry::State& state = *m_registry->m_state;
        QMutexLocker locker(&state.mutex);
        return state.Fail(QStringLiteral("key %1 is open read-only").arg(Path()));
    }
    return true;
}

// Changes memory only; the file follows when this handle closes or a flush is made. The checks
// come before the change, so a refused value alters nothing.
bool RegistryKey::SetValue(const QString& name, const RegistryValue& value) {
    if (!CheckWriteAccess()) {
        return false;
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    if (value.type == RegistryValueType::None) {
        return state.Fail(QStringLiteral("value \"%1\" has no type").arg(name));
    }
    if (name.size() > kMaxValueNameLength) {
        return state.Fail(
            QStringLiteral("a value name is longer than %1 characters").arg(kMaxValueNameLength));
    }
    if (RawSize(value) > kMaxValueSize) {
        return state.Fail(QStringLiteral("value \"%1\" is larger than %2 bytes")
                              .arg(name, QString::number(kMaxValueSize)));
    }
    // Looked up again rather than created: writing through a handle does not bring back a key that
    // was deleted in this process.
    KeyNode* key = state.Find(m_path);
    if (key == nullptr) {
        return state.Fail(QStringLiteral("key deleted: %1").arg(Path()));
    }
    PendingChange change;
    change.kind = PendingChange::Kind::SetValue;
    change.path = m_path;
    change.valueName = name;
    // The normalised copy goes into both the tree and the pending change, so a replay gives the
    // same value.
    change.value = Normalized(value);
    key->SetValue(name, change.value);
    state.pending.push_back(std::move(change));
    // Makes Close flush. Without it the change would wait for another handle or the teardown.
    m_wrote = true;
    return true;
}

bool RegistryKey::SetDWord(const QString& name, quint32 value) {
    return SetValue(name, RegistryValue::FromDWord(value));
}

bool RegistryKey::SetQWord(const QString& name, quint64 value) {
    return SetValue(name, RegistryValue::FromQWord(value));
}

bool RegistryKey::SetString(const QString& name, const QString& value) {
    return SetValue(name, RegistryValue::FromString(value));
}

bool RegistryKey::SetBinary(const QString& name, const QByteArray& value) {
    return SetValue(name, RegistryValue::FromBinary(value));
}

bool RegistryKey::DeleteValue(const QString& name) {
    if (!CheckWriteAccess()) {
        return false;
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    KeyNode* key = state.Find(m_path);
    if (key == nullptr) {
        return state.Fail(QStringLiteral("key deleted: %1").arg(Path()));
    }
    // A missing value is an error here, so no pending change is recorded for it.
    if (!key->RemoveValue(name)) {
        return state.Fail(QStringLiteral("value \"%1\" not found in %2").arg(name, Path()));
    }
    PendingChange change;
    change.kind = PendingChange::Kind::DeleteValue;
    change.path = m_path;
    change.valueName = name;
    state.pending.push_back(std::move(change));
    m_wrote = true;
    return true;
}

// A copy in stored order, so the caller may change values while walking it. A closed handle and a
// deleted key both give an empty list.
QStringList RegistryKey::ValueNames() const {
    QStringList names;
    if (m_registry == nullptr) {
        return names;
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    if (const KeyNode* key = state.Find(m_path)) {
        for (const auto& [name, value] : key->values) {
            names.append(name);
        }
    }
    return names;
}

QStringList RegistryKey::SubKeyNames() const {
    QStringList names;
    if (m_registry == nullptr) {
        return names;
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    if (const KeyNode* key = state.Find(m_path)) {
        for (const auto& subKey : key->subKeys) {
            names.append(subKey->name);
        }
    }
    return names;
}

// The path may span several levels; an empty one asks about this key itself.
bool RegistryKey::HasSubKey(const QString& path) const {
    if (m_registry == nullptr) {
        return false;
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    return state.Find(m_path + SplitPath(path)) != nullptr;
}

// Returns a handle with write access, to a new or an existing key. Everything is checked before
// the first node is added, so a failure does not leave part of the path behind.
RegistryKey RegistryKey::CreateSubKey(const QString& path) {
    if (!CheckWriteAccess()) {
        return RegistryKey();
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    const QStringList relative = SplitPath(path);
    for (const QString& name : relative) {
        if (name.size() > kMaxKeyNameLength) {
            state.Fail(
                QStringLiteral("a key name is longer than %1 characters").arg(kMaxKeyNameLength));
            return RegistryKey();
        }
    }
    // The depth counts from the root: a handle 250 levels down can add at most 6 more.
    const QStringList full = m_path + relative;
    if (full.size() > kMaxKeyDepth) {
        state.Fail(QStringLiteral("keys are nested deeper than %1 levels").arg(kMaxKeyDepth));
        return RegistryKey();
    }
    if (!state.CheckWritable()) {
        return RegistryKey();
    }
    KeyNode* base = state.Find(m_path);
    if (base == nullptr) {
        state.Fail(QStringLiteral("key deleted: %1").arg(Path()));
        return RegistryKey();
    }
    bool created = false;
    EnsureKey(*base, relative, &created);
    // Carries the names as stored, so asking for "a\b" when "A\B" exists gives a handle whose Path
    // is A\B.
    RegistryKey key(m_registry, state.StoredPath(full), RegistryAccess::ReadWrite);
    // Opening an existing key records nothing, and so closing the new handle writes nothing.
    if (created) {
        PendingChange change;
        change.kind = PendingChange::Kind::CreateKey;
        change.path = full;
        state.pending.push_back(std::move(change));
        // Both handles are marked; whichever closes first saves the creation, and the other then
        // finds nothing pending.
        m_wrote = true;
        key.m_wrote = true;
    }
    return key;
}

// Does not create missing keys. The new handle's access is independent of this one's, so a
// read-only handle can give a writable one if the file allows it.
RegistryKey RegistryKey::OpenSubKey(const QString& path, RegistryAccess access) const {
    if (m_registry == nullptr) {
        return RegistryKey();
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    const QStringList full = m_path + SplitPath(path);
    if (state.Find(full) == nullptr) {
        state.Fail(QStringLiteral("key not found: %1").arg(JoinPath(full)));
        return RegistryKey();
    }
    if (access == RegistryAccess::ReadWrite && !state.CheckWritable()) {
        return RegistryKey();
    }
    return RegistryKey(m_registry, state.StoredPath(full), access);
}

// Relative to this key, and not saved until the handle closes or a flush is made. It fails on an
// empty path and on a key with subkeys.
bool RegistryKey::DeleteSubKey(const QString& path) {
    if (!CheckWriteAccess()) {
        return false;
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    if (!state.DeleteKey(m_path, SplitPath(path), false)) {
        return false;
    }
    m_wrote = true;
    return true;
}

// An empty path empties this key but keeps it.
bool RegistryKey::DeleteSubTree(const QString& path) {
    if (!CheckWriteAccess()) {
        return false;
    }
    Registry::State& state = *m_registry->m_state;
    QMutexLocker locker(&state.mutex);
    if (!state.DeleteKey(m_path, SplitPath(path), true)) {
        return false;
    }
    m_wrote = true;
    return true;
}

// Saves everything pending in the store, not just this handle's changes. After a failure the mark
// stays, so Close tries again.
bool RegistryKey::Flush() {
    if (m_registry == nullptr) {
        return false;
    }
    if (!m_registry->Flush()) {
        return false;
    }
    m_wrote = false;
    return true;
}

// May be called twice: a closed handle returns true and does nothing.
bool RegistryKey::Close() {
    if (m_registry == nullptr) {
        return true;
    }
    bool saved = true;
    // The store's mutex is taken inside Flush, so a handle must not be closed by code that already
    // holds it.
    if (m_wrote && !m_registry->Flush()) {
        saved = false;
        qWarning("Registry: changes under %s not saved: %s", qUtf8Printable(Path()),
                 qUtf8Printable(m_registry->LastError()));
    }
    // The handle ends here even if saving failed. The changes are still pending in the store, and
    // a later flush or the teardown can save them.
    m_registry = nullptr;
    m_path.clear();
    m_wrote = false;
    return saved;
}

}  // namespace platform
