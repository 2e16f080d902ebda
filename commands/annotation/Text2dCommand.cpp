/*
 * Collects a text, an angle and a position and turns them into a text feature. The text comes
 * either from the dialog run in OnBegin or from the text item, and GetPlacedText hides that
 * difference from the other methods. Execute and DrawPreview both end in CreateText, one to add
 * the feature and the other to draw it, so preview and result are built the same way.
 */
#include "commands/annotation/Text2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "platform/MessageBox.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsAngle = 10707,
    kIdsText = 10709,
    kIdsPosition = 10729,
    kIdsTextHelp = 11139,
    kIdsAngleHelp = 11140,
    kIdsPositionHelp = 11141,
};

const QString kParagraphIdentifier = QStringLiteral("Talwick.Shape.TextParagraph");

}  // namespace

bool Text2dCommand::IsParagraph() const {
    return GetIdentifier() == kParagraphIdentifier;
}

// IsParagraph decides which items exist, so the identifier must be set before Initialize calls
// this. The paragraph variant has no kText item, and a lookup of that id finds nothing there.
void Text2dCommand::CreateParameters() {
    if (!IsParagraph()) {
        TextParameterItem text;
        text.SetHistoryEnabled(true);
        AddSingleItemParameter(text, kText, kIdsText, kIdsTextHelp);
    }
    AngleParameterItem angle;
    angle.SetValue(0.0);
    angle.SetDefaultValue(0.0);
    // CommandBase::Reset clears an angle kept this way, and SaveParameterHistory does not store
    // its value; both spare only kKeepAlways items.
    angle.SetKeepMode(kKeepWhileRunning);
    angle.SetHistoryEnabled(true);
    AddSingleItemParameter(angle, kAngle, kIdsAngle, kIdsAngleHelp);
    PointParameterItem position;
    AddSingleItemParameter(position, kPosition, kIdsPosition, kIdsPositionHelp);
}

bool Text2dCommand::OnBegin() {
    if (!IsParagraph()) {
        return true;
    }
    SetEndMode(kEndModeEnd);
    // Cleared before the dialog runs, so a cancelled dialog leaves no text of an earlier start for
    // GetPlacedText to return.
    m_paragraphText.clear();
    CommandManager* manager = GetManager();
    QString text;
    // The dialog's OK takes an empty text, but an empty text places nothing.
    if (manager == nullptr || manager->RunTextEditDialog(text) != platform::kIdOk ||
        text.isEmpty()) {
        return false;
    }
    m_paragraphText = text;
    return true;
}

bool Text2dCommand::GetPlacedText(QString& text) const {
    if (IsParagraph()) {
        text = m_paragraphText;
        return !text.isEmpty();
    }
    const auto* item = dynamic_cast<const TextParameterItem*>(FindItemById(kText));
    return item != nullptr && item->GetText(text);
}

// Reads the stored items and asks for more input until text, angle and position all have a value,
// so the order in which they are filled does not matter.
int Text2dCommand::Execute(int /*parameterIndex*/) {
    QString text;
    if (!GetPlacedText(text)) {
        return kExecuteMoreInput;
    }
    const auto* angle = dynamic_cast<const AngleParameterItem*>(FindItemById(kAngle));
    const auto* position = dynamic_cast<const PointParameterItem*>(FindItemById(kPosition));
    double degrees = 0.0;
    TqGePnt2d point;
    if (angle == nullptr || position == nullptr || !angle->GetValue(degrees) ||
        !position->GetValue(point)) {
        return kExecuteMoreInput;
    }
    return CreateText(text, degrees, point, AnnotationBuilder::kAdd) ? kExecuteDone
                                                                     : kExecuteDoneRestart;
}

// Works on local copies filled by GetParameterValueById instead of the stored items, and draws
// nothing while one of the values cannot be had.
void Text2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    QString text;
    AngleParameterItem angle;
    PointParameterItem position;
    double degrees = 0.0;
    TqGePnt2d point;
    if (!GetPlacedText(text) || !GetParameterValueById(kAngle, angle) || !angle.GetValue(degrees) ||
        !GetParameterValueById(kPosition, position) || !position.GetValue(point)) {
        return;
    }
    CreateText(text, degrees, point, AnnotationBuilder::kDraw);
}

// Builds a new feature on each call, for the preview too; the feature is owned here and released
// on return, after Finish has used it.
bool Text2dCommand::CreateText(const QString& text, double angle, const TqGePnt2d& position,
                               int mode) {
    const AnnotationBuilder builder(*this);
    TextSetting setting;
    if (!builder.GetTextSetting(setting)) {
        return false;
    }
    const std::unique_ptr<Text2dFeature> feature =
        FeatureCreator::CreateTextFeature(text, position, angle, &setting);
    if (feature == nullptr) {
        return false;
    }
    // The layout rectangle is set up after the text and setting are in the feature and before
    // Finish adds or draws it.
    feature->SetAutoLayout(1);
    feature->SetAutoLayoutRect();
    return builder.Finish(*feature, mode);
}

}  // namespace QK2Command
