// Features added from another document: their layers, component definitions
// and hatch patterns found here by name or brought over.

#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a ten unit long horizontal line. The layer id is stored as given, so it has meaning only
// together with a document: Paste passes source along with the feature so that the id is looked up
// there.
Line2dFeature LineOn(RecordId layer, double y) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, y), TqGePnt2d(10, y));
    line.SetLayerID(layer);
    return line;
}

// The definition is filled as a local value first and has no id of its own until
// AddDrawComponentDefine stores it. Callers that go on to place the definition check that the
// returned id is above zero.
RecordId DefineOf(Draw2dDocument& document, const QString& name,
                  const std::vector<const Feature2dBase*>& members) {
    DrawComponent2dFeatureDefine define;
    define.SetComponentName(name);
    for (const Feature2dBase* member : members) {
        define.AddComponentFeature(*member);
    }
    return document.AddDrawComponentDefine(define);
}

// Moves the component along x only, so a test can expect the box of the members shifted by x, with
// its y range as it was.
DrawComponent2dFeature Placement(RecordId define, double x) {
    DrawComponent2dFeature component;
    component.SetDrawComponentDefineID(define);
    component.SetOrigin(TqGePnt2d(x, 0));
    return component;
}

// Visits the whole table and compares names with their case, stricter than the match the document
// makes when it imports. If two definitions had the name, the last one visited would win; with
// none the answer is kNoRecord.
RecordId DefineNamed(const Draw2dDocument& document, const QString& name) {
    RecordId found = kNoRecord;
    document.GetComponentDefineTable()->ForEachComponentDefine(
        [&](const DrawComponent2dFeatureDefine& define) {
            if (define.GetComponentName() == name) {
                found = define.GetComponentId();
            }
        });
    return found;
}

// The source: group "Parts" holding layer "Axis" (colour 3, shown only) and
// the top-level layer "Text".
class DocumentImportTest : public ::testing::Test {
protected:
    // Runs for each test on two new documents. The group has to come first because its id is the
    // parent of "Axis". Colour 3 and the display-only state are the values looked for again when
    // the layer turns up in another document.
    DocumentImportTest() {
        parts = source.AddLayerGroup(QStringLiteral("Parts"));
        axis = source.AddLayer(QStringLiteral("Axis"), parts);
        text = source.AddLayer(QStringLiteral("Text"));
        source.SetLayerColorNo(axis, 3);
        source.SetLayerState(axis, LayerFeature::kStateDisplayOnlyValue);
        source.SetCurrentLayerID(text);
        drawing = target.GetDrawingFeatureByIndex(0);
    }

    // Wraps the add in an operation so that the feature and whatever it brings along form one undo
    // step, which a test can take back with a single Undo. A refused feature gives kNoRecord.
    RecordId Paste(const Feature2dBase& feature) {
        target.BeginUndoOperation();
        const RecordId id = target.AddFeature(&feature, drawing, &source, 1);
        target.EndUndoOperation();
        return id;
    }
    const LayerFeatureTable& Layers() const { return *target.GetLayerTable(); }

    Draw2dDocument source;
    Draw2dDocument target;
    // Points into target and is good only while target holds that drawing. It is fetched in the
    // constructor body, after both documents have been built.
    DrawingFeatureBase* drawing = nullptr;
    RecordId parts = kNoRecord;
    RecordId axis = kNoRecord;
    RecordId text = kNoRecord;
};

