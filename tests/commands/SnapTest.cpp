// Snapping through the command manager: what the snap is fed, how the
// options and the input item shape it, the recent curves, and the cursor
// updates and clicks of a running command.

#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/SnapInfo.h"
#include "commands/framework/ViewInputWatch.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/tools/Snap.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/core/vivoru/TestFeatures.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWheelEvent>

#include <functional>
#include <string>

using namespace managertest;
using testfeatures::CompoundFeature;
using testfeatures::PointsFeature;

namespace {

Line2dFeature MakeLine(double x0, double y0, double x1, double y1) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(x0, y0), TqGePnt2d(x1, y1));
    return line;
}

// Counts the copies made of it: the snap feeds copies in world coordinates.
class CountingPoints : public PointsFeature {
public:
    using PointsFeature::PointsFeature;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t) const override {
        ++copies;
        return std::make_unique<CountingPoints>(*this);
    }
    static inline int copies = 0;
};

// A host that knows where the pointer is, as the program's view does.
class CursorHost : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return {400, 400}; }
    void RequestRepaint(const QRect&) override {}
    bool GetCursorClientPoint(QPoint& client) const override {
        client = point;
        return over;
    }
    bool over = false;
    QPoint point;
};

// A text whose points, when first asked for, deliver a mouse move: input
// that arrives while the snap is being fed.
class InterruptingText : public PointsFeature {
public:
    explicit InterruptingText(const TqArrayOfGePnt2d& points)
        : PointsFeature(kFeatureText, points) {}
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t) const override {
        return std::make_unique<InterruptingText>(*this);
    }
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override {
        QObject target;
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &move);
        PointsFeature::GetFeaturePoints(points);
    }
};

// A command with one multi item that takes a point or a feature.
class MultiCommand : public CommandBase {
public:
    MultiCommand() { SetIdentifier(QStringLiteral("T.Multi")); }
    MultiParameterItem* Item() const { return static_cast<MultiParameterItem*>(GetCurrentItem(0)); }

protected:
    void CreateParameters() override {
        MultiParameterItem multi;
        multi.SetId(1);
        multi.SetAcceptedKinds(kMultiAcceptPoint | kMultiAcceptFeature);
        auto parameter = std::make_unique<CommandParameter>();
        parameter->SetCurrentItem(parameter->AddItem(&multi));
        AddParameter(parameter);
    }
    int Execute(int) override { return kExecuteMoreInput; }
};

class SnapTest : public ManagerTest {
protected:
    SnapTest() {
        view.SetHost(&cursorHost);
        options.snapBoxSize = 5;  // 1.25 mm at the view's 4 pixels a millimetre
        options.snapType = 0xFFFF;
        options.snapAngularEnabled = false;
        options.snapDisplayStateMode = false;
        Apply();
    }
    ~SnapTest() override { view.SetHost(&host); }

    void Apply() { manager.SetInputOptions(options); }
    RecordId Store(Feature2dBase& feature, RecordId drawing = kNoRecord) {
        feature.SetLayerID(layer);
        return document.AddFeature(&feature, drawing == kNoRecord ? paper : drawing, 1);
    }
    // CalculateSnap at a world point with no recent curves.
    bool SnapAt(double x, double y, SnapInfo& out, const TqGePnt2d* base = nullptr) {
        const TqArrayOfGeEntity2d none;
        return manager.CalculateSnap(TqGePnt2d(x, y), out, nullptr, base, 0.0, none, none, none,
                                     false);
    }
    QPoint ClientOf(double x, double y) const {
        const QPointF client = view.ConvertPointWorldToClient(TqGePnt2d(x, y));
        return QPoint(static_cast<int>(std::floor(client.x())),
                      static_cast<int>(std::floor(client.y())));
    }
    void ShowGrid() {
        GridSetting grid;
        grid.ShowGrid(1);
        document.SetDrawingGridSetting(paper, grid);
    }
    // The point the first parameter of a script command got.
    static TqGePnt2d PointOf(const CommandBase& command, int index) {
        TqGePnt2d point(-1, -1);
        static_cast<const PointParameterItem*>(command.GetCurrentItem(index))->GetValue(point);
        return point;
    }

