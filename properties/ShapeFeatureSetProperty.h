#pragma once

#include "core/vivoru/model/ViVoruTypes.h"
#include "properties/FeaturePropertyBase.h"
#include "properties/ShapeFeaturePropertyBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class Draw2dDocument;

namespace QK2Command {

// The adapter of a large selection of shape features as one target: the
// rows every kind shares (kind name, drawing, layer, colour, line type,
// line width, as far as every selected kind has them) and the number of
// features. It holds the features' record ids only, in order, and reads
// their values without building them, so showing a selection of a million
// lines costs a few bytes a line. An edit changes every feature that lets
// it, as the adapters of single features would.
class ShapeFeatureSetProperty : public FeaturePropertyBase {
public:
    // The read-only row of how many features the bar shows.
    static constexpr std::uint16_t kIdFeatureCount = ShapeFeaturePropertyBase::kLastSharedId;

    ShapeFeatureSetProperty();
    // ids need not be sorted; repeats count once.
    ShapeFeatureSetProperty(Draw2dDocument* document, std::vector<RecordId> ids);
    ~ShapeFeatureSetProperty() override;

    Draw2dDocument* GetDocument() const { return m_document; }
    // The features held, in record order.
    const std::vector<RecordId>& GetFeatureIds() const { return m_ids; }
    bool Contains(RecordId id) const;
    // Drops the ids given (and those of features that are gone); whether
    // any went.
    bool RemoveFeatures(const std::vector<RecordId>& ids);
    bool DropGoneFeatures();

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    bool IsShapeProperty() const override;
    bool IsSameTarget(const FeaturePropertyBase* other) const override;
    void Copy(const FeaturePropertyBase* other) override;
    void BuildPropertyIdList() override;
    // Whether any feature lets the row be set to the value.
    bool CanSetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    // Sets the value on every feature that lets it; false when any refused.
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    int GetUpdateAction(const NotifyInfoBase* info) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

private:
    // What the features have in common, read in one pass and kept until
    // the document or the set changes.
    struct Summary {
        bool valid = false;
        std::uint64_t documentSerial = 0;
        std::size_t count = 0;
        // The first live feature, the first editable one, and per shared row
        // the first whose value differs from the first's (kNoRecord: none).
        RecordId first = kNoRecord;
        RecordId editable = kNoRecord;
        RecordId otherKind = kNoRecord;
        RecordId otherDrawing = kNoRecord;
        RecordId otherLayer = kNoRecord;
        RecordId otherColor = kNoRecord;
        RecordId otherLineType = kNoRecord;
        RecordId otherLineWidth = kNoRecord;
        bool lacksColor = false;
        bool lacksLineType = false;
        bool lacksLineWidth = false;
    };
    const Summary& Summarize();

    Draw2dDocument* m_document = nullptr;
    std::vector<RecordId> m_ids;
    Summary m_summary;
};

}  // namespace QK2Command
