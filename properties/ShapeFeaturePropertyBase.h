#pragma once

#include "commands/framework/ParameterItemBase.h"
#include "commands/framework/SettingParameterItem.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "properties/FeaturePropertyBase.h"

#include <functional>
#include <memory>
#include <vector>

class ArcSweep;
class Conic2dFeature;
class Draw2dDocument;
class EllipseBase2dFeature;

namespace QK2Command {

// The adapter of one feature: the rows every kind shares (kind name, number,
// drawing, layer, colour, line type, line width, as far as the kind has
// them), and the base of the per-kind adapters, which add their own rows
// after these. Values are written back through a copy of the feature and
// the document's record update, so every edit is undone with the bar's
// undo step.
class ShapeFeaturePropertyBase : public FeaturePropertyBase {
public:
    // Property ids of the shared rows.
    static constexpr std::uint16_t kIdKindName = 1;
    static constexpr std::uint16_t kIdFeatureNumber = 2;
    static constexpr std::uint16_t kIdDrawing = 3;
    static constexpr std::uint16_t kIdLayer = 4;
    static constexpr std::uint16_t kIdColor = 5;
    static constexpr std::uint16_t kIdLineType = 6;
    static constexpr std::uint16_t kIdLineWidth = 7;
    // Ids up to this one belong to the shared rows.
    static constexpr std::uint16_t kLastSharedId = 8;
    // Property ids of rows some kinds share: the ellipse of the elliptic
    // kinds (the centre also of circles and arcs) and the sweep of the arc
    // kinds.
    static constexpr std::uint16_t kIdCenter = 16;
    static constexpr std::uint16_t kIdStartAngle = 18;
    static constexpr std::uint16_t kIdEndAngle = 19;
    static constexpr std::uint16_t kIdArcDirection = 20;
    static constexpr std::uint16_t kIdMajorRadius = 21;
    static constexpr std::uint16_t kIdMinorRadius = 22;
    static constexpr std::uint16_t kIdAxisAngle = 23;

    ShapeFeaturePropertyBase();
    ShapeFeaturePropertyBase(Draw2dDocument* document, RecordId featureId, RecordId layoutId);
    ~ShapeFeaturePropertyBase() override;

    Draw2dDocument* GetDocument() const { return m_document; }
    RecordId GetFeatureID() const { return m_featureId; }
    RecordId GetPartLayoutID() const { return m_layoutId; }
    // The target as the document holds it now; null once it is gone.
    const Feature2dBase* GetFeature() const;

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    bool IsShapeProperty() const override;
    // Any shape adapter of the same feature, whatever layout it was seen
    // through.
    bool IsSameTarget(const FeaturePropertyBase* other) const override;
    void Copy(const FeaturePropertyBase* other) override;
    void BuildPropertyIdList() override;
    // False for a feature that is not editable (its layer or drawing), and
    // for a drawing, layer, line type or line width the document lacks.
    bool CanSetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    // A record of features concerns the adapter only when it names its own
    // feature (2), or stands for many (2); the property bar relies on that
    // to look shape adapters up by feature id. Drawings: 3 when a component
    // edit ends, else 2; layers and the colour table: 2.
    int GetUpdateAction(const NotifyInfoBase* info) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
    // What a record means to an adapter of the features for which shows
    // answers true (GetUpdateAction's answers).
    static int GetShapeUpdateAction(const NotifyInfoBase* info,
                                    const std::function<bool(RecordId)>& shows);

    // The adapter of the feature's kind; null for a missing feature, a kind
    // without an adapter, and a drawing feature whose part layout is gone.
    static std::unique_ptr<FeaturePropertyBase> CreateFeatureProperty(Draw2dDocument* document,
                                                                      RecordId featureId,
                                                                      RecordId layoutId);
    // Above this many features, CreateFeatureProperties gives one adapter for
    // them all (ShapeFeatureSetProperty).
    static constexpr std::size_t kManyFeatures = 5000;
    // One adapter for each of features that has one, in order; above
    // kManyFeatures one set adapter of the shape features among them.
    static std::vector<std::unique_ptr<FeaturePropertyBase>> CreateFeatureProperties(
        Draw2dDocument* document, const std::vector<FeatureLayout>& features);
    // The string id of a kind's name in the kind row; 0 for a kind without.
    static unsigned GetKindNameStringId(int kind);

