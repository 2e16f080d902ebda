#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/FeatureAttributeItem.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// The smallest concrete kind: the base's behaviour without any geometry.
class ProbeFeature : public Feature2dBase {
public:
    explicit ProbeFeature(FeatureType kind = kFeatureLine) : Feature2dBase(kind) {}

    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags) const override {
        auto copy = std::make_unique<ProbeFeature>(GetFeatureType());
        copy->Copy(this, flags);
        return copy;
    }
    bool GetBox(TqGeBndBox2d&) const override { return false; }
    void GetFeaturePoints(TqArrayOfGePnt2d&) const override {}
    bool Transform(const TqGeGTrsf2d&, double) override { return true; }
    void Write(DocumentWriter&) const override {}
    void Read(DocumentReader&) override {}
};

FeatureAttribute MakeAttribute(const QString& name, const QString& value) {
    FeatureAttribute attribute;
    attribute.AddAttribute(name, value);
    return attribute;
}

// A feature whose every base value differs from the defaults.
void FillBase(Feature2dBase& feature) {
    feature.SetFeatureNo(41);
    feature.SetRecordID(17);
    feature.SetColorNo(12);
    feature.SetColor(0x00FF8040u);
    feature.SetLineTypeNo(3);
    feature.SetLineWidthNo(5);
    feature.SetLineWidth(0.35);
    feature.SetLayerID(9);
}

void ExpectBaseOf(const Feature2dBase& actual, const Feature2dBase& expected) {
    EXPECT_EQ(actual.GetFeatureNo(), expected.GetFeatureNo());
    EXPECT_EQ(actual.GetRecordID(), expected.GetRecordID());
    EXPECT_EQ(actual.GetColorNo(), expected.GetColorNo());
    EXPECT_EQ(actual.GetColor(), expected.GetColor());
    EXPECT_EQ(actual.GetLineTypeNo(), expected.GetLineTypeNo());
    EXPECT_EQ(actual.GetLineWidthNo(), expected.GetLineWidthNo());
    EXPECT_EQ(actual.GetLineWidth(), expected.GetLineWidth());
    EXPECT_EQ(actual.GetLayerID(), expected.GetLayerID());
}

TEST(FeatureBase, DefaultsAndHooks) {
    ProbeFeature feature(kFeatureCircle);
    EXPECT_EQ(feature.GetFeatureNo(), -1);
    EXPECT_EQ(feature.GetFeatureType(), kFeatureCircle);
    EXPECT_EQ(feature.GetRecordID(), -1);
    EXPECT_EQ(feature.GetColorNo(), 0);
    EXPECT_EQ(feature.GetColor(), 0u);
    EXPECT_EQ(feature.GetLineTypeNo(), 0);
    EXPECT_EQ(feature.GetLineWidthNo(), 0);
    EXPECT_EQ(feature.GetLineWidth(), 0.0);
    EXPECT_EQ(feature.GetLayerID(), -1);
    EXPECT_EQ(feature.GetAttribute(), nullptr);
    EXPECT_TRUE(feature.IsLayerColorNo());
    EXPECT_TRUE(feature.IsLayerLineTypeNo());
    EXPECT_TRUE(feature.IsLayerLineWidthNo());
    EXPECT_FALSE(feature.IsLayerIDEmpty());
    EXPECT_EQ(feature.IsCompound(), 0);
    EXPECT_EQ(feature.OnBeforeAddRecord(nullptr), 1);
    EXPECT_EQ(feature.OnBeforeUpdateRecord(nullptr, nullptr, 1, nullptr, 0), 1);

    feature.SetLayerIDEmpty();
    EXPECT_TRUE(feature.IsLayerIDEmpty());
    EXPECT_EQ(feature.GetLayerID(), 0);
    EXPECT_EQ(feature.SetLayerID(4), 1);
    EXPECT_FALSE(feature.IsLayerIDEmpty());
}

struct NumberCase {
    std::int16_t value;
    bool accepted;
};

