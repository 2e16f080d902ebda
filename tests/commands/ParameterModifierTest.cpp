// The modifiers' own arithmetic and the command's chain services.

#include "tests/commands/ManagerFixture.h"

#include "commands/framework/AngleOf2PointParameterModifier.h"
#include "commands/framework/AngleOf3PointParameterModifier.h"
#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/FeatureAngleParameterModifier.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureLengthParameterModifier.h"
#include "commands/framework/FeatureRelativeAngleParameterModifier.h"
#include "commands/framework/LengthOf2PointParameterModifier.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/MiddlePointOf2PointParameterModifier.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/RelativePointParameterModifier.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/tools/Rubberband.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/core/vivoru/TestFeatures.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

using namespace managertest;

namespace {

// Sets own item index of a modifier from a point, a number or nothing.
void SetPoint(ParameterModifierBase& modifier, int index, const TqGePnt2d& point) {
    // The cast is unchecked: the caller has to know that the row holds a point. The rows exist
    // only after Recreate.
    static_cast<PointParameterItem*>(modifier.GetItemAt(index))->SetValue(point);
}

void SetNumber(ParameterModifierBase& modifier, int index, double value) {
    // Length and angle rows are both written through their common base class, so one helper fills
    // offsets and angles alike.
    static_cast<DoubleParameterItem*>(modifier.GetItemAt(index))->SetValue(value);
}

// Adds to the manager fixture what modifiers need: building one with its rows in place, counting
// what a preview draws, and placing a part on the paper so that local and world coordinates
// differ.
class ModifierTest : public ManagerTest {
protected:
    // The modifiers' names and rows come from the string table.
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

    // Builds a modifier without a command, which is enough for its arithmetic. Recreate has to
    // follow, because a new modifier has no rows to fill. Returning the base type lets different
    // modifiers meet in one conditional expression.
    template <typename Modifier>
    std::unique_ptr<ParameterModifierBase> Make() {
        auto modifier = std::make_unique<Modifier>(&manager, nullptr, 0);
        modifier->Recreate();
        return modifier;
    }
    // What a call draws into a fresh preview session, as the manager opens
    // one around every preview: the number of primitives.
    int OverlayAfter(const std::function<void()>& draw) {
        // The drawing has to happen between these two calls. Overlay 1 can still be read after the
        // session has ended, and some tests compare its contents as well as the count.
        view.BeginDrawTemporaryFeature(nullptr);
        draw();
        view.EndDrawTemporaryFeature();
        return view.GetOverlay(1).GetCount();
    }
    // The view shows the paper through its own layout, as the program's
    // views do; the layout id.
    RecordId ShowPaperThroughItsOwnLayout() {
        const RecordId self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
        view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(self));
        return self;
    }
    // A part drawing placed on the paper at origin with scale (sx, sy); its
    // layout id.
    RecordId PlacePart(double sx, double sy, const TqGePnt2d& origin = TqGePnt2d(0, 0)) {
        // The part drawing is made by the first call and reused by later ones, so several layouts
        // can show the same drawing at different scales.
        if (part == kNoRecord) {
            part = document.AddPartDrawingFeature(QStringLiteral("Part"));
        }
        PartDrawingLayout placed;
        placed.SetPaperID(paper);
        placed.SetDrawingID(part);
        placed.SetScale(sx, 1, 1, sy, 1);
        placed.SetOrigin(origin);
        return document.AddPartLayout(placed);
    }
    // The paper view works in the part drawing through layout.
    void WorkIn(RecordId layout) {
        // The document's active drawing and the view's active layout are set together, so that
        // both name the same layout. A failed assertion leaves only this helper; the calling test
        // goes on.
        ASSERT_EQ(document.ActivateDrawingFeature(paper, layout), 1);
        view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(layout));
    }

    // Stays kNoRecord until the first PlacePart. Tests may use it only after that call.
    RecordId part = kNoRecord;
};

// A command with a length parameter that refuses lengths below 1, and a
// point sequence.
class ShortLengthsRefused : public CommandBase {
public:
    // The identifier is fixed, so the tests start this command as "T.Refusing".
    ShortLengthsRefused() { SetIdentifier(QStringLiteral("T.Refusing")); }
    int executes = 0;

protected:
    // The order is relied on by the tests: index 0 is the length with id 1 and index 1 is the
    // point sequence with id 2.
    void CreateParameters() override {
        LengthParameterItem length;
        length.SetId(1);
        PointArrayParameterItem points;
        points.SetId(2);
        // The casts give both pointers the same type, which a braced list in a range-for needs.
        for (ParameterItemBase* item :
             {static_cast<ParameterItemBase*>(&length), static_cast<ParameterItemBase*>(&points)}) {
            auto parameter = std::make_unique<CommandParameter>();
            parameter->SetCurrentItem(parameter->AddItem(item));
            AddParameter(parameter);
        }
    }
    // Sees the items of both parameters. A point sequence fails the cast and is accepted, and so
    // is an empty length, so emptying the parameter is never refused. A length of 0.5 is refused,
    // while exactly 1.0 passes.
    bool ValidateItem(int, const ParameterItemBase& item) override {
        const auto* length = dynamic_cast<const LengthParameterItem*>(&item);
        return length == nullptr || length->IsEmpty() || length->GetValue() >= 1.0;
    }
    int Execute(int) override {
        ++executes;
        // Never reports itself done, so the command keeps running and its state can still be
        // checked after a value is accepted.
        return kExecuteMoreInput;
    }
};

}  // namespace

// The points go into the rows in order, and Execute writes the measure into a separate item.
// Incomplete input and input without a meaningful result have different answers, and both leave
// the target empty.
TEST_F(ModifierTest, NumbersFromPointsAreMeasuredAndTinyOnesAreZero) {
    struct Case {
        const char* name;
        int type;  // 1 length, 2 angle of two points, 3 angle at a vertex
        std::vector<TqGePnt2d> points;
        int result;
        // A value of -1 marks the cases where nothing may be written. None of the real results
        // here is negative.
        double value;
    };
    // The first case is the root of 9 + 16, which is 5. For the angle at a vertex the first point
    // is the vertex, so (1, 0) and (0, 1) seen from (0, 0) enclose 90 degrees. It is not
    // convertible when an arm has no length, nor when both arms end in the same point.
    const Case cases[] = {
        {"3-4-5", 1, {{0, 0}, {3, 4}}, kModifierDone, 5.0},
        {"points 5e-8 apart", 1, {{0, 0}, {5e-8, 0}}, kModifierDone, 0.0},
        {"one point missing", 1, {{0, 0}}, kModifierMoreInput, -1},
        {"direction up-right", 2, {{1, 1}, {2, 2}}, kModifierDone, 45.0},
        {"right angle at the vertex", 3, {{0, 0}, {1, 0}, {0, 1}}, kModifierDone, 90.0},
        {"vertex on the first point", 3, {{0, 0}, {0, 0}, {0, 1}}, kModifierNotConvertible, -1},
        {"first on the second", 3, {{0, 0}, {1, 1}, {1, 1}}, kModifierNotConvertible, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ParameterModifierBase> modifier =
            c.type == 1   ? Make<LengthOf2PointParameterModifier>()
            : c.type == 2 ? Make<AngleOf2PointParameterModifier>()
                          : Make<AngleOf3PointParameterModifier>();
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            // Fills only the rows that have a point in the case. The others stay empty, which is
            // what the case with a missing point needs.
            SetPoint(*modifier, static_cast<int>(i), c.points[i]);
        }
        // A length item is the target for the angle modifiers as well. Execute writes its number
        // into it; whether a modifier fits a parameter is decided earlier, in StartModifier.
        LengthParameterItem target;
        EXPECT_EQ(modifier->Execute(0, target), c.result) << c.name;
        if (c.value >= 0) {
            // An exact comparison on purpose: two points 5e-8 apart must give 0.0 itself and not a
            // very small number.
            EXPECT_EQ(target.GetValue(), c.value) << c.name;
        } else {
            EXPECT_TRUE(target.IsEmpty()) << c.name << ": nothing written";
        }
    }
}

