#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"

#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <stdexcept>

namespace {

constexpr int kThumbnailSize = 64;
std::atomic<ColorRef> g_thumbnailBackColor{0x00FFFFFFu};

}  // namespace

DrawComponent2dFeatureDefineTable::DrawComponent2dFeatureDefineTable() = default;
DrawComponent2dFeatureDefineTable::~DrawComponent2dFeatureDefineTable() = default;
DrawComponent2dFeatureDefineTable::DrawComponent2dFeatureDefineTable(
    const DrawComponent2dFeatureDefineTable& other) = default;
DrawComponent2dFeatureDefineTable& DrawComponent2dFeatureDefineTable::operator=(
    const DrawComponent2dFeatureDefineTable& other) = default;

const DrawComponent2dFeatureDefine* DrawComponent2dFeatureDefineTable::GetComponentDefine(
    RecordId id) const {
    const auto it = m_defines.find(id);
    return it == m_defines.end() ? nullptr : it->second.get();
}

const DrawComponent2dFeatureDefine* DrawComponent2dFeatureDefineTable::GetComponentDefineByIndex(
    int index) const {
    if (index < 0 || index >= GetComponentDefineCount()) {
        throw std::out_of_range("component definition index out of range");
    }
    return std::next(m_defines.begin(), index)->second.get();
}

std::shared_ptr<const DrawComponent2dFeatureDefine>
DrawComponent2dFeatureDefineTable::GetSharedComponentDefine(RecordId id) const {
    const auto it = m_defines.find(id);
    return it == m_defines.end() ? nullptr : it->second;
}

QString DrawComponent2dFeatureDefineTable::GetComponentDefineName(RecordId id) const {
    const DrawComponent2dFeatureDefine* define = GetComponentDefine(id);
    return define == nullptr ? QString() : define->GetComponentName();
}

bool DrawComponent2dFeatureDefineTable::IsComponentNameExists(const QString& name) const {
    return m_names.count(name.toCaseFolded()) != 0;
}

QString DrawComponent2dFeatureDefineTable::MakeUniqueComponentName(const QString& base) const {
    constexpr int kMaxLength = DrawComponent2dFeatureDefine::kMaxComponentNameLength;
    QString name = base.left(kMaxLength);
    for (int n = 2; IsComponentNameExists(name); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        name = base.left(kMaxLength - suffix.size()) + suffix;
    }
    return name;
}

void DrawComponent2dFeatureDefineTable::ForEachComponentDefine(
    const std::function<void(const DrawComponent2dFeatureDefine&)>& visit) const {
    for (const auto& [id, define] : m_defines) {
        visit(*define);
    }
}

void DrawComponent2dFeatureDefineTable::CountName(const DrawComponent2dFeatureDefine& define,
                                                  int change) {
    const QString key = define.GetComponentName().toCaseFolded();
    if ((m_names[key] += change) <= 0) {
        m_names.erase(key);
    }
}

int DrawComponent2dFeatureDefineTable::FindComponentDefineIDs(
    const std::function<bool(RecordId member)>& uses, std::vector<RecordId>& ids) const {
    ids.clear();
    // Ids are handed out in sequence and never reused: id order is the order
    // the definitions were made in.
    for (const auto& [id, define] : m_defines) {
        const std::vector<RecordId>& members = *define->GetRecordIdData();
        if (std::any_of(members.begin(), members.end(), uses)) {
            ids.push_back(id);
        }
    }
    return static_cast<int>(ids.size());
}

// The member drawing comes with the component kinds; until then a thumbnail
// is the back colour, so that lists show a tile of the right size.
QImage DrawComponent2dFeatureDefineTable::GetThumbnailImage(RecordId id) const {
    if (GetComponentDefine(id) == nullptr) {
        return QImage();
    }
    QImage& image = m_thumbnails[id];
    if (image.isNull()) {
        image = QImage(kThumbnailSize, kThumbnailSize, QImage::Format_ARGB32);
        const ColorRef back = GetThumbnailBackColor();
        image.fill(QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
    }
    return image;
}

void DrawComponent2dFeatureDefineTable::SetThumbnailBackColor(ColorRef color) {
    g_thumbnailBackColor = color;
}

ColorRef DrawComponent2dFeatureDefineTable::GetThumbnailBackColor() {
    return g_thumbnailBackColor;
}

bool DrawComponent2dFeatureDefineTable::AddComponentDefine(
    const DrawComponent2dFeatureDefine& define) {
    const RecordId id = define.GetComponentId();
    if (id <= 0 || m_defines.count(id) != 0) {
        return false;
    }
    m_defines.emplace(id, std::make_shared<const DrawComponent2dFeatureDefine>(define));
    CountName(define, 1);
    return true;
}

bool DrawComponent2dFeatureDefineTable::SetComponentDefine(
    std::shared_ptr<const DrawComponent2dFeatureDefine> define) {
    if (define == nullptr || define->GetComponentId() <= 0) {
        return false;
    }
    const RecordId id = define->GetComponentId();
    m_thumbnails.erase(id);
    std::shared_ptr<const DrawComponent2dFeatureDefine>& slot = m_defines[id];
    if (slot != nullptr) {
        CountName(*slot, -1);
    }
    CountName(*define, 1);
    slot = std::move(define);
    return true;
}

bool DrawComponent2dFeatureDefineTable::RemoveComponentDefine(RecordId id) {
    m_thumbnails.erase(id);
    const auto it = m_defines.find(id);
    if (it == m_defines.end()) {
        return false;
    }
    CountName(*it->second, -1);
    m_defines.erase(it);
    return true;
}
