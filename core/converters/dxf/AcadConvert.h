#pragma once

#include "core/converters/dxf/RuRuvaRariExport.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QString>

class ACadConvSetting;
class Draw2dDocument;

// The DXF/DWG converter. The program loads RuRuvaRari on first use and makes
// a converter per operation with RuRuvaRari_CreateAcadConvert, so every call
// goes through this interface.
//
// Results: 1 done; kCancelled when the progress callback answered 0;
// kNotReadable for a file that is not ASCII DXF (DWG, binary DXF); other
// negative values for other failures (kOpenFailed, kMalformed, kWriteFailed,
// kNoDocument).
class AcadConvert {
public:
    static constexpr int kDone = 1;
    static constexpr int kNoDocument = -1;
    static constexpr int kOpenFailed = -2;
    static constexpr int kMalformed = -3;
    static constexpr int kWriteFailed = -4;
    static constexpr int kNotReadable = -9;
    static constexpr int kCancelled = -100;

    // The image file kinds of ACadConvSetting::ImageFileType.
    static constexpr int kImageBmp = 20;
    static constexpr int kImageJpeg = 21;
    static constexpr int kImagePng = 22;
    static constexpr int kImageTiff = 23;

    virtual ~AcadConvert() = default;

    // Called with the conversion's progress; 0 from it cancels.
    virtual void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) = 0;
    // Fills document (a new one) from the file at path.
    virtual int ReadFile(const QString& path, Draw2dDocument* document,
                         ACadConvSetting* setting) = 0;
    // Writes the drawing setting->DrawingID names when setting->QKDrawingSaveType
    // is 1, else every drawing; setting->IsDxf 0 asks for DWG.
    virtual int WriteFile(const QString& path, Draw2dDocument* document,
                          ACadConvSetting* setting) = 0;
    // How many image files a write of the drawing named drawingName ("" for
    // every drawing) puts beside the file.
    virtual int GetMaxCountConvertableImageFeature(Draw2dDocument* document,
                                                   const QString& drawingName) = 0;
    // The path of image file index (1-based) of a write to target; false for
    // an index or kind out of range.
    virtual bool GetImageFilePath(const QString& target, int index, int imageKind,
                                  QString& path) = 0;
};

// The one entry point the program resolves; the caller owns the converter.
extern "C" RURUVARARI_API AcadConvert* RuRuvaRari_CreateAcadConvert();
