/*
 * Tests component definitions, which combine an ordered list of member ids, attributes, a prompt
 * flag and held feature copies, and the table that stores such definitions by id. The fixture
 * builds one filled definition afresh for each of its tests, which then change it or its copies
 * and compare with the known starting state. The table tests build their own definitions and cover
 * lookup, thumbnails, removal and the search for definitions by member.
 */
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one.
Line2dFeature MakeLine(double x0, double y0, double x1, double y1) {
    Line2dFeature line;
    EXPECT_EQ(line.SetPoint(TqGePnt2d(x0, y0), TqGePnt2d(x1, y1)), 1);
    return line;
}

// Definition 40 "Bolt" with members 7, 3, 12 (not in id order), two attributes,
// the prompt flag on and one held line.
class ComponentDefineTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on the full
    // starting state.
    void SetUp() override {
        m_define.SetComponentId(40);
        ASSERT_EQ(m_define.SetComponentName(QStringLiteral("Bolt")), 1);
        // The ids are unsorted on purpose of the order tests: a list kept sorted would read 3, 7,
        // 12 and be noticed.
        for (RecordId id : {7, 3, 12}) {
            ASSERT_EQ(m_define.AddFeatureRecordID(id), 1);
        }
        FeatureAttribute attribute;
        attribute.AddAttribute(QStringLiteral("Size"), QString(), 1);
        attribute.AddAttribute(QStringLiteral("Maker"), QString(), 1);
        m_define.SetAttribute(attribute);
        m_define.SetAttributePrompt(1);
        m_define.AddComponentFeature(MakeLine(0, 0, 10, 0));
    }

    DrawComponent2dFeatureDefine m_define;
};

TEST(ComponentDefineNameTest, AcceptsOneTo256Characters) {
    const struct {
        int length;
        int accepted;
    } cases[] = {{0, 0}, {1, 1}, {255, 1}, {256, 1}, {257, 0}, {1000, 0}};
    // Both edges are tried from either side: 1 and 256 are accepted, 0 and 257 refused. Starting
    // from "Old" shows that a refused name leaves the previous one in place.
    for (const auto& c : cases) {
        DrawComponent2dFeatureDefine define;
        ASSERT_EQ(define.SetComponentName(QStringLiteral("Old")), 1);
        const QString name(c.length, QLatin1Char('n'));
        EXPECT_EQ(define.SetComponentName(name), c.accepted) << c.length;
        EXPECT_EQ(define.GetComponentName(), c.accepted != 0 ? name : QStringLiteral("Old"))
            << c.length;
    }
}

TEST(ComponentDefineNameTest, DrawingBaseRenameKeepsTheRule) {
    DrawComponent2dFeatureDefine define;
    DrawingFeatureBase& drawing = define;
    // Renaming through the base reference reaches the same name and keeps the same length limits.
    // The refusals of the empty and the 257-character name show only in "Nut" remaining.
    drawing.SetDrawingName(QStringLiteral("Nut"));
    EXPECT_EQ(define.GetComponentName(), QStringLiteral("Nut"));
    drawing.SetDrawingName(QString());
    drawing.SetDrawingName(QString(257, QLatin1Char('x')));
    EXPECT_EQ(drawing.GetDrawingName(), QStringLiteral("Nut"));
}

TEST(ComponentDefineBasicsTest, IsADrawingOfTypeThreeWithoutLayouts) {
    DrawComponent2dFeatureDefine define;
    EXPECT_EQ(define.GetDrawingType(), kDrawingComponentDefine);
    EXPECT_TRUE(define.IsDrawComponentDefine());
    EXPECT_FALSE(define.IsPaperFeature());
    EXPECT_EQ(define.GetComponentName(), QString());
    EXPECT_EQ(define.IsAttributePrompt(), 0);
    EXPECT_EQ(define.GetAttribute().GetAttributeCount(), 0);
    EXPECT_EQ(define.GetComponentFeatureCount(), 0);

    // Component id and drawing id are one value under two names, so setting either changes what
    // both return.
    define.SetDrawingID(8);
    EXPECT_EQ(define.GetComponentId(), 8);
    define.SetComponentId(9);
    EXPECT_EQ(define.GetDrawingID(), 9);

    PartDrawingLayout layout;
    layout.SetLayoutID(10);
    // The layout carries the definition's own id 9, so the -1 is not caused by a mismatched id: a
    // definition takes no layout at all.
    layout.SetPaperID(9);
    layout.SetDrawingID(9);
    EXPECT_EQ(define.AddPartLayout(layout), -1);
    EXPECT_EQ(define.GetSelfPartLayoutID(), kNoRecord);
}

