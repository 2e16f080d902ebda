/*
 * Keeps the DXF/DWG, SXF and PDF converter settings in the user's registry profile. Tables pair
 * each stored name with a pointer to the member it feeds, and two templates walk a table to load
 * or save a section, so both directions share the same names and types. A getter builds its
 * settings object on the first call, loads it and returns the same object from then on.
 * SaveConverterSettings later writes back the objects that were built.
 */
#include "app/CQK2App.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/pdf/PdfSetting.h"
#include "core/converters/sxf/SXFSetting.h"
#include "platform/LoadResString.h"
#include "platform/RegistryManager.h"

#include <cstdint>
#include <initializer_list>
#include <variant>

namespace {

constexpr int kIdsSubstituteFont = 11518;

// One stored value of a settings object: its name and the member it feeds.
template <typename Setting>
struct StoredValue {
    // This is the stored name itself, odd spellings such as "WhiteIsChagedQKBlack" included.
    // Changing one would cut users off from the value already saved under it.
    const char* name;
    // The member's declared type picks the alternative, and with it the integer or double registry
    // call. A member of another type, such as bool, does not compile here.
    std::variant<std::int32_t Setting::*, double Setting::*> member;
};

// The integer's present value goes along with the read, so the setting should already hold its
// defaults when it gets here.
template <typename Setting>
void LoadSection(RegistryManager& registry, const QString& section, Setting& setting,
                 std::initializer_list<StoredValue<Setting>> values) {
    for (const StoredValue<Setting>& value : values) {
        const QString name = QLatin1String(value.name);
        if (const auto* integer = std::get_if<std::int32_t Setting::*>(&value.member)) {
            // This reads as setting.*(*integer): get_if yields a pointer to the stored member
            // pointer, hence the two stars.
            setting.**integer = registry.GetInt(section, name, setting.**integer);
        } else {
            // Only an 8-byte value overwrites the member.
            registry.GetDouble(section, name, &(setting.*std::get<double Setting::*>(value.member)));
        }
    }
}

// Writes every entry of the table, including values that did not change since the load.
template <typename Setting>
void SaveSection(RegistryManager& registry, const QString& section, const Setting& setting,
                 std::initializer_list<StoredValue<Setting>> values) {
    for (const StoredValue<Setting>& value : values) {
        const QString name = QLatin1String(value.name);
        if (const auto* integer = std::get_if<std::int32_t Setting::*>(&value.member)) {
            registry.WriteInt(section, name, setting.**integer);
        } else {
            registry.WriteDouble(section, name,
                                 &(setting.*std::get<double Setting::*>(value.member)));
        }
    }
}

using Acad = ACadConvSetting;

// The values of each section in their storing order.
const std::initializer_list<StoredValue<Acad>> kDwgLoad = {
    {"DefLineWidth", &Acad::DefLineWidth},
    {"WhiteIsChagedQKBlack", &Acad::WhiteIsChagedQKBlack},
    {"ResolveDimensionRead", &Acad::ResolveDimensionRead},
    {"ResolveLeader", &Acad::ResolveLeader},
    {"ConvWPolylineToHatch", &Acad::ConvWPolylineToHatch},
    {"AdjustmentTextHightRead", &Acad::AdjustmentTextHightRead},
    {"AdjustmentTextHightFacterAutoRead", &Acad::AdjustmentTextHightFacterAutoRead},
    {"TextHiFacterRead", &Acad::TextHiFacterRead},
    {"ResolveMtext", &Acad::ResolveMtext},
    {"HatchTransparency", &Acad::HatchTransparency},
    {"BlockNameWithFileName", &Acad::BlockNameWithFileName},
    {"ModelSpaceOnlyRead", &Acad::ModelSpaceOnlyRead},
    {"PaperType", &Acad::PaperType},
    {"PaperOrientType", &Acad::PaperOrientType},
    {"PaperSizeX", &Acad::PaperSizeX},
    {"PaperSizeY", &Acad::PaperSizeY},
    {"AutoScale", &Acad::AutoScale},
    {"ScaleNumerator", &Acad::ScaleNumerator},
    {"ScaleDenominator", &Acad::ScaleDenominator},
    {"PartLayoutOrgPointType", &Acad::PartLayoutOrgPointType},
    {"PaperMarginX", &Acad::PaperMarginX},
    {"PaperMarginY", &Acad::PaperMarginY},
};

// DwgLoad and DwgSave name the direction of the conversion, not of the registry access: both
// sections are read at load and written at save. The array behind a namespace-scope
// initializer_list lives as long as the list, so these tables stay valid for the whole run.
const std::initializer_list<StoredValue<Acad>> kDwgSave = {
    {"QKDrawingSaveType", &Acad::QKDrawingSaveType},
    {"DwgSaveVer", &Acad::DwgSaveVer},
    {"QKBlackIsChagedWhite", &Acad::QKBlackIsChagedWhite},
    {"ResolveDimensionWrite", &Acad::ResolveDimensionWrite},
    {"UseMsGothicForHorizonText", &Acad::UseMsGothicForHorizonText},
    {"AdjustmentTextHightWrite", &Acad::AdjustmentTextHightWrite},
    {"AdjustmentTextHightFacterAutoWrite", &Acad::AdjustmentTextHightFacterAutoWrite},
    {"TextHiFacterWrite", &Acad::TextHiFacterWrite},
    {"ImageFileType", &Acad::ImageFileType},
};

const std::initializer_list<StoredValue<SXFSetting>> kSxfSave = {
    {"ResolveDimensionWrite", &SXFSetting::ResolveDimensionWrite},
    {"ResolveLeadWrite", &SXFSetting::ResolveLeadWrite},
    {"ResolveBaloonWrite", &SXFSetting::ResolveBaloonWrite},
};

const std::initializer_list<StoredValue<PdfSetting>> kPdfSave = {
    {"BitmapPrint", &PdfSetting::BitmapPrint},
    {"PrintBlackAndWhite", &PdfSetting::PrintBlackAndWhite},
    {"LineWidthPrintable", &PdfSetting::LineWidthPrintable},
    {"MarkerPrintable", &PdfSetting::MarkerPrintable},
};

}  // namespace

