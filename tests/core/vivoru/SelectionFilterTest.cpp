/*
 * Checks the filters that decide whether a feature may be selected: by kind, layer, drawing,
 * colour, line type, line width and attributes, and the SelectionFilter that combines them. An
 * empty sub-filter lets everything through, while a filled one wants a match. The combined filter
 * consults its sub-filters only in mode 1, and then a single refusal is enough to reject the
 * feature. The fixture tests run it on one line plus a context, which supplies what the line does
 * not carry itself, such as the drawing id and the numbers of its layer.
 */
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/selection/SelectionFilter.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace {

// A zero mask has two meanings. In a filter object it says that no filter is set, so even the
// kinds 999 and -1 pass; in the static FilterFeature it is a mask without bits, so nothing passes.
// Code calling the static function cannot use 0 for "all".
TEST(SelectionFilterFeatureKind, MaskZeroAdmitsEveryKindButFilterFeatureDoesNot) {
    const SelectionFeatureFilter empty;
    EXPECT_EQ(empty.IsFilterEmpty(), 1);
    for (int kind : {1, 2, 8, 13, 32, 50, 55, 59, 70, 71, 90, 100, int{kFeatureRegion}, 999, -1}) {
        EXPECT_EQ(empty.IsFeatureSelectable(kind), 1) << kind;
        // The raw test the command items use lets nothing through a zero mask.
        EXPECT_EQ(SelectionFeatureFilter::FilterFeature(kind, 0), 0) << kind;
    }
}

// Kinds are looked up in the mask by an assigned bit, so 1 << kind would give wrong answers. Mind
// the similar literals: 0x7E0000 is bits 17 to 22, 0x800000 is bit 23 and 0x8000000 is bit 27.
// 0xEFFFFFFF lacks only bit 28, and that is enough to stop a kind that has no bit of its own.
TEST(SelectionFilterFeatureKind, MaskDecodesByKindBitsNotByKindShift) {
    struct Case {
        std::uint32_t mask;
        int kind;
        int expected;
    };
    const Case cases[] = {
        {0xDFE, kFeatureLine, 1},
        {0xDFE, kFeaturePointMarker, 0},
        {0xDFE, kFeatureText, 0},
        {0xDFE, kFeatureSemiInfiniteLine, 1},
        {0x7E0000, kFeatureLinearDimension, 1},
        {0x7E0000, kFeatureParallelDimension, 1},
        {0x7E0000, kFeatureTolerance, 0},
        {0x8000000, kFeatureTolerance, 1},
        {0x800000, kFeatureGroup, 1},
        {0x800000, kFeatureComponent, 0},
        {0xEFFFFFFF, kFeatureDrawingLayout, 0},
        {0xEFFFFFFF, kFeatureHatch, 1},
        // A kind without a bit passes only the all-ones mask.
        {0xEFFFFFFF, kFeatureRegion, 0},
        {0xFFFFFFFF, kFeatureRegion, 1},
    };
    for (const Case& c : cases) {
        const SelectionFeatureFilter filter(c.mask);
        EXPECT_EQ(filter.IsFilterEmpty(), 0);
        EXPECT_EQ(filter.IsFeatureSelectable(c.kind), c.expected)
            << std::hex << c.mask << " kind " << std::dec << c.kind;
        // For a mask other than zero the static test and the filter object must agree.
        EXPECT_EQ(SelectionFeatureFilter::FilterFeature(c.kind, c.mask), c.expected);
    }
}

TEST(SelectionFilterLists, IdListIsASortedSetWithCheckedIndex) {
    SelectionLayerFilter layers;
    EXPECT_EQ(layers.IsFilterEmpty(), 1);
    // Nothing is listed yet, so an arbitrary layer passes.
    EXPECT_EQ(layers.IsFeatureSelectable(42), 1);
    EXPECT_EQ(layers.AddLayerFilter(9), 1);
    EXPECT_EQ(layers.AddLayerFilter(3), 1);
    // The return value tells whether the list changed: a duplicate gives 0 and is not stored
    // twice.
    EXPECT_EQ(layers.AddLayerFilter(9), 0);
    ASSERT_EQ(layers.GetLayerFilterCount(), 2);
    // 9 was added first, yet 3 comes out at index 0, because entries are kept in ascending order.
    // An index is therefore not the order of adding, and a later insertion can shift it.
    EXPECT_EQ(layers.GetLayerFilter(0), 3);
    EXPECT_EQ(layers.GetLayerFilter(1), 9);
    EXPECT_THROW(layers.GetLayerFilter(2), std::out_of_range);
    EXPECT_THROW(layers.GetLayerFilter(-1), std::out_of_range);
    EXPECT_EQ(layers.IsFeatureSelectable(9), 1);
    EXPECT_EQ(layers.IsFeatureSelectable(4), 0);
    EXPECT_EQ(layers.RemoveLayerFilter(4), 0);
    EXPECT_EQ(layers.RemoveLayerFilter(3), 1);
    EXPECT_EQ(layers.GetLayerFilterCount(), 1);

    SelectionDrawingFilter drawings;
    drawings.AddDrawingFilter(7);
    SelectionDrawingFilter copy;
    // The target starts with an entry of its own, so the assignment must replace the list: a merge
    // would give two entries instead of the single 7.
    copy.AddDrawingFilter(1);
    copy = drawings;
    EXPECT_EQ(copy, drawings);
    // Clearing the source must leave the copy's entry in place.
    drawings.ClearAllDrawingFilters();
    EXPECT_EQ(copy.GetDrawingFilterCount(), 1);
    EXPECT_EQ(copy.GetDrawingFilter(0), 7);
    const SelectionDrawingFilter& self = copy;
    // Self-assignment; an operator that cleared its list before copying would end up with a count
    // of 0.
    copy = self;
    EXPECT_EQ(copy.GetDrawingFilterCount(), 1);
}

TEST(SelectionFilterLists, ColorAndLineTypeNumbers) {
    SelectionColorFilter colors;
    // The second argument switches a number on or off. Switching 5 on twice stores it once, which
    // leaves -1 and 5, with -1 first in the sorted order.
    colors.SetColorFilter(5, 1);
    colors.SetColorFilter(-1, 1);
    colors.SetColorFilter(5, 1);
    EXPECT_EQ(colors.GetColorFilterCount(), 2);
    EXPECT_EQ(colors.GetColorFilter(5), 1);
    EXPECT_EQ(colors.GetColorFilterNo(0), -1);
    colors.SetColorFilter(5, 0);
    // Switching off a number that is not listed changes nothing, so only -1 remains and index 1 is
    // out of range.
    colors.SetColorFilter(6, 0);
    EXPECT_EQ(colors.GetColorFilter(5), 0);
    EXPECT_EQ(colors.GetColorFilterCount(), 1);
    EXPECT_THROW(colors.GetColorFilterNo(1), std::out_of_range);

    SelectionLineTypeFilter lineTypes;
    EXPECT_EQ(lineTypes.AddLineTypeFilter(16), 1);
    EXPECT_EQ(lineTypes.AddLineTypeFilter(16), 0);
    EXPECT_EQ(lineTypes.IsExistLineTypeFilter(16), 1);
    EXPECT_EQ(lineTypes.IsFeatureSelectable(2), 0);
    // Clearing brings back the pass-all state, so line type 2, refused a moment ago, is accepted.
    lineTypes.ClearAllLineTypeFilters();
    EXPECT_EQ(lineTypes.IsFeatureSelectable(2), 1);
}

// The whole filter is one word: bits 0 to 15 stand for the width numbers and bit 16 for the direct
// width, written as -1. Switching on 0, 15 and -1 gives 0x1 + 0x8000 + 0x10000 = 0x18001.
TEST(SelectionFilterLists, LineWidthWordHoldsNumbersAndTheDirectWidth) {
    SelectionLineWidthFilter widths;
    EXPECT_EQ(widths.SetLineWidthFilter(0, 1), 1);
    EXPECT_EQ(widths.SetLineWidthFilter(15, 1), 1);
    EXPECT_EQ(widths.SetLineWidthFilter(-1, 1), 1);
    // Numbers outside -1 to 15 are refused and leave the word alone. Without the check, 16 would
    // fall on the bit of the direct width.
    EXPECT_EQ(widths.SetLineWidthFilter(16, 1), 0);
    EXPECT_EQ(widths.SetLineWidthFilter(-2, 1), 0);
    EXPECT_EQ(widths.GetLineWidthFilterWord(), 0x18001u);
    EXPECT_EQ(widths.GetLineWidthFilter(15), 1);
    // Bit 16 is set at this point, but it belongs to -1, so asking for number 16 must still give
    // 0.
    EXPECT_EQ(widths.GetLineWidthFilter(16), 0);
    EXPECT_EQ(widths.IsFeatureSelectable(3), 0);
    EXPECT_EQ(widths.IsFeatureSelectable(-1), 1);
    widths.SetLineWidthFilter(-1, 0);
    EXPECT_EQ(widths.GetLineWidthFilterWord(), 0x8001u);

    SelectionLineWidthFilter loaded;
    // The word carries the complete state, so it is enough to store and restore a filter.
    loaded.SetLineWidthFilterWord(widths.GetLineWidthFilterWord());
    EXPECT_EQ(loaded, widths);
    loaded.ClearAllLineWidthFilters();
    EXPECT_EQ(loaded.IsFilterEmpty(), 1);
}

TEST(SelectionFilterAttribute, ConditionsMatchExactNameAndValueOfAnyItem) {
    SelectionAttributeFilter filter;
    // Without conditions even a feature that has no attributes at all passes.
    EXPECT_EQ(filter.IsFeatureSelectable(nullptr), 1);
    EXPECT_EQ(filter.AddAttribute(QStringLiteral("Part"), QStringLiteral("A1")), 1);
    EXPECT_EQ(filter.AddAttribute(QStringLiteral("Part"), QStringLiteral("A1")), 0);
    // Only a pair equal in both name and value counts as a duplicate; another name makes a new
    // condition.
    EXPECT_EQ(filter.AddAttribute(QStringLiteral("Maker"), QStringLiteral("Kite")), 1);
    EXPECT_EQ(filter.GetAttributeCount(), 2);
    QString name;
    QString value;
    filter.GetAttribute(1, name, value);
    EXPECT_EQ(name, QStringLiteral("Maker"));
    EXPECT_EQ(value, QStringLiteral("Kite"));
    EXPECT_THROW(filter.GetAttribute(2, name, value), std::out_of_range);

    FeatureAttribute other;
    other.AddAttribute(QStringLiteral("Part"), QStringLiteral("a1"));   // case differs
    other.AddAttribute(QStringLiteral("Maker"), QStringLiteral("A1"));  // value of another name
    // The name Part and the value A1 both occur, but in different items. A condition needs both in
    // the same item.
    EXPECT_EQ(filter.IsFeatureSelectable(&other), 0);
    other.AddAttribute(QStringLiteral("Maker"), QStringLiteral("Kite"));
    // One fulfilled condition is enough: Maker = Kite matches although Part = A1 is still missing.
    EXPECT_EQ(filter.IsFeatureSelectable(&other), 1);
    EXPECT_EQ(filter.IsFeatureSelectable(nullptr), 0);
    const FeatureAttribute none;
    // Once there are conditions, an empty attribute set is refused just like a null pointer.
    EXPECT_EQ(filter.IsFeatureSelectable(&none), 0);

    filter.RemoveAttribute(0);
    EXPECT_EQ(filter.GetAttributeCount(), 1);
    filter.ClearAll();
    EXPECT_EQ(filter.IsFilterEmpty(), 1);
}

// A line on layer 5 of drawing 10 with colour 3, line type 2, width 4 and
// the attribute Part = A1.
class SelectionFilterTruth : public ::testing::Test {
protected:
    SelectionFilterTruth() {
        m_line.SetLayerID(5);
        m_line.SetColorNo(3);
        m_line.SetLineTypeNo(2);
        m_line.SetLineWidthNo(4);
        FeatureAttribute attribute;
        attribute.AddAttribute(QStringLiteral("Part"), QStringLiteral("A1"));
        m_line.SetAttribute(attribute);
        // The drawing id comes from the context, not from the line. The context's other fields
        // keep their defaults until a test sets them.
        m_context.drawingId = 10;
    }

    // Runs the fixture's line through a fresh filter, so no case inherits settings from another.
    // Mode 1 is set before setUp runs; in the default mode 0 every case would return 1 and the
    // refusals would not be seen.
    int Selectable(const std::function<void(SelectionFilter&)>& setUp) const {
        SelectionFilter filter;
        filter.SetSelectionFilterMode(1);
        setUp(filter);
        return filter.IsFeatureSelectable(m_line, m_context);
    }

    // Tests may change the line and the context freely, since GoogleTest builds a new fixture
    // object for each TEST_F.
    Line2dFeature m_line;
    SelectionFilterContext m_context;
};

SelectionLayerFilter Layers(std::initializer_list<RecordId> ids) {
    SelectionLayerFilter filter;
    for (RecordId id : ids) {
        filter.AddLayerFilter(id);
    }
    return filter;
}

// The numbers 0 and -1 are valid entries too: 0 means "by layer" and -1 the direct colour.
SelectionColorFilter Colors(std::initializer_list<std::int16_t> numbers) {
    SelectionColorFilter filter;
    for (std::int16_t number : numbers) {
        filter.SetColorFilter(number, 1);
    }
    return filter;
}

// Each sub-filter appears once with the line's own value and once with another, while the rest
// stay empty, so the result depends on that filter alone. The last two cases combine several.
TEST_F(SelectionFilterTruth, EachSubFilterAloneAndTogether) {
    struct Case {
        const char* name;
        std::function<void(SelectionFilter&)> setUp;
        int expected;
    };
    // The cases capture these helper lambdas by reference, so they have to stay in scope until the
    // loop below has run.
    const auto drawings = [](RecordId id) {
        SelectionDrawingFilter filter;
        filter.AddDrawingFilter(id);
        return filter;
    };
    const auto lineTypes = [](std::int16_t number) {
        SelectionLineTypeFilter filter;
        filter.AddLineTypeFilter(number);
        return filter;
    };
    const auto widths = [](std::int16_t number) {
        SelectionLineWidthFilter filter;
        filter.SetLineWidthFilter(number, 1);
        return filter;
    };
    const auto attributes = [](const char* name, const char* value) {
        SelectionAttributeFilter filter;
        filter.AddAttribute(QString::fromLatin1(name), QString::fromLatin1(value));
        return filter;
    };
    const Case cases[] = {
        {"all empty", [](SelectionFilter&) {}, 1},
        {"kind in", [](SelectionFilter& f) { f.SetFeatureFilter(SelectionFeatureFilter(0x2)); }, 1},
        {"kind out", [](SelectionFilter& f) { f.SetFeatureFilter(SelectionFeatureFilter(0x8)); },
         0},
        {"layer in list",
         [](SelectionFilter& f) {
             f.SetLayerFilter(Layers({4, 5}));
         },
         1},
        {"layer not in list",
         [](SelectionFilter& f) {
             f.SetLayerFilter(Layers({4, 6}));
         },
         0},
        {"drawing in", [&](SelectionFilter& f) { f.SetDrawingFilter(drawings(10)); }, 1},
        {"drawing out", [&](SelectionFilter& f) { f.SetDrawingFilter(drawings(11)); }, 0},
        {"colour in",
         [](SelectionFilter& f) {
             f.SetColorFilter(Colors({1, 3}));
         },
         1},
        {"colour out",
         [](SelectionFilter& f) {
             f.SetColorFilter(Colors({0, 1}));
         },
         0},
        {"line type in", [&](SelectionFilter& f) { f.SetLineTypeFilter(lineTypes(2)); }, 1},
        {"line type out", [&](SelectionFilter& f) { f.SetLineTypeFilter(lineTypes(1)); }, 0},
        {"width in", [&](SelectionFilter& f) { f.SetLineWidthFilter(widths(4)); }, 1},
        {"width out", [&](SelectionFilter& f) { f.SetLineWidthFilter(widths(5)); }, 0},
        {"attribute in",
         [&](SelectionFilter& f) { f.SetAttributeFilter(attributes("Part", "A1")); }, 1},
        {"attribute out",
         [&](SelectionFilter& f) { f.SetAttributeFilter(attributes("Part", "A2")); }, 0},
        {"all accept",
         [&](SelectionFilter& f) {
             // 0xDFE includes 0x2, the bit that the "kind in" case shows to be the line's.
             f.SetFeatureFilter(SelectionFeatureFilter(0xDFE));
             f.SetLayerFilter(Layers({5}));
             f.SetDrawingFilter(drawings(10));
             f.SetColorFilter(Colors({3}));
             f.SetLineTypeFilter(lineTypes(2));
             f.SetLineWidthFilter(widths(4));
             f.SetAttributeFilter(attributes("Part", "A1"));
         },
         1},
        {"one of many refuses",
         [&](SelectionFilter& f) {
             f.SetFeatureFilter(SelectionFeatureFilter(0xDFE));
             f.SetLayerFilter(Layers({5}));
             f.SetColorFilter(Colors({3}));
             // The line has width 4, so this filter alone refuses; kind, layer and colour all
             // match and cannot outvote it.
             f.SetLineWidthFilter(widths(9));
         },
         0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Selectable(c.setUp), c.expected) << c.name;
    }
}

TEST_F(SelectionFilterTruth, ModeZeroSelectsEverythingWhateverTheSubFilters) {
    SelectionFilter filter;
    // Both sub-filters would refuse the line, by kind and by layer (99 against 5), so the
    // acceptance below can only come from mode 0.
    filter.SetFeatureFilter(SelectionFeatureFilter(0x8));
    filter.SetLayerFilter(Layers({99}));
    EXPECT_EQ(filter.GetSelectionFilterMode(), 0);
    EXPECT_EQ(filter.IsFeatureSelectable(m_line, m_context), 1);
    // The mode is stored as a flag: 5 reads back as 1, and the same sub-filters now take effect.
    filter.SetSelectionFilterMode(5);
    EXPECT_EQ(filter.GetSelectionFilterMode(), 1);
    EXPECT_EQ(filter.IsFeatureSelectable(m_line, m_context), 0);
}

TEST_F(SelectionFilterTruth, ByLayerNumbersMatchAsZeroOrAsTheLayersNumber) {
    // Colour and width number 0 mean "by layer". Such a feature matches a list holding 0 itself or
    // the number its layer has, here colour 7 and width 2.
    m_line.SetColorNo(0);
    m_line.SetLineWidthNo(0);
    m_context.layerColorNo = 7;
    m_context.layerLineWidthNo = 2;
    // The lambda reads the context at each call, so the change of layerColorNo further down
    // affects the later checks.
    const auto colours = [&](std::initializer_list<std::int16_t> numbers) {
        return Selectable([&](SelectionFilter& f) { f.SetColorFilter(Colors(numbers)); });
    };
    EXPECT_EQ(colours({7}), 1);
    EXPECT_EQ(colours({0}), 1);
    EXPECT_EQ(colours({8}), 0);
    SelectionLineWidthFilter widths;
    widths.SetLineWidthFilter(2, 1);
    EXPECT_EQ(Selectable([&](SelectionFilter& f) { f.SetLineWidthFilter(widths); }), 1);

    // The layer's number unknown (a group): only "by layer" itself matches.
    m_context.layerColorNo = -1;
    EXPECT_EQ(colours({7}), 0);
    // The unknown layer number and the direct colour are both written -1. Comparing them blindly
    // would let a by-layer feature pass as one with a direct colour.
    EXPECT_EQ(colours({-1}), 0);
    EXPECT_EQ(colours({0}), 1);
}

TEST_F(SelectionFilterTruth, AnyNegativeColourIsTheDirectColour) {
    // A negative number is treated as -1, whatever its size. The sign is not dropped either: a
    // list holding 3 does not match -3.
    m_line.SetColorNo(-3);
    EXPECT_EQ(Selectable([](SelectionFilter& f) { f.SetColorFilter(Colors({-1})); }), 1);
    EXPECT_EQ(Selectable([](SelectionFilter& f) { f.SetColorFilter(Colors({3})); }), 0);
}

TEST_F(SelectionFilterTruth, ContextAttributesReplaceTheFeaturesOwn) {
    SelectionAttributeFilter wanted;
    wanted.AddAttribute(QStringLiteral("Maker"), QStringLiteral("Kite"));
    const auto setUp = [&](SelectionFilter& f) { f.SetAttributeFilter(wanted); };
    // The line's own attribute is Part = A1, so the wanted Maker is not found.
    EXPECT_EQ(Selectable(setUp), 0);
    FeatureAttribute merged;
    merged.AddAttribute(QStringLiteral("Maker"), QStringLiteral("Kite"));
    // The context holds only a pointer, so merged must live until the last call that uses it.
    m_context.attributes = &merged;
    EXPECT_EQ(Selectable(setUp), 1);

    Circle2dFeature bare(TqGePnt2d(0.0, 0.0), 1.0);
    SelectionFilter filter;
    filter.SetSelectionFilterMode(1);
    filter.SetAttributeFilter(wanted);
    // Neither the circle nor the default context provides attributes, so a filter with conditions
    // has nothing to match and refuses.
    EXPECT_EQ(filter.IsFeatureSelectable(bare, SelectionFilterContext{}), 0);
}

TEST(SelectionFilterWhole, CopyIsDeepAndEmptinessAndLayerNumberUseAreReported) {
    SelectionFilter filter;
    EXPECT_EQ(filter.IsFilterEmpty(), 1);
    filter.SetSelectionFilterMode(1);
    EXPECT_EQ(filter.IsLayerNumberUsed(), 0);
    filter.SetLayerFilter(Layers({5}));
    EXPECT_EQ(filter.IsFilterEmpty(), 0);
    // A layer filter compares layer ids, so it does not need the layer's colour or width numbers.
    EXPECT_EQ(filter.IsLayerNumberUsed(), 0);
    filter.SetColorFilter(Colors({3}));
    // A colour filter does need them, because a by-layer feature is matched through its layer's
    // number. The answer tells a caller whether the context's layer fields matter.
    EXPECT_EQ(filter.IsLayerNumberUsed(), 1);

    SelectionFilter copy;
    copy = filter;
    EXPECT_EQ(copy, filter);
    // The source now loses its layer filter and its mode; the copy must keep both, along with its
    // colour list.
    filter.SetLayerFilter(SelectionLayerFilter());
    filter.SetSelectionFilterMode(0);
    EXPECT_NE(copy, filter);
    EXPECT_EQ(copy.GetSelectionFilterMode(), 1);
    EXPECT_EQ(copy.GetLayerFilter()->GetLayerFilterCount(), 1);
    EXPECT_EQ(copy.GetColorFilter()->GetColorFilter(3), 1);
    filter.SetSelectionFilterMode(1);
    // The colour filter is still set, so back in mode 1 the layer's number is needed again. In
    // mode 0 no sub-filter is consulted and the answer drops to 0.
    EXPECT_EQ(filter.IsLayerNumberUsed(), 1);
    filter.SetSelectionFilterMode(0);
    EXPECT_EQ(filter.IsLayerNumberUsed(), 0);
}

}  // namespace
