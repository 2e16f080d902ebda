#pragma once

#include "controls/CQK2PropertyPage.h"
#include "settings/OptionsPageControls.h"

class ColorFeatureTable;

// How a snap shows: its mark, the mark's colour and size, and the snap
// tooltip, with a live preview of the cursor snapping to a sample edge.
class CSnapAppearanceOptionsPage : public CQK2PropertyPage {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 533;
    static constexpr int kIdMarkerVisible = 2359;
    static constexpr int kIdToolTipVisible = 2360;
    static constexpr int kIdMarkerSize = 2361;
    static constexpr int kIdMarkerColor = 2366;
    static constexpr int kIdPreview = 2368;

    explicit CSnapAppearanceOptionsPage(const ColorFeatureTable* table = nullptr);

    int m_snapMarkerVisible = 1;
    QRgb m_snapMarkerColor = 0xFF00FF;
    int m_snapMarkerSize = 5;
    int m_snapToolTipVisible = 1;
    // The preview's paper and cursor, from the General and Cursor pages.
    optionspage::CursorPreviewValues m_cursor;

    optionspage::SnapPreviewValues GetPreviewValues() const;

protected:
    bool CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void OnControlChanged();

    const ColorFeatureTable* m_table;
    optionspage::SnapPreviewValues m_shown;
    QWidget* m_preview = nullptr;
    bool m_loading = false;
};
