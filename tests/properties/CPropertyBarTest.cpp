// The property bar against a real document: the rows of each kind, the
// common rows of a mixed selection, edits applied to every target in one
// undo step, refused values restored, the idle refresh after a document
// change, and the property-edit commands that take a value from the view.

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/DrawingParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/ParameterHistory.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/framework/SettingParameterItem.h"
#include "commands/framework/ToleranceParameterItem.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectColorWnd.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/Tolerance2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"
#include "panels/CLayerComboBox.h"
#include "platform/CommandUI.h"
#include "platform/MessageBox.h"
#include "properties/CFeaturePropertyListCtrl.h"
#include "properties/CPropertyBar.h"
#include "properties/CPropertyToolBar.h"
#include "properties/DrawingFeatureProperty.h"
#include "properties/Hatch2dFeatureProperty.h"
#include "properties/LayerFeatureProperty.h"
#include "properties/PropertyListItem.h"
#include "properties/Tolerance2dFeatureProperty.h"
#include "tests/properties/PropertyBarFrame.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace QK2Command;

namespace {

// Gives the view a client area without a real window behind it. The 400 by 400 size has the same
// square proportions as the 100 by 100 world window set in SetUp. Repaint requests are dropped, so
// a test has to read results from the document and the rows, not from drawn pixels.
class Host : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return {400, 400}; }
    void RequestRepaint(const QRect&) override {}
};

// Stands in for the layout command: the items a layout's region row fills.
class LayoutCommandStandIn : public CommandBase {
public:
    // The manager finds commands by this string. It has to equal the identifier the region row
    // starts, because the test registers this object with AddCachedCommand and then expects the
    // row to bring up its items.
    LayoutCommandStandIn() { SetIdentifier(QStringLiteral("Talwick.Settings.ChangeLayout")); }

protected:
    // Builds one parameter per item, in the order of the table, and makes that item the
    // parameter's current one. The ids have gaps, so an id is not a parameter index: the item with
    // id 4 sits in the third parameter. Tests therefore go through FindItemById and
    // FindParameterIndexByItemId.
    void CreateParameters() override {
        // Each pair is an item id followed by the item type. Ids 0, 1, 4 and 5 are the ones the
        // region-row test looks up for the drawing, the region points, the scale and the angle.
        const std::pair<int, int> items[] = {
            {0, kItemDrawing}, {1, kItemPointArray}, {4, kItemScale}, {5, kItemAngle}};
        for (const auto& [id, type] : items) {
            const std::unique_ptr<ParameterItemBase> item = ParameterItemBase::CreateItem(type);
            item->SetId(id);
            auto parameter = std::make_unique<CommandParameter>();
            parameter->SetCurrentItem(parameter->AddItem(item.get()));
            AddParameter(parameter);
        }
    }
    // Asking for more input every time means this command does not finish by itself. It stays
    // active after the row has filled it in, so the test can read its items and then has to cancel
    // it.
    int Execute(int) override { return kExecuteMoreInput; }
};

// Joins a real document, view, command manager and property bar. A test changes the document or
// the selection through the manager or through simulated keys and clicks, the document's
// notifications go to the bar and the manager, and the test then reads the rows back through the
// list. Row ids, not row positions, identify properties, since the set of rows changes with the
// selection.
class PropertyBarTest : public EnglishLanguageSuite {
protected:
    // The order matters: the bar and its frame exist before the notification callback is
    // installed, because the callback uses the bar at once, and the bar has its manager before it
    // is told of the document. A fatal failure in here makes gtest skip the test body, while
    // TearDown still runs.
    void SetUp() override {
        // The unit settings are static and outlive a test. Expected texts such as "30, 40" depend
        // on them, so they are reset both before and after each test.
        NumericTextConversion::ResetUnitSettings();
        layer = document.AddLayer(QStringLiteral("Outline"));
        other = document.AddLayer(QStringLiteral("Hidden lines"));
        // Being the current layer matters to the layer tests, where the current layer cannot be
        // hidden or switched off while the other one can.
        document.SetCurrentLayerID(layer);
        // A new document already holds a drawing at index 0. Features go there unless a test makes
        // a part drawing, and its name appears in row 3 as "Paper 1".
        paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        window = std::make_unique<QWidget>();
        window->resize(360, 600);
        // The window is the Qt parent and deletes the bar, so the plain pointer must not be used
        // once the window has been reset.
        bar = new CPropertyBar(window.get());
        bar->setGeometry(0, 0, 360, 600);
        frame = std::make_unique<proptest::PropertyBarFrame>(*bar);
        view.SetHost(&host);
        view.SetDrawDocument(&document);
        view.SetDrawingFeature(document.ChangeDrawingFeature(paper));
        view.SetAsyncRendering(false);
        view.InitializeView(0);
        view.SetWorldSpace(TqGePnt2d(0, 0), TqGePnt2d(100, 100));
        // Selection changes and requests from commands leave the manager through this frame, which
        // hands them to the bar. It also records what would otherwise be dialogs or status texts,
        // so tests can set the answers and count the calls.
        manager.SetNotifyTarget(frame.get());
        // The document's records reach the bar and the manager, as the
        // program's document passes them on.
        document.SetNotifyFunction(
            [](NotifyInfoBase* info, void* context) {
                // The callback is a plain function with a context pointer, so the lambda captures
                // nothing and gets the fixture back from the context. The bar is told before the
                // manager.
                auto* self = static_cast<PropertyBarTest*>(context);
                self->bar->OnDocumentNotify(info);
                self->manager.OnDocumentNotify(info);
                return 1;
            },
            this);
        bar->SetCommandManager(nullptr, &manager);
        manager.SetDocument(&document);
        manager.SetView(&view);
        // The document was attached directly, so the record of a changed document is sent to the
        // bar by hand. It comes after SetCommandManager, when the bar already has the manager it
        // works with.
        UpdatedDocumentInfo switched(&document);
        bar->OnDocumentNotify(&switched);
        window->show();
        window->activateWindow();
        // Qt gives keyboard focus only to widgets of the active window. Without this wait the
        // setFocus calls in the helpers could have no effect, and editors that depend on focus
        // would behave differently from run to run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override {
        // Terminating comes first, while the bar and the frame the manager notifies still exist.
        // Resetting the window then deletes the bar with it.
        manager.Terminate();
        window.reset();
        NumericTextConversion::ResetUnitSettings();
    }

    // Puts a feature on the "Outline" layer of the paper and returns its record id. Layer and
    // colour set by the caller beforehand are overwritten, so a test that needs another layer or
    // drawing adds its feature itself. The operation is closed before returning, which makes the
    // addition a step of its own: a later Undo(1) takes back the edit under test and leaves the
    // feature in place.
    RecordId Add(Feature2dBase& feature, std::int16_t colour = 0) {
        feature.SetLayerID(layer);
        feature.SetColorNo(colour);
        document.BeginUndoOperation();
        const RecordId id = document.AddFeature(&feature, paper, 1);
        document.EndUndoOperation();
        return id;
    }
    RecordId AddLine(double x1, double y1, double x2, double y2, std::int16_t colour = 0) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(x1, y1), TqGePnt2d(x2, y2));
        return Add(line, colour);
    }
    RecordId AddCircle(double x, double y, double r, std::int16_t colour = 0) {
        Circle2dFeature circle(TqGePnt2d(x, y), r);
        return Add(circle, colour);
    }
    // Selects the features as a pick in the view does.
    void Select(const std::vector<RecordId>& ids) {
        // Each feature is paired with kNoRecord, meaning it is seen directly and not through a
        // part layout. Tests about layouts pass the layout id to the frame instead of calling this
        // helper.
        std::vector<FeatureLayout> features;
        for (const RecordId id : ids) {
            features.emplace_back(id, kNoRecord);
        }
        // Clearing first makes the pick replace the selection instead of adding to it. The bar is
        // not called from here: it learns of both steps through the manager's notifications, which
        // is the path being tested.
        manager.ClearSelection(&document);
        ASSERT_EQ(manager.ApplyPickToSelection(&document, features, 0, TqArrayOfGePnt2d(), 0), 1);
    }
    // Returns the ids in display order, so comparing the whole vector checks the order of the rows
    // as well as their presence.
    std::vector<int> RowIds() const {
        std::vector<int> ids;
        for (int i = 0; i < List()->GetItemCount(); ++i) {
            ids.push_back(List()->GetItem(i)->GetValueItem()->GetId());
        }
        return ids;
    }
    // Gives -1 when no row has the id. Most helpers assert on that before selecting, because rows
    // come and go with the selection.
    int RowOf(int id) const {
        for (int i = 0; i < List()->GetItemCount(); ++i) {
            if (List()->GetItem(i)->GetValueItem()->GetId() == id) {
                return i;
            }
        }
        return -1;
    }
    // A missing row gives "<no row>" and not an empty string. Targets with differing values show
    // an empty text, so the two cases must stay distinguishable: a check against QString() passes
    // only if the row is really there.
    QString ValueText(int id) const {
        const int row = RowOf(id);
        return row >= 0 ? List()->GetItem(row)->GetValueText() : QStringLiteral("<no row>");
    }
    // Null when the row is missing. The item is looked up afresh at each call, so a check made
    // after an edit sees the item the row holds at that moment.
    const ParameterItemBase* Value(int id) const {
        const int row = RowOf(id);
        return row >= 0 ? List()->GetItem(row)->GetValueItem() : nullptr;
    }
    CFeaturePropertyListCtrl* List() const { return bar->GetList(); }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    // The user selects the row, types into its editor and presses Enter.
    void TypeInto(int id, const QString& text) {
        // A fatal assertion in a helper ends the helper, not the test that called it. The test
        // goes on, so later failures in the same test may only be consequences of this one.
        ASSERT_GE(RowOf(id), 0);
        List()->setFocus();
        List()->SelectItem(RowOf(id));
        // Some rows use a line edit as their editor, others a composite widget with a line edit
        // inside. The direct cast is tried first, then the search among the children.
        QLineEdit* edit = qobject_cast<QLineEdit*>(List()->GetSelectedItem()->GetEditor());
        if (edit == nullptr) {
            edit = List()->GetSelectedItem()->GetEditor()->findChild<QLineEdit*>();
        }
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Selecting the old text makes the first typed character replace it. An empty text typed
        // through this helper would therefore remove nothing; a test that wants to empty a row has
        // to press Delete itself.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // The edit may leave a refresh waiting for idle time and editors waiting for deletion.
        // Both are worked off here, so the caller can read the rows straight away.
        Settle();
    }
    // Selects the colour row; its picker.
    CSelectColorComboBox* SelectColourRow() {
        // Row 5 is the colour row. The result is null if its editor is not a colour picker, and
        // callers assert on that.
        List()->setFocus();
        List()->SelectItem(RowOf(5));
        return qobject_cast<CSelectColorComboBox*>(List()->GetSelectedItem()->GetEditor());
    }
    // Opens the colour row's popup from the keyboard and clicks its cell.
    void ChooseColourCell(int cell) {
        // Cells count from 0 and colour numbers from 1 in this popup: cell 6 gives colour 7, as
        // the tests that use it expect.
        CSelectColorComboBox* picker = SelectColourRow();
        ASSERT_NE(picker, nullptr);
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_Down);
        CSelectColorWnd* popup = picker->GetColorPopup();
        ASSERT_NE(popup, nullptr);
        // The cell rectangles are relative to the area inside the popup's frame, while a mouse
        // event counts from the popup's corner. Without the offset the click would land one frame
        // width too far up and left.
        const QPoint frame(CSelectColorWnd::kFrame, CSelectColorWnd::kFrame);
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->GetCells()[cell].rect.center() + frame);
        Settle();
        Reactivate();
    }
    // A part drawing placed on the paper as "Detail A" at half size.
    void PlaceHalfSizeDetail() {
        // Adds the part drawing and its layout in one undo operation, then sets the scale in a
        // separate write. Afterwards part and layoutId are valid for the test. Through this layout
        // a length of 8 in the part drawing appears as 4 on the paper, and a 3 entered there has
        // to be stored as 6.
        document.BeginUndoOperation();
        part = document.AddPartDrawingFeature(QStringLiteral("Part"));
        layoutId = document.AddPartLayout(paper, part, QStringLiteral("Detail A"));
        document.EndUndoOperation();
        // The layout is copied, changed and written back with SetPartLayout, so the change goes
        // through the document instead of being made behind its back.
        PartDrawingLayout changed(*document.GetPartLayoutByID(layoutId));
        // The first pair is the scale in x, 1:2, and the last pair the scale in y, also 1:2. The
        // test of the uneven layout passes 1:2 and 1:3 with a 1 between the pairs where this call
        // has 0.
        changed.SetScale(1, 2, 0, 1, 2);
        ASSERT_NE(document.SetPartLayout(changed), 0);
    }
    // The half-size detail, turned by 30 degrees, shown in the bar as seen
    // through that layout.
    void ShowDetailLayout() {
        // Repeats the steps of PlaceHalfSizeDetail with an angle added, then shows the part
        // drawing itself in the bar instead of a feature inside it. The rows are those of a
        // drawing seen through a layout, among them the region row 116 that two tests use.
        document.BeginUndoOperation();
        part = document.AddPartDrawingFeature(QStringLiteral("Part"));
        layoutId = document.AddPartLayout(paper, part, QStringLiteral("Detail A"));
        document.EndUndoOperation();
        PartDrawingLayout changed(*document.GetPartLayoutByID(layoutId));
        changed.SetScale(1, 2, 0, 1, 2);
        changed.SetAngle(30);
        ASSERT_NE(document.SetPartLayout(changed), 0);
        // The property object names both the drawing and the layout. The layout is what gives the
        // rows their scale of 0.5 and angle of 30 degrees.
        const DrawingFeatureProperty placed(&document, document.ChangeDrawingFeature(part),
                                            document.GetPartLayoutByID(layoutId));
        ASSERT_TRUE(bar->SetFeatureProperty(&placed, 0));
    }
    // The user opens the row's choices and takes the one at index.
    void Choose(int id, int index) {
        // Works for rows whose editor is a combo box. The index is the position in the list of
        // choices, counted from 0, and not the value stored in the document.
        ASSERT_GE(RowOf(id), 0);
        List()->setFocus();
        List()->SelectItem(RowOf(id));
        auto* combo = qobject_cast<QComboBox*>(List()->GetSelectedItem()->GetEditor());
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(index);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex.
        // It is therefore emitted by hand, and it is emitted even if the index was already
        // current, which lets a test choose the mode a row already has.
        Q_EMIT combo->activated(index);
        Settle();
    }
    // The user selects the row and clicks its "..." button.
    void ClickRowButton(int id) {
        // Used for rows that open a dialog. The frame answers the dialog, so its answer must be
        // set before this call.
        ASSERT_GE(RowOf(id), 0);
        List()->setFocus();
        List()->SelectItem(RowOf(id));
        auto* button = qobject_cast<QToolButton*>(List()->GetSelectedItem()->GetEditor());
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }
    static void Settle() {
        // Called outside a running event loop, processEvents leaves DeferredDelete events waiting,
        // so they are sent explicitly. Several passes are made because handling one event can post
        // another, for instance a refresh that replaces an editor, which then has to be deleted.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // Returns the document's current object for the id. Tests call it again after each edit or
    // undo instead of keeping the pointer, since either may put another object in its place.
    const Feature2dBase* Feature(RecordId id) const { return document.GetFeature(id); }
    // The offscreen platform leaves no window active once a popup closed.
    void Reactivate() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Members are destroyed in reverse order, so the view and the manager go before the document
    // and the host they point to. Keep the host and the document ahead of them when adding
    // members.
    Host host;
    Draw2dDocument document;
    Draw2dView view;
    CommandManager manager;
    std::unique_ptr<QWidget> window;
    CPropertyBar* bar = nullptr;
    std::unique_ptr<proptest::PropertyBarFrame> frame;
    RecordId layer = kNoRecord;
    RecordId other = kNoRecord;
    RecordId paper = kNoRecord;
    // This and the layout id stay kNoRecord until PlaceHalfSizeDetail or ShowDetailLayout has run.
    RecordId part = kNoRecord;
    RecordId layoutId = kNoRecord;
};

