/*
 * Finds circles or arcs tangent to picked curves and draws or adds one of them. The base class
 * drives both paths: Execute and DrawPreview call the virtual Solve, which reads the inputs, runs
 * the solver and reports how many candidates were found; the base then picks a candidate by the
 * selection point. The derived classes supply the parameter rows and the matching solver call for
 * two or three curves. The live flag travels through all the read helpers, so a preview and a step
 * share the same code. The solver object lives only for one call and carries the candidates
 * between the two stages.
 */
#include "commands/shape/TangentCircleCommandBase.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/shape/ConstrainedCircleChoice.h"
#include "core/vivoru/create/FeatureConstrainedCircle.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <limits>

namespace QK2Command {

namespace {

// "No circle or arc touches the picked curves with these values."
constexpr unsigned kIdsNoTangentCircle = 50900;
// "An arc needs two different curves to touch."
constexpr unsigned kIdsTwoDifferentCurves = 50901;
// The candidates a Shift preview shows besides the one that would be taken.
constexpr int kOtherCandidateColor = 11;
constexpr int kOtherCandidateLineType = 2;

enum TangentCircleStringId : unsigned {
    kIdsNoHelp = 0,
    kIdsFeature = 10715,
    kIdsFirstFeature = 10780,
    kIdsSecondFeature = 10781,
    kIdsFirstFeatureHelp = 10464,
    kIdsSecondFeatureHelp = 10465,
    kIdsThirdFeatureHelp = 10467,
    kIdsThroughPoint = 10722,
    kIdsThroughPointHelp = 10453,
    kIdsRadius = 10750,
    kIdsRadiusHelp = 10454,
    kIdsSelectionPoint = 10735,
    kIdsCircleSelectionHelp = 10502,
    kIdsArcSelectionHelp = 10463,
};

// A row index counted from zero, not an item id: the two curves are rows 0 and 1, the row for
// point or radius is 2. It has to move along if CreateParameters puts another row in front.
constexpr int kTwoTangentValueParameter = 2;

}  // namespace

FeatureParameterItem TangentCircleCommandBase::TangentFeatureItem() {
    FeatureParameterItem feature;
    feature.SetFeatureTypeMask(kTangentFeatureMask);
    feature.SetPickOption(true);
    return feature;
}

// A live read can't be judged from the stored item, which may still be empty while the cursor
// supplies the value, so the answer is left to the read that follows.
bool TangentCircleCommandBase::HasValue(int itemId, bool live) const {
    if (live) {
        return true;
    }
    const ParameterItemBase* item = FindItemById(itemId);
    return item != nullptr && !item->IsEmpty();
}

int TangentCircleCommandBase::ReadFeature(int itemId, bool live, FeatureLayout& picked,
                                          std::unique_ptr<Feature2dBase>& feature) const {
    FeatureParameterItem value;
    if (live) {
        if (!GetParameterValueById(itemId, value)) {
            return kExecuteMoreInput;
        }
    } else {
        const ParameterItemBase* item = FindItemById(itemId);
        // The type is checked before Copy, so an item of another kind counts as not given.
        if (item == nullptr || item->IsEmpty() || item->GetType() != kItemFeature) {
            return kExecuteMoreInput;
        }
        value.Copy(*item);
    }
    const CommandManager* manager = GetManager();
    const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    // The document is asked before the conversion, which separates the two failures: a feature
    // that is gone asks for a new pick, while a null from the conversion below means a rejection.
    if (!value.GetFeature(picked) || document == nullptr ||
        document->GetFeature(picked.GetFeatureRecord()) == nullptr) {
        return kExecuteMoreInput;
    }
    feature = ConvertPickedFeature(picked);
    return feature != nullptr ? kExecuteDone : kExecuteRejected;
}

int TangentCircleCommandBase::ReadFeatures(
    std::initializer_list<int> itemIds, bool live, std::vector<FeatureLayout>& picked,
    std::vector<std::unique_ptr<Feature2dBase>>& features) const {
    // Presence is checked for all items before the first is read. With an unconvertible first
    // curve and an empty second one, a step therefore answers kExecuteMoreInput and not
    // kExecuteRejected.
    for (const int id : itemIds) {
        if (!HasValue(id, live)) {
            return kExecuteMoreInput;
        }
    }
    for (const int id : itemIds) {
        // The slots are appended before the read fills them, so index 0 of both vectors belongs to
        // the first id, index 1 to the second. After a failure the last slot may hold a null
        // feature; use the vectors only on kExecuteDone.
        picked.emplace_back();
        features.emplace_back();
        if (const int read = ReadFeature(id, live, picked.back(), features.back());
            read != kExecuteDone) {
            return read;
        }
    }
    return kExecuteDone;
}

bool TangentCircleCommandBase::ReadPoint(int itemId, bool live, TqGePnt2d& point) const {
    if (live) {
        PointParameterItem value;
        return GetParameterValueById(itemId, value) && GetItemPoint(&value, point, 1);
    }
    const ParameterItemBase* item = FindItemById(itemId);
    return item != nullptr && !item->IsEmpty() && GetItemPoint(item, point, 1);
}

bool TangentCircleCommandBase::ReadRadius(int itemId, bool live, double& radius) const {
    LengthParameterItem value;
    if (live) {
        return GetParameterValueById(itemId, value) && value.GetValue(radius);
    }
    // dynamic_cast passes a null pointer through as null, so the one test below covers both a
    // missing item and one that is not a length.
    const auto* item = dynamic_cast<const LengthParameterItem*>(FindItemById(itemId));
    return item != nullptr && !item->IsEmpty() && item->GetValue(radius);
}

int TangentCircleCommandBase::Execute(int) {
    FeatureConstrainedCircle solver;
    int found = 0;
    // Unfinished or rejected input goes back unchanged; the message about no tangent circle is
    // kept for input that was complete but gave no candidate.
    if (const int read = Solve(solver, false, found); read != kExecuteDone) {
        return read;
    }
    if (found == 0 || solver.GetConstrainedCount() == 0) {
        return RefuseInput(kIdsNoTangentCircle);
    }
    return AddConstrainedCandidate(*this, solver, found, GetSelectionItemId());
}

void TangentCircleCommandBase::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                           unsigned keyFlags) {
    FeatureConstrainedCircle solver;
    int found = 0;
    // A preview has nothing to report, so every failure simply draws nothing.
    if (Solve(solver, true, found) != kExecuteDone || found == 0 ||
        solver.GetConstrainedCount() == 0) {
        return;
    }
    // NaN stands for "no selection point". The result of ReadPoint is ignored on purpose: without
    // a point the preview still goes on, and PreviewCandidateIndex makes the choice.
    TqGePnt2d selection(std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::quiet_NaN());
    ReadPoint(GetSelectionItemId(), true, selection);
    const int chosen = PreviewCandidateIndex(solver, selection);
    if (PreviewsAllCandidatesWithShift() && (keyFlags & CommandManager::kShift) != 0) {
        Feature2dList candidates;
        // The loop runs over the solver's own indices, so skipping a candidate that can't be
        // created does not shift the comparison with chosen.
        for (int i = 0; i < solver.GetConstrainedCount(); ++i) {
            std::unique_ptr<Feature2dBase> candidate = CreateCandidate(*this, solver, i);
            if (candidate == nullptr) {
                continue;
            }
            // Only the others are recoloured; the candidate that would be taken keeps the look
            // CreateCandidate gave it.
            if (i != chosen) {
                candidate->SetColorNo(kOtherCandidateColor);
                candidate->SetLineTypeNo(kOtherCandidateLineType);
            }
            candidates.AddFeature(std::move(candidate));
        }
        DrawRubberbandFeatureList(candidates);
        candidates.RemoveAllFeatures();
        return;
    }
    if (const std::unique_ptr<Feature2dBase> shape = CreateCandidate(*this, solver, chosen)) {
        DrawRubberbandFeature(*shape);
    }
}

