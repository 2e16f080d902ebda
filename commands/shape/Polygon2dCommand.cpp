/*
 * Draws a regular polygon from a side count and one of four constructions: inscribed,
 * circumscribed, centre with side length, or two vertices. Execute first lets RebuildParameters
 * fit the rows to a newly chosen construction, then InputReader gathers the rows into a
 * PolygonInput and CreatePolygon turns that into a polyline. DrawPreview takes the same path
 * without the rebuild, giving the reader the cursor. The reader takes several rows by position, so
 * the order sides, construction, centre or first vertex, and so on, has to hold in both
 * CreateParameters and RebuildParameters.
 */
#include "commands/shape/Polygon2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/LoadResString.h"

#include <initializer_list>
#include <utility>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsRadiusNotPositive = 50010,
    kIdsSamePoints = 50011,
    kIdsLengthNotPositive = 50024,
    kIdsSideCountOutOfRange = 50032,
    kIdsSides = 10799,
    kIdsSidesHelp = 11099,
    kIdsConstruction = 10718,
    kIdsConstructionHelp = 11100,
    kIdsConstructionOptions = 10839,
    kIdsCentre = 10719,
    kIdsCentreHelp = 11101,
    kIdsCirclePoint = 10745,
    kIdsCirclePointHelp = 11102,
    kIdsRadius = 10750,
    kIdsRadiusHelp = 11103,
    kIdsRotationPoint = 10738,
    kIdsRotationPointHelp = 11104,
    kIdsRotationAngle = 10774,
    kIdsRotationAngleHelp = 11105,
    kIdsSideLength = 10761,
    kIdsFirstVertex = 10743,
    kIdsSecondVertex = 10744,
};

// Points closer together than this count as one: they give no direction, no radius and no side
// between two vertices.
constexpr double kPointTolerance = 1e-7;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// No description: the items a rebuild makes show their name only.
constexpr unsigned kNoDescription = 0;

// An item ready for a parameter: id, name and, when given, description.
ParameterItemBase& Named(ParameterItemBase& item, int id, unsigned nameId,
                         unsigned descriptionId = kNoDescription) {
    item.SetId(id);
    item.SetName(nameId);
    if (descriptionId != kNoDescription) {
        item.SetDescription(LoadResString(descriptionId));
    }
    // Handing back the item it was given lets a caller name an item and take its address inside
    // the braces of a ParameterOf call.
    return item;
}

// A parameter of the items, the first one current.
std::unique_ptr<CommandParameter> ParameterOf(
    std::initializer_list<const ParameterItemBase*> items) {
    auto parameter = std::make_unique<CommandParameter>();
    for (const ParameterItemBase* item : items) {
        parameter->AddItem(item);
    }
    parameter->SetCurrentItem(0);
    return parameter;
}

// Degrees from the x axis to the direction from centre to point; 0 when
// they coincide.
double DirectionDegrees(const TqGePnt2d& centre, const TqGePnt2d& point) {
    // Coinciding points leave a zero vector, which has no direction to measure.
    if (centre.IsEqual(point, kPointTolerance)) {
        return 0.0;
    }
    const TqGeDir2d direction(point.X() - centre.X(), point.Y() - centre.Y());
    // The angle comes in radians and is divided into degrees: from centre (0, 0) to point (3, 3)
    // it is about 0.7854, and 0.7854 / 0.0174533 gives 45.
    return TqGeDir2d::DX2d().Angle(direction) / kRadiansPerDegree;
}

// Both limits are themselves allowed counts.
bool IsSideCount(int sides) {
    return sides >= FeatureCreator::kMinPolygonSides && sides <= FeatureCreator::kMaxPolygonSides;
}

// What one polygon is made of.
struct PolygonInput {
    // sides and construction serve all four constructions. centre, size and degrees are filled
    // only for the three built about a centre, and the two vertices only for kTwoVertices.
    int sides = 0;
    int construction = -1;
    TqGePnt2d centre;
    double size = 0.0;  // radius or side length
    double degrees = 0.0;
    TqGePnt2d firstVertex;
    TqGePnt2d secondVertex;
};

