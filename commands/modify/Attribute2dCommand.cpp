/*
 * Gathers the attribute sets of the picked features, lets one dialog edit them all, and writes the
 * results back. Execute reads the pick, refuses a mix of components and other features, and fills
 * a map from record id to attribute set. Components go through NamedComponentValues first so that
 * the dialog can show the definition's names; the write-back strips those names again. The
 * document is changed only after the dialog has returned 1, and each feature is replaced through
 * an edited copy.
 */
#include "commands/modify/Attribute2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "platform/LoadResString.h"

#include <map>

namespace QK2Command {

namespace {

constexpr int kAttributeFeaturesItem = 0;
constexpr unsigned kIdsAttributeFeatures = 10715;
constexpr unsigned kIdsAttributeFeaturesHelp = 10472;
constexpr unsigned kIdsAttributeKindsMixed = 10473;
constexpr unsigned kAttributeWarningStyle = 0x30;
constexpr int kAttributeFeatureMode = 0;
constexpr int kAttributeComponentMode = 2;

// A component's values under its definition's names; names the component
// has no value for come with an empty one.
FeatureAttribute NamedComponentValues(const Draw2dDocument& document,
                                      const DrawComponent2dFeature& component) {
    FeatureAttribute values;
    if (component.GetAttribute() != nullptr) {
        values = *component.GetAttribute();
    }
    const DrawComponent2dFeatureDefine* define =
        document.GetComponentDefineTable()->GetComponentDefine(
            component.GetDrawComponentDefineID());
    // Without a definition there are no names to join, so the component's stored values are
    // returned as they are.
    if (define == nullptr) {
        return values;
    }
    const FeatureAttribute& names = define->GetAttribute();
    FeatureAttribute named;
    // The definition decides which items appear and in what order; the component's values are
    // matched to it by id, not by position. With definition ids 1 and 3 and a component holding
    // only id 3, the result has id 1 empty and id 3 with its value. A value whose id the
    // definition lacks does not reach the result.
    for (int i = 0; i < names.GetAttributeCount(); ++i) {
        const std::int32_t id = names.GetAttributeId(i);
        QString value;
        for (int k = 0; k < values.GetAttributeCount(); ++k) {
            if (values.GetAttributeId(k) == id) {
                value = values.GetAttributeValue(k);
                break;
            }
        }
        const int index = named.AddAttribute(names.GetAttributeName(i), value);
        // The item takes the definition's id because the write-back drops the name, which leaves
        // the id as the only link between value and definition.
        named.GetAttributeItem(index)->SetId(id);
    }
    // The definition hands out ids above all of its items.
    named.SetNextAttributeId(names.GetNextAttributeId());
    return named;
}

}  // namespace

Attribute2dCommand::Attribute2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

void Attribute2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFromPreselection(true);
    features.SetEditableOnly(true);
    AddSingleItemParameter(features, kAttributeFeaturesItem, kIdsAttributeFeatures,
                           kIdsAttributeFeaturesHelp);
}

int Attribute2dCommand::Execute(int /*parameterIndex*/) {
    const auto* picked =
        dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kAttributeFeaturesItem));
    if (picked == nullptr || picked->IsEmpty()) {
        return kExecuteMoreInput;
    }
    std::vector<FeatureLayout> features;
    if (!picked->GetFeatures(features)) {
        return kExecuteMoreInput;
    }
    // Unlike a pick that is not given yet, a pick that reads well but holds no features ends the
    // step as rejected.
    if (features.empty()) {
        return kExecuteRejected;
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    CommandNotifyTarget* target = manager != nullptr ? manager->GetNotifyTarget() : nullptr;
    if (document == nullptr || target == nullptr) {
        return kExecuteRejected;
    }
    // The first feature sets the kind, and the loop below holds the others to it. This check is
    // also what makes the cast to DrawComponent2dFeature further down valid.
    const bool components =
        document->GetFeatureType(features.front().GetRecordID()) == kFeatureComponent;
    for (const FeatureLayout& feature : features) {
        if ((document->GetFeatureType(feature.GetRecordID()) == kFeatureComponent) != components) {
            CommandManager::ShowMessageBox(LoadResString(kIdsAttributeKindsMixed),
                                           kAttributeWarningStyle);
            return kExecuteDoneRestart;
        }
    }
    // Keyed by record id, so a record picked more than once gets one entry and is written once;
    // emplace keeps the first.
    std::map<std::int32_t, FeatureAttribute> sets;
    for (const FeatureLayout& feature : features) {
        const Feature2dBase* held = document->GetFeature(feature.GetRecordID());
        if (held == nullptr) {
            continue;
        }
        if (components) {
            sets.emplace(
                feature.GetRecordID(),
                NamedComponentValues(*document, static_cast<const DrawComponent2dFeature&>(*held)));
        } else {
            sets.emplace(feature.GetRecordID(), held->GetAttribute() != nullptr
                                                    ? *held->GetAttribute()
                                                    : FeatureAttribute());
        }
    }
    int prompt = 0;
    // The map is read again after this call, so it carries the edits. Any answer other than 1
    // leaves before the undo operation is opened.
    if (target->RunAttributeDialog(components ? kAttributeComponentMode : kAttributeFeatureMode,
                                   document, sets, prompt) != 1) {
        return kExecuteDone;
    }
    ScopedUndoOperation operation(*document);
    for (const auto& [id, edited] : sets) {
        const Feature2dBase* held = document->GetFeature(id);
        if (held == nullptr) {
            continue;
        }
        const std::unique_ptr<Feature2dBase> copy = held->CopyObject(kCopyAll);
        FeatureAttribute set = edited;
        if (components) {
            // A component keeps only its values, under the definition's ids.
            for (int i = set.GetAttributeCount() - 1; i >= 0; --i) {
                // The loop runs from the last index down because RemoveAttribute shifts the items
                // behind the removed one, and those have been handled already. Values left empty
                // are dropped, which undoes the empty entries NamedComponentValues added.
                set.GetAttributeItem(i)->SetName(QString());
                if (set.GetAttributeValue(i).isEmpty()) {
                    set.RemoveAttribute(i);
                }
            }
        }
        // A set without items is still stored when its flag is nonzero; only a set with neither is
        // cleared from the feature.
        if (set.GetAttributeCount() == 0 && set.GetFlag() == 0) {
            copy->ClearAttribute();
        } else {
            copy->SetAttribute(set);
        }
        document->UpdateFeature(id, copy.get(), 1, kCopyAll);
    }
    return kExecuteDone;
}

}  // namespace QK2Command