// Each setter starts from an accepted non-default value, so a refusal shows
// as that value surviving.
TEST(FeatureBase, NumberSettersRefuseOnlyTheirLimits) {
    constexpr std::int16_t kMin = std::numeric_limits<std::int16_t>::min();
    const NumberCase colorCases[] = {{256, true}, {257, false}, {0x7FFF, false}, {1, true},
                                     {0, true},   {-1, true},   {-5, true},      {kMin, true}};
    for (const NumberCase& c : colorCases) {
        SCOPED_TRACE(testing::Message() << "colour number " << c.value);
        ProbeFeature feature;
        ASSERT_EQ(feature.SetColorNo(7), 1);
        EXPECT_EQ(feature.SetColorNo(c.value), c.accepted ? 1 : 0);
        EXPECT_EQ(feature.GetColorNo(), c.accepted ? c.value : 7);
    }

    const NumberCase lineTypeCases[] = {{0x7FFF, false}, {0x7FFE, true}, {16, true},
                                        {0, true},       {-1, true},     {kMin, true}};
    for (const NumberCase& c : lineTypeCases) {
        SCOPED_TRACE(testing::Message() << "line type number " << c.value);
        ProbeFeature feature;
        ASSERT_EQ(feature.SetLineTypeNo(7), 1);
        EXPECT_EQ(feature.SetLineTypeNo(c.value), c.accepted ? 1 : 0);
        EXPECT_EQ(feature.GetLineTypeNo(), c.accepted ? c.value : 7);
    }

    const NumberCase widthCases[] = {{15, true}, {16, false}, {0x7FFF, false},
                                     {0, true},  {-1, true},  {1, true}};
    for (const NumberCase& c : widthCases) {
        SCOPED_TRACE(testing::Message() << "line width number " << c.value);
        ProbeFeature feature;
        ASSERT_EQ(feature.SetLineWidthNo(7), 1);
        EXPECT_EQ(feature.SetLineWidthNo(c.value), c.accepted ? 1 : 0);
        EXPECT_EQ(feature.GetLineWidthNo(), c.accepted ? c.value : 7);
    }
}

