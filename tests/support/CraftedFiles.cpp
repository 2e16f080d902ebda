/*
 * Builds compound files and property set streams in memory, field by field in little-endian order.
 * WriteCompoundFile plans before it writes: small streams get places in the mini stream, larger
 * ones and the tables get sectors from a SectorPlan, and the allocation table is sized last
 * because it must cover everything else. The image is then created at its final size and filled at
 * offsets taken from that plan. RootWithStreams supplies entry lists with a chosen sibling tree.
 * The property set builders return bytes that can serve as a stream's data.
 */
#include "tests/support/CraftedFiles.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <functional>

namespace testsupport {

namespace {

constexpr qsizetype kSectorSize = 512;
constexpr qsizetype kMiniSectorSize = 64;
constexpr qsizetype kMiniStreamCutoff = 4096;
constexpr qsizetype kEntrySize = 128;
constexpr quint32 kIdsPerSector = quint32(kSectorSize / 4);
constexpr quint32 kHeaderFatSlots = 109;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;

// Returns false in every case, so a caller can report and leave in one statement; a null error
// drops the text.
bool Fail(QString* error, const QString& text) {
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

// Rounds up: 513 bytes in units of 512 need 2 sectors, 0 bytes need none. The directory uses it
// too, with entries as bytes and 4 entries to a sector.
quint32 SectorsFor(qsizetype bytes, qsizetype unit) {
    return quint32((bytes + unit - 1) / unit);
}

// No bounds check here or in PutU32: the buffer must already reach past pos plus the value's
// width.
void PutU16(QByteArray* bytes, qsizetype pos, quint16 value) {
    qToLittleEndian<quint16>(value, bytes->data() + pos);
}

void PutU32(QByteArray* bytes, qsizetype pos, quint32 value) {
    qToLittleEndian<quint32>(value, bytes->data() + pos);
}

QByteArray U32(quint32 value) {
    QByteArray bytes(4, '\0');
    PutU32(&bytes, 0, value);
    return bytes;
}

// An empty stream counts as small too, but takes no mini sector and keeps kEndOfChain as its
// start. 4095 bytes is small, 4096 is not.
bool IsSmall(const CraftedEntry& entry) {
    return entry.type == CraftedEntry::Stream && entry.data.size() < kMiniStreamCutoff;
}

// Sector numbers handed out in order; each chain is recorded in the allocation table.
class SectorPlan {
public:
    // m_fat has one element per number handed out, so its size equals m_next. With m_next at 5, a
    // count of 3 appends 6, 7 and kEndOfChain and returns 5. A count of 0 takes nothing and
    // returns kEndOfChain, which callers can store directly as an empty chain's start.
    quint32 Allocate(quint32 count) {
        const quint32 first = count == 0 ? kEndOfChain : m_next;
        for (quint32 i = 0; i < count; ++i) {
            m_fat.push_back(i + 1 < count ? m_next + 1 : kEndOfChain);
            ++m_next;
        }
        return first;
    }
    // Marked sectors form no chain: each holds the marker itself, so their users must find them by
    // counting up from the returned number.
    quint32 Mark(quint32 count, quint32 marker) {
        const quint32 first = m_next;
        m_fat.insert(m_fat.end(), count, marker);
        m_next += count;
        return first;
    }
    quint32 Count() const { return m_next; }
    const std::vector<quint32>& Fat() const { return m_fat; }

private:
    quint32 m_next = 0;
    std::vector<quint32> m_fat;
};

}  // namespace

bool WriteCompoundFile(const QString& path, const QList<CraftedEntry>& entries, QString* error) {
    if (entries.isEmpty() || entries.front().type != CraftedEntry::Root) {
        return Fail(error, QStringLiteral("entry 0 must be the root"));
    }
    for (const CraftedEntry& entry : entries) {
        // 31 UTF-16 units and a terminator fill the 64 bytes before the length field at 0x40; a
        // longer name would run into it.
        if (entry.name.size() > 31) {
            return Fail(error, QStringLiteral("the name %1 is too long").arg(entry.name));
        }
    }

    // Mini stream first: the small streams' places in it and its allocation table.
    std::vector<quint32> miniStart(size_t(entries.size()), kEndOfChain);
    std::vector<quint32> miniFat;
    // Starts at 1 because the root's start and size describe the mini stream; data set on the root
    // is not written.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        if (!IsSmall(entries[i])) {
            continue;
        }
        const quint32 count = SectorsFor(entries[i].data.size(), kMiniSectorSize);
        if (count > 0) {
            miniStart[size_t(i)] = quint32(miniFat.size());
        }
        for (quint32 k = 0; k < count; ++k) {
            // The size is read before the push, so it is the index of the new element and size + 1
            // is the next mini sector. A first stream of 130 bytes takes 3 mini sectors and yields
            // 1, 2, kEndOfChain.
            miniFat.push_back(k + 1 < count ? quint32(miniFat.size()) + 1 : kEndOfChain);
        }
    }
    // Taken before miniFat is padded to whole sectors further down, so the padding does not count
    // as stream content.
    const qsizetype miniBytes = qsizetype(miniFat.size()) * kMiniSectorSize;