TEST_F(DocumentImportTest, LayersAreFoundByPathOrBroughtOverWithTheirGroups) {
    // The target holds "parts/AXIS" already (another case) and nothing else.
    const RecordId ownParts = target.AddLayerGroup(QStringLiteral("parts"));
    const RecordId ownAxis = target.AddLayer(QStringLiteral("AXIS"), ownParts);
    // This one matches the source's leaf name letter for letter, while the right layer differs in
    // case. A search by leaf name alone would pick it; a search by whole path must not.
    const RecordId stray = target.AddLayer(QStringLiteral("Axis"));  // not under the group
    // Drops the steps that made these layers, so the undos at the end of the test count pastes
    // alone.
    target.ClearUndoRedoHistory();

    const RecordId onAxis = Paste(LineOn(axis, 0));
    ASSERT_NE(onAxis, kNoRecord);
    EXPECT_EQ(target.GetFeature(onAxis)->GetLayerID(), ownAxis);
    EXPECT_NE(target.GetFeature(onAxis)->GetLayerID(), stray);
    // Asking for a match makes nothing: "Text" is still missing afterwards, and the entry count
    // taken next is the base for the check that a paste adds exactly one layer.
    EXPECT_EQ(target.FindMatchingLayerID(source, axis), ownAxis);
    EXPECT_EQ(target.FindMatchingLayerID(source, text), kNoRecord);

    // "Text" is missing: made at the top with the source's values, once.
    const int entries = Layers().GetLayerFeatureCount();
    const RecordId onText = Paste(LineOn(text, 1));
    const RecordId made = target.GetFeature(onText)->GetLayerID();
    EXPECT_EQ(Layers().GetLayerPath(made, u'/'), QStringLiteral("Text"));
    EXPECT_EQ(Layers().GetLayerFeatureCount(), entries + 1);
    EXPECT_EQ(target.GetFeature(Paste(LineOn(text, 2)))->GetLayerID(), made);
    EXPECT_EQ(Layers().GetLayerFeatureCount(), entries + 1);

    // A whole path missing comes with its group, state and numbers.
    Draw2dDocument empty;
    DrawingFeatureBase* emptyDrawing = empty.GetDrawingFeatureByIndex(0);
    const Line2dFeature line = LineOn(axis, 0);
    const RecordId copied = empty.AddFeature(&line, emptyDrawing, &source, 1);
    ASSERT_NE(copied, kNoRecord);
    const RecordId layer = empty.GetFeature(copied)->GetLayerID();
    const LayerFeatureTable& layers = *empty.GetLayerTable();
    EXPECT_EQ(layers.GetLayerPath(layer, u'/'), QStringLiteral("Parts/Axis"));
    EXPECT_TRUE(layers.IsGroup(layers.GetParentLayerID(layer)));
    EXPECT_EQ(layers.GetLayerColorNo(layer), 3);
    EXPECT_EQ(layers.GetLayerState(layer), LayerFeature::kStateDisplayOnlyValue);

    // One undo step takes the feature and the layer it brought.
    ASSERT_TRUE(target.Undo());
    // Three pastes went into target: one on "Axis" and two on "Text". The first undo takes the
    // line at y 2, which brought no layer. This second one takes the line at y 1 together with the
    // layer made for it, leaving one feature.
    ASSERT_TRUE(target.Undo());
    EXPECT_FALSE(Layers().IsExistLayerID(made));
    EXPECT_EQ(target.GetFeatureCount(), 1);
}

TEST_F(DocumentImportTest, AFeatureOnALayerTheSourceLacksGoesToTheCurrentLayer) {
    const RecordId current = target.AddLayer(QStringLiteral("Here"));
    target.SetCurrentLayerID(current);
    // The source holds just the fixture's entries, so 9999 leads to no path that could be matched
    // or copied. The feature is still accepted and falls back to the target's current layer.
    const RecordId id = Paste(LineOn(9999, 0));
    ASSERT_NE(id, kNoRecord);
    EXPECT_EQ(target.GetFeature(id)->GetLayerID(), current);
}

