#pragma once

#include "commands/framework/ParameterItemBase.h"
#include "core/tqge/TqArrayOfGePnt2d.h"

namespace QK2Command {

// A sequence of points without coincident neighbours (within the point
// tolerance). The item holds a value exactly when it holds points.
class PointArrayParameterItem : public ParameterItemBase {
public:
    PointArrayParameterItem() : ParameterItemBase(kItemPointArray) {}

    // Refuses a point that coincides with the last one.
    bool AddPoint(const TqGePnt2d& point);
    bool RemoveLastPoint();
    // Refuses an array with coincident neighbours. Any other array, even an
    // empty one, is a value: the item is no longer empty.
    bool SetPoints(const TqArrayOfGePnt2d& points);
    bool GetPoints(TqArrayOfGePnt2d& points) const;
    bool GetPoint(int index, TqGePnt2d& point) const;
    bool GetLastPoint(TqGePnt2d& point) const;
    int GetPointCount() const { return m_points.Length(); }

    // The user has ended the point input.
    bool IsFinished() const { return m_finished; }
    void SetFinished(bool finished) { m_finished = finished; }
    bool IsCursorSnap() const { return m_cursorSnap; }
    void SetCursorSnap(bool on) { m_cursorSnap = on; }

    // Always drops the points and answers true; only a clearable item becomes
    // empty.
    bool Clear() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    TqArrayOfGePnt2d m_points;
    bool m_finished = false;
    bool m_cursorSnap = true;
};

// The point a base-point item gives another item: its point, or the last
// point of a sequence. False when the item is missing or empty.
bool GetBasePointValue(const ParameterItemBase* base, TqGePnt2d& point);

}  // namespace QK2Command
