#include "platform/CompoundFile.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTime>
#include <QtEndian>

#include <gsf/gsf-doc-meta-data.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-meta-names.h>
#include <gsf/gsf-msole-utils.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-timestamp.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <list>
#include <mutex>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Streams are moved in pieces of this size so that copying a big stream does not need it whole
// in memory.
constexpr qint64 kChunkSize = qint64(1) << 20;
// Deeper nesting than this only comes from damaged or hostile files.
constexpr int kMaxStorageDepth = 64;

// Property set layout: variant types, reserved property ids and code pages.
constexpr quint16 kVtEmpty = 0;
constexpr quint16 kVtI2 = 2;
constexpr quint16 kVtI4 = 3;
constexpr quint16 kVtR8 = 5;
constexpr quint16 kVtDate = 7;
constexpr quint16 kVtI8 = 20;
constexpr quint32 kDictionaryId = 0;
constexpr quint32 kCodePageId = 1;
constexpr quint32 kFirstUserPropertyId = 2;
constexpr int kUtf16CodePage = 1200;
constexpr int kUtf8CodePage = 65001;
constexpr qsizetype kPropertySetHeaderSize = 28;
constexpr qsizetype kSectionEntrySize = 20;
constexpr quint16 kPropertySetByteOrder = 0xFFFE;
// FMTID_UserDefinedProperties {D5CDD505-2E9C-101B-9397-08002B2CF9AE} as stored.
constexpr std::array<char, 16> kUserDefinedFormatId = {
    '\x05', '\xd5', '\xcd', '\xd5', '\x9c', '\x2e', '\x1b', '\x10',
    '\x93', '\x97', '\x08', '\x00', '\x2b', '\x2c', '\xf9', '\xae'};

