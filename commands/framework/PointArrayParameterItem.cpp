/*
 * Keeps an ordered run of points as one command parameter and refuses neighbours that coincide
 * within the point tolerance. Points arrive singly through AddPoint or as a whole through
 * SetPoints, and both clear the empty flag that the getters test first. The finished flag is
 * stored beside the points and does not block further changes here.
 */
#include "commands/framework/PointArrayParameterItem.h"

#include "commands/framework/PointParameterItem.h"

namespace QK2Command {

// The type code selects the static_cast, so it must match the real class; both item constructors
// pass their own code. On false, point is left untouched.
bool GetBasePointValue(const ParameterItemBase* base, TqGePnt2d& point) {
    if (base == nullptr || base->IsEmpty()) {
        return false;
    }
    if (base->GetType() == kItemPoint) {
        return static_cast<const PointParameterItem*>(base)->GetValue(point);
    }
    if (base->GetType() == kItemPointArray) {
        return static_cast<const PointArrayParameterItem*>(base)->GetLastPoint(point);
    }
    // Other items hold no point to measure from.
    return false;
}

// Only the last point is compared, so a path may return to an earlier one: A, B, A is accepted.
// With (0, 0) last, (5e-8, 0) is refused because it lies within 1e-7.
bool PointArrayParameterItem::AddPoint(const TqGePnt2d& point) {
    if (!m_points.IsEmpty() && m_points.Last().IsEqual(point, kPointItemTolerance)) {
        return false;
    }
    m_points.Add(point);
    SetEmpty(false);
    return true;
}

bool PointArrayParameterItem::RemoveLastPoint() {
    if (m_points.IsEmpty()) {
        return false;
    }
    m_points.Remove(m_points.Length() - 1);
    if (m_points.IsEmpty()) {
        SetEmpty(true);
    }
    return true;
}

// Checks all pairs before assigning, so a refused array leaves the old points in place. Arrays of
// zero or one point have no pair to fail.
bool PointArrayParameterItem::SetPoints(const TqArrayOfGePnt2d& points) {
    for (int i = 1; i < points.Length(); ++i) {
        if (points[i - 1].IsEqual(points[i], kPointItemTolerance)) {
            return false;
        }
    }
    m_points = points;
    SetEmpty(false);
    return true;
}

bool PointArrayParameterItem::GetPoints(TqArrayOfGePnt2d& points) const {
    if (IsEmpty()) {
        return false;
    }
    points = m_points;
    return true;
}

bool PointArrayParameterItem::GetPoint(int index, TqGePnt2d& point) const {
    if (IsEmpty() || index < 0 || index >= m_points.Length()) {
        return false;
    }
    point = m_points[index];
    return true;
}

// The second test is needed because SetPoints can mark the item as filled with an empty array,
// where Last() would have no point to return.
bool PointArrayParameterItem::GetLastPoint(TqGePnt2d& point) const {
    if (IsEmpty() || m_points.IsEmpty()) {
        return false;
    }
    point = m_points.Last();
    return true;
}

bool PointArrayParameterItem::Clear() {
    m_points.Clear();
    m_finished = false;
    if (IsClearable()) {
        SetEmpty(true);
    }
    return true;
}

// Takes the value only: points and finished flag, not the cursor snap setting, which Copy also
// transfers. The finished flag changes only after SetPoints has accepted the points.
bool PointArrayParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* array = dynamic_cast<const PointArrayParameterItem*>(&source);
    if (array == nullptr || !SetPoints(array->m_points)) {
        return false;
    }
    m_finished = array->m_finished;
    return true;
}

void PointArrayParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* array = dynamic_cast<const PointArrayParameterItem*>(&source)) {
        m_points = array->m_points;
        m_finished = array->m_finished;
        m_cursorSnap = array->m_cursorSnap;
    }
}

// Order counts, and so does the finished flag: the same points still being entered differ from a
// finished sequence.
bool PointArrayParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* array = dynamic_cast<const PointArrayParameterItem*>(&other);
    return array != nullptr && m_finished == array->m_finished &&
           m_points.Length() == array->m_points.Length() &&
           m_points.IsEqual(array->m_points, kPointItemTolerance);
}

}  // namespace QK2Command
