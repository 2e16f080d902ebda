/*
 * Tests deleting a layer from a Draw2dDocument, together with the questions a caller can ask
 * beforehand about what a layer holds. The shared fixture builds a small layer tree with features
 * and then empties the undo history, so a test can use CanUndo to see whether a delete recorded a
 * step. The tests cover queries and counts, successful deletes with their notifications, undo and
 * redo, refusals, and a large delete. Layer and feature ids gathered during setup are kept in
 * fixture members for the later comparisons.
 */
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "tests/core/vivoru/TestFeatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

Line2dFeature MakeLine(double x, RecordId layer) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(x, 0), TqGePnt2d(x, 10));
    line.SetLayerID(layer);
    return line;
}

// Layers:
//   outer { inner { nested: 2 lines } }
//   plain: 3 lines          unused
//   withDeleted: 1 deleted line
//   groups { grouped: a group feature }
//   holder { current (the current layer) }
//   other: 1 line
class LayerDeleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        outer = m_document.AddLayerGroup(QStringLiteral("Outer"));
        inner = m_document.AddLayerGroup(QStringLiteral("Inner"), outer);
        nested = m_document.AddLayer(QStringLiteral("Nested"), inner);
        plain = m_document.AddLayer(QStringLiteral("Plain"));
        unused = m_document.AddLayer(QStringLiteral("Unused"));
        withDeleted = m_document.AddLayer(QStringLiteral("WithDeleted"));
        groups = m_document.AddLayerGroup(QStringLiteral("Groups"));
        grouped = m_document.AddLayer(QStringLiteral("Grouped"), groups);
        holder = m_document.AddLayerGroup(QStringLiteral("Holder"));
        current = m_document.AddLayer(QStringLiteral("Current"), holder);
        other = m_document.AddLayer(QStringLiteral("Other"));
        // Deleting the current layer, or a group above it, is refused. Giving it a group of its
        // own leaves plain, unused and outer free to be deleted.
        ASSERT_EQ(m_document.SetCurrentLayerID(current), 1);

        for (int i = 0; i < 2; ++i) {
            nestedFeatures.push_back(Add(MakeLine(i, nested)));
        }
        for (int i = 0; i < 3; ++i) {
            plainFeatures.push_back(Add(MakeLine(10 + i, plain)));
        }
        // Adding and then deleting leaves this layer with a deleted feature but no live one, which
        // the queries must treat as empty.
        ASSERT_TRUE(m_document.DeleteFeature(Add(MakeLine(20, withDeleted))));
        testfeatures::CompoundFeature group(kFeatureGroup);
        // The member line carries no layer; the id goes on the group feature, which is what ties
        // the layer down.
        group.AddMember(MakeLine(30, kNoRecord));
        group.SetLayerID(grouped);
        groupFeature = Add(group);
        otherFeature = Add(MakeLine(40, other));
        // Drops the steps recorded while building, so CanUndo is false when a test starts and a
        // later step must come from the test itself.
        m_document.ClearUndoRedoHistory();
    }

    // Uses EXPECT_NE because the ASSERT macros return without a value and can't be used in a
    // function that returns an id.
    RecordId Add(const Feature2dBase& feature) {
        const RecordId id = m_document.AddFeature(&feature);
        EXPECT_NE(id, kNoRecord);
        return id;
    }

    bool HasLayer(RecordId id) const { return m_document.GetLayerTable()->IsExistLayerID(id); }

    Draw2dDocument m_document;
    RecordId outer = kNoRecord, inner = kNoRecord, nested = kNoRecord, plain = kNoRecord,
             unused = kNoRecord, withDeleted = kNoRecord, groups = kNoRecord, grouped = kNoRecord,
             holder = kNoRecord, current = kNoRecord, other = kNoRecord;
    std::vector<RecordId> nestedFeatures;
    std::vector<RecordId> plainFeatures;
    RecordId groupFeature = kNoRecord;
    RecordId otherFeature = kNoRecord;
};

