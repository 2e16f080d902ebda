#pragma once

#include "core/converters/pdf/DaVazOdirExport.h"
#include "core/converters/pdf/PdfConvert.h"

// PdfConvert on QPdfWriter through the plot library.
class DAVAZODIR_API PdfWriterConvert final : public PdfConvert {
public:
    // Pages drawn as a picture have this many dots per inch, fewer when the
    // picture would exceed kMaxBitmapPixels.
    static constexpr int kBitmapDpi = 300;
    static constexpr qint64 kMaxBitmapPixels = 64LL * 1024 * 1024;

    void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) override;
    int WriteFile(const QString& path, const Draw2dDocument* document, RecordId paperId,
                  const PdfSetting* setting) override;

private:
    NotifyProgressFunction m_progress = nullptr;
    void* m_progressData = nullptr;
};
