/*
 * Shows the standard hatch patterns as an icon grid in which the row number is the pattern index.
 * FillPatterns creates the items, and the colour and transparency setters store their value and
 * redraw the icons through MakeThumbnail. Selection is by index, so the rows must stay in
 * HatchSetting's order.
 */
#include "settings/CHatchPatternListCtrl.h"

#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/view/GraphicManager.h"

#include <QPainter>

#include <cmath>

namespace {

// Room around each thumbnail for its name.
constexpr int kHatchThumbnailSpacingX = 20;
constexpr int kHatchThumbnailSpacingY = 30;

// Both ends are allowed; NaN fails the comparisons and is refused too.
bool IsTransparencyFraction(float value) {
    return value >= 0.0f && value <= 1.0f;
}

}  // namespace

CHatchPatternListCtrl::CHatchPatternListCtrl(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(m_thumbnailWidth, m_thumbnailHeight));
    // With 48 pixel thumbnails a grid cell is 68 by 78, the extra height leaving room for the name
    // under the icon.
    setGridSize(QSize(m_thumbnailWidth + kHatchThumbnailSpacingX,
                      m_thumbnailHeight + kHatchThumbnailSpacingY));
    setWordWrap(true);
}

CHatchPatternListCtrl::~CHatchPatternListCtrl() = default;

QImage CHatchPatternListCtrl::MakeThumbnail(int index) const {
    QImage image(m_thumbnailWidth, m_thumbnailHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Alpha runs against transparency: 0 gives 255, 0.25 gives 191 and 1 gives 0.
    const int alpha = static_cast<int>((1.0f - m_transparency) * 255.0f);
    QColor fore = ColorFeature::ToQColor(m_foreColor);
    QColor back = ColorFeature::ToQColor(m_backColor);
    fore.setAlpha(alpha);
    back.setAlpha(alpha);
    // As hatches draw it: a ground of the lines' own colour (both follow the
    // layer by default) would hide the pattern, so there is none.
    if (back.rgb() == fore.rgb()) {
        // rgb() leaves alpha out, so the comparison above depends on the colours alone.
        back.setAlpha(0);
    }
    QPainter painter(&image);
    painter.fillRect(image.rect(), GraphicManager::ConvertToGdiPlusHatchStyle(index, fore, back));
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, 0, m_thumbnailWidth, m_thumbnailHeight));
    return image;
}

bool CHatchPatternListCtrl::FillPatterns() {
    // Clearing and refilling must not reach the owner as selection changes; the old selection is
    // lost, so the owner selects again afterwards.
    const QSignalBlocker quiet(this);
    clear();
    for (int i = 0; i < HatchSetting::GetPatternSize(); ++i) {
        auto* item = new QListWidgetItem(HatchSetting::GetPatternName(i));
        item->setIcon(QIcon(QPixmap::fromImage(MakeThumbnail(i))));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        addItem(item);
    }
    return true;
}

// Only the icons are replaced, so the names and the selection survive a change of colour.
bool CHatchPatternListCtrl::RebuildImages() {
    for (int i = 0; i < count(); ++i) {
        item(i)->setIcon(QIcon(QPixmap::fromImage(MakeThumbnail(i))));
    }
    return true;
}

bool CHatchPatternListCtrl::SetColors(ColorRef back, ColorRef fore, float transparency) {
    // The check comes before the first assignment, so a refused call leaves the colours as they
    // were too.
    if (!IsTransparencyFraction(transparency)) {
        return false;
    }
    m_backColor = back;
    m_foreColor = fore;
    m_transparency = transparency;
    return RebuildImages();
}

bool CHatchPatternListCtrl::SetBackColor(ColorRef back) {
    m_backColor = back;
    RebuildImages();
    return true;
}

bool CHatchPatternListCtrl::SetForeColor(ColorRef fore) {
    m_foreColor = fore;
    RebuildImages();
    return true;
}

bool CHatchPatternListCtrl::SetTransparency(float transparency) {
    if (!IsTransparencyFraction(transparency)) {
        return false;
    }
    m_transparency = transparency;
    return RebuildImages();
}

bool CHatchPatternListCtrl::SelectPattern(int index) {
    if (index == -1) {
        return false;
    }
    if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(index));
        return true;
    }
    // Both the selection and the current item are dropped, so no row keeps the focus.
    clearSelection();
    setCurrentItem(nullptr, QItemSelectionModel::Clear);
    return true;
}

int CHatchPatternListCtrl::GetSelectedPattern() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    // The lowest selected row is taken, whatever order the selection model lists them in.
    int first = -1;
    for (const QModelIndex& row : rows) {
        if (first == -1 || row.row() < first) {
            first = row.row();
        }
    }
    return first;
}