// A point modifier can write into a single point or append to a sequence. The answer tells the
// caller whether the target now has the result, so a finished sequence must not be reported as
// done.
TEST_F(ModifierTest, PointsGoIntoPointsAndOpenSequencesOnly) {
    auto middle = Make<MiddlePointOf2PointParameterModifier>();
    SetPoint(*middle, 0, {0, 0});
    SetPoint(*middle, 1, {4, 2});
    PointParameterItem point;
    // The middle of (0, 0) and (4, 2) is (2, 1), exact in floating point, which allows the zero
    // tolerance below.
    ASSERT_EQ(middle->Execute(1, point), kModifierDone);
    TqGePnt2d value;
    ASSERT_TRUE(point.GetValue(value));
    EXPECT_TRUE(value.IsEqual({2, 1}, 0.0));

    // A finished sequence takes no point: the modifier says it wrote
    // nothing, and offers no live value either.
    PointArrayParameterItem finished;
    finished.AddPoint({9, 9});
    finished.SetFinished(true);
    EXPECT_EQ(middle->Execute(1, finished), kModifierEnd);
    EXPECT_EQ(finished.GetPointCount(), 1) << "a finished sequence stays as it is";
    EXPECT_FALSE(middle->CalculateValue(finished));
    PointArrayParameterItem open;
    open.AddPoint({2, 1});
    // Reported as done without a second (2, 1) being added: the sequence already ends in the
    // result.
    EXPECT_EQ(middle->Execute(1, open), kModifierDone);
    EXPECT_EQ(open.GetPointCount(), 1) << "the middle is already its last point";

    auto relative = Make<RelativePointParameterModifier>();
    SetPoint(*relative, 0, {10, 10});
    // Row 0 is the base point, row 1 the x offset and row 2 the y offset. All three must be filled
    // before there is a result.
    SetNumber(*relative, 1, 5);
    PointParameterItem moved;
    EXPECT_EQ(relative->Execute(1, moved), kModifierMoreInput) << "the y offset is missing";
    SetNumber(*relative, 2, -2);
    // (10 + 5, 10 - 2) gives (15, 8).
    ASSERT_EQ(relative->Execute(2, moved), kModifierDone);
    ASSERT_TRUE(moved.GetValue(value));
    EXPECT_TRUE(value.IsEqual({15, 8}, 0.0));
}

// A feature modifier measures the picked feature each time it executes, so it notices when the
// feature has been deleted since the pick.
TEST_F(ModifierTest, FeaturesAreMeasuredWhileTheyExist) {
    // Its length is the root of 900 + 1600, which is 50, and its direction is about 53.13 degrees.
    // The relative angle below adds 10 to that.
    const RecordId line = AddLine(0, 0, 30, 40);
    const RecordId self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
    // As the program's views do, the view shows the paper through its own
    // layout.
    view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(self));
    ScriptCommand& command = Add("T.Owner", 1);
    // Row 0 is the feature row in both modifiers used here. The pick point (15, 20) is the middle
    // of the line.
    const auto pick = [&](ParameterModifierBase& modifier) {
        static_cast<FeatureParameterItem*>(modifier.GetItemAt(0))
            ->SetFeature(FeatureLayout(line, self), TqGePnt2d(15, 20));
    };
    auto length = std::make_unique<FeatureLengthParameterModifier>(&manager, &command, 0);
    length->Recreate();
    LengthParameterItem target;
    EXPECT_EQ(length->Execute(0, target), kModifierMoreInput) << "nothing picked";
    pick(*length);
    ASSERT_EQ(length->Execute(0, target), kModifierDone);
    EXPECT_NEAR(target.GetValue(), 50.0, 1e-9);

    auto relative = std::make_unique<FeatureRelativeAngleParameterModifier>(&manager, &command, 0);
    relative->Recreate();
    pick(*relative);
    AngleParameterItem angle;
    // The feature alone is not enough for this modifier, since its second row is still empty.
    EXPECT_EQ(relative->Execute(0, angle), kModifierMoreInput) << "the added angle is missing";
    SetNumber(*relative, 1, 10);
    ASSERT_EQ(relative->Execute(1, angle), kModifierDone);
    EXPECT_NEAR(angle.GetValue(), std::atan2(40.0, 30.0) * 180.0 / M_PI + 10.0, 1e-9);

    document.BeginUndoOperation();
    document.DeleteFeature(line);
    document.EndUndoOperation();
    // The row still holds the pick, but its record is gone. This has an answer of its own, apart
    // from kModifierMoreInput, which stands for a row that was never filled.
    EXPECT_EQ(length->Execute(0, target), kModifierFeatureMissing);
}

// A row may name a sibling row as its base point. The lookup succeeds only when there is such a
// sibling and it has a value.
TEST_F(ModifierTest, TheBasePointOfAnItemIsItsSiblingsPoint) {
    auto modifier = Make<LengthOf2PointParameterModifier>();
    TqGePnt2d base;
    // Row 1 is the end point and starts from row 0, which is empty so far.
    EXPECT_FALSE(modifier->GetBasePoint(1, base)) << "the first point is not given yet";
    SetPoint(*modifier, 0, {3, 4});
    ASSERT_TRUE(modifier->GetBasePoint(1, base));
    EXPECT_TRUE(base.IsEqual({3, 4}, 0.0));
    auto relative = Make<RelativePointParameterModifier>();
    EXPECT_FALSE(relative->GetBasePoint(0, base)) << "no base-point item";
}

