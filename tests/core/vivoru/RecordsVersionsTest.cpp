/*
 * Checks small value records by filling them by hand and reading them back: the derived data kept
 * for a feature record, packed product and file version numbers, an indexed list of views, and
 * notifications. Each test builds its own objects, so the tests share no state and can run in any
 * order. Much of the checking concerns copies: which data a copy shares, which values equality
 * compares, and what clearing returns to the default. Ids and indexes that name nothing read as
 * -1, and several packed values and kinds are pinned as plain numbers.
 */
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/FeatureRecordInfo.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/QK2FileVersion.h"
#include "core/vivoru/model/QK2ProductVersion.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {

// Void and gap are checked apart because a box can carry a gap as well as its extent; a box that
// is void but keeps an old gap must fail here.
void ExpectVoidWithoutGap(const TqGeBndBox2d& box) {
    EXPECT_TRUE(box.IsVoid());
    EXPECT_EQ(box.GetGap(), 0.0);
}

TEST(RecordInfo, ConstructorsLeaveNoDerivedData) {
    const FeatureRecordInfo none;
    EXPECT_EQ(none.GetDrawingFeatureID(), -1);
    EXPECT_EQ(none.GetLayerID(), -1);
    EXPECT_EQ(none.GetPosition(), -1);
    EXPECT_EQ(none.GetFeatureNo(), -1);
    EXPECT_EQ(none.IsDeleted(), 0);
    ExpectVoidWithoutGap(none.GetBox());
    // Until they are set, the points and resolved lists read as null pointers, not as empty lists,
    // so a caller has to test them before use.
    EXPECT_EQ(none.GetPoints(), nullptr);
    EXPECT_EQ(none.GetResolveFeatureList(), nullptr);
    EXPECT_EQ(none.GetResolveBoxList(), nullptr);
    EXPECT_EQ(none.GetResolvePointsList(), nullptr);

    FeatureRecordInfo info(3, 7, 12, 40);
    EXPECT_EQ(info.GetDrawingFeatureID(), 3);
    EXPECT_EQ(info.GetLayerID(), 7);
    EXPECT_EQ(info.GetPosition(), 12);
    EXPECT_EQ(info.GetFeatureNo(), 40);
    EXPECT_EQ(info.IsDeleted(), 0);
    ExpectVoidWithoutGap(info.GetBox());
    // Any nonzero value should mark the record: 5 reads back as exactly 1, so callers can compare
    // the flag with 1.
    info.SetDelete(5);
    EXPECT_EQ(info.IsDeleted(), 1);
    info.SetDelete(0);
    EXPECT_EQ(info.IsDeleted(), 0);
}

TEST(RecordInfo, BoxCopiesAndClearsToVoidWithZeroGap) {
    FeatureRecordInfo info;
    TqGeBndBox2d box(0.0, 0.0, 2.0, 1.0);
    // The gap is set so that ClearBox has something to reset; with a gap of 0 the later check
    // could not tell whether it was cleared.
    box.SetGap(0.5);
    info.SetBox(box);
    TqGeBndBox2d out;
    info.GetBox(out);
    EXPECT_EQ(out, box);
    info.ClearBox();
    ExpectVoidWithoutGap(info.GetBox());
    // The box read earlier is a separate copy, so clearing the record leaves it intact.
    EXPECT_FALSE(out.IsVoid());
}

