/*
 * Checks how a placed component expands into its definition's members, and how a document keeps
 * the definitions that placements refer to. The usual path is to build a definition from loose
 * features, make a placement of it, store that in the document, which binds it, and then resolve
 * the stored copy into a flat list of members. Expected results are either worked out by hand or
 * reached by a second route, such as transforming or drawing the resolved members one by one.
 * Order matters throughout: a definition must exist before it can be placed, and its placements
 * must go before it can be deleted.
 */
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/edit/FeaturePool.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/FeatureFactory.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureSpatialIndex.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "core/vivoru/view/RenderStyle.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Features = std::vector<std::unique_ptr<Feature2dBase>>;

// Each part handed to the callback is cloned, so the returned list owns its features and does not
// depend on how long the resolver keeps a part. The list reaches the captureless lambda through
// the untyped data pointer, so the cast inside must match the type of parts.
Features Resolve(const Feature2dBase& feature) {
    Features parts;
    FeatureResolver::ResolveFeature(
        nullptr, &feature,
        [](const DrawingFeatureBase*, const Feature2dBase* part, void* data) {
            static_cast<Features*>(data)->push_back(part->Clone());
            // Returning 1 lets the resolver go on to the next part; callers here rely on getting
            // the full list.
            return 1;
        },
        &parts);
    return parts;
}

TqGeBndBox2d Box(double x0, double y0, double x1, double y1) {
    TqGeBndBox2d box;
    box.Set(x0, y0, x1, y1);
    return box;
}

// The tolerance is there because turned placements bring in sines and cosines. The name tells
// which table row failed.
void ExpectBox(const TqGeBndBox2d& box, const TqGeBndBox2d& expected, const char* name) {
    EXPECT_NEAR(box.GetMinPoint().X(), expected.GetMinPoint().X(), 1e-9) << name;
    EXPECT_NEAR(box.GetMinPoint().Y(), expected.GetMinPoint().Y(), 1e-9) << name;
    EXPECT_NEAR(box.GetMaxPoint().X(), expected.GetMaxPoint().X(), 1e-9) << name;
    EXPECT_NEAR(box.GetMaxPoint().Y(), expected.GetMaxPoint().Y(), 1e-9) << name;
}

// A document with definition "Bolt": a line (0,0)-(10,0) by layer on A and a
// circle at (5,5), radius 2, in colour 5 on B.
class DrawComponentTest : public ::testing::Test {
protected:
    // Layers come first because the members store their ids. The circle spans 3 to 7 on both axes
    // and the line lies on y = 0 from 0 to 10, so the whole definition has the box (0,0)-(10,7)
    // that later tests start from.
    void SetUp() override {
        m_layerA = m_document.AddLayer(QStringLiteral("A"));
        m_layerB = m_document.AddLayer(QStringLiteral("B"));
        m_drawing = m_document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        line.SetLayerID(m_layerA);
        Circle2dFeature circle(TqGePnt2d(5, 5), 2.0);
        circle.SetLayerID(m_layerB);
        circle.SetColorNo(5);
        m_bolt = Define(QStringLiteral("Bolt"), {&line, &circle});
        ASSERT_GT(m_bolt, 0);
    }

    // Returns the new definition's id, or kNoRecord when the document refuses it, as with a name
    // already taken or nesting too deep. The members are passed as borrowed pointers and have to
    // live until the call returns.
    RecordId Define(const QString& name, const std::vector<const Feature2dBase*>& members) {
        DrawComponent2dFeatureDefine define;
        define.SetComponentName(name);
        for (const Feature2dBase* member : members) {
            define.AddComponentFeature(*member);
        }
        return m_document.AddDrawComponentDefine(define);
    }

    // Builds a loose component that carries the definition's id but is not yet bound to its
    // members. The setters are checked with EXPECT because the ASSERT macros need a function that
    // returns void.
    static DrawComponent2dFeature Placement(RecordId defineId, const TqGePnt2d& origin,
                                            double scaleX = 1.0, double scaleY = 1.0,
                                            double degrees = 0.0) {
        DrawComponent2dFeature component;
        component.SetDrawComponentDefineID(defineId);
        EXPECT_EQ(component.SetOrigin(origin), 1);
        EXPECT_EQ(component.SetScale(scaleX, scaleY), 1);
        EXPECT_EQ(component.SetAngle(degrees), 1);
        return component;
    }

