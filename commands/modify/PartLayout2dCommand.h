#pragma once

#include "commands/framework/CommandBase.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <memory>

namespace QK2Command {

// Places a part drawing on a paper as a new part layout
// ("Talwick.Settings.AddLayout") or changes a layout
// ("Talwick.Settings.ChangeLayout"): scaled, turned and clipped to a
// rectangle, polygon or circle drawn in the part drawing, whose reference
// point (the rectangle's middle, the polygon's centroid, the circle's
// centre) lands on the placement point picked on the paper. The drawing
// panel and the property bar start it with the drawing filled in; one undo
// step; ends after a placement.
class PartLayout2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kDrawing = 0,
        kRegionShape = 1,
        kFirstCorner = 2,
        kSecondCorner = 3,
        kScale = 4,
        kAngle = 5,
        kPlacement = 6,
        kCentre = 7,
        kRadius = 8,
        kPolygon = 9,
    };
    enum RegionShape : int {
        kRegionRectangle = 0,
        kRegionPolygon = 1,
        kRegionCircle = 2,
        kRegionNone = 3,
    };

    PartLayout2dCommand();

    // The layout's scale from factors: a factor s above 1 is s : 1, any
    // other 1 : 1/s; y separately when the factors differ.
    static int SetLayoutScale(PartDrawingLayout& layout, double sx, double sy);

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    bool ValidateItem(int parameterIndex, const ParameterItemBase& item) override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    bool IsChange() const;
    int GetRegionShape() const;
    // The rows the region shape needs, inserted after the list at row.
    void FitRegionParameters(int shape, int row);
    // The drawing of item 0 and, for a change, its layout.
    bool GetDrawingValue(DrawingFeatureBase*& drawing, PartDrawingLayout*& layout) const;
    // The region outline in the part drawing's coordinates, with its
    // reference point; live values for previews. False while incomplete.
    bool GetRegionOutline(bool live, TqArrayOfGePnt2d& outline, TqGePnt2d& centre, double& radius,
                          TqGePnt2d& reference) const;
    int Place(DrawingFeatureBase& drawing, const PartDrawingLayout* changed);

    RecordId m_targetPaperId = kNoRecord;
};

}  // namespace QK2Command
