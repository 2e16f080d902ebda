#pragma once

// The command manager of ManagerTest with its view showing the paper through
// the paper's own layout, as the program's paper views do, and the input,
// preselection and reading the command tests share.

#include "commands/framework/ListParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

#include <QRectF>

#include <algorithm>
#include <vector>

namespace managertest {

class PaperCommandTest : public ManagerTest {
public:
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    PaperCommandTest() {
        self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
        view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(self));
        document.ClearUndoRedoHistory();
    }

    CommandBase& Active() const { return *manager.GetActiveCommand(); }
    int IndexOf(int itemId) const { return Active().FindParameterIndexByItemId(itemId); }
    // The command started afresh, whatever ran before.
    CommandBase& Start(const char* identifier) {
        manager.CancelAllCommands();
        EXPECT_TRUE(manager.StartCommand(QString::fromLatin1(identifier)));
        return Active();
    }
    // Typed into the current row, or the row of item id, as the command bar
    // hands it over.
    int Type(const char* text) {
        return manager.SetParameterText(Active().GetCurrentParameter(), QString::fromUtf8(text),
                                        true);
    }
    int Type(int itemId, const char* text) {
        const int index = IndexOf(itemId);
        EXPECT_GE(index, 0) << "no row for item " << itemId;
        return index >= 0 ? manager.SetParameterText(index, QString::fromUtf8(text), true) : 0;
    }
    // A text typed into the text row of item id.
    int TypeText(int itemId, const char* text) {
        auto item = CopyOfCurrentItem<TextParameterItem>(&Active(), IndexOf(itemId));
        EXPECT_NE(item, nullptr) << "no text row for item " << itemId;
        if (item == nullptr) {
            return 0;
        }
        item->SetText(QString::fromUtf8(text));
        return manager.SetTextParameter(IndexOf(itemId), *item, true);
    }
    // The text the text item id holds; empty when it holds none.
    QString TextOf(int itemId) const {
        const auto* item = dynamic_cast<const TextParameterItem*>(Active().FindItemById(itemId));
        QString text;
        return item != nullptr && item->GetText(text) ? text : QString();
    }
    // An option of the list of item id, as the bar's combo chooses it.
    int ChooseOption(int itemId, int option) {
        auto list = CopyOfCurrentItem<ListParameterItem>(&Active(), IndexOf(itemId));
        EXPECT_NE(list, nullptr) << "no list row for item " << itemId;
        if (list == nullptr) {
            return 0;
        }
        list->SetSelectedIndex(option);
        return manager.SetListParameter(IndexOf(itemId), *list, true);
    }
    // The features of one class in a drawing (the paper by default), in
    // record order.
    template <typename Feature>
    std::vector<const Feature*> All(RecordId drawing = kNoRecord) const {
        return FeaturesIn<Feature>(document, drawing == kNoRecord ? paper : drawing);
    }
    // The preview's extent in world units: its client bounds mapped back.
    QRectF PreviewBounds() const {
        const QRect bounds = view.GetOverlay(1).GetBounds();
        const TqGePnt2d a = view.ConvertPointClientToWorld(QPointF(bounds.topLeft()));
        const TqGePnt2d b = view.ConvertPointClientToWorld(QPointF(bounds.bottomRight()));
        return QRectF(QPointF(std::min(a.X(), b.X()), std::min(a.Y(), b.Y())),
                      QPointF(std::max(a.X(), b.X()), std::max(a.Y(), b.Y())));
    }
    static void ExpectBounds(const QRectF& bounds, double left, double bottom, double right,
                             double top) {
        // A pixel is a quarter unit; the pen adds a little.
        constexpr double kSlack = 1.0;
        EXPECT_NEAR(bounds.left(), left, kSlack);
        EXPECT_NEAR(bounds.top(), bottom, kSlack);
        EXPECT_NEAR(bounds.right(), right, kSlack);
        EXPECT_NEAR(bounds.bottom(), top, kSlack);
    }
    // Selects the feature under a world point by one click, as before a
    // command starts.
    void Preselect(double x, double y) {
        FeatureLayout picked;
        SelectionManager& selection = *document.GetSelectionManager();
        ASSERT_NE(selection.PickByPoint(view, TqGePnt2d(x, y), 1.0, 0, 0, kDefaultFeatureTypeMask,
                                        nullptr, picked, 0),
                  0);
        TqArrayOfGePnt2d at;
        at.Add(TqGePnt2d(x, y));
        selection.SelectFeatures({picked}, SelectionManager::kShapePoint, at, 1, 1);
    }
    // A part drawing shown on the paper at 1/2 and made the active drawing.
    RecordId ShowPartAtHalfScale() {
        const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
        const RecordId layout = PlacePart(part, 1, 2);
        EXPECT_EQ(document.ActivateDrawingFeature(paper, layout), 1);
        view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(layout));
        document.ClearUndoRedoHistory();
        return part;
    }

    // The part drawing placed on the paper at numerator/denominator in both
    // directions, its origin at origin on the paper; the new layout's id.
    RecordId PlacePart(RecordId part, double numerator, double denominator,
                       const TqGePnt2d& origin = TqGePnt2d(0, 0)) {
        PartDrawingLayout placed;
        placed.SetPaperID(paper);
        placed.SetDrawingID(part);
        placed.SetScale(numerator, denominator, 0, 1, 1);
        placed.SetOrigin(origin);
        const RecordId layout = document.AddPartLayout(placed);
        EXPECT_NE(layout, kNoRecord);
        return layout;
    }

    RecordId self = kNoRecord;
};

// The dimension commands' tests read better under their own name.
using DimensionCommandTest = PaperCommandTest;

}  // namespace managertest
