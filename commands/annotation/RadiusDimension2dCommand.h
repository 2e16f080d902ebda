#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>
#include <vector>

class Feature2dBase;
class TqGeEntity2d;

namespace QK2Command {

struct DimensionValueText;

// Takes one single-picked circle or arc of document's selection as the
// curve of the current item of command's first parameter; false when the
// selection is not exactly that. The radius, diameter and arc length
// dimensions start from such a selection.
bool TakeCurveDimensionPreselection(CommandBase& command, Draw2dDocument* document);

// What the radius and diameter dimensions share: a picked circle or arc, the
// value text and text position lists with their dependent inputs, and the
// position the dimension points towards. They differ in their builders.
class CurveDimension2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kCurve = 0,
        kValueList = 1,
        kTypedText = 2,
        kPositionList = 5,
        kTextPoint = 6,
        kPosition = 7,
    };

    bool TakePreselection(Draw2dDocument* document) override;
    // The position is measured from the curve's centre.
    bool GetBasePoint(int index, TqGePnt2d& point) const override;

protected:
    CurveDimension2dCommand();

    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

    // A circle or an arc and where the line through its centre towards a
    // position crosses it.
    struct Crossings {
        TqGePnt2d centre;
        double radius = 0.0;
        std::unique_ptr<TqGeEntity2d> curve;
        std::vector<TqGePnt2d> points;  // in the order of the curve's parameter
    };
    // The line runs through the centre and position; for a position on the
    // centre, along the x axis for a circle and through the middle of an
    // arc. False when curve is no circle or arc or cannot be converted.
    static bool CrossLineThroughCentre(const Feature2dBase& curve, const TqGePnt2d& position,
                                       Crossings& crossings);

    // The status prompt of the curve item.
    virtual unsigned GetCurveDescriptionId() const = 0;
    // Makes the dimension of curve (a circle or an arc in the view layout's
    // coordinates) towards position, in an AnnotationBuilder mode; the value
    // text goes back into value.text whenever a dimension was made. True
    // when it was added or drawn, or, only measuring, made.
    virtual bool CreateDimension(const Feature2dBase& curve, DimensionValueText& value,
                                 const TqGePnt2d& position, int mode) = 0;
};

// Places a radius dimension from the centre to the curve.
class RadiusDimension2dCommand : public CurveDimension2dCommand {
protected:
    unsigned GetCurveDescriptionId() const override;
    bool CreateDimension(const Feature2dBase& curve, DimensionValueText& value,
                         const TqGePnt2d& position, int mode) override;
};

}  // namespace QK2Command
