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

    static void SetStringLoader(StringLoader loader);
    // Cached texts are dropped (the language changed, or at exit).
    static void Clear();
    static QString GetString(int id);
    // The name of the lowest snap kind bit set; empty for 0.
    static QString GetSnapKindName(int snapKind);
};
