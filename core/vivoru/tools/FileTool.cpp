/*
 * Finds out what kind of drawing file a path names, and also tests access and splits paths.
 * GetFileType goes by the extension and opens the file only for the old formats and for unknown
 * extensions. For the latter it checks the leading signature, then has CompoundDirectoryReader
 * list the root entries and looks for the document stream. The reader takes the sector size and
 * counts from the header before anything else, as its later steps compute offsets with them. A
 * failed step gives nullopt, which ends as "not ours".
 */
#include "core/vivoru/tools/FileTool.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The root stream the program writes its model into. A compound file under a
// foreign name is taken for one of ours only when it holds this stream.
const QString kDocumentStreamName = QStringLiteral("QK2Document");

constexpr std::array<char, 8> kCompoundSignature = {'\xD0', '\xCF', '\x11', '\xE0',
                                                    '\xA1', '\xB1', '\x1A', '\xE1'};

// Reads just enough of an OLE2 compound file to list the root storage's
// entries: the header, the FAT sectors on the directory's chain and the
// directory itself. The file is untrusted: every sector number is checked
// against the file's size, every chain and the entry tree are walked at most
// once per element, and the directory read is capped, so a damaged or
// hostile file gives no answer rather than a crash or a hang.
class CompoundDirectoryReader {
public:
    struct Entry {
        QString name;
        bool stream = false;
    };

    // Holds only a reference: the file must be open, must outlive the reader, and has its position
    // moved by it.
    explicit CompoundDirectoryReader(QFile& file) : m_file(file) {}

    // Streams and storages of the root storage; nothing when the file is not
    // a readable compound file.
    std::optional<std::vector<Entry>> ReadRootEntries() {
        if (!ReadHeader()) {
            return std::nullopt;
        }
        const std::optional<QByteArray> directory = ReadDirectory();
        if (!directory) {
            return std::nullopt;
        }
        return WalkRootEntries(*directory);
    }

private:
    // The FAT list starts at byte 76, and 76 + 4 * 109 is exactly 512, so an index below
    // kHeaderFatCount stays inside m_header.
    static constexpr int kHeaderSize = 512;
    static constexpr int kHeaderFatCount = 109;
    static constexpr int kEntrySize = 128;
    static constexpr quint32 kMaxRegularSector = 0xFFFFFFFA;
    static constexpr quint32 kEndOfChain = 0xFFFFFFFE;
    static constexpr quint32 kNoEntry = 0xFFFFFFFF;
    static constexpr int kStorageType = 1;
    static constexpr int kStreamType = 2;
    static constexpr int kRootType = 5;
    // The program's documents have a handful of entries; 1024 directory
    // sectors hold 4096 or more, far beyond any file worth recognising.
    static constexpr int kMaxDirectorySectors = 1024;