// The application keeps ownership of the returned object. The language code is examined only on
// the first call, so it must be determined before then.
ACadConvSetting* CQK2App::GetAcadConvSetting() {
    if (!m_acadConvSetting) {
        m_acadConvSetting = std::make_unique<ACadConvSetting>();
        LoadAcadConvSetting(*m_acadConvSetting);
        // Case does not matter, so "eng" matches too. The font name has no entry in either table,
        // so it is set after each load and is not stored by SaveAcadConvSetting.
        if (m_languageCode.compare(QLatin1String("ENG"), Qt::CaseInsensitive) == 0) {
            m_acadConvSetting->SetSubstituteFontName(LoadResString(kIdsSubstituteFont));
        }
    }
    return m_acadConvSetting.get();
}

SXFSetting* CQK2App::GetSxfSetting() {
    if (!m_sxfSetting) {
        m_sxfSetting = std::make_unique<SXFSetting>();
        // The setting borrows the application's own version record. No table entry covers it, so
        // it has to be set whenever the object is made.
        m_sxfSetting->ProductVersion = &m_productVersion;
        LoadSxfSetting(*m_sxfSetting);
    }
    return m_sxfSetting.get();
}

PdfSetting* CQK2App::GetPdfSetting() {
    if (!m_pdfSetting) {
        m_pdfSetting = std::make_unique<PdfSetting>();
        LoadPdfSetting(*m_pdfSetting);
    }
    return m_pdfSetting.get();
}

// Static, so it can also fill a settings object other than the application's own.
void CQK2App::LoadAcadConvSetting(ACadConvSetting& setting) {
    RegistryManager registry(platform::RegistryScope::User);
    LoadSection(registry, QStringLiteral("DwgLoad"), setting, kDwgLoad);
    LoadSection(registry, QStringLiteral("DwgSave"), setting, kDwgSave);
}

void CQK2App::SaveAcadConvSetting(const ACadConvSetting& setting) {
    RegistryManager registry(platform::RegistryScope::User);
    SaveSection(registry, QStringLiteral("DwgLoad"), setting, kDwgLoad);
    SaveSection(registry, QStringLiteral("DwgSave"), setting, kDwgSave);
}

void CQK2App::LoadSxfSetting(SXFSetting& setting) {
    RegistryManager registry(platform::RegistryScope::User);
    LoadSection(registry, QStringLiteral("SxfSave"), setting, kSxfSave);
}

void CQK2App::SaveSxfSetting(const SXFSetting& setting) {
    RegistryManager registry(platform::RegistryScope::User);
    SaveSection(registry, QStringLiteral("SxfSave"), setting, kSxfSave);
}

void CQK2App::LoadPdfSetting(PdfSetting& setting) {
    RegistryManager registry(platform::RegistryScope::User);
    LoadSection(registry, QStringLiteral("PdfSave"), setting, kPdfSave);
}

void CQK2App::SavePdfSetting(const PdfSetting& setting) {
    RegistryManager registry(platform::RegistryScope::User);
    SaveSection(registry, QStringLiteral("PdfSave"), setting, kPdfSave);
}

// If only the PDF settings were requested in a run, just PdfSave is written, while DwgLoad,
// DwgSave and SxfSave stay untouched. The show-settings flags are not written here.
void CQK2App::SaveConverterSettings() {
    // Objects never made this run leave their stored values as they were.
    if (m_acadConvSetting) {
        SaveAcadConvSetting(*m_acadConvSetting);
    }
    if (m_sxfSetting) {
        SaveSxfSetting(*m_sxfSetting);
    }
    if (m_pdfSetting) {
        SavePdfSetting(*m_pdfSetting);
    }
}