void EnsureGsf() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};
template <typename T>
using GRef = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError* failure) const {
        if (failure != nullptr) {
            g_error_free(failure);
        }
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// A GValue handed to GsfDocMetaData, which takes ownership of the allocation.
struct GValueFree {
    void operator()(GValue* value) const {
        if (value != nullptr) {
            if (G_IS_VALUE(value)) {
                g_value_unset(value);
            }
            g_free(value);
        }
    }
};
using GValuePtr = std::unique_ptr<GValue, GValueFree>;

bool Fail(QString* error, const QString& text) {
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

QString Quoted(const QString& text) {
    return u'\'' + text + u'\'';
}

QString DescribeGError(const GError* failure) {
    if (failure == nullptr || failure->message == nullptr) {
        return QStringLiteral("unknown error");
    }
    return QString::fromUtf8(failure->message);
}

QString DescribeOutputError(GsfOutput* output) {
    return DescribeGError(gsf_output_error(output));
}

QString DescribeErrno(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QUuid UuidFromWindowsBytes(const guint8* bytes) {
    const uint data1 = qFromLittleEndian<quint32>(bytes);
    const ushort data2 = qFromLittleEndian<quint16>(bytes + 4);
    const ushort data3 = qFromLittleEndian<quint16>(bytes + 6);
    return QUuid(data1, data2, data3, bytes[8], bytes[9], bytes[10], bytes[11], bytes[12],
                 bytes[13], bytes[14], bytes[15]);
}

std::array<guint8, 16> UuidToWindowsBytes(const QUuid& id) {
    std::array<guint8, 16> bytes{};
    qToLittleEndian<quint32>(id.data1, bytes.data());
    qToLittleEndian<quint16>(id.data2, bytes.data() + 4);
    qToLittleEndian<quint16>(id.data3, bytes.data() + 6);
    std::copy(std::begin(id.data4), std::end(id.data4), bytes.begin() + 8);
    return bytes;
}

struct Node {
    using Children = std::list<std::unique_ptr<Node>>;

    QString name;
    bool isStorage = false;
    // A stream's content is either held here or still in the file it was opened from.
    std::optional<QByteArray> data;
    GRef<GsfInput> source;
    qint64 size = 0;
    // In storage order; `byName` finds each under its case-folded name, so that no lookup
    // walks the list.
    Children children;
    QHash<QString, Children::iterator> byName;

    Node* Child(const QString& childName) const {
        const auto it = byName.constFind(childName.toCaseFolded());
        return it == byName.cend() ? nullptr : it.value()->get();
    }

    Node* AddChild(std::unique_ptr<Node> child) {
        const QString key = child->name.toCaseFolded();
        children.push_back(std::move(child));
        byName.insert(key, std::prev(children.end()));
        return children.back().get();
    }

    bool RemoveChild(const QString& childName) {
        const auto it = byName.find(childName.toCaseFolded());
        if (it == byName.end()) {
            return false;
        }
        children.erase(it.value());
        byName.erase(it);
        return true;
    }
};

struct StreamPlace {
    Node* parent = nullptr;
    QString name;
};

bool SplitPath(const QString& path, QStringList* parts, QString* error) {
    parts->clear();
    if (path.isEmpty()) {
        return true;
    }
    *parts = path.split(u'/');
    for (const QString& part : std::as_const(*parts)) {
        if (part.isEmpty()) {
            return Fail(error, QStringLiteral("invalid entry path %1").arg(Quoted(path)));
        }
    }
    return true;
}

bool CheckNewName(const QString& name, QString* error) {
    if (name.size() > CompoundFile::kMaxNameLength) {
        return Fail(error, QStringLiteral("the entry name %1 is longer than %2 characters")
                               .arg(Quoted(name))
                               .arg(CompoundFile::kMaxNameLength));
    }
    for (const QChar c : name) {
        if (c == u'\\' || c == u':' || c == u'!' || c.unicode() == 0) {
            return Fail(error, QStringLiteral("the entry name %1 contains a character that OLE "
                                              "does not allow")
                                   .arg(Quoted(name)));
        }
    }
    return true;
}

QString JoinPath(const QString& storagePath, const QString& name) {
    return storagePath.isEmpty() ? name : storagePath + u'/' + name;
}

// ---- Directory survey ----------------------------------------------------------------------
//
// libgsf's reader walks the directory recursively, one call per level of the tree that the
// entries' sibling and child links form, so links that form a long chain exhaust the stack;
// and it sizes stack buffers from counts in the header. Before libgsf sees a file, those are
// measured here with a few sector reads, following libgsf's own rules: which links it follows
// and in which order, which entries it skips, how it reads the allocation table.

constexpr quint32 kNoEntry = 0xFFFFFFFF;  // no directory entry; also a free sector
constexpr qint64 kHeaderSize = 512;
constexpr qsizetype kEntrySize = 128;
constexpr quint32 kHeaderFatSlots = 109;
constexpr quint32 kMiniStreamCutoff = 4096;
constexpr quint8 kEntryStorage = 1;
constexpr quint8 kEntryStream = 2;
constexpr quint8 kEntryRoot = 5;
// libgsf keeps one bit per allocation table entry on the stack while it follows a chain; this
// keeps that under 1 MiB and still covers files of 4 GiB in 512-byte sectors.
constexpr quint64 kMaxTableEntries = quint64(1) << 23;

quint16 LoadU16(const char* bytes) {
    return qFromLittleEndian<quint16>(bytes);
}

quint32 LoadU32(const char* bytes) {
    return qFromLittleEndian<quint32>(bytes);
}

// An entry's name as libgsf reads it: UTF-16, unless the bytes happen to be valid UTF-8 of
// exactly the stored length; an invalid name reads as an empty one.
QString EntryName(const char* entry) {
    const quint16 length = LoadU16(entry + 0x40);
    if (length == 0 || length > 64) {
        return {};
    }
    // The stored length is below 256, so the byte after it ends the text at the latest.
    const auto* end = static_cast<const char*>(std::memchr(entry, 0, 0x42));
    const qsizetype bytes = end - entry;
    if (bytes + 1 == length && g_utf8_validate(entry, bytes, nullptr)) {
        return QString::fromUtf8(entry, bytes);
    }
    QString name;
    for (int i = 0; i < length; i += 2) {
        const char16_t unit = LoadU16(entry + i);
        if (unit == 0) {
            break;
        }
        name.append(QChar(unit));
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
        } else if (name[i].isSurrogate()) {
            return {};
        }
    }
    return name;
}

struct DirectorySurvey {
    // The directory index of every entry that libgsf lists, by case-folded path.
    QHash<QString, quint32> indexByPath;
    // Entries that libgsf leaves out although the directory holds them.
    std::vector<std::pair<quint32, QString>> dropped;
};

class DirectorySurveyor {
public:
    DirectorySurveyor(int fd, qint64 fileSize) : m_fd(fd), m_fileSize(fileSize) {}

    std::optional<DirectorySurvey> Run(QString* error) {
        if (!ReadHeader(error) || !CheckMiniTable(error)) {
            return std::nullopt;
        }
        std::vector<quint32> chain;
        const quint64 maxSectors = quint64(CompoundFile::kMaxDirectoryEntries) / m_entriesPerSector;
        bool tooLong = false;
        if (!FollowChain(LoadU32(m_header.data() + 0x30), maxSectors, &chain, &tooLong, error)) {
            return std::nullopt;
        }
        if (tooLong) {
            Fail(error, QStringLiteral("its directory holds more than %1 entries")
                            .arg(CompoundFile::kMaxDirectoryEntries));
            return std::nullopt;
        }
        m_directory.reserve(chain.size());
        for (const quint32 sector : chain) {
            m_directory.push_back(ReadSector(sector).value_or(QByteArray()));
        }
        return Walk(error);
    }

private:
    bool ReadHeader(QString* error) {
        m_header = QByteArray(kHeaderSize, Qt::Uninitialized);
        if (::pread(m_fd, m_header.data(), size_t(kHeaderSize), 0) != kHeaderSize ||
            !m_header.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) {
            return Fail(error, QStringLiteral("it is not a compound file"));
        }
        m_shift = LoadU16(m_header.data() + 0x1E);
        const quint16 miniShift = LoadU16(m_header.data() + 0x20);
        // Compound files use 512 or 4096 bytes; below 128 an entry would span sectors.
        if (m_shift < 7 || m_shift > 16 || miniShift > m_shift) {
            return Fail(error, QStringLiteral("its sector size is not supported"));
        }
        m_sectorSize = qsizetype(1) << m_shift;
        m_idsPerSector = quint32(m_sectorSize / 4);
        m_entriesPerSector = quint32(m_sectorSize / kEntrySize);
        m_maxSector = quint64(m_fileSize - kHeaderSize + m_sectorSize - 1) >> m_shift;
        m_fatSectors = LoadU32(m_header.data() + 0x2C);
        m_difatSectors = LoadU32(m_header.data() + 0x48);
        m_tableEntries = quint64(m_fatSectors) * m_idsPerSector;
        if (m_tableEntries > kMaxTableEntries) {
            return Fail(error,
                        QStringLiteral("its allocation table is larger than any file needs"));
        }
        // Streams below the limit are read whole when the file is opened.
        if (LoadU32(m_header.data() + 0x38) > kMiniStreamCutoff) {
            return Fail(error, QStringLiteral("its small-stream limit is larger than %1 bytes")
                                   .arg(kMiniStreamCutoff));
        }
        return true;
    }

    bool CheckMiniTable(QString* error) {
        std::vector<quint32> chain;
        bool tooLong = false;
        if (!FollowChain(LoadU32(m_header.data() + 0x3C), kMaxTableEntries / m_idsPerSector, &chain,
                         &tooLong, error)) {
            return false;
        }
        return !tooLong ||
               Fail(error,
                    QStringLiteral("its small-stream allocation table is larger than any file "
                                   "needs"));
    }

    std::optional<QByteArray> ReadSector(quint64 sector) const {
        if (sector >= m_maxSector) {
            return std::nullopt;
        }
        const qint64 offset =
            std::max<qint64>(kHeaderSize, m_sectorSize) + qint64(sector << m_shift);
        QByteArray bytes(m_sectorSize, Qt::Uninitialized);
        if (::pread(m_fd, bytes.data(), size_t(m_sectorSize), off_t(offset)) != m_sectorSize) {
            return std::nullopt;
        }
        return bytes;
    }

    // Where part `index` of the allocation table is, as libgsf finds it: the first parts are
    // listed in the header, the rest in the DIFAT chain. kNoEntry stands for a part that is all
    // free, std::nullopt for one that is listed nowhere (libgsf leaves it zero).
    bool FindTablePart(quint32 index, std::optional<quint32>* location, QString* error) {
        if (index < kHeaderFatSlots) {
            *location = LoadU32(m_header.data() + 0x4C + qsizetype(index) * 4);
            return true;
        }
        const quint32 perSector = m_idsPerSector - 1;
        const quint32 difatIndex = (index - kHeaderFatSlots) / perSector;
        if (difatIndex >= m_difatSectors) {
            *location = std::nullopt;
            return true;
        }
        while (m_difat.size() <= difatIndex) {
            const quint32 sector = m_difat.empty()
                                       ? LoadU32(m_header.data() + 0x44)
                                       : LoadU32(m_difat.back().constData() + perSector * 4);
            std::optional<QByteArray> bytes = ReadSector(sector);
            if (!bytes) {
                return Fail(error, QStringLiteral("its allocation table cannot be read"));
            }
            m_difat.push_back(std::move(*bytes));
        }
        *location = LoadU32(m_difat[difatIndex].constData() +
                            qsizetype((index - kHeaderFatSlots) % perSector) * 4);
        return true;
    }

    // The allocation table's entry for `sector`, which must be below m_tableEntries.
    std::optional<quint32> NextSector(quint32 sector, QString* error) {
        const quint32 part = sector / m_idsPerSector;
        auto cached = m_table.constFind(part);
        if (cached == m_table.cend()) {
            std::optional<quint32> location;
            if (!FindTablePart(part, &location, error)) {
                return std::nullopt;
            }
            QByteArray bytes;
            if (!location) {
                bytes = QByteArray(m_sectorSize, '\0');
            } else if (*location == kNoEntry) {
                bytes = QByteArray(m_sectorSize, '\xFF');
            } else if (std::optional<QByteArray> read = ReadSector(*location)) {
                bytes = std::move(*read);
            } else {
                Fail(error, QStringLiteral("its allocation table cannot be read"));
                return std::nullopt;
            }
            cached = m_table.insert(part, std::move(bytes));
        }
        return LoadU32(cached->constData() + qsizetype(sector % m_idsPerSector) * 4);
    }

    // The sectors of the chain from `start`, as far as libgsf follows it: while the allocation
    // table has an entry for the sector, and up to the first one met twice.
    bool FollowChain(quint32 start, quint64 maxLength, std::vector<quint32>* chain, bool* tooLong,
                     QString* error) {
        QSet<quint32> seen;
        for (quint32 sector = start; sector < m_tableEntries && !seen.contains(sector);) {
            if (chain->size() >= maxLength) {
                *tooLong = true;
                return true;
            }
            seen.insert(sector);
            chain->push_back(sector);
            const std::optional<quint32> next = NextSector(sector, error);
            if (!next) {
                return false;
            }
            sector = *next;
        }
        return true;
    }

    const char* Entry(quint32 index) const {
        const QByteArray& sector = m_directory[index / m_entriesPerSector];
        return sector.isEmpty()
                   ? nullptr
                   : sector.constData() + qsizetype(index % m_entriesPerSector) * kEntrySize;
    }

    // libgsf's walk, done with a stack of our own: it calls itself for the left sibling, the
    // right sibling and, for storages, the first child, and skips entries it met before.
    std::optional<DirectorySurvey> Walk(QString* error) {
        struct Call {
            quint32 entry;
            quint32 storage;  // the entry's storage, kNoEntry for the root
            int depth;
        };
        const quint64 entries = quint64(m_directory.size()) * m_entriesPerSector;
        std::vector<bool> seen(entries, false);
        std::vector<QString> paths(entries);
        DirectorySurvey survey;
        std::vector<Call> calls{{0, kNoEntry, 1}};
        while (!calls.empty()) {
            const Call call = calls.back();
            calls.pop_back();
            if (call.entry >= entries || seen[call.entry]) {
                continue;
            }
            seen[call.entry] = true;
            const bool isRoot = call.storage == kNoEntry;
            const char* entry = Entry(call.entry);
            quint8 type = entry != nullptr ? quint8(entry[0x42]) : 0;
            if (type != kEntryStorage && type != kEntryStream && type != kEntryRoot) {
                if (isRoot) {
                    Fail(error, QStringLiteral("its directory cannot be read"));
                    return std::nullopt;
                }
                continue;
            }
            if (call.depth > CompoundFile::kMaxDirectoryDepth) {
                Fail(error, QStringLiteral("its directory nests entries more than %1 deep")
                                .arg(CompoundFile::kMaxDirectoryDepth));
                return std::nullopt;
            }
            if (isRoot) {
                type = kEntryRoot;
            } else {
                paths[call.entry] = JoinPath(paths[call.storage], EntryName(entry));
            }
            const QString& path = paths[call.entry];
            // libgsf compares with the file size cut to 32 bits.
            if (type == kEntryStream && LoadU32(entry + 0x78) > quint32(m_fileSize)) {
                survey.dropped.emplace_back(call.entry, path);
                continue;
            }
            if (!isRoot) {
                survey.indexByPath.insert(path.toCaseFolded(), call.entry);
            }
            // Pushed in reverse, so that they run in libgsf's order.
            if (type != kEntryStream) {
                calls.push_back({LoadU32(entry + 0x4C), call.entry, call.depth + 1});
            }
            calls.push_back({LoadU32(entry + 0x48), call.storage, call.depth + 1});
            calls.push_back({LoadU32(entry + 0x44), call.storage, call.depth + 1});
        }
        return survey;
    }

    int m_fd;
    qint64 m_fileSize;
    QByteArray m_header;
    int m_shift = 9;
    qsizetype m_sectorSize = 512;
    quint32 m_idsPerSector = 128;
    quint32 m_entriesPerSector = 4;
    quint64 m_maxSector = 0;
    quint32 m_fatSectors = 0;
    quint32 m_difatSectors = 0;
    quint64 m_tableEntries = 0;
    std::vector<QByteArray> m_difat;
    QHash<quint32, QByteArray> m_table;
    std::vector<QByteArray> m_directory;
};

// ---- Loading -------------------------------------------------------------------------------

struct LoadContext {
    qint64 fileSize = 0;
    const DirectorySurvey* survey = nullptr;
    // Entries left out, with their directory index to put them in the file's order.
    std::vector<std::pair<quint32, QString>> damaged;

    void LeaveOut(const QString& path) {
        damaged.emplace_back(survey->indexByPath.value(path.toCaseFolded(), kNoEntry), path);
    }
};

// Whether the stream's last byte can be read: a stream whose sector chain is cut short or
// leads outside the file fails here rather than when it is read.
bool HasWholeContent(GsfInput* stream, qint64 size) {
    guint8 last = 0;
    return size == 0 || (!gsf_input_seek(stream, size - 1, G_SEEK_SET) &&
                         gsf_input_read(stream, 1, &last) != nullptr);
}

void LoadStorage(GsfInfile* storage, Node* node, const QString& nodePath, int depth,
                 LoadContext* context) {
    const int count = gsf_infile_num_children(storage);
    for (int i = 0; i < count; ++i) {
        // Each access by index walks libgsf's list of children, so only one is made per entry.
        GRef<GsfInput> child(gsf_infile_child_by_index(storage, i));
        const char* rawName =
            child != nullptr ? gsf_input_name(child.get()) : gsf_infile_name_by_index(storage, i);
        const QString name = rawName != nullptr ? QString::fromUtf8(rawName) : QString();
        const QString path = JoinPath(nodePath, name);
        // Entries no path can name (empty, with a separator, or a second one
        // of the same name) are left out: an empty name would alias the
        // storage itself and make a caller's walk of the tree endless.
        if (name.isEmpty() || name.contains(u'/') || node->Child(name) != nullptr) {
            continue;
        }
        if (child == nullptr) {
            context->LeaveOut(path);
            continue;
        }
        auto entry = std::make_unique<Node>();
        entry->name = name;
        if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
            if (depth >= kMaxStorageDepth) {
                context->LeaveOut(path);
                continue;
            }
            entry->isStorage = true;
            LoadStorage(GSF_INFILE(child.get()), entry.get(), path, depth + 1, context);
        } else {
            // OLE does not compress, so no intact stream is larger than its file.
            entry->size = gsf_input_size(child.get());
            if (entry->size < 0 || entry->size > context->fileSize ||
                !HasWholeContent(child.get(), entry->size)) {
                context->LeaveOut(path);
                continue;
            }
            entry->source = std::move(child);
        }
        node->AddChild(std::move(entry));
    }
}

bool RewindSource(GsfInput* source) {
    gsf_input_seek(source, 0, G_SEEK_SET);
    return gsf_input_tell(source) == 0;
}

bool FailStreamTooLarge(QString* error, const QString& path, bool writing) {
    return Fail(error,
                QStringLiteral("the stream %1 %2 larger than %3 bytes")
                    .arg(Quoted(path), writing ? QStringLiteral("would be") : QStringLiteral("is"))
                    .arg(CompoundFile::kMaxStreamSize));
}

std::optional<QByteArray> ReadNodeData(const Node& node, const QString& path, QString* error) {
    if (node.data) {
        return node.data;
    }
    if (node.source == nullptr) {
        return QByteArray();
    }
    if (node.size > CompoundFile::kMaxStreamSize) {
        FailStreamTooLarge(error, path, false);
        return std::nullopt;
    }
    // The buffer grows with what has been read, not with the size the directory claims.
    GsfInput* source = node.source.get();
    QByteArray bytes;
    std::vector<guint8> piece(size_t(std::min(kChunkSize, std::max<qint64>(node.size, 1))));
    bool ok = RewindSource(source);
    for (qint64 done = 0; ok && done < node.size;) {
        const qint64 length = std::min<qint64>(qint64(piece.size()), node.size - done);
        ok = gsf_input_read(source, size_t(length), piece.data()) != nullptr;
        if (ok) {
            bytes.append(reinterpret_cast<const char*>(piece.data()), qsizetype(length));
        }
        done += length;
    }
    if (!ok) {
        Fail(error, QStringLiteral("the stream %1 is damaged or truncated").arg(Quoted(path)));
        return std::nullopt;
    }
    return bytes;
}

bool WriteNodeData(GsfOutput* output, const Node& node, const QString& path, QString* error) {
    const auto fail = [&] {
        return Fail(error, QStringLiteral("writing the stream %1 failed: %2")
                               .arg(Quoted(path), DescribeOutputError(output)));
    };
    if (node.data) {
        const QByteArray& bytes = *node.data;
        for (qsizetype done = 0; done < bytes.size();) {
            const qsizetype piece = std::min<qsizetype>(kChunkSize, bytes.size() - done);
            if (!gsf_output_write(output, size_t(piece),
                                  reinterpret_cast<const guint8*>(bytes.constData()) + done)) {
                return fail();
            }
            done += piece;
        }
        return true;
    }
    if (node.source == nullptr) {
        return true;
    }
    GsfInput* source = node.source.get();
    if (!RewindSource(source)) {
        return Fail(error, QStringLiteral("the stream %1 cannot be read back").arg(Quoted(path)));
    }
    std::vector<guint8> buffer(size_t(std::min(kChunkSize, std::max<qint64>(node.size, 1))));
    for (qint64 done = 0; done < node.size;) {
        const qint64 piece = std::min<qint64>(qint64(buffer.size()), node.size - done);
        if (gsf_input_read(source, size_t(piece), buffer.data()) == nullptr) {
            return Fail(error,
                        QStringLiteral("the stream %1 cannot be read back").arg(Quoted(path)));
        }
        if (!gsf_output_write(output, size_t(piece), buffer.data())) {
            return fail();
        }
        done += piece;
    }
    return true;
}

bool WriteChildren(GsfOutfile* parent, const Node& node, const QString& nodePath, QString* error) {
    for (const auto& child : node.children) {
        const QString path = nodePath.isEmpty() ? child->name : nodePath + u'/' + child->name;
        const QByteArray name = child->name.toUtf8();
        GRef<GsfOutput> output(gsf_outfile_new_child(parent, name.constData(), child->isStorage));
        if (output == nullptr) {
            return Fail(error, QStringLiteral("the entry %1 cannot be added").arg(Quoted(path)));
        }
        const bool written = child->isStorage
                                 ? WriteChildren(GSF_OUTFILE(output.get()), *child, path, error)
                                 : WriteNodeData(output.get(), *child, path, error);
        // Closed even after a failure: libgsf complains about outputs released open.
        const bool closed = gsf_output_close(output.get());
        if (!written) {
            return false;
        }
        if (!closed) {
            return Fail(error, QStringLiteral("writing the entry %1 failed: %2")
                                   .arg(Quoted(path), DescribeOutputError(output.get())));
        }
    }
    return true;
}

// Locks a temporary file just created; false when a clean-up removed it meanwhile. Where
// locks are not supported the file goes unlocked, and no clean-up removes files there.
bool LockNewFile(int fd) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

// Removes the temporary file of a save unless the save got as far as renaming it.
class TemporaryFileGuard {
public:
    explicit TemporaryFileGuard(QByteArray name) : m_name(std::move(name)) {}
    ~TemporaryFileGuard() {
        if (!m_name.isEmpty()) {
            ::unlink(m_name.constData());
        }
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
    void Release() { m_name.clear(); }

private:
    QByteArray m_name;
};

void SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ---- Property sets -------------------------------------------------------------------------
//
// libgsf reads and writes the property sets, but it cannot write 64-bit integers or empty
// values and it numbers user-defined properties by name, losing their order. The raw layout is
// simple enough to check and amend after libgsf has written it: 64-bit integers go out as
// VT_R8 placeholders and empty values as VT_I4 placeholders whose type tag and value are then
// rewritten in place (the VT_I8 value has the VT_R8 placeholder's size), and the user-defined
// ids are renumbered to follow the caller's list. libgsf reads VT_I8 back as gint64 itself.

std::optional<quint16> ReadU16(const QByteArray& bytes, qsizetype pos) {
    if (pos < 0 || pos > bytes.size() - 2) {
        return std::nullopt;
    }
    return qFromLittleEndian<quint16>(bytes.constData() + pos);
}

std::optional<quint32> ReadU32(const QByteArray& bytes, qsizetype pos) {
    if (pos < 0 || pos > bytes.size() - 4) {
        return std::nullopt;
    }
    return qFromLittleEndian<quint32>(bytes.constData() + pos);
}

struct RawProperty {
    quint32 id = 0;
    qsizetype offset = 0;  // of the type tag, in the stream
    quint16 type = 0;
};

struct RawDictionaryEntry {
    quint32 id = 0;
    qsizetype offset = 0;  // of the id, in the stream
    QString name;
};

struct RawSection {
    QByteArray formatId;
    qsizetype start = 0;
    quint32 propertyCount = 0;
    int codePage = 0;
    QList<RawProperty> properties;
    QList<RawDictionaryEntry> dictionary;
};

QString DecodePropertyName(QByteArray bytes, int codePage) {
    if (codePage == kUtf16CodePage) {
        QString name;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t unit = qFromLittleEndian<quint16>(bytes.constData() + i);
            if (unit == 0) {
                break;
            }
            name.append(QChar(unit));
        }
        return name;
    }
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0) {
        bytes.truncate(end);
    }
    if (codePage == kUtf8CodePage || codePage == 0) {
        return QString::fromUtf8(bytes);
    }
    // Decoded the way libgsf decodes, so that the names match the ones it reports.
    GIConv converter = gsf_msole_iconv_open_codepage_for_import("UTF-8", codePage);
    if (converter == reinterpret_cast<GIConv>(-1)) {
        return QString::fromLatin1(bytes);
    }
    gsize written = 0;
    gchar* converted = g_convert_with_iconv(bytes.constData(), gssize(bytes.size()), converter,
                                            nullptr, &written, nullptr);
    gsf_iconv_close(converter);
    if (converted == nullptr) {
        return QString::fromLatin1(bytes);
    }
    const QString name = QString::fromUtf8(converted, qsizetype(written));
    g_free(converted);
    return name;
}

