/*
 * Exercises FileTool on real files in a temporary directory: which kind number a path gets from
 * its extension and content, whether it exists or can be written, and how a path string splits
 * into parts. Compound files are assembled in memory: the tables and directory are set first, then
 * the whole image is produced as bytes or as a sparse file, and the saved path goes to
 * GetFileType. Damaged variants start from the same small image and overwrite single fields at
 * fixed offsets, so its layout must stay as it is. Path splitting touches no disk and needs no
 * fixture.
 */
#include "core/vivoru/tools/FileTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// These are marker values that stand in a table where a sector number would otherwise be. kNone
// has the same bits as kFree but belongs to directory links, where it means that there is no
// sibling or child.
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEnd = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNone = 0xFFFFFFFF;
constexpr int kStorage = 1;
constexpr int kStream = 2;
constexpr int kRoot = 5;

// The type of the value decides how many bytes are written, and nothing checks the position, so at
// + 2 must lie within the array. Calling data() detaches a shared QByteArray, so other copies of
// the image keep their bytes.
void Put16(QByteArray& bytes, qsizetype at, quint16 value) {
    qToLittleEndian(value, bytes.data() + at);
}
void Put32(QByteArray& bytes, qsizetype at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

// The three links are indices into the entry list, not sector numbers. The tests fill this by
// position, so the field order matters: {name, kStream, kNone, 2} sets right, and one more value
// would set child.
struct DirEntry {
    QString name;
    int type = kStream;
    quint32 left = kNone;
    quint32 right = kNone;
    quint32 child = kNone;
};

// An OLE2 compound file laid out by hand from the format's tables (header,
// FAT, DIFAT and directory sectors), so the reader is checked against the
// format rather than against itself. Streams are empty: only the directory
// matters for telling kinds apart.
class CompoundImage {
public:
    // The shift is the base-2 logarithm of the sector size: 9 gives 512 bytes and 12 gives 4096.
    // The header array itself is 512 bytes in both cases.
    explicit CompoundImage(int shift = 9) : m_shift(shift), m_header(512, '\0') {
        // The literal has a ninth byte, its terminator, so exactly eight are copied.
        const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        std::copy(signature, signature + 8, m_header.begin());
        Put16(m_header, 24, 0x3E);
        // The major version and the sector size go together: version 3 has 512-byte sectors and
        // version 4 has 4096-byte ones. A reader can reject a header in which they disagree.
        Put16(m_header, 26, shift == 9 ? 3 : 4);
        Put16(m_header, 28, 0xFFFE);
        Put16(m_header, 30, quint16(shift));
        Put16(m_header, 32, 6);
        Put32(m_header, 56, 4096);
        // Offsets 60 and 68 start the mini FAT and DIFAT chains. Both are ended at once, and the
        // sector counts that follow them stay zero.
        Put32(m_header, 60, kEnd);
        Put32(m_header, 68, kEnd);
        // The header has room for 109 FAT sector numbers, from offset 76 to its very end: 76 + 4 *
        // 109 = 512. Left at zero, each unused slot would name sector 0.
        for (int i = 0; i < 109; ++i) {
            Put32(m_header, 76 + 4 * i, kFree);
        }
    }

    // The usual small layout: FAT in sector 0, directory in sector 1.
    static CompoundImage Simple(const std::vector<DirEntry>& entries, int shift = 9) {
        CompoundImage image(shift);
        image.SetFatSectors({0});
        // Entry n of the FAT tells what follows sector n. Entry 0 marks the FAT's own sector, and
        // entry 1 ends the directory chain after one sector.
        image.SetFat(0, {kFatSector, kEnd});
        image.SetDirectory(1, entries);
        return image;
    }

    int SectorSize() const { return 1 << m_shift; }
    QByteArray& Header() { return m_header; }

    // A total of 0 means the length of the list. A larger total declares FAT sectors that the
    // header does not list, which then have to be named by a DIFAT sector. The list may hold at
    // most 109 numbers, or the writes run past the header.
    void SetFatSectors(const std::vector<quint32>& inHeader, quint32 total = 0) {
        Put32(m_header, 44, total ? total : quint32(inHeader.size()));
        for (size_t i = 0; i < inHeader.size(); ++i) {
            Put32(m_header, 76 + 4 * qsizetype(i), inHeader[i]);
        }
    }
    // A sector of 32-bit values, the rest free.
    void SetTable(quint32 sector, const std::map<int, quint32>& values) {
        // Filling with 0xFF makes each value that is not set read as kFree.
        QByteArray bytes(SectorSize(), '\xFF');
        for (const auto& [index, value] : values) {
            Put32(bytes, 4 * index, value);
        }
        // Setting a sector again replaces its whole content, which lets a test change one table
        // and write the image a second time.
        m_sectors[sector] = bytes;
    }
    // The position in the list is the entry number within this one sector, so the list may hold at
    // most SectorSize() / 4 links, 128 for 512-byte sectors.
    void SetFat(quint32 sector, const std::vector<quint32>& links) {
        std::map<int, quint32> values;
        for (size_t i = 0; i < links.size(); ++i) {
            values[int(i)] = links[i];
        }
        SetTable(sector, values);
    }
    // Also points the header at this sector, but leaves the FAT alone: the caller must end the
    // chain there. All entries must fit in one sector at 128 bytes each, so four for 512-byte
    // sectors. Unused places stay zero, which is the type of an unallocated entry.
    void SetDirectory(quint32 sector, const std::vector<DirEntry>& entries) {
        Put32(m_header, 48, sector);
        QByteArray bytes(SectorSize(), '\0');
        for (size_t i = 0; i < entries.size(); ++i) {
            const DirEntry& entry = entries[i];
            const qsizetype at = qsizetype(i) * 128;
            for (qsizetype c = 0; c < entry.name.size(); ++c) {
                Put16(bytes, at + 2 * c, entry.name.at(c).unicode());
            }
            // The length is in bytes and counts the terminating zero: "QK2Document" has 11
            // characters, so 2 * (11 + 1) = 24. The name field is 64 bytes, which leaves room for
            // 31 characters.
            Put16(bytes, at + 64, quint16(2 * (entry.name.size() + 1)));
            bytes[at + 66] = char(entry.type);
            bytes[at + 67] = 1;
            Put32(bytes, at + 68, entry.left);
            Put32(bytes, at + 72, entry.right);
            Put32(bytes, at + 76, entry.child);
            // The stream has no first sector, and its size field stays zero, so it is empty.
            Put32(bytes, at + 116, kEnd);
        }
        m_sectors[sector] = bytes;
    }

    // The whole file; sectors not set are zero.
    QByteArray Bytes() const {
        const quint32 last = m_sectors.empty() ? 0 : m_sectors.rbegin()->first;
        // Sector n starts at (n + 1) * SectorSize(), because the header takes up one sector's
        // space in front. With sectors 0 and 1 of 512 bytes the file has 3 * 512 = 1536 bytes.
        QByteArray bytes((qsizetype(last) + 2) * SectorSize(), '\0');
        std::copy(m_header.begin(), m_header.end(), bytes.begin());
        for (const auto& [sector, content] : m_sectors) {
            std::copy(content.begin(), content.end(),
                      bytes.begin() + (qsizetype(sector) + 1) * SectorSize());
        }
        return bytes;
    }
    // The same, with the unset sectors left as holes, for files of many
    // megabytes of which only a few sectors matter.
    bool WriteSparse(const QString& path) const {
        QFile file(path);
        // At least one sector must have been set, since the last key is read directly.
        const quint32 last = m_sectors.rbegin()->first;
        // Resizing first gives the file its full length and leaves the write position at the
        // start, where the header goes. The 64-bit product keeps large sector numbers from
        // overflowing.
        if (!file.open(QIODevice::WriteOnly) || !file.resize((qint64(last) + 2) * SectorSize()) ||
            file.write(m_header) != 512) {
            return false;
        }
        for (const auto& [sector, content] : m_sectors) {
            if (!file.seek((qint64(sector) + 1) * SectorSize()) ||
                file.write(content) != content.size()) {
                return false;
            }
        }
        return true;
    }

private:
    int m_shift;
    QByteArray m_header;
    std::map<quint32, QByteArray> m_sectors;
};

// The root's child is entry 1, so the second entry of a list is where the search below the root
// begins.
const DirEntry kRootEntry{QStringLiteral("Root Entry"), kRoot, kNone, kNone, 1};
const DirEntry kDocumentStream{QStringLiteral("QK2Document")};

QByteArray NativeLikeFile() {
    return CompoundImage::Simple({kRootEntry, kDocumentStream}).Bytes();
}

class FileToolTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    // Uses EXPECT because ASSERT returns without a value and cannot compile here. A failed write
    // is therefore reported while the test goes on with the path. The file is closed when the
    // local QFile goes out of scope, before the caller opens it.
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }

    // Each test gets its own fixture and so its own directory, which is removed with it. Equal
    // file names in different tests do not meet.
    QTemporaryDir m_dir;
};