TEST(RecordInfo, CopiesShareThePointsAndResolvedListsNotCopyThem) {
    FeatureRecordInfo info(1, 2, 0, 9);
    auto points = std::make_shared<const TqArrayOfGePnt2d>(
        TqArrayOfGePnt2d{TqGePnt2d(1.0, 2.0), TqGePnt2d(3.0, 4.0)});
    // The list is built as non-const because its member has to be added first. The feature's
    // ownership moves into the list with the unique_ptr.
    auto members = std::make_shared<ResolvedFeature2dList>();
    members->AddFeature(std::make_unique<Line2dFeature>(), kFeatureGroup);
    // The box list and the points list below have one entry each, to match the single member.
    auto boxes = std::make_shared<const ResolvedBoxList>(1, TqGeBndBox2d(0.0, 0.0, 1.0, 1.0));
    auto memberPoints = std::make_shared<const ResolvedPointsList>(1);
    info.SetPoints(points);
    info.SetResolveData(members, boxes, memberPoints);
    info.SetDelete(1);

    FeatureRecordInfo copy(info);
    FeatureRecordInfo assigned;
    assigned = info;
    for (const FeatureRecordInfo* other : {&copy, &assigned}) {
        // Comparing addresses, not contents, is what proves the sharing: a deep copy would hold
        // equal values and still fail here.
        EXPECT_EQ(other->GetPoints(), points.get());
        EXPECT_EQ(other->GetResolveFeatureList(), members.get());
        EXPECT_EQ(other->GetResolveBoxList(), boxes.get());
        EXPECT_EQ(other->GetResolvePointsList(), memberPoints.get());
        EXPECT_EQ(other->IsDeleted(), 1);
        EXPECT_EQ(other->GetFeatureNo(), 9);
    }
    // The copies keep the data alive after the original lets go.
    info.ClearPoints();
    info.ClearResolveData();
    // Dropping the test's own pointers matters: while they lived, the points and members would
    // survive even if the copies held no share of them.
    points.reset();
    members.reset();
    EXPECT_FALSE(info.HasResolveData());
    ASSERT_TRUE(copy.HasResolveData());
    EXPECT_EQ(copy.GetResolveFeatureList()->GetFeatureSize(), 1);
    EXPECT_EQ(copy.GetPoints()->Length(), 2);
}

TEST(RecordInfo, GetPointsCopiesOrEmptiesTheTarget) {
    FeatureRecordInfo info;
    // The target starts with one point so that emptying it can be seen. A record without points
    // must clear the target, or the caller would go on using stale ones.
    TqArrayOfGePnt2d out{TqGePnt2d(9.0, 9.0)};
    info.GetPoints(out);
    EXPECT_TRUE(out.IsEmpty());
    info.SetPoints(std::make_shared<const TqArrayOfGePnt2d>(TqArrayOfGePnt2d{TqGePnt2d(1.0, 2.0)}));
    info.GetPoints(out);
    ASSERT_EQ(out.Length(), 1);
    EXPECT_EQ(out[0], TqGePnt2d(1.0, 2.0));
}

TEST(ProductVersion, MakeProductVersionPlacesEachNumberInItsOwn16Bits) {
    // The value is 1 * 2^32 + 2 * 2^16 + 3 = 4294967296 + 131072 + 3.
    EXPECT_EQ(QK2ProductVersion::MakeProductVersion(1, 2, 3), 4295098371ull);
    // Three full fields fill exactly the low 48 bits, and the top 16 stay zero.
    EXPECT_EQ(QK2ProductVersion::MakeProductVersion(0xFFFF, 0xFFFF, 0xFFFF), 0xFFFFFFFFFFFFull);
    // Versions order as numbers: 4.32 is later than 4.9.1000.
    EXPECT_GT(QK2ProductVersion::MakeProductVersion(4, 32, 0),
              QK2ProductVersion::MakeProductVersion(4, 9, 1000));

    // The record's own value uses the low 16 bits of each 32-bit number.
    const QK2ProductVersion wide(0x10004, 0x20020, 0x30001, kProductTypeMeridel);
    // The numbers 0x10004, 0x20020 and 0x30001 are cut to 4, 0x20 and 1. Without the cut, the high
    // bits of one number would spill into the field of the next.
    EXPECT_EQ(wide.GetProductVersion(), QK2ProductVersion::MakeProductVersion(4, 0x20, 1));
}

TEST(ProductVersion, AssignmentCopiesEveryValue) {
    const QK2ProductVersion program(4, 32, 0, kProductTypeMeridel, QStringLiteral("4.32.0"));
    QK2ProductVersion copy;
    copy = program;
    EXPECT_EQ(copy, program);
    EXPECT_EQ(copy.GetMajorVersion(), 4u);
    EXPECT_EQ(copy.GetMinorVersion(), 32u);
    EXPECT_EQ(copy.GetBuildNumber(), 0u);
    EXPECT_EQ(copy.GetProductType(), kProductTypeMeridel);
    EXPECT_EQ(copy.GetVersionString(), QStringLiteral("4.32.0"));
    // The copies differ in the build number alone, so equality has to include it, and the change
    // must not reach the source.
    copy.SetBuildNumber(7);
    EXPECT_NE(copy, program);
}

