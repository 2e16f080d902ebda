// The selection filter sheet as a user fills it in: its seven pages, their
// check marks and tab marks, the on/off switch, and the filter it hands
// back; pages never shown return what they were loaded with.

#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionLayerFilter.h"
#include "panels/CLayerTreeCtrl.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CFeatureSelectionAttributePropertyPage.h"
#include "settings/CFeatureSelectionColorPropertyPage.h"
#include "settings/CFeatureSelectionFeaturePropertyPage.h"
#include "settings/CFeatureSelectionLayerPropertyPage.h"
#include "settings/CFeatureSelectionPropertySheet.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Two layers in a group, a line on each with attributes, and a circle.
class FeatureSelectionSheet : public EnglishLanguageSuite {
protected:
    // The group comes first because both layers are created under its id. The circle lies on Walls
    // with colour 3, the colour of the line there, and has no attributes, so it adds a feature but
    // no new colour and no attribute pair.
    FeatureSelectionSheet() {
        group = document.AddLayerGroup(QStringLiteral("Group"));
        walls = document.AddLayer(QStringLiteral("Walls"), group);
        doors = document.AddLayer(QStringLiteral("Doors"), group);
        AddLine(walls, 3, {{"part", "bolt"}, {"size", "M8"}});
        AddLine(doors, 5, {{"part", "bolt"}, {"part2", "nut"}});
        auto circle = FeatureCreator::CreateCircleFeature(TqGePnt2d(0, 0), 5.0);
        circle->SetLayerID(walls);
        circle->SetColorNo(3);
        document.AddFeature(circle.get(), document.GetActiveDrawingID(), 1);
    }
    // The colour and attribute tests expect rows made from exactly these features, so a change
    // here changes their counts. The attributes are gathered in one set and put on the line before
    // it goes into the document.
    void AddLine(RecordId layer, std::int16_t color,
                 std::initializer_list<std::pair<const char*, const char*>> attributes) {
        auto line = FeatureCreator::CreateLineFeature(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        line->SetLayerID(layer);
        line->SetColorNo(color);
        FeatureAttribute set;
        for (const auto& [name, value] : attributes) {
            set.AddAttribute(QString::fromUtf8(name), QString::fromUtf8(value));
        }
        line->SetAttribute(set);
        document.AddFeature(line.get(), document.GetActiveDrawingID(), 1);
    }
    // A sheet on the document, opened (not run) on filter.
    std::unique_ptr<CFeatureSelectionPropertySheet> Open(const SelectionFilter& filter,
                                                         bool withSwitch) {
        // The start page asked for is 4, while a test expects page 0 to be current, so a sheet
        // that followed the request would be noticed.
        auto sheet =
            std::make_unique<CFeatureSelectionPropertySheet>(LoadResString(11133), nullptr, 4);
        sheet->m_showCheckBox = withSwitch ? 1 : 0;
        // The document, the filter and the switch flag are handed over before InitDialog, so that
        // the sheet can be set up from them. The sheet gets the address of the fixture's document,
        // which outlives the sheets made in a test.
        sheet->SetDocument(&document);
        sheet->SetSelectionFilter(filter);
        sheet->InitDialog();
        sheet->show();
        return sheet;
    }
    // The search is limited to one page, so an id need only be unique within that page. The result
    // is null when the page has no such list.
    static QListWidget* ListOf(CFeatureSelectionPropertySheet& sheet, int page, int id) {
        return sheet.GetPage(page)->findChild<QListWidget*>(QString::number(id));
    }
    // Collects the tabs in page order, so one comparison catches both a mark on the wrong tab and
    // a changed order.
    static QStringList TabTexts(const CFeatureSelectionPropertySheet& sheet) {
        QStringList texts;
        for (int i = 0; i < sheet.GetPages()->count(); ++i) {
            texts.append(sheet.GetPages()->tabText(i));
        }
        return texts;
    }

    Draw2dDocument document;
    RecordId group = kNoRecord;
    RecordId walls = kNoRecord;
    RecordId doors = kNoRecord;
};

TEST_F(FeatureSelectionSheet, OpensOnTheKindPageWithMarksOnlyOnRestrictingTabs) {
    SelectionFilter filter;
    SelectionColorFilter colors;
    // Colour 3 switched on is the single restriction in this filter, so the mark may appear on the
    // Colour tab alone.
    colors.SetColorFilter(3, 1);
    filter.SetColorFilter(colors);
    filter.SetSelectionFilterMode(1);
    auto sheet = Open(filter, true);
    EXPECT_EQ(sheet->GetPages()->currentIndex(), 0) << "whatever start page was asked for";
    EXPECT_EQ(TabTexts(*sheet), (QStringList{"Kind", "Layer", "Drawing", "Colour *", "Line Type",
                                             "Line Width", "Attribute"}));
    ASSERT_TRUE(sheet->GetEnableCheckBox()->isVisibleTo(sheet.get()));
    EXPECT_TRUE(sheet->GetEnableCheckBox()->isChecked());

    // For narrowing a selection: no switch, every tab plain.
    auto plain = Open(SelectionFilter(), false);
    // isVisibleTo asks whether the box would show along with its sheet, so the answer does not
    // depend on the sheet being on the screen.
    EXPECT_FALSE(plain->GetEnableCheckBox()->isVisibleTo(plain.get()));
    EXPECT_FALSE(plain->GetPages()->tabText(3).endsWith(QStringLiteral(" *")));
}

TEST_F(FeatureSelectionSheet, KindRowsCoverTheirKindsAndTheTabMarkFollowsTheChecks) {
    SelectionFilter filter;
    SelectionFeatureFilter kinds;
    kinds.SetFeatureFilter(0x8);  // circles only: the row of circles and arcs
    filter.SetFeatureFilter(kinds);
    auto sheet = Open(filter, true);
    QListWidget* list = ListOf(*sheet, 0, CFeatureSelectionFeaturePropertyPage::kIdList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 17);
    EXPECT_EQ(list->item(5)->text(), QStringLiteral("Circles and arcs"));
    // The filter holds 0x8 while the row stands for 0x18: one of its two kinds is enough to check
    // the row.
    EXPECT_EQ(list->item(5)->checkState(), Qt::Checked);
    EXPECT_EQ(sheet->GetPages()->tabText(0), QStringLiteral("Kind *"));

    // This button clears the checks. The mark goes, and the value read at the end holds just the
    // two rows checked after it.
    sheet->GetPage(0)->findChild<QPushButton*>(QStringLiteral("2458"))->click();
    EXPECT_EQ(sheet->GetPages()->tabText(0), QStringLiteral("Kind"));
    list->item(1)->setCheckState(Qt::Checked);  // lines
    EXPECT_EQ(sheet->GetPages()->tabText(0), QStringLiteral("Kind *"));
    list->item(5)->setCheckState(Qt::Checked);
    sheet->accept();
    SelectionFilter chosen;
    sheet->GetSelectionFilter(&chosen);
    // Row 1 gives 0x2 and row 5 gives 0x18, together 0x1A. The bit 0x10 was not in the loaded
    // filter; it comes in because a checked row adds both of its kinds.
    EXPECT_EQ(chosen.GetFeatureFilter()->GetFeatureFilter(), 0x2u | 0x18u);
}

TEST_F(FeatureSelectionSheet, UnshownPagesReturnTheirFilterAsLoadedAndTheSwitchSetsTheMode) {
    SelectionFilter filter;
    SelectionLayerFilter layers;
    layers.AddLayerFilter(walls);
    layers.AddLayerFilter(987654);  // no longer in the document
    filter.SetLayerFilter(layers);
    SelectionAttributeFilter attributes;
    attributes.AddAttribute(QStringLiteral("part"), QStringLiteral("gone"));
    filter.SetAttributeFilter(attributes);
    auto sheet = Open(filter, true);
    // The switch starts off, so one click turns it on and the mode comes back as 1. The click
    // changes the sheet, not the local filter, which is loaded again below with the switch still
    // off.
    sheet->GetEnableCheckBox()->click();
    sheet->accept();
    SelectionFilter chosen;
    sheet->GetSelectionFilter(&chosen);
    EXPECT_EQ(chosen.GetSelectionFilterMode(), 1);
    EXPECT_EQ(*chosen.GetLayerFilter(), layers) << "never shown: kept, unknown id included";
    EXPECT_EQ(*chosen.GetAttributeFilter(), attributes);

    // Shown, the layer page drops the unknown id; the attribute page drops a
    // pair no feature carries.
    auto shown = Open(filter, true);
    // Making a page current counts as showing it, even if another page is chosen right after. From
    // then on its result comes from its rows, and Walls is the one loaded layer that has a row.
    shown->GetPages()->setCurrentIndex(1);
    shown->GetPages()->setCurrentIndex(6);
    shown->accept();
    // The variable still holds the two layers from the first sheet. The count of 1 below shows
    // that the call replaces the contents instead of adding to them.
    shown->GetSelectionFilter(&chosen);
    EXPECT_EQ(chosen.GetLayerFilter()->GetLayerFilterCount(), 1);
    EXPECT_EQ(chosen.GetLayerFilter()->GetLayerFilter(0), walls);
    EXPECT_EQ(chosen.GetAttributeFilter()->GetAttributeCount(), 0);
    EXPECT_EQ(chosen.GetSelectionFilterMode(), 0) << "the switch was loaded off";
}

TEST_F(FeatureSelectionSheet, CheckingALayerGroupAddsOnlyItsLayers) {
    auto sheet = Open(SelectionFilter(), false);
    sheet->GetPages()->setCurrentIndex(1);
    // The cast is unchecked and relies on the layer page standing at index 1, so a new page order
    // must be followed here.
    auto* page = static_cast<CFeatureSelectionLayerPropertyPage*>(sheet->GetPage(1));
    CLayerTreeCtrl* tree = page->GetTree();
    QTreeWidgetItem* groupItem = tree->FindLayerItem(group);
    ASSERT_NE(groupItem, nullptr);
    // In place of a mouse click, the state is set first and the tree's handler is called after it.
    // Both layers end up in the filter although the test sets the group's box alone.
    groupItem->setCheckState(0, Qt::Checked);
    tree->OnCheckClicked(groupItem);
    EXPECT_EQ(sheet->GetPages()->tabText(1), QStringLiteral("Layer *"));
    sheet->accept();
    SelectionFilter chosen;
    sheet->GetSelectionFilter(&chosen);
    const SelectionLayerFilter& layers = *chosen.GetLayerFilter();
    // Two and not three: the group has a record id of its own, but it must not enter the filter as
    // a layer.
    EXPECT_EQ(layers.GetLayerFilterCount(), 2);
    EXPECT_TRUE(layers.IsExistLayerFilter(walls));
    EXPECT_TRUE(layers.IsExistLayerFilter(doors));
    EXPECT_FALSE(layers.IsExistLayerFilter(group));
}

TEST_F(FeatureSelectionSheet, NumberPagesListWhatFeaturesUseAndAnEmptyDocumentDisablesThem) {
    auto sheet = Open(SelectionFilter(), false);
    sheet->GetPages()->setCurrentIndex(3);
    QListWidget* colors = ListOf(*sheet, 3, CFeatureSelectionColorPropertyPage::kIdList);
    // Three features but two rows: the line on Walls and the circle share colour 3, and the line
    // on Doors has 5.
    ASSERT_EQ(colors->count(), 2);
    EXPECT_EQ(colors->item(0)->text(), QStringLiteral("3"));
    EXPECT_EQ(colors->item(1)->text(), QStringLiteral("5"));
    colors->item(1)->setCheckState(Qt::Checked);
    sheet->accept();
    SelectionFilter chosen;
    sheet->GetSelectionFilter(&chosen);
    EXPECT_EQ(chosen.GetColorFilter()->GetColorFilterCount(), 1);
    // The value returned for a colour number is its on/off flag, so anything but 0 means that
    // colour 5 is let through.
    EXPECT_NE(chosen.GetColorFilter()->GetColorFilter(5), 0);

    Draw2dDocument empty;
    // Built by hand because Open would hand over the fixture's filled document. The empty document
    // is declared before the sheet and so outlives it.
    CFeatureSelectionPropertySheet none(LoadResString(11133), nullptr, 0);
    none.SetDocument(&empty);
    none.InitDialog();
    // These are the colour, line type and line width pages. With no feature there is no number to
    // list, and both the list and its button are disabled.
    for (const int page : {3, 4, 5}) {
        none.GetPages()->setCurrentIndex(page);
        auto* list = none.GetPage(page)->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(list->isEnabled());
        EXPECT_FALSE(
            none.GetPage(page)->findChild<QPushButton*>(QStringLiteral("2457"))->isEnabled());
    }
}

TEST_F(FeatureSelectionSheet, AttributePairsAreListedOnceAndADoubleClickTogglesByNameOrValue) {
    SelectionFilter filter;
    SelectionAttributeFilter loaded;
    loaded.AddAttribute(QStringLiteral("size"), QStringLiteral("M8"));
    filter.SetAttributeFilter(loaded);
    auto sheet = Open(filter, false);
    EXPECT_EQ(sheet->GetPages()->tabText(6), QStringLiteral("Attribute *"));
    sheet->GetPages()->setCurrentIndex(6);
    auto* page = static_cast<CFeatureSelectionAttributePropertyPage*>(sheet->GetPage(6));
    QTreeWidget* grid = page->GetGrid();
    // part=bolt twice on two lines: one row.
    ASSERT_EQ(grid->topLevelItemCount(), 3);
    // Gives a row as name, value and check mark. It reads the live item at each call, so calling
    // it again after a toggle shows the new state.
    const auto row = [grid](int i) {
        const QTreeWidgetItem* item = grid->topLevelItem(i);
        return QStringList{item->text(1), item->text(2),
                           item->checkState(0) == Qt::Checked ? "x" : ""};
    };
    // The lines carry four pairs, and part=bolt occurs on both, which leaves three rows in the
    // order the features were added.
    EXPECT_EQ(row(0), (QStringList{"part", "bolt", ""}));
    EXPECT_EQ(row(1), (QStringList{"size", "M8", "x"}));
    EXPECT_EQ(row(2), (QStringList{"part2", "nut", ""}));

    page->ToggleMatchingRows(0, 1);  // the name "part"
    // The whole name has to match: the row of part2 stays unchecked, as the filter compared at the
    // end shows.
    EXPECT_EQ(row(0)[2], QStringLiteral("x"));
    page->ToggleMatchingRows(1, 0);  // the check column toggles nothing
    EXPECT_EQ(row(1)[2], QStringLiteral("x"));
    page->OnAdd();  // a new row, unchecked: no condition
    sheet->accept();
    SelectionFilter chosen;
    sheet->GetSelectionFilter(&chosen);
    // size=M8 was loaded and part=bolt toggled on. The unchecked part2=nut and the new row must
    // both be absent, or the comparison fails.
    SelectionAttributeFilter expected;
    expected.AddAttribute(QStringLiteral("part"), QStringLiteral("bolt"));
    expected.AddAttribute(QStringLiteral("size"), QStringLiteral("M8"));
    EXPECT_EQ(*chosen.GetAttributeFilter(), expected);
}

TEST_F(FeatureSelectionSheet, CancelLeavesTheCallersFilterAlone) {
    CFeatureSelectionPropertySheet sheet(LoadResString(11133), nullptr, 0);
    sheet.SetDocument(&document);
    // DoModal does not return until the sheet is closed, so the user's steps are queued beforehand
    // and run from inside its event loop.
    QTimer::singleShot(0, &sheet, [&sheet] {
        // A check is set first so that Cancel has a change to discard.
        ListOf(sheet, 0, CFeatureSelectionFeaturePropertyPage::kIdList)
            ->item(0)
            ->setCheckState(Qt::Checked);
        sheet.findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))
            ->button(QDialogButtonBox::Cancel)
            ->click();
    });
    EXPECT_EQ(sheet.DoModal(), platform::kIdCancel);
    // After Cancel the call reports 0. No filter is passed because none is expected to be written.
    EXPECT_EQ(sheet.GetSelectionFilter(nullptr), 0);
}

}  // namespace
