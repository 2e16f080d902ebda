/*
 * Decodes little-endian document bytes through one cursor, m_pos, over a window that is either the
 * caller's whole range or a buffer refilled from a QDataStream. The primitive reads go through
 * Take, which refills a window that runs short and throws when the range itself does; points,
 * strings, attributes and features are built from them and reject bad values with Require. Nothing
 * marks the single fields, so they must be read in exactly the order they were written.
 * ReadFeature and ReadSection can nest, with one depth counter shared through m_depth.
 */
#include "core/vivoru/io/DocumentReader.h"

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/FeatureFactory.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/io/CQK2ArchiveException.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// What a reader of a source holds at least once it reads: big enough that
// the source is asked seldom, small beside a large drawing.
constexpr std::size_t kSourceWindow = std::size_t{1} << 20;

}  // namespace

DocumentReader::DocumentReader(const QByteArray& data, QString* message)
    : m_data(data.constData()),
      m_windowEnd(static_cast<std::size_t>(data.size())),
      m_end(static_cast<std::size_t>(data.size())),
      m_message(message),
      m_depth(&m_ownDepth) {}

// The window starts empty, so the first read of one byte or more refills it. Until then m_data
// points at an empty literal, which keeps the pointer valid for a read of zero bytes.
DocumentReader::DocumentReader(QDataStream& source, std::size_t size, QString* message)
    : m_data(""),
      m_windowEnd(0),
      m_end(size),
      m_source(&source),
      m_message(message),
      m_depth(&m_ownDepth) {}

// depth points at the counter of the outermost reader, so that reader must outlive its sections.
DocumentReader::DocumentReader(const char* begin, std::size_t size, QString* message, int* depth)
    : m_data(begin), m_windowEnd(size), m_end(size), m_message(message), m_depth(depth) {}

DocumentReader::~DocumentReader() = default;

void DocumentReader::Fail() const {
    throw CQK2ArchiveException(CQK2ArchiveException::kCorrupt);
}

const char* DocumentReader::TakeRefilled(std::size_t size) {
    // This tests the range, not the window. For a reader over memory the two are the same, so a
    // read that gets here fails at this line and never reaches Refill.
    Require(size <= GetRemaining());
    Refill(size);
    const char* at = m_data + (m_pos - m_windowStart);
    m_pos += size;
    return at;
}

void DocumentReader::Refill(std::size_t size) {
    Require(m_source != nullptr);
    // The bytes not yet taken move to the front; the rest comes from the
    // source, at most up to the section's end.
    const std::size_t kept = m_windowEnd - m_pos;
    // At least a full window is fetched, but no more than the section has left. With 100 bytes
    // kept, a request for 200 and 5 MiB left, length is 1048576, of which 1048476 come from the
    // source. Since kept < size <= remaining, length is larger than kept.
    const std::size_t length = std::min(std::max(size, kSourceWindow), m_end - m_pos);
    if (kept > 0) {
        // Source and target lie in the same buffer and may overlap, hence memmove rather than
        // memcpy.
        std::memmove(m_window.data(), m_window.constData() + (m_pos - m_windowStart), kept);
    }
    // The window grows as the bytes arrive, not by a length a damaged stream
    // may claim.
    for (std::size_t done = kept; done < length;) {
        const int piece = static_cast<int>(std::min<std::size_t>(length - done, kSourceWindow));
        m_window.resize(static_cast<qsizetype>(done) + piece);
        // A source that ends early delivers fewer bytes than asked for, which counts as corrupt.
        Require(m_source->readRawData(m_window.data() + done, piece) == piece);
        done += static_cast<std::size_t>(piece);
    }
    m_window.resize(static_cast<qsizetype>(length));
    m_windowStart = m_pos;
    m_windowEnd = m_pos + length;
    // Resizing may have moved the buffer, so m_data is taken anew. Pointers returned by earlier
    // Take calls are invalid from here on; callers decode or copy their bytes before the next
    // read.
    m_data = m_window.constData();
}

std::uint8_t DocumentReader::ReadUInt8() {
    return static_cast<std::uint8_t>(*Take(1));
}

bool DocumentReader::ReadBool() {
    const std::uint8_t value = ReadUInt8();
    Require(value <= 1);
    return value == 1;
}

std::uint16_t DocumentReader::ReadUInt16() {
    return qFromLittleEndian<std::uint16_t>(Take(2));
}

std::uint32_t DocumentReader::ReadUInt32() {
    return qFromLittleEndian<std::uint32_t>(Take(4));
}

