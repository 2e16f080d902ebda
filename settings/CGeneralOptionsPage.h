#pragma once

#include "controls/CQK2PropertyPage.h"

#include <QRgb>

class ColorFeatureTable;

// The display options: the colours of paper, backgrounds, selected features
// and thumbnails, the visual style, the drawing engine and smoothing, layout
// regions and the size below which texts are drawn as bars.
class CGeneralOptionsPage : public CQK2PropertyPage {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 531;
    static constexpr int kIdPaperColor = 2368;
    static constexpr int kIdPaperBackColor1 = 2346;
    static constexpr int kIdPaperBackColor2 = 2347;
    static constexpr int kIdPartBackColor = 2348;
    static constexpr int kIdComponentEditerBackColor = 2349;
    static constexpr int kIdSelectionColor = 2370;
    static constexpr int kIdThumbnailBackColor = 2371;
    static constexpr int kIdVisualStyle = 2490;
    static constexpr int kIdGraphicsMode = 1081;
    static constexpr int kIdLineSmooth = 2489;
    static constexpr int kIdLayoutRegion = 2491;
    static constexpr int kIdGreekTextSize = 1087;
    static constexpr int kIdGreekTextSpin = 1088;

    // The pickers list table's colours (not owned; null: none listed).
    explicit CGeneralOptionsPage(const ColorFeatureTable* table = nullptr);

    QRgb m_paperColor = 0xFFFFFF;
    QRgb m_paperBackColor1 = 0xFFFFFF;
    QRgb m_paperBackColor2 = 0xFFFFFF;
    QRgb m_partBackColor = 0;
    QRgb m_componentEditerBackColor = 0;
    QRgb m_selectionColor = 0;
    QRgb m_tableViewThumbnailBackColor = 0xFFFFFF;
    int m_visualStyle = 0;
    int m_graphicsMode = 0;
    int m_lineSmoothMode = 0;
    int m_layoutRegionVisible = 1;
    int m_greekTextSize = 6;

protected:
    bool CreateControls() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    const ColorFeatureTable* m_table;
};
