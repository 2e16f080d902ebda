#pragma once

#include "commands/modify/MeasureCommandBase.h"

#include <memory>

class Region2dFeature;

namespace QK2Command {

// Measures an area and shows it in the measure result dialog: of a polygon
// whose corners the user enters, of a picked circle or ellipse, or of the
// closed region the region search finds around a picked point. Curved
// boundaries of a region are approximated by points, the division count
// per curve. It stays for the next measurement and never changes the
// document.
class MeasureArea2dCommand : public MeasureCommandBase {
public:
    enum ItemId : int {
        kPolygon = 0,
        kFeature = 1,
        kRegionPoint = 2,
        kDivisionCount = 4,
    };
    // The division counts a region measurement takes.
    static constexpr int kMinDivisionCount = 100;
    static constexpr int kMaxDivisionCount = 65535;
    static constexpr int kDefaultDivisionCount = 5000;

    // The count the next division count row starts with: the one the last
    // region measurement of this run of the program took.
    static int GetLastDivisionCount();

    // The area inside the region: a lone circle or ellipse exactly, any
    // other boundary through its polygon with each curve divided into count
    // pieces; 0 for a boundary whose curves do not chain end to end.
    static double GetRegionArea(const Region2dFeature& region, int count);
    // The boundary of the region as one closed polygon, the curves in the
    // order they chain; empty when they do not chain into a closed loop.
    static TqArrayOfGePnt2d GetRegionPolygon(const Region2dFeature& region, int count);
    // The points of a curve at count equal steps of its own parameter from
    // its first to its last point (count + 1 points; count taken from 1 to
    // kMaxDivisionCount), so the number of points never depends on the
    // curve's size; empty for a feature without a curve.
    static TqArrayOfGePnt2d DivideFeatureCurve(const Feature2dBase& curve, int count);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    bool CanChangeItem(int parameterIndex, int alternative) override;
    // A division count outside the range the measurement takes is refused
    // as it is typed.
    bool ValidateItem(int parameterIndex, const ParameterItemBase& item) override;

private:
    static std::unique_ptr<CommandParameter> MakeDivisionCountParameter();
    // Execute's roads: kExecuteDone with the area, or the step's answer.
    int MeasurePolygon(double& area);
    int MeasureFeature(double& area) const;
    int MeasureRegion(double& area);
    // Appends the curve's points to the chain when the chain's last point
    // lies at one of its ends; false (nothing appended) otherwise.
    static bool AppendFeaturePoints(const Feature2dBase& curve, TqArrayOfGePnt2d& chain, int count);
    static bool GetFeatureStartPoint(const Feature2dBase& curve, TqGePnt2d& point);
    // Whether two edges of the closed polygon cross or touch away from the
    // corner they share.
    static bool IsSelfIntersecting(const TqArrayOfGePnt2d& closed);
};

}  // namespace QK2Command
