#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QListWidget>

// The standard hatch patterns as thumbnails with their names, drawn in the
// colours and transparency the hatch will have. The row is the pattern
// index a hatch setting stores.
class CHatchPatternListCtrl : public QListWidget {
    Q_OBJECT

public:
    explicit CHatchPatternListCtrl(QWidget* parent = nullptr);
    ~CHatchPatternListCtrl() override;

    // One item per standard pattern, in index order; false when the
    // thumbnails cannot be made.
    bool FillPatterns();
    bool RebuildImages();
    // transparency is a fraction 0..1; false and nothing changed outside.
    bool SetColors(ColorRef back, ColorRef fore, float transparency);
    bool SetBackColor(ColorRef back);
    bool SetForeColor(ColorRef fore);
    bool SetTransparency(float transparency);
    ColorRef GetBackColor() const { return m_backColor; }
    ColorRef GetForeColor() const { return m_foreColor; }
    float GetTransparency() const { return m_transparency; }

    // 0..52 selects, focuses and shows that pattern; -1 changes nothing
    // (false); any other index clears the selection.
    bool SelectPattern(int index);
    // The first selected index, -1 when none.
    int GetSelectedPattern() const;

    // The thumbnail of a pattern: its hatch over white, framed in black.
    QImage MakeThumbnail(int index) const;

private:
    ColorRef m_backColor = 0x000000FF;
    ColorRef m_foreColor = 0x0000FF00;
    float m_transparency = 0.0f;
    int m_thumbnailWidth = 48;
    int m_thumbnailHeight = 48;
};
