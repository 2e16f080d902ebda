#include "commands/annotation/ContinueAngularDimension2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/annotation/DimensionChain.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/PointParameterItem.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/settings/DimensionSetting.h"

#include <cmath>

namespace QK2Command {

namespace {

enum AngularChainStringId : unsigned {
    kIdsAngularChainNothingToMeasure = 51400,
    kIdsAngularChainCentre = 10719,
    kIdsAngularChainCentreHelp = 10356,
    kIdsAngularChainFirst = 10720,
    kIdsAngularChainFirstHelp = 10357,
    kIdsAngularChainSecond = 10721,
    kIdsAngularChainSecondHelp = 10358,
    kIdsAngularChainPositionHelp = 10362,
    kIdsAngularChainFurtherHelp = 10690,
};

constexpr double kAngularChainPointTolerance = 1e-7;
constexpr double kAngularChainAngleTolerance = 1e-12;

// The angle of point seen from centre in degrees, [0, 360); 0 for the
// centre itself.
double AngleAroundCentre(const TqGePnt2d& centre, const TqGePnt2d& point) {
    if (point.IsEqual(centre, kAngularChainPointTolerance)) {
        return 0.0;
    }
    const TqGeDir2d direction(point.X() - centre.X(), point.Y() - centre.Y());
    return TqGe::CorrectAngle(TqGeDir2d::DX2d().Angle(direction) / TqGe::kDegToRad);
}

bool IsIdentifierOf(const QString& identifier, const char* a, const char* b) {
    return identifier == QLatin1String(a) || identifier == QLatin1String(b);
}

}  // namespace

bool ContinueAngularDimension2dCommand::IsArc() const {
    return GetIdentifier().endsWith(QLatin1String("ArcDimension"));
}

bool ContinueAngularDimension2dCommand::IsBaseline() const {
    return IsIdentifierOf(GetIdentifier(), "Talwick.Shape.BaselineAngularDimension",
                          "Talwick.Shape.BaselineArcDimension");
}

bool ContinueAngularDimension2dCommand::IsProgressive() const {
    return IsIdentifierOf(GetIdentifier(), "Talwick.Shape.ProgressiveAngularDimension",
                          "Talwick.Shape.ProgressiveArcDimension");
}

DimensionChain ContinueAngularDimension2dCommand::Chain() {
    return DimensionChain(*this,
                          DimensionChain::IdsAfter(kSecondPoint, IsProgressive(), IsBaseline()));
}

void ContinueAngularDimension2dCommand::CreateParameters() {
    PointParameterItem centre;
    AddParameterRow(MakeSingleItemParameter(centre, kCentre, kIdsAngularChainCentre,
                                            kIdsAngularChainCentreHelp));
    PointParameterItem first;
    first.SetBasePointItemId(kCentre);
    AddParameterRow(MakeSingleItemParameter(first, kFirstPoint, kIdsAngularChainFirst,
                                            kIdsAngularChainFirstHelp));
    PointParameterItem second;
    second.SetBasePointItemId(kCentre);
    AddParameterRow(MakeSingleItemParameter(second, kSecondPoint, kIdsAngularChainSecond,
                                            kIdsAngularChainSecondHelp));
    Chain().AddTailParameters(kIdsAngularChainPositionHelp, kIdsAngularChainFurtherHelp);
}

bool ContinueAngularDimension2dCommand::OnBegin() {
    Chain().GiveSpacingDefault();
    return true;
}

int ContinueAngularDimension2dCommand::Execute(int /*parameterIndex*/) {
    TqGePnt2d points[3];
    const int ids[3] = {kCentre, kFirstPoint, kSecondPoint};
    for (int i = 0; i < 3; ++i) {
        const ParameterItemBase* item = FindItemById(ids[i]);
        if (item == nullptr || item->IsEmpty()) {
            return kExecuteMoreInput;
        }
        if (!GetItemPoint(item, points[i], 1)) {
            return kExecuteRejected;
        }
    }
    const TqGePnt2d& centre = points[0];
    if (points[1].IsEqual(points[2], kAngularChainPointTolerance) ||
        std::fabs(AngleAroundCentre(centre, points[1]) - AngleAroundCentre(centre, points[2])) *
                TqGe::kDegToRad <
            kAngularChainAngleTolerance) {
        return RefuseInput(kIdsAngularChainNothingToMeasure);
    }
    DimensionChainTail tail;
    if (const int read = Chain().ReadTail(false, tail); read != kExecuteDone) {
        return read;
    }
    return Chain().Conclude(tail, kIdsAngularChainNothingToMeasure, [&](int mode) {
        return CreateDimensions(centre, points[1], points[2], tail, mode);
    });
}

void ContinueAngularDimension2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&,
                                                    const TqGePnt2d&, unsigned) {
    PointParameterItem point;
    TqGePnt2d centre;
    TqGePnt2d first;
    TqGePnt2d second;
    DimensionChainTail tail;
    if (GetParameterValueById(kCentre, point) && point.GetValue(centre) &&
        GetParameterValueById(kFirstPoint, point) && point.GetValue(first) &&
        GetParameterValueById(kSecondPoint, point) && point.GetValue(second) &&
        Chain().ReadTail(true, tail) == kExecuteDone) {
        CreateDimensions(centre, first, second, tail, AnnotationBuilder::kDraw);
    }
}

