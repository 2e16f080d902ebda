#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QByteArray>
#include <QDataStream>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class Feature2dBase;
class FeatureAttribute;
class TqArrayOfGePnt2d;
class TqGeBndBox2d;
class TqGePnt2d;

// Reads what DocumentWriter wrote, checking everything: a read past the end,
// a count larger than the bytes left could hold, a number outside the model
// (TqGe::IsModelNumber), a
// value a setter refuses or nesting deeper than kMaxDepth throws
// CQK2ArchiveException (cause 0). Nothing is allocated before its size has
// been checked against the bytes left.
//
// A stored count only bounds a loop: no container is sized or reserved from
// it. Objects in memory are several times larger than their smallest stored
// form, so room made up front for a damaged count would ask for many times
// the bytes that back it; containers grow as their elements are read.
//
// A reader covers a byte range. Section readers share the parent's message
// text and depth, so repairs are reported and nesting is capped across
// sections.
class VIVORU_API DocumentReader {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr std::size_t kMaxStringUnits = 16u << 20;
    static constexpr std::size_t kMaxBytes = 512u << 20;
    static constexpr std::size_t kMaxPoints = 64u << 20;

    // data must outlive the reader. message, when given, collects the lines
    // that describe repairs.
    explicit DocumentReader(const QByteArray& data, QString* message = nullptr);
    // A temporary would be gone before the first read.
    explicit DocumentReader(QByteArray&& data, QString* message = nullptr) = delete;
    // The next size bytes of source, read from it piece by piece as they are
    // asked for, so that a large section is never held whole; a short source
    // is corrupt where the reads reach its end. Once the reader has been read
    // to its end (ExpectEnd) the source stands just past the section.
    DocumentReader(QDataStream& source, std::size_t size, QString* message = nullptr);
    ~DocumentReader();
    DocumentReader(const DocumentReader&) = delete;
    DocumentReader& operator=(const DocumentReader&) = delete;

    std::size_t GetRemaining() const { return m_end - m_pos; }
    bool AtEnd() const { return m_pos == m_end; }

    std::uint8_t ReadUInt8();
    std::int8_t ReadInt8() { return static_cast<std::int8_t>(ReadUInt8()); }
    // Only 0 and 1 are booleans.
    bool ReadBool();
    std::uint16_t ReadUInt16();
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    std::uint64_t ReadUInt64();
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadUInt64()); }
    // Numbers of the model only (TqGe::IsModelNumber).
    double ReadDouble();
    float ReadFloat();
    // A number of the model, or exactly marker (a value that stands for
    // "unset", outside the model on purpose).
    double ReadDouble(double marker);
    float ReadFloat(float marker);
    // A count of elements each at least minElementBytes long (at least 1),
    // checked against the bytes left and against cap.
    std::size_t ReadCount(std::size_t minElementBytes, std::size_t cap = SIZE_MAX);
    // A 32-bit choice that must lie in [low, high].
    std::int32_t ReadInt32In(std::int32_t low, std::int32_t high);
    QString ReadString();
    QByteArray ReadBytes();
    TqGePnt2d ReadPoint();
    void ReadPoints(TqArrayOfGePnt2d& points);
    TqGeBndBox2d ReadBox();
    void ReadIds(std::vector<RecordId>& ids);

    // A whole feature as WriteFeature wrote it; kinds the factory does not
    // know are corrupt. The exception names the feature it was reading.
    std::unique_ptr<Feature2dBase> ReadFeature();
    // Null when the writer wrote none.
    std::shared_ptr<const FeatureAttribute> ReadAttribute();

    // Reads a section header and returns a reader over its payload; this
    // reader moves past the payload.
    std::unique_ptr<DocumentReader> ReadSection(std::uint32_t& tag);
    // The section must have been read to its end.
    void ExpectEnd() const;

    // Throws CQK2ArchiveException (cause 0) unless condition holds.
    void Require(bool condition) const {
        if (!condition) {
            Fail();
        }
    }
    [[noreturn]] void Fail() const;
    // Adds a line about a repair to the message text.
    void AddMessage(const QString& line);

    // Counts one level of nesting while it lives; deeper than kMaxDepth is
    // corrupt.
    class VIVORU_API DepthGuard {
    public:
        explicit DepthGuard(DocumentReader& reader);
        ~DepthGuard();
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        int& m_depth;
    };

private:
    DocumentReader(const char* begin, std::size_t size, QString* message, int* depth);
    // The rest of a feature once its kind is read; number is its number as
    // soon as that is read.
    std::unique_ptr<Feature2dBase> ReadFeatureAfterKind(int kind, std::int32_t& number);
    // The next size bytes, read on past them.
    const char* Take(std::size_t size) {
        if (size > m_windowEnd - m_pos) {
            return TakeRefilled(size);
        }
        const char* at = m_data + (m_pos - m_windowStart);
        m_pos += size;
        return at;
    }
    // Take where the window does not hold the bytes.
    const char* TakeRefilled(std::size_t size);
    // Makes the next size bytes of the source readable at m_data.
    void Refill(std::size_t size);

    // The bytes from m_windowStart on; the whole range unless read from a
    // source.
    const char* m_data;
    std::size_t m_windowStart = 0;
    std::size_t m_windowEnd;
    std::size_t m_pos = 0;
    std::size_t m_end;
    QDataStream* m_source = nullptr;
    QByteArray m_window;
    QString* m_message;
    int m_ownDepth = 0;
    int* m_depth;
};