// Follows a chain of modifiers on one parameter from a refused start through three levels and back
// to none. The command here is never started through the manager; the services belong to the
// command itself.
TEST_F(ModifierTest, ACommandStartsOnlyModifiersThatFitAndEndsItsChainFromTheInside) {
    ScriptCommand& command = Add("T.Chain", 0);
    LengthParameterItem length;
    length.SetId(7);
    auto parameter = std::make_unique<CommandParameter>();
    parameter->SetCurrentItem(parameter->AddItem(&length));
    // The command was added without parameters of its own, so this length is parameter 0.
    command.AddParameter(parameter);

    EXPECT_FALSE(command.StartModifier(0, kModifierAngleOf2Point)) << "an angle on a length";
    EXPECT_FALSE(command.StartModifier(0, 3)) << "no modifier has code 3";
    ASSERT_TRUE(command.StartModifier(0, kModifierLengthOf2Point));
    // The chain has a single level, so the active modifier is the length modifier itself.
    EXPECT_NE(dynamic_cast<LengthOf2PointParameterModifier*>(command.GetActiveModifier()), nullptr);
    EXPECT_EQ(command.GetModifierCurrentParameterIndex(), 0) << "its first empty item";
    EXPECT_EQ(command.GetModifierDepth(), 1);
    // A point modifier does not fit a length. The check comes before anything is replaced, so the
    // running modifier survives.
    EXPECT_FALSE(command.StartModifier(0, kModifierRelativePoint));
    EXPECT_EQ(command.GetModifierDepth(), 1) << "a refused start leaves the chain";

    // While the cursor moves the parameter's live value is the modifier's.
    SetPoint(*command.GetActiveModifier(), 0, {0, 0});
    // The second point is still empty, so the cursor takes its place: from (0, 0) to about (30,
    // 40) is about 50.
    Move(30, 40);
    LengthParameterItem live;
    ASSERT_TRUE(command.GetParameterValue(0, live));
    EXPECT_NEAR(live.GetValue(), 50.0, 1.0) << "to the cursor, on a pixel centre";

    // Two nested levels under it.
    auto middle = std::make_unique<MiddlePointOf2PointParameterModifier>(&manager, nullptr, 0);
    middle->SetNestedModifier(
        1, std::make_unique<MiddlePointOf2PointParameterModifier>(&manager, nullptr, 0));
    // Fetched before middle is moved into the chain. The move changes the owner and not the
    // object, so the pointer stays good for the comparison below.
    ParameterModifierBase* inner = middle->GetNestedModifier();
    // The chain is now length, middle, middle, and input goes to the last of them.
    command.GetModifier()->SetNestedModifier(0, std::move(middle));
    EXPECT_EQ(command.GetModifierDepth(), 3);
    EXPECT_EQ(command.GetActiveModifier(), inner);
    // Takes off one level only. EndModifier, two lines further on, drops all the levels that are
    // left, here from 2 to 0.
    ASSERT_TRUE(command.EndInnermostModifier());
    EXPECT_EQ(command.GetModifierDepth(), 2) << "the outer one takes the input again";
    EXPECT_TRUE(command.EndModifier());
    EXPECT_EQ(command.GetModifierDepth(), 0);
    // With no modifier running there is nothing to end, and the answer says so.
    EXPECT_FALSE(command.EndModifier());

    // The same code was accepted on this parameter at the start of the test, so the refusal comes
    // from the item's flag alone.
    command.GetCurrentItem(0)->SetModifiersAllowed(false);
    EXPECT_FALSE(command.StartModifier(0, kModifierLengthOf2Point));
}

// Pins down the rows of each modifier: their order, type, name and base point. Other tests fill
// the rows by index and depend on this order.
TEST_F(ModifierTest, EveryTypeBuildsItsOwnRows) {
    struct Row {
        int type;
        const char* name;
        // The id of the sibling row whose point this row starts from, or kNone.
        std::uint16_t basePoint;
    };
    struct Case {
        int code;
        const char* name;
        std::vector<Row> rows;
        std::uint32_t featureMask;  // of row 0 when it is a feature row
    };
    constexpr std::uint16_t kNone = kNoBasePointItem;
    // Ids equal row indices, so in the two-point modifiers each point names the other as its base.
    // Whichever is given first can then serve the other one.
    const Case cases[] = {
        {1,
         "Length of Two Points",
         {{kItemPoint, "Start Point", 1}, {kItemPoint, "End Point", 0}},
         0},
        {2, "Feature Length", {{kItemFeature, "Feature", kNone}}, 0x180007E},
        {10,
         "Angle of Two Points",
         {{kItemPoint, "Start Point", 1}, {kItemPoint, "End Point", 0}},
         0},
        {11,
         "Angle of Three Points",
         {{kItemPoint, "Centre Point", kNone},
          {kItemPoint, "Start Point", 0},
          {kItemPoint, "End Point", 0}},
         0},
        {12, "Feature Angle", {{kItemFeature, "Feature", kNone}}, 0x1800E16},
        {13,
         "Relative Feature Angle",
         {{kItemFeature, "Feature", kNone}, {kItemAngle, "Angle", kNone}},
         0x1800E16},
        {20,
         "Relative Point",
         {{kItemPoint, "Base Point", kNone},
          {kItemLength, "X Offset", kNone},
          {kItemLength, "Y Offset", kNone}},
         0},
        {21, "Middle Point", {{kItemPoint, "Start Point", 1}, {kItemPoint, "End Point", 0}}, 0},
    };
    ScriptCommand& command = Add("T.Rows", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The created modifier knows its command and the parameter index but has no rows until
        // Recreate.
        const std::unique_ptr<ParameterModifierBase> modifier = command.CreateModifier(c.code, 0);
        ASSERT_NE(modifier, nullptr);
        EXPECT_EQ(modifier->GetType(), c.code);
        EXPECT_EQ(modifier->GetCommand(), &command);
        EXPECT_EQ(modifier->GetName(), QString::fromLatin1(c.name));
        ParameterModifierBase* raw = modifier.get();
        // The code alone decides the family: below 10 a length, 10 to 19 an angle, from 20 on a
        // point. The three checks together show that each modifier belongs to one family and to no
        // other.
        EXPECT_EQ(dynamic_cast<LengthParameterModifierBase*>(raw) != nullptr, c.code < 10);
        EXPECT_EQ(dynamic_cast<AngleParameterModifierBase*>(raw) != nullptr,
                  c.code >= 10 && c.code < 20);
        EXPECT_EQ(dynamic_cast<PointParameterModifierBase*>(raw) != nullptr, c.code >= 20);
        EXPECT_EQ(modifier->GetItemCount(), 0) << "rows come with Recreate";
        modifier->Recreate();
        // Called twice on purpose. Recreate has to replace the rows; if it appended them, the
        // count below would be doubled.
        modifier->Recreate();
        ASSERT_EQ(modifier->GetItemCount(), static_cast<int>(c.rows.size()));
        for (int i = 0; i < modifier->GetItemCount(); ++i) {
            const ParameterItemBase& item = *modifier->GetItemAt(i);
            // Base-point ids refer to these numbers, so a row's id has to stay equal to its index.
            EXPECT_EQ(item.GetId(), i);
            EXPECT_EQ(item.GetType(), c.rows[i].type) << i;
            EXPECT_EQ(item.GetName(), QString::fromLatin1(c.rows[i].name)) << i;
            EXPECT_EQ(item.GetBasePointItemId(), c.rows[i].basePoint) << i;
            EXPECT_TRUE(item.IsEmpty());
            EXPECT_EQ(item.IsHistoryEnabled(),
                      item.GetType() != kItemPoint && item.GetType() != kItemFeature)
                << "typed offsets and angles are remembered";
        }
        // The cast succeeds only for the modifiers that begin with a feature row. For the others
        // the mask in the table is not looked at.
        if (const auto* feature =
                dynamic_cast<const FeatureParameterItem*>(modifier->GetItemAt(0))) {
            EXPECT_EQ(feature->GetFeatureTypeMask(), c.featureMask);
            EXPECT_TRUE(feature->IsPickOption());
        }
        // The added angle has a keep mode of its own, unlike the default kKeepNone.
        if (c.code == kModifierFeatureRelativeAngle) {
            EXPECT_EQ(modifier->GetItemAt(1)->GetKeepMode(), kKeepWhileRunning);
        }
    }
    // Codes in the gaps between the families and beyond the last one give null, not a modifier of
    // a neighbouring code.
    for (const int unknown : {0, 3, 9, 14, 19, 22, 29}) {
        EXPECT_EQ(command.CreateModifier(unknown, 0), nullptr) << unknown;
    }
}

