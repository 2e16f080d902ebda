/*
 * Holds points in order in one vector and edits them by index. Reading, changing and removing pass
 * through Check, while InsertAt has its own, wider range test.
 */
#include "core/tqge/TqArrayOfGePnt2d.h"

#include <algorithm>
#include <stdexcept>

void TqArrayOfGePnt2d::Check(int index) const {
    if (index < 0 || index >= Length()) {
        throw std::out_of_range("TqArrayOfGePnt2d index out of range");
    }
}

int TqArrayOfGePnt2d::Add(const TqGePnt2d& point) {
    m_points.push_back(point);
    return Length() - 1;
}

void TqArrayOfGePnt2d::Append(const TqArrayOfGePnt2d& other) {
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
}

void TqArrayOfGePnt2d::InsertAt(int index, const TqGePnt2d& point) {
    // Check would refuse index == Length(), which is valid here and appends.
    if (index < 0 || index > Length()) {
        throw std::out_of_range("TqArrayOfGePnt2d insert position out of range");
    }
    m_points.insert(m_points.begin() + index, point);
}

const TqGePnt2d& TqArrayOfGePnt2d::GetAt(int index) const {
    Check(index);
    return m_points[static_cast<size_t>(index)];
}

TqGePnt2d& TqArrayOfGePnt2d::ChangeAt(int index) {
    Check(index);
    return m_points[static_cast<size_t>(index)];
}

void TqArrayOfGePnt2d::Remove(int index) {
    Check(index);
    m_points.erase(m_points.begin() + index);
}

void TqArrayOfGePnt2d::Reserve(int count) {
    // A negative count cast to size_t would become a huge request, so it is ignored.
    if (count > 0) {
        m_points.reserve(static_cast<size_t>(count));
    }
}

void TqArrayOfGePnt2d::Reverse() {
    std::reverse(m_points.begin(), m_points.end());
}

void TqArrayOfGePnt2d::Compress(double tolerance, int closed) {
    if (m_points.empty()) {
        return;
    }
    std::vector<TqGePnt2d> kept;
    kept.reserve(m_points.size());
    kept.push_back(m_points.front());
    for (size_t i = 1; i < m_points.size(); ++i) {
        // Compares with the last kept point, not the previous one, so slow drift is not swallowed:
        // with tolerance 1 and x values 0, 0.6, 1.2, the 0.6 goes and 1.2 stays.
        if (!m_points[i].IsEqual(kept.back(), tolerance)) {
            kept.push_back(m_points[i]);
        }
    }
    // The size test keeps a list that shrank to one point from becoming empty.
    if (closed != 0 && kept.size() > 1 && kept.back().IsEqual(kept.front(), tolerance)) {
        kept.pop_back();
    }
    m_points = std::move(kept);
}

bool TqArrayOfGePnt2d::IsEqual(const TqArrayOfGePnt2d& other, double tolerance) const {
    // Sizes are compared first because std::equal would otherwise read past the end of a shorter
    // other list.
    return m_points.size() == other.m_points.size() &&
           std::equal(m_points.begin(), m_points.end(), other.m_points.begin(),
                      [tolerance](const TqGePnt2d& a, const TqGePnt2d& b) {
                          return a.IsEqual(b, tolerance);
                      });
}
