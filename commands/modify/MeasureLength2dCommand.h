#pragma once

#include "commands/modify/MeasureCommandBase.h"

#include <memory>

namespace QK2Command {

// Measures a distance and shows it with its x and y extents in the measure
// result dialog: between two points, along a sequence of points, or along
// one picked curve. Started on one feature picked singly it measures that
// at once and ends. It never changes the document.
class MeasureLength2dCommand : public MeasureCommandBase {
public:
    enum ItemId : int {
        kStartPoint = 0,
        kEndPoint = 1,
        kPoints = 2,
        kFeature = 3,
    };

    MeasureLength2dCommand();

    // 1 when one single point pick selected a line, polyline, circle, arc,
    // ellipse, elliptic arc or B-spline; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    // One feature picked singly goes into the feature item, which becomes
    // the measuring mode; a kind the item refuses leaves the mode as it was.
    bool TakePreselection(Draw2dDocument* document) override;

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    // The end point row exists only while two points are measured.
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    static std::unique_ptr<CommandParameter> MakeEndPointParameter();
};

}  // namespace QK2Command