std::uint64_t DocumentReader::ReadUInt64() {
    return qFromLittleEndian<std::uint64_t>(Take(8));
}

double DocumentReader::ReadDouble() {
    const double value = std::bit_cast<double>(ReadUInt64());
    Require(TqGe::IsModelNumber(value));
    return value;
}

double DocumentReader::ReadDouble(double marker) {
    const double value = std::bit_cast<double>(ReadUInt64());
    // The marker must match by ==, so a NaN could not serve as one.
    Require(value == marker || TqGe::IsModelNumber(value));
    return value;
}

float DocumentReader::ReadFloat(float marker) {
    const float value = std::bit_cast<float>(ReadUInt32());
    Require(value == marker || TqGe::IsModelNumber(value));
    return value;
}

float DocumentReader::ReadFloat() {
    const float value = std::bit_cast<float>(ReadUInt32());
    Require(TqGe::IsModelNumber(value));
    return value;
}

std::size_t DocumentReader::ReadCount(std::size_t minElementBytes, std::size_t cap) {
    const std::size_t count = ReadUInt32();
    Require(count <= cap);
    // Dividing the bytes left avoids the overflow that count * minElementBytes could bring: with
    // 100 bytes left and 16 a piece, 6 elements pass and 7 fail. A minimum of 0 is treated as 1 to
    // keep the division defined.
    Require(count <= GetRemaining() / (minElementBytes == 0 ? 1 : minElementBytes));
    return count;
}

std::int32_t DocumentReader::ReadInt32In(std::int32_t low, std::int32_t high) {
    const std::int32_t value = ReadInt32();
    Require(value >= low && value <= high);
    return value;
}

QString DocumentReader::ReadString() {
    const std::size_t count = ReadCount(2, kMaxStringUnits);
    // The count is in UTF-16 units of two bytes. Taking the bytes first proves they exist before
    // the string is allocated; the loop then fills every uninitialized unit.
    const char* units = Take(count * 2);
    QString text(static_cast<qsizetype>(count), Qt::Uninitialized);
    for (std::size_t i = 0; i < count; ++i) {
        text[static_cast<qsizetype>(i)] = QChar(qFromLittleEndian<std::uint16_t>(units + 2 * i));
    }
    return text;
}

QByteArray DocumentReader::ReadBytes() {
    const std::size_t count = ReadCount(1, kMaxBytes);
    const char* bytes = Take(count);
    return QByteArray(bytes, static_cast<qsizetype>(count));
}

TqGePnt2d DocumentReader::ReadPoint() {
    // Two statements fix the order x, then y; as constructor arguments the calls could run in
    // either order.
    const double x = ReadDouble();
    const double y = ReadDouble();
    return TqGePnt2d(x, y);
}

void DocumentReader::ReadPoints(TqArrayOfGePnt2d& points) {
    const std::size_t count = ReadCount(16, kMaxPoints);
    // Points gather in a local vector, so a failure halfway leaves the caller's array unchanged.
    std::vector<TqGePnt2d> read;
    for (std::size_t i = 0; i < count; ++i) {
        read.push_back(ReadPoint());
    }
    points = TqArrayOfGePnt2d(std::move(read));
}

TqGeBndBox2d DocumentReader::ReadBox() {
    const bool isVoid = ReadBool();
    // The five numbers are present for a void box too and must be consumed, or every later read
    // would be out of step.
    const double xmin = ReadDouble();
    const double ymin = ReadDouble();
    const double xmax = ReadDouble();
    const double ymax = ReadDouble();
    const double gap = ReadDouble();
    Require(gap >= 0.0);
    TqGeBndBox2d box;
    if (!isVoid) {
        Require(xmin <= xmax && ymin <= ymax);
        box.Set(xmin, ymin, xmax, ymax);
    }
    box.SetGap(gap);
    return box;
}

void DocumentReader::ReadIds(std::vector<RecordId>& ids) {
    const std::size_t count = ReadCount(4);
    ids.clear();
    for (std::size_t i = 0; i < count; ++i) {
        ids.push_back(ReadInt32());
    }
}

