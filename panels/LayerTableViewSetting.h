#pragma once

#include <QList>
#include <QtGlobal>

namespace platform {
class FrameworkArchive;
}

// How the layer-table view shows its rows: one program-wide object, kept in
// the user settings.
class LayerTableViewSetting {
public:
    LayerTableViewSetting() = default;
    virtual ~LayerTableViewSetting();

    LayerTableViewSetting(const LayerTableViewSetting&) = default;
    LayerTableViewSetting& operator=(const LayerTableViewSetting&) = default;

    // 0 to 2.
    int GetDisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int mode);
    // 1 or 2.
    int GetThumbnailOption() const { return m_thumbnailOption; }
    void SetThumbnailOption(int option);
    const QList<qint32>& GetColumnWidths() const { return m_columnWidths; }
    void SetColumnWidths(const QList<qint32>& widths) { m_columnWidths = widths; }

    // Storing writes mode, option, the width count and the widths as 32-bit
    // integers. Loading replaces the widths and corrects a mode outside 0..2
    // to 0 and an option other than 1 or 2 to 2. A short or damaged archive
    // leaves the archive failed; the setting is then unchanged.
    void Serialize(platform::FrameworkArchive& archive);

    bool operator==(const LayerTableViewSetting& other) const = default;

private:
    int m_displayMode = 0;
    int m_thumbnailOption = 2;
    QList<qint32> m_columnWidths;
};
