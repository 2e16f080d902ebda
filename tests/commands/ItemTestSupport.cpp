/*
 * Builds, fills and reads parameter items for tests that run over many item types. An item comes
 * from MakeItem by its type number, gets a known value from FillValue through the setter of its
 * concrete class, and PointOf reads a point back where the type has one. The order matters for
 * list items, which need the options set by MakeItem before FillValue can select one. FillValue
 * and PointOf choose their casts by GetType(), so that number has to agree with the real class of
 * the item.
 */
#include "ItemTestSupport.h"

#include "commands/framework/ColorParameterItem.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/DrawComponentParameterItem.h"
#include "commands/framework/DrawingParameterItem.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/FilePathParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LayerParameterItem.h"
#include "commands/framework/LineTypeParameterItem.h"
#include "commands/framework/LineWidthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/framework/SettingParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "commands/framework/ToleranceParameterItem.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawing2dFeature.h"
#include "core/vivoru/settings/PointMarkerSetting.h"

#include <gtest/gtest.h>

using namespace QK2Command;

namespace itemtest {

// The caller owns the item. Types other than list and multi are returned just as the factory made
// them; both casts give null for them and the blocks are skipped.
std::unique_ptr<ParameterItemBase> MakeItem(int type) {
    std::unique_ptr<ParameterItemBase> item = ParameterItemBase::CreateItem(type);
    if (auto* list = dynamic_cast<ListParameterItem*>(item.get())) {
        // FillValue selects index 1 or 2, so the list needs at least three options.
        list->SetOptionsFromString(QStringLiteral("a|b|c"));
    }
    if (auto* multi = dynamic_cast<MultiParameterItem*>(item.get())) {
        // FillValue stores a point in a multi item, so check that branch before narrowing this
        // mask.
        multi->SetAcceptedKinds(0x1F);
    }
    return item;
}

// Variant 0 gives the first value. Elsewhere any other number gives the second, but the point
// types calculate with it, so keep to 0 and 1. The assertions at the end only leave this function;
// a caller that must stop has to check for a fatal failure itself.
void FillValue(ParameterItemBase& item, int variant) {
    // Static, so that the address handed to a drawing item stays valid after the return and is the
    // same on each call.
    static Paper2dFeature paper;
    static PartDrawing2dFeature partDrawing;
    const TqGePnt2d pick(1, 1);
    // The feature types share the pick point, so their two variants differ only in this record id.
    const RecordId record = variant == 0 ? 5 : 6;
    // Stays false for a type without a case, so a new item type fails below until it is given a
    // value here.
    bool ok = false;
    switch (item.GetType()) {
        case kItemDouble:
        case kItemLength:
        case kItemAngle:
            // Both numbers are exact in binary, so tests can compare them for equality.
            ok = static_cast<DoubleParameterItem&>(item).SetValue(variant == 0 ? 1.25 : 2.5);
            break;
        case kItemInteger:
            ok = static_cast<IntegerParameterItem&>(item).SetValue(variant == 0 ? -5 : 7);
            break;
        case kItemText:
            ok = static_cast<TextParameterItem&>(item).SetText(variant == 0 ? "abc" : "abd");
            break;
        case kItemList:
            ok = static_cast<ListParameterItem&>(item).SetSelectedIndex(variant == 0 ? 1 : 2);
            break;
        case kItemScale:
            ok = static_cast<ScaleParameterItem&>(item).SetValue(2, variant == 0 ? 3 : 4);
            break;
        case kItemPoint:
            ok = static_cast<PointParameterItem&>(item).SetValue(TqGePnt2d(1, 2 + variant));
            break;
        case kItemPointArray:
            // Only the last point moves, from (1, 0) to (2, 0), and that is the one PointOf reads.
            ok = static_cast<PointArrayParameterItem&>(item).SetPoints(
                {TqGePnt2d(0, 0), TqGePnt2d(1 + variant, 0)});
            break;
        case kItemFeature:
            ok =
                static_cast<FeatureParameterItem&>(item).SetFeature(FeatureLayout(record, 1), pick);
            break;
        case kItemFeatureList:
            ok = static_cast<FeatureListParameterItem&>(item).TogglePick(1, record, pick);
            break;
        case kItemFeatureSequenceList:
            ok = static_cast<FeatureSequenceListParameterItem&>(item).AddFeature(1, record, pick);
            break;
        case kItemFeatureSequence:
            ok = static_cast<FeatureSequenceParameterItem&>(item).AppendFeature(1, record, pick);
            break;
        case kItemFeatureGroup:
            ok = static_cast<FeatureGroupParameterItem&>(item).AddFeatures(
                {FeatureLayout(record, 1)}, kGroupPickAdd, 0, {});
            break;
        case kItemColor:
            ok = static_cast<ColorParameterItem&>(item).SetColorNo(variant == 0 ? 3 : 4);
            break;
        case kItemLineType:
            ok = static_cast<LineTypeParameterItem&>(item).SetLineTypeNo(variant == 0 ? 3 : 4);
            break;
        case kItemLineWidth:
            ok = static_cast<LineWidthParameterItem&>(item).SetLineWidth(variant == 0 ? 2 : 3, 0.0);
            break;
        case kItemLayer:
            ok = static_cast<LayerParameterItem&>(item).SetLayerId(variant == 0 ? 3 : 4);
            break;
        case kItemDrawing:
            // The cast gives both arms the common base type, which the conditional operator cannot
            // find for pointers to two different derived classes.
            ok = static_cast<DrawingParameterItem&>(item).SetDrawing(
                variant == 0 ? static_cast<DrawingFeatureBase*>(&paper) : &partDrawing, nullptr);
            break;
        case kItemSetting:
        // The braces confine the local setting, because later case labels may not jump past its
        // initialisation.
        case kItemImageSetting: {
            PointMarkerSetting setting;
            setting.SetSize(variant == 0 ? 1.0 : 2.0);
            ok = static_cast<SettingParameterItem&>(item).SetSetting(&setting);
            break;
        }
        case kItemDrawComponent:
            ok = static_cast<DrawComponentParameterItem&>(item).SetDefineId(variant == 0 ? 3 : 4);
            break;
        case kItemFilePath:
            ok = static_cast<FilePathParameterItem&>(item).SetPath(variant == 0 ? "a" : "b");
            break;
        case kItemMulti: {
            PointParameterItem point;
            // Same coordinates as for a point item, so PointOf gives (1, 2) or (1, 3) for both
            // types.
            point.SetValue(TqGePnt2d(1, 2 + variant));
            ok = static_cast<MultiParameterItem&>(item).SetPoint(point);
            break;
        }
        case kItemTolerance:
            ok = static_cast<ToleranceParameterItem&>(item).SetText(variant == 0 ? "a" : "b");
            break;
        default:
            break;
    }
    ASSERT_TRUE(ok) << "type " << item.GetType();
    // Catches a setter that reports success but leaves the item empty.
    ASSERT_FALSE(item.IsEmpty()) << "type " << item.GetType();
}

// Any type other than the two tested is cast to a point item, so pass only the three kinds that
// hold points. Getter results are not looked at, so fill the item first.
TqGePnt2d PointOf(const ParameterItemBase& item) {
    TqGePnt2d point;
    if (item.GetType() == kItemPointArray) {
        static_cast<const PointArrayParameterItem&>(item).GetLastPoint(point);
    } else if (item.GetType() == kItemMulti) {
        static_cast<const MultiParameterItem&>(item).GetPointItem().GetValue(point);
    } else {
        static_cast<const PointParameterItem&>(item).GetValue(point);
    }
    return point;
}

}  // namespace itemtest