bool ParseDictionary(const QByteArray& stream, qsizetype pos, RawSection* section, QString* error) {
    const auto count = ReadU32(stream, pos);
    pos += 4;
    if (!count || *count > quint32(std::max<qsizetype>(stream.size() - pos, 0) / 8)) {
        return Fail(error, QStringLiteral("the property dictionary is truncated"));
    }
    for (quint32 i = 0; i < *count; ++i) {
        const auto id = ReadU32(stream, pos);
        const auto length = ReadU32(stream, pos + 4);
        if (!id || !length) {
            return Fail(error, QStringLiteral("the property dictionary is truncated"));
        }
        const qsizetype size =
            section->codePage == kUtf16CodePage ? qsizetype(*length) * 2 : qsizetype(*length);
        if (size > stream.size() - pos - 8) {
            return Fail(error, QStringLiteral("the property dictionary is truncated"));
        }
        section->dictionary.append(
            {*id, pos, DecodePropertyName(stream.mid(pos + 8, size), section->codePage)});
        pos += 8 + size;
        if (section->codePage == kUtf16CodePage) {
            pos += (4 - size % 4) % 4;
        }
    }
    return true;
}

bool ParseSection(const QByteArray& stream, RawSection* section, QString* error) {
    const qsizetype start = section->start;
    const auto count = ReadU32(stream, start + 4);
    if (!count) {
        return Fail(error, QStringLiteral("a section lies outside the stream"));
    }
    if (*count > quint32((stream.size() - start - 8) / 8)) {
        return Fail(error, QStringLiteral("a property table is truncated"));
    }
    section->propertyCount = *count;
    qsizetype dictionaryPos = -1;
    for (quint32 i = 0; i < *count; ++i) {
        const quint32 id = *ReadU32(stream, start + 8 + qsizetype(i) * 8);
        const qsizetype pos = start + qsizetype(*ReadU32(stream, start + 12 + qsizetype(i) * 8));
        if (id == kDictionaryId) {
            dictionaryPos = pos;
            continue;
        }
        const auto type = ReadU16(stream, pos);
        if (!type || !ReadU32(stream, pos)) {
            return Fail(error, QStringLiteral("property %1 lies outside the stream").arg(id));
        }
        if (id == kCodePageId && *type == kVtI2) {
            const auto codePage = ReadU16(stream, pos + 4);
            if (!codePage) {
                return Fail(error, QStringLiteral("the code page lies outside the stream"));
            }
            section->codePage = *codePage;
        }
        section->properties.append({id, pos, *type});
    }
    return dictionaryPos < 0 || ParseDictionary(stream, dictionaryPos, section, error);
}

bool ParsePropertySet(const QByteArray& stream, QList<RawSection>* sections, QString* error) {
    sections->clear();
    const auto byteOrder = ReadU16(stream, 0);
    const auto count = ReadU32(stream, kPropertySetHeaderSize - 4);
    if (!byteOrder || !count || *byteOrder != kPropertySetByteOrder) {
        return Fail(error, QStringLiteral("no property set header"));
    }
    if (*count > quint32((stream.size() - kPropertySetHeaderSize) / kSectionEntrySize)) {
        return Fail(error, QStringLiteral("the section list is truncated"));
    }
    for (quint32 i = 0; i < *count; ++i) {
        const qsizetype entry = kPropertySetHeaderSize + qsizetype(i) * kSectionEntrySize;
        RawSection section;
        section.formatId = stream.mid(entry, 16);
        section.start = qsizetype(*ReadU32(stream, entry + 16));
        if (!ParseSection(stream, &section, error)) {
            return false;
        }
        sections->append(std::move(section));
    }
    return true;
}

const RawSection* FindUserSection(const QList<RawSection>& sections) {
    const QByteArray id(kUserDefinedFormatId.data(), qsizetype(kUserDefinedFormatId.size()));
    for (const RawSection& section : sections) {
        if (section.formatId == id) {
            return &section;
        }
    }
    return nullptr;
}

