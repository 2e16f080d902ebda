/*
 * Checks how parameter items holding a colour, line type, line width, layer, drawing, component or
 * setting compare, merge, copy and read back. Small factories return closures that fill an item;
 * Make creates an item by its type number and runs a closure on it. One table of item pairs, each
 * with its expected equality, drives both the equality test and the merge test, so a row added
 * there is checked by both. The closures keep raw pointers into the fixture's Objects, which has
 * to outlive the items filled from them.
 */
#include "commands/framework/ColorParameterItem.h"
#include "commands/framework/DrawComponentParameterItem.h"
#include "commands/framework/DrawingParameterItem.h"
#include "commands/framework/ImageSettingParameterItem.h"
#include "commands/framework/LayerParameterItem.h"
#include "commands/framework/LineTypeParameterItem.h"
#include "commands/framework/LineWidthParameterItem.h"
#include "commands/framework/SettingParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawing2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace QK2Command;

namespace {

// What the items point to: two documents' tables, drawings and part
// layouts, so that rows can tell "same value" from "same object".
struct Objects {
    Draw2dDocument document;
    Draw2dDocument other;
    // The drawings and the layout are not added to either document; the rows use them by address
    // alone.
    Paper2dFeature paper;
    PartDrawing2dFeature partDrawing;
    PartDrawingLayout layout;
    DrawComponent2dFeatureDefineTable definitions;
    DrawComponent2dFeatureDefineTable otherDefinitions;
};

using Fill = std::function<void(ParameterItemBase&)>;

// Captures by value, so the number, the document pointer and the mode are fixed when the row is
// built, while the table is fetched from the document each time the closure runs.
Fill Color(std::int16_t number, const Draw2dDocument* document, int pickerMode = 1) {
    return [=](ParameterItemBase& item) {
        auto& color = static_cast<ColorParameterItem&>(item);
        color.SetColorNo(number);
        color.SetTable(document->GetColorFeatureTable());
        color.SetPickerMode(pickerMode);
    };
}

// The picker mode defaults to 1, so a row that passes 0 differs from its partner in a field that
// must not affect equality.
Fill LineType(std::int16_t number, const Draw2dDocument* document, int pickerMode = 1) {
    return [=](ParameterItemBase& item) {
        auto& lineType = static_cast<LineTypeParameterItem&>(item);
        lineType.SetLineTypeNo(number);
        lineType.SetTable(document->GetLineTypeFeatureTable());
        lineType.SetPickerMode(pickerMode);
    };
}

// Number and width are set together because either can decide equality: the width counts once both
// numbers are -1.
Fill LineWidth(std::int16_t number, double width, const Draw2dDocument* document) {
    return [=](ParameterItemBase& item) {
        auto& lineWidth = static_cast<LineWidthParameterItem&>(item);
        lineWidth.SetLineWidth(number, width);
        lineWidth.SetTable(document->GetLineWidthFeatureTable());
    };
}

// The layer id is the value; document and flags go along so that rows can vary them, such as flags
// 11 against the default 27, and still expect equal items.
Fill Layer(int layerId, Draw2dDocument* document, std::uint16_t flags = 27) {
    return [=](ParameterItemBase& item) {
        auto& layer = static_cast<LayerParameterItem&>(item);
        layer.SetLayerId(layerId);
        layer.SetDocument(document);
        layer.SetLayerPickerFlags(flags);
    };
}

// Drawing and layout together make up the value, and layout may be null for a drawing taken
// without one. The document and the kinds mask are extras that equality ignores.
Fill Drawing(DrawingFeatureBase* drawing, PartDrawingLayout* layout, Draw2dDocument* document,
             std::uint32_t kinds = 7) {
    return [=](ParameterItemBase& item) {
        auto& chosen = static_cast<DrawingParameterItem&>(item);
        chosen.SetDrawing(drawing, layout);
        chosen.SetDocument(document);
        chosen.SetDrawingKinds(kinds);
    };
}

// Here the table belongs to the value: definition 4 of one table is not definition 4 of another,
// whereas the colour and line rows ignore which table is set.
Fill Component(int definitionId, const DrawComponent2dFeatureDefineTable* table) {
    return [=](ParameterItemBase& item) {
        auto& component = static_cast<DrawComponentParameterItem&>(item);
        component.SetDefineTable(table);
        component.SetDefineId(definitionId);
    };
}

// The setting is a local that ends with the closure, so the items depend on SetSetting taking a
// copy instead of keeping the address.
Fill Marker(double size) {
    return [=](ParameterItemBase& item) {
        PointMarkerSetting setting;
        setting.SetType(3);
        setting.SetSize(size);
        static_cast<SettingParameterItem&>(item).SetSetting(&setting);
    };
}

// Goes into the same kItemSetting item as Marker but carries another setting class, which gives
// the rows a pair that cannot be equal.
Fill General(std::int16_t colorNo) {
    return [=](ParameterItemBase& item) {
        GeneralFeatureSetting setting;
        setting.SetColorNo(colorNo);
        static_cast<SettingParameterItem&>(item).SetSetting(&setting);
    };
}

// Sets the contrast and leaves the other values at their defaults, so two image settings made here
// differ in contrast alone. The merge test relies on that when it expects the brightness to
// survive.
Fill Image(float contrast) {
    return [=](ParameterItemBase& item) {
        ImageSetting setting;
        setting.SetContrast(contrast);
        static_cast<SettingParameterItem&>(item).SetSetting(&setting);
    };
}

// Fills a and b go into two separate items of the same type. The flag equal is the expected result
// in both directions, and for items that are not settings it also says whether the merged value
// survives.
struct EqualityCase {
    const char* what;
    int type;
    Fill a;
    Fill b;
    bool equal;
};

// The rows hold addresses of members of o, so o must outlive the returned vector. The line width
// rows show the two-step rule: 3/0.25 equals 3/0.35 because the numbers match, -1/0.25 differs
// from -1/0.35 because only the width is left to compare, and 2/0.25 differs from -1/0.25 although
// the widths match.
std::vector<EqualityCase> EqualityCases(Objects& o) {
    return {
        {"colour: same number, other table and picker mode", kItemColor, Color(3, &o.document),
         Color(3, &o.other, 2), true},
        {"colour: other number", kItemColor, Color(3, &o.document), Color(4, &o.document), false},
        {"colour: none and none", kItemColor, Color(-1, &o.document), Color(-1, &o.other), true},
        {"line type: same number, other table", kItemLineType, LineType(5, &o.document),
         LineType(5, &o.other, 0), true},
        {"line type: other number", kItemLineType, LineType(5, &o.document),
         LineType(-1, &o.document), false},
        {"line width: same number, other widths", kItemLineWidth, LineWidth(3, 0.25, &o.document),
         LineWidth(3, 0.35, &o.other), true},
        {"line width: no number, other widths", kItemLineWidth, LineWidth(-1, 0.25, &o.document),
         LineWidth(-1, 0.35, &o.document), false},
        {"line width: no number, same width", kItemLineWidth, LineWidth(-1, 0.25, &o.document),
         LineWidth(-1, 0.25, &o.other), true},
        {"line width: a number and none, same width", kItemLineWidth,
         LineWidth(2, 0.25, &o.document), LineWidth(-1, 0.25, &o.document), false},
        {"layer: same id, other document and flags", kItemLayer, Layer(7, &o.document),
         Layer(7, &o.other, 11), true},
        {"layer: other id", kItemLayer, Layer(7, &o.document), Layer(8, &o.document), false},
        {"drawing: same drawing, no layout", kItemDrawing, Drawing(&o.paper, nullptr, &o.document),
         Drawing(&o.paper, nullptr, &o.other, 1), true},
        {"drawing: same drawing through a layout and without", kItemDrawing,
         Drawing(&o.paper, &o.layout, &o.document), Drawing(&o.paper, nullptr, &o.document), false},
        {"drawing: other drawing, same layout", kItemDrawing,
         Drawing(&o.paper, &o.layout, &o.document), Drawing(&o.partDrawing, &o.layout, &o.document),
         false},
        {"component: same id and table", kItemDrawComponent, Component(4, &o.definitions),
         Component(4, &o.definitions), true},
        {"component: same id, other table", kItemDrawComponent, Component(4, &o.definitions),
         Component(4, &o.otherDefinitions), false},
        {"component: other id", kItemDrawComponent, Component(4, &o.definitions),
         Component(5, &o.definitions), false},
        {"setting: equal markers", kItemSetting, Marker(1.0), Marker(1.0), true},
        {"setting: markers of other sizes", kItemSetting, Marker(1.0), Marker(2.0), false},
        {"setting: a marker and a general setting", kItemSetting, Marker(1.0), General(3), false},
        {"image setting: equal contrast", kItemImageSetting, Image(0.25f), Image(0.25f), true},
        {"image setting: other contrast", kItemImageSetting, Image(0.25f), Image(0.75f), false},
    };
}

// The fills downcast without a check, so type and fill have to belong together; a Color fill on a
// kItemLayer item would be undefined behaviour.
std::unique_ptr<ParameterItemBase> Make(int type, const Fill& fill) {
    std::unique_ptr<ParameterItemBase> item = ParameterItemBase::CreateItem(type);
    fill(*item);
    return item;
}

// Starts from null, so an item without a setting yields null. The pointer refers to the setting
// the item itself holds, which lets the tests compare addresses to see whether two items share one
// or whether it was replaced.
const FeatureSettingBase* SettingOf(const ParameterItemBase& item) {
    FeatureSettingBase* setting = nullptr;
    static_cast<const SettingParameterItem&>(item).GetSetting(setting);
    return setting;
}

class SettingItemTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so no test sees changes another one made to these
    // objects.
    Objects o;
};

