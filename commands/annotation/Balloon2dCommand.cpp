/*
 * Builds a balloon from its text and a place, which is either a leader's points or one point. The
 * first row chooses between one text and an upper text; choosing the upper one inserts a row for
 * the lower text and so moves the place row from index 1 to 2. Execute and DrawPreview therefore
 * ask PositionParameter for that index before they read the place. Both collect the points in one
 * array and hand it with the joined text to CreateBalloon, which adds or draws.
 */
#include "commands/annotation/Balloon2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/settings/BalloonSetting.h"

namespace QK2Command {

namespace {

// Names and help texts of the parameter rows; this command has no refusal messages of its own.
enum BalloonStringId : unsigned {
    kIdsBalloonText = 10709,
    kIdsBalloonTextHelp = 10474,
    kIdsBalloonUpperText = 10810,
    kIdsBalloonUpperTextHelp = 10475,
    kIdsBalloonLowerText = 10811,
    kIdsBalloonLowerTextHelp = 10476,
    kIdsBalloonLeadPoints = 10708,
    kIdsBalloonLeadPointsHelp = 10477,
    kIdsBalloonPoint = 10729,
    kIdsBalloonPointHelp = 10478,
};

// What Balloon2dFeature reads as the line between an upper and a lower text.
constexpr char kBalloonDivider[] = "\\|";

// False for a missing item, an item of another kind or one without input. The caller's text is
// then left as it was, so it should start out empty.
bool ReadBalloonText(const ParameterItemBase* item, QString& text) {
    const auto* textItem = dynamic_cast<const TextParameterItem*>(item);
    return textItem != nullptr && !textItem->IsEmpty() && textItem->GetText(text);
}

}  // namespace

void Balloon2dCommand::CreateParameters() {
    // Both texts are alternatives of row 0. The lower text gets no row here, because the single
    // text is the first alternative and CanChangeItem adds that row when it is needed.
    auto texts = std::make_unique<CommandParameter>();
    TextParameterItem text;
    AddAlternative(*texts, text, kText, kIdsBalloonText, kIdsBalloonTextHelp);
    TextParameterItem upper;
    AddAlternative(*texts, upper, kUpperText, kIdsBalloonUpperText, kIdsBalloonUpperTextHelp);
    AddParameterRow(std::move(texts));
    // The place has two alternatives as well, but switching between them changes no other row.
    auto place = std::make_unique<CommandParameter>();
    PointArrayParameterItem lead;
    lead.SetBasePointItemId(kLeadPoints);
    AddAlternative(*place, lead, kLeadPoints, kIdsBalloonLeadPoints, kIdsBalloonLeadPointsHelp);
    PointParameterItem point;
    AddAlternative(*place, point, kPoint, kIdsBalloonPoint, kIdsBalloonPointHelp);
    AddParameterRow(std::move(place));
}

bool Balloon2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    const CommandParameter* parameter = parameterIndex >= 0 && parameterIndex < GetParameterCount()
                                            ? GetParameter(parameterIndex)
                                            : nullptr;
    // Choosing the current alternative again is refused too; otherwise the lower row would be
    // removed and inserted anew, losing its text.
    if (parameter == nullptr || parameter->GetItem(alternative) == nullptr ||
        alternative == parameter->GetCurrentItemIndex()) {
        return false;
    }
    // Just row 0 decides whether there is a lower text. A change in another row needs no
    // rebuilding.
    if (parameterIndex != 0) {
        return true;
    }
    // The lower text follows the upper one; back to one text it goes, with
    // what it held.
    if (FindParameterIndexByItemId(kLowerText) == 1) {
        RemoveParameterRow(1);
    }
    // Index 1 puts the lower text between the upper text and the place, which is what
    // PositionParameter counts on with its answer 2.
    if (parameter->GetItem(alternative)->GetId() != kText) {
        TextParameterItem lower;
        InsertParameterRow(1, MakeSingleItemParameter(lower, kLowerText, kIdsBalloonLowerText,
                                                      kIdsBalloonLowerTextHelp));
    }
    return true;
}

