#pragma once

#include "commands/framework/CommandBase.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <memory>

namespace QK2Command {

// Cuts a curve into pieces and puts them in its place: at points along it,
// into a count of equal pieces, into pieces of a length, or (circles, arcs,
// ellipses and their arcs) of an angle. Where the division starts is the
// pick, or on closed curves and for angles a start angle or point asked
// for. The core's dividing service cuts; the command applies the pieces,
// with the curve's properties, in one undo step.
class Divide2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kCurve = 0,
        kPoints = 2,
        kCount = 3,
        kLength = 4,
        kAngle = 5,
        kStartAngle = 6,
        kStartPoint = 7,
    };

    Divide2dCommand();

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;

private:
    // The method row, with the angle alternative or without; typed values
    // and the chosen method are kept.
    void BuildMethodParameter(bool withAngle);
    // The start row the method (an item id) needs on the curve; none for
    // points and for count or length on an open curve.
    void BuildStartParameter(int method, const Feature2dBase* curve);
    // Both rows fitted to the curve (null: none picked).
    void FitParametersTo(const Feature2dBase* curve);
    const Feature2dBase* GetPickedCurve() const;
    // The division's start in the curve's drawing coordinates.
    bool GetStartPoint(const Feature2dBase& curve, RecordId layoutId, TqGePnt2d& start) const;
    int Divide(const Feature2dBase& curve, RecordId id, RecordId layoutId, const TqGePnt2d& start);

    RecordId m_layoutId = 0;
};

}  // namespace QK2Command
