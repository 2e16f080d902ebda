/*
 * Turns document values into a byte stream kept in one growing buffer. The multi-byte writers end
 * in the header's Append, which copies to a cursor and calls Reserve when the room runs out. While
 * the cursor is set, the byte array is longer than what was written; Settle cuts it back, so code
 * that uses the array's size or shares its data has to settle first. Sections nest through a stack
 * of offsets, and EndSection fills in the length that BeginSection left as zero.
 */
#include "core/vivoru/io/DocumentWriter.h"

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureAttribute.h"

#include <sys/mman.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <stdexcept>

namespace {

// A large buffer asks for huge pages where the system allows them: faulting
// in tens of megabytes page by page can take longer than writing them.
void AdviseHugePages(char* begin, char* end) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    constexpr qsizetype kWorthIt = qsizetype{8} << 20;
    if (end - begin < kWorthIt) {
        return;
    }
    // The start is rounded up and the end down, so the advice covers whole huge pages inside the
    // buffer. A range from 3 MiB to 13 MiB gives 4 MiB to 12 MiB.
    const std::uintptr_t first =
        (reinterpret_cast<std::uintptr_t>(begin) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(kHugePage - 1);
    if (last > first) {
        // Only a hint: without huge pages the buffer works all the same.
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

}  // namespace

void DocumentWriter::Reserve(std::size_t size) {
    // Strictly more room than asked is needed to return here. Without a buffer both pointers are
    // null and the room is 0, so even a request for 0 bytes goes on and gets one.
    if (static_cast<std::size_t>(m_end - m_cursor) > size) {
        return;
    }
    // After this the array's size is the number of bytes written, which the new cursor offset is
    // built on.
    Settle();
    const qsizetype used = m_data.size();
    constexpr qsizetype kMinimumRoom = 4096;
    // With 1,000,000 bytes written and 8 asked, 500,000 are added, so the cost of copying stays
    // spread over many writes.
    const qsizetype room = std::max({static_cast<qsizetype>(size), used / 2, kMinimumRoom});
    m_data.resize(used + room);
    char* base = m_data.data();
    m_cursor = base + used;
    m_end = base + m_data.size();
    AdviseHugePages(m_cursor, m_end);
}

void DocumentWriter::Settle() const {
    if (m_cursor != nullptr) {
        m_data.resize(m_cursor - m_data.constData());
        m_cursor = nullptr;
        m_end = nullptr;
    }
}

void DocumentWriter::WriteCount(std::size_t count) {
    if (count > UINT32_MAX) {
        throw std::length_error("DocumentWriter: run too long for the format");
    }
    WriteUInt32(static_cast<std::uint32_t>(count));
}

void DocumentWriter::WriteString(const QString& text) {
    // The count is in UTF-16 units: a character outside the basic plane counts as two.
    WriteCount(static_cast<std::size_t>(text.size()));
    for (const QChar unit : text) {
        WriteUInt16(unit.unicode());
    }
}

void DocumentWriter::WriteBytes(const QByteArray& bytes) {
    WriteCount(static_cast<std::size_t>(bytes.size()));
    WriteRaw(bytes);
}

void DocumentWriter::WritePoint(const TqGePnt2d& point) {
    WriteDouble(point.X());
    WriteDouble(point.Y());
}

void DocumentWriter::WritePoints(const TqArrayOfGePnt2d& points) {
    WriteCount(static_cast<std::size_t>(points.Length()));
    for (const TqGePnt2d& point : points) {
        WritePoint(point);
    }
}

void DocumentWriter::WriteBox(const TqGeBndBox2d& box) {
    WriteBool(box.IsVoid());
    TqGeBndBox2d bare = box;
    // The gap is taken off a copy, so the corners come out unwidened and the gap can follow as a
    // value of its own.
    bare.SetGap(0.0);
    // A void box's Get answers infinite corners, which no reader takes.
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    if (!box.IsVoid()) {
        bare.Get(xmin, ymin, xmax, ymax);
    }
    WriteDouble(xmin);
    WriteDouble(ymin);
    WriteDouble(xmax);
    WriteDouble(ymax);
    WriteDouble(box.GetGap());
}

void DocumentWriter::WriteIds(const std::vector<RecordId>& ids) {
    WriteCount(ids.size());
    for (const RecordId id : ids) {
        WriteInt32(id);
    }
}

void DocumentWriter::WriteAttribute(const FeatureAttribute* attribute) {
    WriteBool(attribute != nullptr);
    if (attribute == nullptr) {
        return;
    }
    WriteCount(static_cast<std::size_t>(attribute->GetAttributeCount()));
    for (int i = 0; i < attribute->GetAttributeCount(); ++i) {
        const FeatureAttributeItem* item = attribute->GetAttributeItem(i);
        WriteInt32(item->GetId());
        WriteString(item->GetName());
        WriteString(item->GetValue());
        WriteInt32(item->GetFlag());
    }
    WriteInt32(attribute->GetNextAttributeId());
    WriteUInt32(attribute->GetFlag());
}

void DocumentWriter::WriteFeature(const Feature2dBase& feature) {
    WriteUInt16(static_cast<std::uint16_t>(feature.GetFeatureType()));
    WriteInt32(feature.GetFeatureNo());
    WriteInt32(feature.GetRecordID());
    WriteInt16(feature.GetColorNo());
    WriteUInt32(feature.GetColor());
    WriteInt16(feature.GetLineTypeNo());
    WriteInt16(feature.GetLineWidthNo());
    WriteDouble(feature.GetLineWidth());
    WriteInt32(feature.GetLayerID());
    WriteAttribute(feature.GetAttribute());
    feature.Write(*this);
}

void DocumentWriter::Reset() {
    assert(m_openSections.empty());
    Settle();
    m_data.resize(0);
}

void DocumentWriter::BeginSection(std::uint32_t tag) {
    WriteUInt32(tag);
    // An offset is kept, not a pointer, because the buffer may move while the payload is written.
    m_openSections.push_back(GetSize());
    WriteUInt64(0);
}

void DocumentWriter::EndSection() {
    assert(!m_openSections.empty());
    const qsizetype lengthAt = m_openSections.back();
    m_openSections.pop_back();
    Settle();
    // With the length field at offset 4 and 10 bytes of payload, the size is 22 and the length 22
    // - 4 - 8 = 10. Ended inner sections count in full, their tags and lengths included.
    const std::uint64_t length = static_cast<std::uint64_t>(
        m_data.size() - lengthAt - static_cast<qsizetype>(sizeof(std::uint64_t)));
    qToLittleEndian(length, m_data.data() + lengthAt);
}