TEST_F(PropertyBarTest, EachKindShowsItsSharedRowsThenItsOwn) {
    const RecordId line = AddLine(0, 0, 30, 40, 3);
    Select({line});
    // Rows 1 to 5 are shared by the drawn kinds in this test: 1 is the kind, 3 the drawing, 4 the
    // layer and 5 the colour. Rows 6 and 7 are line type and line width, and 11 and 12 the two end
    // points of a line.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 11, 12}));
    EXPECT_EQ(ValueText(1), QStringLiteral("Line"));
    EXPECT_EQ(ValueText(3), QStringLiteral("Paper 1"));
    EXPECT_EQ(ValueText(4), QStringLiteral("Outline"));
    EXPECT_EQ(ValueText(11), QStringLiteral("0, 0"));
    EXPECT_EQ(ValueText(12), QStringLiteral("30, 40"));
    EXPECT_FALSE(Value(1)->IsEditable());
    EXPECT_TRUE(Value(5)->IsEditable());
    // The first row is selected, and its label is the row's name.
    EXPECT_EQ(List()->GetSelectedIndex(), 0);
    EXPECT_EQ(List()->GetItem(RowOf(12))->GetLabelText(), QStringLiteral("End Point"));

    Text2dFeature text;
    text.SetText(QStringLiteral("A"));
    const RecordId textId = Add(text);
    Select({textId});
    // A text has no line type or width, so 6 and 7 are missing and its own rows follow the colour
    // directly.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 30, 31, 32, 33}));
    EXPECT_EQ(ValueText(1), QStringLiteral("Text"));

    Polyline2dFeature polyline;
    TqArrayOfGePnt2d points;
    for (int i = 0; i < 5; ++i) {
        // The points run (0,0), (10,5), (20,0), (30,5), (40,0). Since i % 2 is taken first, every
        // second point is raised by 5, and the third vertex is (20,0), the value expected further
        // down.
        points.Add(TqGePnt2d(i * 10.0, i % 2 * 5.0));
    }
    polyline.SetPointArray(points);
    const RecordId polylineId = Add(polyline);
    Select({polylineId});
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 13, 14, 15}));
    EXPECT_EQ(ValueText(13), QStringLiteral("5"));
    // Row 13 counts the vertices, row 14 says which one is shown and row 15 gives its point. The
    // shown number counts from 1 while the combo box counts from 0, so index 2 reads as "3".
    EXPECT_EQ(ValueText(14), QStringLiteral("1"));
    EXPECT_EQ(ValueText(15), QStringLiteral("0, 0"));
    // Choosing the third vertex shows it without changing the document.
    const std::uint64_t serial = document.GetUndoSerial();
    List()->setFocus();
    List()->SelectItem(RowOf(14));
    auto* vertex = qobject_cast<QComboBox*>(List()->GetSelectedItem()->GetEditor());
    ASSERT_NE(vertex, nullptr);
    vertex->setCurrentIndex(2);
    Q_EMIT vertex->activated(2);
    Settle();
    EXPECT_EQ(ValueText(14), QStringLiteral("3"));
    EXPECT_EQ(ValueText(15), QStringLiteral("20, 0"));
    // The chosen vertex belongs to the bar's display and not to the feature. An unchanged undo
    // serial proves that no undo step was written for it.
    EXPECT_EQ(document.GetUndoSerial(), serial);
}

TEST_F(PropertyBarTest, AMixedSelectionShowsOnlyTheRowsAllShareAndEmptiesDifferingValues) {
    // Line and circle get the same colour on purpose: the kind has to be empty because it differs,
    // while the colour row has to keep its value. With different colours the test could not tell a
    // shared value from one that is emptied in any case.
    const RecordId line = AddLine(0, 0, 10, 0, 3);
    const RecordId circle = AddCircle(50, 50, 5, 3);
    Select({line, circle});
    // The line's points are left out: the circle cannot read them.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ValueText(1), QString());
    EXPECT_EQ(ValueText(4), QStringLiteral("Outline"));
    EXPECT_FALSE(Value(5)->IsEmpty());

    // Two lines share rows 11 and 12, but (0,0) and (0,10) differ, as do colours 3 and 5. The rows
    // therefore stay, with empty values, while the kind reads "Line" again.
    const RecordId blue = AddLine(0, 10, 10, 10, 5);
    Select({line, blue});
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 11, 12}));
    EXPECT_TRUE(Value(5)->IsEmpty());
    EXPECT_TRUE(Value(11)->IsEmpty());
    EXPECT_EQ(ValueText(1), QStringLiteral("Line"));

    // Unselecting one feature leaves the other's rows.
    ASSERT_EQ(manager.UnselectFeatures(&document, {blue}), 1);
    // The bar holds one property object per selected feature here. With one left, nothing can
    // differ, so the start point is shown again.
    EXPECT_EQ(bar->GetFeatureProperties().size(), 1u);
    EXPECT_EQ(ValueText(11), QStringLiteral("0, 0"));
    manager.ClearSelection(&document);
    EXPECT_EQ(bar->GetShownKind(), CPropertyBar::kKindNone);
    EXPECT_EQ(List()->GetItemCount(), 0);
}

TEST_F(PropertyBarTest, AColourChosenInThePopupChangesEveryTargetInOneUndoStep) {
    // Colours 3 and 4 start out different, so the undo at the end has to restore a separate value
    // for each feature and not one common colour.
    const RecordId line = AddLine(0, 0, 10, 0, 3);
    const RecordId circle = AddCircle(50, 50, 5, 4);
    Select({line, circle});
    ASSERT_TRUE(Value(5)->IsEmpty());
    CSelectColorComboBox* picker = SelectColourRow();
    ASSERT_NE(picker, nullptr);
    // With no common colour the picker must not mark a cell; otherwise it would suggest a value
    // that part of the selection does not have.
    EXPECT_EQ(picker->GetSelectedColorNumber(), CSelectColorComboBox::kNoSelection);
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    CSelectColorWnd* popup = picker->GetColorPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->GetLayerRect().isEmpty()) << "the row offers the layer's colour";
    const QPoint frame(CSelectColorWnd::kFrame, CSelectColorWnd::kFrame);
    // Cell 6 is colour 7, because the cells count from 0. The frame offset turns the cell's
    // rectangle into popup coordinates.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->GetCells()[6].rect.center() + frame);
    Settle();
    EXPECT_EQ(Feature(line)->GetColorNo(), 7);
    EXPECT_EQ(Feature(circle)->GetColorNo(), 7);
    EXPECT_FALSE(Value(5)->IsEmpty());
    // One Undo(1) has to bring back both colours. If each target had written a step of its own,
    // only one of them would have returned to its old value.
    ASSERT_TRUE(document.Undo(1));
    EXPECT_EQ(Feature(line)->GetColorNo(), 3);
    EXPECT_EQ(Feature(circle)->GetColorNo(), 4);
    // The undo reaches the rows at the next idle time.
    Settle();
    EXPECT_TRUE(Value(5)->IsEmpty());

    // A user colour from the second popup becomes the features' colour.
    Reactivate();
    // Going through row 1 makes the colour row a fresh selection. The picker is then fetched
    // again, since the pointer from before belonged to the earlier editor.
    List()->setFocus();
    List()->SelectItem(RowOf(1));
    List()->SelectItem(RowOf(5));
    picker = qobject_cast<CSelectColorComboBox*>(List()->GetSelectedItem()->GetEditor());
    ASSERT_NE(picker, nullptr);
    picker->setFocus();
    // The popup is opened by mouse this time; the first half of the test opened it from the
    // keyboard.
    QTest::mouseClick(picker, Qt::LeftButton);
    popup = picker->GetColorPopup();
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->GetBottomRect().center() + frame);
    CSelectUserColorWnd* user = popup->GetUserColorWnd();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(user->isVisible());
    // The second popup begins at colour 17, so colour 100 is the cell with index 100 - 17 = 83.
    const QPoint hundred = user->mapToGlobal(user->GetCells()[100 - 17].rect.center());
    // The click is sent to the first popup, with the cell's global position mapped into its
    // coordinates, and not to the user colour window. The first popup therefore has to deal with
    // clicks that fall on the second one.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->mapFromGlobal(hundred));
    Settle();
    EXPECT_EQ(Feature(line)->GetColorNo(), 100);
    EXPECT_EQ(Feature(circle)->GetColorNo(), 100);
}

