#include "settings/CSxfConverterSaveSettingPropertyPage.h"

#include "core/converters/sxf/SXFSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

constexpr std::array<int, 6> kIds = {2331, 2371, 2372, 2373, 2374, 2375};
constexpr std::array<unsigned, 6> kTexts = {12855, 12856, 12857, 12858, 12859, 12860};
constexpr unsigned kIdsResolveGroup = 12854;

// The six flags of the setting, in the page's order.
template <typename Setting>
auto Flags(Setting& setting) {
    return std::array{&setting.ResolveDimensionWrite, &setting.ResolveHatchWrite,
                      &setting.ResolveTextWrite,      &setting.ResolveToleranceWrite,
                      &setting.ResolveLeadWrite,      &setting.ResolveBaloonWrite};
}

}  // namespace

CSxfConverterSaveSettingPropertyPage::CSxfConverterSaveSettingPropertyPage(QWidget* parent)
    : platform::PropertyPage(parent) {
    auto* box = new QGroupBox(LoadResString(kIdsResolveGroup), this);
    auto* flags = new QVBoxLayout(box);
    for (unsigned i = 0; i < kIds.size(); ++i) {
        flags->addWidget(converterpage::MakeCheckBox(box, kIds[i], kTexts[i]));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addStretch();
}

void CSxfConverterSaveSettingPropertyPage::SetConverterSetting(const SXFSetting& setting) {
    const auto flags = Flags(setting);
    for (unsigned i = 0; i < flags.size(); ++i) {
        m_resolve[i] = *flags[i];
    }
}

void CSxfConverterSaveSettingPropertyPage::GetConverterSetting(SXFSetting& setting) const {
    const auto flags = Flags(setting);
    for (unsigned i = 0; i < flags.size(); ++i) {
        *flags[i] = m_resolve[i];
    }
}

void CSxfConverterSaveSettingPropertyPage::DoDataExchange(platform::DataExchange& dx) {
    for (unsigned i = 0; i < kIds.size(); ++i) {
        platform::DDX_Check(dx, kIds[i], m_resolve[i]);
    }
}
