#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

class DimensionSetting;
class Dimension2dFeatureBase;
class TwoPointDimension2dFeature;

namespace QK2Command {

// The rows every dimension shares (value text mode, value text, text
// position mode, text position and the dimension setting), and the edit
// road of the dimension adapters: the changed copy is laid out again before
// it is written back. The kinds add their own geometry rows.
class Dimension2dFeaturePropertyBase : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdValueTextMode = 50;
    static constexpr std::uint16_t kIdValueText = 51;
    static constexpr std::uint16_t kIdTextPositionMode = 52;
    static constexpr std::uint16_t kIdTextPosition = 53;
    static constexpr std::uint16_t kIdDimensionSetting = 54;

    Dimension2dFeaturePropertyBase() = default;
    Dimension2dFeaturePropertyBase(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;

protected:
    // What a kind row did to the copy.
    enum class KindEdit {
        kRefused,
        kUnchanged,
        kChanged,  // the copy still needs its layout
        kLaidOut,  // the kind's own rebuild laid the copy out
    };
    // Reads a kind row; false for an id the kind does not have.
    virtual bool GetKindProperty(const Dimension2dFeatureBase& dimension, bool editable,
                                 std::uint16_t id, ParameterItemBase* item, bool full) = 0;
    virtual KindEdit SetKindProperty(Dimension2dFeatureBase& copy, std::uint16_t id,
                                     const ParameterItemBase* item) = 0;
    // The shared rows, after the kind's own.
    void AddDimensionIds();

    // Kind row helpers: a number or point row answers unchanged for an
    // exactly equal value, else calls the setter (0 refuses).
    template <class Setter>
    static KindEdit SetNumber(const ParameterItemBase* item, double current, Setter setter) {
        double value = 0.0;
        if (!ReadNumber(item, value)) {
            return KindEdit::kRefused;
        }
        if (value == current) {
            return KindEdit::kUnchanged;
        }
        return setter(value) != 0 ? KindEdit::kChanged : KindEdit::kRefused;
    }
    template <class Setter>
    static KindEdit SetPoint(const ParameterItemBase* item, const TqGePnt2d& current,
                             Setter setter) {
        TqGePnt2d value;
        if (!ReadPoint(item, value)) {
            return KindEdit::kRefused;
        }
        if (value.IsEqual(current, 0.0)) {
            return KindEdit::kUnchanged;
        }
        return setter(value) != 0 ? KindEdit::kChanged : KindEdit::kRefused;
    }

    // The start and end point rows of the radius and diameter kinds, under
    // the kind's ids startId and startId + 1.
    static bool GetTwoPointProperty(const Dimension2dFeatureBase& dimension, bool editable,
                                    std::uint16_t startId, std::uint16_t id,
                                    ParameterItemBase* item, bool full);
    static KindEdit SetTwoPointProperty(Dimension2dFeatureBase& copy, std::uint16_t startId,
                                        std::uint16_t id, const ParameterItemBase* item);

private:
    bool GetSharedProperty(const Dimension2dFeatureBase& dimension, bool editable, std::uint16_t id,
                           ParameterItemBase* item, bool full) const;
    KindEdit SetSharedProperty(Dimension2dFeatureBase& copy, std::uint16_t id,
                               const ParameterItemBase* item,
                               std::unique_ptr<DimensionSetting>& setting) const;
};

}  // namespace QK2Command