TEST_F(PropertyBarTest, TheLayerRowMovesEveryTargetToTheLayerChosenInItsTreeInOneUndoStep) {
    const RecordId line = AddLine(0, 0, 10, 0);
    const RecordId circle = AddCircle(50, 50, 5);
    Select({line, circle});
    EXPECT_EQ(ValueText(4), QStringLiteral("Outline"));
    List()->setFocus();
    List()->SelectItem(RowOf(4));
    auto* picker = qobject_cast<CLayerComboBox*>(List()->GetSelectedItem()->GetEditor());
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_TRUE(picker->IsDropDownVisible());
    QTreeWidget* tree = picker->GetDropDown();
    // Layers can lie inside groups, so the search goes through all levels of the tree.
    const QList<QTreeWidgetItem*> found =
        tree->findItems(QStringLiteral("Hidden lines"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // The drop-down opens with the targets' present layer as its current item, which is possible
    // because both features share it.
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Outline"));
    const QPoint at = tree->visualItemRect(found.first()).center();
    // Item views receive mouse events on their viewport, and visualItemRect is given in viewport
    // coordinates, so both events go there. The pointer is moved onto the item before the click,
    // as a real mouse would be.
    QTest::mouseMove(tree->viewport(), at);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    Settle();
    EXPECT_EQ(Feature(line)->GetLayerID(), other);
    EXPECT_EQ(Feature(circle)->GetLayerID(), other);
    EXPECT_EQ(ValueText(4), QStringLiteral("Hidden lines"));
    // A single step has to return both features to their first layer.
    ASSERT_TRUE(document.Undo(1));
    EXPECT_EQ(Feature(line)->GetLayerID(), layer);
    EXPECT_EQ(Feature(circle)->GetLayerID(), layer);
}

TEST_F(PropertyBarTest, ADimensionShowsItsRowsAndEachEditIsOneUndoStep) {
    LinearDimension2dFeature linear;
    ASSERT_EQ(linear.SetGeometry({0, 0}, {30, 0}, 10, 90, 0), 1);
    // The dimension's text and lines are derived from its geometry. They are worked out before the
    // feature is added, so that row 51 has the measured "30" to show.
    ASSERT_TRUE(FeatureCreator::UpdateDimensionFeature(&linear, nullptr, 0, 1.0, 1.0));
    const RecordId id = Add(linear);
    Select({id});
    // A linear dimension's own rows, 55 to 59, come before rows 50 to 54, which other dimension
    // kinds have as well. Of the rows used here, 56 is the end point, 57 the projection length, 50
    // the text mode, 51 the value text, 52 the text position mode and 53 the text point.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 55, 56, 57, 58, 59, 50, 51, 52, 53, 54}));
    EXPECT_EQ(ValueText(1), QStringLiteral("Linear Dimension"));
    EXPECT_EQ(ValueText(50), QStringLiteral("Automatic"));
    EXPECT_EQ(ValueText(51), QStringLiteral("30"));
    EXPECT_FALSE(Value(51)->IsEditable()) << "a measured value is not typed";
    EXPECT_FALSE(Value(53)->IsEditable()) << "a fixed text goes with the dimension line";
    // Looks the feature up again at each call, so that no pointer is kept across an edit or an
    // undo.
    const auto dimension = [this, id] {
        return static_cast<const LinearDimension2dFeature*>(Feature(id));
    };

    TypeInto(57, QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(dimension()->GetProjectionLength(), 25);
    // A length the dimension refuses leaves it and writes nothing.
    const std::uint64_t beforeRefusal = document.GetUndoSerial();
    TypeInto(57, QStringLiteral("-3"));
    EXPECT_DOUBLE_EQ(dimension()->GetProjectionLength(), 25);
    EXPECT_EQ(ValueText(57), QStringLiteral("25"));
    EXPECT_EQ(document.GetUndoSerial(), beforeRefusal);
    TypeInto(56, QStringLiteral("40,0"));
    EXPECT_TRUE(dimension()->GetEndPoint().IsEqual(TqGePnt2d(40, 0), 1e-9));
    EXPECT_EQ(ValueText(51), QStringLiteral("40")) << "the value follows the new end";
    // Taking back one step restores the end point to (30,0) but leaves the projection length at
    // 25. That shows the two edits were separate steps and that the refused -3 between them left
    // none.
    ASSERT_TRUE(document.Undo(1));
    EXPECT_TRUE(dimension()->GetEndPoint().IsEqual(TqGePnt2d(30, 0), 1e-9));
    EXPECT_DOUBLE_EQ(dimension()->GetProjectionLength(), 25);
    Settle();

    // A manual text may then be typed, and emptied.
    Choose(50, 1);
    EXPECT_NE(dimension()->GetValueTextManualMode(), 0);
    ASSERT_TRUE(Value(51)->IsEditable());
    TypeInto(51, QStringLiteral("approx. 30"));
    EXPECT_EQ(dimension()->GetValueText(), QStringLiteral("approx. 30"));
    {
        // TypeInto cannot empty a row, since typing nothing leaves the selected text in place. The
        // steps are written out here with the Delete key, and Return then commits the empty text.
        List()->SelectItem(RowOf(51));
        auto* edit = qobject_cast<QLineEdit*>(List()->GetSelectedItem()->GetEditor());
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Return);
        Settle();
    }
    EXPECT_EQ(dimension()->GetValueText(), QString());
    // Choosing the mode it has changes nothing.
    const std::uint64_t serial = document.GetUndoSerial();
    Choose(50, 1);
    EXPECT_EQ(document.GetUndoSerial(), serial);
    // Index 1 frees the text from the dimension line. Only then may its point be typed, so this
    // choice has to come before the edit of row 53.
    Choose(52, 1);
    EXPECT_EQ(dimension()->GetValueTextPosFreeMode(), 1);
    EXPECT_TRUE(Value(53)->IsEditable());
    TypeInto(53, QStringLiteral("15,20"));
    EXPECT_TRUE(dimension()->GetValueTextPoint().IsEqual(TqGePnt2d(15, 20), 1e-9));
}

TEST_F(PropertyBarTest, EveryDimensionKindReadsItsGeometryAndTakesAnEdit) {
    RadiusDimension2dFeature radius;
    ASSERT_EQ(radius.SetPoint({0, 0}, {10, 0}), 1);
    AngularDimension2dFeature angular;
    ASSERT_EQ(angular.SetGeometry({0, 0}, 20, {10, 0}, {0, 10}), 1);
    ArcDimension2dFeature arc;
    ASSERT_EQ(arc.SetGeometry({0, 0}, 10, 0, 90, 5), 1);
    DiameterDimension2dFeature diameter;
    ASSERT_EQ(diameter.SetPoint({-5, 0}, {5, 0}), 1);
    // Each case names a row to read before the edit and a row to type into. They differ for the
    // diameter and arc length dimensions: typing 12 into row 69 must be followed by an undo that
    // leaves row 71 at 90. The last column is the text expected after the edit, which is
    // formatted, so "0,12" comes back as "0, 12".
    const struct {
        Feature2dBase* feature;
        QString kind;
        int readId;
        QString read;
        int editId;
        QString typed;
        QString after;
    } cases[] = {
        {&radius, QStringLiteral("Radius Dimension"), 61, QStringLiteral("10, 0"), 61,
         QStringLiteral("0,12"), QStringLiteral("0, 12")},
        {&diameter, QStringLiteral("Diameter Dimension"), 62, QStringLiteral("-5, 0"), 63,
         QStringLiteral("6,0"), QStringLiteral("6, 0")},
        {&angular, QStringLiteral("Angular Dimension"), 65, QStringLiteral("20"), 65,
         QStringLiteral("30"), QStringLiteral("30")},
        {&arc, QStringLiteral("Arc Length Dimension"), 71, QStringLiteral("90"), 69,
         QStringLiteral("12"), QStringLiteral("12")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // The cases are set up with geometry only. This fills in what is derived from it, and it
        // has to happen before Add hands the feature to the document.
        ASSERT_TRUE(FeatureCreator::UpdateDimensionFeature(c.feature, nullptr, 0, 1.0, 1.0));
        const RecordId id = Add(*c.feature);
        Select({id});
        EXPECT_EQ(ValueText(1), c.kind);
        EXPECT_EQ(ValueText(c.readId), c.read);
        const std::uint64_t serial = document.GetUndoSerial();
        TypeInto(c.editId, c.typed);
        EXPECT_EQ(ValueText(c.editId), c.after);
        // A changed serial shows that the edit reached the document and did not just alter the
        // row's text. Undo(1) then has to restore the value read at the start.
        EXPECT_NE(document.GetUndoSerial(), serial);
        ASSERT_TRUE(document.Undo(1));
        Settle();
        EXPECT_EQ(ValueText(c.readId), c.read);
    }
}

TEST_F(PropertyBarTest, TwoDimensionsAndATextShareOnlyTheRowsAllHave) {
    LinearDimension2dFeature linear;
    ASSERT_EQ(linear.SetGeometry({0, 0}, {30, 0}, 10, 90, 0), 1);
    RadiusDimension2dFeature radius;
    ASSERT_EQ(radius.SetPoint({0, 0}, {10, 0}), 1);
    for (Feature2dBase* f :
         {static_cast<Feature2dBase*>(&linear), static_cast<Feature2dBase*>(&radius)}) {
        // The casts above give the list a single element type. Both dimensions are brought up to
        // date before they are added, so that each has a value text that can be compared in row
        // 51.
        ASSERT_TRUE(FeatureCreator::UpdateDimensionFeature(f, nullptr, 0, 1.0, 1.0));
    }
    const RecordId a = Add(linear);
    const RecordId b = Add(radius);
    Select({a, b});
    // The rows of one kind alone, such as 57 or 61, drop out. Rows 50 to 54 stay because both
    // dimensions have them.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 50, 51, 52, 53, 54}));
    EXPECT_TRUE(Value(51)->IsEmpty()) << "the two values differ";
    Choose(52, 2);
    for (const RecordId id : {a, b}) {
        EXPECT_EQ(
            static_cast<const Dimension2dFeatureBase*>(Feature(id))->GetValueTextPosFreeMode(), 2);
    }
    ASSERT_TRUE(document.Undo(1));
    // Both dimensions have to return to mode 0 after one undo, so the choice was written to the
    // two of them as one step.
    EXPECT_EQ(static_cast<const Dimension2dFeatureBase*>(Feature(a))->GetValueTextPosFreeMode(), 0);
    EXPECT_EQ(static_cast<const Dimension2dFeatureBase*>(Feature(b))->GetValueTextPosFreeMode(), 0);

    Text2dFeature text;
    text.SetText(QStringLiteral("A"));
    const RecordId t = Add(text);
    Select({a, b, t});
    // The text has none of the dimension rows, so adding it to the selection cuts the list down to
    // the five shared ones.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(PropertyBarTest, DimensionSizesReadAndWriteAsSeenThroughAHalfSizeLayout) {
    PlaceHalfSizeDetail();
    RadiusDimension2dFeature radius;
    ASSERT_EQ(radius.SetPoint({0, 0}, {10, 0}), 1);
    ASSERT_TRUE(FeatureCreator::UpdateDimensionFeature(&radius, nullptr, 0, 1.0, 1.0));
    // Add would place the feature on the paper, so the steps are written out to put it into the
    // part drawing. The "Outline" layer is set by hand for the same reason.
    radius.SetLayerID(layer);
    document.BeginUndoOperation();
    const RecordId id = document.AddFeature(&radius, part, 1);
    document.EndUndoOperation();
    const double ownArrow = radius.GetDimensionSetting().GetArrowSize1();
    ASSERT_GT(ownArrow, 0);

    // Naming the layout together with the feature makes the bar read sizes as seen through it.
    // With kNoRecord the row would show the stored size.
    ASSERT_EQ(frame->SetFeatureProperties({FeatureLayout(id, layoutId)}, false), 1);
    // Gives the setting held by row 54, or null if the row or its type is not as expected. The
    // object belongs to the row's item, so the test copies it before changing anything.
    const auto shownSetting = [this] {
        FeatureSettingBase* held = nullptr;
        const auto* item = dynamic_cast<const SettingParameterItem*>(Value(54));
        return item != nullptr && item->GetSetting(held) ? dynamic_cast<DimensionSetting*>(held)
                                                         : nullptr;
    };
    ASSERT_NE(shownSetting(), nullptr);
    EXPECT_DOUBLE_EQ(shownSetting()->GetArrowSize1(), ownArrow / 2) << "as it appears on the paper";
    EXPECT_TRUE(shownSetting()->IsForEqualXYScaleSetting());

    // An arrow set as 3 on the paper is 6 in the part drawing.
    DimensionSetting edited(*shownSetting());
    ASSERT_EQ(edited.SetArrowSize1(3), 1);
    SettingParameterItem value;
    value.SetSetting(&edited);
    // The id ties the value to its property. A value item built by hand has to be given it before
    // it goes to SetPropertyValue.
    value.SetId(54);
    List()->SelectItem(RowOf(54));
    ASSERT_TRUE(bar->SetPropertyValue(&value));
    const auto* stored = static_cast<const Dimension2dFeatureBase*>(Feature(id));
    // The 3 entered on the paper is divided by the scale of 1/2, which gives the stored 6. Storing
    // 3 would make the arrow appear as 1.5 on the paper.
    EXPECT_DOUBLE_EQ(stored->GetDimensionSetting().GetArrowSize1(), 6);
}

TEST_F(PropertyBarTest, ATextTakesItsStringFromTheDialogAndItsPlaceAndAngleTyped) {
    Text2dFeature text;
    text.SetText(QStringLiteral("Bolt"));
    text.SetPoint(TqGePnt2d(10, 10));
    const RecordId id = Add(text);
    Select({id});
    EXPECT_EQ(ValueText(30), QStringLiteral("Bolt"));
    EXPECT_EQ(ValueText(31), QStringLiteral("10, 10"));
    const auto feature = [this, id] { return static_cast<const Text2dFeature*>(Feature(id)); };
    const auto openDialog = [this] { ClickRowButton(30); };

    // Kept before the edit, so that the test can check the text's layout was worked out again and
    // not just its string replaced.
    const double width = feature()->GetLayoutWidth();
    frame->dialogAnswer = QStringLiteral("Hexagon bolt");
    openDialog();
    ASSERT_EQ(frame->dialogTexts.size(), 1u);
    EXPECT_EQ(frame->dialogTexts[0], QStringLiteral("Bolt"));
    EXPECT_EQ(feature()->GetText(), QStringLiteral("Hexagon bolt"));
    EXPECT_GT(feature()->GetLayoutWidth(), width) << "the layout follows the longer string";
    EXPECT_EQ(ValueText(30), QStringLiteral("Hexagon bolt"));
    ASSERT_TRUE(document.Undo(1));
    EXPECT_EQ(feature()->GetText(), QStringLiteral("Bolt"));
    Settle();

    // An empty string and a cancelled dialog change nothing.
    const std::uint64_t serial = document.GetUndoSerial();
    // An empty QString is a dialog confirmed with no text, while reset() below removes the answer
    // and stands for Cancel. Both paths must leave the text and the undo serial as they were.
    frame->dialogAnswer = QString();
    openDialog();
    frame->dialogAnswer.reset();
    openDialog();
    EXPECT_EQ(feature()->GetText(), QStringLiteral("Bolt"));
    EXPECT_EQ(document.GetUndoSerial(), serial);

    TypeInto(31, QStringLiteral("20,5"));
    EXPECT_TRUE(feature()->GetPoint().IsEqual(TqGePnt2d(20, 5), 1e-9));
    TypeInto(32, QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(feature()->GetAngle(), 30);
    // The undo takes back the angle alone. The point typed just before it stays at (20,5), so each
    // typed value was a step of its own.
    ASSERT_TRUE(document.Undo(1));
    EXPECT_DOUBLE_EQ(feature()->GetAngle(), 0);
    EXPECT_TRUE(feature()->GetPoint().IsEqual(TqGePnt2d(20, 5), 1e-9));
}

TEST_F(PropertyBarTest, TextSizesReadAndWriteAsSeenThroughAHalfSizeLayout) {
    PlaceHalfSizeDetail();
    Text2dFeature text;
    text.SetText(QStringLiteral("A"));
    text.SetLayerID(layer);
    document.BeginUndoOperation();
    const RecordId id = document.AddFeature(&text, part, 1);
    document.EndUndoOperation();
    // A text keeps its height among its own data, so the setting is gathered through the
    // converter. The same call is used at the end to read what was stored.
    TextSetting own;
    ASSERT_EQ(FeatureSettingConverter::GetTextSettingFromFeature(Feature(id), own), 1);
    ASSERT_GT(own.GetTextHeight(), 0);

    // Shown through the half-size layout, the height in row 33 has to be half the text's own
    // height.
    ASSERT_EQ(frame->SetFeatureProperties({FeatureLayout(id, layoutId)}, false), 1);
    FeatureSettingBase* held = nullptr;
    const auto* item = dynamic_cast<const SettingParameterItem*>(Value(33));
    ASSERT_TRUE(item != nullptr && item->GetSetting(held));
    auto* shown = dynamic_cast<TextSetting*>(held);
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->GetTextHeight(), own.GetTextHeight() / 2);

    TextSetting edited(*shown);
    ASSERT_EQ(edited.SetTextHeight(5), 1);
    SettingParameterItem value;
    value.SetSetting(&edited);
    value.SetId(33);
    ASSERT_TRUE(bar->SetPropertyValue(&value));
    TextSetting stored;
    ASSERT_EQ(FeatureSettingConverter::GetTextSettingFromFeature(Feature(id), stored), 1);
    // A height of 5 on the paper divided by the scale of 1/2 is 10 in the part drawing.
    EXPECT_DOUBLE_EQ(stored.GetTextHeight(), 10);
}

TEST_F(PropertyBarTest, AUserPatternHatchTakesItsScaleAndAngleAndOthersRefuseThem) {
    Region2dFeature outline;
    auto square = std::make_unique<Polyline2dFeature>();
    // The last point repeats the first, which closes the square that bounds both hatches.
    square->SetPointArray({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
    outline.AddFeature(std::move(square));
    LineHatchPattern pattern;
    pattern.SetPatternName(QStringLiteral("Lines"));
    LineHatchPatternLineItem line;
    line.SetAngle(45.0);
    line.SetSpace(3.0);
    pattern.AddLineItem(line);
    // The pattern is added first because the user hatch refers to it by the id the document
    // returns.
    const RecordId patternId = document.AddHatchPattern(pattern);
    Hatch2dFeature user;
    user.SetOuterRegion(outline);
    ASSERT_EQ(user.SetHatchType(Hatch2dFeature::kHatchTypeUser), 1);
    ASSERT_EQ(user.SetPatternID(static_cast<int>(patternId)), 1);
    Hatch2dFeature solid;
    solid.SetOuterRegion(outline);
    ASSERT_EQ(solid.SetHatchType(Hatch2dFeature::kHatchTypeSolid), 1);
    const RecordId userId = Add(user);
    const RecordId solidId = Add(solid);

    Select({solidId});
    EXPECT_EQ(ValueText(1), QStringLiteral("Hatch"));
    // A hatch has neither the colour row 5 nor the line rows 6 and 7; its own rows, 46 to 49,
    // follow the layer. Row 47 is the pattern scale and row 48 its angle.
    ASSERT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 46, 47, 48, 49}));
    EXPECT_EQ(ValueText(47), QStringLiteral("1"));
    EXPECT_EQ(ValueText(48), QStringLiteral("0"));
    EXPECT_FALSE(Value(47)->IsEditable());
    DoubleParameterItem scale;
    scale.SetId(47);
    scale.SetValue(3);
    const std::uint64_t serial = document.GetUndoSerial();
    // The refusal is also asked of the property object directly, without the read-only row in
    // front of it. A caller that does not go through the list must not be able to write a scale to
    // a solid hatch either.
    EXPECT_FALSE(Hatch2dFeatureProperty(&document, solidId, kNoRecord).SetProperty(47, &scale));
    EXPECT_EQ(document.GetUndoSerial(), serial);

    ASSERT_GT(userId, 0);
    Select({userId});
    ASSERT_TRUE(Value(47)->IsEditable());
    TypeInto(47, QStringLiteral("2.5"));
    TypeInto(48, QStringLiteral("45"));
    // The format is fetched after both edits, and again after the undo, so no pointer into the
    // hatch is used across a change.
    const auto* format =
        static_cast<const Hatch2dFeature*>(Feature(userId))->GetUserDefinedHatchFormat();
    EXPECT_DOUBLE_EQ(format->GetPatternScale(), 2.5);
    EXPECT_DOUBLE_EQ(format->GetPatternAngle(), 45);
    ASSERT_TRUE(document.Undo(1));
    EXPECT_DOUBLE_EQ(static_cast<const Hatch2dFeature*>(Feature(userId))
                         ->GetUserDefinedHatchFormat()
                         ->GetPatternAngle(),
                     0);
}

TEST_F(PropertyBarTest, ALeadMovesTheChosenPointAndPlacesItsTextWhereAsked) {
    Lead2dFeature lead;
    ASSERT_EQ(lead.SetPointArray({{0, 0}, {10, 10}, {30, 10}}), 1);
    ASSERT_EQ(lead.SetText(QStringLiteral("C1")), 1);
    // A lead's text and lines depend on its points. They are worked out before the feature is
    // added, which gives row 39 a text position at the last point.
    ASSERT_NE(FeatureCreator::UpdateLeadFeature(&lead, nullptr), 0);
    const RecordId id = Add(lead);
    Select({id});
    EXPECT_EQ(ValueText(1), QStringLiteral("Lead"));
    EXPECT_EQ(ValueText(34), QStringLiteral("C1"));
    EXPECT_EQ(ValueText(35), QStringLiteral("3"));
    EXPECT_EQ(ValueText(37), QStringLiteral("0, 0"));
    EXPECT_FALSE(Value(39)->IsEditable()) << "the text sits at the last point";
    const auto feature = [this, id] { return static_cast<const Lead2dFeature*>(Feature(id)); };

    // Row 35 counts the points, row 36 chooses one and row 37 shows it. Index 2 is the third
    // point, (30,10).
    Choose(36, 2);
    EXPECT_EQ(ValueText(37), QStringLiteral("30, 10"));
    TypeInto(37, QStringLiteral("40,10"));
    EXPECT_TRUE(feature()->GetPoint(2).IsEqual(TqGePnt2d(40, 10), 1e-9));
    // The first point is checked as well, because row 37 started out showing it: an edit applied
    // to the wrong index would move it.
    EXPECT_TRUE(feature()->GetPoint(0).IsEqual(TqGePnt2d(0, 0), 1e-9));

    // Index 1 lets the text be placed freely. Until then it follows the last point and row 39 is
    // read-only, so this has to come before typing the position.
    Choose(38, 1);
    EXPECT_EQ(feature()->GetTextPlacement(), 1);
    ASSERT_TRUE(Value(39)->IsEditable());
    TypeInto(39, QStringLiteral("50,30"));
    EXPECT_TRUE(feature()->GetTextPoint().IsEqual(TqGePnt2d(50, 30), 1e-9));
    // The undo has to take back the text's place on its own, so the text is no longer at (50,30).
    ASSERT_TRUE(document.Undo(1));
    EXPECT_FALSE(feature()->GetTextPoint().IsEqual(TqGePnt2d(50, 30), 1e-9));
}

TEST_F(PropertyBarTest, ABalloonMovesTheChosenLeadPointAndTakesItsTextFromTheDialog) {
    const auto created = FeatureCreator::CreateBalloonFeature(
        nullptr, QStringLiteral("3"), TqArrayOfGePnt2d({{0, 0}, {10, 10}, {30, 10}}), nullptr);
    ASSERT_NE(created, nullptr);
    const RecordId id = Add(*created);
    Select({id});
    EXPECT_EQ(ValueText(1), QStringLiteral("Balloon"));
    // Unlike a line, a balloon has no line type row 6, but it does have the width row 7.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 7, 41, 42, 43, 44, 45}));
    // Rows 41 and 42 both read "3" for different reasons: 41 is the text given at creation, and 42
    // is the number of lead points.
    EXPECT_EQ(ValueText(41), QStringLiteral("3"));
    EXPECT_EQ(ValueText(42), QStringLiteral("3"));
    EXPECT_FALSE(Value(42)->IsEditable());
    EXPECT_EQ(ValueText(44), QStringLiteral("0, 0"));
    const auto feature = [this, id] { return static_cast<const Balloon2dFeature*>(Feature(id)); };

    Choose(43, 1);
    EXPECT_EQ(ValueText(44), QStringLiteral("10, 10"));
    // Row 43 now points at index 1, so the edit moves (10,10) and has to leave the first point at
    // (0,0).
    TypeInto(44, QStringLiteral("12,14"));
    EXPECT_TRUE(feature()->GetLeadPoint(1).IsEqual(TqGePnt2d(12, 14), 1e-9));
    EXPECT_TRUE(feature()->GetLeadPoint(0).IsEqual(TqGePnt2d(0, 0), 1e-9));
    ASSERT_TRUE(document.Undo(1));
    EXPECT_TRUE(feature()->GetLeadPoint(1).IsEqual(TqGePnt2d(10, 10), 1e-9));
    Settle();

    const auto openDialog = [this] { ClickRowButton(41); };
    frame->dialogAnswer = QStringLiteral("12");
    openDialog();
    EXPECT_EQ(feature()->GetText(), QStringLiteral("12"));
    // The dialog refuses an empty text for a balloon.
    const std::uint64_t serial = document.GetUndoSerial();
    frame->dialogAnswer = QString();
    openDialog();
    EXPECT_EQ(feature()->GetText(), QStringLiteral("12"));
    EXPECT_EQ(document.GetUndoSerial(), serial);
}

// The "..." of a setting row opens the feature-setting dialog for the
// picked features on the setting they share; what the user changes there
// reaches every target in one undo step, the values they do not share
// staying each one's own. Cancel changes nothing.
TEST_F(PropertyBarTest, ASettingRowEditsTheSharedSettingOfEveryTargetInTheDialog) {
    // The two sizes, 4 and 6, differ on purpose. The dialog must then open without a common size,
    // and the edit must not even them out.
    PointMarker2dFeature small(TqGePnt2d(10, 10));
    ASSERT_EQ(small.SetSize(4), 1);
    PointMarker2dFeature large(TqGePnt2d(30, 10));
    ASSERT_EQ(large.SetSize(6), 1);
    const RecordId first = Add(small);
    const RecordId second = Add(large);
    const auto markerOf = [this](RecordId id) {
        return static_cast<const PointMarker2dFeature*>(Feature(id));
    };
    const int angleBefore = static_cast<int>(markerOf(first)->GetAngle());
    Select({first, second});
    const auto openSettingDialog = [this] { ClickRowButton(10); };
    const std::uint64_t serial = document.GetUndoSerial();
    // No settingChange has been set yet, so the dialog is counted but ends as if cancelled, and
    // the undo serial must not move.
    openSettingDialog();
    EXPECT_EQ(frame->settingDialogs, 1);
    EXPECT_EQ(document.GetUndoSerial(), serial) << "cancelled";

    double shownSize = 0;
    frame->settingChange = [&shownSize](QK2Command::FeatureSettingEdit& edit) {
        // The marker setting is at index 1 of the settings the dialog is given. The cast is
        // unchecked, so this index has to match the order in which the bar fills them.
        auto& marker = static_cast<PointMarkerSetting&>(*edit.settings[1]);
        shownSize = marker.GetSize();
        marker.SetRotateAngle(45);
    };
    openSettingDialog();
    EXPECT_TRUE(frame->settingDialogForPicks);
    // The unset value marks a field the targets do not share. Left untouched, it tells the bar to
    // keep each marker's own size, which is why 4 and 6 survive below while the angle of 45
    // reaches both.
    EXPECT_EQ(shownSize, kUnsetSettingDouble) << "the sizes differ";
    EXPECT_DOUBLE_EQ(markerOf(first)->GetAngle(), 45);
    EXPECT_DOUBLE_EQ(markerOf(second)->GetAngle(), 45);
    EXPECT_DOUBLE_EQ(markerOf(first)->GetSize(), 4);
    EXPECT_DOUBLE_EQ(markerOf(second)->GetSize(), 6);
    // One undo has to bring the old angle back on both markers.
    ASSERT_TRUE(document.Undo(1));
    EXPECT_EQ(static_cast<int>(markerOf(first)->GetAngle()), angleBefore);
    EXPECT_EQ(static_cast<int>(markerOf(second)->GetAngle()), angleBefore);
}

TEST_F(PropertyBarTest, AToleranceFrameShowsItsTextAndRefusesAnEmptyOne) {
    // This local hides the fixture's member of the same name. Inside this test, frame is the
    // tolerance feature and not the property bar's frame.
    Tolerance2dFeature frame;
    ASSERT_EQ(frame.SetText(QStringLiteral("\\u\\|0.1\\|A")), 1);
    ASSERT_EQ(frame.SetToleranceLocatePoint({5, 5}), 1);
    const RecordId id = Add(frame);
    Select({id});
    EXPECT_EQ(ValueText(1), QStringLiteral("Geometric Tolerance"));
    // Row 117 holds the tolerance text and row 118 its location point.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 117, 118, 119}));
    TypeInto(118, QStringLiteral("8,9"));
    EXPECT_TRUE(static_cast<const Tolerance2dFeature*>(Feature(id))
                    ->GetToleranceLocatePoint()
                    .IsEqual(TqGePnt2d(8, 9), 1e-9));

    // The text is set through the property object itself, not through a typed row. That reaches
    // the same SetProperty rule and lets the test see its answer directly.
    Tolerance2dFeatureProperty adapter(&document, id, kNoRecord);
    ToleranceParameterItem text;
    ASSERT_TRUE(text.SetText(QStringLiteral("\\u\\|0.2")));
    EXPECT_TRUE(adapter.SetProperty(117, &text));
    EXPECT_EQ(static_cast<const Tolerance2dFeature*>(Feature(id))->GetText(),
              QStringLiteral("\\u\\|0.2"));
    ToleranceParameterItem empty;
    // The result of SetText is not checked here. What counts is that the property refuses the
    // empty text on the next line.
    empty.SetText(QString());
    EXPECT_FALSE(adapter.SetProperty(117, &empty));
}

TEST_F(PropertyBarTest, AMarkerSizeReadsAndWritesAsSeenThroughAHalfSizeLayout) {
    PlaceHalfSizeDetail();
    PointMarker2dFeature marker(TqGePnt2d(3, 4));
    ASSERT_EQ(marker.SetSize(8), 1);
    marker.SetLayerID(layer);
    document.BeginUndoOperation();
    const RecordId id = document.AddFeature(&marker, part, 1);
    document.EndUndoOperation();

    ASSERT_EQ(frame->SetFeatureProperties({FeatureLayout(id, layoutId)}, false), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4, 5, 9, 10}));
    FeatureSettingBase* held = nullptr;
    const auto* item = dynamic_cast<const SettingParameterItem*>(Value(10));
    ASSERT_TRUE(item != nullptr && item->GetSetting(held));
    auto* shown = dynamic_cast<PointMarkerSetting*>(held);
    ASSERT_NE(shown, nullptr);
    // The stored size 8 times the scale of 1/2 is 4. Below, the 3 entered on the paper is stored
    // as 3 / (1/2) = 6, and the undo returns the marker to 8.
    EXPECT_DOUBLE_EQ(shown->GetSize(), 4);

    PointMarkerSetting edited(*shown);
    ASSERT_EQ(edited.SetSize(3), 1);
    SettingParameterItem value;
    value.SetSetting(&edited);
    value.SetId(10);
    ASSERT_TRUE(bar->SetPropertyValue(&value));
    EXPECT_DOUBLE_EQ(static_cast<const PointMarker2dFeature*>(Feature(id))->GetSize(), 6);
    ASSERT_TRUE(document.Undo(1));
    EXPECT_DOUBLE_EQ(static_cast<const PointMarker2dFeature*>(Feature(id))->GetSize(), 8);
}