// The three constructions about a centre take the same arguments, but size means a radius for the
// first two and a side length for kCentreAndSide. An index without a case gives null, which
// DrawPreview tests for and Execute hands on to AddShapeFeature.
std::unique_ptr<Polyline2dFeature> CreatePolygon(const PolygonInput& input) {
    switch (input.construction) {
        case Polygon2dCommand::kInscribed:
            return FeatureCreator::CreateInscribedPolygonPolylineFeature(input.sides, input.centre,
                                                                         input.size, input.degrees);
        case Polygon2dCommand::kCircumscribed:
            return FeatureCreator::CreateCircumscribedPolygonPolylineFeature(
                input.sides, input.centre, input.size, input.degrees);
        case Polygon2dCommand::kCentreAndSide:
            return FeatureCreator::CreateOneSidePolygonPolylineFeature(input.sides, input.centre,
                                                                       input.size, input.degrees);
        case Polygon2dCommand::kTwoVertices:
            return FeatureCreator::CreateVertexPolygonPolylineFeature(
                input.sides, input.firstVertex, input.secondVertex);
        default:
            return nullptr;
    }
}

// Reads the polygon's inputs either as they are held (a step) or as they
// are live under the cursor (a preview): the cursor stands in for an empty
// point, and for an empty rotation angle the direction to the cursor. The
// answer is what Execute gives for them: 1 complete, 2 more input, 3
// refused.
class InputReader {
public:
    // A null cursor selects the held values. The cursor is kept as a pointer, so the point has to
    // outlive the reader.
    InputReader(const CommandBase& command, const TqGePnt2d* cursor)
        : m_command(command), m_cursor(cursor) {}

    // Fills input row by row and stops at the first row that is empty or refused, so input is
    // complete only when the answer is kExecuteDone.
    int Read(PolygonInput& input) const {
        // Four rows are the fewest a construction has: sides, construction and two vertices. The
        // fifth row of the others is checked in ReadAboutCentre.
        if (m_command.GetParameterCount() < 4) {
            return kExecuteMoreInput;
        }
        IntegerParameterItem sides;
        if (!Value(0, sides) || !sides.GetValue(input.sides)) {
            return kExecuteMoreInput;
        }
        // Tested before the later rows are read, so a bad count is refused at once, even while the
        // points are still empty.
        if (!IsSideCount(input.sides)) {
            return Refuse(kIdsSideCountOutOfRange);
        }
        // The choice is read from the held item in a preview as well, since the cursor has nothing
        // to offer for a list.
        const auto* construction =
            dynamic_cast<const ListParameterItem*>(m_command.GetCurrentItem(1));
        if (construction == nullptr || !construction->GetSelectedIndex(input.construction)) {
            return kExecuteRejected;
        }
        switch (input.construction) {
            case Polygon2dCommand::kInscribed:
            case Polygon2dCommand::kCircumscribed:
            case Polygon2dCommand::kCentreAndSide:
                return ReadAboutCentre(input);
            case Polygon2dCommand::kTwoVertices:
                // The vertices are taken from whatever items are current in rows 2 and 3. If both
                // come out at the same place, the polygon has no side to start from and is
                // refused.
                if (!Point(m_command.GetCurrentItemId(2), input.firstVertex) ||
                    !Point(m_command.GetCurrentItemId(3), input.secondVertex)) {
                    return kExecuteMoreInput;
                }
                return input.firstVertex.IsEqual(input.secondVertex, kPointTolerance)
                           ? Refuse(kIdsSamePoints)
                           : kExecuteDone;
            default:
                return kExecuteRejected;
        }
    }

    // Why Read refused the input, a string id; 0 when it did not.
    unsigned GetRefusal() const { return m_refusal; }

private:
    // Keeps the reason for Execute to show. A rejection returned without this call leaves the
    // reason at 0, and Execute then passes the plain answer on.
    int Refuse(unsigned why) const {
        m_refusal = why;
        return kExecuteRejected;
    }

