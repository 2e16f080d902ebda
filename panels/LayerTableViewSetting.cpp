/*
 * Holds a table view's display settings and moves them through an archive in either direction.
 * Loading reads into locals and assigns the members only after the last read has succeeded, so a
 * failure part way changes nothing.
 */
#include "panels/LayerTableViewSetting.h"

#include "platform/FrameworkArchive.h"

namespace {

// A layer table has a handful of columns; more widths than this is a damaged blob.
constexpr qint32 kMaxColumnCount = 1024;

}  // namespace

LayerTableViewSetting::~LayerTableViewSetting() = default;

void LayerTableViewSetting::SetDisplayMode(int mode) {
    m_displayMode = (mode >= 0 && mode <= 2) ? mode : 0;
}

void LayerTableViewSetting::SetThumbnailOption(int option) {
    m_thumbnailOption = (option == 1 || option == 2) ? option : 2;
}

void LayerTableViewSetting::Serialize(platform::FrameworkArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteInt32(m_displayMode);
        archive.WriteInt32(m_thumbnailOption);
        archive.WriteInt32(static_cast<qint32>(m_columnWidths.size()));
        for (const qint32 width : m_columnWidths) {
            archive.WriteInt32(width);
        }
        return;
    }
    qint32 mode = 0;
    qint32 option = 0;
    qint32 count = 0;
    if (!archive.ReadInt32(mode) || !archive.ReadInt32(option) || !archive.ReadInt32(count)) {
        return;
    }
    // Checked before reserve, so that a damaged count cannot ask for a huge allocation: 1024 still
    // passes, 1025 and -1 fail the archive.
    if (count < 0 || count > kMaxColumnCount) {
        archive.Fail();
        return;
    }
    QList<qint32> widths;
    widths.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        qint32 width = 0;
        if (!archive.ReadInt32(width)) {
            return;
        }
        widths.append(width);
    }
    // Going through the setters applies their range rules: a stored mode 7 becomes 0, a stored
    // option 0 becomes 2.
    SetDisplayMode(mode);
    SetThumbnailOption(option);
    m_columnWidths = widths;
}
