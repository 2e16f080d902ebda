// The own rows of the curve adapters, read and written straight on a
// document: the centre, radii and sweep rows the arc and ellipse kinds
// share, the point list rows of polylines and splines, and the choice rows
// of layers and drawings.

#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "properties/DrawingFeatureProperty.h"
#include "properties/LayerFeatureProperty.h"
#include "properties/ShapeFeaturePropertyBase.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace QK2Command;

namespace {

// Tests drive an adapter one row at a time: Add stores a feature, AdapterOf makes its adapter, and
// Read and Write carry a row's value in a parameter item. The helpers built on them turn a missing
// row into a value that no test expects. The document is a member, so it outlives the adapters,
// which are locals of the tests.
class AdapterRowsTest : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        layer = document.AddLayer(QStringLiteral("Outline"));
        // A new document already has a drawing at index 0; its id is the one that features are
        // added to.
        paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    }

    // Sets the layer on the caller's feature before adding it. Tests go on with the returned id,
    // because later edits show in the document's feature and not in the local one.
    RecordId Add(Feature2dBase& feature) {
        feature.SetLayerID(layer);
        document.BeginUndoOperation();
        const RecordId id = document.AddFeature(&feature, paper, 1);
        document.EndUndoOperation();
        return id;
    }
    // Gives null when the factory makes no adapter for the record. The id list is built here
    // because OwnIds and TypeOf read it.
    std::unique_ptr<FeaturePropertyBase> AdapterOf(RecordId id) {
        auto property = ShapeFeaturePropertyBase::CreateFeatureProperty(&document, id, kNoRecord);
        if (property) {
            property->RebuildPropertyIdList();
        }
        return property;
    }
    // The cast is unchecked, so id must name an existing feature of this Kind. Call it again after
    // an edit instead of keeping the reference, since the document may hold another object by
    // then.
    template <class Kind>
    const Kind& Feature(RecordId id) const {
        return *static_cast<const Kind*>(document.GetFeature(id));
    }

    // The ids after the shared rows, in row order.
    static std::vector<int> OwnIds(const FeaturePropertyBase& property) {
        // The order of the list is kept and not sorted; the elliptic arc is expected to give 16,
        // 21, 22, 23, 18, 19, 20.
        std::vector<int> ids;
        for (const PropertyIdEntry& entry : property.GetPropertyIdList()) {
            if (entry.id > ShapeFeaturePropertyBase::kLastSharedId) {
                ids.push_back(entry.id);
            }
        }
        return ids;
    }
    // Gives -1 for an id without a row. Read and Write pass that on to CreateItem and treat a null
    // item as a refusal.
    static int TypeOf(const FeaturePropertyBase& property, std::uint16_t id) {
        const int index = property.FindPropertyIndex(id);
        return index < 0 ? -1
                         : property.GetPropertyIdList()[static_cast<std::size_t>(index)].itemType;
    }
    // The row read into an item of its type as the bar does; null when the
    // adapter refuses it.
    static std::unique_ptr<ParameterItemBase> Read(FeaturePropertyBase& property, std::uint16_t id,
                                                   bool full = true) {
        // The item must have the type that the row declares, because the adapter fills it in
        // place. With full false a list row delivers its selection without the options.
        std::unique_ptr<ParameterItemBase> item =
            ParameterItemBase::CreateItem(TypeOf(property, id));
        if (!item || !property.GetProperty(id, item.get(), full)) {
            return nullptr;
        }
        return item;
    }
    // -999 stands for a missing row, a row of another type or an empty item. The dynamic_cast
    // passes a null item through as null, so one test covers these cases.
    static double Number(FeaturePropertyBase& property, std::uint16_t id) {
        const auto item = Read(property, id);
        const auto* number = dynamic_cast<const DoubleParameterItem*>(item.get());
        return number != nullptr && !number->IsEmpty() ? number->GetValue() : -999.0;
    }
    static TqGePnt2d Point(FeaturePropertyBase& property, std::uint16_t id) {
        const auto item = Read(property, id);
        // The start value remains when the row is missing or is not a point row, and then fails
        // the comparison in the test.
        TqGePnt2d point(-999.0, -999.0);
        if (const auto* pointItem = dynamic_cast<const PointParameterItem*>(item.get())) {
            pointItem->GetValue(point);
        }
        return point;
    }
    static int Choice(FeaturePropertyBase& property, std::uint16_t id) {
        const auto item = Read(property, id);
        const auto* list = dynamic_cast<const ListParameterItem*>(item.get());
        // Far from the indices the tests use, so a missing row is not mistaken for a selection.
        return list != nullptr ? list->GetSelectedIndex() : -999;
    }
    static QStringList Options(FeaturePropertyBase& property, std::uint16_t id) {
        const auto item = Read(property, id);
        const auto* list = dynamic_cast<const ListParameterItem*>(item.get());
        // The placeholder tells a missing row from a list row that has no options.
        return list != nullptr ? list->GetOptions() : QStringList{QStringLiteral("<none>")};
    }

    // An edit of the row in one undo operation, the item of the row's type
    // filled by fill (left empty without).
    bool Write(FeaturePropertyBase& property, std::uint16_t id,
               const std::function<void(ParameterItemBase&)>& fill = {}) {
        std::unique_ptr<ParameterItemBase> item =
            ParameterItemBase::CreateItem(TypeOf(property, id));
        // Leaves before the undo operation begins, so begin and end stay paired.
        if (!item) {
            return false;
        }
        item->SetId(id);
        // Without fill the item goes in empty, which is how the tests check that an adapter
        // refuses a row without a value.
        if (fill) {
            fill(*item);
        }
        // The operation is opened even for an edit that ends up changing nothing. Tests that
        // compare GetUndoSerial() therefore also check that an empty operation leaves the serial
        // alone.
        document.BeginUndoOperation();
        const bool applied = property.SetPropertyIfAllowed(id, item.get());
        document.EndUndoOperation();
        return applied;
    }
    // The cast is unchecked, so id must be a number row. For an id the adapter does not have,
    // Write returns false before the lambda runs.
    bool WriteNumber(FeaturePropertyBase& property, std::uint16_t id, double value) {
        return Write(property, id, [value](ParameterItemBase& item) {
            static_cast<DoubleParameterItem&>(item).SetValue(value);
        });
    }
    // As with WriteNumber, the row's type must match the cast, here a point row.
    bool WritePoint(FeaturePropertyBase& property, std::uint16_t id, const TqGePnt2d& point) {
        return Write(property, id, [point](ParameterItemBase& item) {
            static_cast<PointParameterItem&>(item).SetValue(point);
        });
    }
    // The index is passed on as it is, also when it is out of range, so that the adapter's own
    // check is what gets tested.
    bool WriteChoice(FeaturePropertyBase& property, std::uint16_t id, int index) {
        return Write(property, id, [index](ParameterItemBase& item) {
            static_cast<ListParameterItem&>(item).SetSelectedIndex(index);
        });
    }

    Draw2dDocument document;
    RecordId layer = kNoRecord;
    RecordId paper = kNoRecord;
};