// Sizes read through a layout scaled 1:2 in x and 1:3 in y cannot go back
// as one size: the dialog's edit is refused with the reason, the marker
// keeps its setting.
TEST_F(PropertyBarTest, ASettingRowRefusesSizesOfAnUnevenlyScaledLayout) {
    PlaceHalfSizeDetail();
    // Starts from the half-size layout and changes only its y scale. A shown size of 3 would then
    // mean 6 measured in x but 9 measured in y, so no single stored size fits.
    PartDrawingLayout uneven(*document.GetPartLayoutByID(layoutId));
    uneven.SetScale(1, 2, 1, 1, 3);
    ASSERT_NE(document.SetPartLayout(uneven), 0);
    PointMarker2dFeature marker(TqGePnt2d(3, 4));
    marker.SetLayerID(layer);
    document.BeginUndoOperation();
    const RecordId id = document.AddFeature(&marker, part, 1);
    document.EndUndoOperation();
    ASSERT_EQ(frame->SetFeatureProperties({FeatureLayout(id, layoutId)}, false), 1);
    // The change touches just the angle. It is still refused, since the setting is written back
    // together with the sizes that were read through the layout.
    frame->settingChange = [](QK2Command::FeatureSettingEdit& edit) {
        static_cast<PointMarkerSetting&>(*edit.settings[1]).SetRotateAngle(30);
    };
    const std::uint64_t serial = document.GetUndoSerial();
    // Collects message boxes for as long as it lives, so the refusal does not wait for a user. It
    // must exist before the button is clicked.
    platform::MessageBoxRecorder boxes;
    ClickRowButton(10);
    // The dialog did open: the refusal comes when its answer is applied, not when the row is
    // clicked.
    EXPECT_EQ(frame->settingDialogs, 1);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("differently in x and y")))
        << boxes.Texts()[0].toStdString();
    EXPECT_EQ(document.GetUndoSerial(), serial);
}

