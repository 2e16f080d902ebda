/*
 * Builds a circle from a centre and a size, which is a radius or a diameter given by a length or a
 * point. RadiusOf reduces all these forms to one radius for both Execute and DrawPreview, so the
 * preview and the added circle follow the same rule. Execute turns a refused radius into a
 * message, while the preview just draws nothing.
 */
#include "commands/shape/Circle2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/LoadResString.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsCentre = 10719,
    kIdsCentreHelp = 10452,
    kIdsRadius = 10750,
    kIdsRadiusHelp = 10498,
    kIdsDiameter = 10751,
    kIdsDiameterHelp = 10500,
    kIdsRadiusNotPositive = 50010,
    kIdsDiameterNotPositive = 50027,
    kIdsRadiusTooLarge = 50025,
};

// Row 1 holds both size items, with ids 1 and 2, so the size is fetched by row as its current item
// and not by a fixed id.
constexpr int kSizeParameter = 1;

}  // namespace

void Circle2dCommand::CreateParameters() {
    PointParameterItem centre;
    AddSingleItemParameter(centre, kCentre, kIdsCentre, kIdsCentreHelp);

    // The size: a radius or a diameter, each typed or given by a point on
    // the circle; the radius comes first.
    auto size = std::make_unique<CommandParameter>();
    // Gives both size items the same set-up and returns what AddItem answers, which serves to make
    // one of them current. It fills size by reference, so it must run before AddParameter receives
    // size.
    const auto addSize = [&size](int id, unsigned nameId, unsigned helpId) {
        MultiParameterItem item;
        item.SetId(id);
        item.SetName(nameId);
        item.SetDescription(LoadResString(helpId));
        item.SetAcceptedKinds(kMultiAcceptPoint | kMultiAcceptLength);
        // Ties a size given by a point to the centre item as its base point.
        item.SetBasePointItemId(kCentre);
        item.SetHistoryEnabled(true);
        return size->AddItem(&item);
    };
    size->SetCurrentItem(addSize(kRadius, kIdsRadius, kIdsRadiusHelp));
    addSize(kDiameter, kIdsDiameter, kIdsDiameterHelp);
    AddParameter(size);
}

// Leaves radius untouched when it returns false. It does not check the sign or size of the result,
// which is left to the creator.
bool Circle2dCommand::RadiusOf(const MultiParameterItem& size, const TqGePnt2d& centre,
                               double& radius) {
    if (size.IsEmpty()) {
        return false;
    }
    switch (size.GetCurrentKind()) {
        case kItemPoint: {
            TqGePnt2d point;
            if (!size.GetPointItem().GetValue(point)) {
                return false;
            }
            // The point lies on the circle, so its distance is the radius under the diameter item
            // too: a point 10 away gives 10, not 5.
            radius = centre.Distance(point);
            return true;
        }
        case kItemLength: {
            double length = 0.0;
            if (!size.GetNumberItem().GetValue(length)) {
                return false;
            }
            // A typed 10 gives a radius of 5 under the diameter item and 10 under the radius item.
            radius = size.GetId() == kDiameter ? length / 2.0 : length;
            return true;
        }
        default:
            return false;
    }
}

int Circle2dCommand::Execute(int) {
    const ParameterItemBase* centreItem = FindItemById(kCentre);
    const auto* size = dynamic_cast<const MultiParameterItem*>(GetCurrentItem(kSizeParameter));
    if (centreItem == nullptr || centreItem->IsEmpty() || size == nullptr || size->IsEmpty()) {
        return kExecuteMoreInput;
    }
    TqGePnt2d centre;
    double radius = 0.0;
    // The centre must be read first, because RadiusOf measures a point size from it.
    if (!GetItemPoint(centreItem, centre, 1) || !RadiusOf(*size, centre, radius)) {
        return kExecuteMoreInput;
    }
    // A radius of 0 or below, or too large, gives no circle.
    std::unique_ptr<Circle2dFeature> circle = FeatureCreator::CreateCircleFeature(centre, radius);
    if (circle == nullptr) {
        // The creator does not say why it refused, so the sign of the radius tells: above 0 it was
        // too large, otherwise not positive.
        if (radius > 0.0) {
            return RefuseInput(kIdsRadiusTooLarge);
        }
        // The message names the quantity the user entered, though the radius is what was tested.
        return RefuseInput(size->GetId() == kDiameter ? kIdsDiameterNotPositive
                                                      : kIdsRadiusNotPositive);
    }
    return AddShapeFeature(std::move(circle));
}

void Circle2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    // Empty point inputs give the cursor, so the circle follows it.
    PointParameterItem centreValue;
    TqGePnt2d centre;
    if (!GetParameterValueById(kCentre, centreValue) || !GetItemPoint(&centreValue, centre, 1)) {
        return;
    }
    MultiParameterItem sizeValue;
    double radius = 0.0;
    // With a point as size, moving either the centre or the size point changes the radius drawn.
    if (!GetParameterValue(kSizeParameter, sizeValue) || !RadiusOf(sizeValue, centre, radius)) {
        return;
    }
    std::unique_ptr<Circle2dFeature> circle = FeatureCreator::CreateCircleFeature(centre, radius);
    // A refused radius is passed over without a message, as this is only a preview.
    if (circle == nullptr) {
        return;
    }
    ApplyCurrentAttributes(*circle);
    DrawRubberbandFeature(*circle);
}

}  // namespace QK2Command