TEST_F(DocumentImportTest, ComponentsBringTheirDefinitionsNestedOnesFirst) {
    const Line2dFeature shaft = LineOn(axis, 0);
    const Circle2dFeature head(TqGePnt2d(5, 5), 2.0);
    const RecordId nut = DefineOf(source, QStringLiteral("Nut"), {&head});
    ASSERT_GT(nut, 0);
    // Nut has to be stored before this line, because the component inside Bolt refers to it by id.
    // Importing Bolt meets the same dependency in the target.
    const DrawComponent2dFeature inner = Placement(nut, 20);
    const RecordId bolt = DefineOf(source, QStringLiteral("Bolt"), {&shaft, &inner});
    ASSERT_GT(bolt, 0);
    const DrawComponent2dFeature placed = Placement(bolt, 100);

    const RecordId id = Paste(placed);
    ASSERT_NE(id, kNoRecord);
    const RecordId boltHere = DefineNamed(target, QStringLiteral("Bolt"));
    const RecordId nutHere = DefineNamed(target, QStringLiteral("Nut"));
    ASSERT_NE(boltHere, kNoRecord);
    ASSERT_NE(nutHere, kNoRecord);
    const auto& stored = static_cast<const DrawComponent2dFeature&>(*target.GetFeature(id));
    EXPECT_EQ(stored.GetDrawComponentDefineID(), boltHere);
    // The shaft covers x 0 to 10 and the circle of radius 2 about x 5, placed at 20, covers 23 to
    // 27. The members therefore span 0 to 27, and the component placed at 100 spans 100 to 127,
    // with y unchanged.
    const TqGeBndBox2d members = source.GetDrawComponentMembers(bolt)->box;
    const TqGeBndBox2d box = target.GetFeatureBox(id);
    EXPECT_NEAR(box.GetMinPoint().X(), members.GetMinPoint().X() + 100, 1e-9);
    EXPECT_NEAR(box.GetMaxPoint().X(), members.GetMaxPoint().X() + 100, 1e-9);
    EXPECT_NEAR(box.GetMaxPoint().Y(), members.GetMaxPoint().Y(), 1e-9);
    // The members' layers are this document's.
    const DrawComponent2dFeatureDefine& define =
        *target.GetComponentDefineTable()->GetComponentDefine(boltHere);
    ASSERT_EQ(define.GetRecordIdData()->size(), 2u);
    // The first id belongs to the shaft, which was the first member given to Bolt and the one on
    // "Axis".
    const Feature2dBase* member = target.GetFeature(define.GetRecordIdData()->front());
    EXPECT_EQ(Layers().GetLayerPath(member->GetLayerID(), u'/'), QStringLiteral("Parts/Axis"));

    // Pasted again, the definitions are the ones already here.
    const int count = target.GetComponentDefineTable()->GetComponentDefineCount();
    ASSERT_NE(Paste(placed), kNoRecord);
    EXPECT_EQ(target.GetComponentDefineTable()->GetComponentDefineCount(), count);

    // A definition of the same name (ignoring case) is this document's own.
    Draw2dDocument other;
    const Line2dFeature own = LineOn(kNoRecord, 50);
    // This BOLT has one line at y 50 and nothing in common with the source's Bolt but the name.
    // The pasted component takes it as it is, and Nut is not brought either, so the count stays at
    // 1.
    const RecordId ownBolt = DefineOf(other, QStringLiteral("BOLT"), {&own});
    const RecordId there = other.AddFeature(&placed, other.GetDrawingFeatureByIndex(0), &source, 1);
    ASSERT_NE(there, kNoRecord);
    EXPECT_EQ(static_cast<const DrawComponent2dFeature*>(other.GetFeature(there))
                  ->GetDrawComponentDefineID(),
              ownBolt);
    EXPECT_EQ(other.GetComponentDefineTable()->GetComponentDefineCount(), 1);

    // A component of a definition the source does not hold cannot come.
    const DrawComponent2dFeature dangling = Placement(123456, 0);
    // Unlike a missing layer, which has the current layer to fall back on, a missing definition
    // makes the whole add fail.
    EXPECT_EQ(Paste(dangling), kNoRecord);
}

TEST_F(DocumentImportTest, UserHatchPatternsComeByName) {
    LineHatchPattern pattern;
    pattern.SetPatternName(QStringLiteral("Brick"));
    pattern.AddLineItem(LineHatchPatternLineItem());
    const RecordId brick = source.AddHatchPattern(pattern);
    ASSERT_NE(brick, kNoRecord);
    Region2dFeature square;
    // The four edges go in head to tail, (0,0) to (10,0) to (10,10) to (0,10) and back to (0,0),
    // so that they close into an outline the hatch accepts as its outer region.
    square.AddFeature(std::make_unique<Line2dFeature>(LineOn(0, 0)));
    Line2dFeature right;
    right.SetPoint(TqGePnt2d(10, 0), TqGePnt2d(10, 10));
    Line2dFeature top;
    top.SetPoint(TqGePnt2d(10, 10), TqGePnt2d(0, 10));
    Line2dFeature left;
    left.SetPoint(TqGePnt2d(0, 10), TqGePnt2d(0, 0));
    square.AddFeature(right.Clone());
    square.AddFeature(top.Clone());
    square.AddFeature(left.Clone());
    Hatch2dFeature hatch;
    ASSERT_EQ(hatch.SetOuterRegion(square), 1);
    ASSERT_EQ(hatch.SetHatchType(Hatch2dFeature::kHatchTypeUser), 1);
    // This is the source's number for the pattern. The two documents number their patterns
    // separately, so the pasted hatch must end up with the number that target gives to "Brick".
    ASSERT_EQ(hatch.SetPatternID(static_cast<int>(brick)), 1);
    hatch.SetLayerID(text);

    const RecordId id = Paste(hatch);
    ASSERT_NE(id, kNoRecord);
    const RecordId here = target.GetHatchPatternTable()->GetHatchPatternID(QStringLiteral("Brick"));
    ASSERT_NE(here, kNoRecord);
    EXPECT_EQ(static_cast<const Hatch2dFeature*>(target.GetFeature(id))->GetPatternID(), here);
    const int patterns = target.GetHatchPatternTable()->GetHatchPatternCount();
    // A second paste has to find the pattern by name; a copy made for every paste would raise the
    // count.
    ASSERT_NE(Paste(hatch), kNoRecord);
    EXPECT_EQ(target.GetHatchPatternTable()->GetHatchPatternCount(), patterns);
}

}  // namespace
