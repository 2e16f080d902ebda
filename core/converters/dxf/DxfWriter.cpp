#include "core/converters/dxf/DxfWriter.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"

DxfWriter::DxfWriter(Draw2dDocument& document, ACadConvSetting& setting,
                     NotifyProgressFunction progress, void* progressData)
    : m_document(document), m_setting(setting), m_progress(progress), m_progressData(progressData) {}

int DxfWriter::Write(const QString& /*path*/) {
    return AcadConvert::kWriteFailed;
}

int DxfWriter::CountImageFiles(const Draw2dDocument& /*document*/, const QString& /*drawingName*/) {
    return 0;
}

bool DxfWriter::GetImageFilePath(const QString& /*target*/, int /*index*/, int /*imageKind*/,
                                 QString& /*path*/) {
    return false;
}
