#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QString>

class HatchPatternBase;

// The document's user hatch patterns by id (the standard patterns 0-52 are
// built in and not held here). User patterns are made by the hatch-pattern
// commands; a document of this version holds none, and the look-ups answer
// "none" for every id and name.
class VIVORU_API HatchPatternTable {
public:
    int GetHatchPatternCount() const { return 0; }
    const HatchPatternBase* GetHatchPattern(RecordId) const { return nullptr; }
    bool IsPatternIDExists(RecordId) const { return false; }
    bool IsPatternNameExists(const QString&) const { return false; }
    // -1 when no pattern has the name.
    RecordId GetHatchPatternID(const QString&) const { return kNoRecord; }
    bool operator==(const HatchPatternTable&) const { return true; }
};