// While rows are still empty, a preview fills them from the cursor or from the feature under it.
// Each case checks the value and the number of rubber lines that go with it.
TEST_F(ModifierTest, LiveValuesAndRubberLinesFollowTheCursor) {
    const RecordId line = AddLine(0, 0, 30, 40);
    const RecordId self = ShowPaperThroughItsOwnLayout();
    ScriptCommand& command = Add("T.Live", 1);
    // The cursor has to be in place first, because the expected values below are worked out from
    // where it really is and not from the numbers passed here.
    Move(20, 12);
    const TqGePnt2d cursor = manager.GetCursorLocalPoint();
    struct Case {
        const char* name;
        int code;
        // Fills the rows that the user would already have given. What it leaves empty is up to the
        // cursor.
        std::function<void(ParameterModifierBase&)> fill;
        bool snapped;  // the cursor is on the line
        // Without a number and without a point the case expects that there is no live value.
        std::optional<double> number;
        std::optional<TqGePnt2d> point;
        int rubberLines;
    };
    const double toCursor = cursor.Distance(TqGePnt2d(0, 0));
    const double cursorAngle = std::atan2(cursor.Y(), cursor.X()) * 180.0 / M_PI;
    // An empty point row takes the cursor. With the vertex at the origin and one arm at (10, 0),
    // the cursor is the other arm and two lines are drawn. With the vertex empty, the vertex and
    // the last arm both fall on the cursor, so there is no angle, but the line to (10, 0) remains.
    // Offsets and added angles are never taken from the cursor.
    const Case cases[] = {
        {"length to the cursor",
         1,
         [](auto& m) {
             SetPoint(m, 0, {0, 0});
         },
         false,
         toCursor,
         {},
         1},
        // A line without length shows nothing.
        {"length, both on the cursor", 1, [](auto&) {}, false, 0.0, {}, 0},
        {"angle to the cursor",
         10,
         [](auto& m) {
             SetPoint(m, 0, {0, 0});
         },
         false,
         cursorAngle,
         {},
         1},
        {"angle, both on the cursor", 10, [](auto&) {}, false, {}, {}, 0},
        {"angle at a vertex",
         11,
         [](auto& m) {
             SetPoint(m, 0, {0, 0});
             SetPoint(m, 1, {10, 0});
         },
         false,
         cursorAngle,
         {},
         2},
        {"vertex on the cursor",
         11,
         [](auto& m) {
             SetPoint(m, 1, {10, 0});
         },
         false,
         {},
         {},
         1},
        {"middle to the cursor",
         21,
         [](auto& m) {
             SetPoint(m, 0, {0, 0});
         },
         false,
         {},
         TqGePnt2d(cursor.X() / 2, cursor.Y() / 2),
         1},
        {"relative to the cursor",
         20,
         [](auto& m) {
             SetNumber(m, 1, 5);
             SetNumber(m, 2, -2);
         },
         false,
         {},
         TqGePnt2d(cursor.X() + 5, cursor.Y() - 2),
         0},
        {"relative without an offset", 20, [](auto& m) { SetNumber(m, 1, 5); }, false, {}, {}, 0},
        {"feature length under the cursor", 2, [](auto&) {}, true, 50.0, {}, 0},
        {"feature length, nothing under the cursor", 2, [](auto&) {}, false, {}, {}, 0},
        {"feature angle under the cursor",
         12,
         [](auto&) {},
         true,
         std::atan2(40.0, 30.0) * 180.0 / M_PI,
         {},
         0},
        {"relative feature angle",
         13,
         [](auto& m) { SetNumber(m, 1, 10); },
         true,
         std::atan2(40.0, 30.0) * 180.0 / M_PI + 10.0,
         {},
         0},
        {"relative feature angle without its angle", 13, [](auto&) {}, true, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round, also to nothing, or the line from an earlier case would still be
        // under the cursor.
        manager.SetSnappedFeature(c.snapped ? FeatureLayout(line, self) : FeatureLayout());
        // A new modifier per case, so no row is left filled by the case before.
        const std::unique_ptr<ParameterModifierBase> modifier = command.CreateModifier(c.code, 0);
        modifier->Recreate();
        c.fill(*modifier);
        if (c.point.has_value()) {
            PointParameterItem live;
            ASSERT_TRUE(modifier->CalculateValue(live));
            TqGePnt2d value;
            ASSERT_TRUE(live.GetValue(value));
            EXPECT_NEAR(value.Distance(*c.point), 0.0, 1e-9);
        } else {
            // The live item has to match what the modifier gives, so codes from 10 on get an angle
            // item and the lower ones a length item.
            const bool angle = c.code >= 10;
            std::unique_ptr<ParameterItemBase> live =
                ParameterItemBase::CreateItem(angle ? kItemAngle : kItemLength);
            // Asserted, because the number is read from the item only when there is one.
            ASSERT_EQ(modifier->CalculateValue(*live), c.number.has_value());
            if (c.number.has_value()) {
                EXPECT_NEAR(static_cast<DoubleParameterItem&>(*live).GetValue(), *c.number, 1e-9);
            }
        }
        // The lines are counted even where no value is expected, since a preview may draw without
        // having a result.
        EXPECT_EQ(OverlayAfter([&] {
                      modifier->DrawTemporaryChain(QPoint(), manager.GetCursorWorldPoint(), cursor,
                                                   0);
                  }),
                  c.rubberLines);
    }
}

// A copy has to stand on its own: equal rows that are different objects, and a nested modifier
// that belongs to the copy.
TEST_F(ModifierTest, ACopyTakesTheRowsTheCurrentRowAndTheNestedModifier) {
    ScriptCommand& command = Add("T.Copy", 1);
    auto outer = command.CreateModifier(kModifierLengthOf2Point, 0);
    outer->Recreate();
    SetPoint(*outer, 0, {1, 2});
    // Row 0 is the default place to look, so the current row is moved to 1 to show that it is
    // copied.
    outer->SetCurrentIndex(1);
    auto nested = std::make_unique<MiddlePointOf2PointParameterModifier>(&manager, nullptr, 0);
    nested->Recreate();
    SetPoint(*nested, 0, {3, 3});
    outer->SetNestedModifier(1, std::move(nested));

    // Begins without a manager or a command and with owner index 5, so the command and the index 0
    // found afterwards can only come from Copy.
    auto copy = ParameterModifierBase::CreateByType(kModifierLengthOf2Point, nullptr, nullptr, 5);
    copy->Copy(*outer);
    EXPECT_EQ(copy->GetCommand(), &command);
    EXPECT_EQ(copy->GetOwnerIndex(), 0);
    EXPECT_EQ(copy->GetCurrentIndex(), 1);
    ASSERT_EQ(copy->GetItemCount(), 2);
    // Different objects with equal values: filling a row of the copy must not reach the original.
    EXPECT_NE(copy->GetItemAt(0), outer->GetItemAt(0)) << "its own rows";
    EXPECT_TRUE(copy->GetItemAt(0)->IsEqual(*outer->GetItemAt(0)));
    ASSERT_NE(copy->GetNestedModifier(), nullptr);
    EXPECT_NE(copy->GetNestedModifier(), outer->GetNestedModifier());
    EXPECT_EQ(copy->GetNestedIndex(), 1);
    // A nested modifier hands its result to its parent. Were the parent still the original, the
    // copy's nested result would end up in the wrong chain.
    EXPECT_EQ(copy->GetNestedModifier()->GetParent(), copy.get()) << "nested under the copy";
    EXPECT_EQ(copy->GetNestedModifier()->GetType(), kModifierMiddlePointOf2Point);
    EXPECT_FALSE(copy->GetNestedModifier()->GetItemAt(0)->IsEmpty());
    EXPECT_EQ(copy->GetInnermost(), copy->GetNestedModifier());
}

// Tries each code on each kind of item. The fit depends on the item's type and not on its value,
// as the items are all empty.
TEST_F(ModifierTest, ACodeStartsOnlyOnTheItemsItFits) {
    struct Case {
        int itemType;
        std::vector<int> fitting;
    };
    // Points and point sequences take the same two modifiers. A plain double takes none, although
    // the length and angle items share its class.
    const Case cases[] = {
        {kItemLength, {1, 2}},  {kItemAngle, {10, 11, 12, 13}},
        {kItemPoint, {20, 21}}, {kItemPointArray, {20, 21}},
        {kItemDouble, {}},      {kItemFeature, {}},
    };
    const int codes[] = {1, 2, 3, 10, 11, 12, 13, 14, 20, 21, 22};
    for (const Case& c : cases) {
        // A new command for each item type, used without the manager, so no chain is carried over
        // between the cases.
        ScriptCommand command("T.Fit", 0);
        const std::unique_ptr<ParameterItemBase> item = ParameterItemBase::CreateItem(c.itemType);
        auto parameter = std::make_unique<CommandParameter>();
        parameter->SetCurrentItem(parameter->AddItem(item.get()));
        command.AddParameter(parameter);
        for (const int code : codes) {
            const bool fits =
                std::find(c.fitting.begin(), c.fitting.end(), code) != c.fitting.end();
            // The codes are tried one after another without ending the running modifier. On a
            // length, code 2 therefore replaces the modifier of code 1, and the refused codes
            // after it change nothing.
            EXPECT_EQ(command.StartModifier(0, code), fits) << c.itemType << " code " << code;
            if (fits) {
                EXPECT_EQ(command.GetModifier()->GetType(), code);
            }
        }
        // A parameter index that does not exist throws, while a code that does not fit is answered
        // with false.
        EXPECT_THROW(command.StartModifier(1, 1), std::out_of_range);
    }
}

// GetParameterValue gives the stored value if there is one and otherwise what the cursor would
// enter. First nothing is under the cursor, then the line is, and at the end some parameters have
// a value.
TEST_F(ModifierTest, LiveParameterValuesComeFromTheCursorUntilAValueIsGiven) {
    const RecordId line = AddLine(0, 0, 30, 40);
    const RecordId self = ShowPaperThroughItsOwnLayout();
    // Index and id are the same for each parameter: 0 point, 1 point sequence, 2 feature, 3 multi
    // for points, 4 multi for points or features, 5 multi for numbers, 6 length. The checks below
    // use these numbers.
    class Inputs : public CommandBase {
    public:
        Inputs() { SetIdentifier(QStringLiteral("T.Inputs")); }

    protected:
        void CreateParameters() override {
            MultiParameterItem pointOnly;
            pointOnly.SetAcceptedKinds(kMultiAcceptPoint);
            MultiParameterItem pointOrFeature;
            pointOrFeature.SetAcceptedKinds(kMultiAcceptPoint | kMultiAcceptFeature);
            MultiParameterItem numberOnly;
            numberOnly.SetAcceptedKinds(kMultiAcceptNumber);
            std::vector<std::unique_ptr<ParameterItemBase>> items;
            items.push_back(ParameterItemBase::CreateItem(kItemPoint));
            items.push_back(ParameterItemBase::CreateItem(kItemPointArray));
            items.push_back(ParameterItemBase::CreateItem(kItemFeature));
            items.push_back(pointOnly.Clone());
            items.push_back(pointOrFeature.Clone());
            items.push_back(numberOnly.Clone());
            items.push_back(ParameterItemBase::CreateItem(kItemLength));
            for (std::size_t i = 0; i < items.size(); ++i) {
                items[i]->SetId(static_cast<int>(i));
                auto parameter = std::make_unique<CommandParameter>();
                parameter->SetCurrentItem(parameter->AddItem(items[i].get()));
                AddParameter(parameter);
            }
        }
    };
    CommandBase& command = *manager.AddCachedCommand(std::make_unique<Inputs>());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Inputs")));
    Move(20, 12);
    const TqGePnt2d cursor = manager.GetCursorLocalPoint();
    // Builds an item of the parameter's own type to receive the value, since an item of another
    // class is refused. Null stands for a parameter without a live value.
    const auto live = [&](int index) {
        std::unique_ptr<ParameterItemBase> out =
            ParameterItemBase::CreateItem(command.GetCurrentItem(index)->GetType());
        return command.GetParameterValue(index, *out) ? std::move(out) : nullptr;
    };
    const auto pointOf = [](const ParameterItemBase& item) {
        // A start value that the cursor does not have here, so an item without a point cannot pass
        // for one that follows the cursor.
        TqGePnt2d point(-1, -1);
        if (const auto* multi = dynamic_cast<const MultiParameterItem*>(&item)) {
            multi->GetPointItem().GetValue(point);
        } else if (const auto* single = dynamic_cast<const PointParameterItem*>(&item)) {
            single->GetValue(point);
        }
        return point;
    };

    // Nothing under the cursor.
    manager.SetSnappedFeature(FeatureLayout());
    auto point = live(0);
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(pointOf(*point).IsEqual(cursor, 0.0)) << "an empty point is the cursor";
    // One point is entered, so the live sequence has two: the entered one first and the cursor
    // after it.
    static_cast<PointArrayParameterItem*>(command.GetCurrentItem(1))->AddPoint({1, 1});
    auto sequence = live(1);
    ASSERT_NE(sequence, nullptr);
    TqArrayOfGePnt2d points;
    static_cast<PointArrayParameterItem&>(*sequence).GetPoints(points);
    ASSERT_EQ(points.Length(), 2) << "the points so far and the cursor";
    EXPECT_TRUE(points[1].IsEqual(cursor, 0.0));
    EXPECT_EQ(live(2), nullptr) << "an empty feature without a feature under the cursor";
    auto multi = live(3);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(static_cast<MultiParameterItem&>(*multi).GetCurrentKind(), kItemPoint);
    EXPECT_TRUE(pointOf(*multi).IsEqual(cursor, 0.0));
    // This item takes points and features. With no feature under the cursor it falls back to the
    // point; further down, with the line there, it prefers the feature.
    EXPECT_EQ(static_cast<MultiParameterItem&>(*live(4)).GetCurrentKind(), kItemPoint);
    EXPECT_EQ(live(5), nullptr) << "a number has no live value";
    EXPECT_EQ(live(6), nullptr);

    // The line under the cursor.
    manager.SetSnappedFeature(FeatureLayout(line, self));
    auto feature = live(2);
    ASSERT_NE(feature, nullptr);
    FeatureLayout picked;
    TqGePnt2d pick;
    ASSERT_TRUE(static_cast<FeatureParameterItem&>(*feature).GetFeatureAndPickPoint(picked, pick));
    EXPECT_EQ(picked.GetRecordID(), line);
    // The pick point is the cursor in world coordinates, whereas the live points above are in
    // local ones.
    EXPECT_TRUE(pick.IsEqual(manager.GetCursorWorldPoint(), 0.0));
    multi = live(4);
    ASSERT_EQ(static_cast<MultiParameterItem&>(*multi).GetCurrentKind(), kItemFeature);
    ASSERT_TRUE(static_cast<MultiParameterItem&>(*multi).GetFeatureItem().GetFeature(picked));
    EXPECT_EQ(picked.GetRecordID(), line);
    EXPECT_EQ(static_cast<MultiParameterItem&>(*live(3)).GetCurrentKind(), kItemPoint)
        << "an item that takes no features stays with the cursor";

    // A given value is the value, whatever the cursor does.
    static_cast<PointParameterItem*>(command.GetCurrentItem(0))->SetValue({7, 8});
    point = live(0);
    EXPECT_TRUE(pointOf(*point).IsEqual({7, 8}, 0.0));
    static_cast<LengthParameterItem*>(command.GetCurrentItem(6))->SetValue(4.5);
    // The same length had no live value while it was empty. Once it is given, its stored value is
    // returned.
    EXPECT_EQ(static_cast<LengthParameterItem&>(*live(6)).GetValue(), 4.5);
    PointParameterItem wrongClass;
    // Parameter 6 is a length and cannot be written into a point item. The same item does for id
    // 0, which is a point, and an unknown id is answered with false.
    EXPECT_FALSE(command.GetParameterValue(6, wrongClass));
    EXPECT_TRUE(command.GetParameterValueById(0, wrongClass));
    EXPECT_FALSE(command.GetParameterValueById(99, wrongClass));
}

// StartModifierOnFittingParameter searches from the current parameter on and wraps around at the
// end. Parameter 0 is a length and parameter 1 a point sequence, so the code decides where it
// lands.
TEST_F(ModifierTest, TheFittingScanNeedsACurrentParameterAndKeepsAnOpenSequence) {
    // A command that has dropped its current parameter (its own reset) has
    // no "next" parameter to look from.
    CommandBase& command = *manager.AddCachedCommand(std::make_unique<ShortLengthsRefused>());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Refusing")));
    // Leaves the command running but with its current parameter at -1.
    command.Reset();
    ASSERT_EQ(command.GetCurrentParameter(), -1);
    EXPECT_FALSE(manager.StartModifierOnFittingParameter(kModifierLengthOf2Point));
    EXPECT_FALSE(command.IsModifierActive());
    EXPECT_EQ(command.GetCurrentParameter(), -1) << "nothing changed";
    manager.SetCurrentParameter(nullptr, 1);
    // The current parameter is the sequence, which takes no length modifier, so the search goes
    // past the end and comes back to 0.
    EXPECT_TRUE(manager.StartModifierOnFittingParameter(kModifierLengthOf2Point));
    EXPECT_EQ(command.GetModifierParameter(), 0) << "from the current one on, wrapping";
    EXPECT_EQ(command.GetCurrentParameter(), 0);
    manager.EndAllModifiers();
    manager.SetCurrentParameter(nullptr, 0);

    // A point modifier on a sequence still being entered adds to it.
    auto* points = static_cast<PointArrayParameterItem*>(command.GetCurrentItem(1));
    points->AddPoint({1, 1});
    ASSERT_EQ(command.GetCurrentParameter(), 0);
    EXPECT_TRUE(manager.StartModifierOnFittingParameter(kModifierMiddlePointOf2Point))
        << "the length before it is passed over";
    EXPECT_EQ(command.GetModifierParameter(), 1);
    EXPECT_EQ(points->GetPointCount(), 1) << "the entered point stays";
    // The middle of (0, 0) and (4, 2) is (2, 1). The second call completes the modifier, which
    // writes its point after the (1, 1) already entered and then ends.
    EXPECT_EQ(manager.SetModifierPointValue(0, {0, 0}, false, false), 1);
    EXPECT_EQ(manager.SetModifierPointValue(1, {4, 2}, false, false), 1);
    EXPECT_FALSE(command.IsModifierActive());
    TqGePnt2d last;
    ASSERT_EQ(points->GetPointCount(), 2);
    ASSERT_TRUE(points->GetLastPoint(last));
    EXPECT_TRUE(last.IsEqual({2, 1}, 1e-12));
    EXPECT_TRUE(document.GetLastInputPoint().IsEqual({2, 1}, 1e-12))
        << "the sequence's last point is the last input";

    // A finished sequence is emptied for the modifier instead.
    points->SetFinished(true);
    // Here the sequence has two points and is closed, so nothing could be added. Starting the
    // modifier empties it first, in contrast to the open sequence above.
    manager.StartParameterModifier(1, kModifierMiddlePointOf2Point);
    EXPECT_TRUE(command.IsModifierOnParameter(1));
    EXPECT_EQ(points->GetPointCount(), 0);
}

// The parameter's own validation also applies to what a modifier computes. After a refusal only
// the last input is taken back, so the user can correct it without starting over.
TEST_F(ModifierTest, AValueTheParameterRefusesLeavesTheModifierRunning) {
    const RecordId self = ShowPaperThroughItsOwnLayout();
    CommandBase& command = *manager.AddCachedCommand(std::make_unique<ShortLengthsRefused>());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Refusing")));
    // Reads the parameter's item again on each call, so the checks see the current state.
    const auto length = [&] {
        return static_cast<const LengthParameterItem*>(command.GetCurrentItem(0));
    };
    manager.StartParameterModifier(0, kModifierLengthOf2Point);
    EXPECT_EQ(manager.SetModifierPointValue(0, {0, 0}, false, false), 1);
    // The distance is 0.5, which ValidateItem refuses because it is below 1. The call answers 0
    // and the modifier stays on its second row.
    EXPECT_EQ(manager.SetModifierPointValue(1, {0.5, 0}, false, false), 0) << "too short";
    ASSERT_TRUE(command.IsModifierOnParameter(0));
    ParameterModifierBase* modifier = command.GetActiveModifier();
    EXPECT_EQ(modifier->GetType(), kModifierLengthOf2Point);
    TqGePnt2d first;
    EXPECT_TRUE(static_cast<PointParameterItem*>(modifier->GetItemAt(0))->GetValue(first))
        << "the first point is kept";
    EXPECT_TRUE(modifier->GetItemAt(1)->IsEmpty()) << "the refused point is taken back";
    EXPECT_EQ(command.GetModifierCurrentParameterIndex(), 1) << "it waits for it again";
    EXPECT_TRUE(length()->IsEmpty());
    // From the kept point (0, 0) to (3, 4) is 5, so the length is accepted and the modifier ends.
    EXPECT_EQ(manager.SetModifierPointValue(1, {3, 4}, false, false), 1);
    EXPECT_FALSE(command.IsModifierActive());
    EXPECT_DOUBLE_EQ(length()->GetValue(), 5.0);

    // A picked feature goes back with its refused measure.
    const RecordId shortLine = AddLine(0, 0, 0.5, 0);
    const RecordId longLine = AddLine(0, 10, 2, 10);
    SelectionManager& selection = *document.GetSelectionManager();
    manager.StartParameterModifier(0, kModifierFeatureLength);
    // The line measures 0.5 and is refused in the same way. With a feature there is one thing more
    // to undo: the pick must also leave the selection.
    EXPECT_EQ(manager.SetModifierFeatureValue(0, FeatureLayout(shortLine, self), {0.2, 0}), 0);
    ASSERT_TRUE(command.IsModifierOnParameter(0));
    EXPECT_TRUE(command.GetActiveModifier()->GetItemAt(0)->IsEmpty());
    EXPECT_EQ(selection.IsFeatureSelected(FeatureRecord{shortLine, -1}), 0);
    // The second line is 2 long and passes. Its pick served only the measurement, so it is not
    // left selected.
    EXPECT_EQ(manager.SetModifierFeatureValue(0, FeatureLayout(longLine, self), {1, 10}), 1);
    EXPECT_FALSE(command.IsModifierActive());
    EXPECT_DOUBLE_EQ(length()->GetValue(), 2.0);
    EXPECT_EQ(selection.GetSelectedFeatureCount(), 0) << "the modifier's pick is released";
}

// A nested modifier writes into a row of the modifier around it, and only the outermost one writes
// into the parameter. Input always goes to the innermost level.
TEST_F(ModifierTest, ANestedModifierFeedsTheOuterOneAndChainsEndFromTheInside) {
    CommandBase& command = *manager.AddCachedCommand(std::make_unique<ShortLengthsRefused>());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Refusing")));
    // Nests by hand a middle-point modifier into the row that the outer one is waiting for.
    // Recreate comes first because the current row can be set only among existing rows. The outer
    // modifier owns the result, so the returned pointer lasts no longer than that level.
    const auto nestInto = [&](ParameterModifierBase& outer) {
        auto middle = std::make_unique<MiddlePointOf2PointParameterModifier>(&manager, nullptr, 0);
        middle->Recreate();
        middle->SetCurrentIndex(0);
        outer.SetNestedModifier(outer.GetCurrentIndex(), std::move(middle));
        return outer.GetNestedModifier();
    };
    manager.StartParameterModifier(0, kModifierLengthOf2Point);
    ParameterModifierBase* outer = command.GetModifier();
    ASSERT_EQ(outer->GetCurrentIndex(), 0);
    ParameterModifierBase* inner = nestInto(*outer);
    // The target of the inner modifier is a row of the outer one, not the command's item.
    EXPECT_EQ(inner->GetTargetItem(), outer->GetItemAt(0));
    EXPECT_EQ(inner->GetOwnerCommand(), &command);
    EXPECT_EQ(command.GetModifierDepth(), 2);

    // The middle of (0, 0) and (4, 0) is the outer modifier's first point;
    // only the outer one writes into the parameter.
    EXPECT_EQ(manager.SetModifierPointValue(0, {0, 0}, false, false), 1);
    // This completes the inner modifier. Its result (2, 0) goes into row 0 of the outer one and
    // its level ends, so from here on the test uses only outer.
    EXPECT_EQ(manager.SetModifierPointValue(1, {4, 0}, false, false), 1);
    EXPECT_EQ(command.GetModifierDepth(), 1);
    TqGePnt2d first;
    ASSERT_TRUE(static_cast<PointParameterItem*>(outer->GetItemAt(0))->GetValue(first));
    EXPECT_TRUE(first.IsEqual({2, 0}, 1e-12));
    EXPECT_TRUE(command.GetCurrentItem(0)->IsEmpty());
    EXPECT_EQ(command.GetModifierCurrentParameterIndex(), 1) << "the outer one's next row";
    // From (2, 0) to (2, 3) is 3, and this time the result reaches the parameter itself.
    EXPECT_EQ(manager.SetModifierPointValue(1, {2, 3}, false, false), 1);
    EXPECT_DOUBLE_EQ(static_cast<const LengthParameterItem*>(command.GetCurrentItem(0))->GetValue(),
                     3.0);

    // Three levels: the manager's end takes the innermost, the end of all
    // of them every level.
    manager.StartParameterModifier(0, kModifierLengthOf2Point);
    ParameterModifierBase* second = nestInto(*command.GetModifier());
    nestInto(*second);
    ASSERT_EQ(command.GetModifierDepth(), 3);
    // The manager's EndModifier takes off one level, unlike the method of the same name on the
    // command, which ends the whole chain.
    EXPECT_EQ(manager.EndModifier(), 1);
    EXPECT_EQ(command.GetModifierDepth(), 2);
    EXPECT_EQ(command.GetActiveModifier(), second);
    // Brings the chain back to three levels, so that the next call has more than one to end.
    nestInto(*second);
    EXPECT_EQ(manager.EndAllModifiers(), 1);
    EXPECT_EQ(command.GetModifierDepth(), 0);
    // A second call finds no modifier and answers 0.
    EXPECT_EQ(manager.EndAllModifiers(), 0);
}

// The command's drawing helpers take local points and have to convert them. The test draws the
// converted points directly and compares the two overlays.
TEST_F(ModifierTest, RubberBandsDrawInWorldCoordinatesAndSayWhenTheyCannot) {
    // Scale 2 and origin (10, 5) make local (0, 0) the world point (10, 5) and local (10, 5) the
    // world point (30, 15), so a forgotten conversion would show.
    const RecordId layout = PlacePart(2, 2, TqGePnt2d(10, 5));
    WorkIn(layout);
    ScriptCommand& command = Add("T.Rubber", 1);
    // Converts the points itself and draws them with a Rubberband, past the helpers under test.
    // The overlay is returned as a copy, so later drawing does not change it.
    const auto expected = [&](std::initializer_list<TqGePnt2d> local) {
        TqArrayOfGePnt2d world;
        for (const TqGePnt2d& point : local) {
            TqGePnt2d converted;
            manager.ConvertPointLocalToWorld(point, converted);
            world.Add(converted);
        }
        OverlayAfter([&] {
            Rubberband band;
            // EndDraw belongs only to a BeginDraw that succeeded, which is why this is asserted.
            ASSERT_TRUE(band.BeginDraw(&view, &document));
            band.DrawPolyline(world, 0x00FF00);
            band.EndDraw();
        });
        return view.GetOverlay(1);
    };
    TqGePnt2d origin;
    manager.ConvertPointLocalToWorld({0, 0}, origin);
    // If the two systems agreed, the comparisons below would pass without any conversion.
    ASSERT_TRUE(origin.IsEqual({10, 5}, 1e-12)) << "local and world differ here";

    // The first corner is repeated at the end to close the outline. It is one polyline, hence one
    // primitive and not four.
    const OverlayList rectangle = expected({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}});
    EXPECT_EQ(OverlayAfter([&] {
                  EXPECT_EQ(command.DrawRubberbandRectangle({0, 0}, {10, 5}), 1);
              }),
              1);
    EXPECT_TRUE(view.GetOverlay(1) == rectangle) << "closed, corner by corner, in world";
    const OverlayList line = expected({{1, 2}, {3, 4}});
    OverlayAfter([&] { EXPECT_EQ(command.DrawRubberbandLine({1, 2}, {3, 4}), 1); });
    EXPECT_TRUE(view.GetOverlay(1) == line);

    Feature2dList features;
    // For an empty list the answer is 0, the same as for a drawing that could not begin.
    EXPECT_EQ(OverlayAfter([&] { EXPECT_EQ(command.DrawRubberbandFeatureList(features), 0); }), 0)
        << "an empty list draws nothing";
    for (const double y : {1.0, 2.0}) {
        Line2dFeature feature;
        feature.SetPoint(TqGePnt2d(0, y), TqGePnt2d(5, y));
        features.AddFeature(&feature, 1);
    }
    // Each feature of the list becomes a primitive of its own.
    EXPECT_EQ(OverlayAfter([&] { EXPECT_EQ(command.DrawRubberbandFeatureList(features), 1); }), 2);

    // Without a view nothing can begin, and the answer says so.
    manager.SetView(nullptr);
    // An empty point array is enough here, since without a view the call fails before the points
    // matter.
    EXPECT_EQ(command.DrawRubberbandPolyline(TqArrayOfGePnt2d()), 0);
    EXPECT_EQ(command.DrawRubberbandRectangle({0, 0}, {10, 5}), 0);
    EXPECT_EQ(command.DrawRubberbandLine({0, 0}, {10, 5}), 0);
    EXPECT_EQ(command.DrawRubberbandFeature(*features.GetFeature(0)), 0);
    EXPECT_EQ(command.DrawRubberbandFeatureList(features), 0);
}

