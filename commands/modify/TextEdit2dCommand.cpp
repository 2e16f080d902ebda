/*
 * Edits the string of one text, lead or balloon in a dialog and lays the feature out again.
 * Execute reads the string with GetFeatureText, lets the dialog change it, writes it into a copy
 * with SetFeatureText and updates the stored feature from that copy. The two helpers and the
 * selection test must cover the same three kinds, or a feature could be picked that cannot be read
 * or written.
 */
#include "commands/modify/TextEdit2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/MessageBox.h"

#include <vector>

namespace QK2Command {

namespace {

constexpr unsigned kIdsFeature = 10715;
// Texts, leads and balloons.
constexpr std::uint32_t kTextFeatureMask = 0x6200;

// The string of a text, lead or balloon; false for another kind.
bool GetFeatureText(const Feature2dBase& feature, QString& text) {
    // The type value decides the cast, and static_cast does not check it, so each case must name
    // the class that goes with its kind.
    switch (feature.GetFeatureType()) {
        case kFeatureText:
            text = static_cast<const Text2dFeature&>(feature).GetText();
            return true;
        case kFeatureLead:
            text = static_cast<const Lead2dFeature&>(feature).GetText();
            return true;
        case kFeatureBalloon:
            text = static_cast<const Balloon2dFeature&>(feature).GetText();
            return true;
        default:
            return false;
    }
}

// Gives the copy its new string and lays it out again; false when a lead's
// shape cannot follow the string.
bool SetFeatureText(Feature2dBase& feature, const QString& text) {
    switch (feature.GetFeatureType()) {
        case kFeatureText: {
            auto& shape = static_cast<Text2dFeature&>(feature);
            if (shape.SetText(text) == 0) {
                return false;
            }
            // Has to follow SetText, since the layout rectangle depends on the new string.
            shape.SetAutoLayoutRect();
            return true;
        }
        case kFeatureLead: {
            auto& lead = static_cast<Lead2dFeature&>(feature);
            // The lead is laid out again just when it took the string; a zero from either call
            // makes the edit fail.
            return lead.SetText(text) != 0 &&
                   FeatureCreator::UpdateLeadFeature(&lead, nullptr) != 0;
        }
        case kFeatureBalloon:
            return static_cast<Balloon2dFeature&>(feature).SetText(text) != 0;
        default:
            return false;
    }
}

}  // namespace

TextEdit2dCommand::TextEdit2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

int TextEdit2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    static constexpr int kKinds[] = {kFeatureText, kFeatureLead, kFeatureBalloon};
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    // The size test comes first, since front() needs a vector that is not empty.
    return kinds.size() == 1 && SelectionTests::IsKindOneOf(kinds.front(), kKinds) ? 1 : 0;
}

void TextEdit2dCommand::CreateParameters() {
    FeatureParameterItem feature;
    feature.SetFeatureTypeMask(kTextFeatureMask);
    feature.SetFromPreselection(true);
    feature.SetEditableOnly(true);
    AddSingleItemParameter(feature, 0, kIdsFeature, 0);
}

int TextEdit2dCommand::Execute(int /*parameterIndex*/) {
    const auto* item = dynamic_cast<const FeatureParameterItem*>(GetCurrentItem(0));
    if (item == nullptr || item->IsEmpty()) {
        return kExecuteMoreInput;
    }
    FeatureRecord record;
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (!item->GetFeatureRecord(record) || document == nullptr) {
        return kExecuteRejected;
    }
    const Feature2dBase* feature = document->GetFeature(record);
    QString text;
    if (feature == nullptr || !GetFeatureText(*feature, text)) {
        return kExecuteRejected;
    }
    // An emptied string ends the command like a cancel, so an edit here cannot leave a feature
    // without text.
    if (manager->RunTextEditDialog(text) != platform::kIdOk || text.isEmpty()) {
        return kExecuteEnd;
    }
    // Looked up again: the stored value may have been replaced meanwhile.
    feature = document->GetFeature(record);
    if (feature == nullptr) {
        return kExecuteRejected;
    }
    document->BeginUndoOperation();
    // The copy takes the changes, so if the string is refused the stored feature stays as it was.
    const std::unique_ptr<Feature2dBase> copy = feature->CopyObject(kCopyBase | kCopyGeometry);
    const bool updated =
        copy != nullptr && SetFeatureText(*copy, text) &&
        document->UpdateFeature(record.GetRecordID(), copy.get(), 1, kCopyBase | kCopyGeometry);
    // Reached on failure too, so the undo operation opened above is closed either way.
    document->EndUndoOperation();
    return updated ? kExecuteDone : kExecuteDoneRestart;
}

}  // namespace QK2Command
