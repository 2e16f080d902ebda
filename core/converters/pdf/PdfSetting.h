#pragma once

#include <cstdint>

// The PDF converter's settings, kept by the program for the run and edited
// in the converter settings sheet; header-only, so the program uses it
// without loading the converter library. Members carry the names of their
// profile values ("PdfSave").
class PdfSetting {
public:
    std::int32_t BitmapPrint = 0;
    std::int32_t PrintBlackAndWhite = 0;
    std::int32_t LineWidthPrintable = 1;
    std::int32_t MarkerPrintable = 0;

    void SetLineWidthPrintable(std::int32_t value) { LineWidthPrintable = value != 0 ? 1 : 0; }
    void SetPointMarkerPrintable(std::int32_t value) { MarkerPrintable = value != 0 ? 1 : 0; }
};
