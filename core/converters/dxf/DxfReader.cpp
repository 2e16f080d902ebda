#include "core/converters/dxf/DxfReader.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"

#include <QFile>

DxfReader::DxfReader(Draw2dDocument& document, ACadConvSetting& setting,
                     NotifyProgressFunction progress, void* progressData)
    : m_document(document), m_setting(setting), m_progress(progress), m_progressData(progressData) {}

int DxfReader::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return AcadConvert::kOpenFailed;
    }
    return ReadData(file.readAll());
}

int DxfReader::ReadData(const QByteArray& /*data*/) {
    return AcadConvert::kMalformed;
}
