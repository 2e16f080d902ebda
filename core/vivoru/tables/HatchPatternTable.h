#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class DocumentReader;
class DocumentWriter;
class HatchPatternBase;

// The document's user hatch patterns by record id, in the order they were
// added (ids ascending); the standard patterns 0-52 are built in and not
// held here. Names are unique ignoring case, as the pattern dialogs compare
// them. The document changes the table only through its own operations.
class VIVORU_API HatchPatternTable {
public:
    HatchPatternTable();
    ~HatchPatternTable();
    HatchPatternTable(const HatchPatternTable&);
    HatchPatternTable& operator=(const HatchPatternTable&);

    int GetHatchPatternCount() const { return static_cast<int>(m_patterns.size()); }
    // Throws std::out_of_range outside 0..count-1.
    const HatchPatternBase* GetHatchPatternByIndex(int index) const;
    // Null when none.
    const HatchPatternBase* GetHatchPattern(RecordId id) const;
    std::shared_ptr<const HatchPatternBase> GetSharedHatchPattern(RecordId id) const;
    bool IsPatternIDExists(RecordId id) const { return GetHatchPattern(id) != nullptr; }
    // Ignoring case.
    bool IsPatternNameExists(const QString& name) const;
    // Ignoring case; -1 when no pattern has the name.
    RecordId GetHatchPatternID(const QString& name) const;

    // Stores the pattern under its id, replacing the one there. False, and
    // nothing changed, for a null pattern, an id that is no record id, an
    // invalid name, or a name another id has.
    bool SetHatchPattern(std::shared_ptr<const HatchPatternBase> pattern);
    bool RemoveHatchPattern(RecordId id);

    // Read takes patterns with ids above 0 and unique names; the document
    // claims the ids. It keeps this table unless it succeeds.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    // Same ids, names and content in the same order.
    bool operator==(const HatchPatternTable& other) const;

private:
    std::vector<std::shared_ptr<const HatchPatternBase>>::const_iterator FindId(RecordId id) const;
    static QString NameKey(const QString& name) { return name.toCaseFolded(); }

    std::vector<std::shared_ptr<const HatchPatternBase>> m_patterns;
    QHash<QString, RecordId> m_idByName;
};