TEST_F(FileToolTest, KindComesFromTheExtensionOfFilesNotYetWritten) {
    // None of these files exist, so only the name can decide. The case is ignored, the last suffix
    // must match as a whole, and a dot in a folder name or at the start of the file name gives no
    // extension.
    const std::vector<std::pair<const char*, int>> cases = {
        {"Plan.vmcd", 0},   {"Plan.vmct", 1},    {"Plan.vmcb", 2}, {"Plan.qkc", 3},
        {"Plan.qk2", 4},    {"Plan.qkt", 5},     {"Plan.qkb", 6},  {"~Plan.vmcr", 7},
        {"Site.dxf", 10},   {"Site.dwg", 11},    {"Site.jwc", 12}, {"Part.jwk", 13},
        {"Site.jww", 14},   {"Site.sfc", 15},    {"Site.p21", 16}, {"Part.jws", 17},
        {"Sheet.pdf", 18},  {"PLAN.VMCD", 0},    {"Site.DxF", 10}, {"notes.txt", -1},
        {"Plan", -1},       {"Plan.", -1},       {".vmcd", -1},    {"Plan.vmcd.bak", -1},
        {"Plan.vmcdx", -1}, {"a.vmcd/Plan", -1},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(FileTool::GetFileType(PathOf(QString::fromLatin1(name))), kind) << name;
    }
    EXPECT_EQ(FileTool::GetFileType(QString()), -1);
}