TEST_F(AdapterRowsTest, ArcsAndEllipsesShareTheirCentreRadiiAndSweepRows) {
    Arc2dFeature arcFeature;
    arcFeature.SetCenterPoint(TqGePnt2d(1, 2));
    arcFeature.SetRadius(5);
    arcFeature.SetAngle(10, 100);
    const RecordId arcId = Add(arcFeature);
    const auto arc = AdapterOf(arcId);
    ASSERT_NE(arc, nullptr);
    // The ids stand as plain numbers throughout: 16 is the centre, 17 the radius, 18 and 19 the
    // start and end angles, 20 the direction. The ellipses add 21 and 22 for the major and minor
    // radius and 23 for the axis angle.
    EXPECT_EQ(OwnIds(*arc), (std::vector<int>{16, 17, 18, 19, 20}));
    EXPECT_TRUE(Point(*arc, 16).IsEqual(TqGePnt2d(1, 2), 0.0));
    EXPECT_EQ(Read(*arc, 16)->GetName(), QStringLiteral("Centre"));
    EXPECT_TRUE(Read(*arc, 16)->IsEditable());
    EXPECT_EQ(Number(*arc, 17), 5.0);
    EXPECT_EQ(Number(*arc, 18), 10.0);
    EXPECT_EQ(Read(*arc, 18)->GetName(), QStringLiteral("Start Angle"));
    EXPECT_EQ(Number(*arc, 19), 100.0);
    EXPECT_EQ(Read(*arc, 19)->GetName(), QStringLiteral("End Angle"));
    EXPECT_EQ(Choice(*arc, 20), 0);
    EXPECT_EQ(Read(*arc, 20)->GetName(), QStringLiteral("Direction"));
    EXPECT_EQ(Options(*arc, 20),
              (QStringList{QStringLiteral("Counterclockwise"), QStringLiteral("Clockwise")}));
    // Angles are stored normalised; a direction or radius out of range
    // leaves the arc as it is.
    EXPECT_TRUE(WriteNumber(*arc, 18, 400));
    EXPECT_EQ(Feature<Arc2dFeature>(arcId).GetStartAngle(), 40.0);
    EXPECT_TRUE(WriteNumber(*arc, 19, -90));
    EXPECT_EQ(Feature<Arc2dFeature>(arcId).GetEndAngle(), 270.0);
    EXPECT_TRUE(WriteChoice(*arc, 20, 1));
    EXPECT_EQ(Feature<Arc2dFeature>(arcId).GetDirection(), 1);
    // Only the stored direction is checked here and not the return value; it keeps the 1 written
    // just before. The zero radius below is handled alike.
    WriteChoice(*arc, 20, 5);
    EXPECT_EQ(Feature<Arc2dFeature>(arcId).GetDirection(), 1);
    WriteNumber(*arc, 17, 0);
    EXPECT_EQ(Feature<Arc2dFeature>(arcId).GetRadius(), 5.0);
    EXPECT_TRUE(WritePoint(*arc, 16, TqGePnt2d(3, 4)));
    EXPECT_TRUE(Feature<Arc2dFeature>(arcId).GetCenterPoint().IsEqual(TqGePnt2d(3, 4), 0.0));

    Ellipse2dFeature ellipseFeature;
    // The centre is not set, which is why the loop first reads (0, 0).
    ellipseFeature.SetRadius(4, 2);
    ellipseFeature.SetAngle(30);
    const RecordId ellipseId = Add(ellipseFeature);
    EllipseArc2dFeature ellipticFeature;
    ellipticFeature.SetRadius(4, 2);
    ellipticFeature.SetAngle(30);
    ellipticFeature.SetStartEndAngle(0, 90);
    const RecordId ellipticId = Add(ellipticFeature);
    const auto ellipse = AdapterOf(ellipseId);
    const auto elliptic = AdapterOf(ellipticId);
    ASSERT_NE(ellipse, nullptr);
    ASSERT_NE(elliptic, nullptr);
    EXPECT_EQ(OwnIds(*ellipse), (std::vector<int>{16, 21, 22, 23}));
    EXPECT_EQ(OwnIds(*elliptic), (std::vector<int>{16, 21, 22, 23, 18, 19, 20}));
    // Both shapes go through the same edits of their shared rows. The sweep rows of the elliptic
    // arc are left alone, so the checks after the loop still find 0 and 90.
    for (FeaturePropertyBase* property : {ellipse.get(), elliptic.get()}) {
        SCOPED_TRACE(OwnIds(*property).size());
        const RecordId id = property == ellipse.get() ? ellipseId : ellipticId;
        // The document holds a new object after each edit.
        const auto shape = [this, id] {
            return static_cast<const EllipseBase2dFeature*>(document.GetFeature(id));
        };
        EXPECT_TRUE(Point(*property, 16).IsEqual(TqGePnt2d(0, 0), 0.0));
        EXPECT_EQ(Number(*property, 21), 4.0);
        EXPECT_EQ(Read(*property, 21)->GetName(), QStringLiteral("Major Radius"));
        EXPECT_EQ(Number(*property, 22), 2.0);
        EXPECT_EQ(Read(*property, 22)->GetName(), QStringLiteral("Minor Radius"));
        EXPECT_EQ(Number(*property, 23), 30.0);
        EXPECT_EQ(Read(*property, 23)->GetName(), QStringLiteral("Axis Angle"));
        // A minor radius above the major one swaps the axes.
        EXPECT_TRUE(WriteNumber(*property, 22, 6));
        EXPECT_EQ(shape()->GetMajorRadius(), 6.0);
        EXPECT_EQ(shape()->GetMinorRadius(), 4.0);
        // 8 is still above the minor radius 4, so this edit does not swap the axes.
        EXPECT_TRUE(WriteNumber(*property, 21, 8));
        EXPECT_EQ(shape()->GetMajorRadius(), 8.0);
        EXPECT_FALSE(WriteNumber(*property, 21, 0));
        EXPECT_EQ(shape()->GetMajorRadius(), 8.0);
        // Normalised like the arc's angles: -30 + 360 = 330. That stored value is what the
        // unchanged write further down has to use.
        EXPECT_TRUE(WriteNumber(*property, 23, -30));
        EXPECT_EQ(shape()->GetAngle(), 330.0);
        EXPECT_TRUE(WritePoint(*property, 16, TqGePnt2d(5, 6)));
        EXPECT_TRUE(shape()->GetCenterPoint().IsEqual(TqGePnt2d(5, 6), 0.0));
        // The value the feature has is taken without a change to the document.
        const std::uint64_t serial = document.GetUndoSerial();
        EXPECT_TRUE(WritePoint(*property, 16, TqGePnt2d(5, 6)));
        EXPECT_TRUE(WriteNumber(*property, 23, 330));
        EXPECT_EQ(document.GetUndoSerial(), serial);
        EXPECT_FALSE(Write(*property, 21)) << "an empty item";
        EXPECT_FALSE(Write(*property, 16)) << "an empty item";
    }

    // The elliptic arc's sweep reads as the arc's; its angles go in together,
    // so an empty sweep is refused, and so is a direction out of range.
    EXPECT_EQ(Number(*elliptic, 18), 0.0);
    EXPECT_EQ(Read(*elliptic, 18)->GetName(), QStringLiteral("Start Angle"));
    EXPECT_EQ(Number(*elliptic, 19), 90.0);
    EXPECT_EQ(Choice(*elliptic, 20), 0);
    EXPECT_EQ(Options(*elliptic, 20), Options(*arc, 20));
    // The end angle is 90, so a start angle of 90 would leave nothing to sweep.
    EXPECT_FALSE(WriteNumber(*elliptic, 18, 90));
    EXPECT_TRUE(WriteNumber(*elliptic, 18, 45));
    // 400 is stored as 40, which lies below the start angle 45. That is accepted: only equal
    // angles make the sweep empty, and this one passes through 0.
    EXPECT_TRUE(WriteNumber(*elliptic, 19, 400));
    EXPECT_EQ(Feature<EllipseArc2dFeature>(ellipticId).GetStartAngle(), 45.0);
    EXPECT_EQ(Feature<EllipseArc2dFeature>(ellipticId).GetEndAngle(), 40.0);
    EXPECT_FALSE(WriteChoice(*elliptic, 20, 5));
    EXPECT_TRUE(WriteChoice(*elliptic, 20, 1));
    EXPECT_EQ(Feature<EllipseArc2dFeature>(ellipticId).GetDirection(), 1);
    // Rows of another kind are not the ellipse's.
    EXPECT_EQ(Read(*ellipse, 18), nullptr);
    EXPECT_FALSE(WriteNumber(*ellipse, 18, 10));
}