// The inverse scale undoes the scale of the layout that the view works in. It is 1 where there is
// no such scale, and the call fails when no inverse exists or there is no view.
TEST_F(ModifierTest, APartShownOnThePaperGivesItsInverseScaleAndConvertsPoints) {
    ScriptCommand& command = Add("T.Scale", 1);
    // Begins at 0, so the 1.0 below must have been written by the call.
    double sx = 0;
    double sy = 0;
    ShowPaperThroughItsOwnLayout();
    EXPECT_TRUE(command.GetPartLayoutInverseScale(sx, sy)) << "the paper itself";
    EXPECT_EQ(sx, 1.0);
    EXPECT_EQ(sy, 1.0);

    const RecordId stretched = PlacePart(2, 4, TqGePnt2d(10, 0));
    WorkIn(stretched);
    // The layout scales by 2 and 4, so the inverse is 1/2 and 1/4.
    ASSERT_TRUE(command.GetPartLayoutInverseScale(sx, sy));
    EXPECT_DOUBLE_EQ(sx, 0.5);
    EXPECT_DOUBLE_EQ(sy, 0.25);

    WorkIn(PlacePart(0, 1));
    // On failure both factors are set to 1, so the 0.5 and 0.25 of the last call do not linger in
    // the outputs.
    EXPECT_FALSE(command.GetPartLayoutInverseScale(sx, sy)) << "no inverse of 0";
    EXPECT_EQ(sx, 1.0);
    EXPECT_EQ(sy, 1.0);

    // A point of the stretched layout seen from the paper's own layout.
    const PartDrawingLayout* from = document.GetPartLayoutByID(stretched);
    // Switches the view back to the paper's own layout, the one that the points are converted into
    // next.
    const RecordId self = ShowPaperThroughItsOwnLayout();
    TqGePnt2d out;
    command.ConvertPointToViewLayout(from, {1, 1}, out);
    // The layout scales by (2, 4) from origin (10, 0): x = 10 + 2 * 1 = 12 and y = 0 + 4 * 1 = 4.
    EXPECT_TRUE(out.IsEqual({12, 4}, 1e-9));
    command.ConvertPointToViewLayout(document.GetPartLayoutByID(self), {1, 1}, out);
    EXPECT_TRUE(out.IsEqual({1, 1}, 0.0)) << "already in the view's layout";

    // The part drawing in a view of its own has no layout scale to undo.
    view.SetDrawingFeature(document.ChangeDrawingFeature(part));
    view.SetActiveLayout(nullptr);
    // The document has to follow the view to the part drawing, this time without a layout.
    ASSERT_EQ(document.ActivateDrawingFeature(part, kNoRecord), 1);
    EXPECT_TRUE(command.GetPartLayoutInverseScale(sx, sy));
    EXPECT_EQ(sx, 1.0);
    command.ConvertPointToViewLayout(from, {1, 1}, out);
    // The source layout is still the stretched one, but without an active layout in the view the
    // point passes through unchanged.
    EXPECT_TRUE(out.IsEqual({1, 1}, 0.0)) << "no active layout to convert into";

    manager.SetView(nullptr);
    EXPECT_FALSE(command.GetPartLayoutInverseScale(sx, sy));
}