TEST(ComponentDefineBasicsTest, PromptFlagIsStoredAsZeroOrOne) {
    DrawComponent2dFeatureDefine define;
    // Nonzero input is reduced to 1, negative values included, so -1 does not come back as -1.
    for (const auto& [given, stored] : std::vector<std::pair<int, int>>{{7, 1}, {0, 0}, {-1, 1}}) {
        define.SetAttributePrompt(given);
        EXPECT_EQ(define.IsAttributePrompt(), stored) << given;
    }
}

TEST_F(ComponentDefineTest, MembersKeepInsertionOrder) {
    const std::vector<RecordId> expected{7, 3, 12};
    ASSERT_NE(m_define.GetRecordIdData(), nullptr);
    EXPECT_EQ(*m_define.GetRecordIdData(), expected);

    // Resolving walks the members through the drawing in the same order.
    std::vector<RecordId> walked;
    // kNoRecord both starts the walk and ends it. Each call looks up the id after the one given:
    // 7, then 3, then 12, then kNoRecord.
    for (RecordId id = m_define.GetNextFeatureRecordID(kNoRecord); id != kNoRecord;
         id = m_define.GetNextFeatureRecordID(id)) {
        walked.push_back(id);
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(ComponentDefineTest, AddingAPresentOrNegativeIdChangesNothing) {
    // A duplicate or a negative id is refused quietly with 0, whereas id 0 throws.
    EXPECT_EQ(m_define.AddFeatureRecordID(3), 0);
    EXPECT_EQ(m_define.AddFeatureRecordID(-5), 0);
    EXPECT_EQ(*m_define.GetRecordIdData(), (std::vector<RecordId>{7, 3, 12}));
    EXPECT_THROW(m_define.AddFeatureRecordID(0), std::out_of_range);
}

TEST_F(ComponentDefineTest, DeleteAnswersWhetherTheIdWasAMember) {
    EXPECT_EQ(m_define.DeleteFeatureRecordID(3), 1);
    EXPECT_EQ(m_define.DeleteFeatureRecordID(3), 0);
    EXPECT_EQ(m_define.DeleteFeatureRecordID(99), 0);
    // Removing 3 closes the gap without reordering the rest, leaving 7 and 12.
    EXPECT_EQ(*m_define.GetRecordIdData(), (std::vector<RecordId>{7, 12}));
    EXPECT_THROW(m_define.DeleteFeatureRecordID(0), std::out_of_range);

    // A deleted member added again goes to the end.
    EXPECT_EQ(m_define.AddFeatureRecordID(3), 1);
    EXPECT_EQ(*m_define.GetRecordIdData(), (std::vector<RecordId>{7, 12, 3}));
}

TEST_F(ComponentDefineTest, HeldFeaturesAreCopies) {
    Line2dFeature line = MakeLine(0, 0, 0, 5);
    m_define.AddComponentFeature(line);
    // The local line is changed after it was added. The held one must still end at (0, 5), which
    // proves that adding made a copy.
    ASSERT_EQ(line.SetEndPoint(TqGePnt2d(0, 9)), 1);

    ASSERT_EQ(m_define.GetComponentFeatureCount(), 2);
    // Index 1, because the fixture already holds a line at 0. Valid indexes run from 0 to count -
    // 1, so 2 and -1 both throw.
    const Feature2dBase* held = m_define.GetComponentFeature(1);
    ASSERT_NE(held, &line);
    EXPECT_TRUE(held->IsEqual(MakeLine(0, 0, 0, 5)));
    EXPECT_THROW(m_define.GetComponentFeature(2), std::out_of_range);
    EXPECT_THROW(m_define.GetComponentFeature(-1), std::out_of_range);

    m_define.RemoveAllComponentFeatures();
    EXPECT_EQ(m_define.GetComponentFeatureCount(), 0);
}

TEST_F(ComponentDefineTest, CopiesAreEqualAndIndependent) {
    DrawComponent2dFeatureDefine assigned;
    assigned.Copy(m_define);
    const DrawComponent2dFeatureDefine constructed(m_define);
    // CopyObject returns a base pointer, so the dynamic_cast confirms that the full definition
    // type was copied and not just its drawing part.
    const std::unique_ptr<DrawingFeatureBase> object = m_define.CopyObject();
    const auto* copied = dynamic_cast<const DrawComponent2dFeatureDefine*>(object.get());
    ASSERT_NE(copied, nullptr);
    for (const DrawComponent2dFeatureDefine* copy :
         std::vector<const DrawComponent2dFeatureDefine*>{&assigned, &constructed, copied}) {
        EXPECT_TRUE(*copy == m_define);
        // Attribute ids are carried over by a copy; newly assigned ones would break equality too.
        EXPECT_EQ(copy->GetAttribute().GetAttributeId(1),
                  m_define.GetAttribute().GetAttributeId(1));
        EXPECT_EQ(copy->GetComponentFeatureCount(), 1);
    }

    // One copy is changed in its name, members, attributes and held features. Had any of these
    // been shared, the original would lose its "Bolt", 3 members, 2 attributes or 1 held line.
    assigned.SetComponentName(QStringLiteral("Screw"));
    assigned.AddFeatureRecordID(20);
    FeatureAttribute attribute = assigned.GetAttribute();
    attribute.RemoveAttribute(0);
    assigned.SetAttribute(attribute);
    assigned.RemoveAllComponentFeatures();
    EXPECT_EQ(m_define.GetComponentName(), QStringLiteral("Bolt"));
    EXPECT_EQ(m_define.GetFeatureCount(), 3);
    EXPECT_EQ(m_define.GetAttribute().GetAttributeCount(), 2);
    EXPECT_EQ(m_define.GetComponentFeatureCount(), 1);

    // Copying onto itself must not clear the contents first. The constructed copy, untouched since
    // it was made, serves as the reference.
    m_define.Copy(m_define);
    EXPECT_TRUE(m_define == constructed);
}

TEST_F(ComponentDefineTest, EqualityNoticesEveryOwnValue) {
    using Change = std::function<void(DrawComponent2dFeatureDefine&)>;
    // Each entry changes one value on a fresh copy, so a failure names exactly what the comparison
    // overlooked. A new value that takes part in equality needs its own entry to be covered.
    const std::vector<std::pair<const char*, Change>> changes{
        {"name", [](auto& d) { d.SetComponentName(QStringLiteral("Bolt2")); }},
        {"id", [](auto& d) { d.SetComponentId(41); }},
        {"member order",
         [](auto& d) {
             // The same three members in another order make a different definition.
             d.SetFeatureRecordIDList({3, 7, 12});
         }},
        {"member removed", [](auto& d) { d.DeleteFeatureRecordID(12); }},
        {"prompt", [](auto& d) { d.SetAttributePrompt(0); }},
        {"attribute value",
         [](auto& d) {
             FeatureAttribute a = d.GetAttribute();
             a.SetAttributeValue(QStringLiteral("Size"), QStringLiteral("M8"));
             d.SetAttribute(a);
         }},
        {"attribute id",
         [](auto& d) {
             // GetAttribute is edited through a local copy, so the change reaches the definition
             // only with SetAttribute.
             FeatureAttribute a = d.GetAttribute();
             a.GetAttributeItem(0)->SetId(77);
             d.SetAttribute(a);
         }},
        {"held feature", [](auto& d) { d.AddComponentFeature(MakeLine(1, 1, 2, 2)); }},
        {"state", [](auto& d) { d.SetDrawingState(kDrawingStateHidden); }},
        {"user origin", [](auto& d) { d.SetUserOrigin(TqGePnt2d(1, 0)); }},
    };
    for (const auto& [what, change] : changes) {
        DrawComponent2dFeatureDefine other(m_define);
        change(other);
        EXPECT_TRUE(other != m_define) << what;
    }

    // Held features compare by value, not by identity.
    DrawComponent2dFeatureDefine rebuilt(m_define);
    rebuilt.RemoveAllComponentFeatures();
    rebuilt.AddComponentFeature(MakeLine(0, 0, 10, 0));
    EXPECT_TRUE(rebuilt == m_define);
}

}  // namespace

TEST(ComponentDefineTableTest, LooksUpByIdAndNameAndDrawsThumbnailsOnTheBackColour) {
    DrawComponent2dFeatureDefineTable table;
    DrawComponent2dFeatureDefine define;
    define.SetComponentId(5);
    ASSERT_EQ(define.SetComponentName(QStringLiteral("Bolt M8")), 1);
    ASSERT_TRUE(table.AddComponentDefine(define));
    EXPECT_FALSE(table.AddComponentDefine(define));  // the id is taken
    EXPECT_EQ(table.GetComponentDefineCount(), 1);
    EXPECT_EQ(table.GetComponentDefineName(5), QStringLiteral("Bolt M8"));
    EXPECT_EQ(table.GetComponentDefineName(6), QString());
    EXPECT_EQ(table.GetComponentDefine(6), nullptr);
    // Names match without regard to case but only as a whole: "bolt m8" is found, "Bolt" is not.
    EXPECT_TRUE(table.IsComponentNameExists(QStringLiteral("bolt m8")));
    EXPECT_FALSE(table.IsComponentNameExists(QStringLiteral("Bolt")));

    DrawComponent2dFeatureDefineTable::SetThumbnailBackColor(0x0000FF);  // red in COLORREF
    const QImage thumbnail = table.GetThumbnailImage(5);
    ASSERT_FALSE(thumbnail.isNull());
    // The definition has no members or held features, so the corner pixel shows the plain back
    // colour.
    EXPECT_EQ(thumbnail.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_TRUE(table.GetThumbnailImage(6).isNull());
    // The back colour is static and outlives this table, so it is set to white again for whatever
    // runs later in the process.
    DrawComponent2dFeatureDefineTable::SetThumbnailBackColor(0xFFFFFF);
    EXPECT_TRUE(table.RemoveComponentDefine(5));
    EXPECT_FALSE(table.RemoveComponentDefine(5));
}

// What a document asks when a layer is to go: which definitions have a
// member on it.
TEST(ComponentDefineTableTest, FindsDefinitionsWithAMemberThatUsesInDefinitionOrder) {
    DrawComponent2dFeatureDefineTable table;
    // Definitions are added as 60, 50, 70, 80 but expected back in ascending id order, so
    // insertion order would fail. 70 has no members and can never match.
    const struct {
        RecordId id;
        std::vector<RecordId> members;
    } defines[] = {{60, {7}}, {50, {3, 4}}, {70, {}}, {80, {9, 4}}};
    for (const auto& d : defines) {
        DrawComponent2dFeatureDefine define;
        define.SetComponentId(d.id);
        // The id doubles as the name, since an empty name would be refused.
        ASSERT_EQ(define.SetComponentName(QString::number(d.id)), 1);
        for (const RecordId member : d.members) {
            ASSERT_EQ(define.AddFeatureRecordID(member), 1);
        }
        ASSERT_TRUE(table.AddComponentDefine(define));
    }
    const struct {
        std::set<RecordId> used;
        std::vector<RecordId> found;
    } cases[] = {
        {{4, 7}, {50, 60, 80}},
        {{3}, {50}},
        {{9}, {80}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The list starts with stale ids that must be replaced, not appended to, even when nothing
        // is found. For {4, 7}, 50 and 80 match through 4 and 60 through 7, so the answer is 3 and
        // the list 50, 60, 80.
        std::vector<RecordId> ids{1, 2};
        EXPECT_EQ(table.FindComponentDefineIDs(
                      [&](RecordId member) { return c.used.count(member) != 0; }, ids),
                  static_cast<int>(c.found.size()));
        EXPECT_EQ(ids, c.found);
    }
}
