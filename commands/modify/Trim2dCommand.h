#pragma once

#include "commands/framework/CommandBase.h"
#include "core/vivoru/model/ViVoruTypes.h"

class Draw2dView;

namespace QK2Command {

// Cuts curves away: "Talwick.Edit.Trim" removes the piece of a picked curve
// between the cuts next to the pick, "Talwick.Edit.TrimRect" the pieces of
// the curves inside a rectangle spanned by two corners. What goes is the
// core's trimming service's answer; the command applies it in one undo
// operation, each remaining piece keeping the trimmed curve's properties and
// attributes. Repeats, and ends after one trim when the curve came
// preselected.
class Trim2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kCurve = 0,
        kFirstCorner = 1,
        kSecondCorner = 2,
    };

    Trim2dCommand();

    // 1 when one single point pick selected a line, polyline, circle, arc,
    // ellipse, elliptic arc or B-spline; else 0.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    // Trims the record picked through layoutId at the world pick point;
    // displayState is the user's choice of which curves cut (1 every shown
    // one). 1 when the document changed.
    static int TrimAtPoint(Draw2dDocument* document, Draw2dView* view, RecordId layoutId,
                           RecordId id, const TqGePnt2d& worldPick, int displayState);
    // Trims what the closed polygon (world coordinates) cuts and deletes
    // what it holds. 1 when the document changed.
    static int TrimByPolygon(Draw2dDocument* document, Draw2dView* view,
                             const TqArrayOfGePnt2d& worldPolygon);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    bool IsRectangle() const;
};

}  // namespace QK2Command