TEST(FeatureBase, LineWidthRefusesNegativeAndNonFinite) {
    ProbeFeature feature;
    EXPECT_EQ(feature.SetLineWidth(0.5), 1);
    for (double width : {-0.1, -1e-300, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        EXPECT_EQ(feature.SetLineWidth(width), 0);
        EXPECT_EQ(feature.GetLineWidth(), 0.5);
    }
    EXPECT_EQ(feature.SetLineWidth(0.0), 1);
    EXPECT_EQ(feature.GetLineWidth(), 0.0);
}

TEST(FeatureBase, CopyBaseTakesItsListButNotKindOrAttributes) {
    ProbeFeature source(kFeatureArc);
    FillBase(source);
    source.SetAttribute(MakeAttribute(QStringLiteral("part"), QStringLiteral("source")));
    ProbeFeature target(kFeatureLine);
    target.SetAttribute(MakeAttribute(QStringLiteral("part"), QStringLiteral("target")));
    const FeatureAttribute* targetAttribute = target.GetAttribute();

    EXPECT_EQ(target.CopyBase(&source), 1);
    ExpectBaseOf(target, source);
    EXPECT_EQ(target.GetFeatureType(), kFeatureLine);
    EXPECT_EQ(target.GetAttribute(), targetAttribute);
    EXPECT_EQ(target.GetAttribute()->GetAttributeValue(0), QStringLiteral("target"));

    EXPECT_EQ(target.CopyBase(nullptr), 0);
    ExpectBaseOf(target, source);
}

TEST(FeatureBase, CopyFlagsSelectBaseAndAttributes) {
    ProbeFeature source(kFeatureArc);
    FillBase(source);
    source.SetAttribute(MakeAttribute(QStringLiteral("part"), QStringLiteral("source")));
    const ProbeFeature untouched;

    {
        SCOPED_TRACE("flag 1");
        ProbeFeature target;
        EXPECT_EQ(target.Copy(&source, kCopyBase), 1);
        ExpectBaseOf(target, source);
        EXPECT_EQ(target.GetAttribute(), nullptr);
    }
    {
        SCOPED_TRACE("flag 4");
        ProbeFeature target;
        EXPECT_EQ(target.Copy(&source, kCopyAttribute), 1);
        ExpectBaseOf(target, untouched);
        EXPECT_EQ(target.GetAttribute(), source.GetAttribute());
    }
    {
        SCOPED_TRACE("flags 1 | 4");
        ProbeFeature target;
        EXPECT_EQ(target.Copy(&source, kCopyBase | kCopyAttribute), 1);
        ExpectBaseOf(target, source);
        EXPECT_EQ(target.GetAttribute(), source.GetAttribute());
        EXPECT_EQ(target.GetFeatureType(), kFeatureLine);
    }
    {
        SCOPED_TRACE("flag 2: the base has no geometry");
        ProbeFeature target;
        EXPECT_EQ(target.Copy(&source, kCopyGeometry), 1);
        ExpectBaseOf(target, untouched);
        EXPECT_EQ(target.GetAttribute(), nullptr);
    }
    ProbeFeature target;
    EXPECT_EQ(target.Copy(nullptr, kCopyAll), 0);
    ExpectBaseOf(target, untouched);
}

TEST(FeatureBase, CopiesShareAttributesUntilOneIsGivenNewOnes) {
    ProbeFeature original;
    FeatureAttribute attribute = MakeAttribute(QStringLiteral("part"), QStringLiteral("A-1"));
    original.SetAttribute(attribute);
    // The feature stores its own copy, not the caller's object.
    attribute.SetAttributeValue(QStringLiteral("part"), QStringLiteral("changed"));
    EXPECT_EQ(original.GetAttribute()->GetAttributeValue(0), QStringLiteral("A-1"));

    const std::unique_ptr<Feature2dBase> copy = original.Clone();
    EXPECT_EQ(copy->GetAttribute(), original.GetAttribute());

    FeatureAttribute edited = *copy->GetAttribute();
    edited.SetAttributeValue(QStringLiteral("part"), QStringLiteral("B-2"));
    copy->SetAttribute(edited);
    EXPECT_EQ(copy->GetAttribute()->GetAttributeValue(0), QStringLiteral("B-2"));
    EXPECT_EQ(original.GetAttribute()->GetAttributeValue(0), QStringLiteral("A-1"));

    copy->ClearAttribute();
    EXPECT_EQ(copy->GetAttribute(), nullptr);
    ASSERT_NE(original.GetAttribute(), nullptr);
    EXPECT_EQ(original.GetSharedAttribute().use_count(), 1);
}

// The direct width and the attribute set are kept together apart from the
// other base values: each must survive the other's change and every way of
// copying, and a copy must never share what it can change.
TEST(FeatureBase, DirectWidthAndAttributesSurviveEachOtherAndEveryCopy) {
    struct State {
        const char* name;
        double width;
        bool attribute;
    };
    const State states[] = {
        {"neither", 0.0, false}, {"width", 0.35, false}, {"set", 0.0, true}, {"both", 0.7, true}};
    const auto make = [](const State& state) {
        ProbeFeature feature;
        feature.SetLineWidthNo(-1);
        feature.SetLineWidth(state.width);
        if (state.attribute) {
            feature.SetAttribute(
                MakeAttribute(QStringLiteral("part"), QString::number(state.width)));
        }
        return feature;
    };
    const auto expectState = [](const Feature2dBase& feature, const State& state) {
        EXPECT_EQ(feature.GetLineWidth(), state.width);
        EXPECT_EQ(feature.GetAttribute() != nullptr, state.attribute);
    };
    using CopyInto = void (*)(ProbeFeature & target, const ProbeFeature& source);
    const std::pair<const char*, CopyInto> copies[] = {
        {"assigned", [](ProbeFeature& target, const ProbeFeature& source) { target = source; }},
        {"copied with every flag",
         [](ProbeFeature& target, const ProbeFeature& source) { target.Copy(&source, kCopyAll); }},
        {"constructed", [](ProbeFeature& target, const ProbeFeature& source) {
             target.~ProbeFeature();
             new (&target) ProbeFeature(source);
         }}};
    for (const State& from : states) {
        for (const State& into : states) {
            for (const auto& [how, copy] : copies) {
                SCOPED_TRACE(testing::Message()
                             << from.name << " " << how << " over " << into.name);
                const ProbeFeature source = make(from);
                ProbeFeature target = make(into);
                copy(target, source);
                expectState(target, from);
                EXPECT_EQ(target.GetAttribute(), source.GetAttribute()) << "the set is shared";
                EXPECT_TRUE(target.IsEqual(source));

                // Changing the copy's width leaves the source alone, and
                // each value outlives the other's removal.
                EXPECT_EQ(target.SetLineWidth(1.25), 1);
                expectState(source, from);
                target.ClearAttribute();
                EXPECT_EQ(target.GetLineWidth(), 1.25);
                EXPECT_EQ(target.SetLineWidth(0.0), 1);
                target.SetAttribute(MakeAttribute(QStringLiteral("part"), QStringLiteral("new")));
                EXPECT_EQ(target.GetLineWidth(), 0.0);
                EXPECT_EQ(target.GetAttribute()->GetAttributeValue(0), QStringLiteral("new"));
                expectState(source, from);
            }
        }
    }
}

TEST(FeatureBase, IsEqualComparesKindBaseAndAttributeValues) {
    ProbeFeature a;
    FillBase(a);
    ProbeFeature b;
    b.CopyBase(&a);
    EXPECT_TRUE(a.IsEqual(b));

    // No set and an empty set are the same; an empty set either side is safe.
    b.SetAttribute(FeatureAttribute());
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_TRUE(b.IsEqual(a));

    // Equal values in separate sets, with different ids.
    FeatureAttribute padded;
    padded.AddAttribute(QStringLiteral("x"), QString());
    padded.RemoveAttribute(0);
    padded.AddAttribute(QStringLiteral("part"), QStringLiteral("A-1"));
    a.SetAttribute(MakeAttribute(QStringLiteral("part"), QStringLiteral("A-1")));
    b.SetAttribute(padded);
    EXPECT_TRUE(a.IsEqual(b));

    b.ClearAttribute();
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_FALSE(b.IsEqual(a));
    b.SetAttribute(a.GetSharedAttribute());

    b.SetColorNo(13);
    EXPECT_FALSE(a.IsEqual(b));
    b.SetColorNo(a.GetColorNo());
    ProbeFeature otherKind(kFeatureCircle);
    otherKind.Copy(&a, kCopyAll);
    EXPECT_FALSE(a.IsEqual(otherKind));
}

TEST(FeatureAttribute, AddGivesFreshIdsThatCopiesKeep) {
    FeatureAttribute attribute;
    EXPECT_EQ(attribute.GetAttributeCount(), 0);
    EXPECT_EQ(attribute.AddAttribute(QStringLiteral("a"), QStringLiteral("1")), 0);
    EXPECT_EQ(attribute.AddAttribute(QStringLiteral("b"), QStringLiteral("2"), 1), 1);
    EXPECT_EQ(attribute.AddAttribute(QStringLiteral("c"), QStringLiteral("3")), 2);
    EXPECT_EQ(attribute.GetAttributeId(0), 1);
    EXPECT_EQ(attribute.GetAttributeId(1), 2);
    EXPECT_EQ(attribute.GetAttributeId(2), 3);
    EXPECT_EQ(attribute.GetAttributeItem(1)->GetFlag(), 1);
    EXPECT_EQ(attribute.GetAttributeItem(0)->GetFlag(), 0);

    // A removed item's id is not handed out again.
    attribute.RemoveAttribute(2);
    attribute.AddAttribute(QStringLiteral("d"), QStringLiteral("4"));
    EXPECT_EQ(attribute.GetAttributeId(2), 4);

    attribute.SetFlag(0x10);
    FeatureAttribute copy(attribute);
    FeatureAttribute assigned;
    assigned.AddAttribute(QStringLiteral("old"), QString());
    assigned = attribute;
    for (const FeatureAttribute* other : {&copy, &assigned}) {
        ASSERT_EQ(other->GetAttributeCount(), 3);
        EXPECT_EQ(other->GetFlag(), 0x10u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(other->GetAttributeId(i), attribute.GetAttributeId(i));
            EXPECT_EQ(other->GetAttributeName(i), attribute.GetAttributeName(i));
            EXPECT_EQ(other->GetAttributeValue(i), attribute.GetAttributeValue(i));
        }
    }
    EXPECT_EQ(copy.AddAttribute(QStringLiteral("e"), QString()), 3);
    EXPECT_EQ(copy.GetAttributeId(3), 5);
}

TEST(FeatureAttribute, EqualityIgnoresIdsButNotOrderCaseOrFlag) {
    const FeatureAttributeItem item(1, QStringLiteral("part"), QStringLiteral("A"));
    EXPECT_TRUE(item == FeatureAttributeItem(99, QStringLiteral("part"), QStringLiteral("A")));
    EXPECT_TRUE(item != FeatureAttributeItem(1, QStringLiteral("Part"), QStringLiteral("A")));
    EXPECT_TRUE(item != FeatureAttributeItem(1, QStringLiteral("part"), QStringLiteral("a")));

    FeatureAttribute a;
    a.AddAttribute(QStringLiteral("x"), QStringLiteral("1"));
    a.AddAttribute(QStringLiteral("y"), QStringLiteral("2"));
    FeatureAttribute b;
    b.AddAttribute(QStringLiteral("spare"), QString());
    b.RemoveAttribute(QStringLiteral("spare"));
    b.AddAttribute(QStringLiteral("x"), QStringLiteral("1"));
    b.AddAttribute(QStringLiteral("y"), QStringLiteral("2"));
    ASSERT_NE(a.GetAttributeId(0), b.GetAttributeId(0));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(FeatureAttribute() == FeatureAttribute());

    FeatureAttribute reordered;
    reordered.AddAttribute(QStringLiteral("y"), QStringLiteral("2"));
    reordered.AddAttribute(QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_TRUE(a != reordered);

    FeatureAttribute shorter = a;
    shorter.RemoveAttribute(1);
    EXPECT_TRUE(a != shorter);

    b.SetFlag(1);
    EXPECT_TRUE(a != b);
}

TEST(FeatureAttribute, LookupSetAndRemoveByName) {
    FeatureAttribute attribute;
    attribute.AddAttribute(QStringLiteral("part"), QStringLiteral("first"));
    attribute.AddAttribute(QStringLiteral("maker"), QStringLiteral("K"));
    attribute.AddAttribute(QStringLiteral("part"), QStringLiteral("second"));

    EXPECT_TRUE(attribute.HasAttribute(QStringLiteral("maker")));
    EXPECT_FALSE(attribute.HasAttribute(QStringLiteral("Maker")));
    EXPECT_EQ(attribute.GetAttributeItem(QStringLiteral("none")), nullptr);
    ASSERT_NE(attribute.GetAttributeItem(QStringLiteral("part")), nullptr);
    EXPECT_EQ(attribute.GetAttributeItem(QStringLiteral("part"))->GetValue(),
              QStringLiteral("first"));

    EXPECT_TRUE(attribute.SetAttributeValue(QStringLiteral("maker"), QStringLiteral("L")));
    EXPECT_EQ(attribute.GetAttributeValue(1), QStringLiteral("L"));
    EXPECT_FALSE(attribute.SetAttributeValue(QStringLiteral("none"), QStringLiteral("L")));
    EXPECT_EQ(attribute.GetAttributeCount(), 3);

    // By name the first match goes; the later one of that name stays.
    EXPECT_TRUE(attribute.RemoveAttribute(QStringLiteral("part")));
    ASSERT_EQ(attribute.GetAttributeCount(), 2);
    EXPECT_EQ(attribute.GetAttributeValue(1), QStringLiteral("second"));
    EXPECT_EQ(attribute.GetAttributeId(1), 3);
    EXPECT_FALSE(attribute.RemoveAttribute(QStringLiteral("none")));

    attribute.RemoveAttribute(0);
    ASSERT_EQ(attribute.GetAttributeCount(), 1);
    EXPECT_EQ(attribute.GetAttributeName(0), QStringLiteral("part"));
    attribute.RemoveAllAttributes();
    EXPECT_EQ(attribute.GetAttributeCount(), 0);
}

TEST(FeatureAttribute, IndexOutsideTheItemsThrows) {
    FeatureAttribute attribute;
    attribute.AddAttribute(QStringLiteral("a"), QStringLiteral("1"));
    attribute.AddAttribute(QStringLiteral("b"), QStringLiteral("2"));
    const FeatureAttribute& constAttribute = attribute;
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        EXPECT_THROW(attribute.GetAttributeItem(index), std::out_of_range);
        EXPECT_THROW(constAttribute.GetAttributeItem(index), std::out_of_range);
        EXPECT_THROW(attribute.GetAttributeName(index), std::out_of_range);
        EXPECT_THROW(attribute.GetAttributeValue(index), std::out_of_range);
        EXPECT_THROW(attribute.GetAttributeId(index), std::out_of_range);
        EXPECT_THROW(attribute.RemoveAttribute(index), std::out_of_range);
    }
    EXPECT_EQ(attribute.GetAttributeCount(), 2);
    EXPECT_THROW(FeatureAttribute().GetAttributeItem(0), std::out_of_range);
}

}  // namespace
