#pragma once

// The paper-view command fixture with what the tests of commands working on
// closed regions and entered polygons (hatches, measured areas) share:
// choosing an alternative, entering a point sequence, and the rectangles and
// circles that bound the regions.

#include "core/vivoru/features/Circle2dFeature.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace managertest {

class RegionCommandTest : public PaperCommandTest {
protected:
    void Choose(int parameter, int alternative) {
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, parameter, alternative), 1);
        ASSERT_EQ(manager.SetCurrentParameter(manager.GetActiveCommand(), parameter), 1);
    }
    // The points into a point-sequence row, the last one ending it.
    int EnterPoints(int parameter, std::initializer_list<TqGePnt2d> points) {
        int result = 0;
        int left = static_cast<int>(points.size());
        for (const TqGePnt2d& point : points) {
            result = manager.AddPointArrayPoint(parameter, point, --left == 0, false, false);
        }
        return result;
    }
    // Four lines; the id of the last one.
    RecordId AddRectangle(double x1, double y1, double x2, double y2) {
        AddLine(x1, y1, x2, y1);
        AddLine(x2, y1, x2, y2);
        AddLine(x2, y2, x1, y2);
        return AddLine(x1, y2, x1, y1);
    }
    RecordId AddCircle(double cx, double cy, double radius) {
        Circle2dFeature circle(TqGePnt2d(cx, cy), radius);
        circle.SetLayerID(layer);
        return document.AddFeature(&circle, paper, 1);
    }
};

}  // namespace managertest
