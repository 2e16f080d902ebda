#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// One document property. Standard properties carry libgsf's metadata names
// (GSF_META_NAME_*: "dc:title", "dc:creator", "gsf:manager", "dc:publisher", ...) and are stored
// in the summary or document summary information set; every other name is a user-defined
// property.
//
// Values written: QString (stored as UTF-8, code page 65001, so any text survives), bool,
// int (VT_I4), qint64 (VT_I8, user-defined properties only), double (VT_R8), QDateTime
// (VT_FILETIME, whole seconds from 1970-01-01 to 2106-02-07 UTC), CompoundOleDate (VT_DATE,
// user-defined properties only) and an invalid QVariant (VT_EMPTY for a user-defined property;
// a standard property with no value is not written). Values read back have the same types,
// except that a VT_DATE comes back as a QDateTime in local time; timestamps come back in UTC,
// and values of kinds not listed here as an invalid QVariant.
struct CompoundProperty {
    QString name;
    QVariant value;

    bool operator==(const CompoundProperty& other) const = default;
};
using CompoundProperties = QList<CompoundProperty>;

// A user-defined date to be stored as an OLE date (VT_DATE), the form Windows programs use for
// dates of their own: local wall-clock time, to the millisecond, from the year 100 to 9999. A
// plain QDateTime is stored as a timestamp (VT_FILETIME) instead.
struct CompoundOleDate {
    QDateTime time;

    bool operator==(const CompoundOleDate& other) const = default;
};

// An OLE2 compound file (structured storage) on libgsf.
//
// Entries are addressed by path: "" is the root storage, "Storage/Stream" a stream inside a
// storage; names compare case-insensitively, as OLE does. A file opened read-only reads its
// streams from disk when asked. A file created or opened for writing keeps its changes in memory
// and writes the whole file on Commit, through a temporary file in the same folder that replaces
// the target only once it is complete, so a failed save leaves the previous file as it was.
// Streams left untouched are copied from the opened file at Commit rather than held in memory.
//
// Every failing call returns false, std::nullopt or nullptr and, when `error` is given, a text
// saying what went wrong. Not thread-safe: use one object from one thread.
class CompoundFile {
public:
    enum class Mode { ReadOnly, ReadWrite };

    // Longest stream read or written; larger streams are refused.
    static constexpr qint64 kMaxStreamSize = qint64(1) << 30;
    // OLE limits entry names to 31 UTF-16 units.
    static constexpr int kMaxNameLength = 31;
    // Property set dictionaries hold names of up to 127 characters.
    static constexpr int kMaxPropertyNameLength = 127;

    // Limits on a file to be opened, far above any real drawing (a handful of entries, property
    // sets of a few KiB) and low enough that no file can exhaust the stack or the time of
    // libgsf's reader: its directory walk recurses once per level of the entry tree (about 260
    // bytes of stack each), and it handles the entries of one storage in time quadratic in
    // their number. Files beyond them fail to open with a text saying which limit they pass;
    // Commit refuses to write a file that could not be opened again.
    static constexpr int kMaxDirectoryEntries = 8192;
    static constexpr int kMaxDirectoryDepth = 1000;
    // Property sets beyond these are refused by ReadProperties: larger streams, and values
    // nesting vectors of variants deeper (a heading pair list nests one level).
    static constexpr qint64 kMaxPropertySetSize = qint64(1) << 20;
    static constexpr int kMaxPropertyNesting = 8;

    // A new, empty compound file. Nothing is written until Commit, which replaces any file
    // already at `path`. Fails when the folder does not exist or `path` names a folder.
    static std::unique_ptr<CompoundFile> Create(const QString& path, QString* error);
    // Opens an existing compound file. A missing, empty or foreign file fails, as does one whose
    // header or directory cannot be read or passes the limits above. Entries that are damaged
    // (a stream whose content cannot be found, a storage nested too deeply) are left out and
    // listed by DamagedEntries; the rest of the file opens.
    static std::unique_ptr<CompoundFile> Open(const QString& path, Mode mode, QString* error);
    // Whether the file begins as a compound file does, so that one that cannot be opened is
    // damaged rather than foreign; nullopt when the file cannot be read.
    static std::optional<bool> HasSignature(const QString& path);

    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    // The root streams that hold the property sets ("\005SummaryInformation" and
    // "\005DocumentSummaryInformation").
    static QString SummaryInformationStreamName();
    static QString DocumentSummaryInformationStreamName();

    QString Path() const;
    Mode GetMode() const;

    // Names of the entries of a storage, in storage order; empty when it is no storage.
    QStringList EntryNames(const QString& storagePath = {}) const;
    // Paths of the entries that Open left out because they are damaged, in the order of the
    // file's directory; empty for a file that opened whole or was created.
    QStringList DamagedEntries() const;
    bool IsStream(const QString& path) const;
    bool IsStorage(const QString& path) const;

    std::optional<QByteArray> ReadStream(const QString& path, QString* error = nullptr) const;
    // The same stream as a device, open for reading, that reads it from the file piece by
    // piece as it is asked for, so that a large stream is never held whole in memory. It reads
    // the content the stream had when it was opened, and fails (a read returns -1) where that
    // content turns out to be damaged. Fails where ReadStream fails for the entry.
    std::unique_ptr<QIODevice> OpenStream(const QString& path, QString* error = nullptr) const;
    // Creates or replaces a stream; its storage must exist.
    bool WriteStream(const QString& path, const QByteArray& data, QString* error = nullptr);
    // The same with the bytes that `write` writes into the device it is given, which go to an
    // unnamed scratch file beside the compound file (or in the temporary folder) until Commit
    // rather than into memory. The stream is left as it was when `write` returns false, the
    // device fails or the stream would pass kMaxStreamSize.
    bool WriteStream(const QString& path, const std::function<bool(QIODevice&)>& write,
                     QString* error = nullptr);
    // Creates a storage, or succeeds when it already exists; its parent storage must exist.
    bool CreateStorage(const QString& path, QString* error = nullptr);
    // Removes a stream, or a storage with everything in it.
    bool Remove(const QString& path, QString* error = nullptr);

    // The root storage's class id; null when none is set.
    QUuid ClassId() const;
    bool SetClassId(const QUuid& classId, QString* error = nullptr);

    // Whether a property of this name is stored in the user-defined section rather than as one
    // of the standard properties that libgsf knows by name; false for a name that no property
    // can have (empty, too long, with a null character, or the code page's).
    static bool IsUserDefinedPropertyName(const QString& name);

    // The summary, document summary and user-defined properties: the standard properties of
    // each set sorted by name, then the user-defined ones in their stored order. A file
    // without property sets gives an empty list.
    std::optional<CompoundProperties> ReadProperties(QString* error = nullptr) const;
    // Replaces all three property sets. Names must be unique; user-defined properties keep the
    // order of the list.
    bool WriteProperties(const CompoundProperties& properties, QString* error = nullptr);

    // Writes the whole file. Fails for a file opened read-only, and for one with more entries
    // than Open accepts. Temporary files that earlier saves in the same folder left behind when
    // they were killed are removed first.
    bool Commit(QString* error);

private:
    struct Impl;
    explicit CompoundFile(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform

Q_DECLARE_METATYPE(platform::CompoundOleDate)
