#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class Line2dFeature;

namespace QK2Command {

class FeatureParameterItem;
struct MeasureResult;

// What the measure commands share: the readiness to measure, the reading of
// their points and picked features with the execute answers they give, the
// feature picked singly before the command started, the preview line
// between two points, and the result shown in the document's unit format
// and precision. None of them changes the document.
class MeasureCommandBase : public CommandBase {
protected:
    // A view, a document and a value in parameter index: what every
    // measurement needs before it can read its input.
    bool IsReadyToMeasure(int parameterIndex) const;
    // Whether alternative is an alternative of parameter index other than
    // its current one, as a mode change must name; an index outside the
    // parameters throws std::out_of_range.
    bool IsOtherAlternative(int parameterIndex, int alternative) const;

    // The point of item id: kExecuteDone, kExecuteMoreInput while it is
    // empty, kExecuteRejected when it cannot be read.
    int ReadPoint(int id, TqGePnt2d& point) const;
    // The picked feature of item id in the local coordinates of the active
    // view's layout, as it was picked (record and layout) and with the pick
    // point in world coordinates: kExecuteDone, kExecuteMoreInput while the
    // item is empty, kExecuteRejected when the document no longer has the
    // feature or it cannot take the map.
    int ReadPickedFeature(int id, FeatureLayout& layout, std::unique_ptr<Feature2dBase>& local,
                          TqGePnt2d& worldPick) const;

    // The feature item id when the selection is one group picked singly and
    // the item accepts the kind of the group's first feature, read into
    // feature and pickPoint; null (nothing changed) otherwise, so that a
    // refused feature leaves the mode the user chose.
    FeatureParameterItem* ReadSinglePick(Draw2dDocument* document, int id, FeatureLayout& feature,
                                         TqGePnt2d& pickPoint) const;

    // The live point of item id for a preview: the cursor for the one being
    // entered.
    bool GetLivePoint(int id, TqGePnt2d& point) const;
    // The line between the live points of items startId and endId in the
    // look of the entered points' previews; null while either is missing
    // or they coincide.
    std::unique_ptr<Line2dFeature> MakePreviewLine(int startId, int endId) const;

    // Shows the result with the document's unit format and precision: the
    // angle ones for an angle, the length ones for the rest.
    void ShowResult(MeasureResult result) const;
};

}  // namespace QK2Command