TEST(FileVersion, VersionNumberTakesTheLow16BitsOfMajorAndMinor) {
    EXPECT_EQ(QK2FileVersion::MakeFileVersion(1, 2), 65538u);
    struct Case {
        std::uint32_t major;
        std::uint32_t minor;
        std::uint32_t expected;
    };
    // In the third row 0x12345 is cut to 0x2345 and 0x10020 to 0x0020, which join to 0x23450020.
    // The fourth row shows both fields full without a carry.
    const Case cases[] = {
        {4, 32, 0x40020},
        {3, 10, 0x3000A},
        {0x12345, 0x10020, 0x23450020},
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        const QK2FileVersion version(QString(), c.major, c.minor);
        EXPECT_EQ(version.GetVersionNumber(), c.expected) << c.major << "." << c.minor;
    }
    // "Older than 4.0" compares the version number with 0x40000.
    EXPECT_LT(QK2FileVersion(QString(), 3, 0xFFFF).GetVersionNumber(),
              QK2FileVersion::MakeFileVersion(4, 0));
}

TEST(FileVersion, AssignmentAndClear) {
    QK2FileVersion read(QStringLiteral("Talwick CAD Document"), 4, 32);
    // The values not passed to the constructor are set here, so that the assignment is tested with
    // them away from their defaults.
    read.SetBuildNumber(3);
    read.SetFormatVersion(1);
    read.SetRequiredProductName(QStringLiteral("Talwick CAD Meridel"));
    QK2FileVersion copy;
    copy = read;
    EXPECT_EQ(copy, read);
    EXPECT_EQ(copy.GetFileString(), QStringLiteral("Talwick CAD Document"));
    EXPECT_EQ(copy.GetRequiredProductName(), QStringLiteral("Talwick CAD Meridel"));
    EXPECT_EQ(copy.GetFormatVersion(), 1u);
    copy.Clear();
    EXPECT_EQ(copy, QK2FileVersion());
    EXPECT_EQ(copy.GetVersionNumber(), 0u);
}

TEST(DrawViewInfo, EntriesAreIndexedAndChecked) {
    DrawViewInfo views;
    EXPECT_TRUE(views.IsEmpty());
    EXPECT_EQ(views.GetCurrentIndex(), -1);
    // The return value is the zero-based index of the new entry, which the calls below use to
    // address it.
    EXPECT_EQ(views.AddViewInfo(kViewTypePaper, 1), 0);
    EXPECT_EQ(views.AddViewInfo(kViewTypePartDrawing, 4), 1);
    EXPECT_EQ(views.AddViewInfo(kViewTypeLayerTable, -1), 2);
    EXPECT_EQ(views.GetViewInfoCount(), 3);
    EXPECT_EQ(views.GetViewType(1), kViewTypePartDrawing);
    EXPECT_EQ(views.GetViewID(1), 4);
    // Here -1 is the id stored with the entry, not a sign of a bad index; a bad index throws, as
    // the next lines show.
    EXPECT_EQ(views.GetViewID(2), -1);
    EXPECT_THROW(views.GetViewID(3), std::out_of_range);
    EXPECT_THROW(views.GetViewType(-1), std::out_of_range);
    EXPECT_THROW(views.SetViewInfo(3, kViewTypePaper, 1), std::out_of_range);
    views.SetViewInfo(2, kViewTypeLayerTable, 4);
    EXPECT_EQ(views.GetViewID(2), 4);

    views.SetCurrentIndex(2);
    EXPECT_EQ(views.GetCurrentIndex(), 2);
    EXPECT_THROW(views.SetCurrentIndex(3), std::out_of_range);
    // A refused index must leave the current entry as it was.
    EXPECT_EQ(views.GetCurrentIndex(), 2);
    // As the current index, -1 is allowed and means no entry is current, although the getters
    // throw for it.
    views.SetCurrentIndex(-1);
    EXPECT_EQ(views.GetCurrentIndex(), -1);
}