TEST_F(PropertyBarTest, LineTypeAndWidthRowsOpenTheirPickers) {
    const RecordId line = AddLine(0, 0, 10, 0);
    const RecordId circle = AddCircle(50, 50, 5);
    Select({line, circle});
    // The row's picker, opened; the user clicks the entry in its list.
    auto open = [this](int id) {
        Reactivate();
        List()->setFocus();
        List()->SelectItem(RowOf(1));
        List()->SelectItem(RowOf(id));
        auto* picker = qobject_cast<QComboBox*>(List()->GetSelectedItem()->GetEditor());
        if (picker != nullptr) {
            picker->setFocus();
            picker->showPopup();
        }
        return picker;
    };
    auto choose = [](QComboBox* picker, int number) {
        ASSERT_TRUE(picker->view()->isVisible());
        // The entry is found by the number stored as its data and not by its position in the list,
        // so the order of the entries does not matter. A number that is not offered gives -1.
        const int row = picker->findData(number);
        ASSERT_GE(row, 0);
        const QRect item = picker->view()->visualRect(picker->model()->index(row, 0));
        QTest::mouseClick(picker->view()->viewport(), Qt::LeftButton, {}, item.center());
        Settle();
    };
    QComboBox* lineTypes = open(6);
    ASSERT_NE(qobject_cast<CSelectLineTypeComboBox*>(lineTypes), nullptr);
    choose(lineTypes, 3);
    EXPECT_EQ(Feature(line)->GetLineTypeNo(), 3);
    EXPECT_EQ(Feature(circle)->GetLineTypeNo(), 3);
    QComboBox* widths = open(7);
    ASSERT_NE(qobject_cast<CSelectLineWidthComboBox*>(widths), nullptr);
    choose(widths, 5);
    EXPECT_EQ(Feature(line)->GetLineWidthNo(), 5);
    EXPECT_EQ(Feature(circle)->GetLineWidthNo(), 5);
}