    // Returns the id of the stored component, or kNoRecord if its definition is not in the
    // document. The argument stays loose; read the bound one back through Stored.
    RecordId Place(const DrawComponent2dFeature& component) {
        return m_document.AddFeature(&component, m_drawing, 1);
    }

    // The cast is unchecked, so the id must belong to a component that is still in the document.
    // Copy the result if it has to outlast the stored feature.
    const DrawComponent2dFeature& Stored(RecordId id) const {
        return static_cast<const DrawComponent2dFeature&>(*m_document.GetFeature(id));
    }

    // GoogleTest builds a new fixture for each test, so edits, undo steps and hidden layers do not
    // carry over from one test to the next.
    Draw2dDocument m_document;
    RecordId m_layerA = kNoRecord;
    RecordId m_layerB = kNoRecord;
    RecordId m_drawing = kNoRecord;
    RecordId m_bolt = kNoRecord;
};

TEST_F(DrawComponentTest, ANewComponentKeepsItsMembersOwnValues) {
    const std::unique_ptr<Feature2dBase> made = FeatureFactory::Create(kFeatureComponent);
    ASSERT_NE(dynamic_cast<DrawComponent2dFeature*>(made.get()), nullptr);
    // Layer 0 and the number -1 mean that the component overrides nothing, so the members keep
    // what they have.
    EXPECT_EQ(made->GetLayerID(), 0);
    EXPECT_EQ(made->GetColorNo(), -1);
    EXPECT_EQ(made->GetLineTypeNo(), -1);
    EXPECT_EQ(made->GetLineWidthNo(), -1);
    EXPECT_EQ(made->IsCompound(), 1);
    EXPECT_TRUE(IsKindInMask(kFeatureComponent, 0x1000000));
    EXPECT_FALSE(IsKindInMask(kFeatureGroup, 0x1000000));

    // Unbound it has nothing to show; the document binds what it stores.
    const DrawComponent2dFeature loose = Placement(m_bolt, TqGePnt2d(0, 0));
    TqGeBndBox2d box;
    EXPECT_FALSE(loose.GetBox(box));
    EXPECT_TRUE(Resolve(loose).empty());
    const RecordId id = Place(loose);
    ASSERT_GT(id, 0);
    ExpectBox(m_document.GetFeatureBox(id), Box(0, 0, 10, 7), "stored");
    // A clone of a stored component keeps its binding: it still gives the full box below, which
    // the loose one could not.
    const std::unique_ptr<Feature2dBase> copy = m_document.GetFeature(id)->Clone();
    EXPECT_TRUE(copy->IsEqual(*m_document.GetFeature(id)));
    ExpectBox(
        m_document.GetFeatureBox(id),
        [&] {
            TqGeBndBox2d copied;
            copy->GetBox(copied);
            return copied;
        }(),
        "copy");
}

