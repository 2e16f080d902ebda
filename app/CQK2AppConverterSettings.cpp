#include "app/CQK2App.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/pdf/PdfSetting.h"
#include "core/converters/sxf/SXFSetting.h"

ACadConvSetting* CQK2App::GetAcadConvSetting() {
    if (!m_acadConvSetting) {
        m_acadConvSetting = std::make_unique<ACadConvSetting>();
    }
    return m_acadConvSetting.get();
}

SXFSetting* CQK2App::GetSxfSetting() {
    if (!m_sxfSetting) {
        m_sxfSetting = std::make_unique<SXFSetting>();
    }
    return m_sxfSetting.get();
}

PdfSetting* CQK2App::GetPdfSetting() {
    if (!m_pdfSetting) {
        m_pdfSetting = std::make_unique<PdfSetting>();
    }
    return m_pdfSetting.get();
}

void CQK2App::LoadAcadConvSetting(ACadConvSetting& /*setting*/) {}
void CQK2App::SaveAcadConvSetting(const ACadConvSetting& /*setting*/) {}
void CQK2App::LoadSxfSetting(SXFSetting& /*setting*/) {}
void CQK2App::SaveSxfSetting(const SXFSetting& /*setting*/) {}
void CQK2App::LoadPdfSetting(PdfSetting& /*setting*/) {}
void CQK2App::SavePdfSetting(const PdfSetting& /*setting*/) {}
