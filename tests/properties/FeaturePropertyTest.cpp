/*
 * Tests the adapters that stand for a layer or a drawing in a property bar, then the bar that
 * holds them. An adapter names its target within a document, and a virtual Clone gives the bar a
 * copy of its own. The bar builds the copy's row list, reports its kind, and clears those rows
 * before it drops the copy. Drawings and layouts are looked up when asked for, so an adapter may
 * outlive them.
 */
#include "commands/framework/IntegerParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "properties/CPropertyBar.h"
#include "properties/DrawingFeatureProperty.h"
#include "properties/FeaturePropertyBase.h"
#include "properties/LayerFeatureProperty.h"

#include <gtest/gtest.h>

using QK2Command::DrawingFeatureProperty;
using QK2Command::FeaturePropertyBase;
using QK2Command::LayerFeatureProperty;

namespace {

// An adapter with rows, as the per-kind adapters will be.
class RowsProperty : public LayerFeatureProperty {
public:
    using LayerFeatureProperty::LayerFeatureProperty;
    // Runs through RebuildPropertyIdList, which starts from an empty list; that is why this only
    // appends.
    void BuildPropertyIdList() override {
        AddPropertyId(1, QK2Command::kItemText);
        AddPropertyId(7, QK2Command::kItemColor);
    }
    std::unique_ptr<FeaturePropertyBase> Clone() const override {
        // Copy brings over kind, target and rows but cannot know members of this class, so the
        // counter pointer is handed on separately. Without it a clone held by the bar would have
        // no counter to increment when its rows are cleared.
        auto clone = std::make_unique<RowsProperty>();
        clone->Copy(this);
        clone->cleared = cleared;
        return clone;
    }
    void OnClearPropertyIdList() override { ++*cleared; }
    // Owned by the test and shared by an adapter and its clones, so clears of either add up in one
    // counter. Must be set before rows are cleared.
    int* cleared = nullptr;
};

TEST(FeaturePropertyTest, BaseAnswersNothingAndCopiesKindAndRows) {
    Draw2dDocument document;
    FeaturePropertyBase base;
    QK2Command::IntegerParameterItem item;
    EXPECT_EQ(base.GetKind(), 0);
    EXPECT_FALSE(base.GetProperty(1, &item, true));
    EXPECT_FALSE(base.IsShapeProperty());
    EXPECT_FALSE(base.IsSameTarget(&base));
    EXPECT_TRUE(base.CanSetProperty(1, &item));
    EXPECT_TRUE(base.SetProperty(1, &item));
    EXPECT_EQ(base.GetUpdateAction(nullptr), 0);

    int cleared = 0;
    RowsProperty rows(&document, 12);
    rows.cleared = &cleared;
    rows.RebuildPropertyIdList();
    rows.RebuildPropertyIdList();  // rebuilt, not appended to
    ASSERT_EQ(rows.GetPropertyIdList().size(), 2u);
    // The kind is copied data: base turns from 0 to 2 here though its type stays the same.
    base.Copy(&rows);
    EXPECT_EQ(base.GetKind(), 2);
    EXPECT_EQ(base.GetPropertyIdList(), rows.GetPropertyIdList());
    // Copying onto itself must keep the rows, which a clear-then-append copy would lose.
    base.Copy(&base);
    EXPECT_EQ(base.GetPropertyIdList().size(), 2u);
    const std::unique_ptr<FeaturePropertyBase> clone = base.Clone();
    EXPECT_EQ(clone->GetKind(), 2);
    EXPECT_EQ(clone->GetPropertyIdList(), rows.GetPropertyIdList());

    rows.ClearPropertyIdList();
    // The one count comes from ClearPropertyIdList; the two rebuilds above do not run the clearing
    // hook.
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(rows.GetPropertyIdList().empty());
}

TEST(FeaturePropertyTest, LayerAdapterNamesItsLayerAndDocument) {
    Draw2dDocument document;
    const LayerFeatureProperty empty;
    EXPECT_EQ(empty.GetKind(), 2);
    EXPECT_EQ(empty.GetLayerID(), -1);
    EXPECT_EQ(empty.GetDocument(), nullptr);

    const LayerFeatureProperty layer(&document, 12);
    const std::unique_ptr<FeaturePropertyBase> clone = layer.Clone();
    const auto* copy = dynamic_cast<const LayerFeatureProperty*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLayerID(), 12);
    EXPECT_EQ(copy->GetDocument(), &document);
    EXPECT_TRUE(copy->IsSameTarget(&layer));
    EXPECT_FALSE(copy->IsSameTarget(&empty));
    FeaturePropertyBase base;
    EXPECT_FALSE(layer.IsSameTarget(&base));
}