// The members' own boxes in place (a turned box of the whole would be
// larger), found by the drawing's spatial index there.
TEST_F(DrawComponentTest, PlacementsMapTheMembers) {
    // At 30 degrees the circle's centre (5,5) goes to (5c - 5s, 5s + 5c), about (1.83, 6.83). With
    // radius 2 that gives a left edge of -0.17 and a top of 8.83, while the line's end sets the
    // right edge at 8.66. Turning the corners of the (0,0)-(10,7) box instead would put the left
    // edge at -3.5.
    const double c30 = std::cos(M_PI / 6);
    const double s30 = std::sin(M_PI / 6);
    // Scale applies first, then the turn, then the origin. For the quarter turn, (5,5) becomes
    // (-5,5) and then (95,5), so radius 2 reaches left to 93. For the uneven scale, the circle
    // becomes an ellipse about (10,15) with radii 4 and 6, hence the top at 21.
    const struct {
        const char* name;
        TqGePnt2d origin;
        double scaleX, scaleY, degrees;
        TqGeBndBox2d box;
        TqGePnt2d lineEnd;
        int circleKind;
    } cases[] = {
        {"moved", {100, 50}, 1, 1, 0, Box(100, 50, 110, 57), {110, 50}, kFeatureCircle},
        {"turned a quarter", {100, 0}, 1, 1, 90, Box(93, 0, 100, 10), {100, 10}, kFeatureCircle},
        {"scaled unevenly", {0, 0}, 2, 3, 0, Box(0, 0, 20, 21), {20, 0}, kFeatureEllipse},
        {"mirrored", {0, 0}, -1, 1, 0, Box(-10, 0, 0, 7), {-10, 0}, kFeatureCircle},
        {"turned 30 degrees",
         {0, 0},
         1,
         1,
         30,
         Box(5 * c30 - 5 * s30 - 2, 0, 10 * c30, 5 * s30 + 5 * c30 + 2),
         {10 * c30, 10 * s30},
         kFeatureCircle},
    };
    for (const auto& c : cases) {
        const RecordId id = Place(Placement(m_bolt, c.origin, c.scaleX, c.scaleY, c.degrees));
        ASSERT_GT(id, 0) << c.name;
        ExpectBox(m_document.GetFeatureBox(id), c.box, c.name);

        const Features members = Resolve(Stored(id));
        ASSERT_EQ(members.size(), 2u) << c.name;
        // The type is asserted first because the cast on the next line does not check it.
        ASSERT_EQ(members[0]->GetFeatureType(), kFeatureLine) << c.name;
        const auto& line = static_cast<const Line2dFeature&>(*members[0]);
        // The line starts at the definition's own (0,0), so it lands on the placement's origin
        // whatever the scale and angle.
        EXPECT_TRUE(line.GetStartPoint().IsEqual(c.origin, 1e-9)) << c.name;
        EXPECT_TRUE(line.GetEndPoint().IsEqual(c.lineEnd, 1e-9)) << c.name;
        EXPECT_EQ(members[1]->GetFeatureType(), c.circleKind) << c.name;
        // Their own values, as the component leaves them.
        EXPECT_EQ(line.GetLayerID(), m_layerA) << c.name;
        EXPECT_EQ(members[1]->GetLayerID(), m_layerB) << c.name;
        EXPECT_EQ(members[1]->GetColorNo(), 5) << c.name;

        std::vector<RecordId> found;
        // The index is queried with the expected box, not the stored one, so a placement filed in
        // the wrong spot would be missed.
        m_document.GetSpatialIndex(m_drawing)->Query(c.box, found);
        EXPECT_NE(std::find(found.begin(), found.end(), id), found.end()) << c.name;
        ASSERT_EQ(m_document.DeleteFeature(id), true);
    }
}