QString Balloon2dCommand::ReadText() const {
    QString text;
    // The choice in row 0 decides, so a text entered under the other alternative does not leak
    // into the balloon.
    if (GetCurrentItemId(0) == kText) {
        ReadBalloonText(FindItemById(kText), text);
        return text;
    }
    QString upper;
    QString lower;
    const bool hasUpper = ReadBalloonText(FindItemById(kUpperText), upper);
    const bool hasLower = ReadBalloonText(FindItemById(kLowerText), lower);
    // One of the two is enough, and the divider is put in regardless: upper A without a lower text
    // gives A\|, and upper A with lower B gives A\|B. With both empty the result stays empty,
    // without a divider, so that Execute can tell that no text was given.
    if ((hasUpper && !upper.isEmpty()) || (hasLower && !lower.isEmpty())) {
        text = upper + QLatin1String(kBalloonDivider) + lower;
    }
    return text;
}

int Balloon2dCommand::PositionParameter() const {
    return GetCurrentItemId(0) == kText ? 1 : 2;
}

int Balloon2dCommand::Execute(int /*parameterIndex*/) {
    const QString text = ReadText();
    const int at = PositionParameter();
    // Row 0 may ask for index 2 while there are just two rows; the check keeps GetCurrentItem
    // inside the list.
    if (at >= GetParameterCount()) {
        return kExecuteMoreInput;
    }
    TqArrayOfGePnt2d points;
    const ParameterItemBase* item = GetCurrentItem(at);
    if (item == nullptr || item->IsEmpty()) {
        return kExecuteMoreInput;
    }
    if (const auto* lead = dynamic_cast<const PointArrayParameterItem*>(item)) {
        // A leader can take any number of points, so having some is not enough: the balloon waits
        // until the user has finished the array.
        if (!lead->IsFinished() || !lead->GetPoints(points)) {
            return kExecuteMoreInput;
        }
    } else {
        // A single point goes into the same array as a leader's, so CreateBalloon needs no second
        // form.
        TqGePnt2d point;
        if (!GetItemPoint(item, point, 1)) {
            return kExecuteRejected;
        }
        points.Add(point);
    }
    // Checked after the place, so text and place can be given in either order; the balloon is made
    // once both are there.
    if (text.isEmpty()) {
        return kExecuteMoreInput;
    }
    return CreateBalloon(text, points, AnnotationBuilder::kAdd) ? kExecuteDone
                                                                : kExecuteDoneRestart;
}

void Balloon2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    const int at = PositionParameter();
    if (at >= GetParameterCount()) {
        return;
    }
    TqArrayOfGePnt2d points;
    if (GetCurrentItemId(at) == kLeadPoints) {
        PointArrayParameterItem lead;
        // Unlike Execute, this does not ask whether the leader is finished, so the preview shows
        // it while it grows. An array without points is left out.
        if (!GetParameterValue(at, lead) || !lead.GetPoints(points) || points.Length() == 0) {
            return;
        }
    } else {
        PointParameterItem point;
        TqGePnt2d value;
        if (!GetParameterValue(at, point) || !point.GetValue(value)) {
            return;
        }
        points.Add(value);
    }
    // The text may still be empty here. The preview does not wait for it as Execute does.
    CreateBalloon(ReadText(), points, AnnotationBuilder::kDraw);
}

bool Balloon2dCommand::CreateBalloon(const QString& text, const TqArrayOfGePnt2d& points,
                                     int mode) {
    const AnnotationBuilder builder(*this);
    BalloonSetting setting;
    // Without a usable setting nothing is made, and Execute answers this like a refusal by the
    // document, with a restart.
    if (!builder.GetBalloonSetting(setting)) {
        return false;
    }
    const std::unique_ptr<Balloon2dFeature> balloon =
        FeatureCreator::CreateBalloonFeature(nullptr, text, points, &setting);
    return balloon != nullptr && builder.Finish(*balloon, mode);
}

}  // namespace QK2Command