TEST_F(AdapterRowsTest, PolylinesAndSplinesEditThePointChosenInTheirPointList) {
    TqArrayOfGePnt2d points;
    for (const TqGePnt2d& point :
         {TqGePnt2d(0, 0), TqGePnt2d(10, 5), TqGePnt2d(20, 0), TqGePnt2d(30, 5)}) {
        points.Add(point);
    }
    Polyline2dFeature polyline;
    polyline.SetPointArray(points);
    BSplineCurve2dFeature spline;
    spline.SetPointArray(points);
    spline.SetDegree(2);
    // One entry per feature kind, so the same checks run on both. The last three members are the
    // ids of the rows for the number of points, the chosen point and its position.
    struct Kind {
        RecordId id;
        std::vector<int> ownIds;
        std::uint16_t count;
        std::uint16_t current;
        std::uint16_t position;
    };
    // The spline has one row more, its degree with id 24, which is checked after the loop.
    const Kind kinds[] = {{Add(polyline), {13, 14, 15}, 13, 14, 15},
                          {Add(spline), {24, 25, 26, 27}, 25, 26, 27}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.count);
        const auto property = AdapterOf(kind.id);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(OwnIds(*property), kind.ownIds);
        const auto count = Read(*property, kind.count);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(static_cast<const IntegerParameterItem&>(*count).GetValue(), 4);
        EXPECT_EQ(count->GetName(), QStringLiteral("Number of Points"));
        EXPECT_FALSE(count->IsEditable());
        EXPECT_EQ(Options(*property, kind.current),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4")}));
        EXPECT_EQ(Read(*property, kind.current)->GetName(), QStringLiteral("Point to Edit"));
        EXPECT_TRUE(Read(*property, kind.current)->IsEditable());
        // The selection counts from 0 while the options count from 1, so index 0 is the point
        // shown as "1".
        EXPECT_EQ(Choice(*property, kind.current), 0);
        EXPECT_TRUE(Point(*property, kind.position).IsEqual(TqGePnt2d(0, 0), 0.0));
        EXPECT_EQ(Read(*property, kind.position)->GetName(), QStringLiteral("Position"));

        // Choosing a point changes nothing in the document; a number past
        // the last point is refused and the choice kept.
        const std::uint64_t serial = document.GetUndoSerial();
        // Index 2 is the third point, (20, 0). With four points the last valid index is 3, so 4
        // and -1 fall just outside the range.
        EXPECT_TRUE(WriteChoice(*property, kind.current, 2));
        EXPECT_FALSE(WriteChoice(*property, kind.current, 4));
        EXPECT_FALSE(WriteChoice(*property, kind.current, -1));
        EXPECT_EQ(document.GetUndoSerial(), serial);
        EXPECT_EQ(Choice(*property, kind.current), 2);
        EXPECT_TRUE(Point(*property, kind.position).IsEqual(TqGePnt2d(20, 0), 0.0));
        // Without its options the list row keeps the choice alone.
        const auto quick = Read(*property, kind.current, false);
        ASSERT_NE(quick, nullptr);
        EXPECT_TRUE(static_cast<const ListParameterItem&>(*quick).GetOptions().isEmpty());
        EXPECT_EQ(static_cast<const ListParameterItem&>(*quick).GetSelectedIndex(), 2);
        // A clone shows the same point.
        const std::unique_ptr<FeaturePropertyBase> clone = property->Clone();
        EXPECT_EQ(Choice(*clone, kind.current), 2);

        // Writing the position that the point already has succeeds without touching the document,
        // so the serial still matches the one taken before the choice.
        EXPECT_TRUE(WritePoint(*property, kind.position, TqGePnt2d(20, 0)));
        EXPECT_EQ(document.GetUndoSerial(), serial);
        EXPECT_TRUE(WritePoint(*property, kind.position, TqGePnt2d(25, -5)));
        // The clone was made before this edit, so it has to read the position from the document
        // and not from a value kept at cloning.
        EXPECT_TRUE(Point(*clone, kind.position).IsEqual(TqGePnt2d(25, -5), 0.0));
        EXPECT_FALSE(Write(*property, kind.position)) << "an empty item";
        EXPECT_FALSE(Write(*property, kind.count, [](ParameterItemBase& item) {
            static_cast<IntegerParameterItem&>(item).SetValue(3);
        })) << "the count is read only";
    }
    // GetPoint counts from 0 like the selection, so 2 is the point that the loop moved from (20,
    // 0) to (25, -5).
    EXPECT_TRUE(
        Feature<Polyline2dFeature>(kinds[0].id).GetPoint(2).IsEqual(TqGePnt2d(25, -5), 0.0));
    EXPECT_TRUE(
        Feature<BSplineCurve2dFeature>(kinds[1].id).GetPoint(2).IsEqual(TqGePnt2d(25, -5), 0.0));

    // The spline's degree row, read only.
    const auto curve = AdapterOf(kinds[1].id);
    // A new adapter is used because those made in the loop ended with it.
    const auto degree = Read(*curve, 24);
    ASSERT_NE(degree, nullptr);
    EXPECT_EQ(static_cast<const IntegerParameterItem&>(*degree).GetValue(), 2);
    EXPECT_EQ(degree->GetName(), QStringLiteral("Degree"));
    EXPECT_FALSE(degree->IsEditable());
    EXPECT_FALSE(Write(*curve, 24, [](ParameterItemBase& item) {
        static_cast<IntegerParameterItem&>(item).SetValue(3);
    }));
    // The refused 3 must not have reached the feature, so the degree set at the start is still
    // there.
    EXPECT_EQ(Feature<BSplineCurve2dFeature>(kinds[1].id).GetRequestedDegree(), 2);
}

