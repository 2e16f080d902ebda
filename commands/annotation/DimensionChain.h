#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class DimensionSetting;

namespace QK2Command {

class CommandBase;
class CommandParameter;
struct PickedFeature;

// The item ids of the inputs that follow the measured points of a chain of
// dimensions; -1 for an input the form does not ask for.
struct DimensionChainIds {
    int progressiveText = -1;  // progressive forms: where the running values go
    int position = -1;         // the dimension position
    int spacing = -1;          // baseline forms: the spacing between the rows
    int further = -1;          // the further points
    int furtherBase = -1;      // where relative input of the first further point starts
};

// The chain's inputs after its measured points, as read.
struct DimensionChainTail {
    int option = -1;  // the progressive text list's choice; -1 for the other forms
    TqGePnt2d position;
    double spacing = 0.0;
    TqArrayOfGePnt2d further;
    bool finished = false;  // the user has ended the further points
};

// What the continued, baseline and progressive dimension commands share:
// their last rows, the spacing default, reading those rows (live for the
// preview: an open row is the cursor) and the setting copy's arrows and
// value position.
class DimensionChain {
public:
    DimensionChain(CommandBase& command, const DimensionChainIds& ids);
    // The rows of a chain numbered on from the item id of its last measured
    // point: the progressive text list, the position, the spacing, the
    // further points; the list only for progressive, the spacing only for
    // baseline chains.
    static DimensionChainIds IdsAfter(int lastPointId, bool progressive, bool baseline);

    // The first row: its point (pointId, named nameId, helpId), or the
    // dimension of the kinds of mask the chain continues from (pickedId).
    static std::unique_ptr<CommandParameter> MakeStartRow(int pointId, unsigned nameId,
                                                          unsigned helpId, int pickedId,
                                                          std::uint32_t mask);
    // Appends the progressive text list (when progressiveText is set), the
    // position, the spacing (when spacing is set) and the further points.
    void AddTailParameters(unsigned positionHelp, unsigned furtherHelp) const;
    // The position's row, made but not added.
    std::unique_ptr<CommandParameter> MakePositionRow(unsigned positionHelp) const;
    // The first row's road switched to alternative: a chain continued from
    // a picked dimension (pickedId) has no rows of the measured points
    // (pointIds, in their order, made by makePointRow) nor a position; back
    // on the points road they come again. False when nothing switches.
    bool SwitchStartRoad(int alternative, int pickedId, std::initializer_list<int> pointIds,
                         const std::function<std::unique_ptr<CommandParameter>(int)>& makePointRow,
                         unsigned positionHelp) const;
    // The dimension the chain continues from, once picked (live too: the
    // one under the cursor would be measured to the cursor itself).
    int ReadPickedDimension(int pickedId, PickedFeature& picked) const;

    // An empty spacing gets the setting's distance plus twice its text
    // height, at the size it has on the paper.
    void GiveSpacingDefault() const;
    // An execute result: kExecuteDone, kExecuteMoreInput or kExecuteRejected.
    // Live, the further points are read only once the position is placed.
    // A known position (from a picked dimension) stands for the position row.
    int ReadTail(bool live, DimensionChainTail& tail,
                 const TqGePnt2d* knownPosition = nullptr) const;

    // Ends a step once its inputs are read: build (a function of an
    // AnnotationBuilder mode answering whether the chain was made) first only
    // makes the chain, refused with the string reasonId when it cannot be;
    // once the further points are ended it adds the chain.
    int Conclude(const DimensionChainTail& tail, unsigned reasonId,
                 const std::function<bool(int)>& build) const;

    // The copy's arrows and value placed as given, the value where the
    // progressive choice puts it.
    static void PrepareSetting(DimensionSetting& setting, int option);
    // The first arrow of a progressive chain marks its origin.
    static int ProgressiveArrowType(int index) { return index == 0 ? 3 : 0; }

private:
    CommandBase& m_command;
    DimensionChainIds m_ids;
};

}  // namespace QK2Command
