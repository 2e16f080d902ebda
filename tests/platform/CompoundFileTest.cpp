/*
 * Checks compound files on disk: what is written, committed and opened again must come back the
 * same, and bad input must give an error instead of data. Most tests create a file or open the
 * fixture's sample, change it, commit, then open the path afresh and compare. Stream content comes
 * from a seeded generator, so the expected bytes can be rebuilt from a size and a seed. Damaged
 * input is made by patching a valid file at known offsets or by laying out directory entries by
 * hand. Some tests also change process-wide state such as limits, signals and the umask, and put
 * it back before they judge the result.
 */
#include "platform/CompoundFile.h"

#include "tests/support/CraftedFiles.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QTime>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::CompoundFile;
using platform::CompoundProperties;
using platform::CompoundProperty;

namespace {

// Deterministic bytes covering every value, so that no stream is mistaken for another.
QByteArray Pattern(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    // The arithmetic is unsigned and wraps, so the same size and seed give the same bytes on every
    // run. With seed 0 the state starts at 1, becomes 1015568748 after the first step and yields
    // the byte 60.
    quint32 state = seed * 2654435761u + 1u;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of a generator of this kind repeat after short
        // periods.
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

QByteArray ReadFileBytes(const QString& path) {
    // Gives an empty array both for an empty file and for one that cannot be opened, so a
    // comparison of two reads means something only when one of them is known to hold data.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    // The ASSERT macros return without a value, which is why this helper returns void. A failure
    // ends the helper and not the test that called it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::unique_ptr<CompoundFile> OpenChecked(const QString& path,
                                          CompoundFile::Mode mode = CompoundFile::Mode::ReadOnly) {
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. On failure the
    // caller gets null, with the error already reported.
    QString error;
    auto file = CompoundFile::Open(path, mode, &error);
    EXPECT_NE(file, nullptr) << error;
    return file;
}

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

// QVariant's equality treats int and qint64 alike; the stored type matters here too.
void ExpectSameProperties(const CompoundProperties& actual, const CompoundProperties& expected) {
    // The sizes must agree before the loop, which indexes both lists up to the expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].value.typeId(), expected[i].value.typeId());
        EXPECT_EQ(actual[i].value, expected[i].value);
    }
}

CompoundProperties PropertiesOf(const CompoundFile& file) {
    // Turns a failed read into a test failure plus an empty list, so callers can compare the
    // result without handling the optional.
    QString error;
    std::optional<CompoundProperties> properties = file.ReadProperties(&error);
    EXPECT_TRUE(properties.has_value()) << error;
    return properties.value_or(CompoundProperties());
}

// One fixture serves several suites: the aliases after it give its tests different suite names
// while they share the helpers and constants here. The scratch folder is a member and is therefore
// asked for anew by each test object.
class CompoundFileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir + u'/' + name; }

    // A committed file with storages, streams on both sides of the 4096-byte small-stream
    // limit, a class id and properties.
    QString WriteSample(const QString& name) {
        const QString path = PathOf(name);
        QString error;
        auto file = CompoundFile::Create(path, &error);
        EXPECT_NE(file, nullptr) << error;
        // Storages are made from the outside in and before their streams, because a path through a
        // storage that does not exist is refused.
        EXPECT_TRUE(file->CreateStorage(QStringLiteral("Outer")));
        EXPECT_TRUE(file->CreateStorage(QStringLiteral("Outer/Inner")));
        // Later tests rebuild these three streams from their sizes and seeds, as in Pattern(20000,
        // 1), so a change here has to be carried over to them. 20000 and 5000 bytes lie above the
        // small-stream limit, 900 below it.
        EXPECT_TRUE(file->WriteStream(QStringLiteral("QK2Document"), Pattern(20000, 1)));
        EXPECT_TRUE(file->WriteStream(QStringLiteral("QK2Thumbnail"), Pattern(900, 2)));
        EXPECT_TRUE(file->WriteStream(QStringLiteral("Outer/Inner/Deep"), Pattern(5000, 3)));
        EXPECT_TRUE(file->SetClassId(kClassId));
        EXPECT_TRUE(file->WriteProperties(kSampleProperties, &error)) << error;
        EXPECT_TRUE(file->Commit(&error)) << error;
        return path;
    }

    // All sixteen bytes differ, so any two that change places in the stored id are noticed.
    static inline const QUuid kClassId{QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}")};
    // One standard name and one user-defined name, so that the sample holds both property set
    // streams. RemovesStreamsAndWholeStorages expects to find the two among the entries.
    static inline const CompoundProperties kSampleProperties{
        {QStringLiteral("dc:title"), QStringLiteral("見本")},
        {QStringLiteral("Revision"), 7},
    };

    const QString m_dir = testsupport::MakeScratchDir(QStringLiteral("compound"));
};

using CompoundFileStorage = CompoundFileTest;
using CompoundFileProperties = CompoundFileTest;
using CompoundFileCommit = CompoundFileTest;
using CompoundFileBadInput = CompoundFileTest;
using CompoundFileInterop = CompoundFileTest;

