#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>

class DocumentReader;
class DocumentWriter;

// A user hatch pattern: a name, the record id the document gave it, and the
// content of its kind (line families or a tiled shape). The document keeps
// patterns as shared immutable values; editors change a copy and hand it back.
class VIVORU_API HatchPatternBase {
public:
    static constexpr int kPatternKindLine = 1;
    static constexpr int kPatternKindShape = 2;
    // As long as component names may be.
    static constexpr int kMaxNameLength = 256;

    virtual ~HatchPatternBase();

    int GetPatternKind() const { return m_kind; }
    bool IsShapeHatchPattern() const { return m_kind == kPatternKindShape; }

    RecordId GetPatternID() const { return m_id; }
    void SetPatternID(RecordId id) { m_id = id; }
    const QString& GetPatternName() const { return m_name; }
    // 0 and the old name kept for an empty name or one over 256 characters.
    int SetPatternName(const QString& name);
    static bool IsValidPatternName(const QString& name);

    // Copies name, id and content of a pattern of the same kind; 0 for another kind.
    virtual int Copy(const HatchPatternBase& source) = 0;
    virtual std::unique_ptr<HatchPatternBase> CopyObject() const = 0;
    std::unique_ptr<HatchPatternBase> Clone() const { return CopyObject(); }
    // Same kind, exactly the same name and the content within tolerance; the
    // id is not compared, so a pattern of another document can match.
    virtual bool IsEqual(const HatchPatternBase& other, double tolerance = 1e-7) const = 0;

    // Kind, id (withId), name, then the content. Read checks every value as
    // the setters do and throws CQK2ArchiveException on anything else.
    void Write(DocumentWriter& writer, bool withId = true) const;
    static std::unique_ptr<HatchPatternBase> Read(DocumentReader& reader, bool withId = true);

    // A pattern file (.vmch) holds one pattern: the magic 'VMCH', a quint32
    // format version, then the pattern as Write writes it without its id.
    static constexpr int kPatternFileVersion = 1;
    static QByteArray WritePatternFile(const HatchPatternBase& pattern);
    // Null for data that is no pattern file of a version this program reads,
    // is cut short, corrupt or followed by anything.
    static std::unique_ptr<HatchPatternBase> ReadPatternFile(const QByteArray& data);

protected:
    explicit HatchPatternBase(int kind) : m_kind(kind) {}
    HatchPatternBase(const HatchPatternBase&) = default;
    HatchPatternBase& operator=(const HatchPatternBase&) = default;

    virtual void WriteContent(DocumentWriter& writer) const = 0;
    virtual void ReadContent(DocumentReader& reader) = 0;
    bool IsEqualBase(const HatchPatternBase& other) const {
        return m_kind == other.m_kind && m_name == other.m_name;
    }

private:
    int m_kind;
    RecordId m_id = kNoRecord;
    QString m_name;
};