TEST_F(PropertyBarTest, TypedValuesApplyRefusalsRestoreAndGoodLengthsEnterTheHistory) {
    const RecordId first = AddCircle(0, 0, 5);
    const RecordId second = AddCircle(20, 0, 8);
    Select({first, second});
    ASSERT_TRUE(Value(17)->IsEmpty());
    ParameterHistory& history = manager.GetParameterHistory();
    // Taken before the first edit and compared as a difference, so the test does not depend on
    // what the history holds at the start.
    const int before = history.GetCount(kItemLength);

    TypeInto(17, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(static_cast<const Circle2dFeature*>(Feature(first))->GetRadius(), 12.0);
    EXPECT_DOUBLE_EQ(static_cast<const Circle2dFeature*>(Feature(second))->GetRadius(), 12.0);
    EXPECT_EQ(ValueText(17), QStringLiteral("12"));
    // One typed length enters the history once, even though it was applied to two circles.
    EXPECT_EQ(history.GetCount(kItemLength), before + 1);

    // Refused by every circle: nothing changes, the row shows the document's value.
    const std::uint64_t serial = document.GetUndoSerial();
    // "0" is a readable number that a circle refuses as its radius, while "abc" below cannot be
    // read as a number. The two fail at different stages, but neither may write an undo step or
    // enter the history.
    TypeInto(17, QStringLiteral("0"));
    EXPECT_EQ(document.GetUndoSerial(), serial);
    EXPECT_EQ(ValueText(17), QStringLiteral("12"));
    TypeInto(17, QStringLiteral("abc"));
    EXPECT_EQ(document.GetUndoSerial(), serial);
    EXPECT_EQ(history.GetCount(kItemLength), before + 1);

    // A point typed in polar form.
    TypeInto(16, QStringLiteral("10<90"));
    // "10<90" means a distance of 10 at 90 degrees, which is the point (0,10). The comparison
    // allows a small error because the cosine of 90 degrees is not exactly 0 in floating point.
    const TqGePnt2d centre = static_cast<const Circle2dFeature*>(Feature(first))->GetCenterPoint();
    EXPECT_NEAR(centre.X(), 0.0, 1e-9);
    EXPECT_NEAR(centre.Y(), 10.0, 1e-9);
    // The centre went to both circles, so the undo has to give the second one its own centre back
    // at x = 20.
    ASSERT_TRUE(document.Undo(1));
    EXPECT_NEAR(static_cast<const Circle2dFeature*>(Feature(second))->GetCenterPoint().X(), 20.0,
                1e-9);
}

TEST_F(PropertyBarTest, AngleRowsReadEveryAngleForm) {
    // Each form lands on the same angle as its plain number of degrees.
    const struct {
        const char* typed;
        double degrees;
    } cases[] = {{"30d15'", 30.25}, {"45°30'", 45.5}, {"0.5r", 28.64788975654116}};
    for (const auto& c : cases) {
        Arc2dFeature arcFeature;
        arcFeature.SetCenterPoint(TqGePnt2d(0, 0));
        arcFeature.SetRadius(5);
        arcFeature.SetAngle(10, 100);
        const RecordId arc = Add(arcFeature, 0);
        Select({arc});
        // Row 18 is the start angle. The conversion is from UTF-8 because of the degree sign in
        // the second case.
        TypeInto(18, QString::fromUtf8(c.typed));
        const auto* typed = static_cast<const Arc2dFeature*>(Feature(arc));
        // A copy of the arc is given the plain angle, with the end left at 100, and the start
        // points are compared. This checks the geometry that results and not just the number that
        // was stored.
        Arc2dFeature expected(arcFeature);
        expected.SetAngle(c.degrees, 100);
        EXPECT_NEAR(typed->GetStartPoint().X(), expected.GetStartPoint().X(), 1e-9) << c.typed;
        EXPECT_NEAR(typed->GetStartPoint().Y(), expected.GetStartPoint().Y(), 1e-9) << c.typed;
    }
}

// A number no drawing can hold is refused with its reason in the status bar;
// the document is as it was and the row shows its value.
TEST_F(PropertyBarTest, TypedNumbersOutsideTheModelAreRefusedWithTheReason) {
    const RecordId circle = AddCircle(0, 0, 5);
    Select({circle});
    const QString tooLarge =
        QStringLiteral("The number is too large: a drawing holds numbers up to 1e16 in size");
    const QString tooSmall =
        QStringLiteral("The number is too close to 0 to be held: type 0 or a larger number");
    // The cases cover both ends of the range. 1e-310 is below the smallest normal double, about
    // 2.2e-308. -1e308 shows that the size counts and not the sign, and "1e17<45" that the polar
    // form is checked too: each coordinate would be about 7e16. The reasons are held by reference,
    // so the two strings above must outlive the table.
    const struct {
        std::uint16_t row;
        const char* typed;
        const QString& reason;
    } cases[] = {
        {17, "1e308", tooLarge},     {17, "1e-310", tooSmall},  {16, "2e16, 0", tooLarge},
        {16, "0, -1e308", tooLarge}, {16, "1e17<45", tooLarge},
    };
    const std::uint64_t serial = document.GetUndoSerial();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString shown = ValueText(c.row);
        // Cleared in each pass, so that exactly one new message can be required for each refused
        // value.
        frame->information.clear();
        TypeInto(c.row, QString::fromLatin1(c.typed));
        ASSERT_EQ(frame->information.size(), 1u);
        EXPECT_EQ(frame->information.back(), c.reason);
        EXPECT_EQ(document.GetUndoSerial(), serial);
        EXPECT_EQ(ValueText(c.row), shown);
    }
    EXPECT_DOUBLE_EQ(static_cast<const Circle2dFeature*>(Feature(circle))->GetRadius(), 5.0);
}

TEST_F(PropertyBarTest, DocumentChangesRefreshTheRowsOnceWhenIdle) {
    const RecordId line = AddLine(0, 0, 10, 0, 3);
    Select({line});
    // A line has nine rows and its end point is the last, at index 8. The same index is expected
    // after the refresh, which shows that the rows were read again and not rebuilt with the first
    // one selected.
    ASSERT_EQ(RowOf(12), 8);
    List()->SelectItem(RowOf(12));

    // Two changes in one operation: one re-read afterwards.
    auto moved = Feature(line)->CopyObject();
    static_cast<Line2dFeature&>(*moved).SetEndPoint(TqGePnt2d(20, 0));
    document.BeginUndoOperation();
    document.UpdateFeature(line, moved.get(), 1, kCopyBase | kCopyGeometry);
    moved->SetColorNo(6);
    document.UpdateFeature(line, moved.get(), 1, kCopyBase | kCopyGeometry);
    document.EndUndoOperation();
    // The changes are only noted while the document is being edited. The row still shows the old
    // end point until idle time, so many changes in one operation cost a single read.
    EXPECT_EQ(List()->GetPendingRefresh(), CFeaturePropertyListCtrl::kRefreshValues);
    EXPECT_EQ(ValueText(12), QStringLiteral("10, 0"));
    Settle();
    EXPECT_EQ(List()->GetPendingRefresh(), CFeaturePropertyListCtrl::kRefreshNone);
    EXPECT_EQ(ValueText(12), QStringLiteral("20, 0"));
    // The rows and the selection stay.
    EXPECT_EQ(List()->GetSelectedIndex(), 8);

    // A change of another feature leaves the rows alone; a deleted target
    // goes from the bar.
    const RecordId stranger = AddLine(5, 5, 6, 6);
    Settle();
    // Adding a line that is not selected must not cause a refresh, and neither must deleting it;
    // otherwise every change to the drawing would read the rows again.
    EXPECT_EQ(List()->GetPendingRefresh(), CFeaturePropertyListCtrl::kRefreshNone);
    document.DeleteFeature(stranger);
    EXPECT_EQ(List()->GetPendingRefresh(), CFeaturePropertyListCtrl::kRefreshNone);
    document.DeleteFeature(line);
    Settle();
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_TRUE(bar->GetFeatureProperties().empty());
}

TEST_F(PropertyBarTest, AMoveAndItsUndoReachTheRowsOfTheMovedFeatures) {
    const RecordId first = AddLine(0, 0, 10, 0);
    Select({first});
    List()->SelectItem(RowOf(11));
    ASSERT_EQ(ValueText(11), QStringLiteral("0, 0"));
    // The move is run with typed parameters: from (0,0) to (3,4) shifts the line by (3,4), so its
    // end goes from (10,0) to (13,4). The current parameter is asked for each time because it
    // advances after each input.
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Move")));
    CommandBase* command = manager.GetActiveCommand();
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(
        manager.SetParameterText(command->GetCurrentParameter(), QStringLiteral("0, 0"), true), 1);
    ASSERT_EQ(
        manager.SetParameterText(command->GetCurrentParameter(), QStringLiteral("3, 4"), true), 1);
    // The second point completes the command, which therefore has to be gone before the rows are
    // checked.
    ASSERT_EQ(manager.GetActiveCommand(), nullptr);
    Settle();
    // The command took the selection, and with it the rows.
    EXPECT_TRUE(bar->GetFeatureProperties().empty());
    Select({first});
    List()->SelectItem(RowOf(11));
    EXPECT_EQ(ValueText(11), QStringLiteral("3, 4"));
    EXPECT_EQ(ValueText(12), QStringLiteral("13, 4"));
    // The line stays selected this time, so the undo has to reach the rows through the document's
    // notification and the idle refresh.
    ASSERT_TRUE(document.Undo(1));
    Settle();
    EXPECT_EQ(ValueText(11), QStringLiteral("0, 0"));
    EXPECT_EQ(List()->GetSelectedIndex(), RowOf(11)) << "the rows stay";
}

