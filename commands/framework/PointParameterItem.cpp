/*
 * Holds a single point as a command parameter, with the base class's empty flag deciding whether
 * the stored coordinates count. SetValue clears that flag, and reading, formatting and comparing
 * consult it first, so coordinates left from earlier are not taken for a value.
 */
#include "commands/framework/PointParameterItem.h"

#include "commands/framework/NumericTextConversion.h"

namespace QK2Command {

// On an empty item the caller's point stays unchanged, so the result must be tested before using
// it.
bool PointParameterItem::GetValue(TqGePnt2d& point) const {
    if (IsEmpty()) {
        return false;
    }
    point = m_point;
    return true;
}

bool PointParameterItem::SetValue(const TqGePnt2d& point) {
    m_point = point;
    SetEmpty(false);
    return true;
}

QString PointParameterItem::GetValueText() const {
    QString text;
    if (!IsEmpty()) {
        FormatPointText(m_point, text, -1, -1, -1);
    }
    return text;
}

// An empty source clears this item and counts as success; a filled item of another class is
// refused without a change. Input settings stay as they are, unlike in Copy.
bool PointParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* point = dynamic_cast<const PointParameterItem*>(&source);
    if (point == nullptr) {
        return false;
    }
    return SetValue(point->m_point);
}

void PointParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* point = dynamic_cast<const PointParameterItem*>(&source)) {
        m_point = point->m_point;
        m_viewInput = point->m_viewInput;
        m_cursorSnap = point->m_cursorSnap;
        m_worldCoordinates = point->m_worldCoordinates;
    }
}

// Emptiness is settled first, so the coordinates are compared only when it does not decide the
// answer.
bool PointParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* point = dynamic_cast<const PointParameterItem*>(&other);
    return point != nullptr && m_point.IsEqual(point->m_point, kPointItemTolerance);
}

}  // namespace QK2Command