// Asks whether the picked feature is shown with equal scales in x and y. Only a feature that is
// affected by its layout's scale can give a false here.
TEST_F(ModifierTest, UniformPartScaleLooksAtWhatScalesWithItsLayout) {
    ScriptCommand& command = Add("T.Uniform", 0, true);
    // The command brings a feature item with id 50, which the queries below refer to.
    auto* item = static_cast<FeatureParameterItem*>(command.FindItemById(50));
    const RecordId stretched = PlacePart(2, 4);
    // Shows the same part drawing as the stretched layout, so one dimension can be looked at
    // through both.
    const RecordId even = PlacePart(3, 3);
    // Stores a feature of the given kind in a drawing and returns its record id. The kind and the
    // drawing are the two things that the cases vary.
    const auto store = [&](FeatureType kind, RecordId drawing) {
        testfeatures::PointsFeature feature(kind, {TqGePnt2d(0, 0), TqGePnt2d(5, 0)});
        feature.SetLayerID(layer);
        document.BeginUndoOperation();
        const RecordId id = document.AddFeature(&feature, drawing, 1);
        document.EndUndoOperation();
        return id;
    };
    const RecordId dimension = store(kFeatureLinearDimension, part);
    const RecordId lineOnPart = store(kFeatureLine, part);
    const RecordId dimensionOnPaper = store(kFeatureLinearDimension, paper);
    ShowPaperThroughItsOwnLayout();
    // An empty item and an unknown id both count as not uniform.
    EXPECT_FALSE(command.HasUniformPartScale(50)) << "nothing picked";
    EXPECT_FALSE(command.HasUniformPartScale(51)) << "no such item";
    struct Case {
        RecordId feature;
        RecordId layout;
        bool uniform;
    };
    for (const Case& c :
         {Case{dimension, stretched, false}, Case{dimension, even, true},
          Case{lineOnPart, stretched, true}, Case{dimensionOnPaper, stretched, true}}) {
        // The dimension in the part fails in the stretched layout, where 2 and 4 differ, and
        // passes where both scales are 3. A line passes even when stretched, and so does a
        // dimension that lies on the paper and not in the part.
        item->SetFeature(FeatureLayout(c.feature, c.layout), TqGePnt2d(0, 0));
        EXPECT_EQ(command.HasUniformPartScale(50), c.uniform) << c.feature << " in " << c.layout;
    }

    // In the part drawing's own view every scale is uniform.
    item->SetFeature(FeatureLayout(dimension, stretched), TqGePnt2d(0, 0));
    view.SetDrawingFeature(document.ChangeDrawingFeature(part));
    // The same pick was not uniform a moment ago. Only the drawing shown in the view has changed.
    EXPECT_TRUE(command.HasUniformPartScale(50));
    manager.SetView(nullptr);
    EXPECT_FALSE(command.HasUniformPartScale(50));
}

