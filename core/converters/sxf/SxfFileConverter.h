#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QString>

class Draw2dDocument;
class SXFSetting;

// The SXF converter. The program loads DaDurEruz on first use and makes a
// converter per operation with DaDurEruz_CreateSxfFileConverter, so every
// call goes through this interface.
//
// Results: kDone; kCancelled when the progress callback answered 0;
// kOpenFailed for a file that cannot be read; kNotSxf for a file without
// the exchange header or any feature; kMalformed for a damaged feature (the
// error text says where); kNoDocument for a missing document or settings;
// kWriteFailed when the file cannot be written; kNotAvailable for what this
// converter cannot do yet (P21 files, TIFF images).
class SxfFileConverter {
public:
    static constexpr int kDone = 1;
    static constexpr int kNoDocument = -1;
    static constexpr int kOpenFailed = -2;
    static constexpr int kNotSxf = -3;
    static constexpr int kMalformed = -4;
    static constexpr int kTooLarge = -5;
    static constexpr int kNotAvailable = -6;
    static constexpr int kWriteFailed = -7;
    static constexpr int kCancelled = -100;

    virtual ~SxfFileConverter() = default;

    // Called with the conversion's progress; 0 from it cancels.
    virtual void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) = 0;
    // Fills document (a new one) from the SFC or P21 file at path; on failure
    // error tells where the file is damaged.
    virtual int ReadFile(const QString& path, Draw2dDocument* document, SXFSetting* setting,
                         QString& error) = 0;
    // Writes the paper setting->PaperID names.
    virtual int WriteFile(const QString& path, Draw2dDocument* document, SXFSetting* setting,
                          QString& error) = 0;
    // Whether the paper holds an image that an export writes as a TIFF file.
    virtual bool IsConvertableImageFeatureInQK(Draw2dDocument* document, RecordId paperId) = 0;
};

// The one entry point the program resolves; the caller owns the converter.
extern "C" DADURERUZ_API SxfFileConverter* DaDurEruz_CreateSxfFileConverter();