QVariant ToVariant(const GValue* value) {
    if (value == nullptr || !G_IS_VALUE(value)) {
        return {};
    }
    const GType type = G_VALUE_TYPE(value);
    if (type == G_TYPE_STRING) {
        return QString::fromUtf8(g_value_get_string(value));
    }
    if (type == G_TYPE_BOOLEAN) {
        return bool(g_value_get_boolean(value));
    }
    if (type == G_TYPE_INT) {
        return int(g_value_get_int(value));
    }
    if (type == G_TYPE_UINT) {
        return qint64(g_value_get_uint(value));
    }
    if (type == G_TYPE_CHAR) {
        return int(g_value_get_schar(value));
    }
    if (type == G_TYPE_UCHAR) {
        return int(g_value_get_uchar(value));
    }
    if (type == G_TYPE_INT64) {
        return qint64(g_value_get_int64(value));
    }
    if (type == G_TYPE_UINT64) {
        const guint64 number = g_value_get_uint64(value);
        if (number <= guint64(std::numeric_limits<qint64>::max())) {
            return qint64(number);
        }
        return quint64(number);
    }
    if (type == G_TYPE_DOUBLE) {
        return double(g_value_get_double(value));
    }
    if (type == G_TYPE_FLOAT) {
        return double(g_value_get_float(value));
    }
    if (type == GSF_TIMESTAMP_TYPE) {
        // libgsf keeps whole seconds since 1970 in `timet`.
        const auto* stamp = static_cast<const GsfTimestamp*>(g_value_get_boxed(value));
        if (stamp == nullptr) {
            return {};
        }
        return QDateTime::fromSecsSinceEpoch(qint64(stamp->timet), Qt::UTC);
    }
    return {};
}

// An OLE date: days since 1899-12-30 in local wall-clock time, the fraction being the time of
// day even for dates before 1899. libgsf neither reads nor writes this type.
constexpr qint64 kMsecsPerDay = 86400000;

QDate OleDateEpoch() {
    return {1899, 12, 30};
}

QVariant DecodeOleDate(const QByteArray& stream, qsizetype pos) {
    if (pos < 0 || pos > stream.size() - 8) {
        return {};
    }
    const double days = qFromLittleEndian<double>(stream.constData() + pos);
    constexpr double kMaxDays = 3.0e6;
    if (!std::isfinite(days) || std::abs(days) > kMaxDays) {
        return {};
    }
    const double whole = std::trunc(days);
    const qint64 msecs =
        std::min(qint64(std::llround(std::abs(days - whole) * kMsecsPerDay)), kMsecsPerDay - 1);
    return QDateTime(OleDateEpoch().addDays(qint64(whole)),
                     QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::LocalTime);
}

// Nothing for times outside the years that OLE dates cover.
std::optional<double> EncodeOleDate(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    if (!time.isValid() || local.date().year() < 100 || local.date().year() > 9999) {
        return std::nullopt;
    }
    const qint64 days = OleDateEpoch().daysTo(local.date());
    const double fraction = double(local.time().msecsSinceStartOfDay()) / double(kMsecsPerDay);
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

// ---- Property values -----------------------------------------------------------------------
//
// libgsf reads a vector of variants by calling itself for each element, so values nested deeply
// exhaust its stack. Each property value is walked here first with a bounded depth; a set whose
// values cannot be walked, or nest vectors of variants too deeply, is refused.

constexpr quint16 kVtVariant = 12;
constexpr quint16 kVtVector = 0x1000;
constexpr quint16 kVtBaseMask = 0x0FFF;

// The size of a value of `type` after its type field, for the types of a fixed size.
std::optional<qint64> FixedValueSize(quint16 type) {
    switch (type) {
        case 0:  // VT_EMPTY
        case 1:  // VT_NULL
            return 0;
        case 16:  // VT_I1
        case 17:  // VT_UI1
            return 1;
        case 2:   // VT_I2
        case 11:  // VT_BOOL
        case 18:  // VT_UI2
            return 2;
        case 3:   // VT_I4
        case 4:   // VT_R4
        case 10:  // VT_ERROR
        case 19:  // VT_UI4
        case 22:  // VT_INT
        case 23:  // VT_UINT
            return 4;
        case 5:   // VT_R8
        case 6:   // VT_CY
        case 7:   // VT_DATE
        case 20:  // VT_I8
        case 21:  // VT_UI8
        case 64:  // VT_FILETIME
            return 8;
        case 14:  // VT_DECIMAL
        case 72:  // VT_CLSID
            return 16;
        default:
            return std::nullopt;
    }
}

// Types stored as a 4-byte count followed by that many units.
bool IsCountedType(quint16 type) {
    switch (type) {
        case 8:   // VT_BSTR
        case 30:  // VT_LPSTR
        case 31:  // VT_LPWSTR
        case 65:  // VT_BLOB
        case 66:  // VT_STREAM
        case 67:  // VT_STORAGE
        case 68:  // VT_STREAMED_OBJECT
        case 69:  // VT_STORED_OBJECT
        case 70:  // VT_BLOB_OBJECT
        case 71:  // VT_CF
        case 73:  // VT_VERSIONED_STREAM
            return true;
        default:
            return false;
    }
}

class PropertyValueWalker {
public:
    explicit PropertyValueWalker(const QByteArray& stream) : m_stream(stream) {}

    // Checks the value of property `id` whose type field is at `pos`.
    bool Check(quint32 id, qsizetype pos, QString* error) {
        m_id = id;
        m_start = pos;
        const quint16 type = *ReadU16(m_stream, pos);
        const quint16 base = type & kVtBaseMask;
        if (type == kVtVariant) {
            return Fail(error,
                        QStringLiteral("property %1 holds a variant outside a vector").arg(id));
        }
        std::optional<qsizetype> end = pos;
        if (type == (kVtVector | kVtVariant)) {
            end = VectorEnd(kVtVariant, pos + 4, 1);
        } else if (type & kVtVector) {
            // Other vectors nest nothing; only their count is needed here.
            end = ReadU32(m_stream, pos + 4) ? std::optional<qsizetype>(pos + 8) : Truncated();
        } else if (const std::optional<qint64> size = FixedValueSize(type)) {
            if (pos + 4 + *size > m_stream.size()) {
                end = Truncated();
            }
        } else if (IsCountedType(type)) {
            end = CountedEnd(base, pos + 4);
        }
        // Values of other types (arrays, types unknown here) are not read by libgsf either.
        return end.has_value() || Fail(error, m_error);
    }

private:
    std::optional<qsizetype> Truncated() {
        m_error = QStringLiteral("property %1 lies partly outside the stream").arg(m_id);
        return std::nullopt;
    }

    std::optional<qsizetype> Unreadable() {
        m_error = QStringLiteral("property %1 holds a value that cannot be read").arg(m_id);
        return std::nullopt;
    }

    qsizetype Aligned(qsizetype pos) const { return m_start + (pos - m_start + 3) / 4 * 4; }

    // An element of a vector of variants: a type field, then the value padded to 4 bytes.
    std::optional<qsizetype> TypedValueEnd(qsizetype pos, int nesting) {
        const std::optional<quint16> type = ReadU16(m_stream, pos);
        if (!type || pos + 4 > m_stream.size()) {
            return Truncated();
        }
        const quint16 base = *type & kVtBaseMask;
        if ((*type & ~kVtBaseMask) == kVtVector) {
            return VectorEnd(base, pos + 4, base == kVtVariant ? nesting + 1 : nesting);
        }
        if ((*type & ~kVtBaseMask) != 0 || base == kVtVariant) {
            return Unreadable();
        }
        if (const std::optional<qint64> size = FixedValueSize(base)) {
            return pos + 4 + *size <= m_stream.size() ? std::optional(Aligned(pos + 4 + *size))
                                                      : Truncated();
        }
        return IsCountedType(base) ? CountedEnd(base, pos + 4) : Unreadable();
    }

    std::optional<qsizetype> VectorEnd(quint16 elementType, qsizetype pos, int nesting) {
        const std::optional<quint32> count = ReadU32(m_stream, pos);
        if (!count) {
            return Truncated();
        }
        pos += 4;
        const qint64 remaining = m_stream.size() - pos;
        if (const std::optional<qint64> size = FixedValueSize(elementType)) {
            return qint64(*count) * *size <= remaining
                       ? std::optional(Aligned(pos + qsizetype(qint64(*count) * *size)))
                       : Truncated();
        }
        if (elementType == kVtVariant && nesting > CompoundFile::kMaxPropertyNesting) {
            m_error = QStringLiteral("property %1 nests vectors of variants more than %2 deep")
                          .arg(m_id)
                          .arg(CompoundFile::kMaxPropertyNesting);
            return std::nullopt;
        }
        if (elementType != kVtVariant && !IsCountedType(elementType)) {
            return Unreadable();
        }
        // Every element takes at least four bytes.
        if (*count > remaining / 4) {
            return Truncated();
        }
        for (quint32 i = 0; i < *count; ++i) {
            const std::optional<qsizetype> end = elementType == kVtVariant
                                                     ? TypedValueEnd(pos, nesting)
                                                     : CountedEnd(elementType, pos);
            if (!end) {
                return std::nullopt;
            }
            pos = *end;
        }
        return pos;
    }

    // A value of a counted type: its 4-byte count, then the units, padded to 4 bytes.
    std::optional<qsizetype> CountedEnd(quint16 type, qsizetype pos) {
        constexpr quint16 kVtLpstr = 30;
        constexpr quint16 kVtLpwstr = 31;
        constexpr quint16 kVtVersionedStream = 73;
        if (type == kVtVersionedStream) {
            pos += 16;  // the version's GUID, then the stream's name
        }
        const std::optional<quint32> count = ReadU32(m_stream, pos);
        if (!count) {
            return Truncated();
        }
        const qint64 bytes = qint64(*count) * (type == kVtLpwstr ? 2 : 1);
        if (bytes > m_stream.size() - pos - 4) {
            return Truncated();
        }
        const qsizetype end = pos + 4 + qsizetype(bytes);
        const qsizetype padded = std::min(Aligned(end), m_stream.size());
        // 8-bit strings are also written without padding, as Windows programs write heading pairs:
        // what follows then is no zero padding but the next element.
        if (type == kVtLpstr) {
            for (qsizetype i = end; i < padded; ++i) {
                if (m_stream[i] != '\0') {
                    return end;
                }
            }
        }
        return Aligned(end);
    }

    const QByteArray& m_stream;
    quint32 m_id = 0;
    qsizetype m_start = 0;
    QString m_error;
};

bool CheckPropertyValues(const QByteArray& stream, const QList<RawSection>& sections,
                         QString* error) {
    PropertyValueWalker walker(stream);
    for (const RawSection& section : sections) {
        for (const RawProperty& property : section.properties) {
            if (!walker.Check(property.id, property.offset, error)) {
                return false;
            }
        }
    }
    return true;
}

// The stream as libgsf is given it. libgsf steps through the elements of a vector of variants
// by rules of its own (a VT_I2 or VT_BOOL element takes it fewer bytes than its padded size),
// so in a set that passed the walk above it could still land on bytes that nest without end.
// It hands vectors on only as values that are not read, so their elements are dropped here: a
// count of zero leaves it nothing to call itself for.
QByteArray WithoutVariantElements(const QByteArray& stream, const QList<RawSection>& sections) {
    QByteArray copy = stream;
    for (const RawSection& section : sections) {
        for (const RawProperty& property : section.properties) {
            // libgsf reads the type as 32 bits and ignores values with other bits set.
            const quint32 type = *ReadU32(stream, property.offset);
            if (type == (kVtVector | kVtVariant) && ReadU32(stream, property.offset + 4)) {
                qToLittleEndian<quint32>(0, copy.data() + property.offset + 4);
            } else if (type == kVtVariant) {
                qToLittleEndian<quint32>(kVtEmpty, copy.data() + property.offset);
            }
        }
    }
    return copy;
}

bool ReadPropertySet(const QByteArray& stream, CompoundProperties* properties, QString* error) {
    QList<RawSection> sections;
    if (!ParsePropertySet(stream, &sections, error) ||
        !CheckPropertyValues(stream, sections, error)) {
        return false;
    }
    const QByteArray defused = WithoutVariantElements(stream, sections);
    GRef<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(defused.constData()),
                                              gsf_off_t(defused.size()), FALSE));
    GRef<GsfDocMetaData> meta(gsf_doc_meta_data_new());
    const GErrorPtr failure(gsf_doc_meta_data_read_from_msole(meta.get(), input.get()));
    if (failure != nullptr) {
        return Fail(error, DescribeGError(failure.get()));
    }

    QHash<QString, QVariant> values;
    gsf_doc_meta_data_foreach(
        meta.get(),
        [](gpointer key, gpointer prop, gpointer data) {
            auto* collected = static_cast<QHash<QString, QVariant>*>(data);
            const QVariant value = ToVariant(gsf_doc_prop_get_val(static_cast<GsfDocProp*>(prop)));
            collected->insert(QString::fromUtf8(static_cast<const char*>(key)), value);
        },
        &values);
    // The code page only says how the texts were stored.
    values.remove(QStringLiteral(GSF_META_NAME_CODEPAGE));

    QList<RawDictionaryEntry> userEntries;
    QSet<QString> userNames;
    const RawSection* user = FindUserSection(sections);
    if (user != nullptr) {
        userEntries = user->dictionary;
        std::stable_sort(userEntries.begin(), userEntries.end(),
                         [](const auto& a, const auto& b) { return a.id < b.id; });
        for (const RawDictionaryEntry& entry : std::as_const(userEntries)) {
            userNames.insert(entry.name);
        }
    }

    QStringList standardNames;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!userNames.contains(it.key())) {
            standardNames.append(it.key());
        }
    }
    standardNames.sort();
    for (const QString& name : std::as_const(standardNames)) {
        properties->append({name, values.value(name)});
    }

    // By id, so that a set of many properties is read in linear time.
    QHash<quint32, qsizetype> dateOffsets;
    if (user != nullptr) {
        for (const RawProperty& raw : user->properties) {
            if (raw.type == kVtDate) {
                dateOffsets.insert(raw.id, raw.offset);
            }
        }
    }
    for (const RawDictionaryEntry& entry : std::as_const(userEntries)) {
        QVariant value = values.value(entry.name);
        const auto date = dateOffsets.constFind(entry.id);
        if (!values.contains(entry.name) && date != dateOffsets.cend()) {
            value = DecodeOleDate(stream, *date + 4);
        }
        properties->append({entry.name, value});
    }
    return true;
}