    SectorPlan plan;
    std::vector<quint32> bigStart(size_t(entries.size()), kEndOfChain);
    for (qsizetype i = 1; i < entries.size(); ++i) {
        if (entries[i].type == CraftedEntry::Stream && !IsSmall(entries[i])) {
            bigStart[size_t(i)] = plan.Allocate(SectorsFor(entries[i].data.size(), kSectorSize));
        }
    }
    const quint32 miniContainer = plan.Allocate(SectorsFor(miniBytes, kSectorSize));
    const quint32 miniFatStart =
        plan.Allocate(SectorsFor(qsizetype(miniFat.size()) * 4, kSectorSize));
    const quint32 directoryStart = plan.Allocate(SectorsFor(entries.size(), 4));

    // The allocation table must also cover its own sectors and those of the DIFAT.
    quint32 fatCount = 1;
    quint32 difatCount = 0;
    // Adding a table sector can itself require more table, so the count grows until it fits. With
    // 127 sectors planned, one table sector suffices (128 >= 127 + 1); with 128 it does not, and
    // two are taken. The header lists 109 table sectors; beyond that each DIFAT sector lists 127
    // more, its last id being the link to the next one. So 110 table sectors need 1 DIFAT sector.
    for (;;) {
        difatCount = fatCount <= kHeaderFatSlots
                         ? 0
                         : (fatCount - kHeaderFatSlots + kIdsPerSector - 2) / (kIdsPerSector - 1);
        if (quint64(fatCount) * kIdsPerSector >= quint64(plan.Count()) + fatCount + difatCount) {
            break;
        }
        ++fatCount;
    }
    // These must be the last sectors taken and must match the counts just found; a later Allocate
    // could outgrow the table.
    const quint32 fatStart = plan.Mark(fatCount, kFatSector);
    const quint32 difatStart = difatCount > 0 ? plan.Mark(difatCount, kDifatSector) : kEndOfChain;

    QByteArray image(kSectorSize + qsizetype(plan.Count()) * kSectorSize, '\0');
    // Sector 0 lies directly after the 512-byte header, hence the extra sector in each offset.
    const auto sector = [](quint32 number) {
        return kSectorSize + qsizetype(number) * kSectorSize;
    };

    // Header.
    image.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    PutU16(&image, 0x18, 0x003E);
    PutU16(&image, 0x1A, 0x0003);
    PutU16(&image, 0x1C, 0xFFFE);
    // Sector sizes as powers of two: 1 << 9 is kSectorSize and 1 << 6 is kMiniSectorSize, so these
    // change together.
    PutU16(&image, 0x1E, 9);
    PutU16(&image, 0x20, 6);
    PutU32(&image, 0x2C, fatCount);
    PutU32(&image, 0x30, directoryStart);
    PutU32(&image, 0x38, quint32(kMiniStreamCutoff));
    PutU32(&image, 0x3C, miniFat.empty() ? kEndOfChain : miniFatStart);
    PutU32(&image, 0x40, SectorsFor(qsizetype(miniFat.size()) * 4, kSectorSize));
    PutU32(&image, 0x44, difatStart);
    PutU32(&image, 0x48, difatCount);
    for (quint32 k = 0; k < kHeaderFatSlots; ++k) {
        PutU32(&image, 0x4C + qsizetype(k) * 4, k < fatCount ? fatStart + k : kFreeSector);
    }
    for (quint32 d = 0; d < difatCount; ++d) {
        const qsizetype base = sector(difatStart + d);
        for (quint32 k = 0; k + 1 < kIdsPerSector; ++k) {
            // The header covers indexes 0 to 108, so the first DIFAT sector starts at 109 and the
            // second at 109 + 127 = 236.
            const quint32 index = kHeaderFatSlots + d * (kIdsPerSector - 1) + k;
            PutU32(&image, base + qsizetype(k) * 4,
                   index < fatCount ? fatStart + index : kFreeSector);
        }
        PutU32(&image, base + kSectorSize - 4,
               d + 1 < difatCount ? difatStart + d + 1 : kEndOfChain);
    }