TEST_F(PropertyBarTest, EditsReachOnlyTheTargetsThatCanBeEdited) {
    ASSERT_NE(document.SetLayerState(other, 1), 0);  // display only
    const RecordId editable = AddLine(0, 0, 10, 0, 3);
    // Written out because Add would put the line on the editable layer. It starts at (0,5), the
    // value that must still be there at the end.
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 5), TqGePnt2d(10, 5));
    line.SetColorNo(3);
    line.SetLayerID(other);
    document.BeginUndoOperation();
    const RecordId locked = document.AddFeature(&line, paper, 1);
    document.EndUndoOperation();
    // The offer to pick from the drawing shows in two places, the toolbar's menu button and the
    // enabled state of its command. Both are checked because they are updated by different calls.
    const auto pickButton = [&] { return bar->GetToolBar()->GetMenuButton() != nullptr; };
    const auto pickEnabled = [&] {
        platform::CommandUI ui(CPropertyToolBar::kIdPickPoint);
        bar->OnUpdateCommand(ui);
        return ui.IsEnabled();
    };

    // A mixed selection is recoloured where it can be, in one step.
    Select({editable, locked});
    ASSERT_TRUE(Value(5)->IsEditable());
    const std::uint64_t serial = document.GetUndoSerial();
    ChooseColourCell(6);
    EXPECT_EQ(Feature(editable)->GetColorNo(), 7);
    EXPECT_EQ(Feature(locked)->GetColorNo(), 3) << "the display-only layer keeps its colour";
    ASSERT_TRUE(document.Undo(1));
    // Undo brings the serial back to its earlier value. Equality after Undo(1) therefore proves
    // that the edit wrote exactly one step.
    EXPECT_EQ(document.GetUndoSerial(), serial);
    EXPECT_EQ(Feature(editable)->GetColorNo(), 3);

    // A read-only row offers no pick from the drawing, also after an
    // editable row of the same type.
    Select({editable});
    List()->SelectItem(RowOf(11));
    EXPECT_TRUE(pickButton());
    EXPECT_TRUE(pickEnabled());
    Select({locked});
    // The bar keeps the point row selected when the selection changes. This makes the test
    // meaningful: the toolbar has the same row type as before and must still drop its button.
    ASSERT_EQ(List()->GetSelectedIndex(), RowOf(11));
    EXPECT_FALSE(Value(11)->IsEditable());
    EXPECT_FALSE(pickButton());
    EXPECT_FALSE(pickEnabled());
    // The command counts as handled although it starts nothing, so the return value alone does not
    // tell whether a pick began. The check of the active command does.
    EXPECT_TRUE(bar->OnCommand(CPropertyToolBar::kIdPickPoint));
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    // Nor does an adapter asked directly take the edit.
    PointParameterItem point;
    point.SetId(11);
    point.SetValue(TqGePnt2d(1, 1));
    EXPECT_FALSE(bar->GetFeatureProperties().front()->SetPropertyIfAllowed(11, &point));
    // SetPropertyValue returns true even though the only target refuses the value. Success has to
    // be judged from the row, which still reads "0, 5".
    EXPECT_TRUE(bar->SetPropertyValue(&point));
    EXPECT_EQ(ValueText(11), QStringLiteral("0, 5"));
}

TEST_F(PropertyBarTest, ALargeSelectionShowsItsCountAndSharedValuesAndTakesEditsAsOne) {
    // Past the bar's threshold: lines and a circle of one colour, one line
    // on a display-only layer.
    ASSERT_NE(document.SetLayerState(other, 1), 0);
    std::vector<RecordId> ids;
    // The additions share one undo operation. The later Undo(1) therefore takes back the colour
    // change alone.
    document.BeginUndoOperation();
    for (int i = 0; i < 6000; ++i) {
        Line2dFeature line;
        // Spreads the lines over a grid of 100 columns and 60 rows. The integer division i / 100
        // is intended, as it gives the row number.
        line.SetPoint(TqGePnt2d(i % 100, i / 100), TqGePnt2d(i % 100 + 0.5, i / 100));
        line.SetLayerID(layer);
        line.SetColorNo(3);
        ids.push_back(document.AddFeature(&line, paper, 0));
    }
    Circle2dFeature circle(TqGePnt2d(50, 80), 5);
    circle.SetLayerID(layer);
    circle.SetColorNo(3);
    const RecordId round = document.AddFeature(&circle, paper, 0);
    ids.push_back(round);
    Line2dFeature locked;
    locked.SetPoint(TqGePnt2d(0, 90), TqGePnt2d(10, 90));
    locked.SetLayerID(other);
    locked.SetColorNo(3);
    const RecordId lockedId = document.AddFeature(&locked, paper, 0);
    ids.push_back(lockedId);
    document.EndUndoOperation();
    Select(ids);

    // One target for them all, not one a feature; the kinds and layers
    // differ, the colour is shared and editable.
    EXPECT_EQ(bar->GetFeatureProperties().size(), 1u);
    // Row 8, the count, takes the place that row 2 has in a small selection. The lines' own points
    // are gone because the circle does not have them.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 8, 3, 4, 5, 6, 7}));
    EXPECT_EQ(List()->GetItem(RowOf(8))->GetLabelText(), QStringLiteral("Count"));
    // 6000 lines, the circle and the line on the display-only layer make 6002. A locked feature
    // counts although it cannot be edited.
    EXPECT_EQ(ValueText(8), QStringLiteral("6002"));
    EXPECT_FALSE(Value(8)->IsEditable());
    EXPECT_EQ(ValueText(1), QString());
    EXPECT_TRUE(Value(4)->IsEmpty());
    EXPECT_FALSE(Value(5)->IsEmpty());
    EXPECT_TRUE(Value(5)->IsEditable());

    // A colour reaches every feature that takes it, in one undo step.
    const std::uint64_t serial = document.GetUndoSerial();
    ChooseColourCell(6);
    EXPECT_EQ(Feature(ids.front())->GetColorNo(), 7);
    // Samples the first and the last of the 6000 lines and the circle, to show that the edit did
    // not stop at some number of features or at one kind.
    EXPECT_EQ(Feature(ids[5999])->GetColorNo(), 7);
    EXPECT_EQ(Feature(round)->GetColorNo(), 7);
    EXPECT_EQ(Feature(lockedId)->GetColorNo(), 3) << "the display-only layer keeps its colour";
    Settle();
    EXPECT_TRUE(Value(5)->IsEmpty()) << "the locked line's colour now differs";
    ASSERT_TRUE(document.Undo(1));
    // The earlier serial returns after one undo, so recolouring thousands of features was a single
    // step.
    EXPECT_EQ(document.GetUndoSerial(), serial);
    EXPECT_EQ(Feature(ids[3000])->GetColorNo(), 3);
    Settle();
    EXPECT_FALSE(Value(5)->IsEmpty());

    // The count follows unselected and deleted features; the kind shows
    // once only lines are left.
    ASSERT_EQ(manager.UnselectFeatures(&document, {round, ids[10]}), 1);
    Settle();
    // 6002 less the circle and one line is 6000. With the circle gone just lines remain, the
    // locked one among them, so the kind can be shown. Deleting two more gives 5998.
    EXPECT_EQ(ValueText(8), QStringLiteral("6000"));
    EXPECT_EQ(ValueText(1), QStringLiteral("Line"));
    document.BeginUndoOperation();
    ASSERT_TRUE(document.DeleteFeature(ids[20], 0));
    ASSERT_TRUE(document.DeleteFeature(ids[21], 0));
    document.EndUndoOperation();
    Settle();
    EXPECT_EQ(ValueText(8), QStringLiteral("5998"));
    manager.ClearSelection(&document);
    EXPECT_EQ(List()->GetItemCount(), 0);
}

TEST_F(PropertyBarTest, ALayerGroupHoldingTheCurrentLayerChangesAroundIt) {
    const RecordId group = document.AddLayerGroup(QStringLiteral("Walls"));
    // Both layers are moved into the group, so that an edit of the group meets one layer that may
    // change and the current one that may not.
    ASSERT_NE(document.MoveInLayer(layer, group, -1), 0);
    ASSERT_NE(document.MoveInLayer(other, group, -1), 0);
    const LayerFeatureProperty groupRows(&document, group);
    ASSERT_TRUE(bar->SetFeatureProperty(&groupRows, 0));
    const LayerFeatureTable* table = nullptr;
    // Fetches the layer table again after an edit and stores it in table as well. The checks that
    // use table directly rely on a call of this lambda just before them, so keep that order.
    const auto layers = [&] { return table = document.GetLayerTable(); };
    Choose(91, 2);  // not displayed
    EXPECT_EQ(layers()->GetLayerState(other), 2);
    EXPECT_EQ(table->GetLayerState(layer), 0) << "the current layer stays on view";
    Choose(95, 0);  // hidden
    EXPECT_TRUE(layers()->IsLayerHide(other));
    EXPECT_FALSE(table->IsLayerHide(layer));
    // The current layer's own rows refuse both.
    const LayerFeatureProperty currentRows(&document, layer);
    ASSERT_TRUE(bar->SetFeatureProperty(&currentRows, 0));
    Choose(95, 0);
    Choose(91, 2);
    EXPECT_FALSE(layers()->IsLayerHide(layer));
    EXPECT_EQ(table->GetLayerState(layer), 0);
    EXPECT_EQ(ValueText(95), QStringLiteral("Shown"));
}

TEST_F(PropertyBarTest, ALayoutRegionAskedForIsAnsweredByTheLayoutCommandItself) {
    ShowDetailLayout();
    // Index 0 of the region row is the choice for a region, although the row reads "No" at first
    // and still does until the command has delivered one.
    ASSERT_EQ(ValueText(116), QStringLiteral("No"));

    // The layout command itself starts, on the layout, to take the region.
    platform::MessageBoxRecorder boxes;
    Choose(116, 0);
    // The request must lead to the command and not to a message. The recorder is created first so
    // that a box would be noticed.
    EXPECT_TRUE(boxes.boxes.isEmpty());
    CommandBase* command = manager.GetActiveCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(manager.GetActiveCommandIdentifier(),
              QStringLiteral("Talwick.Settings.ChangeLayout"));
    // The item with id 1 takes the region's points. Standing at it means the drawing, which comes
    // before it, has already been filled in.
    EXPECT_EQ(command->GetCurrentParameter(), command->FindParameterIndexByItemId(1));
    EXPECT_EQ(ValueText(116), QStringLiteral("No")) << "the row waits for the command";
    // The command still waits for points, so it is cancelled here instead of being left to
    // TearDown.
    manager.CancelAllCommands();
}