    static quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }
    static quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }

    // A short read counts as failure, so no caller works on a partly filled buffer.
    bool ReadAt(qint64 offset, char* out, qint64 size) {
        return m_file.seek(offset) && m_file.read(out, size) == size;
    }

    // Refuses both the special marks above kMaxRegularSector, such as kEndOfChain, and sectors
    // past the end of the file.
    bool IsSector(quint32 sector) const {
        return sector <= kMaxRegularSector && sector < m_sectorCount;
    }

    // The header takes the place of one sector, so with 512-byte sectors sector 0 starts at 512.
    // Widening before the addition keeps large numbers from wrapping in 32 bits.
    qint64 SectorOffset(quint32 sector) const { return (qint64(sector) + 1) * m_sectorSize; }

    bool ReadHeader() {
        if (!ReadAt(0, m_header.data(), kHeaderSize) ||
            std::memcmp(m_header.data(), kCompoundSignature.data(), kCompoundSignature.size()) !=
                0 ||
            U16(m_header.data() + 28) != 0xFFFE) {
            return false;
        }
        const quint16 major = U16(m_header.data() + 26);
        const quint16 shift = U16(m_header.data() + 30);
        // Only these two pairs pass, so the sector size is either 512 or 4096 and the shift below
        // cannot run out of range.
        if (!((major == 3 && shift == 9) || (major == 4 && shift == 12))) {
            return false;
        }
        m_sectorSize = 1 << shift;
        const qint64 fileSize = m_file.size();
        // Asks for the header and at least one whole sector. A file of 2148 bytes with 512-byte
        // sectors has 2148 / 512 - 1 = 3 usable sectors.
        if (fileSize < 2 * qint64(m_sectorSize)) {
            return false;
        }
        // The header fills sector -1; a trailing partial sector is unusable.
        m_sectorCount = quint32(std::min<qint64>(fileSize / m_sectorSize - 1, kMaxRegularSector));
        m_fatSectorCount = U32(m_header.data() + 44);
        m_firstDirectorySector = U32(m_header.data() + 48);
        m_firstDifatSector = U32(m_header.data() + 68);
        m_difatSectorCount = U32(m_header.data() + 72);
        // The FAT cannot fill more sectors than the file has; a larger count means a damaged
        // header.
        return m_fatSectorCount <= m_sectorCount;
    }

    // The sector holding the index-th part of the FAT: the header lists the
    // first 109, a chain of DIFAT sectors the rest (each ending in the link to
    // the next). The chain is followed once and kept.
    std::optional<quint32> FatSector(quint32 index) {
        if (index >= m_fatSectorCount) {
            return std::nullopt;
        }
        if (index < kHeaderFatCount) {
            return U32(m_header.data() + 76 + 4 * index);
        }
        // The last slot of a DIFAT sector is the link, which leaves 127 of 128 for 512-byte
        // sectors. Index 300 is 191 past the header's list, so it lies in hop 1, slot 64.
        const quint32 perDifat = m_sectorSize / 4 - 1;
        const quint32 hop = (index - kHeaderFatCount) / perDifat;
        if (hop >= m_difatSectorCount) {
            return std::nullopt;
        }
        // Extends the kept chain only as far as this hop needs. The first link comes from the
        // header, later ones from the last four bytes of the previous sector. m_difatSeen ends a
        // chain that loops back.
        while (m_difatChain.size() <= hop) {
            quint32 next = m_firstDifatSector;
            if (!m_difatChain.empty()) {
                char bytes[4];
                if (!ReadAt(SectorOffset(m_difatChain.back()) + 4 * qint64(perDifat), bytes, 4)) {
                    return std::nullopt;
                }
                next = U32(bytes);
            }
            if (!IsSector(next) || m_difatSeen.contains(next)) {
                return std::nullopt;
            }
            m_difatSeen.insert(next);
            m_difatChain.push_back(next);
        }
        char bytes[4];
        const quint32 slot = (index - kHeaderFatCount) % perDifat;
        if (!ReadAt(SectorOffset(m_difatChain[hop]) + 4 * qint64(slot), bytes, 4)) {
            return std::nullopt;
        }
        // The number is returned as read; NextSector tests it with IsSector before using it.
        return U32(bytes);
    }

    // Looks up the link that follows sector in the FAT. With 128 links per 512-byte sector, sector
    // 300 is found in FAT part 2, slot 44. The result may be kEndOfChain or another mark, so
    // ReadDirectory tests it before reading there.
    std::optional<quint32> NextSector(quint32 sector) {
        const quint32 perFat = m_sectorSize / 4;
        const std::optional<quint32> fat = FatSector(sector / perFat);
        if (!fat || !IsSector(*fat)) {
            return std::nullopt;
        }
        char bytes[4];
        if (!ReadAt(SectorOffset(*fat) + 4 * qint64(sector % perFat), bytes, 4)) {
            return std::nullopt;
        }
        return U32(bytes);
    }

    std::optional<QByteArray> ReadDirectory() {
        QByteArray directory;
        QSet<quint32> seen;
        quint32 sector = m_firstDirectorySector;
        // Reaching the cap is not a failure: the loop ends and the entries read so far are used.
        while (sector != kEndOfChain && seen.size() < kMaxDirectorySectors) {
            if (!IsSector(sector) || seen.contains(sector)) {
                return std::nullopt;
            }
            seen.insert(sector);
            // The old size is kept as an offset and data() is fetched after the resize, since
            // growing may move the buffer.
            const qsizetype at = directory.size();
            directory.resize(at + m_sectorSize);
            if (!ReadAt(SectorOffset(sector), directory.data() + at, m_sectorSize)) {
                return std::nullopt;
            }
            const std::optional<quint32> next = NextSector(sector);
            if (!next) {
                return std::nullopt;
            }
            sector = *next;
        }
        // Happens when the chain ends at its start. WalkRootEntries reads the first entry without
        // a size test and relies on this one.
        if (directory.isEmpty()) {
            return std::nullopt;
        }
        return directory;
    }

    static QString EntryName(const char* entry) {
        // The length counts bytes including the closing null, so 6 bytes give 6 / 2 - 1 = 2
        // characters. The limit of 64 keeps the loop inside the name field; a bad length gives an
        // empty name, which matches no stream.
        const quint16 bytes = U16(entry + 64);
        if (bytes < 2 || bytes > 64 || bytes % 2 != 0) {
            return QString();
        }
        QString name;
        for (int i = 0; i < bytes / 2 - 1; ++i) {
            name.append(QChar(U16(entry + 2 * i)));
        }
        return name;
    }

    // The root's children form a tree through the left and right sibling
    // links; a link out of range or back to a visited entry is ignored.
    static std::optional<std::vector<Entry>> WalkRootEntries(const QByteArray& directory) {
        const quint32 count = quint32(directory.size() / kEntrySize);
        const char* root = directory.constData();
        if (quint8(root[66]) != kRootType) {
            return std::nullopt;
        }
        std::vector<Entry> entries;
        std::vector<bool> visited(count, false);
        // Entry 0 is the root itself; marking it keeps a link back to it from listing it as its
        // own child.
        visited[0] = true;
        // A stack of ids instead of recursion, so a very deep tree cannot exhaust the call stack.
        // It starts with the root's child link.
        std::vector<quint32> pending{U32(root + 76)};
        while (!pending.empty()) {
            const quint32 id = pending.back();
            pending.pop_back();
            if (id == kNoEntry || id >= count || visited[id]) {
                continue;
            }
            visited[id] = true;
            const char* entry = directory.constData() + qsizetype(id) * kEntrySize;
            const int type = quint8(entry[66]);
            // Entries of other types are not listed, but their sibling links are still followed.
            if (type == kStorageType || type == kStreamType) {
                entries.push_back({EntryName(entry), type == kStreamType});
            }
            // Only the sibling links are pushed. The child link of a nested storage is left alone,
            // so the list stays at the root's own level.
            pending.push_back(U32(entry + 68));
            pending.push_back(U32(entry + 72));
        }
        return entries;
    }

    QFile& m_file;
    std::array<char, kHeaderSize> m_header{};
    int m_sectorSize = 512;
    quint32 m_sectorCount = 0;
    quint32 m_fatSectorCount = 0;
    quint32 m_firstDirectorySector = kEndOfChain;
    quint32 m_firstDifatSector = kEndOfChain;
    quint32 m_difatSectorCount = 0;
    // Sectors in chain order, indexed by hop; m_difatSeen holds the same sectors for the loop
    // test.
    std::vector<quint32> m_difatChain;
    QSet<quint32> m_difatSeen;
};