    // Allocation tables.
    std::vector<quint32> fat = plan.Fat();
    // The copy is made after both Mark calls, so it includes the table's own sectors. The sizing
    // loop ensures that this resize never cuts anything off; it fills the rest of the last sector
    // with free ids.
    fat.resize(size_t(fatCount) * kIdsPerSector, kFreeSector);
    for (size_t k = 0; k < fat.size(); ++k) {
        PutU32(&image, sector(fatStart) + qsizetype(k) * 4, fat[k]);
    }
    miniFat.resize(size_t(SectorsFor(qsizetype(miniFat.size()) * 4, kSectorSize)) * kIdsPerSector,
                   kFreeSector);
    // With no small streams miniFat stays empty and the loop does not run, which matters because
    // miniFatStart is then kEndOfChain and no real sector.
    for (size_t k = 0; k < miniFat.size(); ++k) {
        PutU32(&image, sector(miniFatStart) + qsizetype(k) * 4, miniFat[k]);
    }

    // Stream contents: consecutive sectors, so each chain is one run.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const QByteArray& data = entries[i].data;
        if (entries[i].type != CraftedEntry::Stream || data.isEmpty()) {
            continue;
        }
        // A mini sector number can be turned into a file offset directly because the container's
        // own sectors are consecutive.
        const qsizetype at = IsSmall(entries[i])
                                 ? sector(miniContainer) + qsizetype(miniStart[size_t(i)]) * 64
                                 : sector(bigStart[size_t(i)]);
        // Replaces as many bytes as it inserts, so the image keeps its size and later offsets stay
        // valid.
        image.replace(at, data.size(), data);
    }

    // Directory, padded with free entries.
    const qsizetype entrySlots = qsizetype(SectorsFor(entries.size(), 4)) * 4;
    for (qsizetype i = 0; i < entrySlots; ++i) {
        const qsizetype at = sector(directoryStart) + i * kEntrySize;
        if (i >= entries.size()) {
            for (const qsizetype link : {0x44, 0x48, 0x4C}) {
                PutU32(&image, at + link, kNoEntry);
            }
            continue;
        }
        const CraftedEntry& entry = entries[i];
        for (qsizetype c = 0; c < entry.name.size(); ++c) {
            PutU16(&image, at + c * 2, entry.name[c].unicode());
        }
        // The length is in bytes and includes the terminator: "E0000000" stores 18.
        PutU16(&image, at + 0x40, entry.name.isEmpty() ? 0 : quint16((entry.name.size() + 1) * 2));
        image[at + 0x42] = char(entry.type);
        image[at + 0x43] = 1;  // black
        PutU32(&image, at + 0x44, entry.left);
        PutU32(&image, at + 0x48, entry.right);
        PutU32(&image, at + 0x4C, entry.child);
        // A storage keeps 0 for both. The root gets the mini stream's container and its length, a
        // multiple of 64.
        quint32 start = 0;
        quint32 size = 0;
        if (entry.type == CraftedEntry::Root) {
            start = miniBytes > 0 ? miniContainer : kEndOfChain;
            size = quint32(miniBytes);
        } else if (entry.type == CraftedEntry::Stream) {
            start = IsSmall(entry) ? miniStart[size_t(i)] : bigStart[size_t(i)];
            size = quint32(entry.data.size());
        }
        // The overrides enter just here, after the layout is done: a false size or start changes
        // what the entry claims, while the real data stays where it was planned.
        PutU32(&image, at + 0x74, entry.storedStart.value_or(start));
        PutU32(&image, at + 0x78, entry.storedSize.value_or(size));
    }

    QFile file(path);
    // The flush pushes buffered bytes out, so a failure at that stage is reported as well.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(image) != image.size() || !file.flush()) {
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    return true;
}