GValuePtr NewGValue(GType type) {
    GValuePtr value(g_new0(GValue, 1));
    g_value_init(value.get(), type);
    return value;
}

GValuePtr ToGValue(const QVariant& value, const QString& name, QString* error) {
    switch (value.typeId()) {
        case QMetaType::QString: {
            const QString text = value.toString();
            if (text.contains(QChar(0))) {
                Fail(error, QStringLiteral("the text of %1 contains a null character").arg(name));
                return nullptr;
            }
            GValuePtr result = NewGValue(G_TYPE_STRING);
            g_value_set_string(result.get(), text.toUtf8().constData());
            return result;
        }
        case QMetaType::Bool: {
            GValuePtr result = NewGValue(G_TYPE_BOOLEAN);
            g_value_set_boolean(result.get(), value.toBool() ? TRUE : FALSE);
            return result;
        }
        case QMetaType::Int: {
            GValuePtr result = NewGValue(G_TYPE_INT);
            g_value_set_int(result.get(), value.toInt());
            return result;
        }
        case QMetaType::Double: {
            GValuePtr result = NewGValue(G_TYPE_DOUBLE);
            g_value_set_double(result.get(), value.toDouble());
            return result;
        }
        case QMetaType::QDateTime: {
            // libgsf keeps a timestamp as unsigned 32-bit seconds since 1970.
            const QDateTime time = value.toDateTime();
            const qint64 seconds = time.isValid() ? time.toSecsSinceEpoch() : -1;
            if (seconds < 0 || seconds > qint64(std::numeric_limits<guint32>::max())) {
                Fail(error,
                     QStringLiteral("the time of %1 is not between 1970 and 2106").arg(name));
                return nullptr;
            }
            GsfTimestamp* stamp = gsf_timestamp_new();
            gsf_timestamp_set_time(stamp, guint64(seconds));
            GValuePtr result = NewGValue(GSF_TIMESTAMP_TYPE);
            gsf_timestamp_to_value(stamp, result.get());
            gsf_timestamp_free(stamp);
            return result;
        }
        default:
            Fail(error, QStringLiteral("values of type %1 (%2) cannot be stored")
                            .arg(QString::fromLatin1(value.typeName()), name));
            return nullptr;
    }
}

void InsertValue(GsfDocMetaData* meta, const QString& name, GValuePtr value) {
    gsf_doc_meta_data_insert(meta, g_strdup(name.toUtf8().constData()), value.release());
}