TEST_F(CompoundFileStorage, RoundTripsNestedStoragesAndStreamsOfEverySize) {
    struct Case {
        const char* path;
        qsizetype size;
    };
    // Sizes 4095, 4096 and 4097 surround the small-stream limit, and 0 and 1 are the smallest
    // possible. The paths put streams into the root and into both storage levels.
    const Case cases[] = {
        {"Empty", 0},
        {"One", 1},
        {"Small", 64},
        {"LastSmall", 4095},
        {"FirstBig", 4096},
        {"Big", 4097},
        {"Outer/Large", 300000},
        {"Outer/Inner/Deep", 5000},
        {"Outer/Inner/Tiny", 3},
    };
    const QString path = PathOf(QStringLiteral("sizes.vmcd"));
    QString error;
    auto file = CompoundFile::Create(path, &error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(file->CreateStorage(QStringLiteral("Outer"), &error)) << error;
    ASSERT_TRUE(file->CreateStorage(QStringLiteral("Outer/Inner"), &error)) << error;
    // Gets no entries, to show that an empty storage survives a commit.
    ASSERT_TRUE(file->CreateStorage(QStringLiteral("Hollow"), &error)) << error;
    for (const Case& c : cases) {
        // The size doubles as the seed. No two sizes in the table are equal, so streams swapped by
        // mistake differ in content as well as in length.
        ASSERT_TRUE(file->WriteStream(QString::fromLatin1(c.path), Pattern(c.size, quint32(c.size)),
                                      &error))
            << error;
    }
    ASSERT_TRUE(file->Commit(&error)) << error;
    EXPECT_TRUE(QFileInfo::exists(path));

    auto reopened = OpenChecked(path);
    ASSERT_NE(reopened, nullptr);
    // Both sides are sorted, so the test does not depend on the order in which names are listed.
    // Only direct children appear: "Inner" shows up under "Outer" and not here.
    EXPECT_EQ(Sorted(reopened->EntryNames()),
              Sorted({"Empty", "One", "Small", "LastSmall", "FirstBig", "Big", "Outer", "Hollow"}));
    EXPECT_EQ(Sorted(reopened->EntryNames(QStringLiteral("Outer"))), Sorted({"Large", "Inner"}));
    EXPECT_TRUE(reopened->IsStorage(QStringLiteral("Hollow")));
    EXPECT_TRUE(reopened->EntryNames(QStringLiteral("Hollow")).isEmpty());
    EXPECT_TRUE(reopened->IsStorage(QStringLiteral("Outer/Inner")));
    // Each of the two questions answers false for the other kind and for a missing name, so
    // neither may be used as the plain opposite of the other.
    EXPECT_FALSE(reopened->IsStream(QStringLiteral("Outer")));
    EXPECT_FALSE(reopened->IsStorage(QStringLiteral("Big")));
    EXPECT_FALSE(reopened->IsStream(QStringLiteral("Missing")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<QByteArray> data =
            reopened->ReadStream(QString::fromLatin1(c.path), &error);
        ASSERT_TRUE(data.has_value()) << error;
        EXPECT_EQ(*data, Pattern(c.size, quint32(c.size)));
    }
    // Asking for a storage's content gives no value and a message, where an empty stream gives a
    // value that is empty.
    EXPECT_FALSE(reopened->ReadStream(QStringLiteral("Outer"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

// Writes bytes into a device in uneven pieces, as a streaming writer does.
std::function<bool(QIODevice&)> PieceWriter(const QByteArray& bytes) {
    // The bytes are captured by value, so the returned function does not depend on the caller's
    // array.
    return [bytes](QIODevice& device) {
        // The step adds the piece to `done` before it works out the next size; the other way round
        // bytes would be skipped. Ten bytes go out as 1, 4 and 5: the third piece would be 13 and
        // is cut to what is left. Empty input writes nothing and counts as success.
        for (qsizetype done = 0, piece = 1; done < bytes.size();
             done += piece, piece = piece * 3 + 1) {
            piece = std::min(piece, bytes.size() - done);
            // A short write counts as a failure, and the false result is what tells WriteStream to
            // give the stream up.
            if (device.write(bytes.constData() + done, piece) != piece) {
                return false;
            }
        }
        return true;
    };
}

// Reads a device to its end in uneven pieces, seeking back once on the way.
QByteArray ReadInPieces(QIODevice& device) {
    QByteArray read;
    // Pieces run 7, 36, 181 and on; the remainder keeps them between 1 and 70001, so reads start
    // at many different offsets.
    for (qint64 piece = 7; !device.atEnd(); piece = piece * 5 % 70001 + 1) {
        const QByteArray bytes = device.read(piece);
        // An empty read before the end would otherwise repeat forever. Stopping leaves the result
        // short, and the caller's comparison reports it.
        if (bytes.isEmpty()) {
            break;
        }
        read += bytes;
    }
    // Drops the second half and reads it once more after a seek. Of 4097 bytes the first 2048 stay
    // and the other 2049 come from the device a second time, so a seek that lands one byte off
    // spoils the result. Devices of ten bytes or fewer skip this.
    if (device.size() > 10 && device.seek(device.size() / 2)) {
        read.truncate(device.size() / 2);
        read += device.readAll();
    }
    return read;
}

TEST_F(CompoundFileStorage, StreamsThroughDevicesMatchWholeBuffersByteForByte) {
    // Both sides of the small-stream limit and of the 1 MiB piece size the copies use.
    const qsizetype sizes[] = {0, 1, 4095, 4096, 4097, (qsizetype(1) << 20) + 3, 3000001};
    QString error;
    const QString buffered = PathOf(QStringLiteral("buffered.vmcd"));
    const QString streamed = PathOf(QStringLiteral("streamed.vmcd"));
    {
        // Both writers live in this block and are gone before the two files are read back.
        auto byBuffer = CompoundFile::Create(buffered, &error);
        auto byDevice = CompoundFile::Create(streamed, &error);
        ASSERT_NE(byBuffer, nullptr) << error;
        ASSERT_NE(byDevice, nullptr) << error;
        for (CompoundFile* file : {byBuffer.get(), byDevice.get()}) {
            // The two files must get the same entries in the same order, since the finished files
            // are compared as whole byte arrays.
            ASSERT_TRUE(file->CreateStorage(QStringLiteral("Outer"), &error)) << error;
        }
        for (const qsizetype size : sizes) {
            const QString name = QStringLiteral("Outer/S%1").arg(size);
            const QByteArray bytes = Pattern(size, quint32(size));
            ASSERT_TRUE(byBuffer->WriteStream(name, bytes, &error)) << error;
            ASSERT_TRUE(byDevice->WriteStream(name, PieceWriter(bytes), &error)) << error;
            // Before Commit the stream reads back from where it waits.
            for (CompoundFile* file : {byBuffer.get(), byDevice.get()}) {
                std::unique_ptr<QIODevice> device = file->OpenStream(name, &error);
                ASSERT_NE(device, nullptr) << error;
                EXPECT_EQ(device->size(), size);
                EXPECT_EQ(ReadInPieces(*device), bytes) << size;
            }
            // Reads a stream written through a device as a whole buffer, so the two ways of
            // reading are checked against each other as well.
            EXPECT_EQ(byDevice->ReadStream(name), bytes) << size;
        }
        ASSERT_TRUE(byBuffer->Commit(&error)) << error;
        ASSERT_TRUE(byDevice->Commit(&error)) << error;
    }
    const QByteArray written = ReadFileBytes(streamed);
    // Comes before the comparison because two failed reads would both be empty and compare equal.
    ASSERT_FALSE(written.isEmpty());
    // Written as a plain truth check, so a mismatch does not print more than four megabytes from
    // each file.
    EXPECT_TRUE(written == ReadFileBytes(buffered));

    auto reopened = OpenChecked(streamed, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(reopened, nullptr);
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(size);
        const QString name = QStringLiteral("Outer/S%1").arg(size);
        std::unique_ptr<QIODevice> device = reopened->OpenStream(name, &error);
        ASSERT_NE(device, nullptr) << error;
        EXPECT_EQ(device->size(), size);
        EXPECT_EQ(ReadInPieces(*device), Pattern(size, quint32(size)));
    }
    // A device opened before its stream is replaced keeps reading what it opened.
    const QString name = QStringLiteral("Outer/S4097");
    // Held across the replacement below: this device must go on giving the 4097 old bytes while a
    // new read already gives the 10 new ones.
    std::unique_ptr<QIODevice> before = reopened->OpenStream(name);
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(reopened->WriteStream(name, PieceWriter(Pattern(10, 9)), &error)) << error;
    EXPECT_EQ(before->readAll(), Pattern(4097, 4097));
    EXPECT_EQ(reopened->ReadStream(name), Pattern(10, 9));

    EXPECT_EQ(reopened->OpenStream(QStringLiteral("Outer"), &error), nullptr);
    EXPECT_EQ(reopened->OpenStream(QStringLiteral("Missing"), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(CompoundFileStorage, AFailedStreamedWriteLeavesTheStreamAsItWas) {
    const QString path = WriteSample(QStringLiteral("failed.vmcd"));
    auto file = OpenChecked(path, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(file, nullptr);
    const auto refuse = [](QIODevice& device) {
        // Leaves 100000 bytes behind before it reports failure, so there is partial data to throw
        // away, both over an existing stream and for a new one.
        device.write(Pattern(100000, 5));
        return false;
    };
    QString error;
    EXPECT_FALSE(file->WriteStream(QStringLiteral("QK2Document"), refuse, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(file->ReadStream(QStringLiteral("QK2Document")), Pattern(20000, 1));
    // The name did not exist before, so the failed write must not leave an empty or partial entry
    // under it.
    EXPECT_FALSE(file->WriteStream(QStringLiteral("Fresh"), refuse));
    EXPECT_FALSE(file->IsStream(QStringLiteral("Fresh")));
    // A storage, a missing storage and a bad name are refused before anything is written.
    bool called = false;
    // The assignment yields true, so this writer notes that it was called and also reports
    // success. A false result from WriteStream can then come only from its own checks.
    const auto note = [&called](QIODevice&) { return called = true; };
    EXPECT_FALSE(file->WriteStream(QStringLiteral("Outer"), note));
    EXPECT_FALSE(file->WriteStream(QStringLiteral("Nowhere/Stream"), note));
    EXPECT_FALSE(file->WriteStream(QString(40, u'x'), note));
    EXPECT_FALSE(called);
    // Committing after the refusals shows that nothing of them waits in the object and reaches the
    // disk later.
    ASSERT_TRUE(file->Commit(&error)) << error;
    auto reopened = OpenChecked(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ReadStream(QStringLiteral("QK2Document")), Pattern(20000, 1));
    EXPECT_FALSE(reopened->IsStream(QStringLiteral("Fresh")));
    // This file was opened for reading only, and that too must be found out before the writer
    // runs.
    EXPECT_FALSE(reopened->WriteStream(QStringLiteral("QK2Document"), note, &error));
    EXPECT_FALSE(called);
}

// Files in `folder` this process holds open although they are gone from it: a replaced file
// or a stream's unnamed scratch file.
QStringList DeletedFilesHeldOpen(const QString& folder) {
    // Linux shows the link of a descriptor whose file was removed as its full path followed by "
    // (deleted)". The folder's canonical path is used because a path through a symbolic link would
    // not match, and the closing slash keeps a folder such as "ab" from matching "abc".
    const QString prefix = QFileInfo(folder).canonicalFilePath() + u'/';
    QStringList held;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(entry));
        if (target.startsWith(prefix) && target.endsWith(QStringLiteral(" (deleted)"))) {
            held.append(target);
        }
    }
    return held;
}

TEST_F(CompoundFileStorage, ACommitLetsGoOfReplacedAndScratchFiles) {
    const QString path = WriteSample(QStringLiteral("held.vmcd"));
    const auto writePattern = [](qsizetype size, quint32 seed) {
        // Size and seed are copied into the inner function, which runs inside WriteStream after
        // the outer call has returned.
        return
            [size, seed](QIODevice& device) { return device.write(Pattern(size, seed)) == size; };
    };
    QString error;
    auto created = CompoundFile::Create(PathOf(QStringLiteral("created.vmcd")), &error);
    ASSERT_NE(created, nullptr) << error;
    auto opened = OpenChecked(path, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(opened, nullptr);
    // The new file and the opened sample go through the same steps, because the first commits to a
    // path that has no file yet and the second replaces one.
    for (CompoundFile* file : {created.get(), opened.get()}) {
        SCOPED_TRACE(file->Path());
        // The opened sample already has both storages, so for that file this relies on
        // CreateStorage accepting a storage that exists.
        ASSERT_TRUE(file->CreateStorage(QStringLiteral("Outer")));
        ASSERT_TRUE(file->CreateStorage(QStringLiteral("Outer/Inner")));
        // Two rounds: the second replaces what the first commit wrote.
        for (quint32 round = 0; round < 2; ++round) {
            ASSERT_TRUE(file->WriteStream(QStringLiteral("QK2Document"),
                                          writePattern(300000 + round, 10 + round), &error))
                << error;
            ASSERT_TRUE(file->WriteStream(QStringLiteral("Outer/Inner/Deep"),
                                          writePattern(7000, 20 + round), &error))
                << error;
            ASSERT_TRUE(file->WriteStream(QStringLiteral("Small"), writePattern(100, 30 + round)));
            // Shows that the probe finds something while streams wait for their commit; without it
            // the empty list expected at the end could just mean that the probe sees nothing.
            EXPECT_FALSE(DeletedFilesHeldOpen(m_dir).isEmpty());
            // Lives for one round only, so by the final check it no longer keeps a replaced file
            // open.
            const std::unique_ptr<QIODevice> before =
                file->OpenStream(QStringLiteral("QK2Document"));
            ASSERT_TRUE(file->Commit(&error)) << error;
            // A device opened before the commit still reads what it opened.
            ASSERT_NE(before, nullptr);
            EXPECT_EQ(before->readAll(), Pattern(300000 + round, 10 + round));
        }
        const std::unique_ptr<QIODevice> after = file->OpenStream(QStringLiteral("QK2Document"));
        ASSERT_NE(after, nullptr);
        // These are the values of the second round: 300000 + 1 bytes with seed 10 + 1.
        EXPECT_EQ(after->readAll(), Pattern(300001, 11));
        EXPECT_EQ(file->ReadStream(QStringLiteral("Outer/Inner/Deep")), Pattern(7000, 21));
        EXPECT_EQ(file->ReadStream(QStringLiteral("Small")), Pattern(100, 31));
    }
    // `created` and `opened` are both still alive here, so it is the commits and not the
    // destructors that must have let go of the files.
    EXPECT_EQ(DeletedFilesHeldOpen(m_dir), QStringList());
    // What the file holds now is read from it: another commit writes it all again.
    ASSERT_TRUE(opened->Remove(QStringLiteral("Small")));
    ASSERT_TRUE(opened->Commit(&error)) << error;
    opened.reset();
    auto reopened = OpenChecked(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ReadStream(QStringLiteral("QK2Document")), Pattern(300001, 11));
    EXPECT_EQ(reopened->ReadStream(QStringLiteral("QK2Thumbnail")), Pattern(900, 2));
    EXPECT_EQ(reopened->ReadStream(QStringLiteral("Outer/Inner/Deep")), Pattern(7000, 21));
    EXPECT_FALSE(reopened->IsStream(QStringLiteral("Small")));
    ExpectSameProperties(*reopened->ReadProperties(), kSampleProperties);
    EXPECT_EQ(reopened->ClassId(), kClassId);
}

TEST_F(CompoundFileStorage, ClassIdIsStoredInWindowsGuidLayout) {
    const QString path = WriteSample(QStringLiteral("classid.vmcd"));
    const QByteArray bytes = ReadFileBytes(path);
    // The root entry is the first of the directory, whose first sector the header names.
    const quint32 directorySector = qFromLittleEndian<quint32>(bytes.constData() + 0x30);
    const quint16 sectorShift = qFromLittleEndian<quint16>(bytes.constData() + 0x1E);
    // Sector 0 begins one sector after the start of the file because the header comes first, hence
    // the + 1. With a shift of 9 and directory sector 2 the root entry lies at 3 << 9 = 1536.
    const qsizetype rootEntry = qsizetype(directorySector + 1) << sectorShift;
    // 0x60 is where the sixteen id bytes that start at 0x50 end, so the slice below cannot come
    // out short.
    ASSERT_LE(rootEntry + 0x60, bytes.size());
    // The first three groups are stored with their low byte first and the last eight bytes in
    // reading order: 00112233 becomes 33221100, 4455 becomes 5544 and 6677 becomes 7766.
    EXPECT_EQ(bytes.mid(rootEntry + 0x50, 16).toHex(), "33221100554477668899aabbccddeeff");

    auto reopened = OpenChecked(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ClassId(), kClassId);

    QString error;
    auto plain = CompoundFile::Create(PathOf(QStringLiteral("plain.vmcd")), &error);
    ASSERT_NE(plain, nullptr) << error;
    // No class id was set, so the file opened below must report a null id and not some leftover
    // value.
    ASSERT_TRUE(plain->Commit(&error)) << error;
    auto plainReopened = OpenChecked(plain->Path());
    ASSERT_NE(plainReopened, nullptr);
    EXPECT_TRUE(plainReopened->ClassId().isNull());
}

TEST_F(CompoundFileStorage, NamesFollowOleRules) {
    QString error;
    auto file = CompoundFile::Create(PathOf(QStringLiteral("names.vmcd")), &error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(file->CreateStorage(QStringLiteral("Sub")));

    const QString longest(CompoundFile::kMaxNameLength, u'n');
    // The limit counts UTF-16 units and not bytes: this character takes three bytes in UTF-8, yet
    // a name of full length is still accepted.
    const QString japanese(CompoundFile::kMaxNameLength, QChar(0x56F3));
    EXPECT_TRUE(file->WriteStream(longest, "a", &error)) << error;
    EXPECT_TRUE(file->WriteStream(QStringLiteral("Sub/") + japanese, "b", &error)) << error;

    // The second name looks one character within the limit, but its last character needs two
    // UTF-16 units, so it ends up one unit too long. A doubled or leading slash leaves an empty
    // part in the path, and "Missing/Stream" goes through a storage that was not created.
    const QString refused[] = {
        longest + u'n',
        QString(CompoundFile::kMaxNameLength - 1, u'n') + QStringLiteral("\U0001F4D0"),
        QStringLiteral("a:b"),
        QStringLiteral("a!b"),
        QStringLiteral("a\\b"),
        QStringLiteral("Sub//x"),
        QStringLiteral("/Lead"),
        QStringLiteral("Missing/Stream"),
        QStringLiteral(""),
    };
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        // Cleared before each call, so a message from one refusal cannot pass for that of the
        // next.
        error.clear();
        EXPECT_FALSE(file->WriteStream(name, "x", &error));
        EXPECT_FALSE(error.isEmpty());
        error.clear();
        EXPECT_FALSE(file->CreateStorage(name, &error));
        EXPECT_FALSE(error.isEmpty());
    }

    // OLE compares names without regard to case: a second spelling names the same entry.
    EXPECT_TRUE(file->WriteStream(QStringLiteral("QK2Document"), "first"));
    EXPECT_TRUE(file->WriteStream(QStringLiteral("qk2document"), "second"));
    EXPECT_EQ(file->EntryNames().count(QStringLiteral("QK2Document")), 1);
    // The entry keeps the spelling it was created with, even though a write under another spelling
    // replaced its content.
    EXPECT_FALSE(file->EntryNames().contains(QStringLiteral("qk2document")));
    EXPECT_EQ(file->ReadStream(QStringLiteral("QK2DOCUMENT")), QByteArray("second"));

    // A stream and a storage cannot stand in for each other.
    EXPECT_FALSE(file->WriteStream(QStringLiteral("sub"), "x", &error));
    EXPECT_FALSE(file->CreateStorage(QStringLiteral("QK2Document"), &error));
    EXPECT_FALSE(file->WriteStream(QStringLiteral("QK2Document/Child"), "x", &error));
    // Asking for a storage that exists under another spelling succeeds, unlike asking for one
    // where a stream has the name.
    EXPECT_TRUE(file->CreateStorage(QStringLiteral("SUB"), &error)) << error;

    // Removing frees the name in every spelling, for an entry of either kind.
    EXPECT_TRUE(file->Remove(QStringLiteral("qk2DOCUMENT"), &error)) << error;
    EXPECT_FALSE(file->IsStream(QStringLiteral("QK2Document")));
    // The name passes from a stream to a storage, and the listing then shows the spelling of the
    // new entry.
    EXPECT_TRUE(file->CreateStorage(QStringLiteral("qk2document"), &error)) << error;
    EXPECT_TRUE(file->IsStorage(QStringLiteral("QK2DOCUMENT")));
    EXPECT_EQ(file->EntryNames().filter(QStringLiteral("qk2document"), Qt::CaseInsensitive),
              QStringList{QStringLiteral("qk2document")});

    ASSERT_TRUE(file->Commit(&error)) << error;
    auto reopened = OpenChecked(file->Path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ReadStream(longest), QByteArray("a"));
    // The storage was made as "Sub", so lookups ignore case in the storage part of a path too,
    // also after the file is opened again.
    EXPECT_EQ(reopened->ReadStream(QStringLiteral("sub/") + japanese), QByteArray("b"));
}

TEST_F(CompoundFileStorage, RemovesStreamsAndWholeStorages) {
    const QString path = WriteSample(QStringLiteral("remove.vmcd"));
    auto file = OpenChecked(path, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(file, nullptr);
    QString error;
    EXPECT_TRUE(file->Remove(QStringLiteral("QK2Thumbnail"), &error)) << error;
    // A storage goes with everything below it, here the inner storage and its stream, and again in
    // any spelling.
    EXPECT_TRUE(file->Remove(QStringLiteral("outer"), &error)) << error;
    EXPECT_FALSE(file->Remove(QStringLiteral("QK2Thumbnail"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // An empty path names no entry that could be removed, so it is an error and does not clear the
    // file.
    EXPECT_FALSE(file->Remove(QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(file->IsStream(QStringLiteral("Outer/Inner/Deep")));
    ASSERT_TRUE(file->Commit(&error)) << error;

    auto reopened = OpenChecked(path);
    ASSERT_NE(reopened, nullptr);
    // Property sets are ordinary streams to the directory, so they are listed beside the document.
    // Code that goes through the root's entries will meet them.
    EXPECT_EQ(Sorted(reopened->EntryNames()),
              Sorted({"QK2Document", CompoundFile::SummaryInformationStreamName(),
                      CompoundFile::DocumentSummaryInformationStreamName()}));
}

TEST_F(CompoundFileStorage, ReadOnlyFileRefusesEveryChange) {
    const QString path = WriteSample(QStringLiteral("readonly.vmcd"));
    const QByteArray before = ReadFileBytes(path);
    auto file = OpenChecked(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMode(), CompoundFile::Mode::ReadOnly);

    // The same string serves all the calls below; it is emptied only before Commit, whose message
    // is the one that is checked.
    QString error;
    EXPECT_FALSE(file->WriteStream(QStringLiteral("QK2Document"), "x", &error));
    EXPECT_FALSE(file->CreateStorage(QStringLiteral("New"), &error));
    EXPECT_FALSE(file->Remove(QStringLiteral("QK2Thumbnail"), &error));
    EXPECT_FALSE(file->SetClassId(QUuid(), &error));
    EXPECT_FALSE(file->WriteProperties({}, &error));
    error.clear();
    EXPECT_FALSE(file->Commit(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(file->ReadStream(QStringLiteral("QK2Document")), Pattern(20000, 1));
    // Compares the whole file, so a change that left the streams readable would be noticed as
    // well.
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(CompoundFileProperties, RoundTripsEveryValueType) {
    // Both times are whole seconds, because a plain QDateTime property loses its milliseconds when
    // it is written and would not compare equal.
    const QDateTime created(QDate(2024, 5, 17), QTime(9, 30, 15), Qt::UTC);
    const QDateTime due(QDate(2031, 1, 2), QTime(23, 59, 59), Qt::UTC);
    // The lowest int and qint64 and a negative double reveal a lost sign or width. The empty
    // subject and the invalid QVariant check that a property without content still keeps its
    // entry.
    const CompoundProperties written = {
        {QStringLiteral("dc:title"), QStringLiteral("製図の表題 — ドラフト")},
        {QStringLiteral("dc:creator"), QStringLiteral("山田 太郎")},
        {QStringLiteral("dc:subject"), QString()},
        {QStringLiteral("meta:creation-date"), created},
        {QStringLiteral("gsf:manager"), QStringLiteral("Manager")},
        {QStringLiteral("dc:publisher"), QStringLiteral("Talwick")},
        {QStringLiteral("gsf:category"), QStringLiteral("図面")},
        // User-defined, deliberately not in name order.
        {QStringLiteral("Zone"), 42},
        {QStringLiteral("Int32Min"), std::numeric_limits<int>::min()},
        {QStringLiteral("Large"), qint64(0x0123456789ABCDEF)},
        {QStringLiteral("Int64Min"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("Approved"), true},
        {QStringLiteral("Archived"), false},
        {QStringLiteral("Scale"), -1234.5678},
        {QStringLiteral("Due"), due},
        {QStringLiteral("備考"), QStringLiteral("日本語のメモ")},
        {QStringLiteral("Nothing"), QVariant()},
    };
    // Standard properties come first, each set's sorted by name; then the user-defined ones.
    const CompoundProperties expected = {
        written[1],  written[2],  written[0],  written[3],  written[5],  written[6],
        written[4],  written[7],  written[8],  written[9],  written[10], written[11],
        written[12], written[13], written[14], written[15], written[16],
    };

    const QString path = PathOf(QStringLiteral("props.vmcd"));
    QString error;
    auto file = CompoundFile::Create(path, &error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(file->WriteProperties(written, &error)) << error;
    std::optional<CompoundProperties> inMemory = file->ReadProperties(&error);
    ASSERT_TRUE(inMemory.has_value()) << error;
    // The order is already that of a reopened file. dc:creator, dc:subject, dc:title and
    // meta:creation-date come first, then dc:publisher, gsf:category and gsf:manager; from "Zone"
    // on the user-defined ones stay as they were written.
    ExpectSameProperties(*inMemory, expected);
    ASSERT_TRUE(file->Commit(&error)) << error;

    auto reopened = OpenChecked(path);
    ASSERT_NE(reopened, nullptr);
    std::optional<CompoundProperties> read = reopened->ReadProperties(&error);
    ASSERT_TRUE(read.has_value()) << error;
    ExpectSameProperties(*read, expected);
}

TEST_F(CompoundFileProperties, TimestampsKeepWholeSecondsWithinLibgsfRange) {
    struct Case {
        QDateTime time;
        bool stored;
    };
    // The limits are those of an unsigned 32-bit count of seconds since 1970. Its largest value,
    // 4294967295, falls on 2106-02-07 06:28:15, so the next second no longer fits, and neither
    // does the last second of 1969. An invalid time is refused like one out of range.
    const Case cases[] = {
        {QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC), true},
        {QDateTime(QDate(2106, 2, 7), QTime(6, 28, 15), Qt::UTC), true},
        {QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC), false},
        {QDateTime(QDate(2106, 2, 7), QTime(6, 28, 16), Qt::UTC), false},
        {QDateTime(), false},
    };
    QString error;
    auto file = CompoundFile::Create(PathOf(QStringLiteral("times.vmcd")), &error);
    ASSERT_NE(file, nullptr) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.toString(Qt::ISODate).toStdString());
        error.clear();
        const CompoundProperties properties = {{QStringLiteral("When"), c.time}};
        // A time out of range has to be refused with a message, not moved to the nearest one that
        // fits.
        ASSERT_EQ(file->WriteProperties(properties, &error), c.stored) << error;
        if (c.stored) {
            ExpectSameProperties(PropertiesOf(*file), properties);
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
    }

    // The fraction is cut off and not rounded: 15.789 seconds come back as 15, although 16 is
    // nearer.
    const QDateTime precise(QDate(2024, 5, 17), QTime(9, 30, 15, 789), Qt::UTC);
    ASSERT_TRUE(file->WriteProperties({{QStringLiteral("meta:creation-date"), precise}}));
    ExpectSameProperties(PropertiesOf(*file),
                         {{QStringLiteral("meta:creation-date"), precise.addMSecs(-789)}});
}

TEST_F(CompoundFileProperties, RefusesWhatItCannotStoreAndKeepsThePreviousSets) {
    struct Case {
        const char* what;
        CompoundProperties properties;
    };
    // Standard names take fewer types than user-defined ones. A qint64 and a CompoundOleDate are
    // stored under user-defined names in other tests, yet here they are refused for gsf:page-count
    // and meta:creation-date. An OLE date covers the years 100 to 9999, so the cases just outside
    // are the last day of 99 and the first day of 10000.
    const Case cases[] = {
        {"duplicate name", {{QStringLiteral("A"), 1}, {QStringLiteral("A"), 2}}},
        {"empty name", {{QString(), 1}}},
        {"long name", {{QString(CompoundFile::kMaxPropertyNameLength + 1, u'p'), 1}}},
        {"null in name", {{QStringLiteral("a") + QChar(0) + QStringLiteral("b"), 1}}},
        {"code page", {{QStringLiteral("msole:codepage"), 1252}}},
        {"byte array", {{QStringLiteral("Blob"), QByteArray("x")}}},
        {"point", {{QStringLiteral("Where"), QPoint(1, 2)}}},
        {"unsigned", {{QStringLiteral("Count"), 5u}}},
        {"null in text", {{QStringLiteral("dc:title"), QString(QStringLiteral("a") + QChar(0))}}},
        {"standard int64", {{QStringLiteral("gsf:page-count"), qint64(5)}}},
        {"standard OLE date",
         {{QStringLiteral("meta:creation-date"),
           QVariant::fromValue(platform::CompoundOleDate{QDateTime::currentDateTime()})}}},
        {"OLE date before the year 100",
         {{QStringLiteral("Early"), QVariant::fromValue(platform::CompoundOleDate{
                                        QDateTime(QDate(99, 12, 31), QTime(12, 0))})}}},
        {"OLE date after 9999",
         {{QStringLiteral("Late"), QVariant::fromValue(platform::CompoundOleDate{
                                       QDateTime(QDate(10000, 1, 1), QTime(12, 0))})}}},
        {"invalid OLE date",
         {{QStringLiteral("None"), QVariant::fromValue(platform::CompoundOleDate{})}}},
    };
    const QString path = WriteSample(QStringLiteral("refuse.vmcd"));
    auto file = OpenChecked(path, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(file, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(file->WriteProperties(c.properties, &error));
        EXPECT_FALSE(error.isEmpty());
        std::optional<CompoundProperties> read = file->ReadProperties(&error);
        ASSERT_TRUE(read.has_value()) << error;
        // One object goes through all the cases, so a set half replaced by one refusal would show
        // here. The checks on a list therefore have to be finished before any of the old sets is
        // touched.
        ExpectSameProperties(*read, kSampleProperties);
    }
}

TEST_F(CompoundFileProperties, WritingReplacesEverySet) {
    const QString path = WriteSample(QStringLiteral("replace.vmcd"));
    auto file = OpenChecked(path, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(file, nullptr);
    QString error;
    // Both names are user-defined, so the set that held the sample's title has nothing left to
    // store and must disappear rather than stay as it was. The names are also out of alphabetical
    // order, which has to be kept.
    const CompoundProperties second = {{QStringLiteral("Second"), QStringLiteral("two")},
                                       {QStringLiteral("First"), QStringLiteral("one")}};
    ASSERT_TRUE(file->WriteProperties(second, &error)) << error;
    ASSERT_TRUE(file->Commit(&error)) << error;
    auto reopened = OpenChecked(path);
    ASSERT_NE(reopened, nullptr);
    ExpectSameProperties(PropertiesOf(*reopened), second);

    // An empty list is a valid request that clears the properties, and a read before the next
    // commit already shows it.
    ASSERT_TRUE(file->WriteProperties({}, &error)) << error;
    std::optional<CompoundProperties> cleared = file->ReadProperties(&error);
    ASSERT_TRUE(cleared.has_value()) << error;
    EXPECT_TRUE(cleared->isEmpty());
}

TEST_F(CompoundFileProperties, FileWithoutPropertySetsHasNone) {
    QString error;
    auto file = CompoundFile::Create(PathOf(QStringLiteral("none.vmcd")), &error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(file->WriteStream(QStringLiteral("QK2Document"), "data"));
    ASSERT_TRUE(file->Commit(&error)) << error;
    auto reopened = OpenChecked(file->Path());
    ASSERT_NE(reopened, nullptr);
    std::optional<CompoundProperties> read = reopened->ReadProperties(&error);
    // Having no property sets is not an error: the result has a value and the value is an empty
    // list. DamagedPropertySetsGiveErrors covers sets that are there but unreadable, which give no
    // value.
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_TRUE(read->isEmpty());
}

TEST_F(CompoundFileProperties, ReadsOleDatesOfOtherPrograms) {
    // Windows programs store user-defined dates as VT_DATE, which libgsf does not write:
    // a VT_R8 of the same size is turned into one.
    constexpr double kDays = 45000.5;
    QString error;
    auto file = CompoundFile::Create(PathOf(QStringLiteral("oledate.vmcd")), &error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(file->WriteProperties({{QStringLiteral("Due"), kDays}}, &error)) << error;
    const QString streamName = CompoundFile::DocumentSummaryInformationStreamName();
    QByteArray stream = *file->ReadStream(streamName);
    QByteArray typedValue(12, '\0');
    // A typed value starts with four bytes whose low two hold the type, here 5 for VT_R8, and the
    // eight bytes of the double follow. Searching for all twelve avoids a chance match on a type
    // number alone.
    qToLittleEndian<quint16>(5, typedValue.data());
    qToLittleEndian<double>(kDays, typedValue.data() + 4);
    const qsizetype at = stream.indexOf(typedValue);
    ASSERT_GE(at, 0);
    // Turns the 5 into 7, the number of VT_DATE. Both types hold an eight-byte double, so the
    // sizes and offsets elsewhere in the set stay valid.
    stream[at] = 7;
    // Property sets can be replaced through the ordinary stream calls, and the next ReadProperties
    // parses what was put there.
    ASSERT_TRUE(file->WriteStream(streamName, stream));

    // 45000 whole days are added to the base date, and the remaining half day makes it noon. The
    // value carries no time zone and is read as local time, not as UTC.
    const QDateTime expected(QDate(1899, 12, 30).addDays(45000), QTime(12, 0), Qt::LocalTime);
    ExpectSameProperties(PropertiesOf(*file), {{QStringLiteral("Due"), expected}});
}

TEST_F(CompoundFileProperties, WritesUserDefinedOleDates) {
    // Days since 1899-12-30 with the time of day as a fraction that counts away from zero, so
    // that other programs read the same wall-clock time.
    struct Case {
        QDateTime time;
        double days;
    };
    // Days and time of day are counted separately. 1899-12-29 06:00 is one day before the base
    // date and a quarter of a day into that day, so it is stored as -1.25; adding the quarter to
    // -1 would give -0.75. The last two rows are the first and last days an OLE date can hold.
    const Case cases[] = {
        {QDateTime(QDate(2023, 3, 15), QTime(18, 0)), 45000.75},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(1800, 1, 1), QTime(12, 0)), -36522.5},
        {QDateTime(QDate(100, 1, 1), QTime(0, 0)), -657434.0},
        {QDateTime(QDate(9999, 12, 31), QTime(0, 0)), 2958465.0},
    };
    // Has milliseconds, which an OLE date keeps although a plain QDateTime property drops them.
    const QDateTime precise(QDate(2024, 5, 17), QTime(9, 30, 15, 789));
    CompoundProperties written;
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        written.append({QStringLiteral("Date %1").arg(i),
                        QVariant::fromValue(platform::CompoundOleDate{cases[i].time})});
    }
    // Handed over in UTC, so the writer has to convert it to local time first; the same moment is
    // expected back below.
    written.append({QStringLiteral("Precise"),
                    QVariant::fromValue(platform::CompoundOleDate{precise.toUTC()})});

    const QString path = PathOf(QStringLiteral("dates.vmcd"));
    QString error;
    auto file = CompoundFile::Create(path, &error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(file->WriteProperties(written, &error)) << error;
    ASSERT_TRUE(file->Commit(&error)) << error;
    auto reopened = OpenChecked(path);
    ASSERT_NE(reopened, nullptr);

    const QByteArray stream =
        *reopened->ReadStream(CompoundFile::DocumentSummaryInformationStreamName());
    CompoundProperties expected;
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].days);
        QByteArray typedValue(12, '\0');
        qToLittleEndian<quint16>(7, typedValue.data());
        qToLittleEndian<double>(cases[i].days, typedValue.data() + 4);
        // Looks for the raw bytes in the stream, because a round trip alone would also succeed if
        // writing and reading made the same mistake. The 7 in front is the VT_DATE type.
        EXPECT_GE(stream.indexOf(typedValue), 0);
        // What goes in as a CompoundOleDate comes back as a plain QDateTime, and
        // ExpectSameProperties checks that type too.
        expected.append({written[i].name, cases[i].time});
    }
    expected.append({QStringLiteral("Precise"), precise});
    const CompoundProperties read = PropertiesOf(*reopened);
    ExpectSameProperties(read, expected);
    for (const CompoundProperty& property : read) {
        // QDateTime's equality compares moments and takes no notice of the time spec, so a result
        // in UTC would have passed the comparison above.
        EXPECT_EQ(property.value.toDateTime().timeSpec(), Qt::LocalTime) << property.name;
    }
}

TEST_F(CompoundFileProperties, TellsUserDefinedNamesFromStandardOnes) {
    struct Case {
        QString name;
        bool userDefined;
    };
    // Standard names are matched with regard to case, so "DC:TITLE" counts as user-defined. Empty
    // and overlong names answer false as well: false means that the name cannot be used for a
    // user-defined property, not that it is a standard one.
    const Case cases[] = {
        {QStringLiteral("Revision"), true},
        {QStringLiteral("備考"), true},
        {QStringLiteral("DC:TITLE"), true},
        {QStringLiteral("dc:title"), false},
        {QStringLiteral("gsf:manager"), false},
        {QStringLiteral("meta:creation-date"), false},
        {QStringLiteral("msole:codepage"), false},
        {QString(), false},
        {QString(CompoundFile::kMaxPropertyNameLength + 1, u'p'), false},
        {QString(CompoundFile::kMaxPropertyNameLength, u'p'), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompoundFile::IsUserDefinedPropertyName(c.name), c.userDefined) << c.name;
    }
}

TEST_F(CompoundFileCommit, OpenForWritingKeepsUntouchedEntries) {
    const QString path = WriteSample(QStringLiteral("edit.vmcd"));
    auto original = OpenChecked(path);
    ASSERT_NE(original, nullptr);
    // Kept as raw bytes, so the comparison at the end shows that an untouched property set comes
    // through byte for byte.
    const QByteArray summary = *original->ReadStream(CompoundFile::SummaryInformationStreamName());
    original.reset();

    auto file = OpenChecked(path, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(file, nullptr);
    QString error;
    // Replaces the 900 bytes of the sample with fewer, while "Outer/Added" is new inside a storage
    // that already exists.
    ASSERT_TRUE(file->WriteStream(QStringLiteral("QK2Thumbnail"), Pattern(100, 9), &error));
    ASSERT_TRUE(file->WriteStream(QStringLiteral("Outer/Added"), Pattern(7000, 10), &error));
    ASSERT_TRUE(file->Commit(&error)) << error;
    // A second save still copies the untouched streams, now from the replaced file.
    ASSERT_TRUE(file->WriteStream(QStringLiteral("Later"), "later", &error));
    ASSERT_TRUE(file->Commit(&error)) << error;

    auto reopened = OpenChecked(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ReadStream(QStringLiteral("QK2Document")), Pattern(20000, 1));
    EXPECT_EQ(reopened->ReadStream(QStringLiteral("QK2Thumbnail")), Pattern(100, 9));
    EXPECT_EQ(reopened->ReadStream(QStringLiteral("Outer/Inner/Deep")), Pattern(5000, 3));
    EXPECT_EQ(reopened->ReadStream(QStringLiteral("Outer/Added")), Pattern(7000, 10));
    EXPECT_EQ(reopened->ReadStream(QStringLiteral("Later")), QByteArray("later"));
    EXPECT_EQ(reopened->ReadStream(CompoundFile::SummaryInformationStreamName()), summary);
    EXPECT_EQ(reopened->ClassId(), kClassId);
    ExpectSameProperties(PropertiesOf(*reopened), kSampleProperties);
}

TEST_F(CompoundFileCommit, FailedWriteLeavesThePreviousFile) {
    const QString path = WriteSample(QStringLiteral("full.vmcd"));
    const QByteArray before = ReadFileBytes(path);
    QString error;
    auto file = CompoundFile::Create(path, &error);
    ASSERT_NE(file, nullptr) << error;
    // The data goes in before the limit is set, so that the commit is the step that runs into it.
    ASSERT_TRUE(file->WriteStream(QStringLiteral("QK2Document"), Pattern(1 << 20, 5)));

    // A file size limit makes the write fail part way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered; the hard one stays, so the old value can be restored without
    // special rights. 64 KiB is far below the 1 MiB stream that the commit has to write.
    limited.rlim_cur = 64 * 1024;
    // Passing the limit raises SIGXFSZ, which ends the process by default. While the signal is
    // ignored, the write fails with an error that Commit can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Only stored here and judged after the limit and the handler are back. An ASSERT at this
    // point would return early and leave both changed for the tests that follow.
    const bool committed = file->Commit(&error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(committed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), before);
    // No temporary file may be left over either. The Hidden filter is needed to see one, because
    // the names of these files start with a dot.
    EXPECT_EQ(QDir(m_dir).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("full.vmcd")});

    // Nothing was lost: the same object saves once the disk has room.
    ASSERT_TRUE(file->Commit(&error)) << error;
    EXPECT_EQ(OpenChecked(path)->ReadStream(QStringLiteral("QK2Document")), Pattern(1 << 20, 5));
}

TEST_F(CompoundFileCommit, UnwritableFolderLeavesThePreviousFile) {
    // Folder permissions do not hold back root, so the refusal below can be seen only without
    // root's rights. A true result means that there is nothing left to do in this process.
    if (testsupport::RerunUnprivileged()) {
        return;
    }
    const QString path = WriteSample(QStringLiteral("locked.vmcd"));
    const QByteArray before = ReadFileBytes(path);
    auto file = OpenChecked(path, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->WriteStream(QStringLiteral("QK2Document"), "changed"));
    const QByteArray folder = QFile::encodeName(m_dir);
    // 0500 lets the folder be entered and listed but no name in it be added, replaced or removed.
    // The file itself stays writable, so the commit must fail rather than fall back to writing
    // into it.
    ASSERT_EQ(::chmod(folder.constData(), 0500), 0);
    QString error;
    // The folder gets its rights back before anything is checked, so a failed check does not leave
    // a locked folder behind.
    const bool committed = file->Commit(&error);
    ::chmod(folder.constData(), 0700);
    EXPECT_FALSE(committed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(CompoundFileCommit, KeepsPermissionsAndLinks) {
    const QString path = WriteSample(QStringLiteral("modes.vmcd"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QString link = PathOf(QStringLiteral("link.vmcd"));
    // The file is opened and saved by this name from here on, while its content and permissions
    // belong to the path the link points to.
    ASSERT_TRUE(QFile::link(path, link));

    auto file = OpenChecked(link, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->WriteStream(QStringLiteral("QK2Document"), "through the link"));
    QString error;
    ASSERT_TRUE(file->Commit(&error)) << error;

    // A save that put its new file in place under the link's own name would turn the link into a
    // regular file and leave the target with its old content.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type and keeps the permission bits together with the set-id and
    // sticky bits, so none of these may be added either.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(OpenChecked(path)->ReadStream(QStringLiteral("QK2Document")),
              QByteArray("through the link"));

    // A new file gets the permissions the umask allows, not a temporary file's 0600.
    const mode_t mask = ::umask(022);
    auto fresh = CompoundFile::Create(PathOf(QStringLiteral("fresh.vmcd")), &error);
    ASSERT_NE(fresh, nullptr) << error;
    const bool committed = fresh->Commit(&error);
    ::umask(mask);
    ASSERT_TRUE(committed) << error;
    ASSERT_EQ(::stat(QFile::encodeName(fresh->Path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(CompoundFileBadInput, TruncatedFilesGiveErrors) {
    const QString path = WriteSample(QStringLiteral("whole.vmcd"));
    const QByteArray whole = ReadFileBytes(path);
    ASSERT_GT(whole.size(), 4096);
    // The cuts fall inside the 8-byte signature and right behind it, around the end of the
    // 512-byte header, on multiples of 512 after it and close to the end of the file.
    const qsizetype lengths[] = {1,
                                 7,
                                 8,
                                 511,
                                 512,
                                 513,
                                 1024,
                                 1536,
                                 2048,
                                 whole.size() / 2,
                                 whole.size() - 512,
                                 whole.size() - 1};
    const QString cut = PathOf(QStringLiteral("cut.vmcd"));
    for (const qsizetype length : lengths) {
        SCOPED_TRACE(length);
        WriteFileBytes(cut, whole.left(length));
        QString error;
        auto file = CompoundFile::Open(cut, CompoundFile::Mode::ReadOnly, &error);
        // Two outcomes are right. If the open is refused, the message has to name the path; if it
        // succeeds, the reads below have to notice the loss.
        if (file == nullptr) {
            EXPECT_TRUE(error.contains(cut)) << error;
            continue;
        }
        // What opens must still refuse to hand out data it does not have.
        bool failed = !file->ReadProperties(&error).has_value();
        for (const char* stream : {"QK2Document", "QK2Thumbnail", "Outer/Inner/Deep"}) {
            // The read stands to the left of the ||, so it runs for each stream even when an
            // earlier one has failed.
            failed = !file->ReadStream(QString::fromLatin1(stream), &error).has_value() || failed;
        }
        // A single refusal is enough, because a cut near the end may leave some of the content
        // whole.
        EXPECT_TRUE(failed);
    }
}

TEST_F(CompoundFileBadInput, MissingEmptyAndForeignFilesGiveErrors) {
    const QString empty = PathOf(QStringLiteral("empty.vmcd"));
    WriteFileBytes(empty, QByteArray());
    const QString text = PathOf(QStringLiteral("text.vmcd"));
    // Repeated until the file is much longer than a header, so that it is refused for its content
    // and not for being short.
    WriteFileBytes(text, QByteArray("This is a plain text file, not a drawing.\n").repeated(200));
    const QString zip = PathOf(QStringLiteral("zip.vmcd"));
    WriteFileBytes(zip, QByteArray("PK\x03\x04", 4) + Pattern(2000, 4));
    const QString fifo = PathOf(QStringLiteral("fifo.vmcd"));
    // A plain blocking open of a fifo without a writer would wait forever, so an Open that did not
    // guard against it would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = PathOf(QStringLiteral("folder.vmcd"));
    ASSERT_TRUE(QDir().mkpath(folder));

    for (const QString& path :
         {PathOf(QStringLiteral("missing.vmcd")), empty, text, zip, fifo, folder}) {
        for (const CompoundFile::Mode mode :
             {CompoundFile::Mode::ReadOnly, CompoundFile::Mode::ReadWrite}) {
            SCOPED_TRACE(path.toStdString());
            QString error;
            EXPECT_EQ(CompoundFile::Open(path, mode, &error), nullptr);
            EXPECT_TRUE(error.contains(path)) << error;
        }
    }
    QString error;
    // Create notices an impossible target at once and not only at the commit: first a path that is
    // a folder, then one whose parent folders do not exist.
    EXPECT_EQ(CompoundFile::Create(folder, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(CompoundFile::Create(PathOf(QStringLiteral("no/such/folder.vmcd")), &error), nullptr);
}

TEST_F(CompoundFileBadInput, HostileStreamSizeIsRefused) {
    const QString path = WriteSample(QStringLiteral("hostile.vmcd"));
    QByteArray bytes = ReadFileBytes(path);
    // Directory entry: the UTF-16 name at 0, the stream size at 0x78.
    const QByteArray name(reinterpret_cast<const char*>(u"QK2Document"), 22);
    const qsizetype entry = bytes.indexOf(name);
    ASSERT_GE(entry, 0);
    // Nearly 2 GiB, far more than the file holds. A reader that allocated by this field would ask
    // for all of it before finding out.
    qToLittleEndian<quint32>(0x7FFFFFF0u, bytes.data() + entry + 0x78);
    WriteFileBytes(path, bytes);

    QString error;
    auto file = CompoundFile::Open(path, CompoundFile::Mode::ReadOnly, &error);
    // Either the open or the read may be the step that refuses. The string starts out empty, so
    // the last check demands a message in both cases.
    if (file != nullptr) {
        EXPECT_FALSE(file->ReadStream(QStringLiteral("QK2Document"), &error).has_value());
    }
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(CompoundFileBadInput, DamagedPropertySetsGiveErrors) {
    const QString path = WriteSample(QStringLiteral("damaged.vmcd"));
    auto file = OpenChecked(path, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(file, nullptr);
    const QString streamName = CompoundFile::DocumentSummaryInformationStreamName();
    const QByteArray intact = *file->ReadStream(streamName);
    // An empty stream counts as damaged, whereas a missing one just means no properties. The cuts
    // leave 30 bytes, half of the set, and all but its last three bytes.
    const QByteArray damaged[] = {
        QByteArray(),
        QByteArray("not a property set at all"),
        intact.left(30),
        intact.left(intact.size() / 2),
        intact.left(intact.size() - 3),
    };
    for (const QByteArray& stream : damaged) {
        SCOPED_TRACE(stream.size());
        ASSERT_TRUE(file->WriteStream(streamName, stream));
        QString error;
        // The set that holds the title is still intact, yet the read as a whole fails; callers are
        // not handed half of the properties as if they were all.
        EXPECT_FALSE(file->ReadProperties(&error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(CompoundFileInterop, LibgsfToolListsOurStreamsAndProperties) {
    const QString tool = QStringLiteral("/usr/bin/gsf");
    if (!QFileInfo(tool).isExecutable()) {
        GTEST_SKIP() << "libgsf-bin is not installed";
    }
    const QString path = WriteSample(QStringLiteral("interop.vmcd"));
    // Returns what the tool printed. A nonzero exit code or a run of more than 30 seconds is
    // reported as a failure, but the caller still gets the text and goes on. The arguments are
    // passed as a list without a shell, so the path needs no quoting.
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.start(tool, arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAllStandardOutput());
    };

    const QString listing = run({QStringLiteral("list"), path});
    for (const char* line : {"20000 QK2Document", "900 QK2Thumbnail", "5000 Outer/Inner/Deep"}) {
        // Searches for the size and the path with one space between them, so whatever else the
        // tool prints on the line does not matter.
        EXPECT_TRUE(listing.contains(QString::fromLatin1(line))) << listing.toStdString();
    }
    const QStringList names = run({QStringLiteral("listprops"), path}).split(u'\n');
    EXPECT_TRUE(names.contains(QStringLiteral("dc:title")));
    EXPECT_TRUE(names.contains(QStringLiteral("Revision")));
}

using CompoundFileLimits = CompoundFileTest;
using testsupport::CraftedEntry;
using testsupport::SiblingShape;

QByteArray U32Bytes(quint32 value) {
    // Low byte first on any machine: 0x100C becomes 0C 10 00 00.
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

// Name of stream `index` of testsupport::RootWithStreams.
QString CraftedStreamName(int index) {
    // Padded to seven digits, so index 5 gives "E0000005". This has to stay in step with the names
    // that RootWithStreams makes.
    return QStringLiteral("E%1").arg(index, 7, 10, QLatin1Char('0'));
}

TEST_F(CompoundFileLimits, LargeDirectoriesOpenQuicklyAndHostileOnesAreRefused) {
    // The limits are taken from the class, so the cases on either side of them move along when a
    // limit is changed. The fixed 40000 and 30000 do not, and they are expected to stay beyond the
    // limits.
    constexpr int kDepth = CompoundFile::kMaxDirectoryDepth;
    constexpr int kEntries = CompoundFile::kMaxDirectoryEntries;
    struct Case {
        const char* label;
        int streams;
        SiblingShape shape;
        bool opens;
    };
    // The root counts as an entry and as a level of the chain.
    const Case cases[] = {
        {"a chain of 40000, as libgsf links them", 40000, SiblingShape::Chain, false},
        {"a balanced tree of 30000", 30000, SiblingShape::Balanced, false},
        {"a chain at the depth limit", kDepth - 1, SiblingShape::Chain, true},
        {"a chain one past the depth limit", kDepth, SiblingShape::Chain, false},
        {"a balanced tree at the entry limit", kEntries - 1, SiblingShape::Balanced, true},
        {"a balanced tree one past the entry limit", kEntries, SiblingShape::Balanced, false},
    };
    const QString path = PathOf(QStringLiteral("entries.vmcd"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QString error;
        ASSERT_TRUE(testsupport::WriteCompoundFileWithEntries(path, c.streams, c.shape, &error))
            << error;
        QElapsedTimer timer;
        // Started once the file is on disk, so only Open is timed. Refused files are timed too,
        // because a refusal must not cost more than a successful open.
        timer.start();
        auto file = CompoundFile::Open(path, CompoundFile::Mode::ReadOnly, &error);
        EXPECT_LT(timer.elapsed(), testsupport::kQuickWorkMs);
        if (!c.opens) {
            EXPECT_EQ(file, nullptr);
            EXPECT_TRUE(error.contains(path)) << error;
            continue;
        }
        ASSERT_NE(file, nullptr) << error;
        EXPECT_EQ(file->EntryNames().size(), c.streams);
        // Asks for the last stream, in lower case, which shows that the walk reached the end of
        // the directory and that lookups in a large one still ignore case.
        EXPECT_TRUE(file->IsStream(CraftedStreamName(c.streams - 1).toLower()));
        EXPECT_TRUE(file->DamagedEntries().isEmpty());
    }
}

TEST_F(CompoundFileLimits, LoopingLinksEndTheDirectoryWalk) {
    constexpr int kStreams = 20;
    // Entry 0 is the root, so the streams have the indexes 1 to 20. Linking entry 20 to entry 1
    // turns the chain of siblings into a ring.
    const auto loopSiblings = [](QList<CraftedEntry>* entries) { (*entries)[kStreams].right = 1; };
    const auto linkToSelf = [](QList<CraftedEntry>* entries) { (*entries)[5].left = 5; };
    const auto linkToRoot = [](QList<CraftedEntry>* entries) { (*entries)[7].left = 0; };
    struct Case {
        const char* label;
        std::function<void(QList<CraftedEntry>*)> damage;
        bool loopSectors;
    };
    const Case cases[] = {
        {"the last sibling links back to the first", loopSiblings, false},
        {"an entry is its own sibling", linkToSelf, false},
        {"an entry links back to the root", linkToRoot, false},
        {"the directory's sector chain loops", {}, true},
    };
    const QString path = PathOf(QStringLiteral("loops.vmcd"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QList<CraftedEntry> entries = testsupport::RootWithStreams(kStreams, SiblingShape::Chain);
        // The last case has no function, because its loop is made in the finished file; calling an
        // empty std::function would throw.
        if (c.damage) {
            c.damage(&entries);
        }
        QString error;
        ASSERT_TRUE(testsupport::WriteCompoundFile(path, entries, &error)) << error;
        if (c.loopSectors) {
            // The directory's last sector leads back to its first in the allocation table.
            QByteArray bytes = ReadFileBytes(path);
            // Two header fields: 0x4C holds the sector of the first part of the allocation table,
            // 0x30 the first sector of the directory.
            const quint32 fat = qFromLittleEndian<quint32>(bytes.constData() + 0x4C);
            const quint32 first = qFromLittleEndian<quint32>(bytes.constData() + 0x30);
            // A sector of 512 bytes holds four entries of 128. Twenty streams and the root need
            // (21 + 3) / 4 = 6 sectors, so the last one is first + 5. This relies on the
            // directory's sectors lying next to each other.
            const quint32 last = first + (kStreams + 1 + 3) / 4 - 1;
            // Steps over the header, then to the table's sector, then to the four-byte slot of the
            // directory's last sector. With table sector 0 and last sector 5 the offset is 512 + 0
            // + 20 = 532. The slot has to lie in the first table sector, which covers 128 sectors.
            qToLittleEndian<quint32>(first, bytes.data() + 512 + fat * 512 + last * 4);
            WriteFileBytes(path, bytes);
        }
        auto file = CompoundFile::Open(path, CompoundFile::Mode::ReadOnly, &error);
        ASSERT_NE(file, nullptr) << error;
        // A loop does not make the file unreadable: the walk ends, and each of the 20 streams is
        // listed once.
        EXPECT_EQ(file->EntryNames().size(), kStreams);
    }
}

TEST_F(CompoundFileLimits, CommitWritesNoFileThatCouldNotBeOpenedAgain) {
    // libgsf links the entries of a storage as a chain, each a level deeper.
    struct Case {
        int streams;
        bool written;
    };
    const Case cases[] = {
        {CompoundFile::kMaxDirectoryDepth - 1, true},
        {CompoundFile::kMaxDirectoryDepth, false},
        {50000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streams);
        // Puts an earlier file at the path, so that a refused commit can be shown to leave it as
        // it was.
        const QString path = WriteSample(QStringLiteral("many%1.vmcd").arg(c.streams));
        const QByteArray before = ReadFileBytes(path);
        // Each new stream is looked up among those before it.
        QElapsedTimer timer;
        timer.start();
        QString error;
        auto file = CompoundFile::Create(path, &error);
        ASSERT_NE(file, nullptr) << error;
        for (int i = 0; i < c.streams; ++i) {
            // The streams are empty because the number of entries matters here and not the data.
            // With the root, the first case has exactly as many levels as are allowed and the
            // second has one more.
            ASSERT_TRUE(file->WriteStream(QStringLiteral("S%1").arg(i), QByteArray(), &error))
                << error;
        }
        // The refusal comes from the commit and not from the single writes, since each WriteStream
        // above has to succeed even past the limit.
        EXPECT_EQ(file->Commit(&error), c.written) << error;
        // Covers the writes as well as the commit. If each of 50000 streams were compared with all
        // those before it, that would make about 1.25 billion comparisons.
        EXPECT_LT(timer.elapsed(), testsupport::kQuickWorkMs);
        if (!c.written) {
            EXPECT_TRUE(error.contains(path)) << error;
            EXPECT_EQ(ReadFileBytes(path), before);
            continue;
        }
        auto reopened = OpenChecked(path);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->EntryNames().size(), c.streams);
    }
}

// A summary set whose title is, as laid out, a vector of a VT_I2 and a VT_EMPTY; libgsf steps
// over the VT_I2 by its unpadded size and would read on into `depth` nested vectors that lie
// in the bytes after the value.
QByteArray MisreadNestingSet(int depth) {
    // 0x100C joins VT_VECTOR, 0x1000, and VT_VARIANT, 0x000C; the 2 after it is the number of
    // elements.
    QByteArray value = U32Bytes(0x100C) + U32Bytes(2);
    // A VT_I2 of 7, whose padding libgsf takes for the start of a VT_VECTOR | VT_VARIANT type.
    value += U32Bytes(0x0002) + QByteArray("\x07\x00\x0C\x10", 4);
    // A VT_EMPTY, whose padding and the two bytes after it libgsf takes for a count of one.
    value += QByteArray("\x00\x00\x01\x00", 4) + QByteArray(2, '\0');
    // Two bytes off, libgsf joins 0C 10 with the first 00 00 of the VT_EMPTY to the type 0x100C,
    // then 01 00 with the two zero bytes to a count of 1, and so arrives exactly here. A reader
    // that honours the padding has had its two elements by then and does not come this far.
    value += testsupport::NestedVariantValue(depth);
    // 2 is the number of the title in a summary set, which is why the tests look for dc:title.
    return testsupport::SummaryPropertySet({{2, value}});
}

// A heading pair list: a vector of variants holding an 8-bit string and a count.
QByteArray HeadingPairsSet(bool padded) {
    QByteArray value = U32Bytes(0x100C) + U32Bytes(2);
    // 0x001E is the type of an 8-bit string, and its length of 6 counts the closing zero byte.
    value += U32Bytes(0x001E) + U32Bytes(6) + QByteArray("Title\0", 6);
    // Six bytes of text and two of padding end on a multiple of four. Without the padding the next
    // element starts two bytes earlier, and a reader has to cope with both.
    if (padded) {
        value += QByteArray(2, '\0');
    }
    value += testsupport::TypedI4(1);
    return testsupport::SummaryPropertySet({{2, value}});
}

TEST_F(CompoundFileLimits, DeeplyNestedPropertyValuesAreRefusedAndTheRestReads) {
    constexpr int kNesting = CompoundFile::kMaxPropertyNesting;
    struct Case {
        const char* label;
        QByteArray set;
        bool reads;
    };
    // Nesting is judged by the layout as written, so the set in which only a misreading would find
    // 100000 levels has to be readable. In the last case a sound set is followed by as many zero
    // bytes as the limit allows for a whole set, so it is too large by its own length and its size
    // alone is the reason to refuse it.
    const Case cases[] = {
        {"one level, as heading pairs nest", testsupport::NestedVariantPropertySet(1), true},
        {"heading pairs with padded strings", HeadingPairsSet(true), true},
        {"heading pairs with strings unpadded, as Windows programs write them",
         HeadingPairsSet(false), true},
        {"at the nesting limit", testsupport::NestedVariantPropertySet(kNesting), true},
        {"one past the nesting limit", testsupport::NestedVariantPropertySet(kNesting + 1), false},
        {"100000 deep", testsupport::NestedVariantPropertySet(100000), false},
        {"nesting only libgsf's reading would find", MisreadNestingSet(100000), true},
        {"a variant outside a vector",
         testsupport::SummaryPropertySet({{2, U32Bytes(0x000C) + testsupport::TypedI4(1)}}), false},
        {"a set larger than the limit",
         testsupport::NestedVariantPropertySet(1) +
             QByteArray(qsizetype(CompoundFile::kMaxPropertySetSize), '\0'),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = PathOf(QStringLiteral("nested.vmcd"));
        QString error;
        auto written = CompoundFile::Create(path, &error);
        ASSERT_NE(written, nullptr) << error;
        ASSERT_TRUE(written->WriteStream(QStringLiteral("QK2Document"), Pattern(3000, 8)));
        // The set goes in as a plain stream, so it reaches the file unchecked and is judged only
        // when the properties are read.
        ASSERT_TRUE(written->WriteStream(CompoundFile::SummaryInformationStreamName(), c.set));
        ASSERT_TRUE(written->Commit(&error)) << error;

        auto file = OpenChecked(path);
        ASSERT_NE(file, nullptr);
        error.clear();
        const std::optional<CompoundProperties> properties = file->ReadProperties(&error);
        EXPECT_EQ(properties.has_value(), c.reads) << error;
        if (properties) {
            // Vectors come back as values of no listed kind.
            EXPECT_TRUE(properties->contains(CompoundProperty{QStringLiteral("dc:title"), {}}));
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("SummaryInformation"))) << error;
        }
        // Refusing the properties must not cost the user the document, so the other stream has to
        // read in every case.
        EXPECT_EQ(file->ReadStream(QStringLiteral("QK2Document")), Pattern(3000, 8));
    }
}

CraftedEntry Entry(const QString& name, quint8 type) {
    // Fills in the name and the type only; links, start and size keep their defaults until a test
    // sets them.
    CraftedEntry entry;
    entry.name = name;
    entry.type = type;
    return entry;
}

TEST_F(CompoundFileBadInput, DamagedEntriesAreLeftOutAndListedWhileTheRestReads) {
    // Entries in directory order; "Cut" is the root's child, with the others below it.
    const QByteArray alpha = Pattern(700, 11);
    const QByteArray inner = Pattern(6000, 12);
    // Links are indexes into this list. "Cut" (3) has "Alpha" (1) on its left and "Store" (5) on
    // its right; "Broken" hangs below "Alpha", "Huge" below "Store", and "Inner" is the child of
    // "Store". The root reaches the others only through the damaged "Cut", so leaving that entry
    // out must not cut off its siblings.
    QList<CraftedEntry> entries(7);
    entries[0] = Entry(QStringLiteral("Root Entry"), CraftedEntry::Root);
    entries[0].child = 3;
    entries[1] = Entry(QStringLiteral("Alpha"), CraftedEntry::Stream);
    entries[1].data = alpha;
    entries[1].right = 2;
    // Its start lies past the small-stream table.
    entries[2] = Entry(QStringLiteral("Broken"), CraftedEntry::Stream);
    entries[2].data = Pattern(100, 13);
    entries[2].storedStart = 999;
    // Claims more than its sectors hold.
    entries[3] = Entry(QStringLiteral("Cut"), CraftedEntry::Stream);
    entries[3].data = Pattern(5000, 14);
    // 5000 bytes take up ten sectors of 512 bytes, while 9000 would need eighteen, so the chain
    // ends too early.
    entries[3].storedSize = 9000;
    entries[3].left = 1;
    entries[3].right = 5;
    // Claims more than the whole file.
    entries[4] = Entry(QStringLiteral("Huge"), CraftedEntry::Stream);
    entries[4].data = Pattern(10, 15);
    entries[4].storedSize = 0x7FFFFFF0;
    entries[5] = Entry(QStringLiteral("Store"), CraftedEntry::Storage);
    entries[5].left = 4;
    entries[5].child = 6;
    entries[6] = Entry(QStringLiteral("Inner"), CraftedEntry::Stream);
    entries[6].data = inner;
    const QString path = PathOf(QStringLiteral("damaged.vmcd"));
    QString error;
    ASSERT_TRUE(testsupport::WriteCompoundFile(path, entries, &error)) << error;

    auto file = OpenChecked(path, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(file, nullptr);
    // Compared as it comes, so DamagedEntries itself has to give this order, while the names of
    // the intact entries are sorted first.
    EXPECT_EQ(file->DamagedEntries(), QStringList({"Broken", "Cut", "Huge"}));
    EXPECT_EQ(Sorted(file->EntryNames()), QStringList({"Alpha", "Store"}));
    EXPECT_EQ(file->ReadStream(QStringLiteral("Alpha")), alpha);
    EXPECT_EQ(file->ReadStream(QStringLiteral("Store/Inner")), inner);
    // A damaged entry is no longer there to read, not even for the part of its data that exists.
    EXPECT_FALSE(file->ReadStream(QStringLiteral("Cut"), &error).has_value());

    // Saving keeps what was intact, and the saved file is whole.
    ASSERT_TRUE(file->Commit(&error)) << error;
    auto saved = OpenChecked(path);
    ASSERT_NE(saved, nullptr);
    // The damaged entries are not written back, so after a save the loss is permanent and can no
    // longer be seen in the file.
    EXPECT_TRUE(saved->DamagedEntries().isEmpty());
    EXPECT_EQ(saved->ReadStream(QStringLiteral("Store/Inner")), inner);
}

TEST_F(CompoundFileBadInput, StoragesNestedTooDeeplyAreLeftOut) {
    const QString path = PathOf(QStringLiteral("deep.vmcd"));
    QString error;
    auto written = CompoundFile::Create(path, &error);
    ASSERT_NE(written, nullptr) << error;
    ASSERT_TRUE(written->WriteStream(QStringLiteral("QK2Document"), "top"));
    QString storage;
    QStringList levels;
    for (int level = 1; level <= 65; ++level) {
        // Builds "D", "D/D", "D/D/D" and so on. The list counts from 0, so levels[63] is the path
        // 64 levels deep and levels[64] the one at 65.
        storage += (storage.isEmpty() ? QString() : QStringLiteral("/")) + QStringLiteral("D");
        levels.append(storage);
        ASSERT_TRUE(written->CreateStorage(storage, &error)) << error;
    }
    ASSERT_TRUE(written->WriteStream(storage + QStringLiteral("/Bottom"), "bottom"));
    ASSERT_TRUE(written->Commit(&error)) << error;

    auto file = OpenChecked(path);
    ASSERT_NE(file, nullptr);
    // The first storage beyond 64 levels is listed, while the stream "Bottom" inside it goes along
    // without a mention of its own.
    EXPECT_EQ(file->DamagedEntries(), QStringList{levels.last()});
    EXPECT_TRUE(file->IsStorage(levels[63]));
    EXPECT_FALSE(file->IsStorage(levels[64]));
    EXPECT_EQ(file->ReadStream(QStringLiteral("QK2Document")), QByteArray("top"));
}

// The state letter of a process ('T' when stopped), or 0.
char ProcessState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    // The second field is the program's name in parentheses, which may itself hold spaces and
    // parentheses, so the search starts from the end. The state comes after one space: in "12
    // (peer) T" it stands two places behind the parenthesis.
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && end + 2 < line.size() ? line[end + 2] : char(0);
}

TEST_F(CompoundFileCommit, TemporaryFilesOfKilledSavesGoWithTheNextSave) {
    // A save stopped while it writes its temporary file, as it would be when it is killed.
    QProcess peer;
    peer.start(QStringLiteral(COMPOUND_SAVE_PEER), {PathOf(QStringLiteral("killed.vmcd"))});
    ASSERT_TRUE(peer.waitForStarted(10000));
    const auto writing = [&] {
        return QDir(m_dir).entryList({QStringLiteral(".killed.vmcd.*.tmp")},
                                     QDir::Files | QDir::Hidden);
    };
    QDeadlineTimer deadline(30000);
    // Waits until the peer has stopped and its temporary file can be seen. Either one alone would
    // not do: a running peer could still finish its save, and one that stopped too early would
    // have nothing to leave behind.
    while ((ProcessState(peer.processId()) != 'T' || writing().isEmpty()) &&
           !deadline.hasExpired()) {
        QThread::msleep(10);
    }
    // Fails as well when the wait ran out without a file, and then shows what the peer wrote to
    // its error output.
    ASSERT_EQ(writing().size(), 1) << peer.readAllStandardError().toStdString();
    const QString running = writing().front();

    const auto create = [&](const QString& name) {
        WriteFileBytes(PathOf(name), "left behind");
        return PathOf(name);
    };
    // What an earlier build left when it was killed: the same name, without a lock.
    const QString stale = create(QStringLiteral(".old.vmcd.1a2b3c.tmp"));
    const QString locked = create(QStringLiteral(".busy.vmcd.zz9.tmp"));
    // Each name misses the pattern of temporary files in one point: another extension, no random
    // part, no leading dot, capital letters in the random part, a longer ending, or no name before
    // the extension. The clean-up must leave such files alone, since they may belong to the user.
    const QString unrelated[] = {
        create(QStringLiteral(".notes.txt.abc.tmp")),  create(QStringLiteral(".plan.vmcd.tmp")),
        create(QStringLiteral("plan.vmcd.abc.tmp")),   create(QStringLiteral(".plan.vmcd.ABC.tmp")),
        create(QStringLiteral(".plan.vmcd.abc.tmpx")), create(QStringLiteral(".vmcd.abc.tmp")),
    };
    const QString target = create(QStringLiteral("target.txt"));
    // The link and the folder after it do have a matching name but are not regular files. Neither
    // they nor the file the link points to may be removed.
    const QString link = PathOf(QStringLiteral(".link.vmcd.abc.tmp"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString folder = PathOf(QStringLiteral(".folder.vmcd.abc.tmp"));
    ASSERT_TRUE(QDir().mkpath(folder));

    const int holder = ::open(QFile::encodeName(locked).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to this one opening of the file, so it also conflicts with another
    // opening in the same process. `holder` has to stay open for as long as the file should look
    // busy.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // The running save holds its file locked.
    const int probe = ::open(QFile::encodeName(PathOf(running)).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    // Asks without waiting, since the stopped peer keeps its lock and a blocking call would not
    // return.
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);

    const auto save = [&] {
        QString error;
        // Saves to another name in the same folder, so the clean-up has to cover what saves of
        // other files left there and not just its own.
        auto file = CompoundFile::Create(PathOf(QStringLiteral("fresh.vmcd")), &error);
        ASSERT_NE(file, nullptr) << error;
        ASSERT_TRUE(file->Commit(&error)) << error;
    };
    save();
    // The lock decides, not the name: the file nobody holds is gone, and the two that are held
    // stay.
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(PathOf(running)));
    EXPECT_TRUE(QFileInfo::exists(locked));

    peer.kill();
    // The peer's lock goes when the process ends, so the test has to wait for that; otherwise the
    // next save could still find the file locked.
    ASSERT_TRUE(peer.waitForFinished(10000));
    ::close(holder);
    save();
    EXPECT_FALSE(QFileInfo::exists(PathOf(running)));
    EXPECT_FALSE(QFileInfo::exists(locked));
    for (const QString& path : unrelated) {
        EXPECT_TRUE(QFileInfo::exists(path)) << path;
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace

TEST_F(CompoundFileBadInput, EntriesNoPathCanNameAreLeftOut) {
    // Three sibling streams whose names a hostile file then changes to ones
    // that no path can address.
    const QString path = m_dir + QStringLiteral("/names.vmcd");
    {
        QString error;
        auto file = CompoundFile::Create(path, &error);
        ASSERT_NE(file, nullptr) << error;
        // The names are four characters long, like their replacements, so the name lengths stored
        // in the entries remain right after the change.
        for (const char* name : {"Keep", "Bbbb", "Cccc", "Dddd"}) {
            ASSERT_TRUE(file->WriteStream(QString::fromLatin1(name), QByteArray("x")));
        }
        ASSERT_TRUE(file->Commit(&error)) << error;
    }
    QByteArray bytes = ReadFileBytes(path);
    const auto rename = [&bytes](const char16_t* from, const char16_t* to) {
        // Four UTF-16 units make 8 bytes. The length is given outright, because one of the new
        // names begins with a null and would end there if it were measured.
        const QByteArray old(reinterpret_cast<const char*>(from), 8);
        const qsizetype entry = bytes.indexOf(old);
        // Returns from this lambda only, so a name that is not found leaves the bytes as they are
        // and marks the test as failed.
        ASSERT_GE(entry, 0);
        memcpy(bytes.data() + entry, to, 8);
    };
    rename(u"Bbbb", u"KEEP");   // a second entry of an existing name
    rename(u"Cccc", u"C/cc");   // a path separator inside the name
    rename(u"Dddd", u"\0ddd");  // an empty name
    WriteFileBytes(path, bytes);

    QString error;
    auto file = CompoundFile::Open(path, CompoundFile::Mode::ReadOnly, &error);
    ASSERT_NE(file, nullptr) << error;
    const QStringList names = file->EntryNames();
    // Counts without regard to case, because "Keep" and "KEEP" are the same name: only one of the
    // two entries may remain, and it must still be readable.
    EXPECT_EQ(names.filter(QStringLiteral("keep"), Qt::CaseInsensitive).size(), 1)
        << names.join(u',');
    EXPECT_FALSE(names.contains(QString()));
    EXPECT_FALSE(names.contains(QStringLiteral("C/cc")));
    EXPECT_TRUE(file->ReadStream(QStringLiteral("Keep")).has_value());
}
