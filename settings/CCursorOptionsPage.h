#pragma once

#include "controls/CQK2PropertyPage.h"
#include "settings/OptionsPageControls.h"

class ColorFeatureTable;

// The drawing cursor's colour and its snap box, with a live preview on the
// paper colour.
class CCursorOptionsPage : public CQK2PropertyPage {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 532;
    static constexpr int kIdCursorColor = 2350;
    static constexpr int kIdSnapBoxVisible = 2365;
    static constexpr int kIdSnapBoxSize = 2349;
    static constexpr int kIdPreview = 2377;

    explicit CCursorOptionsPage(const ColorFeatureTable* table = nullptr);

    QRgb m_cursorColor = 0x0080FF;
    int m_snapBoxVisible = 1;
    int m_snapBoxSize = 7;
    // The preview's background, from the General page.
    QRgb m_paperColor = 0xFFFFFF;

    // What the preview shows: the fields as they stand.
    optionspage::CursorPreviewValues GetPreviewValues() const;

protected:
    bool CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void OnControlChanged();

    const ColorFeatureTable* m_table;
    optionspage::CursorPreviewValues m_shown;
    QWidget* m_preview = nullptr;
    // Set while the controls are loaded: their signals change nothing then.
    bool m_loading = false;
};
