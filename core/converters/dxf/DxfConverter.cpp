/*
 * Sorts out the calls this platform can serve and hands the rest on. A missing document or setting
 * and a DWG path are answered with an error code before any reader or writer exists. Otherwise a
 * reader or writer is built for that one call, given the stored progress callback, and its result
 * returned unchanged. The image queries go straight to the writer and use none of the stored
 * state.
 */
#include "core/converters/dxf/DxfConverter.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/converters/dxf/DxfWriter.h"

#include <QFileInfo>

namespace {

// Goes by the last suffix only, never the content: "plan.v2.DWG" counts, a DWG file named
// "plan.dxf" does not.
bool IsDwgPath(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("dwg"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void DxfConverter::SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) {
    m_progress = function;
    m_progressData = userData;
}

int DxfConverter::ReadFile(const QString& path, Draw2dDocument* document,
                           ACadConvSetting* setting) {
    if (document == nullptr || setting == nullptr) {
        return kNoDocument;
    }
    // No DWG library exists on this platform.
    if (IsDwgPath(path)) {
        return kNotReadable;
    }
    return DxfReader(*document, *setting, m_progress, m_progressData).Read(path);
}

int DxfConverter::WriteFile(const QString& path, Draw2dDocument* document,
                            ACadConvSetting* setting) {
    if (document == nullptr || setting == nullptr) {
        return kNoDocument;
    }
    if (setting->IsDxf == 0 || IsDwgPath(path)) {
        return kNotReadable;
    }
    return DxfWriter(*document, *setting, m_progress, m_progressData).Write(path);
}

int DxfConverter::GetMaxCountConvertableImageFeature(Draw2dDocument* document,
                                                     const QString& drawingName) {
    return document != nullptr ? DxfWriter::CountImageFiles(*document, drawingName) : 0;
}

bool DxfConverter::GetImageFilePath(const QString& target, int index, int imageKind,
                                    QString& path) {
    return DxfWriter::GetImageFilePath(target, index, imageKind, path);
}