TEST_F(SettingItemTest, EqualityComparesTheValueNotTheObjectsItIsShownWith) {
    for (const EqualityCase& c : EqualityCases(o)) {
        SCOPED_TRACE(c.what);
        const auto a = Make(c.type, c.a);
        const auto b = Make(c.type, c.b);
        // An empty item is unequal to a filled one, so without these two checks a fill that set
        // nothing could make an unequal row pass for the wrong reason.
        ASSERT_FALSE(a->IsEmpty());
        ASSERT_FALSE(b->IsEmpty());
        // Asked both ways because each item runs its own comparison and could look at different
        // fields.
        EXPECT_EQ(a->IsEqual(*b), c.equal);
        EXPECT_EQ(b->IsEqual(*a), c.equal);
        const auto empty = ParameterItemBase::CreateItem(c.type);
        EXPECT_FALSE(a->IsEqual(*empty));
        EXPECT_FALSE(empty->IsEqual(*a));
    }
}

// The property bar's merge over several selected features: a number, layer,
// drawing or component survives only when all share it; a setting keeps the
// values its settings share and is never emptied.
TEST_F(SettingItemTest, IntersectionKeepsWhatBothShare) {
    for (const EqualityCase& c : EqualityCases(o)) {
        SCOPED_TRACE(c.what);
        const auto a = Make(c.type, c.a);
        const auto b = Make(c.type, c.b);
        // The merge changes the item it is called on, so it runs on clones and a stays intact as
        // the reference for the checks below.
        const auto merged = a->Clone();
        // True means the merge was carried out, not that something survived: colours 3 and 4 also
        // return true and leave the item empty.
        EXPECT_TRUE(merged->IntersectWith(*b));
        const auto withEmpty = a->Clone();
        EXPECT_TRUE(withEmpty->IntersectWith(*ParameterItemBase::CreateItem(c.type)));
        // Items with a single value keep it or lose it as a whole, so the row's equal flag
        // decides: line width 3/0.25 merged with 3/0.35 stays, layer 7 merged with layer 8 becomes
        // empty. An empty partner shares nothing and empties the item too.
        if (!merged->IsSettingItem()) {
            EXPECT_EQ(merged->IsEmpty(), !c.equal);
            if (c.equal) {
                EXPECT_TRUE(merged->IsEqual(*a));
            }
            EXPECT_TRUE(withEmpty->IsEmpty());

            // In the unequal rows this is the case that matters: the differing value of b would
            // have emptied the item had it been clearable.
            const auto kept = a->Clone();
            kept->SetClearable(false);
            EXPECT_TRUE(kept->IntersectWith(*b));
            EXPECT_TRUE(kept->IsEqual(*a)) << "a non-clearable value stays";
            continue;
        }
        EXPECT_FALSE(merged->IsEmpty());
        EXPECT_NE(SettingOf(*merged), SettingOf(*a)) << "the merge works on the clone's copy";
        // The expected result comes from the setting class's own merge, run on a separate copy.
        // The item must therefore give the same outcome as SettingAndSetting, whichever values the
        // two settings share.
        const std::unique_ptr<FeatureSettingBase> expected = SettingOf(*a)->CopyObject();
        expected->SettingAndSetting(SettingOf(*b));
        EXPECT_TRUE(SettingOf(*merged)->IsEqual(*expected));
        EXPECT_FALSE(withEmpty->IsEmpty());
        // The opposite of the single-value items above, where merging with an empty item clears
        // the value.
        EXPECT_TRUE(withEmpty->IsEqual(*a)) << "an empty item leaves the setting as it was";
    }
}