// The pick queries about a modifier's rows answer 0 whenever there is no row to ask: no command,
// no modifier, an index past the rows, or a row that is not a feature.
TEST_F(ModifierTest, TheModifiersRowsAnswerThePickQueries) {
    EXPECT_EQ(manager.GetModifierParameterFeatureMask(0), 0U) << "no command";
    CommandBase& command = *manager.AddCachedCommand(std::make_unique<ShortLengthsRefused>());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Refusing")));
    EXPECT_EQ(command.GetCurrentParameterItem(), command.GetCurrentItem(0));
    EXPECT_EQ(command.GetCurrentParameterIfModifying(), -1);
    EXPECT_EQ(manager.GetModifierParameterFeatureMask(0), 0U) << "no modifier";
    manager.StartParameterModifier(0, kModifierFeatureLength);
    // Gives the current parameter only while a modifier runs on it. Before the start it was -1,
    // although parameter 0 was current.
    EXPECT_EQ(command.GetCurrentParameterIfModifying(), 0);
    EXPECT_EQ(manager.GetModifierParameterFeatureMask(0), 0x180007EU);
    // The feature length modifier has a single row, so index 1 is already past the end.
    EXPECT_EQ(manager.GetModifierParameterFeatureMask(1), 0U) << "beyond its rows";
    // Starts from the options in force and changes one of them, so that the others are handed back
    // as they were.
    CommandManager::InputOptions options = manager.GetInputOptions();
    options.selectionDisplayStateMode = true;
    manager.SetInputOptions(options);
    EXPECT_EQ(manager.GetModifierParameterDisplayStateMode(0), 1);
    // The user's option is still on. A row limited to editable features switches the mode off for
    // itself.
    static_cast<FeatureParameterItem*>(command.GetModifierItem(0))->SetEditableOnly(true);
    EXPECT_EQ(manager.GetModifierParameterDisplayStateMode(0), 0);
    // Starts on the same parameter while the feature modifier is still running and takes its
    // place, so row 0 is now a point.
    manager.StartParameterModifier(0, kModifierLengthOf2Point);
    EXPECT_EQ(manager.GetModifierParameterFeatureMask(0), 0U) << "a point row";

    // Parameters added after the start leave none current.
    ScriptCommand& late = Add("T.NoCurrent", 0);
    // With no current parameter there is no item to return, and the call throws instead of
    // returning null.
    EXPECT_THROW(late.GetCurrentParameterItem(), std::out_of_range);
}