std::optional<QByteArray> WriteMetaData(GsfDocMetaData* meta, bool documentSummary,
                                        QString* error) {
    GRef<GsfOutput> output(gsf_output_memory_new());
    const bool written =
        gsf_doc_meta_data_write_to_msole(meta, output.get(), documentSummary ? TRUE : FALSE);
    const bool closed = gsf_output_close(output.get());
    if (!written || !closed) {
        Fail(error, QStringLiteral("libgsf could not write the property set"));
        return std::nullopt;
    }
    const gsf_off_t size = gsf_output_size(output.get());
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(output.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
}

GRef<GsfDocMetaData> NewMetaData() {
    GRef<GsfDocMetaData> meta(gsf_doc_meta_data_new());
    // Stated explicitly: libgsf would otherwise pick an 8-bit code page when the texts allow it.
    GValuePtr codePage = NewGValue(G_TYPE_INT);
    g_value_set_int(codePage.get(), kUtf8CodePage);
    InsertValue(meta.get(), QStringLiteral(GSF_META_NAME_CODEPAGE), std::move(codePage));
    return meta;
}

// libgsf decides by name which set a property belongs to; a trial write tells which of the
// names it puts in the user-defined section.
std::optional<QSet<QString>> FindUserDefinedNames(const CompoundProperties& properties,
                                                  QString* error) {
    GRef<GsfDocMetaData> meta = NewMetaData();
    for (const CompoundProperty& property : properties) {
        InsertValue(meta.get(), property.name, NewGValue(G_TYPE_INT));
    }
    const std::optional<QByteArray> stream = WriteMetaData(meta.get(), true, error);
    QList<RawSection> sections;
    if (!stream || !ParsePropertySet(*stream, &sections, error)) {
        return std::nullopt;
    }
    QSet<QString> names;
    if (const RawSection* user = FindUserSection(sections)) {
        for (const RawDictionaryEntry& entry : user->dictionary) {
            names.insert(entry.name);
        }
    }
    return names;
}

// A value libgsf cannot write goes out as a value of the same size that it can write and is
// then rewritten in place.
struct Placeholder {
    quint16 written = kVtI4;  // VT_I4 for 4 bytes, VT_R8 for 8
    quint16 type = kVtEmpty;
    quint64 bits = 0;
};

bool FinishUserSection(QByteArray* stream, const QStringList& order,
                       const QHash<QString, Placeholder>& placeholders, QString* error) {
    QList<RawSection> sections;
    if (!ParsePropertySet(*stream, &sections, error)) {
        return false;
    }
    const RawSection* user = FindUserSection(sections);
    if (user == nullptr) {
        return order.isEmpty() ||
               Fail(error, QStringLiteral("libgsf wrote no user-defined properties"));
    }
    if (user->dictionary.size() != order.size()) {
        return Fail(error, QStringLiteral("libgsf did not write every user-defined property"));
    }
    char* bytes = stream->data();
    QHash<quint32, quint32> newIds;
    for (const RawDictionaryEntry& entry : user->dictionary) {
        const qsizetype index = order.indexOf(entry.name);
        if (index < 0 || newIds.contains(entry.id)) {
            return Fail(
                error,
                QStringLiteral("libgsf wrote an unexpected property %1").arg(Quoted(entry.name)));
        }
        newIds.insert(entry.id, kFirstUserPropertyId + quint32(index));
        qToLittleEndian<quint32>(kFirstUserPropertyId + quint32(index), bytes + entry.offset);
    }

    // The property table, renumbered and put in id order.
    std::vector<std::pair<quint32, quint32>> table;
    const qsizetype tableStart = user->start + 8;
    for (quint32 i = 0; i < user->propertyCount; ++i) {
        const qsizetype pos = tableStart + qsizetype(i) * 8;
        const quint32 id = *ReadU32(*stream, pos);
        table.emplace_back(newIds.value(id, id), *ReadU32(*stream, pos + 4));
    }
    std::sort(table.begin(), table.end());
    for (size_t i = 0; i < table.size(); ++i) {
        qToLittleEndian<quint32>(table[i].first, bytes + tableStart + qsizetype(i) * 8);
        qToLittleEndian<quint32>(table[i].second, bytes + tableStart + qsizetype(i) * 8 + 4);
    }

    for (auto it = placeholders.cbegin(); it != placeholders.cend(); ++it) {
        const quint32 id = kFirstUserPropertyId + quint32(order.indexOf(it.key()));
        const RawProperty* target = nullptr;
        for (const RawProperty& raw : user->properties) {
            if (newIds.value(raw.id) == id) {
                target = &raw;
            }
        }
        if (target == nullptr || target->type != it->written) {
            return Fail(
                error,
                QStringLiteral("libgsf wrote %1 in an unexpected form").arg(Quoted(it.key())));
        }
        qToLittleEndian<quint16>(it->type, bytes + target->offset);
        if (it->written == kVtI4) {
            qToLittleEndian<quint32>(quint32(it->bits), bytes + target->offset + 4);
        } else {
            qToLittleEndian<quint64>(it->bits, bytes + target->offset + 4);
        }
    }
    return true;
}

bool CheckPropertyName(const QString& name, QString* error) {
    if (name.isEmpty() || name.size() > CompoundFile::kMaxPropertyNameLength ||
        name.contains(QChar(0))) {
        return Fail(error, QStringLiteral("the property name %1 is empty, too long or contains a "
                                          "null character")
                               .arg(Quoted(name)));
    }
    if (name == QStringLiteral(GSF_META_NAME_CODEPAGE)) {
        return Fail(error, QStringLiteral("the code page is chosen by the compound file"));
    }
    return true;
}

std::optional<std::pair<QByteArray, QByteArray>> BuildPropertySets(
    const CompoundProperties& properties, QString* error) {
    QSet<QString> seen;
    for (const CompoundProperty& property : properties) {
        const QString& name = property.name;
        if (!CheckPropertyName(name, error)) {
            return std::nullopt;
        }
        if (seen.contains(name)) {
            Fail(error, QStringLiteral("the property %1 is given twice").arg(Quoted(name)));
            return std::nullopt;
        }
        seen.insert(name);
    }

    const std::optional<QSet<QString>> userNames = FindUserDefinedNames(properties, error);
    if (!userNames) {
        return std::nullopt;
    }
    GRef<GsfDocMetaData> meta = NewMetaData();
    QStringList order;
    QHash<QString, Placeholder> placeholders;
    for (const CompoundProperty& property : properties) {
        const bool user = userNames->contains(property.name);
        if (user) {
            order.append(property.name);
        }
        GValuePtr value;
        if (!property.value.isValid()) {
            if (!user) {
                continue;
            }
            value = NewGValue(G_TYPE_INT);
            placeholders.insert(property.name, {kVtI4, kVtEmpty, 0});
        } else if (property.value.typeId() == QMetaType::LongLong) {
            if (!user) {
                Fail(error, QStringLiteral("the standard property %1 cannot hold a 64-bit integer")
                                .arg(Quoted(property.name)));
                return std::nullopt;
            }
            value = NewGValue(G_TYPE_DOUBLE);
            placeholders.insert(property.name,
                                {kVtR8, kVtI8, quint64(property.value.toLongLong())});
        } else if (property.value.metaType() == QMetaType::fromType<CompoundOleDate>()) {
            if (!user) {
                Fail(error, QStringLiteral("the standard property %1 cannot hold an OLE date")
                                .arg(Quoted(property.name)));
                return std::nullopt;
            }
            const std::optional<double> days =
                EncodeOleDate(property.value.value<CompoundOleDate>().time);
            if (!days) {
                Fail(error, QStringLiteral("the date of %1 is not between the years 100 and 9999")
                                .arg(Quoted(property.name)));
                return std::nullopt;
            }
            value = NewGValue(G_TYPE_DOUBLE);
            placeholders.insert(property.name, {kVtR8, kVtDate, std::bit_cast<quint64>(*days)});
        } else {
            value = ToGValue(property.value, Quoted(property.name), error);
            if (value == nullptr) {
                return std::nullopt;
            }
        }
        InsertValue(meta.get(), property.name, std::move(value));
    }

    std::optional<QByteArray> summary = WriteMetaData(meta.get(), false, error);
    std::optional<QByteArray> documentSummary = WriteMetaData(meta.get(), true, error);
    if (!summary || !documentSummary ||
        !FinishUserSection(&*documentSummary, order, placeholders, error)) {
        return std::nullopt;
    }
    return std::make_pair(std::move(*summary), std::move(*documentSummary));
}

// ---- Saving --------------------------------------------------------------------------------

// The entries and the directory depth of the file libgsf writes for the tree under `node`
// (at depth `nodeDepth`): it links the entries of each storage as one chain of right siblings,
// so each adds a level. A storage's own entries are counted as if it were last in its chain.
void MeasureWrittenTree(const Node& node, qint64 nodeDepth, qint64* entries, qint64* depth) {
    const auto count = qint64(node.children.size());
    *entries += count;
    *depth = std::max(*depth, nodeDepth + count);
    for (const auto& child : node.children) {
        if (child->isStorage) {
            MeasureWrittenTree(*child, nodeDepth + count, entries, depth);
        }
    }
}

bool CheckWrittenTree(const Node& root, QString* error) {
    qint64 entries = 1;
    qint64 depth = 1;
    MeasureWrittenTree(root, 1, &entries, &depth);
    // Directory sectors hold 4 entries in libgsf's 512-byte sectors, 32 in 4096-byte ones.
    const qint64 slots = (entries + 31) / 32 * 32;
    if (slots > CompoundFile::kMaxDirectoryEntries) {
        return Fail(error, QStringLiteral("it would hold %1 entries, more than the %2 that a "
                                          "compound file can be opened with")
                               .arg(entries)
                               .arg(CompoundFile::kMaxDirectoryEntries));
    }
    if (depth > CompoundFile::kMaxDirectoryDepth) {
        return Fail(error, QStringLiteral("its storages would hold too many entries for it to be "
                                          "opened again (a directory %1 levels deep; at most %2)")
                               .arg(depth)
                               .arg(CompoundFile::kMaxDirectoryDepth));
    }
    return true;
}

// A file descriptor closed when it goes out of scope.
class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int fd = -1) : m_fd(fd) {}
    ~ScopedDescriptor() { Reset(); }
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    int Get() const { return m_fd; }
    void Release() { m_fd = -1; }
    void Reset(int fd = -1) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

// An unnamed file for the bytes of a stream written before Commit: in `folder` when it can
// be made there (the compound file goes there too), else in the temporary folder. -1 with
// errno set when neither works.
int OpenScratchFile(const QString& folder) {
    int code = 0;
    for (const QString& place : {folder, QDir::tempPath()}) {
        const QByteArray name = QFile::encodeName(place);
        int fd = ::open(name.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            return fd;
        }
        // File systems without unnamed files get a named one that is unlinked at once.
        QByteArray pattern = name + "/.kestrad-stream-XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) {
            ::unlink(pattern.constData());
            return fd;
        }
        code = errno;
    }
    errno = code;
    return -1;
}

// Reads a stream from its source on demand. It holds a reference of its own to the source,
// so it stays readable when the stream is replaced meanwhile, and seeks before every read, so
// that other readers of the same source do not disturb it.
class StreamSourceDevice final : public QIODevice {
public:
    StreamSourceDevice(GsfInput* source, qint64 size) : m_source(source), m_size(size) {
        g_object_ref(source);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 position) override {
        if (!QIODevice::seek(position)) {
            return false;
        }
        m_at = position;
        return true;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 length = std::min(maxSize, m_size - m_at);
        if (length <= 0) {
            return 0;
        }
        if (gsf_input_seek(m_source.get(), m_at, G_SEEK_SET) ||
            gsf_input_read(m_source.get(), size_t(length), reinterpret_cast<guint8*>(data)) ==
                nullptr) {
            setErrorString(QStringLiteral("the stream is damaged or truncated"));
            return -1;
        }
        m_at += length;
        return length;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    GRef<GsfInput> m_source;
    qint64 m_size;
    qint64 m_at = 0;
};

bool IsBase36(const QString& text) {
    // QString::number(quint64, 36) gives 1 to 13 digits and lower-case letters.
    if (text.isEmpty() || text.size() > 13) {
        return false;
    }
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
    });
}

// Whether `name` is the temporary file of a save of a file whose name ends in `ending`:
// "." + that name + "." + base-36 digits + ".tmp".
bool IsTemporaryFileName(const QString& name, const QString& ending) {
    static const QString kTail = QStringLiteral(".tmp");
    if (!name.startsWith(u'.') || !name.endsWith(kTail)) {
        return false;
    }
    const QString core = name.mid(1, name.size() - 1 - kTail.size());
    const qsizetype dot = core.lastIndexOf(u'.');
    return dot > 0 && IsBase36(core.mid(dot + 1)) && core.left(dot).endsWith(ending) &&
           (ending.startsWith(u'.') ? dot > ending.size() : dot == ending.size());
}