    int ReadAboutCentre(PolygonInput& input) const {
        // The rows are sides, construction, centre, size and rotation, so the size is read from
        // row 3 and the rotation from row 4.
        if (m_command.GetParameterCount() < 5 || !Point(Polygon2dCommand::kCentre, input.centre)) {
            return kExecuteMoreInput;
        }
        // The current item of row 3 decides how the size is found: measured from the centre to a
        // point, or given as a radius or side length.
        switch (m_command.GetCurrentItemId(3)) {
            case Polygon2dCommand::kCirclePoint: {
                TqGePnt2d onCircle;
                if (!Point(Polygon2dCommand::kCirclePoint, onCircle)) {
                    return kExecuteMoreInput;
                }
                if (onCircle.IsEqual(input.centre, kPointTolerance)) {
                    return Refuse(kIdsRadiusNotPositive);
                }
                // With centre (0, 0) and circle point (3, 4) the size is 5.
                input.size = input.centre.Distance(onCircle);
                break;
            }
            case Polygon2dCommand::kRadius:
            case Polygon2dCommand::kSideLength: {
                LengthParameterItem length;
                if (!Value(3, length) || !length.GetValue(input.size)) {
                    return kExecuteMoreInput;
                }
                // Written as a negated test so that a value that is not a number is refused along
                // with zero and negative ones.
                if (!(input.size > 0.0)) {
                    return Refuse(m_command.GetCurrentItemId(3) == Polygon2dCommand::kRadius
                                      ? kIdsRadiusNotPositive
                                      : kIdsLengthNotPositive);
                }
                break;
            }
            default:
                return kExecuteRejected;
        }
        input.degrees = 0.0;
        switch (m_command.GetCurrentItemId(4)) {
            case Polygon2dCommand::kRotationPoint: {
                TqGePnt2d towards;
                if (!Point(Polygon2dCommand::kRotationPoint, towards)) {
                    return kExecuteMoreInput;
                }
                input.degrees = DirectionDegrees(input.centre, towards);
                break;
            }
            case Polygon2dCommand::kRotationAngle:
                // Only a preview with no angle given takes this way. A step with an empty angle
                // falls to the other branch and asks for more input.
                if (m_cursor != nullptr && m_command.IsParameterEmpty(4)) {
                    // Until an angle is typed the preview turns with the cursor.
                    input.degrees = DirectionDegrees(input.centre, *m_cursor);
                } else {
                    AngleParameterItem angle;
                    if (!Value(4, angle) || !angle.GetValue(input.degrees)) {
                        return kExecuteMoreInput;
                    }
                }
                break;
            // Another item in the rotation row is not an error: the polygon keeps the 0 degrees
            // set above.
            default:
                break;
        }
        return kExecuteDone;
    }

    // The current value of parameter index into out; live for a preview.
    bool Value(int index, ParameterItemBase& out) const {
        if (m_cursor != nullptr) {
            return m_command.GetParameterValue(index, out);
        }
        const ParameterItemBase* item = m_command.GetCurrentItem(index);
        // Rows can offer items of different kinds, such as a point or a length for the size, so
        // the type has to match before Copy.
        if (item == nullptr || item->IsEmpty() || item->GetType() != out.GetType()) {
            return false;
        }
        out.Copy(*item);
        return true;
    }

    // Looks the item up by id, not by row. The preview takes the live value, and a step takes the
    // one the item holds.
    bool Point(int itemId, TqGePnt2d& point) const {
        PointParameterItem value;
        if (m_cursor != nullptr) {
            return m_command.GetParameterValueById(itemId, value) && value.GetValue(point);
        }
        return m_command.GetItemPoint(m_command.FindItemById(itemId), point, 1);
    }

    const CommandBase& m_command;
    const TqGePnt2d* m_cursor;
    // Mutable because Read is const but still has to leave the reason behind.
    mutable unsigned m_refusal = 0;
};

}  // namespace