TEST_F(FileToolTest, OlderExtensionsAreCompoundOrFlatByContentAndCurrentOnesKeepTheirKind) {
    const QByteArray flat = QByteArrayLiteral("QK2 flat drawing data");
    // For the four older extensions, content that is not compound gives 4, even in an empty file.
    // Compound content gives 3 under both .qkc and .qk2, but 5 and 6 under .qkt and .qkb. The last
    // three rows carry content that does not fit their name and keep the kind of the name.
    const std::vector<std::tuple<const char*, QByteArray, int>> cases = {
        {"a.qkc", NativeLikeFile(), 3},
        {"b.qkc", flat, 4},
        {"c.qk2", NativeLikeFile(), 3},
        {"d.qk2", flat, 4},
        {"e.qkt", NativeLikeFile(), 5},
        {"f.qkt", flat, 4},
        {"g.qkb", NativeLikeFile(), 6},
        {"h.qkb", QByteArray(), 4},
        // Opening checks the storage itself and fails without a message.
        {"i.vmcd", flat, 0},
        {"j.vmct", NativeLikeFile(), 1},
        {"k.dxf", NativeLikeFile(), 10},
    };
    for (const auto& [name, content, kind] : cases) {
        EXPECT_EQ(FileTool::GetFileType(Write(QString::fromLatin1(name), content)), kind) << name;
    }
}

