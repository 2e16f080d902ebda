/*
 * Shows hatch patterns of a document as icon items, each of which owns a clone of its pattern.
 * SetDocument only stores the pointer and the layer; FillPatterns then rebuilds the list, and a
 * thumbnail drawn earlier stays as it is until FillPatterns or ReplacePattern draws it anew. The
 * id functions reach their pattern through GetItemPattern, which also absorbs bad indexes. The
 * document is not owned, so it has to stay alive while thumbnails are made from it.
 */
#include "settings/CUserDefinedHatchPatternListCtrl.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/HatchPatternBase.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/view/DrawingManager.h"

#include <QPainter>

namespace {

constexpr int kUserPatternSpacingX = 20;
constexpr int kUserPatternSpacingY = 30;

// An item that owns its copy of the pattern.
class UserPatternItem : public QListWidgetItem {
public:
    explicit UserPatternItem(std::unique_ptr<HatchPatternBase> pattern)
        : m_pattern(std::move(pattern)) {}
    const HatchPatternBase* GetPattern() const { return m_pattern.get(); }
    void SetPattern(std::unique_ptr<HatchPatternBase> pattern) { m_pattern = std::move(pattern); }

private:
    std::unique_ptr<HatchPatternBase> m_pattern;
};

}  // namespace

CUserDefinedHatchPatternListCtrl::CUserDefinedHatchPatternListCtrl(QWidget* parent)
    : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    UpdateGrid();
}

CUserDefinedHatchPatternListCtrl::~CUserDefinedHatchPatternListCtrl() = default;

void CUserDefinedHatchPatternListCtrl::SetDocument(const Draw2dDocument* document,
                                                   RecordId layerId) {
    m_document = document;
    m_layerId = layerId;
}

bool CUserDefinedHatchPatternListCtrl::SetThumbnailSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    m_thumbnailWidth = width;
    m_thumbnailHeight = height;
    // Only the cells change here; icons already made keep the pixel size they were drawn at.
    UpdateGrid();
    return true;
}

void CUserDefinedHatchPatternListCtrl::UpdateGrid() {
    setIconSize(QSize(m_thumbnailWidth, m_thumbnailHeight));
    // The extra space holds the gaps and the name: a thumbnail of 64 by 64 gets a cell of 84 by
    // 94.
    setGridSize(
        QSize(m_thumbnailWidth + kUserPatternSpacingX, m_thumbnailHeight + kUserPatternSpacingY));
}

QIcon CUserDefinedHatchPatternListCtrl::MakeIcon(const HatchPatternBase& pattern) const {
    // An item without a document still gets its name and copy, just an empty icon.
    if (m_document == nullptr) {
        return {};
    }
    QImage image = DrawingManager::CreateHatchPatternImage(
        *m_document, pattern, m_layerId, m_thumbnailWidth, m_thumbnailHeight, 0xFFFFFF);
    if (image.isNull()) {
        return {};
    }
    // A thin frame keeps a white thumbnail visible on the list.
    QPainter painter(&image);
    painter.setPen(Qt::gray);
    // A one pixel pen draws the right and bottom edges at x + width and y + height, so without the
    // - 1 they would fall outside the image.
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

bool CUserDefinedHatchPatternListCtrl::FillPatterns() {
    // Holds back this widget's own signals during the rebuild; the model is another object and
    // still tells the view to redraw.
    const QSignalBlocker quiet(this);
    // Cleared before the check, so a missing document or table leaves an empty list and not the
    // former patterns.
    clear();
    if (m_document == nullptr || m_document->GetHatchPatternTable() == nullptr) {
        return false;
    }
    const HatchPatternTable& table = *m_document->GetHatchPatternTable();
    for (int i = 0; i < table.GetHatchPatternCount(); ++i) {
        AddPattern(*table.GetHatchPatternByIndex(i));
    }
    return true;
}

int CUserDefinedHatchPatternListCtrl::AddPattern(const HatchPatternBase& pattern) {
    auto* item = new UserPatternItem(pattern.Clone());
    item->setText(pattern.GetPatternName());
    item->setIcon(MakeIcon(pattern));
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The list owns the item from here on, and appending makes count() - 1 its row.
    addItem(item);
    return count() - 1;
}

const HatchPatternBase* CUserDefinedHatchPatternListCtrl::GetItemPattern(int index) const {
    // item() gives null for a row out of range and the cast passes null on, so no separate range
    // check is needed.
    const auto* entry = dynamic_cast<const UserPatternItem*>(item(index));
    return entry != nullptr ? entry->GetPattern() : nullptr;
}

bool CUserDefinedHatchPatternListCtrl::ReplacePattern(int index, const HatchPatternBase& pattern) {
    auto* entry = dynamic_cast<UserPatternItem*>(item(index));
    if (entry == nullptr) {
        return false;
    }
    // Setting text and icon would otherwise emit itemChanged, which a listener could take for a
    // rename by the user.
    const QSignalBlocker quiet(this);
    entry->setText(pattern.GetPatternName());
    entry->setIcon(MakeIcon(pattern));
    // Destroys the former copy, so pointers obtained from GetItemPattern for this item are no
    // longer valid. The clone is made first, which lets pattern be that very copy.
    entry->SetPattern(pattern.Clone());
    return true;
}

int CUserDefinedHatchPatternListCtrl::GetSelectedIndex() const {
    // The order of selectedIndexes is not fixed, hence the search for the lowest row; -1 stays
    // when nothing is selected.
    int first = -1;
    for (const QModelIndex& row : selectionModel()->selectedIndexes()) {
        if (first == -1 || row.row() < first) {
            first = row.row();
        }
    }
    return first;
}

RecordId CUserDefinedHatchPatternListCtrl::GetSelectedPatternID() const {
    return GetItemPatternID(GetSelectedIndex());
}

RecordId CUserDefinedHatchPatternListCtrl::GetItemPatternID(int index) const {
    const HatchPatternBase* pattern = GetItemPattern(index);
    // -1 doubles as "no pattern", the same value that SelectPatternID takes as a request to clear
    // the selection.
    return pattern != nullptr ? pattern->GetPatternID() : -1;
}

void CUserDefinedHatchPatternListCtrl::SelectIndex(int index) {
    if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(index));
    }
}

bool CUserDefinedHatchPatternListCtrl::SelectPatternID(RecordId id) {
    if (count() == 0) {
        return false;
    }
    if (id == -1) {
        clearSelection();
        // The current item is separate from the selection and has to be dropped as well.
        setCurrentItem(nullptr, QItemSelectionModel::Clear);
        return true;
    }
    for (int i = 0; i < count(); ++i) {
        if (GetItemPatternID(i) == id) {
            SelectIndex(i);
            return true;
        }
    }
    return false;
}

void CUserDefinedHatchPatternListCtrl::DeleteItem(int index) {
    // takeItem hands ownership back to the caller, so the item must be deleted here; a bad index
    // gives null, which delete ignores.
    delete takeItem(index);
}
