/*
 * Supplies the behaviour shared by the typed input items: creation by type code, cloning, copying,
 * clearing and comparing. Clone builds on the other two steps, as CreateItem picks the class and
 * the virtual Copy then fills the new object. Emptiness is kept as a flag apart from the value,
 * which lives in the derived classes, so clearing and the first part of a comparison need no
 * knowledge of the value. The base versions of SetValueFrom and IsEqual refuse, and a derived
 * class has to override them to take or compare values.
 */
#include "commands/framework/ParameterItemBase.h"

#include "commands/framework/AngleParameterItem.h"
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
#include "commands/framework/ImageSettingParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LayerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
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
#include "platform/LoadResString.h"

namespace QK2Command {

// The code must lead to the class that reports it, because Clone and many callers cast or copy on
// the strength of the type code. A new item type needs a case here, or its items cannot be cloned
// and so cannot enter the history or a modifier.
std::unique_ptr<ParameterItemBase> ParameterItemBase::CreateItem(int type) {
    switch (type) {
        case kItemDouble:
            return std::make_unique<DoubleParameterItem>();
        case kItemLength:
            return std::make_unique<LengthParameterItem>();
        case kItemAngle:
            return std::make_unique<AngleParameterItem>();
        case kItemInteger:
            return std::make_unique<IntegerParameterItem>();
        case kItemText:
            return std::make_unique<TextParameterItem>();
        case kItemList:
            return std::make_unique<ListParameterItem>();
        case kItemScale:
            return std::make_unique<ScaleParameterItem>();
        case kItemPoint:
            return std::make_unique<PointParameterItem>();
        case kItemPointArray:
            return std::make_unique<PointArrayParameterItem>();
        case kItemFeature:
            return std::make_unique<FeatureParameterItem>();
        case kItemFeatureList:
            return std::make_unique<FeatureListParameterItem>();
        case kItemFeatureSequenceList:
            return std::make_unique<FeatureSequenceListParameterItem>();
        case kItemFeatureSequence:
            return std::make_unique<FeatureSequenceParameterItem>();
        case kItemFeatureGroup:
            return std::make_unique<FeatureGroupParameterItem>();
        case kItemColor:
            return std::make_unique<ColorParameterItem>();
        case kItemLineType:
            return std::make_unique<LineTypeParameterItem>();
        case kItemLineWidth:
            return std::make_unique<LineWidthParameterItem>();
        case kItemLayer:
            return std::make_unique<LayerParameterItem>();
        case kItemDrawing:
            return std::make_unique<DrawingParameterItem>();
        case kItemSetting:
            return std::make_unique<SettingParameterItem>();
        case kItemImageSetting:
            return std::make_unique<ImageSettingParameterItem>();
        case kItemDrawComponent:
            return std::make_unique<DrawComponentParameterItem>();
        case kItemFilePath:
            return std::make_unique<FilePathParameterItem>();
        case kItemMulti:
            return std::make_unique<MultiParameterItem>();
        case kItemTolerance:
            return std::make_unique<ToleranceParameterItem>();
        default:
            return nullptr;
    }
}

std::unique_ptr<ParameterItemBase> ParameterItemBase::Clone() const {
    std::unique_ptr<ParameterItemBase> clone = CreateItem(m_type);
    if (clone) {
        // Copy is virtual, so the call runs the version of the class just created, and fields
        // added by a derived override come along.
        clone->Copy(*this);
    }
    return clone;
}

// Just the flag changes. Code that reads the value of a derived item has to check IsEmpty first,
// as the old value is still there.
bool ParameterItemBase::Clear() {
    if (!m_clearable) {
        return false;
    }
    m_empty = true;
    return true;
}

bool ParameterItemBase::SetValueFrom(const ParameterItemBase& /*source*/) {
    return false;
}

// Id, name, keep mode and the empty flag are all overwritten, so this is not the way to pass on a
// value alone; SetValueFrom is.
void ParameterItemBase::Copy(const ParameterItemBase& source) {
    if (&source == this) {
        return;
    }
    // The type code belongs to the class: a copy across classes must not make
    // an item misreport what it is.
    const int type = m_type;
    *this = source;
    // A length item (2) that copies an angle item (3) takes its fields but still reports 2.
    m_type = type;
}

// When the result is false, equal has not been written and the caller must go on to compare the
// values. IsEmpty is virtual, so a class with its own notion of emptiness is respected.
bool ParameterItemBase::IsEqualByEmptiness(const ParameterItemBase& other, bool& equal) const {
    const bool empty = IsEmpty();
    if (empty != other.IsEmpty()) {
        equal = false;
        return true;
    }
    if (empty) {
        equal = true;
        return true;
    }
    return false;
}

// With no value to compare, the base answers false even for the item itself. Under a class that
// keeps this version, IntersectWith clears and the history finds no duplicates.
bool ParameterItemBase::IsEqual(const ParameterItemBase& /*other*/) const {
    return false;
}

bool ParameterItemBase::IntersectWith(const ParameterItemBase& other) {
    if (!IsEqual(other)) {
        // Clear respects the clearable flag, so an item that is not clearable keeps its value even
        // when the two differ.
        Clear();
    }
    return true;
}

bool ParameterItemBase::SetId(int id) {
    if (id < 0) {
        return false;
    }
    // 70000 is stored as 4464 (70000 - 65536). An id of 0xFFFF equals kNoBasePointItem, so such an
    // item cannot be named as a base point.
    m_id = static_cast<std::uint16_t>(id & 0xFFFF);
    return true;
}

void ParameterItemBase::SetName(unsigned stringId) {
    const QString text = LoadResString(stringId);
    if (!text.isEmpty()) {
        m_name = text;
    }
}

}  // namespace QK2Command
