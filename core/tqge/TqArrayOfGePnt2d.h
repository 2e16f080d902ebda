#pragma once

#include "core/tqge/TqGeExport.h"
#include "core/tqge/TqGePnt2d.h"

#include <initializer_list>
#include <vector>

// An ordered list of points. Every indexed access is checked and throws
// std::out_of_range outside [0, Length()).
class TQGE_API TqArrayOfGePnt2d {
public:
    TqArrayOfGePnt2d() = default;
    TqArrayOfGePnt2d(std::initializer_list<TqGePnt2d> points) : m_points(points) {}
    explicit TqArrayOfGePnt2d(std::vector<TqGePnt2d> points) : m_points(std::move(points)) {}

    // Appends; returns the new point's index.
    int Add(const TqGePnt2d& point);
    void Append(const TqArrayOfGePnt2d& other);
    // Inserts before index; index == Length() appends.
    void InsertAt(int index, const TqGePnt2d& point);
    const TqGePnt2d& GetAt(int index) const;
    TqGePnt2d& ChangeAt(int index);
    void SetAt(int index, const TqGePnt2d& point) { ChangeAt(index) = point; }
    const TqGePnt2d& operator[](int index) const { return GetAt(index); }
    TqGePnt2d& operator[](int index) { return ChangeAt(index); }
    const TqGePnt2d& First() const { return GetAt(0); }
    const TqGePnt2d& Last() const { return GetAt(Length() - 1); }
    int Length() const { return static_cast<int>(m_points.size()); }
    int Size() const { return Length(); }
    bool IsEmpty() const { return m_points.empty(); }
    void Remove(int index);
    void Clear() { m_points.clear(); }
    void Reserve(int count);
    void Reverse();

    // Merges runs of consecutive points that lie within tolerance of each
    // other, keeping the first of each run. closed 1 also drops a last point
    // that lies within tolerance of the first; 0 leaves the ends alone.
    void Compress(double tolerance, int closed);

    bool IsEqual(const TqArrayOfGePnt2d& other, double tolerance) const;
    bool operator==(const TqArrayOfGePnt2d&) const = default;

    const std::vector<TqGePnt2d>& Points() const { return m_points; }
    std::vector<TqGePnt2d>::const_iterator begin() const { return m_points.begin(); }
    std::vector<TqGePnt2d>::const_iterator end() const { return m_points.end(); }

private:
    void Check(int index) const;

    std::vector<TqGePnt2d> m_points;
};