TEST_F(FileToolTest, CompoundFileUnderAnotherNameIsOursOnlyWithTheDocumentStreamAtItsRoot) {
    // The root leads to entry 1, this stream, whose right link leads to entry 2. A search that
    // looked only at the root's direct child would miss the document stream.
    const DirEntry alpha{QStringLiteral("Alpha"), kStream, kNone, 2};
    // Here entry 2 hangs below a storage as its child. The name is present in the directory, but
    // not at the root level, so it must not count.
    const DirEntry storage{QStringLiteral("Pictures"), kStorage, kNone, kNone, 2};
    const std::vector<std::tuple<const char*, QByteArray, int>> cases = {
        {"root stream", NativeLikeFile(), 3},
        {"4096-byte sectors", CompoundImage::Simple({kRootEntry, kDocumentStream}, 12).Bytes(), 3},
        {"reached through a sibling",
         CompoundImage::Simple({kRootEntry, alpha, kDocumentStream}).Bytes(), 3},
        {"other case", CompoundImage::Simple({kRootEntry, {QStringLiteral("qk2document")}}).Bytes(),
         3},
        {"foreign stream",
         CompoundImage::Simple({kRootEntry, {QStringLiteral("WordDocument")}}).Bytes(), -1},
        {"storage of that name",
         CompoundImage::Simple({kRootEntry, {QStringLiteral("QK2Document"), kStorage}}).Bytes(),
         -1},
        {"only inside a storage",
         CompoundImage::Simple({kRootEntry, storage, kDocumentStream}).Bytes(), -1},
        {"flat file", QByteArrayLiteral("not a compound file at all"), -1},
    };
    int n = 0;
    for (const auto& [what, content, kind] : cases) {
        // The .dat extension has no kind of its own, which leaves the decision to the content.
        const QString path = Write(QStringLiteral("file%1.dat").arg(n++), content);
        EXPECT_EQ(FileTool::GetFileType(path), kind) << what;
    }
    // Without an extension as well.
    EXPECT_EQ(FileTool::GetFileType(Write(QStringLiteral("Plan"), NativeLikeFile())), 3);
}

TEST_F(FileToolTest, DirectoryDeepInALargeFileIsFoundThroughTheExtendedFatList) {
    // Sector 14000's FAT entry lies in the 110th FAT sector, which only the
    // DIFAT sector names: the path every document above 7 MB takes when its
    // directory is written last.
    CompoundImage image;
    // The header lists only sector 0 but declares 110 FAT sectors, one more than its 109 slots can
    // name. The remaining slots stay free.
    image.SetFatSectors({0}, 110);
    // Offset 68 names sector 1 as the first DIFAT sector, and offset 72 says that there is one.
    Put32(image.Header(), 68, 1);
    Put32(image.Header(), 72, 1);
    image.SetFat(0, {kFatSector, kDifatSector, kFatSector});
    // A 512-byte DIFAT sector holds 127 FAT sector numbers, and its last value links to the next
    // DIFAT sector. Slot 0 continues after the header's 109, so sector 2 becomes the 110th FAT
    // sector.
    image.SetTable(1, {{0, 2}, {127, kEnd}});
    // Each FAT sector covers 128 sectors, so the first 109 cover 0 to 13951. Sector 14000 is
    // therefore entry 14000 - 13952 = 48 of the 110th.
    image.SetTable(2, {{14000 - 109 * 128, kEnd}});
    image.SetDirectory(14000, {kRootEntry, kDocumentStream});
    ASSERT_TRUE(image.WriteSparse(PathOf(QStringLiteral("large.dat"))));
    EXPECT_EQ(FileTool::GetFileType(PathOf(QStringLiteral("large.dat"))), 3);

    // The DIFAT sector naming itself instead of the FAT sector.
    image.SetTable(1, {{0, 1}, {127, kEnd}});
    ASSERT_TRUE(image.WriteSparse(PathOf(QStringLiteral("loop.dat"))));
    // Sector 1 is now read as the 110th FAT sector. Its entry 48 was never set and reads as free,
    // so the directory's chain has no proper end.
    EXPECT_EQ(FileTool::GetFileType(PathOf(QStringLiteral("loop.dat"))), -1);
}