TEST(FeaturePropertyTest, DrawingAdapterFindsItsDrawingAndLayoutOnlyWhileTheyExist) {
    Draw2dDocument document;
    const RecordId paperId = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    // Creation forms its own undo step, so the one Undo below reverses only the deletion.
    document.BeginUndoOperation();
    const RecordId partId = document.AddPartDrawingFeature(QStringLiteral("Part"));
    const RecordId layoutId = document.AddPartLayout(paperId, partId, QString());
    document.EndUndoOperation();
    DrawingFeatureBase* part = document.ChangeDrawingFeature(partId);
    const PartDrawingLayout* layout = document.GetPartLayoutByID(layoutId);
    ASSERT_NE(layout, nullptr);

    const DrawingFeatureProperty empty;
    EXPECT_EQ(empty.GetKind(), 3);
    EXPECT_FALSE(empty.IsShapeProperty());
    EXPECT_EQ(empty.GetDocument(), nullptr);
    EXPECT_EQ(empty.GetDrawing(), nullptr);
    EXPECT_EQ(empty.GetLayout(), nullptr);

    const DrawingFeatureProperty placed(&document, part, layout);
    const DrawingFeatureProperty alone(&document, part, nullptr);
    const DrawingFeatureProperty paper(&document, document.ChangeDrawingFeature(paperId), nullptr);
    const std::unique_ptr<FeaturePropertyBase> clone = placed.Clone();
    const auto* copy = dynamic_cast<const DrawingFeatureProperty*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), 3);
    EXPECT_EQ(copy->GetDocument(), &document);
    EXPECT_EQ(copy->GetDrawing(), part);
    EXPECT_EQ(copy->GetLayout(), layout);
    EXPECT_EQ(alone.GetLayout(), nullptr);
    // The same drawing through the same layout only.
    EXPECT_TRUE(copy->IsSameTarget(&placed));
    EXPECT_FALSE(placed.IsSameTarget(&alone));
    EXPECT_FALSE(alone.IsSameTarget(&paper));
    EXPECT_FALSE(alone.IsSameTarget(&empty));
    // Given the drawing's id as its layer id, so the number is equal and only the kind tells them
    // apart.
    const LayerFeatureProperty layer(&document, partId);
    EXPECT_FALSE(alone.IsSameTarget(&layer));
    Draw2dDocument other;
    const DrawingFeatureProperty elsewhere(&other, part, nullptr);
    EXPECT_FALSE(alone.IsSameTarget(&elsewhere));

    // A clone kept past the drawing's deletion names nothing; undo brings
    // back new objects, which it finds again.
    document.BeginUndoOperation();
    ASSERT_EQ(document.DeleteDrawingFeature(partId), 1);
    document.EndUndoOperation();
    // Deleting the drawing also takes its layout. The local part and layout pointers must not be
    // used from here on, which is why the checks after Undo fetch both anew by id.
    EXPECT_EQ(copy->GetDrawing(), nullptr);
    EXPECT_EQ(copy->GetLayout(), nullptr);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(copy->GetDrawing(), document.ChangeDrawingFeature(partId));
    EXPECT_EQ(copy->GetLayout(), document.GetPartLayoutByID(layoutId));
    ASSERT_NE(copy->GetLayout(), nullptr);
    EXPECT_EQ(copy->GetLayout()->GetDrawingID(), partId);
}

TEST(FeaturePropertyTest, BarKeepsACloneUntilItsKindIsCleared) {
    Draw2dDocument document;
    CPropertyBar bar;
    int cleared = 0;
    {
        RowsProperty layer(&document, 12);
        layer.cleared = &cleared;
        // The second argument is the append flag: 0 replaces what the bar holds, 1 adds to it.
        EXPECT_TRUE(bar.SetFeatureProperty(&layer, 0));
        // The same single layer again changes nothing.
        EXPECT_FALSE(bar.SetFeatureProperty(&layer, 0));
    }
    ASSERT_EQ(bar.GetFeatureProperties().size(), 1u);
    const auto* held =
        dynamic_cast<const LayerFeatureProperty*>(bar.GetFeatureProperties()[0].get());
    ASSERT_NE(held, nullptr) << "a clone outlives the handed adapter";
    EXPECT_EQ(held->GetLayerID(), 12);
    // The handed adapter never had its rows built, so these two come from the bar building them on
    // its clone.
    EXPECT_EQ(held->GetPropertyIdList().size(), 2u) << "the clone's rows are built";
    EXPECT_EQ(bar.GetShownKind(), CPropertyBar::kKindLayer);

    // Clearing is by kind: asking for a kind that is not held returns 0 and leaves the layer
    // alone.
    EXPECT_EQ(bar.ClearProperties(CPropertyBar::kKindShapeFeature), 0);
    EXPECT_EQ(bar.ClearProperties(CPropertyBar::kKindDrawing), 0);
    EXPECT_EQ(bar.GetFeatureProperties().size(), 1u);
    EXPECT_EQ(bar.ClearProperties(CPropertyBar::kKindLayer), 1);
    EXPECT_TRUE(bar.GetFeatureProperties().empty());
    EXPECT_EQ(bar.GetShownKind(), CPropertyBar::kKindNone);
    // The counter is shared, so 1 also shows that the handed adapter went out of scope without
    // running the hook.
    EXPECT_EQ(cleared, 1) << "the bar clears an adapter's rows before it lets it go";

    // Another layer replaces, append adds; null empties.
    const LayerFeatureProperty first(&document, 1);
    const LayerFeatureProperty second(&document, 2);
    EXPECT_TRUE(bar.SetFeatureProperty(&first, 0));
    // The two adapters differ only in layer id, which is enough to count as a change. Replacing
    // keeps the list at one entry; the append after it makes two.
    EXPECT_TRUE(bar.SetFeatureProperty(&second, 0));
    EXPECT_EQ(bar.GetFeatureProperties().size(), 1u);
    EXPECT_TRUE(bar.SetFeatureProperty(&first, 1));
    EXPECT_EQ(bar.GetFeatureProperties().size(), 2u);
    EXPECT_TRUE(bar.SetFeatureProperty(nullptr, 0));
    EXPECT_TRUE(bar.GetFeatureProperties().empty());
    EXPECT_EQ(bar.GetShownKind(), CPropertyBar::kKindNone);
}

}  // namespace
