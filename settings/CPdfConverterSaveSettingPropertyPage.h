#pragma once

#include "platform/PropertyPage.h"

class PdfSetting;

// The PDF writing settings: bitmap or vector, colours, line widths and point
// markers.
class CPdfConverterSaveSettingPropertyPage : public platform::PropertyPage {
    Q_OBJECT

public:
    explicit CPdfConverterSaveSettingPropertyPage(QWidget* parent = nullptr);

    void SetConverterSetting(const PdfSetting& setting);
    void GetConverterSetting(PdfSetting& setting) const;

    int m_bitmapPrint = 0;
    int m_blackAndWhite = 0;
    int m_lineWidthPrintable = 0;
    int m_markerPrintable = 0;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
};