// Moves, turns, scales and mirrors become a new placement whose members are
// the old ones transformed alike.
TEST_F(DrawComponentTest, TransformsComposeIntoThePlacement) {
    // The slanted mirror is the matrix (c, s; s, -c) for 60 degrees, which reflects in the line
    // through the origin at half that angle, 30 degrees.
    const double c60 = 0.5;
    const double s60 = std::sqrt(3.0) / 2.0;
    // The map's arguments run row by row with the offset last. The turn takes (x, y) to (30 - y, x
    // - 10), which leaves (20, 10) fixed, and that is the origin of the placement under test.
    const struct {
        const char* name;
        TqGeGTrsf2d map;
        bool mirrored;
    } cases[] = {
        {"move", TqGeGTrsf2d(1, 0, 5, 0, 1, -3), false},
        {"turn about a point", TqGeGTrsf2d(0, -1, 30, 1, 0, -10), false},
        {"scale", TqGeGTrsf2d(2.5, 0, 1, 0, 2.5, 1), false},
        {"mirror in a slanted line", TqGeGTrsf2d(c60, s60, 0, s60, -c60, 0), true},
        {"mirror in the y axis", TqGeGTrsf2d(-1, 0, 0, 0, 1, 0), true},
    };
    // Running each map on an already mirrored placement too checks that two mirrors cancel.
    for (const bool mirroredFirst : {false, true}) {
        for (const auto& c : cases) {
            // The component is stored first because a loose one resolves to nothing. Its two
            // scales are equal in size, so even a mirror in a slanted line can still be written as
            // scale, angle and origin.
            const DrawComponent2dFeature before =
                Stored(Place(Placement(m_bolt, TqGePnt2d(20, 10), mirroredFirst ? -2 : 2, 2, 45)));
            // The expected members take the other route: resolve first, then transform each one
            // alone. The working copy is made with the map in hand before the map is applied to
            // it.
            const Features expected = [&] {
                Features parts;
                for (const auto& member : Resolve(before)) {
                    parts.push_back(FeaturePool::CreateWorkingCopy(*member, c.map));
                    EXPECT_TRUE(parts.back()->Transform(c.map, 1.0)) << c.name;
                }
                return parts;
            }();
            DrawComponent2dFeature after(before);
            ASSERT_TRUE(after.Transform(c.map)) << c.name;
            // A negative product of the scales marks a mirrored placement. Starting from -2 and 2,
            // a further mirror must make the product positive, so exactly one of the two flags may
            // be set for a negative result.
            EXPECT_EQ(after.GetScaleX() * after.GetScaleY() < 0.0, c.mirrored != mirroredFirst)
                << c.name;
            const Features members = Resolve(after);
            ASSERT_EQ(members.size(), expected.size()) << c.name;
            // Members are compared by position, so a transform must keep their order as well as
            // their geometry.
            for (std::size_t i = 0; i < members.size(); ++i) {
                EXPECT_TRUE(members[i]->IsEqual(*expected[i], 1e-9)) << c.name << " member " << i;
            }
        }
    }

    // A turned placement scaled along other axes would shear its members.
    DrawComponent2dFeature turned = Stored(Place(Placement(m_bolt, TqGePnt2d(0, 0), 1, 1, 30)));
    // The untouched copy shows that a refused transform leaves the component exactly as it was,
    // hence the zero tolerance.
    const DrawComponent2dFeature kept(turned);
    EXPECT_FALSE(turned.Transform(TqGeGTrsf2d(2, 0, 0, 0, 1, 0)));
    EXPECT_TRUE(turned.IsEqual(kept, 0.0));
    // Upright, an uneven scale is the placement's own.
    DrawComponent2dFeature upright = Stored(Place(Placement(m_bolt, TqGePnt2d(1, 1))));
    ASSERT_TRUE(upright.Transform(TqGeGTrsf2d(2, 0, 0, 0, 3, 0)));
    // The origin takes the map as well: (1,1) goes to (2,3). These values are whole numbers, so
    // they are compared without slack.
    EXPECT_DOUBLE_EQ(upright.GetScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(upright.GetScaleY(), 3.0);
    EXPECT_TRUE(upright.GetOrigin().IsEqual(TqGePnt2d(2, 3), 0.0));
}

// "Pair" holds a plain Bolt and one turned a quarter in colour 3 on B; the
// outer placement's values win over the inner ones.
TEST_F(DrawComponentTest, NestedComponentsResolveThroughEveryLevel) {
    // The resolved order is the plain line and circle, then the turned line and circle. The plain
    // pair keeps its own values, while the turned placement puts both of its members on layer B in
    // colour 3, which gives the first row of the table below.
    DrawComponent2dFeature plain = Placement(m_bolt, TqGePnt2d(0, 0));
    DrawComponent2dFeature turned = Placement(m_bolt, TqGePnt2d(30, 0), 1, 1, 90);
    turned.SetColorNo(3);
    turned.SetLayerID(m_layerB);
    const RecordId pair = Define(QStringLiteral("Pair"), {&plain, &turned});
    ASSERT_GT(pair, 0);

    const struct {
        const char* name;
        RecordId layer;
        std::int16_t colorNo;
        RecordId layers[4];
        std::int16_t colors[4];
    } cases[] = {
        {"own values", 0, -1, {m_layerA, m_layerB, m_layerB, m_layerB}, {0, 5, 3, 3}},
        {"outer layer and colour",
         m_layerA,
         1,
         {m_layerA, m_layerA, m_layerA, m_layerA},
         {1, 1, 1, 1}},
        // Any other negative number is a direct colour, -1 on the members.
        {"outer direct colour", 0, -2, {m_layerA, m_layerB, m_layerB, m_layerB}, {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        DrawComponent2dFeature outer = Placement(pair, TqGePnt2d(100, 100), 2, 2, 0);
        outer.SetLayerID(c.layer);
        outer.SetColorNo(c.colorNo);
        // The direct colour is set in all three cases but shows only where the resolved number is
        // negative. With -2 on the outer placement, the members come out with -1 and this colour.
        outer.SetColor(0x123456);
        const RecordId id = Place(outer);
        ASSERT_GT(id, 0) << c.name;
        const Features members = Resolve(Stored(id));
        ASSERT_EQ(members.size(), 4u) << c.name;
        // The union of the members' boxes must equal the box the document reports for the outer
        // component.
        TqGeBndBox2d resolvedBox;
        for (std::size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(members[i]->GetLayerID(), c.layers[i]) << c.name << " " << i;
            EXPECT_EQ(members[i]->GetColorNo(), c.colors[i]) << c.name << " " << i;
            if (c.colors[i] < 0) {
                EXPECT_EQ(members[i]->GetColor(), 0x123456u) << c.name << " " << i;
            }
            TqGeBndBox2d box;
            members[i]->GetBox(box);
            resolvedBox.Add(box);
        }
        // The turned Bolt's line runs up from (30, 0), doubled.
        const auto& line = static_cast<const Line2dFeature&>(*members[2]);
        // Its start (30,0) doubles to (60,0) and moves by (100,100) to (160,100). Its end, (30,10)
        // inside the pair, becomes (160,120).
        EXPECT_TRUE(line.GetStartPoint().IsEqual(TqGePnt2d(160, 100), 1e-9)) << c.name;
        EXPECT_TRUE(line.GetEndPoint().IsEqual(TqGePnt2d(160, 120), 1e-9)) << c.name;
        ExpectBox(m_document.GetFeatureBox(id), resolvedBox, c.name);
    }
    // No feature in the drawing places the Bolt here. Being a member of the Pair definition is
    // enough to count as use and to block deletion.
    EXPECT_EQ(m_document.IsDrawComponentIdUsed(m_bolt), 1);
    EXPECT_EQ(m_document.DeleteDrawComponentDefine(m_bolt), 0);
}

TEST_F(DrawComponentTest, DefinitionsLiveAsLongAsSomethingPlacesThem) {
    const DrawComponentMembers& members = *m_document.GetDrawComponentMembers(m_bolt);
    // The id is taken now because it is still needed after the definition and its members have
    // been deleted.
    const RecordId memberId = members.features[0]->GetRecordID();
    // Names are unique ignoring case; members change only with their definition.
    EXPECT_EQ(Define(QStringLiteral("BOLT"), {}), kNoRecord);
    // Members can be looked up by id like other features, but deleting or updating them directly
    // is refused. They are not part of the feature count either, which stays 0 until a placement
    // is stored.
    EXPECT_FALSE(m_document.DeleteFeature(memberId));
    EXPECT_FALSE(m_document.UpdateFeature(memberId, members.features[1].get()));
    EXPECT_EQ(m_document.GetFeatureCount(), 0);
    // A placement of a definition the document lacks is refused.
    EXPECT_EQ(Place(Placement(m_bolt + 100, TqGePnt2d(0, 0))), kNoRecord);

    const RecordId id = Place(Placement(m_bolt, TqGePnt2d(0, 0)));
    ASSERT_GT(id, 0);
    EXPECT_EQ(m_document.GetFeatureCount(), 1);
    EXPECT_EQ(m_document.IsDrawComponentIdUsed(m_bolt), 1);
    // Deletion returns 0 while a placement exists and 1 once the last one is gone.
    EXPECT_EQ(m_document.DeleteDrawComponentDefine(m_bolt), 0);
    ASSERT_TRUE(m_document.DeleteFeature(id));
    EXPECT_EQ(m_document.IsDrawComponentIdUsed(m_bolt), 0);
    ASSERT_EQ(m_document.DeleteDrawComponentDefine(m_bolt), 1);
    EXPECT_EQ(m_document.GetComponentDefineTable()->GetComponentDefine(m_bolt), nullptr);
    // The member records go together with their definition.
    EXPECT_EQ(m_document.GetFeature(memberId), nullptr);
    EXPECT_EQ(Place(Placement(m_bolt, TqGePnt2d(0, 0))), kNoRecord);

    // Undo brings the definition back with its members, and placements bind.
    ASSERT_TRUE(m_document.Undo());
    // One undo is enough although a placement was refused after the deletion, so refused edits
    // leave no undo step.
    ASSERT_NE(m_document.GetComponentDefineTable()->GetComponentDefine(m_bolt), nullptr);
    ASSERT_NE(m_document.GetFeature(memberId), nullptr);
    // The next step back is the deletion of the placement. Its definition has to be back already
    // for the placement to bind.
    ASSERT_TRUE(m_document.Undo());
    ASSERT_NE(m_document.GetFeature(id), nullptr);
    ExpectBox(m_document.GetFeatureBox(id), Box(0, 0, 10, 7), "restored");
    // Undoing the definition's making takes it away again.
    ASSERT_TRUE(m_document.Undo(2));
    // The two steps undone here are the placing of the component and then the making of the
    // definition.
    EXPECT_EQ(m_document.GetComponentDefineTable()->GetComponentDefine(m_bolt), nullptr);
    EXPECT_EQ(m_document.GetFeature(memberId), nullptr);
    ASSERT_TRUE(m_document.Redo());
    // A single redo brings back the definition with both members, but not yet the placement.
    EXPECT_EQ(m_document.GetDrawComponentMembers(m_bolt)->features.size(), 2u);
}

TEST_F(DrawComponentTest, DefinitionsNestAtMostThirtyTwoDeep) {
    // The Bolt counts as level 1, so the loop starts at 2 and ends with a definition at the limit.
    RecordId inner = m_bolt;
    for (int depth = 2; depth <= Draw2dDocument::kMaxComponentDepth; ++depth) {
        const DrawComponent2dFeature placed = Placement(inner, TqGePnt2d(1, 0));
        inner = Define(QStringLiteral("Level %1").arg(depth), {&placed});
        ASSERT_GT(inner, 0) << depth;
    }
    const DrawComponent2dFeature placed = Placement(inner, TqGePnt2d(1, 0));
    EXPECT_EQ(Define(QStringLiteral("Too deep"), {&placed}), kNoRecord);
    // The limit applies to definitions: the deepest one can still be placed in a drawing, though
    // not inside another definition. The 31 wrapping levels and this placement each move x by 1,
    // so the Bolt's 0 to 10 becomes 32 to 42.
    const RecordId id = Place(placed);
    ASSERT_GT(id, 0);
    ExpectBox(m_document.GetFeatureBox(id), Box(32, 0, 42, 7), "deepest");
}

TEST_F(DrawComponentTest, HitTestFindsTheMembersNotTheGapsBetweenThem) {
    const DrawComponent2dFeature& component =
        Stored(Place(Placement(m_bolt, TqGePnt2d(100, 0), 2, 2, 90)));
    // The line runs up from (100, 0) to (100, 20); the circle is at (90, 10), radius 4.
    EXPECT_NEAR(component.HitTest(TqGePnt2d(100.5, 15), 1.0), 0.5, 1e-9);
    // The point is 3.7 from the circle's centre, so it lies 0.3 inside the outline; the result is
    // the distance to the curve.
    EXPECT_NEAR(component.HitTest(TqGePnt2d(86.3, 10), 1.0), 0.3, 1e-9);
    // This point is within the component's box but 5 from the line and about 5.4 from the circle,
    // both beyond the reach of 1. A miss is reported as a negative number.
    EXPECT_LT(component.HitTest(TqGePnt2d(95, 2), 1.0), 0.0);
    EXPECT_LT(component.HitTest(TqGePnt2d(200, 0), 1.0), 0.0);
}

// ---- drawing

constexpr int kSize = 120;

// 2 px per mm, y up, the world origin at the lower left; with ownStyle each
// feature is handed its resolved style, as the views' tiles do.
QImage Render(const Draw2dDocument& document, const std::vector<const Feature2dBase*>& features,
              bool ownStyle, const RenderStyle* given = nullptr) {
    // World (x, y) maps to pixel (2x, 120 - 2y), so the image shows 0 to 60 mm on both axes. A
    // style passed as given takes precedence over ownStyle.
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    FeatureRenderer::Settings settings;
    // Without antialiasing no blended edge pixels appear, so colours can be counted by exact
    // match.
    settings.antialias = false;
    settings.lineWidthDisplayMode = 1;
    {
        // The inner block ends the renderer's life before the painter it draws with is ended.
        FeatureRenderer renderer(document, painter, QTransform(2, 0, 0, -2, 0, kSize), 2.0,
                                 Box(0, 0, kSize / 2.0, kSize / 2.0), settings);
        for (const Feature2dBase* feature : features) {
            if (given != nullptr) {
                renderer.Draw(*feature, given);
            } else if (ownStyle) {
                const RenderStyle style = renderer.ResolveStyle(*feature);
                renderer.Draw(*feature, &style);
            } else {
                renderer.Draw(*feature);
            }
        }
    }
    painter.end();
    // The painter is ended before the image is read. RGB32 has no meaningful alpha, so comparing
    // two results compares their colours.
    return image.convertToFormat(QImage::Format_RGB32);
}

// The mask drops the alpha byte, leaving red, green and blue to be compared.
int CountColor(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += (image.pixel(x, y) & 0xFFFFFFu) == (color & 0xFFFFFFu) ? 1 : 0;
        }
    }
    return count;
}

// A component draws what it resolves into, each member in its own style as
// the component's values override it; members on hidden layers stay hidden.
TEST_F(DrawComponentTest, AComponentDrawsItsMembers) {
    // The placed pair covers x from 10 to 50 and y from 20 to 50, so it fits within the 60 mm that
    // Render shows.
    DrawComponent2dFeature turned = Placement(m_bolt, TqGePnt2d(20, 0), 1.5, 1.5, 90);
    turned.SetColorNo(3);
    const DrawComponent2dFeature plain = Placement(m_bolt, TqGePnt2d(0, 0));
    const RecordId pair = Define(QStringLiteral("Pair"), {&plain, &turned});
    const RecordId id = Place(Placement(pair, TqGePnt2d(10, 20), 2, 2, 0));
    ASSERT_GT(id, 0);
    const Feature2dBase& component = *m_document.GetFeature(id);
    const auto Color = [this](std::int16_t colorNo) {
        return ColorRefToQColor(m_document.GetColorFeatureTable()->GetColorRef(colorNo)).rgb();
    };
    const Features members = Resolve(component);
    // These pointers borrow from members, which must stay alive for the later renders.
    std::vector<const Feature2dBase*> resolved;
    for (const auto& member : members) {
        resolved.push_back(member.get());
    }

    for (const bool ownStyle : {false, true}) {
        const QImage drawn = Render(m_document, {&component}, ownStyle);
        EXPECT_EQ(drawn, Render(m_document, resolved, ownStyle)) << ownStyle;
        // The colour of layer A, colour 5 and the turned Bolt's colour 3 all show.
        EXPECT_GT(CountColor(drawn, Color(m_document.GetLayerTable()->GetLayerColorNo(m_layerA))),
                  30);
        // The plain circle has radius 2 doubled to 4 mm, or 8 pixels, about 50 pixels round. The
        // plain line is 20 mm, or 40 pixels, long. A threshold of 30 leaves room for how the
        // shapes are rasterised.
        EXPECT_GT(CountColor(drawn, Color(5)), 30);
        EXPECT_GT(CountColor(drawn, Color(3)), 30);
    }
    // Another style (the selection's) paints every member.
    RenderStyle selection;
    selection.color = QColor(0, 200, 0);
    EXPECT_EQ(Render(m_document, {&component}, false, &selection),
              Render(m_document, resolved, false, &selection));

    ASSERT_EQ(m_document.SetLayerHide(m_layerB, 1), 1);
    const QImage hidden = Render(m_document, {&component}, true);
    // Both circles are on layer B and drop out, while the two lines stay. Colour 5 belonged to the
    // plain circle alone, so none of it may remain.
    std::vector<const Feature2dBase*> shown;
    for (const auto& member : members) {
        if (member->GetLayerID() != m_layerB) {
            shown.push_back(member.get());
        }
    }
    EXPECT_EQ(hidden, Render(m_document, shown, true));
    EXPECT_EQ(CountColor(hidden, Color(5)), 0);
}

}  // namespace