std::shared_ptr<const FeatureAttribute> DocumentReader::ReadAttribute() {
    if (!ReadBool()) {
        return nullptr;
    }
    auto attribute = std::make_shared<FeatureAttribute>();
    // Id, name and value counts and the flag: at least 16 bytes an item.
    const std::size_t count = ReadCount(16);
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t id = ReadInt32();
        Require(id > 0);
        const QString name = ReadString();
        const QString value = ReadString();
        const std::int32_t flag = ReadInt32();
        const int index = attribute->AddAttribute(name, value, flag);
        // The stored id replaces the one the item got on being added, so references to it still
        // hold.
        attribute->GetAttributeItem(index)->SetId(id);
        ids.push_back(id);
    }
    // Placed components refer to the items by id.
    std::sort(ids.begin(), ids.end());
    // Sorting puts equal ids side by side: 3, 1, 3 becomes 1, 3, 3 and is refused.
    Require(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
    Require(attribute->SetNextAttributeId(ReadInt32()) == 1);
    attribute->SetFlag(ReadUInt32());
    return attribute;
}

std::unique_ptr<Feature2dBase> DocumentReader::ReadFeature() {
    // Counted before anything is read, and released by the destructor even when a read throws.
    DepthGuard depth(*this);
    const int kind = ReadUInt16();
    // Declared outside the try and passed by reference, so the handler sees the number if it was
    // read and 0 if not.
    std::int32_t number = 0;
    try {
        return ReadFeatureAfterKind(kind, number);
    } catch (CQK2ArchiveException& damage) {
        // Each level names its own feature: the outermost, the record of
        // the drawing, is named last and stays.
        damage.SetFeature(kind, number);
        throw;
    }
}

std::unique_ptr<Feature2dBase> DocumentReader::ReadFeatureAfterKind(int kind,
                                                                    std::int32_t& number) {
    // Regions are no record kind the factory makes, but they travel inside
    // layouts and other regions.
    std::unique_ptr<Feature2dBase> feature =
        kind == kFeatureRegion ? std::make_unique<Region2dFeature>() : FeatureFactory::Create(kind);
    Require(feature != nullptr);
    number = ReadInt32();
    feature->SetFeatureNo(number);
    feature->SetRecordID(ReadInt32());
    // From here on a setter that does not return 1 has refused the stored value, and the whole
    // feature is given up as corrupt.
    Require(feature->SetColorNo(ReadInt16()) == 1);
    Require(feature->SetColor(ReadUInt32()) == 1);
    Require(feature->SetLineTypeNo(ReadInt16()) == 1);
    Require(feature->SetLineWidthNo(ReadInt16()) == 1);
    Require(feature->SetLineWidth(ReadDouble()) == 1);
    Require(feature->SetLayerID(ReadInt32()) == 1);
    if (std::shared_ptr<const FeatureAttribute> attribute = ReadAttribute()) {
        feature->SetAttribute(std::move(attribute));
    }
    // The kind's own data follows the common fields. Features nested in it come back through
    // ReadFeature and add to the depth.
    feature->Read(*this);
    return feature;
}

std::unique_ptr<DocumentReader> DocumentReader::ReadSection(std::uint32_t& tag) {
    tag = ReadUInt32();
    const std::uint64_t length = ReadUInt64();
    // Compared at 64 bits, before the cast to size_t could cut a huge length down to a plausible
    // one.
    Require(length <= GetRemaining());
    const char* payload = Take(static_cast<std::size_t>(length));
    // The constructor is private, which std::make_unique could not call.
    auto section = std::unique_ptr<DocumentReader>(
        new DocumentReader(payload, static_cast<std::size_t>(length), m_message, m_depth));
    if (m_source != nullptr) {
        // This reader's window moves on as it reads: the section keeps its
        // own copy.
        section->m_window = QByteArray(payload, static_cast<qsizetype>(length));
        // The section has no source of its own; its window spans the whole payload and is never
        // refilled.
        section->m_data = section->m_window.constData();
    }
    return section;
}

void DocumentReader::ExpectEnd() const {
    Require(AtEnd());
}

void DocumentReader::AddMessage(const QString& line) {
    if (m_message == nullptr) {
        return;
    }
    // The break goes before a line, not after it, so the text has no trailing newline.
    if (!m_message->isEmpty()) {
        m_message->append(QLatin1Char('\n'));
    }
    m_message->append(line);
}

DocumentReader::DepthGuard::DepthGuard(DocumentReader& reader) : m_depth(*reader.m_depth) {
    // Tested before counting: depths 0 to 31 may enter, so 32 levels nest and the 33rd fails. A
    // constructor that throws gets no destructor call, so the counter stays balanced.
    if (m_depth >= kMaxDepth) {
        reader.Fail();
    }
    ++m_depth;
}

DocumentReader::DepthGuard::~DepthGuard() {
    --m_depth;
}