TEST_F(LayerDeleteTest, QueriesLookAtTheLayerAndEverythingBelowAGroup) {
    // exists asks for a live feature in the layer or below the group, group for a group feature
    // there. Outer holds no feature directly, yet exists is 1 because nested lies below it through
    // inner.
    const struct {
        const char* name;
        RecordId id;
        int exists;
        int group;
    } cases[] = {
        {"layer with lines", plain, 1, 0},
        {"layer nested two groups down", nested, 1, 0},
        {"group above the nested layer", outer, 1, 0},
        {"inner group", inner, 1, 0},
        {"unused layer", unused, 0, 0},
        {"only a deleted feature", withDeleted, 0, 0},
        {"layer with a group feature", grouped, 1, 1},
        {"group holding that layer", groups, 1, 1},
        {"unknown id", 9999, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_document.IsExistFeatureInLayer(c.id), c.exists) << c.name;
        EXPECT_EQ(m_document.IsUsedDrawGroupLayerID(c.id), c.group) << c.name;
        // Starts with a junk entry, so the empty check below shows that the call clears the list.
        std::vector<RecordId> defines{123};
        EXPECT_EQ(m_document.FindComponentDefineIDUsingLayer(c.id, defines), 0) << c.name;
        EXPECT_TRUE(defines.empty()) << c.name;
    }
    std::vector<RecordId> defines;
    EXPECT_THROW(m_document.IsExistFeatureInLayer(0), std::out_of_range);
    EXPECT_THROW(m_document.IsUsedDrawGroupLayerID(0), std::out_of_range);
    EXPECT_THROW(m_document.FindComponentDefineIDUsingLayer(0, defines), std::out_of_range);
}

// Unlike IsExistFeatureInLayer, the count doesn't descend: outer gives 0 although two lines lie in
// nested. The map has no entry for withDeleted or outer, so a caller must be ready for a missing
// key.
TEST_F(LayerDeleteTest, FeatureCountTakesLiveFeaturesOfTheLayerItselfOnly) {
    EXPECT_EQ(m_document.GetFeatureCountByLayer(plain), static_cast<int>(plainFeatures.size()));
    EXPECT_EQ(m_document.GetFeatureCountByLayer(nested), static_cast<int>(nestedFeatures.size()));
    EXPECT_EQ(m_document.GetFeatureCountByLayer(outer), 0);
    EXPECT_EQ(m_document.GetFeatureCountByLayer(withDeleted), 0);
    EXPECT_EQ(m_document.GetFeatureCountByLayer(unused), 0);
    const auto counts = m_document.GetFeatureCountsByLayer();
    EXPECT_EQ(counts.at(plain), static_cast<int>(plainFeatures.size()));
    EXPECT_EQ(counts.count(withDeleted), 0u);
    EXPECT_EQ(counts.count(outer), 0u);
}

