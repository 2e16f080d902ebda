#pragma once

#include "platform/PropertyPage.h"

#include <array>

class SXFSetting;

// The SXF writing settings: which feature kinds are broken up into simple
// features.
class CSxfConverterSaveSettingPropertyPage : public platform::PropertyPage {
    Q_OBJECT

public:
    explicit CSxfConverterSaveSettingPropertyPage(QWidget* parent = nullptr);

    void SetConverterSetting(const SXFSetting& setting);
    void GetConverterSetting(SXFSetting& setting) const;

    // Dimensions, hatches, texts, tolerances, leads, balloons.
    std::array<int, 6> m_resolve{};

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
};
