/*
 * Keeps nothing between calls but a progress callback and its user data, so these must be set
 * before the read or write they are to report on.
 */
#pragma once

#include "core/converters/dxf/AcadConvert.h"

// The converter RuRuvaRari_CreateAcadConvert makes: reading through
// DxfReader, writing through DxfWriter.
class DxfConverter final : public AcadConvert {
public:
    void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) override;
    int ReadFile(const QString& path, Draw2dDocument* document, ACadConvSetting* setting) override;
    int WriteFile(const QString& path, Draw2dDocument* document, ACadConvSetting* setting) override;
    int GetMaxCountConvertableImageFeature(Draw2dDocument* document,
                                           const QString& drawingName) override;
    bool GetImageFilePath(const QString& target, int index, int imageKind, QString& path) override;

private:
    // Null until set, and handed on as it is to each reader and writer.
    NotifyProgressFunction m_progress = nullptr;
    void* m_progressData = nullptr;
};