// Makes the five rows of the inscribed form: sides 0, construction 1, centre 2, size 3, rotation
// 4. InputReader and the row numbers in RebuildParameters count on this order.
void Polygon2dCommand::CreateParameters() {
    IntegerParameterItem sides;
    sides.SetKeepMode(kKeepWhileRunning);
    AddParameterRow(ParameterOf({&Named(sides, kSides, kIdsSides, kIdsSidesHelp)}));

    ListParameterItem construction;
    construction.SetOptionsFromResource(kIdsConstructionOptions);
    // The construction values serve directly as list indexes, so the options in the resource have
    // to stand in the order of those values.
    construction.SetSelectedIndex(kInscribed);
    construction.SetDefaultIndex(kInscribed);
    construction.SetClearable(false);
    construction.SetKeepMode(kKeepAlways);
    AddParameterRow(
        ParameterOf({&Named(construction, kConstruction, kIdsConstruction, kIdsConstructionHelp)}));

    PointParameterItem centre;
    AddParameterRow(ParameterOf({&Named(centre, kCentre, kIdsCentre, kIdsCentreHelp)}));

    PointParameterItem onCircle;
    LengthParameterItem radius;
    radius.SetKeepMode(kKeepWhileRunning);
    AddParameterRow(
        ParameterOf({&Named(onCircle, kCirclePoint, kIdsCirclePoint, kIdsCirclePointHelp),
                     &Named(radius, kRadius, kIdsRadius, kIdsRadiusHelp)}));

    PointParameterItem towards;
    // The rotation is measured about the centre, so the centre is also the base point for picking
    // its direction.
    towards.SetBasePointItemId(kCentre);
    AngleParameterItem angle;
    angle.SetKeepMode(kKeepWhileRunning);
    AddParameterRow(
        ParameterOf({&Named(towards, kRotationPoint, kIdsRotationPoint, kIdsRotationPointHelp),
                     &Named(angle, kRotationAngle, kIdsRotationAngle, kIdsRotationAngleHelp)}));
}

// Accepts a change of item in any row that exists and leaves the rows alone; a new construction
// takes effect through Execute.
bool Polygon2dCommand::CanChangeItem(int parameterIndex, int) {
    return parameterIndex >= 0 && parameterIndex < GetParameterCount();
}