// Removes the temporary files that saves killed while they wrote left in `folder`: those of
// files with the extension of `fileName` (or, without an extension, of that file alone), that
// are regular files of this user and that no running save holds locked.
void RemoveStaleTemporaryFiles(const QString& folder, const QString& fileName) {
    const QString extension = QFileInfo(fileName).suffix();
    const QString ending = extension.isEmpty() ? fileName : u'.' + extension;
    const ScopedDescriptor folderFd(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.Get() < 0) {
        return;
    }
    const int listingFd = ::fcntl(folderFd.Get(), F_DUPFD_CLOEXEC, 0);
    DIR* listing = listingFd >= 0 ? ::fdopendir(listingFd) : nullptr;
    if (listing == nullptr) {
        if (listingFd >= 0) {
            ::close(listingFd);
        }
        return;
    }
    std::vector<QByteArray> candidates;
    while (const dirent* item = ::readdir(listing)) {
        if (IsTemporaryFileName(QFile::decodeName(item->d_name), ending)) {
            candidates.emplace_back(item->d_name);
        }
    }
    ::closedir(listing);

    const auto sameFile = [](const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    };
    for (const QByteArray& name : candidates) {
        struct stat before {};
        if (::fstatat(folderFd.Get(), name.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(before.st_mode) || before.st_uid != ::geteuid()) {
            continue;
        }
        const ScopedDescriptor file(
            ::openat(folderFd.Get(), name.constData(),
                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || !sameFile(before, opened)) {
            continue;
        }
        // A running save holds its file locked; a killed one's lock went with it.
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        struct stat now {};
        if (::fstatat(folderFd.Get(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(now, opened)) {
            ::unlinkat(folderFd.Get(), name.constData(), 0);
        }
    }
}

}  // namespace

struct CompoundFile::Impl {
    QString path;
    Mode mode = Mode::ReadWrite;
    Node root;
    QUuid classId;
    // Keeps the opened file for the streams that are read from it on demand.
    GRef<GsfInfile> infile;
    QStringList damaged;

    bool CheckWritable(QString* error) const {
        return mode == Mode::ReadWrite ||
               Fail(error, QStringLiteral("%1 is open read-only").arg(Quoted(path)));
    }

    const Node* Find(const QString& entryPath, QString* error) const {
        QStringList parts;
        if (!SplitPath(entryPath, &parts, error)) {
            return nullptr;
        }
        const Node* node = &root;
        for (const QString& part : std::as_const(parts)) {
            node = node->isStorage ? node->Child(part) : nullptr;
            if (node == nullptr) {
                Fail(error, QStringLiteral("there is no entry %1").arg(Quoted(entryPath)));
                return nullptr;
            }
        }
        return node;
    }

    // The storage that holds (or is to hold) the entry at `entryPath`, and the entry's name.
    Node* FindParent(const QString& entryPath, QString* leaf, QString* error) {
        QStringList parts;
        if (!SplitPath(entryPath, &parts, error)) {
            return nullptr;
        }
        if (parts.isEmpty()) {
            Fail(error, QStringLiteral("the root storage cannot be changed this way"));
            return nullptr;
        }
        *leaf = parts.takeLast();
        Node* node = &root;
        for (const QString& part : std::as_const(parts)) {
            node = node->Child(part);
            if (node == nullptr || !node->isStorage) {
                Fail(error, QStringLiteral("there is no storage %1").arg(Quoted(parts.join(u'/'))));
                return nullptr;
            }
        }
        return node;
    }

    static Node* AddChild(Node* parent, const QString& name, bool isStorage) {
        auto node = std::make_unique<Node>();
        node->name = name;
        node->isStorage = isStorage;
        return parent->AddChild(std::move(node));
    }

    // Where a stream is to be written: its storage and its name, checked before anything
    // is changed.
    std::optional<StreamPlace> FindStreamPlace(const QString& entryPath, QString* error) {
        if (!CheckWritable(error)) {
            return std::nullopt;
        }
        StreamPlace place;
        place.parent = FindParent(entryPath, &place.name, error);
        if (place.parent == nullptr) {
            return std::nullopt;
        }
        const Node* node = place.parent->Child(place.name);
        if (node != nullptr && node->isStorage) {
            Fail(error, QStringLiteral("%1 is a storage, not a stream").arg(Quoted(entryPath)));
            return std::nullopt;
        }
        if (node == nullptr && !CheckNewName(place.name, error)) {
            return std::nullopt;
        }
        return place;
    }

    static Node* PlaceStream(const StreamPlace& place) {
        Node* node = place.parent->Child(place.name);
        return node != nullptr ? node : AddChild(place.parent, place.name, false);
    }

    static void SetData(Node* node, QByteArray data) {
        node->size = data.size();
        node->data = std::move(data);
        node->source.reset();
    }

    void PutRootStream(const QString& name, QByteArray data) {
        Node* node = root.Child(name);
        if (node != nullptr && node->isStorage) {
            root.RemoveChild(name);
            node = nullptr;
        }
        if (node == nullptr) {
            node = AddChild(&root, name, false);
        }
        SetData(node, std::move(data));
    }

    bool WriteCompound(FILE* file, const QByteArray& fileName, QString* error) const {
        GRef<GsfOutput> sink(gsf_output_stdio_new_FILE(fileName.constData(), file, TRUE));
        if (sink == nullptr) {
            return Fail(error, QStringLiteral("libgsf cannot write the file"));
        }
        GRef<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
        if (ole == nullptr) {
            return Fail(error, QStringLiteral("libgsf cannot write the file"));
        }
        bool ok = true;
        if (!classId.isNull()) {
            const std::array<guint8, 16> bytes = UuidToWindowsBytes(classId);
            ok = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), bytes.data()) ||
                 Fail(error, QStringLiteral("the class id cannot be written"));
        }
        ok = ok && WriteChildren(ole.get(), root, QString(), error);
        GsfOutput* oleOutput = GSF_OUTPUT(ole.get());
        const bool oleClosed = gsf_output_close(oleOutput);
        if (ok && !oleClosed) {
            ok = Fail(error, DescribeOutputError(oleOutput));
        }
        ole.reset();
        if (!gsf_output_is_closed(sink.get())) {
            const bool sinkClosed = gsf_output_close(sink.get());
            if (ok && !sinkClosed) {
                ok = Fail(error, DescribeOutputError(sink.get()));
            }
        }
        return ok;
    }

    // `written`, when given, receives a descriptor that reads the file as it was written.
    bool WriteFile(QString* error, ScopedDescriptor* written = nullptr) const {
        if (!CheckWrittenTree(root, error)) {
            return false;
        }
        QString target = path;
        const QFileInfo pathInfo(path);
        // Saving through a link updates the file it points to and keeps the link.
        if (pathInfo.isSymLink() && !pathInfo.canonicalFilePath().isEmpty()) {
            target = pathInfo.canonicalFilePath();
        }
        const QFileInfo targetInfo(target);
        const QString folder = targetInfo.absolutePath();
        const QByteArray targetName = QFile::encodeName(target);

        struct stat previous {};
        const bool replacing = ::stat(targetName.constData(), &previous) == 0;
        if (replacing && S_ISDIR(previous.st_mode)) {
            return Fail(error, QStringLiteral("it is a folder"));
        }

        RemoveStaleTemporaryFiles(folder, targetInfo.fileName());

        // Created by hand rather than with mkstemp so that the new file gets the usual
        // permissions through the umask. It stays locked until it has replaced the target, so
        // that another save's clean-up (above) leaves it alone.
        QByteArray tempName;
        ScopedDescriptor lock;
        for (int attempt = 0; attempt < 100 && lock.Get() < 0; ++attempt) {
            const QString suffix = QString::number(QRandomGenerator::global()->generate64(), 36);
            tempName =
                QFile::encodeName(folder + u"/." + targetInfo.fileName() + u'.' + suffix + u".tmp");
            lock.Reset(::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (lock.Get() < 0 && errno != EEXIST) {
                return Fail(error, QStringLiteral("cannot create a temporary file in %1: %2")
                                       .arg(Quoted(folder), DescribeErrno(errno)));
            }
            if (lock.Get() >= 0 && !LockNewFile(lock.Get())) {
                // A clean-up took the file between its creation and the lock.
                lock.Reset();
            }
        }
        if (lock.Get() < 0) {
            return Fail(error,
                        QStringLiteral("cannot create a temporary file in %1").arg(Quoted(folder)));
        }
        TemporaryFileGuard guard(tempName);
        if (replacing) {
            ::fchmod(lock.Get(), previous.st_mode & 07777);
        }
        // The stream gets a descriptor of its own; closing it keeps the lock, which belongs to
        // the open file that both share.
        const int fd = ::fcntl(lock.Get(), F_DUPFD_CLOEXEC, 0);
        FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (file == nullptr) {
            const int code = errno;
            if (fd >= 0) {
                ::close(fd);
            }
            return Fail(error, DescribeErrno(code));
        }

        bool ok = WriteCompound(file, tempName, error);
        if (std::fflush(file) != 0 || std::ferror(file) != 0) {
            ok = ok && Fail(error, QStringLiteral("writing failed: %1").arg(DescribeErrno(errno)));
        }
        if (ok && ::fsync(::fileno(file)) != 0) {
            ok = Fail(error, QStringLiteral("writing failed: %1").arg(DescribeErrno(errno)));
        }
        if (std::fclose(file) != 0) {
            ok = ok && Fail(error, QStringLiteral("writing failed: %1").arg(DescribeErrno(errno)));
        }
        if (!ok) {
            return false;
        }
        if (written != nullptr) {
            // Opened before the rename, so it reads this very file whatever the path
            // comes to name.
            written->Reset(::open(tempName.constData(), O_RDONLY | O_CLOEXEC));
        }
        if (::rename(tempName.constData(), targetName.constData()) != 0) {
            if (written != nullptr) {
                written->Reset();
            }
            return Fail(error,
                        QStringLiteral("cannot replace the file: %1").arg(DescribeErrno(errno)));
        }
        guard.Release();
        SyncFolder(folder);
        return true;
    }

    // After a commit, the streams that were read from elsewhere (the file as it was opened,
    // now replaced, or the scratch files of streams written since) are read from the file
    // just written instead, so that those files are closed and their disk space is freed.
    // A stream the new file does not give back as it was keeps its old source.
    void ReadFromWritten(ScopedDescriptor& written) {
        if (written.Get() < 0) {
            return;
        }
        FILE* file = ::fdopen(written.Get(), "rb");
        if (file == nullptr) {
            return;
        }
        // libgsf opens a stream's own reader by the file's name: this name stays that file's
        // while the descriptor is open, whatever takes its path in the meantime.
        const QByteArray name = "/proc/self/fd/" + QByteArray::number(written.Get());
        written.Release();
        GRef<GsfInput> input(gsf_input_stdio_new_FILE(name.constData(), file, FALSE));
        if (input == nullptr) {
            std::fclose(file);
            return;
        }
        GError* rawFailure = nullptr;
        GRef<GsfInfile> ole(gsf_infile_msole_new(input.get(), &rawFailure));
        const GErrorPtr failure(rawFailure);
        if (ole == nullptr) {
            return;
        }
        RebindSources(ole.get(), root);
        infile = std::move(ole);
    }

    static void RebindSources(GsfInfile* storage, Node& node) {
        for (const auto& child : node.children) {
            if (!child->isStorage && child->source == nullptr) {
                continue;
            }
            const QByteArray childName = child->name.toUtf8();
            GRef<GsfInput> input(gsf_infile_child_by_name(storage, childName.constData()));
            if (input == nullptr) {
                continue;
            }
            const bool isStorage =
                GSF_IS_INFILE(input.get()) && gsf_infile_num_children(GSF_INFILE(input.get())) >= 0;
            if (child->isStorage) {
                if (isStorage) {
                    RebindSources(GSF_INFILE(input.get()), *child);
                }
            } else if (!isStorage && gsf_input_size(input.get()) == child->size) {
                child->source = std::move(input);
            }
        }
    }
};

CompoundFile::CompoundFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

CompoundFile::~CompoundFile() = default;

std::unique_ptr<CompoundFile> CompoundFile::Create(const QString& path, QString* error) {
    EnsureGsf();
    const auto fail = [&](const QString& reason) {
        Fail(error, QStringLiteral("Cannot create %1: %2").arg(Quoted(path), reason));
        return nullptr;
    };
    if (path.isEmpty()) {
        return fail(QStringLiteral("no file name given"));
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        return fail(QStringLiteral("it is a folder"));
    }
    if (!info.absoluteDir().exists()) {
        return fail(QStringLiteral("the folder does not exist"));
    }
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->mode = Mode::ReadWrite;
    impl->root.isStorage = true;
    return std::unique_ptr<CompoundFile>(new CompoundFile(std::move(impl)));
}

std::optional<bool> CompoundFile::HasSignature(const QString& path) {
    static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // Only a regular file: opening a named pipe would wait for a writer.
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.read(8) == QByteArray(kSignature, 8);
}

std::unique_ptr<CompoundFile> CompoundFile::Open(const QString& path, Mode mode, QString* error) {
    EnsureGsf();
    const auto fail = [&](const QString& reason) {
        Fail(error, QStringLiteral("Cannot open %1: %2").arg(Quoted(path), reason));
        return nullptr;
    };
    if (path.isEmpty()) {
        return fail(QStringLiteral("no file name given"));
    }
    const QByteArray fileName = QFile::encodeName(path);
    // Non-blocking, so that a named pipe in place of the file cannot stall the open.
    const int fd = ::open(fileName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return fail(code == ENOENT ? QStringLiteral("the file does not exist")
                                   : DescribeErrno(code));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("it is not a regular file"));
    }
    if (info.st_size == 0) {
        ::close(fd);
        return fail(QStringLiteral("the file is empty"));
    }
    if (mode == Mode::ReadWrite &&
        ::faccessat(AT_FDCWD, fileName.constData(), W_OK, AT_EACCESS) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(QStringLiteral("it cannot be written: %1").arg(DescribeErrno(code)));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QString reason;
    const std::optional<DirectorySurvey> survey =
        DirectorySurveyor(fd, qint64(info.st_size)).Run(&reason);
    if (!survey) {
        ::close(fd);
        return fail(reason);
    }
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int code = errno;
        ::close(fd);
        return fail(DescribeErrno(code));
    }
    GRef<GsfInput> input(gsf_input_stdio_new_FILE(fileName.constData(), file, FALSE));
    if (input == nullptr) {
        std::fclose(file);
        return fail(QStringLiteral("the file cannot be read"));
    }
    GError* rawFailure = nullptr;
    GRef<GsfInfile> ole(gsf_infile_msole_new(input.get(), &rawFailure));
    const GErrorPtr failure(rawFailure);
    if (ole == nullptr) {
        return fail(
            QStringLiteral("it is not a compound file (%1)").arg(DescribeGError(failure.get())));
    }

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->mode = mode;
    impl->root.isStorage = true;
    guint8 classId[16] = {};
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.get()), classId)) {
        impl->classId = UuidFromWindowsBytes(classId);
    }
    LoadContext context;
    context.fileSize = qint64(info.st_size);
    context.survey = &*survey;
    context.damaged = survey->dropped;
    LoadStorage(ole.get(), &impl->root, QString(), 0, &context);
    std::stable_sort(context.damaged.begin(), context.damaged.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, entryPath] : context.damaged) {
        impl->damaged.append(entryPath);
    }
    impl->infile = std::move(ole);
    return std::unique_ptr<CompoundFile>(new CompoundFile(std::move(impl)));
}

