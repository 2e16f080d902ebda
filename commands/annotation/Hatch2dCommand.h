#pragma once

#include "commands/framework/CommandBase.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <memory>
#include <vector>

class Hatch2dFeature;

namespace QK2Command {

// Fills a closed boundary of the active drawing with a hatch of the
// document's hatch setting. The boundary is the region around a picked
// point, a chain of picked features or an entered polygon; the hollow hatch
// ("Talwick.Shape.HollowHatch") also leaves islands unfilled, given by
// points inside them or by chains. The pattern scale and angle rows apply
// to user-pattern hatches only.
class Hatch2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kPickPoint = 0,
        kBoundaryFeatures = 1,
        kPatternScale = 2,
        kPatternAngle = 3,
        kIslandPoints = 4,
        kIslandFeatures = 5,
        kPolygon = 6,
    };
    // Parameter indices.
    enum : int {
        kScaleParameter = 0,
        kAngleParameter = 1,
        kBoundaryParameter = 2,
        kIslandParameter = 3
    };

    // Whether the polygon of points (the first point closes it) is simple:
    // no two edges cross or touch away from the vertex they share, and no
    // edge runs back along another, adjacent ones included.
    static bool IsSimplePolygon(const TqArrayOfGePnt2d& points);

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    bool OnResume() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // One chain of picked features with their world pick points.
    struct Chain {
        std::vector<FeatureLayout> features;
        TqArrayOfGePnt2d pickPoints;
    };

    bool IsHollow() const;
    // The current hatch setting tiles a user pattern, so scale and angle
    // are asked for and applied.
    bool IsPatternInputRequired() const;
    void UpdatePatternInput();
    // Execute's checks of steps 1 to 3: kExecuteDone when the input is
    // complete, else its answer.
    int CheckInput();

    std::unique_ptr<Hatch2dFeature> CreateHatchFromRegion(const TqGePnt2d& localPoint,
                                                          bool& cancelled) const;
    std::unique_ptr<Hatch2dFeature> CreateHatchFromFeatures(const Chain& chain) const;
    std::unique_ptr<Hatch2dFeature> CreateHatchFromPolygon(const TqArrayOfGePnt2d& points) const;
    int AddInnerRegionsFromPoints(Hatch2dFeature& hatch, const TqArrayOfGePnt2d& localPoints,
                                  bool& cancelled) const;
    int AddInnerRegionsFromFeatures(Hatch2dFeature& hatch, const std::vector<Chain>& chains) const;

    // The chain's features in the view's layout, its pick points in local
    // coordinates; false when a picked feature is gone or cannot be mapped.
    bool ConvertChain(const Chain& chain, Feature2dList& features,
                      TqArrayOfGePnt2d& localPickPoints) const;
};

}  // namespace QK2Command