TEST(DrawViewInfo, DeletingKeepsTheCurrentEntry) {
    DrawViewInfo views;
    for (RecordId id : {1, 2, 3}) {
        views.AddViewInfo(kViewTypePaper, id);
    }
    views.SetCurrentIndex(2);
    views.DeleteViewInfo(0);
    // The current entry was index 2 with id 3. Removing entry 0 moves it down one place, so the
    // index has to drop to 1 to keep naming the same view.
    EXPECT_EQ(views.GetCurrentIndex(), 1);
    EXPECT_EQ(views.GetViewID(views.GetCurrentIndex()), 3);
    views.DeleteViewInfo(1);
    // This time the current entry itself was removed, so none is current. Only id 2 is left, at
    // index 0, which is why deleting index 1 again throws.
    EXPECT_EQ(views.GetCurrentIndex(), -1);
    EXPECT_THROW(views.DeleteViewInfo(1), std::out_of_range);

    DrawViewInfo copy = views;
    EXPECT_EQ(copy, views);
    // Only the current index changes here, so equality must compare it as well as the entries.
    views.SetCurrentIndex(0);
    EXPECT_NE(copy, views);
    views.DeleteAllViewInfo();
    // Since equality covers the current index, this also proves that it went from 0 back to -1.
    EXPECT_EQ(views, DrawViewInfo());
}

TEST(NotifyInfo, UpdatedDocumentInfoStartsAsKindOne) {
    const UpdatedDocumentInfo info;
    EXPECT_EQ(info.GetKind(), 1);
    // The enumerator is checked beside the plain number so that renumbering the enum cannot pass
    // unnoticed.
    EXPECT_EQ(info.GetKind(), NotifyKind::kDocumentActivated);
    EXPECT_EQ(info.GetSubKind(), 0);
    EXPECT_EQ(info.GetDocument(), nullptr);

    // The program's document switch: sub-kind 1 and the new document.
    auto* document = reinterpret_cast<Draw2dDocument*>(std::uintptr_t{0x1000});
    // The document address is made up and may only be stored and compared, never dereferenced.
    // Holding the record by its base type shows that the kind and document can be read there and
    // that dynamic_cast still finds the derived type.
    std::unique_ptr<NotifyInfoBase> record = std::make_unique<UpdatedDocumentInfo>(document);
    EXPECT_TRUE(record->IsKind(1, 1));
    EXPECT_EQ(record->GetDocument(), document);
    EXPECT_NE(dynamic_cast<UpdatedDocumentInfo*>(record.get()), nullptr);
}

TEST(NotifyInfo, BaseRecordStartsWithNothingNamed) {
    NotifyInfoBase info(NotifyKind::kRedraw, NotifySubKind::kRedrawContent);
    EXPECT_TRUE(info.IsKind(2, 0));
    // The kind 2 matches but the sub-kind does not, so IsKind has to test both.
    EXPECT_FALSE(info.IsKind(2, 1));
    EXPECT_EQ(info.GetId1(), -1);
    EXPECT_EQ(info.GetId2(), -1);
    EXPECT_EQ(info.GetId3(), -1);
    EXPECT_EQ(info.GetIndex(), -1);
    EXPECT_EQ(info.GetFlag(), 0);
    EXPECT_EQ(info.GetDrawing(), nullptr);
    EXPECT_EQ(info.GetHostDrawing(), nullptr);
    EXPECT_EQ(info.GetLayout(), nullptr);
    // A void box on a redraw record means the whole drawing.
    EXPECT_TRUE(info.GetBox().IsVoid());
    EXPECT_TRUE(info.GetList1().empty());
    EXPECT_TRUE(info.GetList2().empty());

    NotifyInfoBase show(NotifyKind::kShowFeatures, NotifySubKind::kShowFeatures);
    show.SetList1({3});
    show.SetList2({11, 12});
    const NotifyInfoBase copy = show;
    // The outer parentheses keep the preprocessor from splitting the braced list at its comma into
    // further macro arguments.
    EXPECT_EQ(copy.GetList2(), (std::vector<RecordId>{11, 12}));
    EXPECT_EQ(copy.GetKind(), 13);
}

}  // namespace
