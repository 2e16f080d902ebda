#pragma once

#include "core/converters/pdf/DaVazOdirExport.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QString>

class Draw2dDocument;
class PdfSetting;

// The PDF converter. The program loads DaVazOdir on first use and makes a
// converter per export with DaVazOdir_CreatePdfConvert, so every call goes
// through this interface.
//
// A paper is written as one page of its sheet's size, at full size, the way
// it prints (the plot library's sheet): lines, arcs and texts stay vectors,
// texts keep their fonts embedded, widths are millimetres. The settings
// choose a bitmap page instead (BitmapPrint), black for every colour
// (PrintBlackAndWhite), line widths and point markers.
//
// Results: kDone; kCancelled when the progress callback answered 0 (no file
// is left behind); kNotWritable when the file cannot be written; kNoPaper
// for a missing document or settings or an id that names no paper;
// kNotDrawn when the sheet could not be drawn.
class PdfConvert {
public:
    static constexpr int kDone = 1;
    static constexpr int kNoPaper = -1;
    static constexpr int kNotWritable = -2;
    static constexpr int kNotDrawn = -3;
    static constexpr int kCancelled = -100;

    virtual ~PdfConvert() = default;

    // Called with the export's progress; 0 from it cancels.
    virtual void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) = 0;
    virtual int WriteFile(const QString& path, const Draw2dDocument* document, RecordId paperId,
                          const PdfSetting* setting) = 0;
};

// The one entry point the program resolves; the caller owns the converter.
extern "C" DAVAZODIR_API PdfConvert* DaVazOdir_CreatePdfConvert();