void TwoTangentCircleCommandBase::CreateParameters() {
    // The circle's rows go by their names alone.
    const bool arcs = DrawsArcs();
    FeatureParameterItem first = TangentFeatureItem();
    AddSingleItemParameter(first, kFirstFeature, kIdsFirstFeature,
                           arcs ? kIdsFirstFeatureHelp : kIdsNoHelp);
    FeatureParameterItem second = TangentFeatureItem();
    AddSingleItemParameter(second, kSecondFeature, kIdsSecondFeature,
                           arcs ? kIdsSecondFeatureHelp : kIdsNoHelp);
    // Point and radius are two alternatives of one row, so only one of them is asked for. The
    // point is added first although its id, 3, is higher than the radius's 2; Solve therefore goes
    // by the current item's id and not by its position.
    auto value = std::make_unique<CommandParameter>();
    PointParameterItem point;
    AddAlternative(*value, point, kThroughPoint, kIdsThroughPoint,
                   arcs ? kIdsThroughPointHelp : kIdsNoHelp);
    LengthParameterItem radius;
    AddAlternative(*value, radius, kRadius, kIdsRadius, arcs ? kIdsRadiusHelp : kIdsNoHelp);
    AddParameter(value);
    PointParameterItem selection;
    AddSingleItemParameter(selection, kSelectionPoint, kIdsSelectionPoint,
                           arcs ? kIdsArcSelectionHelp : kIdsNoHelp);
}