TEST_F(AdapterRowsTest, LayerAndDrawingChoicesShowTheirOptionsAndNoChoiceWhereMembersDiffer) {
    const RecordId group = document.AddLayerGroup(QStringLiteral("Group"));
    const RecordId first = document.AddLayer(QStringLiteral("First"), group);
    const RecordId second = document.AddLayer(QStringLiteral("Second"), group);
    // The adapter is made for the group, so its rows stand for the two layers in it. A row shows a
    // choice only while both agree, as they do at first.
    LayerFeatureProperty property(&document, group);
    property.RebuildPropertyIdList();
    EXPECT_EQ(Choice(property, LayerFeatureProperty::kIdState), 0);
    EXPECT_EQ(Options(property, LayerFeatureProperty::kIdState).size(), 3);
    EXPECT_EQ(Read(property, LayerFeatureProperty::kIdState)->GetName(), QStringLiteral("State"));
    EXPECT_EQ(Choice(property, LayerFeatureProperty::kIdPrintable), 0);
    EXPECT_EQ(Options(property, LayerFeatureProperty::kIdPrintable),
              (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    // The two changes hit different layers, so in both the State and the Hide row one member
    // departs from the other. They are asserted because the loop below means nothing if a change
    // did not take.
    ASSERT_NE(document.SetLayerState(second, 1), 0);
    ASSERT_NE(document.SetLayerHide(first, 1), 0);
    for (const std::uint16_t id : {LayerFeatureProperty::kIdState, LayerFeatureProperty::kIdHide}) {
        const auto item = Read(property, id);
        ASSERT_NE(item, nullptr) << id;
        // An empty item is how differing members appear. The row itself is still there with its
        // options, so a common value can be chosen.
        EXPECT_TRUE(item->IsEmpty()) << id;
        EXPECT_FALSE(static_cast<const ListParameterItem&>(*item).GetOptions().isEmpty()) << id;
    }

    // The drawing adapter takes the feature itself besides the document. It is the paper found in
    // SetUp.
    DrawingFeatureProperty sheet(&document, document.ChangeDrawingFeature(paper), nullptr);
    sheet.RebuildPropertyIdList();
    const auto name = Read(sheet, DrawingFeatureProperty::kIdDrawingName);
    ASSERT_NE(name, nullptr);
    QString text;
    EXPECT_TRUE(static_cast<const TextParameterItem&>(*name).GetText(text));
    EXPECT_EQ(text, QStringLiteral("Paper 1"));
    EXPECT_TRUE(name->IsEditable());
    EXPECT_EQ(Choice(sheet, DrawingFeatureProperty::kIdState), 0);
    // Drawings and layers must offer the same states. The layer options are read again here, after
    // the members came to differ, and are complete all the same.
    EXPECT_EQ(Options(sheet, DrawingFeatureProperty::kIdState),
              Options(property, LayerFeatureProperty::kIdState));
    EXPECT_EQ(Choice(sheet, DrawingFeatureProperty::kIdPrintable), 0);
    EXPECT_EQ(Options(sheet, DrawingFeatureProperty::kIdPrintable),
              (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    // Only the presence of a choice is checked for the paper sizes, not which ones there are.
    EXPECT_GT(Options(sheet, DrawingFeatureProperty::kIdPaperSize).size(), 1);
    EXPECT_EQ(Options(sheet, DrawingFeatureProperty::kIdOrientation).size(), 2);
    EXPECT_GT(Number(sheet, DrawingFeatureProperty::kIdPaperWidth), 0.0);
    // Index 1 is "No". The value is read back through the same adapter, which has to show the edit
    // without its id list being rebuilt.
    EXPECT_TRUE(WriteChoice(sheet, DrawingFeatureProperty::kIdPrintable, 1));
    EXPECT_EQ(Choice(sheet, DrawingFeatureProperty::kIdPrintable), 1);
    // The scale goes through a number row, so a refused write or a row of another type would read
    // back as -999 and not 2.
    EXPECT_TRUE(WriteNumber(sheet, DrawingFeatureProperty::kIdPrintScale, 2));
    EXPECT_EQ(Number(sheet, DrawingFeatureProperty::kIdPrintScale), 2.0);
}

}  // namespace
