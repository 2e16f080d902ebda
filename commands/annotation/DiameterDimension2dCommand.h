#pragma once

#include "commands/annotation/RadiusDimension2dCommand.h"

namespace QK2Command {

// Places a diameter dimension across the curve through its centre.
class DiameterDimension2dCommand : public CurveDimension2dCommand {
public:
    // 1 when one single point pick selected a circle or arc; else 0. Serves the
    // radius, diameter and arc length dimensions.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

protected:
    unsigned GetCurveDescriptionId() const override;
    bool CreateDimension(const Feature2dBase& curve, DimensionValueText& value,
                         const TqGePnt2d& position, int mode) override;
};

}  // namespace QK2Command