// Moves the file to its start first, so it works at any position. A file shorter than the
// signature fails on the read count.
bool HasCompoundSignature(QFile& file) {
    std::array<char, kCompoundSignature.size()> bytes{};
    return file.seek(0) && file.read(bytes.data(), bytes.size()) == qint64(bytes.size()) &&
           bytes == kCompoundSignature;
}

// A storage with the right name does not count; it has to be a stream.
bool HasRootDocumentStream(QFile& file) {
    const auto entries = CompoundDirectoryReader(file).ReadRootEntries();
    if (!entries) {
        return false;
    }
    for (const CompoundDirectoryReader::Entry& entry : *entries) {
        // OLE compares entry names case-insensitively.
        if (entry.stream && entry.name.compare(kDocumentStreamName, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// The keys carry no dot and are lower case, so the extension must come without its dot, in any
// case. The table is built once, on the first call.
int KindOfExtension(const QString& extension) {
    static const QHash<QString, int> kinds = {
        {QStringLiteral("vmcd"), FileTool::kDocumentFile},
        {QStringLiteral("vmct"), FileTool::kTemplateFile},
        {QStringLiteral("vmcb"), FileTool::kBackupFile},
        {QStringLiteral("qkc"), FileTool::kOldDocumentFile},
        {QStringLiteral("qk2"), FileTool::kOldFlatFile},
        {QStringLiteral("qkt"), FileTool::kOldTemplateFile},
        {QStringLiteral("qkb"), FileTool::kOldBackupFile},
        {QStringLiteral("vmcr"), FileTool::kRecoveryFile},
        {QStringLiteral("dxf"), FileTool::kDxfFile},
        {QStringLiteral("dwg"), FileTool::kDwgFile},
        {QStringLiteral("jwc"), FileTool::kJwcFile},
        {QStringLiteral("jwk"), FileTool::kJwkFile},
        {QStringLiteral("jww"), FileTool::kJwwFile},
        {QStringLiteral("sfc"), FileTool::kSfcFile},
        {QStringLiteral("p21"), FileTool::kP21File},
        {QStringLiteral("jws"), FileTool::kJwsFile},
        {QStringLiteral("pdf"), FileTool::kPdfFile},
    };
    return kinds.value(extension.toLower(), FileTool::kUnknownFile);
}

}  // namespace

int FileTool::GetFileType(const QString& path) {
    if (path.isEmpty()) {
        return kUnknownFile;
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        return kUnknownFile;
    }
    const int kind = KindOfExtension(SplitFileName(path, kExtensionWithoutDot));
    // Relies on the old kinds having consecutive values; a kind numbered between these two would
    // be treated as old as well.
    const bool older = kind >= kOldDocumentFile && kind <= kOldBackupFile;
    // Known kinds that are not old are answered from the name alone, so the file need not exist.
    if (kind != kUnknownFile && !older) {
        return kind;
    }
    QFile file(path);
    // When the content cannot be read, the extension has the last word, which for an unknown one
    // means kUnknownFile.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return kind;
    }
    // For old files the content outranks the name. Without the signature a "qkc" file is reported
    // as flat; with it, a "qk2" file is reported as a document, and the template and backup kinds
    // stay as named.
    if (older) {
        if (!HasCompoundSignature(file)) {
            return kOldFlatFile;
        }
        return kind == kOldFlatFile ? kOldDocumentFile : kind;
    }
    // The signature is tested first, so the directory is walked only for files that carry it.
    return HasCompoundSignature(file) && HasRootDocumentStream(file) ? kOldDocumentFile
                                                                     : kUnknownFile;
}

bool FileTool::IsFileExist(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Tries a real open instead of reading permission flags. For a path that does not exist it creates
// the file and removes it again.
bool FileTool::IsWritableFile(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    QFile file(path);
    if (info.exists()) {
        // Opening to append changes neither the content nor the times.
        return info.isFile() && file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    // NewOnly makes the open fail if the file has appeared since the check above, so the remove
    // below cannot delete a file that someone else made.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return false;
    }
    file.close();
    file.remove();
    return true;
}

QString FileTool::SplitFileName(const QString& path, int part) {
    constexpr int kAllParts = kDrive | kDirectory | kTitle | kExtension | kExtensionWithoutDot;
    if (part <= 0 || part > kAllParts) {
        return QString();
    }
    // Without a slash this is -1, which makes the name the whole path and the directory part
    // empty.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (part == kDisplayName) {
        if (!name.isEmpty() || path.isEmpty()) {
            return name;
        }
        // A path ending in slashes shows its last directory: "/a/b//" is cut to "/a/b" and split
        // again. A path of slashes alone gives "/", as the loop never removes the first character.
        qsizetype end = path.size();
        while (end > 1 && path.at(end - 1) == QLatin1Char('/')) {
            --end;
        }
        return end == 1 ? path.left(1) : SplitFileName(path.left(end), kName);
    }
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot, a leading dot as in ".profile", and ".." all count as having no extension; dot then
    // points past the end, so the title is the whole name. Otherwise the last dot splits:
    // "a.tar.gz" gives "a.tar" and ".gz".
    if (dot <= 0 || name == QLatin1String("..")) {
        dot = name.size();
    }
    QString result;
    // The pieces are appended in path order, so a combination of flags gives a text that reads
    // like the path.
    if (part & kDirectory) {
        result += path.left(slash + 1);
    }
    if (part & kTitle) {
        result += name.left(dot);
    }
    if (part & kExtension) {
        result += name.mid(dot);
    }
    if (part & kExtensionWithoutDot) {
        result += name.mid(dot + 1);
    }
    return result;
}