QList<CraftedEntry> RootWithStreams(int count, SiblingShape shape) {
    QList<CraftedEntry> entries;
    entries.reserve(count + 1);
    CraftedEntry root;
    root.name = QStringLiteral("Root Entry");
    root.type = CraftedEntry::Root;
    entries.append(root);
    // Names of one length sort as their digits do, so index order is the tree's order.
    for (int i = 0; i < count; ++i) {
        CraftedEntry entry;
        entry.name = QStringLiteral("E%1").arg(i, 7, 10, QLatin1Char('0'));
        entries.append(entry);
    }
    // Leaves the root's child at kNoEntry; the code below would link to an entry 1 that does not
    // exist.
    if (count == 0) {
        return entries;
    }
    if (shape == SiblingShape::Chain) {
        // The last entry is not touched and keeps kNoEntry, which ends the chain.
        for (int i = 1; i < count; ++i) {
            entries[i].right = quint32(i + 1);
        }
        entries[0].child = 1;
        return entries;
    }
    // Entries lo..hi (directory indexes) as a balanced subtree; answers its top.
    const std::function<quint32(int, int)> build = [&](int lo, int hi) -> quint32 {
        if (lo > hi) {
            return kNoEntry;
        }
        // The middle entry becomes the top and the halves go left and right. For a count of 4,
        // entry 2 is the top, with 1 on its left and 3 on its right, and 4 is the right sibling of
        // 3.
        const int mid = lo + (hi - lo) / 2;
        entries[mid].left = build(lo, mid - 1);
        entries[mid].right = build(mid + 1, hi);
        return quint32(mid);
    };
    entries[0].child = build(1, count);
    return entries;
}

bool WriteCompoundFileWithEntries(const QString& path, int count, SiblingShape shape,
                                  QString* error) {
    return WriteCompoundFile(path, RootWithStreams(count, shape), error);
}

QByteArray TypedI4(qint32 value) {
    return U32(0x0003) + U32(quint32(value));
}

QByteArray NestedVariantValue(int depth) {
    // VT_VECTOR | VT_VARIANT, then a count of one: the element is the next level.
    const QByteArray level = U32(0x100C) + U32(1);
    // Each level is 8 bytes and the innermost value 8 more, so depth 2 gives 24 bytes. A depth of
    // 0 or less gives the plain VT_I4.
    return level.repeated(std::max(depth, 0)) + TypedI4(7);
}

QByteArray SummaryPropertySet(const QList<CraftedProperty>& properties) {
    QList<CraftedProperty> all{{1, U32(0x0002) + U32(1252)}};
    all.append(properties);

    QByteArray values;
    QByteArray table;
    // Offsets count from the section's start, past its size and count (8 bytes) and 8 bytes per
    // table row. With one property passed in, the code page lies at 24 and that property at 32.
    const qsizetype tableSize = 8 + all.size() * 8;
    for (const CraftedProperty& property : std::as_const(all)) {
        table += U32(property.id) + U32(quint32(tableSize + values.size()));
        values += property.typedValue;
        // Pads to a multiple of 4, so the next offset is aligned: 6 bytes gain 2. The outer
        // remainder keeps aligned values from gaining 4.
        values += QByteArray((4 - values.size() % 4) % 4, '\0');
    }
    const QByteArray section =
        U32(quint32(tableSize + values.size())) + U32(quint32(all.size())) + table + values;

    QByteArray header;
    header += QByteArray("\xFE\xFF\x00\x00", 4);  // byte order, version 0
    header += U32(0x00020006);                    // the writer's system
    header += QByteArray(16, '\0');               // class id
    header += U32(1);
    // FMTID_SummaryInformation {F29F85E0-4FF9-1068-AB91-08002B27B3D9} as stored.
    header += QByteArray("\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9", 16);
    // The section's offset, which counts this field too: 44 bytes so far plus 4 gives 48, where
    // the section is appended.
    header += U32(quint32(header.size() + 4));
    return header + section;
}

QByteArray NestedVariantPropertySet(int depth) {
    return SummaryPropertySet({{2, NestedVariantValue(depth)}});
}

}  // namespace testsupport