QString CompoundFile::SummaryInformationStreamName() {
    return QStringLiteral("\005SummaryInformation");
}

QString CompoundFile::DocumentSummaryInformationStreamName() {
    return QStringLiteral("\005DocumentSummaryInformation");
}

QString CompoundFile::Path() const {
    return m_impl->path;
}

CompoundFile::Mode CompoundFile::GetMode() const {
    return m_impl->mode;
}

QStringList CompoundFile::EntryNames(const QString& storagePath) const {
    QStringList names;
    const Node* node = m_impl->Find(storagePath, nullptr);
    if (node != nullptr && node->isStorage) {
        for (const auto& child : node->children) {
            names.append(child->name);
        }
    }
    return names;
}

QStringList CompoundFile::DamagedEntries() const {
    return m_impl->damaged;
}

bool CompoundFile::IsStream(const QString& path) const {
    const Node* node = m_impl->Find(path, nullptr);
    return node != nullptr && !node->isStorage;
}

bool CompoundFile::IsStorage(const QString& path) const {
    const Node* node = m_impl->Find(path, nullptr);
    return node != nullptr && node->isStorage;
}

std::optional<QByteArray> CompoundFile::ReadStream(const QString& path, QString* error) const {
    const Node* node = m_impl->Find(path, error);
    if (node == nullptr) {
        return std::nullopt;
    }
    if (node->isStorage) {
        Fail(error, QStringLiteral("%1 is a storage, not a stream").arg(Quoted(path)));
        return std::nullopt;
    }
    return ReadNodeData(*node, path, error);
}

std::unique_ptr<QIODevice> CompoundFile::OpenStream(const QString& path, QString* error) const {
    const Node* node = m_impl->Find(path, error);
    if (node == nullptr) {
        return nullptr;
    }
    if (node->isStorage) {
        Fail(error, QStringLiteral("%1 is a storage, not a stream").arg(Quoted(path)));
        return nullptr;
    }
    if (node->size > kMaxStreamSize) {
        FailStreamTooLarge(error, path, false);
        return nullptr;
    }
    std::unique_ptr<QIODevice> device;
    if (node->data || node->source == nullptr) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(node->data.value_or(QByteArray()));
        device = std::move(buffer);
    } else {
        device = std::make_unique<StreamSourceDevice>(node->source.get(), node->size);
    }
    device->open(QIODevice::ReadOnly);
    return device;
}

bool CompoundFile::WriteStream(const QString& path, const QByteArray& data, QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    if (data.size() > kMaxStreamSize) {
        return FailStreamTooLarge(error, path, true);
    }
    const std::optional<StreamPlace> place = m_impl->FindStreamPlace(path, error);
    if (!place) {
        return false;
    }
    Impl::SetData(m_impl->PlaceStream(*place), data);
    return true;
}

bool CompoundFile::WriteStream(const QString& path, const std::function<bool(QIODevice&)>& write,
                               QString* error) {
    const std::optional<StreamPlace> place = m_impl->FindStreamPlace(path, error);
    if (!place) {
        return false;
    }
    ScopedDescriptor scratch(OpenScratchFile(QFileInfo(m_impl->path).absolutePath()));
    if (scratch.Get() < 0) {
        return Fail(error, QStringLiteral("no scratch file for the stream %1: %2")
                               .arg(Quoted(path), DescribeErrno(errno)));
    }
    qint64 size = 0;
    {
        QFile device;
        if (!device.open(scratch.Get(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            return Fail(error, QStringLiteral("the stream %1 cannot be written: %2")
                                   .arg(Quoted(path), device.errorString()));
        }
        const bool written = write(device);
        if (!device.flush() || device.error() != QFileDevice::NoError) {
            return Fail(error, QStringLiteral("writing the stream %1 failed: %2")
                                   .arg(Quoted(path), device.errorString()));
        }
        if (!written) {
            return Fail(error, QStringLiteral("the stream %1 was not written").arg(Quoted(path)));
        }
        size = device.size();
    }
    if (size > kMaxStreamSize) {
        return FailStreamTooLarge(error, path, true);
    }
    // libgsf takes the file's position for its own start and skips seeks to where it stands.
    FILE* file = ::lseek(scratch.Get(), 0, SEEK_SET) == 0 ? ::fdopen(scratch.Get(), "rb") : nullptr;
    if (file == nullptr) {
        return Fail(error, DescribeErrno(errno));
    }
    scratch.Release();
    // The input owns the file from here on and closes it when the stream is replaced or the
    // compound file goes; being unnamed, the scratch file then vanishes.
    GRef<GsfInput> input(gsf_input_stdio_new_FILE("stream scratch file", file, FALSE));
    if (input == nullptr) {
        std::fclose(file);
    }
    if (input == nullptr || gsf_input_size(input.get()) != size) {
        return Fail(error, QStringLiteral("the stream %1 cannot be read back").arg(Quoted(path)));
    }
    Node* node = m_impl->PlaceStream(*place);
    node->data.reset();
    node->source = std::move(input);
    node->size = size;
    return true;
}

bool CompoundFile::CreateStorage(const QString& path, QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    QString name;
    Node* parent = m_impl->FindParent(path, &name, error);
    if (parent == nullptr) {
        return false;
    }
    if (const Node* node = parent->Child(name)) {
        return node->isStorage ||
               Fail(error, QStringLiteral("%1 is a stream, not a storage").arg(Quoted(path)));
    }
    if (!CheckNewName(name, error)) {
        return false;
    }
    m_impl->AddChild(parent, name, true);
    return true;
}

bool CompoundFile::Remove(const QString& path, QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    QString name;
    Node* parent = m_impl->FindParent(path, &name, error);
    if (parent == nullptr) {
        return false;
    }
    return parent->RemoveChild(name) ||
           Fail(error, QStringLiteral("there is no entry %1").arg(Quoted(path)));
}

QUuid CompoundFile::ClassId() const {
    return m_impl->classId;
}

bool CompoundFile::SetClassId(const QUuid& classId, QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    m_impl->classId = classId;
    return true;
}

bool CompoundFile::IsUserDefinedPropertyName(const QString& name) {
    EnsureGsf();
    if (!CheckPropertyName(name, nullptr)) {
        return false;
    }
    const std::optional<QSet<QString>> names = FindUserDefinedNames({{name, 0}}, nullptr);
    return names && names->contains(name);
}

std::optional<CompoundProperties> CompoundFile::ReadProperties(QString* error) const {
    CompoundProperties properties;
    for (const QString& name :
         {SummaryInformationStreamName(), DocumentSummaryInformationStreamName()}) {
        const Node* node = m_impl->root.Child(name);
        if (node == nullptr || node->isStorage) {
            continue;
        }
        QString reason;
        std::optional<QByteArray> stream;
        if (node->size > kMaxPropertySetSize) {
            reason = QStringLiteral("it is larger than %1 bytes").arg(kMaxPropertySetSize);
        } else {
            stream = ReadNodeData(*node, name, &reason);
        }
        if (!stream || !ReadPropertySet(*stream, &properties, &reason)) {
            Fail(error, QStringLiteral("The property set %1 of %2 is damaged: %3")
                            .arg(Quoted(name.mid(1)), Quoted(m_impl->path), reason));
            return std::nullopt;
        }
    }
    return properties;
}

bool CompoundFile::WriteProperties(const CompoundProperties& properties, QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    QString reason;
    std::optional<std::pair<QByteArray, QByteArray>> sets = BuildPropertySets(properties, &reason);
    if (!sets) {
        return Fail(error, QStringLiteral("Cannot store the properties: %1").arg(reason));
    }
    m_impl->PutRootStream(SummaryInformationStreamName(), std::move(sets->first));
    m_impl->PutRootStream(DocumentSummaryInformationStreamName(), std::move(sets->second));
    return true;
}

bool CompoundFile::Commit(QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    QString reason;
    ScopedDescriptor written;
    if (!m_impl->WriteFile(&reason, &written)) {
        return Fail(error, QStringLiteral("Cannot save %1: %2").arg(Quoted(m_impl->path), reason));
    }
    m_impl->ReadFromWritten(written);
    return true;
}

}  // namespace platform
