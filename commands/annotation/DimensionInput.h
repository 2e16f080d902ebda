#pragma once

#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <QString>

#include <cstdint>
#include <memory>

class Feature2dBase;

namespace QK2Command {

class CommandBase;

// The item ids of the inputs every dimension command asks for alike.
struct DimensionInputIds {
    int valueList = -1;     // measured value or typed text
    int typedText = -1;     // present while the value list chooses the typed text
    int positionList = -1;  // where the value text goes
    int textPoint = -1;     // present while the position list chooses a free point
    int position = -1;      // the dimension position
};

// Choices of the value text list.
enum DimensionValueChoice : int {
    kMeasuredValue = 0,
    kTypedValue = 1,
};

// The value text of one dimension and where it goes.
struct DimensionValueText {
    int choice = kMeasuredValue;
    QString text;
    int freeMode = 0;  // 0 placed by the dimension, 1 at textPoint, 2 there with a leader
    TqGePnt2d textPoint;
};

// A feature picked for a dimension: the document's feature, a copy in the
// coordinates of the active view's layout and the pick point there.
struct PickedFeature {
    FeatureLayout layout;
    const Feature2dBase* stored = nullptr;
    std::unique_ptr<Feature2dBase> local;
    TqGePnt2d pick;
};

// The inputs the dimension commands share: the value text list with its
// typed text, the text position list with its free text point, and the
// dimension position; and the picked features. Reads answer an execute
// result: kExecuteDone (read), kExecuteMoreInput (not given yet) or
// kExecuteRejected (given but unusable). A live read serves the preview:
// an empty point is the cursor, an empty feature the one under it.
class DimensionInput {
public:
    DimensionInput(CommandBase& command, const DimensionInputIds& ids);

    // A feature item for the kinds of mask that picks inside groups and
    // components, as every dimension's feature inputs do.
    static FeatureParameterItem PickItem(std::uint32_t mask);
    // A list of the options of string optionsId split at "|", the first
    // chosen, kept between runs and never empty.
    static ListParameterItem ChoiceList(unsigned optionsId);

    // Appends the value text list, the text position list and the position
    // (whose relative input starts at basePointItemId; -1 for none).
    void AddListAndPositionParameters(int basePointItemId) const;

    // Whether parameter index's current item is the value text list.
    bool IsValueList(int index) const;
    // After parameter index was set: the typed text follows the value list,
    // the free text point the position list. False when a list just set
    // has no readable choice.
    bool FollowLists(int index) const;

    // The choice and the text; the typed text not given yet is empty.
    int ReadValueText(DimensionValueText& value) const;
    int ReadPosition(bool live, TqGePnt2d& position) const;
    // The text point and free mode: the position itself for the automatic
    // choice, else the free text point.
    int ReadTextPlacement(bool live, const TqGePnt2d& position, DimensionValueText& value) const;
    // The measured text as the typed text's start value, when the value
    // list chooses the typed text; false when the item refuses it.
    bool PutMeasuredText(const QString& text) const;

    // The feature held by (or, live, under the cursor for) item id. A group
    // or a component is refused, with a message unless live.
    int ReadPickedFeature(int itemId, bool live, PickedFeature& picked) const;

private:
    bool ReadPoint(int itemId, bool live, TqGePnt2d& point) const;

    CommandBase& m_command;
    DimensionInputIds m_ids;
};

}  // namespace QK2Command
