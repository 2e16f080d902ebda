#include "app/CQK2App.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/pdf/PdfSetting.h"
#include "core/converters/sxf/SXFSetting.h"

bool CQK2App::ShowConverterSettingsDxf(const QString& /*fileText*/, int /*mode*/,
                                       ACadConvSetting* /*setting*/) {
    return GetAcadConvSetting() != nullptr;
}

bool CQK2App::ShowConverterSettingsSxf(const QString& /*fileText*/, int /*mode*/,
                                       SXFSetting* /*setting*/) {
    return GetSxfSetting() != nullptr;
}

bool CQK2App::ShowConverterSettingsPdf(const QString& /*fileText*/, int /*mode*/,
                                       PdfSetting* /*setting*/) {
    return GetPdfSetting() != nullptr;
}
