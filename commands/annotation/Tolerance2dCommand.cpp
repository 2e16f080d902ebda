/*
 * Composes a tolerance text in a dialog at the start, stores it in the text item and then places
 * it at a point. OnBegin fills the item, Execute adds the feature once text and position are both
 * there, and DrawPreview draws it in the meantime. Both go through CreateTolerance, which builds
 * the feature from the current dimension setting.
 */
#include "commands/annotation/Tolerance2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Tolerance2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "platform/MessageBox.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsToleranceText = 10709,
    kIdsToleranceTextHelp = 11142,
    kIdsTolerancePosition = 10729,
    kIdsTolerancePositionHelp = 11143,
};

const QString kToleranceIdentifier = QStringLiteral("Talwick.Shape.Tolerance");

}  // namespace

void Tolerance2dCommand::CreateParameters() {
    TextParameterItem text;
    AddSingleItemParameter(text, kText, kIdsToleranceText, kIdsToleranceTextHelp);
    PointParameterItem position;
    AddSingleItemParameter(position, kPosition, kIdsTolerancePosition, kIdsTolerancePositionHelp);
}

bool Tolerance2dCommand::OnBegin() {
    // Under another identifier the command starts without the dialog, and the text item has to be
    // filled in some other way before Execute goes on.
    if (GetIdentifier() != kToleranceIdentifier) {
        return true;
    }
    CommandManager* manager = GetManager();
    if (manager == nullptr) {
        return false;
    }
    Draw2dDocument* document = manager->GetDocument();
    QString text;
    // A missing document does not stop the dialog; it is then given a null document and a null
    // setting. Cancelling or confirming an empty text makes the start fail.
    if (manager->RunToleranceEditDialog(
            text, document, document != nullptr ? document->GetDimensionSetting() : nullptr) !=
            platform::kIdOk ||
        text.isEmpty()) {
        return false;
    }
    auto* item = dynamic_cast<TextParameterItem*>(FindItemById(kText));
    if (item == nullptr) {
        return false;
    }
    // CommandBase::Begin applies the defaults before it calls OnBegin, so they cannot overwrite
    // the text set here.
    item->SetText(text);
    return true;
}

// The items may be filled in either order: an absent item, an empty one or an empty text just asks
// for more input, and nothing is created until both are complete.
int Tolerance2dCommand::Execute(int /*parameterIndex*/) {
    const auto* text = dynamic_cast<const TextParameterItem*>(FindItemById(kText));
    const auto* position = dynamic_cast<const PointParameterItem*>(FindItemById(kPosition));
    QString frame;
    TqGePnt2d point;
    if (text == nullptr || position == nullptr || text->IsEmpty() || !text->GetText(frame) ||
        frame.isEmpty() || position->IsEmpty() || !position->GetValue(point)) {
        return kExecuteMoreInput;
    }
    return CreateTolerance(frame, point, AnnotationBuilder::kAdd) ? kExecuteDone
                                                                  : kExecuteDoneRestart;
}

// Only the position is required here. Without a text the frame string stays empty and is still
// passed on to CreateTolerance, whereas Execute insists on a text.
void Tolerance2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    QString frame;
    if (const auto* text = dynamic_cast<const TextParameterItem*>(FindItemById(kText));
        text != nullptr && !text->IsEmpty()) {
        text->GetText(frame);
    }
    // The position item gives the cursor's point while it is empty.
    PointParameterItem position;
    TqGePnt2d point;
    if (!GetParameterValueById(kPosition, position) || !position.GetValue(point)) {
        return;
    }
    CreateTolerance(frame, point, AnnotationBuilder::kDraw);
}

// Returns false without a dimension setting or when no feature could be made; otherwise Finish
// decides the result for the given mode.
bool Tolerance2dCommand::CreateTolerance(const QString& text, const TqGePnt2d& point, int mode) {
    const AnnotationBuilder builder(*this);
    DimensionSetting setting;
    if (!builder.GetDimensionSetting(setting)) {
        return false;
    }
    const std::unique_ptr<Tolerance2dFeature> frame =
        FeatureCreator::CreateToleranceFeature(nullptr, text, point, &setting);
    return frame != nullptr && builder.Finish(*frame, mode);
}

}  // namespace QK2Command