    CursorHost cursorHost;
    CommandManager::InputOptions options;
};

void ExpectPoint(const TqGePnt2d& point, double x, double y, double tolerance = 1e-6) {
    EXPECT_NEAR(point.X(), x, tolerance);
    EXPECT_NEAR(point.Y(), y, tolerance);
}

}  // namespace

// What lies under the snap box is fed by its kind and by whether the user
// may work on it: locked layers and drawings only when their display state
// counts, no hatch, the characteristic points of texts and images, and the
// members of groups and components.
TEST_F(SnapTest, CalculateSnapFeedsWhatTheUserMayWorkOn) {
    Line2dFeature open = MakeLine(10, 10, 30, 10);
    Store(open);
    const RecordId locked = document.AddLayer(QStringLiteral("Locked"));
    document.SetLayerState(locked, 1);
    Line2dFeature onLocked = MakeLine(50, 10, 70, 10);
    onLocked.SetLayerID(locked);
    document.AddFeature(&onLocked, paper, 1);
    // A part drawing shown on the paper but not editable.
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PartDrawingLayout shown;
    shown.SetPaperID(paper);
    shown.SetDrawingID(part);
    ASSERT_NE(document.AddPartLayout(shown), kNoRecord);
    Line2dFeature onPart = MakeLine(10, 30, 30, 30);
    Store(onPart, part);
    document.SetDrawingState(part, 1);

    PointsFeature hatch(kFeatureHatch, {TqGePnt2d(10, 50), TqGePnt2d(30, 50)});
    Store(hatch);
    PointsFeature text(kFeatureText, {TqGePnt2d(50, 50)});
    Store(text);
    PointsFeature image(kFeatureImage, {TqGePnt2d(70, 50), TqGePnt2d(90, 50)});
    Store(image);
    CompoundFeature group(kFeatureGroup);
    group.AddMember(MakeLine(10, 80, 30, 80));
    group.AddMember(MakeLine(10, 95, 30, 95));
    Store(group);
    CompoundFeature component(kFeatureComponent);
    component.AddMember(MakeLine(50, 80, 70, 80));
    Store(component);

    struct Case {
        const char* name;
        TqGePnt2d cursor;
        bool displayState;
        std::uint32_t kind;  // 0: nothing snaps
        TqGePnt2d at;
    };
    const Case cases[] = {
        {"editable layer", {10.3, 10.2}, false, Snap::kEndPoint, {10, 10}},
        {"locked layer", {50.3, 10.2}, false, 0, {}},
        {"locked layer, display state", {50.3, 10.2}, true, Snap::kEndPoint, {50, 10}},
        {"locked drawing", {10.3, 30.2}, false, 0, {}},
        {"locked drawing, display state", {10.3, 30.2}, true, Snap::kEndPoint, {10, 30}},
        {"hatch", {10.3, 50.2}, false, 0, {}},
        {"text", {50.3, 50.2}, false, Snap::kCharacteristic, {50, 50}},
        {"image", {89.7, 50.2}, false, Snap::kCharacteristic, {90, 50}},
        {"group member", {30.3, 95.2}, false, Snap::kEndPoint, {30, 95}},
        {"component member", {69.7, 80.2}, false, Snap::kEndPoint, {70, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.snapDisplayStateMode = c.displayState;
        Apply();
        SnapInfo out;
        // The manager's cursor stays elsewhere: the snap looks at the point.
        ASSERT_EQ(SnapAt(c.cursor.X(), c.cursor.Y(), out), c.kind != 0);
        if (c.kind != 0) {
            EXPECT_EQ(out.kind, c.kind);
            ExpectPoint(out.snapPoint, c.at.X(), c.at.Y());
        }
    }
}

// Only the members whose box meets the snap box are fed: a big group near
// the cursor costs what its near members cost.
TEST_F(SnapTest, GroupMembersAreFedOnlyWhenTheirBoxMeetsTheSnapBox) {
    CompoundFeature group(kFeatureGroup);
    group.AddMember(MakeLine(10, 10, 30, 10));
    for (int i = 0; i < 30; ++i) {
        group.AddMember(CountingPoints(kFeatureText, {TqGePnt2d(90, 10 + i)}));
    }
    const RecordId id = Store(group);
    ASSERT_NE(document.GetResolveData(id), nullptr);

    CountingPoints::copies = 0;
    SnapInfo out;
    ASSERT_TRUE(SnapAt(10.3, 10.2, out));
    EXPECT_EQ(out.kind, Snap::kEndPoint);
    EXPECT_EQ(CountingPoints::copies, 0) << "far members stay out of the snap";
}

// With snapping off nothing is fed, yet a base point still gives angular
// snaps, and a click still finds the grid.
TEST_F(SnapTest, SnappingOffLeavesAngularSnapsAndTheGrid) {
    Line2dFeature line = MakeLine(12, 12, 32, 12);
    Store(line);
    options.snapEnabled = false;
    options.snapAngularEnabled = true;
    options.snapAngle = 45;
    Apply();

    SnapInfo out;
    EXPECT_FALSE(SnapAt(12.3, 12.2, out)) << "no feature snaps";
    const TqGePnt2d base(0, 0);
    ASSERT_TRUE(SnapAt(20.3, 20.0, out, &base));
    EXPECT_NE(out.angularFlag, 0);
    EXPECT_EQ(out.kind, 0u);
    EXPECT_NEAR(out.snapPoint.X(), out.snapPoint.Y(), 1e-9) << "on the 45 degree direction";
    EXPECT_NEAR(out.angle, 45.0, 1e-9);

    ShowGrid();
    ScriptCommand& command = Add("T.Point", 2);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Point")));
    Click(40.2, 39.8);
    ExpectPoint(PointOf(command, 0), 40, 40);
    Click(12.3, 12.2);
    EXPECT_GT(PointOf(command, 1).Distance(TqGePnt2d(12, 12)), 0.1)
        << "the line's end does not catch the click";
}

// Perpendicular feet and tangent points start at the base point: without
// one they never occur.
TEST_F(SnapTest, PerpendicularAndTangentSnapsNeedABasePoint) {
    Circle2dFeature circle(TqGePnt2d(50, 50), 10);
    Store(circle);
    const TqGePnt2d right(80, 50);
    // From (50, 80) the right tangent touches at (50 + 10 cos 19.47, 50 + 10 sin 19.47).
    const TqGePnt2d above(50, 80);
    const double tx = 50 + 10 * std::sqrt(1 - 1.0 / 9.0);
    const double ty = 50 + 10.0 / 3.0;
    struct Case {
        const char* name;
        std::uint32_t mask;
        const TqGePnt2d* base;
        TqGePnt2d cursor;
        std::uint32_t kind;
        TqGePnt2d at;
    };
    const Case cases[] = {
        {"foot", Snap::kPerpendicular, &right, {60.3, 50.2}, Snap::kPerpendicular, {60, 50}},
        {"foot without base", Snap::kPerpendicular, nullptr, {60.3, 50.2}, 0, {}},
        {"tangent", Snap::kTangent, &above, {tx + 0.2, ty + 0.2}, Snap::kTangent, {tx, ty}},
        {"tangent without base", Snap::kTangent, nullptr, {tx + 0.2, ty + 0.2}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.snapType = c.mask;
        Apply();
        SnapInfo out;
        ASSERT_EQ(SnapAt(c.cursor.X(), c.cursor.Y(), out, c.base), c.kind != 0);
        if (c.kind != 0) {
            EXPECT_EQ(out.kind, c.kind);
            ExpectPoint(out.snapPoint, c.at.X(), c.at.Y(), 1e-6);
        }
    }
}

// A point item that leaves the cursor alone takes the click as it is and
// shows no snap mark; a snapping one takes the line's end.
TEST_F(SnapTest, APointItemWithCursorSnapOffTakesTheRawPoint) {
    Line2dFeature line = MakeLine(10, 10, 30, 10);
    Store(line);
    ScriptCommand& command = Add("T.Raw", 3);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Raw")));
    static_cast<PointParameterItem*>(command.GetCurrentItem(0))->SetCursorSnap(false);

    Move(10.3, 10.2);
    EXPECT_EQ(manager.GetSnapInfo().kind, 0u);
    EXPECT_EQ(view.GetOverlay(0).GetCount(), 1) << "the cursor only";
    Click(10.3, 10.2);
    EXPECT_GT(PointOf(command, 0).Distance(TqGePnt2d(10, 10)), 0.1);

    Move(30.3, 10.2);
    EXPECT_EQ(manager.GetSnapInfo().kind, Snap::kEndPoint);
    EXPECT_GT(view.GetOverlay(0).GetCount(), 1) << "the snap mark and text too";
    Click(30.3, 10.2);
    ExpectPoint(PointOf(command, 1), 30, 10);
}

// The add rule: at most five, the oldest dropped, a curve equal to one
// listed and null not added; a copied result brings only its own source
// curves.
TEST(SnapInfoTest, RecentListsKeepTheFiveNewestDistinctCurves) {
    using AddCurve = int (SnapInfo::*)(const TqGeEntity2d*);
    const std::pair<AddCurve, TqArrayOfGeEntity2d SnapInfo::*> lists[] = {
        {&SnapInfo::AddRecentHorzVertCurve, &SnapInfo::recentHorzVertCurves},
        {&SnapInfo::AddRecentExtendedCurve, &SnapInfo::recentExtendedCurves},
        {&SnapInfo::AddRecentPerpendicularCurve, &SnapInfo::recentPerpendicularCurves},
    };
    for (const auto& [add, list] : lists) {
        SnapInfo info;
        EXPECT_EQ((info.*add)(nullptr), 0);
        for (int i = 0; i < 6; ++i) {
            const TqGeLine2d line(TqGePnt2d(0, i), TqGeDir2d(1, 0));
            EXPECT_EQ((info.*add)(&line), 1);
        }
        const TqGeLine2d again(TqGePnt2d(0, 3), TqGeDir2d(1, 0));
        EXPECT_EQ((info.*add)(&again), 0) << "a line listed already";
        ASSERT_EQ((info.*list).Length(), 5);
        EXPECT_TRUE((info.*list)[0]->IsEqual(TqGeLine2d(TqGePnt2d(0, 1), TqGeDir2d(1, 0))));
        info.Clear();
        EXPECT_EQ((info.*list).Length(), 5) << "Clear keeps the recent curves";
        EXPECT_EQ(info.ClearRecentCurves(), 0);
        EXPECT_EQ((info.*list).Length(), 0);
    }

    SnapInfo first;
    first.kind = Snap::kHorzVert;
    first.sourceCurves.Add(std::make_unique<TqGeLine2d>(TqGePnt2d(0, 0), TqGeDir2d(1, 0)));
    SnapInfo second;
    second.kind = Snap::kExtension;
    second.snapPoint = TqGePnt2d(4, 5);
    second.sourceCurves.Add(std::make_unique<TqGeLine2d>(TqGePnt2d(0, 9), TqGeDir2d(0, 1)));
    SnapInfo record;
    record.CopyResult(first);
    record.CopyResult(second);
    EXPECT_EQ(record.kind, Snap::kExtension);
    ExpectPoint(record.snapPoint, 4, 5);
    ASSERT_EQ(record.sourceCurves.Length(), 1) << "the first result's curve is not this point's";
    EXPECT_TRUE(record.sourceCurves[0]->IsEqual(*second.sourceCurves[0]));
}

// Snapped end points leave their tracking lines with the cursor's record
// (five at most), a later cursor snaps where two of them cross, and a
// change of the features forgets them.
TEST_F(SnapTest, TrackingLinesOfRecentSnapsAreKeptAndSnappedTo) {
    Line2dFeature a = MakeLine(10, 10, 30, 10);
    Line2dFeature b = MakeLine(50, 40, 50, 60);
    Line2dFeature c = MakeLine(80, 80, 90, 90);
    Store(a);
    Store(b);
    Store(c);
    options.snapType = Snap::kEndPoint | Snap::kHorzVert;
    Apply();
    Add("T.Track", 2);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Track")));
    EXPECT_EQ(manager.GetSnapInfo().recentHorzVertCurves.Length(), 0);

    Move(10.3, 10.2);  // (10, 10): its horizontal and vertical
    Move(50.2, 60.3);  // (50, 60)
    EXPECT_EQ(manager.GetSnapInfo().recentHorzVertCurves.Length(), 4);
    // Where the vertical through (10, 10) meets the horizontal through (50, 60).
    Move(10.3, 59.8);
    EXPECT_EQ(manager.GetSnapInfo().kind, Snap::kHorzVert);
    ExpectPoint(manager.GetCursorWorldPoint(), 10, 60);
    EXPECT_EQ(manager.GetSnapInfo().sourceCurves.Length(), 2);
    Move(90.2, 89.8);
    EXPECT_EQ(manager.GetSnapInfo().recentHorzVertCurves.Length(), 5);

    Line2dFeature d = MakeLine(0, 0, 1, 1);
    Store(d);
    EXPECT_EQ(manager.GetSnapInfo().recentHorzVertCurves.Length(), 0);
}

// A multi item that takes points and features: a nearest-point snap yields
// to the feature under the cursor, an end point does not; the click takes
// what the cursor showed.
TEST_F(SnapTest, ANearestSnapYieldsToTheFeatureUnderTheCursor) {
    Line2dFeature line = MakeLine(10, 10, 30, 10);
    const RecordId id = Store(line);
    options.snapType = Snap::kNearest | Snap::kEndPoint;
    Apply();
    auto& command =
        static_cast<MultiCommand&>(*manager.AddCachedCommand(std::make_unique<MultiCommand>()));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Multi")));
    EXPECT_FALSE(manager.IsFeaturePickState());

    Move(20.0, 10.2);
    EXPECT_EQ(manager.GetSnappedFeature().GetRecordID(), id);
    EXPECT_GT(std::abs(manager.GetCursorWorldPoint().Y() - 10.0), 0.05)
        << "the cursor stays where the mouse is";
    Move(10.3, 10.2);
    EXPECT_EQ(manager.GetSnappedFeature().GetRecordID(), kNoRecord);
    EXPECT_EQ(manager.GetSnapInfo().kind, Snap::kEndPoint);

    Click(20.0, 10.2);
    ASSERT_EQ(command.Item()->GetCurrentKind(), kItemFeature);
    FeatureLayout picked;
    ASSERT_TRUE(command.Item()->GetFeatureItem().GetFeature(picked));
    EXPECT_EQ(picked.GetRecordID(), id);
    Click(10.3, 10.2);
    ASSERT_EQ(command.Item()->GetCurrentKind(), kItemPoint);
    TqGePnt2d point;
    ASSERT_TRUE(command.Item()->GetPointItem().GetValue(point));
    ExpectPoint(point, 10, 10);
}

// The continue check: what counts as newer view input while a watch runs.
TEST(ViewInputWatchTest, NewerViewInputEndsTheWatch) {
    EXPECT_EQ(IsViewInputQueueIdle(), 1) << "without a watch";
    QObject target;
    const auto key = [&](int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &press);
    };
    struct Case {
        const char* name;
        std::function<void()> input;
        int idle;
    };
    const Case cases[] = {
        {"nothing", [] {}, 1},
        {"mouse move",
         [&] {
             QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&target, &move);
         },
         0},
        {"wheel",
         [&] {
             QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(&target, &wheel);
         },
         0},
        {"page down", [&] { key(Qt::Key_PageDown); }, 0},
        {"arrow behind a letter", [&] { key(Qt::Key_A), key(Qt::Key_Left); }, 1},
        {"letter", [&] { key(Qt::Key_A); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewInputWatch watch;
        c.input();
        EXPECT_EQ(IsViewInputQueueIdle(), c.idle);
    }
    EXPECT_EQ(IsViewInputQueueIdle(), 1) << "the watch is over";
}

// Input that arrives while a cursor update feeds the snap stops it without
// a snap; a click, which does not give way, snaps to the same texts.
TEST_F(SnapTest, NewerInputStopsARunningCursorUpdate) {
    for (int i = 0; i < 12; ++i) {
        InterruptingText text({TqGePnt2d(50 + 0.05 * i, 50)});
        Store(text);
    }
    ScriptCommand& command = Add("T.Busy", 2);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Busy")));
    Move(50.3, 50.2);
    EXPECT_EQ(manager.GetSnapInfo().kind, 0u);
    EXPECT_GT(manager.GetCursorWorldPoint().Distance(TqGePnt2d(50.3, 50.2)), 0.0);
    EXPECT_LT(manager.GetCursorWorldPoint().Distance(TqGePnt2d(50.3, 50.2)), 0.2)
        << "the cursor stays unsnapped";

    Click(50.3, 50.2);
    EXPECT_EQ(manager.GetSnapInfo().kind, Snap::kCharacteristic);
    EXPECT_NEAR(PointOf(command, 0).Y(), 50.0, 1e-9) << "on a text's point";
    EXPECT_NEAR(PointOf(command, 0).X(), 50.3, 0.2);
}

// The line command driven by clicks starts on the end of a line drawn
// before; the overlay shows the snap at the pointer afterwards.
TEST_F(SnapTest, ALineStartsOnTheEndOfAnotherWhenClickedNearIt) {
    Line2dFeature line = MakeLine(10, 10, 30, 10);
    Store(line);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Shape.Line")));
    Click(30.3, 10.2);
    Click(45.0, 40.0);
    const std::vector<const Line2dFeature*> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    TqGePnt2d start;
    TqGePnt2d end;
    lines[1]->GetPoint(start, end);
    ExpectPoint(start, 30, 10);
    EXPECT_LT(end.Distance(TqGePnt2d(45, 40)), 0.2);

    // The pointer rests on the new line's end: the overlay finds it there.
    cursorHost.over = true;
    cursorHost.point = ClientOf(45.0, 40.0);
    manager.DrawOverlay(&cursorHost, nullptr);
    EXPECT_EQ(manager.GetSnapInfo().kind, Snap::kEndPoint);
    ExpectPoint(manager.GetCursorWorldPoint(), end.X(), end.Y());
    EXPECT_GT(view.GetOverlay(0).GetCount(), 1);
    manager.DrawOverlay(&host, nullptr);  // not the bound view's window
    cursorHost.over = false;
    manager.DrawOverlay(&cursorHost, nullptr);  // the pointer is elsewhere
    EXPECT_EQ(manager.GetSnapInfo().kind, Snap::kEndPoint) << "nothing changed";
}

// On a paper the snap's axes turn with the active part layout: angular
// snaps run along its angle.
TEST_F(SnapTest, AngularSnapsTurnWithThePartLayout) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PartDrawingLayout shown;
    shown.SetPaperID(paper);
    shown.SetDrawingID(part);
    shown.SetAngle(30);
    const RecordId layoutId = document.AddPartLayout(shown);
    view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(layoutId));
    EXPECT_DOUBLE_EQ(manager.GetSnapLayoutAngle(), 30.0);
    options.snapAngularEnabled = true;
    options.snapAngle = 90;
    options.snapAngularMode = 1;
    Apply();

    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Shape.Line")));
    Click(20, 20);
    const TqGePnt2d along(20 + 20 * std::cos(M_PI / 6), 20 + 20 * std::sin(M_PI / 6));
    Move(along.X() + 0.2, along.Y() - 0.3);
    EXPECT_NE(manager.GetSnapInfo().angularFlag, 0);
    EXPECT_DOUBLE_EQ(manager.GetSnapInfo().layoutAngle, 30.0);
    const TqGePnt2d cursor = manager.GetCursorWorldPoint();
    EXPECT_NEAR(std::atan2(cursor.Y() - 20, cursor.X() - 20), M_PI / 6, 0.01);
}