int TwoTangentCircleCommandBase::Solve(FeatureConstrainedCircle& solver, bool live,
                                       int& found) const {
    std::vector<FeatureLayout> picked;
    std::vector<std::unique_ptr<Feature2dBase>> features;
    if (const int read = ReadFeatures({kFirstFeature, kSecondFeature}, live, picked, features);
        read != kExecuteDone) {
        return read;
    }
    // An arc from a curve back to the same curve has no second touch.
    if (DrawsArcs() && picked[0] == picked[1]) {
        // The preview follows the cursor and may pass over the first curve again at any moment, so
        // it rejects silently; only a step shows the message.
        return live ? kExecuteRejected : RefuseInput(kIdsTwoDifferentCurves);
    }
    // The alternative now current in the value row selects the solver overload: a point as third
    // argument asks for a curve through it, a double for a curve of that radius.
    const int valueId = GetCurrentItemId(kTwoTangentValueParameter);
    if (valueId == kThroughPoint) {
        TqGePnt2d point;
        if (!ReadPoint(kThroughPoint, live, point)) {
            return kExecuteMoreInput;
        }
        // Zero found is still kExecuteDone here, because the inputs were read completely; Execute
        // and DrawPreview test the count themselves.
        found = DrawsArcs()
                    ? solver.FindConstrainedArc(features[0].get(), features[1].get(), point)
                    : solver.FindConstrainedCircle(features[0].get(), features[1].get(), point);
        return kExecuteDone;
    }
    double radius = 0.0;
    if (!ReadRadius(kRadius, live, radius)) {
        return kExecuteMoreInput;
    }
    found = DrawsArcs()
                ? solver.FindConstrainedArc(features[0].get(), features[1].get(), radius)
                : solver.FindConstrainedCircle(features[0].get(), features[1].get(), radius);
    return kExecuteDone;
}

void ThreeTangentCircleCommandBase::CreateParameters() {
    const unsigned help[] = {kIdsFirstFeatureHelp, kIdsSecondFeatureHelp, kIdsThirdFeatureHelp};
    for (const int id : {kFirstFeature, kSecondFeature, kThirdFeature}) {
        FeatureParameterItem feature = TangentFeatureItem();
        // The id doubles as the index into help, which works because the three curve ids are 0, 1
        // and 2. Renumbering them would pick the wrong text or read past the array.
        AddSingleItemParameter(feature, id, kIdsFeature, help[id]);
    }
    PointParameterItem selection;
    AddSingleItemParameter(selection, kSelectionPoint, kIdsSelectionPoint,
                           DrawsArcs() ? kIdsArcSelectionHelp : kIdsCircleSelectionHelp);
}

int ThreeTangentCircleCommandBase::Solve(FeatureConstrainedCircle& solver, bool live,
                                         int& found) const {
    std::vector<FeatureLayout> picked;
    std::vector<std::unique_ptr<Feature2dBase>> features;
    if (const int read =
            ReadFeatures({kFirstFeature, kSecondFeature, kThirdFeature}, live, picked, features);
        read != kExecuteDone) {
        return read;
    }
    // The type of the third argument again selects the overload, here a feature, so no radius or
    // point is read in this mode.
    found =
        DrawsArcs()
            ? solver.FindConstrainedArc(features[0].get(), features[1].get(), features[2].get())
            : solver.FindConstrainedCircle(features[0].get(), features[1].get(), features[2].get());
    return kExecuteDone;
}

}  // namespace QK2Command