TEST_F(SettingItemTest, MergedImageSettingsLeaveTheValuesTheyDoNotShareUnset) {
    // Contrasts 0.25 and 0.75 differ, so the merged contrast becomes the unset marker. Neither
    // fill touched the brightness, so both hold the default and it stays.
    const auto a = Make(kItemImageSetting, Image(0.25f));
    const auto b = Make(kItemImageSetting, Image(0.75f));
    ASSERT_TRUE(a->IntersectWith(*b));
    const auto* setting = dynamic_cast<const ImageSetting*>(SettingOf(*a));
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->GetContrast(), kUnsetSettingFloat);
    EXPECT_EQ(setting->GetBrightness(), ImageSetting::kDefaultBrightness);

    // Settings of another class are not merged at all.
    const auto marker = Make(kItemSetting, Marker(1.0));
    // The call still reports true, and the marker keeps its size of 1.0, as the comparison with a
    // newly made one shows.
    const auto general = Make(kItemSetting, General(3));
    ASSERT_TRUE(marker->IntersectWith(*general));
    EXPECT_TRUE(marker->IsEqual(*Make(kItemSetting, Marker(1.0))));
}

// Copy carries the objects an item is shown with; SetValueFrom only the
// value, except that a component item always takes the source's definitions.
TEST_F(SettingItemTest, CopyTakesEveryFieldAndSetValueFromOnlyTheValue) {
    // The fields given to a source must differ from those of a newly created item. Otherwise
    // hasSourceFields would already hold for an item that SetValueFrom had left alone, and the
    // rows expecting false would fail.
    struct Case {
        const char* what;
        int type;
        Fill source;
        // Whether target holds the source's own fields beside the value.
        std::function<bool(const ParameterItemBase& target)> hasSourceFields;
        // True for the component row, whose table is part of the value and so has to travel with
        // it.
        bool setValueTakesFields;
    } const cases[] = {
        {"colour", kItemColor, Color(3, &o.other, 2),
         [&](const ParameterItemBase& t) {
             const auto& item = static_cast<const ColorParameterItem&>(t);
             return item.GetTable() == o.other.GetColorFeatureTable() && item.GetPickerMode() == 2;
         },
         false},
        {"line type", kItemLineType, LineType(5, &o.other, 0),
         [&](const ParameterItemBase& t) {
             const auto& item = static_cast<const LineTypeParameterItem&>(t);
             return item.GetTable() == o.other.GetLineTypeFeatureTable() &&
                    item.GetPickerMode() == 0;
         },
         false},
        {"line width", kItemLineWidth,
         [&](ParameterItemBase& item) {
             // The LineWidth factory has no picker mode argument, so this fill runs the factory's
             // closure first and then sets the mode.
             LineWidth(-1, 0.5, &o.document)(item);
             static_cast<LineWidthParameterItem&>(item).SetPickerMode(4);
         },
         [&](const ParameterItemBase& t) {
             const auto& item = static_cast<const LineWidthParameterItem&>(t);
             return item.GetTable() == o.document.GetLineWidthFeatureTable() &&
                    item.GetPickerMode() == 4;
         },
         false},
        {"layer", kItemLayer, Layer(7, &o.other, 15),
         [&](const ParameterItemBase& t) {
             const auto& item = static_cast<const LayerParameterItem&>(t);
             return item.GetDocument() == &o.other && item.GetLayerPickerFlags() == 15;
         },
         false},
        {"drawing", kItemDrawing, Drawing(&o.partDrawing, &o.layout, &o.other, 2),
         [&](const ParameterItemBase& t) {
             // The layout is not asked about because it belongs to the value, which the IsEqual
             // checks in the loop cover.
             const auto& item = static_cast<const DrawingParameterItem&>(t);
             return item.GetDocument() == &o.other && item.GetDrawingKinds() == 2;
         },
         false},
        {"component", kItemDrawComponent, Component(9, &o.otherDefinitions),
         [&](const ParameterItemBase& t) {
             return static_cast<const DrawComponentParameterItem&>(t).GetDefineTable() ==
                    &o.otherDefinitions;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto source = Make(c.type, c.source);
        const auto copied = ParameterItemBase::CreateItem(c.type);
        copied->Copy(*source);
        EXPECT_TRUE(copied->IsEqual(*source));
        EXPECT_TRUE(c.hasSourceFields(*copied));

        // A second new item, since copied already holds the source's fields and could not show
        // what SetValueFrom alone brings over. For the component row IsEqual needs both id 9 and
        // the other table, so it could not pass if the table stayed behind.
        const auto given = ParameterItemBase::CreateItem(c.type);
        ASSERT_TRUE(given->SetValueFrom(*source));
        EXPECT_FALSE(given->IsEmpty());
        EXPECT_TRUE(given->IsEqual(*source));
        EXPECT_EQ(c.hasSourceFields(*given), c.setValueTakesFields);

        // An empty source empties the item, which keeps its fields.
        ASSERT_TRUE(copied->SetValueFrom(*ParameterItemBase::CreateItem(c.type)));
        EXPECT_TRUE(copied->IsEmpty());
        // The component row is left out because its table follows the source, here an empty item,
        // so the earlier table is not expected to remain.
        if (!c.setValueTakesFields) {
            EXPECT_TRUE(c.hasSourceFields(*copied));
        }
    }
}

TEST_F(SettingItemTest, SettingsArriveOnlyThroughSetSettingAndCopy) {
    // The option and the document set below lie outside the setting, so they show whether Copy
    // carries the item's own fields as well.
    const auto source = Make(kItemImageSetting, Image(0.25f));
    auto& image = static_cast<ImageSettingParameterItem&>(*source);
    image.SetImageOption(2);
    image.SetDocument(&o.document);

    // SetValueFrom is refused and changes nothing, even from a setting.
    const auto target = Make(kItemImageSetting, Image(0.75f));
    // The unchanged address shows that the setting object was not replaced, and the inequality
    // that 0.25 was not written into the one holding 0.75.
    const FeatureSettingBase* before = SettingOf(*target);
    EXPECT_FALSE(target->SetValueFrom(*source));
    EXPECT_EQ(SettingOf(*target), before);
    EXPECT_FALSE(target->IsEqual(*source));

    target->Copy(*source);
    EXPECT_TRUE(target->IsEqual(*source));
    EXPECT_NE(SettingOf(*target), SettingOf(*source)) << "a copy of its own";
    const auto& copied = static_cast<const ImageSettingParameterItem&>(*target);
    EXPECT_EQ(copied.GetImageOption(), 2);
    EXPECT_EQ(copied.GetDocument(), &o.document);

    // Copying an empty item drops the setting.
    target->Copy(*ParameterItemBase::CreateItem(kItemImageSetting));
    EXPECT_TRUE(target->IsEmpty());
    EXPECT_EQ(SettingOf(*target), nullptr);

    // Clear drops the setting even when the item is not clearable.
    source->SetClearable(false);
    // The flag protects the value in IntersectWith but not here: an explicit Clear succeeds and
    // empties the item.
    EXPECT_TRUE(source->Clear());
    EXPECT_TRUE(source->IsEmpty());
    EXPECT_EQ(SettingOf(*source), nullptr);
}

TEST_F(SettingItemTest, NumbersReadBackThroughTheirGetters) {
    ColorParameterItem color;
    // 99 is a marker value: a getter that fails must leave the caller's variable alone.
    std::int16_t number = 99;
    EXPECT_FALSE(color.GetColorNo(number));
    EXPECT_EQ(number, 99) << "untouched when empty";
    // Negative numbers count as values, so an item holding -5 is not empty and gives back -5.
    color.SetColorNo(-5);
    ASSERT_TRUE(color.GetColorNo(number));
    EXPECT_EQ(number, -5);

    // The colour reader serves line types too.
    LineTypeParameterItem lineType;
    EXPECT_FALSE(lineType.GetColorNo(number));
    // 0x7FFF is 32767, the largest std::int16_t, so the upper end of the range has to come back
    // unchanged.
    lineType.SetLineTypeNo(0x7FFF);
    ASSERT_TRUE(lineType.GetColorNo(number));
    EXPECT_EQ(number, 0x7FFF);

    LineWidthParameterItem lineWidth;
    double width = 0.0;
    EXPECT_FALSE(lineWidth.GetLineWidth(number, width));
    // With number -1 the width still comes back. Exact comparison of the double works because 0.18
    // is stored and returned without arithmetic.
    lineWidth.SetLineWidth(-1, 0.18);
    ASSERT_TRUE(lineWidth.GetLineWidth(number, width));
    EXPECT_EQ(number, -1);
    EXPECT_EQ(width, 0.18);

    LayerParameterItem layer;
    int layerId = 0;
    EXPECT_FALSE(layer.GetLayerId(layerId));
    // Emptiness cannot be read from the id, since -1 is held and returned like other ids; callers
    // have to look at the getter's result.
    layer.SetLayerId(-1);
    ASSERT_TRUE(layer.GetLayerId(layerId));
    EXPECT_EQ(layerId, -1) << "the id is the value, whatever it is";
}

}  // namespace