TEST_F(FileToolTest, DamagedCompoundFilesAreNotRecognisedAndNeitherCrashNorHang) {
    using Damage = std::function<void(QByteArray&)>;
    // In the small image the header is at 0, the FAT at 512 and the directory at 1024. Entry 1,
    // the document stream, starts at dir + 128.
    const qsizetype dir = 1024;
    // Within an entry, 64 is the name length, 66 the type, and 68, 72 and 76 the left, right and
    // child links. The cut at 1300 falls inside entry 2 of the directory, and 512 + 4 is the FAT
    // entry of sector 1, made to follow itself. The right name length would be 24, so 23 is odd
    // and 200 exceeds the 64-byte field.
    const std::vector<std::tuple<const char*, Damage, int>> cases = {
        {"empty", [](QByteArray& b) { b.clear(); }, -1},
        {"signature only", [](QByteArray& b) { b.truncate(8); }, -1},
        {"header only", [](QByteArray& b) { b.truncate(512); }, -1},
        {"directory cut short", [](QByteArray& b) { b.truncate(1300); }, -1},
        {"byte order", [](QByteArray& b) { Put16(b, 28, 0xFEFF); }, -1},
        {"sector size of version 4 in version 3", [](QByteArray& b) { Put16(b, 30, 12); }, -1},
        {"huge sector size", [](QByteArray& b) { Put16(b, 30, 40); }, -1},
        {"directory beyond the end", [](QByteArray& b) { Put32(b, 48, 7); }, -1},
        {"directory at a special number", [](QByteArray& b) { Put32(b, 48, kFatSector); }, -1},
        {"FAT count beyond the file", [](QByteArray& b) { Put32(b, 44, 0xFFFFFFFF); }, -1},
        {"FAT sector missing", [](QByteArray& b) { Put32(b, 76, kFree); }, -1},
        {"directory chain loops", [](QByteArray& b) { Put32(b, 512 + 4, 1); }, -1},
        {"root is not a root", [dir](QByteArray& b) { b[dir + 66] = char(kStorage); }, -1},
        {"root child out of range", [dir](QByteArray& b) { Put32(b, dir + 76, 50); }, -1},
        {"name length beyond the field", [dir](QByteArray& b) { Put16(b, dir + 128 + 64, 200); },
         -1},
        {"odd name length", [dir](QByteArray& b) { Put16(b, dir + 128 + 64, 23); }, -1},
        // The walk stops at entries it has seen; the stream is still there.
        {"sibling links back", [dir](QByteArray& b) { Put32(b, dir + 128 + 72, 1); }, 3},
        {"sibling links to the root", [dir](QByteArray& b) { Put32(b, dir + 128 + 68, 0); }, 3},
    };
    int n = 0;
    for (const auto& [what, damage, kind] : cases) {
        // A fresh image for each row keeps the damages from adding up.
        QByteArray bytes = NativeLikeFile();
        damage(bytes);
        const QString path = Write(QStringLiteral("damaged%1.bin").arg(n++), bytes);
        EXPECT_EQ(FileTool::GetFileType(path), kind) << what;
    }
}

TEST_F(FileToolTest, OnlyRegularFilesExist) {
    const QString file = Write(QStringLiteral("Plan.vmcd"), NativeLikeFile());
    // The folder carries a known extension, so a check that looked only at the name would be
    // caught.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Folder.vmcd")));
    EXPECT_TRUE(FileTool::IsFileExist(file));
    EXPECT_FALSE(FileTool::IsFileExist(PathOf(QStringLiteral("Folder.vmcd"))));
    EXPECT_FALSE(FileTool::IsFileExist(PathOf(QStringLiteral("Missing.vmcd"))));
    EXPECT_FALSE(FileTool::IsFileExist(QString()));
    // A folder has no file kind, whatever its name.
    EXPECT_EQ(FileTool::GetFileType(PathOf(QStringLiteral("Folder.vmcd"))), -1);
}

