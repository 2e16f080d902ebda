/*
 * Handles the rows that a chain of dimensions adds after its measured points, and turns them into
 * a result for the command. IdsAfter and the constructor fix the item ids, and AddTailParameters
 * builds the rows from them. SwitchStartRoad later adds or removes rows when the user changes how
 * the chain starts. On each step ReadTail collects the values into a DimensionChainTail, and
 * Conclude uses that tail to decide between asking for more, refusing and adding the chain. The
 * rows themselves live in the command; this class keeps only a reference to it and the ids, where
 * -1 stands for a row that does not exist.
 */
#include "commands/annotation/DimensionChain.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/annotation/DimensionInput.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/DimensionSetting.h"

namespace QK2Command {

namespace {

// The string ids 10813 and 10729 are also used in DimensionInput.cpp, so a changed text shows up
// in those rows too.
enum ChainTailStringId : unsigned {
    kIdsChainTextList = 10813,
    kIdsChainTextListHelp = 10367,
    kIdsChainTextOptions = 10846,
    kIdsChainPosition = 10729,
    kIdsChainSpacing = 10772,
    kIdsChainSpacingHelp = 10368,
    kIdsChainFurtherPoints = 10809,
    kIdsChainPickedDimension = 51403,
    kIdsChainPickedDimensionHelp = 51404,
};

}  // namespace

DimensionChain::DimensionChain(CommandBase& command, const DimensionChainIds& ids)
    : m_command(command), m_ids(ids) {}

// The offsets are fixed even where an input is left out. With lastPointId 1 a baseline chain gets
// position 3, spacing 4 and further 5, and a progressive one gets text 2, position 3 and further
// 5. The skipped number stays unused, so position and further have the same ids in every form.
DimensionChainIds DimensionChain::IdsAfter(int lastPointId, bool progressive, bool baseline) {
    DimensionChainIds ids;
    ids.progressiveText = progressive ? lastPointId + 1 : -1;
    ids.position = lastPointId + 2;
    ids.spacing = baseline ? lastPointId + 3 : -1;
    ids.further = lastPointId + 4;
    ids.furtherBase = lastPointId;
    return ids;
}

std::unique_ptr<CommandParameter> DimensionChain::MakeStartRow(int pointId, unsigned nameId,
                                                               unsigned helpId, int pickedId,
                                                               std::uint32_t mask) {
    auto row = std::make_unique<CommandParameter>();
    PointParameterItem point;
    CommandBase::AddAlternative(*row, point, pointId, nameId, helpId);
    FeatureParameterItem dimension = DimensionInput::PickItem(mask);
    CommandBase::AddAlternative(*row, dimension, pickedId, kIdsChainPickedDimension,
                                kIdsChainPickedDimensionHelp);
    return row;
}

// The order of the calls is the order of the rows. SwitchStartRoad relies on it when it puts the
// position back directly behind the progressive list.
void DimensionChain::AddTailParameters(unsigned positionHelp, unsigned furtherHelp) const {
    if (m_ids.progressiveText >= 0) {
        ListParameterItem text = DimensionInput::ChoiceList(kIdsChainTextOptions);
        m_command.AddParameterRow(CommandBase::MakeSingleItemParameter(
            text, m_ids.progressiveText, kIdsChainTextList, kIdsChainTextListHelp));
    }
    m_command.AddParameterRow(MakePositionRow(positionHelp));
    if (m_ids.spacing >= 0) {
        LengthParameterItem spacing;
        spacing.SetKeepMode(kKeepAlways);
        spacing.SetHistoryEnabled(true);
        m_command.AddParameterRow(CommandBase::MakeSingleItemParameter(
            spacing, m_ids.spacing, kIdsChainSpacing, kIdsChainSpacingHelp));
    }
    PointArrayParameterItem further;
    // The base id is narrowed to 16 bits, so furtherBase must hold a real id here; -1 would turn
    // into 65535.
    further.SetBasePointItemId(static_cast<std::uint16_t>(m_ids.furtherBase));
    m_command.AddParameterRow(CommandBase::MakeSingleItemParameter(
        further, m_ids.further, kIdsChainFurtherPoints, furtherHelp));
}

std::unique_ptr<CommandParameter> DimensionChain::MakePositionRow(unsigned positionHelp) const {
    PointParameterItem position;
    return CommandBase::MakeSingleItemParameter(position, m_ids.position, kIdsChainPosition,
                                                positionHelp);
}

bool DimensionChain::SwitchStartRoad(
    int alternative, int pickedId, std::initializer_list<int> pointIds,
    const std::function<std::unique_ptr<CommandParameter>(int)>& makePointRow,
    unsigned positionHelp) const {
    if (m_command.GetParameterCount() == 0) {
        return false;
    }
    // The road is chosen in row 0, so the start row has to stay the first row of the command.
    const CommandParameter* row = m_command.GetParameter(0);
    const ParameterItemBase* target = row->GetItem(alternative);
    if (target == nullptr || alternative == row->GetCurrentItemIndex()) {
        return false;
    }
    if (target->GetId() == pickedId) {
        // Each index is looked up just before its removal, because every removed row shifts the
        // ones behind it.
        for (const int id : pointIds) {
            m_command.RemoveParameterRow(m_command.FindParameterIndexByItemId(id));
        }
        m_command.RemoveParameterRow(m_command.FindParameterIndexByItemId(m_ids.position));
        return true;
    }
    // Row 0 is the start row, so the measured points go in from index 1. The counter also advances
    // over a point that is still there, which keeps the points in the order of pointIds.
    int at = 1;
    for (const int id : pointIds) {
        if (m_command.FindParameterIndexByItemId(id) < 0) {
            m_command.InsertParameterRow(at, makePointRow(id));
        }
        ++at;
    }
    if (m_command.FindParameterIndexByItemId(m_ids.position) < 0) {
        // After the progressive text list, where the chain has one.
        const int list = m_command.FindParameterIndexByItemId(m_ids.progressiveText);
        // With two points put back, at is 3. Without a list the position goes to row 3; with one,
        // the list has been pushed to row 3 and the position goes to row 4.
        m_command.InsertParameterRow(list >= 0 ? list + 1 : at, MakePositionRow(positionHelp));
    }
    return true;
}

int DimensionChain::ReadPickedDimension(int pickedId, PickedFeature& picked) const {
    const ParameterItemBase* item = m_command.FindItemById(pickedId);
    if (item == nullptr || item->IsEmpty()) {
        return kExecuteMoreInput;
    }
    // Default ids are enough, since ReadPickedFeature works only with the item id it is handed.
    return DimensionInput(m_command, DimensionInputIds())
        .ReadPickedFeature(pickedId, false, picked);
}

void DimensionChain::GiveSpacingDefault() const {
    auto* spacing = dynamic_cast<LengthParameterItem*>(m_command.FindItemById(m_ids.spacing));
    // Only an empty spacing is filled, so a value that was typed or kept from an earlier run
    // survives.
    if (spacing == nullptr || !spacing->IsEmpty()) {
        return;
    }
    double kx = 1.0;
    double ky = 1.0;
    if (!m_command.GetPartLayoutInverseScale(kx, ky)) {
        // A failed call may have touched kx, so it is set back to 1.
        kx = 1.0;
    }
    const CommandManager* manager = m_command.GetManager();
    const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (const DimensionSetting* setting =
            document != nullptr ? document->GetDimensionSetting() : nullptr) {
        // With a distance of 8, a text height of 3.5 and a kx of 2 the spacing becomes (8 + 7) * 2
        // = 30.
        spacing->SetValue((setting->GetDistance() + 2.0 * setting->GetDimTextHight()) * kx);
    }
}

int DimensionChain::ReadTail(bool live, DimensionChainTail& tail,
                             const TqGePnt2d* knownPosition) const {
    // Starting from a fresh tail keeps values of an earlier read out of this one, also when the
    // read stops halfway.
    tail = DimensionChainTail();
    if (m_ids.progressiveText >= 0) {
        const auto* held =
            dynamic_cast<const ListParameterItem*>(m_command.FindItemById(m_ids.progressiveText));
        if (held == nullptr || held->IsEmpty() || held->GetSelectedIndex() < 0) {
            return kExecuteRejected;
        }
        tail.option = held->GetSelectedIndex();
    }
    const ParameterItemBase* positionItem = m_command.FindItemById(m_ids.position);
    if (positionItem == nullptr && knownPosition == nullptr) {
        return kExecuteRejected;
    }
    // The known position is tested first, so positionItem is not dereferenced when its row has
    // been removed.
    const bool placed = knownPosition != nullptr || !positionItem->IsEmpty();
    if (knownPosition != nullptr) {
        tail.position = *knownPosition;
    } else if (live) {
        PointParameterItem position;
        if (!m_command.GetParameterValueById(m_ids.position, position) ||
            !position.GetValue(tail.position)) {
            return kExecuteMoreInput;
        }
    } else if (!placed) {
        return kExecuteMoreInput;
    } else if (!m_command.GetItemPoint(positionItem, tail.position, 1)) {
        return kExecuteRejected;
    }
    // An empty spacing is no error and leaves 0 in the tail; only a value that cannot be read is
    // refused.
    if (const auto* spacing =
            dynamic_cast<const LengthParameterItem*>(m_command.FindItemById(m_ids.spacing));
        spacing != nullptr && !spacing->IsEmpty() && !spacing->GetValue(tail.spacing)) {
        return kExecuteRejected;
    }
    auto* further = dynamic_cast<PointArrayParameterItem*>(m_command.FindItemById(m_ids.further));
    if (further == nullptr) {
        return kExecuteRejected;
    }
    if (!live) {
        tail.finished = further->IsFinished();
        // A chain without further points is valid, so GetPoints is called only when there is at
        // least one.
        return further->GetPointCount() == 0 || further->GetPoints(tail.further) ? kExecuteDone
                                                                                 : kExecuteRejected;
    }
    // While the position still follows the cursor, the further points stay unread and the preview
    // shows the chain without them.
    if (!placed) {
        return kExecuteDone;
    }
    PointArrayParameterItem value;
    if (!m_command.GetParameterValueById(m_ids.further, value) ||
        (value.GetPointCount() > 0 && !value.GetPoints(tail.further))) {
        return kExecuteMoreInput;
    }
    // Relative input of the next point starts from the last measured
    // point: the chain's second point, then the last further point.
    further->SetBasePointItemId(static_cast<std::uint16_t>(
        further->GetPointCount() == 0 ? m_ids.furtherBase : m_ids.further));
    return kExecuteDone;
}

// The build function can run twice in one call, first with kMeasure and then with kAdd, so it must
// not use up its inputs on the first run. A failed kAdd restarts the command instead of refusing
// the step.
int DimensionChain::Conclude(const DimensionChainTail& tail, unsigned reasonId,
                             const std::function<bool(int)>& build) const {
    // Each step is checked as it is given, so that a step that measures
    // nothing is refused alone and the chain so far stays.
    if (!build(AnnotationBuilder::kMeasure)) {
        return m_command.RefuseInput(reasonId);
    }
    if (!tail.finished) {
        return kExecuteMoreInput;
    }
    return build(AnnotationBuilder::kAdd) ? kExecuteDone : kExecuteDoneRestart;
}

// Changes the setting it is given, so callers pass a copy. Option 0 gives the horizontal position
// 6, option 1 gives 2, and anything else gives 0, including the -1 of chains without a list.
void DimensionChain::PrepareSetting(DimensionSetting& setting, int option) {
    setting.SetAutoArrowPosition(0);
    setting.SetAutoHorizonPos(0);
    setting.SetHorizonPos(option == 0 ? 6 : option == 1 ? 2 : 0);
}

}  // namespace QK2Command