// Fits the rows after the construction row at index to the chosen construction. Rows that the old
// and new forms share stay with what they hold, so going from inscribed to circumscribed changes
// no row at all. A list without a selection is rejected before anything is moved.
int Polygon2dCommand::RebuildParameters(int index) {
    const auto* list = dynamic_cast<const ListParameterItem*>(GetCurrentItem(index));
    int construction = -1;
    if (list == nullptr || !list->GetSelectedIndex(construction)) {
        return kExecuteRejected;
    }
    // All lookups are done before the first removal, and -1 marks an item that has no row. The
    // size and rotation rows are looked up under both of their items, and either one found means
    // the row is there.
    const int centre = FindParameterIndexByItemId(kCentre);
    const int onCircle = FindParameterIndexByItemId(kCirclePoint);
    const int radius = FindParameterIndexByItemId(kRadius);
    const int towards = FindParameterIndexByItemId(kRotationPoint);
    const int angle = FindParameterIndexByItemId(kRotationAngle);
    const int sideLength = FindParameterIndexByItemId(kSideLength);
    const int firstVertex = FindParameterIndexByItemId(kFirstVertex);
    const int secondVertex = FindParameterIndexByItemId(kSecondVertex);
    switch (construction) {
        case kInscribed:
        case kCircumscribed:
        case kCentreAndSide: {
            // Later parameters first, so the indexes looked up still hold.
            RemoveParameterRow(secondVertex);
            RemoveParameterRow(firstVertex);
            if (construction == kCentreAndSide) {
                // Going from inscribed to centre and side, row 3 is removed and the rotation moves
                // up from 4 to 3. The side length then goes in at 1 + 2 = 3, which pushes the
                // rotation back to 4.
                RemoveParameterRow(onCircle != -1 ? onCircle : radius);
            } else {
                RemoveParameterRow(sideLength);
            }
            // The insertions run from the lowest row to the highest, because each position assumes
            // the rows before it are in place. Coming from two vertices, the centre, size and
            // rotation go in at 2, 3 and 4.
            if (centre == -1) {
                PointParameterItem point;
                InsertParameterRow(index + 1, ParameterOf({&Named(point, kCentre, kIdsCentre)}));
            }
            if (construction != kCentreAndSide && onCircle == -1 && radius == -1) {
                PointParameterItem point;
                LengthParameterItem length;
                length.SetKeepMode(kKeepWhileRunning);
                InsertParameterRow(index + 2,
                                   ParameterOf({&Named(point, kCirclePoint, kIdsCirclePoint),
                                                &Named(length, kRadius, kIdsRadius)}));
            }
            if (construction == kCentreAndSide && sideLength == -1) {
                LengthParameterItem length;
                length.SetKeepMode(kKeepWhileRunning);
                InsertParameterRow(index + 2,
                                   ParameterOf({&Named(length, kSideLength, kIdsSideLength)}));
            }
            if (towards == -1 && angle == -1) {
                PointParameterItem point;
                point.SetBasePointItemId(kCentre);
                AngleParameterItem degrees;
                degrees.SetKeepMode(kKeepWhileRunning);
                InsertParameterRow(
                    index + 3, ParameterOf({&Named(point, kRotationPoint, kIdsRotationPoint),
                                            &Named(degrees, kRotationAngle, kIdsRotationAngle)}));
            }
            return kExecuteDone;
        }
        case kTwoVertices:
            // A first vertex row shows that the form already fits, and both vertices are left as
            // they are.
            if (firstVertex == -1) {
                // Counts down so that a removal does not shift the rows still to go. Five rows
                // shrink to sides and construction, and a number past the end is turned into -1.
                // The numbers fit a construction in row 1.
                for (const int removed : {4, 3, 2}) {
                    RemoveParameterRow(removed < GetParameterCount() ? removed : -1);
                }
                PointParameterItem first;
                // The two vertices name each other as base point, so either one can be picked
                // relative to the other.
                first.SetBasePointItemId(kSecondVertex);
                InsertParameterRow(index + 1,
                                   ParameterOf({&Named(first, kFirstVertex, kIdsFirstVertex)}));
                PointParameterItem second;
                second.SetBasePointItemId(kFirstVertex);
                InsertParameterRow(index + 2,
                                   ParameterOf({&Named(second, kSecondVertex, kIdsSecondVertex)}));
            }
            return kExecuteDone;
        default:
            return kExecuteRejected;
    }
}

int Polygon2dCommand::Execute(int parameterIndex) {
    // The index is tested first because it may lie outside the rows, and only a step on the
    // construction row leads to a rebuild.
    if (parameterIndex >= 0 && parameterIndex < GetParameterCount() &&
        GetCurrentItem(parameterIndex) != nullptr &&
        GetCurrentItemId(parameterIndex) == kConstruction) {
        // The rebuild has to come before the reader, which would otherwise look for the new
        // construction's values in the old rows.
        if (const int rebuilt = RebuildParameters(parameterIndex); rebuilt != kExecuteDone) {
            return rebuilt;
        }
    }
    PolygonInput input;
    const InputReader reader(*this, nullptr);
    if (const int read = reader.Read(input); read != kExecuteDone) {
        // A refusal with a reason goes through RefuseInput with its string id; other answers are
        // returned as they are.
        return read == kExecuteRejected && reader.GetRefusal() != 0
                   ? RefuseInput(reader.GetRefusal())
                   : read;
    }
    return AddShapeFeature(CreatePolygon(input), kExecuteDoneRestart);
}

void Polygon2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d& local,
                                   unsigned) {
    PolygonInput input;
    // Incomplete and refused input look the same here: nothing is drawn, and the reason for a
    // refusal is not reported while the cursor moves.
    if (InputReader(*this, &local).Read(input) != kExecuteDone) {
        return;
    }
    std::unique_ptr<Polyline2dFeature> polygon = CreatePolygon(input);
    if (polygon == nullptr) {
        return;
    }
    // The attributes go on before drawing, since the polygon comes from the creator without the
    // command's current ones.
    ApplyCurrentAttributes(*polygon);
    DrawRubberbandFeature(*polygon);
}

}  // namespace QK2Command