bool ContinueAngularDimension2dCommand::CreateDimensions(const TqGePnt2d& centre,
                                                         const TqGePnt2d& first,
                                                         const TqGePnt2d& second,
                                                         const DimensionChainTail& tail, int mode) {
    if (first.IsEqual(second, kAngularChainPointTolerance)) {
        return false;
    }
    const AnnotationBuilder builder(*this);
    DimensionSetting setting;
    if (!builder.GetDimensionSetting(setting)) {
        return false;
    }
    DimensionChain::PrepareSetting(setting, tail.option);
    if (IsArc()) {
        setting.SetArcProjectionLineMode(1);
    }
    const bool continued = !IsBaseline() && !IsProgressive();
    const int count = tail.further.Length() + 1;
    double radius = 0.0;
    double outer = 0.0;
    Feature2dList chain;
    for (int i = 0; i < count; ++i) {
        const TqGePnt2d& from = i == 0 || !continued ? first
                                : i == 1             ? second
                                                     : tail.further[i - 2];
        const TqGePnt2d& to = i == 0 ? second : tail.further[i - 1];
        const double start = AngleAroundCentre(centre, from);
        const double end = AngleAroundCentre(centre, to);
        if (std::fabs(start - end) * TqGe::kDegToRad < kAngularChainAngleTolerance) {
            return false;
        }
        if (IsArc() && (from.IsEqual(centre, kAngularChainPointTolerance) ||
                        to.IsEqual(centre, kAngularChainPointTolerance))) {
            return false;
        }
        if (IsProgressive()) {
            setting.SetArrowType1(DimensionChain::ProgressiveArrowType(i));
        }
        if (i == 0) {
            radius = IsArc() ? centre.Distance(from) : centre.Distance(tail.position);
            outer = centre.Distance(tail.position);
            if (radius < kAngularChainPointTolerance || outer < kAngularChainPointTolerance) {
                return false;
            }
        } else if (IsBaseline()) {
            (IsArc() ? outer : radius) += tail.spacing;
        }
        std::unique_ptr<Feature2dBase> dimension;
        if (IsArc()) {
            dimension = FeatureCreator::CreateArcDimensionFeature(centre, radius, start, end,
                                                                  outer - radius, 0, QString(), 0,
                                                                  tail.position, &setting, 0);
        } else {
            dimension = FeatureCreator::CreateAngularDimensionFeature(
                centre, from, to, radius, 0, QString(), 0, tail.position, &setting, 0);
        }
        if (dimension == nullptr) {
            return false;
        }
        chain.AddFeature(std::move(dimension));
    }
    return builder.FinishList(chain, mode);
}

}  // namespace QK2Command
