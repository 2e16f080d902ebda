/*
 * Implements the count, current point and position rows once for four feature kinds.
 * PointListPoints hides how a kind names its point functions, and m_ids holds the row ids the kind
 * chose. The current index lives in the property object and not in the document: the list row
 * changes it, the position row reads and writes the point it selects, and Copy carries it over to
 * clones. Since points can disappear after a choice, the index is checked against the present
 * count before a point is read or written.
 */
#include "properties/PointListFeatureProperty.h"

#include "commands/framework/ListParameterItem.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"

#include <QStringList>

namespace QK2Command {

namespace {

constexpr unsigned kIdsCount = 10882;
constexpr unsigned kIdsCurrent = 10883;
constexpr unsigned kIdsPosition = 10864;

// How the rows reach a kind's points; a kind that names them otherwise has
// its own.
template <class Kind>
struct PointListPoints {
    static int Size(const Kind& feature) { return feature.GetPointSize(); }
    static TqGePnt2d Get(const Kind& feature, int index) { return feature.GetPoint(index); }
    static int Set(Kind& feature, int index, const TqGePnt2d& point) {
        return feature.SetPoint(index, point);
    }
};
// This specialisation has to stand before the explicit instantiation for Balloon2dFeature at the
// end, which uses it.
template <>
struct PointListPoints<Balloon2dFeature> {
    static int Size(const Balloon2dFeature& balloon) { return balloon.GetLeadPointSize(); }
    static TqGePnt2d Get(const Balloon2dFeature& balloon, int index) {
        return balloon.GetLeadPoint(index);
    }
    static int Set(Balloon2dFeature& balloon, int index, const TqGePnt2d& point) {
        return balloon.SetLeadPoint(index, point);
    }
};

}  // namespace

template <class Kind>
bool PointListFeatureProperty<Kind>::GetProperty(std::uint16_t id, ParameterItemBase* item,
                                                 bool full) {
    bool editable = false;
    const auto* feature = dynamic_cast<const Kind*>(FindFeature(editable));
    if (feature == nullptr || item == nullptr) {
        return false;
    }
    const int count = PointListPoints<Kind>::Size(*feature);
    // The ids are members set per kind and not constants, so they cannot be case labels.
    if (id == m_ids.count) {
        // The fixed false makes the count read only, whatever FindFeature said.
        PrepareItem(item, id, kIdsCount, full, false);
        return StoreInteger(item, count);
    }
    if (id == m_ids.current) {
        auto* list = dynamic_cast<ListParameterItem*>(item);
        if (list == nullptr) {
            return false;
        }
        PrepareItem(item, id, kIdsCurrent, full, editable);
        // Entries count from 1 and the index from 0: three points give "1", "2", "3", and index 0
        // selects "1". Without full, just the selection is refreshed.
        if (full) {
            QStringList options;
            for (int i = 0; i < count; ++i) {
                options.append(QString::number(i + 1));
            }
            list->SetOptions(options);
        }
        list->SetSelectedIndex(m_currentIndex);
        return true;
    }
    if (id == m_ids.position) {
        // With 4 points an index of 4 is already past the end, and a feature without points fails
        // even at index 0. A negative index cannot occur, as SetProperty refuses it.
        if (m_currentIndex >= count) {
            return false;
        }
        PrepareItem(item, id, kIdsPosition, full, editable);
        return StorePoint(item, PointListPoints<Kind>::Get(*feature, m_currentIndex));
    }
    return ShapeFeaturePropertyBase::GetProperty(id, item, full);
}

template <class Kind>
void PointListFeatureProperty<Kind>::Copy(const FeaturePropertyBase* other) {
    ShapeFeaturePropertyBase::Copy(other);
    // A property for another kind fails the cast, and the index then stays as it was.
    if (const auto* list = dynamic_cast<const PointListFeatureProperty*>(other)) {
        m_currentIndex = list->m_currentIndex;
    }
}

template <class Kind>
bool PointListFeatureProperty<Kind>::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* feature = dynamic_cast<const Kind*>(GetFeature());
    if (feature == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const int count = PointListPoints<Kind>::Size(*feature);
    if (id == m_ids.current) {
        int index = -1;
        if (!ReadChoice(item, index) || index < 0 || index >= count) {
            return false;
        }
        // Only which point the position row shows changes.
        m_currentIndex = index;
        return true;
    }
    if (id == m_ids.position) {
        TqGePnt2d point;
        if (!ReadPoint(item, point) || m_currentIndex >= count) {
            return false;
        }
        // An identical position is a success, but writes nothing to the document.
        if (point.IsEqual(PointListPoints<Kind>::Get(*feature, m_currentIndex), 0.0)) {
            return true;
        }
        const std::unique_ptr<Kind> copy = CopyOf(*feature);
        // Each step needs the one before it. If setting the point or laying out the copy fails,
        // UpdateFeature is not reached and the document keeps the old feature.
        return PointListPoints<Kind>::Set(*copy, m_currentIndex, point) != 0 &&
               LayOutMovedPoint(*copy) && UpdateFeature(*copy);
    }
    // The count row ends here too, so an attempt to write it is refused.
    return false;
}

template <class Kind>
void PointListFeatureProperty<Kind>::AddPointListIds() {
    AddPropertyId(m_ids.count, kItemInteger);
    AddPropertyId(m_ids.current, kItemList);
    AddPropertyId(m_ids.position, kItemPoint);
}

// The header declares these four as extern templates and the bodies are visible just here. A
// further kind needs a line in both places, or its use fails to link.
template class PointListFeatureProperty<Polyline2dFeature>;
template class PointListFeatureProperty<BSplineCurve2dFeature>;
template class PointListFeatureProperty<Lead2dFeature>;
template class PointListFeatureProperty<Balloon2dFeature>;

}  // namespace QK2Command