    // Scales the sizes of feature (text heights, arrows, marks) in place by
    // the scale of the part layout the target was picked through, so that
    // they read as they appear on the paper: toView multiplies, else
    // divides. A layout of differing x and y scales leaves the sizes; uniform
    // (when given) tells whether the scales agree. False without an active
    // view, or when the feature cannot take the scaling.
    bool ScaleByPartLayout(Feature2dBase* feature, bool toView, int* uniform) const;

protected:
    // The feature when it exists, with its editable state.
    const Feature2dBase* FindFeature(bool& editable) const;
    // Writes the changed copy back as the feature's new value.
    bool UpdateFeature(const Feature2dBase& copy) const;
    // The centre row of the conics: circles, arcs and the elliptic kinds.
    // The edits of these shared rows write back a copy of the whole
    // feature, as the kind's own rows do.
    static bool GetCenterProperty(const Conic2dFeature& conic, bool editable,
                                  ParameterItemBase* item, bool full);
    bool SetCenterProperty(const Conic2dFeature& conic, const ParameterItemBase* item) const;
    // The rows of the ellipse an elliptic kind lies on: centre, radii and
    // axis angle, in that order.
    static bool IsEllipseId(std::uint16_t id) {
        return id == kIdCenter || (id >= kIdMajorRadius && id <= kIdAxisAngle);
    }
    void AddEllipseIds();
    static bool GetEllipseProperty(const EllipseBase2dFeature& ellipse, bool editable,
                                   std::uint16_t id, ParameterItemBase* item, bool full);
    bool SetEllipseProperty(const EllipseBase2dFeature& ellipse, std::uint16_t id,
                            const ParameterItemBase* item) const;
    // The sweep rows of the arc kinds: start angle, end angle and direction.
    // Only their reading is shared: an elliptic arc takes both angles at
    // once and refuses a direction out of range, where an arc keeps its own.
    static bool IsSweepId(std::uint16_t id) { return id >= kIdStartAngle && id <= kIdArcDirection; }
    void AddSweepIds();
    static bool GetSweepProperty(const ArcSweep& sweep, bool editable, std::uint16_t id,
                                 ParameterItemBase* item, bool full);
    // A setting row: the setting read by read(feature, setting) from a copy
    // of feature scaled to the paper it is seen on, marked with whether the
    // layout scales agree. False when the copy cannot be scaled.
    template <class Setting, class Reader>
    bool StoreScaledSetting(const Feature2dBase& feature, ParameterItemBase* item, std::uint16_t id,
                            unsigned labelId, bool full, bool editable, Reader read) const {
        auto* settingItem = dynamic_cast<SettingParameterItem*>(item);
        if (settingItem == nullptr) {
            return false;
        }
        const std::unique_ptr<Feature2dBase> copy = feature.CopyObject(kCopyAll);
        int uniform = 1;
        if (!ScaleByPartLayout(copy.get(), true, &uniform)) {
            return false;
        }
        Setting setting;
        read(copy.get(), setting);
        setting.SetForEqualXYScaleSettingFlg(uniform != 0);
        PrepareItem(item, id, labelId, full, editable);
        settingItem->SetSetting(&setting);
        if (full) {
            settingItem->SetDocument(GetDocument());
        }
        return true;
    }
    // The held setting of a setting row, when it is one of the kind.
    template <class Setting>
    static const Setting* HeldSetting(const ParameterItemBase* item) {
        const auto* settingItem = dynamic_cast<const SettingParameterItem*>(item);
        FeatureSettingBase* held = nullptr;
        return settingItem != nullptr && settingItem->GetSetting(held)
                   ? dynamic_cast<const Setting*>(held)
                   : nullptr;
    }
    // Writes a setting row's setting onto copy as it is meant on the paper:
    // scaled to the view, written by write(copy, setting) (0 refuses),
    // scaled back.
    template <class Setting, class Writer>
    bool ApplyScaledSetting(Feature2dBase& copy, const ParameterItemBase* item,
                            Writer write) const {
        const Setting* setting = HeldSetting<Setting>(item);
        return setting != nullptr && ScaleByPartLayout(&copy, true, nullptr) &&
               write(&copy, *setting) != 0 && ScaleByPartLayout(&copy, false, nullptr);
    }
    // A point or size row of the rectangle features (images, embedded
    // objects) written onto copy through set: the current value answers true
    // at once, a size not above 0 false.
    template <class Kind>
    bool ApplyRectanglePoint(Kind& copy, const ParameterItemBase* item, const TqGePnt2d& current,
                             int (Kind::*set)(const TqGePnt2d&)) const {
        TqGePnt2d point;
        if (!ReadPoint(item, point)) {
            return false;
        }
        return point.IsEqual(current, 0.0) || ((copy.*set)(point) != 0 && UpdateFeature(copy));
    }
    template <class Kind>
    bool ApplyRectangleSize(Kind& copy, const ParameterItemBase* item, double current,
                            int (Kind::*set)(double)) const {
        double value = 0.0;
        if (!ReadNumber(item, value)) {
            return false;
        }
        return value == current || (value > 0.0 && (copy.*set)(value) != 0 && UpdateFeature(copy));
    }
    // A copy of the feature to change and write back.
    template <class Kind>
    static std::unique_ptr<Kind> CopyOf(const Kind& feature) {
        return std::unique_ptr<Kind>(static_cast<Kind*>(feature.CopyObject(kCopyAll).release()));
    }

private:
    RecordId m_featureId = kNoRecord;
    RecordId m_layoutId = kNoRecord;
    Draw2dDocument* m_document = nullptr;
};

}  // namespace QK2Command
