#pragma once

// The paper-view command fixture with what the edit command tests share:
// starting a command, choosing alternatives, adding features, preselecting
// by a click and finding lines by their ends.

#include "core/vivoru/selection/SelectionManager.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <QRectF>

#include <vector>

namespace managertest {

class EditCommand : public PaperCommandTest {
protected:
    CommandBase& Start(const char* identifier) {
        manager.CancelAllCommands();
        EXPECT_TRUE(manager.StartCommand(QString::fromLatin1(identifier)));
        return Active();
    }
    void Choose(int itemId, int alternative) {
        const int index = IndexOf(itemId);
        ASSERT_GE(index, 0) << "no row for item " << itemId;
        ASSERT_EQ(manager.ChangeParameterItem(nullptr, index, alternative), 1);
    }
    RecordId Add(Feature2dBase& feature, RecordId drawing = kNoRecord) {
        if (feature.GetLayerID() == kNoRecord) {
            feature.SetLayerID(layer);
        }
        document.BeginUndoOperation();
        const RecordId id =
            document.AddFeature(&feature, drawing == kNoRecord ? paper : drawing, 1);
        document.EndUndoOperation();
        document.ClearUndoRedoHistory();
        return id;
    }
    RecordId AddSegment(double x1, double y1, double x2, double y2, RecordId drawing = kNoRecord) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(x1, y1), TqGePnt2d(x2, y2));
        return Add(line, drawing);
    }
    // Selects the feature under a world point by one click, as before a
    // command starts.
    void Preselect(double x, double y) {
        FeatureLayout picked;
        SelectionManager& selection = *document.GetSelectionManager();
        ASSERT_NE(selection.PickByPoint(view, TqGePnt2d(x, y), 1.0, 0, 0, kDefaultFeatureTypeMask,
                                        nullptr, picked, 0),
                  0);
        TqArrayOfGePnt2d at;
        at.Add(TqGePnt2d(x, y));
        selection.SelectFeatures({picked}, SelectionManager::kShapePoint, at, 1, 1);
    }
    static void ExpectBounds(const QRectF& bounds, double left, double bottom, double right,
                             double top) {
        // A pixel is a quarter unit; the pen adds a little.
        constexpr double kSlack = 1.0;
        EXPECT_NEAR(bounds.left(), left, kSlack);
        EXPECT_NEAR(bounds.top(), bottom, kSlack);
        EXPECT_NEAR(bounds.right(), right, kSlack);
        EXPECT_NEAR(bounds.bottom(), top, kSlack);
    }
    // Whether one of the lines runs between the two points, either way.
    static bool HasSegment(const std::vector<const Line2dFeature*>& lines, double x1, double y1,
                           double x2, double y2) {
        const TqGePnt2d a(x1, y1);
        const TqGePnt2d b(x2, y2);
        for (const Line2dFeature* line : lines) {
            const TqGePnt2d& s = line->GetStartPoint();
            const TqGePnt2d& e = line->GetEndPoint();
            if ((s.IsEqual(a, 1e-7) && e.IsEqual(b, 1e-7)) ||
                (s.IsEqual(b, 1e-7) && e.IsEqual(a, 1e-7))) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace managertest
