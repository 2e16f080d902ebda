#pragma once

#include <QtGlobal>

// The version of this program: written to the settings, shown in the About
// box and given to documents before a native save.
struct QK2ProductVersion {
    qint32 major = 4;
    qint32 minor = 32;
    qint32 build = 0;
    qint32 kind = 1;

    // Major in the high and minor in the low 16 bits, as versions compare.
    static constexpr int Pack(qint32 major, qint32 minor) {
        return static_cast<int>((static_cast<quint32>(major) & 0xFFFF) << 16 |
                                (static_cast<quint32>(minor) & 0xFFFF));
    }
    int Packed() const { return Pack(major, minor); }
};
