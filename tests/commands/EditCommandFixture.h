#pragma once

// The paper-view command fixture with what the edit and construction
// command tests share: choosing alternatives, adding features and finding
// lines by their ends.

#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace managertest {

class EditCommand : public PaperCommandTest {
protected:
    // The alternative of the row holding item id, chosen as the command bar
    // does.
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
    // Every feature of the paper deleted, with no undo step left.
    void ClearPaper() {
        std::vector<RecordId> ids;
        for (RecordId id = document.GetNextFeatureRecordID(paper, -1, 0); id != kNoRecord;
             id = document.GetNextFeatureRecordID(paper, id, 0)) {
            ids.push_back(id);
        }
        document.BeginUndoOperation();
        for (const RecordId id : ids) {
            document.DeleteFeature(id);
        }
        document.EndUndoOperation();
        document.ClearUndoRedoHistory();
    }
    RecordId AddSegment(double x1, double y1, double x2, double y2, RecordId drawing = kNoRecord) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(x1, y1), TqGePnt2d(x2, y2));
        return Add(line, drawing);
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
