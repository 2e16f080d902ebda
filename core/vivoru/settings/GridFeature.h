#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

class GridSetting;

// The grid of a drawing as geometry, built from its GridSetting: the two grid
// lines through the origin and the two grid directions, each a vector one
// step long. Grid point (i, j) is origin + i * direction 1 + j * direction 2.
// The renderer and grid snapping work from this; the setting stays the
// user's record.
class VIVORU_API GridFeature {
public:
    // A hidden square grid of step 1 at the origin, covering everything.
    GridFeature();
    explicit GridFeature(const GridSetting& setting);
    GridFeature(const GridFeature&) = default;
    GridFeature& operator=(const GridFeature&) = default;

    void SetGridSetting(const GridSetting& setting);

    bool IsShow() const { return m_show; }
    int GetType() const { return m_type; }
    ColorRef GetColorRef1() const { return m_color1; }
    ColorRef GetColorRef2() const { return m_color2; }
    int GetNGridCount() const { return m_count; }
    const TqGePnt2d& GetOrigin() const { return m_line1.GetLocation(); }
    // Grid line 1 runs along direction 1 through the origin; line 2 along
    // direction 2.
    const TqGeLine2d& GetGridLine1() const { return m_line1; }
    const TqGeLine2d& GetGridLine2() const { return m_line2; }
    const TqGeVec2d& GetGridDirection1() const { return m_direction1; }
    const TqGeVec2d& GetGridDirection2() const { return m_direction2; }
    // Void when the grid fills the whole window.
    const TqGeBndBox2d& GetRange() const { return m_range; }
    bool IsAllWindow() const { return m_range.IsVoid(); }

    TqGePnt2d GetGridPoint(double i, double j) const;
    // The grid coordinates (i, j) of a point, fractional between grid points.
    void GetGridCoordinates(const TqGePnt2d& point, double& i, double& j) const;
    // Line index n of either family is a major line when n is a multiple of
    // the count.
    bool IsMajorLine(long long index) const;
    // The grid point nearest to point. False when the grid is limited to its
    // range and that grid point lies outside it.
    bool GetNearestGridPoint(const TqGePnt2d& point, TqGePnt2d& gridPoint) const;
    // The integer index ranges of the grid points that can lie in box (world),
    // within the range when there is one. False when none can.
    bool GetGridIndexRange(const TqGeBndBox2d& box, long long& iMin, long long& iMax,
                           long long& jMin, long long& jMax) const;

    bool operator==(const GridFeature& other) const;

private:
    bool m_show = false;
    int m_type = 0;
    ColorRef m_color1 = 0;
    ColorRef m_color2 = 0;
    int m_count = 5;
    TqGeLine2d m_line1;
    TqGeLine2d m_line2;
    TqGeVec2d m_direction1;
    TqGeVec2d m_direction2;
    TqGeBndBox2d m_range;
};