TEST_F(PropertyBarTest, TheLayoutCommandStartsFromARegionRowWithTheLayoutFilledIn) {
    ShowDetailLayout();
    // Has to be registered before the row is used. From then on the region row starts this
    // command, whose items can be inspected without the behaviour of the real one.
    ASSERT_NE(manager.AddCachedCommand(std::make_unique<LayoutCommandStandIn>()), nullptr);

    Choose(116, 0);
    CommandBase* command = manager.GetActiveCommand();
    ASSERT_NE(command, nullptr);
    const auto* drawing = dynamic_cast<const DrawingParameterItem*>(command->FindItemById(0));
    ASSERT_NE(drawing, nullptr);
    DrawingFeatureBase* shownDrawing = nullptr;
    PartDrawingLayout* shownLayout = nullptr;
    // Gives two pointers, the part drawing and the layout it is seen through. The layout is
    // checked separately, as the command needs to know which placement is to be cut to a region.
    ASSERT_TRUE(drawing->GetValue(shownDrawing, shownLayout));
    EXPECT_EQ(shownDrawing->GetDrawingID(), part);
    ASSERT_NE(shownLayout, nullptr);
    EXPECT_EQ(shownLayout->GetLayoutID(), layoutId);
    // Its row names the layout the part drawing is seen through.
    PropertyListItem row;
    row.SetValue(drawing);
    EXPECT_EQ(row.GetValueText(), QStringLiteral("Detail A"));
    double x = 0;
    double y = 0;
    ASSERT_TRUE(dynamic_cast<const ScaleParameterItem*>(command->FindItemById(4))->GetValue(x, y));
    // The layout's scale of 1:2 arrives as the factor 0.5 in each direction.
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
    EXPECT_DOUBLE_EQ(dynamic_cast<const AngleParameterItem*>(command->FindItemById(5))->GetValue(),
                     30.0);
    // Scale and angle come after the region among the parameters and are already filled. The
    // command has to stop at the region nevertheless and not move on to the end.
    EXPECT_EQ(command->GetCurrentParameter(), command->FindParameterIndexByItemId(1))
        << "the region is drawn next";
    // Starting the command must not switch the region on; that can wait until it has been drawn.
    EXPECT_EQ(document.GetPartLayoutByID(layoutId)->IsRegionEnabled(), 0);
    manager.CancelAllCommands();
}

TEST_F(PropertyBarTest, ALayerShowsItsRowsAndItsEditsGoThroughTheLayerTable) {
    // The second layer is used because it is not the current one, so the bar can hide and delete
    // it.
    const LayerFeatureProperty property(&document, other);
    ASSERT_TRUE(bar->SetFeatureProperty(&property, 0));
    EXPECT_EQ(bar->GetShownKind(), CPropertyBar::kKindLayer);
    // These are the rows of a layer; none of a feature's rows appear. Row 89 is the name, 91 the
    // state and 95 whether the layer is shown.
    EXPECT_EQ(RowIds(), (std::vector<int>{89, 91, 92, 93, 94, 95, 96, 97}));
    EXPECT_EQ(ValueText(89), QStringLiteral("Hidden lines"));
    EXPECT_EQ(ValueText(91), QStringLiteral("Editable"));
    EXPECT_FALSE(Value(97)->IsEditable());
    // The same layer again changes nothing.
    EXPECT_FALSE(bar->SetFeatureProperty(&property, 0));

    TypeInto(89, QStringLiteral("Centre lines"));
    EXPECT_EQ(document.GetLayerTable()->GetLayerName(other), QStringLiteral("Centre lines"));
    List()->setFocus();
    List()->SelectItem(RowOf(95));
    auto* hide = qobject_cast<QComboBox*>(List()->GetSelectedItem()->GetEditor());
    ASSERT_NE(hide, nullptr);
    hide->setCurrentIndex(0);
    Q_EMIT hide->activated(0);
    Settle();
    EXPECT_TRUE(document.GetLayerTable()->IsLayerHide(other));
    EXPECT_EQ(ValueText(95), QStringLiteral("Hidden"));

    // Features selected next replace the layer; deleting the layer empties the bar.
    const RecordId line = AddLine(0, 0, 1, 1);
    Select({line});
    EXPECT_EQ(bar->GetShownKind(), CPropertyBar::kKindShapeFeature);
    // Selected features are on show at this point. The layer has to replace them, not join them,
    // so the bar ends up with one property object.
    ASSERT_TRUE(bar->SetFeatureProperty(&property, 1));
    EXPECT_EQ(bar->GetShownKind(), CPropertyBar::kKindLayer);
    EXPECT_EQ(bar->GetFeatureProperties().size(), 1u);
    ASSERT_NE(document.DeleteLayer(other), 0);
    // Checked without Settle: a deleted layer empties the bar at once and does not wait for idle
    // time as changed values do.
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_TRUE(bar->GetFeatureProperties().empty());
}

TEST_F(PropertyBarTest, ThePropertyEditCommandsTakeAValueFromTheViewForTheSelectedRow) {
    // Without a selected row the command refuses to start.
    EXPECT_FALSE(manager.StartCommand(QStringLiteral("Talwick.Property.EditLength")));

    const RecordId first = AddCircle(10, 10, 5);
    const RecordId second = AddCircle(40, 40, 6);
    Select({first, second});
    List()->SelectItem(RowOf(17));
    // The toolbar follows the type of the selected row. This type decides which commands it
    // offers, so the row has to be selected before OnCommand is called.
    EXPECT_EQ(bar->GetToolBar()->GetItemType(), kItemLength);
    ASSERT_NE(bar->GetToolBar()->GetMenuButton(), nullptr);

    // The toolbar's "length of two points" entry: the command with its modifier.
    ASSERT_TRUE(bar->OnCommand(37152));
    CommandBase* command = manager.GetActiveCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetIdentifier(), QStringLiteral("Talwick.Property.EditLength"));
    // The name is built from the selected row's label, so the user sees which property the picked
    // value will go to. The parameter takes the same label.
    EXPECT_EQ(command->GetDisplayName(), QStringLiteral("Set Radius from the Drawing"));
    EXPECT_EQ(command->GetCurrentItem(0)->GetName(), QStringLiteral("Radius"));
    // The selection the bar shows stays.
    EXPECT_EQ(bar->GetFeatureProperties().size(), 2u);

    LengthParameterItem length;
    length.SetValue(7.5);
    // Taken after the command has started and before the value arrives, so the comparison at the
    // end covers just the edit.
    const std::uint64_t serial = document.GetUndoSerial();
    // Delivers the length as a finished pick would. The command passes it to the bar for the
    // selected row and ends, so no command is active afterwards.
    manager.SetLengthParameter(0, length, false);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<const Circle2dFeature*>(Feature(first))->GetRadius(), 7.5);
    EXPECT_DOUBLE_EQ(static_cast<const Circle2dFeature*>(Feature(second))->GetRadius(), 7.5);
    EXPECT_EQ(ValueText(17), QStringLiteral("7.5"));
    // The bar asks its frame to be shown once, when the command has handed over its value.
    EXPECT_EQ(frame->shown, 1);
    ASSERT_TRUE(document.Undo(1));
    EXPECT_EQ(document.GetUndoSerial(), serial);

    // A point row: the point-edit command without a modifier, the value clicked.
    List()->SelectItem(RowOf(16));
    EXPECT_EQ(bar->GetToolBar()->GetItemType(), kItemPoint);
    ASSERT_TRUE(bar->OnCommand(37160));
    command = manager.GetActiveCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetIdentifier(), QStringLiteral("Talwick.Property.EditPoint"));
    PointParameterItem point;
    point.SetValue(TqGePnt2d(25, 30));
    manager.SetPointParameter(0, point, false);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    // Both circles move to the same centre, since a point is applied to every target just as a
    // typed value is.
    EXPECT_TRUE(static_cast<const Circle2dFeature*>(Feature(second))
                    ->GetCenterPoint()
                    .IsEqual(TqGePnt2d(25, 30), 1e-9));
}

// An embedded object shows its corner, width, height and setting rows; a
// width typed in changes it, and the setting row's button opens the object
// dialog (no layer: the bar edits any number of objects), whose answer
// lands in one undo step and whose Cancel changes nothing. An image's
// setting row opens the colour dialog over a reduced copy of its picture.
TEST_F(PropertyBarTest, ObjectAndImageSettingRowsOpenTheirDialogs) {
    const auto clickButton = [this](int id) {
        List()->setFocus();
        List()->SelectItem(RowOf(id));
        auto* button = qobject_cast<QToolButton*>(List()->GetSelectedItem()->GetEditor());
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    };
    OleObject2dFeature object;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_EQ(object.SetPicture(picture), 1);
    object.SetPoint(TqGePnt2d(10, 10));
    object.SetWidth(40);
    object.SetHeight(20);
    // The natural size is 20 by 10 while the object is placed at 40 by 20. Scales in the object
    // setting refer to the natural size, which makes the expected height below differ from half of
    // the placed one.
    object.SetNaturalWidth(20);
    object.SetNaturalHeight(10);
    const RecordId id = Add(object);
    const auto placed = [this, id] { return static_cast<const OleObject2dFeature*>(Feature(id)); };
    Select({id});
    const std::vector<int> rows = RowIds();
    ASSERT_GE(rows.size(), 4u);
    // Compares the last four rows alone, leaving the shared rows before them out of this test.
    EXPECT_EQ(std::vector<int>(rows.end() - 4, rows.end()), (std::vector<int>{79, 80, 81, 82}));
    EXPECT_EQ(ValueText(79), QStringLiteral("10, 10"));
    TypeInto(80, QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(placed()->GetWidth(), 30);

    OleObjectSetting half;
    // Everything is marked undefined first and then just the y scale is set, as in a dialog where
    // one field was changed. The undefined fields have to leave the object as it is.
    half.SetUndefined();
    half.SetScaleY(50.0f);
    frame->objectAnswer = half;
    clickButton(82);
    ASSERT_EQ(frame->shownObjectSettings.size(), 1u);
    EXPECT_DOUBLE_EQ(frame->shownObjectSettings[0].GetWidth(), 30);
    EXPECT_EQ(frame->shownLayers[0], kNoRecord);
    // 50 percent of the natural height 10 is 5, not half of the placed 20. The width stays at the
    // typed 30, because its scale was left undefined.
    EXPECT_DOUBLE_EQ(placed()->GetHeight(), 5);
    ASSERT_TRUE(document.Undo(1));
    EXPECT_DOUBLE_EQ(placed()->GetHeight(), 20);
    EXPECT_DOUBLE_EQ(placed()->GetWidth(), 30);
    Settle();
    const std::uint64_t serial = document.GetUndoSerial();
    // Without an answer the dialog counts as cancelled. It is still recorded as shown, so there
    // are two entries while the undo serial stays the same.
    frame->objectAnswer.reset();
    clickButton(82);
    EXPECT_EQ(frame->shownObjectSettings.size(), 2u);
    EXPECT_EQ(document.GetUndoSerial(), serial);

    Image2dFeature image;
    // The picture is made larger than the dialog needs, so that a reduction can be seen: 2000 by
    // 1000 has to arrive there as 1000 by 500, while the feature keeps its own image.
    ASSERT_EQ(image.SetImage(QImage(2000, 1000, QImage::Format_RGB32)), 1);
    image.SetWidth(20);
    image.SetHeight(10);
    const RecordId imageId = Add(image);
    Select({imageId});
    ImageSetting darker;
    darker.SetContrast(0.8f);
    darker.SetBrightness(0.5f);
    frame->imageAnswer = darker;
    clickButton(78);
    ASSERT_EQ(frame->shownPictures.size(), 1u);
    EXPECT_EQ(frame->shownPictures[0].size(), QSize(1000, 500)) << "halved once, not whole";
    EXPECT_FLOAT_EQ(static_cast<const Image2dFeature*>(Feature(imageId))->GetContrast(), 0.8f);
}

}  // namespace