TEST_F(FileToolTest, WritableFileIsAskedWithoutChangingAnything) {
    const QString existing = Write(QStringLiteral("Site.dxf"), QByteArrayLiteral("0\nEOF\n"));
    const QString fresh = PathOf(QStringLiteral("New.pdf"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Sub")));

    EXPECT_TRUE(FileTool::IsWritableFile(existing));
    EXPECT_TRUE(FileTool::IsWritableFile(fresh));
    EXPECT_FALSE(FileTool::IsWritableFile(PathOf(QStringLiteral("NoFolder/New.pdf"))));
    // An existing folder is no writable file, even though files can be created in it.
    EXPECT_FALSE(FileTool::IsWritableFile(PathOf(QStringLiteral("Sub"))));
    EXPECT_FALSE(FileTool::IsWritableFile(QString()));

    QFile check(existing);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    // Opening the file for writing as a probe could have truncated it, so the content is read
    // back. The line after this makes sure that the probe did not leave a new file behind.
    EXPECT_EQ(check.readAll(), QByteArrayLiteral("0\nEOF\n"));
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(FileToolTest, ReadOnlyFileAndFolderAreNotWritable) {
    // A privileged process passes the permission checks whatever the mode bits say, so the
    // expectations below hold only without such rights.
    if (testsupport::RerunUnprivileged()) {
        return;
    }
    const QString file = Write(QStringLiteral("Locked.dxf"), QByteArrayLiteral("x"));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    EXPECT_FALSE(FileTool::IsWritableFile(file));

    const QString folder = PathOf(QStringLiteral("Locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Without the write bit the folder can still be entered and listed, but no file can be created
    // in it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(FileTool::IsWritableFile(folder + QStringLiteral("/New.dxf")));
    // The write bit is restored before the fixture removes its directory, so the clean-up does not
    // meet a locked folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(FileToolSplitTest, PartsOfLinuxPaths) {
    const QString path = QStringLiteral("/home/ann/plans/Site.Plan.vmcd");
    // Only the last dot separates the extension, and neither a leading dot nor one in a folder
    // name counts. A path that ends in a slash has an empty name, while the display name falls
    // back to the last folder. A part number that is not known gives an empty string.
    const std::vector<std::tuple<QString, int, QString>> cases = {
        {path, FileTool::kDrive, ""},
        {path, FileTool::kDirectory, "/home/ann/plans/"},
        {path, FileTool::kFolder, "/home/ann/plans/"},
        {path, FileTool::kTitle, "Site.Plan"},
        {path, FileTool::kExtension, ".vmcd"},
        {path, FileTool::kPathWithoutExtension, "/home/ann/plans/Site.Plan"},
        {path, FileTool::kName, "Site.Plan.vmcd"},
        {path, FileTool::kExtensionWithoutDot, "vmcd"},
        {path, FileTool::kDisplayName, "Site.Plan.vmcd"},
        {"Site.vmcd", FileTool::kFolder, ""},
        {"Site.vmcd", FileTool::kTitle, "Site"},
        {"plans/Site.vmcd", FileTool::kFolder, "plans/"},
        {"/Site.vmcd", FileTool::kFolder, "/"},
        {"/plans.old/README", FileTool::kExtensionWithoutDot, ""},
        {"/plans.old/README", FileTool::kPathWithoutExtension, "/plans.old/README"},
        {"/plans/.hidden", FileTool::kTitle, ".hidden"},
        {"/plans/.hidden", FileTool::kExtension, ""},
        {"/plans/..", FileTool::kTitle, ".."},
        {"/plans/Site.", FileTool::kTitle, "Site"},
        {"/plans/Site.", FileTool::kExtension, "."},
        {"/plans/Site.", FileTool::kExtensionWithoutDot, ""},
        {"/plans/sub/", FileTool::kFolder, "/plans/sub/"},
        {"/plans/sub/", FileTool::kName, ""},
        {"/plans/sub//", FileTool::kDisplayName, "sub"},
        {"/", FileTool::kDisplayName, "/"},
        {"", FileTool::kDisplayName, ""},
        {path, 0, ""},
        {path, -1, ""},
        {path, 32, ""},
    };
    for (const auto& [p, part, expected] : cases) {
        EXPECT_EQ(FileTool::SplitFileName(p, part), expected) << p.toStdString() << " " << part;
        // The rejoining does not depend on the part, so it runs just for the kFolder rows. A new
        // path needs such a row to be checked this way.
        if (part == FileTool::kFolder) {
            // Callers rebuild paths from the pieces: folder + name, or the
            // path without extension + a new one.
            EXPECT_EQ(FileTool::SplitFileName(p, FileTool::kFolder) +
                          FileTool::SplitFileName(p, FileTool::kName),
                      p);
            EXPECT_EQ(FileTool::SplitFileName(p, FileTool::kPathWithoutExtension) +
                          FileTool::SplitFileName(p, FileTool::kExtension),
                      p);
        }
    }
}

}  // namespace
