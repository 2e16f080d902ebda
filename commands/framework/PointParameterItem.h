#pragma once

#include "commands/framework/ParameterItemBase.h"
#include "core/tqge/TqGePnt2d.h"

namespace QK2Command {

// Points closer than this are the same point to the point items.
constexpr double kPointItemTolerance = 1e-7;

// One point, in local coordinates of the active drawing's part layout unless
// the item asks for world coordinates.
class PointParameterItem : public ParameterItemBase {
public:
    PointParameterItem() : ParameterItemBase(kItemPoint) {}

    bool GetValue(TqGePnt2d& point) const;
    bool SetValue(const TqGePnt2d& point);
    // In the program-wide length format, precision and flag.
    QString GetValueText() const;

    // The item may take clicks in the view.
    bool IsViewInput() const { return m_viewInput; }
    void SetViewInput(bool on) { m_viewInput = on; }
    // Mouse moves are snapped and previewed while the item takes view input.
    bool IsCursorSnap() const { return m_cursorSnap; }
    void SetCursorSnap(bool on) { m_cursorSnap = on; }
    // A click stores the world (paper) point instead of the local one.
    bool IsWorldCoordinates() const { return m_worldCoordinates; }
    void SetWorldCoordinates(bool on) { m_worldCoordinates = on; }

    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    TqGePnt2d m_point;
    bool m_viewInput = true;
    bool m_cursorSnap = true;
    bool m_worldCoordinates = false;
};

}  // namespace QK2Command