// The cases share one document. Each deletes, undoes, redoes and undoes again, then clears the
// history, so the next case meets the layers and features as SetUp left them.
TEST_F(LayerDeleteTest, DeletesTheLayerWithItsFeaturesAsOneUndoStep) {
    const struct {
        const char* name;
        RecordId id;
        std::vector<RecordId> gone;      // layers
        std::vector<RecordId> features;  // deleted with them
    } cases[] = {
        {"layer with lines", plain, {plain}, plainFeatures},
        {"group with a nested layer", outer, {outer, inner, nested}, nestedFeatures},
        {"unused layer", unused, {unused}, {}},
    };
    for (const auto& c : cases) {
        std::vector<NotifyInfoBase> seen;
        m_document.SetNotifyFunction(
            [](NotifyInfoBase* info, void* context) {
                static_cast<std::vector<NotifyInfoBase>*>(context)->push_back(*info);
                return 1;
            },
            &seen);
        const int before = m_document.GetFeatureCount();
        ASSERT_EQ(m_document.DeleteLayer(c.id), 1) << c.name;
        // Unhooks the callback before undo and redo, so seen holds the delete's notifications
        // alone, and before seen goes out of scope at the end of the case.
        m_document.SetNotifyFunction(nullptr, nullptr);

        // Checks the document in either direction. For plain the expected count is before - 3
        // after a delete or redo, and before again after an undo.
        const auto gone = [&](bool deleted) {
            for (const RecordId layer : c.gone) {
                EXPECT_EQ(HasLayer(layer), !deleted) << c.name << " layer " << layer;
            }
            for (const RecordId feature : c.features) {
                EXPECT_EQ(m_document.IsDeletedFeature(feature), deleted ? 1 : 0)
                    << c.name << " feature " << feature;
            }
            EXPECT_EQ(m_document.GetFeatureCount(),
                      before - (deleted ? static_cast<int>(c.features.size()) : 0))
                << c.name;
            EXPECT_EQ(m_document.IsDeletedFeature(otherFeature), 0) << c.name;
        };
        gone(true);
        // Matches the id passed to DeleteLayer, so for outer this says nothing about notifications
        // for inner or nested.
        const auto removed = std::count_if(seen.begin(), seen.end(), [&](const NotifyInfoBase& n) {
            return n.GetKind() == NotifyKind::kLayer &&
                   n.GetSubKind() == NotifySubKind::kLayerRemoved && n.GetId1() == c.id;
        });
        EXPECT_EQ(removed, 1) << c.name;
        // A set ignores order and repeats; what counts is that exactly the case's features were
        // reported.
        std::set<RecordId> deletedRecords;
        for (const NotifyInfoBase& n : seen) {
            if (n.GetKind() == NotifyKind::kFeature &&
                n.GetSubKind() == NotifySubKind::kFeatureDeleted) {
                deletedRecords.insert(n.GetId1());
            }
        }
        EXPECT_EQ(deletedRecords, std::set<RecordId>(c.features.begin(), c.features.end()))
            << c.name;

        ASSERT_TRUE(m_document.Undo()) << c.name;
        // The history was empty before the delete, so one Undo emptying it again proves that
        // layers and features went in a single step.
        EXPECT_FALSE(m_document.CanUndo()) << c.name;
        gone(false);
        ASSERT_TRUE(m_document.Redo()) << c.name;
        gone(true);
        ASSERT_TRUE(m_document.Undo()) << c.name;
        m_document.ClearUndoRedoHistory();
    }
}

TEST_F(LayerDeleteTest, RefusalsChangeNothing) {
    const struct {
        const char* name;
        RecordId id;
    } cases[] = {
        {"current layer", current},
        {"group holding the current layer", holder},
        {"layer of a group feature", grouped},
        {"group holding a group feature's layer", groups},
        {"root", LayerFeatureTable::GetRootLayerID()},
        {"unknown id", 9999},
    };
    for (const auto& c : cases) {
        const int count = m_document.GetFeatureCount();
        EXPECT_EQ(m_document.DeleteLayer(c.id), 0) << c.name;
        // The unknown id and the root don't count as entries in IsExistLayerID, so HasLayer would
        // be false for them even after a correct refusal.
        if (c.id != 9999 && c.id != LayerFeatureTable::GetRootLayerID()) {
            EXPECT_TRUE(HasLayer(c.id)) << c.name;
        }
        EXPECT_EQ(m_document.GetFeatureCount(), count) << c.name;
        EXPECT_EQ(m_document.IsDeletedFeature(groupFeature), 0) << c.name;
        EXPECT_FALSE(m_document.CanUndo()) << c.name;
    }
    EXPECT_THROW(m_document.DeleteLayer(0), std::out_of_range);
}

TEST_F(LayerDeleteTest, ThousandsOfFeaturesGoAndComeBackTogether) {
    constexpr int kCount = 5000;
    // Even i goes to unused and odd i to other, 2500 lines each, so the deleted features lie
    // interleaved with ones that must stay.
    for (int i = 0; i < kCount; ++i) {
        Line2dFeature line = MakeLine(100 + i, i % 2 == 0 ? unused : other);
        m_document.AddFeature(&line, nullptr, 0);
    }
    m_document.ClearUndoRedoHistory();
    const int before = m_document.GetFeatureCount();
    ASSERT_EQ(m_document.DeleteLayer(unused), 1);
    EXPECT_EQ(m_document.GetFeatureCount(), before - kCount / 2);
    EXPECT_EQ(m_document.IsExistFeatureInLayer(other), 1);
    ASSERT_TRUE(m_document.Undo());
    EXPECT_EQ(m_document.GetFeatureCount(), before);
    EXPECT_EQ(m_document.IsExistFeatureInLayer(unused), 1);
}

}  // namespace
