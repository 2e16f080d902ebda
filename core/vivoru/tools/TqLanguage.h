#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QString>

#include <functional>

// The core's own texts (snap kind names shown beside the cursor, the degree
// mark of degree-minute-second angles). They live in the program's language
// tables under the ids below; the program installs the loader that reads them
// at start-up. Without a loader, or for an id the loader does not know, the
// built-in English text is used.
class VIVORU_API TqLanguage {
public:
    using StringLoader = std::function<QString(int)>;

    // Snap kind names: kSnapNameBase + the bit number of the kind (0x01 is
    // bit 0, 0x1000 bit 12); kAngularSnapName names an angular snap.
    static constexpr int kSnapNameBase = 48000;
    static constexpr int kSnapNameCount = 13;
    static constexpr int kAngularSnapName = 48020;
    // The mark after the degrees of a degree-minute-second angle; typed
    // angles take it as well as "°" and "d".
    static constexpr int kDegreeMark = 48030;
    // The names the core gives what it makes: "%1" stands for the number
    // that keeps a name apart from those the document has.
    static constexpr int kLayerNameFormat = 50201;
    static constexpr int kLayerGroupNameFormat = 50202;
    static constexpr int kPaperNameFormat = 50203;
    static constexpr int kPartDrawingNameFormat = 50204;
    static constexpr int kPartLayoutName = 50205;
    // The names of the standard colours (1 to 16) and line types (0 to
    // 15) of a new table: base + number, as the tables number them.
    static constexpr int kColorNameBase = 50209;
    static constexpr int kLineTypeNameBase = 50230;
    // The name of a standard hatch pattern: "%1" stands for its number
    // from 01.
    static constexpr int kHatchPatternNameFormat = 52900;
    // The names of the line hatch patterns the program ships (its folder
    // "Hatch"): base + 0 to count - 1.
    static constexpr int kShippedHatchPatternNameBase = 52901;
    static constexpr int kShippedHatchPatternNameCount = 4;

    static void SetStringLoader(StringLoader loader);
    // Cached texts are dropped (the language changed, or at exit).
    static void Clear();
    static QString GetString(int id);
    // The built-in English text, whatever the loader says: the names stored
    // in the shipped files, by which they are recognised.
    static QString GetBuiltInString(int id);
    // The name of the lowest snap kind bit set; empty for 0.
    static QString GetSnapKindName(int snapKind);
};
